/*
 * Draws one tracking alert in a box at the bottom right corner, beeps, waits for a key or a
 * timeout, and puts the covered pixels back. The key is returned to the caller, which decides what
 * it means. The second class is called from the screens: it retries unknown codes, shows the next
 * queued popup of each system and hands a requested jump to the shuttle. Both objects are function
 * statics reached through the accessors at the end.
 */
#include "alarm/TrackingPopupWindow.h"

#include "alarm/TrackingPopups.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "frame/ScreenLoopServices.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace N_Alarm {

namespace {

// How one system's popup looks; kaPopupLook is indexed by 0, or by 1 for kTrackOwl.
struct T_PopupLook {
    const char* pszTitle;
    const char* pszPrefix;
    int iFill;
    int iRings;
};
constexpr T_PopupLook kaPopupLook[2] = {{"鐵衛主力追蹤", "大單 ", 11, 4}, {"雪鴞追擊系統", "現價 ", 14, 2}};

int iTextBytes(const std::string& s) { return static_cast<int>(s.size()); }

class C_TrackingPopupDisplay : public I_PopupDisplay {
public:
    bool bOnFirstScreen() override { return iGetCurrentScreenIndex() == 0; }

    int32_t iShowPopup(int32_t iSystem, const T_PopupRecord& t, const T_TrackCurValues& tCur, bool bBeep,
                       bool bWindow) override {
        const int s = iSystem == kTrackOwl ? 1 : 0;
        // Without a window nothing is drawn or saved, but the key wait still runs, so Enter and
        // Esc work for a popup that only beeps.
        if (!bWindow) {
            if (bBeep) N_Frame::vBeepAndWait(static_cast<uint32_t>(iPopupBeepMs(s)));
            return iWaitKey(s);
        }
        const int F = iGetFontSize();
        const T_PopupBox b = tPopupBox(iGetScreenWidth(), iGetScreenHeight(), F);
        // An image size of zero or less gives an empty buffer, and then the pixels are neither
        // saved nor restored.
        std::vector<uint8_t> vSaved(static_cast<size_t>(std::max<int32_t>(0, lImageSize(b.x1, b.y1, b.x2, b.y2))));
        if (!vSaved.empty()) vGetImage(b.x1, b.y1, b.x2, b.y2, vSaved.data());
        const int iBytes = iGetBytesPerPixel();
        vDraw(s, t, tCur, b, F);
        // Flushed before the beep, because vBeepAndWait would otherwise hold back the sight of the
        // box.
        vFlushScreen();
        iBugOut(0, "[Tracking] popup %s %s %s %s", kaPopupLook[s].pszTitle, t.szTime, t.szCode, t.szStatus);
        if (bBeep) N_Frame::vBeepAndWait(static_cast<uint32_t>(iPopupBeepMs(s)));
        const int32_t k = iWaitKey(s);
        // Pixels saved at another colour depth are not put back.
        if (!vSaved.empty() && iGetBytesPerPixel() == iBytes) vPutImage(b.x1, b.y1, vSaved.data());
        vFlushScreen();
        return k;
    }

private:
    static void vDraw(int s, const T_PopupRecord& t, const T_TrackCurValues& tCur, const T_PopupBox& b, int F) {
        const T_PopupLook& l = kaPopupLook[s];
        N_Frame::vDrawBoxWithFill(b.x1, b.y1, b.x2, b.y2, l.iFill, true);
        for (int i = 1; i <= 5; ++i) vDrawRectangleColor(b.x1 + i, b.y1 + i, b.x2 - i, b.y2 - i, l.iRings);
        // Centres n bytes of text in the box of 20 F, each byte counting as F / 2 wide. With F =
        // 24 and n = 10 the text is 120 wide and starts 6 * 30 = 180 from the left edge, leaving
        // 180 on the right as well.
        const auto xOf = [&](int n) { return b.x1 + (F / 4) * (40 - n); };
        int y = b.y1 + 7;
        vTextOut(xOf(iTextBytes(l.pszTitle)), y, l.pszTitle, 1);
        y += F + F / 2;
        const std::string sRow2 = std::string(t.szTime) + " " + t.szName + " " + t.szCode;
        vTextOut(xOf(iTextBytes(sRow2)), y, sRow2, 0);
        y += F + F / 2;
        char szPrice[12];
        vFormatPriceText(szPrice, t.lPrice < 0 ? 0 : t.lPrice);
        // Widened to 64 bits so the subtraction cannot overflow.
        const int64_t lChange = static_cast<int64_t>(t.lPrice) - tCur.lReference;
        std::string sChange = " ";
        if (lChange != 0) {
            char sz[12];
            vFormatPriceText(sz, static_cast<int32_t>(lChange < 0 ? -lChange : lChange));
            sChange = std::string(lChange > 0 ? "(+" : "(-") + sz + ")";
        }
        const std::string sValues = std::string(szPrice) + " " + sChange + " " + t.szStatus;
        // 鐵衛 centres the whole row, 雪鴞 the row without its prefix.
        const int n = s == 0 ? iTextBytes(l.pszPrefix) + iTextBytes(sValues) : iTextBytes(sValues);
        int x = xOf(n);
        vTextOut(x, y, l.pszPrefix, 0);
        x += iTextBytes(l.pszPrefix) * F / 2;
        const int xPrice = x;
        const std::string sPriceChange = std::string(szPrice) + " " + sChange + " ";
        vTextOut(x, y, sPriceChange, lChange > 0 ? 4 : lChange < 0 ? 1 : 0);
        x += iTextBytes(sPriceChange) * F / 2;
        const int iStatusColor = s == 1 ? 12 : t.iDirection < 0 ? 1 : t.iDirection == 0 ? 0 : 4;
        vTextOut(x, y, t.szStatus, static_cast<uint32_t>(iStatusColor));
        // A limit of 0 counts as no limit, so a price of 0 is not marked as being at it.
        const bool bUp = t.lPrice == tCur.lLimitUp && tCur.lLimitUp != 0;
        const bool bDown = t.lPrice == tCur.lLimitDown && tCur.lLimitDown != 0;
        if (bUp || bDown) {
            // Drawn after the row, because this box covers the price already written and the price
            // is then written again on top.
            N_Frame::vDrawBoxWithFill(xPrice, y, xPrice + iTextBytes(szPrice) * F / 2, y + F, bUp ? 12 : 9, true);
            vTextOut(xPrice, y, szPrice, 14);
        }
    }

    // Enter (13), Esc (27), another key, or 0 when the wait ran out (or the
    // millisecond counter wrapped around).
    static int32_t iWaitKey(int s) {
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        const uint32_t dwWait = static_cast<uint32_t>(iPopupWaitMs(s));
        for (;;) {
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            if (dwNow < dwStart || dwNow - dwStart >= dwWait) return 0;
            const int k = iPollKey();
            if (k == KEY_ENTER || k == KEY_ESC) return k;
            // Mouse movement alone does not close the popup; any other nonzero code does.
            if (k != 0 && k != MOUSE_MOVE) return k;
            // A scripted key is offered only when the poll found nothing, so real input goes
            // first.
            if (k == 0) bOfferScriptedPopupKey();
            rInputHost().vSleep(20);
        }
    }
};

class C_TrackingPopupWindow : public N_Frame::I_PopupAlarmWindow {
public:
    void vShowNextPopups() override {
        if (!bTrackingRunning()) return;
        // Codes still unknown are looked up again every few seconds.
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // The unsigned difference stays right when the tick counter wraps around. The time is
        // stored before the lookup, so the 3000 ms count from its start.
        if (dwNow - m_dwLastLookup >= 3000) {
            m_dwLastLookup = dwNow;
            iResolvePendingCodes();
        }
        bShowNextPopup();
        bShowNextPopup2();
    }
    int iTakePopupJump(C_SHUTTLE* pShuttle) override {
        int32_t iKind = 0, iRow = 0;
        // The namespace is needed: inside the class the plain name finds this method, not the free
        // function.
        const int32_t i = N_Alarm::iTakePopupJump(iKind, iRow);
        if (i >= 0 && pShuttle) pShuttle->iSetCurStock(iKind, iRow);
        return i;
    }

private:
    std::atomic<uint32_t> m_dwLastLookup{0};
};

}  // namespace

// On a 1024 x 768 screen with F = 24 the box runs from (543, 649) to (1023, 767), one pixel inside
// the right and bottom edges.
T_PopupBox tPopupBox(int W, int H, int F) {
    T_PopupBox b;
    b.x1 = W - 20 * F - 1;
    b.y1 = H - 5 * F + 1;
    b.x2 = b.x1 + 20 * F;
    b.y2 = H - 1;
    return b;
}

int iPopupWaitMs(int iSystem) { return iSystem == kTrackOwl ? 1650 : 2970; }
int iPopupBeepMs(int iSystem) { return iSystem == kTrackOwl ? 500 : 1000; }

I_PopupDisplay& rTrackingPopupDisplay() {
    static C_TrackingPopupDisplay s_t;
    return s_t;
}

N_Frame::I_PopupAlarmWindow& rTrackingPopupWindow() {
    static C_TrackingPopupWindow s_t;
    return s_t;
}

}  // namespace N_Alarm
