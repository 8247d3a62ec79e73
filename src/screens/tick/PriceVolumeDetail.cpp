/*
 * Shows the ticks of one stock as a paged two-column table, either trades with prices and volume
 * or, with m_bLending set, lending balances with their changes. An entry function at the end binds
 * the tick source, builds the screen, and runs bInit and then iRun. After the static drawing, iRun
 * loops over notices, the idle work that polls and redraws rows, and one key at a time, until some
 * step yields a screen code of 0 or more. Paging and polling share m_iPageFirst, m_iLast and
 * m_bFollow, which decide whether new ticks move the page. Returning the screen's own code is how
 * a change of stock, layout or data gets a fresh screen.
 */
#include "screens/tick/PriceVolumeDetail.h"

#include "decode/CurStatus.h"
#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/QuoteCellPainter.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using NTick::NKernel::T_ONETICK;

namespace {

// In the unit of dwGetTickCount; vIdle adds it to the current reading to get the time of the next
// back-fill.
constexpr uint32_t kPriceVolumeDetailBackFillPeriod = 59400;

// Each kernel name maps to the code of the screen asking, so iRun can compare the answer with
// m_iOwn. The warrant kernel concerns the trade table only.
const std::vector<T_ReloadAction>& rReloadActions(bool bLending) {
    // The OTC kernel names itself "台灣上櫃"; both forms rebuild.
    static const std::vector<T_ReloadAction> v = {
        {"台灣櫃檯", 146}, {"台灣上市", 146}, {"台灣權證", 146}, {"台灣上櫃", 146}};
    static const std::vector<T_ReloadAction> vLending = {{"台灣櫃檯", 165}, {"台灣上市", 165}, {"台灣上櫃", 165}};
    return bLending ? vLending : v;
}

// A change column: "+m" or "m", right-aligned in seven, red up and cyan down.
void vDrawChange(int x, int y, int32_t m) {
    // For example 25 becomes "+25" in red and -3 becomes "-3" in cyan. Seven is a minimum width: a
    // longer number is not cut and runs further right.
    char sz[24];
    std::snprintf(sz, sizeof sz, m >= 1 ? "+%ld" : "%ld", static_cast<long>(m));
    char szRight[24];
    std::snprintf(szRight, sizeof szRight, "%7s", sz);
    vTextOut(x, y, szRight, m > 0 ? 12 : 11);
}

void vPriceVolumeDetailClearArea(int x1, int y1, int x2, int y2) {
    // An inverted rectangle draws nothing. This happens when the layout leaves no rows, as
    // m_iLastRowY is then one less than m_iFirstRowY.
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

// Tests the trade, not the time: the price must be above zero, while a volume of zero still
// passes.
bool bValidTime(const T_ONETICK& t) { return t.lDeal > 0 && t.lVolume >= 0; }


}  // namespace

int iTimeSharingFrameMode(uint8_t b) {
    static constexpr int kModes[4] = {5, 3, 1, 4};
    return N_Frame::iFrameModeOfCode(b, kModes);
}

uint8_t byNextTimeSharingLayout(uint8_t b) { return N_Frame::byNextFrameCode(b); }

// A 16-bit word ends at 65535, which is 18:12:15, so evening times are kept 18 hours lower. 3600
// is shown as 68400, or 19:00:00; 21600 stays 06:00:00; the largest result is 86399, or 23:59:59.
int32_t C_PriceVolumeDetailScreen::iShownSeconds(uint16_t w) { return w < 21600 ? w + 64800 : w; }

C_PriceVolumeDetailScreen::C_PriceVolumeDetailScreen(C_SHUTTLE* pShuttle, bool bLending)
    : m_pShuttle(pShuttle),
      m_bLending(bLending),
      m_iOwn(bLending ? 165 : 146),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()) {
    m_pApp->vAddControl(m_pMarquee.get());
    // The stock is copied once here. A later change in the shuttle reaches the table only through
    // a new screen object.
    if (pShuttle) m_tStock = pShuttle->m_CurStock;
    // The first back-fill goes out on the first pass.
    m_dwBackFillLast = m_dwBackFillNext = N_Platform::dwGetTickCount();
}

// The application holds the marquee by raw pointer, and m_pMarquee, declared after m_pApp, is
// destroyed before it. Removing the control first keeps that pointer from dangling.
C_PriceVolumeDetailScreen::~C_PriceVolumeDetailScreen() {
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
}

bool C_PriceVolumeDetailScreen::bInit() {
    uint8_t b = kDefaultLayout;
    // When the layout byte can't be read, the default is used and also written, so the next start
    // finds a file.
    if (!bReadTaskFileBlock(pszStateFile(), &b, 1)) {
        b = kDefaultLayout;
        vWriteTaskFileBlock(pszStateFile(), &b, 1);
    }
    // m_byLayoutRead keeps the value as loaded; the entry functions compare it with m_byLayout and
    // write the file only after a change.
    m_byLayout = m_byLayoutRead = b;
    m_sName = rStockTickServices().sName(m_tStock);
    vLayout();
    return true;
}

// Computes all positions from the font size and the frame. With a font of 16, a frame top of 532
// and a width of 800: m_iBottom is 530, m_iRows is 500 / 20 - 1 = 24, the first row is at 48, the
// last row ends at 527, the table ends at 529 and m_iLeft is 149.
void C_PriceVolumeDetailScreen::vLayout() {
    const int iMode = iTimeSharingFrameMode(m_byLayout);
    // The mode has to be set before the frame's own layout, and m_iFrameTop is read after it.
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iF = fs;
    m_iH = fs / 2;
    const int h = m_iH;
    m_iBottom = m_pFrame->m_iFrameTop - 1 - 1;
    // Each row takes the font height plus 4 pixels; the row subtracted at the end is the header
    // band.
    m_iRows = (m_iBottom - 3 * h - 6) / (fs + 4) - 1;
    m_iTop = 3 * h;
    m_iTableBottom = (fs + 4) * (m_iRows + 1) + 6 + m_iTop - 1;
    m_iFirstRowY = fs + m_iTop + 8;
    m_iLastRowY = (fs + 4) * m_iRows + m_iFirstRowY - 1;
    // Centres two columns of 31 half-width cells, plus 6 pixels for the border and divider lines.
    m_iLeft = (iGetScreenWidth() - 62 * h - 6) / 2;
}

// Wipes the whole screen, so everything is drawn again, ending with a forced row update that fills
// the table even when no new tick has arrived.
void C_PriceVolumeDetailScreen::vDrawStatic() {
    const int fs = m_iF, h = m_iH, W = iGetScreenWidth(), L = m_iLeft;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W, iGetScreenHeight() - 1);
    vTextOut(W / 2, 0, m_bLending ? "借 券 可 賣 明 細 表" : "分 時 價 量 明 細 表", 15);
    // The areas kept in m_tLogo are tested later, when iOnViewKey handles a double click.
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    // The name, or the marquee when it would run into the title.
    m_bMarquee = false;
    // The width is estimated as half a font width per byte of the name. With a font of 16 and a
    // screen width of 800 the limit is 387, so 40 bytes (384) are drawn as plain text and 41 bytes
    // (392) go to the marquee.
    if (4 * fs + static_cast<int>(m_sName.size()) * h > (W - 1) / 2 - (3 * h) / 2) {
        m_pMarquee->vSetRect(4 * fs, 0, 4 * fs, fs);
        m_pMarquee->vSetColors(14, COLOR_KIND_INDEX, 0, COLOR_KIND_INDEX);
        m_pMarquee->vSetFontSize(fs);
        m_pMarquee->vSetText(m_sName);
        m_pMarquee->vDraw();
        // iRun runs the application's timers only while this is set.
        m_bMarquee = true;
    } else {
        vTextOut(4 * fs, 0, m_sName, 14);
    }
    // The header band, the table lines (two pixels) and the headers.
    N_Frame::vDrawBoxWithFill(L + 2, m_iTop + 2, L + 62 * h + 3, m_iTop + fs + 5, 8, N_Frame::iGetBoxPattern() != 1);
    vSetColor(11);
    for (int d = 0; d < 2; ++d) {
        vDrawRectangle(L + d, m_iTop + d, L + 62 * h + 5 - d, m_iTableBottom - d);
        vDrawLine(L, m_iTop + fs + 6 + d, L + 62 * h + 5, m_iTop + fs + 6 + d);
        // The divider covers offsets 2 and 3 past the left column, which is why xColumn starts the
        // right column at offset 4.
        vDrawLine(L + 31 * h + 2 + d, m_iTop, L + 31 * h + 2 + d, m_iTableBottom);
    }
    const char* pszHeader = m_bLending ? " 時  間  借券可賣  增 減 增減累" : " 時  間  買進 賣出  價      量";
    vTextOut(L + 2, m_iTop + 4, pszHeader, 15);
    vTextOut(L + 31 * h + 1, m_iTop + 4, pszHeader, 15);
    m_pFrame->bUpdate(1);
    rStockTickServices().vMarkTickReload();
    vUpdateRows(true);
}

// Say the list holds 500 with time 0, then 480 and 510 with later times. The second row shows -20
// and -20, the third +30 and +10: first against the row before, then against m_iOpeningBalance.
void C_PriceVolumeDetailScreen::vDrawLendingRow(int x, int y, int32_t i) {
    const int fs = m_iF, h = m_iH;
    I_StockTickServices& svc = rStockTickServices();
    const I_StockTickServices::T_LendingTick t = svc.tLendingTick(i);
    // The first row has no predecessor and is compared with 0.
    const int32_t iBefore = i >= 1 ? svc.tLendingTick(i - 1).iBalance : 0;
    vPriceVolumeDetailClearArea(x, y, x + 31 * h - 1, y + fs + 3);
    const int yt = y + 2;
    char sz[32];
    if (t.iTime > 0 && t.iBalance >= 0) {
        std::snprintf(sz, sizeof sz, "%02ld:%02ld:%02ld", static_cast<long>(t.iTime / 3600),
                      static_cast<long>(t.iTime / 60 % 60), static_cast<long>(t.iTime % 60));
        vTextOut(x, yt, sz, 14);
    } else {
        vTextOut(x, yt, "盤    前", 14);
        // Drawing such a row also moves the base of the cumulative column, so rows have to be
        // drawn in ascending order.
        m_iOpeningBalance = t.iBalance;
    }
    std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(t.iBalance));
    vTextOut(x + 9 * h, yt, sz, 15);
    if (t.iTime == 0) return;
    // An unchanged balance leaves its column blank; the clearing above has already removed any
    // older text.
    if (t.iBalance != iBefore) vDrawChange(x + 17 * h, yt, t.iBalance - iBefore);
    if (t.iBalance != m_iOpeningBalance) vDrawChange(x + 24 * h, yt, t.iBalance - m_iOpeningBalance);
}

void C_PriceVolumeDetailScreen::vDrawRow(int x, int y, int32_t i) {
    if (m_bLending) {
        vDrawLendingRow(x, y, i);
        return;
    }
    const int fs = m_iF, h = m_iH;
    const T_ONETICK t = rStockTickServices().tTick(i);
    vPriceVolumeDetailClearArea(x, y, x + 31 * h - 1, y + fs + 3);
    const int yt = y + 2;
    const bool bValid = bValidTime(t);
    const int32_t iShown = iShownSeconds(t.wTime);
    char sz[32] = "00:00:00";
    if (bValid && iShown > 0)
        std::snprintf(sz, sizeof sz, "%02ld:%02ld:%02ld", static_cast<long>(iShown / 3600),
                      static_cast<long>(iShown / 60 % 60), static_cast<long>(iShown % 60));
    vTextOut(x, yt, sz, 14);
    // Bid and ask give way to dashes from 14:00:00 on, by the shown time. Words below 21600 are
    // shown as 18:00 or later, so they get dashes too; 48600, or 13:30:00, still shows prices.
    const bool bDashes = !bValid || iShown / 3600 >= 14;
    // A price of 999999 stands for a market-price order and is written as text, in red on the bid
    // side and cyan on the ask side.
    auto vSide = [&](int xc, int32_t p, int iMarket) {
        if (bDashes) vTextOut(xc, yt, "----", 15);
        else if (p == 999999) vTextOut(xc, yt, "市價", static_cast<uint32_t>(iMarket));
        else N_GUI::vDrawPriceCell(xc, yt, p, m_tStock, -1);
    };
    vSide(x + 9 * h, t.lBid, 12);
    vSide(x + 14 * h, t.lAsk, 11);
    N_GUI::vDrawPriceCell(x + 19 * h, yt, t.lDeal, m_tStock, -1);
    // A negative volume leaves the column blank. Otherwise the colour tells the side of the trade:
    // red for an outer trade, cyan for the rest. The reference price passed on is 0 when the stock
    // has no record.
    if (t.lVolume >= 0) {
        const T_CUR_STATUS* r = rStockTickServices().pOldCurRecord(m_tStock);
        const bool bOuter = C_StockTickScreen::bIsOuterTrade(t.lBid, t.lAsk, t.lDeal, r ? r->lRefPrice : 0);
        std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(t.lVolume));
        vTextOut(x + 24 * h, yt, sz, bOuter ? 12 : 11);
    }
}

void C_PriceVolumeDetailScreen::vDrawTotal() {
    const int fs = m_iF, W = iGetScreenWidth();
    vTextOut(W - 6 * fs, 0, "總量:", 14);
    // The label takes two full-width characters and a half-width colon, two and a half font
    // widths; the box after it holds the six digits and wipes the previous total.
    const int x = W - 6 * fs + 5 * fs / 2;
    N_Frame::vFillBox(x, 0, x + 3 * fs - 1, fs - 1, 0);
    const T_CUR_STATUS* r = rStockTickServices().pOldCurRecord(m_tStock);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(r ? r->lTotalVolume : 0));
    vTextOut(x, 0, sz, 15);
}

// Fills the left column from top to bottom, then the right. With 24 rows, k = 30 lands in the
// right column at row 6. Each row clears its own background, so bClear matters when the new page
// may have fewer ticks than the old one.
void C_PriceVolumeDetailScreen::vRedrawPage(bool bClear) {
    const int h = m_iH;
    if (bClear) {
        vPriceVolumeDetailClearArea(m_iLeft + 2, m_iFirstRowY, m_iLeft + 31 * h + 1, m_iLastRowY);
        vPriceVolumeDetailClearArea(m_iLeft + 31 * h + 4, m_iFirstRowY, m_iLeft + 62 * h + 3, m_iLastRowY);
    }
    if (m_iRows <= 0) return;
    for (int32_t k = 0; k < 2 * m_iRows && m_iPageFirst + k <= m_iLast; ++k)
        vDrawRow(xColumn(k < m_iRows ? 0 : 1), m_iFirstRowY + (k % m_iRows) * (m_iF + 4), m_iPageFirst + k);
}

// Brings the table up to date with the tick source. The poll runs even when bForce is set; bForce
// only keeps an unchanged result from ending the update.
void C_PriceVolumeDetailScreen::vUpdateRows(bool bForce) {
    I_StockTickServices& svc = rStockTickServices();
    const bool bChanged = m_bLending ? svc.bPollLendingTicks() : svc.bPollTicks();
    if (!bChanged && !bForce) return;
    int32_t iNewest = 0;
    if (m_bLending) {
        // The opening balance: the last tick before the open (kept when the first one has a time).
        const int32_t n = svc.iLendingTickCount();
        if (n <= 0) m_iOpeningBalance = 0;
        for (int32_t i = 0; i < n; ++i) {
            const I_StockTickServices::T_LendingTick t = svc.tLendingTick(i);
            if (t.iTime != 0) break;
            m_iOpeningBalance = t.iBalance;
        }
        iNewest = n - 1;
        // Logged only when the number of ticks differs from the last update, which keeps repeated
        // polls out of the log.
        if (iNewest != m_iLast)
            iBugOut(0, "[借券分時明細表] %s 筆數[%d] 餘額[%d]", svc.sCode(m_tStock).c_str(), n,
                    n > 0 ? svc.tLendingTick(n - 1).iBalance : 0);
    } else {
        iNewest = svc.iTickCount() - 1;
        vDrawTotal();
    }
    // Without rows there is no page size to divide by below. The flags are still cleared, so the
    // same change is not reported as pending.
    if (m_iRows <= 0) {
        svc.vClearTickFlags();
        return;
    }
    const int32_t iPage = 2 * m_iRows;
    // The same number of ticks can still carry changed contents, so the visible rows are drawn
    // over in place.
    if (iNewest == m_iLast) {
        vRedrawPage(false);
    } else {
        m_iLast = iNewest;
        // The first tick of the page holding the newest one: with 48 ticks a page, 100 gives 100 -
        // 4 = 96. An empty list gives page 0.
        const int32_t p = iNewest < 0 ? 0 : iNewest - iNewest % iPage;
        if (m_iPageFirst == p) {
            // New rows appear in place.
            m_bFollow = true;
            vRedrawPage(false);
        } else if (m_bFollow || bForce) {
            // Reached when the newest tick has moved to another page, for instance from 95 to 96.
            // A user who paged back has m_bFollow off, so the page stays put and only m_iLast
            // advances.
            m_iPageFirst = p;
            vRedrawPage(true);
        }
    }
    svc.vClearTickFlags();
}

// Moves by whole pages, keeping m_iPageFirst a multiple of the page size. A key that would not
// move the page returns before the redraw.
void C_PriceVolumeDetailScreen::vOnPageKey(int32_t k) {
    if (m_iRows <= 0) return;
    const int32_t iPage = 2 * m_iRows;
    switch (k) {
    case KEY_PGUP:
    case KEY_LEFT:
    case KEY_UP:
    case MOUSE_WHEEL_UP:
        if (m_iPageFirst < 1) return;
        m_iPageFirst = std::max(0, m_iPageFirst - iPage);
        m_bFollow = false;
        break;
    case KEY_PGDN:
    case KEY_RIGHT:
    case KEY_DOWN:
    case MOUSE_WHEEL_DOWN:
        // Stops when the next page would hold no tick: with first 48, page size 48 and last 95, 96
        // is past the end.
        if (m_iPageFirst + iPage > m_iLast) return;
        m_iPageFirst += iPage;
        // Following stays off even on arrival at the last page; vUpdateRows turns it on again once
        // a new tick lands on the page shown.
        m_bFollow = false;
        break;
    case KEY_END: {
        const int32_t a = m_iLast < 0 ? 0 : m_iLast - m_iLast % iPage;
        if (m_iPageFirst >= a) return;
        m_iPageFirst = a;
        // The End key resumes following at once, without waiting for a new tick.
        m_bFollow = true;
        break;
    }
    case KEY_HOME:
        if (m_iPageFirst <= 0) return;
        m_iPageFirst = 0;
        m_bFollow = false;
        break;
    default: return;
    }
    vRedrawPage(true);
}

void C_PriceVolumeDetailScreen::vIdle() {
    m_pFrame->bUpdate(0);
    // The title box is drawn once, on the first idle pass.
    if (m_bTitlePending) {
        vDrawStockTitleBox(m_tStock);
        m_bTitlePending = false;
    }
    vUpdateRows(false);
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bStockTickDue(dwNow, m_dwBackFillNext)) {
        if (m_bLending) rStockTickServices().vBackFillLending(m_tStock);
        else rStockTickServices().vBackFillStock(m_tStock, true);
        m_dwBackFillLast = dwNow;
        // Counted from now rather than from the missed due time, so a long pause does not cause
        // several requests in a row.
        m_dwBackFillNext = dwNow + kPriceVolumeDetailBackFillPeriod;
    }
}

namespace {

// One list, then the layout-scenario submenu (146 and 165 alike).
const N_Frame::T_HelpMenuRow kMenu[] = {
    {"ESC", nullptr, "返回"},
    {"F2", nullptr, "大盤走勢"},
    {"F3", "F3/F4", "報價畫面"},
    {"F5", nullptr, "九/十九大類股走勢"},
    {"F6", nullptr, "大盤分時明細"},
    {"F7", nullptr, "潮汐分析圖"},
    {"F8", nullptr, "日線技術分析"},
    {"F9", nullptr, "分線技術分析"},
    {"C_F5", nullptr, "分價分量表"},
    {"C_N", nullptr, "即時新聞"},
    {"F11", nullptr, "基本面分析"},
    {"S_F11", nullptr, "進階基本分析"},
    {"C_I", nullptr, "產業總覽"},
    {"A_F11", nullptr, "個股新聞查詢"},
    {"PGUP", nullptr, "前一頁"},
    {"PGDN", nullptr, "後一頁"},
    {"?", nullptr, "查詢個股"},
    {"C_B", nullptr, "即時資料補送"},
    {"L", nullptr, "指數及新聞列切換"},
    {"DEL", nullptr, "自動翻頁開關"},
    {"S_DEL", nullptr, "翻頁時間設定"},
    N_Frame::kHelpLayoutMenu,
};

}  // namespace

std::string C_PriceVolumeDetailScreen::sMenuText() const {
    // No linkage item in this menu: the group does not matter.
    return sTickScreenMenu(kMenu, 0);
}

// The layout, the pages, the menu and the mouse on the frame.
int32_t C_PriceVolumeDetailScreen::iOnViewKey(int32_t k) {
    I_StockTickServices& svc = rStockTickServices();
    switch (k) {
    // No key waiting counts as handled, so the other key groups are not tried.
    case 0: return -1;
    case 'L':
        m_byLayout = byNextTimeSharingLayout(m_byLayout);
        // Leaving with the own code lets the entry function save the new byte, which bInit then
        // reads when the screen is opened again.
        return m_iOwn;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN:
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN: vOnPageKey(k); return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        const int32_t c = svc.iRunPopMenu(sMenuText(), 0);
        // The chosen menu item is queued as a key and takes the normal path through iOnKey on a
        // later pass.
        if (c != 0) bPostKey(c, 0);
        return -1;
    }
    case KEY_REDRAW: return m_iOwn;
    // A positive hit on the frame is itself the next screen code. Otherwise logo area 0 opens the
    // menu, a frame hit of 0 acts as key 590, and anywhere else acts as F8, the day chart.
    case MOUSE_LBUTTON_DBLCLK: {
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (r > 0) return r;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iOnKey(KEY_F1);
        return iOnKey(r == 0 ? 590 : KEY_F8);
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen or stock.
int32_t C_PriceVolumeDetailScreen::iOnScreenKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    I_StockTickServices& svc = rStockTickServices();
    switch (k) {
    case KEY_ESC:
    case KEY_SPACE: return SCREEN_STOCK_TICK;
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (!n || !svc.bChooseOneStock(t)) return -1;
        // The new stock is set in the shuttle, then the own code is returned, because the tick
        // list and m_tStock still belong to the old stock.
        n->iSetCurStockKey(t);
        return m_iOwn;
    }
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F3: return iSelfSelectQuoteScreen();  // F3
    case KEY_F4: {
        C_ReadWrite_SCREEN rw;
        rw.bSetQuoType(1);
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8: return SCREEN_DAY_CHART;
    case KEY_F9: return SCREEN_MINUTE_CHART;
    case KEY_F11: {  // F11
        N_Frame::bRunStockDocViewer(0);
        if (n) {
            // After the viewer closes, control goes back to the shuttle's screen code if it is in
            // this list; with another code, such as 146, this table is opened again.
            const int32_t s = n->m_iScreenCode;
            for (int32_t c : {101, 116, 142, 144, 147, 148, 150, 172, 173})
                if (s == c) return s;
        }
        return m_iOwn;
    }
    case KEY_SHIFT | KEY_F7:
    case KEY_CTRL | KEY_F7: {  // S_F7, C_F7
        const int32_t r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
        // A result of 1 reopens this table; any other is passed on, and a negative one means stay.
        return r == 1 ? m_iOwn : r;
    }
    case KEY_CTRL | KEY_F5: return SCREEN_PRICE_VOLUME_TABLE;
    case KEY_ALT | KEY_F7: return SCREEN_INTERNATIONAL_INDICES;
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    return kKeyNotTaken;
}

// The trade reports, the boards, the web pages, the back-fill, the news, the layouts.
int32_t C_PriceVolumeDetailScreen::iOnServiceKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    I_StockTickServices& svc = rStockTickServices();
    switch (k) {
    case 'T':
    case KEY_F12:
        // Both settings must be on. Otherwise the key is still consumed, and the screen stays; the
        // two cases below work the same way.
        return g_tConfig.bUsedDeal && g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    case KEY_CTRL | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;   // C_F12
    case KEY_ALT | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;  // A_F12
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2: {  // S_F1, S_F2: the exchange's announcements, bounded by the board's size
        const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case KEY_SHIFT | KEY_F11: {  // S_F11
        char sz[24] = {};
        // The code is cut to 16 characters, leaving room in the 24 bytes for bMakeDisplayCode to
        // rewrite it in place for kind 2.
        std::snprintf(sz, sizeof sz, "%.16s", svc.sCode(m_tStock).c_str());
        if (m_tStock.iGetKind() == 2) bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz));
        N_Quote::rQuoteBlockServices().vOpenBasicAnalysis(sz);
        return m_iOwn;
    }
    // A manual request leaves m_dwBackFillNext alone, so the periodic back-fill keeps its own
    // schedule.
    case KEY_CTRL | 'B':  // C_B
        if (m_bLending) svc.vRequestAllLending(m_tStock);
        else svc.vBackFillStock(m_tStock, true);
        return -1;
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return m_iOwn;
    case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return m_iOwn;  // C_N
    case KEY_ALT | KEY_F11: {  // A_F11
        if (!n) return -1;
        const int32_t r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
        if (r == 116) {
            // The switch is raised before leaving, so it is already set when the reload code
            // reaches the caller.
            N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
            return SCREEN_LAYOUT_RELOAD;
        }
        return r == 101 ? SCREEN_START : m_iOwn;
    }
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// Asks the view, screen and service groups in turn. A result of -1 means handled and stay, which
// ends the search; only kKeyNotTaken passes the key on, finally to the number entry and the layout
// scenarios.
int32_t C_PriceVolumeDetailScreen::iOnKey(int32_t k) {
    for (const auto pfn : {&C_PriceVolumeDetailScreen::iOnViewKey, &C_PriceVolumeDetailScreen::iOnScreenKey, &C_PriceVolumeDetailScreen::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    C_SHUTTLE* n = m_pShuttle;
    // The key that opens the entry box is handed to it as its first character.
    if (k == '.' || (k >= '0' && k <= '9')) {
        if (!n) return -1;
        // The entry named for this table: a typed stock opens its own table
        // (146), an international symbol its detail grid (493).
        C_ShuttleKeyinNavigator nav(*n);
        int r;
        {
            N_Frame::C_KeyinID box;
            r = box.iKeyInText(k, nav, T_StockInfoKeys(), "Tick分時明細");
        }
        return r > 0 ? r : -1;
    }
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    return -1;
}

int32_t C_PriceVolumeDetailScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    N_Frame::vScreenOpensNotices();
    vDrawStatic();
    for (;;) {
        N_Frame::vNoticeStep();
        std::string sText;
        // A reload of a kernel in the list ends the screen, and the entry function then releases
        // the tick source, so the next opening binds it afresh.
        if (iCheckReloadNotice(reload, rReloadActions(m_bLending), &sText) == m_iOwn) {
            iBugOut(0, m_bLending ? "[%s] 異動 借券分時明細重畫" : "[%s] 異動 分時明細重畫", sText.c_str());
            return m_iOwn;
        }
        if (m_bMarquee) m_pApp->vRunTimers();
        vIdle();
        // A jump the popup window asked for comes before the next key.
        const int32_t iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        if (iJump >= 0) return iJump;
        // The key reader also receives the mouse position members, which iOnKey uses for a double
        // click.
        const int32_t r = iOnKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        if (r >= 0) return r;
    }
}

// The tick list is bound before the screen exists, and a failed bind goes back to the tick screen
// without a stop call.
int32_t iPriceVolumeDetailScreen(C_SHUTTLE* pShuttle) {
    if (!pShuttle || !pShuttle->m_CurStock.bIsValid()) return SCREEN_STOCK_TICK;
    I_StockTickServices& svc = rStockTickServices();
    if (!svc.bBindTickList(pShuttle->m_CurStock)) return SCREEN_STOCK_TICK;
    int32_t r = 145;
    {
        // The inner block destroys the screen before the tick list is stopped; the log line also
        // needs the list while it is still bound.
        C_PriceVolumeDetailScreen s(pShuttle);
        if (s.bInit()) r = s.iRun();
        if (s.m_byLayout != s.m_byLayoutRead) vWriteTaskFileBlock(C_PriceVolumeDetailScreen::kStateFile, &s.m_byLayout, 1);
        iBugOut(0, "[分時明細] %s 筆數[%d] 最後成交[%d]", svc.sCode(s.m_tStock).c_str(), s.m_iLast + 1,
                s.m_iLast >= 0 ? svc.tTick(s.m_iLast).lDeal : 0);
    }
    svc.vStopTickList();
    return r;
}

// Here the bind happens after the screen is built, using its copy of the stock. If it fails, the
// screen is not run and 144 is returned.
int32_t iLendingDetailScreen(C_SHUTTLE* pShuttle) {
    if (!pShuttle || !pShuttle->m_CurStock.bIsValid()) return SCREEN_QUOTE_MAIN;
    I_StockTickServices& svc = rStockTickServices();
    int32_t r = 144;
    iBugOut(0, "[借券分時明細表] in");
    {
        C_PriceVolumeDetailScreen s(pShuttle, true);
        if (!svc.bBindLendingTicks(s.m_tStock)) {
            iBugOut(0, "[借券分時明細表] iInitSSB_List Failed");
        } else {
            // Requests the balances before the first drawing, ahead of the periodic request in
            // vIdle.
            svc.vBackFillLending(s.m_tStock);
            if (s.bInit()) r = s.iRun();
            if (s.m_byLayout != s.m_byLayoutRead)
                vWriteTaskFileBlock(C_PriceVolumeDetailScreen::kLendingStateFile, &s.m_byLayout, 1);
        }
    }
    // Runs after a failed bind as well as after a normal exit.
    svc.vUnbindLendingTicks();
    iBugOut(0, "[借券分時明細表] out");
    return r;
}
