#pragma once
// The futures tick trend screen RT_TTick: one area, or two stacked, each a
// tick trend (chart with order book, statistics and information panel) or
// one of the futures tick lists; the layout and each area's options live in
// the window's RT_TTICK.SET.
#include "screens/tick/FutureTickSetting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_FutureTickTrendArea;
class C_FutureTickListArea_Base;
namespace N_Frame {
class C_ScreenFrame;
}

// The panel font of a main font: 32 above 32, 24 from 25, 20 from 21, else 16.
int iTTickPanelFont(int iMainFont);
// The frame mode of the lower-strip flags: all four low bits 5, else bit
// value 4 gives 3, 2 gives 1, else 4.
int iTTickFrameMode(uint8_t cLowerFlag);
// The L key's step: 15 → 4 → 2 → 0 → 15.
uint8_t byNextTTickLowerFlag(uint8_t cLowerFlag);
// The rectangles of the areas (left, top, right, bottom): false for an
// iScreenNumber other than 0 or 1.
struct T_TTickRect {
    int iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
    bool bHolds(int x, int y, int iSlack) const {
        return x >= iLeft - iSlack && x <= iRight + iSlack && y >= iTop - iSlack && y <= iBottom + iSlack;
    }
};
bool bPlaceTTickAreas(int iScreenNumber, int iLeft, int iTop, int iRight, int iBottomLimit, int iGap,
                      T_TTickRect (&aOut)[2]);
// The rebuild code of an area kind: 145, 423, 424, 425 (145 otherwise).
int32_t iTTickRebuildCode(int32_t iKind);
// The area kind of a rebuild code; -1 for another code.
int32_t iTTickKindOfCode(int32_t iCode);

class C_FutureTickScreen {
public:
    explicit C_FutureTickScreen(C_SHUTTLE* pNavigator);
    ~C_FutureTickScreen();
    C_FutureTickScreen(const C_FutureTickScreen&) = delete;
    C_FutureTickScreen& operator=(const C_FutureTickScreen&) = delete;

    bool bBuildAreas();
    int32_t iRun();
    // One key of a loop pass: the next screen code, or -1.
    int32_t iDispatchKey(int32_t iKey);
    // A loop result: a rebuild code (145, 423, 424, 425) makes the active
    // area (area 0 when the count changed) of that kind and gives 145.
    int32_t iApplyResult(int32_t r);
    // A linkage message: the screen code it asks for, or -1.
    int32_t iTakeLinkageMessage(const std::string& sText);
    void vSwitchActiveArea();
    void vDrawActiveFrame(bool bShow);
    void vDrawAll();
    void vStoreAreaKeys();
    bool bSaveSetting();
    int32_t iRebuildCode() const;
    int iAreaCount() const { return m_pSetting && m_pSetting->iScreenNumber == 1 ? 2 : 1; }
    bool bTrendActive() const;
    const T_StockInfoKeys* pAreaKey(int i);

    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iMainFont = 16, m_iMainFont2 = 16;
    int m_iGap = 1;
    T_TTickRect m_aArea[2];
    int m_iPanelFont = 16, m_iPanelFont2 = 16;
    int m_iBoxLeft = 0, m_iBoxTop = 0, m_iBoxWidth = 0, m_iBoxHeight = 0;
    int m_iBuiltCount = 1;
    C_SHUTTLE* m_pNavigator = nullptr;
    std::unique_ptr<C_FutureTickTrendArea> m_apTrend[2];
    std::unique_ptr<C_FutureTickListArea_Base> m_apList[2];
    std::unique_ptr<T_TTickSetting> m_pSetting;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::vector<std::string> m_vTokens;
    int32_t m_iLinkGroup = -1;
    int m_iMouseX = 0, m_iMouseY = 0;
    bool m_bKindChanged = false;
    bool m_bFromLink = false;
};

// The screen entry: the next screen code (144 when the areas cannot be built).
int32_t RT_TTick(C_SHUTTLE* pNavigator);
// Registers RT_TTick under the entry name "RT_TTick".
void vRegisterFutureTickScreen();
