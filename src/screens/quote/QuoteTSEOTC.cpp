/*
 * Builds the rows, offered columns and layout of the listed/OTC stock blocks and their variants.
 * Each vInitialQuoteData gathers commodity keys from the stock source or, for the options block,
 * from the shuttle's list, and hands them to m_oRows. The kernel-based ones share
 * vApplyLengthFilter, and three of them also vCollect, which drops stocks by category. The
 * variants differ in title, tab number and choice of keys; columns and settings names come from
 * C_Quote_TSEOTC.
 */
#include "screens/quote/QuoteTSEOTC.h"

#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "screens/quote/QuoteStockSource.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

namespace N_Quote {

namespace {

const char* const kQuoteTSEOTCVersions[] = {"上市櫃(385R02)", "上市櫃(500R01)", "上市櫃(510)",    "上市櫃(519-2)",
                                 "上市櫃(519L05)", "上市櫃(519L06)", "上市櫃(602R01)", "上市櫃(602R02)",
                                 "上市櫃(603R01)", "上市櫃(605R02)", "上市櫃(607R01)", "上市櫃(607R02)",
                                 "上市櫃(609R01)", "上市櫃(609R03)", "上市櫃(610R01)", "上市櫃(610R05)"};

struct T_Offered {
    const char* pszName;
    int32_t iWidth;
};

// The offered set, in groups; a group of a CONFIG.DAT switch follows it.
const T_Offered kGroup1[] = {
    {"名稱", 6}, {"代碼", 6}, {"買進", 4}, {"賣出", 4}, {"成交", 4}, {"漲跌", 4}, {"漲幅", 4}, {"總量", 6},
    {"現量", 5}, {"內盤", 5}, {"外盤", 5}, {"開盤", 4}, {"最高", 4}, {"最低", 4}, {"參考", 4}, {"金額", 6},
    {"昨收量", 6}, {"量增率", 6}, {"昨日量增率", 6}, {"振幅", 5}, {"買賣氣", 7}, {"買量", 5}, {"賣量", 5},
    {"停板量", 6}, {"今定盤", 6}, {"昨定盤", 6}, {"狀態", 10}, {"註記", 6}, {"備註", 18}, {"備註2", 18},
    {"備註3", 18}, {"備註4", 18}, {"備註5", 18}, {"備註6", 18}, {"權值", 5}, {"市值億", 7}, {"點數", 5},
    {"預估量", 6}, {"當沖率", 6}, {"周轉率", 6}, {"估昨比", 6}, {"停總比", 6}, {"漲停板", 6}, {"創今高", 6},
    {"破今低", 6}, {"週幅", 4}, {"月幅", 4}, {"季幅", 4}, {"年幅", 4}, {"大單", 4}, {"大差額", 6},
    {"漲昨", 4}, {"昨漲比", 6}};
const T_Offered kGroup4[] = {
    {"YOY", 5}, {"MOM", 5}, {"EPS", 5}, {"EPS年增率", 6}, {"券資比", 6}, {"券增量", 6}, {"借券增減", 6},
    {"借券餘額", 6}, {"資餘率", 6}, {"法人買賣超", 6}, {"股本", 5}, {"毛利率", 6}, {"營益率", 6},
    {"淨利率", 6}, {"淨值", 6}, {"股價淨值比", 6}, {"評價", 4}, {"趨勢", 4}, {"本益比", 6}, {"殖利率", 6},
    {"股東權益報酬率", 6}, {"資產報酬率", 6}, {"現金股利", 6}, {"自由現金流", 6}, {"負債比率", 6},
    {"業外營收比率", 6}, {"大戶比", 6}, {"大戶增比", 6}, {"散戶比", 6}, {"散戶增比", 6}};
// Offered only when bBullIndex is on, as are the names in kSignalSums, which follow these in the
// list.
const char* const kSignals[] = {"收上", "走上", "排上", "列上", "近上", "短上", "簡1",  "簡2",  "標上", "轉上",
                                "強上", "直上", "極上", "極2上", "極3", "極簡上", "端上", "錦上", "M1",  "M2",
                                "M3",  "M4",  "M5",  "M6",  "M7",  "M01", "M02", "昨M1", "昨M2", "昨M3",
                                "普1", "普2", "普3", "普4", "鼎1", "鼎2", "微上", "基上", "順上", "振高上",
                                "振2", "振今"};
const char* const kSignalSums[] = {"有上", "和上", "中上", "收合", "走合", "排合", "列合",
                                   "小合", "昨合", "前合", "合變", "總合", "昨總", "總變"};

const char* const kQuoteTSEOTCOutOfRange = "[C_ReadWrite_SCREEN] bCanUseActive(%d) 超過可設定範圍";

}  // namespace

C_Quote_TSEOTC::C_Quote_TSEOTC() {
    m_sTitle = "上市櫃";
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bGridFlag = 1;
    m_bQuoteTabsEnabled = 1;
    m_tTabRect = {};
    m_iQuoteTab = 2;
    // A virtual call in a constructor reaches this class's version, so an override in a derived
    // class would not be used here.
    vFillTableVersions();
}

// The base constructor has already set widths, flags and table names; the variants replace only
// what differs. Tab 2 is both markets, 0 listed, 1 OTC and 8 the ETFs.
C_Quote_TSE::C_Quote_TSE() {
    m_sTitle = "上市股";
    m_iQuoteTab = 0;
}
C_Quote_OTC::C_Quote_OTC() {
    m_sTitle = "上櫃股";
    m_iQuoteTab = 1;
}
C_Quote_ETF::C_Quote_ETF() {
    m_sTitle = "ETF股";
    m_iQuoteTab = 8;
}
C_Quote_STKOption::C_Quote_STKOption() {
    m_sTitle = "選擇權";
    m_bGridFlag = 0;
    // The options block has no place among the tabs: with tabs disabled vSetBounds gives the grid
    // the full height, and -1 marks that no tab is selected.
    m_bQuoteTabsEnabled = 0;
    m_iQuoteTab = -1;
}

void C_Quote_TSEOTC::vFillTableVersions() {
    m_vTableNames.assign(std::begin(kQuoteTSEOTCVersions), std::end(kQuoteTSEOTCVersions));
}

void C_Quote_TSEOTC::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    // The tab strip takes the bottom 32 pixels and the grid keeps a 2-pixel margin. For y 0 and
    // height 400 the strip starts at 368 and the grid runs from 2 to 366; without tabs it runs to
    // 398.
    if (m_bQuoteTabsEnabled && m_bQuoteTabsShown) {
        m_tTabRect = {x, y + iHeight - 32, iWidth, 32};
        m_oTabs.vSetRect(x, y + iHeight - 32, iWidth, 32);
        m_oGrid.vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 32 - 4);
    } else {
        m_oGrid.vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 4);
    }
}

// Appends to vOut without clearing it, so a caller can join several kernels. A kernel that is not
// found adds nothing, because bKernelKeys then leaves v empty.
void C_Quote_TSEOTC::vCollect(const char* pszKernel, bool bKeepUnnamed, std::vector<T_StockInfoKeys>& vOut) {
    I_QuoteStockSource& src = rQuoteStockSource();
    // Each block reads its own entry of the record, never the active one's.
    const bool bSpecial = bShowSpecial();
    std::vector<T_StockInfoKeys> v;
    src.bKernelKeys(pszKernel, v);
    for (const T_StockInfoKeys& k : v) {
        std::string sCode;
        if (!src.bStockCode(k, sCode)) {
            if (bKeepUnnamed) vOut.push_back(k);
            continue;
        }
        // The wide category test applies whatever bSpecial says. The ETF block uses the narrow
        // test, so a stock that matches only the wide one is shown by neither.
        if (src.bIsCategory06Stock(sCode, false)) continue;
        if (!bSpecial && src.bIsCategoryStock(sCode)) continue;
        vOut.push_back(k);
    }
}

void C_Quote_TSEOTC::vApplyLengthFilter(std::vector<T_StockInfoKeys>& v) {
    if (!tQuoteBlockConfig().bStockIdLenFilter) return;
    I_QuoteStockSource& src = rQuoteStockSource();
    std::vector<T_StockInfoKeys> vKept;
    for (const T_StockInfoKeys& k : v) {
        std::string sCode;
        // A code of 4 characters stays and one of 5 or more goes. A key without a stock record has
        // no code to measure and is kept.
        if (src.bStockCode(k, sCode) && sCode.size() > 4) continue;
        vKept.push_back(k);
    }
    v.swap(vKept);
}

void C_Quote_TSEOTC::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    // The listed keys come first and the OTC keys after them. Keys without a stock record are kept
    // here, while the two single-market blocks drop them.
    vCollect("上市", true, v);
    vCollect("上櫃", true, v);
    vApplyLengthFilter(v);
    m_oRows.vInitial(v);
}

void C_Quote_TSE::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    vCollect("上市", false, v);
    vApplyLengthFilter(v);
    m_oRows.vInitial(v);
}

void C_Quote_OTC::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    vCollect("上櫃", false, v);
    vApplyLengthFilter(v);
    m_oRows.vInitial(v);
}

// Reads the kernels directly instead of through vCollect, which would throw out the very stocks
// wanted here.
void C_Quote_ETF::vInitialQuoteData() {
    I_QuoteStockSource& src = rQuoteStockSource();
    std::vector<T_StockInfoKeys> v;
    for (const char* pszKernel : {"上市", "上櫃"}) {
        std::vector<T_StockInfoKeys> vAll;
        src.bKernelKeys(pszKernel, vAll);
        for (const T_StockInfoKeys& k : vAll) {
            std::string sCode;
            if (src.bStockCode(k, sCode) && src.bIsCategory06Stock(sCode, true)) v.push_back(k);
        }
    }
    vApplyLengthFilter(v);
    m_oRows.vInitial(v);
}

void C_Quote_STKOption::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    if (m_pShuttle) {
        // This switches the shuttle itself to list type 14, not just a copy, before its active
        // list is read. An empty list is traced and loads no rows, a null entry is skipped, and a
        // missing shuttle also leaves the block empty.
        m_pShuttle->iSetListType(14);
        const C_StockList& list = m_pShuttle->rActive();
        if (list.m_iCount <= 0) iBugOut(0, "[C_Quote_STKoption]vInitialQuoteData商品有誤StockSize=%d[%d]", 0, 37);
        for (int32_t i = 0; i < list.m_iCount; ++i)
            if (const T_CommodityLocator* p = list.pEntry(i)) v.push_back(p->tKey);
    }
    m_oRows.vInitial(v);
}

void vBuildStockFieldItems(C_Quote_Data& rows) {
    // The row source owns its items through raw pointers, so they are deleted before the vector is
    // cleared.
    for (auto* p : rows.m_vItems) delete p;
    rows.m_vItems.clear();
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    // Returns false once the column registry is gone. The loops over the fixed groups stop at that
    // point; the single calls may ignore the result, since a further call then adds nothing.
    auto add = [&rows](const char* pszName, int32_t iWidth) {
        if (C_Quote_Field::bRegistryDestroyed()) return false;
        rows.vAddItem(pszName, iWidth);
        return true;
    };
    for (const T_Offered& o : kGroup1)
        if (!add(o.pszName, o.iWidth)) return;
    if (c.bDayRsv) add("日RSV", 5);
    if (c.bMinRsv) add("分RSV", 5);
    // Tested a second time to keep the order: with both RSV switches on the list reads 日RSV, 分RSV,
    // 昨S, S比.
    if (c.bDayRsv) {
        add("昨S", 5);
        add("S比", 6);
    }
    if (c.bDayDifDm) add("日DIF", 5);
    if (c.bMinDifDm) add("分DIF", 5);
    if (c.bDayJ2) add("日J2", 5);
    if (c.bMinJ2) add("分J2", 5);
    if (c.bDayDifDm) add("日D-M", 6);
    if (c.bMinDifDm) add("分D-M", 6);
    if (c.bDayDifDm) add("日MACD", 6);
    if (c.bMinDifDm) add("分MACD", 6);
    for (const T_Offered& o : kGroup4)
        if (!add(o.pszName, o.iWidth)) return;
    static const char* const kMa[] = {"MA1", "MA2", "MA3", "MA4", "MA5"};
    // Switch i belongs to MA(i+1): with only entries 0 and 2 on, MA1 and MA3 are offered.
    for (int i = 0; i < 5; ++i)
        if (c.abDayM[i]) add(kMa[i], 6);
    add("次高", 4);
    add("次低", 4);
    add("項次", 4);
    if (c.bBullIndex) {
        for (const char* s : kSignals) add(s, std::string(s) == "極2上" ? 6 : 4);
        for (const char* s : kSignalSums) add(s, 4);
    }
}

void C_Quote_TSEOTC::vBuildFieldItems() {
    vBuildStockFieldItems(m_oRows);
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    // Set here and not in the shared builder, so another caller of vBuildStockFieldItems keeps its
    // own mark switches.
    m_oRows.vSetMarkSwitches(c.bHigherHint, c.bLowerHint);
}

void C_Quote_TSEOTC::vSetDefaultColumns() {
    vSetNameColumn();
    vSetBasicColumns();
}

// Flips isShowSpecial in the active entry of the record and reloads. With an active value other
// than 0 or 1 no flag changes, but the rows are still reloaded and drawn.
void C_Quote_TSEOTC::vToggleSpecial() {
    if (!m_pRecord) return;
    const int32_t a = m_pRecord->active;
    if (a < 0 || a > 1) {
        iBugOut(0, kQuoteTSEOTCOutOfRange, a);
        iBugOut(0, kQuoteTSEOTCOutOfRange, a);
    } else {
        m_pRecord->blocks[a].isShowSpecial = m_pRecord->blocks[a].isShowSpecial ? 0 : 1;
    }
    vInitialQuoteData();
    // The reload puts the rows back in kernel order, so a sort by another column than the name is
    // applied again. The name is passed as a copy, so it stays intact if the sort writes
    // m_sSortName.
    if (!m_oRows.m_sSortName.empty() && m_oRows.m_sSortName != "名稱") {
        std::string s = m_oRows.m_sSortName;
        m_oRows.bSortByName(s);
    }
    // The old cursor position may lie beyond the new row count, so it goes back to the first row;
    // the navigator list follows once the rows are final.
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("游標位置", 0);
    vUpdateNavigatorList();
    vDraw();
}

int32_t C_Quote_TSEOTC::iToggleQuoteTabs() {
    // Only the flag changes here; the strip and the grid height follow at the next vSetBounds.
    m_bQuoteTabsShown = m_bQuoteTabsShown ? 0 : 1;
    return SCREEN_QUOTE_MAIN;
}

void C_Quote_TSEOTC::vNextQuoteTab() {
    if (!m_bQuoteTabsShown || m_oTabs.m_vTabs.empty()) return;
    const int32_t n = static_cast<int32_t>(m_oTabs.m_vTabs.size());
    // Wraps round at the end: with 9 tabs, tab 8 is followed by 0. A negative tab counts as 0, so
    // tab 1 comes next.
    m_oTabs.vSelectPage(((m_iQuoteTab < 0 ? 0 : m_iQuoteTab) + 1) % n);
}

void C_Quote_TSEOTC::vAlternateColumns() {
    vSetNameColumn();
    vSwapVolumeColumns();
}

}  // namespace N_Quote
