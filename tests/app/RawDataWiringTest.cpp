// The formula platform's raw-data interface in the program: installed with
// the commodity service, and reached by the trend-line alarm conditions.
#include "alarm/BiasLineData.h"
#include "app/AlarmWiring.h"
#include "app/CommodityServiceWiring.h"
#include "formula/RawData.h"
#include "formula/data/RawDataInterface.h"

#include <gtest/gtest.h>

namespace {

TEST(RawDataWiring, TheCommodityServiceInstallsTheInterfaceAndTheAlarmReachesIt) {
    vInstallCommodityService(true);
    vInstallAlarmConditions();
    auto p = N_User_RW_Interface::pNewRawData();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(dynamic_cast<N_FormulaData::I_RawDataInterface*>(p.get()), nullptr);
    ASSERT_TRUE(N_Alarm::bBiasLineRawDataAttached());
    auto b = N_Alarm::pNewBiasLineRawData();
    ASSERT_NE(b, nullptr);
    // The adapter passes the interface's own refusals and empty answers on.
    EXPECT_FALSE(b->bAddSeries("2330", "HOTPRICE", 3, 1, nullptr));
    EXPECT_TRUE(b->bAddSeries("2330", "C", 3, 1, nullptr));
    EXPECT_EQ(*b->pValueAligned(0, 0, 0), 0.0);
    EXPECT_EQ(b->iFindBar(0, 29000000), -1);

    vInstallCommodityService(false);
    EXPECT_EQ(N_User_RW_Interface::pNewRawData(), nullptr);
    EXPECT_EQ(N_Alarm::pNewBiasLineRawData(), nullptr);
    N_Alarm::vSetBiasLineRawDataMaker({});
}

}  // namespace
