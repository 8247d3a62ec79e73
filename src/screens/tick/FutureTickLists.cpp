// The list areas of the futures tick trend screen over their row sources:
// binding, drawing (header, caption, list in two halves, frame, status
// line, code box), keys, menus, the interval chooser and the timers.
#include "screens/tick/FutureTickLists.h"

#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/HelpWindow.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/FutureTickListRows.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "frame/KeyinID.h"
#include "screens/quote/ShuttleKeyinNavigator.h"

#include <cstdio>
#include <cstring>

namespace {

// Milliseconds: the automatic back-fill runs a little more often than once a minute, the counter
// check a little more often than once a second.
constexpr uint32_t kBackFillMs = 59400, kCounterMs = 990;

// The lists write in the third font.
void vThirdFontText(int x, int y, std::string_view s, uint32_t dwColor, int, int) { vTextOutThirdFont(x, y, s, dwColor); }

// The common part of the three list areas.
class C_ListAreaCommon : public C_FutureTickListArea_Base {
public:
    // The two timers are stored differently: m_dwBackFill is the moment the next request is due,
    // m_dwCounter the moment of the last check. The first back-fill therefore waits a full
    // interval.
    C_ListAreaCommon(int iKind) : m_iKind(iKind) {
        m_pApp = std::make_unique<N_GUI::C_Application>();
        m_pMarquee = std::make_unique<N_GUI::N_Controls::C_Marquee>();
        m_pApp->vAddControl(m_pMarquee.get());
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        m_dwBackFill = dwNow + kBackFillMs;
        m_dwCounter = dwNow;
    }
    ~C_ListAreaCommon() override {
        m_pList.reset();
        // Members are destroyed in reverse order, the marquee before the application, so the
        // control is taken out while both still exist.
        if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
    }

    // Falls back to 16 because positions and widths are computed from the font size.
    int iFont() const {
        const int f = iGetFontSize();
        return f > 0 ? f : 16;
    }
    // The list's rectangle inside the frame.
    void vMakeList(N_Frame::I_QuoTitle* pTitle, N_Frame::I_StockData* pData, bool bCursor) {
        // The list gets what is left after the header and the frame on each side. The title and
        // data passed in are members of the concrete area and are handed over by address, not
        // copied.
        m_pList = std::make_unique<N_Frame::C_ListScreen>(m_iLeft + m_iFrameWidth, m_iTop + m_iHeaderHeight + m_iFrameWidth,
                                                          m_iRight - m_iFrameWidth, m_iBottom - m_iFrameWidth);
        const int t = iGetThirdFontSize() > 0 ? iGetThirdFontSize() : 16;
        m_pList->vSetFontSize(t, t);
        m_pList->vSetSplit(true);
        m_pList->vShowCursor(bCursor);
        m_pList->m_pfnTextOut = &vThirdFontText;
        m_pList->m_pTitle = pTitle;
        m_pList->m_pData = pData;
        m_pList->bCreateViews();
    }
    // An explicit key wins over the navigator's current commodity; with neither, the key is a
    // default one and the outcome is left to bSetCommodity.
    T_StockInfoKeys tBindKey(const T_StockInfoKeys* pKey) const {
        if (pKey) return *pKey;
        return m_pNavigator ? m_pNavigator->m_CurStock.tKey : T_StockInfoKeys{};
    }
    // The shared code reaches the commodity through this hook, so drawing, back-fill and the code
    // box work alike for the three areas.
    virtual T_FutureListSource& rSource() = 0;
    virtual std::string sCaption() const = 0;
    virtual void vDrawStatus() = 0;
    virtual bool bNameInMarquee() const { return true; }
    virtual int iCaptionX() const { return m_iLeft + 9 * iFont(); }

    // Copies just the first 4 key bytes into a fresh key. The reference points to a member that
    // the next call overwrites.
    const T_StockInfoKeys& rGetKey() override {
        const T_StockInfoKeys& k = rSource().m_tKey;
        m_tKey = T_StockInfoKeys();
        std::memcpy(m_tKey.abyKey, k.abyKey, 4);
        return m_tKey;
    }

    // Clears the whole area first, so everything after it has to be drawn again, including the
    // code box, which is left to the next active vRefresh.
    void vDraw() override {
        const int f = iFont();
        vSetFillStyle(1, 0);
        vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
        N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
        const std::string sName = rSource().m_pCommodity ? rSource().m_pCommodity->sGetName() : std::string();
        // The name starts 3.5 font widths from the left and the marquee is 5 wide, so it ends
        // before the caption at 9. With a font of 16 that is pixels 56 to 136, and the caption
        // begins at 144.
        const int x = m_iLeft + 7 * (f / 2);
        m_bMarquee = false;
        // Names of 9 bytes or more scroll instead of running into the caption. m_bMarquee tells
        // vRefresh whether the timers need to run.
        if (sName.size() >= 9 && bNameInMarquee()) {
            m_pMarquee->vSetRect(x, m_iTop, 5 * f, f);
            m_pMarquee->vSetColors(14, 0, 0, 0);
            m_pMarquee->vSetFontSize(f);
            m_pMarquee->vSetText(sName);
            m_pMarquee->vDraw();
            m_bMarquee = true;
        } else {
            vTextOut(x, m_iTop, sName, 14);
        }
        vDrawCaption();
        if (m_pList) m_pList->vDraw();
        vSetColor(3);
        // The frame is drawn as nested one-pixel rectangles, each a pixel further in, until it is
        // m_iFrameWidth thick.
        for (int i = 0; i < m_iFrameWidth; ++i)
            vDrawRectangle(m_iLeft + i, m_iTop + m_iHeaderHeight + i, m_iRight - i, m_iBottom - i);
        vDrawStatus();
        m_bBoxDue = true;
    }
    void vDrawCaption() {
        const int f = iFont();
        vSetFillStyle(1, 0);
        // The bar wipes 13 font widths before writing, so a shorter caption leaves nothing of a
        // longer one. This matters when the period changes without a full redraw.
        vDrawBar(iCaptionX(), m_iTop, iCaptionX() + 13 * f - 1, m_iTop + f - 1);
        vTextOut(iCaptionX(), m_iTop, sCaption(), 14);
    }
    void vDrawDate(int32_t t) {
        // The date is drawn only with m_bMultipleTick set, the flag that also selects the two-day
        // range when binding. A time of 0 means there is no row to date.
        if (!m_bMultipleTick || t <= 0) return;
        const int f = iFont();
        T_PacketDate d{};
        T_PacketTime tm{};
        vUtcTickToTaipei(t, d, tm);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%02d/%02d", d.byMonth, d.byDay);
        vSetFillStyle(1, 0);
        vDrawBar(m_iLeft + 17 * f, m_iTop, m_iLeft + 20 * f - 1, m_iTop + f - 1);
        vTextOut(m_iLeft + 17 * f, m_iTop, sz, 14);
    }
    // The format must take exactly two int values, the current page and the page count. An empty
    // list is shown as having one page.
    void vDrawPages(const char* pszFormat) {
        if (!m_pList) return;
        const int f = iFont();
        char sz[32];
        std::snprintf(sz, sizeof sz, pszFormat, m_pList->iCurrentPage(), std::max(1, m_pList->iPageCount()));
        const int x = m_iRight - 9 * (f / 2);
        vSetFillStyle(1, 0);
        vDrawBar(x, m_iTop, m_iRight, m_iTop + f - 1);
        vTextOut(x, m_iTop, sz, 15);
    }

    // Called over and over by the host: it runs the marquee, the back-fill timer and the row poll
    // whether or not the area is active. The code box alone depends on bActive.
    void vRefresh(bool bActive) override {
        if (m_bMarquee && m_pApp) m_pApp->vRunTimers();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // The stored due time is turned back into a start time for the timer test. Unsigned
        // arithmetic keeps this right when the clock wraps.
        if (bFutureTimerPassed(dwNow, m_dwBackFill - kBackFillMs, kBackFillMs)) {
            vBackFill(false);
            m_dwBackFill = dwNow + kBackFillMs;
        }
        if (m_pList && m_pList->m_pData) {
            // The row count and the page are noted before the poll, because afterwards the page
            // count may have grown and the list would no longer look as if it stood on its last
            // page.
            const int nBefore = m_pList->m_pData->iRowCount();
            const bool bFollow = m_pList->iCurrentPage() >= m_pList->iPageCount();
            // The list screen polls its rows (and steps its change marks).
            if (m_pList->iOnKey(0) == 2) {
                // A list on its newest page follows the new rows.
                if (bFollow && m_pList->m_pData->iRowCount() > nBefore) {
                    // A reader who has paged back is left where he is; the jump happens only if
                    // the last page was showing before rows were added.
                    m_pList->vJumpToRow(m_pList->m_pData->iRowCount() - 1);
                    m_pList->vDraw();
                }
                vDrawStatus();
            }
        }
        if (!bActive) {
            // While inactive the box stays marked as due, so it is drawn as soon as the area
            // becomes active again.
            m_bBoxDue = true;
            return;
        }
        if (!m_bBoxDue) return;
        vSetFillStyle(1, 0);
        vDrawBar(m_iBoxLeft, m_iBoxTop, m_iBoxLeft + m_iBoxWidth - 1, m_iBoxTop + m_iBoxHeight - 1);
        vDrawRectangleColor(m_iBoxLeft, m_iBoxTop, m_iBoxLeft + m_iBoxWidth - 1, m_iBoxTop + m_iBoxHeight - 1, 1);
        if (rSource().m_pCommodity) vTextOut(m_iBoxLeft, m_iBoxTop, rSource().m_pCommodity->sGetCode(), 15);
        m_bBoxDue = false;
    }
    // Asks twice, once with each value of the last argument, as bSetCommodity does. bForced is set
    // for the key command and clear for the timer.
    void vBackFill(bool bForced) {
        if (!rSource().m_pCommodity) return;
        rFutureTickServices().vReqTickBackFill(*rSource().m_pCommodity, bForced, true);
        rFutureTickServices().vReqTickBackFill(*rSource().m_pCommodity, bForced, false);
    }
    // The timer restarts before the value is fetched, so a failed lookup also waits a full
    // interval. A new value is stored in the navigator before true is returned, so one change is
    // reported once.
    bool bCounterChanged() override {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (!bFutureTimerPassed(dwNow, m_dwCounter, kCounterMs)) return false;
        m_dwCounter = dwNow;
        int32_t v = 0;
        if (!m_pNavigator || !rFutureTickServices().bFuturesValue(v) || v == m_pNavigator->m_iNearFarHandle) return false;
        m_pNavigator->m_iNearFarHandle = v;
        return true;
    }

    std::string sMenu() const {
        constexpr unsigned kStrip = 1;  // the strip list's own rows
        using R = N_Frame::T_HelpMenuRow;
        static const R kRows[] = {
            {"ESC", "ESC", "返回"},
            {"F8", "F8", "技術分析"},
            {"F10", "F10", "設定彙整明細表區間秒數", "\t", "\t", kStrip},
            {"C_F5", "C_F5", "分量價表"},
            {"C_B", "C_B", "即時資料補送"},
            {"C_N", "C_N", "即時新聞總覽"},
            {"C_T", "C_T", "兩日Tick資料切換"},
            {"L", "L", "指數及新聞列切換"},
            {"O", "O", "進入選擇權頁面"},
            {"SPACE", "SPACE", "走勢圖切換"},
            {"TAB", "TAB", "切換分鐘分時明細彙整"},
            {"INS", "INS", "雙視窗開關"},
            {"S_TAB", "S_TAB", "雙視窗切換"},
            N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
            {"UP", "↑", "上一筆", "\t", "\t", kStrip},
            {"DOWN", "↓", "下一筆", "\t", "\t", kStrip},
            {"PGUP", "PGUP", "上一頁"},
            {"PGDN", "PGDN", "下一頁"},
            {"HOME", "HOME", "第一筆價位"},
            {"END", "END", "最後一筆價位"},
        };
        // The strip list passes the kStrip bit and gets the rows marked with it; the other two
        // pass 0.
        return N_Frame::sHelpMenuText(kRows, true, m_iKind == 2 ? kStrip : 0);
    }

    // The keys the three lists share; true with iNext to end the screen,
    // else the key (maybe 0) goes on.
    bool bCommonKey(int32_t& k, int32_t& iNext, N_Frame::C_ScreenFrame* pFrame, int iMouseX, int iMouseY) {
        // Stores the screen code for the host and returns true in one step, so a case can end the
        // screen with a single return.
        auto bEnd = [&](int32_t r) {
            iNext = r;
            return true;
        };
        // A digit or a point starts the code entry box with that character already typed. Without
        // a navigator the key is left as it is.
        if ((k >= '0' && k <= '9') || k == '.') {
            if (!m_pNavigator) return false;
            C_ShuttleKeyinNavigator nav(*m_pNavigator);
            int32_t r;
            {
                // The inner block destroys the box before its result is acted on.
                N_Frame::C_KeyinID box;
                r = box.iKeyIn(k, nav);
            }
            // The character was consumed by the box, so it must not reach the list as well. A
            // result of 0 or less stays on this screen.
            k = 0;
            if (r <= 0) return false;
            // A futures commodity keeps this screen and the area its kind.
            if (r == 145 && m_pNavigator->m_CurStock.bIsFuture()) r = m_iKind == 1 ? 423 : 424;
            return bEnd(r);
        }
        switch (k) {
        case 'O':
        case 'o': return bEnd(431);
        case KEY_F8: return bEnd(172);
        case KEY_F9: return bEnd(173);
        case KEY_CTRL | KEY_F5: return bEnd(351);
        case KEY_CTRL | 'N':
            N_Frame::bRunServiceKey(k);
            // Once the service key has run, the screen ends with a code chosen by kind.
            return bEnd(m_iKind == 1 ? SCREEN_EMERGING_STOCK : m_iKind == 2 ? SCREEN_FUTURES_TICK_KIND_2 : 425);
        case KEY_CTRL | 'B':
            vBackFill(true);
            // The automatic request is put off by a full interval, so it does not follow right
            // behind the one made by hand.
            m_dwBackFill = N_Platform::dwGetTickCount() + kBackFillMs;
            k = 0;
            return false;
        case KEY_CLOSING: return bEnd(101);
        case KEY_F1:
        case MOUSE_RBUTTON_DOWN:
            for (;;) {
                // The chosen menu entry comes back as a key code and goes through the virtual
                // bOnKey, so it acts like the pressed key, including the keys an area handles
                // itself. 0 means nothing was chosen.
                const int32_t r = rFutureTickServices().iRunPopMenu(sMenu(), 0);
                if (r == 0) {
                    k = 0;
                    return false;
                }
                k = r;
                return bOnKey(k, iNext, pFrame, iMouseX, iMouseY);
            }
        // Tested from the inside out: hot area 0 of the logo acts as F1, then the frame is asked.
        // A positive hit is the next screen code and 0 acts as Ctrl+N; a miss, or no frame at all,
        // ends with 172 as F8 does.
        case MOUSE_LBUTTON_DBLCLK: {
            if (N_Frame::iFindHotArea(m_tLogo.mAreas, iMouseX, iMouseY) == 0) {
                k = KEY_F1;
                return bOnKey(k, iNext, pFrame, iMouseX, iMouseY);
            }
            const int h = pFrame ? pFrame->iHitTest(iMouseX, iMouseY) : -1;
            if (h > 0) return bEnd(h);
            if (h == 0) {
                k = KEY_CTRL | 'N';
                return bOnKey(k, iNext, pFrame, iMouseX, iMouseY);
            }
            return bEnd(172);
        }
        default: return false;
        }
    }
    // Keys for the list screen itself; the key stays for the host.
    void vListKey(int32_t k) {
        if (!m_pList) return;
        m_pList->iOnKey(k);
        vDrawStatus();
    }

    // 1 is the tick list, 2 the strip list and 3 the detail list, as in pMakeFutureTickList.
    int m_iKind;
    std::unique_ptr<N_Frame::C_ListScreen> m_pList;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarquee = false;
    bool m_bBoxDue = true;
    N_Frame::T_LogoBox m_tLogo;
    uint32_t m_dwBackFill = 0, m_dwCounter = 0;
    T_StockInfoKeys m_tKey;
};

// ---- the tick list ----------------------------------------------------------------------

class C_FutureTickListArea : public C_ListAreaCommon {
public:
    C_FutureTickListArea() : C_ListAreaCommon(1) {}
    T_FutureListSource& rSource() override { return m_tData.m_tSource; }
    std::string sCaption() const override { return " 分時價位明細表"; }

    // The data is bound first, so a rejected commodity returns before a list is made. The list
    // then opens on its newest tick.
    bool bBind(const T_StockInfoKeys* pKey) override {
        if (!m_tData.bSetCommodity(tBindKey(pKey), m_bMultipleTick != 0)) return false;
        // The list is split into two halves, so the titles are fitted to half the inner width. An
        // area from 0 to 639 with a frame of 2 gives (639 - 4) / 2 = 317 pixels.
        const int w = (m_iRight - m_iLeft - 2 * m_iFrameWidth) / 2;
        m_tTitle.vFit(w, m_iPanelFont > 0 ? m_iPanelFont : iFont());
        m_tTitle.iLoadUsingItem();
        vMakeList(&m_tTitle, &m_tData, false);
        m_pList->m_bTimeLines = m_tData.m_bSeparators;
        if (m_tData.iRowCount() > 0) m_pList->vJumpToRow(m_tData.iRowCount() - 1);
        return true;
    }
    void vDrawStatus() override {
        const int f = iFont();
        // 11 half widths hold the label, which takes 5, and the number padded to 6.
        const int x = m_iRight - 11 * (f / 2);
        vSetFillStyle(1, 0);
        vDrawBar(x, m_iTop, x + 15 * (f / 2) - 1, m_iTop + f - 1);
        vTextOut(x, m_iTop, "總量:", 14);
        // The total volume is read again here, since this method also runs between polls that
        // bring new rows.
        m_tData.m_tSource.vReadStatus(false);
        char sz[32];
        std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(m_tData.m_tSource.m_aiValue[T_FutureListSource::C_VOLUME]));
        vTextOut(x + 5 * (f / 2), m_iTop, sz, 15);
        vDrawDate(m_tData.m_iLastTime);
    }
    // The shared keys come first; those that were dealt with arrive as 0 and end here. In what
    // follows, true means leave the screen with the code in iNext, and k = 0 means the key is used
    // up.
    bool bOnKey(int32_t& k, int32_t& iNext, N_Frame::C_ScreenFrame* pFrame, int x, int y) override {
        if (bCommonKey(k, iNext, pFrame, x, y)) return true;
        switch (k) {
        case 0: return false;
        case KEY_TAB: iNext = 424; return true;
        case KEY_ESC:
        case KEY_SPACE: iNext = 145; return true;
        case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); k = 0; return false;
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_HOME:
        case KEY_END:
        case KEY_SHIFT | KEY_UP:
        // This list has no cursor, so the plain arrows turn pages. The shifted arrows are passed
        // on unchanged.
        case KEY_SHIFT | KEY_DOWN: vListKey(k == KEY_UP ? KEY_PGUP : k == KEY_DOWN ? KEY_PGDN : k); k = 0; return false;
        default: break;
        }
        if (N_Frame::bSwitchLayoutScenario(k)) {
            iNext = 116;
            return true;
        }
        // Other keys are offered to the list but k is kept, so the host can still act on them.
        vListKey(k);
        return false;
    }

    C_FutureTickListTitle m_tTitle;
    C_FutureTickListData m_tData;
};

// ---- the strip list ----------------------------------------------------------------------

class C_FutureTickStripArea : public C_ListAreaCommon {
public:
    C_FutureTickStripArea() : C_ListAreaCommon(2) {}
    T_FutureListSource& rSource() override { return m_tData.m_tSource; }
    std::string sCaption() const override { return sStripCaption(m_tData.m_iPeriod); }

    bool bBind(const T_StockInfoKeys* pKey) override {
        // Set before bSetCommodity, which already sums the bars with this period.
        m_tData.m_iPeriod = iStripPeriodOf(m_iMergeTime);
        if (!m_tData.bSetCommodity(tBindKey(pKey), m_bMultipleTick != 0)) return false;
        m_tTitle.iLoadUsingItem();
        vMakeList(&m_tTitle, &m_tData, true);
        const int n = m_tData.iRowCount();
        // Goes back to the bar of the saved cursor. A negative cursor, or one past the end because
        // there are now fewer bars, selects the newest bar.
        if (n > 0) m_pList->vJumpToRow(m_iScreenCursor < 0 || m_iScreenCursor >= n ? n - 1 : m_iScreenCursor);
        return true;
    }
    // Changes the period and keeps it in m_iMergeTime too, but does not rebuild. The forced flag
    // makes the next poll sum the bars again, so until then they still follow the old period.
    void vSetPeriod(int32_t p) {
        m_tData.m_iPeriod = iStripPeriodOf(p);
        m_iMergeTime = m_tData.m_iPeriod;
        m_tData.m_bForced = true;
    }
    // Without a cursor the last bar is taken, which gives -1 when there are no bars;
    // iCursorBarTime turns that into time 0.
    int iCursorRow() const {
        int r = 0;
        return m_pList && const_cast<N_Frame::C_ListScreen&>(*m_pList).bGetCursorRow(r) ? r : static_cast<int>(m_tData.m_vBars.size()) - 1;
    }
    int32_t iCursorBarTime() const {
        const int r = iCursorRow();
        return r >= 0 && r < static_cast<int>(m_tData.m_vBars.size()) ? m_tData.m_vBars[static_cast<size_t>(r)].iTime : 0;
    }
    void vDrawStatus() override {
        vDrawPages("%03d/%03d");
        vDrawDate(iCursorBarTime());
    }
    int32_t iSavedMergeTime() const override { return m_tData.m_iPeriod; }
    int32_t iSavedCursor() const override { return iCursorRow(); }
    int32_t iSavedCursorTime() const override { return iCursorBarTime(); }
    int iSavedChartToStrip() const override { return m_bChartToStrip; }

    void vChooseInterval() {
        N_GUI::T_HelpEntry a[8];
        for (int i = 0; i < 8; ++i) {
            a[i].iKey = i + 1;
            std::snprintf(a[i].szText, sizeof a[i].szText, "%s", kaszStripPeriodTexts[i]);
            // The result is the period in seconds, so the answer of the window can be used without
            // mapping it back to an index.
            a[i].iResult = kaiStripPeriods[i];
            a[i].iValue = kaiStripPeriods[i];
        }
        N_GUI::C_HelpWindow w(a, 8);
        const int32_t r = w.iRun();
        // Besides the two tests for no choice, a number that is not a listed period is refused;
        // otherwise vSetPeriod would turn it into 60 without notice.
        if (r == 0xFC18 || r <= 0 || iStripPeriodOf(r) != r) return;
        vSetPeriod(r);
        // The caption changes at once, while the rows follow with the next poll.
        vDrawCaption();
    }
    bool bOnKey(int32_t& k, int32_t& iNext, N_Frame::C_ScreenFrame* pFrame, int x, int y) override {
        if (bCommonKey(k, iNext, pFrame, x, y)) return true;
        switch (k) {
        case 0: return false;
        // m_bChartToStrip records how the strip list was left: 0 on the way to the tick list, 1 on
        // the way to 145. The host can read it through iSavedChartToStrip.
        case KEY_TAB: m_bChartToStrip = 0; iNext = 423; return true;
        case KEY_ENTER: iNext = 425; return true;
        case KEY_ESC:
        case KEY_SPACE: m_bChartToStrip = 1; iNext = 145; return true;
        case KEY_F10: vChooseInterval(); k = 0; return false;
        case KEY_PGUP:
        case KEY_PGDN:
        // The strip list is made with a cursor, so the arrows reach it as they are and are not
        // turned into page keys.
        case KEY_UP:
        case KEY_DOWN:
        case KEY_HOME:
        case KEY_END: vListKey(k); k = 0; return false;
        default: break;
        }
        vListKey(k);
        return false;
    }

    C_FutureTickStripTitle m_tTitle;
    C_FutureTickStripData m_tData;
    int m_bChartToStrip = 1;
};

// ---- the detail list ----------------------------------------------------------------------

class C_FutureTickDetailArea : public C_ListAreaCommon {
public:
    C_FutureTickDetailArea() : C_ListAreaCommon(3) {}
    T_FutureListSource& rSource() override { return m_tData.m_tSource; }
    std::string sCaption() const override { return "單分鐘分時明細"; }
    // The name is drawn as plain text whatever its length, and the caption starts at 7 font widths
    // instead of 9.
    bool bNameInMarquee() const override { return false; }
    int iCaptionX() const override { return m_iLeft + 7 * iFont(); }

    bool bBind(const T_StockInfoKeys* pKey) override {
        // Must come before bSetCommodity, which loads the ticks of the minute held here.
        m_tData.m_iMinute = m_lCursorTickTime;
        const T_StockInfoKeys k = tBindKey(pKey);
        if (!m_tData.bSetCommodity(k, m_bMultipleTick != 0)) return false;
        m_tStrip.m_iPeriod = iStripPeriodOf(m_iMergeTime);
        // The strip data is not shown in this area. It is bound to the same commodity and period
        // so that iSavedCursor can translate the selected minute into a bar index.
        m_tStrip.bSetCommodity(k, m_bMultipleTick != 0);
        m_tTitle.iLoadUsingItem();
        vMakeList(&m_tTitle, &m_tData, false);
        return true;
    }
    void vDrawStatus() override {
        vDrawPages("%02d/%02d");
        vDrawDate(m_tData.m_iShownTime);
    }
    int32_t iSavedMergeTime() const override { return m_tStrip.m_iPeriod; }
    // Clears and sums the bars afresh, since nothing polls m_tStrip while this area is open, then
    // looks up the bar of the selected time. -1 says that no minute is selected. The cast is
    // needed because summing changes the bars inside a const method.
    int32_t iSavedCursor() const override {
        if (m_tData.m_iMinute <= 0) return -1;
        C_FutureTickStripData& s = const_cast<C_FutureTickStripData&>(m_tStrip);
        s.m_vBars.clear();
        s.bAggregate(0);
        return s.iFindBar(m_tData.m_iMinute);
    }
    int32_t iSavedCursorTime() const override { return m_tData.m_iMinute; }

    bool bOnKey(int32_t& k, int32_t& iNext, N_Frame::C_ScreenFrame* pFrame, int x, int y) override {
        if (bCommonKey(k, iNext, pFrame, x, y)) return true;
        switch (k) {
        case 0: return false;
        case KEY_ESC:
        case KEY_SPACE: iNext = 424; return true;
        case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); k = 0; return false;
        case KEY_SHIFT | KEY_F11: {
            const std::string s = m_tData.m_tSource.m_pCommodity ? m_tData.m_tSource.m_pCommodity->sGetCode() : "";
            N_Frame::vOpenWebPage("基本分析", s.c_str());
            k = 0;
            return false;
        }
        case KEY_PGUP:
        case KEY_PGDN:
            // The new minute's list opens on its first page.
            if (m_tData.iStepMinute(k == KEY_PGDN ? 1 : -1) && m_pList->iOnKey(0) == 2) {
                m_pList->vJumpToRow(0);
                m_pList->vDraw();
            }
            vDrawStatus();
            k = 0;
            return false;
        case KEY_UP:
        // The page keys change the minute here, so the arrows take over paging within it.
        case KEY_DOWN: vListKey(k == KEY_UP ? KEY_PGUP : KEY_PGDN); k = 0; return false;
        default: break;
        }
        vListKey(k);
        return false;
    }

    C_FutureTickDetailTitle m_tTitle;
    C_FutureTickDetailData m_tData;
    C_FutureTickStripData m_tStrip;
};

}  // namespace

// The area comes back unbound: bBind has to succeed before it has a commodity and a list to draw.
// Kinds other than 1 to 3 give a null pointer, which the caller must check.
std::unique_ptr<C_FutureTickListArea_Base> pMakeFutureTickList(int iKind) {
    switch (iKind) {
    case 1: return std::make_unique<C_FutureTickListArea>();
    case 2: return std::make_unique<C_FutureTickStripArea>();
    case 3: return std::make_unique<C_FutureTickDetailArea>();
    default: return nullptr;
    }
}
