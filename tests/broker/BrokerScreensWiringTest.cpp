// What the program's start installs: the charts' broker statistics answer
// from BRKDEF.DAT, INFO.DB and HisDef.Dat, and the launcher's services.
#include "BrokerFixture.h"

#include "broker/BrokerGroups.h"
#include "broker/BrokerScreens.h"
#include "chart/datasource/BrokerData.h"
#include "shell/ScreenEntries.h"

namespace {

// Writes the broker files first, registers the broker screens and then asks the charts' statistics
// interface for groups, names and history length. The answers must match the files, which proves
// that the registered object reads them. The interface and the entry table are global, so TearDown
// clears both before the base fixture ends; otherwise later tests would find them still installed.
class BrokerScreensWiringTest : public C_BrokerTest {
protected:
    void TearDown() override {
        vSetBrokerStatistics(nullptr);
        for (const char* psz : {"iBrokerStockRanking", "iDealerRanking", "iUserBrokerGroups", "bLoadBrokerDateRange",
                                "bLoadFloatingShares"})
            vRegisterEntry(psz, {});
        C_BrokerTest::TearDown();
    }
};

TEST_F(BrokerScreensWiringTest, TheChartsReadTheUserGroupsNamesAndHistoryLength) {
    vWrite("20240305.BK0", sBk0Bytes("20240305", {{"1020", "合庫", "1", "1", "2", "1", "1"}},
                                     {{"2330", "1020", "1000", "0", "500000", "0"}}));
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    T_BrokerGroups g;
    g[2] = {0x1020, 0x9A00};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    ASSERT_TRUE(bSetHisDefLength(120));
    N_BRKBRK::vRegisterBrokerScreens();
    I_BrokerStatistics& s = rBrokerStatistics();
    // The old element has to disappear: the call replaces the list rather than adding to it.
    std::vector<std::string> v{"old"};
    s.vGetBrokerGroupIds(v, 992);
    EXPECT_EQ(v, (std::vector<std::string>{"1020", "9A00"}));
    // Group 993 was never filled, and asking for it empties the list left by 992.
    s.vGetBrokerGroupIds(v, 993);
    EXPECT_TRUE(v.empty());
    std::map<std::string, std::string> m;
    s.vLoadBrokerNames(m);
    // 9A00 belongs to a group but has no name in INFO.DB, and the pseudo-brokers are not added
    // here either.
    EXPECT_EQ(m, (std::map<std::string, std::string>{{"1020", "合庫"}}));
    // The saved 120 has to come through, not the default of 365.
    EXPECT_EQ(s.iGetHisDefLength(), 120);
    for (const char* psz : {"iBrokerStockRanking", "iDealerRanking", "iUserBrokerGroups", "bLoadBrokerDateRange",
                            "bLoadFloatingShares"})
        EXPECT_TRUE(bHasEntry(psz)) << psz;
}

}  // namespace
