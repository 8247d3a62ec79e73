#pragma once
// The tick-trend area of the futures tick trend screen: the intraday tick
// chart of one futures contract with its read-out line, the five-level
// order book and the order statistics at its right (not for MSCI Taiwan
// futures) and the quote information panel below it.
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_SHUTTLE;
struct T_TickChartOption;
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// What the area needs of the rest of the program; tests install fakes.
class I_FutureTickServices {
public:
    virtual ~I_FutureTickServices() = default;
    virtual bool bRegisterPush(const T_StockInfoKeys& tKey);
    // One back-fill request of the commodity's ticks (bRange: the previous
    // trading day's range).
    virtual void vReqTickBackFill(const C_Commodity& rCommodity, bool bForced, bool bRange);
    // The route-index kernel exists; with a key, the name of its record
    // (false when the kernel knows no record for it).
    virtual bool bRouteIndexReady();
    virtual bool bRouteIndexRecord(const T_StockInfoKeys& tKey, std::string& sName);
    // The futures store's state value; false without the route-index kernel.
    virtual bool bFuturesValue(int32_t& iOut);
    // Runs a popup menu (placement kind 2): the chosen item's key, 0 when left.
    virtual int32_t iRunPopMenu(const std::string& sText, int iWidth);
    // The limit-scale test of the commodity's value reader: a key whose
    // type is futures or options and whose month byte is not 0.
    virtual bool bAllowsLimitScale(const T_StockInfoKeys& tKey);
};
void vSetFutureTickServices(I_FutureTickServices* p);
I_FutureTickServices& rFutureTickServices();

// One bound commodity with the field numbers the panels read.
struct T_FutureTickBinding {
    enum E_Cur {
        C_REFERENCE, C_UP_LIMIT, C_DOWN_LIMIT, C_OPEN, C_HIGH, C_LOW, C_PRICE, C_VOLUME, C_OPEN_INTEREST,
        C_BID1, C_BID5 = C_BID1 + 4, C_BID_VOL1, C_BID_VOL5 = C_BID_VOL1 + 4, C_ASK1, C_ASK5 = C_ASK1 + 4,
        C_ASK_VOL1, C_ASK_VOL5 = C_ASK_VOL1 + 4, C_DECIMALS, C_DERIVED_BID, C_DERIVED_BID_VOL, C_DERIVED_ASK,
        C_DERIVED_ASK_VOL, C_TRIAL, C_BUY_TRADES, C_SELL_TRADES, C_PERIOD_HIGH, C_PERIOD_LOW, C_COUNT
    };
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_COUNT };
    enum E_Order { O_TIME, O_BID_ORDERS, O_ASK_ORDERS, O_BID_CONTRACTS, O_ASK_CONTRACTS, O_COUNT };

    T_FutureTickBinding();
    ~T_FutureTickBinding();
    void vClear();
    // Builds the commodity from the key and looks the fields up; false when
    // the commodity is not valid.
    bool bBind(const T_StockInfoKeys& tKey);
    static const char* pszCurName(int i);

    std::unique_ptr<C_Commodity> m_pCommodity;
    N_ApKernel::C_CurStatus m_oCur;
    int m_aiCur[C_COUNT];
    N_ApKernel::C_Tick m_oTick;
    int m_aiTick[T_COUNT];
    std::unique_ptr<N_ApKernel::C_Tick> m_pOrders;  // "期貨委買賣量"; none for MSCI Taiwan futures
    int m_aiOrder[O_COUNT];
    bool m_bMsci = false;   // of the "摩根" kernel
    bool m_bTaiex = false;  // of the "台指" kernel

    int32_t iCur(int i) const;
    bool bCurChanged(int i);
};

// ---- the cell rules, kept apart so that they can be checked alone

// A price in width characters with its last d digits as fractional-digit
// glyphs (code − 32): right-aligned, a leading minus for negative values,
// at least one integer digit before the fraction; a text longer than the
// width is cut to it, losing fractional digits.
std::string sFuturePriceText(int32_t v, int iWidth, int iDecimals);
// The text colour of a price against the reference and the limits.
int iFuturePriceColor(int32_t v, int32_t iReference, int32_t iUp, int32_t iDown);
// The cell colour of a "台指" price with both limits known: 4 at or above
// the limit-up, 9 at or below the limit-down, else 0.
int iFuturePriceFill(int32_t v, int32_t iUp, int32_t iDown);
// The row of the order statistics for tick time T over n rows (a row's
// time through fTime, false: the row is missing): the last row not later
// than T, 0 before the first row and for n < 2.
int iFindOrderStatRow(int n, int32_t T, const std::function<bool(int, int32_t&)>& fTime);
// The comparison commodity's price at time T: the price of the tick at T,
// else of the last tick before T (none before the first tick), else the
// last tick's; false when nothing is found.
bool bFindSecondPrice(int n, int32_t T, const std::function<void(int, int32_t&, int32_t&)>& fTick, int32_t& iPrice);
// "%6.2f" of a ratio whose zero divisor gives 0.
std::string sRatioText(double a, double b);
// The colour of a statistics row for its value.
int iStatRowColor(int iRow, double v);
// The information panel's column width in panel-font characters.
int iInfoColumnChars(bool bBook, int iScreenRight, int iPanelFont);

// The rectangles of a tick-trend area.
struct T_FutureTrendLayout {
    int iChartLeft = 0, iChartTop = 0, iChartRight = 0, iChartBottom = 0;
    int iBookLeft = 0, iBookTop = 0, iBookRight = 0, iBookBottom = 0;
    int iStatTop = 0;
    int iPanelFont = 16;
    bool bPanelMainFont = false;
    int iInfoX = 0, iInfoY = 0;
};
// The area's rectangle, its row height and gap (the screen's), the main and third font sizes.
T_FutureTrendLayout tLayoutTrendArea(int iLeft, int iTop, int iRight, int iBottom, int iRowHeight, int iGap,
                                     int iMainFont, int iThirdFont, int iScreenRight, bool bBook);

// The lower-pane items: data item, graph and legend.
struct T_LowerPaneItem {
    const char* pszData;
    const char* pszGraph;
    const char* pszLegend;
};
extern const T_LowerPaneItem kaLowerPaneItems[9];

class C_FutureTickTrendArea {
public:
    C_FutureTickTrendArea();
    ~C_FutureTickTrendArea();
    C_FutureTickTrendArea(const C_FutureTickTrendArea&) = delete;
    C_FutureTickTrendArea& operator=(const C_FutureTickTrendArea&) = delete;

    // Set by the screen before binding.
    void vSetArea(int iLeft, int iTop, int iRight, int iBottom, int iRowHeight, int iGap);
    void vSetOptions(T_TickChartOption* pOption, uint8_t bChartToStrip, uint8_t bMultipleTick, uint8_t bInventTitle,
                     int iAreaCount);

    bool bBindCommodity(C_SHUTTLE* pNavigator, const uint8_t* pSavedKey);
    // True with a screen code in iResult to end the screen; else the key is
    // 0 when consumed, unchanged when the screen is to see it.
    bool bOnKey(int32_t& iResult, int32_t& iKey, int iMouseX, int iMouseY);
    // bOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnChartKey(int32_t& k);
    int32_t iOnPaneKey(int32_t& k);
    int32_t iOnScreenKey(int32_t& iResult, int32_t& k);
    int32_t iOnServiceKey(int32_t& iResult, int32_t& k, int iMouseX, int iMouseY);
    void vRefresh(bool bActive);
    void vDrawAll();
    bool bKernelStateChanged();
    const T_StockInfoKeys& rGetCommodityKey();
    void vRequestBackFill(bool bForced);
    void vSetupChart();

    // ---- panels
    void vDrawBest5Title();
    void vDrawDerivedTitle();
    void vDrawNearTitle();
    void vDrawStatLabels();
    void vDrawBest5();
    void vDrawDerivedBest();
    void vDrawBest5Sums();
    void vDrawStatValues();
    int iFindOrderStatRow();
    void vDrawInfoLabels();
    void vDrawName();
    void vDrawInfoValues();
    void vDrawCursorLine(bool bWithSecond);
    bool bFindSecondPrice(int iTick, int32_t& iPrice);
    void vDrawInputCode();
    int iDrawPrice(int x, int y, int32_t v, int iWidth, int iSize);
    void vDrawTrialPrice(int x, int y, int32_t v, int iSize);
    void vDrawSecondValue(int b, int iFont, int32_t iPrice);
    void vPanelRefresh();
    // The diagnostic dumps of C_Z and A_X.
    void vDumpTicks(bool bTwoDays);
    // The full menu of F1 (bFull) or the right button's flat one.
    std::string sMenuText(bool bFull, int iAreaCount, int iLinkGroup) const;

    // ---- geometry and options
    int m_iScreenRight = 0, m_iScreenBottom = 0, m_iMainFont = 16, m_iGap = 1, m_iThirdFont = 16;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0, m_iRowHeight = 17;
    T_TickChartOption* m_pOption = nullptr;
    int m_iAreaCount = 1;
    uint8_t m_bChartToStripFlag = 0, m_bMultipleTickFlag = 0, m_bIsShowInventTitle = 1;
    bool m_bLimitScale = false, m_bBook = true;
    bool m_bCursor = true, m_bLinkChanged = false;
    int32_t m_iLinkGroup = -1;  // the screen's linkage group (-1 none)
    int32_t m_iLimitUp = 0, m_iLimitDown = 0;
    C_SHUTTLE* m_pNavigator = nullptr;
    T_FutureTickBinding m_tMain, m_tSecond;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    T_FutureTrendLayout m_tLayout;

    // ---- panel state
    int m_iCursorTick = -1;
    int m_iLastStatRow = -1, m_iLastStatCount = 0;
    int32_t m_iReference = 0;
    int m_iDecimals = 0;
    bool m_bFullRedraw = true, m_bReferenceChanged = false;
    bool m_bChartPending = false, m_bTicksChanged = true, m_bLimitUpShown = true;
    int64_t m_llOuter = 0, m_llInner = 0;
    int32_t m_aiOrder[4] = {};  // bid contracts, bid orders, ask contracts, ask orders
    bool m_bOrderChanged = true;
    int32_t m_iBuyTrades = 0, m_iSellTrades = 0;
    T_StockInfoKeys m_tPushKey, m_tKey;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarqueeUsed = false;
    bool m_bFirstDataTraced = false;  // the first ticks with a best bid are said once
    N_Frame::T_LogoBox m_tLogo;
    bool m_bInputCodeDirty = true;
    uint32_t m_dwPanelLast = 0, m_dwBackFillLast = 0, m_dwStateLast = 0;
    static constexpr uint32_t kPanelMs = 100, kBackFillMs = 60000, kStateMs = 8000;
};

// The window test of the area's timers: passed when now lies outside
// [last, last + period] (with wrap-around).
bool bFutureTimerPassed(uint32_t dwNow, uint32_t dwLast, uint32_t dwPeriod);
