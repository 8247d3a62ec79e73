/*
 * Lists the stocks that meet one fundamental condition, chosen on a strip of tabs.
 * vInitialQuoteData takes the records from the shared cache or builds them from the two stock
 * kernels and the fundamentals database, filters them by m_iCondition into m_vShown, and loads
 * those keys as grid rows. A tab change arrives in vOnConditionChange and runs the same path again
 * through vChangeCondition. The saved setting also ends there, so the list always follows
 * m_iCondition.
 */
#include "screens/quote/FinExpert.h"

#include "display/DisplayServices.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/QuoteInvestors.h"
#include "screens/quote/QuoteStockSource.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

namespace N_Quote {

namespace {

// These become the block's table names in vFillTableVersions.
const char* const kVersions[] = {"專家選(607R01)", "專家選(609R01)", "專家選(609R03)", "專家選(610R01)",
                                 "專家選(610R05)"};

// The mutex guards the caller's flag, so threads arriving together still trace the text once. One
// mutex serves all flags passed in.
void vTraceOnce(bool& bTraced, const char* psz) {
    static std::mutex mx;
    std::lock_guard<std::mutex> lock(mx);
    if (bTraced) return;
    bTraced = true;
    iBugOut(0, "%s", psz);
}

}  // namespace

std::string sFinExpertHelpText() {
    static const char* const kLines[] = {
        "1. 營高Y1: 營收創一年新高",
        "2. 營升Y3: 本月YOY>前1月YOY且前1月YOY>前2月YOY且前2月YOY>前3月YOY且前3月YOY>1%",
        "3. 營增Y3: 連續三個月YOY>5%",
        "4. 營增M3: 連續三個月MOM>1%",
        "5. 營YM3 : 連續三個月YOY>5%且連續三個月MOM>1%",
        "6. 營收增: 營收MOM>5%，YOY>5%",
        "7. EPS Y1: 本季EPS創一年新高",
        "8. EPS增2: 本季EPS>前1季EPS且前1季EPS>前2季EPS",
        "9. 三率增: 本季毛利率、營益率、EPS>上季毛利率、營益率、EPS",
        "10.虧轉盈: 本季EPS>0且上季EPS<0"};
    std::string s = "財務專家選股說明\n\n";
    for (const char* psz : kLines) (s += psz) += "\n";
    return s;
}

void vShowFinExpertHelp() {
    iBugOut(0, "財務專家選股");
    vShowHelpMessage(sFinExpertHelpText());
}

C_FinExpertQuo::C_FinExpertQuo() {
    m_sTitle = "專家選";
    m_bGridFlag = 1;
    m_bQuoteTabsEnabled = 0;
    m_bQuoteTabsShown = 0;
    vFillTableVersions();
}

C_FinExpertQuo::~C_FinExpertQuo() = default;

void C_FinExpertQuo::vFillTableVersions() { m_vTableNames.assign(std::begin(kVersions), std::end(kVersions)); }

void C_FinExpertQuo::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    vPlaceGridOverStrip(*this, x, y, iWidth, iHeight);
}

// The rows take their timer step before the grid is drawn, so the grid paints refreshed values.
void C_FinExpertQuo::vDraw() {
    vDrawFrame(m_bFocus ? 3 : 0);
    m_oTabs.vDraw();
    m_oRows.vOnTimer();
    // Every full redraw starts again at the first row.
    vSetCursorPosition(0);
    m_oGrid.vDraw();
}

void C_FinExpertQuo::vSetupTabs() {
    vFillPageStrip(m_oTabs, std::vector<std::string>(std::begin(kExpertConditionNames), std::end(kExpertConditionNames)),
                   m_iCondition);
    m_oTabs.vSetFocusHandler(this, vOnTabFocus);
    m_oTabs.vSetNotifyHandler(0, this, vOnConditionChange);
}

void C_FinExpertQuo::vSetDefaultColumns() {
    vSetNameColumn();
    vSetBasicColumns();
}

// Reads both tables whole and then joins them to the keys by stock code. A key without database
// rows still gets a record, with empty month and quarter maps. The records are appended, so a
// caller that wants a fresh list clears m_vRecords first.
void C_FinExpertQuo::vLoadExpertRecords(const std::vector<T_StockInfoKeys>& vKeys) {
    std::unique_ptr<I_ExpertFundamentals> pDb = pOpenExpertFundamentals();
    rDisplayServices().vShowStatusBox("讀檔中");
    std::map<std::string, std::vector<T_ExpertMonthRow>> mSold;
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mIncome;
    // Tells "could not read" from "read, but nothing found"; vInitialQuoteData caches the records
    // on the strength of this flag.
    m_bDatabaseRead = pDb && pDb->bIsOpen();
    if (m_bDatabaseRead) {
        pDb->iGetFinSold(mSold);
        pDb->iGetIncomeStatCSIN(mIncome);
    } else {
        static bool bTraced = false;
        vTraceOnce(bTraced, pDb ? "[C_FinExpertQuo] 基本分析資料庫 HIS\\BASIC\\BASIC.DB 無法開啟，專家選股無資料"
                                : "[C_FinExpertQuo] 沒有基本分析資料庫，專家選股無資料");
    }
    I_QuoteStockSource& src = rQuoteStockSource();
    for (size_t i = 0; i < vKeys.size(); ++i) {
        vShowLoadSpinner(static_cast<int32_t>(i % 200));
        T_ExpertRecord r;
        r.tKey = vKeys[i];
        src.bStockCode(vKeys[i], r.sCode);
        // emplace keeps the first entry, so a second row for the same month does not replace it.
        if (auto it = mSold.find(r.sCode); it != mSold.end())
            for (const T_ExpertMonthRow& m : it->second) r.mMonths.emplace(m.ym, m.lSales);
        if (auto it = mIncome.find(r.sCode); it != mIncome.end())
            for (const T_ExpertQuarterRow& q : it->second) {
                T_ExpertQuarter e;
                e.A = q.ad[10];
                // Both ratios divide by ad[0], so a zero there leaves B and C at their defaults
                // while A is still taken. With ad[0] = 200, ad[1] = 150 and ad[4] = 30, B is 0.25
                // and C is 0.15.
                if (q.ad[0] != 0) {
                    e.B = (q.ad[0] - q.ad[1]) / q.ad[0];
                    e.C = q.ad[4] / q.ad[0];
                }
                r.mQuarters.emplace(q.sQuarter, e);
            }
        m_vRecords.push_back(std::move(r));
    }
}

void C_FinExpertQuo::vFilterByCondition(int32_t iCondition, std::vector<T_StockInfoKeys>& vOut) const {
    for (const T_ExpertRecord& r : m_vRecords)
        if (bMeetsExpertCondition(r, iCondition)) vOut.push_back(r.tKey);
}

void C_FinExpertQuo::vInitialQuoteData() {
    // vFilterByCondition appends, so the previous result has to go first.
    m_vShown.clear();
    std::vector<T_ExpertRecord> v = vCopyExpertCache();
    if (v.empty()) {
        I_QuoteStockSource& src = rQuoteStockSource();
        std::vector<T_StockInfoKeys> vKeys;
        for (const char* pszKernel : {"上市", "上櫃"}) {
            std::vector<std::pair<std::string, T_StockInfoKeys>> vCoded;
            std::vector<T_StockInfoKeys> vKernel;
            bKernelKeysOrTrace("C_FinExpertQuo", pszKernel, vKernel);
            for (const T_StockInfoKeys& k : vKernel) {
                std::string s;
                src.bStockCode(k, s);
                vCoded.emplace_back(std::move(s), k);
            }
            // Sorted by code text within one kernel; the keys of 上市 therefore stay ahead of all
            // those of 上櫃. The filter keeps this order.
            std::stable_sort(vCoded.begin(), vCoded.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [s, k] : vCoded) vKeys.push_back(k);
        }
        m_vRecords.clear();
        vLoadExpertRecords(vKeys);
        // A database that could not be read is not kept: the next block tries again.
        if (m_bDatabaseRead && !m_vRecords.empty()) bStoreExpertCache(m_vRecords);
    } else {
        m_vRecords = std::move(v);
    }
    // The records hold all stocks whatever the condition, which is why a tab change can reuse the
    // cache and only filter again.
    vFilterByCondition(m_iCondition, m_vShown);
    vLoadRows(*this, m_vShown);
    iBugOut(0, "[C_FinExpertQuo] %s %zu/%zu筆", kExpertConditionNames[m_iCondition], m_vShown.size(),
            m_vRecords.size());
    // The rows are new, so the sort name the row source holds has to be applied again.
    std::string sSort = m_oRows.m_sSortName;
    m_oRows.bSortByName(sSort);
}

// An index outside 0 to kExpertConditions - 1 changes nothing. The data is rebuilt before drawing,
// since vDraw paints the rows as they are.
void C_FinExpertQuo::vChangeCondition(int32_t iCondition) {
    if (iCondition < 0 || iCondition >= kExpertConditions) return;
    m_iCondition = iCondition;
    vInitialQuoteData();
    vDraw();
}

void C_FinExpertQuo::vOnConditionChange(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* self = static_cast<C_FinExpertQuo*>(pData);
    // The event carries the tab index in iY; a missing event counts as -1 and is ignored, as is
    // the tab already shown.
    const int32_t i = pEvent ? pEvent->iY : -1;
    if (i < 0 || i == self->m_iCondition) return;
    self->vChangeCondition(i);
}

void C_FinExpertQuo::vNextQuoteTab() {
    // Does nothing until vSetupTabs has filled the strip. The last condition wraps to 0.
    // m_iCondition is not set here: that happens in vChangeCondition, which the strip's notify
    // handler calls.
    if (m_oTabs.m_vTabs.size() < static_cast<size_t>(kExpertConditions)) return;
    m_oTabs.vSelectPage((m_iCondition + 1) % kExpertConditions);
}

void C_FinExpertQuo::vSaveSettingValues() { vWriteTagFlag(*this, m_iCondition); }

// Without a saved flag nothing is loaded here. A saved 0 keeps the current condition, a negative
// or too large one becomes 0, and in both cases the list is built.
void C_FinExpertQuo::vLoadSettingValues() {
    int32_t v = 0;
    if (!bReadTagFlag(*this, v)) return;
    // Only a condition the strip has: anything else selects the first.
    if (v != 0) m_iCondition = v > 0 && v < kExpertConditions ? v : 0;
    vInitialQuoteData();
}

int32_t C_FinExpertQuo::iSaveRowsToGroup() {
    // Saves the filtered stocks, not all records, and the returned code leads to the main quote
    // screen.
    iSavePotentialGroup(m_vShown, "C_FinExpertQuo");
    return SCREEN_QUOTE_MAIN;
}

}  // namespace N_Quote
