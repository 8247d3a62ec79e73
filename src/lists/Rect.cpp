/*
 * Computes the far edges, proportional parts, intersection and union of rectangles, using the
 * N_GUI helpers for the step between corners and sizes.
 */
#include "lists/Rect.h"

#include "gui/GuiRect.h"

#include <algorithm>

namespace {
int32_t iPart(int32_t iSize, double f) { return static_cast<int32_t>(iSize * f + 0.5); }
}  // namespace

namespace N_StkIdx {

T_Rect T_Rect::vRectFromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {x1, y1, N_GUI::iSizeFromCorners(x1, x2), N_GUI::iSizeFromCorners(y1, y2)};
}

int32_t T_Rect::iGetRectRight() const { return N_GUI::iRectEdge(m_iX, m_iWidth); }
int32_t T_Rect::iGetRectBottom() const { return N_GUI::iRectEdge(m_iY, m_iHeight); }

T_Rect T_Rect::vRectTopPart(double f) const { return {m_iX, m_iY, m_iWidth, iPart(m_iHeight, f)}; }
// The start is offset by the rounded rest: height 100 and f 0.25 give an offset of 75 and a height
// of 25.
T_Rect T_Rect::vRectBottomPart(double f) const {
    return {m_iX, m_iY + iPart(m_iHeight, 1 - f), m_iWidth, iPart(m_iHeight, f)};
}
T_Rect T_Rect::vRectLeftPart(double f) const { return {m_iX, m_iY, iPart(m_iWidth, f), m_iHeight}; }
T_Rect T_Rect::vRectRightPart(double f) const {
    return {m_iX + iPart(m_iWidth, 1 - f), m_iY, iPart(m_iWidth, f), m_iHeight};
}

bool T_Rect::bRectContains(int32_t x, int32_t y) const {
    const int32_t dx = x - m_iX, dy = y - m_iY;
    return dx >= 0 && dx <= m_iWidth && dy >= 0 && dy <= m_iHeight;
}

// Rectangles of positive size that lie apart give crossed corners and so a negative size, not an
// empty result.
T_Rect T_Rect::vRectIntersect(const T_Rect& o) const {
    return vRectFromCorners(std::max(m_iX, o.m_iX), std::max(m_iY, o.m_iY), std::min(iGetRectRight(), o.iGetRectRight()),
                            std::min(iGetRectBottom(), o.iGetRectBottom()));
}

T_Rect T_Rect::vRectUnion(const T_Rect& o) const {
    return vRectFromCorners(std::min(m_iX, o.m_iX), std::min(m_iY, o.m_iY), std::max(iGetRectRight(), o.iGetRectRight()),
                            std::max(iGetRectBottom(), o.iGetRectBottom()));
}

}  // namespace N_StkIdx
