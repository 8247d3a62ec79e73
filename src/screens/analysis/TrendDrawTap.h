#pragma once
// The chart strokes of the market trend screen pass through here: each is
// drawn on the calling thread's screen and, when a tap is installed (tests),
// reported with the pen it was drawn with.
#include <cstdint>

namespace N_Analysis {

struct T_TrendStroke {
    char cKind = 'L';  // 'L' a line, 'B' a filled rectangle
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int iColor = 0;
    int iThickness = 1;
    int iStyle = 0;  // 0 solid, 1 dotted
    int iWriteMode = 0;
};

class I_TrendDrawTap {
public:
    virtual ~I_TrendDrawTap() = default;
    virtual void vStroke(const T_TrendStroke& t) = 0;
};
// Null removes the tap.
void vSetTrendDrawTap(I_TrendDrawTap* p);

// The pen of the chart strokes (what the tap reports besides the ends).
enum : int { SOLID = 0, DOTTED = 1 };
void vTrendPen(int iColor, int iStyle, int iThickness);
void vTrendWriteMode(int iMode);
void vTrendLine(int x1, int y1, int x2, int y2);
// A solid rectangle in the colour, corners included.
void vTrendBar(int x1, int y1, int x2, int y2, int iColor);

}  // namespace N_Analysis
