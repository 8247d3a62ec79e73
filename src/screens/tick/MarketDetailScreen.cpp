// The market time-sharing detail screen: state file, layout, the static
// table, the rows, paging, keys, menu, the TV wall and the loop.
#include "screens/tick/MarketDetail.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/HelpMenus.h"
#include "frame/CommonScreenKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Lable.h"
#include "gui/QuoteCellPainter.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/PriceVolumeDetail.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The key handlers return this when the mode, the layout or the statistics scope has changed. It
// is not negative, so iRun leaves its loop with it and iMarketDetailScreen saves the state before
// passing it on.
constexpr int32_t kOwn = 148;
constexpr uint32_t kBackFillPeriod = 59400, kFirstBackFill = 7920;
// Column widths in half-width characters. They add up to 63, and vLayout and vDrawStatic use that
// sum as a literal, so a changed width must be carried into both.
constexpr int kWidths[9] = {5, 8, 9, 8, 8, 8, 6, 6, 5};
constexpr const char* kHeaders[9] = {"時 間", "加權指數", " 成交金額", "買賣筆數", "買賣張數",
                                     "買賣均張", "買賣比",   " 成交 ",    "均 張"};

// Blanks one two-line cell. Box corners are inclusive, hence the -1 on both sides; without it the
// fill would wipe the rules to the right and below.
void vCell(int x, int y, int iWidth, int fs, int h) { N_Frame::vFillBox(x, y, x + iWidth * h - 1, y + 2 * fs - 1, 0); }

// The width is a minimum: shorter numbers are padded on the left, longer ones run past the column
// instead of being cut.
std::string sLong(int32_t v, int iWidth) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%*ld", iWidth, static_cast<long>(v));
    return sz;
}

// Callers test that b is above 0 before they ask for a ratio.
std::string sRatio(int32_t a, int32_t b, int iWidth) {
    char sz[40];
    vFormatHundredths(sz, sizeof sz, llMarketRatioHundredths(a, b), iWidth);
    return sz;
}

}  // namespace

C_MarketDetailScreen::C_MarketDetailScreen(C_SHUTTLE* pShuttle)
    : m_pShuttle(pShuttle),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pTitle(std::make_unique<N_GUI::N_Controls::C_Lable>()) {
    // The application gets a raw pointer to a label this object owns, so the destructor has to
    // take it out again.
    m_pApp->vAddControl(m_pTitle.get());
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillLast = dwNow;
    m_dwBackFillNext = dwNow + kFirstBackFill;
    m_bStocksOnly = bLoadMarketFormat();
    // The TV wall's period in seconds (30 when not above 0), kept in 64-bit milliseconds.
    const int32_t s = g_tConfig.iTvWallRefreshTime > 0 ? g_tConfig.iTvWallRefreshTime : 30;
    // The multiplication is done in 64 bits because a large configured number of seconds would
    // overflow 32 bits once turned into milliseconds.
    m_qwTvWallPeriod = static_cast<uint64_t>(s) * 1000u;
    m_dwTvWallStart = dwNow;
}

C_MarketDetailScreen::~C_MarketDetailScreen() {
    if (m_pApp && m_pTitle) m_pApp->vRemoveControl(m_pTitle.get());
}

// The subtraction stays right when the tick counter wraps: a start of 4294967000 and a present
// value of 704 give 1000 ms elapsed.
bool C_MarketDetailScreen::bTvWallDue(uint32_t dwNow) const {
    // Elapsed time in modular 32 bits against a 64-bit period: never "always due".
    return static_cast<uint64_t>(static_cast<uint32_t>(dwNow - m_dwTvWallStart)) >= m_qwTvWallPeriod;
}

// Prepares everything iRun needs and returns false when there is no source or no room for a single
// row. The order matters: the mode decides the market and the slot kind, and vLayout supplies the
// row count that the row buffer and the page arithmetic depend on.
bool C_MarketDetailScreen::bInit() {
    uint8_t ab[2] = {kDefaultMode, kDefaultLayout};
    if (!bReadTaskFileBlock(kStateFile, ab, 2)) {
        ab[0] = kDefaultMode;
        ab[1] = kDefaultLayout;
        vWriteTaskFileBlock(kStateFile, ab, 2);
    }
    // Two copies are kept: m_abyRead stays as loaded, while m_abyState follows the user's changes.
    // iMarketDetailScreen compares them on the way out to decide whether to write the file.
    std::memcpy(m_abyRead, ab, 2);
    std::memcpy(m_abyState, ab, 2);
    // The signed cast turns a stored byte of 255 into -1, so the range check replaces it with the
    // default mode like any other value outside 0 to 5.
    m_iMode = static_cast<int8_t>(ab[0]);
    if (m_iMode < 0 || m_iMode > 5) m_iMode = kDefaultMode;
    m_iSlotKind = iMarketDetailSlotKind(m_iMode);
    vLayout();
    // The navigator's current commodity becomes the market's index.
    T_CommodityLocator tIndex;
    tIndex.vSetMarketIndex(bMarketDetailOtc(m_iMode) ? 1 : 0);
    if (m_pShuttle) m_pShuttle->iSetCurStockKey(tIndex);
    m_iMarket = tIndex.tKey.wKind() == 1 ? 1 : 0;
    // Modes 4 and 5 fix the code whatever the market; the other modes follow m_iMarket. Mode 5
    // with market 0 therefore still opens M_020300.
    const char* pszCode = m_iMode == 4 || (m_iMode != 5 && m_iMarket == 0) ? "M_010300" : "M_020300";
    m_pSource = rMarketDetailFeed().pOpen(pszCode, m_bStocksOnly);
    // The row count is also the divisor of the page arithmetic below and in vOnPageKey, so zero
    // rows must stop here.
    if (!m_pSource || m_iRows <= 0) return false;
    m_vRows.assign(static_cast<size_t>(m_iRows), T_MarketSlotRow{});
    m_pSource->vBackFill(false);
    const int32_t n = m_pSource->iTickCount();
    vMeasureTickRate();
    if (n > 0) {
        m_bSeenTicks = true;
        // Tick 0 belongs to slot 0, so only n - 1 ticks are spread over later slots. Slot kind 2
        // gives each tick its own slot; the others round up, so 11 ticks at 4 per slot give (10 +
        // 3) / 4 = 3. One tick alone gives 0.
        m_iSlotCount = m_iSlotKind == 2 ? n - 1 : (n - 1 + iTicksPerSlot() - 1) / iTicksPerSlot();
    }
    // The screen opens on the newest page: with 10 rows and slot count 23 this is page 2, whose
    // first slot is 20.
    m_iPage = m_iSlotCount / m_iRows;
    m_tPage.iPageFirst = std::max(0, m_iRows * m_iPage);
    if (m_iSlotCount < m_tPage.iPageFirst) m_tPage.iPageFirst = m_iSlotCount - ((m_iSlotCount + 1) % m_iRows) + 1;
    return true;
}

// Derives all geometry from the font size and the frame. The frame must be laid out first, because
// its top edge limits the height of the table.
void C_MarketDetailScreen::vLayout() {
    static constexpr int kModes[4] = {5, 3, 1, 0};
    const int iMode = N_Frame::iFrameModeOfCode(m_abyState[1], kModes);
    // A layout byte that matches no known frame mode leaves the frame's present mode alone.
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iF = fs;
    m_iH = fs / 2;
    m_iBottom = m_pFrame->m_iFrameTop - 1 - 1;
    m_tPage.iHeaderTop = 2 * fs + 1;
    // A row is two text lines and one rule, 2 * fs + 1 pixels. With fs 16 and the frame top at
    // 700, the bottom is 698 and the header top 33, so 647 / 33 gives 19 rows; the table then ends
    // at 677, above the frame.
    m_iRows = (m_iBottom - m_tPage.iHeaderTop - fs - 2) / (2 * fs + 1);
    m_iTableBottom = fs + m_tPage.iHeaderTop + (2 * fs + 1) * m_iRows + 1;
    // Centres the table. The 10 added pixels are the ten vertical rules around nine columns: a
    // screen 1024 wide with 8-pixel half characters gives a left edge of 255.
    m_iLeft = (iGetScreenWidth() - 63 * m_iH - 10) / 2;
}

// Left pixel of a column's text, one past the rule before it. With 8-pixel half characters column
// 2 starts at m_iLeft + 1 + 41 + 65, that is m_iLeft + 107.
int C_MarketDetailScreen::xColumn(int c) const {
    int x = m_iLeft + 1;
    for (int j = 0; j < c && j < 9; ++j) x += kWidths[j] * m_iH + 1;
    return x;
}

std::string C_MarketDetailScreen::sTitleText() const {
    return std::string(pszMarketDetailModeText(m_iMode)) + "指數及買賣分時明細";
}

// Paints what does not change with the data: background, logo, title, headers and rules. It clears
// the whole screen first, so it has to run before any row is drawn; vDrawRow later clears just the
// cells between the rules.
void C_MarketDetailScreen::vDrawStatic() {
    const int fs = m_iF, h = m_iH, W = iGetScreenWidth(), x0 = m_iLeft, x1 = m_iLeft + 63 * h + 9;
    N_Frame::vFillBox(0, 0, W - 1, iGetScreenHeight() - 1, 0);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vSetLineStyle(0, 0, 1);
    vSetColor(7);
    vDrawRectangle(x0, m_tPage.iHeaderTop, x1, m_iTableBottom);
    const std::string sTitle = sTitleText();
    // bMouseInTitle repeats this rectangle for hover and clicks, so the two must change together.
    m_pTitle->vSetRect(1, fs, fs * 29 / 2, fs);
    m_pTitle->vSetFontSize(fs);
    m_pTitle->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    m_pTitle->vSetText(sTitle);
    m_pTitle->vSetTextColor(m_bTitleHover ? 15 : 7);
    m_pTitle->vDraw();
    N_Frame::vDrawKindMark(fs * (static_cast<int>(sTitle.size()) / 2 + 2), fs - 2, m_bStocksOnly ? 1 : 0);
    const bool bOtc = bMarketDetailOtc(m_iMode);
    for (int c = 0; c < 9; ++c) {
        const int x = xColumn(c);
        // In the OTC modes the index column gets its own heading on a filled background, in place
        // of the one in kHeaders.
        if (c == 1 && bOtc) {
            N_Frame::vFillBox(x, m_tPage.iHeaderTop + 1, x + 2 * fs - 1, m_tPage.iHeaderTop + fs, 1);
            vTextOut(x, m_tPage.iHeaderTop + 1, "櫃檯指數", 14);
        } else {
            vTextOut(x, m_tPage.iHeaderTop + 1, kHeaders[c], 14);
        }
        const int xl = x + kWidths[c] * h;
        vSetColor(7);
        // The last column needs no rule of its own, since the outer rectangle already draws that
        // edge.
        if (c < 8) vDrawLine(xl, m_tPage.iHeaderTop, xl, m_iTableBottom);
    }
    vSetColor(7);
    vDrawLine(x0, m_tPage.iHeaderTop + fs + 1, x1, m_tPage.iHeaderTop + fs + 1);
    // Starts at 1 because the line under the header already bounds row 0 from above, and the
    // rectangle bounds the last row from below.
    for (int r = 1; r < m_iRows; ++r) {
        const int y = m_tPage.iHeaderTop + fs + 1 + r * (2 * fs + 1);
        vDrawLine(x0, y, x1, y);
    }
    // The frame is drawn after the full-screen fill, which would otherwise paint over it.
    m_pFrame->bUpdate(1);
}

// Draws one table row from m_vRows, which vComputeRows must have filled for the current page. It
// also watches how far the slots are filled and asks for a page change through bAdvance; vUpdate
// carries that out on its next call, so the page does not move while its rows are being drawn.
void C_MarketDetailScreen::vDrawRow(int r) {
    if (r < 0 || r >= m_iRows || r >= static_cast<int>(m_vRows.size())) return;
    const int fs = m_iF, h = m_iH, y = yRow(r);
    const int32_t s = m_tPage.iPageFirst + r;
    const T_MarketSlotRow& t = m_vRows[static_cast<size_t>(r)];
    const int32_t iPrevTime = r > 0 ? m_vRows[static_cast<size_t>(r - 1)].iTime : 0;
    const int32_t iBase = m_tPage.iBaseValue, iChange = t.iIndex - iBase;
    // Colour 12 marks a rise, 11 a fall and 15 no change against the base value.
    const int iChangeColor = iChange >= 1 ? 12 : iChange < 0 ? 11 : 15;
    m_tPage.iMaxFilled = std::max(m_tPage.iMaxFilled, iLastFilledSlot(s));
    // Clearing comes before the early returns, so a row that is now empty loses the text of the
    // page shown before.
    for (int c = 0; c < 9; ++c) vCell(xColumn(c), y, kWidths[c], fs, h);
    const bool bFilled = r < m_iFilled;
    // Slot 0 is drawn even without data, so the table opens with the base value and zero counts.
    if (!bFilled && s != 0) return;
    // A row without a time right after the closing row stays blank, so nothing is listed past the
    // close.
    if (t.iTime == 0 && iPrevTime == kCloseTime) return;
    // Time.
    const int32_t iShown = iMarketSlotShownTime(m_iMode, s, t.iTime, iPrevTime);
    char sz[40];
    // A negative time stands for the fixed-price row, which gets a label in place of a clock time.
    if (iShown < 0) {
        vTextOut(xColumn(0), y, "定 價", 15);
    } else {
        // The time is in seconds since midnight, split over two lines: 48905 shows 13:35 above and
        // :05 below.
        std::snprintf(sz, sizeof sz, "%02ld:%02ld", static_cast<long>(iShown / 3600), static_cast<long>(iShown / 60 % 60));
        vTextOut(xColumn(0), y, sz, 15);
        std::snprintf(sz, sizeof sz, "  :%02ld", static_cast<long>(iShown % 60));
        vTextOut(xColumn(0), y + fs, sz, 15);
    }
    // The index and its change.
    if (t.iIndex >= 1) {
        N_GUI::vDrawPrice2Cell(xColumn(1), y, t.iIndex, iBase);
        vTextOut(xColumn(1), y + fs, sMarketChangeText(iChange), static_cast<uint32_t>(iChangeColor));
    } else if (s == 0) {
        N_GUI::vDrawPrice2Cell(xColumn(1), y, iBase, iBase);
        vTextOut(xColumn(1), y + fs, sMarketChangeText(0), 15);
    }
    // The running total goes on the upper line and this slot's own share on the lower one.
    if (bFilled && t.iCumAmount > 0) {
        N_GUI::vDrawPrice3Cell(xColumn(2), y, t.iCumAmount, iChangeColor, 0);
        N_GUI::vDrawPrice3Cell(xColumn(2), y + fs, t.iAmount, iChangeColor, 0);
    }
    vTextOut(xColumn(3), y, sLong(t.iBuyCount, 8), 12);
    vTextOut(xColumn(3), y + fs, sLong(t.iSellCount, 8), 11);
    vTextOut(xColumn(4), y, sLong(t.iBuyVolume, 8), 12);
    vTextOut(xColumn(4), y + fs, sLong(t.iSellVolume, 8), 11);
    // Each quotient is drawn only when its divisor is above 0; otherwise its half of the cell
    // stays blank. The upper half of column 6 compares order counts, the lower half volumes.
    if (bFilled) {
        if (t.iBuyCount > 0) vDrawTextArea(xColumn(5), y, sRatio(t.iBuyVolume, t.iBuyCount, 8), 12);
        if (t.iSellCount > 0) vDrawTextArea(xColumn(5), y + fs, sRatio(t.iSellVolume, t.iSellCount, 8), 11);
        if (t.iSellCount > 0) vDrawTextArea(xColumn(6), y, sRatio(t.iBuyCount, t.iSellCount, 6), 15);
        if (t.iSellVolume > 0) vDrawTextArea(xColumn(6), y + fs, sRatio(t.iBuyVolume, t.iSellVolume, 6), 15);
    }
    vTextOut(xColumn(7), y, sLong(t.iTradeCount, 6), 15);
    vTextOut(xColumn(7), y + fs, sLong(t.iTradeVolume, 6), 15);
    if (bFilled && t.iTradeVolume > 0 && t.iTradeCount > 0)
        vDrawTextArea(xColumn(8), y + fs, sRatio(t.iTradeVolume, t.iTradeCount, 5), 15);
    // The page's last row is the highest filled slot: move on once the next page's slot fills.
    if (m_iRows * (m_iPage + 1) == m_tPage.iMaxFilled + 1) {
        const int32_t q = s + m_iRows;
        const bool bWithin = q <= m_iSlotCount || (r == m_iRows - 1 && q < m_iSlotCount + m_iRows);
        if (bWithin && iLastFilledSlot(q) > m_tPage.iMaxFilled) m_tPage.bAdvance = true;
    }
}

void C_MarketDetailScreen::vDrawRows() {
    for (int r = 0; r < m_iRows; ++r) vDrawRow(r);
}

// Recomputes and redraws the rows only when something they show may have changed: new ticks, a
// different reference or trade price, the first pass, or a pending page change.
void C_MarketDetailScreen::vUpdate() {
    if (!m_pSource) return;
    bool bChanged = m_pSource->bNewData() || m_bFirstPass;
    const int32_t iRef = m_pSource->iStatus("參考價"), iPrice = m_pSource->iStatus("成交價");
    if (iRef != m_iLastRef || iPrice != m_iLastPrice) bChanged = true;
    m_iLastRef = iRef;
    m_iLastPrice = iPrice;
    m_bFirstPass = false;
    // The flag is cleared before drawing because vDrawRow may set it again for the new page. With
    // 10 rows and slot 29 highest, the first slot goes from 20 to 30 and the slot count becomes
    // 30.
    if (m_tPage.bAdvance) {
        m_tPage.iPageFirst += m_iRows;
        m_iPage += 1;
        m_iSlotCount = m_tPage.iMaxFilled + 1;
        m_tPage.bAdvance = false;
    } else if (!bChanged) {
        return;
    }
    vComputeRows();
    vDrawRows();
}

// The work of one loop pass. iRun calls it before reading a key, so data, popups and the back-fill
// go on while the user does nothing.
void C_MarketDetailScreen::vIdle() {
    m_pFrame->bUpdate(0);
    vUpdate();
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bStockTickDue(dwNow, m_dwBackFillNext)) {
        if (m_pSource) m_pSource->vBackFill(false);
        m_dwBackFillLast = dwNow;
        // Counted from now and not from the missed due time, so a long pause leads to one request
        // and not a burst.
        m_dwBackFillNext = dwNow + kBackFillPeriod;
    }
    vTraceFedState();
}

void C_MarketDetailScreen::vTraceFedState() {
    const int32_t n = m_pSource ? m_pSource->iTickCount() : -1;
    const int iFed = n > 0 ? 1 : 0;
    // Remembers the last state so that the log gets a line when the state changes, not on every
    // loop pass.
    if (iFed == m_iFedTraced) return;
    m_iFedTraced = iFed;
    iBugOut(0, "[大盤分時明細] 有資料 模式[%d] 筆數[%d] 時段[%d]", m_iMode, static_cast<int>(n), m_iSlotCount);
}

// Arrow keys and the wheel move by whole pages, like PGUP and PGDN. A move past either end returns
// without redrawing. Just iPageFirst changes here: m_iPage keeps the page that vUpdate advances
// from.
void C_MarketDetailScreen::vOnPageKey(int32_t k) {
    if (m_iRows <= 0) return;
    // First slot of the last page: slot count 23 with 10 rows gives 20.
    const int32_t iLastPage = m_iSlotCount - (m_iSlotCount % m_iRows);
    switch (k) {
    case KEY_PGUP:
    case KEY_UP:
    case MOUSE_WHEEL_UP:
        // Keeps the first slot from going negative.
        if (m_tPage.iPageFirst < m_iRows) return;
        m_tPage.iPageFirst -= m_iRows;
        break;
    case KEY_PGDN:
    case KEY_DOWN:
    case MOUSE_WHEEL_DOWN:
        if (m_tPage.iPageFirst >= iLastPage) return;
        m_tPage.iPageFirst += m_iRows;
        break;
    case KEY_END:
        if (m_tPage.iPageFirst >= iLastPage) return;
        m_tPage.iPageFirst = iLastPage;
        break;
    case KEY_HOME:
        if (m_tPage.iPageFirst <= 0) return;
        m_tPage.iPageFirst = 0;
        break;
    default: return;
    }
    vComputeRows();
    vDrawRows();
}

std::string C_MarketDetailScreen::sMenuText() const {
    using R = N_Frame::T_HelpMenuRow;
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},           {"F2", "F2", "大盤走勢"},           {"F3", "F3/F4", "報價畫面"},
        {"F5", "F5", "九/十九大類股走勢"}, {"F6", "F6", "大盤/基金分時明細"}, {"F7", "F7", "潮汐分析圖"},
        {"F8", "F8", "日線技術分析"},     {"F9", "F9", "分線技術分析"},       {"F10", "F10", "大盤不含權證設定"},
        {"S_F11", "S_F11", "進階基本分析"}, {"C_I", "C_I", "產業總覽"},        N_Frame::kHelpMenuSeparator,
        {"TAB", "TAB", "加權/櫃檯指數切換"}, {"PGUP", "PGUP", "前一頁"},       {"PGDN", "PGDN", "後一頁"},
        {"C_N", "C_N", "即時新聞總覽"},   {"?", "?", "查詢個股"},             {"C_B", "C_B", "即時資料補送"},
        {"L", "L", "指數及新聞列切換"},
    };
    return N_Frame::sHelpMenuText(kRows, true);
}

// The modes, the layout, the pages, the menu, the statistics scope and the mouse.
bool C_MarketDetailScreen::bMouseInTitle(int x, int y) const {
    const int fs = m_iF;
    return x >= 1 && x < 1 + fs * 29 / 2 && y >= fs && y < 2 * fs;
}

// Repaints the label only when the pointer crosses its edge, so a resting pointer costs no
// drawing. The state is kept in a member so that vDrawStatic picks the same colour.
bool C_MarketDetailScreen::bFollowTitleHover() {
    // Moves do not queue: the pointer is where the last one left it.
    int x = 0, y = 0;
    if (!bGetMousePos(x, y)) return false;
    const bool bIn = bMouseInTitle(x, y);
    if (bIn == m_bTitleHover) return false;
    m_bTitleHover = bIn;
    m_pTitle->vSetTextColor(bIn ? 15 : 7);
    m_pTitle->vDraw();
    return true;
}

// The three key handlers share one convention: kKeyNotTaken passes the key on, -1 means handled
// and stay, and a value from 0 up ends the screen with that result.
int32_t C_MarketDetailScreen::iOnViewKey(int32_t k) {
    I_StockTickServices& svc = rStockTickServices();
    const auto bInTitle = [&] { return bMouseInTitle(m_iMouseX, m_iMouseY); };
    switch (k) {
    // No key: answering here keeps the rest of the chain from running on idle passes.
    case 0: return -1;
    case KEY_TAB:
        // The new mode is kept in memory only; iMarketDetailScreen copies it into the state bytes
        // when the screen ends.
        m_iMode = iNextMarketDetailMode(m_iMode);
        return kOwn;
    case 'L':
        m_abyState[1] = byNextTimeSharingLayout(m_abyState[1]);
        return kOwn;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    case KEY_DOWN:
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN: vOnPageKey(k); return -1;
    case KEY_LEFT:
    case KEY_RIGHT: return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        const int32_t c = svc.iRunPopMenu(sMenuText(), 0);
        // The chosen entry is posted as a key, so it takes the same path as if it had been typed.
        if (c != 0) bPostKey(c, 0);
        return -1;
    }
    case KEY_F10: {  // F10: the statistics scope
        int32_t v = bLoadMarketFormat() ? 1 : 0;
        const int32_t iBefore = v;
        N_Frame::iMenuMarketWithFunds(v);
        vSaveMarketFormat(v == 1);
        // The scope is read in the constructor and decides which streams the source uses, so a
        // change has to end this screen object. An unchanged choice stays.
        return v != iBefore ? kOwn : -1;
    }
    case KEY_REDRAW: return kOwn;
    case MOUSE_LBUTTON_DOWN:
        if (bInTitle()) return iOnKey(KEY_TAB);
        return -1;
    case MOUSE_LBUTTON_DBLCLK: {
        // The frame is asked first and a positive hit ends the screen. Next comes the logo, which
        // opens the menu; any other point the frame reports as 0 goes through the whole key chain
        // as key 590.
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (r > 0) return r;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iOnKey(KEY_F1);
        return r == 0 ? iOnKey(590) : -1;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen or stock.
int32_t C_MarketDetailScreen::iOnScreenKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    I_StockTickServices& svc = rStockTickServices();
    switch (k) {
    case KEY_ESC: return SCREEN_QUOTE_MAIN;
    case '/':
    case '?': {
        T_CommodityLocator t;
        // Without a navigator, or when no stock was chosen, the screen stays and the current stock
        // is untouched.
        if (!n || !svc.bChooseOneStock(t)) return -1;
        n->iSetCurStockKey(t);
        return SCREEN_STOCK_TICK;
    }
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F3: return iSelfSelectQuoteScreen();  // F3
    case KEY_F4: return SCREEN_QUOTE_MAIN;                       // F4
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return N_Frame::bIsTVModeScreen() ? -1 : SCREEN_MARKET_ORDER_STATISTICS;  // F6
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8:
    case KEY_F9:
        if (n) n->m_bIdCurrent = 1;   // the charts take the navigator's named entry
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case KEY_F11: {  // F11
        N_Frame::bRunStockDocViewer(1);
        // A pending layout reload goes before the screen code the viewer may have left in the
        // navigator.
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (n && (n->m_iScreenCode == 101 || n->m_iScreenCode == 172 || n->m_iScreenCode == 173))
            return n->m_iScreenCode;
        return kOwn;
    }
    case KEY_SHIFT | KEY_F7:
    case KEY_CTRL | KEY_F7: {  // S_F7, C_F7
        const int32_t r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
        return r == 1 ? kOwn : r;
    }
    case KEY_ALT | KEY_F7: return SCREEN_INTERNATIONAL_INDICES;
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    return kKeyNotTaken;
}

// The trade reports, the boards, the web pages, the back-fill, the news, the layouts.
int32_t C_MarketDetailScreen::iOnServiceKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case 'T':
    // Both the general deal switch and the one for this report must be on; otherwise the key is
    // swallowed.
    case KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    case KEY_CTRL | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;   // C_F12
    case KEY_ALT | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;  // A_F12
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2: {  // S_F1, S_F2
        const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case KEY_SHIFT | KEY_F11:  // S_F11
        N_Frame::vOpenWebPage("大盤分析", bMarketDetailOtc(m_iMode) ? "otc01" : "MKT01");
        return kOwn;
    case KEY_CTRL | 'B':  // C_B
        // A forced request, unlike the timed one in vIdle, and it does not move the timer.
        if (m_pSource) m_pSource->vBackFill(true);
        return -1;
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return kOwn;
    case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return kOwn;  // C_N
    case KEY_ALT | KEY_F11: {  // A_F11
        if (!n) return -1;
        const int32_t r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
        // The layout switch is raised before leaving, so that it is already set when the reload
        // result is acted on.
        if (r == 116) {
            N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
            return SCREEN_LAYOUT_RELOAD;
        }
        return r == 101 ? SCREEN_START : kOwn;
    }
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// Offers the key to the handlers in turn; the first that takes it decides the result. Mouse cases
// call back into this method, so a click behaves like the key it stands for.
int32_t C_MarketDetailScreen::iOnKey(int32_t k) {
    for (const auto pfn : {&C_MarketDetailScreen::iOnViewKey, &C_MarketDetailScreen::iOnScreenKey, &C_MarketDetailScreen::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    // The keys the list screens share: typed codes open the tick screen of
    // what they name, the layout keys switch the scenario.
    if (!m_pShuttle) return -1;
    C_ShuttleKeyinNavigator nav(*m_pShuttle);
    int iNext = 0;
    // Only a positive target leaves the screen; a key nobody knows ends as -1 and is ignored.
    return N_Frame::bHandleCommonScreenKey(k, iNext, nav, nullptr) && iNext > 0 ? iNext : -1;
}

int32_t C_MarketDetailScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    static const std::vector<T_ReloadAction> kReloads = {
        {"新大盤類股", kOwn}, {"台灣櫃檯", kOwn}, {"台灣上市", kOwn}, {"台灣權證", kOwn}, {"台灣上櫃", kOwn}};
    N_Frame::vScreenOpensNotices();
    vDrawStatic();
    // Restarted here so that the time spent opening the source and drawing does not count towards
    // the first switch.
    m_dwTvWallStart = N_Platform::dwGetTickCount();
    for (;;) {
        N_Frame::vNoticeStep();
        vIdle();
        // A jump the popup window asked for comes before the next key.
        const int32_t iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // When a popup asks for a jump, no key is read in this pass.
        int32_t r = iJump >= 0 ? iJump : iOnKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        // A mouse move only moves the pointer: the title label follows it.
        bFollowTitleHover();
        // A key that already leaves the screen goes before the timed switch.
        if (g_tConfig.bTvWall && r < 0 && bTvWallDue(N_Platform::dwGetTickCount())) {
            // The TV wall alternates the listed and the OTC table.
            m_iMode = iOtherMarketDetailMode(m_iMode);
            r = kOwn;
        }
        std::string sText;
        // A reload notice replaces whatever result this pass had, so the screen is built again on
        // the new data.
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwn) {
            N_Platform::vSleep(1);
            iBugOut(0, "[%s] 異動 大盤分時明細重畫", sText.c_str());
            r = kOwn;
        }
        if (r >= 0) return r;
    }
}

// Runs one life of the screen: construct, initialise, loop, then save the state. Saving also
// happens when bInit fails, in which case the preset result is returned.
int32_t iMarketDetailScreen(C_SHUTTLE* pShuttle) {
    if (N_Frame::bIsTVModeScreen()) return SCREEN_SECTOR_MONEY_FLOW;
    int32_t r = 144;
    std::unique_ptr<C_MarketDetailScreen> p(new (std::nothrow) C_MarketDetailScreen(pShuttle));
    if (!p) return SCREEN_QUOTE_MAIN;
    if (p->bInit()) {
        iBugOut(0, "[大盤分時明細] IN 模式[%d] 筆數[%d] 時段[%d]", p->m_iMode, p->m_pSource->iTickCount(), p->m_iSlotCount);
        r = p->iRun();
    }
    p->m_abyState[0] = static_cast<uint8_t>(p->m_iMode);
    // The file is written only if a byte differs from what was loaded, for instance after TAB
    // changed the mode.
    if (std::memcmp(p->m_abyState, p->m_abyRead, 2) != 0)
        vWriteTaskFileBlock(C_MarketDetailScreen::kStateFile, p->m_abyState, 2);
    iBugOut(0, "[大盤分時明細] OUT [%d] 模式[%d] 筆數[%d] 時段[%d]", r, p->m_iMode,
            p->m_pSource ? p->m_pSource->iTickCount() : -1, p->m_iSlotCount);
    return r;
}
