// The per-bar data of the day document over history files written into a
// temporary data root: futures institutional investors and large traders,
// block trades (with today's bar on an injected clock), the market
// indexes' order statistics, and the week/month forms.
#include "chart/view/DayDoc.h"

#include "support/ChartViewFixture.h"
#include "support/FakeTekDoc.h"
#include "support/TempRootFolder.h"

#include "foundation/FolderUtil.h"
#include "history/HisKinds.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

int iDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }
// Noon of the day in seconds, the time the document gives a day bar: day 19786 (4 March 2024)
// gives 1709553600. The sum is done in 32-bit int, so it holds for days up to 18 January 2038.
int32_t lNoon(int iDayNumber) { return iDayNumber * 86400 + 43200; }

// Bars from the test's day records; the per-bar data from the files of
// the data root, as the program reads them.
class C_FileBackedSource : public chartview::C_DaySource {
public:
    // A reference to the program's shared file source, not owned here. The overrides below hand
    // their arguments on unchanged, so which file is opened and how it is parsed is decided by the
    // real source, while the bars stay under the test's control.
    I_DayHistorySource& r = rHistoryFileSource();
    bool bReadFuturesInst(const C_Commodity& o, std::vector<T_FuturesInstRecord>& v) override {
        return r.bReadFuturesInst(o, v);
    }
    bool bReadLargeTraders(const C_Commodity& o, std::vector<T_LargeTraderRecord>& v) override {
        return r.bReadLargeTraders(o, v);
    }
    bool bReadOrderStat(const std::string& s, std::vector<T_OrderStatRecord>& v) override {
        return r.bReadOrderStat(s, v);
    }
    bool bReadBlockVolume(const std::string& s, std::vector<T_BlockRecord>& v) override {
        return r.bReadBlockVolume(s, v);
    }
    // The flag passes straight through. The week tests give true, the same value they open the
    // week files with when writing them.
    bool bReadFuturesInstWM(const C_Commodity& o, bool b, std::vector<KIV::WMFutureJPRecord>& v) override {
        return r.bReadFuturesInstWM(o, b, v);
    }
    bool bReadLargeTradersWM(const C_Commodity& o, bool b, std::vector<KIV::WMFutureTOPJPRecord>& v) override {
        return r.bReadLargeTradersWM(o, b, v);
    }
    bool bReadBlockVolumeWM(const std::string& s, bool b, std::vector<KIV::WMBigVolRecord>& v) override {
        return r.bReadBlockVolumeWM(s, b, v);
    }
    bool bReadOrderStatWM(const std::string& s, bool b, std::vector<KIV::WMIndexRecord>& v) override {
        return r.bReadOrderStatWM(s, b, v);
    }
};

C_Commodity oCode(const char* pszCode) { return oTestStock(pszCode); }

template <class File, class Record>
void vWriteAll(File& f, const std::vector<Record>& v) {
    for (const Record& r : v) ASSERT_EQ(f.iWrite(r), 1);
}

// Fixture of the per-bar data tests. Documents take a plain pointer to m_s and build their bars
// while being constructed, so vBars must run before a document is made. The source is a fixture
// member and so outlives the documents local to a test body.
class DayDocData : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        // The clock is global and is replaced before a document exists. 1 January 2030 lies well
        // past the March 2024 bars, so no bar counts as today's until a test moves the time.
        N_Platform::vSetClock(&m_oClock);
        m_oClock.m_llUnix = static_cast<int64_t>(iDay(2030, 1, 1)) * 86400;
    }
    void TearDown() override {
        // The global clock pointer must be dropped here, since it points at a member that dies
        // with the fixture.
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Weekdays from Monday 4 March 2024.
    void vBars(int n) {
        // Bar k opens and closes at 10000 + 10k, with the high 20 above, the low 20 below and a
        // volume of 500 + k. Bar 3 therefore has a volume of 503, the number the block trade test
        // expects for today's bar.
        m_s.vAddWeekdays(iDay(2024, 3, 4), n, [](int d, size_t k) {
            const uint32_t p = 10000 + 10 * static_cast<uint32_t>(k);
            return chartview::C_DaySource::tDay(d, p, p, p + 20, p - 20, 500 + static_cast<uint32_t>(k));
        });
    }
    // Valid only after vBars has added more than k days; the index is not checked.
    int iBarDay(size_t k) const { return m_s.m_vDays[k].m_Key; }
    // Institutional records of the first three bars: r1..r6 = (bar+1) x (1..6).
    void vWriteFuturesInst(const C_Commodity& o) {
        KIV::JPFutureHisFile f(false);
        // An ASSERT returns from the function it stands in, which must be void. A failure here
        // ends this helper alone and the calling test goes on.
        ASSERT_TRUE(f.bOpen(o.rLocator().tKey.abyKey));
        for (size_t k = 0; k < 3; ++k) {
            I_DayHistorySource::T_FuturesInstRecord r;
            // These files key a record by a 16-bit day number. The days of 2024 are near 19800,
            // and the type reaches its limit of 32767 in 2059.
            r.m_Key = static_cast<int16_t>(iBarDay(k));
            // Bar 1 gets 2, 4, 6, 8, 10, 12. The six values differ within a record, so a swapped
            // field shows up in the expectations.
            for (int i = 0; i < 6; ++i) r.m_aValue[i] = static_cast<int32_t>((k + 1) * (i + 1));
            ASSERT_EQ(f.iWrite(r), 1);
        }
    }
    void vWriteLargeTraders(const C_Commodity& o) {
        KIV::JPTOPisFile f(false);
        const auto& key = o.rLocator().tKey.abyKey;
        // The first key byte decides how the file is opened: 0xFF goes through bOpen, other values
        // through bOpenContract. The record has to land where the source later looks, or fields 15
        // to 20 would read as 0.
        ASSERT_TRUE(key[0] == 0xFF ? f.bOpen(key) : f.bOpenContract(key));
        I_DayHistorySource::T_LargeTraderRecord r;
        r.m_Key = static_cast<int16_t>(iBarDay(1));
        // Fields 15 and 16 are differences, 900 - 300 = 600 and 700 - 1000 = -300; fields 17 to 20
        // repeat the first four values. The fifth value, 5, must appear in none of them.
        const int32_t a[5] = {900, 300, 700, 1000, 5};
        for (int i = 0; i < 5; ++i) r.m_aValue[i] = a[i];
        ASSERT_EQ(f.iWrite(r), 1);
    }

    N_Platform::C_ManualClock m_oClock;
    C_FileBackedSource m_s;
};

TEST_F(DayDocData, TheIndexFuturesCodesChooseInstitutionalAndLargeTraderData) {
    struct T_Case {
        const char* pszCode;
        bool bFutures;
        bool bInst, bLarge;
    };
    // 7000A and 7010A have both kinds of data, 7003A the institutional kind alone and 7004A
    // neither. The last case repeats 7000A with the futures flag off, showing that the code by
    // itself is not enough.
    for (const T_Case& c : {T_Case{"7000A", true, true, true}, T_Case{"7003A", true, true, false},
                            T_Case{"7010A", true, true, true}, T_Case{"7004A", true, false, false},
                            T_Case{"7000A", false, false, false}}) {
        SCOPED_TRACE(std::string(c.pszCode) + (c.bFutures ? " futures" : " not futures"));
        // The source lives through the whole loop and vBars appends, so without this the second
        // case would start with ten days.
        m_s.m_vDays.clear();
        vBars(5);
        const C_Commodity o = oCode(c.pszCode);
        vWriteFuturesInst(o);
        vWriteLargeTraders(o);
        C_DAY_DOC_MILD d(o, 0, 1, &m_s);
        // The flag is set after construction but before the questions and the loads below, which
        // read it when they are called.
        d.m_tFlags.bTfeFutures = c.bFutures;
        EXPECT_EQ(d.bHasFuturesInst(), c.bInst);
        EXPECT_EQ(d.bHasLargeTraders(), c.bLarge);
        // Both loaders are called even where the document says it has no such data. Files exist in
        // those cases too, so the zeros expected below show that the loaders themselves refuse.
        d.vLoadFuturesInst();
        d.vLoadLargeTraders();
        const T_GRID_REC& b = d.m_vRecords[1];  // second bar: r = 2 x (1..6)
        const float afInst[6] = {2, 6, 4, 8, 12, 10};  // 9 = r1, 10 = r3, 11 = r2, 12 = r4, 13 = r6, 14 = r5
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(b.fField(9 + i), c.bInst ? afInst[i] : 0) << "field " << 9 + i;
        const float afLarge[6] = {600, -300, 900, 300, 700, 1000};
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(b.fField(15 + i), c.bLarge ? afLarge[i] : 0) << "field " << 15 + i;
        // Bars without a record keep 0.
        EXPECT_FLOAT_EQ(d.m_vRecords[3].fField(9), 0);
        // The large trader file holds a record for bar 1 only, and the institutional file stops at
        // bar 2, which is why bars 0 and 3 are the ones looked at.
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fField(15), 0);
    }
}

// An option series reads the day file of its strike and call/put letter in
// its contract's folder (the other letter's file beside it is not its own).
TEST_F(DayDocData, AnOptionSeriesReadsTheDayFileOfItsStrikeAndLetter) {
    T_StockInfoKeys k;
    k.abyKey[0] = 0x61;  // month code
    k.abyKey[1] = 0x40;  // product
    k.abyKey[3] = 0x94;  // route
    const uint32_t dwStrike = 22850;
    // The strike fills key bytes 4 to 7 in the machine's own byte order. Copying the bytes avoids
    // writing a 32-bit value through a byte array that may not be aligned for it.
    std::memcpy(&k.abyKey[4], &dwStrike, 4);
    k.abyKey[8] = 'C';
    const C_Commodity o(k);
    ASSERT_TRUE(o.bIsOption());
    const struct {
        char cLetter;
        // The two letters get closes far apart, so reading the put's file in place of the call's
        // would show at once.
        uint32_t uClose;
    } kFiles[] = {{'C', 4401}, {'P', 1234}};
    // The folders are made by hand because the files below are opened by path and not by key.
    ASSERT_TRUE(bMakeDirectoryTree("HIS\\DAY\\Option\\94\\0040\\61\\"));
    for (const auto& f : kFiles) {
        KIV::TFEHisFile h(false);
        // Written where the test server's history writes them.
        const std::string sPath = std::string("HIS\\DAY\\Option\\94\\0040\\61\\22850") + f.cLetter;
        ASSERT_TRUE(h.C_HisFileCore::bOpen(sPath.c_str(), false)) << sPath;
        for (uint32_t i = 0; i < 3; ++i)
            ASSERT_EQ(h.iWrite(chartview::C_DaySource::tDay(iDay(2024, 3, 4) + int(i), f.uClose + i, f.uClose,
                                                            f.uClose + 9, f.uClose - 9, 70 + i)),
                      1);
    }
    // The bars themselves are under test here, so the document reads from the file source directly
    // and m_s stays out of it.
    C_DAY_DOC_MILD d(o, 0, 1, &rHistoryFileSource());
    ASSERT_EQ(d.iGetRecordCount(), 3);
    // Prices are stored divided by ten to the power of the decimals. Multiplying back lets the
    // test compare with the raw file numbers whatever decimals the name has.
    const float D = std::pow(10.0f, static_cast<float>(d.m_iDecimals));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.m_vRecords[size_t(i)].lTime, lNoon(iDay(2024, 3, 4) + i));
        EXPECT_FLOAT_EQ(d.m_vRecords[size_t(i)].fClose * D, 4401.0f + float(i));
        EXPECT_FLOAT_EQ(d.m_vRecords[size_t(i)].fVolume, 70.0f + float(i));
    }
}

TEST_F(DayDocData, MissingFilesLeaveTheFieldsZero) {
    vBars(3);
    C_DAY_DOC_MILD d(oCode("7000A"), 0, 1, &m_s);
    // With this flag and the block volume flag on, the loaders get past their own conditions and
    // really meet the missing files.
    d.m_tFlags.bTfeFutures = true;
    d.m_bHasBlockVolume = 1;
    d.vLoadFuturesInst();
    d.vLoadLargeTraders();
    d.vLoadBlockVolume();
    // Fields 7 to 20 belong to the three loads above. Fields 21 to 32 are filled by
    // vLoadLongShortPower, which is not called here, so for them the loop checks that nothing
    // spills over.
    for (const T_GRID_REC& b : d.m_vRecords)
        for (int i = 7; i <= 32; ++i) EXPECT_FLOAT_EQ(b.fField(i), 0) << "field " << i;
}

TEST_F(DayDocData, BlockTradesFillFieldsSevenAndEight) {
    vBars(4);
    const C_Commodity o = oCode("2330");
    {
        // The writer sits in an inner block, so it is destroyed before a document opens the same
        // file.
        KIV::BigVolDayHisFile f(false);
        ASSERT_TRUE(f.bOpen(o.sGetCode().c_str()));
        struct T_Row {
            size_t uBar;
            float b1, b2;
        };
        // The second value loses its fraction before it is divided by 100: 12345.67 becomes 12345
        // and then 123.45, and 99.99 becomes 0.99 instead of 1. The negative value of bar 1 must
        // come out as 0. Bar 3 gets no record on purpose.
        for (const T_Row& t : {T_Row{0, 800, 12345.67f}, T_Row{1, 900, -5}, T_Row{2, 1000, 99.99f}}) {
            I_DayHistorySource::T_BlockRecord r;
            r.m_Key = static_cast<int16_t>(iBarDay(t.uBar));
            r.m_aValue[0] = t.b1;
            r.m_aValue[1] = t.b2;
            ASSERT_EQ(f.iWrite(r), 1);
        }
        // A day without a bar is skipped.
        I_DayHistorySource::T_BlockRecord r;
        // A Saturday, past the four bars of 4 to 7 March. If the record were put on the last bar,
        // its field 7 would show 1 in place of 0.
        r.m_Key = static_cast<int16_t>(iDay(2024, 3, 9));
        r.m_aValue[0] = 1;
        ASSERT_EQ(f.iWrite(r), 1);
    }
    struct T_Case {
        const char* pszWhen;
        int64_t llNow;
        float f7Last, f8Last;  // the last bar (no record in the file)
    };
    const int32_t lLast = lNoon(iBarDay(3));
    // The last bar's own day runs from 43200 seconds before its noon up to, but not including,
    // 43200 after it. Within that span a bar without a record shows its volume, 503, and a
    // hundredth of it, 5.03. One second before the span, or at its end, both fields stay 0.
    for (const T_Case& c : {T_Case{"long after", lLast + 30 * 86400, 0, 0},
                            T_Case{"today", lLast + 3600, 503, 5.03f},
                            T_Case{"the day's first second", lLast - 43200, 503, 5.03f},
                            T_Case{"the next day", lLast + 43200, 0, 0},
                            T_Case{"before the bar's day", lLast - 43201, 0, 0}}) {
        SCOPED_TRACE(c.pszWhen);
        m_oClock.m_llUnix = c.llNow;
        C_DAY_DOC_MILD d(o, 0, 1, &m_s);
        d.m_bHasBlockVolume = 1;
        d.vLoadBlockVolume();
        ASSERT_EQ(d.iGetRecordCount(), 4);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolumeBlock, 800);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolume2Block, 123.45f);
        EXPECT_FLOAT_EQ(d.m_vRecords[1].fVolume2Block, 0) << "a negative value gives 0";
        EXPECT_FLOAT_EQ(d.m_vRecords[2].fVolume2Block, 0.99f) << "rounded down first";
        EXPECT_FLOAT_EQ(d.m_vRecords[3].fVolumeBlock, c.f7Last);
        EXPECT_FLOAT_EQ(d.m_vRecords[3].fVolume2Block, c.f8Last);
    }
}

TEST_F(DayDocData, TheOrderStatisticsFillFields21To32) {
    vBars(3);
    const C_Commodity o = oCode("M_010300");
    {
        KIV::IndexDayHisFile f(false);
        ASSERT_TRUE(f.bOpenIndex(o.sGetCode().c_str()));
        I_DayHistorySource::T_OrderStatRecord r;
        r.m_Key = iBarDay(2);
        for (int i = 0; i < 26; ++i) r.m_aValue[i] = static_cast<uint32_t>(100 + i + 1);  // r(i+1) = 101 + i
        ASSERT_EQ(f.iWrite(r), 1);
    }
    // Value n of the record is 100 + n, so the numbers tell the source: fields 21 to 28 take
    // values 11 to 18, and fields 29 to 32 take values 5, 7, 8 and 10.
    const float af[12] = {111, 112, 113, 114, 115, 116, 117, 118, 105, 107, 108, 110};
    struct T_Case {
        bool bIndex;
        int iBar;
        bool bFilled;
    };
    // The three cases are the bar with the record, a bar without one, and the bar with the record
    // while the document is not marked as a market index. The last one must stay 0 although the
    // file is there.
    for (const T_Case& c : {T_Case{true, 2, true}, T_Case{true, 1, false}, T_Case{false, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.iBar) + (c.bIndex ? " index" : " stock"));
        C_DAY_DOC_MILD d(o, 0, 1, &m_s);
        d.m_bMarketIndex = c.bIndex;
        d.vLoadLongShortPower();
        for (int i = 0; i < 12; ++i)
            EXPECT_FLOAT_EQ(d.m_vRecords[static_cast<size_t>(c.iBar)].fField(21 + i), c.bFilled ? af[i] : 0)
                << "field " << 21 + i;
    }
    // The week file holds floats, copied as they are.
    {
        KIV::WMIndexHisFile f(false);
        ASSERT_TRUE(f.bOpenIndex(o.sGetCode().c_str(), true));
        KIV::WMIndexRecord r;
        r.m_Key = r.m_sFirstDay = static_cast<int16_t>(iDay(2024, 3, 4));
        r.m_sEndDay = static_cast<int16_t>(iDay(2024, 3, 7));  // the day after the week's last bar
        // The added half is exact in a float and would be lost if the week values passed through
        // an integer: field 21 must be 111.5, not 111.
        for (int i = 0; i < 26; ++i) r.m_aValue[i] = 100.5f + static_cast<float>(i + 1);
        ASSERT_EQ(f.iWrite(r), 1);
    }
    // Kind 5 folds the source's days into weeks, so the three days give a single bar.
    C_DAY_DOC_MILD w(o, 5, 1, &m_s);
    ASSERT_EQ(w.iGetRecordCount(), 1);
    w.m_bMarketIndex = true;
    w.vLoadLongShortPowerWM(1);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(w.m_vRecords[0].fField(21 + i), af[i] + 0.5f) << "field " << 21 + i;
}

TEST_F(DayDocData, TwoWeekFuturesBarsSumFieldsNineToElevenAndKeepTheLaterTwelveToFourteen) {
    vBars(20);  // four weeks
    const C_Commodity o = oCode("7000A");
    {
        KIV::WMFutureHisJPFile f(false);
        ASSERT_TRUE(f.bOpen(nullptr, o.rLocator().tKey.abyKey, true));
        for (int w = 0; w < 4; ++w) {
            KIV::WMFutureJPRecord r;
            const int iFirst = iDay(2024, 3, 4) + 7 * w;
            r.m_Key = static_cast<int16_t>(iFirst);
            r.m_sFirstDay = static_cast<int16_t>(iFirst);
            r.m_sEndDay = static_cast<int16_t>(iFirst + 5);  // the day after Friday
            // Week w holds 10(w + 1) + 1 to 10(w + 1) + 6, that is 11 to 16 for the first and 41
            // to 46 for the fourth. The tens name the week and the units the value.
            for (int i = 0; i < 6; ++i) r.m_aValue[i] = (w + 1) * 10 + i + 1;
            ASSERT_EQ(f.iWrite(r), 1);
        }
        // A week past the last bar ends the reading.
        KIV::WMFutureJPRecord r;
        r.m_Key = r.m_sFirstDay = static_cast<int16_t>(iDay(2024, 4, 1));
        r.m_sEndDay = static_cast<int16_t>(iDay(2024, 4, 6));
        // Large enough to stand out: added to the last bar, it would turn field 9 from 72 into
        // 100072.
        r.m_aValue[0] = 100000;
        ASSERT_EQ(f.iWrite(r), 1);
    }
    // Reading the file back first separates a fault in the file or the source from one in the
    // folding. The week past the last bar is still among the five records, so it is the document
    // that has to leave it out.
    std::vector<KIV::WMFutureJPRecord> vRead;
    ASSERT_TRUE(m_s.bReadFuturesInstWM(o, true, vRead));
    ASSERT_EQ(vRead.size(), 5u);
    C_DAY_DOC_MILD d(o, 5, 2, &m_s);  // weeks built from days, two a bar
    ASSERT_EQ(d.iGetRecordCount(), 2);
    d.m_tFlags.bTfeFutures = true;
    // The 2 agrees with the two weeks a bar the document was built with.
    d.vLoadFuturesInstWM(2, 1);
    // Bar 0 = weeks 1 and 2 (r = 11..16 and 21..26), bar 1 = weeks 3 and 4.
    struct T_Expect {
        int iBar;
        float f9, f10, f11, f12, f13, f14;
    };
    // For bar 0, field 9 is 11 + 21 = 32, while field 12 is 24, the fourth value of week 2 alone.
    // Fields 10 and 11 take values 3 and 2, and fields 13 and 14 take values 6 and 5, so neither
    // pair is in file order.
    for (const T_Expect& e : {T_Expect{0, 11 + 21, 13 + 23, 12 + 22, 24, 26, 25},
                              T_Expect{1, 31 + 41, 33 + 43, 32 + 42, 44, 46, 45}}) {
        SCOPED_TRACE(e.iBar);
        const T_GRID_REC& b = d.m_vRecords[static_cast<size_t>(e.iBar)];
        EXPECT_FLOAT_EQ(b.fField(9), e.f9);
        EXPECT_FLOAT_EQ(b.fField(10), e.f10);
        EXPECT_FLOAT_EQ(b.fField(11), e.f11);
        EXPECT_FLOAT_EQ(b.fField(12), e.f12);
        EXPECT_FLOAT_EQ(b.fField(13), e.f13);
        EXPECT_FLOAT_EQ(b.fField(14), e.f14);
    }
}

TEST_F(DayDocData, WeekBlockTradesMatchTheirWeek) {
    vBars(10);
    const C_Commodity o = oCode("2330");
    {
        KIV::WMBigVolHisFile f(false);
        ASSERT_TRUE(f.bOpen(o.sGetCode().c_str(), true));
        for (int w = 0; w < 2; ++w) {
            KIV::WMBigVolRecord r;
            const int iFirst = iDay(2024, 3, 4) + 7 * w;
            r.m_Key = r.m_sFirstDay = static_cast<int16_t>(iFirst);
            r.m_sEndDay = static_cast<int16_t>(iFirst + 5);
            r.m_aValue[0] = 1000.0f * (w + 1);
            // The second week gives 24691.34, cut to 24691 and divided to 246.91, the same
            // rounding down as in the day form.
            r.m_aValue[1] = 12345.67f * (w + 1);
            ASSERT_EQ(f.iWrite(r), 1);
        }
    }
    C_DAY_DOC_MILD d(o, 5, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 2);
    d.m_bHasBlockVolume = 1;
    d.vLoadBlockVolumeWM(1);
    EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolumeBlock, 1000);
    EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolume2Block, 123.45f);
    EXPECT_FLOAT_EQ(d.m_vRecords[1].fVolumeBlock, 2000);
    EXPECT_FLOAT_EQ(d.m_vRecords[1].fVolume2Block, 246.91f);
}

}  // namespace

#include "support/IniKeeperFixture.h"
#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

namespace {

// A contract of the new-style tables, whose day bars come from the futures
// day file the source gives.
class C_FuturesSource : public chartview::C_DaySource {
public:
    // Answers with the same records for whatever commodity is asked, replacing the contents of v,
    // and reports success even when the list is empty.
    bool bReadFuturesDays(const C_Commodity&, std::vector<T_DayRecord>& v) override {
        v = m_vFutures;
        return true;
    }
    std::vector<T_DayRecord> m_vFutures;
};

class FuturesDayFile : public C_IniKeeperFixture {
protected:
    // Bytes 0, 1 and 3 set here return in the push test as the identifier 0x61, 1, 0, 0x94.
    static C_Commodity oContract() {
        T_StockInfoKeys k;
        k.abyKey[0] = 0x61;  // month code
        k.abyKey[1] = 1;     // contract
        k.abyKey[3] = 0x94;  // route
        return C_Commodity(k);
    }
    // Call this before constructing the document, because the bars are already loaded when the
    // constructor returns.
    void vSetting(const char* pszValue) {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str());
        C_IniSection oDay(oTek, "日  線");
        ASSERT_TRUE(bIniSetValue(C_IniKey(oDay, "顯示結算價"), pszValue));
    }
};

TEST_F(FuturesDayFile, TheSettlementSettingMakesTheSettlementTheClose) {
    ASSERT_TRUE(oContract().bIsDynamicLocator());
    struct T_Case {
        const char* pszWhat;
        const char* pszSetting;
        uint32_t uSettlement;
        int iKind;
        float fClose, fHigh, fLow;
    };
    // A settlement of 105 becomes the close and pulls the high up from 104; one of 99 pulls the
    // low down from 100, so the close stays within the bar's range. A settlement of 0 counts as
    // none, and a document of kind 5 keeps the traded close of 103.
    for (const T_Case& c : {T_Case{"on", "1", 105, 0, 105, 105, 100}, T_Case{"off", "0", 105, 0, 103, 104, 100},
                            T_Case{"on, settlement below the low", "1", 99, 0, 99, 104, 99},
                            T_Case{"on, no settlement", "1", 0, 0, 103, 104, 100},
                            T_Case{"on, a week document", "1", 105, 5, 103, 104, 100}}) {
        SCOPED_TRACE(c.pszWhat);
        vSetting(c.pszSetting);
        C_FuturesSource s;
        I_DayHistorySource::T_DayRecord r = chartview::C_DaySource::tDay(iDay(2024, 3, 5), 103, 101, 104, 100, 900);
        // Value 6 is the one that arrives as open interest, and value 7 is the settlement.
        r.m_aValue[6] = 55;
        r.m_aValue[7] = c.uSettlement;
        s.m_vFutures = {r};
        C_DAY_DOC_MILD d(oContract(), c.iKind, 1, &s);
        ASSERT_EQ(d.iGetRecordCount(), 1);
        EXPECT_TRUE(s.m_vCodes.empty()) << "no stock day file";
        const T_GRID_REC& b = d.m_vRecords[0];
        const float D = std::pow(10.0f, static_cast<float>(d.m_iDecimals));
        EXPECT_FLOAT_EQ(b.fClose * D, c.fClose);
        EXPECT_FLOAT_EQ(b.fHigh * D, c.fHigh);
        EXPECT_FLOAT_EQ(b.fLow * D, c.fLow);
        EXPECT_FLOAT_EQ(b.fOpen * D, 101);
        EXPECT_FLOAT_EQ(b.fVolume, 900);
        EXPECT_FLOAT_EQ(b.fOpenInterest, 55);
        EXPECT_FLOAT_EQ(b.fVolume2, 0);
    }
}

}  // namespace

#include "feed/TSEventBuffer.h"
#include "shell/SystemConfig.h"

namespace {

// A new-style commodity's day document registers it for real-time push in
// the quote server's event buffer under its key's first four bytes and
// removes it when it goes; a stock, or a LAN installation, registers nothing.
TEST_F(FuturesDayFile, ANewStyleCommodityIsRegisteredForPushUntilTheDocumentGoes) {
    ASSERT_TRUE(bCreateTSEventBuffer());
    const bool bSavedLan = g_tLan.bNetware;
    // The destructor puts the LAN flag back and frees the event buffer on every way out, including
    // a failed ASSERT. The documents live in an inner block of the loop, so they are gone before
    // the buffer is.
    struct T_Restore {
        bool bLan;
        ~T_Restore() {
            g_tLan.bNetware = bLan;
            vFreeTSEventBuffer();
        }
    } tRestore{bSavedLan};
    T_StockInfoKeys kStock;
    // The number 2330 is 0x091A, stored low byte first, hence the identifier 0x1A, 0x09, 0, 0 in
    // the stock's case.
    vSetCommodityKey(kStock, 0, 2330);
    struct T_Case {
        const char* pszWhat;
        C_Commodity oCommodity;
        bool bLan;
        C_TSEventBuffer::T_Key aPushId;
        bool bRegistered;
    } const aCases[] = {
        {"a contract", oContract(), false, {0x61, 1, 0, 0x94}, true},
        {"a contract on a LAN installation", oContract(), true, {0x61, 1, 0, 0x94}, false},
        {"a stock", C_Commodity(kStock), false, {0x1A, 0x09, 0, 0}, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Set before the document is built, since registration happens during construction.
        g_tLan.bNetware = c.bLan;
        C_FuturesSource s;
        s.m_vFutures = {chartview::C_DaySource::tDay(iDay(2024, 3, 5), 103, 101, 104, 100, 900)};
        C_TSEventBuffer* pBuffer = pTSEventBuffer();
        // The buffer is shared by all the cases and the first leaves a removal waiting, so the
        // checks compare with the state before the document and not with zero.
        const size_t uDelayed = pBuffer->uDelayed();
        // A removal not yet carried out still holds its element.
        const int32_t iBefore = pBuffer->iCount(c.aPushId);
        {
            // The inner block ends the document's life at a known point, so that the queue can be
            // looked at right after its destructor has run.
            C_DAY_DOC_MILD d(c.oCommodity, 0, 1, &s);
            EXPECT_EQ(d.m_oEventPush.bRegistered(), c.bRegistered);
            EXPECT_EQ(pBuffer->iCount(c.aPushId), iBefore + (c.bRegistered ? 1 : 0));
        }
        // The last user's removal waits its second in the buffer's queue.
        EXPECT_EQ(pBuffer->uDelayed(), uDelayed + (c.bRegistered ? 1 : 0));
    }
}

}  // namespace
