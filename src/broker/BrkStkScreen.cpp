/*
 * Runs the broker picks screen: the user picks a broker and a date range, the traded stocks are
 * ranked, and two grids show the ranking from both ends. iBrkStkMain drives the order:
 * iChooseBroker, bAskBrokerDateRange, bSetup, then iRun, whose keys come back through the
 * overridden handlers. Both grids read one data object through separate row adapters, so one
 * computation serves both. Dialogs and other screens are reached through rBrkScreenEnv, and the
 * shuttle carries the date range, the current stock and the broker number to the charts. After
 * another screen has drawn over this one, the handlers call vLayout and then vBroadcastLink.
 */
#include "broker/BrkStkScreen.h"

#include "broker/BrkFrame.h"
#include "broker/BrkStkPrint.h"
#include "broker/BrokerDbConvert.h"
#include "broker/BrokerGroups.h"
#include "broker/MaintainSqlFile.h"
#include "chart/view/DayTekScreen.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "gui/GridViewEntity.h"
#include "gui/ListBox.h"
#include "gui/YesNoDialog.h"
#include "history/BrokerDateText.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/TypedCodeLookup.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_BRKBRK {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_LabelTriple;

namespace {

constexpr const char* kQuoteFormatTable = "券商進出表報價格式";

int iRunNamedScreen(const char* pszEntry, int iCode) {
    T_EntryCall call;
    call.pszName = pszEntry;
    call.iCode = iCode;
    return iRunScreenEntry(call);
}

// iStart and iEnd go in as the dialog's defaults and are written back only when it is confirmed,
// so a cancel leaves the caller's values as they were.
bool bDefaultDateRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    N_DialogBoxes::C_DateRange d(true);
    d.m_iMinDay = iFirst;
    d.m_iMaxDay = iLast;
    d.m_iStartDay = iStart;
    d.m_iEndDay = iEnd;
    if (!d.bDoModal()) return false;
    iStart = d.m_iStartDay;
    iEnd = d.m_iEndDay;
    return true;
}

int iDefaultBrokerChart(C_SHUTTLE& nav, const std::vector<int32_t>& v) {
    // The chart takes a pointer to int and a count, so the codes are copied into a vector that
    // lives until the chart returns.
    std::vector<int> vi(v.begin(), v.end());
    return iTekDayBrokerMain(nav, vi.data(), static_cast<int>(vi.size()));
}

T_BrkScreenEnv tDefaultEnv() {
    T_BrkScreenEnv e;
    e.fnDateRange = bDefaultDateRange;
    e.fnBrokerChart = iDefaultBrokerChart;
    e.fnScreen = iRunNamedScreen;
    e.fnAskYesNo = [](const std::string& s) { return N_DialogBoxes::bAskYesNo(s); };
    return e;
}

const T_BrkColumnDef kHalfSet[] = {
    {"  買張", "買張", 6}, {"  賣張", "賣張", 6}, {"  差額", "差額", 6}, {"鎖定率(%)", "鎖定率", 9}};
const T_BrkColumnDef kFullSet[] = {
    {"  買張", "買張", 6},         {"  買均", "買均", 6},         {"  賣張", "賣張", 6},
    {"  賣均", "賣均", 6},         {"  差額", "差額", 6},         {"庫存成本", "庫存成本", 8},
    {"庫存金額", "庫存金額", 8},   {"鎖定率(%)", "鎖定率", 9},    {"股本(億)", "股本", 8},
    {"股數", "股數", 4},           {"幣別", "幣別", 4}};

}  // namespace

T_BrkScreenEnv& rBrkScreenEnv() {
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    // Callers share this one object: a function replaced through the reference stays replaced
    // until vResetBrkScreenEnv.
    static T_BrkScreenEnv s_env = tDefaultEnv();
    return s_env;
}

void vResetBrkScreenEnv() { rBrkScreenEnv() = tDefaultEnv(); }

// ---- header, foot line and settings

void vLayoutHeader(T_LabelTriple& h, int f, int iLeftWidth, int iCenterWidth) {
    const int W = iGetScreenWidth();
    h.iFontSize = f;
    h.tLeft.vSetRect(0, 0, iLeftWidth * f, f);
    h.tLeft.vSetTextColor(14);
    h.tLeft.vSetBkColor(12);
    // The label starts four font sizes left of the middle, so the default width of 8 is centred:
    // with W = 1024 and f = 24 it runs from 416 to 608. A different width moves only the right
    // edge.
    h.tCenter.vSetRect(W / 2 - 4 * f, 0, iCenterWidth * f, f);
    h.tCenter.vSetTextColor(15);
    h.tCenter.vSetBkColor(1);
    h.tRight.vSetRect(W - 10 * f, 0, 10 * f, f);
    h.tRight.vSetTextColor(14);
    h.tRight.vSetBkColor(12);
    for (C_Lable* p : {&h.tLeft, &h.tCenter, &h.tRight}) p->vSetFontSize(f);
}

void vSetHeaderTexts(T_LabelTriple& h, const std::string& sBroker, const std::string& sDate, const char* pszTitle) {
    h.tLeft.vSetText(sBroker);
    h.tCenter.vSetText(pszTitle);
    h.tRight.vSetText(sDate);
}

void vLayoutFootLine(C_Lable& l, int f) {
    l.vSetRect(0, iGetScreenHeight() - f, 6 * f, f);
    l.vSetTextColor(0);
    l.vSetBkColor(0);
    l.vSetFontSize(f);
}

bool bLoadBrkQuoteFormat(int& iSize) {
    // Set before anything can fail, so the caller has a usable size even when the result is false.
    // It also remains when the table has no "報價" row.
    iSize = 24;
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) return false;
    C_DataSetTable* t = ds.pFindTable(kQuoteFormatTable);
    if (!t) return false;
    bool bDrop = false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        iSize = r.tGetCell("字型大小").lGetInt32();
        // A row of another version still supplies its size for this call, but marks the table for
        // removal. The next load then finds no table and returns false with 24, unless a save has
        // written it again.
        if (r.tGetCell("紀錄檔版本").sGetString() != "V1.0") bDrop = true;
    }
    // The removal waits until the loop is over, because the loop walks the rows of the very table
    // that is dropped.
    if (bDrop) {
        ds.bRemoveTable(kQuoteFormatTable);
        C_ScreenSetting::bSaveSetting(ds);
    }
    return true;
}

bool bSaveBrkQuoteFormat(int iSize) {
    C_DataSet ds;
    // The existing settings are loaded first, since the whole set is written back and the other
    // tables must survive. When loading fails, the save starts from an empty set.
    if (!C_ScreenSetting::bLoadSetting(ds)) ds.vClear();
    C_DataSetTable* t = ds.pFindTable(kQuoteFormatTable);
    if (t) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            r.tGetCell("紀錄檔版本").vSetString("V1.0");
            r.tGetCell("字型大小").vSetInt32(iSize);
        }
    } else {
        // The columns are declared before the row is appended, because the cells are then filled
        // by column name.
        t = ds.pTable(kQuoteFormatTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        C_DataSetRow r(t);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        r.tGetCell("紀錄檔版本").vSetString("V1.0");
        r.tGetCell("字型大小").vSetInt32(iSize);
    }
    return C_ScreenSetting::bSaveSetting(ds);
}

std::string sBrkDateText(int32_t iStart, int32_t iEnd) {
    char a[16] = {}, b[16] = {};
    N_Frame::sFormatTradeDate(iStart, a, sizeof a, 1);
    N_Frame::sFormatTradeDate(iEnd, b, sizeof b, 1);
    std::string s = std::string(a) + " 至 " + b;
    // The limit counts bytes. Two dates of 8 characters and the separator stay well below 29, so
    // it takes effect only on unexpectedly long date texts.
    if (s.size() > 29) s.resize(29);
    return s;
}

// ---- the broker picker and the date range

int iChooseBroker(std::string& sPick, const C_BrokerNameMap& rBrokers) {
    const int f = iGetFontSize(), W = iGetScreenWidth();
    N_GUI::N_Controls::C_ListBox box;
    box.vSetFontSize(f);
    box.vSetRect(W / 2, 3 * f, 7 * f, 12 * f);
    for (const auto& [sId, sName] : rBrokers.mNames()) {
        N_GUI::N_Controls::T_ListItem it;
        // The id has to come first, followed by a blank: bSetup and iChooseChartBroker both split
        // the chosen text there to get the id back.
        it.sText = sBrkCutBytes(sId + " " + sName, 19);
        box.m_vItems.push_back(it);
    }
    // The frame starts two pixels outside the list at the left and top, and its lower edge at 15 *
    // f is where the list ends, 3 * f + 12 * f.
    vDrawRectangleColor(W / 2 - 2, 3 * f - 2, W / 2 + 7 * f, 15 * f, 10);
    N_GUI::C_Application app;
    // The application is given a pointer to a local control, so the control is removed again
    // before the function returns.
    app.vAddControl(&box);
    box.vSetFocus(true);
    box.vDraw();
    int iResult = 0;
    while (iResult == 0) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        const int32_t c = ev.iCode;
        if (c == MOUSE_WHEEL_UP || c == MOUSE_WHEEL_DOWN) {
            // The wheel is turned into page keys sent straight to the list, and the event itself
            // is not dispatched.
            box.vSendKey(c == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN);
            continue;
        }
        app.bDispatchEvent(&ev);
        // The kind is tested too, so an event of another kind with the same code does not count as
        // ENTER.
        bool bEnter = c == KEY_ENTER && ev.iKind == N_GUI::GUI_EVENT_KEY;
        if (c == MOUSE_LBUTTON_DOWN || c == MOUSE_LBUTTON_DBLCLK) {
            // A single click only moves the selection. A double click selects the item under it
            // and then confirms it as ENTER does.
            const int32_t i = box.iItemAt(ev.iX, ev.iY);
            if (i >= 0) box.iSetCurSel(i);
            bEnter = c == MOUSE_LBUTTON_DBLCLK;
        }
        if (c == KEY_ESC || c == KEY_CLOSING || c == MOUSE_RBUTTON_DOWN) iResult = 101;
        else if (bEnter && box.iCount() > 0) {
            const int32_t i = box.iGetCurSel();
            // Confirming without a valid selection keeps the picker open, since iResult is still
            // 0.
            if (i < 0 || i >= box.iCount()) continue;
            sPick = box.m_vItems[static_cast<size_t>(i)].sText;
            iBugOut(0, "_rText[%s]", sPick.c_str());
            iResult = 1;
        }
    }
    app.vRemoveControl(&box);
    return iResult;
}

int iChooseChartBroker(const int* piBrokers, int iCount, int& iBrokerId) {
    C_BrokerNameMap tNames;
    tNames.vLoad(true);
    std::string sPick;
    // tOfCodes narrows the loaded names to the chart's own brokers, so the picker offers just
    // those.
    if (iChooseBroker(sPick, tNames.tOfCodes(piBrokers, iCount)) != 1) return 101;
    int32_t l = 0;
    // Broker ids are read as hexadecimal: "1020" becomes 0x1020, which is 4128. iBrokerId is
    // written only on success, so a cancel or an unreadable id leaves it unchanged.
    if (iParseHexNumber(sPick.substr(0, sPick.find(' ')), l) != 1) return 101;
    iBrokerId = l;
    return 1;
}

bool bAskBrokerDateRange(T_Shuttle& nav) {
    // A range already in the shuttle is kept and no dialog opens. Zero at either end means that no
    // range has been chosen yet.
    if (nav.aiSelect[0] == 0 || nav.aiSelect[1] == 0) {
        int32_t iFirst = 0, iLast = 0;
        if (!bGetTopDbDateRange(iFirst, iLast) || iFirst <= 0 || iLast <= 0) return false;
        const int L = iGetHisDefLength();
        // The default start lies L before the last stored day, but not before the first. With days
        // 100 to 500, L = 60 gives 440, while L = 400 or more gives 100.
        int32_t iStart = L < iLast - iFirst ? iLast - L : iFirst;
        int32_t iEnd = iLast;
        if (!rBrkScreenEnv().fnDateRange || !rBrkScreenEnv().fnDateRange(iFirst, iLast, iStart, iEnd)) return false;
        nav.aiSelect[0] = iStart;
        nav.aiSelect[1] = iEnd;
    }
    // This runs for a kept range as well as a new one, so callers can rely on start <= end.
    if (nav.aiSelect[1] < nav.aiSelect[0]) std::swap(nav.aiSelect[0], nav.aiSelect[1]);
    return true;
}

// ---- the screen

namespace {
C_BrkStkScreen::T_BrkRows tPicksRows() {
    // The adapters hold a raw pointer to the data. Moving the unique_ptr into the struct does not
    // move the object, so that pointer stays valid. pData is declared before the adapters in
    // T_BrkRows and is therefore destroyed after them.
    auto p = std::make_unique<C_BrkSTKData>();
    auto l = std::make_unique<C_DataLith>(p.get());
    auto r = std::make_unique<C_DataRight>(p.get());
    return {std::move(p), std::move(l), std::move(r)};
}
}  // namespace

C_BrkStkScreen::C_BrkStkScreen() : C_BrkStkScreen(tPicksRows()) {}

C_BrkStkScreen::C_BrkStkScreen(T_BrkRows tRows)
    : m_tRows(std::move(tRows)), m_tData(*m_tRows.pData), m_tLeftRows(*m_tRows.pLeft), m_tRightRows(*m_tRows.pRight) {
    static const char* const kFullOnly[] = {"買均", "賣均", "庫存成本", "庫存金額", "股本"};
    // The base class is constructed before this class's members, so it can receive the data and
    // the adapters only here, once the references are bound.
    vUseRows(m_tData, m_tLeftRows, m_tRightRows, kHalfSet, kFullSet, kFullOnly);
    m_viDropStockFor = {212};
    m_viDropRangeFor = {214};
    m_iFontSize = iGetFontSize();
    // The data object borrows this screen's stock map, which bSetup fills before the first
    // vCompute.
    m_tData.m_pStocks = &m_tStocks;
}


// Works on m_sBrokerId and m_iMarketKind, so both must be set before the call. A derived ranking
// replaces this step to compute its rows in another way.
void C_BrkStkScreen::vCompute(const char* pszStart, const char* pszEnd) {
    m_tData.bCompute(m_sBrokerId, pszStart, pszEnd, m_iMarketKind);
    vTraceComputed(pszStart, pszEnd);
}

std::unique_ptr<C_BrkStkPrn> C_BrkStkScreen::pNewPrinter() {
    // The printer gets pointers to the live rows and maps, not copies, so it must not outlive the
    // screen. vPrint creates it, runs the job and drops it.
    return std::make_unique<C_BrkStkPrn>(&m_tData.m_vRows, &m_tData.m_mStocks, &m_tStocks.mNames);
}

bool C_BrkStkScreen::bSetup(T_Shuttle* pNav, const std::string& sPick, int32_t iStartDay, int32_t iEndDay,
                            int iMarketKind) {
    if (!pNav) return false;
    N_Frame::vClearToTVModeArea();
    m_pNav = pNav;
    m_iMarketKind = iMarketKind;
    if (m_tStocks.vCodes.empty()) m_tStocks.vLoad(iMarketKind);
    char a[16] = {}, b[16] = {};
    vDayToDateText(iStartDay, a, sizeof a);
    vDayToDateText(iEndDay, b, sizeof b);
    std::vector<std::string> v;
    // The pick has the form "id name". A missing part becomes an empty string instead of an access
    // past the end.
    vSplitText(sPick.c_str(), " ", v);
    m_sBrokerId = v.size() > 0 ? v[0] : std::string();
    m_sBrokerName = v.size() > 1 ? v[1] : std::string();
    vCompute(a, b);
    vShowRows();
    const int f = m_iFontSize = iGetFontSize();
    vLayoutHeader(m_tHeader, f);
    vSetHeaderTexts(m_tHeader, m_sBrokerName, sBrkDateText(iStartDay, iEndDay));
    m_tHeader.vDraw();
    vAttachHeader();
    vLayoutFootLine(m_tFoot, f);
    m_tFoot.vDraw();
    // The quote font has to be known before vLayout, because vPlaceGrid hands m_iQuoteFont to the
    // grids.
    vLoadQuoteFont();
    vPrepareGrids(30);
    vLayout();
    return true;
}

void C_BrkStkScreen::vTraceComputed(const char* pszStart, const char* pszEnd) const {
    int iTraded = 0;
    // The comparison adds 1 for a stock with buy or sell lots and 0 for one without either.
    for (const auto& p : m_tData.m_mStocks) iTraded += p.second.dBuyLots != 0 || p.second.dSellLots != 0;
    iBugOut(0, "[券商選股排行] %s %s~%s 筆數%d 有進出%d", m_sBrokerId.c_str(), pszStart, pszEnd,
            static_cast<int>(m_tData.m_vRows.size()), iTraded);
}

void C_BrkStkScreen::vPlaceGrid(C_GridView& g, int x, int w, int iGap) {
    const int f = m_iFontSize, H = iGetScreenHeight();
    // Leaves the header above and the foot line below free. With H = 768 and f = 24 the grid runs
    // from 26 to 741, and the foot line starts at 744.
    g.vSetRect(x, f + 2, w, H - 2 * f - 5);
    g.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
    // A gap of 0 means that the grid keeps the gap it already has.
    if (iGap > 0) g.m_pEntity->vSetAttribute("欄位間隔比例(%)", iGap);
}

void C_BrkStkScreen::vLayout() {
    const int f = m_iFontSize = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vClearToTVModeArea();
    vDrawRectangleColor(1, f + 1, W - 1, H - f - 1, 15);
    vLayoutHeader(m_tHeader, f);
    m_tHeader.vDraw();
    vLayoutFootLine(m_tFoot, f);
    m_tFoot.vDraw();
    // The two grids get equal widths with a two-pixel gap. With W = 1024 the left one covers 2 to
    // 512 and the right one 514 to 1024.
    if (m_bHalfScreen) {
        vDrawRectangleColor(1, f + 1, W / 2, H - f - 10, 15);
        vPlaceGrid(m_oLeft, 2, (W - 2) / 2 - 1, 0);
        vSetLeftColumns();
        m_oLeft.vDraw();
        vPlaceGrid(m_oRight, (W - 2) / 2 + 3, (W - 2) / 2 - 1, 40);
        vSetRightColumns();
        m_oRight.vDraw();
    } else if (bRightFocused()) {
        vPlaceGrid(m_oRight, 2, W - 3, 20);
        vSetRightColumns();
        m_oRight.vDraw();
    } else {
        vPlaceGrid(m_oLeft, 2, W - 3, 0);
        vSetLeftColumns();
        // In full-screen mode just one grid is drawn, so the left one takes the focus here;
        // otherwise keys could go to a grid that is not visible.
        if (!m_oLeft.m_bFocus) m_oLeft.vSetFocus(true);
        m_oLeft.vDraw();
    }
}

void C_BrkStkScreen::iSortBy(const std::string& sColumn) {
    if (bSortRanked(sColumn)) m_oLeft.vDraw();
}

void C_BrkStkScreen::vOnOtherShown(C_GridView& o) { o.m_pEntity->vSetOption("關閉游標"); }

void C_BrkStkScreen::vPlaceCursorOn(const std::string& sCode) {
    // A code that is not found leaves the cursor, the drawing and the linked windows as they are.
    if (!bPutCursorOn(sCode)) return;
    m_oLeft.vDraw();
    if (m_bHalfScreen) m_oRight.vDraw();
    vBroadcastLink();
}

std::string C_BrkStkScreen::sMenuText() const { return N_BRKBRK::sBrkRankingMenu("券商技術分析", m_bHalfScreen != 0); }

int32_t C_BrkStkScreen::iRun() {
    return iRunRanked("差額", "券商選股排行");
}

int32_t C_BrkStkScreen::iBrokerChart() {
    if (!m_tBrokers.bLoaded()) m_tBrokers.vLoad(true);
    // The numeric ids are built once and reused on later calls. Ids that do not parse as
    // hexadecimal are left out of the chart's list.
    if (m_vBrokerNumbers.empty())
        for (const auto& p : m_tBrokers.mNames()) {
            int32_t l = 0;
            if (!p.first.empty() && iParseHexNumber(p.first, l) == 1) m_vBrokerNumbers.push_back(l);
        }
    C_SHUTTLE& nav = rScreenShuttle();
    int32_t lId = 0;
    // The chart takes its broker from the shuttle, so the number is set before the chart starts.
    // An id that does not parse leaves the earlier value there.
    if (!m_sBrokerId.empty() && iParseHexNumber(m_sBrokerId, lId) == 1) nav.m_iChartBrokerId = lId;
    if (!m_oLeft.m_bFocus && !m_oRight.m_bFocus) return 0;
    const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
    if (sCode.empty()) return 0;
    bSetCurrentStock(sCode);
    if (m_bChartListOnEnter) bSetChartStockList();
    // Without a chart function the result counts as 0.
    int n = rBrkScreenEnv().fnBrokerChart ? rBrkScreenEnv().fnBrokerChart(nav, m_vBrokerNumbers) : 0;
    if (bLeaveAfterChart(n, false)) return n;
    vLayout();
    vBroadcastLink();
    return 0;
}

int32_t C_BrkStkScreen::iChart(bool bMinute) {
    C_SHUTTLE& nav = rScreenShuttle();
    for (;;) {
        const int32_t lKept = nav.m_iChartBrokerId;
        // The stock charts run with the broker number at -1. The kept value is put back below when
        // control stays on this screen; when the result leaves the screen, -1 remains.
        nav.m_iChartBrokerId = -1;
        if (m_oLeft.m_bFocus || m_oRight.m_bFocus) {
            const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
            if (!sCode.empty()) bSetCurrentStock(sCode);
        }
        bSetChartStockList();
        // Results 351 and 174 each ask for a further screen. It is run at once and its own result
        // replaces n, until some other code comes back.
        int n = rBrkScreenEnv().fnScreen(bMinute ? "iTekMin5Main" : "iTekDayMain", bMinute ? 173 : 172);
        while (n == 351 || n == 174) n = rBrkScreenEnv().fnScreen(n == 351 ? "iPQScreenMain" : "iMultiTekMain", n);
        if (bBrkLeavesScreen(n)) return n;
        nav.m_iChartBrokerId = lKept;
        // Each chart can ask for the other one: 173 from the day chart means the minute chart, and
        // 172 from the minute chart means the day chart.
        const bool bOther = (!bMinute && n == 173) || (bMinute && n == 172);
        // With m_bPostOtherChart set, the request becomes a posted key and this call ends
        // normally, so the other chart opens when that key is handled. Otherwise the loop goes
        // round again with bMinute flipped.
        if (bOther && m_bPostOtherChart) bPostKey(bMinute ? KEY_F8 : KEY_F9, 0);
        else if (bOther) {
            bMinute = !bMinute;
            continue;
        }
        break;
    }
    // The user may have moved to another stock inside the chart, so the cursor follows the
    // shuttle's current stock before the screen is laid out again.
    vPlaceCursorOn(nav.m_CurStock.sGetCode());
    vLayout();
    vBroadcastLink();
    return 0;
}

int32_t C_BrkStkScreen::iPriceVolume() {
    // The row pointer is read as the stock code text and is null when the cursor is on no row. The
    // left grid's cursor is used whichever grid has the focus.
    const char* p = static_cast<const char*>(m_tData.pGetRow(m_oLeft.m_pEntity->iGetAttribute("游標位置")));
    if (!p) return 0;
    bSetCurrentStock(p);
    rScreenShuttle().m_iChartBrokerId = -1;
    rBrkScreenEnv().fnScreen("iPQScreenMain", 351);
    vLayout();
    vBroadcastLink();
    return 0;
}

void C_BrkStkScreen::vNewRange() {
    // The texts are set before vLayout, which places and draws the header. The range is read from
    // the shuttle, so bSetup must have stored m_pNav.
    vSetHeaderTexts(m_tHeader, m_sBrokerName, sBrkDateText(m_pNav->aiSelect[0], m_pNav->aiSelect[1]));
    char a[16] = {}, b[16] = {};
    vDayToDateText(m_pNav->aiSelect[0], a, sizeof a);
    vDayToDateText(m_pNav->aiSelect[1], b, sizeof b);
    vCompute(a, b);
    vLayout();
    vBroadcastLink();
}

void C_BrkStkScreen::vPrint() {
    const std::unique_ptr<C_BrkStkPrn> p = pNewPrinter();
    // This name title must equal, blank for blank, the one that sRowPieces compares; with any
    // other text the name column prints as blanks.
    vAddPrintTitles(*p, "股            名");
    p->vSetPrintInfo(m_pNav ? m_pNav->aiSelect[0] : 0, m_pNav ? m_pNav->aiSelect[1] : 0, m_tData.iGetRowCount(),
                     m_bHalfScreen != 0, "券商選股排行表", m_sBrokerName);
    p->vRunPrintJob();
}

int32_t C_BrkStkScreen::iOnKey(int32_t c) {
    if (c == KEY_LEFT) {
        // The position is carried over before the focus changes. Since the right grid is reversed,
        // the same position shows the mirrored stock: with 5 rows the top line is rank 1 on the
        // left and rank 5 on the right.
        m_oLeft.m_pEntity->vSetAttribute("游標位置", m_oRight.m_pEntity->iGetAttribute("游標位置"));
        m_oLeft.vSetFocus(true);
        vBroadcastLink();
        return 0;
    }
    if (c == KEY_RIGHT) {
        m_oRight.m_pEntity->vSetAttribute("游標位置", m_oLeft.m_pEntity->iGetAttribute("游標位置"));
        // In full-screen mode the right grid takes over the position but not the focus.
        if (m_bHalfScreen) m_oRight.vSetFocus(true);
        vBroadcastLink();
        return 0;
    }
    return C_BrkRankingScreen::iOnKey(c);
}

int32_t C_BrkStkScreen::iOnOtherKey(int32_t c) {
    T_CommodityLocator t;
    if (c == (KEY_CTRL | KEY_F5)) return iPriceVolume();
    if (c == '/' || c == '?') {
        if (iChooseOneStock(t, false) == 1) vPlaceCursorOn(t.sGetCode());
    } else if (c >= '0' && c <= '9') {
        // The digit already typed is passed on as the first character of the code. The cursor
        // moves only when the entry is confirmed with a valid stock.
        if (iKeyInStockCode(m_iMarketKind, c, t, 0, 0, nullptr) > 0 && t.bIsValid()) vPlaceCursorOn(t.sGetCode());
    }
    return 0;
}

// ---- the entry

int iBrkStkMain(T_Shuttle& nav, int iMarketKind) {
    C_BrokerNameMap tBrokers;
    tBrokers.vLoad(true);
    std::string sPick;
    // A cancel in the picker or the date dialog returns 101 before the screen object exists; 102
    // means that bSetup refused.
    if (iChooseBroker(sPick, tBrokers) == 101) return 101;
    if (!bAskBrokerDateRange(nav)) return 101;
    C_BrkStkScreen s;
    // The names loaded for the picker are handed over, so iBrokerChart need not load them a second
    // time.
    s.m_tBrokers = tBrokers;
    if (!s.bSetup(&nav, sPick, nav.aiSelect[0], nav.aiSelect[1], iMarketKind)) return 102;
    return s.iRun();
}

}  // namespace N_BRKBRK
