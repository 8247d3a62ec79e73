#pragma once
// What the home page's charts, tables and the two statement pages draw
// with: the drawing layer of the calling thread's screen, or a recorder
// that a test installs. Geometry (width, height, font size) is always read
// from the screen itself.
#include <string>

class I_HOME_CHART_PAINTER {
public:
    virtual ~I_HOME_CHART_PAINTER() = default;
    virtual int iColor() = 0;
    virtual void vSetColor(int iColor) = 0;
    virtual void vGetFill(int& iPattern, int& iColor) = 0;
    virtual void vSetFill(int iPattern, int iColor) = 0;
    // The rectangle, both corners included, in the current fill.
    virtual void vBar(int x1, int y1, int x2, int y2) = 0;
    // A line in the current colour.
    virtual void vLine(int x1, int y1, int x2, int y2) = 0;
    // A line of a thickness in the current colour, the line settings kept.
    virtual void vThickLine(int x1, int y1, int x2, int y2, int iThickness) = 0;
    // The main font.
    virtual void vText(int x, int y, const std::string& s, int iColor) = 0;
    // The bitmap font of the screen's font size.
    virtual void vFontText(int x, int y, const std::string& s, int iColor) = 0;
    // The 8x8 font in the current colour.
    virtual void vText8x8(int x, int y, const std::string& s) = 0;
    virtual void vStatus(const std::string& s) = 0;
};

// The painter in use; null restores the screen painter.
I_HOME_CHART_PAINTER& rHomeChartPainter();
void vSetHomeChartPainter(I_HOME_CHART_PAINTER* p);

// The fill pattern of close dots.
constexpr int kHomeCloseDots = 11;
