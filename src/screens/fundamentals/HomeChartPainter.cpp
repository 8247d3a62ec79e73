/*
 * Forwards the home page's drawing calls to the drawing layer through one static screen painter,
 * unless another painter has been installed. Callers fetch the painter through rHomeChartPainter,
 * so an installed one takes effect at the next fetch.
 */
#include "screens/fundamentals/HomeChartPainter.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "display/TextTarget.h"
#include "frame/ScreenHelpers.h"

#include <atomic>

namespace {

class C_ScreenHomeChartPainter : public I_HOME_CHART_PAINTER {
public:
    int iColor() override { return iGetColor(); }
    void vSetColor(int i) override { ::vSetColor(i); }
    void vGetFill(int& iPattern, int& iColor) override {
        T_FillSettings t;
        vGetFillSettings(&t);
        iPattern = t.pattern;
        iColor = t.color;
    }
    void vSetFill(int iPattern, int iColor) override { vSetFillStyle(iPattern, static_cast<uint32_t>(iColor)); }
    void vBar(int x1, int y1, int x2, int y2) override { vDrawBar(x1, y1, x2, y2); }
    void vLine(int x1, int y1, int x2, int y2) override { vDrawLine(x1, y1, x2, y2); }
    void vThickLine(int x1, int y1, int x2, int y2, int t) override { N_Frame::vDrawThickLine(x1, y1, x2, y2, t); }
    void vText(int x, int y, const std::string& s, int iColor) override {
        vTextOut(x, y, s, static_cast<uint32_t>(iColor));
    }
    void vFontText(int x, int y, const std::string& s, int iColor) override {
        // Nothing is drawn when there is no current text target or no font for the size; the font
        // is asked for by the size less 16, so size 24 asks for 8.
        I_TextTarget* t = pCurrentTextTarget();
        C_BitmapFont* f = pGetBitmapFont(iGetFontSize() - 16);
        if (f && t) f->vDrawText(x, y, s, static_cast<uint32_t>(iColor), false, t, 0);
    }
    void vText8x8(int x, int y, const std::string& s) override { vOutTextXY8x8(x, y, s); }
    void vStatus(const std::string& s) override { vShowStatusBox(s); }
};

C_ScreenHomeChartPainter g_tScreenHomeChartPainter;
// Shared by all threads and not owned: an installed painter has to outlive its use, until null is
// stored again.
std::atomic<I_HOME_CHART_PAINTER*> g_pHomeChartPainter{nullptr};

}  // namespace

I_HOME_CHART_PAINTER& rHomeChartPainter() {
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread swaps it in between.
    I_HOME_CHART_PAINTER* p = g_pHomeChartPainter.load();
    return p ? *p : g_tScreenHomeChartPainter;
}

void vSetHomeChartPainter(I_HOME_CHART_PAINTER* p) { g_pHomeChartPainter.store(p); }
