/*
 * Keeps the TV-mode flag and moves both y edges of a viewport down together by 40, so the
 * viewport's height stays the same.
 */
#include "display/TVMode.h"

#include "display/DrawApi.h"

#include <atomic>

namespace {
std::atomic<bool> g_bTVMode{false};
}  // namespace

void vSetTVMode(bool bOn) { g_bTVMode = bOn; }

bool bIsTVModeScreen() { return pCurrentScreen() && g_bTVMode && iGetResolutionClass() == 2; }

void vSetViewPortTV(int x1, int y1, int x2, int y2, int iClip) {
    if (bIsTVModeScreen()) {
        y1 += 40;
        y2 += 40;
    }
    vSetViewPort(x1, y1, x2, y2, iClip);
}
