// The program's price-volume housekeeping: the date dialog's range from the
// file, readers that create nothing, and the stand-ins put back.
#include "app/PriceVolumeHistory.h"

#include "history/ExpiredHistory.h"
#include "history/PQHisFile.h"
#include "lists/HistoryDateRange.h"

#include "../foundation/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class PriceVolumeHistoryTest : public C_TempDataRoot {};

TEST_F(PriceVolumeHistoryTest, RangeIsTheFilesFirstAndLastDay) {
    {
        PQHisFile f("2330");
        for (int d : {20100, 20003, 20050}) f.putDayPQ(d, std::vector<T_PQ_ITEM>{{5900, 1}});
    }
    int32_t a = 0, b = 0;
    ASSERT_TRUE(C_PriceVolumeRangeSources::bGetCodeRange("2330", a, b));
    EXPECT_EQ(20003, a);
    EXPECT_EQ(20100, b);
    EXPECT_FALSE(C_PriceVolumeRangeSources::bGetCodeRange("2317", a, b));
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath("HIS\\PQL\\2\\3\\2317"))) << "a reader made a file";
    EXPECT_FALSE(C_PriceVolumeRangeSources::bGetCodeRange("..", a, b));
}

TEST_F(PriceVolumeHistoryTest, WiringInstallsForItsLife) {
    EXPECT_FALSE(KIV::bExpiredFileKindsInstalled());
    {
        C_PriceVolumeHistoryWiring w;
        EXPECT_TRUE(KIV::bExpiredFileKindsInstalled());
        C_PriceVolumeRangeSources t;
        EXPECT_TRUE(t.bOffersPriceVolumeRange());
        EXPECT_FALSE(t.bOffersTopRange()) << "the top-trader range stays traced as absent";
    }
    EXPECT_FALSE(KIV::bExpiredFileKindsInstalled());
}

}  // namespace
