/*
 * Works out where straight lines meet the drawing rectangle from (0,0) to (maxX,maxY), borders
 * included, and draws the chart's line tools from the results. The boundary functions overwrite
 * their point arguments and answer false when the rectangle is missed. For slanted lines they
 * share one test: a cross product's sign tells on which side of the line each corner lies, and an
 * edge whose two corners have opposite signs is crossed. Functions that change the line style set
 * it back to 0 before returning, so that later lines do not inherit it.
 */
#include "chart/framework/LineGeometry.h"

#include "display/DrawApi.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int iSign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int iSignF(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
}  // namespace

// Replaces both points by the ends of the chord that the endless line through them cuts from the
// rectangle. The new points come in the order of the tests below (corners, left, right, top,
// bottom), so the direction from point 1 to point 2 may be reversed.
bool lineBoundary(int& x1, int& y1, int& x2, int& y2, int maxX, int maxY) {
    const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    if (dx == 0) {
        if (x1 < 0 || x1 > maxX) return false;
        x2 = x1;
        if (dy != 0) {
            y1 = 0;
            y2 = maxY;
        }
        return true;
    }
    if (dy == 0) {
        if (y1 < 0 || y1 > maxY) return false;
        x1 = 0;
        x2 = maxX;
        y2 = y1;
        return true;
    }
    // The corner order matters to all the sign tests: 0 and 1 bound the left edge, 2 and 3 the
    // right, 0 and 2 the top, 1 and 3 the bottom.
    const int64_t cx[4] = {0, 0, maxX, maxX}, cy[4] = {0, maxY, 0, maxY};
    int s[4];
    // For (10,10)-(20,15) with maxX 100 and maxY 50 the signs are -1, 1, -1, -1: the line crosses
    // the left edge and the bottom, the latter at x = 10 + 805 / 10 = 90. Only signs are kept, so
    // the products tested below stay tiny.
    for (int i = 0; i < 4; ++i) s[i] = iSign((cy[i] - y1) * dx - (cx[i] - x1) * dy);
    if (s[0] == s[1] && s[1] == s[2] && s[2] == s[3] && s[0] != 0) return false;
    int64_t px[6], py[6];
    int n = 0;
    // Corners are taken first; their sign 0 makes the edge products 0, so the strict tests below
    // cannot add the same corner again.
    for (int i = 0; i < 4 && n < 2; ++i)
        if (s[i] == 0) {
            px[n] = cx[i];
            py[n++] = cy[i];
        }
    if (n < 2 && s[0] * s[1] < 0) {
        px[n] = 0;
        py[n++] = y1 + (dx - 2 * x1 * dy) / (2 * dx);
    }
    if (n < 2 && s[2] * s[3] < 0) {
        px[n] = maxX;
        py[n++] = y1 + (2 * (maxX - x1) * dy + dx) / (2 * dx);
    }
    if (n < 2 && s[0] * s[2] < 0) {
        px[n] = x1 + (dy - 2 * y1 * dx) / (2 * dy);
        py[n++] = 0;
    }
    if (n < 2 && s[1] * s[3] < 0) {
        px[n] = x1 + (2 * (maxY - y1) * dx + dy) / (2 * dy);
        py[n++] = maxY;
    }
    if (n == 0) {
        iBugOut(0, "lineBoundary (%d,%d)-(%d,%d) (maxX=%d, maxY=%d) has Bug", x1, y1, x2, y2, maxX, maxY);
        return false;
    }
    // A line that only touches one corner gives one point, which becomes both ends.
    if (n == 1) {
        px[1] = px[0];
        py[1] = py[0];
    }
    x1 = static_cast<int>(px[0]);
    y1 = static_cast<int>(py[0]);
    x2 = static_cast<int>(px[1]);
    y2 = static_cast<int>(py[1]);
    return true;
}

// The same method in floating point, for points that need not lie on whole pixels. Unlike the
// integer form, two equal points count as a single point, kept unchanged if it lies inside.
bool lineBoundaryF(float& x1, float& y1, float& x2, float& y2, int maxX, int maxY) {
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    if (dx == 0 && dy == 0) return x1 >= 0 && x1 <= maxX && y1 >= 0 && y1 <= maxY;
    if (dx == 0) {
        if (x1 < 0 || x1 > maxX) return false;
        x2 = x1;
        y1 = 0;
        y2 = static_cast<float>(maxY);
        return true;
    }
    if (dy == 0) {
        if (y1 < 0 || y1 > maxY) return false;
        x1 = 0;
        x2 = static_cast<float>(maxX);
        y2 = y1;
        return true;
    }
    const double cx[4] = {0, 0, double(maxX), double(maxX)}, cy[4] = {0, double(maxY), 0, double(maxY)};
    int s[4];
    for (int i = 0; i < 4; ++i) s[i] = iSignF((cy[i] - y1) * dx - (cx[i] - x1) * dy);
    if (s[0] == s[1] && s[1] == s[2] && s[2] == s[3] && s[0] != 0) return false;
    double px[2], py[2];
    int n = 0;
    auto add = [&](double x, double y) {
        if (n < 2) {
            px[n] = x;
            py[n++] = y;
        }
    };
    for (int i = 0; i < 4; ++i)
        if (s[i] == 0) add(cx[i], cy[i]);
    // A crossing between two corners is never negative, so adding 0.5 and cutting the fraction
    // rounds it to the nearest pixel.
    if (s[0] * s[1] < 0) add(0, std::trunc((0 - x1) * dy / dx + y1 + 0.5));
    if (s[2] * s[3] < 0) add(maxX, std::trunc((maxX - x1) * dy / dx + y1 + 0.5));
    if (s[0] * s[2] < 0) add(std::trunc((0 - y1) * dx / dy + x1 + 0.5), 0);
    if (s[1] * s[3] < 0) add(std::trunc((maxY - y1) * dx / dy + x1 + 0.5), maxY);
    if (n == 0) {
        iBugOut(0, "lineBoundary (%d,%d)-(%d,%d) (maxX=%d, maxY=%d) has Bug", int(x1), int(y1), int(x2), int(y2), maxX,
                maxY);
        return false;
    }
    if (n == 1) {
        px[1] = px[0];
        py[1] = py[0];
    }
    x1 = static_cast<float>(px[0]);
    y1 = static_cast<float>(py[0]);
    x2 = static_cast<float>(px[1]);
    y2 = static_cast<float>(py[1]);
    return true;
}

// Runs the ray from s through e on to the border, moving only e. This needs a start strictly
// inside; a start on the border or beyond it is handled as a full line, and then both points are
// overwritten.
bool vectorBoundary(int& sx, int& sy, int& ex, int& ey, int maxX, int maxY) {
    if (sx <= 0 || sx >= maxX || sy <= 0 || sy >= maxY) return lineBoundary(sx, sy, ex, ey, maxX, maxY);
    const int64_t dx = static_cast<int64_t>(ex) - sx, dy = static_cast<int64_t>(ey) - sy;
    if (dx == 0) {
        ex = sx;
        ey = dy < 0 ? 0 : dy > 0 ? maxY : sy;
        return true;
    }
    if (dy == 0) {
        ey = sy;
        ex = dx > 0 ? maxX : 0;
        return true;
    }
    const int64_t cx[4] = {0, 0, maxX, maxX}, cy[4] = {0, maxY, 0, maxY};
    int s[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = iSign((cy[i] - sy) * dx - (cx[i] - sx) * dy);
        // The line also runs backwards from the start, so a corner on it counts only if it lies in
        // the direction of travel on both axes.
        if (s[i] == 0 && (cx[i] - sx) * dx >= 0 && (cy[i] - sy) * dy >= 0) {
            ex = static_cast<int>(cx[i]);
            ey = static_cast<int>(cy[i]);
            return true;
        }
    }
    // The sign of dx or dy picks the edge ahead, the corner signs confirm the crossing. From
    // (50,50) towards (60,70) in a 100 by 100 rectangle, the bottom is met at x = 50 + 1020 / 40 =
    // 75.
    if (dx < 0 && s[0] * s[1] < 0) {
        ex = 0;
        ey = static_cast<int>(sy + (dx + (0 - sx) * 2 * dy) / (2 * dx));
        return true;
    }
    if (dx > 0 && s[2] * s[3] < 0) {
        ex = maxX;
        ey = static_cast<int>(sy + (dx + (maxX - sx) * 2 * dy) / (2 * dx));
        return true;
    }
    if (dy < 0 && s[0] * s[2] < 0) {
        ex = static_cast<int>(sx + (dy + (0 - sy) * 2 * dx) / (2 * dy));
        ey = 0;
        return true;
    }
    if (dy > 0 && s[1] * s[3] < 0) {
        ex = static_cast<int>(sx + (dy + (maxY - sy) * 2 * dx) / (2 * dy));
        ey = maxY;
        return true;
    }
    iBugOut(0, "vectorBoundary (%d,%d)->(%d,%d) (maxX=%d, maxY=%d) has Bug", sx, sy, ex, ey, maxX, maxY);
    return false;
}

// Answers 1 when both ends are inside and untouched, 0 when nothing is visible, 2 when the points
// were replaced. If only the first end was outside, the ends come back swapped.
int clipSegment(int& x1, int& y1, int& x2, int& y2, int maxX, int maxY) {
    auto outside = [&](int x, int y) { return x < 0 || x > maxX || y < 0 || y > maxY; };
    const bool bA = outside(x1, y1), bB = outside(x2, y2);
    if (!bA && !bB) return 1;
    // With both ends past the same side nothing can show. Ruling this out first also means that
    // two outer ends whose line does cross the rectangle lie on either side of it, so the whole
    // chord is visible.
    if ((x1 < 0 && x2 < 0) || (x1 > maxX && x2 > maxX) || (y1 < 0 && y2 < 0) || (y1 > maxY && y2 > maxY)) return 0;
    if (bA && !bB) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The ray from the inner end (both outside: the line through both).
    if (!vectorBoundary(x1, y1, x2, y2, maxX, maxY)) return 0;
    return 2;
}

void drawExtendedLine(float x1, float y1, float x2, float y2, int maxX, int maxY, int iColour) {
    if (!lineBoundaryF(x1, y1, x2, y2, maxX, maxY)) return;
    vSetColor(iColour);
    vDrawLine(int(x1), int(y1), int(x2), int(y2));
}

// Draws the line through p with the slope of a-b: p shifted by b - a serves as its second point.
void drawParallelLine(float ax, float ay, float bx, float by, float px, float py, int maxX, int maxY, int iColour) {
    vSetLineStyle(3, 0x1F1F, 1);
    drawExtendedLine(px, py, px + (bx - ax), py + (by - ay), maxX, maxY, iColour);
    vSetLineStyle(0, 0xFFFF, 1);
}

void drawGannFan(int ox, int oy, bool bRising, int maxX, int maxY, int iFanColour, int iOneToOneColour) {
    // Screen y grows downwards, so a rising fan negates the vertical step.
    const int u = bRising ? -1 : 1;
    auto ray = [&](int dx, int dy, int iColour) {
        // vectorBoundary may overwrite the start as well, so each ray works on copies of the
        // origin.
        int sx = ox, sy = oy, ex = ox + dx, ey = oy + dy * u;
        if (!vectorBoundary(sx, sy, ex, ey, maxX, maxY)) return;
        vSetColor(iColour);
        vDrawLine(sx, sy, ex, ey);
    };
    vSetLineStyle(0, 0xFFFF, 1);
    ray(3333, 10000, iFanColour);
    ray(10000, 3333, iFanColour);
    // Only the ratio counts, as each ray is run on to the border: 250 to 1000 rises four pixels
    // for each one across. A rising one from (50,50) in a 100 by 100 rectangle leaves the top at x
    // = 63.
    static const int kRays[6][2] = {{125, 1000}, {250, 1000}, {500, 1000}, {1000, 125}, {1000, 250}, {1000, 500}};
    for (const auto& r : kRays) ray(r[0], r[1], iFanColour);
    ray(1000, 1000, iOneToOneColour);
}

// Ratios are in thousandths of the distance from the first point to the second, each with its
// colour.
const std::vector<T_LEVEL>& rGoldenLevels() {
    static const std::vector<T_LEVEL> v = {{0, 15}, {191, 11}, {382, 14}, {500, 7}, {618, 14}, {809, 11}, {1000, 15}};
    return v;
}

const std::vector<T_LEVEL>& rExtendedGoldenLevels() {
    static const std::vector<T_LEVEL> v = [] {
        std::vector<T_LEVEL> w = rGoldenLevels();
        // Each round adds four levels, k = 1 giving 1382, 1500, 1618 and 2000; k * 1000 itself is
        // there from the round before. The last level is 20000, twenty times the distance.
        for (int k = 1; k <= 19; ++k) {
            w.push_back({k * 1000 + 382, 14});
            w.push_back({k * 1000 + 500, 7});
            w.push_back({k * 1000 + 618, 14});
            w.push_back({(k + 1) * 1000, 15});
        }
        return w;
    }();
    return v;
}

const std::vector<T_LEVEL>& rHalfLevels() {
    static const std::vector<T_LEVEL> v = {{0, 15}, {250, 9}, {500, 14}, {750, 9}, {1000, 15}};
    return v;
}

// Draws one horizontal line per level, either between the two points or on to the right border,
// then the upright sides.
void drawLevels(const T_LEVEL_LINES& t, const std::vector<T_LEVEL>& vLevels, bool bToEdge) {
    // The loop variable t below hides the parameter, so its fields are copied out first.
    const int x1 = t.x1, y1 = t.y1, x2 = t.x2, y2 = t.y2, maxX = t.maxX, maxY = t.maxY, iMode = t.iMode;
    const float f1 = t.f1, f2 = t.f2;
    const bool bLog = t.bLog;
    const int xl = std::min(x1, x2);
    const int xr = bToEdge ? maxX - 1 : std::max(x1, x2);
    {
        // Only a visibility test on copies; the levels keep the unclipped coordinates.
        int a = xl, b = y1, c = xr, d = y2;
        if (!lineBoundary(a, b, c, d, maxX, maxY)) return;
    }
    // Logarithms need two positive prices. Equal prices use the plain form, which gives the same
    // value.
    const bool bLogForm = bLog && f1 != 0 && f2 != 0 && f1 != f2 && f1 > 0 && f2 > 0;
    const double l1 = bLogForm ? std::log(double(f1)) : f1, l2 = bLogForm ? std::log(double(f2)) : f2;
    const bool bLabels = !(y1 == y2 || f1 == 0 || f2 == 0 || iMode == LEVELS_PREVIEW || maxX < xl);
    if (iMode == LEVELS_DOTTED) vSetLineStyle(1, 0xFFFF, 1);
    const int xEnd = bToEdge ? maxX : std::max(x1, x2);
    int yMin = y1, yMax = y1;
    for (const T_LEVEL& t : vLevels) {
        const int iColour = iMode == LEVELS_PREVIEW ? 5 : t.iColour;
        const double e = t.iRatio / 1000.0;
        const int y = y1 + static_cast<int>((y2 - y1) * e);
        vSetColor(iColour);
        vDrawLine(xl, y, xEnd, y);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        if (!bLabels) continue;
        // On a log scale equal pixel steps are equal price ratios: from 100 to 400 the 0.500 level
        // reads 200, where the linear form reads 250.
        double v = l1 + (l2 - l1) * e;
        if (bLogForm) v = std::exp(v);
        char sz[64];
        std::snprintf(sz, sizeof sz, "%.2f (%.3f)", v, e);
        std::string s(sz);
        if (s.size() > 19) s.resize(19);
        // Right-aligned at 8 pixels a character, but never left of the box's own left side.
        const int x = std::max(xEnd - 8 * static_cast<int>(s.size()), xl + 1);
        vOutTextXY8x8(x, y + 1, s);
    }
    vSetColor(iMode == LEVELS_PREVIEW ? 5 : 15);
    // The sides span the outermost levels drawn, which in the extended table lie far beyond y2.
    vDrawLine(xl, yMax, xl, yMin);
    if (!bToEdge) vDrawLine(std::max(x1, x2), yMax, std::max(x1, x2), yMin);
    if (iMode == LEVELS_DOTTED) vSetLineStyle(0, 0xFFFF, 1);
}

void drawGoldenLevels(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2, bool bLog) {
    drawLevels({x1, y1, x2, y2, maxX, maxY, iMode, f1, f2, bLog}, rGoldenLevels(), false);
}
void drawGoldenLevelsToEdge(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2,
                            bool bLog) {
    drawLevels({x1, y1, x2, y2, maxX, maxY, iMode, f1, f2, bLog}, rGoldenLevels(), true);
}
void drawGoldenLevelsExtended(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2,
                              bool bLog) {
    drawLevels({x1, y1, x2, y2, maxX, maxY, iMode, f1, f2, bLog}, rExtendedGoldenLevels(), true);
}
void drawHalfLevels(int x1, int y1, int x2, int y2, int maxX, int maxY, int iMode, float f1, float f2, bool bLog) {
    drawLevels({x1, y1, x2, y2, maxX, maxY, iMode, f1, f2, bLog}, rHalfLevels(), true);
}

// Labels a box with its higher value above and its lower one below, whichever point each belongs
// to. Equal values draw nothing.
void drawBoxLabels(int x1, int y1, int x2, int y2, float f1, float f2, int iDecimals) {
    const double hi = std::max(f1, f2), lo = std::min(f1, f2);
    if (hi == lo) return;
    // A low value not above 0 gives no percentage to divide by: the values alone.
    const bool bPercent = lo > 0;
    const int xl = std::min(x1, x2), yTop = std::min(y1, y2), yBottom = std::max(y1, y2);
    auto label = [&](double v, double dPercent) {
        char sz[64];
        if (bPercent) std::snprintf(sz, sizeof sz, "%.*f(%.2f%%)", iDecimals, v, dPercent);
        else std::snprintf(sz, sizeof sz, "%.*f", iDecimals, v);
        std::string s(sz);
        if (s.size() > 19) s.resize(19);
        return s;
    };
    vSetColor(12);
    // The two percentages have different bases: for 120 and 100 the top shows the fall from the
    // high, 20 / 120 = 16.67%, and the bottom the rise from the low, 20 / 100 = 20.00%.
    vOutTextXY8x8(xl, yTop - 8, label(hi, bPercent ? (hi - lo) * 100 / hi : 0));
    vSetColor(15);
    vOutTextXY8x8(xl, yBottom + 2, label(lo, bPercent ? (hi - lo) * 100 / lo : 0));
}
