/*
 * Pumps the display backend on the main thread until a flag or the user ends it, and paints a test
 * pattern on the caller's current screen; each does nothing when its manager, backend or screen is
 * absent.
 */
#include "display/ScreenLoop.h"

#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"

#include <cstdio>

void vRunScreenLoop(const std::atomic<bool>& bStop) {
    I_ScreenBackend* pBackend = pScreenBackend();
    if (!pBackend || !g_pScreenManager) return;
    while (!bStop.load()) {
        // The 20 ms cap bounds how long a raised stop flag goes unseen while no event arrives.
        if (!pBackend->bPumpEvents(*g_pScreenManager, 20)) break;
    }
}

void vDrawScreenCheck() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    const int w = iGetScreenWidth(), h = iGetScreenHeight();
    vSetViewPort(0, 0, w - 1, h - 1, 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, w - 1, h - 1);
    const int iBarW = w / 16;
    for (int i = 0; i < 16; ++i) {
        vSetFillStyle(1, uint32_t(i));
        vDrawBar(i * iBarW, 40, (i + 1) * iBarW - 1, h / 2);
    }
    char sz[64];
    std::snprintf(sz, sizeof sz, "twquote screen %u  %dx%d", unsigned(p->m_nScreen), w, h);
    vSetColor(15);
    vOutTextXY8x8(8, 16, sz);
    vSetLineStyle(0, 0, 2);
    vDrawRectangle(8, h / 2 + 16, w / 3, h - 16);
    vSetFillStyle(9, 2);
    vDrawBar(w / 3 + 16, h / 2 + 16, 2 * w / 3 - 16, h - 16);
    vSetFillStyle(1, 14);
    vFillEllipse(5 * w / 6, 3 * h / 4, w / 8, h / 8);
}
