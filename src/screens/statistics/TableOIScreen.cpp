/*
 * Shows the margin trading table and runs it from view menu to exit. iTableOIMain asks for a view
 * and a day range, has the rows computed into one vector it owns, and builds a screen object per
 * view over that vector. The screen's iRun loops on events until a handler returns something other
 * than STAT_STAY, and iTableOIMain turns that result into a new view, a new range, a recomputation
 * or an exit. Screen, view and both grids share the caller's rows by pointer, so bSetData has to
 * run before bShow and iRun, and again whenever the rows were replaced.
 */
#include "screens/statistics/TableOIScreen.h"

#include "decode/OldKindCount.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "download/OIBroDB.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/MenuEngine.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "gui/GridViewEntity.h"
#include "history/RingFile.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/StockList.h"
#include "lists/TypedCodeLookup.h"
#include "platform/WinPath.h"
#include "screens/statistics/MarginTotalsPanel.h"
#include "screens/statistics/StatTableRange.h"
#include "screens/statistics/TableFileOI.h"
#include "screens/statistics/TablePrinterOI.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

namespace N_StatTable {

using N_GUI::T_GuiEvent;

namespace {

PFN_RunOIDates g_pfnOIDates = nullptr;

bool bAskOIDates(int32_t iFirst, int32_t iLast, int32_t& iStartDay, int32_t& iEndDay) {
    return bAskStatDates(g_pfnOIDates, iFirst, iLast, iStartDay, iEndDay);
}

// Keys the screen sends to the grid itself.
bool bOIHeldBack(int32_t c) {
    // iRun tests every event against these codes: a match is not dispatched to the controls and
    // reaches just the screen's own handler, which decides what the grid gets.
    return c == 9 || (c >= 129 && c <= 132) || c == 134 || c == 136 || (c >= 389 && c <= 392) ||
           (c >= 643 && c <= 645) || c == 647 || c == 0xFFDA || c == 0xFFDB;
}

// The first key other than the left-button release, then a second's pause.
void vWaitOIKey() {
    // A button release still queued from the click that led here must not end the wait, so it is
    // swallowed. An exit request also ends the loop, and the pause follows in either case.
    while (!bCheckExitRequest()) {
        const int k = iWaitKey();
        if (k != MOUSE_LBUTTON_UP) break;
    }
    rInputHost().vSleep(1000);
}


}  // namespace

void vSetOIDateRunner(PFN_RunOIDates pfn) { g_pfnOIDates = pfn; }

// Kind 1 reads the keys of "4000", any other kind those of "1000". The first and last keys of that
// ring are the limits handed to the dialog. The file is closed before the dialog opens, so it is
// not held while the user chooses. Without keys the function logs and returns false, and no dialog
// appears.
bool bAskMarginDateRange(int iKind, int32_t& iStartDay, int32_t& iEndDay) {
    const char* pszCode = iKind == 1 ? "4000" : "1000";
    C_FILE_OI f;
    int iFirst = 0, iLast = 0;
    const bool bKeys = f.bGetLastKeys(pszCode, iFirst, iLast);
    f.vClose();
    if (!bKeys) {
        iBugOut(0, "[融資融券] 無%s融資融券檔", pszCode);
        return false;
    }
    return bAskOIDates(iFirst, iLast, iStartDay, iEndDay);
}

// Unlike the margin variant, this one asks even when the database does not open or its range
// cannot be read; the dialog then gets 0 and 0 as its limits.
bool bAskBorrowDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    C_OIBroDB db;
    int32_t iFirst = 0, iLast = 0;
    bool bBegun = false;
    if (db.bOpen() && db.m_bOpen) {
        bBegun = db.iExec("BEGIN TRANSACTION") == 0;
        if (!db.bReadDateRange(iFirst, iLast)) iFirst = iLast = 0;
    }
    const bool bOk = bAskOIDates(iFirst, iLast, iStartDay, iEndDay);
    if (db.m_bOpen) {
        // Committed only if the BEGIN above succeeded, as there is no transaction to close
        // otherwise. The info is written after the commit and whether or not the user accepted the
        // dates.
        if (bBegun) db.iExec("COMMIT TRANSACTION");
        db.bWriteDBInfo();
    }
    return bOk;
}

std::string sBuildOIMenu() {
    using namespace N_StatRows;
    // The letters have to stay in step with iHandleKey, where A to G select views 0 to 6 and T and
    // the full stop have cases of their own.
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc,
        N_Frame::oHelpSubMenu("融資融券統計表"),
        oStatMenuRow("A", "買進/成交量"),
        oStatMenuRow("B", "賣出/成交量"),
        oStatMenuRow("C", "餘額/限額"),
        oStatMenuRow("D", "增額/餘額"),
        oStatMenuRow("E", "券賣/資買"),
        oStatMenuRow("F", "統計總表"),
        oStatMenuRow("G", "資券相抵"),
        N_Frame::oHelpEndSubMenu(),
        kDayChart, kMinuteChart, kAddSelf, kPrintMark, kPrint, kRecount, kDate,
        oStatMenuRow("T", "大盤融資融券資料"),
        oStatMenuRow(".", "註解切換"),
        kSort, kSortLeft, kSortRight, kFirst, kLast, kFont, kQuery,
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// ---- the screen ------------------------------------------------------------------

C_TableOIScreen::C_TableOIScreen(int iView) : m_pView(N_TableOI::C_TableOI::pMakeView(iView)), m_iView(iView) {
    m_bHalfScreen = false;  // one grid at full width
    // The second grid's source reads through the view's own data, so it depends on m_pView staying
    // alive. For an index without a view it gets null, and bSetData and bShow then return false.
    m_tTwo.vAttachData(m_pView ? &m_pView->m_tData : nullptr);
}

C_TableOIScreen::~C_TableOIScreen() {
    // The row sources are members of this class and are destroyed before the inherited grids, so
    // the grids must let go of them first or they would keep dangling pointers.
    for (auto& g : m_aGrid) g.m_pEntity->vSetDataSource(nullptr);
    if (m_bJoined) {
        m_oApp.vRemoveControl(&m_aGrid[0]);
        m_oApp.vRemoveControl(&m_aGrid[1]);
    }
}

// Binds the rows to both grids. The old sort order is dropped before the count is checked, so it
// is gone even when the call returns false. The view keeps a bare pointer into the vector;
// anything that reallocates the vector makes another bSetData necessary before rows are read
// again.
bool C_TableOIScreen::bSetData(int32_t nCount, std::vector<T_OIRow>* pArray, int iKind) {
    if (!m_pView) return false;
    m_pView->m_tData.m_vSortIndex.clear();
    m_sSortColumn.clear();
    if (nCount <= 0 || !pArray) return false;
    m_pArray = pArray;
    // The row source counts in int16_t, so the count is capped at 32767 as well as at the array's
    // size: 40000 rows in an array of 40000 show as 32767.
    m_nRows = std::min<int32_t>({nCount, static_cast<int32_t>(pArray->size()), INT16_MAX});
    m_iKind = iKind;
    m_pView->vSetData(pArray->data(), static_cast<int16_t>(m_nRows), iKind);
    N_TableOI::vBuildOIColumns(m_pView->m_tShown, m_pView->m_tData);
    N_TableOI::vBuildOIColumns(m_tTwo, m_pView->m_tData);
    m_aGrid[0].m_pEntity->vSetDataSource(&m_pView->m_tShown);
    m_aGrid[1].m_pEntity->vSetDataSource(&m_tTwo);
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
    m_aGrid[1].m_pEntity->bNeedLayout = 1;
    m_sSortColumn = m_pView->m_sSortColumn;
    return true;
}

void C_TableOIScreen::vLayoutTitleLabels() {
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth();
    // With a title height of 20 and a width of 1000 the title starts at 500 - 132 = 368 and is 250
    // wide, while the date label takes the last 200 pixels, from 800 on. iHandleMouse uses that
    // date rectangle as a button.
    m_tTitle.vSetRect(static_cast<int32_t>(W / 2.0 - 6.6 * h), 0, static_cast<int32_t>(12.5 * h), h);
    m_tTitle.vSetFontSize(h);
    m_tTitle.vSetTextColor(15);
    m_tTitle.vSetBkColor(m_bTitleColour ? 1 : 0);
    m_tDate.vSetRect(W - 10 * h, 0, 10 * h, h);
    m_tDate.vSetFontSize(h);
    if (m_pView) {
        m_tTitle.vSetText(m_pView->m_sTitle);
        m_tDate.vSetText(m_pView->m_sDateRange);
    }
}

bool C_TableOIScreen::bShow(T_StatTableContext* pContext, int iKind) {
    if (!m_pView || !pContext) return false;
    m_iKind = iKind;
    // Done before the frame's bShow, because pszCaption hands the frame the view's m_sTitle. A
    // refusal here stops the screen before anything is shown.
    if (!m_pView->bSetTitle(pContext->iStartDay, pContext->iEndDay)) return false;
    std::string sStart, sEnd;
    N_Frame::sFormatRocDate(pContext->iStartDay, sStart);
    N_Frame::sFormatRocDate(pContext->iEndDay, sEnd);
    if (!C_StatTableScreen::bShow(pContext, sStart, sEnd)) return false;
    m_pView->m_iTitleFontSize = m_iTitleHeight;
    m_pView->vRegisterEvents();
    vSyncNavigator();
    return true;
}

void C_TableOIScreen::vDrawSubtotal() {
    vLayoutTitleLabels();
    vDrawTitles();
    if (m_pView) m_pView->vDrawNotes();
}

void C_TableOIScreen::vSetColumnTitles(int iGrid) {
    if (!m_pView) return;
    m_pView->vSetColumns(m_aGrid[iGrid]);
    m_aGrid[iGrid].m_pEntity->bNeedLayout = 1;
}

bool C_TableOIScreen::bCodeAt(int32_t p, uint16_t& wCode) {
    if (!m_pView) return false;
    // p is a display position, so the sort index applies. pGetRow also records p as the current
    // row, which makes this lookup change state.
    const void* pRow = m_pView->m_tData.pGetRow(p);
    if (!pRow) return false;
    wCode = static_cast<const T_OIRow*>(pRow)->wCode;
    return true;
}

// The reverse of bCodeAt: finds the first row with the code in array order, then turns its row
// number into a display position. With the sort index {2, 0, 1} a match in row 0 gives position 1.
// Without an index the row number is the position; -1 means the code is absent from the rows or
// its row from the index.
int32_t C_TableOIScreen::iFindCode(uint16_t wCode) {
    if (!m_pView) return -1;
    const N_TableOI::C_DataOI& d = m_pView->m_tData;
    for (int32_t i = 0; i < d.m_nCount; ++i) {
        if (d.m_pRows[i].wCode != wCode) continue;
        if (d.m_vSortIndex.empty()) return i;
        const auto it = std::find(d.m_vSortIndex.begin(), d.m_vSortIndex.end(), i);
        return it == d.m_vSortIndex.end() ? -1 : static_cast<int32_t>(it - d.m_vSortIndex.begin());
    }
    return -1;
}

void C_TableOIScreen::vSortByColumn(const std::string& sBinding) {
    if (m_pView) m_pView->vSortByColumn(sBinding);
}

// Summed unsigned, so a large total wraps modulo 2^32 instead of causing signed overflow. No view
// or no rows gives 0.
uint32_t C_TableOIScreen::dwOffsetSum() const {
    uint32_t s = 0;
    if (!m_pView || !m_pView->m_tData.m_pRows) return 0;
    for (int32_t i = 0; i < m_pView->m_tData.m_nCount; ++i)
        s += static_cast<uint32_t>(m_pView->m_tData.m_pRows[i].lOffset);
    return s;
}

void C_TableOIScreen::vPrint() {
    if (!m_pContext || !m_pView) return;
    C_CPRN_OI prn(m_pView->m_sTitle.c_str(), m_pView->m_tData.m_pRows, m_iView, m_pView->m_tData.m_nCount,
                  m_pContext->iStartDay, m_pContext->iEndDay, m_iKind, m_pView->m_tData.m_vSortIndex);
    // Any answer other than 1 ends here, before the page header is printed.
    if (prn.iSelectPrintRange() != 1) return;
    prn.vPrintPageHeader();
    prn.vPrint();
    prn.vEndPrintJob();
}

void C_TableOIScreen::vDeleteRangeFile() {
    if (!m_pContext) return;
    const std::string s = C_TABLE_FILE_OI(m_iKind).sDeleteRangeFile(m_pContext->iStartDay, m_pContext->iEndDay);
    if (!s.empty()) iBugOut(0, "[融資融券] 重新計算 %s", s.c_str());
}

bool C_TableOIScreen::bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    // Reads m_iView, which iHandleKey sets to the requested view beforehand, so a view switch
    // opens the dialog belonging to the new view.
    return m_iView == 7 ? bAskBorrowDateRange(iStartDay, iEndDay) : bAskMarginDateRange(m_iKind, iStartDay, iEndDay);
}

void C_TableOIScreen::sBuildMenu(std::string& sText) const { sText = sBuildOIMenu(); }

// Computes the new range into a local vector first, so a cancelled dialog, a failed allocation or
// an empty result leaves the displayed rows and the context's days as they were. Only with at
// least one row are the shared array, m_nRows and the days replaced.
int32_t C_TableOIScreen::iChangeDateRange() {
    int32_t a = 0, b = 0;
    if (!bAskDateRange(a, b)) {
        m_aGrid[0].vSetFocus(true);
        return STAT_STAY;
    }
    std::vector<T_OIRow> v;
    try {
        v.assign(static_cast<size_t>(std::max<int32_t>(iGetOldKindCount(m_iKind), 0)), T_OIRow{});
    } catch (const std::bad_alloc&) {
        vShowErrorMessage(1, "", 0);
        return STAT_STAY;
    }
    C_TABLE_FILE_OI f(m_iKind);
    T_ResultArray t = T_ResultArray::tOf(v);
    // A kind count of zero or less leaves the buffer empty; the computation is then skipped and
    // the result treated as no data.
    const int n = v.empty() ? 0 : f.iGetResults(a, b, t);
    iBugOut(0, "[融資融券] 種類%d 檢視%d 筆數%d", m_iKind, m_iView, n);
    if (n > 0 && m_pArray) {
        // Blanks the old rows first so that none survive behind a shorter result: going from 1800
        // rows to 1750, rows 1750 to 1799 end up empty.
        std::fill(m_pArray->begin(), m_pArray->begin() + std::min<size_t>(m_pArray->size(), size_t(m_nRows)),
                  T_OIRow{});
        // Growing the vector can move its storage while the view still points at the old one.
        // STAT_NEW_RANGE therefore has to end iRun without another draw, and iTableOIMain binds a
        // fresh screen to the array.
        if (m_pArray->size() < static_cast<size_t>(n)) m_pArray->resize(static_cast<size_t>(n));
        std::copy(v.begin(), v.begin() + n, m_pArray->begin());
        m_nRows = n;
        if (m_pContext) {
            m_pContext->iStartDay = a;
            m_pContext->iEndDay = b;
        }
        return STAT_NEW_RANGE;
    }
    std::string sStart, sEnd;
    N_Frame::sFormatRocDate(a, sStart);
    N_Frame::sFormatRocDate(b, sEnd);
    const std::string sText = "請電傳技術分析歷史資料" + sStart + "至" + sEnd;
    iBugOut(0, "[融資融券] %s", sText.c_str());
    vShowErrorMessage(0, sText, 0);
    vWaitOIKey();
    m_aGrid[0].vSetFocus(true);
    return STAT_STAY;
}

void C_TableOIScreen::vSyncNavigator() {
    C_SHUTTLE* nav = m_pContext ? m_pContext->pNavigator : nullptr;
    if (!nav) return;
    const int32_t n = iRowCount();
    int32_t r = iGridAttribute(0, "游標位置");
    // Keeps the position inside the list: position 5 with 3 rows becomes 2.
    if (n > 0) r %= n;
    // Kinds 0 to 2 become list types 1 to 3, anything else type 1. The type is chosen before the
    // list is sent, and the index is set after that, since it is checked against the active list's
    // count.
    nav->iSetListType(m_iKind >= 0 && m_iKind <= 2 ? m_iKind + 1 : 1);
    vSendListToShuttle();
    if (r >= 0 && r < nav->rActive().m_iCount) nav->rActive().m_iCurIndex = r;
    nav->iSetCurFromList();
    vBroadcastLink();
}

void C_TableOIScreen::vShowNoDataOfStock(uint16_t wCode) {
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(m_iKind), wCode);
    char sz[100] = {};
    std::snprintf(sz, sizeof sz, "無 %s 當日資料!!", t.bIsValid() ? t.sGetName().c_str() : "");
    iBugOut(0, "[融資融券] %s", sz);
    vShowStatusBox(sz);
    vWaitOIKey();
}

// Stays in the table whether or not the code is found. bValid only decides if the table is redrawn
// after the no-data message.
int32_t C_TableOIScreen::iSearch(uint16_t wCode, bool bValid) {
    if (bMoveCursorToCode(wCode)) {
        vRedraw();
        return STAT_STAY;
    }
    vShowNoDataOfStock(wCode);
    if (bValid) vRedraw();
    return STAT_STAY;
}

int32_t C_TableOIScreen::iRun() {
    // Guards against adding the grid a second time if iRun is called again; the destructor checks
    // the same flag.
    if (!m_bJoined) {
        m_oApp.vAddControl(&m_aGrid[0]);
        m_bJoined = true;
    }
    m_aGrid[0].vDraw();
    m_aGrid[0].vSetFocus(true);
    vDrawSubtotal();
    int32_t iResult = STAT_STAY;
    while (iResult == STAT_STAY) {
        m_bSecondFocused = false;
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        // Controls get the event first and the screen's handler gets it afterwards, whatever the
        // dispatch returned.
        if (!bOIHeldBack(ev.iCode)) m_oApp.bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iHandleKey(ev);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iHandleMouse(ev);
    }
    return iResult;
}

int32_t C_TableOIScreen::iHandleKey(T_GuiEvent& ev) {
    const int32_t c = ev.iCode;
    // Switches view by way of the date dialog. m_iView changes first because bAskDateRange depends
    // on it, and is put back if no new rows came. On success the result is 97 plus the view, so C
    // gives view 2 and returns 99; m_pView remains the old view until iTableOIMain builds the next
    // screen.
    auto view = [&](int v) {
        const int iOld = m_iView;
        m_iView = v;
        if (iChangeDateRange() == STAT_NEW_RANGE) return OI_VIEW_BASE + v;
        m_iView = iOld;
        return static_cast<int32_t>(STAT_STAY);
    };
    if (c >= 'A' && c <= 'F') return view(c - 'A');
    if (c >= 'a' && c <= 'f') return view(c - 'a');
    switch (c) {
    case KEY_ESC: return STAT_LEAVE;
    case KEY_CLOSING: return OI_CLOSE;
    case KEY_TAB: return STAT_STAY;  // one grid at full width: no half screen to switch to
    case 'G':
    case 'g': return view(6);
    case 'H':
    case 'h': return view(7);
    case '!': return iChangeDateRange();
    case '.':
    case '>':
        if (m_pView) {
            ++m_pView->m_iNoteCounter;
            m_pView->vDrawNotes();
        }
        return STAT_STAY;
    case 'T':
    case 't':
        if (m_pContext) {
            N_TableOI::C_MarginTotalsPanel p;
            p.vShow(m_pContext->iStartDay, m_pContext->iEndDay, m_iKind, dwOffsetSum());
        }
        vRedraw();
        return STAT_STAY;
    case '/':
    case '?': {
        T_CommodityLocator loc;
        if (iChooseOneStock(loc, false) < 0) return STAT_STAY;
        return iSearch(loc.tKey.wCode(), loc.bIsValid());
    }
    case KEY_LEFT:
    case KEY_RIGHT: m_aGrid[0].vSendKey(KEY_CTRL | c); return STAT_STAY;
    case KEY_ALT | 'P':
        // Only the labels: the box fill pattern stays.
        vToggleTitleColours();
        vDrawTitles();
        return STAT_STAY;
    // The navigator is brought to the cursor's row before the frame handles the key, hence break
    // and not return.
    case KEY_ENTER:
    case KEY_F8:
    case KEY_F9: vSyncNavigator(); break;
    default: break;
    }
    if (c >= '0' && c <= '9') {
        T_CommodityLocator loc;
        // The digit just typed is passed on as the first character of the code. A negative result
        // leaves the table unchanged.
        if (iKeyInStockCode(iKeyInMarketType(m_iKind), c, loc, 0, 0, nullptr) < 0) return STAT_STAY;
        return iSearch(loc.tKey.wCode(), loc.bIsValid());
    }
    return C_StatTableScreen::iHandleKey(ev);
}

int32_t C_TableOIScreen::iHandleMouse(T_GuiEvent& ev) {
    switch (ev.iCode) {
    case MOUSE_LBUTTON_DOWN: {
        // A click on the date label acts as the '!' key and opens the date dialog; its result goes
        // back to iRun like that of a real key.
        if (m_tDate.bHitTest(ev.iX, ev.iY)) {
            T_GuiEvent k{};
            k.iKind = N_GUI::GUI_EVENT_KEY;
            k.iCode = '!';
            return iHandleKey(k);
        }
        // Only a C_TableVolume view has a click handler here. A click it accepts is used up, so
        // the link is not broadcast.
        if (auto* p = dynamic_cast<N_TableOI::C_TableVolume*>(m_pView.get()); p && p->bOnClick(ev.iX, ev.iY))
            return STAT_STAY;
        vBroadcastLink();
        return STAT_STAY;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        T_GuiEvent k{};
        k.iKind = N_GUI::GUI_EVENT_KEY;
        // A double click becomes Enter inside the grid area and Space elsewhere, so inside the
        // grid it also passes through vSyncNavigator.
        k.iCode = bInGridArea(ev.iX, ev.iY) ? KEY_ENTER : KEY_SPACE;
        return iHandleKey(k);
    }
    case MOUSE_MOVE:
        if (m_pView) m_pView->vOnMouseMove(ev.iX, ev.iY);
        break;
    default: break;
    }
    return C_StatTableScreen::iHandleMouse(ev);
}

// ---- the entry -------------------------------------------------------------------

int32_t iTableOIMain(T_StatTableContext& tContext) {
    // Common way out: the navigator goes back to list type 1 before the start screen takes over.
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return static_cast<int32_t>(SCREEN_START);
    };
    const int iKind = N_Frame::iMenuListedOtcKind();
    if (iKind != 0 && iKind != 1) return vLeave();
    std::vector<T_OIRow> vArray;
    std::unique_ptr<C_TableOIScreen> pScreen;
    for (;;) {  // the view menu
        static const char* const apszViews[] = {"買進/成交量", "賣出/成交量", "餘額/限額", "增額/餘額", "券賣/資買",
                                                "統計總表",   "當沖分析",   "借券統計",  "離開"};
        char* apsz[9];
        for (int i = 0; i < 9; ++i) apsz[i] = const_cast<char*>(apszViews[i]);
        const int32_t iView = N_Frame::iShowStringListMenu(apsz, "ABCDEFGHQ", 9, nullptr, 1);
        // Covers a cancelled menu as well as index 8, the 離開 entry.
        if (iView < 0 || iView > 7) return vLeave();
        const bool bDates = iView == 7 ? bAskBorrowDateRange(tContext.iStartDay, tContext.iEndDay)
                                       : bAskMarginDateRange(iKind, tContext.iStartDay, tContext.iEndDay);
        if (!bDates) return vLeave();
        bool bCompute = true;
        int32_t iShowView = iView, nCount = 0;
        // Successive screens share vArray here. Rows are computed on the first pass and after
        // STAT_RECOMPUTE; a change of view or range arrives with its rows already placed in the
        // array by iChangeDateRange.
        for (;;) {  // the views of one data set
            if (bCompute) {
                bCompute = false;
                // The screen points into vArray, so it is destroyed before the array is refilled
                // and possibly moved.
                pScreen.reset();
                try {
                    vArray.assign(static_cast<size_t>(std::max<int32_t>(iGetOldKindCount(iKind), 0)), T_OIRow{});
                } catch (const std::bad_alloc&) {
                    vShowErrorMessage(1, "", 0);
                    iWaitKey();
                    return vLeave();
                }
                C_TABLE_FILE_OI tFile(iKind);
                T_ResultArray tArray = T_ResultArray::tOf(vArray);
                nCount = vArray.empty() ? 0 : tFile.iGetResults(tContext.iStartDay, tContext.iEndDay, tArray);
                iBugOut(0, "[融資融券] 種類%d 檢視%d 筆數%d", iKind, iShowView, nCount);
                if (nCount <= 0) return vLeave();
            }
            pScreen = std::make_unique<C_TableOIScreen>(iShowView);
            if (!pScreen->bSetData(nCount, &vArray, iKind)) return vLeave();
            if (!pScreen->bShow(&tContext, iKind)) return vLeave();
            const int32_t r = pScreen->iRun();
            iBugOut(0, "[融資融券] 檢視%d 結果%d", iShowView, r);
            if (r == STAT_LEAVE) break;  // back to the view menu
            if (r == STAT_NEW_RANGE) {
                // Taken from the old screen before the next pass replaces it, as the new range may
                // have a different number of rows.
                nCount = pScreen->m_nRows;
                continue;
            }
            if (r == STAT_RECOMPUTE) {
                bCompute = true;
                continue;
            }
            // Results 97 to 104 stand for views 0 to 7, so 99 opens view 2 on the rows just
            // computed.
            if (r >= OI_VIEW_BASE && r < OI_VIEW_BASE + 8) {
                nCount = pScreen->m_nRows;
                iShowView = r - OI_VIEW_BASE;
                continue;
            }
            // The next screen is read from the context instead of being the start screen; the
            // navigator is reset just as in vLeave.
            if (r == STAT_CHART_EXIT) {
                if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
                return tContext.iScreenCode;
            }
            return vLeave();
        }
    }
}

void vRegisterTableOIScreen() { vRegisterStatTableEntry("iMarginTradingTable", &iTableOIMain); }

}  // namespace N_StatTable
