// The clipping of user lines to the plot, checked against a parametric
// clipping of the line in double (within a pixel), and the price labels of a
// box shape.
#include "chart/framework/LineGeometry.h"

#include "support/ChartTestScreen.h"

#include "display/DrawApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// The highest coordinates still inside the plot, so it is 300 by 200 pixels.
constexpr int kMaxX = 299, kMaxY = 199;

struct T_Ends {
    double x1, y1, x2, y2;
};

// The part of P(t) = A + t (B - A) inside [0, maxX] x [0, maxY], for t in
// [t0, t1] (infinite bounds: the whole line); false when none.
bool bParametricClip(double ax, double ay, double bx, double by, double t0, double t1, T_Ends& e) {
    const double dx = bx - ax, dy = by - ay;
    // Each index is one edge, written as p * t <= q. For the left edge, ax + t * dx >= 0 becomes
    // -dx * t <= ax.
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax, kMaxX - ax, ay, kMaxY - ay};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge, so no t crosses it: a negative q puts the whole
        // line outside, otherwise the edge sets no limit. This also keeps the division below from
        // dividing by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the line comes in over this edge, which raises the start; a positive
        // p means it leaves, which lowers the end. For (40,30)-(120,90) the infinite line gets t0
        // = -0.5 and t1 = 169 / 60, so it runs from (0,0) to about (265.3,199).
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
    }
    // The line leaves one edge's side before it enters another's. For (350,0)-(400,100) t0 is 0
    // and t1 is -1.02, a miss; equal values are a touch in one point and count as a hit.
    if (t0 > t1) return false;
    // Both t must be finite here. With infinite bounds that needs two different points, since two
    // equal ones leave every p at 0 and no edge sets a limit.
    e = {ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy};
    return true;
}

// The two ends, in either order, within one pixel of the oracle's.
void vExpectEnds(int x1, int y1, int x2, int y2, const T_Ends& e) {
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
    // Both ends have to match in the same order; the x of one end paired with the y of the other
    // does not pass.
    const bool bSame = near(x1, e.x1) && near(y1, e.y1) && near(x2, e.x2) && near(y2, e.y2);
    const bool bSwapped = near(x1, e.x2) && near(y1, e.y2) && near(x2, e.x1) && near(y2, e.y1);
    EXPECT_TRUE(bSame || bSwapped) << "got (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << "), expected ("
                                   << e.x1 << "," << e.y1 << ")-(" << e.x2 << "," << e.y2 << ")";
}

struct T_LineCase {
    const char* pszWhat;
    int x1, y1, x2, y2;
};

// The values are chosen for their edge cases. The corner line, for example, passes exactly through
// (0,0) at t = 1/3 and (299,199) at t = 2/3, where two edges give the same t.
const T_LineCase kLines[] = {
    {"crossing the plot", 40, 30, 120, 90},
    {"steep, from outside", 150, -40, 170, 260},
    {"equal y: horizontal", 10, 77, 50, 77},
    {"equal x: vertical", 123, 10, 123, 20},
    {"missing the plot", 350, 0, 400, 100},
    {"missing above", -50, -10, 400, -30},
    {"through a corner and on to the opposite one", -299, -199, 598, 398},
    {"through the top-right corner", 199, 99, 249, 49},
    {"both points far outside", -1000, 500, 1000, -300},
};

TEST(LineGeometry, AnInfiniteLineMeetsThePlotWhereTheParametricLineDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const T_LineCase& c : kLines) {
        SCOPED_TRACE(c.pszWhat);
        T_Ends e{};
        const bool bOracle = bParametricClip(c.x1, c.y1, c.x2, c.y2, -inf, inf, e);
        // lineBoundary moves the points in place, so it works on copies and the table stays intact
        // for the next test.
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(lineBoundary(x1, y1, x2, y2, kMaxX, kMaxY), bOracle);
        if (bOracle) vExpectEnds(x1, y1, x2, y2, e);
    }
}

TEST(LineGeometry, ASegmentIsCutToThePlotAndARayLeavesItWhereTheParametricOneDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const T_LineCase& c : kLines) {
        SCOPED_TRACE(c.pszWhat);
        T_Ends e{};
        const bool bOracle = bParametricClip(c.x1, c.y1, c.x2, c.y2, 0, 1, e);
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        // The result tells three cases apart: 0 for a miss, 1 for a segment already inside, 2 for
        // one that was cut. (-1000,500)-(1000,-300) has both points outside and still gives 2, cut
        // to (0,100)-(250,0).
        const int r = clipSegment(x1, y1, x2, y2, kMaxX, kMaxY);
        ASSERT_EQ(r != 0, bOracle);
        if (!bOracle) continue;
        const bool bInside = c.x1 >= 0 && c.x1 <= kMaxX && c.y1 >= 0 && c.y1 <= kMaxY && c.x2 >= 0 && c.x2 <= kMaxX &&
                             c.y2 >= 0 && c.y2 <= kMaxY;
        EXPECT_EQ(r, bInside ? 1 : 2);
        vExpectEnds(x1, y1, x2, y2, e);
    }
    // Rays that start inside the plot.
    const T_LineCase kRays[] = {
        {"to the right and down", 100, 50, 110, 60},
        {"straight up", 30, 150, 30, 140},
        {"into the bottom-left corner", 99, 100, 98, 101},
    };
    // A ray keeps its start and has no upper bound on t. From (99,100) towards (98,101) it takes
    // 99 steps to x = 0 and just as many to y = 199, so it ends exactly in the corner.
    for (const T_LineCase& c : kRays) {
        SCOPED_TRACE(c.pszWhat);
        T_Ends e{};
        ASSERT_TRUE(bParametricClip(c.x1, c.y1, c.x2, c.y2, 0, inf, e));
        int sx = c.x1, sy = c.y1, dx = c.x2, dy = c.y2;
        ASSERT_TRUE(vectorBoundary(sx, sy, dx, dy, kMaxX, kMaxY));
        vExpectEnds(sx, sy, dx, dy, e);
    }
}

class LineGeometryDrawing : public C_ChartScreenTest {
protected:
    // Takes the whole screen and not just the plot, so anything drawn outside it shows up in a
    // comparison too.
    std::vector<uint32_t> vPixels() const {
        std::vector<uint32_t> v;
        for (int y = 0; y < m_pScreen->m_nHeight; ++y)
            for (int x = 0; x < m_pScreen->m_nWidth; ++x) v.push_back(dwAt(x, y));
        return v;
    }
};

TEST_F(LineGeometryDrawing, AnExtendedLineMissingThePlotDrawsNothing) {
    vClearArea();
    drawExtendedLine(350, 0, 400, 100, kMaxX, kMaxY, 14);
    EXPECT_EQ(iCount(0, 0, 399, 299, 14), 0);
    // A line that does cross the plot must leave pixels of colour 14, otherwise the count of 0
    // above would prove nothing.
    drawExtendedLine(40, 30, 120, 90, kMaxX, kMaxY, 14);
    EXPECT_GT(iCountArea(0, 0, kMaxX, kMaxY, 14), 0);
}

// The labels as the 8x8 texts they must be, drawn the same way: the screens
// compared pixel by pixel.
TEST_F(LineGeometryDrawing, BoxLabelsShowPercentagesOnlyAboveAPositiveLowValue) {
    struct Row {
        float f1, f2;
        const char *pszHigh, *pszLow;  // null: nothing drawn
    };
    // Each percentage is the difference over the label's own value: for 90 and 100 that is 10 /
    // 100 and 10 / 90. With a low value of 0 or below, neither label has one, and equal values
    // draw no label at all.
    const Row rows[] = {
        {90, 100, "100.00(10.00%)", "90.00(11.11%)"},
        {100, 0, "100.00", "0.00"},
        {10, -5, "10.00", "-5.00"},
        {-2, -8, "-2.00", "-8.00"},
        {55.5f, 55.5f, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.f1);
        vClearArea();
        drawBoxLabels(120, 80, 40, 150, r.f1, r.f2, 2);
        // The pixels must be copied before the area is cleared, because the expected picture is
        // drawn on the same screen.
        const std::vector<uint32_t> vGot = vPixels();
        vClearArea();
        if (r.pszHigh) {
            vSetColor(12);
            // Both texts start at the smaller x of the box, 40. The high one begins 8 pixels above
            // the top at 80, one text height; the low one 2 pixels below the bottom at 150.
            vOutTextXY8x8(40, 72, r.pszHigh);
            vSetColor(15);
            vOutTextXY8x8(40, 152, r.pszLow);
        }
        EXPECT_TRUE(vGot == vPixels());
    }
}

// A pixel of the colour within a pixel of (x, y) of the area.
bool bNear(const C_ChartScreenTest& t, int x, int y, int iColour, bool (C_ChartScreenTest::*is)(int, int, int) const) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((t.*is)(x + dx, y + dy, iColour)) return true;
    return false;
}

// The using-declaration makes the check nameable as &GannFan::bIs, so the test can pass it to the
// free function bNear.
class GannFan : public C_ChartScreenTest {
public:
    using C_ChartScreenTest::bIs;
};

TEST_F(GannFan, EightSlopesInTheFanColourAndOneToOneInItsOwn) {
    vClearArea();
    const int ox = 40, oy = 180;
    drawGannFan(ox, oy, true, kMaxX, kMaxY, 9, 12);
    struct Ray {
        double dx, dy;
        int iColour;
    };
    const Ray rays[] = {{1, 3, 9}, {3, 1, 9}, {1, 8, 9}, {1, 4, 9}, {1, 2, 9},
                        {8, 1, 9}, {4, 1, 9}, {2, 1, 9}, {1, 1, 12}};
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.dy / r.dx);
        // 120 pixels along the ray's longer axis, upwards (rising).
        const double k = 120 / std::max(r.dx, r.dy);
        // Screen y grows downwards, so a rising ray subtracts. The ray {1, 3} has k = 40 and is
        // looked for at (80,60); {8, 1} has k = 15 and is looked for at (160,165).
        EXPECT_TRUE(bNear(*this, ox + int(std::lround(k * r.dx)), oy - int(std::lround(k * r.dy)), r.iColour,
                          &GannFan::bIs));
    }
}

// The level lines' rows and the connectors' columns; anything else drawn is a label.
int iLabelPixels(const C_ChartScreenTest& t, int xl, int xr, int y1, int y2, int* pMinX,
                 uint32_t (C_ChartScreenTest::*at)(int, int) const, uint32_t dwBlack) {
    std::vector<int> vRows;
    // Truncated to whole pixels: between y 20 and 180 a ratio of 500 would give row 100.
    for (const T_LEVEL& l : rGoldenLevels()) vRows.push_back(y1 + static_cast<int>((y2 - y1) * (l.iRatio / 1000.0)));
    int n = 0;
    *pMinX = 1 << 20;
    for (int y = 0; y <= kMaxY; ++y)
        for (int x = 0; x <= kMaxX; ++x) {
            if ((t.*at)(kAreaX + x, kAreaY + y) == dwBlack) continue;
            // The full row and column are skipped, even beyond the box, so label pixels lying on
            // them are not counted.
            if (std::find(vRows.begin(), vRows.end(), y) != vRows.end() || x == xl || x == xr) continue;
            ++n;
            *pMinX = std::min(*pMinX, x);
        }
    // With no label pixels the count is 0 and *pMinX keeps its start value, far to the right of
    // the plot.
    return n;
}

class GoldenLabels : public C_ChartScreenTest {
public:
    using C_ChartScreenTest::dwAt;
};

TEST_F(GoldenLabels, DroppedForEqualHeightsOrAZeroValueAndNeverLeftOfTheLines) {
    struct Row {
        const char* pszWhat;
        int x1, y1, x2, y2;
        float f1, f2;
        bool bLabels;
    };
    // The last row is only 10 pixels wide, less than a label needs, so its labels cannot fit
    // between the connectors and must still not spill out to the left.
    const Row rows[] = {
        {"a box with two values", 40, 20, 250, 180, 120, 80, true},
        {"equal heights", 40, 90, 250, 90, 120, 80, false},
        {"a first value of 0", 40, 20, 250, 180, 0, 80, false},
        {"a second value of 0", 40, 20, 250, 180, 120, 0, false},
        {"narrower than a label", 100, 20, 110, 180, 120, 80, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        vClearArea();
        drawGoldenLevels(r.x1, r.y1, r.x2, r.y2, kMaxX, kMaxY, LEVELS_NORMAL, r.f1, r.f2, false);
        int iMinX = 0;
        const int xl = std::min(r.x1, r.x2), xr = std::max(r.x1, r.x2);
        const int n = iLabelPixels(*this, xl, xr, r.y1, r.y2, &iMinX, &GoldenLabels::dwAt, dwPal(0));
        EXPECT_EQ(n > 0, r.bLabels) << n << " label pixels";
        if (r.bLabels) EXPECT_GT(iMinX, xl) << "a label starts right of the left connector";
    }
}

}  // namespace
