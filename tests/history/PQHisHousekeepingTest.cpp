// The expired-history clean-up's cut of price-volume files at an effective day.
#include "history/DeleteUselessHistory.h"
#include "history/ExpiredHistory.h"
#include "history/PQHisFile.h"

#include "HisTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PQHisHousekeepingTest : public his_test::C_HisDirTest {
protected:
    void vPutThreeDays() {
        PQHisFile f("2330");
        for (int d : {20000, 20005, 20009}) f.putDayPQ(d, std::vector<T_PQ_ITEM>{{d, 1}});
    }
    std::vector<int> vDaysLeft() {
        PQHisFile f("2330", PQHisFile::READER);
        std::vector<int> v;
        for (int i = 0; i < f.iGetDayCount(); ++i) v.push_back(f.iGetDay(i));
        return v;
    }
    KIV::C_PriceVolumeFileKinds m_tKinds;
};

TEST_F(PQHisHousekeepingTest, CutsAtTheDayOrDeletesAWhollyOlderFile) {
    struct T_Case {
        int iDay;
        std::vector<int> vLeft;
        bool bFileStays;
    } aCases[] = {{19000, {20000, 20005, 20009}, true}, {20005, {20005, 20009}, true}, {20009, {20009}, true}, {20010, {}, false}};
    for (const T_Case& c : aCases) {
        vPutThreeDays();
        m_tKinds.vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", c.iDay);
        EXPECT_EQ(c.bFileStays, bExists("HIS/PQL/2/3/2330")) << c.iDay;
        EXPECT_EQ(c.vLeft, vDaysLeft()) << c.iDay;
    }
}

TEST_F(PQHisHousekeepingTest, EmptyFileGoesAndMissingFileIsNotMade) {
    vWrite("HIS/PQL/2/3/2330", "");
    m_tKinds.vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", 20000);
    EXPECT_FALSE(bExists("HIS/PQL/2/3/2330"));
    m_tKinds.vTrimPriceVolumeFile("His\\PQL\\2\\3\\2330", 20000);
    EXPECT_FALSE(bExists("HIS/PQL/2/3/2330"));
}

TEST_F(PQHisHousekeepingTest, OtherFilesStayTracedAsUncut) {
    vWrite("OTHER/2330.OTH", "x");
    m_tKinds.vTrimOtherFile("OTHER\\2330.OTH", 20000);
    EXPECT_EQ("x", sRead("OTHER/2330.OTH"));
    EXPECT_TRUE(bTraced("未裁切[OTHER\\2330.OTH]"));
}

TEST_F(PQHisHousekeepingTest, StartTracesThePriceVolumeCutOnlyWhenNotInstalled) {
    KIV::vTraceHousekeepingAbsences();
    std::vector<std::string> v = vTraces();
    auto bHas = [&](const char* psz) {
        for (const auto& s : v)
            if (s.find(psz) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(bHas("price-volume (His\\PQL) layout"));
    EXPECT_TRUE(bHas("other-data (OTHER\\*.OTH) layouts"));
    KIV::vSetExpiredFileKinds(&m_tKinds);
    KIV::vTraceHousekeepingAbsences();
    KIV::vSetExpiredFileKinds(nullptr);
    v = vTraces();
    EXPECT_FALSE(bHas("price-volume"));
    EXPECT_TRUE(bHas("other-data (OTHER\\*.OTH) layouts"));
}

}  // namespace
