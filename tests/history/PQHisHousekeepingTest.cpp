// The expired-history clean-up's cut of price-volume and other-data files at an effective day.
#include "history/ExpiredHistory.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"

#include "support/HisTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the trims on real files in the test folder. The price-volume path goes in as His with
// backslashes, while the checks look under HIS with forward slashes; both must reach the same
// file.
class PQHisHousekeepingTest : public his_test::C_HisDirTest {
protected:
    void vPutThreeDays() {
        // The object is gone when the helper returns, so the days are on disk before a trim opens
        // the file.
        PQHisFile f("2330");
        for (int d : {20000, 20005, 20009}) f.putDayPQ(d, std::vector<T_PQ_ITEM>{{d, 1}});
    }
    std::vector<int> vDaysLeft() {
        // A READER makes no file, so asking after a deletion gives an empty list and leaves the
        // folder as it was.
        PQHisFile f("2330", PQHisFile::READER);
        std::vector<int> v;
        for (int i = 0; i < f.iGetDayCount(); ++i) v.push_back(f.iGetDay(i));
        return v;
    }
};

TEST_F(PQHisHousekeepingTest, CutsAtTheDayOrDeletesAWhollyOlderFile) {
    // The given day itself stays, so 20009 keeps the newest record and 20010 keeps none. In that
    // last case the file must vanish, not shrink to the bare header that bDeleteBefore leaves.
    struct T_Case {
        int iDay;
        std::vector<int> vLeft;
        bool bFileStays;
    } aCases[] = {{19000, {20000, 20005, 20009}, true}, {20005, {20005, 20009}, true}, {20009, {20009}, true}, {20010, {}, false}};
    for (const T_Case& c : aCases) {
        // Puts back the days that the previous case cut and replaces those still held, so each
        // case starts from the same three.
        vPutThreeDays();
        KIV::vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", c.iDay);
        EXPECT_EQ(c.bFileStays, bExists("HIS/PQL/2/3/2330")) << c.iDay;
        EXPECT_EQ(c.vLeft, vDaysLeft()) << c.iDay;
    }
}

TEST_F(PQHisHousekeepingTest, EmptyFileGoesAndMissingFileIsNotMade) {
    // A file of zero bytes is removed, whereas one with some bytes but no full index is left alone
    // and traced.
    vWrite("HIS/PQL/2/3/2330", "");
    KIV::vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", 20000);
    EXPECT_FALSE(bExists("HIS/PQL/2/3/2330"));
    KIV::vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", 20000);
    EXPECT_FALSE(bExists("HIS/PQL/2/3/2330"));
}

TEST_F(PQHisHousekeepingTest, OtherFilesAreCutAtTheDayOrDeleted) {
    struct T_Case {
        int iDay;
        std::vector<int> vLeft;
        bool bFileStays;
    } aCases[] = {{19000, {20000, 20005, 20009}, true}, {20005, {20005, 20009}, true}, {20006, {20009}, true},
                  {20010, {}, false}};
    for (const T_Case& c : aCases) {
        C_FILE_OTHER f;
        // Each byte is 7, so the days read back below can only come from bAppend's day argument,
        // kept in the record's first two bytes.
        const std::vector<uint8_t> vRecord(C_FILE_OTHER::kRecordSize, 7);
        for (int d : {20000, 20005, 20009}) ASSERT_TRUE(f.bAppend("2330", vRecord.data(), d));
        KIV::vTrimOtherFile("OTHER\\2330.OTH", c.iDay);
        EXPECT_EQ(c.bFileStays, bExists("OTHER/2330.OTH")) << c.iDay;
        std::vector<uint8_t> v(5 * C_FILE_OTHER::kRecordSize);
        const int n = f.iReadLast("2330", v.data(), 5);
        std::vector<int> vLeft;
        for (int i = 0; i < n; ++i) {
            int16_t sDay;
            std::memcpy(&sDay, &v[static_cast<size_t>(i) * C_FILE_OTHER::kRecordSize], 2);
            vLeft.push_back(sDay);
        }
        EXPECT_EQ(c.vLeft, vLeft) << c.iDay;
        // bAppend would add to whatever this case left, so the folder goes before the next one.
        std::filesystem::remove_all(sNative("OTHER"));
    }
}

TEST_F(PQHisHousekeepingTest, DamagedOtherFileIsLeftUncutAndTraced) {
    vWrite("OTHER/2330.OTH", "x");
    KIV::vTrimOtherFile("OTHER\\2330.OTH", 20000);
    EXPECT_EQ("x", sRead("OTHER/2330.OTH"));
    EXPECT_TRUE(bTraced("未裁切[OTHER\\2330.OTH]"));
}

// A file the layout reads only in part: the cut would drop the unread days.
TEST_F(PQHisHousekeepingTest, DamagedPriceVolumeFileIsLeftWholeAndTraced) {
    vPutThreeDays();
    // The file has 1088 + 3 x 10 = 1118 bytes, so taking 3 off the end cuts into the block of day
    // 20009.
    const std::string sWhole = sRead("HIS/PQL/2/3/2330");
    struct T_Case {
        const char* pszWhat;
        std::string sBytes;
    } aCases[] = {
        {"shorter than its index", sWhole.substr(0, 10)},
        {"last day's block cut short", sWhole.substr(0, sWhole.size() - 3)},
        {"index count beyond the index", std::string("\x7f\x7f", 2) + sWhole.substr(2)},
        {"negative index count", std::string("\xff\xff", 2) + sWhole.substr(2)},
    };
    for (const T_Case& c : aCases) {
        vWrite("HIS/PQL/2/3/2330", c.sBytes);
        KIV::vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", 20005);
        EXPECT_EQ(c.sBytes, sRead("HIS/PQL/2/3/2330")) << c.pszWhat;
        EXPECT_TRUE(bTraced("分價量表無法讀取，未裁切[His\\PQL\\2\\3\\2330]")) << c.pszWhat;
    }
}

}  // namespace
