/*
 * Runs one stock's tick screen from entry to exit. RT_Tick turns away or forwards commodities it
 * does not show, binds the tick list, and then builds, sets up and runs a C_StockTickScreen until
 * a next screen code comes out. The set-up order matters: vResetLayout fixes the horizontal
 * geometry, and vInitPV_Mem loads the display choices before it lays out the panels and places the
 * order panel. Each pass of iRun updates the display, then takes a popup jump or a key, a linkage
 * message and reload notices. The redraw flags and m_iLast carry what must be drawn from one step
 * to the next.
 */
#include "screens/tick/StockTickScreen.h"

#include "decode/Best5Packer.h"
#include "decode/CurStatus.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenLoopServices.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/QuoteCellPainter.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "quotefields/OrderSizePanel.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/FutureTickScreen.h"
#include "screens/tick/MarketDetail.h"
#include "screens/tick/PriceVolumeDetail.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr uint32_t kReloadPeriod = 1650;
constexpr uint32_t kStockTickScreenBackFillPeriod = 59400;
// Used just for the first reload deadline, set in vResetLayout. Later deadlines lie kReloadPeriod
// after the pass that found the last one due.
constexpr uint32_t kPanelTimerPeriod = 7920;


// The small font for a main font size.
int iSmallFont(int F) { return F > 32 ? 32 : F > 24 ? 24 : F > 20 ? 20 : 16; }

// Kernel names whose reload notice rebuilds the screen; the OTC kernel names
// itself "台灣上櫃".
const std::vector<T_ReloadAction>& rStockTickScreenReloadActions() {
    static const std::vector<T_ReloadAction> v = {
        {"台灣櫃檯", 145}, {"台灣上市", 145}, {"台灣權證", 145}, {"台灣上櫃", 145}};
    return v;
}

}  // namespace

// Each byte is checked alone, so one bad value does not cost the user the other choices. The
// lower-panel byte is not checked here because its range depends on the stock; vInitPV_Mem folds
// it. An unknown strip mode is harmless, as vLayoutPanels then keeps the frame's mode.
void T_StockTickState::vNormalise(std::array<uint8_t, 10>& ab) {
    if (ab[kScaleMode] > 1) ab[kScaleMode] = kDefaults[kScaleMode];
    if (ab[kCursorLine] > 1) ab[kCursorLine] = kDefaults[kCursorLine];
    if (ab[kAnnotation] > 2) ab[kAnnotation] = kDefaults[kAnnotation];
    if (ab[kOverlay] > 3) ab[kOverlay] = kDefaults[kOverlay];
    if (ab[kFiveMinute] > 1) ab[kFiveMinute] = kDefaults[kFiveMinute];
    if (ab[kOrderView] > 2) ab[kOrderView] = kDefaults[kOrderView];
}

bool bStockTickDue(uint32_t dwNow, uint32_t dwNext) {
    if (dwNow >= dwNext) return true;
    // The count restarts at 0 after 32 bits. With a deadline of 0xFFFFFFF0 and a count of 5 the
    // plain comparison says not due, but the top four bits, 0 against 0xF, show that the count has
    // passed it.
    return (dwNow >> 28) == 0 && (dwNext >> 28) == 0xF;
}

C_StockTickScreen::C_StockTickScreen()
    : m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    // The application gets a raw pointer while m_pMarquee keeps ownership, so the destructor must
    // take the control out before the marquee goes.
    m_pApp->vAddControl(m_pMarquee.get());
    // The back-fill timer is due at once.
    m_dwBackFillLast = m_dwBackFillNext = N_Platform::dwGetTickCount();
    vResetLayout();
}

C_StockTickScreen::~C_StockTickScreen() {
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
    // The panel was handed a raw pointer to m_pPanelIndex or m_pPanelStock, so it goes before
    // them.
    m_pOrderPanel.reset();
}

// Needs the order rectangle from vLayoutPanels and the stock and reference codes from vInitPV_Mem.
// The commodity for each kind of view is made at its first use and kept, so switching views back
// and forth does not build it again.
void C_StockTickScreen::vPlaceOrderPanel() {
    if (!m_pOrderPanel) m_pOrderPanel = std::make_unique<C_OrderSizePanel>();
    const int iView = m_abState[T_StockTickState::kOrderView];
    C_Commodity* p = nullptr;
    if (iView == C_OrderSizePanel::VIEW_TREND) {
        // With no index code p stays null, and the panel is placed without a commodity.
        if (!m_pPanelIndex && !m_asReference[2].empty()) m_pPanelIndex = std::make_unique<C_Commodity>(m_asReference[2].c_str());
        p = m_pPanelIndex.get();
    } else {
        if (!m_pPanelStock) m_pPanelStock = std::make_unique<C_Commodity>(m_tStock.tKey);
        p = m_pPanelStock.get();
    }
    m_pOrderPanel->vSetArea(m_iRightLeft, m_iOrderTop, m_iRightRight, m_iOrderBottom, p, iView);
}

// Sets the horizontal geometry and the start values. The vertical positions wait for
// vLayoutPanels, because they hang on the top of the frame's strips, which depends on the saved
// strip mode.
void C_StockTickScreen::vResetLayout() {
    m_iTV = iGetResolutionClass() == 2 && N_Frame::bIsTVModeScreen() ? 1 : 0;
    m_pShuttle = nullptr;
    for (int i = 0; i < 3; ++i) {
        m_asReference[i].clear();
        m_abReference[i] = false;
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwReloadLast = dwNow;
    m_dwReloadNext = dwNow + kPanelTimerPeriod;
    m_iReference = m_iUpper = m_iLower = m_iDayHigh = m_iDayLow = m_iHalfRange = m_iStep = 0;
    m_iCdp = m_iAH = m_iAL = m_iNH = m_iNL = 0;
    m_iAxisTop = m_iAxisBottom = 0;
    m_iVolumeMax = 1;
    m_iStepCount = 0;
    const int M = iGetTradingMinutes();
    m_iTimeStart = 32400;
    // Times are seconds of the day. The axis begins at 540 minutes (32400), and 545 leaves five
    // minutes after the last trading minute: with 270 minutes the end is 815 * 60 = 48900. That
    // length also stands in when the trading minutes are 0 or less.
    m_iTimeEnd = (545 + (M > 0 ? M : 270)) * 60;
    m_iCursor = 0;
    // -1 means that no tick has been drawn yet, which makes the next update step redraw
    // everything.
    m_iLast = -1;
    m_bChartRedraw = m_bVolumeRedraw = m_bFirstStep = 1;
    m_bTitlePending = 1;
    m_abState = T_StockTickState::kDefaults;
    m_iLinkGroup = 0;
    m_vTokens.clear();
    m_bMarqueeActive = false;

    const int W = iGetScreenWidth();
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // The small font is one size down, but never below 16: a main font of 32 gives 24, 24 gives
    // 20, and 16 stays 16.
    const int S = iSmallFont(F);
    m_iF = F;
    m_iS = S;
    m_iRightRight = W - 4;
    // The right-hand column must hold ten main or eleven small characters, whichever is wider. At
    // W = 640 and F = S = 16 that is max(160, 176), so the left edge is 636 - 8 - 176 = 452.
    m_iRightLeft = (W - 4) - F / 2 - std::max(10 * F, 11 * S);
    m_iChartLeft = 3 * (F + 1);
    m_iChartRight = m_iRightLeft - 56;
    // The whole expression in floating point: 54 at 640 x 480, not 53.
    m_iTimeOrigin = static_cast<int>(m_iChartLeft +
                                     ((m_iChartRight - m_iChartLeft) / 40.0 + 0.5) / 3.0);
    // Centres a block 21 characters wide left of the panel, rounded down to a multiple of 8, or
    // starts at 0 when there is no room. With a left edge of 452 and F = 16, (452 - 336) / 2 = 58
    // becomes 56. The pitch below is then 64 plus 13 capped at 8, so 72.
    m_iQuoteLeft = m_iRightLeft < 21 * F ? 0 : ((m_iRightLeft - 21 * F) / 2) & ~7;
    // The quote block's columns are 4F apart, so a four-character value
    // (2F) would touch the next label: where the room before the right-hand
    // column allows (the last column's volumes are 3F wide), each column is
    // up to half a character wider.
    m_iQuotePitch = 4 * F + std::clamp((m_iRightLeft - 8 - m_iQuoteLeft - 21 * F) / 4, 0, F / 2);
    m_aiAuxColumns[0] = m_iRightLeft + 5 * F;
    m_aiAuxColumns[1] = m_iRightLeft + std::max(0, ((W - 4) - 10 * S - m_iRightLeft) / 4);
    m_aiAuxColumns[2] = m_aiAuxColumns[1] + ((W - 4) - m_iRightLeft) / 2;
    m_aiAuxColumns[3] = m_iRightLeft + std::max(0, ((W - 4) - m_iRightLeft - 10 * F) / 2);
    const int iClass = iGetResolutionClass();
    m_nRiseLabelX = static_cast<int16_t>((S / 2) * 22 + (F / 2) * (iClass == 1 || iClass == 2 ? 16 : 18));
}

void C_StockTickScreen::vLayoutPanels() {
    int iMode = -1;
    // Translates the stored strip byte into the frame's own mode number. This comes before the
    // frame's vLayout, as m_iFrameTop, read right after it, bounds everything below.
    switch (m_abState[T_StockTickState::kStripMode]) {
    case 8: iMode = 4; break;
    case 10: iMode = 1; break;
    case 12: iMode = 3; break;
    case 15: iMode = 5; break;
    default: break;
    }
    if (iMode > 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    const int F = m_iF, S = m_iS;
    const int B = m_pFrame->m_iFrameTop - 1;
    m_iContentBottom = B;
    m_iChartTop = 3 * (F / 2 + 1);
    m_iChartBottom = B - 7 * (F / 2) - 3;
    // Prices take the upper two thirds and volume bars the rest. With B = 440 and F = 16 the chart
    // runs from 27 to 381, and the separator is at 27 + 118 * 2 = 263.
    m_iSeparator = m_iChartTop + ((m_iChartBottom - m_iChartTop) / 3) * 2;
    m_iVolumeTop = m_iSeparator + 4;
    m_iQuoteRowY = m_iChartBottom + 6;
    m_iPanelTop = 6;
    m_iEstimateY = B - 20 - F;
    m_iTitleHeight = 6 * S + 10;
    const int H = m_iTitleHeight;
    // The panel takes about 11/16 of the height above the estimate row, at least 14 text rows, cut
    // so that whole rows of F fit under the title. With F = S = 16 and m_iEstimateY = 404:
    // max(273, 224) - 106 + 6 = 173, cut to 160, plus the title's 106 gives 266.
    m_iPanelBottom = ((std::max((m_iEstimateY - 6) * 11 / 16, 14 * F) - H + 6) / F) * F + H;
    m_iOrderTop = m_iPanelBottom + 12;
    m_iOrderBottom = m_iEstimateY - 12;
    m_iRowCapacity = std::clamp((m_iPanelBottom - 6) / F - 2, 8, 12);
}

// Clears the whole screen, so everything that remembers what was last drawn has to be reset here
// too: the lower panel marks, the quote cells, the trial state and the order panel. A memory left
// standing would suppress the redraw of a part that is now blank.
void C_StockTickScreen::vDrawScreenFrame() {
    const int F = m_iF, S = m_iS;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth(), iGetScreenHeight() - 1);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vDrawStockName();
    vTextOutSize(m_nRiseLabelX, (F - S) / 2, "漲幅", 15, S);
    vSetColor(15);
    // Three nested outlines make a border three pixels thick that lies outside each area, so
    // drawing inside the area does not touch it.
    for (int h = 1; h <= 3; ++h) {
        vDrawRectangle(m_iChartLeft - h, m_iChartTop - h, m_iChartRight + h, m_iChartBottom + h);
        vDrawRectangle(m_iRightLeft - h, 6 - h, m_iRightRight + h, m_iPanelBottom + h);
        vDrawRectangle(m_iRightLeft - h, m_iOrderTop - h, m_iRightRight + h, m_iOrderBottom + h);
        vDrawLine(m_iChartLeft, m_iSeparator + h, m_iChartRight, m_iSeparator + h);
    }
    static const char* const kLabels[15] = {"買進", "賣出", "成交", "漲跌", "總量", "開盤", "最高", "最低",
                                            "昨收", "昨量", "漲停", "跌停", "均價", "本益", "均量"};
    // Five labels to a row, three rows: label 7 goes to column 2 of row 1.
    for (int i = 0; i < 15; ++i)
        vTextOut(m_iQuoteLeft + (i % 5) * m_iQuotePitch, m_iQuoteRowY + (i / 5) * F, kLabels[i], 14);
    vTextOut(m_iRightLeft, m_iEstimateY, "估", 14);
    vResetLowerPanelMarks();
    vDrawLowerPanelFrame();
    m_bChartRedraw = m_bVolumeRedraw = 1;
    if (m_pOrderPanel) m_pOrderPanel->m_byForceRedraw = 1;
    m_pFrame->bUpdate(1);
    // The title box appears with the first frame of this object; later frames, such as those after
    // a reload notice, leave it out.
    if (m_bTitlePending) {
        vDrawStockTitleBox(m_tStock);
        m_bTitlePending = 0;
    }
    rStockTickServices().vMarkTickReload();
    vForgetQuoteCells();
    m_bTrialShown = false;
    m_sTrialShown.clear();
}

// Loads everything that depends on the stock. Runs once before iRun and again from its loop after
// a kernel reload, so it must replace old state rather than add to it. Returns 0 only when the
// price-volume arrays cannot be had, after showing an error and waiting for a key.
int C_StockTickScreen::vInitPV_Mem(C_SHUTTLE* pShuttle) {
    I_StockTickServices& svc = rStockTickServices();
    m_pShuttle = pShuttle;
    m_iClearing = svc.iClearingCounter();

    std::array<uint8_t, 10> ab{};
    if (bReadTaskFileBlock(T_StockTickState::kFileName, ab.data(), ab.size())) {
        T_StockTickState::vNormalise(ab);
        m_abState = ab;
    } else {
        m_abState = T_StockTickState::kDefaults;
        vWriteTaskFileBlock(T_StockTickState::kFileName, m_abState.data(), m_abState.size());
    }
    // The copy as read lets vReleaseScreenState write the file only when a choice differs at the
    // end.
    m_abStateRead = m_abState;
    if (m_iTV) m_abState[T_StockTickState::kScaleMode] = 1;

    vLayoutPanels();
    if (!bAllocPriceVolumeMemory()) {
        iBugOut(0, "vInitPV_Mem() out of memory");
        vShowErrorMessage(1, "vInitPV_Mem() ", 0);
        iWaitKey();
        return 0;
    }
    if (pShuttle) m_tStock = pShuttle->m_CurStock;

    m_iModeCount = svc.bHasOldStyleQuote(m_tStock) ? 4 : 3;
    uint8_t& byPanel = m_abState[T_StockTickState::kLowerPanel];
    // Folds the saved mode into the range this stock offers: a saved 3 stays 3 with four modes but
    // becomes 0 with three.
    byPanel = static_cast<uint8_t>((byPanel + m_iModeCount) % m_iModeCount);

    // Entries 0 and 2 share one code: entry 2 feeds the order panel in vPlaceOrderPanel. That is
    // why the back-fill loop further down stops after two entries.
    m_asReference[0] = m_asReference[2] = m_tStock.iGetKind() == 1 ? "4000" : "1000";
    m_asReference[1] = svc.sSectorIndexCode(m_tStock);
    for (int i = 0; i < 3; ++i) m_abReference[i] = !m_asReference[i].empty() && svc.bIndexExists(m_asReference[i]);

    vTakeRecords();
    m_sCode = svc.sCode(m_tStock);
    m_sName = svc.sName(m_tStock);
    const int32_t d = svc.iDecimals(m_tStock);
    // The name table's own figure is kept as it came, while m_iDecimals falls back to 2 when that
    // figure is 0 or less.
    m_iNameDecimals = d;
    m_iDecimals = d > 0 ? d : 2;
    m_pStatus = svc.pBindStatus(m_tStock);
    m_bStatusBound = m_pStatus && m_pStatus->bRead(m_tStatus);

    if (m_pOrderPanel) m_pOrderPanel->vReset();
    // The panel commodities belong to the stock and index of the last set-up. They are dropped so
    // that vPlaceOrderPanel makes new ones and hands the panel a live pointer; nothing may draw
    // the panel in between.
    m_pPanelIndex.reset();
    m_pPanelStock.reset();
    vPlaceOrderPanel();

    for (int i = 0; i < 2; ++i)
        if (m_abReference[i]) svc.vBackFillIndex(m_asReference[i]);

    // Page turning: its on/off word lives in state bytes 2-3.
    m_tPageCycle.m_bOn = static_cast<int16_t>(m_abState[T_StockTickState::kPageTurn] |
                                              (m_abState[T_StockTickState::kPageTurn + 1] << 8));
    if (m_tPageCycle.m_bOn) {
        if (!m_tPageCycle.m_bLoaded) {
            bLoadPageCycleSettings(m_tPageCycle);
            m_tPageCycle.m_bLoaded = 1;
        }
        m_tPageCycle.vStart();
    }
    return 1;
}

// Losing the record counts as a change once: the first failed read returns true, further ones
// false. m_tStatus keeps its last values meanwhile, so m_bStatusBound has to be tested before they
// are relied on. The first good read after a loss reports a change even when the values are equal.
bool C_StockTickScreen::bRefreshStatus() {
    if (!m_pStatus) return false;
    T_StockStatusFields t;
    if (!m_pStatus->bRead(t)) {
        const bool bWas = m_bStatusBound;
        m_bStatusBound = false;
        return bWas;
    }
    const bool bChanged = !m_bStatusBound || !(t == m_tStatus);
    m_tStatus = t;
    m_bStatusBound = true;
    return bChanged;
}

void C_StockTickScreen::vWriteState() {
    vWriteTaskFileBlock(T_StockTickState::kFileName, m_abState.data(), m_abState.size());
}

// Both arrays or neither: if one allocation fails the other is freed too. Each holds 100 zeroed
// entries, and the count restarts at 0.
bool C_StockTickScreen::bAllocPriceVolumeMemory() {
    m_pPrices.reset(new (std::nothrow) int32_t[100]());
    m_pVolumes.reset(new (std::nothrow) int32_t[100]());
    if (!m_pPrices || !m_pVolumes) {
        m_pPrices.reset();
        m_pVolumes.reset();
        return false;
    }
    m_iPvCount = 0;
    return true;
}

void C_StockTickScreen::vReleaseScreenState() {
    m_pPrices.reset();
    m_pVolumes.reset();
    if (m_abState != m_abStateRead) vWriteState();
}

// ---- the update step ------------------------------------------------------------

// Copies, taken afresh: the packet thread changes the rows while the
// screen draws, and the services' records are good only until their next call.
void C_StockTickScreen::vTakeRecords() {
    I_StockTickServices& svc = rStockTickServices();
    const T_CUR_STATUS* p = svc.pOldCurRecord(m_tStock);
    // Copied before the second request below, which may reuse the service's record. Without a
    // record the old copy stays in m_tOldCur, so the null pointer is what tells that there is
    // none.
    if (p) m_tOldCur = *p;
    m_pOldCur = p ? &m_tOldCur : nullptr;
    p = svc.pOldStoredRecord(m_tStock);
    if (p) m_tStored = *p;
    m_pStored = p ? &m_tStored : nullptr;
}

// bForce draws even when nothing changed. bReload alone draws nothing: it turns a step that has a
// change into a full redraw.
void C_StockTickScreen::vUpdateTickScreen(bool bForce, bool bReload) {
    I_StockTickServices& svc = rStockTickServices();
    vTakeRecords();
    if (m_pOrderPanel) m_pOrderPanel->vDraw();
    // The overlaid market or sector index trades on its own: its line
    // follows it, also while the stock does not trade.
    bool bOverlayChanged = false;
    const uint8_t byOverlay = m_abState[T_StockTickState::kOverlay];
    if (byOverlay == 1 || byOverlay == 3) {
        T_OverlayIndex o;
        const std::string sOverlay = sOverlayCode();
        if (!sOverlay.empty() && svc.bIndexStatus(sOverlay, o)) {
            bOverlayChanged = o.iPrice != m_iOverlayPrice;
            m_iOverlayPrice = o.iPrice;
        }
    }
    const bool bChanged = svc.bPollTicks();
    if (m_bFirstStep && m_abState[T_StockTickState::kScaleMode] == 1 && m_pOldCur) {
        m_iUpper = m_pOldCur->lUpLimit;
        m_iLower = m_pOldCur->lDownLimit;
        m_bChartRedraw = 1;
    }
    if (bChanged || bOverlayChanged || bForce || m_bFirstStep) {
        // Without a usable scale nothing more is drawn in this step. m_iLast is left alone, so the
        // next step that gets a scale still compares with the ticks last drawn.
        if (!bSetupPriceScale()) {
            svc.vClearTickFlags();
            m_bFirstStep = 0;
            return;
        }
        const int32_t n = svc.iTickCount();
        // One new tick is drawn alone; none draws nothing new; anything else
        // (ticks lost or inserted, the first ticks, a reload) redraws all.
        const bool bOneNew = m_iLast >= 0 && n == m_iLast + 2;
        // With m_iLast = 9, ten ticks were drawn: a count of 10 is nothing new, 11 is one new
        // tick, and 9 or 13 redraws all. The test for m_iLast >= 0 sends the very first tick
        // through the full redraw.
        const bool bNoNew = m_iLast >= 0 && n == m_iLast + 1;
        if (bReload || m_bFirstStep || n == 0 || (!bOneNew && !bNoNew)) m_bChartRedraw = m_bVolumeRedraw = 1;
        m_iLast = n - 1;
        vBuildPriceVolumeMemory();
        uint8_t& byCursor = m_abState[T_StockTickState::kCursorLine];
        const uint8_t byShown = byCursor;
        if (byShown) vDrawCursorLine();  // erased while the ticks are drawn
        byCursor = 0;
        // Taken after the line was erased at its old place. Pulling the cursor back before that
        // would erase at the wrong position and leave the old line standing.
        const int32_t iCursorBefore = m_iCursor;
        // The cursor stays where the user put it; only a list that lost
        // ticks pulls it back within the list.
        if (m_iCursor > m_iLast) m_iCursor = std::max<int32_t>(0, m_iLast);
        if (!(m_bChartRedraw && m_bVolumeRedraw) && (bOneNew || bOverlayChanged)) vDrawNewestTick();
        const bool bFull = m_bChartRedraw || m_bVolumeRedraw;
        // In vDrawAllTicks' argument 1 goes with the price chart and 16 with the volume bars, so
        // 17 asks for both. The scale and background come first because the ticks are drawn over
        // them.
        if (m_bChartRedraw && m_bVolumeRedraw) {
            vDrawVolumeScale();
            vDrawChartBackground();
            vDrawAllTicks(17);
        } else if (m_bVolumeRedraw) {
            vDrawVolumeScale();
            vDrawAllTicks(16);
        } else if (m_bChartRedraw) {
            vDrawChartBackground();
            vDrawAllTicks(1);
        }
        m_bChartRedraw = m_bVolumeRedraw = 0;
        if (bFull) vDrawTrialNotice();
        byCursor = byShown;
        if (byShown) vDrawCursorLine();
        if (bFull || m_iCursor != iCursorBefore) vDrawCursorInfo();
        vDrawLowerPanel();
        vDrawInOutBar();
        vDrawQuoteValues();
    } else {
        // A new book or best level changes the order book and the ladder
        // without a trade.
        const int iMode = iLowerPanelMode();
        if (iMode == 0 || iMode == 3) vDrawLowerPanel();
    }
    const bool bFirst = m_bFirstStep != 0;
    // The old colours and binding are saved before bRefreshStatus overwrites them, so the name is
    // redrawn only when its look changed, not at every new status value.
    const int32_t iNameColor = m_tStatus.iNameColor, iNameBack = m_tStatus.iNameBack;
    const bool bWasBound = m_bStatusBound;
    const bool bStatusChanged = bRefreshStatus();
    svc.vClearTickFlags();
    m_bFirstStep = 0;
    if (bStatusChanged &&
        (bWasBound != m_bStatusBound || iNameColor != m_tStatus.iNameColor || iNameBack != m_tStatus.iNameBack))
        vDrawStockName();
    // Each cell redraws only when what it shows changed.
    vDrawQuoteValues();
    if (bStatusChanged || bForce || bFirst) vDrawTrialMatchState();
}

// The timed part of each loop pass. The next deadline counts from now rather than from the missed
// one, so a long pause leads to one reload and not a burst.
void C_StockTickScreen::vUpdateTickScreenTimed() {
    m_pFrame->bUpdate(0);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bStockTickDue(dwNow, m_dwReloadNext)) {
        m_dwReloadLast = dwNow;
        m_dwReloadNext = dwNow + kReloadPeriod;
        vUpdateTickScreen(false, true);
    } else {
        vUpdateTickScreen(false, false);
    }
    // The constructor made this deadline due at once, so the first pass already asks for the
    // back-fill.
    if (bStockTickDue(dwNow, m_dwBackFillNext)) {
        I_StockTickServices& svc = rStockTickServices();
        for (int i = 0; i < 3; ++i)
            if (m_abReference[i]) svc.vBackFillIndex(m_asReference[i]);
        svc.vBackFillStock(m_tStock);
        m_dwBackFillLast = dwNow;
        m_dwBackFillNext = dwNow + kStockTickScreenBackFillPeriod;
    }
}

int32_t C_StockTickScreen::iRun() {
    I_StockTickServices& svc = rStockTickServices();
    // The trade reports' notices (their own timer and list) while trade
    // reports are watched; a named service, traced once while none is installed.
    const bool bTradeReports = g_tConfig.bUsedDeal;
    if (bTradeReports) iCallService("vRestartTradeReportNotice", 0);
    vDrawScreenFrame();
    vUpdateTickScreen(true, false);
    svc.vRegisterStock(m_tStock, true);
    svc.vBackFillStock(m_tStock);

    // The linkage group's channel (none while the group is off) and the
    // kernels' reload notices.
    vLoadLinkGroup();
    N_System::N_Channel::C_Channel reload;
    char szName[32];
    // The group the listener is open for. m_iLinkGroup may change while a key is handled, and the
    // difference between the two makes the loop reopen the listener.
    int32_t iOpenGroup = m_iLinkGroup;
    // The listener of the tick screen this one follows on, with what came
    // while this one was built; a new one otherwise.
    std::unique_ptr<N_System::N_Channel::C_Channel> pLink = pTakeLinkListener(iOpenGroup);
    if (!pLink) {
        pLink = std::make_unique<N_System::N_Channel::C_Channel>();
        // A negative group means linkage is off and no listener is opened. Group 3 listens on a
        // name ending in "#03".
        if (iOpenGroup >= 0) {
            std::snprintf(szName, sizeof szName, "連動機制#%02d", iOpenGroup);
            pLink->iOpenListener(szName);
        }
    }
    N_System::N_Channel::C_Channel& link = *pLink;
    reload.iOpenListener("需要重新Reload的Kernel");

    int32_t r = -1;
    for (;;) {
        // The long name's marquee scrolls on its own timer.
        if (bTradeReports) iCallService("vTradeReportNoticeRoutine", 0);
        if (m_bMarqueeActive && m_pApp) m_pApp->vRunTimers();
        vUpdateTickScreenTimed();
        // The tracking systems' queued popups; Enter on one opens its stock here.
        N_Frame::rPopupAlarmWindow().vShowNextPopups();
        // A popup jump takes the place of this pass's key: no key is read and its screen code
        // becomes the result.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        int32_t k = iJump >= 0 ? 0 : iNextTickScreenKey(m_iMouseX, m_iMouseY);
        if (iJump >= 0) r = iJump;
        // Automatic page turning steps to the list's next stock.
        else if (k != KEY_CLOSING && m_tPageCycle.vReload() && m_pShuttle && m_pShuttle->iNextStockInfo(1, 0)) r = 145;
        else r = iHandleKey(k);
        if (r == 101) return SCREEN_START;  // the program is closing: leave at once
        if (m_iLinkGroup != iOpenGroup) {
            link.vClose();
            iOpenGroup = m_iLinkGroup;
            if (iOpenGroup >= 0) {
                std::snprintf(szName, sizeof szName, "連動機制#%02d", iOpenGroup);
                link.iOpenListener(szName);
            }
        }
        if (link.bHasMessage()) {
            // The text is copied out before the pop removes the message it came from. One linkage
            // message is taken per pass.
            const std::string s = sChannelFrontText(link);
            link.vPopFront();
            // Without screen linkage the messages are dropped unread.
            if (g_tConfig.bQuoControl && m_iLinkGroup >= 0) {
                const int32_t c = iTakeLinkageMessage(s);
                if (c >= 0 && r < 0) {
                    // A screen code from a key or popup wins over the linked one. m_bFromLink
                    // marks a move that came from the group, so that it is not announced back to
                    // the group on the way out.
                    r = c;
                    m_bFromLink = true;
                }
            }
        }
        while (reload.bHasMessage()) {
            std::string s;
            // An answer of 0 means that the notice does not concern the kernels in the list, and
            // the next one is looked at.
            if (iCheckReloadNotice(reload, rStockTickScreenReloadActions(), &s) == 0) continue;
            iBugOut(0, "[%s] 異動 走勢圖重畫[%d,%d]", s.c_str(), svc.iClearingCounter(), m_iClearing);
            vDrawScreenFrame();
            vInitPV_Mem(m_pShuttle);
            // Makes the update step treat the rebuilt screen as new, so the limits are taken again
            // and the chart is redrawn in full.
            m_bFirstStep = 1;
            vUpdateTickScreen(true, false);
            vDrawCursorLine();
            vDrawCursorInfo();
        }
        if (r >= 0) break;
    }
    svc.vRegisterStock(m_tStock, false);
    // The stock this screen moved to is announced to the linked screens.
    if (r == 145 && !m_bFromLink && g_tConfig.bQuoControl) vBroadcastLinkage();
    // After a linked move the open listener is handed on, so messages that arrive while the next
    // screen is built are not lost. link refers to the object moved away here, so it must not be
    // used after this line.
    if (r == 145 && m_bFromLink && iOpenGroup >= 0) vKeepLinkListener(std::move(pLink), iOpenGroup);
    else link.vClose();
    reload.vClose();
    return r;
}

// ---- the entry --------------------------------------------------------------------

int32_t RT_Tick(C_SHUTTLE* pShuttle) {
    // A listener kept by the tick screen before lives only until the next
    // one runs: any other way out of here closes it.
    bool bRuns = false;
    // Declared ahead of the first return, so each early exit and a failed set-up run its
    // destructor. It holds a reference, so it sees bRuns as it stands at the end, and once iRun is
    // entered the kept listener is left alone.
    struct T_DropKept {
        const bool& bRuns;
        ~T_DropKept() {
            if (!bRuns) vKeepLinkListener(nullptr, -1);
        }
    } tDropKept{bRuns};
    if (!pShuttle) return SCREEN_QUOTE_MAIN;
    I_StockTickServices& svc = rStockTickServices();
    const T_CommodityLocator& t = pShuttle->m_CurStock;
    const int32_t iKind = t.iGetKind();
    // Another tick screen's entry, while it is registered; the user stays on
    // the quote main screen until then.
    auto iOther = [&](const char* pszEntry) -> int32_t {
        if (!svc.bHasScreenEntry(pszEntry)) {
            iBugOut(0, "[RT_Tick] %s 尚未開放", pszEntry);
            return SCREEN_QUOTE_MAIN;
        }
        return svc.iRunScreenEntry(pszEntry);
    };
    // The kind is looked at only for keys that are not dynamic. Dynamic keys either go to the
    // futures entry or back to the quote main screen, so the tests below them deal with ordinary
    // keys alone.
    if (!t.bIsDynamicKey() && iKind == 6) return SCREEN_QUOTE_MAIN;
    if (!t.bIsDynamicKey() && iKind == 95) return iOther("iIndexTickScreen");
    if (!t.bIsDynamicKey() && iKind == 112) return iOther("iEmergingTick");
    if (t.bIsDynamicKey()) return svc.bIsFuturesKey(t) ? iOther("RT_TTick") : SCREEN_QUOTE_MAIN;
    if (!t.bHasRow()) return SCREEN_QUOTE_MAIN;
    if (iKind == 3 || iKind == 4) return SCREEN_QUOTE_MAIN;
    // The last test, because a bound list has to be stopped again: the returns above need no
    // clean-up, and the code below runs on to vStopTickList.
    if (!svc.bBindTickList(t)) return SCREEN_QUOTE_MAIN;

    iBugOut(0, "[RT_Tick] IN");
    // Stays the answer when the set-up fails, and is set again when an exception ends the screen.
    int32_t iResult = 144;
    try {
        auto p = std::make_unique<C_StockTickScreen>();
        if (p->vInitPV_Mem(pShuttle)) {
            p->vComputeCdpLevels();
            bRuns = true;
            iResult = p->iRun();
            const int32_t n = p->m_iLast + 1;
            // What the screen showed last: its record's bid, ask and volume,
            // and the best level of the five-level book it drew.
            const T_CUR_STATUS* r = p->m_pOldCur;
            // aiPair holds two numbers per level, the bid levels first. The best bid price is
            // therefore at 0, and with five bid levels the best ask price is at 2 * 5 = 10. The
            // level counts are tested first, so an empty side is logged as 0.
            const T_Best5Book& b = p->m_tShownBook;
            const bool bBook = p->m_bBookShown;
            iBugOut(0, "[RT_Tick] %s 走勢筆數[%d] 最後成交[%d] 游標[%d] 本益[%d] 買進[%d] 賣出[%d] 總量[%d] 五檔[%d/%d]",
                    p->m_sCode.c_str(), n, n > 0 ? p->tTick(p->m_iLast).lDeal : 0, p->m_iCursor + 1, p->m_iShownPE,
                    r ? r->lBid : 0,
                    r ? r->lAsk : 0, r ? r->lTotalVolume : 0, bBook && iBest5BidLevels(b) > 0 ? b.aiPair[0] : 0,
                    bBook && iBest5AskLevels(b) > 0 ? b.aiPair[2 * iBest5BidLevels(b)] : 0);
        }
        p->vReleaseScreenState();
        p.reset();
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] RT_Tick() %s", e.what());
        iResult = 144;
    }
    svc.vStopTickList();
    iBugOut(0, "[RT_Tick] OUT");
    return iResult;
}

// Makes the tick and detail screens reachable by entry name. The shuttle is fetched when an entry
// is called, not when it is registered, and the call's own arguments are not used.
void vRegisterTickScreens() {
    vRegisterFutureTickScreen();
    vRegisterEntry("RT_Tick", [](T_EntryCall&) {
        return RT_Tick(&rReadyScreenShuttle());
    });
    vRegisterEntry("iPriceVolumeDetail", [](T_EntryCall&) {
        return iPriceVolumeDetailScreen(&rReadyScreenShuttle());
    });
    vRegisterEntry("iMarketDetail", [](T_EntryCall&) {
        return iMarketDetailScreen(&rReadyScreenShuttle());
    });
    vRegisterEntry("iBorrowingDetail", [](T_EntryCall&) {
        return iLendingDetailScreen(&rReadyScreenShuttle());
    });
}
