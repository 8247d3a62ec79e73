// The test quote server's warrant list read by the program's list: the call
// on 2330 with its strike and ratio, the put on 2317, the issuers, and a
// priceable module of each warrant on the server's trade date.
#include "screens/derivatives/SubsFormulaContext.h"
#include "screens/derivatives/SubsInfo.h"

#include "decode/SecondsCount.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/FakeNameDirectory.h"
#include "support/TempRootFolder.h"
#include "FakeWarrantKernel.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using N_TRANS_SUBS::C_SubsInfoList;
using N_TRANS_SUBS::T_SubsInfo;
using V = std::vector<std::string>;

namespace {

// Puts the server's own warrant list on disk and loads it before each test, so server and reader
// are checked against each other and not against a stored sample.
class SubsInfoServer : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_root = m_sRoot;
        fs::create_directories(m_root / "SUBS");
        // Comes before the list is written: the days left that the server states are later checked
        // against expiry dates counted from this day.
        m_market.vSetTradeDate(2026, 3, 16);
        const std::string s = m_market.sSubsXml();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the reload below opens it. Binary mode keeps the bytes as the server made them.
        std::ofstream(m_root / "SUBS" / "SUBS.XML", std::ios::binary) << s;
        m_list.vReloadSubsInfo();
        while (m_list.bIsLoading()) N_Platform::vSleep(1);
        // The end of loading does not mean success. A failure here keeps the test body from
        // running on an empty list.
        ASSERT_TRUE(m_list.bIsLoaded());
    }
    void TearDown() override {
        vRemoveRoot();
    }
    N_QuoteServer::C_MarketData m_market{7};
    fs::path m_root;
    C_SubsInfoList m_list;
};

TEST_F(SubsInfoServer, TheCallOn2330WithItsStrikeAndRatio) {
    T_SubsInfo t;
    ASSERT_TRUE(m_list.bGetSubsInfo("030001", t));
    EXPECT_EQ(t.strKind, "C");
    EXPECT_EQ(t.strStock, "2330");
    EXPECT_EQ(t.strStrike, "1000.00");
    EXPECT_EQ(t.strRatio, "0.100");
    EXPECT_EQ(t.strName, "台積電購01");
    EXPECT_EQ(t.strBroker, "元大");
    EXPECT_EQ(t.strStyle, "歐式");
    // A zero limit price is the uncapped case, so this call is priced by the plain module.
    EXPECT_EQ(t.strLimitPrice, "0.00");
    ASSERT_TRUE(m_list.bGetSubsInfo("03002P", t));
    EXPECT_EQ(t.strKind, "P");
    EXPECT_EQ(t.strStock, "2317");
    EXPECT_EQ(t.strBroker, "群益");
    V v;
    ASSERT_TRUE(m_list.bGetSubsOfStock("2330", v));
    // Compares the whole list, so a second warrant filed under 2330 would fail as well.
    EXPECT_EQ(v, (V{"030001"}));
    ASSERT_TRUE(m_list.bGetSubsOfStock("2317", v));
    EXPECT_EQ(v, (V{"03002P"}));
    ASSERT_TRUE(m_list.bGetSubsBrokerList(v));
    EXPECT_EQ(v.size(), 2u);
}

TEST_F(SubsInfoServer, EveryServerWarrantIsPriceable) {
    // Must be the trade date given in SetUp, or the years compared below would be off.
    const int iTradeDay = static_cast<int>(llDaysFromEpoch(2026, 3, 16));
    const auto& vWarrants = m_market.rUniverse().vWarrants();
    for (size_t i = 0; i < vWarrants.size(); ++i) {
        const std::string sCode = vWarrants[i].sCode;
        SCOPED_TRACE(sCode);
        // The server may use the letter form, while the list is keyed by digits; only codes that
        // begin with "H-" are converted.
        const std::string sShown = sCode.rfind("H-", 0) == 0 ? C_SubsFormulaContext::sLookupCode(sCode) : sCode;
        T_SubsInfo t;
        ASSERT_TRUE(m_list.bGetSubsInfo(sShown, t));
        C_SubsFormulaContext ctx;
        ASSERT_TRUE(ctx.bCreateModule(t, iTradeDay));
        // A round trip: the server's days left become an expiry date in the file, and the context
        // counts them back from that date.
        EXPECT_DOUBLE_EQ(ctx.m_pModule->m_dYears, vWarrants[i].iDaysLeft / 365.0);
        // The server keeps the limit in hundredths, so 12000 would be a barrier of 120; 0 is no
        // barrier.
        EXPECT_EQ(ctx.m_pModule->m_dBarrier, vWarrants[i].iLimit / 100.0);
    }
}


// The warrant rows' pricing context finds each of the server's warrants in
// the server's list by the code the name table gives it, and is ready, so
// 162 shows their implied volatility and moneyness: a code in digits is
// looked up as it is, a letter-form code by its digits.
class SubsInfoServerPricing : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override {
        // The lookup pointer is global, but the manager it points to lives in the test body.
        // Clearing it here also covers a test that stops at a failed ASSERT.
        N_ApKernel::vSetLookupManager(nullptr);
        vRemoveRoot();
    }
};

TEST_F(SubsInfoServerPricing, EveryServerWarrantGetsAReadyContextFromItsCode) {
    const fs::path dir = m_sRoot;
    fs::create_directories(dir / "SUBS");
    N_QuoteServer::C_MarketData market{7};
    market.vSetTradeDate(2026, 3, 16);
    std::ofstream(dir / "SUBS" / "SUBS.XML", std::ios::binary) << market.sSubsXml();
    // Loads the shared list and not one of the test's own, because vInitial is given only the
    // commodity and no list.
    N_TRANS_SUBS::vReloadSubsInfo();
    while (N_TRANS_SUBS::rSubsInfoList().bIsLoading()) N_Platform::vSleep(1);
    ASSERT_TRUE(N_TRANS_SUBS::rSubsInfoList().bIsLoaded());
    C_FakeNameDirectory names;
    C_WarrantKernel kernel;
    C_Manager manager;
    manager.vAdd(&kernel);
    // From here on commodity lookups reach the fake kernel, so the records filled in below are
    // what the context sees.
    N_ApKernel::vSetLookupManager(&manager);
    const auto& vStocks = market.rUniverse().vStocks();
    auto key = [](uint16_t wKind, uint16_t wCode) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        return k;
    };
    const auto& vWarrants = market.rUniverse().vWarrants();
    // Without warrants the loops below would pass without checking anything.
    ASSERT_FALSE(vWarrants.empty());
    for (const auto& w : vWarrants) {
        const auto& u = vStocks[static_cast<size_t>(w.iUnderlying)];
        names.vAdd(0, u.wCode, u.sCode.c_str(), u.sName.c_str(), 2);
        // Several warrants may share a stock; the record is then simply written again with the
        // same values.
        T_Rec& us = kernel.m_mRecs[key(0, u.wCode)];
        us.sCode = u.sCode, us.sName = u.sName;
        us.m = {{"小數位數", 2}, {"參考價", u.iReference}};
        names.vAdd(2, w.wCode, w.sCode.c_str(), w.sName.c_str(), 2);
        T_Rec& r = kernel.m_mRecs[key(2, w.wCode)];
        r.sCode = w.sCode, r.sName = w.sName;
        // Only a reference price is given, no trade: 150 with two decimals is 1.50.
        r.m = {{"小數位數", 2}, {"參考價", 150}};
        r.mText["標的股代碼"] = u.sCode;
    }
    // A second pass, so that every stock and warrant record is in place before the first context
    // is built.
    for (const auto& w : vWarrants) {
        SCOPED_TRACE(w.sCode);
        C_Commodity c(key(2, w.wCode));
        ASSERT_TRUE(c.bIsValid());
        ASSERT_EQ(c.iGetOldKind(), 2);
        C_SubsFormulaContext ctx;
        // Takes the whole path from the commodity's code to its entry in the list and on to a
        // module; ready means that no step of it failed.
        ctx.vInitial(c);
        EXPECT_TRUE(ctx.m_bReady);
    }
}

}  // namespace
