/*
 * Runs the chart screen: it ties a document to a view, then loops over keys until one of them, or
 * a message from outside, names the next screen. While no key waits, iRun refreshes the live bars
 * and checks the futures contracts, the reload channel and the link channel. A key goes through
 * bProcessKeys to iOnKey, which offers it to one handler after another; a handler answers -1 for
 * "not mine", 0 for done, 1 for "handle the replaced key" and 2 for "leave to *pNext". The
 * handlers share the view, the document and the navigator, and a change of commodity or period
 * leaves the loop so that the screen is built anew. bPrepare must succeed before the loop starts.
 */
#include "chart/view/TekScreen.h"

#include "chart/view/ChartMenus.h"
#include "shell/ScreenCodes.h"

#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "chart/view/TekView.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "foundation/WholeFile.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenHelpers.h"
#include "gui/UserPortfolioMeun.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/Tick.h"
#include "lists/Shuttle.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <set>
#include <cctype>
#include <map>

namespace {

// Stands in until services are set: a typed digit gives 0, which iOnKey takes as "stay", and no
// task state is saved.
class C_NoTekScreenServices : public I_TekScreenServices {
public:
    int iKeyInCommodity(int, C_SHUTTLE&) override { return 0; }
    void vSaveTaskState(C_SHUTTLE&) override {}
};
I_TekScreenServices* g_pServices = nullptr;

int K_TekScreen(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// The chart-selection keys of the current box and their chart ids.
const std::map<int, int>& rChartKeys() {
    // Built once at the first lookup, so the key names must be resolvable by then.
    static const std::map<int, int> m = [] {
        std::map<int, int> r;
        const std::pair<const char*, int> a[] = {
            {"Q", 0},    {"C", 1},      {"V", 2},      {"M", 4},     {"R", 5},    {"K", 6},     {"P", 8},
            {"B", 9},    {"D", 14},     {"G", 15},     {"W", 16},    {"S", 17},   {"L", 18},    {"Y", 19},
            {"F", 20},   {"I", 21},     {"E", 22},     {"N", 23},    {"J", 24},   {"A_R", 25},  {"H", 64},
            {"A", 65},   {"A_D", 82},   {"A_E", 83},   {"X", 85},    {"U", 208},  {"A_J", 220}, {"A_F", 221},
            {"A_N", 226}, {"CA_S", 1000}, {"CA_F11", 57}, {"HIDE_KEY_OBV", 3}, {"HIDE_KEY_TAPI", 7},
            {"HIDE_KEY_VR", 10}, {"HIDE_KEY_AR", 11}, {"HIDE_KEY_BR", 12}, {"HIDE_KEY_CR", 13},
            {"HIDE_KEY_OSC", 29}, {"HIDE_KEY_TURNOVER", 68}, {"HIDE_KEY_POWER", 69}, {"HIDE_KEY_BLASH", 70},
            {"HIDE_KEY_AVG", 71}, {"HIDE_KEY_CMO", 72}, {"HIDE_KEY_QSTICK", 73}, {"HIDE_KEY_POCA", 74},
            {"HIDE_KEY_STRENGTHINDEX", 84}, {"HIDE_KEY_NP3", 75}, {"HIDE_KEY_HL", 76}, {"HIDE_KEY_TOWER1p", 77},
            {"HIDE_KEY_THREESUN", 228}, {"HIDE_KEY_DBEMPTY", 227},
            {"HIDE_KEY_GOLDFINGURE", 229}, {"HIDE_KEY_DOUBLEFLYINGDRAGON", 230}};
        for (const auto& [n, id] : a) {
            const int k = K_TekScreen(n);
            // A name without a code is left out; it would otherwise enter the map under 0, the
            // value that means no key.
            if (k == 0) continue;
            r[k] = id;
            // Letters come typed in either case.
            if (n[1] == 0 && std::isalpha(static_cast<unsigned char>(n[0]))) r[std::tolower(n[0])] = id;
        }
        return r;
    }();
    return m;
}

// Runs in step with apszMinutes in iOnPeriodKey, so both must keep the same order: A_7 has index 3
// and gives 4, A_- has index 7 and gives 18.
constexpr int kMinuteMultipliers[8] = {1, 2, 3, 4, 6, 9, 12, 18};  // A_4 ... A_9, A_0, A_-

}  // namespace

// Gives a usable object even before vSetTekScreenServices was called, so callers need no null
// test.
I_TekScreenServices& rTekScreenServices() {
    static C_NoTekScreenServices s;
    return g_pServices ? *g_pServices : s;
}
void vSetTekScreenServices(I_TekScreenServices* p) { g_pServices = p; }

// Marks sector list entry i as the one to open next. The index goes into both fields and the mode
// becomes 1; vClearPendingSectorEntry undoes this when a screen is left for something else.
void vSetPendingSectorEntry(C_SHUTTLE& rNavigator, int i) {
    rNavigator.m_iLastWord = i;
    rNavigator.m_iSectorMode = 1;
    rNavigator.m_iSectorIndex = i;
}

void vClearPendingSectorEntry(C_SHUTTLE& rNavigator) {
    rNavigator.m_iLastWord = -1;
    rNavigator.vSetSectorMode(0);
}

// Does nothing once the program is leaving, as the destructor also skips its saving then.
void vSaveChartSettings(C_TEK_VIEW& rView, C_SHUTTLE& rNavigator) {
    if (bProgramLeaving()) return;
    rView.vSaveSettings();
    rTekScreenServices().vSaveTaskState(rNavigator);
}

// Writes one line on the document's last bar and on how its bars divide into history and today. It
// copes with a missing document and with an empty one.
void vTraceShownBars(const FO_TEK_SCREEN& rScreen, const char* pszName) {
    const C_TEK_DOC* p = rScreen.pDoc();
    const int n = p ? p->iGetRecordCount() : 0;
    // Filled only when there is a bar; the n > 0 tests in the output below keep it from being read
    // otherwise.
    T_GRID_REC t;
    if (n > 0) p->pGetRecord(&t, n - 1);
    // The bars after the history (today's) and how many of them traded.
    int iLive = 0, iTraded = 0;
    // Clamped to 0 ... n, so that both the history bar and the loop stay inside the document. With
    // 100 history bars of 103, bar 99 is the last of the history and bars 100 to 102 count as
    // today's.
    const int iBase = p ? std::min(std::max(p->m_iBaseCount, 0), n) : 0;
    // The newest bar of the history files, before today's.
    T_GRID_REC h{};
    if (iBase > 0) p->pGetRecord(&h, iBase - 1);
    for (int i = iBase; i < n; ++i) {
        T_GRID_REC b;
        p->pGetRecord(&b, i);
        ++iLive;
        if (b.fVolume > 0) ++iTraded;
    }
    iBugOut(0, "[Tek] %s %s K線數[%d] 最後日期[%s] 最後收盤[%.2f] 今日K線[%d] 有量[%d] 最後量[%.0f] 歷史末收盤[%.2f]", pszName,
            p ? p->m_oCommodity.sGetCode().c_str() : "", n, n > 0 ? p->sGetBarDateText(n - 1).c_str() : "",
            n > 0 ? t.fClose : 0.0f, iLive, iTraded, n > 0 ? static_cast<double>(t.fVolume) : 0.0, iBase > 0 ? h.fClose : 0.0f);
}

FO_TEK_SCREEN::FO_TEK_SCREEN(std::unique_ptr<C_TEK_DOC> pDoc, C_TEK_VIEW* pView, int iScreenCode)
    : m_iScreenCode(iScreenCode), m_pDoc(std::move(pDoc)), m_pView(pView) {
    // Set bits read as shown, as BACKSPACE reads them.
    if (m_pView) {
        // The counter holds the opposite of the view's hidden flags: bit 0 for the cursor, bit 1
        // for the marks. Starting from the view's state makes the first BACKSPACE go on from what
        // is on the screen.
        if (!m_pView->bIsSet(VIEW_CURSOR_HIDDEN)) m_byCursorCounter |= 1;
        if (!m_pView->bIsSet(VIEW_MARKS_HIDDEN)) m_byCursorCounter |= 2;
    }
    try {
        // A failed load is only reported; the screen then opens with the channel the member
        // already had.
        m_iLinkChannel = N_Frame::iLoadLinkChannel();
    } catch (...) {
        iBugOut(0, "FO_TEK_SCREEN Exception, LINE[%d], FILE[%s]", __LINE__, __FILE__);
    }
}

// Exceptions are caught here because one escaping a destructor would end the program.
FO_TEK_SCREEN::~FO_TEK_SCREEN() {
    try {
        if (bProgramLeaving()) {
            // Nothing is saved, but the charts still go before the document.
            if (m_pView) m_pView->vDropCharts();
            return;
        }
        N_Frame::vSaveLinkChannel(m_iLinkChannel);
        if (m_pView) m_pView->vSaveOptions(false);
    } catch (...) {
        iBugOut(0, "FO_TEK_SCREEN Exception, LINE[%d], FILE[%s]", __LINE__, __FILE__);
    }
}

// The view must be attached to this very document, which bPrepare does just before asking.
bool FO_TEK_SCREEN::bDocumentReady() { return m_pDoc && m_pDoc->bIsReady() && m_pView && m_pView->pDocument() == m_pDoc.get(); }
bool FO_TEK_SCREEN::bNeedRefresh() { return false; }

// The screen that follows when a key leaves without naming one, as ESC does on a chart that is not
// nested. The first matching kind decides, so the order of the tests matters.
int FO_TEK_SCREEN::iDefaultNextScreen() const {
    if (!m_pDoc) return SCREEN_STOCK_TICK;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    if (o.bIsWeightSector()) return SCREEN_MARKET_TREND;
    if (o.bIsOption()) return SCREEN_OPTION_TICK_CHART;
    if (bIsDynamicCommodity(o)) return SCREEN_INTERNATIONAL_INDEX_TICK;
    if (o.bIsIntlFinance()) return SCREEN_INTL_FINANCE_TICK_BOARD;
    if (o.bIsIntlDaily()) return SCREEN_QUOTE_MAIN;
    return SCREEN_STOCK_TICK;
}

// The ticks are counted under their lock. No document and unusable ticks both give 0, which
// vLiveUpdate treats as no trading today.
int FO_TEK_SCREEN::iTodayTickCount() {
    if (!m_pDoc) return 0;
    N_ApKernel::C_Tick t;
    m_pDoc->m_oCommodity.oGetTick(t, nullptr);
    if (!t.bIsUsable()) return 0;
    t.vLock();
    const int n = t.iGetCount();
    t.vUnlock();
    return n;
}

// Brings the linked documents up to date before the view gets the document, then draws frame and
// cursor. On false, iRun goes to the main quote screen without entering the loop.
bool FO_TEK_SCREEN::bPrepare() {
    // Tells the message in the handler which step was reached.
    int iLine = 0;
    try {
        if (m_pDoc) {
            iLine = 1;
            if (bNeedRefresh()) m_pDoc->bRefreshCompanions();
            iLine = 2;
            m_pDoc->bUpdateLinkedDocs(true);
            iLine = 3;
            m_pView->doc(m_pDoc.get());
        }
        iLine = 4;
        if (!bDocumentReady()) return false;
        m_pView->vSet(VIEW_FRAME);
        m_pView->xorCursor(true);
        return true;
    } catch (...) {
        iBugOut(0, "[FO_TEK_SCREEN] Exception [%s][%d], iLine[%d]", __FILE__, __LINE__, iLine);
        // An exception may have come in the middle of drawing with a smaller view port, so the
        // whole screen is set again for whatever is drawn next.
        vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
        return false;
    }
}

namespace {
// The push registration of the navigator's commodity for the run of the loop.
class C_LoopPush {
public:
    explicit C_LoopPush(const T_CommodityLocator& l) {
        const int iKind = l.iGetKind();
        // Dynamic keys and the remaining kinds are not registered; m_bHeld stays false and the
        // release does nothing.
        if (l.bIsDynamicKey() || (iKind != 2 && iKind != 3 && iKind != 4 && iKind != 7)) return;
        // Kinds 2, 3 and 4 go by their code and kind bytes, options by the whole key.
        if (iKind == 7) m_tKey = l.tKey;
        else for (int i = 0; i < 4; ++i) m_tKey.abyKey[i] = l.tKey.abyKey[i];
        // The result is kept so that only a registration that succeeded is given back.
        m_bHeld = bRegisterChartPush(m_tKey);
    }
    ~C_LoopPush() { vRelease(); }
    // Clearing the flag makes a second call harmless, such as the destructor's after an earlier
    // release.
    void vRelease() {
        if (m_bHeld) vUnregisterChartPush(m_tKey);
        m_bHeld = false;
    }

private:
    T_StockInfoKeys m_tKey;
    bool m_bHeld = false;
};

// Without a record link this gives 0. iRun compares the value with the one from its start, so any
// difference counts as a change.
int32_t iFuturesValue() {
    I_KernelRecordLink* p = pKernelRecordLink();
    return p ? p->iGetFuturesValue() : 0;
}

// The charts' settings and user lines of the window: one there but
// unreadable (a folder, no read right) keeps nothing the user changes on
// the chart, which is said once a run for each file.
void vSayUnreadChartFiles() {
    static const char* const k[] = {"TEK.INI", "TEKBRK.INI", "LINE.INI", "multitek.ini", "mtek0.ini", "mtek1.ini",
                                    "mtek2.ini", "mline0.ini", "mline1.ini", "mline2.ini"};
    for (const char* psz : k) {
        const std::string sSaid = sUnreadFileMessageOnce(sTaskFile(psz));
        // An empty text means there is nothing to say about this file now, either because it can
        // be read or because it was already reported.
        if (sSaid.empty()) continue;
        iBugOut(0, "[Tek] %s", sSaid.c_str());
        vShowErrorMessage(0, sSaid, 2.0f);
    }
}
}  // namespace

// Returns the code of the next screen. Its own code means "build this chart again", which is how
// new contracts, a linked commodity and a new setting take effect.
int FO_TEK_SCREEN::iRun(C_SHUTTLE& rNavigator) {
    if (!bPrepare()) return SCREEN_QUOTE_MAIN;
    vSayUnreadChartFiles();
    // Taken before the loop as the value to compare with; a later change means the chart rests on
    // old contracts.
    const int32_t iFutures = iFuturesValue();
    int iNext = iDefaultNextScreen();
    // Read again at each run, because the stored channel may have changed since the constructor;
    // it must be known before the listeners open.
    m_iLinkChannel = N_Frame::iLoadLinkChannel();
    vOpenListeners();
    // Closes the listeners on every way out of the loop, including an exception.
    struct T_CloseListeners {
        FO_TEK_SCREEN* p;
        ~T_CloseListeners() { p->vCloseListeners(); }
    } tClose{this};
    // Holds for the commodity the run began with. That is enough because a change of commodity
    // leaves the loop, and the next run registers its own.
    C_LoopPush oPush(rNavigator.m_CurStock);
    for (;;) {
        m_pView->bDispatchEvent();
        int iKey = iPollKey();
        // The idle pass: everything that comes from outside is handled only while no key waits, so
        // the user's keys go first. A scripted key may be offered before the queue is asked again.
        while (iKey == 0) {
            vLiveUpdate();
            // The futures store changed its contracts: the chart is built again.
            if (iFuturesValue() != iFutures) return m_iScreenCode;
            if (const int r = iTakeReloadMessage(); r != 0) return r;
            if (const int r = iTakeLinkMessage(rNavigator); r != 0) return r;
            bOfferScriptedKey();
            iKey = iPollKey();
        }
        // A bare mouse move changes nothing on the chart and would only cost a redraw of the
        // cursor.
        if (iKey == MOUSE_MOVE) continue;
        if (bProcessKeys(&iKey, rNavigator, &iNext)) {
            if (iNext == 433) rTekScreenServices().vSetPanelKey(rNavigator);
            return iNext;
        }
    }
}

// Handles the given key and then those already queued, so a burst of keys is worked off before the
// next live update. True means leave for *pNext; false means go back to waiting. An exception ends
// the key, not the screen.
bool FO_TEK_SCREEN::bProcessKeys(int* pKey, C_SHUTTLE& rNavigator, int* pNext) {
    try {
        m_pView->xorCursor(true);
        for (;;) {
            const int r = iOnKey(pKey, pNext, rNavigator);
            // The handler put another key in *pKey, such as PGUP for the wheel, and that one is
            // handled at once.
            if (r == 1) continue;
            if (r == 2) {
                const int n = *pNext;
                // For market 278 a request for one of these screens is dropped and the chart
                // stays: 360 lies in 351 ... 390 and is ignored, while 350 is carried out.
                const bool bIgnored = rNavigator.m_CurStock.tKey.wMarket() == 278 &&
                                      (n == 142 || n == 147 || n == 148 || n == 150 || n == 280 || n == 281 ||
                                       (n >= 351 && n <= 390));
                if (!bIgnored) return true;
            }
            *pKey = iPollKey();
            if (*pKey == 0 || *pKey == MOUSE_MOVE) {
                m_pView->xorCursor(true);
                return false;
            }
        }
    } catch (const std::exception& e) {
        iBugOut(0, "[FO_TEK_SCREEN] Exception [%s][%d] %s", __FILE__, __LINE__, e.what());
    } catch (...) {
        iBugOut(0, "[FO_TEK_SCREEN] Exception [%s][%d]", __FILE__, __LINE__);
    }
    // Whatever the key left half done, the cursor is drawn again.
    if (!m_pView->bIsSet(VIEW_CURSOR_DRAWN)) m_pView->xorCursor(true);
    return false;
}

// Called on each idle pass. It fetches new data and redraws only what changed; a failure is
// reported and the loop goes on.
void FO_TEK_SCREEN::vLiveUpdate() {
    int iLine = 0;
    try {
        m_pView->bDispatchEvent();
        // While a line or range is being edited the data stand still, so that the bars do not move
        // under the user's hand.
        if (m_pView->m_iEditMode != 0 || !m_pDoc) return;
        iLine = 1;
        // Asked before the update, since new bars raise the count and the cursor would no longer
        // look as if it stood at the end.
        const bool bAtEnd = m_pView->iCursor() == m_pDoc->iGetRecordCount() - 1;
        const bool bChanged = (bNeedRefresh() && m_pDoc->bRefreshCompanions()) || m_pDoc->bUpdateLinkedDocs(false);
        if (bDataChanged()) {
            // The commodity's own record changed: title row and value panel again.
            m_pView->xorCursor(true);
            m_pView->vSet(VIEW_FRAME | VIEW_LINES | VIEW_CURSOR_MOVED);
            m_pView->xorCursor(true);
        }
        if (!bChanged) return;
        iLine = 2;
        m_pView->xorCursor(true);
        // The bars from the document's first refreshed one are computed again.
        m_pView->vLowerSeenCount(m_pDoc->m_iLoadedCount);
        iLine = 3;
        const int iToday = iTodayTickCount();
        // A cursor that stood on the last bar follows the new ones; one placed further back stays
        // where the user put it.
        if (bAtEnd) {
            for (int iGuard = 0; m_pView->iCursor() != m_pDoc->iGetRecordCount() - 1 && iGuard < 100000; ++iGuard) {
                const int iOld = m_pView->iCursor();
                // At the right edge of the window the view jumps to the last bar, elsewhere it
                // moves one step. With first bar 200 and 50 bars shown, the edge is bar 249.
                if (m_pView->iCursor() == m_pView->iFirstBar() + m_pView->iBarCount() - 1) m_pView->vCursorToLastBar();
                else m_pView->vMoveCursor(1);
                if (m_pView->iCursor() == iOld) break;  // the window allows no further step
                // With neither history nor ticks today there is nothing to follow, and one step is
                // enough.
                if (m_pDoc->m_iBaseCount == 0 && iToday == 0) break;
            }
        }
        if (iToday == 0) {
            m_pView->vSet(VIEW_WINDOW_CHANGED);
            if (m_pDoc->m_iBaseCount == 0) m_pView->vCursorToLastBar();
        }
        iLine = 4;
        m_pView->xorCursor(bAtEnd);
    } catch (...) {
        iBugOut(0, "[FO_TEK_SCREEN] Exception [%s][%d], DebugLine[%d]", __FILE__, __LINE__, iLine);
    }
}

// Uses the same results as iOnKey. Most actions are turned into the key that already does the
// work, so mouse and keyboard behave alike.
int FO_TEK_SCREEN::iOnMouse(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    int x = 0, y = 0;
    bGetMousePos(x, y);
    C_TEK_VIEW& v = *m_pView;
    const int f = iGetFontSize();
    // All four edges belong to the rectangle.
    auto inRect = [&](const T_BoxRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    // vSelectBox takes a distance, not an index: from box 2 to box 0 the step is -2. Settings are
    // saved only when the box really changes.
    auto selectBox = [&](int i) {
        if (i != v.iCurrentBox()) {
            v.vSelectBox(i - v.iCurrentBox());
            vSaveChartSettings(v, rNavigator);
        }
    };
    switch (*pKey) {
    case MOUSE_WHEEL_UP: *pKey = KEY_PGUP; return 1;
    case MOUSE_WHEEL_DOWN: *pKey = KEY_PGDN; return 1;
    case MOUSE_LBUTTON_DOWN: {
        for (int i = 0; i < v.iBoxCount(); ++i) {
            const auto& b = v.rBox(i);
            T_BoxRect rName = b.m_rcLabel;
            // Only the first text line of the label selects the box on a single click; the rest of
            // the label answers to the double click.
            rName.bottom = rName.top + f + 1;
            if (inRect(b.m_rcPlot) || inRect(rName)) {
                selectBox(i);
                break;
            }
        }
        const bool bMouseOn = lReadInt(v.pTekIni(), "通用/一般", "滑鼠作用", 0, 1) != 0;
        // Read after the selection above, so a click in another box already works on that one.
        const auto& b = v.rBox(v.iCurrentBox());
        if (bMouseOn && inRect(b.m_rcPlot)) {
            // While a line is drawn the click also takes the value at its height.
            static const std::set<int> kKeepValue = {0, 8, 9, 10, 17, 24, 27, 28, 29, 31, 33};
            // Mode 0 is in the set, so a plain click moves the cursor to the bar but leaves its
            // value alone.
            const bool bTakeValue = kKeepValue.count(v.m_iEditMode) == 0;
            v.vMouseToCursor(T_LPOINT{b.m_rcPlot.left, b.m_rcPlot.top}, T_LPOINT{x, y}, bTakeValue);
            v.vSaveOptions(true);
            vSaveChartSettings(v, rNavigator);
        }
        return 0;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        // The title strip above the period column, the period column, the logo.
        const T_BoxRect& rHeader = v.rLeftColumnBox();
        // The limits follow the font size: with f = 16 the strip runs from x = 49 to 114.
        if (x >= 3 * f + 1 && x <= 7 * f + 2 && y >= 0 && y < rHeader.top) {
            *pKey = K_TekScreen("C_R");
            return 1;
        }
        if (inRect(rHeader)) {
            *pKey = K_TekScreen("C_F10");
            return 1;
        }
        if (N_Frame::iFindHotArea(v.m_tHotAreas.mAreas, x, y) == 0) {
            *pKey = KEY_F1;
            return 1;
        }
        // The label of any box can be hit; the box is selected first because INS and F10 work on
        // the current one.
        for (int i = 0; i < v.iBoxCount(); ++i) {
            const auto& b = v.rBox(i);
            if (!inRect(b.m_rcLabel)) continue;
            selectBox(i);
            *pKey = y <= b.m_rcLabel.top + f + 1 ? KEY_INS : KEY_F10;  // the name line: INS, else F10
            return 1;
        }
        // Nothing was hit, so the double click leaves the chart. A nested one goes through ESC,
        // which first ends an edit that is under way.
        if (m_bNested) {
            *pKey = KEY_ESC;
            return 1;
        }
        // Opened from the financial screening ranking: back there.
        if (rNavigator.rFundamentalsReturn()) {
            *pNext = 272;
            return 2;
        }
        vClearPendingSectorEntry(rNavigator);
        *pNext = 144;
        return 2;
    }
    case MOUSE_RBUTTON_DOWN:
        *pKey = iTekScreenMenu();
        // The chosen entry comes back as a key and is handled as if typed; 0 means nothing was
        // chosen.
        return *pKey != 0 ? 1 : 0;
    default:
        return 0;
    }
}

int FO_TEK_SCREEN::iTekScreenMenu() {
    T_ScreenMenuState t;
    t.vGroupNames = vSettingGroupNames();
    t.iStoredLinkChannel = N_Frame::iLoadLinkChannel();
    t.bDivUse = g_tConfig.bDivUse;
    t.bMouseOn = lReadInt(m_pView->pTekIni(), "通用/一般", "滑鼠作用", 0, 1) != 0;
    return iRunChartMenu(sTekScreenMenuText(t), 2, 22);
}

int FO_TEK_SCREEN::iTekLineMenu() { return iRunChartMenu(sTekLineMenuText()); }

int FO_TEK_SCREEN::iGroupOfKey(int iKey, const char* pszPrefix) {
    // <prefix>1 ... <prefix>9 are the groups 0 ... 8, <prefix>0 the group 9.
    for (int d = 0; d <= 9; ++d) {
        const int c = K_TekScreen((std::string(pszPrefix) + static_cast<char>('0' + d)).c_str());
        // The test for 0 keeps a name without a code from matching. C_3 gives group 2, C_0 gives
        // group 9.
        if (c != 0 && c == iKey) return d == 0 ? 9 : d - 1;
    }
    return -1;
}

// Loads a stored group and asks for the screen to be built again on the minute or day chart. A
// group that was never stored needs the user's consent to the defaults; a refusal changes nothing.
int FO_TEK_SCREEN::iRecallSettingGroup(int iGroup, int* pNext, bool bSetsCounter) {
    C_TEK_VIEW& v = *m_pView;
    // Kept because loading may change the multiplier, and a refusal has to put it back.
    const int iMultiplier = v.iGetMinuteMultiplier();
    int iCode = 172;
    const int r = v.iLoadSettingGroup(iGroup, &iCode);
    if (r == 0 && iYesNoBox("群組尚未設定，是否恢復預設值？", 0, 0) != 1) {
        v.vSetMinuteMultiplier(iMultiplier);
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        return 0;
    }
    // Only the direct group keys adjust the BACKSPACE counter: 1 stands for cursor shown and marks
    // hidden, 0 for both hidden. The menu path passes false and leaves it alone.
    if (bSetsCounter && r == 1) m_byCursorCounter = 1;
    if (bSetsCounter && r == 2) m_byCursorCounter = 0;
    *pNext = iCode == SCREEN_MINUTE_CHART ? SCREEN_MINUTE_CHART : SCREEN_DAY_CHART;
    return 2;
}

// Overwrites a group after asking. The view is marked for redrawing before the answer is looked
// at, because the box has covered the chart either way.
void FO_TEK_SCREEN::vStoreSettingGroup(int iGroup, C_SHUTTLE& rNavigator) {
    static const char* const kNumerals[10] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // Group 0 is shown as 一 and group 9 as 十; the remainder keeps the index within the ten
    // numerals.
    const std::string sAsk = std::string("確定要覆蓋(群組") + kNumerals[iGroup % 10] + ")的設定嗎？";
    const bool bYes = iYesNoBox(sAsk, 0, 0) == 1;
    m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    if (!bYes) return;
    m_pView->vSaveSettingGroup(iGroup, rNavigator.m_iScreenCode);
    m_pView->vSaveSettings();
}

int FO_TEK_SCREEN::iChartIdOfKey(int iKey) const {
    const auto& m = rChartKeys();
    const auto it = m.find(iKey);
    return it == m.end() ? -1 : it->second;
}

// The cursor, the zoom, the boxes, the text mode and the scales; the next commodity.
int FO_TEK_SCREEN::iOnViewKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    // For keys that move the cursor or the window: the view's options are saved first, then the
    // settings.
    auto saveWithPositions = [&] {
        v.vSaveOptions(true);
        save();
    };
    switch (k) {
    case KEY_ESC:
        vClearPendingSectorEntry(rNavigator);
        // The first ESC only ends the edit mode; a second one leaves the chart.
        if (v.m_iEditMode != 0) {
            v.vSetEditMode(0);
            return 0;
        }
        // Otherwise *pNext keeps the value iRun set from iDefaultNextScreen.
        if (m_bNested) *pNext = 145;
        return 2;
    case KEY_CLOSING: *pNext = 101; return 2;
    case KEY_REDRAW: *pNext = rNavigator.m_iScreenCode; return 2;
    case KEY_LEFT: v.vMoveCursor(-1); saveWithPositions(); return 0;
    case KEY_RIGHT: v.vMoveCursor(1); saveWithPositions(); return 0;
    case KEY_HOME:
        if (v.iCursor() != v.iFirstBar()) v.vSetCursor(v.iFirstBar());
        saveWithPositions();
        return 0;
    case KEY_END: v.vCursorToLastShown(); saveWithPositions(); return 0;
    case KEY_TAB: v.vSelectBox(1); save(); return 0;
    case KEY_BACKSPACE:
        if (v.m_iEditMode != 0) return 0;
        // Steps through the four combinations. From 3, both shown, it goes to 0, both hidden, then
        // 1, cursor only, then 2, marks only.
        m_byCursorCounter = static_cast<uint8_t>((m_byCursorCounter + 1) & 3);
        v.vSetTo(VIEW_CURSOR_HIDDEN, !(m_byCursorCounter & 1));
        v.vSetTo(VIEW_MARKS_HIDDEN, !(m_byCursorCounter & 2));
        v.vSet(VIEW_CURSOR_MOVED);
        saveWithPositions();
        return 0;
    case KEY_SPACE: v.vToggle(VIEW_TEXT_MODE); v.vSet(VIEW_CURSOR_MOVED); save(); return 0;
    case '%': v.vToggle(MGR_PERCENT); v.vSet(VIEW_WINDOW_CHANGED); return 0;
    case '=': v.vToggle(MGR_GRID_LINES); v.vSet(VIEW_WINDOW_CHANGED); return 0;
    case '+': v.vZoomOutStep(); saveWithPositions(); return 0;
    case '-': v.bZoomBy(1); saveWithPositions(); return 0;
    case '_': v.bZoomBy(1); save(); return 0;
    case 'T': v.bSelectPeriod(); return 0;
    case '\\': v.vToggleRightScale(); return 0;
    case '`':
    case '~': v.vCycleCursorMode(); save(); return 0;
    case KEY_PGUP:
    // Moves to the neighbouring commodity in the list the navigator is using: the international
    // list for dynamic commodities and entries held by id, the stock list for the others.
    case KEY_PGDN: {
        const int iStep = k == KEY_PGUP ? -1 : 1;
        int r = 0;
        if (m_pDoc && (bIsDynamicCommodity(m_pDoc->m_oCommodity) || rNavigator.m_bIdCurrent))
            r = rNavigator.iLoadIntlList(iStep);
        else
            r = rNavigator.iNextStockInfo(iStep, m_pDoc && m_pDoc->m_oCommodity.bIsKind112() ? 0 : 1);
        // No neighbour was found, so the chart stays as it is.
        if (r <= 0) {
            save();
            return 0;
        }
        *pNext = m_iScreenCode;
        // Sent only after the navigator has moved, because the message is made from its current
        // commodity.
        vSendLinkage(rNavigator);
        save();
        return 2;
    }
    case KEY_UP:
    case KEY_DOWN: {
        C_TEKCHART* p = v.rBox(v.iCurrentBox()).pChart();
        if (!p) return 0;
        int iSteps = k == KEY_UP ? 1 : -1;
        // This chart is drawn mirrored, so the steps change sign to keep UP moving the cursor
        // upwards.
        if (p->sGetName() == "鏡射K") iSteps = -iSteps;
        T_ScaledValue t = v.tCursorValue();
        // The chart changes t in place by its own grid; the result is then handed back to the
        // view.
        p->vAddGridSteps(iSteps, t);
        v.vSetCursorValue(t);
        return 0;
    }
    default: break;
    }
    return -1;
}

// The screens of the function keys, the set-up, and the moves of the cursor and
// the window with Shift and Ctrl.
int FO_TEK_SCREEN::iOnWindowKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    auto saveWithPositions = [&] {
        v.vSaveOptions(true);
        save();
    };
    // The bar count bounds the cursor below; without a document it is 0 and no bar passes the
    // test.
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (k == KEY_F2) {  // F2
        vClearPendingSectorEntry(rNavigator);
        *pNext = 142;
        return 2;
    }
    if (k == KEY_F5 || k == KEY_F6 || k == KEY_F7) {  // F5, F6, F7
        vClearPendingSectorEntry(rNavigator);
        *pNext = k == KEY_F5 ? SCREEN_SECTOR_TREND : k == KEY_F6 ? SCREEN_MARKET_DETAIL : SCREEN_WAVE_ANALYSIS;
        return 2;
    }
    if (k == KEY_F10) {  // F10
        // Redrawing and the re-reading of the selector follow the dialog, and saving comes last so
        // that it takes in what was changed there.
        v.bOpenChartSetup();
        // A price chart's panel may have changed the cursor-position mode.
        v.vReadCursorSelector();
        save();
        return 0;
    }
    if (k == K_TekScreen("S_LEFT") || k == K_TekScreen("S_RIGHT")) {
        // The stored amount is cut to 16 bits, and 0 falls back to 10: both 0 and 65536 end up as
        // 10 bars.
        int s = static_cast<int>(static_cast<uint16_t>(lReadInt(v.pTekIni(), "通用/一般", "Shift+左右移動量", 0, 10)));
        if (s == 0) s = 10;
        v.vMoveCursor(k == K_TekScreen("S_LEFT") ? -s : s);
        saveWithPositions();
        return 0;
    }
    if (k == K_TekScreen("S_UP") || k == K_TekScreen("S_DOWN")) {
        if (C_TEKCHART* p = v.rBox(v.iCurrentBox()).pChart()) {
            T_ScaledValue t = v.tCursorValue();
            p->vAddGridSteps(k == K_TekScreen("S_UP") ? 10 : -10, t);
            v.vSetCursorValue(t);
        }
        return 0;
    }
    if (k == K_TekScreen("C_HOME")) { v.vCursorToFirstBar(); saveWithPositions(); return 0; }
    if (k == K_TekScreen("C_END")) {
        v.vCursorToLastBar();
        v.vSaveOptions(true);
        // The adjusted prices are built from the bar under the cursor, so after the jump they are
        // made again for the new one. The bounds test matters when there are no bars.
        if (m_pDoc && m_pDoc->m_bShowAdjusted && v.iCursor() >= 0 && v.iCursor() < n) m_pDoc->vShowAdjusted(v.iCursor());
        if (m_pDoc) m_pDoc->vMarkRecompute();
        v.vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED | VIEW_LINES);
        save();
        return 0;
    }
    if (k == K_TekScreen("C_LEFT") || k == K_TekScreen("C_RIGHT")) {
        // One press scrolls a quarter of the window: 30 bars when 120 are shown.
        const int w = v.iBarCount() / 4;
        v.vScrollWindow(k == K_TekScreen("C_LEFT") ? -w : w);
        saveWithPositions();
        return 0;
    }
    if (k == K_TekScreen("CS_LEFT") || k == K_TekScreen("CS_RIGHT")) {
        v.vScrollWindow(k == K_TekScreen("CS_LEFT") ? -1 : 1);
        saveWithPositions();
        return 0;
    }
    if (k == K_TekScreen("C_+") || k == K_TekScreen("C_=")) { v.bChangeMargin(1); save(); return 0; }
    if (k == K_TekScreen("C_-")) { v.bChangeMargin(-1); save(); return 0; }
    if (k == K_TekScreen("S_TAB")) { v.vSelectBox(-1); save(); return 0; }
    if (k == K_TekScreen("S_INS")) { v.vChooseLayout(); save(); return 0; }
    if (k == K_TekScreen("C_F8")) { v.vToggle(MGR_LOG_SCALE); v.vSet(VIEW_WINDOW_CHANGED); save(); return 0; }
    return -1;
}

// The range statistics, the cursor position and value, the buy/sell marks, the
// help and the adjusted prices.
int FO_TEK_SCREEN::iOnCursorValueKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // Range statistics: C_F3 marks the first bar, ENTER shows the range to
    // the cursor and keeps the mode for the next range from the same bar.
    if (k == K_TekScreen("C_F3")) {
        // Saved only when the mode really started.
        if (v.bStartRangeMode()) save();
        return 0;
    }
    // In the other modes ENTER is left to the handlers that follow.
    if (k == KEY_ENTER && v.m_iEditMode == 11) {
        v.vShowRangeStatistics();
        save();
        return 0;
    }
    if (k == 'O' || k == 'o') {
        // The setting goes from 0 to 1, then back and forth between 2 and 1; 0 holds only until
        // the first press.
        const long s = lReadInt(v.pTekIni(), "通用/一般", "游標位置", 10, 0);
        vWriteInt(v.pTekIni(), "通用/一般", "游標位置", s >= 2 ? 1 : s + 1);
        // Must follow the write, since it reads the same setting.
        v.vReadCursorSelector();
        v.vStepCursorValue(s >= 2 ? 1 : static_cast<int>(s + 1));
        save();
        return 0;
    }
    if (k == K_TekScreen("A_Y")) {
        // The buy/sell marks are decided when a chart is built: the screen
        // is built again with the switch flipped.
        const long s = lReadInt(v.pTekIni(), "通用/一般", "買賣點顯示", 10, 0);
        vWriteInt(v.pTekIni(), "通用/一般", "買賣點顯示", s != 0 ? 0 : 1);
        // Written to the file now, because this screen ends here and the next one decides its
        // marks from the setting.
        if (v.pTekIni() && v.pTekIni()->pFile() && v.pTekIni()->pFile()->bDirty()) v.pTekIni()->pFile()->bSave();
        *pNext = m_iScreenCode;
        return 2;
    }
    if (k == K_TekScreen("S_PGUP")) { v.vStepCursorValue(3); save(); return 0; }
    if (k == K_TekScreen("S_PGDN")) { v.vStepCursorValue(4); return 0; }
    if (k == K_TekScreen("C_PGUP") || k == K_TekScreen("C_PGDN")) { v.vStepCursorValue(k == K_TekScreen("C_PGUP") ? 1 : 2); save(); return 0; }
    if (k == K_TekScreen("C_F1")) {
        v.rBox(v.iCurrentBox()).vShowHelp();
        v.vSet(VIEW_CURSOR_MOVED | VIEW_FRAME | VIEW_LINES);
        return 0;
    }
    if (k == '/') {
        // These futures have no adjusted view; the key is still used up, so no later handler sees
        // it.
        if (!m_pDoc || m_pDoc->m_oCommodity.bIsTwiFutures() || m_pDoc->m_oCommodity.bIsTfeFutures()) return 0;
        if (m_pDoc->m_bShowAdjusted) m_pDoc->vHideAdjusted();
        else if (v.iCursor() >= 0 && v.iCursor() < n) m_pDoc->vShowAdjusted(v.iCursor());
        // The prices under the indicators have changed, so their values are computed again along
        // with the redraw.
        m_pDoc->vMarkRecompute();
        v.vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED | VIEW_LINES);
        return 0;
    }
    return -1;
}

// The periods, the setting groups and the charts chosen by key.
int FO_TEK_SCREEN::iOnPeriodKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    if (k == K_TekScreen("A_1") || k == K_TekScreen("A_2") || k == K_TekScreen("A_3")) {
        // A_1, A_2 and A_3 choose periods 0, 1 and 2, each with multiplier 1.
        const int r = iSwitchPeriod(k == K_TekScreen("A_1") ? 0 : k == K_TekScreen("A_2") ? 1 : 2, 1, pNext);
        save();
        return r;
    }
    const char* apszMinutes[8] = {"A_4", "A_5", "A_6", "A_7", "A_8", "A_9", "A_0", "A_-"};
    for (int i = 0; i < 8; ++i) {
        if (k != K_TekScreen(apszMinutes[i])) continue;
        // This kind gets no minute chart: the minute keys bring it to period 0 instead, in line
        // with iTakeLinkMessage, which refuses such a commodity on a minute chart.
        const bool b112 = m_pDoc && m_pDoc->m_oCommodity.bIsKind112();
        const int r = b112 ? iSwitchPeriod(0, 1, pNext) : iSwitchPeriod(3, kMinuteMultipliers[i], pNext);
        save();
        return r;
    }
    if (k == K_TekScreen("C_V") && m_pDoc) {
        const std::string s = m_pDoc->sGetIniSection();
        // Chart 231 is not offered on minute charts, where the key does nothing.
        if (s.find("分  線") == std::string::npos && s.find("分線") == std::string::npos) v.vSetChartId(231);
        return 0;
    }
    if (const int iGroup = iGroupOfKey(k, "C_"); iGroup >= 0) return iRecallSettingGroup(iGroup, pNext, true);
    if (k == K_TekScreen("C_L")) {
        N_DialogBoxes::C_UserPortfolioMeun m(12, "技術分析選擇群組版面", "技術分析設定名稱", "群組版面");
        const int iGroup = m.iDoModal();
        // The dialog has covered the chart, so all of it is redrawn, even when nothing was chosen.
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        if (iGroup < 0) return 0;
        return iRecallSettingGroup(iGroup, pNext, false);
    }
    if (k == K_TekScreen("A_L")) {
        N_DialogBoxes::C_UserPortfolioMeun m(11, "技術分析設定群組版面", "技術分析設定名稱", "群組版面");
        const int iGroup = m.iDoModal();
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        if (iGroup >= 0) vStoreSettingGroup(iGroup, rNavigator);
        return 0;
    }
    // These keys store a group directly, without the choice dialog but still with the question
    // before overwriting.
    if (const int iGroup = iGroupOfKey(k, "HIDE_KEY_A"); iGroup >= 0) {
        vStoreSettingGroup(iGroup, rNavigator);
        return 0;
    }
    // Asked last, so a key that an earlier handler uses does not reach the chart table. Id 0 is a
    // real chart, hence the test against -1 by sign.
    if (const int iId = iChartIdOfKey(k); iId >= 0) {
        v.vSetChartId(iId);
        return 0;
    }
    return -1;
}

// Offers the key to the handlers in a fixed order, and the first that answers 0 or more ends the
// search. Moving a handler changes which one wins a key that two of them know. A key nobody wants
// gives 0 and is forgotten.
int FO_TEK_SCREEN::iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    const int k = *pKey;
    // The mouse codes form one closed range and go to iOnMouse alone.
    if (k >= 0xFFDA && k <= 0xFFE5) return iOnMouse(pKey, pNext, rNavigator);
    // Comes before the other keyboard handlers, so that line editing can claim a key that
    // otherwise has a different meaning.
    if (const int r = iOnLineKey(pKey, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnViewKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnWindowKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnCursorValueKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnPeriodKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnCommandKey(pKey, pNext, rNavigator); r >= 0) return r;
    if ((k >= '0' && k <= '9') || k == '.') {
        const int r = rTekScreenServices().iKeyInCommodity(k, rNavigator);
        // Results 2 and 4 upwards build the chart again and tell the linked screens; 0, 1 and 3
        // leave it as it is.
        if (r >= 4 || r == 2) {
            *pNext = m_iScreenCode;
            vSendLinkage(rNavigator);
            rTekScreenServices().vSaveTaskState(rNavigator);
            return 2;
        }
        return 0;
    }
    // Tried only when no handler wanted the key; a switched layout leaves the chart for screen
    // 116.
    if (N_Frame::bSwitchLayoutScenario(k)) {
        *pNext = 116;
        return 2;
    }
    return 0;
}
