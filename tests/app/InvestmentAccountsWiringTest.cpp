// The investment ledger as the program's cycle has it: the construction
// makes it over the user's BALANCE.DAT, a second construction (the next
// system reset) saves the first before it reads again, and the teardown
// saves and frees it, so no background step finds a freed ledger.
#include "app/ProgramSystem.h"

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"
#include "lists/KindCounts.h"
#include "lists/StockLedger.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool bWiringCapitalEmpty() { return true; }

// A ledger file of 200 slots and the two flag bytes, one cash buy in slot 0.
std::string sLedgerWith(uint16_t wCode, int32_t iPrice) {
    std::string s(200 * sizeof(T_TradeRecord) + 2, '\0');
    T_TradeRecord r;
    std::memset(&r, 0, sizeof r);
    r.wKind = 0;
    r.wCode = wCode;
    r.iTradeId = 201;
    r.iTradePrice = iPrice;
    r.iTargetPrice = r.iStopPrice = r.iClosePrice = r.iLastPrice = -1;
    r.nCloseDate = -1;
    r.fTradeUnits = r.fUnits = 1.0f;
    r.fClosedUnits = -1;
    std::memcpy(s.data(), &r, sizeof r);
    return s;
}

int32_t iStoredPrice(const std::string& s) {
    T_TradeRecord r;
    if (s.size() < sizeof r) return -1;
    std::memcpy(&r, s.data(), sizeof r);
    return r.iTradePrice;
}

class InvestmentAccountsWiringTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_push);
        vSetShareCapitalEmptyTest(&bWiringCapitalEmpty);
    }
    void TearDown() override {
        vDestroyStockLedger();
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetShareCapitalEmptyTest(nullptr);
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_NoListServices m_push;
    C_ProgramSystem m_system;
};

TEST_F(InvestmentAccountsWiringTest, ConstructionReadsTheLedgerAndTeardownSavesAndFreesIt) {
    vWrite("SYSTEM/BALANCE.DAT", sLedgerWith(2330, 58000));
    ASSERT_TRUE(m_system.bLoadInvestmentAccounts());
    C_StockLedger* p = pGetStockLedger();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_iLedgerCount, 1);
    p->m_pLedger[0].r.iTradePrice = 59000;   // an edit the user made on the ledger screen

    m_system.vFreeConstructed();
    EXPECT_EQ(pGetStockLedger(), nullptr) << "the background step would find a freed ledger";
    EXPECT_EQ(iStoredPrice(sRead("SYSTEM/BALANCE.DAT")), 59000) << "the teardown lost the edit";
}

TEST_F(InvestmentAccountsWiringTest, EveryConstructionSavesTheLedgerBeforeItReadsAgain) {
    vWrite("SYSTEM/BALANCE.DAT", sLedgerWith(2330, 58000));
    ASSERT_TRUE(m_system.bLoadInvestmentAccounts());
    pGetStockLedger()->m_pLedger[0].r.iTradePrice = 60000;
    // The next system reset constructs again without a teardown between.
    ASSERT_TRUE(m_system.bLoadInvestmentAccounts());
    C_StockLedger* p = pGetStockLedger();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_iLedgerCount, 1);
    EXPECT_EQ(p->m_pLedger[0].r.iTradePrice, 60000);
    m_system.vFreeConstructed();
}

TEST_F(InvestmentAccountsWiringTest, AFirstStartHasAnEmptyLedgerAndWritesNoTableOverNothing) {
    ASSERT_TRUE(m_system.bLoadInvestmentAccounts());
    C_StockLedger* p = pGetStockLedger();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_iLedgerCount, 0);
    m_system.vFreeConstructed();
    EXPECT_EQ(pGetStockLedger(), nullptr);
    EXPECT_FALSE(bExists("SYSTEM/BALANCE.DAT"));
}

}  // namespace
