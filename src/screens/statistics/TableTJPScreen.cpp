/*
 * Runs two full-screen tables of one day's futures or options positions, each from a day dialog
 * through a key loop to exit. An entry builds a C_TextTableScreen on its stack, asks for a day,
 * draws it and then stays in iTjpRunKeys, which reaches the screen's own ask, step and show
 * functions through callbacks. A show function clears, lays out, sets titles and head, fills the
 * body from the database and draws the frame last; the layout must come before the texts because
 * they use its font size. The day on display lives in m_iDay, from which stepping and redrawing
 * start. File-level hooks can replace the data sources, the day dialog and the menu.
 */
#include "screens/statistics/TableTJPScreen.h"

#include "convert/FuOpJPDB.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "frame/HelpMenus.h"
#include "frame/FunctionMenus.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "history/TopJPDB.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "shell/ScreenEntries.h"

#include <cstring>

namespace N_TableTJP {

std::string sTjpMenuText() {
    // Each row on a line of its own, the first after the menu's head.
    constexpr auto row = [](const char* pszKey, const char* pszHotKey, const char* pszText, const char* pszLead = "") {
        return N_Frame::T_HelpMenuRow{pszKey, pszHotKey, pszText, pszLead, " ", 0, N_Frame::E_HelpMenuRow::Item, "\n"};
    };
    static const N_Frame::T_HelpMenuRow kRows[] = {
        row("LEFT", "左鍵", "切換至前一交易日", "\n    "),
        row("RIGHT", "右鍵", "切換至後一交易日", "    "),
        row("ESC", "ESC", "返回", "    "),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

namespace {

// Read at each use: an empty function or null pointer here means the program's own source, dialog
// or menu runs.
T_TjpSources g_tTjpSources;
PFN_TjpDayDialog g_pfnTjpDay = nullptr;
PFN_TjpMenu g_pfnTjpMenu = nullptr;
// Points at a screen on the stack of iTjpMain or iFuJpMain; their T_Reset sets it back to null
// before that screen is destroyed.
const C_TextTableScreen* g_pTjpScreen = nullptr;

// Writes iDay only when the dialog is accepted, so a cancel leaves the caller's value as it was.
// In single-date mode the chosen day is read from the start day.
bool bTjpRealDayDialog(int32_t iFirst, int32_t iLast, int32_t& iDay) {
    N_DialogBoxes::C_DateRange d(true);
    d.m_bSingleDate = true;
    d.m_iMinDay = iFirst;
    d.m_iMaxDay = iLast;
    if (!d.bDoModal()) return false;
    iDay = d.m_iStartDay;
    return true;
}

int32_t iTjpRealMenu(const std::string& sText, int iPlacement) {
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(iPlacement, 0, nullptr) ? call.m_iKeyCode : 0;
}

// False both when the name table is not loaded and when it has no kind-7 row; bTjpBounds shows the
// same error box for either.
bool bProgramKind7Codes(std::vector<uint16_t>& v) {
    v.clear();
    const C_StockNameTable* p = pGetStockNameTable();
    if (!p || !p->bLoaded()) return false;
    int32_t iFirst = 0, iCount = 0;
    p->pGetKindRange(7, &iFirst, &iCount);
    for (int32_t i = 0; i < iCount; ++i)
        if (const T_StockNameRecord* r = p->pGetRecord(iFirst + i)) v.push_back(uint16_t{r->wCode});  // a copy: the record is packed
    return !v.empty();
}

std::vector<T_TjpProduct> vProgramProducts() {
    std::vector<T_TjpProduct> v;
    // The index futures of the "台指" kernel, in the mapping table's order.
    C_CommoditySet set;
    std::vector<C_Commodity> vCommodities;
    set.bCollectKind4(vCommodities);
    for (const C_Commodity& c : vCommodities) {
        T_TjpProduct t;
        std::memcpy(t.abyKey, c.rLocator().tKey.abyKey, sizeof t.abyKey);
        // Keys that do not begin with 0xFF are left out; sTjpBody applies the same test again, so
        // replaced sources are filtered too.
        if (t.abyKey[0] != 0xFF) continue;
        t.sDisplayName = c.rLocator().sGetDisplayName(nullptr);
        v.push_back(t);
    }
    return v;
}

// The series that bound the table's days: the first kind-7 product's
// all-months puts that the store holds.
struct T_TjpBounds {
    T_TopJPSeries tSeries;
    int iFirst = 0, iLast = 0;
};

// False (after the error box) when the name table has no kind-7 row; true
// with bFound telling whether any series has data.
bool bTjpBounds(C_TopJPDB& db, T_TjpBounds& b, bool& bFound) {
    bFound = false;
    std::vector<uint16_t> vCodes;
    const bool bNames = g_tTjpSources.fnKind7Codes ? g_tTjpSources.fnKind7Codes(vCodes) : bProgramKind7Codes(vCodes);
    if (!bNames || vCodes.empty()) {
        vShowErrorMessage(0, "股名表有誤", 2);
        return false;
    }
    db.bOpen();
    // The first code with stored data wins and later codes are not looked at, so the table's day
    // range is that of one series, not a union of them all.
    for (uint16_t w : vCodes) {
        T_TopJPSeries s;
        s.iYrMon = 255;
        s.iIdx = w >> 8;
        // The code word carries the index in its high byte and the route, raised by 128, in its
        // low byte: 0x0585 gives index 5 and route 0x85 - 128 = 5. The cast keeps the result in 0
        // to 255.
        s.iRoute = static_cast<uint8_t>((w & 0xFF) - 128);
        s.iPutCall = 'P';
        int iFirst = 0, iLast = 0;
        if (db.bGetDayRange(s, iFirst, iLast)) {
            b = {s, iFirst, iLast};
            bFound = true;
            return true;
        }
    }
    return true;
}

std::string sRocDay(int32_t iDay) { return N_DialogBoxes::sRocDateText(iDay); }

void vTjpHeader(C_TextTableScreen& s, int32_t iDay, const std::string& sLeft, const std::string& sCenter,
                const std::string& sRight, const char* const (&apszLines)[4]) {
    // Recorded before anything is drawn; the key loop steps from this day and the redraw callback
    // shows it again.
    s.m_iDay = iDay;
    s.vSetTitles(sLeft, sCenter, sRight);
    // The leading line end leaves the first line of the upper box blank, and vDrawFrame puts its
    // double line there. With the four head lines this makes the five lines the box is high.
    std::string sHead = "\n";
    for (const char* psz : apszLines) sHead += psz;
    s.vSetHead(sHead);
}

// The keys both screens share; fnAsk, fnStep and fnShow are the screen's own.
int32_t iTjpRunKeys(C_TextTableScreen& s, const std::function<bool(int32_t&)>& fnAsk,
                    const std::function<int32_t(int32_t, int)>& fnStep, const std::function<void(int32_t)>& fnShow) {
    // A cancelled dialog shows nothing new: the current day and its text stay on the screen.
    auto vAsk = [&] {
        int32_t d = 0;
        if (fnAsk(d)) fnShow(d);
    };
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        const int32_t c = ev.iCode;
        // Tested before the event kind, so these two codes end the loop from whatever source they
        // come.
        if (c == KEY_ESC || c == KEY_CLOSING) return 0;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && c == '!') {
            vAsk();
        } else if (ev.iKind == N_GUI::GUI_EVENT_KEY && (c == KEY_LEFT || c == KEY_RIGHT)) {
            // A step function returns a negative number when there is no further day in that
            // direction, and the screen then stays as it is.
            if (const int32_t d = fnStep(s.m_iDay, c == KEY_LEFT ? -1 : 1); d >= 0) fnShow(d);
        } else if ((ev.iKind == N_GUI::GUI_EVENT_KEY && c == KEY_F1) || c == 0xFFDF) {
            const int32_t k = (g_pfnTjpMenu ? g_pfnTjpMenu : iTjpRealMenu)(sTjpMenuText(), c == KEY_F1 ? 2 : 1);
            // The menu's choice goes back into the input queue and is handled on a later pass like
            // a typed key, so the menu needs no actions of its own.
            if (k != 0) bPostKey(k, 0);
        } else if (s.iHandleEvent(ev) == 2) {
            vAsk();
        }
    }
}

}  // namespace

// Replaces both sources together: setting one function and leaving the other empty puts the other
// back to the program's.
void vSetTjpSources(T_TjpSources t) { g_tTjpSources = std::move(t); }
void vSetTjpDayDialog(PFN_TjpDayDialog pfn) { g_pfnTjpDay = pfn; }
void vSetTjpMenuRunner(PFN_TjpMenu pfn) { g_pfnTjpMenu = pfn; }
const C_TextTableScreen* pTjpScreenOfRun() { return g_pTjpScreen; }

// ---- the screen ---------------------------------------------------------------------

C_TextTableScreen::C_TextTableScreen() {
    // The application object is given the addresses of member controls, and the hover handler gets
    // this; a copied or moved screen would leave them pointing at the old object.
    m_oApp.vAddControl(&m_tUpper);
    m_oApp.vAddControl(&m_tLower);
    m_oApp.vAddControl(&m_tTitle.tRight);
    m_tTitle.tRight.vSetEventHandler(N_GUI::GUI_CODE_HOVER, this, vHoverThunk);
}

// Static so that it can serve as a plain callback; p is the this pointer handed over in the
// constructor. A nonzero state means the pointer is over the date label.
void C_TextTableScreen::vHoverThunk(void* p, N_GUI::T_GuiEvent* ev) {
    auto* s = static_cast<C_TextTableScreen*>(p);
    s->m_bDateHover = ev->cState != 0;
    s->vDrawDateLabel();
}

void C_TextTableScreen::vDrawDateLabel() {
    m_tTitle.tRight.vSetTextColor(14);
    m_tTitle.tRight.vSetBkColor(m_bDateHover ? 7 : 12);
    m_tTitle.tRight.vDraw();
}

void C_TextTableScreen::vLayout() {
    const int32_t W = iGetScreenWidth(), H = iGetScreenHeight();
    const int w = W / 40;
    // Takes the largest listed size that is not above a fortieth of the width, with 16 as the
    // floor: a width of 1024 gives 25 and so size 24, 1920 gives 48 and so size 40.
    m_iFontSize = w < 20 ? 16 : w < 24 ? 20 : w < 32 ? 24 : w < 40 ? 32 : 40;
    const int f = m_iFontSize;
    m_aiUpper[0] = 0;
    m_aiUpper[1] = f;
    m_aiUpper[2] = W;
    m_aiUpper[3] = 5 * f;  // y f to 6f - 1
    m_aiLower[0] = 0;
    // Half a line is left free between the boxes for the dividing line. At size 24 the upper box
    // covers y 24 to 143 and the lower one starts at 156.
    m_aiLower[1] = 6 * f + f / 2;
    m_aiLower[2] = W;
    m_aiLower[3] = H - m_aiLower[1];
    m_tUpper.vSetRect(m_aiUpper[0], m_aiUpper[1], m_aiUpper[2], m_aiUpper[3]);
    m_tLower.vSetRect(m_aiLower[0], m_aiLower[1], m_aiLower[2], m_aiLower[3]);
    m_tUpper.vSetFontSize(f);
    m_tLower.vSetFontSize(f);
    m_tTitle.vLayout(f);
}

void C_TextTableScreen::vDrawFrame() {
    const int f = m_iFontSize;
    const int32_t W = iGetScreenWidth();
    vSetColor(15);
    // These two lines lie inside the upper box's area, so the frame has to be drawn after the head
    // text, or drawing the box could paint over them.
    vDrawLine(0, f + f / 2, W - 1, f + f / 2);
    vDrawLine(0, f + f / 2 + 1, W - 1, f + f / 2 + 1);
    // Midway between the end of the upper box at 6f and the start of the lower one: at size 24,
    // (144 + 144 + 12) / 2 = 150, in the gap from 144 to 155.
    const int y = (6 * f + 6 * f + f / 2) / 2;
    vDrawLine(0, y, W - 1, y);
}

void C_TextTableScreen::vClear() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    N_Frame::vClearToTVModeArea();
}

void C_TextTableScreen::vSetTitles(const std::string& sLeft, const std::string& sCenter, const std::string& sRight) {
    m_tTitle.tLeft.vSetText(sLeft);
    m_tTitle.tCenter.vSetText(sCenter);
    m_tTitle.tRight.vSetText(sRight);
    // Needs the font size that vLayout chose, so the screen's layout has to run before this. The
    // date label is drawn once more at the end to give it its own hover-dependent colours.
    m_tTitle.vLayout(m_iFontSize);
    m_tTitle.vDraw();
    vDrawDateLabel();
}

void C_TextTableScreen::vSetHead(const std::string& sText) {
    m_sHead = sText;
    if (N_GUI::N_Controls::C_TextBase* p = m_tUpper.pText()) p->vDefineStyle("document.default", 0xFF00, 1, 0, 0);
    m_tUpper.vSetTextOfEdit(sText);
    m_tUpper.vDraw();
}

void C_TextTableScreen::vSetBody(const std::string& sText) {
    m_sBody = sText;
    m_tLower.vSetTextOfEdit(sText);
    m_tLower.vDraw();
}

int C_TextTableScreen::iHandleEvent(N_GUI::T_GuiEvent& ev) {
    // Handled before the dispatch, so the controls do not see a redraw request. The owner's
    // callback rebuilds the whole screen, data included.
    if (ev.iCode == KEY_REDRAW) {
        if (m_fnRedraw) m_fnRedraw();
        return 1;
    }
    if (ev.iCode == 0xFFDA || ev.iCode == 0xFFDB) {
        // Rewrites the caller's event as a page key, so that the key test further down passes it
        // on to the lower box and scrolls the body.
        ev.iKind = N_GUI::GUI_EVENT_KEY;
        ev.iCode = ev.iCode == 0xFFDA ? KEY_PGUP : KEY_PGDN;
    }
    // Taken before the dispatch because that can run vHoverThunk and change m_bDateHover; the
    // leave test below needs the earlier state.
    const bool bWasOver = m_bDateHover;
    m_oApp.bDispatchEvent(&ev);
    if (ev.iCode != N_GUI::GUI_CODE_CHAR && ev.iKind == N_GUI::GUI_EVENT_KEY) m_tLower.vOnKey(&ev);
    if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == 0xFFDC && m_tTitle.tRight.bHitTest(ev.iX, ev.iY)) return 2;
    if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == 0xFFE5 && bWasOver &&
        !m_tTitle.tRight.bHitTest(ev.iX, ev.iY)) {
        m_bDateHover = false;
        m_tTitle.vDraw();
        vDrawDateLabel();
    }
    return 1;
}

// ---- the large-trader table ---------------------------------------------------------

bool bAskTjpDay(int32_t& iDay, int) {
    C_TopJPDB db;
    T_TjpBounds b;
    bool bFound = false;
    // The type is not used: futures and options share one day range. When the name table has no
    // usable code, bTjpBounds has already told the user.
    if (!bTjpBounds(db, b, bFound)) return false;
    db.bBegin();
    db.bCommit();
    // No series with data: no day to offer.
    if (!bFound) return false;
    return (g_pfnTjpDay ? g_pfnTjpDay : bTjpRealDayDialog)(b.iFirst, b.iLast, iDay);
}

int32_t iStepTjpDay(int32_t iDay, int iStep, int) {
    C_TopJPDB db;
    T_TjpBounds b;
    bool bFound = false;
    if (!bTjpBounds(db, b, bFound) || !bFound) return -1;
    db.bBegin();
    int32_t iResult = -1;
    // Starts one iStep away and then moves a single day at a time in the same direction. With
    // bounds 100 to 110, day 105 and step 1, if 106 and 107 have no data and 108 has, the result
    // is 108. A start outside the bounds gives -1 at once.
    int32_t d = iDay + iStep;
    while (d <= b.iLast && d >= b.iFirst) {
        if (db.bHasDay(b.tSeries, d)) {
            iResult = d;
            // Leaves the loop instead of returning, so that the commit below runs whether or not a
            // day was found.
            break;
        }
        d += iStep > 0 ? 1 : -1;
    }
    db.bCommit();
    return iResult;
}

bool bShowTjpDay(C_TextTableScreen& s, int32_t iDay, int iType) {
    s.m_iType = iType;
    s.vClear();
    s.vLayout();
    vTjpHeader(s, iDay, iType == 0 ? "期貨商品" : "選擇權商品", "大額交易人未沖銷部位表", sRocDay(iDay), kTjpHeaderLines);
    C_TopJPDB db;
    db.bOpen();
    db.bBegin();
    const std::vector<T_TjpProduct> v = g_tTjpSources.fnProducts ? g_tTjpSources.fnProducts() : vProgramProducts();
    // The body builder calls this reader once for each line it formats; it fills in the day's
    // figures for the key in r. All these reads happen between bBegin and bCommit.
    const std::string sBody = sTjpBody(iType, v, [&](T_TopJPRecord& r) { return db.bReadDay(r, iDay); });
    db.bCommit();
    iBugOut(0, "[大額交易人未沖銷部位表] 類別[%d] 日期[%s] 商品[%d]", iType, sRocDay(iDay).c_str(), static_cast<int>(v.size()));
    s.vSetBody(sBody);
    s.vDrawFrame();
    return true;
}

int32_t iTjpMain() {
    C_TextTableScreen s;
    g_pTjpScreen = &s;
    // Declared after the screen and so destroyed before it: the global pointer is cleared on each
    // way out while the screen still exists.
    struct T_Reset {
        ~T_Reset() { g_pTjpScreen = nullptr; }
    } tReset;
    const int k = N_Frame::iMenuFuturesOrOptions();
    if (k < 0 || k == KEY_ESC || k == 'Q' || k == 'q' || k == KEY_REDRAW) return 0;
    // Only A in either case selects futures; any other key that was not a cancel above selects
    // options.
    const int iType = k == 'A' || k == 'a' ? 0 : 1;
    int32_t iDay = 0;
    if (!bAskTjpDay(iDay, iType)) return 0;
    // Shows s.m_iDay, not iDay: after stepping, iDay still holds the day asked for at the start.
    s.m_fnRedraw = [&] { bShowTjpDay(s, s.m_iDay, iType); };
    bShowTjpDay(s, iDay, iType);
    return iTjpRunKeys(
        s, [&](int32_t& d) { return bAskTjpDay(d, iType); }, [&](int32_t d, int st) { return iStepTjpDay(d, st, iType); },
        [&](int32_t d) { bShowTjpDay(s, d, iType); });
}

// ---- the futures institutional investors screen -------------------------------------

bool bAskFuJpDay(int32_t& iDay, int iType) {
    C_FuOpJPDB db;
    // Chooses between the futures and options tables, so it is set before the open; the other
    // functions of this screen do the same.
    db.m_iTable = iType;
    int32_t iFirst = 0, iLast = 0;
    if (!db.bOpen() || !db.bGetDateRange(iFirst, iLast)) return false;
    // Neither bound being positive counts as no data, and no dialog is offered.
    if (iFirst <= 0 && iLast <= 0) return false;
    // Closed before the dialog, so the database is not held open while the user chooses.
    db.vClose();
    return (g_pfnTjpDay ? g_pfnTjpDay : bTjpRealDayDialog)(iFirst, iLast, iDay);
}

// Here the type comes first, unlike in iStepTjpDay where it is last; all are integers, so swapped
// arguments would still compile.
int32_t iStepFuJpDay(int iType, int32_t iDay, int iStep) {
    C_FuOpJPDB db;
    db.m_iTable = iType;
    int32_t iFirst = 0, iLast = 0;
    // A zero step is refused because the loop below would test the same day without end.
    if (!db.bOpen() || !db.bGetDateRange(iFirst, iLast) || iStep == 0) return -1;
    for (int32_t d = iDay + iStep; d <= iLast && d >= iFirst; d += iStep)
        if (db.bHasDate(d)) return d;
    return -1;
}

bool bShowFuJpDay(C_TextTableScreen& s, int32_t& iDay, int iType) {
    s.m_iType = iType;
    s.vClear();
    s.vLayout();
    C_FuOpJPDB db;
    db.m_iTable = iType;
    db.bOpen();
    // A day without rows moves on to the next day with rows (kept when there is none).
    if (!db.bHasDate(iDay))
        if (const int32_t d = iStepFuJpDay(iType, iDay, 1); d >= 0) iDay = d;
    // Comes after the possible move, so the title and m_iDay name the day whose rows are shown.
    // The caller's iDay follows too, as it is a reference.
    vTjpHeader(s, iDay, iType == 0 ? "期貨交易" : "選擇權交易", "期貨三大法人畫面", N_DialogBoxes::sCalendarDateText(iDay),
               kFuJpHeaderLines);
    std::set<std::string> setNames;
    db.vGetProductNames(iDay, setNames);
    iBugOut(0, "[期貨三大法人] 類別[%d] 日期[%s] 商品[%d]", iType, N_DialogBoxes::sCalendarDateText(iDay).c_str(),
            static_cast<int>(setNames.size()));
    s.vSetBody(sFuJpBody(iType, iDay, setNames, [&](T_FuOpJPRow& r) { return db.bGetRow(r); }));
    s.vDrawFrame();
    return true;
}

int32_t iFuJpMain(int iType) {
    C_TextTableScreen s;
    g_pTjpScreen = &s;
    struct T_Reset {
        ~T_Reset() { g_pTjpScreen = nullptr; }
    } tReset;
    int32_t iDay = 0;
    if (!bAskFuJpDay(iDay, iType)) return 0;
    s.m_fnRedraw = [&] {
        // A copy, because bShowFuJpDay may move the day it is given; the day finally shown reaches
        // m_iDay through vTjpHeader.
        int32_t d = s.m_iDay;
        bShowFuJpDay(s, d, iType);
    };
    bShowFuJpDay(s, iDay, iType);
    return iTjpRunKeys(
        s, [&](int32_t& d) { return bAskFuJpDay(d, iType); },
        [&](int32_t d, int st) { return iStepFuJpDay(iType, d, st); },
        [&](int32_t d) { bShowFuJpDay(s, d, iType); });
}

void vRegisterTjpScreens() {
    vRegisterEntry("iFuturesLargeTraderTable",
                   [](T_EntryCall&) { return iRunGuardedScreen("iFuturesLargeTraderTable", [] { return iTjpMain(); }); });
    vRegisterEntry("iFuturesInstitutionalScreen", [](T_EntryCall& c) {
        // Any argument other than 1 opens the futures table.
        const int iType = c.iArg1 == 1 ? 1 : 0;
        return iRunGuardedScreen("iFuturesInstitutionalScreen", [iType] { return iFuJpMain(iType); });
    });
}

}  // namespace N_TableTJP
