#pragma once
// The geometry and painters of user lines inside a box's plot: infinite
// lines and rays clipped to the plot rectangle [0, maxX] x [0, maxY], the
// level lines of golden-section and half lines with their labels, Gann
// fans and the price labels of a box. Pixels are relative to the plot's
// drawing area (the viewport the caller set).
#include <cstdint>
#include <vector>

struct T_LEVEL {
    int32_t iRatio;  // thousandths
    int32_t iColour;
};

// The line through A and B meets the rectangle: its two boundary points.
bool lineBoundary(int& x1, int& y1, int& x2, int& y2, int maxX, int maxY);
// The same on floats; the boundary points are written back rounded.
bool lineBoundaryF(float& x1, float& y1, float& x2, float& y2, int maxX, int maxY);
// The ray from S through D: S and the point where it leaves the rectangle.
bool vectorBoundary(int& sx, int& sy, int& dx, int& dy, int maxX, int maxY);
// 1 both ends inside, 2 clipped, 0 nothing visible.
int clipSegment(int& x1, int& y1, int& x2, int& y2, int maxX, int maxY);

// The infinite line through two points in the colour (nothing when it
// misses the rectangle).
void drawExtendedLine(float x1, float y1, float x2, float y2, int maxX, int maxY, int iColour);
// Dashed: the line through P parallel to A-B.
void drawParallelLine(float ax, float ay, float bx, float by, float px, float py, int maxX, int maxY, int iColour);
void drawGannFan(int ox, int oy, bool bRising, int maxX, int maxY, int iFanColour, int iOneToOneColour);

// Level-line modes: 0 normal, 1 preview (colour 5, no labels), 2 dotted.
enum : int { LEVELS_NORMAL = 0, LEVELS_PREVIEW = 1, LEVELS_DOTTED = 2 };
const std::vector<T_LEVEL>& rGoldenLevels();
const std::vector<T_LEVEL>& rExtendedGoldenLevels();
const std::vector<T_LEVEL>& rHalfLevels();
// A level-line job: the two pixel points, the bounds, the mode, the two
// values and the logarithmic flag.
struct T_LEVEL_LINES {
    int x1, y1, x2, y2, maxX, maxY, iMode;
    float f1, f2;
    bool bLog;
};
// bToEdge: the level lines reach maxX with one connector at the left x,
// else they end at the points with a connector at each.
void drawLevels(const T_LEVEL_LINES& t, const std::vector<T_LEVEL>& vLevels, bool bToEdge);
void drawGoldenLevels(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2, bool bLog);
void drawGoldenLevelsToEdge(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2, bool bLog);
void drawGoldenLevelsExtended(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2,
                              bool bLog);
void drawHalfLevels(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2, bool bLog);
// The two price labels of a box shape with its percentages.
void drawBoxLabels(int x1, int y1, int x2, int y2, float f1, float f2, int iDecimals);
