// The option open-interest charts: rows aligned to the bars (a gap day
// repeating the earlier row, a day's last row winning, zeros before the
// first row, unloaded live bars repeating the last), the query asked only
// for the TAIEX futures, and a failing store drawn as a flat zero line.
#include "chart/datasource/OptionOICharts.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Day number that both the bars and the rows count from, so the small offsets in the cases name
// the same day on either side.
constexpr int32_t kDay0 = 20000;
// The bar is stamped at noon, 43200 seconds into its day: iDay 1 gives 20001 x 86400 + 43200.
T_GRID_REC tDayBar(int iDay) { return tBar(86400 * (kDay0 + iDay) + 43200, 100); }
T_OptOIRow tRow(int iDay, int32_t lValue, int32_t lContracts) { return T_OptOIRow{kDay0 + iDay, lValue, lContracts}; }

// Each case builds a document of bars, aligns the rows to it and compares bar by bar; the result
// must have one row for each bar, whatever the number of input rows.
TEST(OptionRows, AlignedToTheBars) {
    struct Case {
        const char* pszWhat;
        std::vector<T_OptOIRow> vRows;
        std::vector<int> vBarDays;
        // Goes to m_iLoadedCount; when it is below the number of bars, the bars from that index on
        // count as live and repeat the last loaded one.
        int iLoaded;
        std::vector<int32_t> vWantValue;
    };
    // In the week case the bars stand on days 4 and 11. The rows of days 0 and 3 both fall to the
    // first bar, where day 3 wins with 40, and day 7 falls to the second with 70.
    const Case aCases[] = {
        {"one row per bar", {tRow(0, 10, 1), tRow(1, 20, 2), tRow(2, 30, 3)}, {0, 1, 2}, 3, {10, 20, 30}},
        {"a bar without a row repeats the earlier one", {tRow(0, 10, 1), tRow(2, 30, 3)}, {0, 1, 2}, 3, {10, 10, 30}},
        {"bars before the first row are 0", {tRow(2, 30, 3)}, {0, 1, 2}, 3, {0, 0, 30}},
        {"two rows of one week bar: the later wins", {tRow(0, 10, 1), tRow(3, 40, 4), tRow(7, 70, 7)}, {4, 11}, 2, {40, 70}},
        {"rows out of order", {tRow(2, 30, 3), tRow(0, 10, 1)}, {0, 2}, 2, {10, 30}},
        {"the live bar beyond the loaded ones repeats", {tRow(0, 10, 1), tRow(1, 20, 2), tRow(2, 30, 3)}, {0, 1, 2}, 2,
         {10, 20, 20}},
        {"no rows", {}, {0, 1}, 2, {0, 0}},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        C_FakeTekDoc oDoc(oTestCommodity(1));
        oDoc.m_iKind = 0;
        for (int d : k.vBarDays) oDoc.m_vRecords.push_back(tDayBar(d));
        oDoc.m_iLoadedCount = k.iLoaded;
        const std::vector<T_OptOIRow> v = vAlignOptionRows(k.vRows, oDoc);
        // Must stop the test on failure, since the loop below indexes vWantValue by the size of v.
        ASSERT_EQ(v.size(), oDoc.m_vRecords.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].lValue, k.vWantValue[i]) << "bar " << i;
            // The rows of the table hold a tenth of the value as contracts, so this shows that
            // both fields were taken from the same row; a zero row gives 0 for both.
            EXPECT_EQ(v[i].lContracts, k.vWantValue[i] / 10) << "bar " << i;
        }
    }
}

// A five-minute chart takes a day's row from noon of that day on.
TEST(OptionRows, OnMinuteBarsADaysRowCountsFromNoon) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    oDoc.m_iKind = 3;
    // The bars are at 09:00, 11:55, 12:00 and 13:00 of day 1. The first two still show day 0's 10,
    // and the bar at exactly 12:00 is the first to show day 1's 20.
    for (int32_t t : {9 * 3600, 12 * 3600 - 300, 12 * 3600, 13 * 3600})
        oDoc.m_vRecords.push_back(tBar(86400 * (kDay0 + 1) + t, 100));
    oDoc.m_iLoadedCount = 4;
    const std::vector<T_OptOIRow> v = vAlignOptionRows({tRow(0, 10, 1), tRow(1, 20, 2)}, oDoc);
    std::vector<int32_t> vValues;
    for (const T_OptOIRow& r : v) vValues.push_back(r.lValue);
    EXPECT_EQ(vValues, (std::vector<int32_t>{10, 10, 20, 20}));
}

class OptionOI : public C_ChartScreenTest {
protected:
    void TearDown() override {
        // The query is global and may refer to locals of the test body, such as iAsked, which no
        // longer exist here; it has to go before anything else can call it.
        vSetOptOIQuery(nullptr);
        C_ChartScreenTest::TearDown();
    }
    C_IniRef m_oRef{nullptr};
    // Built from m_oRef, which must therefore stay declared above it. The section bears the name
    // of the running test, so the tests do not share settings.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(OptionOI, OnlyTheTaiexFuturesAskTheStore) {
    m_oDoc.m_vRecords = {tDayBar(0), tDayBar(1)};
    int iAsked = 0;
    vSetOptOIQuery([&](const std::string&, const std::string&, std::vector<T_OptOIRow>& v) {
        ++iAsked;
        // A row that would turn the series into 10, 10 if it were used, so the zeros expected
        // below cannot come from the store.
        v = {tRow(0, 10, 1)};
        return true;
    });
    C_OptOIFCMoney c(&m_oDoc, m_tSection);
    EXPECT_EQ(iAsked, 0);
    EXPECT_EQ(c.iChartId(), 90);
    EXPECT_EQ(c.sGetName(), "外選額");
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{0, 0}));
    EXPECT_FALSE(c.bOpenSetup(T_Rect{}));
    c.vSetCharSize(16, 8);
    c.vRecalcRange(0, 2);
    c.vDrawLines();
    // Wipes the lines just drawn, so that only the caption is read back.
    vClearArea();
    c.vDrawCaptions(1, 0, kCaptionW);
    EXPECT_EQ(sCaptionRow(0, 14), "MARGIN");
}

TEST_F(OptionOI, CaptionShowsTheValueAndItsChange) {
    C_FakeTekDoc oDoc{oTestStock("7000A")};  // the one commodity whose chart asks the store
    oDoc.m_vRecords = {tDayBar(0), tDayBar(1), tDayBar(2)};
    // Installed before the chart is built, because the captions are read below without any further
    // call to load or compute.
    vSetOptOIQuery([](const std::string&, const std::string&, std::vector<T_OptOIRow>& v) {
        v = {tRow(0, 10, 1), tRow(1, 40, 4), tRow(2, 25, 2)};
        return true;
    });
    C_OptOIFCMoney c(&oDoc, m_tSection);
    c.vSetCharSize(16, 8);
    struct Case {
        int iRecord;
        const char *pszValue, *pszChange;
    };
    // The change is the value less that of the bar before: 40 - 10 = 30, then 25 - 40 = -15. Bar 0
    // has no bar before it and shows an empty text, not 0.
    for (const Case& k : {Case{0, "10", ""}, Case{1, "40", "30"}, Case{2, "25", "-15"}}) {
        SCOPED_TRACE(k.iRecord);
        vClearArea();
        c.vDrawCaptions(k.iRecord, 1, kCaptionW);
        EXPECT_EQ(sCaptionRow(0, 14), k.pszValue);
        EXPECT_EQ(sCaptionRow(1, 15), k.pszChange);
    }
}

TEST_F(OptionOI, EachClassNamesItsIdAndTraderType) {
    m_oDoc.m_vRecords = {tDayBar(0)};
    struct Case {
        std::unique_ptr<C_OptOIBase> p;
        int iId;
        const char* pszName;
    };
    Case a[] = {{std::make_unique<C_OptOIFCMoney>(&m_oDoc, m_tSection), 90, "外選額"},
                {std::make_unique<C_OptOIFCNum>(&m_oDoc, m_tSection), 91, "外選口"},
                {std::make_unique<C_OptOIITMoney>(&m_oDoc, m_tSection), 92, "投選額"},
                {std::make_unique<C_OptOIITCNum>(&m_oDoc, m_tSection), 93, "投選口"},
                {std::make_unique<C_OptOIDealerMoney>(&m_oDoc, m_tSection), 94, "自選額"},
                {std::make_unique<C_OptOIDealerNum>(&m_oDoc, m_tSection), 95, "自選口"}};
    // By reference, since a case owns its chart through a unique_ptr and cannot be copied.
    for (const Case& k : a) {
        EXPECT_EQ(k.p->iChartId(), k.iId);
        EXPECT_EQ(k.p->sGetName(), k.pszName);
        // One bar gives one value even though no query is installed in this test.
        EXPECT_EQ(k.p->rSeries(0).size(), 1u);
    }
}

}  // namespace
