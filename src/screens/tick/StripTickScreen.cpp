/*
 * Runs a tick screen that sums one commodity's ticks into strips of a chosen period and can open a
 * single minute's ticks in detail. One list object shows either view: switching mode changes the
 * title layout and builds a new list over the other data source. iRun loops over reload notices,
 * keys and a timed back-fill until one of them yields a nonzero code for the next screen. Layout
 * and period are read from the settings record at the start and written back on leaving, unless
 * the exit path has cleared m_bSave.
 */
#include "screens/tick/StripTickScreen.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/QuoScreen.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "gui/HelpWindow.h"
#include "kernel/Commodity.h"
#include "kernel/ContractName.h"
#include "kernel/CurValueReader.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/StripTickSetFile.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

N_Frame::T_TitleItem tStripTickScreenTitle(const char* psz, int iWidth, int iType, int iId) {
    N_Frame::T_TitleItem t;
    std::snprintf(t.sTitle, sizeof t.sTitle, "%s", psz);
    t.iWidth = iWidth;
    t.iType = iType;
    t.iAlign = 2;
    t.iId = iId;
    return t;
}

// The ids equal the positions in the table, which iDefaultIds relies on when it returns 0, 1, 2
// and so on as the default columns.
const N_Frame::T_TitleItem kaStripTickScreenStrip[6] = {tStripTickScreenTitle("時間", 8, 0, 0),  tStripTickScreenTitle("  開", 6, 1, 1), tStripTickScreenTitle("  高", 6, 1, 2),
                                         tStripTickScreenTitle("  低", 6, 1, 3),  tStripTickScreenTitle("  收", 6, 1, 4), tStripTickScreenTitle("  量", 5, 2, 5)};
// The detail rows write bid and ask as texts with their decimal glyphs
// (the market mark among them), so those two are text cells.
const N_Frame::T_TitleItem kaStripTickScreenDetail[5] = {tStripTickScreenTitle(" 時間 ", 8, 0, 0), tStripTickScreenTitle("  買進 ", 6, 0, 1), tStripTickScreenTitle("  賣出 ", 6, 0, 2),
                                          tStripTickScreenTitle("  成交 ", 6, 1, 3), tStripTickScreenTitle("    量", 5, 2, 4)};

// Adapter with the signature the list expects for its text callback; the last two arguments are
// ignored. It draws with the third font, which is why bInit sets that font's size before the list
// is made.
void vListText(int x, int y, std::string_view s, uint32_t dwColor, int, int) { vTextOutThirdFont(x, y, s, dwColor); }

// The second test covers the tick counter wrapping to zero: with a due time of 0xFFFFFF00 and a
// current time of 0x10 the plain comparison fails, but the top digits 0 and F show that the due
// time has passed.
bool bStripTickScreenTimerDue(uint32_t dwNow, uint32_t dwDue) {
    return dwNow >= dwDue || ((dwNow >> 28) == 0 && (dwDue >> 28) == 0xF);
}

}  // namespace

std::string sStripModeTitle(bool bDetail, int32_t iPeriod) {
    if (bDetail) return "單分鐘分時明細";
    if (iPeriod == 60) return "一分鐘分時明細彙整";
    char sz[48];
    std::snprintf(sz, sizeof sz, " %d 秒分時明細彙整", static_cast<int>(iPeriod));
    return sz;
}

// The cycle is 0, 1, 2, 5 and back to 0: from 2 the increment gives 3, which is replaced by 5, and
// from 5 it gives 6, which returns to 0.
int32_t iNextStripLayout(int32_t i) {
    ++i;
    if (i == 3) return 5;
    return i > 5 ? 0 : i;
}

// ---- title and sources ----------------------------------------------------------------------

C_NewStripTitle::C_NewStripTitle(bool bDetail) { vSetLayout(bDetail); }

// Each view has its own section name, so their column choices are kept apart. The section, table
// and count must be in place before iLoadUsingItem, which therefore comes last.
void C_NewStripTitle::vSetLayout(bool bDetail) {
    m_bDetail = bDetail;
    m_sSection = bDetail ? "StripTickDetail" : "StripTick";
    m_pItems = bDetail ? kaStripTickScreenDetail : kaStripTickScreenStrip;
    m_iItems = bDetail ? 5 : 6;
    m_iGroup = -1;
    iLoadUsingItem();
}

int C_NewStripTitle::iDefaultIds(int32_t* pi, int iMax) {
    const int n = std::min(iMax, m_bDetail ? 5 : 6);
    for (int i = 0; i < n; ++i) pi[i] = i;
    return n;
}

// Periods below 1 become 60 seconds. The strips already built are not touched here, so callers
// follow with vRequestRebuild.
void C_StripTickData::vSetPeriod(int32_t i) { m_iPeriod = i >= 1 ? i : 60; }

// The minute is remembered as well as loaded, because vSwitchMode reads it back to place the
// cursor on the return to the strips.
void C_DetailData::vSetMinute(int32_t t) {
    m_iMinute = t;
    vLoadMinute(t);
}

// ---- the screen -------------------------------------------------------------------------------

C_StripTickScreen::C_StripTickScreen(C_SHUTTLE* pNavigator)
    : m_pNavigator(pNavigator), m_pRecord(std::make_unique<T_StripTickSetting>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()), m_pLogo(std::make_unique<N_Frame::T_LogoBox>()),
      m_pReload(std::make_unique<N_System::N_Channel::C_Channel>()) {}

// The list holds plain pointers to the title and data members, so it is destroyed first, while
// they still exist.
C_StripTickScreen::~C_StripTickScreen() {
    m_pList.reset();
    m_pReload->vClose();
}

// Returns the next screen's code for the one notice this screen obeys, and 0 for other texts,
// which keeps the screen running.
int32_t C_StripTickScreen::iOnReloadNotice(const std::string& s) {
    if (!N_Platform::bBig5EqualNoCase(s, "台指期貨,手動清盤")) return 0;
    iBugOut(0, "★國際金融分鐘彙整收到[%s]回報價★", s.c_str());
    return SCREEN_QUOTE_MAIN;
}

bool C_StripTickScreen::bInit() {
    m_pRecord->bOpen();
    m_iLayout = m_pRecord->m_iLayout;
    // A stored period below 1 is replaced by one minute, the same rule as in vSetPeriod, so that
    // the title and the strips agree.
    m_iPeriod = m_pRecord->m_iPeriod >= 1 ? m_pRecord->m_iPeriod : 60;
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // The list font stops at 32 even when the screen font is larger; titles and borders go on
    // using m_iFont.
    m_iListFont = std::min(m_iFont, 32);
    bSetThirdFontSize(m_iListFont);
    m_iWidth = iGetScreenWidth();
    m_iHeight = iGetScreenHeight();
    m_pFrame->m_iMode = m_iLayout;
    m_pFrame->vLayout();
    // Without a usable frame position the list gets the full screen height. This must be known
    // before vMakeList, which sizes the list from it.
    m_iFrameTop = m_pFrame->m_iFrameTop > 0 ? m_pFrame->m_iFrameTop : m_iHeight;
    m_tTitle.vSetLayout(false);
    if (m_pNavigator) {
        T_StockInfoKeys k;
        std::memcpy(k.abyKey, m_pNavigator->m_CurStock.tKey.abyKey, 4);
        m_tStrips.vSetPeriod(m_iPeriod);
        if (!m_tStrips.vSetCommodity(k))
            iBugOut(0, "[分時明細彙整]商品[%s]無法建立", T_StockInfoKeys::sKeyText(k).c_str());
        m_tStrips.vRequestRebuild();
        m_tDetail.vSetCommodity(k);
        if (m_tStrips.m_tSource.m_pCommodity) {
            // A futures contract's dated name; other commodities their own.
            C_ContractName cn;
            if (cn.bFind(m_tStrips.m_tSource.m_pCommodity->pGetKey(), pKernelRecordLink())) m_sContract = cn.sGetName();
        }
        if (m_sContract.empty() && m_tStrips.m_tSource.m_pCommodity)
            m_sContract = m_tStrips.m_tSource.m_pCommodity->sGetName();
    }
    vMakeList();
    m_dwBackFillDue = N_Platform::dwGetTickCount() + kBackFillMs;
    return true;
}

// Builds the list afresh for the current mode, so the page and cursor of the old list are lost.
// Anything needed from them has to be read beforehand, as vSwitchMode does.
void C_StripTickScreen::vMakeList() {
    const int F = m_iFont;
    m_pList = std::make_unique<N_Frame::C_ListScreen>(2, F + 2, m_iWidth - 2, m_iFrameTop - 3);
    m_pList->vSetFontSize(m_iListFont, m_iListFont);
    m_pList->m_pfnTextOut = &vListText;
    // Only the strips have a cursor, since it picks the minute to open; the detail view is paged
    // instead.
    m_pList->vShowCursor(!m_bDetail);
    m_pList->m_pTitle = &m_tTitle;
    m_pList->m_pData = m_bDetail ? static_cast<N_Frame::I_StockData*>(&m_tDetail) : &m_tStrips;
    m_pList->bCreateViews();
}

void C_StripTickScreen::vDrawModeTitle() {
    const int F = m_iFont, x = 5 * F;
    vSetFillStyle(1, 0);
    vDrawBar(x + 4 * F, 0, x + 15 * F, F);
    vTextOut(x + 4 * F, 2, sStripModeTitle(m_bDetail, m_iPeriod), 14);
}

void C_StripTickScreen::vDrawPageNumber() {
    if (!m_pList) return;
    char sz[24];
    // Both numbers are raised to at least 1, so an empty list shows 1/1.
    std::snprintf(sz, sizeof sz, "%d/%d", std::max(1, m_pList->iCurrentPage()), std::max(1, m_pList->iPageCount()));
    const int x = m_iWidth - 5 * m_iFont;
    vSetFillStyle(1, 0);
    // Inside the screen's double border, which the number is drawn over alone when paging.
    vDrawBar(x, 2, m_iWidth - 3, m_iFont - 1);
    vTextOut(x, 0, sz, 15);
}

// The order matters: the background fill wipes everything above the frame, the borders go over the
// list, and the page number comes last because it sits on the top border.
void C_StripTickScreen::vDrawAll() {
    const int F = m_iFont, W = m_iWidth;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W, m_iFrameTop - 1);
    N_Frame::vDrawLogoBox(*m_pLogo, 0, 0, 0);
    vTextOut(4 * F, 1, m_sContract, 14);
    vDrawModeTitle();
    vSetColor(6);
    vDrawLine(0, F + 1, W, F + 1);
    if (m_pList) m_pList->vDraw();
    vSetColor(3);
    vDrawRectangle(0, 0, W, m_iFrameTop - 1);
    vDrawRectangle(1, 1, W - 1, m_iFrameTop - 2);
    m_pFrame->bUpdate(1);
    vDrawPageNumber();
}

// Returns 0 when there is no list, no cursor or no strip under it; vSwitchMode then opens the
// detail with minute 0.
int32_t C_StripTickScreen::iCursorStripTime() {
    int iRow = 0;
    if (!m_pList || !m_pList->bGetCursorRow(iRow)) return 0;
    if (iRow < 0 || iRow >= static_cast<int>(m_tStrips.m_vBars.size())) return 0;
    return m_tStrips.m_vBars[static_cast<size_t>(iRow)].iTime;
}

void C_StripTickScreen::vSwitchMode(bool bDetail) {
    if (bDetail) {
        // Must run before vMakeList replaces the list, because the time comes from the old list's
        // cursor.
        m_tDetail.vSetMinute(iCursorStripTime());
    }
    // Taken from the detail data and not from the earlier cursor, so after stepping through
    // minutes the strips reopen at the minute last shown.
    const int32_t tBack = m_tDetail.m_iMinute;
    m_bDetail = bDetail;
    m_tTitle.vSetLayout(bDetail);
    vMakeList();
    if (!bDetail) {
        // The first strip of the detail's minute (a strip shorter than a
        // minute starts it), else the strip of the detail time.
        int iRow = m_tStrips.iFindRowByTime(tBack);
        // Dividing by 60 compares whole minutes: 32580 and 32610 both give 543, so with 30-second
        // strips the first of the two is chosen. A tBack of 0 skips the search and keeps the row
        // found by time.
        for (size_t i = 0; tBack > 0 && i < m_tStrips.m_vBars.size(); ++i)
            if (m_tStrips.m_vBars[i].iTime / 60 == tBack / 60) {
                iRow = static_cast<int>(i);
                break;
            }
        m_pList->vJumpToRow(iRow);
    }
    vDrawAll();
}

void C_StripTickScreen::vChoosePeriod() {
    N_GUI::T_HelpEntry a[8];
    for (int i = 0; i < 8; ++i) {
        a[i].iKey = i + 1;
        std::snprintf(a[i].szText, sizeof a[i].szText, "%s", kaszStripPeriodTexts[i]);
        // The result is the period itself and not the menu position, so the value from iRun can be
        // used directly as seconds.
        a[i].iResult = kaiStripPeriods[i];
        a[i].iValue = kaiStripPeriods[i];
    }
    N_GUI::C_HelpWindow w(a, 8);
    const int32_t r = w.iRun();
    // Accepts only a value that iStripPeriodOf maps to itself, meaning one of the offered periods.
    // Otherwise the period stays as it was and the screen is just redrawn.
    if (r == 0xFC18 || r <= 0 || iStripPeriodOf(r) != r) {
        vDrawAll();
        return;
    }
    m_iPeriod = r;
    m_tStrips.vSetPeriod(r);
    m_tStrips.vRequestRebuild();
    vDrawAll();
}

// Passes on a locator rebuilt from the first four key bytes, the code and kind words, in place of
// the navigator's current one. Without a navigator it does nothing.
void C_StripTickScreen::vLeaveWithCommodity() {
    if (!m_pNavigator) return;
    m_pNavigator->iSetListType(16);
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, m_pNavigator->m_CurStock.tKey.abyKey, 4);
    T_CommodityLocator loc;
    loc.vSetKey(k);
    m_pNavigator->iSetCurStockKey(loc);
}

void C_StripTickScreen::vSaveRecord() {
    if (!m_bSave) return;
    m_pRecord->vSetLayout(m_iLayout);
    m_pRecord->vSetPeriod(m_iPeriod);
    m_pRecord->vClose();
}

// Returns 0 to stay on the screen or the code of the screen to go to, which ends the loop in iRun.
// Keys not handled in the switch go on to the list, some of them translated first.
int32_t C_StripTickScreen::iOnKey(int32_t k) {
    if (!m_pList) return 0;
    switch (k) {
    case KEY_TAB: m_pRecord->vSetStripSwitch(false); return SCREEN_INDEX_TICK_LIST;
    case KEY_ENTER: vSwitchMode(!m_bDetail); return 0;
    case KEY_ESC:
    case KEY_SPACE:
    case KEY_CLOSING:
        if (m_bDetail) {
            vSwitchMode(false);
            return 0;
        }
        vLeaveWithCommodity();
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    case 'L':
    case 'l':
        if (m_bDetail) return 0;
        // The new layout is not applied in place: the screen leaves with its own code, iRun saves
        // the layout, and bInit reads it on the next start.
        m_iLayout = iNextStripLayout(m_iLayout);
        return SCREEN_STRIP_TICKS;
    case KEY_F8:
    case KEY_F9:
        vLeaveWithCommodity();
        // Leaving for a chart skips vSaveRecord, so a period changed during this visit is not
        // stored.
        m_bSave = false;
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case KEY_F10:
        if (!m_bDetail) vChoosePeriod();
        return 0;
    case KEY_REDRAW: return SCREEN_STRIP_TICKS;
    default: break;
    }
    // The key the list will receive, which may differ from the one pressed. A difference also
    // forces the redraw below.
    int32_t kList = k;
    if (m_bDetail) {
        if (k == KEY_PGUP || k == KEY_PGDN) {
            // In the detail view the page keys change the minute, and the arrows take over paging
            // within it. The list gets 0 because the step has already been made here.
            m_tDetail.bStepMinute(k == KEY_PGDN);
            kList = 0;
        } else if (k == KEY_UP) {
            kList = KEY_PGUP;
        } else if (k == KEY_DOWN) {
            kList = KEY_PGDN;
        }
    } else if (k == KEY_UP || k == KEY_DOWN) {
        // The cursor moves a row at a time across pages, never past the ends.
        int iRow = 0;
        const int n = m_tStrips.iRowCount();
        if (m_pList->bGetCursorRow(iRow)) {
            const int R = std::max(1, m_pList->iRowsPerPage());
            // First row of a page: with 20 rows a page, Up on row 20 jumps to row 19, the last of
            // the page before. On row 0 nothing moves, and the arrow is still kept from the list.
            if (k == KEY_UP && iRow % R == 0) {
                if (iRow > 0) m_pList->vJumpToRow(iRow - 1);
                // The arrow is replaced so that the list does not act on it a second time after
                // the jump.
                kList = KEY_ESC;
            } else if (k == KEY_DOWN && (iRow % R == R - 1 || iRow == n - 1)) {
                if (iRow < n - 1) m_pList->vJumpToRow(iRow + 1);
                kList = KEY_ESC;
            }
        }
    }
    // Page and cursor are noted after any jump above, so the comparison below sees only what the
    // list itself does. A jump is caught by the kList != k test instead.
    const int iPage = m_pList->iCurrentPage();
    int iCursor = -1;
    m_pList->bGetCursorRow(iCursor);
    m_pList->iOnKey(kList);
    int iAfter = -1;
    m_pList->bGetCursorRow(iAfter);
    if (iPage != m_pList->iCurrentPage() || iCursor != iAfter || kList != k) {
        m_pList->vDraw();
        vDrawPageNumber();
    }
    return 0;
}

void C_StripTickScreen::vTraceStrips() {
    // Whenever the strips are more than last said, and at the end, so a
    // scripted run can wait for them and compare their volume with the
    // ticks they were summed from; with the first strip's time as shown.
    // Both sides come from one look at the store: the strips first catch up
    // with it, so ticks cut back or filled in since the list's last poll
    // cannot set them apart; the list then redraws what the catching up changed.
    long long llStrips = 0, llTicks = 0;
    T_FutureListSource& src = m_tStrips.m_tSource;
    int n = 0;
    {
        N_ChartGUI::C_TickPass pass(&src.m_oTick);
        if (m_tStrips.iCatchUpHeld() != 0) m_tStrips.vRequestRebuild();
        n = m_tStrips.m_iAggregated;
        // Only the first n ticks are summed, the ones the strips have already taken in, so ticks
        // beyond them do not upset the comparison.
        for (int i = 0; i < n && i < src.m_oTick.iGetCount(); ++i)
            if (src.bValid(i)) llTicks += src.iTick(i, T_FutureListSource::T_VOLUME);
    }
    for (const T_TickBar& b : m_tStrips.m_vBars) llStrips += b.iVolume;
    // Remembered so that iRun traces again only once there are more strips than this.
    m_iStripsTraced = static_cast<int>(m_tStrips.m_vBars.size());
    std::string sFirst;
    int32_t l = 0;
    if (N_Frame::I_Stock_Info* p = m_tStrips.pRow(0)) p->iColumnValue(0, sFirst, l);
    iBugOut(0, "[分時明細彙整] %s 週期[%d] 彙整[%d] 量[%lld] 明細[%d] 量[%lld] 首[%s]",
            T_StockInfoKeys::sKeyText(src.m_tKey).c_str(), m_iPeriod, static_cast<int>(m_tStrips.m_vBars.size()), llStrips,
            n, llTicks, sFirst.c_str());
}

// Draws first and then sends the list to its end, so the newest strips are in view. Each pass
// handles reload notices before the key, and a nonzero code from either ends the loop.
int32_t C_StripTickScreen::iRun() {
    vDrawAll();
    if (m_pList) m_pList->iOnKey(KEY_END);
    vDrawPageNumber();
    // A failed open is tolerated: the screen then runs without reload notices.
    m_bReloadOpen = m_pReload->iOpenListener("需要重新Reload的Kernel") >= 0;
    int32_t r = 0;
    int32_t x = -1, y = -1;
    while (r == 0) {
        while (m_bReloadOpen && m_pReload->bHasMessage()) {
            // The text is copied out before the message is popped, since popping removes it from
            // the channel.
            const std::string s = sChannelFrontText(*m_pReload);
            m_pReload->vPopFront();
            if ((r = iOnReloadNotice(s)) != 0) {
                m_bSave = false;
                break;
            }
        }
        if (r != 0) break;
        const int32_t k = iNextTickScreenKey(x, y);
        r = iOnKey(k);
        if (r != 0) break;
        m_pFrame->bUpdate(0);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (static_cast<int>(m_tStrips.m_vBars.size()) > m_iStripsTraced) vTraceStrips();
        if (bStripTickScreenTimerDue(dwNow, m_dwBackFillDue)) {
            if (m_tStrips.m_tSource.m_pCommodity && m_tStrips.m_tSource.m_pCommodity->bIsValid())
                rFutureTickServices().vReqTickBackFill(*m_tStrips.m_tSource.m_pCommodity, false, false);
            // Counted from now and not from the missed due time, so a long pause leads to one
            // request and not a burst of them.
            m_dwBackFillDue = dwNow + kBackFillMs;
        }
        N_Platform::vSleep(10);
    }
    // Reached by all exits from the loop; m_bSave decides inside whether anything is written.
    vSaveRecord();
    return r;
}

int32_t iStripTickScreen(C_SHUTTLE* pNavigator) {
    C_StripTickScreen s(pNavigator);
    s.bInit();
    const int32_t r = s.iRun();
    // A last trace after the loop, so the log also covers ticks that arrived without adding a
    // strip.
    s.vTraceStrips();
    iBugOut(0, "[分時明細彙整] %s 週期[%d] 彙整[%d] 下一畫面[%d]",
            pNavigator ? T_StockInfoKeys::sKeyText(pNavigator->m_CurStock.tKey).c_str() : "", s.m_iPeriod,
            s.m_tStrips.iRowCount(), r);
    return r;
}

void vRegisterStripTickScreen() {
    // The call's own data is ignored: the commodity comes from the shared navigator that
    // rReadyScreenShuttle supplies.
    vRegisterEntry("iStripTicks", [](T_EntryCall&) {
        return iRunGuardedScreen("iStripTicks", [] {
            return iStripTickScreen(&rReadyScreenShuttle());
        });
    });
}
