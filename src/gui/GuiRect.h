#pragma once
// Rectangles with a signed size, as controls keep them: a width or height
// may be negative, and the right edge is x + w - 1 for w > 0, x + w + 1 for
// w < 0 and x for w = 0 (the same for the bottom edge).
#include <cstdint>

namespace N_GUI {

struct T_SignedRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

struct T_RectCorners {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

inline int32_t iRectEdge(int32_t v, int32_t size) {
    if (size > 0) return v + size - 1;
    if (size < 0) return v + size + 1;
    return v;
}
inline int32_t iGetRectRight(const T_SignedRect& r) { return iRectEdge(r.x, r.w); }
inline int32_t iGetRectBottom(const T_SignedRect& r) { return iRectEdge(r.y, r.h); }

inline T_RectCorners tRectCorners(const T_SignedRect& r) { return {r.x, r.y, iGetRectRight(r), iGetRectBottom(r)}; }

// A size from two corners: the difference moved one away from zero, 1 when equal.
inline int32_t iSizeFromCorners(int32_t a, int32_t b) {
    int32_t d = b - a;
    return d > 0 ? d + 1 : d < 0 ? d - 1 : 1;
}
inline T_SignedRect vRectFromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {x1, y1, iSizeFromCorners(x1, x2), iSizeFromCorners(y1, y2)};
}

inline int32_t iMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t iMin(int32_t a, int32_t b) { return a < b ? a : b; }

// From the larger left and top to the smaller right and bottom edge.
inline T_RectCorners tIntersectRects(const T_SignedRect& a, const T_SignedRect& b) {
    T_RectCorners ca = tRectCorners(a), cb = tRectCorners(b);
    return {iMax(ca.left, cb.left), iMax(ca.top, cb.top), iMin(ca.right, cb.right), iMin(ca.bottom, cb.bottom)};
}
// From the smaller left and top to the larger right and bottom edge.
inline T_RectCorners tUnionRects(const T_SignedRect& a, const T_SignedRect& b) {
    T_RectCorners ca = tRectCorners(a), cb = tRectCorners(b);
    return {iMin(ca.left, cb.left), iMin(ca.top, cb.top), iMax(ca.right, cb.right), iMax(ca.bottom, cb.bottom)};
}

// The drawing layer's viewport corners are inclusive, so (0, 0, 0, 0) would
// still let pixel (0, 0) through; a viewport wholly outside the surface
// lets nothing through. Every "empty viewport" of the toolkit is this one.
void vSetEmptyViewPort();

}  // namespace N_GUI
