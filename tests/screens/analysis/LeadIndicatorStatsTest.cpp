// The market trend screen's sources and statistics: the tick interval, the
// advance/decline table, the order-flow statistics of both sources, the
// periodic and forced back-fill on the injected clock and the dump.
#include "AnalysisTestFixture.h"

#include "support/TraceCapture.h"

#include <fstream>
#include <sstream>

using namespace analysistest;

namespace {

class StatsTest : public C_TrendScreenTest {
protected:
    // The statistics index stream timed from 09:00 in steps of d seconds.
    void vIndexStream(int iRows, int d) {
        // The empty name is the index stream. With iRows 0 the time column is not created at all,
        // so the field lookup gives -1.
        T_Rows& r = m_feed.rStream("");
        for (int i = 0; i < iRows; ++i) r.m["成交時間"].push_back(32400 + d * i);
    }
    // Registers the statistics commodity and its four streams without rows. Opening them succeeds,
    // and each test fills only what it needs.
    void vStatsCommodity() {
        m_feed.rAdd("M_010300");
        m_feed.rStream("");
        m_feed.rStream("委買賣");
        m_feed.rStream("成交統計");
        m_feed.rStream("漲跌平家數");
    }
};

// iStep is the number of seconds between rows; the last two values are the expected rows per
// minute and per five minutes.
struct T_IntervalCase {
    const char* pszName;
    int iRows, iStep;
    int iPerMinute, iPerFive;
};

class IntervalTest : public StatsTest, public ::testing::WithParamInterface<T_IntervalCase> {};

// Steps of 5, 10 and 15 seconds give 60 / step rows, that is 12, 6 and 4. A step of 7 seconds, or
// fewer than two timed rows, falls back to 12. The five-minute count is five times as large.
const T_IntervalCase kIntervals[] = {
    {"FiveSeconds", 5, 5, 12, 60},   {"TenSeconds", 5, 10, 6, 30},   {"FifteenSeconds", 5, 15, 4, 20},
    {"SevenSeconds", 5, 7, 12, 60},  {"OneTimedRow", 1, 5, 12, 60},  {"NoRows", 0, 5, 12, 60},
};

}  // namespace

TEST_P(IntervalTest, RowsPerMinuteFollowTheFirstTwoRows) {
    const T_IntervalCase& c = GetParam();
    vStatsCommodity();
    // The interval is worked out while the screen opens, so the times must be written before
    // pScreen().
    vIndexStream(c.iRows, c.iStep);
    auto p = pScreen();
    EXPECT_EQ(c.iPerMinute, p->m_iTicksPerMinute);
    EXPECT_EQ(c.iPerFive, p->m_iTicksPerFiveMinutes);
}

INSTANTIATE_TEST_SUITE_P(Streams, IntervalTest, ::testing::ValuesIn(kIntervals),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(StatsTest, TheBreadthTableKeepsTheLastRowOfEachMinuteMark) {
    vStatsCommodity();
    T_Rows& r = m_feed.rStream("漲跌平家數");
    // 08:59:00, 09:00:30, 09:01:00, 09:01:20, 09:01:50, after the close.
    r.m["成交時間"] = {32340, 32430, 32460, 32480, 32510, 48700};
    r.m["上漲家數"] = {1, 2, 3, 4, 5, 6};
    r.m["下跌家數"] = {10, 20, 30, 40, 50, 60};
    r.m["平盤家數"] = {7, 7, 7, 7, 7, 7};
    auto p = pScreen();
    // A time is rounded up to the end of its minute, a whole minute stays as it is, and 48601 is
    // held at the close, 48600.
    EXPECT_EQ(32460, p->iMinuteMarkOf(32430));
    EXPECT_EQ(32460, p->iMinuteMarkOf(32460));
    EXPECT_EQ(48600, p->iMinuteMarkOf(48601));
    p->vBuildBreadthTable();
    std::vector<std::vector<int>> v;
    for (const T_BreadthMinute& b : p->m_vBreadth) v.push_back({b.iMinuteEnd, b.iUp, b.iDown, b.iFlat});
    // The row of 08:59 is counted at the open. The marks 32460 and 32520 get two rows each and
    // keep the later one, with 3 and 5 rising. Minutes without rows get no entry.
    const std::vector<std::vector<int>> want = {
        {32400, 1, 10, 7}, {32460, 3, 30, 7}, {32520, 5, 50, 7}, {48600, 6, 60, 7}};
    EXPECT_EQ(want, v);
}

TEST_F(StatsTest, WithoutTheMarketStatisticsTheBreadthTableIsTheOpenAlone) {
    // The statistics commodity was not added, so the table has nothing but its starting entry with
    // zero counts.
    auto p = pScreen();
    p->vBuildBreadthTable();
    ASSERT_EQ(1u, p->m_vBreadth.size());
    EXPECT_EQ(32400, p->m_vBreadth[0].iMinuteEnd);
    EXPECT_EQ(0, p->m_vBreadth[0].iUp + p->m_vBreadth[0].iDown + p->m_vBreadth[0].iFlat);
    p->vDumpStatistics();  // nothing to dump, nothing asked
    EXPECT_EQ(std::vector<std::string>{}, m_feed.m_vLog);
}

TEST_F(StatsTest, EnergiesOfBothSources) {
    // Whole market: the main index's own minute rows.
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    m.tRows.m["委買張數"] = {120000};
    m.tRows.m["委賣張數"] = {90000};
    m.tRows.m["成交張數"] = {60000};
    // Stocks only: the streams, the locked orders taken out.
    vStatsCommodity();
    T_Rows& o = m_feed.rStream("委買賣");
    o.m["股票委託買進數量"] = {121000};
    o.m["股票漲停委託買進數量"] = {1000};
    o.m["股票委託賣出數量"] = {92000};
    o.m["股票跌停委託賣出數量"] = {2000};
    o.m["股票跌停委託買進數量"] = {500};
    o.m["股票漲停委託賣出數量"] = {300};
    m_feed.rStream("成交統計").m["股票成交量"] = {60000};
    auto p = pScreen();
    // The flag is switched on one object, so both sources are compared without opening a second
    // screen.
    p->m_bWholeMarket = 1;
    // 120000 lots bid less 60000 traded; the sell side gives 90000 - 60000 = 30000.
    EXPECT_EQ(60000, p->lBullEnergy(0));
    EXPECT_EQ(30000, p->lBearEnergy(0));
    p->m_bWholeMarket = 0;
    // 121000 - 1000 - 60000 = 60000, from which the 500 buy orders at the lower limit are also
    // taken.
    EXPECT_EQ(60000 - 500, p->lBullEnergy(0));
    EXPECT_EQ(30000 - 300, p->lBearEnergy(0));
    // Just the first pair of locked orders is removed here: (121000 - 1000) - (92000 - 2000) =
    // 30000. Taking out the 500 and 300 as well would give 29800.
    EXPECT_EQ(30000, p->lLotsDifference(0));
}

TEST_F(StatsTest, WindowsOfTheBarInProgress) {
    auto p = pScreen();
    struct T_Case {
        // The window is the number of minutes in the bar that ends at a: minute 7 has 2 since
        // minute 5, while minute 10 closes a whole bar of 5. Minute 0 has none in either mode.
        int bOneMinute, a, w;
    } const cases[] = {{0, 7, 2}, {0, 10, 5}, {0, 1, 1}, {0, 0, 0}, {1, 7, 1}, {1, 0, 0}};
    for (const T_Case& c : cases) {
        p->m_bOneMinute = c.bOneMinute;
        EXPECT_EQ(c.w, p->iWindowAt(c.a)) << c.bOneMinute << " at " << c.a;
    }
}

TEST_F(StatsTest, StocksOnlyRowsAreLoweredToTheLastRowReceived) {
    vStatsCommodity();
    vIndexStream(200, 5);
    T_Rows& o = m_feed.rStream("委買賣");
    o.m["股票委託買進數量"].resize(200);
    // Each row holds its own number, so the quantity read back tells which row was used.
    for (int i = 0; i < 200; ++i) o.m["股票委託買進數量"][static_cast<size_t>(i)] = i;
    auto p = pScreen();
    ASSERT_EQ(12, p->m_iTicksPerMinute);
    // Minute 30 would be row 30 * 12 = 360, but the last row received is 199. Minute 10 is row 120
    // and needs no lowering.
    EXPECT_EQ(199, p->iRowOfMinute(30));
    EXPECT_EQ(120, p->iRowOfMinute(10));
    EXPECT_EQ(199, p->tQuantitiesAtMinute(30).lBuyLots);
}

TEST_F(StatsTest, IntervalAveragesAndDifferences) {
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    // Minutes 0..7: orders stop growing after minute 5.
    m.tRows.m["委買張數"] = {100, 200, 300, 400, 500, 700, 800, 900};
    m.tRows.m["委買筆數"] = {10, 20, 30, 40, 50, 60, 60, 60};
    m.tRows.m["委賣張數"] = {50, 100, 150, 200, 250, 300, 350, 410};
    m.tRows.m["委賣筆數"] = {10, 20, 30, 40, 50, 60, 70, 80};
    auto p = pScreen();
    p->m_bWholeMarket = 1;
    p->m_bOneMinute = 0;
    // At minute 7 the window is minutes 5..7: ΔBn = 0 gives 0.
    EXPECT_EQ(0, p->iAverageBuy(7));
    // The result is in thousandths: 110 / 20 = 5.5 lots per order gives 5500.
    EXPECT_EQ(5500, p->iAverageSell(7));  // 110 lots over 20 orders
    EXPECT_EQ((900 - 700) - (410 - 300), p->lIntervalLotsDifference(7));
    EXPECT_EQ(0 - 20, p->lIntervalOrdersDifference(7));
    // Minute 0 has no window: the cumulative values.
    EXPECT_EQ(10000, p->iAverageBuy(0));
    EXPECT_EQ(50, p->lIntervalLotsDifference(0));
    // The total averages: 900/60 and 410/80.
    EXPECT_EQ(15000 - 5125, p->iTotalAverageDifference(7));
}

TEST(ThousandthsTest, EqualTheExactQuotientsTruncated) {
    std::ifstream in(TQ_TEST_DATA_DIR "/thousandths.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped; the others hold the dividend, the
        // divisor and the expected result.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        int64_t x = 0, y = 0, v = 0;
        ss >> x >> y >> v;
        EXPECT_EQ(v, C_LeadIndicatorScreen::iThousandths(x, y)) << x << "/" << y;
        ++n;
    }
    // Without this check, a file with no data lines would pass without testing anything.
    EXPECT_GT(n, 0);
}

TEST_F(StatsTest, PeriodicBackFillRunsOnItsDeadlines) {
    vStatsCommodity();
    m_feed.rAdd("1000");
    m_feed.rAdd("1010");
    m_feed.rAdd("1000LI");
    auto p = pScreen();
    // Opening the screen sends requests of its own, which are not part of this test.
    m_feed.m_vLog.clear();
    const uint32_t t0 = 100000;
    auto vAt = [&](uint32_t t) {
        m_pHost->m_clock.m_dwTick = t;
        p->vPeriodicBackFill();
    };
    // The first run is due 990 ms after the start, so it must not happen at 989.
    vAt(t0 + 989);
    EXPECT_TRUE(m_feed.m_vLog.empty());
    vAt(t0 + 990);
    // The breadth stream has no rows here and so no gaps, which leaves the resend range at 0..0.
    const std::vector<std::string> once = {"resend 0..0", "fill 1000LI", "fill 1000", "fill 1010", "fill M_010300",
                                           "walk index 正常回補", "walk 委買賣 正常回補", "walk 成交統計 正常回補"};
    EXPECT_EQ(once, m_feed.m_vLog);
    EXPECT_EQ(t0 + 990 + 7920, p->m_dwNextBackFill);
    m_feed.m_vLog.clear();
    vAt(t0 + 990 + 7919);
    EXPECT_TRUE(m_feed.m_vLog.empty());
    vAt(t0 + 990 + 7920);
    EXPECT_EQ(once, m_feed.m_vLog);
    // Only the first run of the process waits 7.92 s; a second screen waits 59.4 s.
    EXPECT_EQ(t0 + 990 + 7920 + 59400, p->m_dwNextBackFill);
}

TEST_F(StatsTest, PeriodicBackFillIsDueAcrossTheWrapAndAsksForTheMissingRows) {
    vStatsCommodity();
    T_Rows& b = m_feed.rStream("漲跌平家數");
    b.m["成交時間"].assign(8, 32400);
    // Rows 3 and 5 have no data. One request covers the span from the first gap to the last, so
    // row 4 is asked for again although it has data.
    b.vMissing = {false, false, false, true, false, true, false, false};
    auto p = pScreen();
    m_feed.m_vLog.clear();
    p->m_dwNextBackFill = 0xFFFFFF00u;
    // One tick before the deadline, so nothing may be requested yet.
    m_pHost->m_clock.m_dwTick = 0xFFFFFEFFu;
    p->vPeriodicBackFill();
    EXPECT_TRUE(m_feed.m_vLog.empty());
    // In 32-bit arithmetic 0x10 - 0xFFFFFF00 is 0x110, so the clock is 272 ms past the deadline
    // although its value is smaller. A plain comparison would miss this.
    m_pHost->m_clock.m_dwTick = 0x00000010u;  // wrapped past zero behind the deadline
    p->vPeriodicBackFill();
    ASSERT_FALSE(m_feed.m_vLog.empty());
    EXPECT_EQ("resend 3..5", m_feed.m_vLog.front());
    // Gaps in the breadth stream are filled by the resend request, not by walking the stream.
    for (const std::string& s : m_feed.m_vLog) EXPECT_EQ(std::string::npos, s.find("漲跌平家數")) << s;
    // Below the deadline with no wrap: not due.
    m_feed.m_vLog.clear();
    p->m_dwNextBackFill = 0x7FFFFFFFu;
    // The deadline is still 0x7FFFFFEF ms ahead, just under half the range of the clock, so it
    // counts as lying in the future.
    m_pHost->m_clock.m_dwTick = 0x00000010u;
    p->vPeriodicBackFill();
    EXPECT_TRUE(m_feed.m_vLog.empty());
}

TEST_F(StatsTest, ForcedBackFillAsksForEverything) {
    vStatsCommodity();
    m_feed.rAdd("1000");
    auto p = pScreen();
    m_feed.m_vLog.clear();
    p->vForcedBackFill();
    // The order matters to the comparison: the main index comes first, then the full resend range,
    // the statistics commodity and the three streams.
    const std::vector<std::string> want = {"forced 1000", "resend 0..65535", "forced M_010300",
                                           "walk index 強迫回補", "walk 委買賣 強迫回補", "walk 成交統計 強迫回補"};
    EXPECT_EQ(want, m_feed.m_vLog);
}

TEST_F(StatsTest, OpeningAsksForTheStatisticsAgain) {
    vStatsCommodity();
    m_feed.rAdd("1000");
    auto p = pScreen();
    // The log is not cleared before this check, since the requests made while opening are the
    // subject. The second index is not in the feed and leaves no entry.
    const std::vector<std::string> want = {"fill 1000", "resend 0..65535", "fill M_010300", "walk index 正常回補",
                                           "walk 委買賣 正常回補", "walk 成交統計 正常回補"};
    EXPECT_EQ(want, m_feed.m_vLog);
}

TEST_F(StatsTest, TheDumpTracesBothStreamsRowByRow) {
    vStatsCommodity();
    T_Rows& t = m_feed.rStream("成交統計");
    t.m["成交時間"] = {33005};  // 09:10:05
    const char* const trades[] = {"基金成交金額", "基金成交量", "基金成交筆數", "股票成交金額", "股票成交量", "股票成交筆數",
                                  "認購權證成交金額", "認購權證成交量", "認購權證成交筆數", "認售權證成交金額",
                                  "認售權證成交量", "認售權證成交筆數"};
    // Each column gets a different number, 1 to 12 in the order listed, so a swapped pair would
    // show up in the traced line.
    int k = 1;
    for (const char* f : trades) t.m[f] = {k++};
    T_Rows& o = m_feed.rStream("委買賣");
    o.m["成交時間"] = {33005};
    // Two of the columns are enough: the others read as 0, and the 21 and 34 show the first and
    // last place within a group.
    o.m["整體委託買進筆數"] = {21};
    o.m["股票委託賣出數量"] = {34};
    auto p = pScreen();
    // Created after the screen, so that lines traced while opening are not counted.
    C_TraceCapture trace;
    p->vDumpStatistics();
    const std::vector<std::string> v = trace.vLines();
    ASSERT_EQ(2u, v.size());
    // 33005 seconds are 9 hours, 10 minutes and 5 seconds, written without leading zeros.
    EXPECT_EQ("成交統計[0],T[9:10:5]G[1:2:3]S[4:5:6]WC[7:8:9]WP[10:11:12]", v[0]);
    EXPECT_EQ("委買賣[0],T[9:10:5]整體[21:0:0:0]G[0:0:0:0]S[0:0:0:34]WC[0:0:0:0]WP[0:0:0:0]", v[1]);
}
