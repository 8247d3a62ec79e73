// The market breadth: the two arrays' market choice, week bars summing
// their records, the live record of the same day (twice), of a new day and
// before the load, the 16-bit wrap of the older counts, the newer array
// only when both history files exist; and the charts ADL (continuing from
// its last value, averages against TA-Lib SMA), ADR (no falling issues),
// OBOS windows, 漲跌數 with periods 1/1 and 丙式勢's full averages.
#include "chart/datasource/AdlCharts.h"

#include "DataSourceFixture.h"
#include "support/TraceCapture.h"
#undef TQ_TEST_DATA_DIR
// The define has to stand between the two fixture headers: DataSourceFixture.h has been read with
// the former value, and IndicatorFixture.h must see the indicator folder.
#define TQ_TEST_DATA_DIR TQ_INDICATOR_DATA_DIR
#include "support/IndicatorFixture.h"

#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using datasourcetest::C_DataSourceTest;
using datasourcetest::iDay;

// The fourth value is the total of the three counts: 100, 50 and 10 give 160. The day is cut to
// the 16 bits of the key.
T_NEW_ADL_DATA tNew(int iDayNumber, uint32_t r, uint32_t f, uint32_t u = 0) {
    T_NEW_ADL_DATA t;
    t.m_Key = static_cast<int16_t>(iDayNumber);
    t.m_aValue[0] = r;
    t.m_aValue[1] = f;
    t.m_aValue[2] = u;
    t.m_aValue[3] = r + f + u;
    return t;
}
// Each count and the total are cut to 16 bits here, so one record has to stay within 32767; larger
// sums arise when the array adds records up.
T_ADL_DATA tOld(int iDayNumber, int r, int f, int u = 0) {
    return {static_cast<int16_t>(iDayNumber), static_cast<int16_t>(r), static_cast<int16_t>(f),
            static_cast<int16_t>(u), static_cast<int16_t>(r + f + u)};
}

// A test picks the array by the files it writes: with history files for both 1000 and 4000 the
// charts use the newer one, otherwise the older one with its files under DATA. The live source
// stays unset unless a test sets it.
class Breadth : public C_DataSourceTest {
protected:
    // The history file of a market written with the history classes.
    static void vWriteHis(const char* pszMarket, const std::vector<T_NEW_ADL_DATA>& v) {
        KIV::ADLHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszMarket));
        // An empty list still opens and closes the file. The tests rely on this to have a 4000
        // file that exists but holds no records.
        if (!v.empty()) ASSERT_EQ(f.iWrite(v.data(), static_cast<uint32_t>(v.size())), static_cast<int>(v.size()));
        f.vClose();
    }
    // Answers for one market and refuses others, leaving the outputs untouched. Tests change its
    // fields between calls to play the next live figures.
    class C_Live : public I_BreadthLiveSource {
    public:
        bool bGetBreadth(const std::string& s, int32_t& a, int32_t& b, int32_t& c, int& d) override {
            if (s != sMarket || !bHas) return false;
            a = iRise;
            b = iFall;
            c = iFlat;
            // Inside this class iDay is the member, which hides the date function of the same
            // name.
            d = iDay;
            return true;
        }
        std::string sMarket = "1000";
        bool bHas = true;
        int32_t iRise = 0, iFall = 0, iFlat = 0;
        int iDay = 0;
    };
    // The live source is a local object of the test body and is gone by now, so the pointer to it
    // has to be cleared before anything else can ask it.
    void TearDown() override {
        vSetBreadthLiveSource(nullptr);
        C_DataSourceTest::TearDown();
    }
    // Both accessors dereference the cast unchecked, so the document must hold an array of exactly
    // this kind. The array object is there before its records are loaded, which the live test
    // uses.
    C_NEW_ADL_AUTO_ARRAY& rNewArray(C_DAY_TEK_DOC& d) { return *dynamic_cast<C_NEW_ADL_AUTO_ARRAY*>(d.m_pNewAdlArray.get()); }
    C_ADL_AUTO_ARRAY& rOldArray(C_DAY_TEK_DOC& d) { return *dynamic_cast<C_ADL_AUTO_ARRAY*>(d.m_pAdlArray.get()); }
};

TEST(BreadthMarkets, TheOldKindAndTheCodeChooseTheMarket) {
    EXPECT_EQ(sOldAdlFileOfKind(0), "ADL.DAT");
    EXPECT_EQ(sOldAdlFileOfKind(1), "OTCADL.DAT");
    // Other kinds get two backslashes in place of a file name; TheOldKindNamesTheOlderFile shows
    // that kind 2 then asks for no file and counts zero.
    EXPECT_EQ(sOldAdlFileOfKind(2), "\\\\");
    EXPECT_EQ(sOldAdlFileOfKind(4), "\\\\");
    struct Case {
        const char* pszCode;
        const char* pszMarket;
    };
    // Two codes lead to each market. An empty result means no market, and a near miss such as
    // M_010333 gets that rather than a default.
    for (const Case& c : {Case{"1000", "1000"}, Case{"M_010300", "1000"}, Case{"4000", "4000"}, Case{"M_020300", "4000"},
                          Case{"2330", ""}, Case{"M_010333", ""}})
        EXPECT_EQ(sNewAdlMarketOfCode(c.pszCode), c.pszMarket) << c.pszCode;
}

TEST_F(Breadth, AWeekBarSumsItsRecordsAndM020300ReadsTheOtcFile) {
    const int d0 = iDay(2024, 3, 4);
    // The other market gets a file too, because the newer array needs both. Its counts of 1 would
    // show up in the sums if the wrong file were read.
    vWriteHis("1000", {tNew(d0, 1, 1)});
    std::vector<T_NEW_ADL_DATA> v;
    // The offsets are 0 to 4 and 7 to 11, Monday to Friday of two weeks. Rises run from 100 to
    // 109, so the totals run from 160 to 169.
    for (int i = 0; i < 10; ++i) v.push_back(tNew(d0 + (i / 5) * 7 + i % 5, 100 + i, 50, 10));
    vWriteHis("4000", v);
    vWeekdays(d0, 10);
    C_DAY_TEK_DOC& d = rDoc(oNamed("M_020300"), 0, 5);
    ASSERT_EQ(d.iGetRecordCount(), 2);
    C_OBOS c(&d, m_tSection);
    ASSERT_TRUE(c.bNewArray());
    const C_NEW_ADL_AUTO_ARRAY& a = rNewArray(d);
    ASSERT_EQ(a.iSize(), 2);
    // Unary plus hands EXPECT_EQ a plain value instead of a reference to the record's field.
    EXPECT_EQ(+a[0].m_aValue[0], 100u + 101 + 102 + 103 + 104);
    EXPECT_EQ(+a[1].m_aValue[1], 250u);
    // The stored total is summed like the counts: five times 160 plus 35 is 835.
    EXPECT_EQ(+a[1].m_aValue[3], 5u * 160 + 5 + 6 + 7 + 8 + 9);
    // The bar carries the Friday, d0 + 11, and not the Monday that opened its week.
    EXPECT_EQ(a[1].m_Key, d0 + 11) << "the day of the last record added";
}

TEST_F(Breadth, TheNewArrayOnlyWhenBothHistoryFilesExist) {
    const int d0 = iDay(2024, 3, 4);
    vWeekdays(d0, 3);
    // The older file says 7 rising issues and the newer one 70, so the number a chart returns
    // tells which array served it.
    m_oFiles.vPut<T_ADL_DATA>("DATA\\ADL.DAT", {tOld(d0, 7, 3)});
    vWriteHis("1000", {tNew(d0, 70, 30)});
    {
        C_DAY_TEK_DOC& d = rDoc(C_Commodity(chartview::tStockKey(1000, 0)));
        ASSERT_EQ(d.m_oCommodity.iGetOldKind(), 0);
        C_RISEFALL c(&d, m_tSection);
        EXPECT_FALSE(c.bNewArray()) << "4000.ADL is missing";
        EXPECT_EQ(c.iRising(0), 7);
    }
    // An empty file is enough: the choice depends on the file being there, not on its records.
    vWriteHis("4000", {});
    C_DAY_TEK_DOC& d = rDoc(oNamed("1000"));
    C_RISEFALL c(&d, m_tSection);
    EXPECT_TRUE(c.bNewArray());
    EXPECT_EQ(c.iRising(0), 70);
    EXPECT_EQ(c.iFalling(0), 30);
}

TEST_F(Breadth, LiveRecordsOfTheSameDayOfANewDayAndBeforeTheLoad) {
    const int d0 = iDay(2024, 3, 4);
    vWriteHis("1000", {tNew(d0, 10, 5), tNew(d0 + 1, 20, 6)});
    vWriteHis("4000", {tNew(d0, 1, 1)});
    vWeekdays(d0, 2);
    C_DAY_TEK_DOC& d = rDoc(oNamed("1000"));
    C_NEW_ADL_AUTO_ARRAY& a = rNewArray(d);
    // Before the load: remembered, applied after it.
    EXPECT_FALSE(a.bAppendLive(tNew(d0 + 1, 25, 9)));
    // Constructing the chart loads the array, without any vCompute. The record kept from before
    // the load then replaces the counts of its day, 25 for 20, and adds no third record.
    C_ADL adl(&d, m_tSection);
    ASSERT_EQ(a.iSize(), 2);
    EXPECT_EQ(+a[1].m_aValue[0], 25u);
    EXPECT_EQ(+a[1].m_aValue[1], 9u);
    // The same day twice: the second record's counts.
    EXPECT_TRUE(a.bAppendLive(tNew(d0 + 1, 30, 11)));
    // Live counts are totals of the day so far, so they replace the former ones: 31 and not 30 +
    // 31.
    EXPECT_TRUE(a.bAppendLive(tNew(d0 + 1, 31, 12)));
    EXPECT_EQ(+a[1].m_aValue[0], 31u);
    EXPECT_EQ(+a[1].m_aValue[1], 12u);
    // An older day: ignored.
    EXPECT_FALSE(a.bAppendLive(tNew(d0, 99, 99)));
    // A new day: one more record, and the next one of that day updates it.
    EXPECT_TRUE(a.bAppendLive(tNew(d0 + 2, 40, 1)));
    ASSERT_EQ(a.iSize(), 3);
    EXPECT_EQ(a.m_iBarCount, 3);
    // The document still has its two bars while the array holds three records. One record ahead of
    // the bars is accepted, a second is refused.
    EXPECT_FALSE(a.bAppendLive(tNew(d0 + 3, 41, 1))) << "no bar yet for the record appended";
}

TEST_F(Breadth, TheLiveSourceFeedsTheArrayThroughTheDocumentsCompanionUpdate) {
    const int d0 = iDay(2024, 3, 4);
    vWriteHis("1000", {tNew(d0, 10, 5)});
    vWriteHis("4000", {tNew(d0, 1, 1)});
    vWeekdays(d0, 1);
    C_DAY_TEK_DOC& d = rDoc(oNamed("1000"));
    C_Live live;
    live.iRise = 12;
    live.iFall = 4;
    live.iDay = d0;
    vSetBreadthLiveSource(&live);
    // The array needs a chart that has loaded it; the refresh then puts the live 12 in place of
    // the file's 10.
    C_ADL adl(&d, m_tSection);
    EXPECT_TRUE(d.bRefreshCompanions());
    EXPECT_EQ(+rNewArray(d)[0].m_aValue[0], 12u);
    // A source without figures makes the refresh report that nothing changed.
    live.bHas = false;
    EXPECT_FALSE(d.bRefreshCompanions());
}

TEST_F(Breadth, AnotherMarketGetsEmptyRecordsAndTakesNoLiveRecord) {
    const int d0 = iDay(2024, 3, 4);
    vWriteHis("1000", {tNew(d0, 10, 5)});
    vWriteHis("4000", {tNew(d0, 1, 1)});
    vWeekdays(d0, 2);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_ADL adl(&d, m_tSection);
    C_NEW_ADL_AUTO_ARRAY& a = rNewArray(d);
    // The array still gets one zero record for each bar, so charts can index it by bar without
    // asking whether the code has a market.
    ASSERT_EQ(a.iSize(), 2);
    EXPECT_EQ(+a[0].m_aValue[0], 0u);
    // The day matches the last bar, so the refusal comes from the missing market and not from the
    // date.
    EXPECT_FALSE(a.bAppendLive(tNew(d0 + 1, 5, 5)));
    adl.vCompute(0);
    EXPECT_EQ(adl.rSeries(0), (std::vector<float>{0, 0}));
}

// The older file of a commodity's old kind, in the data folder.
TEST_F(Breadth, TheOldKindNamesTheOlderFile) {
    const int d0 = iDay(2024, 3, 4);
    m_oFiles.vPut<T_ADL_DATA>("DATA\\ADL.DAT", {tOld(d0, 7, 3)});
    m_oFiles.vPut<T_ADL_DATA>("DATA\\OTCADL.DAT", {tOld(d0, 4, 9)});
    vWeekdays(d0, 1);
    struct Case {
        uint16_t wKind;
        std::vector<std::string> vAsked;
        int iRising;
    };
    // The counts 7 and 4 tell the two files apart. Kind 2 must not even ask for a file.
    for (const Case& c : {Case{0, {"DATA\\ADL.DAT"}, 7}, Case{1, {"DATA\\OTCADL.DAT"}, 4}, Case{2, {}, 0}}) {
        SCOPED_TRACE(c.wKind);
        // The list of asked names grows over the cases; without this, a case would also see the
        // names of the one before.
        m_oFiles.vAsked.clear();
        C_DAY_TEK_DOC& d = rDoc(C_Commodity(chartview::tStockKey(1000, c.wKind)));
        ASSERT_EQ(d.m_oCommodity.iGetOldKind(), c.wKind);
        C_RISEFALL r(&d, m_tSection);
        ASSERT_FALSE(r.bNewArray());
        EXPECT_EQ(m_oFiles.vAsked, c.vAsked);
        EXPECT_EQ(r.iRising(0), c.iRising);
    }
}

TEST_F(Breadth, OldCountsWrapAtSixteenBits) {
    const int d0 = iDay(2024, 3, 4);
    // Three records stand against five weekdays: the two days without a record add nothing to the
    // week bar.
    m_oFiles.vPut<T_ADL_DATA>("DATA\\ADL.DAT", {tOld(d0, 30000, 1), tOld(d0 + 1, 30000, 2), tOld(d0 + 2, 10000, 3)});
    vWeekdays(d0, 5);
    C_DAY_TEK_DOC& d = rDoc(C_Commodity(chartview::tStockKey(1000, 0)), 0, 5);
    ASSERT_EQ(d.iGetRecordCount(), 1);
    C_RISEFALL c(&d, m_tSection);
    ASSERT_FALSE(c.bNewArray());
    // The rises add up to 70000, which no longer fits in 16 signed bits and comes out as 70000 -
    // 65536 = 4464. The falls, 1 + 2 + 3, stay in range.
    EXPECT_EQ(rOldArray(d)[0].sRise, static_cast<int16_t>(70000 - 65536));
    EXPECT_EQ(rOldArray(d)[0].sFall, 6);
}

TEST_F(Breadth, AHistoryFileThatCannotOpenKeepsTheNewArraysRecords) {
    const int d0 = iDay(2024, 3, 4);
    vWriteHis("1000", {tNew(d0, 10, 5), tNew(d0 + 1, 20, 6)});
    vWriteHis("4000", {});
    vWeekdays(d0, 2);
    C_DAY_TEK_DOC& d = rDoc(oNamed("1000"));
    C_NEW_ADL_AUTO_ARRAY& a = rNewArray(d);
    {
        // The chart holds the array while it lives. The block ends that hold, so that the vAcquire
        // below has to load again.
        C_ADL adl(&d, m_tSection);
        ASSERT_EQ(a.iSize(), 2);
    }
    // Asserted, because the check below would prove nothing if the file were still there to be
    // read.
    ASSERT_TRUE(std::filesystem::remove(N_Platform::sNativePath("HIS\\MISC\\ADL\\1000.ADL")));
    a.vAcquire();
    ASSERT_EQ(a.iSize(), 2) << "loaded again without its file";
    EXPECT_EQ(+a[1].m_aValue[0], 20u);
    EXPECT_EQ(+a[1].m_aValue[1], 6u);
    // Pairs with the vAcquire above, which was made by hand and not by a chart.
    a.vLetGo();
}

// At start the program names the stores the data root lacks.
TEST_F(Breadth, TheStartTraceNamesTheMissingStores) {
    const std::string sNew = "[Tek] breadth history missing: HIS\\MISC\\ADL\\4000.ADL: the breadth charts read "
                             "DATA\\ADL.DAT and DATA\\OTCADL.DAT";
    const std::string sAll = "[Tek] breadth stores missing: HIS\\MISC\\ADL\\1000.ADL, HIS\\MISC\\ADL\\4000.ADL, "
                             "DATA\\ADL.DAT, DATA\\OTCADL.DAT: the breadth charts of a market without its file read zeros";
    const std::string sJp = "[Tek] institutional store missing: JP\\<code>.JP: 法人買賣超 and 法人累計 read zeros";
    struct Case {
        const char* pszWhat;
        std::vector<std::string> vFiles;
        std::vector<std::string> vLines;
    };
    // With one history file short, the line names the older files read in its place; with both
    // pairs gone, one line names all four. The older pair is not missed while the newer one is
    // complete. TXF.5 is enough for the institutional folder, README.TXT is not.
    const Case cases[] = {
        {"every store", {"HIS/MISC/ADL/1000.ADL", "HIS/MISC/ADL/4000.ADL", "DATA/ADL.DAT", "DATA/OTCADL.DAT", "JP/1101.JP"}, {}},
        {"the newer pair only, in another case", {"his/misc/adl/1000.adl", "his/misc/adl/4000.adl", "jp/2330.jp"}, {}},
        {"a futures file of the institutional folder", {"HIS/MISC/ADL/1000.ADL", "HIS/MISC/ADL/4000.ADL", "JP/TXF.5"}, {}},
        {"one history file short", {"HIS/MISC/ADL/1000.ADL", "DATA/ADL.DAT", "DATA/OTCADL.DAT", "JP/1101.JP"}, {sNew}},
        {"none, the JP folder empty", {"JP/README.TXT"}, {sAll, sJp}},
        {"none", {}, {sAll, sJp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Both spellings are removed, since on a case-sensitive file system HIS and his are two
        // folders and one could survive into the next case.
        for (const char* psz : {"HIS", "his", "DATA", "JP", "jp"}) std::filesystem::remove_all(m_sRoot + "/" + psz);
        for (const std::string& f : c.vFiles) {
            const std::filesystem::path p = m_sRoot + "/" + f;
            std::filesystem::create_directories(p.parent_path());
            // The trace looks at names, so the content does not matter.
            std::ofstream(p) << "x";
        }
        // The capture starts after the files are in place and sees just this call. Lines with
        // other prefixes are dropped below, so that unrelated trace output cannot fail the
        // comparison.
        C_TraceCapture oTrace;
        vTraceMissingChartStores();
        std::vector<std::string> v;
        for (const std::string& s : oTrace.vLines())
            if (s.rfind("[Tek] breadth", 0) == 0 || s.rfind("[Tek] institutional", 0) == 0) v.push_back(s);
        EXPECT_EQ(v, c.vLines);
    }
}

// The charts over counts the test gives the newer array.
class BreadthCharts : public Breadth {
protected:
    // Each pair is rising and falling issues of one bar. vWeekdays has to come first: it fills the
    // days whose keys the records take, which puts record i on bar i. The empty 4000 file makes
    // the charts use the newer array.
    C_DAY_TEK_DOC& rCounts(const std::vector<std::pair<uint32_t, uint32_t>>& v) {
        const int d0 = iDay(2023, 1, 2);
        vWeekdays(d0, static_cast<int>(v.size()));
        std::vector<T_NEW_ADL_DATA> vRecords;
        for (size_t i = 0; i < v.size(); ++i)
            vRecords.push_back(tNew(static_cast<int>(m_oSource.m_vDays[i].m_Key), v[i].first, v[i].second));
        vWriteHis("1000", vRecords);
        vWriteHis("4000", {});
        return rDoc(oNamed("1000"));
    }
};

TEST_F(BreadthCharts, AdlAveragesAreSimpleAndTheLineContinuesFromItsLastValue) {
    // Counts whose line is 100 x the fixture's closes.
    std::vector<std::pair<uint32_t, uint32_t>> v;
    long lPrev = 0;
    // The rise or fall of each close goes to one side, with 500 on both so that neither count is
    // zero. A close going from 50.00 to 49.50 gives 500 rising and 550 falling, a net -50. The
    // first bar starts from 0, so the line begins at the full close.
    for (const T_GRID_REC& r : indicatortest::vFixtureBars()) {
        const long l = std::lround(r.fClose * 100);
        const long dl = l - lPrev;
        lPrev = l;
        v.push_back({static_cast<uint32_t>(500 + std::max(dl, 0L)), static_cast<uint32_t>(500 + std::max(-dl, 0L))});
    }
    C_DAY_TEK_DOC& d = rCounts(v);
    C_ADL c(&d, m_tSection);
    c.vCompute(0);
    ASSERT_EQ(c.pArgs()->iGetPeriod(0), -1);
    ASSERT_EQ(c.pArgs()->iGetPeriod(1), 13);
    ASSERT_EQ(c.pArgs()->iGetPeriod(2), 26);
    // An average scales with its input, so the stored averages of the closes times 100 are those
    // of the line.
    auto scaled = [](std::vector<double> o) {
        for (double& x : o) x *= 100;
        return o;
    };
    // The last argument is the first bar with a full window, the period less one: 12 for 13, 25
    // for 26.
    indicatortest::vExpectTwin(c.rSeries(1), scaled(indicatortest::tReadOracle("talib_sma_close_13").rFirst()), 12);
    indicatortest::vExpectTwin(c.rSeries(2), scaled(indicatortest::tReadOracle("talib_sma_close_26").rFirst()), 25);
    // A copy, because the next vCompute writes into the series itself.
    const std::vector<float> vLine = c.rSeries(0);
    c.vCompute(150);
    EXPECT_EQ(c.rSeries(0), vLine) << "the accumulator continues from bar 149";
    C_TREND t(&d, m_tSection);
    t.vCompute(0);
    ASSERT_EQ(t.pArgs()->iGetPeriod(1), 10);
    indicatortest::vExpectTwin(t.rSeries(1), scaled(indicatortest::tReadOracle("talib_sma_close_10").rFirst()), 9);
    // The averages of the earlier bars must survive a compute that starts at the end.
    t.vCompute(299);
    indicatortest::vExpectTwin(t.rSeries(1), scaled(indicatortest::tReadOracle("talib_sma_close_10").rFirst()), 9);
    // A compute from the last bar recomputes the averages from bar 0.
    t.pArgs()->vSetPeriod(1, 5);
    // The series still holds averages over 10 when this starts. Comparing from bar 4 on shows that
    // the new period reached the bars before 299 too.
    t.vCompute(299);
    indicatortest::vExpectTwin(t.rSeries(1), scaled(indicatortest::tReadOracle("talib_sma_close_5").rFirst()), 4);
    t.pArgs()->vSetChanged(false);
}

TEST_F(BreadthCharts, ObosWindowsAdrWithoutFallingIssuesAndRiseFallDailyCounts) {
    C_DAY_TEK_DOC& d = rCounts({{5, 1}, {6, 0}, {7, 3}, {8, 0}, {9, 0}, {10, 0}, {11, 2}});
    C_OBOS o(&d, m_tSection);
    o.pArgs()->vSetPeriod(0, 5);
    o.vCompute(0);
    // Bar 3 covers bars 0..3, bar 5 bars 1..5.
    EXPECT_FLOAT_EQ(o.rSeries(0)[3], 4 + 6 + 4 + 8);
    EXPECT_FLOAT_EQ(o.rSeries(0)[5], 6 + 4 + 8 + 9 + 10);
    C_ADR a(&d, m_tSection);
    a.pArgs()->vSetPeriod(0, 3);
    a.vCompute(0);
    // A window whose falls sum to zero gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(a.rSeries(0)[5], 0) << "no falling issues in bars 3..5";
    // The ratio is taken of the sums, (5 + 6 + 7) / (1 + 0 + 3), and not averaged over the days;
    // bar 1 alone would have no ratio.
    EXPECT_FLOAT_EQ(a.rSeries(0)[2], 18.0f / 4);
    C_RISEFALL r(&d, m_tSection);
    r.vCompute(0);
    EXPECT_EQ(r.rSeries(0), (std::vector<float>{5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(r.rSeries(1), (std::vector<float>{1, 0, 3, 0, 0, 0, 2}));
    // The third line is rises less falls of the same day: 5 - 1 = 4 at the first bar, 11 - 2 = 9
    // at the last.
    EXPECT_EQ(r.rSeries(2), (std::vector<float>{4, 6, 4, 8, 9, 10, 9}));
}

TEST_F(BreadthCharts, WithoutDataTheLinesAreFlatZero) {
    // No history or older file is written here, so the records stay zero, and ADR must cope with
    // windows without falls.
    vWeekdays(iDay(2024, 3, 4), 4);
    C_DAY_TEK_DOC& d = rDoc(oNamed("1000"));
    C_ADL c(&d, m_tSection);
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{0, 0, 0, 0}));
    C_ADR a(&d, m_tSection);
    a.vCompute(0);
    EXPECT_EQ(a.rSeries(0), (std::vector<float>{0, 0, 0, 0}));
}

// The caption column of ADL and 丙式勢: one row per line a font height apart
// (no extra eighth), labels right-aligned; ADL's values add its day change
// one row below the last.
TEST_F(BreadthCharts, CaptionRowsAreAFontHeightApartAndAdlAddsTheDayChange) {
    C_DAY_TEK_DOC& d = rCounts({{500, 300}, {400, 450}, {600, 200}, {350, 360}, {700, 100}});
    vMakeScreen("400x300");
    // The first row of the area holding the colour, -1 when none does.
    auto top = [&](int iColour) {
        for (int y = 0; y < 120; ++y)
            if (iCountArea(0, y, 200, y, iColour) > 0) return y;
        return -1;
    };
    // Counts colours 1 to 15 together, so it does not matter which colour a value is drawn in.
    auto anyInk = [&](int y1, int y2) {
        int n = 0;
        for (int c = 1; c < 16; ++c) n += iCountArea(0, y1, 200, y2, c);
        return n;
    };
    C_ADL adl(&d, m_tSection);
    C_TREND trend(&d, m_tSection);
    for (C_TEKCHART_ADL* p : std::vector<C_TEKCHART_ADL*>{&adl, &trend}) {
        SCOPED_TRACE(p->pszClassName());
        p->vCompute(0);
        // The font is 16 high and 8 wide; the row distances and the label width checked below
        // follow from it.
        p->vSetCharSize(16, 8);
        p->vCalcScale(200, 100);
        p->vRecalcRange(0, 5);
        const int n = p->pArgs()->iGetLineCount();
        ASSERT_GE(n, 2);
        // Ink of the chart or the captions drawn before would otherwise be counted again.
        vClearArea();
        p->vDrawCaptions(4, 0, 200);
        std::vector<int> vTops;
        for (int j = 0; j < n; ++j) vTops.push_back(top(p->pArgs()->iGetColour(j)));
        ASSERT_GE(vTops[0], 0);
        // An added eighth would make the distance 18.
        for (int j = 1; j < n; ++j) EXPECT_EQ(vTops[j] - vTops[j - 1], 16) << "row " << j;
        // The label has to fit in the last seven characters, 56 of the 200 pixels, so nothing of
        // its colour may lie further left.
        EXPECT_EQ(iCountArea(0, 0, 200 - 7 * 8, 16 * n, p->pArgs()->iGetColour(1)), 0) << "right-aligned";
        vClearArea();
        p->vDrawCaptions(4, 1, 200);
        EXPECT_GT(anyInk(0, 16 * n - 1), 0) << "the values";
        // The strip from 16 * n to 16 * n + 15 is the row right after the last line.
        if (p == &adl) EXPECT_GT(anyInk(16 * n, 16 * n + 15), 0) << "the day change below the last line";
        else EXPECT_EQ(anyInk(16 * n, 16 * n + 15), 0) << "丙式勢 has no change row";
    }
}

// ADR marks its grid line at 1.00; OBOS and 漲跌數 at 0.
TEST_F(BreadthCharts, TheReferenceGridLines) {
    // The counts put the reference inside the value range of both charts. ADR starts at 200/400 =
    // 0.5 and reaches 700/650, about 1.08, over two bars; OBOS starts at -200 and reaches 50.
    C_DAY_TEK_DOC& d = rCounts({{200, 400}, {500, 250}, {300, 300}, {450, 150}, {250, 500}, {600, 240}});
    vMakeScreen("400x300");
    C_ADR adr(&d, m_tSection);
    C_OBOS obos(&d, m_tSection);
    struct Case {
        C_TEKCHART* p;
        float fReference;
    };
    for (const Case& c : {Case{&adr, 1.0f}, Case{&obos, 0.0f}}) {
        SCOPED_TRACE(c.p->pszClassName());
        c.p->vCompute(0);
        c.p->vRecalcRange(0, 6);
        c.p->vCalcScale(kAreaW - 2, kAreaH - 2);
        vClearArea();
        c.p->vDrawValueAxis();
        // The row comes from the chart's own conversion, so it follows whatever scale was computed
        // above.
        const int y = c.p->iValueToYRounded(c.fReference);
        // More than 20 pixels asks for a line, which a stray mark in the row would not satisfy;
        // colour 8 must be absent from the same row.
        EXPECT_GT(iCountArea(0, y, kAreaW - 3, y, 7), 20) << "the reference line in colour 7";
        EXPECT_EQ(iCountArea(0, y, kAreaW - 3, y, 8), 0);
    }
}

}  // namespace
