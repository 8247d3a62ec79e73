// The commodity service's tick slots over the calling thread's list (a
// screen thread's and a worker's), its current records and the counter
// copy refresh, over lists and tables the test gives.
#include "formula/data/CommodityService.h"
#include "formula/data/CommodityTicks.h"

#include "kernel/Commodity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

using namespace N_FormulaData;
using NTick::NKernel::T_ONETICK;

class C_FakeList : public I_ServiceTickList {
public:
    bool bSetCommodity(const T_CommodityLocator& t) override {
        m_tKey = t.tKey;
        ++m_iSets;
        return true;
    }
    void vStop() override {
        m_tKey.vClear();
        ++m_iStops;
    }
    int32_t iLastCount() override { return static_cast<int32_t>(m_vTicks.size()); }
    T_ONETICK tGetTick(int32_t i) override { return m_vTicks.at(static_cast<size_t>(i)); }
    T_StockInfoKeys tFollowed() override { return m_tKey; }
    T_StockInfoKeys m_tKey;
    std::vector<T_ONETICK> m_vTicks;
    int m_iSets = 0, m_iStops = 0;
};

T_StockInfoKeys tTickKey(uint8_t byRoute, uint16_t wIndex) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, wIndex, 3);
    return k;
}

struct TickListsFixture : ::testing::Test {
    std::thread::id m_idScreen = std::this_thread::get_id();
    C_FakeList m_screen0;
    std::map<std::thread::id, C_FakeList> m_mOwn;  // written by one thread at a time here
    C_ThreadTickLists m_lists{C_ThreadTickLists::T_Hooks{
        [this] { return std::this_thread::get_id() == m_idScreen; },
        [] { return 0; },  // a worker's screen index is 0 as well
        [this](int i) -> I_ServiceTickList* { return i == 0 ? &m_screen0 : nullptr; },
        [this]() -> I_ServiceTickList* { return &m_mOwn[std::this_thread::get_id()]; }}};
    C_PLOV_STOCK_SERVICE m_service{nullptr, &m_lists};
};

TEST_F(TickListsFixture, ScreenListFollowsItsCommodityAndWorkersNeverTouchIt) {
    const C_Commodity tx(tTickKey(0x0A, 1));
    const C_Commodity other(tTickKey(0x0B, 2));
    ASSERT_TRUE(m_service.bWatchTicks(tx));
    EXPECT_TRUE(m_screen0.m_tKey == tx.rLocator().tKey);
    m_screen0.m_vTicks.resize(3);
    m_screen0.m_vTicks[2].lDeal = 17050;

    std::thread worker([&] {
        EXPECT_TRUE(m_service.bWatchTicks(other));
        EXPECT_EQ(1, m_service.iGetTickCount(other));  // its own, empty list
        m_service.vStopTicks(tx);                      // not its commodity
        m_service.vStopTicks(other);
        EXPECT_EQ(0, m_service.iGetTickCount(tx));
        EXPECT_THROW(m_service.pGetTick(tx, 0), EXP_CommodityService);
    });
    worker.join();

    EXPECT_TRUE(m_screen0.m_tKey == tx.rLocator().tKey);
    EXPECT_EQ(0, m_screen0.m_iStops);
    EXPECT_EQ(1, m_screen0.m_iSets);
    EXPECT_EQ(4, m_service.iGetTickCount(tx));
    EXPECT_EQ(17050, +m_service.pGetTick(tx, 2).lDeal);
    ASSERT_EQ(1u, m_mOwn.size());
    EXPECT_EQ(1, m_mOwn.begin()->second.m_iStops);
}

TEST_F(TickListsFixture, CommodityNotFollowedHasNoTicks) {
    const C_Commodity tx(tTickKey(0x0A, 1));
    const C_Commodity other(tTickKey(0x0B, 2));
    m_service.bWatchTicks(other);
    EXPECT_EQ(0, m_service.iGetTickCount(tx));
    EXPECT_THROW(m_service.pGetTick(tx, 0), EXP_CommodityService);
    m_service.vStopTicks(tx);
    EXPECT_EQ(0, m_screen0.m_iStops);
    m_service.vStopTicks(other);
    EXPECT_EQ(1, m_screen0.m_iStops);
}

TEST(CommodityTicks, WithoutTickListsNothingIsWatched) {
    C_ThreadTickLists none{C_ThreadTickLists::T_Hooks{[] { return true; }, [] { return 0; },
                                                      [](int) -> I_ServiceTickList* { return nullptr; }, nullptr}};
    C_PLOV_STOCK_SERVICE s(nullptr, &none);
    const C_Commodity tx(tTickKey(0x0A, 1));
    EXPECT_FALSE(s.bWatchTicks(tx));
    EXPECT_EQ(0, s.iGetTickCount(tx));
    EXPECT_THROW(s.pGetTick(tx, 0), EXP_CommodityService);
}

class C_FakeRecords : public I_ServiceRecords {
public:
    int32_t iKindCount(int32_t iKind) override { return iKind == 1 ? 3 : 0; }
    const uint8_t* pCurRecordRow(int32_t iKind, int32_t iRow) override {
        m_iAskedRow = iRow;
        if (iKind != 1 || iRow < 0 || iRow >= 5) return nullptr;
        return m_aRows[iRow];
    }
    bool bCounterRow(const T_CommodityLocator&, std::array<uint8_t, 30>& a) override {
        if (!m_bRow) return false;
        a = m_aStored;
        return true;
    }
    bool bCounterChanged(const T_CommodityLocator&, const std::array<uint8_t, 30>& a, int iMask) override {
        m_vMasks.push_back(iMask);
        return m_bRow && iMask == m_iChangedMask && a != m_aStored;
    }
    uint8_t m_aRows[5][16] = {};
    int32_t m_iAskedRow = -2;
    bool m_bRow = true;
    int m_iChangedMask = 0;
    std::array<uint8_t, 30> m_aStored{};
    std::vector<int> m_vMasks;
};

T_CommodityLocator tKind1Locator(int32_t iRow, int32_t iCurrentRow) {
    T_CommodityLocator t;
    t.tKey.vSetKind(1);
    t.tKey.vSetCode(77);
    t.iRow = iRow;
    t.iCurrentRow = iCurrentRow;
    return t;
}

TEST(CommodityTicks, CurrentRecordByTheLocatorsRows) {
    C_FakeRecords r;
    // The record's second field: its reference price.
    const int32_t iPrice = 12345;
    std::memcpy(r.m_aRows[4] + 4, &iPrice, 4);
    struct Case {
        int32_t iRow, iCurrentRow;
        bool bRecord;
    } cases[] = {{-1, 4, false}, {3, 4, false}, {2, 4, true}, {0, 7, false}};
    for (const Case& c : cases) {
        const T_CommodityLocator t = tKind1Locator(c.iRow, c.iCurrentRow);
        const uint8_t* p = pCurRecordOf(t, r);
        EXPECT_EQ(c.bRecord, p != nullptr) << c.iRow << " " << c.iCurrentRow;
        if (c.bRecord) {
            EXPECT_EQ(r.m_aRows[c.iCurrentRow], p);  // the row as kept: its values from the first byte
            EXPECT_DOUBLE_EQ(123.45, dCurPriceOf(t, r));
        } else {
            EXPECT_EQ(0.0, dCurPriceOf(t, r));
        }
    }
}

TEST(CommodityTicks, InfoRecordTriesTheMasksInOrderAndCopiesAtTheFirstDifference) {
    struct Case {
        int iChangedMask;
        bool bRow;
        bool bCopied;
        std::vector<int> vMasks;
    } cases[] = {
        {0x100, true, true, {0x100}},
        {8, true, true, {0x100, 0x80, 0x40, 8}},
        {4, true, true, {0x100, 0x80, 0x40, 8, 4}},
        {0, true, false, {0x100, 0x80, 0x40, 8, 4}},
        {8, false, false, {0x100, 0x80, 0x40, 8, 4}},
    };
    for (const Case& c : cases) {
        C_FakeRecords r;
        r.m_iChangedMask = c.iChangedMask;
        r.m_bRow = c.bRow;
        for (size_t i = 0; i < 30; ++i) r.m_aStored[i] = static_cast<uint8_t>(i + 1);
        std::array<uint8_t, 30> a{};
        a.fill(9);
        const std::array<uint8_t, 30> aBefore = a;
        EXPECT_EQ(c.bCopied, bGetCommodityInfoRecord(tKind1Locator(0, 0), a, r)) << c.iChangedMask;
        EXPECT_EQ(c.bCopied ? r.m_aStored : aBefore, a) << c.iChangedMask;
        EXPECT_EQ(c.vMasks, r.m_vMasks) << c.iChangedMask;
    }
}

TEST(CommodityTicks, OnlyInterfaceCommoditiesAreServed) {
    C_PLOV_STOCK_SERVICE s;
    const C_Commodity stock(tKind1Locator(0, 0).tKey);
    EXPECT_THROW(s.vCheckServed(stock), EXP_CommodityService);
}

}  // namespace
