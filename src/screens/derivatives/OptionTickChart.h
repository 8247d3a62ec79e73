#pragma once
// Screen 433: one option contract (product, month, strike, call or put) on
// the whole screen: its intraday tick chart (price line over volume bars),
// the title and cursor lines, the five-level book, a side panel of the
// last trades or the theoretical value and Greeks, the market index's
// order-size panel, a grid of fifteen quote values and the screen frame.
// The contract follows the navigator's option key and ComboKey.DAT; the
// screen steps through strikes, switches call and put and links windows.
// Its settings: SETTING.DAT tables "選擇權Tick走勢圖" and "連動機制".
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"
#include "screens/derivatives/OptionPricing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
class C_CurValueReader;
class C_OrderSizePanel;
class C_ReadWrite_SCREEN;
namespace N_ApKernel {
class C_Tick;
}
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_Frame {
class C_ScreenFrame;
}

constexpr char kOptionTickTable[] = "選擇權Tick走勢圖";

// The menu runner of F1 (bMouse false) and of the right button (at x, y):
// the chosen row's Return text, "" for none. Null shows the popup menus.
using PFN_RunOptionTickMenu = std::string (*)(const std::string& sText, bool bMouse, int32_t x, int32_t y);
void vSetOptionTickMenuRunner(PFN_RunOptionTickMenu pfn);

class C_OptionTickChartScreen {
public:
    static constexpr uint32_t kPanelMs = 990;
    static constexpr uint32_t kMappingMs = 1980;
    static constexpr uint32_t kBackFillMs = 59400;

    C_OptionTickChartScreen();
    ~C_OptionTickChartScreen();
    C_OptionTickChartScreen(const C_OptionTickChartScreen&) = delete;
    C_OptionTickChartScreen& operator=(const C_OptionTickChartScreen&) = delete;

    bool bInit(C_SHUTTLE* pNavigator);
    int32_t iRun();
    // One input code (mouse codes at iX, iY): a screen code, or -1 to stay.
    int32_t iHandleKey(int32_t iKey, int32_t iX = -1, int32_t iY = -1);
    // iHandleKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnMouseKey(int32_t k, int32_t iX, int32_t iY);
    int32_t iOnChartKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    bool bStepStrike(bool bNext);
    void vLoadSettings();
    void vSaveSettings();
    void vLoadStrikeKeys();
    void vBroadcastLink();
    bool bSaveComboKey(const T_StockInfoKeys& tKey);
    std::string sBuildMenuText(bool bFull) const;
    std::string sRunContextMenu(int32_t x, int32_t y);
    bool bReadScreenRecord();
    // One link notice of the group's channel: the screen code it asks for
    // (the navigator moved), or -1.
    int32_t iTakeLinkNotice(const std::string& sText);
    // The due test of the screen's timers: at or after the due time, or
    // the counter wrapped (now below 0x10000000, due at 0xF0000000 or more).
    static bool bDue(uint32_t dwNow, uint32_t dwDue);
    // The near/far check (every 1980 ms): true when the futures store's
    // handle moved (433 then re-enters).
    bool bMappingChanged();
    // The normal back-fill when its 59400 ms are due; true when it ran.
    bool bBackFillDue();

    // ---- panels and values (OptionTickPanels.cpp)
    void vLayout();
    void vDrawStatic();
    void vRefreshPanels(bool bNow = false);
    void vDrawTitle();
    void vDrawCursorInfo();
    void vDrawQuoteLabels();
    void vDrawQuoteValues();
    void vDrawBook();
    void vDrawSidePanelLabels();
    void vDrawSidePanel();
    void vComputeTheoreticals(int32_t lLast);
    // S: the price of the navigator's commodity (the product and month
    // while an option is shown), else the near-month index futures.
    double dUnderlyingPrice();
    int32_t lGetTickFieldValue(int iField, int32_t iTick);

    // One text as the last pass drew it (for the screen's checks).
    struct T_Drawn {
        std::string sWhat;
        std::string sText;
        int iColour = 0;
    };
    std::vector<T_Drawn> m_vDrawn;
    void vPut(const char* pszWhat, int x, int y, const std::string& sText, int iColour, int iFontKind,
              int iClearWidth = 0);

    // ---- contract
    T_StockInfoKeys m_tOptionKey;
    std::array<uint8_t, 4> m_aFilter{};
    std::unique_ptr<C_Commodity> m_pOption;
    std::unique_ptr<C_Commodity> m_pIndex;
    std::unique_ptr<C_CurValueReader> m_pReader;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    std::vector<T_StockInfoKeys> m_vKeys;
    C_SHUTTLE* m_pNavigator = nullptr;
    // ---- settings
    bool m_bTwoDay = false;
    int32_t m_iSideMode = 1;  // 1 the last trades, 0 the theoretical value
    int32_t m_iLower = 5;
    int32_t m_iLinkGroup = 0;
    // ---- screen record
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    int32_t m_iStrikePos = 0;
    // ---- drawing state
    bool m_bForce = true;
    int32_t m_iDecimals = 0;
    int32_t m_lReference = 0;
    bool m_bReferenceChanged = false;
    int32_t m_iLastCursor = -1;
    bool m_bCursorPending = true;
    N_OptionPricing::T_OptionTheoreticals m_tTheo;
    bool m_bTheoTraced = false;       // S missing, traced once
    bool m_bTheoValueTraced = false;  // the first value, traced once
    int32_t m_iFs = 16;
    N_Frame::T_HotRect m_tChart, m_tBook, m_tSide, m_tOrder;
    int32_t m_iGridX = 0, m_iGridY = 0;
    // ---- timers
    uint32_t m_dwPanelDue = 0, m_dwPanelStart = 0;
    uint32_t m_dwMappingDue = 0, m_dwMappingStart = 0;
    uint32_t m_dwBackFillDue = 0, m_dwBackFillStart = 0;
    // ---- parts
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    std::unique_ptr<C_OrderSizePanel> m_pOrderPanel;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    int32_t m_iTickCountSeen = -1;
    bool m_bRegistered = false;

private:
    bool bResolveOptionKey(C_Commodity& rCurrent);
    void vConfigureChart();
    void vNormalBackFill(bool bForced);
};

// A resolved futures or options contract; an option contract has a strike
// and the letter C or P.
bool bIsContractCommodity(const C_Commodity& c);
bool bIsOptionContract(const C_Commodity& c);

// The entry of screen 433 with the window's navigator: 431 when the
// screen cannot start, else the code its loop gives.
int32_t iOptionTickChart(C_SHUTTLE* pNavigator);
// Registers "iOptionTickChart" (code 433) with the screen dispatcher.
void vRegisterOptionTickChartScreen();
