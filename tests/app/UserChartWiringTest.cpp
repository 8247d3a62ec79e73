// The user-defined chart's formula run in the program: the chart document's
// live refresh learns from the run's data whether new live data arrived.
#include "app/UserChartWiring.h"

#include "support/FakeTekDoc.h"
#include "support/FakeRawData.h"

#include "chart/user/SelftChart.h"
#include "formula/RawData.h"

#include <gtest/gtest.h>

namespace {

TEST(UserChartWiring, TheRunAsksItsDataWhetherNewLiveDataArrived) {
    FakeRawData::TShared tShared;
    tShared.mFields["c"] = {10, 11, 12, 13};
    N_User_RW_Interface::vSetRawDataFactory([&tShared] { return std::make_unique<FakeRawData>(&tShared); });
    std::unique_ptr<I_UserChartRun> p = pNewTemplateUserChartRun(".\\userfma");
    ASSERT_NE(p, nullptr);
    T_UserChartResultRef tRef;
    const double ad[8] = {};
    ASSERT_TRUE(p->bAddFunction("stk", "c", 3, 1, ad, tRef)) << p->sErrorText();
    C_FakeTekDoc oDoc{oTestCommodity(1)};
    ASSERT_TRUE(p->bStart(oDoc));
    ASSERT_TRUE(p->bExecute(false));
    EXPECT_EQ(p->rValues(tRef).size(), 4u);
    EXPECT_FALSE(p->bRefreshData()) << "nothing new";
    tShared.bNewData = true;
    EXPECT_TRUE(p->bRefreshData()) << "a new trade reached the series";
    N_User_RW_Interface::vSetRawDataFactory(nullptr);
}

}  // namespace
