#pragma once
// Screen 142, the market trend screen of the listed market: the weighted
// index beside a second index, the volume, the leading indicator and the
// order flow minute by minute over one time axis of the trading day, a
// statistics table on the right and the screen frame at the bottom. Its
// seven display bytes live in the window's "RT_WGHT.DAT"; the statistics
// source in the table "F2畫面報價格式" of SETTING.DAT.
#include "frame/ScreenHelpers.h"
#include "screens/analysis/LeadIndicatorFeed.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
class C_TradeStatePanel;
}

namespace N_Analysis {

class C_LeadIndicatorScreen;

// One minute of the advance/decline table.
struct T_BreadthMinute {
    int32_t iMinuteEnd = 0;
    int32_t iUp = 0;
    int32_t iDown = 0;
    int32_t iFlat = 0;
};
static_assert(sizeof(T_BreadthMinute) == 16, "four int32");

// The five cumulative quantities of the order flow at one row.
struct T_FlowQuantities {
    int64_t lBuyLots = 0;     // B
    int64_t lSellLots = 0;    // S
    int64_t lBuyOrders = 0;   // Bn
    int64_t lSellOrders = 0;  // Sn
    int64_t lTraded = 0;      // T
};

// The series of an indicator panel: element 0 the start value, elements
// 1..iCount the bars (0 = no value), and the range before rounding.
struct T_IndicatorSeries {
    bool bRows = false;  // the source has rows
    std::vector<int> vFirst, vSecond, vThird;
    int iMax = 0, iMin = 0, iCount = 0;
};

// The bands, panels, statistics table and cursor that the refresh step
// draws. The plain drawers show the band frames and the index lines; tests
// put spies here.
class I_LeadIndicatorDrawers {
public:
    virtual ~I_LeadIndicatorDrawers() = default;
    // Sets m_iMainMax/Min, m_iSecondMax/Min and m_iVolumeMax.
    virtual void vComputePriceRanges(C_LeadIndicatorScreen& s) = 0;
    // Sets m_iDayHigh and m_iDayLow.
    virtual void vReadIndexHighLow(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawIndexBand(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawComparisonBand(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawVolumeBand(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawMainChart(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawStatTableLabels(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawStatTableValues(C_LeadIndicatorScreen& s) = 0;
    // An indicator panel by its number (1-8 of the band-4 selection) over
    // the rows iTop..iBottom.
    virtual void vDrawPanel(C_LeadIndicatorScreen& s, int iPanel, int iTop, int iBottom) = 0;
    // The leading-indicator five-minute window of band 4.
    virtual void vDrawLeadWindowPanel(C_LeadIndicatorScreen& s) = 0;
    // The cursor line over the chart (exclusive-or: a second call removes it).
    virtual void vToggleCursor(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawPanelCursor(C_LeadIndicatorScreen& s) = 0;
    virtual void vDrawReadout(C_LeadIndicatorScreen& s) = 0;
    // LEFT, RIGHT, HOME, END.
    virtual void vMoveCursor(C_LeadIndicatorScreen& s, int iKey) = 0;
};

// The drawers of the running program.
I_LeadIndicatorDrawers& rPlainLeadIndicatorDrawers();

// The services of other subsystems the keys reach (fakes in tests).
class I_LeadIndicatorKeys {
public:
    virtual ~I_LeadIndicatorKeys() = default;
    // F1's menu: the chosen item's key code, 0 for none.
    virtual int iRunMenu(const std::string& sText) = 0;
    // The right button's menu at a position: the chosen Return text.
    virtual std::string sRunContextMenu(const std::string& sText, int x, int y) = 0;
    // The source menu on the value (0 with warrants and funds, 1 without).
    virtual void vRunSourceMenu(int& iValue) = 0;
    // Any other key: the common screen keys; the next code or -1.
    virtual int iCommonKey(int iKey, C_SHUTTLE* pShuttle) = 0;
    // F11, A_F11, S_F1/S_F2, S_F7/C_F7, S_F11, C_I, C_N, Z, '/': the result
    // as the key table gives it; -2 for any other key.
    virtual int iServiceKey(int iKey, C_SHUTTLE* pShuttle) = 0;
    // The same keys for the screen iOwnCode: its code where the market
    // trend screen rebuilds itself with 142.
    virtual int iServiceKeyOn(int iKey, C_SHUTTLE* pShuttle, int iOwnCode) {
        (void)iOwnCode;
        return iServiceKey(iKey, pShuttle);
    }
};

I_LeadIndicatorKeys& rLeadIndicatorKeys();
// F1's menu (bAtMouse false) or the right button's at (x, y): the chosen
// item's key is put into the screen's input queue.
void vPostMenuChoice(const std::string& sMenu, bool bAtMouse, int x, int y);
// Null restores the program's services.
void vSetLeadIndicatorKeys(I_LeadIndicatorKeys* p);

// Geometry of the screen (pixels).
struct T_LeadIndicatorGeometry {
    int iBottom = 0;
    int iChartTop = 0, iChartBottom = 0;
    int aiBandTop[4] = {}, aiBandBottom[4] = {};
    int iTableTop = 0, iTableBottom = 0, iTableRows = 0;
    int iAxisLeft = 0, iAxisRight = 0;
    float fBarWidth = 0, fLeadStep = 0;
};
// F the font size, W the screen width, iUsableBottom the frame's usable
// bottom, iResolutionClass as the screen layer gives it, N the trading minutes.
T_LeadIndicatorGeometry tLeadIndicatorGeometry(int F, int W, int iUsableBottom, int iResolutionClass, bool bCompactTv,
                                               int N);

// The state bytes of "RT_WGHT.DAT".
struct T_LeadIndicatorState {
    enum : int { kMarketMode = 0, kTendencyBox = 1, kFrameCode = 2, kSymmetric = 3, kLowerPanel = 4, kMode4Panel = 5,
                 kAverageLine = 6 };
    static constexpr std::array<uint8_t, 7> kDefaults = {0, 0, 15, 0, 0, 0, 0};
    static constexpr const char* kFileName = "RT_WGHT.DAT";
};

// The second index of a market mode ("1000" in mode 4), and its tag.
const char* pszSecondIndexCode(int iMode);
const char* pszSecondIndexTag(int iMode);

// Set when the compact TV layout left the screen for another.
extern std::atomic<int> g_bLeadIndicatorLeft;
// The process-wide "first back-fill" flag (initially set); tests reset it.
void vResetLeadIndicatorProcessFlags();

class C_LeadIndicatorScreen {
public:
    C_LeadIndicatorScreen();
    ~C_LeadIndicatorScreen();
    C_LeadIndicatorScreen(const C_LeadIndicatorScreen&) = delete;
    C_LeadIndicatorScreen& operator=(const C_LeadIndicatorScreen&) = delete;

    void vResetState();
    void vLayout();
    int bInitial(C_SHUTTLE* pShuttle);
    int iRun();
    void vPassStep();
    // The chosen source's committed buy lots at its newest row that holds
    // them: what the panels stand on (0 without).
    long lNewestBuyLots() const;
    // Traces the sources' rows and lBuyLots whenever one of them starts
    // (or stops) having any, as the back-fill and the live rows come in:
    // what the screen has to draw, as a watcher of the trace sees it.
    void vTraceFedState();
    // One key (0 none); the next screen code or -1. Mouse keys take their
    // position from m_iMouseX/m_iMouseY.
    int iHandleKey(int iKey);
    void vWriteStateFile();
    bool bReadSetting(int* piValue);
    bool bWriteSetting(int iValue);
    void vBuildMenuText(std::string* pText) const;
    // The right button's menu until an item is chosen; its key handled.
    int vRunContextMenu(std::string* pChosen);
    void vDrawScreenFrame();
    void vRefresh();

    // ---- statistics
    void vOpenSources();
    int iMinuteMarkOf(int t) const;
    void vBuildBreadthTable();
    void vPeriodicBackFill();
    void vForcedBackFill();
    void vDumpStatistics();
    // The row of minute a in the chosen source (-1 without rows).
    int iRowOfMinute(int a) const;
    // The minutes of the window at minute a (0 at a = 0).
    int iWindowAt(int a) const;
    T_FlowQuantities tQuantitiesAtRow(int iRow) const;
    // Rows of the statistics index stream (-1 without it).
    int iStatsRows() const;
    T_FlowQuantities tQuantitiesAtMinute(int a) const;
    // Statistics 1-7 at minute a: bull and bear energy, lots and orders
    // differences, average buy and sell, the interval differences, the
    // total-average difference.
    int64_t lBullEnergy(int a) const;
    int64_t lBearEnergy(int a) const;
    int64_t lLotsDifference(int a) const;
    int64_t lOrdersDifference(int a) const;
    int32_t iAverageBuy(int a) const;
    int32_t iAverageSell(int a) const;
    int64_t lIntervalLotsDifference(int a) const;
    int64_t lIntervalOrdersDifference(int a) const;
    int32_t iTotalAverageDifference(int a) const;
    // trunc(x * 1000 / y) in 64-bit integers; 0 when y is 0.
    static int32_t iThousandths(int64_t x, int64_t y);

    // ---- bands and scales
    // Rounds an indicator range outward (first two significant digits, one
    // step out). Bounds of ten characters or more are left as they are.
    static void vRoundScaleRange(int& iMax, int& iMin);
    // x of point i of a series (five-minute bars or minutes by the mode).
    int iPointX(int i) const;
    // y of v over the plotting interval yTop..yBottom; -1 when iMax <= iMin.
    static int iScaleY(int v, int iMax, int iMin, int yTop, int yBottom);
    void vRecomputeBarWidth();
    // Fills the label column and the plot area of the rows iTop..iBottom.
    void vClearBand(int iTop, int iBottom) const;
    // Dotted hour lines and the line at the axis' right end, in iColor.
    void vDrawHourLines(int iTop, int iBottom, int iColor) const;
    void vDrawSeriesLine(int yTop, int yBottom, int iMax, int iMin, const int* piValues, int iStart, int iCount,
                         bool bFirst) const;
    int iDrawTwoSeriesBand(int iTop, int iBottom, int iMax, int iMin, const int* piFirst, const int* piSecond,
                           int iCount) const;
    int iDrawCountSeries(int iTop, int iBottom, int iMax, int iMin, const int* piValues, int iStart, int iCount,
                         int iColor) const;
    int iDrawSignedSeries(int iTop, int iBottom, int iMax, int iMin, const int* piValues, int iStart,
                          int iCount) const;
    void vComputePriceRanges();
    void vReadIndexHighLow();
    void vDrawPriceAxis(int iTop, int iBottom, int iMax, int iMin, int iReference) const;
    void vDrawIndexBand();
    void vDrawComparisonBand();
    void vDrawVolumeBand();
    // ---- main chart
    void vDrawMainChart();
    void vDrawPriceLine(int yTop, int yBottom, int iMax, int iMin, const int* piValues, int iStart, int iCount) const;
    void vDrawAverageLine(int yTop, int yBottom, int iMax, int iMin, const int* piValues, int iStart, int iCount,
                          float fStep) const;
    // ---- indicator panels of band 4 (and band 3 in mode 4)
    int iDrawOrderEnergyPanel();
    int iDrawAverageOrderSizePanel();
    int iDrawAverageDifferencePanel();
    int iDrawAdvanceDeclinePanel();
    int iDrawLotsDifferencePanel();
    int iDrawOrdersDifferencePanel();
    int iDrawLotsPerIntervalPanel();
    int iDrawOrdersPerIntervalPanel();
    // The series and range (before rounding) each panel draws.
    T_IndicatorSeries tEnergySeries();
    T_IndicatorSeries tAverageOrderSizeSeries();
    T_IndicatorSeries tAverageDifferenceSeries();
    T_IndicatorSeries tAdvanceDeclineSeries();
    // iKind 0 lots, 1 orders, 2 lots per interval, 3 orders per interval;
    // bRowsOnly: only whether the source has rows.
    T_IndicatorSeries tDifferenceSeries(int iKind, bool bRowsOnly);
    void vDrawDifferenceBars(int iTop, int iBottom, int iMax, int iMin, const int* piValues, int iCount) const;
    // The panel of an indicator selection (1-8).
    void vDrawIndicatorPanel(int iPanel);
    // ---- leading-indicator window
    // Clears band 4 and the caption row, then the window.
    void vDrawLeadWindowPanel();
    // The window of the newest ticks: base row, range and line.
    void vRunLeadWindow();
    bool bUpdateLeadRange(int iCount);
    void vDrawLeadWindow(int iBaseRow, int iCount);
    void vDrawLeadWindowFrame();
    // ---- statistics table
    void vDrawStatTableLabels();
    void vDrawStatTableValues(int iCursorBar);
    void vDrawFixedPriceValues();
    void vApplyTendencySwitch();
    // ---- cursor
    bool bCursorInRange() const;
    void vMoveCursor(int iKey);
    void vDrawCursor();
    void vDrawPanelCursor();
    void vDrawReadout();
    void vDrawPanelReadout(int m);

    // ---- fields
    int m_iBottom = 0;
    int m_bCompactTv = 0;
    int m_iChartTop = 0, m_iChartBottom = 0;
    int m_iBand1Top = 0, m_iBand1Bottom = 0, m_iBand2Top = 0, m_iBand2Bottom = 0;
    int m_iBand3Top = 0, m_iBand3Bottom = 0, m_iBand4Top = 0, m_iBand4Bottom = 0;
    int m_iTableTop = 0, m_iTableBottom = 0, m_iTableRows = 17;
    int m_iPanelRefreshUnits = 5400;
    int m_iTitleFontSize = 16;
    int m_iLowerPanel = 0;
    int m_iMode4Panel = 0;
    int m_iLastMainRow = -1;
    char m_cMarketMode = 0;
    std::vector<T_BreadthMinute> m_vBreadth;
    std::vector<int> m_vMinuteGrid;
    C_SHUTTLE* m_pShuttle = nullptr;
    std::unique_ptr<I_TrendCommodity> m_pMainIndex, m_pSecondIndex, m_pLeadIndex, m_pMarketStats;
    std::unique_ptr<I_TrendStream> m_pIndexStream, m_pOrderStream, m_pTradeStream, m_pBreadthStream;
    int m_iMainRefPrice = 0, m_iSecondRefPrice = 0;
    char m_bFirstDraw = 1;
    int m_iLeadMax = 0, m_iLeadMin = 0, m_iLeadWindowStart = 0;
    uint32_t m_dwNextBackFill = 0, m_dwLastBackFill = 0;
    char m_bWholeMarket = 0;
    int m_bOneMinute = 0;
    int m_iMainMax = 0, m_iMainMin = 0, m_iSecondMax = 0, m_iSecondMin = 0, m_iVolumeMax = 0;
    int m_iDayHigh = 0, m_iDayLow = 0;
    int m_iAxisLeft = 0, m_iAxisRight = 0;
    float m_fBarWidth = 0, m_fLeadStep = 0;
    char m_bRedrawMain = 1, m_bRedrawSecond = 1, m_bRedrawThird = 1;
    int m_iCursor = 0, m_iLastBarCount = 0;
    int m_iLeadFirstRow = 0;
    int m_bSymmetricScale = 0;
    char m_bFixedPriceView = 0, m_cTendencyCycle = 0;
    int m_iTendencyShown = 0;
    char m_bAverageLine = 0;
    std::array<uint8_t, 7> m_aState = T_LeadIndicatorState::kDefaults;
    std::array<uint8_t, 7> m_aStateRead = T_LeadIndicatorState::kDefaults;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    // The buy/sell tendency box beside the statistics table (C_F1).
    std::unique_ptr<N_Frame::C_TradeStatePanel> m_pTendencyBox;
    N_Frame::T_LogoBox m_tLogo;  // the product-name box
    uint32_t m_dwNextBoxRefresh = 0, m_dwLastBoxRefresh = 0;
    std::string m_sVersion = "1.0";
    int m_iTicksPerMinute = 6, m_iTicksPerFiveMinutes = 30;
    // Row counts last seen by the refresh step's change detection.
    int m_iSeenMainRows = -1, m_iSeenSecondRows = -1, m_iSeenLeadRows = -1;
    int m_iSeenIndexRows = -1, m_iSeenOrderRows = -1, m_iSeenTradeRows = -1;
    int m_iMouseX = 0, m_iMouseY = 0;
    // What vTraceFedState last saw: the rows of the main, second and
    // statistics sources, and which figures had any (bits; -1 none traced).
    std::array<int, 3> m_aiFedRows = {-2, -2, -2};
    int m_iFedTraced = -1;
    // The drawers the refresh step calls; the plain ones unless a test sets its own.
    I_LeadIndicatorDrawers* m_pDrawers = nullptr;

    uint8_t& rTendencyBox() { return m_aState[T_LeadIndicatorState::kTendencyBox]; }
    uint8_t& rFrameLayout() { return m_aState[T_LeadIndicatorState::kFrameCode]; }

private:
    I_LeadIndicatorDrawers& rDrawers() { return m_pDrawers ? *m_pDrawers : rPlainLeadIndicatorDrawers(); }
    void vSpaceKey();
    void vTendencyCycle();
    void vDrawLowerPanels();
    int iDoubleClick();
    void vQueueBackFills(bool bForced);
    int32_t iStreamValue(I_TrendStream* p, int iRow, const char* pszName) const;
};

// The entry: the next screen code (144 by default).
int iLeadIndicatorScreen(C_SHUTTLE* pShuttle);
// Registers an entry of the screen loop that runs the screen on the
// program's navigator (made ready first).
void vRegisterNavigatorEntry(const char* pszName, int (*pfnEntry)(C_SHUTTLE*));
// Registers "iLeadingIndicators" (code 142) with the dispatcher.
void vRegisterLeadIndicatorScreen();

}  // namespace N_Analysis
