// Painting a store's lines inside a box: straight lines across the whole
// plot with their dashed parallels (an alarmed line once more in yellow),
// the shapes and marks, the Gann fans, the golden-section and half lines of
// the box's scale.
#include "chart/user/LineIniNode.h"

#include "chart/framework/ChartManager.h"
#include "chart/framework/LineGeometry.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The box must be a C_BOX_WITH_LINES, because the cast is unchecked. Without a chart the method
// returns before it touches the viewport, so nothing has to be restored on that path.
void C_LINE_INI_NODE::vDrawLines(C_TEKCHART_BOX& rBase) {
    auto& b = static_cast<C_TEK_CHART_MANAGER::C_BOX_WITH_LINES&>(rBase);
    C_TEKCHART* pChart = b.pChart();
    if (!pChart) return;
    const T_BoxRect& r = b.m_rcPlot;
    // Largest coordinates inside the frame, which keeps one pixel on each side. With left 10 and
    // right 110 the viewport runs from 11 to 109, so x goes from 0 to 98.
    const int maxX = r.right - r.left - 2, maxY = r.bottom - r.top - 2;
    N_Frame::vSetViewPortTV(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 1);
    vSetWriteMode(0);
    vSetLineStyle(0, 0xFFFF, 1);
    // Straight lines and their parallels take y as a float directly from the chart's value scale,
    // while their x comes from the box's coord().
    auto fy = [&](float v) { return static_cast<float>(pChart->dValueToY(v)); };
    for (const T_STRAIGHT_LINE& l : m_tLines.v) {
        const T_LPOINT p = b.coord(l.p1), q = b.coord(l.p2);
        const float py = fy(l.p1.fValue), qy = fy(l.p2.fValue);
        drawExtendedLine(float(p.x), py, float(q.x), qy, maxX, maxY, l.iColour);
        // Same geometry again, so the yellow covers the line's own colour; it has to come second.
        if (l.byAlarm) drawExtendedLine(float(p.x), py, float(q.x), qy, maxX, maxY, 14);
        for (const T_CHART_POINT& t : l.vParallels) {
            const T_LPOINT s = b.coord(t);
            // The line's two points give the direction and the third point the place through which
            // the parallel runs.
            drawParallelLine(float(p.x), py, float(q.x), qy, float(s.x), fy(t.fValue), maxX, maxY, l.iColour);
        }
    }
    for (const T_SHAPE& s : m_tShapes.v) {
        const T_LPOINT p = b.coord(s.p1);
        vSetColor(s.iColour);
        switch (s.iKind) {
            case SHAPE_SEGMENT: {
                // Copies, because the clipping works on the ends themselves; a result of 0 leaves
                // nothing to draw.
                T_LPOINT a = p, z = b.coord(s.p2);
                if (clipSegment(a.x, a.y, z.x, z.y, maxX, maxY) != 0) vDrawLine(a.x, a.y, z.x, z.y);
                break;
            }
            case SHAPE_CIRCLE: {
                const T_LPOINT q = b.coord(s.p2);
                // The radius is the larger of the two distances, not the diagonal: 30 across and
                // 12 down give 30.
                const int rr = std::max(std::abs(q.x - p.x), std::abs(q.y - p.y));
                vDrawEllipse(p.x, p.y, 0, 360, rr, rr);
                break;
            }
            case SHAPE_ELLIPSE: {
                const T_LPOINT q = b.coord(s.p2);
                // Here each distance is a half axis of its own, so 30 across and 12 down give a
                // flat ellipse.
                vDrawEllipse(p.x, p.y, 0, 360, std::abs(q.x - p.x), std::abs(q.y - p.y));
                break;
            }
            case SHAPE_ARC: {
                // Through the first point, the bend and the far end.
                const T_LPOINT q = b.coord(s.p2), m = b.coord(s.p3);
                // The bend is stored as the third point but passed as the middle one.
                vDrawCurve(p.x, p.y, m.x, m.y, q.x, q.y);
                break;
            }
            case SHAPE_NUMBER_MARK: {
                char sz[32];
                std::snprintf(sz, sizeof sz, "%.2f", static_cast<double>(s.p1.fValue));
                const int n = static_cast<int>(std::char_traits<char>::length(sz));
                // Four pixels per character is half of the 8-pixel font, which centres the text:
                // "12.50" has 5 characters and starts 20 pixels left of the point. Option 1 lifts
                // it by one text height.
                vOutTextXY8x8(p.x - 4 * n, s.iOption == 1 ? p.y - 8 : p.y, sz);
                break;
            }
            case SHAPE_VERTICAL: {
                // Beyond the right edge neither the number nor the line is drawn.
                if (p.x > maxX) break;
                const std::string t = std::to_string(s.iNumber);
                vOutTextXY8x8(p.x - 4 * static_cast<int>(t.size()), 1, t);
                vDrawLine(p.x, 5, p.x, maxY);
                break;
            }
            case SHAPE_TEXT_MARK: vTextOutSize(p.x, p.y, s.sText, s.iColour, 16); break;
            case SHAPE_BOX: {
                const T_LPOINT q = b.coord(s.p2);
                // The second corner may lie on any side of the first, so the corners are sorted
                // for the rectangle; the labels below get them unsorted.
                vDrawRectangle(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
                if (s.byLabels && s.p1.fValue != s.p2.fValue)
                    drawBoxLabels(p.x, p.y, q.x, q.y, s.p1.fValue, s.p2.fValue, m_pDoc ? m_pDoc->m_iDecimals : 2);
                break;
            }
            default: break;
        }
    }
    for (const T_GANN_LINE& g : m_tGann.v) {
        const T_LPOINT o = b.coord(g.tOrigin);
        drawGannFan(o.x, o.y, g.iRising != 0, maxX, maxY, g.iColour, 12);
    }
    // The golden-section and half lines are kept in separate lists for each scale, so those placed
    // on one scale do not show on the other.
    const bool bLog = (b.m_dwFlags & 2) != 0;
    if (bLog) {
        for (const T_GOLDEN_LOG_LINE& g : m_tGoldenLog.v) {
            const T_LPOINT p = b.coord(g.p1), q = b.coord(g.p2);
            // The extended flag goes before the kind, so an extended line of kind 1 is drawn as
            // extended. The logarithmic lines bring their own two values, the others use those of
            // their points.
            if (g.wExtended) drawGoldenLevelsExtended(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.fValue1, g.fValue2, true);
            else if (g.iKind == 1) drawGoldenLevelsToEdge(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.fValue1, g.fValue2, true);
            else drawGoldenLevels(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.fValue1, g.fValue2, true);
        }
    } else {
        for (const T_GOLDEN_LINE& g : m_tGolden.v) {
            const T_LPOINT p = b.coord(g.p1), q = b.coord(g.p2);
            if (g.wExtended) drawGoldenLevelsExtended(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.p1.fValue, g.p2.fValue, false);
            else if (g.iKind == 1) drawGoldenLevelsToEdge(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.p1.fValue, g.p2.fValue, false);
            else drawGoldenLevels(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, g.p1.fValue, g.p2.fValue, false);
        }
    }
    for (const T_HALF_LINE& h : bLog ? m_tHalfLog.v : m_tHalf.v) {
        const T_LPOINT p = b.coord(h.p1), q = b.coord(h.p2);
        drawHalfLevels(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_NORMAL, h.p1.fValue, h.p2.fValue, bLog);
    }
    // The viewport goes back to the whole screen, not to what it was before the call.
    N_Frame::vSetViewPortTV(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
}
