// The volume charts (ids 2, 231, 64): the field each draws, today's
// estimate in the range, as a frame and in the GUESS row under each of its
// conditions, the block-trade chart without data, the bar colours, the
// caption's DIFF rows, the 64-bit info-box sum and the volume averages
// against TA-Lib SMA.
#include "chart/indicators/VolumeChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/FrameServices.h"
#include "platform/Clock.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kToday = 20500;
constexpr int32_t kNoon = kToday * 86400 + 43200;

class C_FixedClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return 0; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return m_llNow; }
    int64_t m_llNow = kNoon + 3600;
};

// The frame's estimate of the day's volume: a fixed answer.
class C_FixedEstimate : public N_Frame::I_FrameServices {
public:
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const std::string&) override { return nullptr; }
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const N_Frame::T_NameID&) override { return nullptr; }
    std::unique_ptr<N_Frame::I_NewsMarquee> pNewNewsMarquee() override { return nullptr; }
    int64_t lEstimateDayVolume(int64_t lVolume) override {
        m_llAsked = lVolume;
        return m_llEstimate;
    }
    bool bIsTSConnected() override { return true; }
    int iServerEventCount() override { return 0; }
    int iServerTimeOffset() override { return 0; }
    int iTradingMinutes() override { return 270; }
    int64_t m_llEstimate = 50000;
    int64_t m_llAsked = -1;
};

class VolumeChart : public C_ChartScreenTest {
public:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        m_oClock.m_llNow = kNoon + 3600;
        m_oEstimate.m_llEstimate = 50000;
        N_Platform::vSetClock(&m_oClock);
        N_Frame::vSetFrameServices(&m_oEstimate);
        vSetTekGuessBar(true);
        // 30 bars up to today's, rising and falling by turns, volumes 1000-2000.
        for (int i = 0; i < 30; ++i) {
            const float fOpen = 100, fClose = i % 2 ? 99.0f : 101.0f;
            T_GRID_REC r = tBar(kNoon - (29 - i) * 86400, fClose, fOpen, 102, 98, 1000.0f + 33.0f * i);
            r.fVolume2 = r.fVolume * 10;
            r.fOpenInterest = 7000;
            r.fVolumeBlock = r.fVolume + 100;
            r.fVolume2Block = r.fVolume2 + 100;
            m_oDoc.m_vRecords.push_back(r);
        }
    }
    void TearDown() override {
        N_Frame::vSetFrameServices(nullptr);
        N_Platform::vSetClock(nullptr);
        vSetTekGuessBar(true);
        C_ChartScreenTest::TearDown();
    }
    // The last 20 bars in the area.
    void vDraw(C_VOLUME& c) {
        vClearArea();
        c.vCompute(0);
        c.vRecalcRange(10, 20);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    int iAreaCount(int iColour) const { return iCountArea(0, 0, kAreaW - 1, kAreaH - 1, iColour); }
    // The pixels of rows [y1, y2) of the area.
    std::vector<uint32_t> vRows(int y1, int y2) const {
        std::vector<uint32_t> v;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < kAreaW; ++x) v.push_back(dwAt(kAreaX + x, kAreaY + y));
        return v;
    }

    C_FixedClock m_oClock;
    C_FixedEstimate m_oEstimate;
    C_IniRef m_oRef{nullptr};
    // A section of the test's own: the INI keeper keeps what a chart saved.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(VolumeChart, EachChartIdDrawsItsFieldOfTheRecord) {
    struct T_Row { const char* pszName; int iKind; bool bSecond; int iField; int iId; };
    const T_Row rows[] = {
        {"VOL", -1, false, 4, 2},     {"VOL", -1, true, 5, 2},     {"含鉅量", -1, false, 7, 231},
        {"含鉅量", -1, true, 8, 231}, {"未平倉", 6, false, 6, 64}, {"未平倉", 6, true, 6, 64},
    };
    for (const T_Row& t : rows) {
        SCOPED_TRACE(std::string(t.pszName) + (t.bSecond ? " second volume" : ""));
        m_oDoc.m_tFlags.bSecondVolume = t.bSecond;
        m_oDoc.m_bHasBlockVolume = 1;
        C_VOLUME c(&m_oDoc, m_tSection, nullptr, t.iKind, t.pszName);
        EXPECT_EQ(c.iVolumeField(), t.iField);
        EXPECT_EQ(c.iChartId(), t.iId);
        c.vRecalcRange(0, 30);
        T_ScaledValue v;
        c.vGetCursorValue(3, 0, v);
        EXPECT_EQ(v.fValue, m_oDoc.m_vRecords[3].fField(t.iField));
    }
}

// Each row breaks one condition of the estimate; the columns say whether
// the range takes the estimate, the frame is drawn behind today's bar, and
// the GUESS row prints a value at today's bar.
TEST_F(VolumeChart, TheEstimateOfTodaysVolumeUnderEachCondition) {
    struct T_Row {
        const char* pszCase;
        std::function<void(VolumeChart&)> fnSet;
        int iKind;
        bool bRange, bFrame, bGuess;
    };
    const T_Row rows[] = {
        {"every condition holds", [](VolumeChart&) {}, -1, true, true, true},
        {"a minute chart", [](VolumeChart& t) { t.m_oDoc.m_sTitle = "5分線"; }, -1, false, false, false},
        {"open interest", [](VolumeChart&) {}, 6, true, false, false},
        {"a futures commodity (摩根)", [](VolumeChart& t) { t.m_oDoc.m_tFlags.bTwiFutures = true; }, -1, false, false, false},
        {"a futures commodity (台指)", [](VolumeChart& t) { t.m_oDoc.m_tFlags.bTfeFutures = true; }, -1, false, false, false},
        {"a dynamic commodity", [](VolumeChart& t) { t.m_oDoc.m_tFlags.bDynamic = true; }, -1, false, false, false},
        {"yesterday's bar shortly after midnight",
         [](VolumeChart& t) { t.m_oClock.m_llNow = (kToday + 1) * 86400LL + 600; }, -1, true, false, true},
        {"a day after the bar", [](VolumeChart& t) { t.m_oClock.m_llNow = kNoon + 86400; }, -1, false, false, false},
        {"the estimate switched off", [](VolumeChart&) { vSetTekGuessBar(false); }, -1, false, false, true},
        {"no estimate", [](VolumeChart& t) { t.m_oEstimate.m_llEstimate = 0; }, -1, false, false, false},
    };
    for (const T_Row& t : rows) {
        SCOPED_TRACE(t.pszCase);
        TearDown();
        m_oDoc.m_vRecords.clear();
        m_oDoc.m_sTitle = "日  線";
        m_oDoc.m_tFlags = {};
        SetUp();
        t.fnSet(*this);
        C_VOLUME c(&m_oDoc, m_tSection, nullptr, t.iKind, t.iKind == 6 ? "未平倉" : "VOL");
        c.vSetCharSize(16, 8);
        vDraw(c);
        EXPECT_EQ(c.tMax().fValue == 50000, t.bRange) << "range maximum " << c.tMax().fValue;
        EXPECT_EQ(iAreaCount(8) > 0, t.bFrame);
        vClearArea();
        c.vDrawCaptions(29, 1, 200);
        // Colour 7 is the GUESS row's alone ("G" and the estimate).
        EXPECT_EQ(iAreaCount(7) > 0, t.bGuess);
    }
}

TEST_F(VolumeChart, RisingBarsInSixFallingInSevenFromTheBottomEdge) {
    C_VOLUME c(&m_oDoc, m_tSection, nullptr, -1, "VOL");
    vSetTekGuessBar(false);
    vDraw(c);
    const int w = (kAreaW - 2 + 1) / 20;
    int m, r;
    C_TEKCHART::vBarGeometry(w, m, r);
    const int y0 = c.iValueToYRounded(0);
    EXPECT_EQ(y0, kAreaH - 2) << "margins 4 and 4: zero lies on the bottom edge";
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const int i = 10 + k;
        const int iColour = m_oDoc.m_vRecords[static_cast<size_t>(i)].fClose >= 100 ? 6 : 7;
        EXPECT_TRUE(bIs(k * w + m, y0 - 1, iColour));
        EXPECT_TRUE(bIs(k * w + r, c.iValueToYRounded(m_oDoc.m_vRecords[static_cast<size_t>(i)].fVolume) + 1, iColour));
        EXPECT_TRUE(bIs(k * w + m - 1, y0 - 1, 0) || m == 0) << "the gap before the bar";
    }
}

TEST_F(VolumeChart, TheBlockTradeChartWithoutDataDrawsNothingAndTodayFallsBackToTheVolume) {
    m_oDoc.m_bHasBlockVolume = 0;
    {
        C_VOLUME c(&m_oDoc, m_tSection, nullptr, -1, "含鉅量");
        vDraw(c);
        EXPECT_EQ(iAreaCount(0), kAreaW * kAreaH);
        T_ScaledValue v{100, 5};
        c.vGetCursorValue(5, 0, v);
        EXPECT_EQ(v.fValue, 0);
    }
    m_oDoc.m_bHasBlockVolume = 1;
    vSetTekGuessBar(false);
    m_oDoc.m_vRecords.back().fVolumeBlock = 0;
    m_oDoc.m_vRecords.back().fVolume = 9000;
    C_VOLUME c(&m_oDoc, m_tSection, nullptr, -1, "含鉅量");
    vDraw(c);
    EXPECT_EQ(c.tMax().fValue, 9000) << "today's bar without block trades yet";
    const int w = (kAreaW - 2 + 1) / 20;
    int m, r;
    C_TEKCHART::vBarGeometry(w, m, r);
    EXPECT_TRUE(bIs(19 * w + m, c.iValueToYRounded(9000) + 1, 7));
}

// The DIFF and % rows at the cursor bar: against the previous bar's volume,
// or the estimate when a GUESS value was printed.
TEST_F(VolumeChart, TheDiffRowsCompareWithThePreviousBar) {
    struct T_Row { const char* pszCase; float fPrevious, fVolume; int64_t llEstimate; int iBar; const char* pszDiff; const char* pszPercent; };
    const T_Row rows[] = {
        {"whole numbers", 1000, 1500, 0, 20, "+500", "+50.00%"},
        {"a fraction", 1000, 1500.5f, 0, 20, "+500.50", "+50.05%"},
        {"falling", 2000, 1500, 0, 20, "-500", "-25.00%"},
        {"no previous volume", 0, 1500, 0, 20, "+1500", "+0.00%"},
        {"today's estimate", 1000, 1500, 4000, 29, "+3000", "+300.00%"},
        {"the first bar", 1000, 1500, 0, 0, "", ""},
    };
    for (const T_Row& t : rows) {
        SCOPED_TRACE(t.pszCase);
        m_oEstimate.m_llEstimate = t.llEstimate;
        m_oDoc.m_vRecords[static_cast<size_t>(std::max(t.iBar - 1, 0))].fVolume = t.fPrevious;
        m_oDoc.m_vRecords[static_cast<size_t>(t.iBar)].fVolume = t.fVolume;
        C_VOLUME c(&m_oDoc, m_tSection, nullptr, -1, "VOL");
        c.vSetCharSize(16, 8);
        c.vCompute(0);
        vClearArea();
        c.vDrawCaptions(t.iBar, 1, 200);
        const std::vector<uint32_t> vDrawn = vRows(3 * 18, 5 * 18);
        vClearArea();
        auto right = [](const std::string& s) { return std::max(0, 200 - static_cast<int>(s.size()) * 8 + 1); };
        vSetColor(10);
        vTextOutSizeDrawColor(right(t.pszDiff), 3 * 18, t.pszDiff, 16);
        vSetColor(11);
        vTextOutSizeDrawColor(right(t.pszPercent), 4 * 18, t.pszPercent, 16);
        EXPECT_TRUE(vDrawn == vRows(3 * 18, 5 * 18));
    }
}

TEST_F(VolumeChart, TheInfoBoxSumsInSixtyFourBits) {
    for (T_GRID_REC& r : m_oDoc.m_vRecords) r.fVolume = 90000000.5f;  // cut to 90000000 each
    // A damaged history's volumes past the 64-bit range: the sum holds at the bound.
    m_oDoc.m_vRecords[0].fVolume = m_oDoc.m_vRecords[1].fVolume = 1e30f;
    m_oDoc.m_vRecords[2].fVolume = m_oDoc.m_vRecords[3].fVolume = -1e30f;
    C_VOLUME c(&m_oDoc, m_tSection, nullptr, -1, "VOL");
    struct T_Row { int iFirst, iEnd; const char* pszLine; };
    for (const T_Row& t : {T_Row{4, 30, "總成交量\t2340000000"}, T_Row{3, 3, "總成交量\t0"}, T_Row{29, 30, "總成交量\t90000000"},
                           T_Row{0, 2, "總成交量\t9223372036854775807"}, T_Row{2, 4, "總成交量\t-9223372036854775808"}}) {
        std::unique_ptr<C_RANGE_TEXT> p = c.pGetRangeInfo(t.iFirst, t.iEnd);
        ASSERT_TRUE(p);
        std::string s;
        ASSERT_TRUE(p->bGetItem(0, s));
        EXPECT_EQ(s, t.pszLine);
        EXPECT_FALSE(p->bGetItem(1, s));
    }
}

TEST_F(VolumeChart, AveragesMatchTheSimpleAverageOfTheVolume) {
    m_oDoc.m_vRecords = indicatortest::vFixtureBars();
    auto* pArgs = new C_AVGLINE_ARGS(2, " MV", 0);
    C_VOLUME c(&m_oDoc, m_tSection, pArgs, -1, "VOL");
    c.vCompute(0);
    // The average runs as a float recurrence: it keeps a few units of the
    // last place of the largest volume (1 at nine million) that passed.
    indicatortest::vExpectTwin(c.pGetSeries()[0], indicatortest::tReadOracle("talib_sma_volume_5").rFirst(), 4, 1e-4, 8);
    indicatortest::vExpectTwin(c.pGetSeries()[1], indicatortest::tReadOracle("talib_sma_volume_22").rFirst(), 21, 1e-4, 8);
    const std::vector<float> vFull = c.pGetSeries()[1];
    c.vCompute(150);
    EXPECT_EQ(c.pGetSeries()[1], vFull) << "a recompute from the middle";
}

// The average keeps its window's sum in its previous value, in single
// precision: five bars after ten of eight to eleven million lots, on a
// volume a thousand times smaller, it carries the rounding of the sums it
// let go (890.2 for an exact 891.6). Each value is the float step computed
// here; the bars before the drop are the window means.
TEST_F(VolumeChart, TheFiveBarAverageAfterAThousandfoldDropIsTheFloatStepsNotTheExactMean) {
    const float afVolume[] = {8131096, 10298963, 8799510, 8076764, 9013263, 10598392, 8857327, 9350894, 10945613,
                              9576254, 891,      877,     903,     889,     898,      880,     894,     901};
    const int n = static_cast<int>(std::size(afVolume));
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < n; ++i) m_oDoc.m_vRecords.push_back(tBar(kNoon - (n - 1 - i) * 86400, 100, 100, 100, 100, afVolume[i]));
    auto* pArgs = new C_AVGLINE_ARGS(2, " MV", 0);
    C_VOLUME c(&m_oDoc, m_tSection, pArgs, -1, "VOL");
    c.vCompute(0);
    ASSERT_EQ(pArgs->iGetPeriod(0), 5);
    const std::vector<float>& v = c.pGetSeries()[0];
    ASSERT_EQ(static_cast<int>(v.size()), n);

    // The steps in float: a running mean over the first five bars, then
    // (5 m + x - x[i - 5]) / 5.
    std::vector<float> vSteps;
    float m = 0;
    for (int i = 0; i < n; ++i) {
        const float x = afVolume[i];
        m = i < 5 ? m + (x - m) / static_cast<float>(i + 1) : (5.0f * m + x - afVolume[i - 5]) / 5.0f;
        vSteps.push_back(m);
    }
    EXPECT_EQ(v, vSteps);
    auto dMean = [&](int i) {
        double d = 0;
        for (int k = i - 4; k <= i; ++k) d += afVolume[k];
        return d / 5;
    };
    for (int i = 4; i < 10; ++i) EXPECT_NEAR(v[size_t(i)], dMean(i), 1e-6 * dMean(i)) << "bar " << i;
    // The first bars wholly after the drop.
    const struct {
        int iBar;
        float fFloat;
        double dExact;
    } aCases[] = {{14, 890.2f, 891.6}, {15, 888.0f, 889.4}, {16, 891.4f, 892.8}, {17, 891.0f, 892.4}};
    for (const auto& t : aCases) {
        EXPECT_EQ(v[size_t(t.iBar)], t.fFloat) << "bar " << t.iBar;
        EXPECT_NEAR(dMean(t.iBar), t.dExact, 1e-9) << "bar " << t.iBar;
        EXPECT_GT(std::fabs(v[size_t(t.iBar)] - t.dExact), 1.0) << "bar " << t.iBar << " keeps the float rounding";
    }
}

}  // namespace
