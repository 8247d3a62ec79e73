// The stock tick screen's layout, worked out by hand from its formulas.
#include "support/TickTestFixture.h"

#include "frame/ScreenFrame.h"

#include <algorithm>

using namespace ticktest;

namespace {

struct T_Layout {
    int W, F;
};

// The expected values for width W and fonts F and S, with B the top of the
// frame's strips minus 1.
struct T_Expected {
    int S, RL, iChartLeft, iChartRight, iOrigin, iQuoteLeft;
    int iChartTop, iChartBottom, iSeparator, iEstimate, iPanelBottom, iCapacity;
};

T_Expected tExpected(int W, int F, int B) {
    T_Expected e{};
    e.S = F > 32 ? 32 : F > 24 ? 24 : F > 20 ? 20 : 16;
    e.RL = (W - 4) - F / 2 - std::max(10 * F, 11 * e.S);
    e.iChartLeft = 3 * (F + 1);
    e.iChartRight = e.RL - 56;
    e.iOrigin = static_cast<int>(e.iChartLeft + ((e.iChartRight - e.iChartLeft) / 40.0 + 0.5) / 3.0);
    e.iQuoteLeft = e.RL < 21 * F ? 0 : ((e.RL - 21 * F) / 2) & ~7;
    e.iChartTop = 3 * (F / 2 + 1);
    e.iChartBottom = B - 7 * (F / 2) - 3;
    e.iSeparator = e.iChartTop + ((e.iChartBottom - e.iChartTop) / 3) * 2;
    e.iEstimate = B - 20 - F;
    const int H = 6 * e.S + 10;
    e.iPanelBottom = ((std::max((e.iEstimate - 6) * 11 / 16, 14 * F) - H + 6) / F) * F + H;
    e.iCapacity = std::clamp((e.iPanelBottom - 6) / F - 2, 8, 12);
    return e;
}

class LayoutTest : public C_TickScreenTest, public ::testing::WithParamInterface<T_Layout> {
protected:
    void SetUp() override {
        const T_Layout& l = GetParam();
        const std::string s = std::to_string(l.W) + "x" + std::to_string(l.W * 3 / 4);
        vOpen(s.c_str(), l.F);
    }
};

}  // namespace

TEST_F(C_TickScreenTest, At640x480WithFont16TheChartStartsWhereTheFormulasPutIt) {
    auto p = pScreen();
    EXPECT_EQ(16, p->m_iS);
    EXPECT_EQ(51, p->m_iChartLeft);
    EXPECT_EQ(27, p->m_iChartTop);
    EXPECT_EQ(304, p->m_nRiseLabelX);
    EXPECT_EQ(452, p->m_iRightLeft);
    EXPECT_EQ(396, p->m_iChartRight);
    EXPECT_EQ(56, p->m_iQuoteLeft);
    // Half a character between a value and the next label: the room allows it.
    EXPECT_EQ(72, p->m_iQuotePitch);
    // Computed in floating point: (345 / 40 + 0.5) / 3 = 3.04, not (8 + 0.5) / 3.
    EXPECT_EQ(54, p->m_iTimeOrigin);
    EXPECT_GE(p->m_iRowCapacity, 8);
    EXPECT_LE(p->m_iRowCapacity, 12);
}

TEST_P(LayoutTest, EveryValueFollowsItsFormula) {
    const T_Layout& l = GetParam();
    auto p = pScreen();
    const T_Expected e = tExpected(l.W, l.F, p->m_pFrame->m_iFrameTop - 1);
    EXPECT_EQ(e.S, p->m_iS);
    EXPECT_EQ(e.RL, p->m_iRightLeft);
    EXPECT_EQ(e.iChartLeft, p->m_iChartLeft);
    EXPECT_EQ(e.iChartRight, p->m_iChartRight);
    EXPECT_EQ(e.iOrigin, p->m_iTimeOrigin);
    EXPECT_EQ(e.iQuoteLeft, p->m_iQuoteLeft);
    // The quote columns widen by at most half a character and only into
    // the room left of the right-hand column.
    EXPECT_GE(p->m_iQuotePitch, 4 * l.F);
    EXPECT_LE(p->m_iQuotePitch, 4 * l.F + l.F / 2);
    if (p->m_iQuotePitch > 4 * l.F) {
        // The last column: its label (2F) and a volume of 3F.
        EXPECT_LE(p->m_iQuoteLeft + 4 * p->m_iQuotePitch + 5 * l.F, p->m_iRightLeft - 8);
    }
    EXPECT_EQ(e.iChartTop, p->m_iChartTop);
    EXPECT_EQ(e.iChartBottom, p->m_iChartBottom);
    EXPECT_EQ(e.iSeparator, p->m_iSeparator);
    EXPECT_EQ(e.iSeparator + 4, p->m_iVolumeTop);
    EXPECT_EQ(e.iEstimate, p->m_iEstimateY);
    EXPECT_EQ(e.iPanelBottom, p->m_iPanelBottom);
    EXPECT_EQ(e.iPanelBottom + 12, p->m_iOrderTop);
    EXPECT_EQ(e.iEstimate - 12, p->m_iOrderBottom);
    EXPECT_EQ(e.iCapacity, p->m_iRowCapacity);
    // The time axis runs 09:00 to (545 + 270) minutes while the trading day is unset.
    EXPECT_EQ(32400, p->m_iTimeStart);
    EXPECT_EQ(48900, p->m_iTimeEnd);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest, ::testing::Values(T_Layout{640, 16}, T_Layout{1024, 16}, T_Layout{1024, 24}),
                         [](const auto& i) { return std::to_string(i.param.W) + "F" + std::to_string(i.param.F); });
