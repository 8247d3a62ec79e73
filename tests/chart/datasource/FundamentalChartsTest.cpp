// The fundamentals charts: the other-data walk of the PE and PB lines, the
// bands, the monthly rules, the revenue, earnings and ratio figures with
// their per-period averages, and the dividend yield with its estimate.
// Other-data files and the dividend store are written into the test's data
// root; the fundamentals arrays load from the fake database.
#include "chart/datasource/FundamentalCharts.h"

#include "BasicFixture.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/view/BlankChart.h"
#include "foundation/SQLiteDb.h"
#include "history/RingFile.h"
#include "kernel/DivTranslate.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace datasourcetest;
using N_GUI::C_DivDB;
using N_GUI::T_DivEvent;

namespace {

T_OTHER tOther(int iDay, uint32_t uPE, uint32_t uPB = 0, int32_t lYield = 0) {
    T_OTHER r;
    r.sDay = static_cast<int16_t>(iDay);
    r.uPE = uPE;
    r.uPB = uPB;
    r.lYield = lYield;
    return r;
}

class C_FixedClock : public N_Platform::I_Clock {
public:
    explicit C_FixedClock(int64_t ll) : m_ll(ll) {}
    uint32_t dwTickCount() override { return 0; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return m_ll; }

private:
    int64_t m_ll;
};

int64_t llUtc(int y, int m, int d, int h) { return static_cast<int64_t>(iDay(y, m, d)) * 86400 + h * 3600; }

class FundamentalChartsTest : public C_BasicTest {
protected:
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        C_BasicTest::TearDown();
    }
    void vWriteOther(const std::vector<T_OTHER>& v) {
        C_FILE_OTHER f;
        ASSERT_EQ(static_cast<int>(v.size()), f.iWriteFile("2330", static_cast<int>(v.size()), v.data()));
    }
    C_DAY_TEK_DOC& rBars(const std::vector<int>& vDays, uint32_t uClose = 10000) {
        for (int d : vDays) m_oSource.vAdd(d, uClose, uClose, uClose, uClose, 1000);
        return rDoc(oNamed("2330"));
    }
    static std::vector<float> vOf(const std::vector<float>& v) { return v; }
    void vDividends(const std::vector<std::pair<int, float>>& v) {
        std::filesystem::create_directories(m_sRoot + "/HIS/MISC/DIV");
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(C_DivDB::kPath, false));
        db.iExec("CREATE TABLE DivTable (ID TEXT, lYear INTEGER, lDate INTEGER, fEXR REAL, fDIV REAL, fZero INTEGER)");
        for (const auto& [y, f] : v)
            db.iExec(("INSERT INTO DivTable VALUES ('2330'," + std::to_string(y) + "," + std::to_string(y * 10000 + 715) +
                      ",0," + std::to_string(f) + ",0)").c_str());
    }
};

// ---- the other-data walk ---------------------------------------------------------------

TEST_F(FundamentalChartsTest, TheWalkGivesEachBarItsRecordOrTheOneBefore) {
    const int M = iDay(2024, 3, 1) - 1;  // day M + d is March d
    struct {
        const char* pszCase;
        std::vector<int> vRecordDays;
        std::vector<int> vBarDays;
        std::vector<float> vExpected;  // the PE of a record is its March day
    } const a[] = {
        {"record before the next", {3, 4, 6}, {4, 5, 6}, {4, 4, 6}},
        {"later records back-fill", {5, 6}, {3, 4, 5, 6}, {5, 5, 5, 6}},
        {"after the newest", {3}, {3, 4, 5}, {3, 3, 3}},
        {"before the oldest bar", {1, 2}, {4, 5}, {2, 2}},
    };
    for (const auto& c : a) {
        SCOPED_TRACE(c.pszCase);
        std::vector<T_OTHER> v;
        for (int d : c.vRecordDays) v.push_back(tOther(M + d, static_cast<uint32_t>(d * 100)));
        vWriteOther(v);
        std::vector<int> vDays;
        for (int d : c.vBarDays) vDays.push_back(M + d);
        C_PE oPe(&rBars(vDays), m_tSection);
        oPe.vCompute(0);
        EXPECT_EQ(c.vExpected, oPe.rSeries(0));
        m_oSource.m_vDays.clear();
    }
}

TEST_F(FundamentalChartsTest, AZeroPbRepeatsTheBarBeforeButAZeroPeShowsZero) {
    const int M = iDay(2024, 3, 1) - 1;
    vWriteOther({tOther(M + 4, 0, 0), tOther(M + 5, 1500, 120), tOther(M + 6, 0, 0), tOther(M + 7, 1600, 130)});
    C_DAY_TEK_DOC& rD = rBars({M + 4, M + 5, M + 6, M + 7});
    C_PE oPe(&rD, m_tSection);
    C_PBR oPb(&rD, m_tSection);
    oPe.vCompute(0);
    oPb.vCompute(0);
    EXPECT_EQ((std::vector<float>{0, 15, 0, 16}), oPe.rSeries(0));
    // Bar 0 keeps its own 0; the zero in the middle repeats 1.2.
    EXPECT_EQ((std::vector<float>{0, 1.2f, 1.2f, 1.3f}), oPb.rSeries(0));
}

TEST_F(FundamentalChartsTest, AMissingOrCountlessFileGivesZerosAndNoAverages) {
    const int M = iDay(2024, 3, 1) - 1;
    C_DAY_TEK_DOC& rD = rBars({M + 4, M + 5});
    C_PE oMissing(&rD, m_tSection);
    oMissing.vCompute(0);
    EXPECT_EQ((std::vector<float>{0, 0}), oMissing.rSeries(0));
    // Two records behind a header that counts none: nothing is walked
    // (record -1 is never read).
    vWriteOther({tOther(M + 4, 400), tOther(M + 5, 500)});
    {
        std::fstream f(m_sRoot + "/OTHER/2330.OTH", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        const int16_t sZero = 0;
        f.write(reinterpret_cast<const char*>(&sZero), 2);
    }
    C_PE oCountless(&rD, m_tSection);
    oCountless.vCompute(0);
    EXPECT_EQ((std::vector<float>{0, 0}), oCountless.rSeries(0));
}

// ---- the bands ------------------------------------------------------------------------------

TEST_F(FundamentalChartsTest, PeBandsAreTheMultipleTimesThePe) {
    const int M = iDay(2024, 3, 1) - 1;
    vWriteOther({tOther(M + 4, 1250), tOther(M + 5, 1300)});
    C_PEC o(&rBars({M + 4, M + 5}), m_tSection);
    ASSERT_EQ(6, o.iBands());
    EXPECT_EQ((std::vector<float>{5 * 12.5f, 5 * 13.0f}), o.rSeries(0));
    EXPECT_EQ((std::vector<float>{15 * 12.5f, 15 * 13.0f}), o.rSeries(2));
    EXPECT_EQ("5.00 PE ", o.sBandCaption(0));
    EXPECT_EQ("30.00 PE ", o.sBandCaption(5));
}

TEST_F(FundamentalChartsTest, BookValueBandsRepeatAZeroAndWaitForTheArray) {
    T_BAS_FIN_ANALYSIS_ROW a, b;
    a.sYqtr = 20241;
    b.sYqtr = 20242;
    b.ad[BAS_FA_NET_WORTH] = 40;
    m_t.vAnalysis = {a, b};
    C_DAY_TEK_DOC& rD = rBars({iDay(2024, 3, 28), iDay(2024, 4, 1), iDay(2024, 4, 2)});
    C_PBC o(&rD, m_tSection);
    pBasicArrayOf(&rD, BAS_TABLE_FIN_ANALYSIS)->vWaitLoaderDone();
    o.vCompute(0);
    ASSERT_TRUE(o.bComputed());
    // Multiple 100 (band 2) is the book value itself: 0 on bar 0 stays 0.
    EXPECT_EQ((std::vector<float>{0, 40, 40}), o.rSeries(2));
    EXPECT_EQ((std::vector<float>{0, 20, 20}), o.rSeries(0));
    EXPECT_EQ("1.00 PB ", o.sBandCaption(2));
    EXPECT_EQ("0.50 PB ", o.sBandCaption(0));
}

TEST_F(FundamentalChartsTest, ChartsOfAnArrayThatNeverLoadedStayUncomputed) {
    m_t.bThrow = true;  // the loader ends by an exception
    C_DAY_TEK_DOC& rD = rBars({iDay(2024, 3, 28)});
    C_PBC oBands(&rD, m_tSection);
    C_BAS_FIGURE_CHART oEps(&rD, m_tSection, E_BasFigure::kEps);
    C_DIVIDEND_YIELD oYield(&rD, m_tSection);
    for (int t : {BAS_TABLE_FIN_ANALYSIS, BAS_TABLE_INCOME_STAT_IFRS, BAS_TABLE_INCOME_STAT_CSIN})
        pBasicArrayOf(&rD, t)->vWaitLoaderDone();
    oBands.vCompute(0);
    oEps.vCompute(0);
    oYield.vCompute(0);
    EXPECT_FALSE(oBands.bComputed());
    EXPECT_FALSE(oEps.bComputed());
    EXPECT_FALSE(oYield.bComputed());
}

// ---- the monthly rules --------------------------------------------------------------------

TEST_F(FundamentalChartsTest, MonthDocumentsOfRefusedMultiplesGetTheBlankText) {
    vRegisterFundamentalCharts();
    for (int d = 0; d < 40; ++d) m_oSource.vAdd(iDay(2021, 1, 4) + 30 * d, 100, 100, 100, 100);
    struct {
        int iId;
        int iKind, iGroup;  // 2 month lines of the multiple, 7 quarter lines
        const char* pszBlank;  // null: the chart is built
    } const a[] = {
        {258, 2, 12, "淨值比不支援 12 月線"}, {259, 2, 12, "淨值流不支援 12 月線"},
        {260, 2, 12, "每股純益不支援 12 月線"}, {274, 2, 12, "殖利率 12 月線"},
        {66, 2, 12, nullptr}, {262, 2, 12, nullptr},
        {260, 7, 3, nullptr}, {265, 7, 3, nullptr}, {269, 7, 3, nullptr},
        {261, 7, 3, "月營收年成長率不支援 3 月線"}, {263, 7, 3, "月營收月成長率不支援 3 月線"},
        {264, 7, 3, "月營收金額指標不支援 3 月線"}, {264, 2, 1, nullptr},
        {266, 2, 2, "季營益率指標不支援 2 月線"}, {267, 2, 6, "業外營收比率指標不支援 6 月線"},
        {268, 0, 1, nullptr}, {261, 1, 3, nullptr},
    };
    for (const auto& c : a) {
        SCOPED_TRACE(c.iId);
        SCOPED_TRACE(c.iGroup);
        C_DAY_TEK_DOC& rD = rDoc(oNamed("2330"), c.iKind, c.iGroup);
        T_ChartBuild b;
        b.iChartId = c.iId;
        b.pDoc = &rD;
        b.pSection = &m_tSection;
        std::unique_ptr<C_TEKCHART> p(fnChartMaker(c.iId)(b));
        ASSERT_NE(nullptr, p);
        auto* pBlank = dynamic_cast<C_BLANK*>(p.get());
        if (c.pszBlank) {
            ASSERT_NE(nullptr, pBlank);
            EXPECT_EQ(c.pszBlank, pBlank->sMessage());
        } else {
            EXPECT_EQ(nullptr, pBlank) << p->pszClassName();
            EXPECT_EQ(c.iId, p->iChartId());
        }
    }
}

// ---- revenue, earnings and ratios ---------------------------------------------------------------

// The first weekday of each month of 2024 from the month on.
std::vector<int> vMonthBars(int iFromMonth, int n) {
    std::vector<int> v;
    for (int m = iFromMonth; m < iFromMonth + n; ++m) {
        int d = iDay(2024, m, 1);
        while ((d + 4) % 7 == 0 || (d + 4) % 7 == 6) ++d;  // 1970-01-01 was a Thursday
        v.push_back(d);
    }
    return v;
}

TEST_F(FundamentalChartsTest, EpsBarsShowEachQuartersOwnEarnings) {
    m_t.mIncome[BAS_TABLE_INCOME_STAT_IFRS] = {tQuarter(20241, 1.2), tQuarter(20242, 2.5), tQuarter(20243, 3.1)};
    struct {
        int iFromMonth, n;
        std::vector<float> vExpected;
    } const a[] = {
        {1, 9, {1.2f, 1.2f, 1.2f, 1.3f, 1.3f, 1.3f, 0.6f, 0.6f, 0.6f}},
        // A document that starts in the third quarter shows the year to date.
        {8, 2, {3.1f, 3.1f}},
    };
    for (const auto& c : a) {
        C_DAY_TEK_DOC& rD = rBars(vMonthBars(c.iFromMonth, c.n));
        C_BAS_FIGURE_CHART o(&rD, m_tSection, E_BasFigure::kEps);
        pBasicArrayOf(&rD, BAS_TABLE_INCOME_STAT_IFRS)->vWaitLoaderDone();
        o.vCompute(0);
        ASSERT_TRUE(o.bComputed());
        ASSERT_EQ(c.vExpected.size(), o.rSeries(0).size());
        for (size_t i = 0; i < c.vExpected.size(); ++i) EXPECT_NEAR(c.vExpected[i], o.rSeries(0)[i], 1e-5) << i;
        m_oSource.m_vDays.clear();
    }
}

TEST_F(FundamentalChartsTest, MarginsOfAQuarterAndTheirZeroRule) {
    // Year to date: Q1 revenue 100 cost 60, Q2 210 / 120 (own 110 / 60), Q3
    // 310 / 220 (own 100 / 100: no gross profit, the margin repeats).
    T_BAS_INCOME_ROW q1 = tQuarter(20241, 1, 100, 60), q2 = tQuarter(20242, 2, 210, 120), q3 = tQuarter(20243, 3, 310, 220);
    q1.ad[BAS_INC_OPR_INCOME] = 20;
    q2.ad[BAS_INC_OPR_INCOME] = 50;
    q3.ad[BAS_INC_OPR_INCOME] = 50;  // no operating income of its own
    m_t.mIncome[BAS_TABLE_INCOME_STAT_IFRS] = {q1, q2, q3};
    C_DAY_TEK_DOC& rD = rBars(vMonthBars(3, 5));  // Mar .. Jul
    C_BAS_FIGURE_CHART oGross(&rD, m_tSection, E_BasFigure::kGross);
    C_BAS_FIGURE_CHART oOperating(&rD, m_tSection, E_BasFigure::kOperating);
    pBasicArrayOf(&rD, BAS_TABLE_INCOME_STAT_IFRS)->vWaitLoaderDone();
    oGross.vCompute(0);
    oOperating.vCompute(0);
    const std::vector<float>& g = oGross.rSeries(0);
    ASSERT_EQ(5u, g.size());
    EXPECT_FLOAT_EQ(40, g[0]);
    EXPECT_FLOAT_EQ(50.0f / 110 * 100, g[1]);  // April: Q2's own figures
    EXPECT_FLOAT_EQ(g[1], g[2]);                // May: no change, repeated
    EXPECT_FLOAT_EQ(g[3], g[1]);
    EXPECT_FLOAT_EQ(g[1], g[4]);                // July: revenue = cost, repeated
    const std::vector<float>& o = oOperating.rSeries(0);
    EXPECT_FLOAT_EQ(20, o[0]);
    EXPECT_FLOAT_EQ(30.0f / 110 * 100, o[1]);
    EXPECT_FLOAT_EQ(o[1], o[4]);
}

TEST_F(FundamentalChartsTest, RevenueRoundsItsLastDigitHalfUp) {
    m_t.vSold = {tMonth(202401, 12345), tMonth(202402, 12344), tMonth(202403, 0), tMonth(202404, 99)};
    C_DAY_TEK_DOC& rD = rBars(vMonthBars(1, 4));
    C_BAS_FIGURE_CHART o(&rD, m_tSection, E_BasFigure::kRevenue);
    pBasicArrayOf(&rD, BAS_TABLE_FIN_SOLD)->vWaitLoaderDone();
    o.vCompute(0);
    EXPECT_EQ((std::vector<float>{12.35f, 12.34f, 12.34f, 0.1f}), o.rSeries(0));
}

TEST_F(FundamentalChartsTest, PeriodAveragesTakeOneValuePerEarlierPeriod) {
    // Two bars a month from November 2023: the value is the month number.
    std::vector<int> vDays;
    std::vector<float> vMain;
    for (int k = 0; k < 5; ++k) {
        const int y = k < 2 ? 2023 : 2024, m = k < 2 ? 11 + k : k - 1;
        for (int d : {10, 20}) {
            vDays.push_back(iDay(y, m, d));
            vMain.push_back(static_cast<float>(m) + (d == 10 ? 0.5f : 0.0f));
        }
    }
    C_DAY_TEK_DOC& rD = rBars(vDays);
    const int b = 9;  // March 20, 2024
    // March's own value and the last bars of February and January.
    EXPECT_FLOAT_EQ((3 + 2 + 1) / 3.0f, fPeriodAverage(vMain, rD, b, 3, 0, false));
    EXPECT_FLOAT_EQ((3 + 2 + 1 + 12) / 4.0f, fPeriodAverage(vMain, rD, b, 4, 0, false));
    // Never before the data's first period.
    EXPECT_FLOAT_EQ((3 + 2 + 1) / 3.0f, fPeriodAverage(vMain, rD, b, 6, 202401, false));
    EXPECT_FLOAT_EQ(3, fPeriodAverage(vMain, rD, b, 6, 202403, false));
    // Quarters: the first quarter of the data averages itself alone.
    EXPECT_FLOAT_EQ(3, fPeriodAverage(vMain, rD, b, 4, 20241, true));
    EXPECT_FLOAT_EQ((3 + 12) / 2.0f, fPeriodAverage(vMain, rD, b, 4, 20234, true));
}

// ---- dividend yield ----------------------------------------------------------------------------------

TEST_F(FundamentalChartsTest, YieldFromTheFileTheStoreOrTheEstimate) {
    C_FixedClock oClock(llUtc(2024, 6, 1, 0));
    N_Platform::vSetClock(&oClock);
    m_t.mIncome[BAS_TABLE_INCOME_STAT_CSIN] = {tQuarter(20232, 0.5), tQuarter(20233, 1), tQuarter(20234, 1),
                                               tQuarter(20241, 1), tQuarter(20242, 1)};  // last four: 4
    vDividends({{2022, 2.5f}, {2021, 4.0f}});
    const std::vector<int> vDays = {iDay(2023, 5, 2), iDay(2023, 5, 3), iDay(2024, 5, 2), iDay(2024, 5, 3), iDay(2024, 5, 6)};
    vWriteOther({tOther(vDays[0], 0, 0, 345), tOther(vDays[1], 0, 0, -1), tOther(vDays[2], 0, 0, -1)});
    C_DAY_TEK_DOC& rD = rBars(vDays, 5000);  // close 50
    C_DIVIDEND_YIELD o(&rD, m_tSection);
    pBasicArrayOf(&rD, BAS_TABLE_INCOME_STAT_CSIN)->vWaitLoaderDone();
    o.vCompute(0);
    ASSERT_TRUE(o.bComputed());
    const std::vector<float>& s = o.rSeries(0);
    ASSERT_EQ(5u, s.size());
    EXPECT_FLOAT_EQ(3.45f, s[0]);
    EXPECT_FLOAT_EQ(5.00f, s[1]);  // 2.5 / 50 of 2022's dividend
    // 2024 without a 2023 dividend: 2022's 2.5, ratio 2.5 / 4 = 0.625 of
    // the EPS 4 over the close 50.
    EXPECT_FLOAT_EQ(5.00f, s[2]);
    // After the newest record its yield repeats.
    EXPECT_FLOAT_EQ(s[2], s[3]);
    EXPECT_FLOAT_EQ(s[2], s[4]);
}

TEST_F(FundamentalChartsTest, TheEstimateIsCappedAtEightyPercentOfTheEarnings) {
    C_DAY_TEK_DOC& rD = rBars({iDay(2024, 5, 2)});
    struct {
        std::vector<double> vEps;
        float fDividend;
        int iPrice;
        int iExpected;
    } const a[] = {
        {{1, 1, 1, 1}, 4.0f, 100, 320},       // ratio 1 capped at 0.8
        {{2.5, 2.5, 2.5, 2.5}, 4.0f, 100, 400},  // ratio 0.4
        {{9, 1, 1, 1, 1}, 4.0f, 100, 320},    // the last four quarters only
        {{-1, -2, 0.5, 0.5}, 4.0f, 100, 0},   // a negative sum
        {{1, 1, 1, 1}, 4.0f, 0, 0},           // a close below 1
        {{}, 4.0f, 100, 0},                   // no quarters
    };
    for (const auto& c : a) {
        std::vector<T_BAS_INCOME_ROW> v;
        int q = 20231;
        for (double e : c.vEps) v.push_back(tQuarter(q++, e));
        m_t.mIncome[BAS_TABLE_INCOME_STAT_CSIN] = v;
        C_DIVIDEND_YIELD o(&rD, m_tSection);
        pBasicArrayOf(&rD, BAS_TABLE_INCOME_STAT_CSIN)->vWaitLoaderDone();
        T_DivEvent e;
        e.lYear = 2022;
        e.fDIV = c.fDividend;
        EXPECT_EQ(c.iExpected, o.iEstimateYield(c.iPrice, 2022, {e}));
        EXPECT_EQ(0, o.iEstimateYield(c.iPrice, 2021, {e})) << "no dividend of that year";
    }
}

TEST_F(FundamentalChartsTest, TheCurrentYearIsTheUtcCalendarYear) {
    struct {
        int64_t llNow;
        int iYear;
    } const a[] = {
        {llUtc(2024, 7, 1, 0), 2024},
        // 07:00 on 1 January in Taipei is still 31 December in UTC.
        {llUtc(2023, 12, 31, 23), 2023},
        {llUtc(2025, 1, 2, 12), 2025},
        // The first hour of a year whose day count over 365.25 falls short of it.
        {llUtc(2027, 1, 1, 0), 2027},
        {llUtc(2024, 1, 1, 0), 2024},
        {llUtc(2026, 12, 31, 23), 2026},
    };
    for (const auto& c : a) {
        C_FixedClock o(c.llNow);
        N_Platform::vSetClock(&o);
        EXPECT_EQ(c.iYear, iCurrentUtcYear());
        N_Platform::vSetClock(nullptr);
    }
}

}  // namespace
