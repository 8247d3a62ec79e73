// Futures history from a downloaded day: the scale factor, the trade day,
// the day record's rules, the paths with their near/far aliases and the
// old-path copy, the minute and buy/sell files with their five-minute
// groups, and the refusal of damaged files.
#include "download/FutureConvert.h"

#include "FutureFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace N_FutureFixture;

namespace {

// Day keys count days from 1970-01-01. Fixture rows default to trade date January 5, so an
// unchanged row is keyed to this day.
constexpr int32_t kFutDay = 19727;  // 2024-01-05

// With the 0x08 bit set, the factor falls tenfold for each decimal the price already has: 0x08
// gives 100, 0x09 gives 10 and 0x0A gives 1. It stops at 1 for 0x0B, and a flag without 0x08
// leaves prices unscaled.
TEST(FutureScale, FactorFollowsTheDecimalsFlag) {
    const struct {
        uint8_t byDecimals;
        int iFactor;
    } aCases[] = {{0x08, 100}, {0x09, 10}, {0x0A, 1}, {0x0B, 1}, {0x00, 1}, {0x01, 1}};
    for (const auto& c : aCases) EXPECT_EQ(c.iFactor, iFutureScaleFactor(c.byDecimals)) << int(c.byDecimals);
}

// A row carries only a month and a day, so the date is looked for within four days of the file's
// day, and 0 means no match. December 31 lies five days before January 5 and is already outside.
TEST(FutureTradeDay, LooksFourDaysBackThenForward) {
    const struct {
        int iMonth, iDay;
        int16_t sWant;
    } aCases[] = {
        {1, 5, kFutDay},          // the day itself
        {1, 3, kFutDay - 2},      // two days before
        {1, 1, kFutDay - 4},      // the last day looked back on
        {1, 8, kFutDay + 3},      // three days after
        {1, 9, kFutDay + 4},
        {1, 10, 0},               // five days after: no match
        {12, 31, kFutDay - 5},    // too far back
        {2, 5, 0},
    };
    for (const auto& c : aCases) {
        const int16_t s = sFindTradeDay(c.iMonth, c.iDay, kFutDay);
        // The December case keeps its real key in the table to show how far back it lies; here it
        // becomes the 0 the function must return.
        EXPECT_EQ(c.sWant == kFutDay - 5 ? 0 : c.sWant, s) << c.iMonth << "-" << c.iDay;
    }
}

// A last price outside the day's range stretches it: with high 100 and last 101 the stored high is
// 10100. Without a last price all four prices take the reference. With a last but no open, the
// open takes the last, 500 and not the reference's 400. A missing settlement takes the stored
// close.
TEST(FutureDayRecord, PricesWidenToTheLastAndFallBackToTheReference) {
    const struct {
        const char* pszName;
        T_FutRow t;
        std::array<int32_t, 4> a;  // close, open, high, low
        int32_t lSettlement;
    } aCases[] = {
        {"the last above the high", {.lOpen = 100, .lHigh = 100, .lLow = 99, .lReference = 100, .lLast = 101},
         {10100, 10000, 10100, 9900}, 10100},
        {"the last below the low", {.lOpen = 100, .lHigh = 100, .lLow = 99, .lReference = 100, .lLast = 98},
         {9800, 10000, 10000, 9800}, 9800},
        {"no trade: the reference", {.lReference = 12345}, {1234500, 1234500, 1234500, 1234500}, 1234500},
        {"a last without an open", {.lHigh = 5, .lLow = 5, .lReference = 4, .lLast = 5}, {500, 500, 500, 500}, 500},
        {"a settlement price", {.lOpen = 10, .lHigh = 12, .lLow = 9, .lReference = 10, .lLast = 11, .lSettlement = 13},
         {1100, 1000, 1200, 900}, 1300},
        {"one decimal", {.lOpen = 10, .lHigh = 12, .lLow = 9, .lReference = 10, .lLast = 11, .byDecimals = 0x09},
         {110, 100, 120, 90}, 110},
        {"a negative spread survives",
         {.lOpen = -30, .lHigh = -20, .lLow = -40, .lReference = -25, .lLast = -35},
         {-3500, -3000, -2000, -4000}, -3500},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::string s = sFutRowBytes(c.t);
        const KIV::DayRecord46 d = tFutureDayRecord(reinterpret_cast<const uint8_t*>(s.data()), kFutDay);
        EXPECT_EQ(kFutDay, d.m_Key);
        // The record's values are unsigned; the cast brings a negative spread back, so a last of
        // -35 compares as -3500.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.a[size_t(i)], static_cast<int32_t>(d.m_aValue[i])) << "F" << i + 1;
        EXPECT_EQ(c.lSettlement, static_cast<int32_t>(d.m_aValue[7]));
    }
}

// Volume is copied without the price factor. The key follows the row's own trade date, January 3
// here, and not the day passed in.
TEST(FutureDayRecord, VolumeAndTheTwoCopiedFields) {
    const std::string s = sFutRowBytes({.lReference = 1, .lVolume = 777, .lF7 = -5, .wF6 = 0xBEEF, .byTradeDay = 3});
    const KIV::DayRecord46 d = tFutureDayRecord(reinterpret_cast<const uint8_t*>(s.data()), kFutDay);
    // A 46-byte record is a 2-byte key and eleven 4-byte values without padding, so the values are
    // not aligned. The unary plus copies the value out, since the macro would otherwise bind a
    // reference to the packed field.
    EXPECT_EQ(777u, +d.m_aValue[4]);
    EXPECT_EQ(0xBEEFu, +d.m_aValue[5]);
    EXPECT_EQ(static_cast<uint32_t>(-5), +d.m_aValue[6]);
    for (int i = 8; i < 11; ++i) EXPECT_EQ(0u, +d.m_aValue[i]);
    EXPECT_EQ(kFutDay - 2, d.m_Key);
}

// The month byte is read by nibble: 0x53 gives 5 before the dash and 03 after it, while 0 leaves
// the bare name. A minute file finds its day file by turning mf into df with the same folder and
// digit, except that Simex maps mf4 to df0.
TEST(FutureNames, ContractTextAndMinuteDayFiles) {
    char sz[80];
    szContractName(sz, "臺指", 0x53);
    EXPECT_EQ(std::string("臺指5-03"), sz);
    szContractName(sz, "臺指", 0);
    EXPECT_EQ(std::string("臺指"), sz);
    const struct {
        const char* pszMinute;
        bool bSimex;
        const char* pszDay;
    } aCases[] = {{"20240105.mf6", false, "20240105.df6"}, {"20240105.mf5", false, "20240105.df5"},
                  {"20240105.mf4", false, "20240105.df4"}, {"cvstrans\\20240105.mf3", false, "cvstrans\\20240105.df3"},
                  {"20240105.mf0", false, "20240105.df0"}, {"20240105.mf3", true, "20240105.df3"},
                  {"20240105.mf4", true, "20240105.df0"}};
    for (const auto& c : aCases) EXPECT_EQ(c.pszDay, sFutureDayFileOf(c.pszMinute, c.bSimex)) << c.pszMinute;
}

class FutureConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // The sleep hook and the setting are global, so TearDown resets both; otherwise one test
        // would change the next. With the empty hook a wait in the history code costs no time.
        KIV::vSetHisSleep([](uint32_t) {});
        g_tConfig.bFutureTransOldPath = false;
    }
    void TearDown() override {
        g_tConfig.bFutureTransOldPath = false;
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // Reads a whole history file, or gives an empty vector when it is missing or does not open.
    // Callers therefore assert the size before they index.
    template <class File>
    static std::vector<typename File::RecordType> vRecords(const std::string& sPath) {
        File f(true);
        std::vector<typename File::RecordType> v;
        if (!N_Platform::bPathExists(sPath) || !f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return v;
        v.resize(f.m_iRecordCount);
        f.vSeekRecord(0);
        // The vector has room for the full count before the read and is then cut to the records
        // really read. A negative result becomes 0 first, because the cast to size_t would turn it
        // into a huge size.
        v.resize(size_t(std::max(0, f.iReadRaw(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<KIV::DayRecord46> vDays(const std::string& s) { return vRecords<KIV::TFEHisFile>(s); }
    static std::vector<KIV::MinRecord32> vMinutes(const std::string& s) { return vRecords<KIV::MinHisFile>(s); }
    static std::vector<KIV::CommonInt32Record<long, 3>> vBuySell(const std::string& s) {
        return vRecords<KIV::BuySellHisFile>(s);
    }
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    static void vWriteDays(const std::string& sPath, const std::vector<KIV::DayRecord46>& v) {
        std::string sFolder, sName;
        N_Platform::vSplitWinPath(sPath, sFolder, sName);
        std::filesystem::create_directories(N_Platform::sNativePath(sFolder));
        KIV::TFEHisFile f(false);
        ASSERT_TRUE(f.KIV::C_HisFileCore::bOpen(sPath.c_str(), false));
        ASSERT_EQ(int(v.size()), f.iWrite(v.data(), uint32_t(v.size())));
        f.vClose();
    }
    static KIV::DayRecord46 tDay(int16_t sKey, uint32_t uClose) {
        KIV::DayRecord46 d{};
        d.m_Key = sKey;
        for (int i = 0; i < 4; ++i) d.m_aValue[i] = uClose;
        return d;
    }
    C_TraceCapture m_tTrace;
};

// Market 94, code 0001 and month 53 name this contract's path, and the near/far byte 0x81 adds the
// FF alias. With the default factor of 100 its last price 17550 is stored as 1755000.
const T_FutRow kFutNear{.lOpen = 17500, .lHigh = 17600, .lLow = 17400, .lReference = 17450, .lLast = 17550, .lVolume = 90000,
                  .byNearFar = 0x81};

// Each convertible row goes to the file of its month and to its alias, FF for the near month and
// FE for the far one. A row with reference 0, or with no market, code and month, is passed over
// without failing the file.
TEST_F(FutureConvertTest, NearMonthGoesToItsFileAndTheAliasSkippingWhatCannotConvert) {
    T_FutRow tFar = kFutNear;
    tFar.byMonth = 0x56;
    tFar.byNearFar = 2;
    T_FutRow tNoReference = kFutNear;
    tNoReference.byMonth = 0x59;
    tNoReference.lReference = 0;
    T_FutRow tInvalid = kFutNear;
    tInvalid.byMarket = 0;
    tInvalid.wCode = 0;
    tInvalid.byMonth = 0;
    vWrite("20240105.df4", sFutStatusFile({tInvalid, kFutNear, tFar, tNoReference}));
    ASSERT_TRUE(bConvertFutureDayFile("20240105.df4", kFutDay));
    for (const char* psz : {"HIS\\DAY\\future\\94\\0001\\53", "HIS\\DAY\\future\\94\\0001\\FF"}) {
        const auto v = vDays(psz);
        ASSERT_EQ(1u, v.size()) << psz;
        EXPECT_EQ(kFutDay, v[0].m_Key);
        EXPECT_EQ(1755000u, +v[0].m_aValue[0]);
        EXPECT_EQ(1760000u, +v[0].m_aValue[2]);
    }
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\0001\\56").size());
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\0001\\FE").size());
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\0001\\59"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\00"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\01")) << "old paths only with the setting";
    // The chart's own open finds it.
    KIV::TFEHisFile f(true);
    EXPECT_TRUE(f.bOpenFutureKey(KIV::T_HisKeyParts{0x53, 1, 0x94, 0}));
}

// The old path writes the code with two digits, 01, the new one with four, 0001. When the new file
// does not exist, the old one is copied before the day is added, so two old days and the new one
// make three records. The alias file is handled the same way.
TEST_F(FutureConvertTest, AMissingNewFileTakesTheOldHistoryFirstAndTheOldFileStays) {
    vWriteDays("HIS\\DAY\\future\\94\\01\\53", {tDay(kFutDay - 2, 1), tDay(kFutDay - 1, 2)});
    vWriteDays("HIS\\DAY\\future\\94\\01\\FF", {tDay(kFutDay - 1, 3)});
    const std::string sOld = sRead("HIS/DAY/future/94/01/53");
    vWrite("20240105.df4", sFutStatusFile({kFutNear}));
    ASSERT_TRUE(bConvertFutureDayFile("20240105.df4", kFutDay));
    const auto v = vDays("HIS\\DAY\\future\\94\\0001\\53");
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(kFutDay - 2, v[0].m_Key);
    EXPECT_EQ(kFutDay, v[2].m_Key);
    EXPECT_EQ(2u, vDays("HIS\\DAY\\future\\94\\0001\\FF").size());
    EXPECT_EQ(sOld, sRead("HIS/DAY/future/94/01/53"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("舊轉新[HIS\\DAY\\future\\94\\01\\FF]=>[HIS\\DAY\\future\\94\\0001\\FF]"));
    // A second day does not copy again.
    vWriteDays("HIS\\DAY\\future\\94\\01\\53", {tDay(kFutDay - 3, 9)});
    // The trade day must be 8 here. Left at the default 5, the row would be found three days back
    // from kFutDay + 3 and keyed to a day the file already has.
    vWrite("20240108.df4", sFutStatusFile({[] { T_FutRow t = kFutNear; t.byTradeDay = 8; return t; }()}));
    ASSERT_TRUE(bConvertFutureDayFile("20240108.df4", kFutDay + 3));
    EXPECT_EQ(4u, vDays("HIS\\DAY\\future\\94\\0001\\53").size());
}

// The old path has two digits for the code, so 0x0123 gets the new path alone. Cut to its low byte
// it would land under another code, 23.
TEST_F(FutureConvertTest, OldPathsAreWrittenOnlyWithTheSettingAndForSmallCodes) {
    g_tConfig.bFutureTransOldPath = true;
    T_FutRow tWide = kFutNear;
    tWide.wCode = 0x0123;
    vWrite("20240105.df4", sFutStatusFile({kFutNear, tWide}));
    ASSERT_TRUE(bConvertFutureDayFile("20240105.df4", kFutDay));
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\01\\53").size());
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\01\\FF").size());
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\0001\\53").size());
    EXPECT_EQ(1u, vDays("HIS\\DAY\\future\\94\\0123\\53").size());
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\23"));
}

// Bar i closes at 100 + i, opens at 100, has high 100 + 2i, low 99 - i and volume 10 + i, so a
// group's result shows which bars went into it.
std::vector<T_FutBar> vFutBars(int n, int iFirstMinute = 525) {
    std::vector<T_FutBar> v;
    for (int i = 0; i < n; ++i)
        v.push_back({dwFutSecondsOf(kFutDay, iFirstMinute + i), 100 + i, 100, 100 + 2 * i, 99 - i, uint32_t(10 + i)});
    return v;
}

// Minute entries need the same day's status file, which gives the price factor and shows that the
// contract exists. Month 0x55 has no row there, so its entry is skipped, but its three records
// must still be stepped over to reach the next entry.
TEST_F(FutureConvertTest, MinuteEntriesBecomeOneAndFiveMinuteRecords) {
    T_FutRow tOther = kFutNear;
    tOther.byMonth = 0x54;
    tOther.byNearFar = 0;
    tOther.byDecimals = 0x09;
    vWrite("20240105.df4", sFutStatusFile({kFutNear, tOther}));
    T_FutEntry tMissing{.byMonth = 0x55, .v = vFutBars(3)};
    T_FutEntry tMain{.byNearFar = 1, .byFlag = 0x21, .v = vFutBars(7)};
    T_FutEntry tSecond{.byMonth = 0x54, .v = vFutBars(2)};
    vWrite("20240105.mf4", sFutMinuteFile({tMissing, tMain, tSecond}));
    ASSERT_TRUE(bConvertFutureMinFile("20240105.mf4", kFutDay));
    const auto v1 = vMinutes("HIS\\MIN1\\future\\94\\0001\\53");
    ASSERT_EQ(7u, v1.size());
    EXPECT_EQ(kFutDay * 1440 + 525, v1[0].m_Key);
    EXPECT_EQ(10000u, +v1[0].m_aValue[0]);
    EXPECT_EQ(10u, +v1[0].m_aValue[4]);
    EXPECT_EQ(0x2100u, +v1[0].m_aValue[5]);
    EXPECT_EQ(0u, +v1[0].m_aValue[6]);
    const auto v5 = vMinutes("HIS\\MIN5\\future\\94\\0001\\53");
    // Seven bars make a full group of five and a rest of two, which is written as well. A group
    // takes the key and close of its last bar and the open of its first. Bars 0 to 4 give high
    // 108, low 95 and volume 60, with the prices then multiplied by 100.
    ASSERT_EQ(2u, v5.size());
    EXPECT_EQ(v1[4].m_Key, v5[0].m_Key);
    EXPECT_EQ(v1[6].m_Key, v5[1].m_Key);
    EXPECT_EQ(10400u, +v5[0].m_aValue[0]);                // the 5th close
    EXPECT_EQ(10000u, +v5[0].m_aValue[1]);                // the 1st open
    EXPECT_EQ(10800u, +v5[0].m_aValue[2]);                // the highest high
    EXPECT_EQ(9500u, +v5[0].m_aValue[3]);                 // the lowest low
    EXPECT_EQ(10u + 11 + 12 + 13 + 14, +v5[0].m_aValue[4]);
    EXPECT_EQ(10600u, +v5[1].m_aValue[0]);
    EXPECT_EQ(15u + 16, +v5[1].m_aValue[4]);
    EXPECT_EQ(7u, vMinutes("HIS\\MIN1\\future\\94\\0001\\FF").size());
    EXPECT_EQ(2u, vMinutes("HIS\\MIN5\\future\\94\\0001\\FF").size());
    // The entry after the skipped one, with its own factor (one decimal).
    const auto v2 = vMinutes("HIS\\MIN1\\future\\94\\0001\\54");
    ASSERT_EQ(2u, v2.size());
    EXPECT_EQ(1010u, +v2[1].m_aValue[0]);
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\MIN1\\future\\94\\0001\\55"));
}

// The bars run from minute 0 to 2889, so ten are dropped. The next entry's position must still be
// counted with all 2,890, or its header would be read out of record bytes.
TEST_F(FutureConvertTest, AnEntryKeepsAtMost2880Records) {
    vWrite("20240105.df4", sFutStatusFile({kFutNear}));
    T_FutEntry t{.v = vFutBars(2890, 0)};
    T_FutEntry tNext{.byMonth = 0x53, .v = {{dwFutSecondsOf(kFutDay + 3, 600), 5, 5, 5, 5, 1}}};
    vWrite("20240105.mf4", sFutMinuteFile({t, tNext}));
    ASSERT_TRUE(bConvertFutureMinFile("20240105.mf4", kFutDay));
    const auto v1 = vMinutes("HIS\\MIN1\\future\\94\\0001\\53");
    ASSERT_FALSE(v1.empty());
    EXPECT_EQ(kFutDay * 1440 + 2879, v1[v1.size() - 2].m_Key) << "the 2,881st record is skipped";
    EXPECT_EQ((kFutDay + 3) * 1440 + 600, v1.back().m_Key) << "the next entry is read from its place";
}

TEST_F(FutureConvertTest, SimexReadsTwentyEightByteRecordsAndNoFlag) {
    vWrite("20240105.df0", sFutStatusFile({kFutNear}));
    // The header claims 32-byte records; the file holds 28-byte ones.
    std::string s = sFutMinuteFile({T_FutEntry{.byFlag = 0x21, .v = vFutBars(6)}}, 26, 28, 0);
    // Only the header field changes; the records are already built. A reader that followed it
    // would drift by four bytes with each record, and the sixth close would not come out as 105 *
    // 100.
    vFutPut16(s, 4, 32);
    vWrite("20240105.mf0", s);
    ASSERT_TRUE(bConvertSimexMinFile("20240105.mf0", kFutDay));
    const auto v1 = vMinutes("HIS\\MIN1\\future\\94\\0001\\53");
    ASSERT_EQ(6u, v1.size());
    EXPECT_EQ(10500u, +v1[5].m_aValue[0]);
    EXPECT_EQ(0u, +v1[5].m_aValue[5]);
    EXPECT_EQ(2u, vMinutes("HIS\\MIN5\\future\\94\\0001\\53").size());
}

// Buy/sell entries convert without a status file. The float is stored in thousandths, so 1.25 * 3
// becomes 3750. Of nine records only the fifth reaches the five-minute file; the four left over
// give none, unlike the rest of a minute group.
TEST_F(FutureConvertTest, BuySellKeepsEveryFifthRecordForFiveMinutes) {
    std::vector<T_FutBsBar> v;
    for (int i = 0; i < 9; ++i) v.push_back({dwFutSecondsOf(kFutDay, 525 + i), i, -i, 1.25f * float(i)});
    // No validity test: a contract no table knows is written too.
    vWrite("20240105.bfm", sFutBuySellFile({T_FutBsEntry{.byNearFar = 1, .v = v}, T_FutBsEntry{.wCode = 0x0200, .v = v}}));
    ASSERT_TRUE(bConvertFutureBuySellFile("20240105.bfm", kFutDay));
    const auto v1 = vBuySell("HIS\\MIN1\\future\\BS\\94\\0001\\53");
    ASSERT_EQ(9u, v1.size());
    EXPECT_EQ(3, v1[3].m_aValue[0]);
    EXPECT_EQ(-3, v1[3].m_aValue[1]);
    EXPECT_EQ(3750, v1[3].m_aValue[2]);
    const auto v5 = vBuySell("HIS\\MIN5\\future\\BS\\94\\0001\\53");
    ASSERT_EQ(1u, v5.size());
    EXPECT_EQ(v1[4].m_Key, v5[0].m_Key);
    EXPECT_EQ(9u, vBuySell("HIS\\MIN1\\future\\BS\\94\\0001\\FF").size());
    EXPECT_EQ(9u, vBuySell("HIS\\MIN1\\future\\BS\\94\\0200\\53").size());
}

// A refusal has to come before the first write, or part of a damaged file would stay in the
// history. The status file is valid at first, so the minute cases of bConvertFutureMinFile fail
// for their own damage.
TEST_F(FutureConvertTest, DamagedFilesAreRefusedAndChangeNoHistory) {
    vWrite("20240105.df4", sFutStatusFile({kFutNear}));
    vWriteDays("HIS\\DAY\\future\\94\\0001\\53", {tDay(kFutDay - 1, 7)});
    // is_empty throws on a path that does not exist, so the folder is made beforehand.
    std::filesystem::create_directories(sAt("HIS/MIN1/future/94/0001"));
    const std::string sBefore = sRead("HIS/DAY/future/94/0001/53");
    const T_FutEntry t{.v = vFutBars(3)};
    std::string sShortRecords = sFutMinuteFile({t});
    sShortRecords.resize(sShortRecords.size() - 5);
    std::string sTrailing = sFutMinuteFile({t});
    sTrailing += std::string(3, '\0');
    const struct {
        const char* pszName;
        std::string sMinute;
    } aCases[] = {
        {"E = 0", sFutMinuteFile({t}, 0, 28)},
        {"E below the count", sFutMinuteFile({t}, 5, 28)},
        {"R above 256", sFutMinuteFile({t}, 26, 300)},
        {"R below the prices", sFutMinuteFile({t}, 26, 20)},
        {"records past the end", sShortRecords},
        {"a short entry header at the end", sTrailing},
        {"no entries", sFutFileHeader(26, 28, 4)},
        {"a header only", std::string(5, '\0')},
        {"an extra header past the end", sFutFileHeader(26, 28, 0).replace(6, 2, std::string("\x40\x00", 2))},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWrite("20240105.mf4", c.sMinute);
        EXPECT_FALSE(bConvertFutureMinFile("20240105.mf4", kFutDay));
        EXPECT_FALSE(bConvertSimexMinFile("20240105.mf4", kFutDay));
        EXPECT_TRUE(std::filesystem::is_empty(sAt("HIS/MIN1/future/94/0001")));
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[期貨分線]檔案[20240105.mf4]"));
    // In turn: 100 bytes, less than one row; a row cut after 200 of its 439 bytes; and a status
    // file without rows.
    for (const std::string& sDay : {std::string(100, '\x01'), sFutStatusFile({kFutNear}).substr(0, 439 + 200),
                                    sFutStatusFile({})}) {
        vWrite("20240105.df4", sDay);
        EXPECT_FALSE(bConvertFutureDayFile("20240105.df4", kFutDay));
        vWrite("20240105.mf4", sFutMinuteFile({t}));
        EXPECT_FALSE(bConvertFutureMinFile("20240105.mf4", kFutDay)) << "its day file is damaged";
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[期貨轉檔]狀態檔[20240105.df4]"));
    EXPECT_EQ(sBefore, sRead("HIS/DAY/future/94/0001/53"));
    EXPECT_FALSE(bConvertFutureDayFile("20240105.dfX", kFutDay));
    vWrite("20240105.bfm", sFutBuySellFile({T_FutBsEntry{.v = {{1, 1, 1, 1}}}}, 3, 16));
    EXPECT_FALSE(bConvertFutureBuySellFile("20240105.bfm", kFutDay));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\MIN1\\future\\BS"));
}

}  // namespace
