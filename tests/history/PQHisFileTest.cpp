/*
 * Writes price-volume files through PQHisFile and compares them with images that sPQFile builds
 * field by field, so the expected bytes do not come from the class under test. An image is a
 * 1088-byte header, with a count and a six-byte entry per day, followed by one block of pairs per
 * day. Tests that write let the writing object go out of scope before they read the file or open a
 * READER on it. The last two tests use no file and check how single pairs gather in a capped price
 * list.
 */
#include "history/PQHisFile.h"

#include "support/HisTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using his_test::C_Bytes;

const char* const kPQTestPath = "HIS/PQL/2/3/2330";

std::vector<T_PQ_ITEM> vPQPairs(std::initializer_list<std::pair<int32_t, int32_t>> l) {
    std::vector<T_PQ_ITEM> v;
    for (auto& p : l) v.push_back(T_PQ_ITEM{p.first, p.second});
    return v;
}

// A file of the given days, each with the given pairs, laid out as the writer does.
struct T_PQFixtureDay {
    int16_t sDay;
    std::vector<T_PQ_ITEM> v;
};
std::string sPQFile(const std::vector<T_PQFixtureDay>& vDays, int iCountField = -1) {
    C_Bytes head, body;
    head.i16(static_cast<int16_t>(iCountField < 0 ? static_cast<int>(vDays.size()) : iCountField));
    int32_t lOffset = 1088;
    for (const auto& d : vDays) {
        head.i16(d.sDay).i32(lOffset);
        body.i16(static_cast<int16_t>(d.v.size()));
        for (const auto& t : d.v) body.i32(t.lPrice).i32(t.lVolume);
        // The next block starts after this one's two-byte count and eight bytes per pair: a first
        // day with one pair puts the second block at 1088 + 10 = 1098.
        lOffset += static_cast<int32_t>(2 + 8 * d.v.size());
    }
    // At most 181 days fit: their entries end at 2 + 6 x 181 = 1088. One more would make this
    // unsigned difference wrap.
    head.zeros(1088 - head.size());
    return head.str() + body.str();
}

std::vector<int> vPQDays(const PQHisFile& f) {
    std::vector<int> v;
    for (int i = 0; i < f.iGetDayCount(); ++i) v.push_back(f.iGetDay(i));
    return v;
}

class PQHisFileTest : public his_test::C_HisDirTest {};

TEST_F(PQHisFileTest, PathOfTheCodeAndCodesThatNameNoFile) {
    EXPECT_EQ("HIS\\PQL\\2\\3\\2330", PQHisFile::sPathOf("2330"));
    // Each code must give an empty path and an object that is not valid, unlike a good code
    // without a file, which is valid and new.
    for (const char* psz : {"", "2", "..", "2/3", "a\\b", "CON"}) {
        EXPECT_EQ("", PQHisFile::sPathOf(psz)) << psz;
        PQHisFile f(psz);
        EXPECT_FALSE(f.bIsValid()) << psz;
    }
}

TEST_F(PQHisFileTest, MissingFileIsNewThenOnePutWritesOneBlockAt1088) {
    {
        PQHisFile f("2330");
        EXPECT_TRUE(f.bIsValid());
        EXPECT_TRUE(f.bIsNew());
        EXPECT_EQ(0, f.iGetDayCount());
        f.putDayPQ(20000, vPQPairs({{5900, 10}, {5800, 3}}));
    }
    const std::string s = sRead(kPQTestPath);
    ASSERT_EQ(1088u + 2 + 16, s.size());
    EXPECT_EQ(s, sPQFile({{20000, vPQPairs({{5900, 10}, {5800, 3}})}}));
}

TEST_F(PQHisFileTest, ReaderOfAMissingFileCreatesNothingAndNeverWrites) {
    {
        PQHisFile f("2330", PQHisFile::READER);
        EXPECT_TRUE(f.bIsValid());
        EXPECT_TRUE(f.bIsNew());
        // A READER drops the put: the day count stays 0 and, as checked after the scope, not even
        // the folder appears.
        f.putDayPQ(20000, vPQPairs({{100, 1}}));
        EXPECT_EQ(0, f.iGetDayCount());
    }
    EXPECT_FALSE(bExists("HIS/PQL"));
    vWrite(kPQTestPath, sPQFile({{20000, vPQPairs({{100, 1}})}}));
    const std::string sBefore = sRead(kPQTestPath);
    {
        PQHisFile f("2330", PQHisFile::READER);
        // Reports true although a READER leaves the file as it is, so the result does not tell
        // whether days were removed.
        EXPECT_TRUE(f.bDeleteBefore(30000));
    }
    EXPECT_EQ(sBefore, sRead(kPQTestPath));
}

TEST_F(PQHisFileTest, RoundTripOf181PutsKeepsTheNewest180InOrder) {
    {
        PQHisFile f("2330");
        // Put out of order: odd days first, then even ones.
        for (int i = 1; i <= 181; i += 2) f.putDayPQ(20000 + i, vPQPairs({{i * 10, i}}));
        // The 91 odd days and the first 89 even ones fill the 180 places; the last put, day 20180,
        // then pushes out day 20001.
        for (int i = 2; i <= 181; i += 2) f.putDayPQ(20000 + i, vPQPairs({{i * 10, i}, {i, 1}}));
        EXPECT_EQ(180, f.iGetDayCount());
    }
    PQHisFile g("2330", PQHisFile::READER);
    ASSERT_EQ(180, g.iGetDayCount());
    size_t uBlocks = 0;
    for (int i = 0; i < 180; ++i) {
        const int iDay = 20002 + i;
        EXPECT_EQ(iDay, g.iGetDay(i));
        std::vector<T_PQ_ITEM> v;
        const int n = g.iGetDayPQ(iDay, v);
        ASSERT_EQ((i % 2 == 0) ? 2 : 1, n) << iDay;
        EXPECT_EQ((iDay - 20000) * 10, v[0].lPrice);
        uBlocks += 2 + 8 * static_cast<size_t>(n);
    }
    EXPECT_EQ(1088u + uBlocks, sRead(kPQTestPath).size());
    // Filled beforehand, so the check sees the list being emptied for a day that is not held.
    std::vector<T_PQ_ITEM> v{{1, 1}};
    EXPECT_EQ(0, g.iGetDayPQ(20001, v));
    EXPECT_TRUE(v.empty());
}

TEST_F(PQHisFileTest, PutsIntoAFullFile) {
    std::vector<T_PQFixtureDay> vFull;
    // Steps of 2 leave the odd days free, so a later put can fall between two held days.
    for (int i = 0; i < 180; ++i) vFull.push_back({static_cast<int16_t>(20000 + 2 * i), vPQPairs({{100 + i, 1}})});
    vWrite(kPQTestPath, sPQFile(vFull));
    const std::string sFull = sRead(kPQTestPath);
    {  // older than the oldest: nothing changes, nothing is written
        PQHisFile f("2330");
        f.putDayPQ(19990, vPQPairs({{1, 1}}));
        EXPECT_FALSE(f.bIsModified());
        EXPECT_EQ(20000, f.iGetDay(0));
    }
    EXPECT_EQ(sFull, sRead(kPQTestPath));
    {  // newer: the oldest goes, the new day is last
        PQHisFile f("2330");
        f.putDayPQ(21000, vPQPairs({{7, 7}}));
    }
    {
        PQHisFile f("2330", PQHisFile::READER);
        ASSERT_EQ(180, f.iGetDayCount());
        EXPECT_EQ(20002, f.iGetDay(0));
        EXPECT_EQ(21000, f.iGetDay(179));
    }
    {  // between two held days: the oldest goes, the day takes its place in order
        PQHisFile f("2330");
        // By now 20002 is the oldest day and gives way, so the file starts with 20004, 20005,
        // 20006.
        f.putDayPQ(20005, vPQPairs({{5, 5}}));
    }
    PQHisFile f("2330", PQHisFile::READER);
    ASSERT_EQ(180, f.iGetDayCount());
    const std::vector<int> v = vPQDays(f);
    EXPECT_EQ((std::vector<int>{20004, 20005, 20006}), std::vector<int>(v.begin(), v.begin() + 3));
}

TEST_F(PQHisFileTest, DayBetweenTwoAndReplacedDayKeepOrderAndCount) {
    {
        PQHisFile f("2330");
        f.putDayPQ(20010, vPQPairs({{1, 1}}));
        f.putDayPQ(20030, vPQPairs({{3, 3}}));
        f.putDayPQ(20020, vPQPairs({{2, 2}}));
        // Day 20030 is already held, so its list is replaced and the count stays at three, while
        // its block grows from 10 to 18 bytes.
        f.putDayPQ(20030, vPQPairs({{9, 9}, {8, 8}}));
    }
    EXPECT_EQ(sRead(kPQTestPath), sPQFile({{20010, vPQPairs({{1, 1}})}, {20020, vPQPairs({{2, 2}})}, {20030, vPQPairs({{9, 9}, {8, 8}})}}));
}

TEST_F(PQHisFileTest, NeighbouringEqualPricesMergeAndAreWrittenBackMerged) {
    vWrite(kPQTestPath, sPQFile({{20000, vPQPairs({{50, 1}, {50, 2}, {40, 4}, {50, 8}})}, {20001, vPQPairs({{60, 1}})}}));
    {
        PQHisFile f("2330");
        std::vector<T_PQ_ITEM> v;
        // Only neighbours merge: the two leading 50s become one pair of volume 3, while the 50
        // after the 40 stays apart.
        ASSERT_EQ(3, f.iGetDayPQ(20000, v));
        EXPECT_EQ(3, v[0].lVolume);
        EXPECT_EQ(50, v[2].lPrice);
        // This put causes the file to be written again. Day 20000 then has three pairs in place of
        // four, so the block of day 20001 moves forward by 8 bytes.
        f.putDayPQ(20002, vPQPairs({{1, 1}}));
    }
    EXPECT_EQ(sRead(kPQTestPath), sPQFile({{20000, vPQPairs({{50, 3}, {40, 4}, {50, 8}})}, {20001, vPQPairs({{60, 1}})},
                                   {20002, vPQPairs({{1, 1}})}}));
}

TEST_F(PQHisFileTest, CountAbove180LoadsTheNewest180) {
    std::vector<T_PQFixtureDay> v;
    // The 181 entries end exactly at byte 1088, so the index is whole although it holds one day
    // more than is kept.
    for (int i = 0; i < 181; ++i) v.push_back({static_cast<int16_t>(20000 + i), vPQPairs({{i + 1, 1}})});
    vWrite(kPQTestPath, sPQFile(v));
    PQHisFile f("2330", PQHisFile::READER);
    ASSERT_EQ(180, f.iGetDayCount());
    EXPECT_EQ(20001, f.iGetDay(0));
    EXPECT_EQ(20180, f.iGetDay(179));
}

// Damaged files from downloads: each keeps the days before the damage and
// reads nothing beyond the file (the asan build checks the reads).
TEST_F(PQHisFileTest, DamagedFilesKeepTheDaysBeforeTheDamage) {
    const std::vector<T_PQFixtureDay> vThree{{20000, vPQPairs({{10, 1}})}, {20001, vPQPairs({{20, 2}, {19, 1}})},
                                           {20002, vPQPairs({{30, 3}})}};
    const std::string sGood = sPQFile(vThree);
    // Overwrites bytes in a fresh copy and keeps the length, so each patched case differs from the
    // good file in one field.
    auto sPatch = [&](size_t uAt, C_Bytes b) {
        std::string s = sGood;
        s.replace(uAt, b.size(), b.str());
        return s;
    };
    // Block 1 takes 2 + 8 x 1 bytes and block 2 takes 2 + 8 x 2. Index entry i starts at 2 + 6 x i
    // with the day, and its offset follows two bytes later.
    const size_t uBlock2 = 1088 + 10, uBlock3 = uBlock2 + 18;
    // Damage to the middle day loses the third one too, though its own bytes are good, because
    // loading ends at the first bad day. A count of 3 in block 2 asks for 26 bytes where 18 lie
    // before the next block. A header count of 200 would need 1202 bytes of index, yet the three
    // real days are kept; the entries after them are zero.
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        std::vector<int> vDays;
    } aCases[] = {
        {"truncated last block", sGood.substr(0, sGood.size() - 3), {20000, 20001}},
        {"truncated header", sGood.substr(0, 1000), {}},
        {"offset past the end", sPatch(2 + 6 * 1 + 2, C_Bytes().i32(900000)), {20000}},
        {"offset inside the header", sPatch(2 + 6 * 1 + 2, C_Bytes().i32(12)), {20000}},
        {"negative block count", sPatch(uBlock2, C_Bytes().i16(-4)), {20000}},
        {"zero block count", sPatch(uBlock2, C_Bytes().i16(0)), {20000}},
        {"block count above 2000", sPatch(uBlock3, C_Bytes().i16(2001)), {20000, 20001}},
        {"block longer than its room", sPatch(uBlock2, C_Bytes().i16(3)), {20000}},
        {"count 200 in the header", sPatch(0, C_Bytes().i16(200)), {20000, 20001, 20002}},
        {"negative count", sPatch(0, C_Bytes().i16(-1)), {}},
        {"days out of order", sPatch(2 + 6 * 2, C_Bytes().i16(19999)), {20000, 20001}},
    };
    for (const T_Case& c : aCases) {
        vWrite(kPQTestPath, c.sBytes);
        {
            PQHisFile f("2330", PQHisFile::READER);
            EXPECT_TRUE(f.bIsValid()) << c.pszName;
            EXPECT_EQ(c.vDays, vPQDays(f)) << c.pszName;
        }
        EXPECT_EQ(c.sBytes, sRead(kPQTestPath)) << c.pszName << ": a reader changed the file";
    }
}

TEST_F(PQHisFileTest, DeleteBefore) {
    const std::vector<T_PQFixtureDay> v{{20000, vPQPairs({{1, 1}})}, {20005, vPQPairs({{2, 2}})}, {20009, vPQPairs({{3, 3}})}};
    // The cut-off day itself stays: 20005 removes only 20000, and 20006 removes 20005 too.
    struct T_Case {
        int iCutOff;
        std::vector<int> vLeft;
    } aCases[] = {{19000, {20000, 20005, 20009}}, {20005, {20005, 20009}}, {20006, {20009}}, {30000, {}}};
    for (const T_Case& c : aCases) {
        vWrite(kPQTestPath, sPQFile(v));
        {
            PQHisFile f("2330");
            EXPECT_TRUE(f.bDeleteBefore(c.iCutOff));
        }
        PQHisFile f("2330", PQHisFile::READER);
        EXPECT_EQ(c.vLeft, vPQDays(f)) << c.iCutOff;
        // With no day left the file remains as a bare header.
        if (c.vLeft.empty()) EXPECT_EQ(1088u, sRead(kPQTestPath).size());
    }
    std::filesystem::remove(sNative(kPQTestPath));
    PQHisFile f("2330");
    // A missing file gives false, whereas a cut that finds nothing to remove, as with 19000 above,
    // gives true.
    EXPECT_FALSE(f.bDeleteBefore(20000));
}

TEST_F(PQHisFileTest, AddDayPQWeightsTheDayIntoTheList) {
    vWrite(kPQTestPath, sPQFile({{20000, vPQPairs({{30, 10}, {20, 3}})}}));
    PQHisFile f("2330", PQHisFile::READER);
    T_PQ_ITEM a[MAX_ACCU_ITEM];
    int n = 0;
    EXPECT_TRUE(f.bAddDayPQ(20000, a, n, 0.25f));
    ASSERT_EQ(2, n);
    EXPECT_EQ(3, a[0].lVolume);   // 10 x 0.25 + 0.5 = 3.0
    EXPECT_EQ(1, a[1].lVolume);   // 3 x 0.25 + 0.5 = 1.25
    EXPECT_FALSE(f.bAddDayPQ(20001, a, n, 1.0f));
    EXPECT_EQ(2, n);
}

TEST(PQAccumulate, DescendingPricesSummedAndCapped) {
    std::vector<T_PQ_ITEM> a(MAX_ACCU_ITEM);
    int n = 0;
    // Five pairs give four entries, since the two of price 70 are added up: 2 + 4 = 6.
    for (const T_PQ_ITEM& t : vPQPairs({{50, 1}, {70, 2}, {60, 3}, {70, 4}, {40, 5}})) vAccumulateItem(t, a.data(), n);
    ASSERT_EQ(4, n);
    EXPECT_EQ((std::vector<int32_t>{70, 60, 50, 40}), (std::vector<int32_t>{a[0].lPrice, a[1].lPrice, a[2].lPrice, a[3].lPrice}));
    EXPECT_EQ(6, a[0].lVolume);

    // Full list: a price below all is ignored, a new one inside drops the lowest.
    n = 0;
    // Prices fall in steps of 2, which leaves room for 99999 between 100000 and 99998, at index 1.
    for (int i = 0; i < MAX_ACCU_ITEM; ++i) vAccumulateItem(T_PQ_ITEM{100000 - 2 * i, 1}, a.data(), n);
    ASSERT_EQ(MAX_ACCU_ITEM, n);
    vAccumulateItem(T_PQ_ITEM{1, 1}, a.data(), n);
    EXPECT_EQ(MAX_ACCU_ITEM, n);
    const int32_t lLowest = a[n - 1].lPrice;
    vAccumulateItem(T_PQ_ITEM{99999, 9}, a.data(), n);
    EXPECT_LE(n, MAX_ACCU_ITEM);
    EXPECT_EQ(99999, a[1].lPrice);
    EXPECT_GT(a[n - 1].lPrice, lLowest);
    for (int i = 1; i < n; ++i) ASSERT_GT(a[i - 1].lPrice, a[i].lPrice);
}

TEST(PQAccumulate, WeightedVolumeIsRoundedAsUnsigned) {
    // The stored volume is volume x weight + 0.5 with the fraction cut off: 7 x 0.1 + 0.5 = 1.2
    // gives 1. A volume of -1 counts as 4294967295, so half of it is 2147483648. A volume of 0
    // still makes an entry.
    struct T_Case {
        int32_t lVolume;
        float fWeight;
        uint32_t uExpected;
    } aCases[] = {{10, 0.5f, 5}, {3, 0.5f, 2}, {7, 0.1f, 1}, {0, 2.0f, 0}, {-1, 0.5f, 2147483648u}};
    for (const T_Case& c : aCases) {
        T_PQ_ITEM a[4];
        int n = 0;
        vAccumulateWeighted(T_PQ_ITEM{100, c.lVolume}, a, n, c.fWeight);
        ASSERT_EQ(1, n);
        EXPECT_EQ(c.uExpected, static_cast<uint32_t>(a[0].lVolume)) << c.lVolume << " x " << c.fWeight;
    }
}

}  // namespace
