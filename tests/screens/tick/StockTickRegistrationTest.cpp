// The real-time tick screen's registration of its stock in the quote
// server's event buffer: its own registration list, apart from the option
// screens' list.
#include "feed/TSEventBuffer.h"
#include "foundation/StockInfoKeys.h"
#include "screens/tick/StockTickServices.h"

#include <gtest/gtest.h>

namespace {

class StockTickRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bCreateTSEventBuffer()); }
    void TearDown() override { vFreeTSEventBuffer(); }
};

TEST_F(StockTickRegistrationTest, TheStockGoesToTheTickScreensListAlone) {
    T_CommodityLocator t;
    vSetCommodityKey(t.tKey, 0, 2330);
    I_StockTickServices svc;
    svc.vRegisterStock(t, true);
    C_TSEventBuffer* p = pTSEventBuffer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->iListCount(1, 0, 2330), 1);
    EXPECT_EQ(p->iListCount(0, 0, 2330), 0) << "the option screens' list";
    svc.vRegisterStock(t, true);
    svc.vRegisterStock(t, false);
    EXPECT_EQ(p->iListCount(1, 0, 2330), 1) << "a use above the last one goes at once";
}

}  // namespace
