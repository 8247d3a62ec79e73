#pragma once
// The emerging-stock tick screen 422: one emerging stock with its tick
// chart and cursor read-out, its current status, the best-five panel, a
// small trend of the market index, the outer/inner volume bar and the
// screen frame's lower parts; automatic paging through the navigator's
// list. 145 routes commodities of kind 112 here ("iEmergingTick").
#include "frame/PageCycle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
class C_ReadWrite_SCREEN;
class C_OrderSizePanel;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI::N_Controls {
class C_Lable;
}

namespace N_OCS_Tick {

class C_OCSTickChart;
class C_OCSCurChart;
class C_StockTypeBest5;
struct T_CommodityFieldIndex;

// A menu runner for tests: the chosen item's key name ("" when cancelled).
using PFN_RunEmergingMenu = std::string (*)(const std::string& sText, bool bFull);
void vSetEmergingMenuRunner(PFN_RunEmergingMenu pfn);

// One tick as the thermometer classes it.
struct T_ThermoTick {
    int64_t iBid, iAsk, iPrice, iVolume;
};
// The inner and outer sums of the ticks against the reference price; no
// ticks, or sums of 0 and 0 (ticks without volume), give 1 and 1 so that
// the bar never divides 0 by 0.
void vThermometerSums(const std::vector<T_ThermoTick>& v, int64_t iReference, int64_t& iInner, int64_t& iOuter);

struct T_EmergingRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const T_EmergingRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The screen's rectangles for a width, a usable height H (the frame's top
// of its lower area minus 1), a screen height and a font size.
struct T_EmergingLayout {
    T_EmergingRect tCode, tChart, tStatus, tBest5, tTrend, tThermo;
};
T_EmergingLayout tEmergingLayout(int W, int H, int iScreenHeight, int fs);

class C_OCS_TickManager {
public:
    explicit C_OCS_TickManager(C_SHUTTLE* pNavigator);
    virtual ~C_OCS_TickManager();
    C_OCS_TickManager(const C_OCS_TickManager&) = delete;
    C_OCS_TickManager& operator=(const C_OCS_TickManager&) = delete;

    int32_t iRun();
    // Builds the commodity from the navigator and binds the panels; false
    // when no kernel holds it (the screen then ends with 421).
    bool bStart();
    void vLayout();
    void vRedrawAll();
    // One pass of the loop without the input: timers, panels, frame.
    void vStep();
    // A screen code, or 0 to stay.
    int32_t iOnKey(int32_t iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnViewKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iOnQuoteTypeKey(int32_t k);
    int32_t iOnMouse(int32_t iKey, int32_t x, int32_t y);
    // Paging: a screen code when it stepped to the next stock, else 0.
    int32_t iPagingStep();
    void vUpdateThermometer(bool bForce);
    std::string sBuildMenu(bool bFull) const;
    bool bLoadSettings();
    bool bSaveSettings();
    void vBroadcast();

    C_SHUTTLE* m_pNavigator;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<C_OCSTickChart> m_pChart;
    std::unique_ptr<C_OCSCurChart> m_pStatus;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pCode;
    T_PageCycle m_tPaging;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    int32_t m_iLower = 5;
    T_EmergingLayout m_tLayout;
    std::unique_ptr<C_StockTypeBest5> m_pBest5;
    std::unique_ptr<C_Commodity> m_pIndex;
    std::unique_ptr<C_OrderSizePanel> m_pTrend;
    std::unique_ptr<T_CommodityFieldIndex> m_pThermo;
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    int m_iBest5Mode = 1;
    int32_t m_iLinkGroup = 0;
    std::vector<std::string> m_vLinkFields;
    // The thermometer's last sums (inner, outer).
    int64_t m_iInner = 1, m_iOuter = 1;
    bool m_bStarted = false;
    bool m_bDataTraced = false;

    // One link message of the screen's group: the screen code to go to, 0 to stay.
    int32_t iFollowLinkMessage(const std::string& sText);

private:
    int32_t iQuoteType(int iType, int32_t iScreen);
    int32_t iStepNavigator(int iStep);
};

}  // namespace N_OCS_Tick

int32_t iEmergingTick(C_SHUTTLE* pNavigator);
// 422 under "iEmergingTick".
void vRegisterEmergingTickScreen();
