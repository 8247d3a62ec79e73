#pragma once
// The index tick chart screens: 492 (international indexes, entered by
// the navigator's identifier) and 542 (the Taiwan market and sector
// indexes, commodity kind 95, entered by the navigator's key; the tick
// screen 145 routes kind 95 here). Title strip, two-pane tick chart,
// current-status panel and the screen frame's lower panel; their settings
// in SETTING.DAT. One implementation serves both; the screen kind holds
// every difference.
#include "screens/indextick/IndexTickPanels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_ReadWrite_SCREEN;
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_IndexTick {

// A menu runner for tests: the chosen item's key name ("" when cancelled).
using PFN_RunIndexTickMenu = std::string (*)(const std::string& sText, bool bFull);
void vSetIndexTickMenuRunner(PFN_RunIndexTickMenu pfn);

// The lower pane of 492: volume when Mapping.TBL's table of the
// international index chart has a "V" row for the symbol.
bool bIntlIndexShowsVolume(const std::string& sSymbol);

// Due at or after the deadline, and once the counter wrapped below
// 0x10000000 while the deadline was above 0xEFFFFFFF.
bool bIndexTickDue(uint32_t dwNow, uint32_t dwDue);

class C_TickScreenBase {
public:
    static constexpr int kRefreshUnits = 1080;  // × 55 ms = 59 400 ms
    static constexpr uint32_t kRefreshMs = 59400;

    explicit C_TickScreenBase(E_Screen eScreen);
    virtual ~C_TickScreenBase();
    C_TickScreenBase(const C_TickScreenBase&) = delete;
    C_TickScreenBase& operator=(const C_TickScreenBase&) = delete;

    void vInit(C_SHUTTLE* pNavigator);
    int32_t iRun();
    void vLoadSettings();
    void vSaveSettings();
    void vLayout();
    void vRedrawAll();
    void vPeriodicStep();
    // A screen code, or 0 to stay.
    int32_t iOnKey(int32_t iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnChartKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iOnMouse(int32_t iKey, int32_t x, int32_t y);
    std::string sBuildMenu(bool bFull) const;
    // The linkage broadcast text, and its sending (the switch permitting).
    std::string sBroadcastText() const;
    void vBroadcast();
    // A link message "走勢畫面,<code>,<commodity>" (or with id and text):
    // its screen code when it switches the commodity, else 0.
    int32_t iFollowLinkMessage(const std::string& sText);
    // 1 start, 2 periodic, 3 Ctrl+B.
    void vBackFill(int iWhen);
    int32_t iOwnCode() const { return m_eScreen; }
    const char* pszUpperItem() const { return m_eScreen == S_NATIONAL ? "成交價" : "新大盤類股成交價"; }
    const char* pszTableName() const {
        return m_eScreen == S_NATIONAL ? "國際指數Tick走勢圖" : "台盤指數Tick走勢圖";
    }

    E_Screen m_eScreen;
    T_TickSource m_tSource;
    struct T_Rect {
        int x = 0, y = 0, w = 0, h = 0;
    } m_tTitleRect, m_tChartRect, m_tPanelRect;
    uint32_t m_dwDue = 0;
    std::unique_ptr<C_TickTitleBase> m_pTitle;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    std::unique_ptr<C_TickCurStatusBase> m_pPanel;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    C_SHUTTLE* m_pNavigator = nullptr;
    std::string m_sDayMode = "當日TICK";
    std::string m_sWidthMode = "交易盤寬度";
    std::string m_sCursorState = "顯示游標";
    int m_iFontSize = 16;
    int32_t m_iLower = 5;
    int m_iRefreshUnits = kRefreshUnits;
    int32_t m_iLinkGroup = 0;
    int32_t m_iPriceLineMode = 0;
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    std::vector<std::string> m_vLinkFields;
    bool m_bVolume = false;
    bool m_bInitDone = false;
    bool m_bDataTraced = false;

private:
    void vApplyPriceLineMode();
    void vPlaceSectorIndex();
    bool bMoveNavigator(int iStep);
    void vTitleFollowsChart();
};

}  // namespace N_IndexTick

namespace NationalTick {
class C_TickScreen : public N_IndexTick::C_TickScreenBase {
public:
    C_TickScreen() : C_TickScreenBase(N_IndexTick::S_NATIONAL) {}
};
}  // namespace NationalTick

namespace N_STKIDXTick {
class C_TickScreen : public N_IndexTick::C_TickScreenBase {
public:
    C_TickScreen() : C_TickScreenBase(N_IndexTick::S_TAIWAN) {}
};
}  // namespace N_STKIDXTick

int32_t iNationalTickScreen(C_SHUTTLE* pNavigator);
int32_t iIndexTickScreen(C_SHUTTLE* pNavigator);
// 542 under "iIndexTickScreen", 492 under "iInternationalIndexTick".
void vRegisterIndexTickScreens();
