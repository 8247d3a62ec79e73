/*
 * Draws lines and bars and, when a tap is set, hands it a record of each stroke after drawing it.
 * vTrendPen and vTrendWriteMode come before vTrendLine, whose record takes colour, style,
 * thickness and write mode from the pen remembered for the thread.
 */
#include "screens/analysis/TrendDrawTap.h"

#include "display/DrawApi.h"
#include "frame/ScreenHelpers.h"

#include <atomic>

namespace N_Analysis {

namespace {
std::atomic<I_TrendDrawTap*> g_pTap{nullptr};
// The pen last chosen on this thread (each screen thread draws its own screen).
thread_local T_TrendStroke t_tPen;
}  // namespace

void vSetTrendDrawTap(I_TrendDrawTap* p) { g_pTap.store(p); }

void vTrendPen(int iColor, int iStyle, int iThickness) {
    t_tPen.iColor = iColor;
    t_tPen.iStyle = iStyle;
    t_tPen.iThickness = iThickness;
    vSetColor(iColor);
    vSetLineStyle(iStyle, 0, iThickness);
}

void vTrendWriteMode(int iMode) {
    t_tPen.iWriteMode = iMode;
    vSetWriteMode(iMode);
}

void vTrendLine(int x1, int y1, int x2, int y2) {
    vDrawLine(x1, y1, x2, y2);
    if (I_TrendDrawTap* p = g_pTap.load()) {
        T_TrendStroke t = t_tPen;
        t.cKind = 'L', t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
        p->vStroke(t);
    }
}

void vTrendBar(int x1, int y1, int x2, int y2, int iColor) {
    N_Frame::vFillSolidBar(x1, y1, x2, y2, iColor, 0);
    if (I_TrendDrawTap* p = g_pTap.load()) {
        // Starts from the defaults, not from the pen: the bar gets its colour as an argument and
        // leaves the remembered pen unchanged.
        T_TrendStroke t;
        t.cKind = 'B', t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2, t.iColor = iColor;
        p->vStroke(t);
    }
}

}  // namespace N_Analysis
