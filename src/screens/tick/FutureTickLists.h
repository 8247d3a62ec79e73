#pragma once
// The list areas of the futures tick trend screen: the futures tick list
// (kind 1), the strip list of fixed-period bars (kind 2) and the detail list
// of one minute's ticks (kind 3). Each answers its host screen the same way.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}

class C_FutureTickListArea_Base {
public:
    virtual ~C_FutureTickListArea_Base() = default;

    // Set by the host before binding.
    void vSetArea(int iLeft, int iTop, int iRight, int iBottom) {
        m_iLeft = iLeft;
        m_iTop = iTop;
        m_iRight = iRight;
        m_iBottom = iBottom;
    }
    void vSetCodeBox(int iLeft, int iTop, int iWidth, int iHeight) {
        m_iBoxLeft = iLeft;
        m_iBoxTop = iTop;
        m_iBoxWidth = iWidth;
        m_iBoxHeight = iHeight;
    }
    void vSetFonts(int iPanel1, int iPanel2) {
        m_iPanelFont = iPanel1;
        m_iPanelFont2 = iPanel2;
    }

    // The host's key (or none: the navigator's current commodity).
    virtual bool bBind(const T_StockInfoKeys* pKey) = 0;
    virtual void vDraw() = 0;
    // True when the screen is to end with iNext; otherwise the key, maybe
    // changed or 0 when consumed, goes on to the host.
    virtual bool bOnKey(int32_t& iKey, int32_t& iNext, N_Frame::C_ScreenFrame* pFrame, int iMouseX, int iMouseY) = 0;
    virtual void vRefresh(bool bActive) = 0;
    virtual bool bCounterChanged() = 0;
    virtual const T_StockInfoKeys& rGetKey() = 0;
    // What the host saves for the area: period, cursor row, minute time.
    virtual int32_t iSavedMergeTime() const { return 60; }
    virtual int32_t iSavedCursor() const { return -1; }
    virtual int32_t iSavedCursorTime() const { return 0; }
    // The strip area's chart-to-strip flag; -1 for the other lists.
    virtual int iSavedChartToStrip() const { return -1; }

    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iHeaderHeight = 16, m_iFrameWidth = 2, m_iCharWidth = 16, m_iRowHeight = 16;
    int m_iBoxLeft = 583, m_iBoxTop = 463, m_iBoxWidth = 56, m_iBoxHeight = 16;
    int m_iPanelFont = 16, m_iPanelFont2 = 16;
    uint8_t m_bMultipleTick = 0;
    C_SHUTTLE* m_pNavigator = nullptr;
    int32_t m_iMergeTime = 60;
    int32_t m_iScreenCursor = 0;
    int32_t m_lCursorTickTime = 0;
};

// The area of a list kind (1, 2 or 3); null for another kind.
std::unique_ptr<C_FutureTickListArea_Base> pMakeFutureTickList(int iKind);
