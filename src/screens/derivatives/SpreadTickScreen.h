#pragma once
// Screen 477: one spread through the day. The title line, a tick chart
// (trade price over volume bars), the five-level book and the order
// statistics on the right, the ten current values under the chart and
// the screen frame. It steps through the navigator's list with PGUP and
// PGDN, follows "走勢畫面" link messages of its group and broadcasts the
// commodity it moved to on group 00. SETTING.DAT: "共用設定" (Lower_Status)
// and "連動機制" (連動).
#include "foundation/StockInfoKeys.h"
#include "screens/derivatives/SpreadTickPanels.h"

#include <cstdint>
#include <memory>
#include <string>

class C_SHUTTLE;
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_Frame {
class C_ScreenFrame;
}

// The menu runner of F1 (bFull, default place) and of the right button (at
// x, y): the chosen item's Return key name, "" for none. Null shows the
// popup menus.
using PFN_RunSpreadTickMenu = std::string (*)(const std::string& sText, bool bFull, int32_t x, int32_t y);
void vSetSpreadTickMenuRunner(PFN_RunSpreadTickMenu pfn);

class C_PriceSpreadTickScreen {
public:
    static constexpr uint32_t kBackFillMs = 59400;

    explicit C_PriceSpreadTickScreen(C_SHUTTLE* pNavigator);
    ~C_PriceSpreadTickScreen();
    C_PriceSpreadTickScreen(const C_PriceSpreadTickScreen&) = delete;
    C_PriceSpreadTickScreen& operator=(const C_PriceSpreadTickScreen&) = delete;

    void vInit();
    void vInitLayout();
    void vCalcLayout();
    void vSetupChart();
    void vLoadSetting();
    void vSaveSetting();
    void vRedrawAll();
    void vUpdate();
    int32_t iRun();

    // ---- commands (SpreadTickCommands.cpp)
    // A key (mouse codes with x, y): the next screen code, or 0 to stay.
    int32_t iOnKey(int32_t iKey);
    int32_t iOnMouse(int32_t iCode, int32_t x, int32_t y);
    void sBuildMenu(std::string& sText, bool bFull) const;
    void vBroadcastLink();
    // One linkage message of the listened group: the screen code it names
    // when it moved the navigator, else 0.
    int32_t iFollowLinkMessage(const std::string& sText);

    // The back-fill's due test: at or after the due time, or the counter
    // wrapped (now's top four bits 0 while the due time's are all 1).
    static bool bBackFillDue(uint32_t dwNow, uint32_t dwDue);
    // The request of the source's commodity (1: the user's C_B).
    void vRequestBackFill(bool bUser);
    // The screen and the title take the chart's cursor tick (bAlways: as
    // a full redraw does).
    void vFollowCursor(bool bAlways);
    int iChartCursor() const;

    struct T_Rect {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    C_SHUTTLE* m_pNavigator = nullptr;
    T_Rect m_tTitleRect;
    int32_t m_iChartX1 = 0, m_iChartY1 = 0, m_iChartX2 = 0, m_iChartY2 = 0;
    T_Rect m_tBest5Rect, m_tStatusRect, m_tOtherRect;
    uint32_t m_dwBackFillDue = 0, m_dwBackFillLast = 0;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    T_SpreadTickSource m_tSource;
    std::unique_ptr<N_PriceSpreadTick::C_TickTitle> m_pTitle;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    std::unique_ptr<N_PriceSpreadTick::C_TickBest5> m_pBest5;
    std::unique_ptr<N_PriceSpreadTick::C_TickCurStatus> m_pStatus;
    std::unique_ptr<N_PriceSpreadTick::C_TickOther> m_pOther;
    int m_iFontSize = 0;
    int m_iPanelFontSize = 16;
    uint8_t m_byWidthMode = 1;  // 1 自動寬度, 0 交易盤寬度
    uint8_t m_byCursor = 1;
    int m_iCursorTick = -1;
    int32_t m_iLower = 5;
    int32_t m_iLinkGroup = 0;
    T_StockInfoKeys m_tPushKey;
    // How many back-fill requests went out (the screen's checks).
    int m_iBackFills = 0;
};

// The entry of screen 477 with the window's navigator: the next screen code.
int32_t iPriceSpreadTickScreen(C_SHUTTLE* pNavigator);
// Registers "iSpreadTickChart" (code 477) with the screen dispatcher.
void vRegisterSpreadTickScreen();
