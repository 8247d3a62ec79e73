// Five-minute lines of a downloaded day: the record rules of both group
// types, the blocks each form takes, the index classes named from the day
// file, re-conversion, and the refusal of damaged files.
#include "download/MinLineConvert.h"
#include "download/TeleHistory.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace N_DayFixture;
using namespace N_TeleFormat;

namespace {

constexpr int32_t kMinDay = 19727;  // 2024-01-05
// Seconds since midnight, 32400, the unit of the time field in the minute records.
constexpr uint32_t k0900 = 9 * 3600;

// Converts one raw record per case and compares the key and all seven values. The key is day *
// 1440 + minute of the day, so 09:00 of day 19000 is 19000 * 1440 + 540 = 27360540.
TEST(MinuteRecords, BothGroupTypesFollowTheirRules) {
    struct T_Case {
        const char* pszName;
        std::string sRecord;
        // bIndex matters for big records only and iScaleExp for small ones only; the loop below
        // passes each to just one converter.
        bool bBig, bIndex;
        // Decimals the record has beyond the stock's: 1 divides by ten, -1 multiplies by ten and
        // -2 by a hundred.
        int iScaleExp;
        int32_t lDay;
        // The first four are prices, the fifth a quantity. Big stock prices are scaled by 10000
        // and index values by 100, while the fifth value of a big record is scaled by 100 in both
        // cases.
        std::array<uint32_t, 5> a;
        int32_t lKey;
    };
    // The inputs sit on rounding edges. 12.4f is stored just below 12.4, so its exact product is
    // 123999.996, yet 124000 is expected. Small records truncate instead: 59509 with one decimal
    // more gives 5950, not 5951, and 250.75 gives 250. Seconds are dropped from the key, so
    // 09:05:59 belongs to minute 545.
    const T_Case aCases[] = {
        {"09:00:00 of day 19000", sBigRecord(1, 1, 1, 1, 1, k0900), true, false, 0, 19000, {10000, 10000, 10000, 10000, 100},
         27360540},
        {"a big stock price 12.345", sBigRecord(12.345f, 12.3f, 12.4f, 12.2f, 3.5f, k0900 + 359), true, false, 0, kMinDay,
         {123450, 123000, 124000, 122000, 350}, kMinDay * 1440 + 545},
        {"a big index value 8123.45", sBigRecord(8123.45f, 8100.0f, 8130.0f, 8099.99f, 1234.56f, k0900 + 300), true, true, 0,
         kMinDay, {812345, 810000, 813000, 809999, 123456}, kMinDay * 1440 + 545},
        {"small records with equal decimals", sSmallRecord(5950, 5930, 5980, 5880, 250.75f, k0900 + 60), false, false, 0,
         kMinDay, {5950, 5930, 5980, 5880, 250}, kMinDay * 1440 + 541},
        {"small records with a decimal more", sSmallRecord(59509, 59301, 59800, 58800, 7.0f, k0900), false, false, 1, kMinDay,
         {5950, 5930, 5980, 5880, 7}, kMinDay * 1440 + 540},
        {"small records with a decimal fewer", sSmallRecord(595, 593, 598, 588, 7.0f, k0900), false, false, -1, kMinDay,
         {5950, 5930, 5980, 5880, 7}, kMinDay * 1440 + 540},
        {"small records with two decimals fewer", sSmallRecord(59, 60, 61, 58, 7.0f, k0900), false, false, -2, kMinDay,
         {5900, 6000, 6100, 5800, 7}, kMinDay * 1440 + 540},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const auto* p = reinterpret_cast<const uint8_t*>(c.sRecord.data());
        const KIV::MinRecord32 r = c.bBig ? tMinRecordFromBig(c.lDay, p, c.bIndex) : tMinRecordFromSmall(c.lDay, p, c.iScaleExp);
        EXPECT_EQ(c.lKey, r.m_Key);
        // The unary plus passes a copy, so that gtest's reference parameter does not bind to the
        // record's own member.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(c.a[size_t(i)], +r.m_aValue[i]) << "F" << i + 1;
        // Neither record form supplies the last two values; they must come out as zero and not as
        // leftover memory.
        EXPECT_EQ(0u, +r.m_aValue[5]);
        EXPECT_EQ(0u, +r.m_aValue[6]);
    }
}

// Gives each test a name table, the day file of 2024-01-05 and an empty history, with helpers to
// read the history back as records or as raw bytes.
class MinLineConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // An empty sleep hook lets waits that go through it return at once.
        KIV::vSetHisSleep([](uint32_t) {});
        // Each entry gives group, number and code, with an optional first effective day. 6999
        // starts on day 19800, after kMinDay, so its minutes have to be skipped.
        vInstallNameTable({{0, 12, "2330"}, {1, 21, "5347"}, {0, 14, "6999", 19800}, {2, 31, "03001P"}});
        // Both index rows carry the same numbers, which makes the choice between IX0001 and IX0002
        // depend on row order.
        vWrite("20240105.d_5",
               sDayFile({tIndexRow("IX0001", "1000", 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {0, 0, 0}}),
                         tIndexRow("IX0002", "1000", 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {0, 0, 0}}),
                         tStockRow("ZZ", 0, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})}));
    }
    void TearDown() override {
        // The directory is unset before the name tables are freed, so it cannot be reached while
        // its tables are gone.
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // One block per outcome: converted, skipped for a reason noted beside it, or empty. Tests pick
    // blocks by position, [1] being 5347 and [2] being 2330, so append new ones at the end.
    static std::vector<T_MinBlock> vBlocks() {
        return {
            {kGroupBig, kKindIndexBlock, 1, 0, {sBigRecord(8123.45f, 8100, 8130, 8099, 12, k0900), sBigRecord(8124, 8123, 8125, 8120, 13, k0900 + 300)}},
            {kGroupBig, 1, 21, 0, {sBigRecord(21.5f, 21.4f, 21.6f, 21.3f, 4, k0900)}},
            {kGroupSmall, 0, 12, 0, {sSmallRecord(59500, 59300, 59800, 58800, 25, k0900), sSmallRecord(59600, 59500, 59700, 59400, 30, k0900 + 300)}},
            {kGroupSmall, 0, 14, 0, {sSmallRecord(1, 1, 1, 1, 1, k0900)}},   // starts later
            {kGroupSmall, 0, 77, 0, {sSmallRecord(1, 1, 1, 1, 1, k0900)}},   // no name
            {kGroupSmall, kKindIndexBlock, 9, 0, {sSmallRecord(1, 1, 1, 1, 1, k0900)}},  // no row
            {kGroupSmall, kKindWarrantBlock, 31, 0, {sSmallRecord(155, 150, 160, 140, 3, k0900)}},
            {kGroupSmall, 1, 21, 0, {}},
        };
    }
    // Reads back the stored minutes of one code. A file that does not open gives an empty list, so
    // callers see no difference between a missing file and one without records.
    static std::vector<KIV::MinRecord32> vMinutes(const std::string& sId) {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sId.c_str(), true)) return {};
        std::vector<KIV::MinRecord32> v(f.m_iRecordCount);
        // The read may return fewer records than the count or a negative result; the list is cut
        // to what was read, and to nothing on failure.
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    // A snapshot from path to file bytes. Comparing two of them finds changed content as well as
    // added or missing files.
    std::map<std::string, std::string> mapHistory() const {
        std::map<std::string, std::string> m;
        // The directory iterator throws on a folder that does not exist, so a history not yet
        // written is answered here as an empty map.
        if (!std::filesystem::exists(sAt("HIS"))) return m;
        for (auto& e : std::filesystem::recursive_directory_iterator(sAt("HIS")))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                m[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
            }
        return m;
    }
};

TEST_F(MinLineConvertTest, TheStockFileGivesEveryNamedBlockItsFiveMinuteBars) {
    // The archive has the extension .5M4 and its member .5_4. Other tests write the .5_4 file
    // directly and so start from an already extracted one.
    vZipFile(sAt("20240105.5M4"), "20240105.5_4", sMinuteFile(kMinDay, vBlocks()));
    C_TraceCapture trace;
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    const auto vIndex = vMinutes("IX0001");
    ASSERT_EQ(2u, vIndex.size());
    // 8123.45 as an index value is kept with two decimals; the stock price 21.5 below is kept with
    // four, as 215000.
    EXPECT_EQ(812345u, +vIndex[0].m_aValue[0]);
    EXPECT_EQ(kMinDay * 1440 + 545, vIndex[1].m_Key);
    EXPECT_TRUE(vMinutes("IX0002").empty());  // the first row of the uno names it
    ASSERT_EQ(1u, vMinutes("5347").size());
    EXPECT_EQ(215000u, +vMinutes("5347")[0].m_aValue[0]);
    const auto v2330 = vMinutes("2330");
    ASSERT_EQ(2u, v2330.size());
    EXPECT_EQ(59600u, +v2330[1].m_aValue[0]);
    EXPECT_EQ(30u, +v2330[1].m_aValue[4]);
    // 6999 is not yet effective on this day, and 03001P sits in a warrant block, which the stock
    // conversion leaves alone.
    for (const char* psz : {"6999", "03001P"}) EXPECT_TRUE(vMinutes(psz).empty()) << psz;
    EXPECT_TRUE(trace.bHasLineStarting("[技術分析][分線] 指數Uno[9]找不到ID"));

    // Again: the day's span is replaced, the files are unchanged.
    const auto m = mapHistory();
    // Appending instead of replacing would double the records and show up as a difference in the
    // snapshots.
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    EXPECT_EQ(m, mapHistory());
}

// A block with fewer decimals than the name table keeps for its stock (2330
// keeps 2) is scaled up, as its day line is, and a block with more is
// divided: the bars stay in the stock's decimals either way.
TEST_F(MinLineConvertTest, BlocksOfOtherDecimalsAreScaledToTheStocks) {
    struct T_Case {
        // Bit 0x08 says that the low bits give the block's decimals. The blocks of vBlocks have
        // flag 0, without that bit, and their prices are stored unscaled.
        uint8_t byFlag;
        uint32_t dwServed;
    };
    // Every case stands for the same price, 59600 in the stock's two decimals: 5960 is multiplied
    // by 10, 596 by 100, 596000 is divided by 10 and 59600 is kept.
    const T_Case aCases[] = {{0x08 | 1, 5960}, {0x08 | 0, 596}, {0x08 | 3, 596000}, {0x08 | 2, 59600}};
    for (const T_Case& c : aCases) {
        // The plus promotes the byte to int, so the trace shows a number and not a control
        // character.
        SCOPED_TRACE(+c.byFlag);
        // All cases expect the same bar under the same key. Without this removal a bar left by the
        // previous case would hide one that was not written.
        std::filesystem::remove_all(sAt("HIS"));
        const std::vector<T_MinBlock> v = {
            {kGroupSmall, 0, 12, c.byFlag, {sSmallRecord(c.dwServed, c.dwServed, c.dwServed, c.dwServed, 30, k0900)}}};
        vZipFile(sAt("20240105.5M4"), "20240105.5_4", sMinuteFile(kMinDay, v));
        ASSERT_TRUE(bTransMin(kMinDay, ""));
        const auto v2330 = vMinutes("2330");
        ASSERT_EQ(1u, v2330.size());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(59600u, +v2330[0].m_aValue[i]) << "F" << i + 1;
        // Scaling touches the four prices; the fifth value stays 30.
        EXPECT_EQ(30u, +v2330[0].m_aValue[4]);
    }
}

// A damaged day's minutes out of order or given twice: the file still holds
// its records in key order, one a minute (the last one given), so that its
// searches read it; before, they were written as they came.
TEST_F(MinLineConvertTest, MinutesOutOfOrderOrTwiceAreWrittenInKeyOrderOnceEach) {
    auto vBlock = vBlocks()[2];
    // The first value marks the record. They arrive as minutes 550, 540, 545 and 550 again, so the
    // records marked 3 and 4 compete for one key and 4, the later one, must remain.
    vBlock.vRecords = {sSmallRecord(3, 1, 1, 1, 1, k0900 + 600), sSmallRecord(1, 1, 1, 1, 1, k0900),
                       sSmallRecord(2, 1, 1, 1, 1, k0900 + 300), sSmallRecord(4, 1, 1, 1, 1, k0900 + 600)};
    vWrite("20240105.5_4", sMinuteFile(kMinDay, {vBlock}));
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    std::vector<std::pair<int32_t, uint32_t>> v;
    for (const auto& r : vMinutes("2330")) v.emplace_back(r.m_Key, +r.m_aValue[0]);
    EXPECT_EQ((std::vector<std::pair<int32_t, uint32_t>>{
                  {kMinDay * 1440 + 540, 1}, {kMinDay * 1440 + 545, 2}, {kMinDay * 1440 + 550, 4}}),
              v);
}

TEST_F(MinLineConvertTest, AChangedDayReplacesItsSpanAndKeepsTheOtherDays) {
    vWrite("20240104.5_4", sMinuteFile(kMinDay - 1, {vBlocks()[2]}));
    // SetUp writes a day file for 2024-01-05 alone, so the day before gets its own, without rows.
    vWrite("20240104.d_5", sDayFile({}));
    ASSERT_TRUE(bTransMin(kMinDay - 1, ""));
    vWrite("20240105.5_4", sMinuteFile(kMinDay, vBlocks()));
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    auto vBlock = vBlocks()[2];
    // 150 seconds after nine is 09:02:30, minute 542, which falls between the stored 540 and 545.
    // Neither of them may be displaced.
    vBlock.vRecords = {sSmallRecord(60000, 1, 1, 1, 1, k0900 + 150)};
    vWrite("20240105.5_4", sMinuteFile(kMinDay, {vBlock}));
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    std::vector<int32_t> vKeys;
    for (const auto& r : vMinutes("2330")) vKeys.push_back(r.m_Key);
    // One record replaces the same key or is inserted; it keeps the others.
    EXPECT_EQ((std::vector<int32_t>{(kMinDay - 1) * 1440 + 540, (kMinDay - 1) * 1440 + 545, kMinDay * 1440 + 540,
                                    kMinDay * 1440 + 542, kMinDay * 1440 + 545}),
              vKeys);
}

// Compares two routes to the same history: the single-day conversion, and the conversion into
// memory followed by one write. The snapshots must match byte for byte, first for warrants and
// then for stocks.
TEST_F(MinLineConvertTest, TheWarrantFileTakesOnlyWarrantBlocksAndTheMultiDayFormWritesTheSame) {
    vWrite("20240105.5_5", sMinuteFile(kMinDay, vBlocks()));
    ASSERT_TRUE(bTransWarrantMin(kMinDay, ""));
    ASSERT_EQ(1u, vMinutes("03001P").size());
    EXPECT_EQ(155u, +vMinutes("03001P")[0].m_aValue[0]);
    EXPECT_TRUE(vMinutes("2330").empty());
    const auto mWarrants = mapHistory();
    // The history is emptied so that the second route has to produce every file itself.
    std::filesystem::remove_all(sAt("HIS"));
    T_TeleMinStore tStore;
    ASSERT_TRUE(bTransWarrantMinToMemory(kMinDay, tStore));
    // The flag is global. It is on for the warrant write and off again before the stock write
    // further down, which runs without it.
    g_bTeleSubs = true;
    // The position of a store in the argument list decides its role: warrants go in fourth place,
    // stocks in second.
    ASSERT_TRUE(bWriteDayMinFromMemory({}, {}, {}, tStore));
    g_bTeleSubs = false;
    EXPECT_EQ(mWarrants, mapHistory());

    std::filesystem::remove_all(sAt("HIS"));
    vWrite("20240105.5_4", sMinuteFile(kMinDay, vBlocks()));
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    const auto mStocks = mapHistory();
    std::filesystem::remove_all(sAt("HIS"));
    T_TeleMinStore tStocks;
    ASSERT_TRUE(bTransMinToMemory(kMinDay, tStocks));
    // Reads as zero only if 5347 is present with exactly one record; a missing code yields 1 and
    // fails too.
    EXPECT_EQ(0u, tStocks.count("5347") ? tStocks["5347"].size() - 1 : 1);  // the empty block adds nothing
    ASSERT_TRUE(bWriteDayMinFromMemory({}, tStocks, {}, {}));
    EXPECT_EQ(mStocks, mapHistory());
}

TEST_F(MinLineConvertTest, DamagedFilesAreRefusedAndLeaveTheHistoryAsItWas) {
    vWrite("20240105.5_4", sMinuteFile(kMinDay, vBlocks()));
    // A good conversion comes first, so that each refusal can be checked against a history that
    // has something to lose.
    ASSERT_TRUE(bTransMin(kMinDay, ""));
    const auto mBefore = mapHistory();
    const std::string sGood = sMinuteFile(kMinDay, vBlocks());
    std::string sLength = sGood, sDay = sGood, sZeroLength = sGood;
    const uint32_t dw = 12345, dw0 = 0;
    // The header holds the day as 16 bits at offset 0 and the file length as 32 bits at offset 4;
    // each copy spoils just one of them.
    std::memcpy(&sLength[4], &dw, 4);
    std::memcpy(&sZeroLength[4], &dw0, 4);
    const uint16_t w = kMinDay + 1;
    std::memcpy(&sDay[0], &w, 2);
    struct T_Case {
        const char* pszName;
        std::string s;
        const char* pszTrace;
    };
    const T_Case aCases[] = {
        {"a length field that differs", sLength, "[技術分析][分線檔案20240105.5_4] 檔案大小有誤"},
        {"a length field of 0", sZeroLength, "[技術分析][分線檔案20240105.5_4] 檔案大小有誤"},
        {"another day", sDay, "[技術分析][分線檔案20240105.5_4] 檔頭有誤"},
        {"shorter than its header", sGood.substr(0, 30), "[技術分析][分線檔案20240105.5_4] 檔頭有誤"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Written anew for each case, because a refused file is deleted.
        vWrite("20240105.5_4", c.s);
        C_TraceCapture trace;
        EXPECT_FALSE(bTransMin(kMinDay, ""));
        EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace));
        EXPECT_TRUE(trace.bHasLineStarting("分線檔案不存在 Day[20240105]"));
        EXPECT_FALSE(std::filesystem::exists(sAt("20240105.5_4")));  // extracted again next time
        EXPECT_EQ(mBefore, mapHistory());
    }
}

TEST_F(MinLineConvertTest, ATruncatedBlockEndsTheReadAndAnUnknownGroupFailsOnlyTheMultiDayForm) {
    // Block counts that run past the end: the whole blocks before stay converted.
    std::string s = sMinuteFile(kMinDay, {vBlocks()[1], vBlocks()[2]});
    // The cut falls into the last record of the second block. The length field is then set to the
    // new size, since otherwise the size check would refuse the file before its blocks were read.
    s.resize(s.size() - 10);
    const uint32_t dwLength = static_cast<uint32_t>(s.size());
    std::memcpy(&s[4], &dwLength, 4);
    vWrite("20240105.5_4", s);
    // The result is false although 5347 was converted: a failed call can still have changed the
    // history.
    EXPECT_FALSE(bTransMin(kMinDay, ""));
    EXPECT_EQ(1u, vMinutes("5347").size());
    EXPECT_TRUE(vMinutes("2330").empty());

    std::filesystem::remove_all(sAt("HIS"));
    auto vOdd = vBlocks();
    // Block [1] is the only one with records for 5347, so that code loses its minutes while the
    // others keep theirs.
    vOdd[1].wGroup = 0x3000;
    vWrite("20240105.5_4", sMinuteFile(kMinDay, vOdd));
    T_TeleMinStore tStore;
    // The same file gets two answers: the memory form reports the unknown group as a failure, the
    // single-day form skips the block and succeeds.
    EXPECT_FALSE(bTransMinToMemory(kMinDay, tStore));
    EXPECT_TRUE(bTransMin(kMinDay, ""));
    EXPECT_TRUE(vMinutes("5347").empty());
    EXPECT_EQ(2u, vMinutes("2330").size());
}

}  // namespace
