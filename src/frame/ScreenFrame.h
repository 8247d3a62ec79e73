#pragma once
// The band at the bottom of a quote screen: in one of five layout modes it
// shows the news marquee, the index row, the leading and world row and the
// bottom row with the clock, the server-link light and the advance/decline
// counts. The owning screen lays its content out above m_iFrameTop.
#include "frame/FrameStrip.h"

#include <cstdint>
#include <memory>

namespace N_Frame {

class I_NewsMarquee;

struct T_FrameRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class C_ScreenFrame {
public:
    C_ScreenFrame();
    ~C_ScreenFrame();
    C_ScreenFrame(const C_ScreenFrame&) = delete;
    C_ScreenFrame& operator=(const C_ScreenFrame&) = delete;

    void vLayout();
    // Periodic refresh; with bRedraw a full redraw first. Always 1.
    int bUpdate(int bRedraw);
    // The screen a click opens (142, 143, 153), 0 for the marquee row, -1 elsewhere.
    int iHitTest(int32_t x, int32_t y) const;

    void vDrawClock(bool bForce);
    void vDrawLinkLight();
    void vRedraw();

    int32_t m_iLeft = 0, m_iTopOfScreen = 0, m_iWidth = 0, m_iHeight = 0, m_iGap = 2;
    uint32_t m_uLightDue = 0, m_uLightLast = 0;
    int32_t m_iLastMinute = -1, m_iLastSecond = -1;   // the clock: the minute of the day, the second
    int32_t m_iClockColour = 1;
    int32_t m_iLastEventCount = 0;
    int32_t m_iPulse = 0;
    bool m_bPulseGrowing = true;
    std::unique_ptr<I_NewsMarquee> m_pMarquee;
    bool m_bHasMarquee = false;
    C_LeadingIndexStrip m_oLeadingStrip;
    C_AdvanceDeclineStrip m_oBreadthStrip;
    C_UserIndexStrip m_oWorldStrip;
    uint32_t m_uMarqueeDue = 0, m_uMarqueeLast = 0;
    int32_t m_iRowPitch = 2, m_iFontHeight = 0, m_iFontHeight2 = 0;
    int32_t m_iFrameLeft = 0, m_iFrameTop = 0;
    T_FrameRect m_rcMarquee, m_rcLeading, m_rcBreadth, m_rcWorld, m_rcIndex;
    int32_t m_iMode = 0;
    C_IndexStrip m_oIndexStrip;

private:
    void vArmMarquee();
    void vStepMarquee();
    void vRedrawMarquee();
    void vUpdateStrips();
    // The clock's y for the mode.
    int32_t iClockY() const;
};

// The light's deadline test: at or past it, or below it only when the tick
// count has wrapped (its top four bits 0 and the deadline's all 1).
bool bLightDue(uint32_t dwNow, uint32_t dwDue);

// Screens keep the frame's arrangement as a frame code (15, 12, 10, 8),
// each with its own table of the frame modes the four codes select; any
// other code gives -1 (the frame keeps its mode).
int iFrameModeOfCode(int iCode, const int (&aiModes)[4]);
// The L key's cycle of the codes: an odd code gives 12, 12 gives 10, 10
// gives 8, any other 15.
uint8_t byNextFrameCode(uint8_t byCode);

}  // namespace N_Frame
