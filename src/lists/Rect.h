#pragma once
// The rectangle with a signed size that controls and screens place things
// with: a positive size extends right or down from the origin, a negative
// one left or up. Part and combine operations give new rectangles.
#include <cstdint>

// In a namespace of their own: the display's rectangle (left, top, right,
// bottom) has the same name in the global namespace.
namespace N_StkIdx {

struct T_RectPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct T_Rect {
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;

    // Sizes are the corner distance moved one away from zero (1 when equal).
    static T_Rect vRectFromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    T_RectPoint pGetRectFarCorner() const { return {iGetRectRight(), iGetRectBottom()}; }
    int32_t iGetRectRight() const;
    int32_t iGetRectBottom() const;

    T_Rect vRectTopPart(double f) const;
    T_Rect vRectBottomPart(double f) const;
    T_Rect vRectLeftPart(double f) const;
    T_Rect vRectRightPart(double f) const;

    // Inclusive of origin + size itself, one pixel past a positive far edge.
    bool bRectContains(int32_t x, int32_t y) const;
    T_Rect vRectIntersect(const T_Rect& o) const;
    T_Rect vRectUnion(const T_Rect& o) const;
};

}  // namespace N_StkIdx
