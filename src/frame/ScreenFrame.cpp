/*
 * Draws the status area at the foot of the screen: a clock, a link light, a marquee and four
 * strips, in the combination that m_iMode picks. vLayout turns the mode, screen size and font size
 * into rectangles and has to run again when one of these changes; the drawing code and iHitTest
 * use what it stored. bUpdate is the regular entry: it repaints the area on request and then steps
 * the parts of the mode, where clock and light decide from remembered values and times whether
 * they need drawing.
 */
#include "frame/ScreenFrame.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/FrameServices.h"
#include "frame/ScreenHelpers.h"
#include "platform/Clock.h"

#include <cstdio>

namespace N_Frame {

namespace {

constexpr uint32_t kLightPeriodMs = 110;
constexpr uint32_t kMarqueePeriodMs = 55;

uint32_t dwScreenFrameNow() { return N_Platform::dwGetTickCount(); }

// A row takes the font height plus the strip's own gap, read from the strip as it stands.
void vSetStripGeometry(C_FrameStrip& s, const T_FrameRect& r, int32_t f) {
    s.vSetRect(T_StripRect{r.left, r.top, r.right, r.bottom});
    s.m_iFontHeight = s.m_iFontHeight2 = f;
    s.m_iRowPitch = s.m_iGap + f;
}

void vSetStatic(C_FrameStrip& s) {
    s.m_iKind = STRIP_STATIC;
    s.m_iStep = 1;
    s.m_iStepTicks = 1;
    s.m_iSwitchTicks = 0;
}

}  // namespace

// The second test covers the tick count wrapping at 2^32 milliseconds: with a due time of
// 0xFFFFFFF0 and a tick of 0x10 the plain comparison fails, but the top four bits, 0xF and 0, show
// that the due time has passed.
bool bLightDue(uint32_t dwScreenFrameNow, uint32_t dwDue) {
    if (dwScreenFrameNow >= dwDue) return true;
    return (dwScreenFrameNow >> 28) == 0 && (dwDue >> 28) == 0xF;
}

int iFrameModeOfCode(int iCode, const int (&aiModes)[4]) {
    switch (iCode) {
    case 15: return aiModes[0];
    case 12: return aiModes[1];
    case 10: return aiModes[2];
    case 8: return aiModes[3];
    default: return -1;
    }
}

// Cycles 15, 12, 10, 8 and back to 15. An odd value counts as 15, and an even value outside the
// cycle goes to 15.
uint8_t byNextFrameCode(uint8_t b) { return (b & 1) ? 12 : b == 12 ? 10 : b == 10 ? 8 : 15; }

C_ScreenFrame::C_ScreenFrame() {
    m_uLightLast = m_uLightDue = dwScreenFrameNow();
    // May be null. It has to exist before vLayout, which passes it the font size and rectangle.
    m_pMarquee = rFrameServices().pNewNewsMarquee();
    m_bHasMarquee = m_pMarquee != nullptr;
    vArmMarquee();
    vLayout();
}

C_ScreenFrame::~C_ScreenFrame() = default;

void C_ScreenFrame::vArmMarquee() {
    m_uMarqueeLast = dwScreenFrameNow();
    m_uMarqueeDue = m_uMarqueeLast + kMarqueePeriodMs;
}

void C_ScreenFrame::vLayout() {
    m_iLeft = m_iTopOfScreen = 0;
    m_iWidth = iGetScreenWidth();
    m_iHeight = iGetScreenHeight();
    m_iGap = 2;
    const int32_t W = m_iWidth, H = m_iHeight;
    const int32_t F = iGetFontSize();
    m_iFontHeight = m_iFontHeight2 = F;
    const int32_t L = F + 2;
    m_iRowPitch = L;
    const int32_t h = F / 2;

    // No time matches -1, so the next clock call paints the full time at the new place.
    m_iLastMinute = m_iLastSecond = -1;
    m_iClockColour = 1;
    vArmMarquee();
    m_iLastEventCount = 0;
    m_iPulse = 0;
    m_bPulseGrowing = true;

    m_iFrameLeft = 0;
    m_rcMarquee = m_rcIndex = m_rcLeading = m_rcWorld = m_rcBreadth = T_FrameRect{};
    // The lines are stacked from the bottom. With height 480 and font 16, L is 18 and the strips
    // start at 426, 444 and 462; mode 5 adds a marquee line and its frame begins at 480 - 72 - 2 =
    // 406.
    const T_FrameRect rcIndex{0, H - 3 * L, W, H - 2 * L};
    const T_FrameRect rcLeading{0, H - 2 * L, W, H - L};
    // Shares the line of rcLeading, starting in its right half just past the divider.
    const T_FrameRect rcWorld{W / 2 + 1, H - 2 * L, W - 5 * h, H - L};
    const T_FrameRect rcBreadth{12 * h, H - L, W, H};
    switch (m_iMode) {
        case 1:
            m_iFrameTop = H - 3 * L - 4;
            m_rcIndex = rcIndex;
            m_rcLeading = rcLeading;
            m_rcWorld = rcWorld;
            m_rcBreadth = rcBreadth;
            break;
        case 2:
            m_iFrameTop = H - L - 2;
            m_rcMarquee = T_FrameRect{0, H - L - 2, W, H - 2};
            break;
        case 3:
            m_iFrameTop = H - 2 * L - 2;
            m_rcMarquee = T_FrameRect{0, H - 2 * L - 2, W, H - L - 2};
            break;
        case 4: m_iFrameTop = H - L - 2; break;
        case 5:
            m_iFrameTop = H - 4 * L - 2;
            m_rcMarquee = T_FrameRect{0, H - 4 * L - 2, W, H - 3 * L - 2};
            m_rcIndex = rcIndex;
            m_rcLeading = rcLeading;
            m_rcWorld = rcWorld;
            m_rcBreadth = rcBreadth;
            break;
        default: m_iFrameTop = H; break;
    }

    if (m_iMode == 2 || m_iMode == 3 || m_iMode == 5) {
        if (m_pMarquee) {
            m_pMarquee->vSetFontSize(F);
            m_pMarquee->vSetRect(m_rcMarquee.left + 1, m_rcMarquee.top + 1, m_rcMarquee.right - m_rcMarquee.left - 2,
                                 F - 2);
        }
    }

    vSetStripGeometry(m_oIndexStrip, m_rcIndex, F);
    vSetStripGeometry(m_oLeadingStrip, m_rcLeading, F);
    vSetStripGeometry(m_oBreadthStrip, m_rcBreadth, F);
    vSetStripGeometry(m_oWorldStrip, m_rcWorld, F);
    vSetStatic(m_oIndexStrip);
    vSetStatic(m_oLeadingStrip);
    vSetStatic(m_oBreadthStrip);
    m_oWorldStrip.m_iKind = STRIP_SCROLL_DOWN;
    m_oWorldStrip.m_iStep = 3;
    m_oWorldStrip.m_iStepTicks = 1;
    m_oWorldStrip.m_iSwitchTicks = 36;
}

int32_t C_ScreenFrame::iClockY() const {
    switch (m_iMode) {
        case 1:
        case 3:
        case 4:
        case 5: return m_iHeight - m_iRowPitch + 1;
        default: return m_iFrameTop;
    }
}

void C_ScreenFrame::vDrawClock(bool bForce) {
    const int32_t x = m_iFrameLeft + 1, y = iClockY();
    const int32_t F = m_iFontHeight, h = F / 2;
    if (bForce) m_iLastMinute = -1;
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // Local time moved by the server's offset, within the day.
    int64_t s = (t.iHour * 3600LL + t.iMinute * 60LL + t.iSecond + rFrameServices().iServerTimeOffset()) % 86400;
    // The remainder keeps its sign in C++: 0:00:10 with an offset of -20 gives -10, which becomes
    // 86390, or 23:59:50.
    if (s < 0) s += 86400;
    const int iHour = static_cast<int>(s / 3600), iMinute = static_cast<int>(s / 60 % 60),
              iSecond = static_cast<int>(s % 60);
    const uint32_t dwText = static_cast<uint32_t>(m_iClockColour ^ 14);
    char ac[32];
    // The whole time again when the minute of the day changed: a server
    // calibration by whole hours keeps the minute and would leave the old
    // hour standing until the next minute.
    const int iMinuteOfDay = iHour * 60 + iMinute;
    if (iMinuteOfDay != m_iLastMinute) {
        vFillBox(x, y, x + 8 * h + 2, y + F - 1, m_iClockColour);
        std::snprintf(ac, sizeof ac, "%2d:%02d:%02d", iHour, iMinute, iSecond);
        vTextOut(x, y, ac, dwText);
        m_iLastMinute = iMinuteOfDay;
        m_iLastSecond = iSecond;
    } else if (iSecond != m_iLastSecond) {
        // The first six half-width characters, hours, minutes and both colons, stay as they are;
        // just the two digits after them are painted.
        vFillBox(x + 6 * h, y, x + 8 * h + 2, y + F - 1, m_iClockColour);
        std::snprintf(ac, sizeof ac, "%02d", iSecond);
        vTextOut(x + 6 * h, y, ac, dwText);
        m_iLastSecond = iSecond;
    }
}

void C_ScreenFrame::vDrawLinkLight() {
    const uint32_t dwTick = dwScreenFrameNow();
    if (!bLightDue(dwTick, m_uLightDue)) return;
    const int32_t F = m_iFontHeight, h = F / 2, H = m_iHeight;
    // One pixel right of the clock: with font 16 the clock's box ends at 67 and the light begins
    // at 68.
    const int32_t x1 = 4 * F + 4, y1 = H - F;
    vFillBox(x1, y1, x1 + F - 1, y1 + F - 1, 0);
    I_FrameServices& svc = rFrameServices();
    if (svc.bIsTSConnected()) {
        // At font 16 the radius runs between 7 and 4 as m_iPulse goes from 0 to 3 and back.
        const int r = h - 1 - m_iPulse;
        vSetColor(10);
        if (r > 0) vDrawEllipse(x1 + h, y1 + h, 0, 360, r, r);
        m_iPulse += m_bPulseGrowing ? 1 : -1;
        if (m_iPulse >= 3) m_bPulseGrowing = false;
        if (m_iPulse <= 0) m_bPulseGrowing = true;
        const int iCount = svc.iServerEventCount();
        // A changed event count shows as a filled disc for one step; the black box of the next
        // step wipes it.
        if (iCount != m_iLastEventCount) {
            vSetFillStyle(1, 12);
            if (h - 5 > 0) vFillEllipse(x1 + h, y1 + h, h - 5, h - 5);
            m_iLastEventCount = iCount;
        }
    }
    m_uLightLast = dwTick;
    m_uLightDue = dwTick + kLightPeriodMs;
}

void C_ScreenFrame::vStepMarquee() {
    if (N_Platform::iTickDiff(dwScreenFrameNow(), m_uMarqueeDue) >= 0) vArmMarquee();
    if (m_pMarquee) m_pMarquee->vStep();
}

void C_ScreenFrame::vRedrawMarquee() {
    if (m_pMarquee) m_pMarquee->vDraw();
}

void C_ScreenFrame::vUpdateStrips() {
    m_oIndexStrip.vUpdate();
    m_oLeadingStrip.vUpdate();
    m_oBreadthStrip.vUpdate();
    m_oWorldStrip.vUpdate();
}

void C_ScreenFrame::vRedraw() {
    const int32_t W = m_iWidth, H = m_iHeight, T = m_iFrameTop, L = m_iRowPitch;
    if (m_iMode < 1 || m_iMode > 5) return;
    // The black fill wipes clock and light as well; bUpdate then forces the clock, while the light
    // returns at its next due time.
    vFillBox(m_iFrameLeft, T, W, H, 0);
    auto vStrips = [&] {
        m_oIndexStrip.vRedraw(true);
        m_oLeadingStrip.vRedraw(true);
        m_oBreadthStrip.vRedraw(true);
        m_oWorldStrip.vRedraw(true);
    };
    switch (m_iMode) {
        case 1: vStrips(); break;
        case 2:
        case 3: vRedrawMarquee(); break;
        case 5:
            vRedrawMarquee();
            vStrips();
            break;
        default: break;
    }
    // The lines go over the finished contents. At height 480 and font 16 both modes put the
    // horizontal line at 423: 406 + 17 in mode 5, 422 + 1 in mode 1.
    if (m_iMode == 5) {
        vSetColor(15);
        vDrawThickLine(m_iFrameLeft, T + L - 1, W, T + L - 1, m_iGap);
        vDrawThickLine(W / 2 - 1, T + L - 1, W / 2 - 1, H, m_iGap);
    } else if (m_iMode == 1) {
        vSetColor(15);
        vDrawThickLine(m_iFrameLeft, T + 1, W, T + 1, m_iGap);
        vDrawThickLine(W / 2 - 1, T + 1, W / 2 - 1, H, m_iGap);
    }
}

int C_ScreenFrame::bUpdate(int bRedraw) {
    // The repaint comes first, since its fill would wipe what the steps below draw.
    if (bRedraw) {
        vRedraw();
        if (m_iMode != 0 && m_iMode != 2 && m_iMode >= 1 && m_iMode <= 5) vDrawClock(true);
    }
    switch (m_iMode) {
        case 1:
            vDrawClock(false);
            vDrawLinkLight();
            vUpdateStrips();
            break;
        case 2: vStepMarquee(); break;
        case 3:
            vDrawClock(false);
            vDrawLinkLight();
            vStepMarquee();
            break;
        case 4:
            vDrawClock(false);
            vDrawLinkLight();
            break;
        case 5:
            vDrawClock(false);
            vDrawLinkLight();
            vStepMarquee();
            vUpdateStrips();
            break;
        default: break;
    }
    return 1;
}

// Edges count as inside, so on a border shared by two strips the earlier test wins. Only the left
// 30 or 17 half-width characters of a strip react. The marquee answers 0, so a miss has to be told
// by -1.
int C_ScreenFrame::iHitTest(int32_t x, int32_t y) const {
    const int32_t h = m_iFontHeight / 2;
    auto bIn = [](int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; };
    if (m_iMode == 1 || m_iMode == 5) {
        if (bIn(x, m_rcIndex.left, m_rcIndex.left + 30 * h) && bIn(y, m_rcIndex.top, m_rcIndex.bottom)) return 142;
        if (bIn(x, m_rcLeading.left, m_rcLeading.left + 17 * h) && bIn(y, m_rcLeading.top, m_rcLeading.bottom))
            return 143;
        if (bIn(x, m_rcWorld.left, m_rcWorld.left + 17 * h) && bIn(y, m_rcWorld.top, m_rcWorld.bottom)) return 153;
    }
    if (m_iMode == 3 || m_iMode == 5) {
        if (bIn(x, m_rcMarquee.left, m_rcMarquee.right) && bIn(y, m_rcMarquee.top, m_rcMarquee.bottom)) return 0;
    }
    return -1;
}

}  // namespace N_Frame
