#include "display/ScreenLoop.h"

#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "foundation/BugOut.h"

#include <cstdio>
#include <cstring>

namespace {

void vBuildDate(unsigned& uYear, unsigned& uMonth, unsigned& uDay) {
    static const char s_szMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* pszDate = __DATE__;  // "Mmm dd yyyy"
    uMonth = 1;
    for (unsigned i = 0; i < 12; ++i)
        if (std::strncmp(pszDate, s_szMonths + i * 3, 3) == 0) uMonth = i + 1;
    uDay = unsigned(std::atoi(pszDate + 4));
    uYear = unsigned(std::atoi(pszDate + 7));
}

}  // namespace

std::string sScreenTitle(int nScreen, int nCount) {
    char sz[64];
    if (nScreen != 0) {
        std::snprintf(sz, sizeof sz, "螢幕%-2d", nScreen + 1);
        return sz;
    }
    unsigned y, m, d;
    vBuildDate(y, m, d);
    std::snprintf(sz, sizeof sz, "%s%s build:%04u-%02u-%02u", "雲梭星", nCount > 1 ? "多螢幕" : "", y, m, d);
    return sz;
}

bool bStartScreens(std::vector<std::string>& vArgs) {
    const T_BackendOptions options = tReadBackendOptions(vArgs);
    vSetScreenBackend(pCreateScreenBackend(options));
    iBugOut(0, "[程式初始化] display backend %s", pScreenBackend()->pszName());
    if (!bCreateScreens()) {
        iBugOut(0, "[程式初始化] 分割螢幕 失敗!");
        return false;
    }
    for (int i = 0; i < g_nScreenCount; ++i) vSetScreenTitle(i, sScreenTitle(i, g_nScreenCount));
    vFocusFirstScreen();
    return true;
}

void vRunScreenLoop(const std::atomic<bool>& bStop) {
    I_ScreenBackend* pBackend = pScreenBackend();
    if (!pBackend || !g_pScreenManager) return;
    while (!bStop.load()) {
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
