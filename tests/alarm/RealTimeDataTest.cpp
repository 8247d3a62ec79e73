/*
 * Checks the per-commodity value views and their registry against the process-wide hub, which is
 * fed by two fake kernels. The fixture gives the listed store one stock with a full set of values
 * and the emerging store one stock with names alone, then builds the hub from both. A view is
 * bound to a market and key first, and takes its numbers from the store when bRefreshValues is
 * called. Because the hub outlives each test, TearDown empties it and detaches the kernel list.
 */
#include "alarm/RealTimeData.h"

#include "kernel/DIRode.h"

#include "support/FakeHubKernel.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using N_Alarm::C_RealTimeData;
using N_Alarm::C_RealTimeDataMap;

// Every store field the views copy, beside the fake's names and texts.
class C_AlarmHubLayout : public N_ApKernel::C_CurStatusStructInfo {
public:
    // The 17 number fields here match the 17 ids that a reset view holds. A further field copied
    // by the view needs an entry here and a value in SetUp.
    C_AlarmHubLayout() {
        for (const char* s : {"輸入碼", "名稱"}) iAddItem(std::make_unique<T_HubTextItem>(s));
        for (const char* s : {"小數位數", "委買價一", "委賣價一", "成交價", "開盤價", "最高價", "最低價", "參考價",
                              "漲停價", "跌停價", "委買量一", "委賣量一", "總成交量", "現成交量", "內盤量", "外盤量",
                              "昨收量"})
            iAddItem(std::make_unique<T_HubIntItem>(s));
    }
};

class C_AlarmHubKernel : public C_FakeHubKernel {
public:
    // The base constructor runs first, so this assignment replaces whatever layout it set.
    explicit C_AlarmHubKernel(const char* psz) : C_FakeHubKernel(psz) {
        m_pCurStatusInfo = std::make_shared<C_AlarmHubLayout>();
    }
};

class AlarmRealTimeData : public ::testing::Test {
protected:
    void SetUp() override {
        T_HubRecord& r = m_listed.rAdd(2330, "2330", "台積電");
        // Prices are whole numbers scaled by 小數位數: with 2 decimals, 59900 stands for 599.00.
        // Nearly all values differ, so a swapped field shows up in the refresh test.
        r.mInt = {{"小數位數", 2}, {"委買價一", 59900}, {"委賣價一", 60000}, {"成交價", 60000}, {"開盤價", 59500},
                  {"最高價", 60100}, {"最低價", 59400}, {"參考價", 59000}, {"漲停價", 64900}, {"跌停價", 53100},
                  {"委買量一", 120}, {"委賣量一", 80}, {"總成交量", 25000}, {"現成交量", 12}, {"內盤量", 11000},
                  {"外盤量", 14000}, {"昨收量", 30000}};
        m_emerging.rAdd(6951, "6951", "興櫃股");
        m_list.vAdd(&m_listed);
        m_list.vAdd(&m_emerging);
        // The hub gets its kernel list before vConstructAll, which builds from it.
        C_DIRode::rInstance().vSetKernelList(&m_list);
        C_DIRode::rInstance().vConstructAll();
    }
    void TearDown() override {
        // The kernels and their list are members of the fixture and die with it, so the hub must
        // let go of them here or keep a dangling pointer.
        C_DIRode::rInstance().vClearAll();
        C_DIRode::rInstance().vSetKernelList(nullptr);
    }

    C_AlarmHubKernel m_listed{"上市"};
    C_AlarmHubKernel m_emerging{"興櫃"};
    C_FakeKernelList m_list;
};

TEST_F(AlarmRealTimeData, ResetEntersTheTwoTextsAndSeventeenValues) {
    C_RealTimeData v;
    v.vResetValues();
    std::set<int32_t> sIds;
    for (const auto& [id, value] : *v.pGetValues()) {
        sIds.insert(id);
        EXPECT_EQ(value, 0) << id;
    }
    // The ids have gaps (10, 11 and 15 to 19). Comparing whole sets catches an extra id as well as
    // a missing one.
    EXPECT_EQ(sIds, (std::set<int32_t>{3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 20, 21, 22, 23, 24, 25, 26}));
    ASSERT_EQ(v.rTexts().size(), 2u);
    EXPECT_EQ(v.rTexts().count(0), 1u);
    EXPECT_EQ(v.rTexts().count(1), 1u);
}

TEST_F(AlarmRealTimeData, RegistryBindsKnownKeysOnce) {
    C_RealTimeDataMap m;
    m.vAddCommodity(tHubKey(2330));
    C_RealTimeData* p = m.pFind(tHubKey(2330));
    ASSERT_NE(p, nullptr);
    // A repeated add must leave the existing view in place, since callers may hold the pointer
    // that pFind gave them.
    m.vAddCommodity(tHubKey(2330));
    EXPECT_EQ(m.uSize(), 1u);
    EXPECT_EQ(m.pFind(tHubKey(2330)), p) << "the second add keeps the first view";
    EXPECT_EQ(p->sGetName(), "台積電");
    EXPECT_EQ(p->sGetCode(), "2330");
    EXPECT_TRUE(p->bIsListed());

    // Bytes 0, 1 and 3 zero: ignored without asking the hub.
    T_StockInfoKeys tZero;
    // Bytes 2 and 9 are set to show that a key need not be all zero to be ignored.
    tZero.abyKey[2] = 2;
    tZero.abyKey[9] = 1;
    {
        // The capture starts after the adds above, so their queries to the hub cannot be mistaken
        // for one about this key.
        C_TraceCapture trace;
        m.vAddCommodity(tZero);
        EXPECT_FALSE(trace.bHasLineStarting("[C_DIRode] eGetRegistMode(")) << "the hub is not asked";
    }
    // A key no store holds gets no view.
    m.vAddCommodity(tHubKey(9999));
    EXPECT_EQ(m.uSize(), 1u);
    EXPECT_EQ(m.pFind(tHubKey(9999)), nullptr);
}

TEST_F(AlarmRealTimeData, RefreshCopiesTheStoreValues) {
    C_RealTimeDataMap m;
    m.vAddCommodity(tHubKey(2330));
    C_RealTimeData* p = m.pFind(tHubKey(2330));
    ASSERT_NE(p, nullptr);
    // The store already holds 60000 for this id, so the 0 shows that binding alone copies no
    // numbers.
    EXPECT_EQ(p->pGetValues()->at(6), 0) << "values wait for the first refresh";
    ASSERT_TRUE(p->bRefreshValues());
    const N_Alarm::T_RealTimeValues& v = *p->pGetValues();
    // Ids 5 and 6 both expect 60000, from 委賣價一 and 成交價. The change to 成交價 further down settles
    // that 6 is the traded price.
    const std::map<int32_t, int32_t> mWant = {{3, 2},      {4, 59900},  {5, 60000},  {6, 60000}, {7, 59500},
                                              {8, 60100},  {9, 59400},  {12, 59000}, {13, 64900}, {14, 53100},
                                              {20, 120},   {21, 80},    {22, 25000}, {23, 12},   {24, 11000},
                                              {25, 14000}, {26, 30000}};
    EXPECT_EQ(v, mWant);
    // The view reads the store of the moment.
    m_listed.m_mRecords[tHubKey(2330)].mInt["成交價"] = 60100;
    ASSERT_TRUE(p->bRefreshValues());
    EXPECT_EQ(p->pGetValues()->at(6), 60100);
}

TEST_F(AlarmRealTimeData, MarketTestsFollowTheMarketNumber) {
    C_RealTimeDataMap m;
    m.vAddCommodity(tHubKey(6951));
    C_RealTimeData* p = m.pFind(tHubKey(6951));
    ASSERT_NE(p, nullptr);
    // Stocks of the 興櫃 kernel get market 5, which is valid although none of the five market tests
    // accepts it.
    EXPECT_EQ(p->iMarket(), 5);
    EXPECT_TRUE(p->bIsValid());
    EXPECT_FALSE(p->bIsListed() || p->bIsOtc() || p->bIsIndex() || p->bIsIndexFuture() || p->bIsMsciFuture());

    struct Row {
        int32_t iMarket;
        bool bListed, bOtc, bIndex, bIndexFuture, bMsci;
    };
    for (const Row& r : {Row{0, true, false, false, false, false}, Row{1, false, true, false, false, false},
                         Row{3, false, false, true, false, false}, Row{6, false, false, false, true, false},
                         Row{7, false, false, false, false, true}}) {
        C_RealTimeData v;
        // No store holds this key, yet binding succeeds: the market tests depend on the number
        // passed in, not on finding the commodity.
        EXPECT_TRUE(v.bSetCommodity(r.iMarket, tHubKey(1)));
        EXPECT_EQ(v.bIsListed(), r.bListed) << r.iMarket;
        EXPECT_EQ(v.bIsOtc(), r.bOtc) << r.iMarket;
        EXPECT_EQ(v.bIsIndex(), r.bIndex) << r.iMarket;
        EXPECT_EQ(v.bIsIndexFuture(), r.bIndexFuture) << r.iMarket;
        EXPECT_EQ(v.bIsMsciFuture(), r.bMsci) << r.iMarket;
    }
}

TEST_F(AlarmRealTimeData, UnboundAndUnknownViewsGiveNoStockID) {
    C_RealTimeData v;
    EXPECT_FALSE(v.bIsValid());
    EXPECT_EQ(v.sGetStockID(), "");
    EXPECT_FALSE(v.bRefreshValues());

    // Bound to a market whose store lacks it: texts empty, no values.
    EXPECT_TRUE(v.bSetCommodity(0, tHubKey(9999)));
    EXPECT_EQ(v.sGetName(), "");
    EXPECT_FALSE(v.bRefreshValues());
    EXPECT_EQ(v.sGetStockID(), "") << "no code for a commodity the program does not know";

    // Market -1 unbinds.
    EXPECT_FALSE(v.bSetCommodity(-1, tHubKey(2330)));
    EXPECT_FALSE(v.bIsValid());
    EXPECT_EQ(v.pGetKey()->abyKey[0], 0);
}

TEST_F(AlarmRealTimeData, FuturesKeyGivesItsRouteText) {
    T_StockInfoKeys k;
    // The three parts become hex digits of fixed width after an R: 12, 0034 and 05 give R12003405.
    k.vSetNew(0x12, 0x0034, 0x05);
    C_RealTimeData v;
    // The fixture has no futures kernel, so the ID is made from the key alone, unlike the unknown
    // stock above, whose ID is empty.
    ASSERT_TRUE(v.bSetCommodity(6, k));
    EXPECT_EQ(v.sGetStockID(), "R12003405");
}

}  // namespace
