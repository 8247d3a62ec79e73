// The margin-trading array over ring files written into the temporary data
// root (week bars, days without a record, the quota of the header, one
// load for every holder, a missing file), the family's merge, and the
// fifteen charts over it: their formulas with the zero divisors, the
// newest bar of 30-33, the offsets' day rule, the change row and the range box.
#include "chart/datasource/MarginCharts.h"

#include "DataSourceFixture.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/FolderUtil.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace datasourcetest;

namespace {

// A stored day: purchases, sales, balance; short sales, covering, balance;
// the offset lots and the day's base of the offset ratio; the quota.
struct T_Day {
    int iDay;
    // The defaults let most cases name just the flows and balances. To set the quota, a case must
    // also spell out the two values before it, as in {..., 90, 0, 0, 1234}.
    uint32_t uBuy, uSell, uMargin, uShortSell, uShortBuy, uShort, uOffset = 0, uBase = 0, uQuota = 1000;
};

// Needs at least one day, because the last element is written on its own. The days are expected
// oldest first, so that this last one is the newest. It returns void because the ASSERT macros
// require that.
void vWriteRing(const char* pszCode, const std::vector<T_Day>& v) {
    std::vector<T_OIRecord> vr;
    for (const T_Day& d : v) {
        T_OIRecord r{};
        r.sDay = static_cast<int16_t>(d.iDay);
        r.uA = d.uBase;
        r.uB = d.uQuota;
        r.uC = d.uOffset;
        // Slots 2, 4 and 7 of auD are not set and stay 0.
        r.auD[0] = d.uBuy;
        r.auD[1] = d.uSell;
        r.auD[3] = d.uMargin;
        r.auD[5] = d.uShortSell;
        r.auD[6] = d.uShortBuy;
        r.auD[8] = d.uShort;
        std::memset(r.acFlag, ' ', sizeof r.acFlag);
        vr.push_back(r);
    }
    // The newest day written as the daily conversion writes it: the header takes its quota.
    C_FILE_OI f;
    const int n = static_cast<int>(vr.size());
    // With a single day there is no older block to write, and bWriteRecord alone produces the
    // file.
    if (n > 1) ASSERT_EQ(f.iWriteFile(pszCode, n - 1, vr.data()), n - 1);
    ASSERT_TRUE(f.bWriteRecord(pszCode, &vr.back(), vr.back().sDay));
}

class Margin : public C_DataSourceTest {
protected:
    // One array belongs to the document, so this returns the same object that the charts of that
    // document use.
    C_OI_AUTO_ARRAY& rArray(C_DAY_TEK_DOC& d) { return *pOiArrayOf(&d); }
    // The weekday matters: five weekdays from a Monday fall into one week bar.
    const int D = iDay(2024, 3, 4);  // a Monday
};

// The flows add up over the week: purchases 10 + 20 + 30 + 40 + 50 = 150, short sales 5 + 6 + 7 +
// 8 + 9 = 35. The balances are Friday's 500 and 90. The previous balances come from Monday, which
// has no record before it and so gives its own 100 and 50.
TEST_F(Margin, AWeekBarSumsTheFlowsAndTakesTheBalancesOfItsLastAndFirstDays) {
    vWriteRing("2330", {{D, 10, 1, 100, 5, 1, 50}, {D + 1, 20, 2, 200, 6, 2, 60}, {D + 2, 30, 3, 300, 7, 3, 70},
                        {D + 3, 40, 4, 400, 8, 4, 80}, {D + 4, 50, 5, 500, 9, 5, 90, 0, 0, 1234}});
    vWeekdays(D, 5);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"), 5);
    ASSERT_EQ(d.iGetRecordCount(), 1);
    C_OI_AUTO_ARRAY& a = rArray(d);
    a.vAcquire();
    ASSERT_EQ(a.iSize(), 1);
    const T_FLOATOI& r = a[0];
    EXPECT_FLOAT_EQ(r.fMarginBuy, 150);
    EXPECT_FLOAT_EQ(r.fMarginSell, 15);
    EXPECT_FLOAT_EQ(r.fShortSell, 35);
    EXPECT_FLOAT_EQ(r.fShortBuy, 15);
    EXPECT_FLOAT_EQ(r.fMargin, 500);
    EXPECT_FLOAT_EQ(r.fShort, 90);
    EXPECT_FLOAT_EQ(r.fMarginPrev, 100) << "the oldest day's own balance";
    EXPECT_FLOAT_EQ(r.fShortPrev, 50);
    EXPECT_EQ(r.sDay, D + 4);
    // The other four days carry the default quota of 1000, so 1234 can only come from the newest
    // one.
    EXPECT_EQ(a.m_lInfo, 1234) << "the newest record's quota, from the header";
}

// Bars 1 and 3 have no record. Their previous balance equals their balance, so a chart of the
// change gets 0 there and not a jump.
TEST_F(Margin, ADayWithoutARecordRepeatsTheBalancesWithoutFlows) {
    vWriteRing("2330", {{D, 10, 1, 100, 5, 1, 50}, {D + 2, 30, 3, 300, 7, 3, 70}});
    vWeekdays(D, 4);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_OI_AUTO_ARRAY& a = rArray(d);
    a.vAcquire();
    ASSERT_EQ(a.iSize(), 4);
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        const T_FLOATOI& r = a[i];
        EXPECT_FLOAT_EQ(r.fMarginBuy, 0);
        EXPECT_FLOAT_EQ(r.fShortSell, 0);
        EXPECT_FLOAT_EQ(r.fMargin, i == 1 ? 100 : 300);
        EXPECT_FLOAT_EQ(r.fMarginPrev, r.fMargin);
        EXPECT_FLOAT_EQ(r.fShortPrev, r.fShort);
        EXPECT_EQ(r.sDay, i == 1 ? D : D + 2) << "the last day is kept";
    }
    // Bar 2 looks back to the record of day D, across the bar without one: 300 now against 100
    // before.
    EXPECT_FLOAT_EQ(a[2].fMarginPrev, 100) << "the stream's previous balance";
}

TEST_F(Margin, EveryHolderSharesOneLoad) {
    vWriteRing("2330", {{D, 10, 1, 100, 5, 1, 50}});
    vWeekdays(D, 2);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    {
        C_CHART_MREM a(&d, m_tSection);
        C_CHART_SREM b(&d, m_tSection);
        EXPECT_EQ(rArray(d).m_iLoads, 1);
    }
    C_CHART_MREM c(&d, m_tSection);
    EXPECT_EQ(rArray(d).m_iLoads, 1) << "not read again";
}

// Without a file each bar still gets a record of zeros, so the array keeps the length of the
// chart. A chart that divides by the quota stays empty, while one that needs no quota computes its
// three values.
TEST_F(Margin, AMissingFileGivesEmptyRecordsAndNoQuota) {
    vWeekdays(D, 3);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_OI_AUTO_ARRAY& a = rArray(d);
    a.vAcquire();
    ASSERT_EQ(a.iSize(), 3);
    EXPECT_EQ(a.m_lInfo, 0);
    EXPECT_FLOAT_EQ(a[2].fMargin, 0);
    C_CHART_MREMR r(&d, m_tSection);
    EXPECT_TRUE(r.rSeries(0).empty()) << "no quota: nothing computed";
    C_CHART_CASH m(&d, m_tSection);
    EXPECT_EQ(m.rSeries(0).size(), 3u);
}

// Merging adds the flows (5 + 5 = 10), takes the later balance and keeps the first record's
// offset. The previous balance stays 90 as long as the day changes.
TEST(MarginMerge, ARepeatedDayBringsItsOwnPreviousBalances) {
    T_FLOATOI a;
    a.sDay = 10;
    a.fMargin = 100;
    a.fMarginPrev = 90;
    a.fMarginBuy = 5;
    a.fOffset = 7;
    T_FLOATOI b = a;
    b.sDay = 11;
    b.fMargin = 120;
    b.fMarginPrev = 100;
    b.fOffset = 9;
    C_OI_AUTO_ARRAY::vMerge(a, b);
    EXPECT_FLOAT_EQ(a.fMarginPrev, 90);
    EXPECT_FLOAT_EQ(a.fMarginBuy, 10);
    EXPECT_FLOAT_EQ(a.fOffset, 7) << "the first record's";
    T_FLOATOI c = b;
    c.fMarginPrev = 111;
    c.fMargin = 130;
    // This step depends on the first merge having moved the day of a on to 11: c carries day 11
    // too, and that match is what replaces the previous balance with 111.
    C_OI_AUTO_ARRAY::vMerge(a, c);
    EXPECT_FLOAT_EQ(a.fMarginPrev, 111) << "the same day as the record before";
    EXPECT_FLOAT_EQ(a.fMargin, 130);
}

// fValue is called without a chart or a document, so the divisors, volume and quota, are passed in
// by each case. Bar 0 has all balances at zero and covers the divisions by a previous balance of
// 0.
TEST(MarginCharts, EachIdComputesItsFigure) {
    std::vector<T_FLOATOI> v(3);
    T_FLOATOI& r = v[1];
    r.sDay = 11;
    r.fMarginBuy = 30;
    r.fMarginSell = 20;
    r.fMargin = 500;
    r.fMarginPrev = 400;
    r.fShortSell = 8;
    r.fShortBuy = 6;
    r.fShort = 50;
    r.fShortPrev = 40;
    r.fOffset = 12;
    r.fOffsetRatio = 0.25f;
    v[0].sDay = 10;
    // Copied after r is complete. Bar 2 has the figures of bar 1 and differs just in following a
    // bar of the same day, which is why 201 and 202 give 0 there.
    v[2] = r;  // the same day again: no offset
    T_FLOATOI& z = v[0];  // all zero balances
    struct T_Case {
        int iId, iSeries, iBar;
        int32_t iVolume;
        uint32_t uQuota;
        float fValue;
    };
    // Some of the figures: 31 is 30 / 200 = 15 percent, 33 is 8 / 16 = 50, 36 is (500 - 400) / 400
    // = 25, 40 is 500 / 1000 = 50 and 42 is 50 / 200 = 25. A volume or quota of 0 gives 0. The
    // last case asks for bar 5 of three records and also gets 0.
    for (const T_Case& c : {T_Case{30, 0, 1, 0, 0, 30}, {30, 1, 1, 0, 0, 20}, {31, 0, 1, 200, 0, 15},
                            {31, 1, 1, 0, 0, 0}, {32, 0, 1, 0, 0, 8}, {32, 1, 1, 0, 0, 6}, {33, 0, 1, 16, 0, 50},
                            {33, 1, 1, 0, 0, 0}, {34, 0, 1, 0, 0, 10}, {34, 0, 0, 0, 0, 0}, {35, 0, 1, 0, 0, 100},
                            {36, 0, 1, 0, 0, 25}, {36, 0, 0, 0, 0, 0}, {37, 0, 1, 0, 0, 10}, {38, 0, 1, 0, 0, 25},
                            {38, 0, 0, 0, 0, 0}, {39, 0, 1, 0, 0, 500}, {40, 0, 1, 0, 1000, 50},
                            {40, 0, 1, 0, 0, 0}, {41, 0, 1, 0, 0, 50}, {42, 0, 1, 0, 200, 25}, {201, 0, 1, 0, 1, 12},
                            {201, 0, 2, 0, 1, 0}, {202, 0, 1, 0, 1, 25}, {202, 0, 2, 0, 1, 0}, {31, 0, 5, 1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.iId) + " series " + std::to_string(c.iSeries) + " bar " + std::to_string(c.iBar));
        EXPECT_FLOAT_EQ(C_TEKCHART_OI::fValue(c.iId, c.iSeries, v, c.iBar, c.iVolume, c.uQuota), c.fValue);
    }
    (void)z;
}

// An offset shows if its bar has a day and that day differs from the bar before. With days 0, 5,
// 5, 6 the bars 1 and 3 show their 11 and 13, bar 0 has no day and bar 2 repeats one. The ratio
// follows the same rule, 0.5 becoming 50.
TEST(MarginCharts, TheOffsetsShowOnlyNewDays) {
    std::vector<T_FLOATOI> v(4);
    const int16_t aDay[4] = {0, 5, 5, 6};
    for (int i = 0; i < 4; ++i) {
        v[static_cast<size_t>(i)].sDay = aDay[i];
        v[static_cast<size_t>(i)].fOffset = 10.0f + static_cast<float>(i);
        v[static_cast<size_t>(i)].fOffsetRatio = 0.5f;
    }
    const float afLots[4] = {0, 11, 0, 13}, afRatio[4] = {0, 50, 0, 50};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(C_TEKCHART_OI::fValue(201, 0, v, i, 0, 1), afLots[i]) << i;
        EXPECT_FLOAT_EQ(C_TEKCHART_OI::fValue(202, 0, v, i, 0, 1), afRatio[i]) << i;
    }
    // Bar 0 has no bar before it to compare with, so a day other than 0 is enough.
    v[0].sDay = 4;
    EXPECT_FLOAT_EQ(C_TEKCHART_OI::fValue(202, 0, v, 0, 0, 1), 50) << "bar 0 with a day";
}

TEST_F(Margin, TheTwoLineChartsRepeatTheBarBeforeOnTheNewestAndTheBalancesShowTheirChange) {
    vWriteRing("2330", {{D, 10, 4, 100, 5, 1, 50}, {D + 1, 20, 6, 200, 6, 2, 60}, {D + 2, 0, 0, 300, 0, 0, 70}});
    vWeekdays(D, 3);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_CHART_CASH m(&d, m_tSection);
    // The stored purchases of the newest day are 0, but the line shows the 20 of the bar before.
    EXPECT_EQ(m.rSeries(0), (std::vector<float>{10, 20, 20}));
    EXPECT_EQ(m.rSeries(1), (std::vector<float>{4, 6, 6}));
    EXPECT_EQ(m.pszClassName(), std::string("C_CHART_CASH"));
    C_CHART_MADD add(&d, m_tSection);
    // The first bar's previous balance is its own, so its change is 0; then 200 - 100 and 300 -
    // 200.
    EXPECT_EQ(add.rSeries(0), (std::vector<float>{0, 100, 100}));
    ASSERT_EQ(add.iLines(), 1) << "one average line";
    // Series 2 is the average line, with one value for each bar.
    EXPECT_EQ(add.rSeries(2).size(), 3u);
}

// A change runs from the previous balance of the first bar to the balance of the last bar before
// the end index: 300 - 200 = 100 from bar 2, and 300 - 100 = 200 from bar 0. The ratio uses the
// last bar alone, 70 / 300 = 23.33. A start below 0 or past the records gives no box.
TEST_F(Margin, TheRangeBoxGivesTheChangesAndTheRatio) {
    struct T_Case {
        const char* pszCode;
        int a, e;
        bool bBox;
        const char* pszMargin;
        const char* pszShort;
        const char* pszRatio;
    };
    for (const T_Case& c : {T_Case{"2330", 0, 3, true, "融資\t    200", "融券\t     20", "券資比\t  23.33"},
                            T_Case{"1000", 0, 3, true, "融資\t 200.00", "融券\t  20.00", "券資比\t  23.33"},
                            T_Case{"2330", 2, 3, true, "融資\t    100", "融券\t     10", "券資比\t  23.33"},
                            T_Case{"2330", 3, 4, false, "", "", ""}, T_Case{"2330", -1, 2, false, "", "", ""}}) {
        SCOPED_TRACE(std::string(c.pszCode) + " " + std::to_string(c.a));
        m_oSource.m_vDays.clear();
        vWeekdays(D, 3);
        C_DAY_TEK_DOC& d = rDoc(oNamed(c.pszCode));
        C_OI_AUTO_ARRAY& arr = rArray(d);
        // Acquired before the records are overwritten, so that the chart built below finds the
        // array loaded and does not read over them.
        arr.vAcquire();
        ASSERT_EQ(arr.iSize(), 3);
        const float afMargin[3] = {100, 200, 300}, afShort[3] = {50, 60, 70};
        for (int i = 0; i < 3; ++i) {
            arr.m_vRecords[static_cast<size_t>(i)].fMargin = afMargin[i];
            // Bar 0 gets its own balance as the previous one, as a real load gives the oldest
            // record.
            arr.m_vRecords[static_cast<size_t>(i)].fMarginPrev = i ? afMargin[i - 1] : afMargin[i];
            arr.m_vRecords[static_cast<size_t>(i)].fShort = afShort[i];
            arr.m_vRecords[static_cast<size_t>(i)].fShortPrev = i ? afShort[i - 1] : afShort[i];
        }
        C_CHART_MREM chart(&d, m_tSection);
        std::unique_ptr<C_RANGE_TEXT> p = chart.pGetRangeInfo(c.a, c.e);
        ASSERT_EQ(p != nullptr, c.bBox);
        if (!p) continue;
        std::string s;
        ASSERT_TRUE(p->bGetItem(0, s));
        EXPECT_EQ(s, c.pszMargin);
        ASSERT_TRUE(p->bGetItem(1, s));
        EXPECT_EQ(s, c.pszShort);
        ASSERT_TRUE(p->bGetItem(2, s));
        EXPECT_EQ(s, c.pszRatio);
        EXPECT_FALSE(p->bGetItem(3, s));
        arr.vLetGo();
    }
    // A margin balance of 0: the ratio is 0.00.
    m_oSource.m_vDays.clear();
    // One bar and no file leave both balances at 0, which makes the margin balance a zero divisor.
    vWeekdays(D, 1);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_CHART_MREM chart(&d, m_tSection);
    std::unique_ptr<C_RANGE_TEXT> p = chart.pGetRangeInfo(0, 1);
    ASSERT_NE(p, nullptr);
    std::string s;
    ASSERT_TRUE(p->bGetItem(2, s));
    EXPECT_EQ(s, "券資比\t   0.00");
}

}  // namespace

#include "chart/datasource/TwfCharts.h"

namespace {

// Records what the charts ask of the parameter panel.
class C_PanelRecorder : public I_ChartSetupPanel {
public:
    // Keeps the arguments of the last call and counts the calls. The false is what bOpenSetup
    // hands back to the test.
    bool bRunChartSetup(C_CHART_ARGS&, const T_Rect&, const std::string&, const T_IniSectionRef&, int iMax, int iMin,
                        bool bEditable, int iVariant) override {
        m_iMax = iMax;
        m_iMin = iMin;
        m_bEditable = bEditable;
        m_iVariant = iVariant;
        ++m_iRuns;
        return false;
    }
    int iRunPanel(FO_CHART_SETUP&) override { return 0; }
    // They start at -1 so that a minimum of 0 that was really passed can be told from no call at
    // all.
    int m_iMax = -1, m_iMin = -1, m_iVariant = -1, m_iRuns = 0;
    bool m_bEditable = false;
};

TEST_F(Margin, TheParameterPanelOfEachChart) {
    C_PanelRecorder rec;
    // The recorder is a local, so the pointer has to be taken back before the test ends.
    vSetChartSetupPanel(&rec);
    vWeekdays(D, 2);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    struct T_Case {
        int iId;
        int iVariant;  // -1: no panel
    };
    for (const T_Case& c : {T_Case{30, -1}, {33, -1}, {34, SETUP_LINESPECIAL}, {35, SETUP_BARSPECIAL},
                            {38, SETUP_BARSPECIAL}, {39, SETUP_LINESPECIAL}, {42, SETUP_LINESPECIAL},
                            {201, SETUP_BARSPECIAL}, {202, SETUP_BARSPECIAL}, {49, SETUP_LINESPECIAL},
                            {50, SETUP_LINESPECIAL}, {51, -1}, {52, SETUP_LINESPECIAL}}) {
        SCOPED_TRACE(c.iId);
        // Ids 49 to 52 come from the other chart family's factory. The unique_ptr takes over the
        // chart that either one returns.
        std::unique_ptr<C_TEKCHART> p(c.iId >= 49 && c.iId <= 52 ? pNewTwfChart(c.iId, &d, m_tSection)
                                                                  : pNewMarginChart(c.iId, &d, m_tSection));
        ASSERT_NE(p, nullptr);
        rec.m_iRuns = 0;
        // Put back for each chart: one without a panel makes no call, and the variant left by the
        // chart before would fail the comparison with -1.
        rec.m_iVariant = -1;
        EXPECT_FALSE(p->bOpenSetup(T_Rect{}));
        EXPECT_EQ(rec.m_iRuns, c.iVariant < 0 ? 0 : 1);
        EXPECT_EQ(rec.m_iVariant, c.iVariant);
        if (c.iVariant >= 0) {
            EXPECT_EQ(rec.m_iMax, 5);
            EXPECT_EQ(rec.m_iMin, 0);
            EXPECT_TRUE(rec.m_bEditable);
        }
    }
    vSetChartSetupPanel(nullptr);
}

// An old margin file of the XLOAN\ layout, as versions before the ring
// files left it: the 10-byte header, then 55-byte days (the margin balance
// at 18, the short balance at 38).
void vOldMarginFile(const char* pszCode, int iDay, uint32_t uMargin, uint32_t uShort) {
    // Writes a file with a single day, and the header carries that same day. Bytes of the record
    // that are not set here stay 0.
    ASSERT_TRUE(bMakeDirectoryTree("XLOAN"));
    std::FILE* f = N_Platform::pOpenFile(std::string("XLOAN\\") + pszCode + ".TOI", "wb");
    ASSERT_TRUE(f);
    T_OIHeader h{1, 0, static_cast<int16_t>(iDay), 0};
    uint8_t ab[55] = {};
    const int16_t sDay = static_cast<int16_t>(iDay);
    // Copied byte by byte because the fields sit at fixed offsets: the balances at 18 and 38 are
    // not aligned for a uint32_t.
    std::memcpy(ab, &sDay, 2);
    std::memcpy(ab + 18, &uMargin, 4);
    std::memcpy(ab + 38, &uShort, 4);
    std::memset(ab + 50, ' ', 5);
    std::fwrite(&h, 1, sizeof h, f);
    std::fwrite(ab, 1, sizeof ab, f);
    std::fclose(f);
}

// The margin chart opened first over old margin files converts the index's
// and every listed stock's of the name table, so the stocks opened later
// show their margin history too.
TEST_F(Margin, TheFirstChartConvertsEveryListedStocksOldFiles) {
    // The balances differ from code to code, so a record read under the wrong code would show. All
    // four files must exist before the first load, which does the conversion.
    vOldMarginFile("1000", D, 1, 1);
    vOldMarginFile("2330", D, 500, 90);
    vOldMarginFile("2317", D, 700, 80);
    vOldMarginFile("5483", D, 300, 70);
    {
        C_NameTableWriter w;
        // The table lists 2330 and 2317 in category 0 and 5483 in category 1. That split is what
        // keeps 5483 out of the conversion.
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({C_NameTableWriter::tStock(0, 1, "2330", "A"), C_NameTableWriter::tStock(0, 2, "2317", "B"),
                      C_NameTableWriter::tStock(1, 3, "5483", "C")});
        w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1")});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        // release gives up ownership to the installed table, which stays in place for the whole
        // process until vFreeNameTables at the end of the test.
        vInstallStockNameTable(p.release());
    }
    vWeekdays(D, 1);
    // 2330 comes first and sets off the conversion; 2317 is then read from what that left.
    for (const char* pszCode : {"2330", "2317"}) {
        SCOPED_TRACE(pszCode);
        C_DAY_TEK_DOC& d = rDoc(oNamed(pszCode));
        C_OI_AUTO_ARRAY& a = rArray(d);
        a.vAcquire();
        ASSERT_EQ(a.iSize(), 1);
        EXPECT_FLOAT_EQ(a[0].fMargin, std::string(pszCode) == "2330" ? 500 : 700);
        EXPECT_EQ(a[0].sDay, D);
    }
    // Read through the stream directly, without a document, so that opening a chart for this code
    // cannot play a part. A first bNext of false means there is no record at all.
    C_ISTREAM_OI otc("5483");
    T_OIChartRecord r{};
    EXPECT_FALSE(otc.bNext(r)) << "an OTC stock's old file is not the listed conversion's";
    vFreeNameTables();
}

}  // namespace
