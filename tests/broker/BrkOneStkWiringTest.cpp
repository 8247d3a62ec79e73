// What the registration of screen 212 installs: its entry, and the
// navigator service the launcher calls around it.
#include "BrokerFixture.h"

#include "broker/BrokerScreens.h"
#include "chart/datasource/BrokerData.h"
#include "lists/Shuttle.h"
#include "shell/ScreenEntries.h"

namespace {

// Runs the broker registration on process-wide tables, so TearDown has to undo it: entries,
// statistics source and active list would otherwise carry over into the next test. The base
// TearDown comes last, after this class has dropped its own state.
class BrkOneStkWiringTest : public C_BrokerTest {
protected:
    void TearDown() override {
        vSetBrokerStatistics(nullptr);
        // Registering an empty function under a name takes the place of the installed one.
        for (const char* psz : {"iBrokerStockRanking", "iUserBrokerGroups", "bLoadBrokerDateRange", "bLoadFloatingShares",
                                "iSingleStockBrokerRanking", "vSetupBrokerNavigator", "iMainForceRanking"})
            vRegisterEntry(psz, {});
        rScreenShuttle().rActive() = C_StockList{};
        C_BrokerTest::TearDown();
    }
};

TEST_F(BrkOneStkWiringTest, TheNavigatorTakesTheChosenMarketAroundTheScreenAndGivesTheListBack) {
    N_BRKBRK::vRegisterBrokerScreens();
    EXPECT_TRUE(bHasEntry("iSingleStockBrokerRanking"));
    EXPECT_TRUE(bHasEntry("iMainForceRanking"));
    C_StockList& l = rScreenShuttle().rActive();
    ASSERT_TRUE(l.bAlloc(4, 0));
    l.vSetLocators({T_CommodityLocator{}, T_CommodityLocator{}});
    l.m_iListType = 7;
    T_Shuttle nav;
    nav.iListType = 2;
    T_EntryCall c;
    c.pszName = "vSetupBrokerNavigator";
    c.pNav = &nav;
    // Argument 0 saves the active list and installs the type of nav, 2. Argument 1 puts the saved
    // list back, type 7 with its two locators.
    c.iArg1 = 0;
    iCallService(c, 0);
    EXPECT_EQ(rScreenShuttle().rActive().m_iListType, 2);
    c.iArg1 = 1;
    iCallService(c, 0);
    EXPECT_EQ(rScreenShuttle().rActive().m_iListType, 7);
    EXPECT_EQ(rScreenShuttle().rActive().m_iCount, 2);
    // A second restore without a setup changes nothing.
    rScreenShuttle().rActive().m_iListType = 5;
    // iArg1 is still 1 here, so the 5 written above would be lost if the restore ran twice.
    iCallService(c, 0);
    EXPECT_EQ(rScreenShuttle().rActive().m_iListType, 5);
}

}  // namespace
