// The history reader over history files written by the history classes in
// a fresh data root: fields per reader, periods, identifiers, the cache,
// ex-rights prices, has-today and the reference.
#include "formula/data/TarnClass.h"

#include "formula/data/FormulaStockKey.h"
#include "formula/data/RawDataInterface.h"
#include "formula/data/SupplementaryReaders.h"
#include "history/HisKinds.h"

#include "RealTimeFakes.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// Packs a futures key in the byte order month, index low byte, index high byte, route.
// tTarnFutureKey(3, 1, 0x0A) gives 03 01 00 0A, which the tests pair with the text R0A000103 and
// the folder future/0A/0001 holding file 03.
T_StockInfoKeys tTarnFutureKey(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wIndex);
    k.abyKey[2] = static_cast<uint8_t>(wIndex >> 8);
    k.abyKey[3] = byRoute;
    return k;
}

// Key table backed by one map. A test makes a further stock text resolvable by adding it to
// m_mCodes, and C_TarnFakeSources consults the same map when it decides whether a commodity is
// valid.
class C_TarnFakeKeys : public I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override { return m_mCodes.count(psz) != 0; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>& m) override { m["DJI"] = T_NameID{1, "DJI"}; }
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    // On an unknown text it returns false and leaves both outputs as they were; on a hit it fills
    // the code and the key together.
    bool bResolveCode(const char* psz, std::string& s, T_StockInfoKeys& k) override {
        const auto it = m_mCodes.find(psz);
        if (it == m_mCodes.end()) return false;
        s = it->first;
        k = it->second;
        return true;
    }
    static T_StockInfoKeys tCode(uint16_t w) {
        T_StockInfoKeys k;
        k.vSetWord(0, w);
        return k;
    }
    // "2330.x" has its own key, 2331, so a text with a dot resolves without borrowing the entry of
    // 2330.
    std::map<std::string, T_StockInfoKeys> m_mCodes{{"2330", tCode(2330)}, {"1001", tCode(1001)},
                                                    {"7005", tCode(7005)}, {"2330.x", tCode(2331)}};
};

// Answers the reader's questions from plain members, so a test steers a load by setting the trade
// day, the volume switch or a commodity before it calls iLoadSeries.
class C_TarnFakeSources : public I_TarnSources {
public:
    T_TarnCommodity tCommodity(const char* psz) override {
        ++m_iLookups;
        const auto it = m_mCommodities.find(psz);
        // An entry set by the test wins. Otherwise a default commodity comes back, valid exactly
        // when the key table knows the text. Stock texts therefore need no entry here, while the
        // futures and index texts of the tests must be put into m_mCommodities.
        if (it != m_mCommodities.end()) return it->second;
        T_TarnCommodity c;
        c.bValid = m_keys.m_mCodes.count(psz) != 0;
        return c;
    }
    int iTradeDay() override { return m_iTradeDay; }
    int iIntlShowsVolume(const char*) override { return m_iShowsVolume; }
    I_StockKeySources* pKeySources() override { return &m_keys; }
    I_TopJPSource* pTopJP() override { return nullptr; }

    C_TarnFakeKeys m_keys;
    std::map<std::string, T_TarnCommodity> m_mCommodities;
    // Day numbers count from 1970-01-01, so 20000 is Friday 2024-10-04 and matches the last bar of
    // vSixDays.
    int m_iTradeDay = 20000;
    int m_iShowsVolume = 1;
    int m_iLookups = 0;
};

// Builds a request with empty times and values. The field travels both as a name and as a numeric
// code, and the caller must pass a matching pair such as "C" with 1 or "V" with 5.
T_RawSeries tTarnSeries(const char* pszId, int iPeriod, const char* pszField, int iCode, uint16_t wMultiplier = 1) {
    T_RawSeries r;
    r.vSetStockID(pszId);
    r.vSetFieldName(pszField);
    r.tHead.wPeriodKind = static_cast<uint16_t>(iPeriod);
    r.tHead.wFieldCode = static_cast<uint16_t>(iCode);
    r.vSetMultiplier(wMultiplier);
    return r;
}

// Note the argument order: close first, then open, high, low and volume, as the record stores
// them. Stock prices are in hundredths, so 10050 reads back as 100.5.
KIV::DayRecord46 tTarnDay(int iDay, uint32_t c, uint32_t o, uint32_t h, uint32_t l, uint32_t v) {
    KIV::DayRecord46 r;
    r.m_Key = static_cast<int16_t>(iDay);
    // The slots after the volume hold fixed values that can be told apart: 7 comes back as TICKNO,
    // 123456 as TOTALTRADEMONEY and 999 as HOTPRICE 9.99.
    const uint32_t a[11] = {c, o, h, l, v, 7, 123456, 999, 0, 0, 0};
    std::memcpy(r.m_aValue, a, sizeof a);
    return r;
}

// GoogleTest builds a new fixture object for each test, so changes to m_sources, such as another
// trade day or an added commodity, do not carry over to the next test.
class TarnClassTest : public C_TempDataRoot {
protected:
    template <class File>
    static void vWriteAll(File& f, const std::vector<typename File::RecordType>& v) {
        // A failed ASSERT leaves just this helper, not the calling test: the failure is recorded,
        // the close below is skipped and the caller goes on.
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
        // The file is closed for the caller, so f must be opened again before any further use.
        f.vClose();
    }
    void vWriteDays(const char* pszId, const std::vector<KIV::DayRecord46>& v) {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszId));
        vWriteAll(f, v);
    }
    // Days 19995..20000, Sunday to Friday.
    std::vector<KIV::DayRecord46> vSixDays() {
        // Bar i has close 100+i, open 99+i, high 101+i, low 98+i and volume 1000+i. Day 19997 (i =
        // 2) thus has 102, 101, 103, 100 and 1002, and the expected numbers in the tests below
        // follow from this.
        std::vector<KIV::DayRecord46> v;
        for (int i = 0; i < 6; ++i)
            v.push_back(tTarnDay(19995 + i, 10000 + 100 * i, 9900 + 100 * i, 10100 + 100 * i, 9800 + 100 * i, 1000 + i));
        return v;
    }
    C_TarnFakeSources m_sources;
};

TEST_F(TarnClassTest, StockDayFieldsTimesHasTodayAndReference) {
    vWriteDays("2330", vSixDays());
    struct TarnCase {
        const char* pszField;
        int iCode;
        double dFirst, dLast;
    };
    // Each row gives the value at day 19995 and at day 20000. Dates are in minutes: 19995 * 1440 =
    // 28792800. A day bar has time 0, so DATETIME equals DATE. DIV_C equals the plain close, as no
    // dividend file is written in this test.
    const TarnCase cases[] = {
        {"C", 1, 100, 105}, {"O", 2, 99, 104}, {"H", 3, 101, 106}, {"L", 4, 98, 103},
        {"V", 5, 1000, 1005}, {"EXPEXT_VOL", 10, 1000, 1005}, {"TICKNO", 11, 7, 7},
        {"TOTALTRADEMONEY", 12, 123456, 123456}, {"HOTPRICE", 13, 9.99, 9.99}, {"TFE_IO", 14, 0, 0},
        {"DATE", 202, 19995.0 * 1440, 20000.0 * 1440}, {"TIME", 203, 0, 0}, {"DATETIME", 204, 19995.0 * 1440, 20000.0 * 1440},
        {"DIV_C", 6, 100, 105}, {"OI_VOLUME", 42, 0, 0},
    };
    for (const TarnCase& c : cases) {
        SCOPED_TRACE(c.pszField);
        C_TarnClass reader(&m_sources);
        T_RawSeries r = tTarnSeries("2330", PERIOD_DAY, c.pszField, c.iCode);
        ASSERT_EQ(6, reader.iLoadSeries(r));
        EXPECT_EQ(19995, r.vTimes.front());
        EXPECT_EQ(20000, r.vTimes.back());
        EXPECT_DOUBLE_EQ(c.dFirst, r.vValues.front());
        EXPECT_DOUBLE_EQ(c.dLast, r.vValues.back());
        // The last bar lies on the trade day: the reference is the bar before.
        EXPECT_EQ(1, r.tHead.byHasToday);
        // The reference is a close whatever field was asked for: the V and DATE rows also expect
        // 104, the close of day 19999.
        EXPECT_DOUBLE_EQ(104, r.tHead.dReference);
        EXPECT_EQ(19999, r.tHead.iReferenceKey);
    }
    // With the trade day moved one past the last bar, day 20000 becomes history: has-today drops
    // to 0 and the reference moves on to that bar's own close, 105.
    m_sources.m_iTradeDay = 20001;
    C_TarnClass reader(&m_sources);
    T_RawSeries r = tTarnSeries("2330", PERIOD_DAY, "C", 1);
    ASSERT_EQ(6, reader.iLoadSeries(r));
    EXPECT_EQ(0, r.tHead.byHasToday);
    EXPECT_DOUBLE_EQ(105, r.tHead.dReference);
    EXPECT_EQ(20000, r.tHead.iReferenceKey);
    // Every bar on the trade day or later: no reference at all.
    m_sources.m_iTradeDay = 19995;
    vWriteDays("1001", {tTarnDay(19995, 500, 500, 500, 500, 1)});
    C_TarnClass one(&m_sources);
    T_RawSeries s = tTarnSeries("1001", PERIOD_DAY, "C", 1);
    ASSERT_EQ(1, one.iLoadSeries(s));
    EXPECT_EQ(1, s.tHead.byHasToday);
    EXPECT_DOUBLE_EQ(0, s.tHead.dReference);
    EXPECT_EQ(0, s.tHead.iReferenceKey);
}

// The raw-data interface over the history files: multipliers join bars
// from the oldest (open first, high max, low min, volume summed, close
// last, each group at its last day), aligned on the finest series.
TEST_F(TarnClassTest, RawDataInterfaceLoadsAndJoinsHistoryBars) {
    vWriteDays("2330", vSixDays());
    I_RawDataInterface o(pNewHistoryRawDataSource(&m_sources));
    // Index i of a request is also the index of its series in the interface, because they are
    // added in this order. For example H with multiplier 3 gives max(101, 102, 103) = 103 at day
    // 19997.
    struct Request {
        const char* pszField;
        int iKind, iMult;
        std::vector<double> vValues;
        std::vector<int32_t> vTimes;
    } requests[] = {
        {"C", PERIOD_DAY, 2, {101, 103, 105}, {19996, 19998, 20000}},
        {"V", PERIOD_DAY, 2, {2001, 2005, 2009}, {19996, 19998, 20000}},
        {"O", PERIOD_DAY, 3, {99, 102}, {19997, 20000}},
        {"H", PERIOD_DAY, 3, {103, 106}, {19997, 20000}},
        {"L", PERIOD_DAY, 3, {98, 101}, {19997, 20000}},
        {"C", PERIOD_DAY, 1, {100, 101, 102, 103, 104, 105}, {19995, 19996, 19997, 19998, 19999, 20000}},
    };
    for (const auto& q : requests) ASSERT_TRUE(o.bAddSeries("2330", q.pszField, q.iKind, q.iMult, nullptr));
    ASSERT_TRUE(o.bLoad());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(requests[i].pszField);
        EXPECT_EQ(*o.pValues(i), requests[i].vValues);
        EXPECT_EQ(*o.pTimes(i), requests[i].vTimes);
    }
    // The sixth request, the only one with multiplier 1, has the most bars and becomes the base.
    // Bars are then counted 0 to 5 on its days.
    EXPECT_EQ(o.rIndex().iBaseSeries, 5);
    EXPECT_EQ(o.iLastBar(), 5);
    EXPECT_EQ(o.iLastHistoryBar(), 5);
    // A joined bar is visible from its last day on. At day 19995 the first pair is not complete
    // and the value is 0; at 19997 it is still 101, since the pair closing at 103 ends on 19998.
    // Changing this would let a formula see later prices early.
    const double closeTwo[] = {0.0, 101, 101, 103, 103, 105};
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(*o.pValueAligned(0, b, 0), closeTwo[b]) << b;
    }
}

// A formula's requests through the program's source: the day files up to
// yesterday, today's live bars from a faked market, each day counted once
// however often the series are refreshed.
TEST_F(TarnClassTest, RawDataInterfaceJoinsTheHistoryFilesAndTodayOnce) {
    std::vector<KIV::DayRecord46> v = vSixDays();
    v.pop_back();  // up to Thursday 19999; today is Friday 20000
    vWriteDays("2330", v);
    auto pMarket = std::make_unique<C_RTMarket>();
    // The market is moved into the live reader further down, which empties pMarket. This plain
    // pointer is kept so that the test can still change the market afterwards; it does not own it.
    C_RTMarket* m = pMarket.get();
    T_ManagedKind k;
    k.bValid = true;
    m->m_mKinds["2330"] = k;
    m->m_bCur = true;
    // Slot 0 is the current price and slot 4 the day's volume. They agree with the ticks below:
    // the last price is 106.5 and 20 + 30 = 50.
    m->m_adCur[0] = 106.5;
    m->m_adCur[4] = 50;
    // Ticks carry the second of the day, the price in hundredths and the quantity. A minute bar is
    // named by its end: 09:00:30 falls into minute 541 (09:01) and 09:01:30 into 542.
    m->m_vTicks = {T_ManagedTick{9 * 3600 + 30, 10600, 20}, T_ManagedTick{9 * 3600 + 90, 10650, 30}};
    C_RTInputs inputs;
    // The live inputs hold a trade day of their own. It has to equal the one in m_sources, or the
    // history and live parts would disagree on which day is today.
    inputs.m_iTradeDay = 20000;
    I_RawDataInterface o(
        pNewRawDataSource(&m_sources, std::make_unique<RTData::C_TarnGetRTData>(std::move(pMarket), &inputs), &inputs));
    ASSERT_TRUE(o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(o.bAddSeries("2330", "V", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(o.bAddSeries("2330", "C", PERIOD_MIN1, 1, nullptr));
    ASSERT_TRUE(o.bAddSeries("2330", "C", PERIOD_WEEK, 1, nullptr));
    ASSERT_TRUE(o.bLoad());
    // The checks run after the load and again after one and two refreshes. If a refresh added
    // today's bar instead of replacing it, the second pass would show a seventh day or a volume of
    // 100.
    for (int iPass = 0; iPass < 3; ++iPass) {
        SCOPED_TRACE(iPass);
        EXPECT_EQ(*o.pTimes(0), (std::vector<int32_t>{19995, 19996, 19997, 19998, 19999, 20000}));
        EXPECT_EQ(*o.pValues(0), (std::vector<double>{100, 101, 102, 103, 104, 106.5}));
        EXPECT_EQ(*o.pValues(1), (std::vector<double>{1000, 1001, 1002, 1003, 1004, 50}));
        EXPECT_EQ(*o.pTimes(2), (std::vector<int32_t>{20000 * 1440 + 541, 20000 * 1440 + 542}));
        EXPECT_EQ(*o.pValues(2), (std::vector<double>{106, 106.5}));
        // Sunday to Friday is one week: its close is today's.
        EXPECT_EQ(*o.pTimes(3), std::vector<int32_t>{20000});
        EXPECT_EQ(*o.pValues(3), std::vector<double>{106.5});
        // The minutes are the base; each reads today's day bar.
        EXPECT_EQ(o.iLastBar(), 1);
        EXPECT_EQ(*o.pValueAligned(0, 1, 0), 106.5);
        // The last argument steps back in bars of the day series, not of the minute base, so 1
        // gives Thursday's close of 104.
        EXPECT_EQ(*o.pValueAligned(0, 1, 1), 104);
        // Index 4 is day 19999, the last bar from the file. Today's live bar sits behind it at
        // index 5 and is not counted as history.
        EXPECT_EQ(o.rList().vSeries[0].tHead.iLastHistoryBar, 4);
        // Set anew in each pass, so that bAnyNewData is asked with a change pending each time.
        m->m_bChanged = true;
        EXPECT_TRUE(o.bAnyNewData());
        ASSERT_TRUE(o.bRefreshAll());
    }
}

TEST_F(TarnClassTest, OneReaderReadsARepeatedSeriesOnceTwoReadersTwice) {
    vWriteDays("2330", vSixDays());
    // Both readers share the sources but each has its own cache and its own read counter.
    C_TarnClass a(&m_sources), b(&m_sources);
    for (int i = 0; i < 2; ++i) {
        T_RawSeries r = tTarnSeries(i == 0 ? "2330" : "2330", PERIOD_DAY, "C", 1);
        ASSERT_EQ(6, a.iLoadSeries(r));
        EXPECT_DOUBLE_EQ(105, r.vValues.back());
        EXPECT_EQ(1, r.tHead.byHasToday);
    }
    // The second pass got its six bars and its has-today flag from the cache: two loads, one file
    // read, one entry.
    EXPECT_EQ(1, a.m_iFileReads);
    EXPECT_EQ(1, a.iCacheCount());
    T_RawSeries r = tTarnSeries("2330", PERIOD_DAY, "C", 1);
    ASSERT_EQ(6, b.iLoadSeries(r));
    EXPECT_EQ(1, b.m_iFileReads);
    // Another field or parameter is another load.
    T_RawSeries v = tTarnSeries("2330", PERIOD_DAY, "V", 5);
    ASSERT_EQ(6, a.iLoadSeries(v));
    // Parameters are part of what identifies a cached series. The three entries counted below are
    // C, V, and V with parameter 3.
    v.vParameters[0] = 3;
    ASSERT_EQ(6, a.iLoadSeries(v));
    EXPECT_EQ(3, a.m_iFileReads);
    EXPECT_EQ(3, a.iCacheCount());
}

TEST_F(TarnClassTest, HundredthVolumeIdentifiersAndThousandthPrices) {
    // For 1001 the stored 5000 must read as 50, while the same field of 2330 is returned as stored
    // in the tests above.
    vWriteDays("1001", {tTarnDay(19990, 12345, 12345, 12345, 12345, 5000)});
    vWriteDays("7005", {tTarnDay(19990, 123456, 123456, 123456, 123456, 5000)});
    C_TarnClass reader(&m_sources);
    T_RawSeries v = tTarnSeries("1001", PERIOD_DAY, "V", 5);
    ASSERT_EQ(1, reader.iLoadSeries(v));
    EXPECT_DOUBLE_EQ(50, v.vValues[0]);
    // "7005…" begins with '7' then '0': its day file is opened unmapped as a
    // futures file by a stock identifier: thousandths, volume as stored.
    T_RawSeries c = tTarnSeries("7005", PERIOD_DAY, "C", 1);
    KIV::DayHisFile raw(false);
    // The bar is written again through bOpenNoMap, the way the reader opens this identifier. The
    // loads below must still find exactly one bar.
    ASSERT_TRUE(raw.bOpenNoMap("7005"));
    ASSERT_EQ(1, raw.iWrite(tTarnDay(19990, 123456, 123456, 123456, 123456, 5000)));
    raw.vClose();
    ASSERT_EQ(1, reader.iLoadSeries(c));
    // 123456 in thousandths is 123.456; read in hundredths like 2330 it would be 1234.56.
    EXPECT_DOUBLE_EQ(123.456, c.vValues[0]);
    T_RawSeries dates = tTarnSeries("7005", PERIOD_DAY, "DATE", 202);
    ASSERT_EQ(1, reader.iLoadSeries(dates));
    // DATE gives 0 here, unlike a stock day file, where the same field gives the day times 1440.
    EXPECT_DOUBLE_EQ(0, dates.vValues[0]);
}

TEST_F(TarnClassTest, HundredthVolumesInMinuteAndWeekFilesNotInFuturesFiles) {
    vWriteDays("1001", {tTarnDay(19990, 100, 100, 100, 100, 5000)});
    KIV::WMHisFile wm(false);
    ASSERT_TRUE(wm.bOpen("1001", true));
    // The rebuild derives the week bars from the day file, so the days must be written and closed
    // first. With a single day, the week's volume is that day's 5000.
    ASSERT_TRUE(wm.bRebuild(0));
    wm.vClose();
    KIV::MinHisFile f(false);
    ASSERT_TRUE(f.bOpen("1001", false));
    KIV::MinRecord32 a;
    // Minute keys count minutes from 1970-01-01: the day times 1440 plus the minute of the day,
    // here 09:01.
    a.m_Key = 19990 * 1440 + 541;
    const uint32_t av[7] = {100, 100, 100, 100, 5000, 1, 0};
    std::memcpy(a.m_aValue, av, sizeof av);
    vWriteAll(f, {a});
    // A futures contract whose key files hold the same volume.
    T_TarnCommodity fut;
    fut.bValid = true;
    fut.tKey = tTarnFutureKey(3, 1, 0x0A);
    // R0A000103 is not in the key table, so without this entry tCommodity would return an invalid
    // commodity.
    m_sources.m_mCommodities["R0A000103"] = fut;
    KIV::TFEHisFile tfe(false);
    std::filesystem::create_directories(sAt("HIS/DAY/future/0A/0001"));
    // The qualified call opens by path instead of by identifier. The path spells out the key:
    // route 0A, index 0001, month 03.
    ASSERT_TRUE(tfe.C_HisFileCore::bOpen("HIS\\DAY\\future\\0A\\0001\\03", false));
    vWriteAll(tfe, {tTarnDay(19990, 100, 100, 100, 100, 5000)});
    struct TarnVolumeCase {
        const char* pszId;
        int iPeriod;
        double dVolume;
    };
    const TarnVolumeCase cases[] = {
        {"1001", PERIOD_DAY, 50}, {"1001", PERIOD_WEEK, 50}, {"1001", PERIOD_MIN1, 50}, {"R0A000103", PERIOD_DAY, 5000},
    };
    for (const TarnVolumeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszId << " " << c.iPeriod);
        C_TarnClass reader(&m_sources);
        T_RawSeries r = tTarnSeries(c.pszId, c.iPeriod, "V", 5);
        ASSERT_EQ(1, reader.iLoadSeries(r));
        EXPECT_DOUBLE_EQ(c.dVolume, r.vValues[0]);
    }
}

TEST_F(TarnClassTest, ExRightsPricesOnlyWithMultiplierOne) {
    vWriteDays("2330", vSixDays());
    // Cash 2 on day 19998: the bars of 19995..19997 are lowered.
    std::string s(11, '\0');
    std::memcpy(s.data(), "2330", 4);
    const int16_t n = 1;
    std::memcpy(s.data() + 9, &n, 2);
    char ev[18] = {};
    // Event times are in seconds, unlike the day and minute keys of the bars. This one lies five
    // hours into day 19998.
    const int32_t t = 19998 * 86400 + 18000;
    const float fStock = 0, fCash = 2;
    std::memcpy(ev + 2, &t, 4);
    std::memcpy(ev + 6, &fStock, 4);
    std::memcpy(ev + 10, &fCash, 4);
    s.append(ev, 18);
    vWrite("DIV/2330", s);
    C_TarnClass reader(&m_sources);
    T_RawSeries r = tTarnSeries("2330", PERIOD_DAY, "DIV_C", 6);
    ASSERT_EQ(6, reader.iLoadSeries(r));
    // Bars before the event day lose the cash amount, so 100, 101 and 102 become 98, 99 and 100.
    // The event day itself keeps 103.
    EXPECT_EQ((std::vector<double>{98, 99, 100, 103, 104, 105}), r.vValues);
    T_RawSeries h = tTarnSeries("2330", PERIOD_DAY, "DIV_H", 8);
    ASSERT_EQ(6, reader.iLoadSeries(h));
    EXPECT_DOUBLE_EQ(99, h.vValues[0]);
    EXPECT_DOUBLE_EQ(106, h.vValues[5]);
    C_TarnClass other(&m_sources);
    T_RawSeries two = tTarnSeries("2330", PERIOD_DAY, "DIV_C", 6, 2);
    // The reader does not join bars by the multiplier: six single days still come back. The
    // ex-rights field is just left at 0 for them.
    ASSERT_EQ(6, other.iLoadSeries(two));
    EXPECT_EQ(std::vector<double>(6, 0.0), two.vValues);
}

TEST_F(TarnClassTest, StockWeeksReadTheWeekFileFuturesWeeksJoinDays) {
    vWriteDays("2330", vSixDays());
    KIV::WMHisFile wm(false);
    ASSERT_TRUE(wm.bOpen("2330", true));
    ASSERT_TRUE(wm.bRebuild(0));
    wm.vClose();
    KIV::WMHisFile check(true);
    ASSERT_TRUE(check.bOpen("2330", true));
    std::vector<KIV::WMRecord> vWeeks(check.m_iRecordCount);
    // The expected weeks are read straight from the file. An empty file must stop the test here,
    // since the loop below would otherwise check nothing.
    ASSERT_GT(check.iRead(0, vWeeks.data(), check.m_iRecordCount), 0);
    check.vClose();
    C_TarnClass reader(&m_sources);
    T_RawSeries w = tTarnSeries("2330", PERIOD_WEEK, "C", 1);
    ASSERT_EQ(static_cast<int>(vWeeks.size()), reader.iLoadSeries(w));
    for (size_t i = 0; i < vWeeks.size(); ++i) {
        const int iEnd = vWeeks[i].m_sEndDay;
        const uint32_t uClose = vWeeks[i].m_aValue[0];
        // The stored end day is exclusive, while a series names a bar by its last day, hence the
        // minus one.
        EXPECT_EQ(iEnd - 1, w.vTimes[i]);
        EXPECT_DOUBLE_EQ(uClose / 100.0, w.vValues[i]);
    }

    // A futures contract: the day file of its key, joined into weeks.
    T_TarnCommodity fut;
    fut.bValid = true;
    fut.tKey = tTarnFutureKey(3, 1, 0x0A);
    fut.iQuoteDecimals = 0;
    m_sources.m_mCommodities["R0A000103"] = fut;
    KIV::TFEHisFile tfe(false);
    std::filesystem::create_directories(sAt("HIS/DAY/future/0A/0001"));
    ASSERT_TRUE(tfe.C_HisFileCore::bOpen("HIS\\DAY\\future\\0A\\0001\\03", false));
    std::vector<KIV::DayRecord46> vThuToTue = vSixDays();
    for (auto& d : vThuToTue) d.m_Key = static_cast<int16_t>(d.m_Key - 3);
    vWriteAll(tfe, vThuToTue);
    T_RawSeries fw = tTarnSeries("R0A000103", PERIOD_WEEK, "V", 5);
    const int n = reader.iLoadSeries(fw);
    // Days 19992..19997, Thursday to Tuesday: two weeks (Sunday starts a week).
    ASSERT_EQ(2, n);
    EXPECT_EQ((std::vector<int32_t>{19994, 19997}), fw.vTimes);
    EXPECT_EQ((std::vector<double>{1000 + 1001 + 1002, 1003 + 1004 + 1005}), fw.vValues);
    // For a summed field the join replaces the reference with the last group's sum, 3012 here,
    // instead of a close.
    EXPECT_DOUBLE_EQ(1003 + 1004 + 1005, fw.tHead.dReference);
    // A key without a route loads nothing.
    T_TarnCommodity noRoute = fut;
    // The commodity stays valid and differs from the one above just in its route byte of 0, so the
    // empty result is due to the key.
    noRoute.tKey = tTarnFutureKey(3, 1, 0);
    m_sources.m_mCommodities["R00000103"] = noRoute;
    T_RawSeries none = tTarnSeries("R00000103", PERIOD_DAY, "C", 1);
    EXPECT_EQ(0, reader.iLoadSeries(none));
}

TEST_F(TarnClassTest, MinuteFieldsTimesOfStockAndFuturesFiles) {
    KIV::MinHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", false));
    KIV::MinRecord32 a;
    a.m_Key = 20000 * 1440 + 541;  // 09:01
    // Order: close, open, high, low, volume, ticks, open interest. Ticks and interest are non-zero
    // on purpose: the stock rows below expect 0 for TICKNO and TFE_IO, while the futures file
    // returns 4 and 77.
    const uint32_t av[7] = {10050, 10000, 10100, 9900, 30, 4, 77};
    std::memcpy(a.m_aValue, av, sizeof av);
    KIV::MinRecord32 b = a;
    b.m_Key = 20000 * 1440 + 542;
    vWriteAll(f, {a, b});
    struct TarnCase {
        const char* pszField;
        int iCode;
        double dValue;
    };
    const TarnCase cases[] = {
        {"C", 1, 100.5}, {"L", 4, 99}, {"V", 5, 30}, {"TICKNO", 11, 0}, {"TFE_IO", 14, 0},
        {"DATE", 202, 20000.0 * 1440}, {"TIME", 203, 541}, {"DATETIME", 204, 20000.0 * 1440 + 541},
        {"DIV_C", 6, 0}, {"TFE_SETTLEMENTPRICE", 15, 0},
    };
    for (const TarnCase& c : cases) {
        SCOPED_TRACE(c.pszField);
        C_TarnClass reader(&m_sources);
        T_RawSeries r = tTarnSeries("2330", PERIOD_MIN1, c.pszField, c.iCode);
        ASSERT_EQ(2, reader.iLoadSeries(r));
        EXPECT_EQ(20000 * 1440 + 541, r.vTimes[0]);
        EXPECT_DOUBLE_EQ(c.dValue, r.vValues[0]);
        EXPECT_EQ(1, r.tHead.byHasToday);
    }
    // The futures minute file of the parsed key: ticks, interest, decimals of field 47.
    T_TarnCommodity fut;
    // No key is set here: the path must come from the text itself, where R0A000103 splits into 0A,
    // 0001 and 03.
    fut.bValid = true;
    // One decimal means the stored 10050 is divided by 10, giving 1005; the stock file above gives
    // 100.5 for the same number.
    fut.iQuoteDecimals = 1;
    m_sources.m_mCommodities["R0A000103"] = fut;
    KIV::MinHisFile ff(false);
    std::filesystem::create_directories(sAt("HIS/MIN5/future/0A/0001"));
    ASSERT_TRUE(ff.C_HisFileCore::bOpen("HIS\\MIN5\\future\\0A\\0001\\03", false));
    vWriteAll(ff, {a});
    const TarnCase futures[] = {{"C", 1, 1005}, {"TICKNO", 11, 4}, {"TFE_IO", 14, 77}, {"TFE_SETTLEMENTPRICE", 15, 0}};
    for (const TarnCase& c : futures) {
        SCOPED_TRACE(c.pszField);
        C_TarnClass reader(&m_sources);
        T_RawSeries r = tTarnSeries("R0A000103", PERIOD_MIN5, c.pszField, c.iCode);
        ASSERT_EQ(1, reader.iLoadSeries(r));
        EXPECT_DOUBLE_EQ(c.dValue, r.vValues[0]);
    }
}

TEST_F(TarnClassTest, FloatDaysGiveVolumeOrTradeMoneyByTheMappingTable) {
    T_TarnCommodity dji;
    dji.bValid = true;
    dji.bIntlIndex = true;
    dji.tIdName = T_NameID{1, "DJI"};
    dji.iMarketKind = KIV::kMarketIntl;
    m_sources.m_mCommodities["DJI"] = dji;
    KIV::DayFloatHisFile f(false);
    ASSERT_TRUE(f.bOpen("DJI", KIV::kMarketIntl));
    KIV::CommonFloatRecord<short, 11> r;
    r.m_Key = 19990;
    // Float records hold prices unscaled. Volume 1200 is in slot 4 and trade money 555 in slot 6.
    // 35000.5 is exact as a float, so the comparison as a double holds.
    const float av[11] = {35000.5f, 34900, 35100, 34800, 1200, 9, 555, 0, 0, 0, 0};
    std::memcpy(r.m_aValue, av, sizeof av);
    vWriteAll(f, {r});
    for (int iShows : {1, 0, -1}) {
        SCOPED_TRACE(iShows);
        m_sources.m_iShowsVolume = iShows;
        // A new reader for each setting, because a repeated series would be served from the old
        // reader's cache with the earlier answer. Just the setting 1 yields the volume; 0 and -1
        // yield the trade money.
        C_TarnClass reader(&m_sources);
        T_RawSeries v = tTarnSeries("DJI", PERIOD_DAY, "V", 5);
        ASSERT_EQ(1, reader.iLoadSeries(v));
        EXPECT_DOUBLE_EQ(iShows == 1 ? 1200 : 555, v.vValues[0]);
        T_RawSeries c = tTarnSeries("DJI", PERIOD_DAY, "C", 1);
        ASSERT_EQ(1, reader.iLoadSeries(c));
        EXPECT_DOUBLE_EQ(35000.5, c.vValues[0]);
    }
}

TEST_F(TarnClassTest, TextsThatAreNotCodesOrUnknownLoadNothing) {
    vWriteDays("2330", vSixDays());
    // This is the file that "../evil" would name from a folder directly below HIS, so a path built
    // from the unchecked text would have something to open.
    vWrite("HIS/evil", "x");
    for (const char* psz : {"../evil", "..", "a/b", "9999"}) {
        SCOPED_TRACE(psz);
        // Each text is registered as a known code, so the key lookup cannot be what refuses it.
        // 9999 is a well-formed code that simply has no history file.
        m_sources.m_keys.m_mCodes[psz] = C_TarnFakeKeys::tCode(77);
        for (int iPeriod : {PERIOD_MIN1, PERIOD_DAY, PERIOD_WEEK}) {
            C_TarnClass reader(&m_sources);
            T_RawSeries r = tTarnSeries(psz, iPeriod, "C", 1);
            EXPECT_EQ(0, reader.iLoadSeries(r));
            EXPECT_TRUE(r.vValues.empty());
        }
    }
    C_TarnClass reader(&m_sources);
    for (int iKind : {0, 100, 107, 109}) {
        T_RawSeries r = tTarnSeries("2330", iKind, "C", 1);
        EXPECT_EQ(0, reader.iLoadSeries(r));
    }
    // A day lookup cuts the text at its first "."; the file keeps the whole text.
    T_RawSeries dotted = tTarnSeries("2330.x", PERIOD_DAY, "C", 1);
    // The bars of 2330 must not be returned for 2330.x, although the day lookup uses the shortened
    // text.
    EXPECT_EQ(0, reader.iLoadSeries(dotted));
    vWriteDays("2330.x", vSixDays());
    // The same reader and series succeed once the file exists, so an empty load must not be
    // remembered in the cache.
    EXPECT_EQ(6, reader.iLoadSeries(dotted));
}

TEST(TarnFileId, IdentifiersOfStockTextsAndFuturesContracts) {
    struct TarnCase {
        const char* pszText;
        size_t uKeep;
        bool bFutures;
        const char* pszCode;
        uint8_t byFirst;
        const char* pszId;
    };
    // Without the futures flag the text is cut to uKeep characters. With it, the contract code
    // replaces the text in the rows starting with 7 or 9, but not for 6011C. Some codes gain a
    // suffix: 7011C with first byte 0x23 ends in .5, 70119 with 0x0A in .0.
    const TarnCase cases[] = {
        {"2330", 14, false, "", 0, "2330"},
        {"123456789012345678", 14, false, "", 0, "12345678901234"},
        {"123456789012345678901", 20, false, "", 0, "12345678901234567890"},
        {"TXF", 14, true, "7011A", 0x23, "7011A"},
        {"TXF", 14, true, "9011B", 0x23, "9011B"},
        {"TXF", 14, true, "7011C", 0x23, "7011C.5"},
        {"TXF", 14, true, "70119", 0x0A, "70119.0"},
        {"TXF", 14, true, "7011", 0x23, "7011"},
        {"TXF", 14, true, "6011C", 0x23, "TXF"},
        {"TXF", 14, false, "7011C", 0x23, "TXF"},
    };
    for (const TarnCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        T_TarnCommodity t;
        t.bFuturesLocator = c.bFutures;
        t.sContractCode = c.pszCode;
        t.byFirst = c.byFirst;
        EXPECT_EQ(c.pszId, sSeriesFileId(c.pszText, c.uKeep, t));
    }
}

// Calendar resampling written out: day number to (year, month) by the
// civil-from-days arithmetic.
int iTarnCivilMonthKey(int iDay) {
    // Shifts day 0 to 0000-03-01, so that a leap day falls at the end of a counted year. Day 20000
    // becomes 739468: era 5, day of era 8983, year of era 24, day of year 217, hence October 2024
    // and the key 2024 * 12 + 9 = 24297.
    int z = iDay + 719468;
    // Integer division truncates towards zero; the bias for negative values turns it into a floor.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the year that began the March before, so they take one
    // more.
    const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return y * 12 + (m - 1);
}

TEST(TarnGroup, DaysJoinIntoWeeksAndMonthsAsACalendarResampleDoes) {
    // 70 days with gaps, from day 19980 on.
    T_RawSeries days;
    days.tHead.wPeriodKind = PERIOD_DAY;
    // A marker value: seeing 42 in the target shows that the reference was carried over from the
    // days rather than computed.
    days.tHead.dReference = 42;
    days.tHead.byHasToday = 1;
    std::vector<int> vDays;
    for (int d = 19980; d < 20050; ++d)
        if (d % 7 != 2 && d % 11 != 0) vDays.push_back(d);
    for (int iPeriod : {PERIOD_WEEK, PERIOD_MONTH}) {
        for (int iCode : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}) {
            SCOPED_TRACE(testing::Message() << iPeriod << " " << iCode);
            days.vTimes.clear();
            days.vValues.clear();
            for (int d : vDays) {
                days.vTimes.push_back(d);
                // Scatters the values over 0 to 100, so that the first, last, highest and lowest
                // of a group can differ and a wrong join rule shows up.
                days.vValues.push_back((d * 37) % 101);
            }
            T_RawSeries target;
            target.tHead.wPeriodKind = static_cast<uint16_t>(iPeriod);
            target.tHead.wFieldCode = static_cast<uint16_t>(iCode);
            const int n = C_TarnClass::iGroupByPeriod(days, target);
            // The oracle.
            std::vector<int32_t> vTimes;
            std::vector<double> vValues;
            int iLast = INT32_MIN;
            for (size_t i = 0; i < vDays.size(); ++i) {
                const int d = vDays[i];
                // Adding 4 makes the number change on Sundays: day 2 (Saturday) gives 0 and day 3
                // (Sunday) gives 1. Likewise 19994 gives 2856 and 19995 gives 2857.
                const int iKey = iPeriod == PERIOD_WEEK ? (d + 4) / 7 : iTarnCivilMonthKey(d);
                const double v = days.vValues[i];
                if (iKey != iLast) {
                    vTimes.push_back(d);
                    vValues.push_back(v);
                    iLast = iKey;
                    continue;
                }
                const bool bKeepsFirst = iCode == 0 || iCode > 10;
                // Codes 0 and 11 keep the first day as the bar's time as well as its value. Codes
                // 2 and 7 also keep the first value, but their time moves on to the group's last
                // day, as they pass this line and match no branch below.
                if (bKeepsFirst) continue;
                vTimes.back() = d;
                if (iCode == 3 || iCode == 8) vValues.back() = std::max(vValues.back(), v);
                else if (iCode == 4 || iCode == 9) vValues.back() = std::min(vValues.back(), v);
                else if (iCode == 5 || iCode == 10) vValues.back() += v;
                else if (iCode == 1 || iCode == 6) vValues.back() = v;
            }
            ASSERT_EQ(static_cast<int>(vTimes.size()), n);
            EXPECT_EQ(vTimes, target.vTimes);
            EXPECT_EQ(vValues, target.vValues);
            EXPECT_EQ(vTimes.back(), target.tHead.iReferenceKey);
            EXPECT_DOUBLE_EQ(iCode == 5 || iCode == 10 ? vValues.back() : 42.0, target.tHead.dReference);
            EXPECT_EQ(1, target.tHead.byHasToday);
        }
    }
    T_RawSeries empty, target;
    target.tHead.wPeriodKind = PERIOD_WEEK;
    EXPECT_EQ(0, C_TarnClass::iGroupByPeriod(empty, target));
}

}  // namespace

namespace {

// The month join never reads the process zone: New York and Taipei give
// the same months for days around a July and a January month end.
TEST(TarnGroup, MonthsAreTheSameInAnyProcessZone) {
    const char* pszOld = std::getenv("TZ");
    // Copied now because setenv may invalidate the text that getenv returned. Later pszOld is just
    // tested for null, which tells an unset zone from an empty one.
    const std::string sOld = pszOld != nullptr ? pszOld : "";
    auto months = [] {
        N_FormulaData::T_RawSeries days, target;
        // 2025-06-28 .. 2025-07-03 and 2026-01-29 .. 2026-02-03.
        for (int d : {20267, 20268, 20269, 20270, 20271, 20272, 20482, 20483, 20484, 20485, 20486, 20487}) {
            days.vTimes.push_back(d);
            days.vValues.push_back(d);
        }
        target.tHead.wPeriodKind = N_FormulaData::PERIOD_MONTH;
        // Code 5 sums the day numbers, so a day put into the wrong month changes two sums as well
        // as the bar times.
        target.tHead.wFieldCode = 5;
        N_FormulaData::C_TarnClass::iGroupByPeriod(days, target);
        return std::make_pair(target.vTimes, target.vValues);
    };
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // New York lies behind UTC, so midnight UTC of 1 July is still 30 June there. A join using
    // local time would move day 20270 into June.
    const auto a = months();
    ::setenv("TZ", "Asia/Taipei", 1);
    ::tzset();
    const auto b = months();
    if (pszOld != nullptr) ::setenv("TZ", sOld.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    // The zone is already restored at this point, so the outcome of the checks has no effect on
    // tests that run later in the process.
    EXPECT_EQ(a, b);
    // June, July, January, February.
    EXPECT_EQ((std::vector<int32_t>{20269, 20272, 20484, 20487}), a.first);
    EXPECT_EQ((std::vector<double>{20267 + 20268 + 20269, 20270 + 20271 + 20272, 20482 + 20483 + 20484,
                                   20485 + 20486 + 20487}),
              a.second);
}

}  // namespace
