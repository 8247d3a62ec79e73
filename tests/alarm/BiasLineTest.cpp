/*
 * Takes a trend line from the chart's writer to the alarm decision: vWriteTrendLineCondition
 * writes a condition into a recording session, tLine returns it, and C_DefaultCaculate evaluates
 * it on fake bars. The bars sit in the fixture, and the raw-data objects only refer to them, so a
 * test can change the current value between evaluations and count what was built, loaded or looked
 * up. The raw-data maker and the session are installed through free functions and must be taken
 * out again before the objects behind them are gone.
 */
#include "alarm/AlarmSettings.h"
#include "alarm/BiasLineData.h"
#include "alarm/DefaultCaculate.h"
#include "chart/framework/TrendLineAlarm.h"

#include "support/TraceCapture.h"
#include "support/AlarmFakeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace N_Alarm;

// Bars of one series: a value per bar and the bar of each minute key.
struct T_FakeBars {
    // Indexed by bar, so the last element is the current bar; tests set the price by overwriting
    // it.
    std::vector<double> vValues;
    // Minute key to bar index. A key that is absent makes iFindBar answer -1.
    std::map<int64_t, int32_t> mMinuteBars;
    bool bLoadFails = false;
    int iMade = 0;
    int iRefreshes = 0;
    std::vector<std::string> vSeries;  // "StockID field period multiplier"
    std::vector<int64_t> vLookedUp;
};

// Keeps only a reference, so a raw-data object held by a calculator sees later changes to the bars
// at once. The T_FakeBars must outlive it.
class C_FakeBiasRawData : public I_BiasLineRawData {
public:
    explicit C_FakeBiasRawData(T_FakeBars& r) : m_r(r) {}
    bool bAddSeries(const std::string& sStockID, const std::string& sField, int32_t iKind, int32_t iMultiplier,
                    const std::vector<double>*) override {
        m_r.vSeries.push_back(sStockID + " " + sField + " " + std::to_string(iKind) + " " +
                              std::to_string(iMultiplier));
        return true;
    }
    bool bLoad() override { return !m_r.bLoadFails; }
    bool bRefreshAll() override {
        ++m_r.iRefreshes;
        return true;
    }
    int32_t iLastBar() override { return static_cast<int32_t>(m_r.vValues.size()) - 1; }
    // Does not return null: an unknown series or a bar outside the vector yields a pointer to a
    // static 0. With iBar 17 and iBack 2 it reads element 15. A pointer into the vector is good
    // only until the vector is resized.
    const double* pValueAligned(int32_t iSeries, int32_t iBar, int32_t iBack) override {
        static const double s_dNone = 0;
        const int32_t k = iBar - iBack;
        if (iSeries != 0 || k < 0 || k >= static_cast<int32_t>(m_r.vValues.size())) return &s_dNone;
        return &m_r.vValues[size_t(k)];
    }
    int32_t iFindBar(int32_t, int64_t llMinute) override {
        // Recorded before the search, so lookups that find no bar are logged too.
        m_r.vLookedUp.push_back(llMinute);
        auto it = m_r.mMinuteBars.find(llMinute);
        return it == m_r.mMinuteBars.end() ? -1 : it->second;
    }

private:
    T_FakeBars& m_r;
};

// Records what the chart's trend-line writer asks of the alarm manager.
class C_RecordingSession : public I_AlarmManagerSession {
public:
    bool bOpenSession() override { return true; }
    void vFreeSession() override {}
    bool bLoadSettings() override { return true; }
    void vSaveSettings() override { ++m_iSaves; }
    int iGroupCount() override { return static_cast<int>(m_vGroups.size()); }
    int iGroupType(int) override { return 1; }
    int iAddGroup(const std::string& sName, int) override {
        m_vGroups.emplace_back().Name = sName;
        return static_cast<int>(m_vGroups.size()) - 1;
    }
    // Reports each name as not found, whatever has been added.
    int iFindCondition(int, const std::string&) override { return -1; }
    int iConditionCount(int g) override { return static_cast<int>(m_vGroups[size_t(g)].Conditions.size()); }
    bool bReadCondition(int g, int i, T_STORED_ALARM_CONDITION& t) override {
        // The group is checked before iConditionCount(g) runs, because that call indexes m_vGroups
        // without a check of its own.
        if (g < 0 || g >= iGroupCount() || i < 0 || i >= iConditionCount(g)) return false;
        const auto& c = rCondition(g, i);
        t.sName = c.DecCondID;
        t.vStocks.assign(c.StockID.begin(), c.StockID.end());
        t.iPeriodKind = c.PeriodType;
        t.iMultiplier = c.PeriodCount;
        t.vArgs = c.Argument;
        return true;
    }
    int iAddCondition(int iGroup, const std::string& sFile, const std::string& sName) override {
        auto& v = m_vGroups[size_t(iGroup)].Conditions;
        v.emplace_back();
        // The element is added first and filled in place, so the index passed on is already its
        // final one: size minus 1.
        vInitTrendLineCondition(static_cast<int>(v.size()) - 1, v.back(), sFile, sName);
        return static_cast<int>(v.size()) - 1;
    }
    void vRemoveConditionsByName(int, const std::string&) override {}
    void vSetConditionStocks(int g, int i, const std::vector<std::string>& v) override {
        rCondition(g, i).StockID = T_TextSet(v.begin(), v.end());
    }
    void vSetConditionPeriod(int g, int i, int iKind, int iMultiplier) override {
        rCondition(g, i).PeriodType = iKind;
        rCondition(g, i).PeriodCount = iMultiplier;
    }
    void vSetConditionArgs(int g, int i, const std::vector<double>& v) override { rCondition(g, i).Argument = v; }
    void vSetAlarmMode(int g, int i, const std::string& s) override {
        // Only this exact text gives mode 1; any other text gives 0.
        rCondition(g, i).ActionMode = s == "連續警示" ? 1 : 0;
    }
    void vSetConditionNote(int g, int i, const std::string& s) override { rCondition(g, i).Text = s; }
    void vSetConditionComment(int g, int i, const std::string& s) override { rCondition(g, i).AlarmMsg = s; }

    T_AlarmCondition& rCondition(int g, int i) { return m_vGroups[size_t(g)].Conditions[size_t(i)]; }
    T_AlarmGroupList m_vGroups;
    int m_iSaves = 0;
};

// Minute keys of the anchors: whole minutes of their seconds.
constexpr int32_t kFirstTime = 60 * 1000;
// 90059 seconds, the last second of minute 1500. Truncation gives 1500, which has a bar, while
// rounding to the nearest minute would give 1501, which has none.
constexpr int32_t kSecondTime = 60 * 1500 + 59;

class AlarmBiasLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The anchors land on bars 10 and 15, which makes the five-bar distance used in the
        // expected line values.
        m_bars.mMinuteBars = {{1000, 10}, {1500, 15}};
        m_bars.vValues.assign(18, 100.0);  // the current bar is 17, two after the second anchor
        vSetBiasLineRawDataMaker([this]() -> std::unique_ptr<I_BiasLineRawData> {
            // Counted when the object is made, before any load, so builds that fail later are
            // included.
            ++m_bars.iMade;
            return std::make_unique<C_FakeBiasRawData>(m_bars);
        });
    }
    // The maker captures the fixture's this pointer, so it must not stay installed once the
    // fixture is destroyed.
    void TearDown() override { vSetBiasLineRawDataMaker(nullptr); }

    // A line through 100 and 110, five bars apart, as the chart writes it.
    T_AlarmCondition tLine(int iKind, int iSubKind = 0, float f1 = 100, float f2 = 110) {
        T_TREND_ALARM t;
        t.p1 = {kFirstTime, 0, f1};
        t.p2 = {kSecondTime, 0, f2};
        t.sCode = "2330";
        t.iPeriodKind = 3;
        t.iAlarmKind = iKind;
        t.iSubKind = iSubKind;
        t.sDescription = "2330 日線";
        C_RecordingSession s;
        // The session is a local object, so it is installed just for the write and removed before
        // the function returns.
        vSetAlarmManagerSession(&s);
        vWriteTrendLineCondition(t, false);
        vSetAlarmManagerSession(nullptr);
        EXPECT_EQ(s.m_iSaves, 1);
        // ADD_FAILURE does not leave the function, so the early return is what keeps the indexing
        // below from reaching into an empty list.
        if (s.m_vGroups.size() != 1 || s.m_vGroups[0].Conditions.size() != 1) {
            ADD_FAILURE() << "the chart wrote no condition";
            return {};
        }
        return s.m_vGroups[0].Conditions[0];
    }
    // Sets the price on bar 17 and evaluates with the fixture's m_calc. Line state that m_calc
    // cached in an earlier call is used again, so tests that need a new build create their own
    // calculator.
    bool bFiresAt(const T_AlarmCondition& c, double dPrice) {
        m_bars.vValues.back() = dPrice;
        return m_calc.bProcessDefaultCondition(c, &m_view);
    }

    T_FakeBars m_bars;
    C_AlarmFakeView m_view;
    C_DefaultCaculate m_calc;
};

TEST_F(AlarmBiasLine, TheChartsConditionCarriesTheLine) {
    const T_AlarmCondition c = tLine(0);
    EXPECT_EQ(c.DecFile, "趨勢線");
    // Slots 0 and 3 hold the anchor times in seconds, slots 2 and 5 the anchor values.
    ASSERT_EQ(c.Argument.size(), 8u);
    EXPECT_EQ(c.Argument[0], kFirstTime);
    EXPECT_EQ(c.Argument[2], 100.0);
    EXPECT_EQ(c.Argument[3], kSecondTime);
    EXPECT_EQ(c.Argument[5], 110.0);
    // The chart passed "2330"; the condition holds it with a leading zero.
    EXPECT_EQ(c.StockID, T_TextSet{"02330"});
}

TEST_F(AlarmBiasLine, LinearLinesCompareOnTheDrawnStraightLine) {
    // Straight: 110 + (17 - 15) / 5 x 10 = 114; in ln space it would be 114.27.
    struct Row {
        int iKind;
        double dPrice;
        bool bFires;
    };
    // Kinds 0 and 1 compare with the straight line at 114, firing above and below it; a price of
    // exactly 114.0 fires kind 0. Kinds 2 and 3 do the same with the ln line at about 114.27,
    // which is why 114.1 fires kind 3 and not kind 2, and 114.4 the reverse.
    for (const Row& r : {Row{0, 114.1, true}, Row{0, 113.9, false}, Row{0, 114.0, true}, Row{1, 113.9, true},
                         Row{1, 114.1, false}, Row{2, 114.1, false}, Row{2, 114.4, true}, Row{3, 114.1, true},
                         Row{3, 114.4, false}}) {
        // A calculator per row, so that no row is answered from line state cached for an earlier
        // kind.
        C_DefaultCaculate calc;
        T_AlarmCondition c = tLine(r.iKind);
        m_bars.vValues.back() = r.dPrice;
        EXPECT_EQ(calc.bProcessDefaultCondition(c, &m_view), r.bFires) << "kind " << r.iKind << " at " << r.dPrice;
    }
    // The oracle of the log-scale rows: the line through ln 100 and ln 110.
    const double dLn = std::log(110.0) + 2.0 / 5.0 * (std::log(110.0) - std::log(100.0));
    EXPECT_NEAR(std::exp(dLn), 114.27, 0.005);
}

TEST_F(AlarmBiasLine, VolumeLinesLoadTheVolumeSeriesAtTheChartsPeriod) {
    m_view.m_sStockID = "2330";
    T_AlarmCondition c = tLine(0, 2);
    EXPECT_TRUE(bFiresAt(c, 120));
    ASSERT_EQ(m_bars.vSeries.size(), 1u);
    EXPECT_EQ(m_bars.vSeries[0], "2330 v 3 1");
    // The anchors' minute keys: seconds / 60, truncated.
    EXPECT_EQ(m_bars.vLookedUp, (std::vector<int64_t>{1000, 1500}));

    T_FakeBars& b = m_bars;
    // The recorder only appends, so without this the second comparison would still find the volume
    // series in front.
    b.vSeries.clear();
    C_DefaultCaculate calc;
    T_AlarmCondition d = tLine(0, 0);
    m_bars.vValues.back() = 120;
    EXPECT_TRUE(calc.bProcessDefaultCondition(d, &m_view));
    EXPECT_EQ(b.vSeries, std::vector<std::string>{"2330 C 3 1"});
}

TEST_F(AlarmBiasLine, AnchorMinutesAreTruncatedTowardZero) {
    T_AlarmCondition c = tLine(0);
    c.Argument[0] = -90;  // -1.5 minutes: minute -1, not -2
    c.Argument[3] = 59;   // minute 0
    // Only minutes -1 and 0 have bars. Flooring -1.5 to -2 would find no bar, and the line could
    // not fire.
    m_bars.mMinuteBars = {{-1, 10}, {0, 15}};
    EXPECT_TRUE(bFiresAt(c, 120));
    EXPECT_EQ(m_bars.vLookedUp, (std::vector<int64_t>{-1, 0}));
}

TEST_F(AlarmBiasLine, StateIsCachedAndRebuiltAfterAFailedBuild) {
    T_AlarmCondition c = tLine(0);
    m_bars.bLoadFails = true;
    EXPECT_FALSE(bFiresAt(c, 120));
    EXPECT_EQ(m_calc.uBiasLineCount(), 0u) << "a failed build stores nothing";
    m_bars.bLoadFails = false;
    EXPECT_TRUE(bFiresAt(c, 120));
    // 121 and then 110 are judged against the same kept line at 114: the line is cached, but the
    // current value is read anew in each evaluation.
    EXPECT_TRUE(bFiresAt(c, 121));
    EXPECT_FALSE(bFiresAt(c, 110));
    EXPECT_EQ(m_bars.iMade, 2) << "one failed and one kept build";
    EXPECT_EQ(m_calc.uBiasLineCount(), 1u);
    // Another identifier is another line.
    T_AlarmCondition d = c;
    // The cache goes by identifier: the arguments are unchanged, yet the new identifier causes a
    // third build.
    d.AlarmConditionID += "X";
    EXPECT_TRUE(bFiresAt(d, 120));
    EXPECT_EQ(m_bars.iMade, 3);
    m_calc.vClearAll();
    EXPECT_EQ(m_calc.uBiasLineCount(), 0u);
}

TEST_F(AlarmBiasLine, LinesThatCannotBeTestedNeverFire) {
    {
        SCOPED_TRACE("an anchor of value 0");
        // The prices here, 1000 for the kind that fires above and -1000 for the one that fires
        // below, are far past any line, so a false result comes from refusing the line and not
        // from the comparison.
        EXPECT_FALSE(bFiresAt(tLine(0, 0, 0, 110), 1000));
        EXPECT_FALSE(bFiresAt(tLine(1, 0, 100, 0), -1000));
        EXPECT_EQ(m_bars.iMade, 0) << "nothing is built for it";
    }
    {
        SCOPED_TRACE("both anchors on one bar");
        // Both anchors now resolve to bar 10. The distance between them is 0, so the slope has
        // nothing to be divided by.
        m_bars.mMinuteBars[1500] = 10;
        C_DefaultCaculate calc;
        T_AlarmCondition c = tLine(0);
        m_bars.vValues.back() = 1000;
        EXPECT_FALSE(calc.bProcessDefaultCondition(c, &m_view));
        // Put back because the blocks that follow share m_bars.
        m_bars.mMinuteBars[1500] = 15;
    }
    {
        SCOPED_TRACE("an anchor time without a bar");
        C_DefaultCaculate calc;
        T_AlarmCondition c = tLine(0);
        // Minute 1600 is not in mMinuteBars, so iFindBar answers -1 for the second anchor.
        c.Argument[3] = 60 * 1600;
        c.AlarmConditionID = "other";
        m_bars.vValues.back() = 1000;
        EXPECT_FALSE(calc.bProcessDefaultCondition(c, &m_view));
    }
    {
        SCOPED_TRACE("no current value");
        C_DefaultCaculate calc;
        T_AlarmCondition c = tLine(0);
        EXPECT_FALSE([&] {
            m_bars.vValues.back() = 0;
            return calc.bProcessDefaultCondition(c, &m_view);
        }());
    }
    {
        SCOPED_TRACE("malformed arguments");
        T_AlarmCondition c = tLine(0);
        C_DefaultCaculate calc;
        for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
            T_AlarmCondition d = c;
            d.Argument[i] = std::numeric_limits<double>::quiet_NaN();
            EXPECT_FALSE(calc.bProcessBiasLine(d, &m_view)) << i;
            d.Argument[i] = 1e300;
            // Slots 2 and 5 hold line values and not times, so for them only NaN is checked.
            if (i != 2 && i != 5) EXPECT_FALSE(calc.bProcessBiasLine(d, &m_view)) << i;
        }
        T_AlarmCondition e = c;
        e.Argument.pop_back();
        EXPECT_FALSE(calc.bProcessDefaultCondition(e, &m_view)) << "seven arguments";
        EXPECT_FALSE(calc.bProcessBiasLine(e, &m_view)) << "seven arguments";
    }
    {
        SCOPED_TRACE("no raw data in the program");
        // The maker is not reinstalled, so this block has to stay last in the test; any block
        // after it would have no raw data.
        vSetBiasLineRawDataMaker(nullptr);
        C_DefaultCaculate calc;
        m_bars.vValues.back() = 1000;
        EXPECT_FALSE(calc.bProcessDefaultCondition(tLine(0), &m_view));
    }
}

TEST_F(AlarmBiasLine, OtherSeriesSkipTheLoad) {
    // Sub-kind 1 adds no series, where 0 adds "C" and 2 adds "v". The fake serves its values
    // whether or not a series was added, so the line can still fire.
    T_AlarmCondition c = tLine(0, 1);
    EXPECT_TRUE(bFiresAt(c, 120)) << "the bars come from the refresh alone";
    EXPECT_TRUE(m_bars.vSeries.empty());
}

TEST_F(AlarmBiasLine, TheTestLogsItsValues) {
    // Made before the first evaluation, so that the lines logged by it are captured.
    C_TraceCapture trace;
    T_AlarmCondition c = tLine(0);
    EXPECT_TRUE(bFiresAt(c, 114.1));
    EXPECT_TRUE(trace.bHasLineStarting("趨勢線 [100.00] [110.00]"));
    EXPECT_TRUE(trace.bHasLineStarting("趨勢線 fRTData [114.10]"));
    EXPECT_TRUE(trace.bHasLineStarting("趨勢線型態[0],[114.000][114.100]"));
    EXPECT_TRUE(trace.bHasLineStarting("bProcessBiasLine == true"));
    T_AlarmCondition d = tLine(1);
    // A separate identifier makes m_calc build a line of kind 1 instead of taking the cached one
    // of kind 0. At 114.1 the price is above 114, so kind 1 does not fire, but its values are
    // still logged.
    d.AlarmConditionID = "below";
    EXPECT_FALSE(bFiresAt(d, 114.1));
    EXPECT_TRUE(trace.bHasLineStarting("1 趨勢線型態[1],[114.000][114.100]"));
}

}  // namespace
