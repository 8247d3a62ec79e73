#pragma once
// Small value types of the screen layer, in the shapes the drawing code was
// written against (rectangles with exclusive right/bottom, points, 0x00BBGGRR
// colours).
#include <cstdint>

typedef uint32_t COLORREF;

struct T_Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive
    int32_t iWidth() const { return right - left; }
    int32_t iHeight() const { return bottom - top; }
    bool bEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const T_Rect&) const = default;
};

struct T_Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const T_Point&) const = default;
};

// Colour kinds of every colour argument of the drawing layer.
enum : int {
    COLOR_KIND_INDEX = 0,     // palette index 0-15
    COLOR_KIND_COLORREF = 1,  // 0x00BBGGRR
    COLOR_KIND_PIXEL = 2,     // raw pixel value of the surface format
};

// Window handles of the screen backends: 0 is no window.
typedef uint32_t T_WindowId;
// Monitor handles: monitor index + 1; 0 is the primary display driver.
typedef intptr_t T_MonitorId;
