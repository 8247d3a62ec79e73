#include "kernel/UpdateCounters.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstring>
#include <map>
#include <vector>

namespace {

class C_Kinds : public I_OldKindCounter {
public:
    // Kinds outside 0 to 6 answer 0 rows, so an unknown kind cannot index past the array.
    int32_t iGetOldKindCount(int32_t iKind) override { return iKind >= 0 && iKind < 7 ? m_ai[iKind] : 0; }
    // Five rows for each kind: rows 0 to 4 exist, and the tests post only code words that fall in
    // that range, since the code word doubles as the row.
    int32_t m_ai[7] = {5, 5, 5, 5, 5, 5, 5};
};

// Holds at most one pending record of each sort. Every take consumes what it returns, as the
// counters rely on a change being delivered once.
class C_Source : public I_LegacyCounterSource {
public:
    bool bTakeChangedCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTake(m_tChanged, wKind, wCode); }
    bool bTakeTickCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTake(m_tTick, wKind, wCode); }
    // Any kind and code are found, so whether a row exists is decided by the counter tables and
    // not here.
    bool bLocate(uint16_t wKind, uint16_t wCode, T_CommodityLocator& t) override {
        t = T_CommodityLocator{};
        vSetCommodityKey(t.tKey, wKind, wCode);
        t.iRow = wCode;        // rows of the tests: the code word
        t.iCurrentRow = wCode;
        return true;
    }
    bool bTakeGeneralMask(const T_CommodityLocator&, uint16_t& w) override { return bTakeMask(m_wGeneral, w); }
    bool bTakeKindMask(const T_CommodityLocator&, uint16_t& w) override { return bTakeMask(m_wKind, w); }
    bool bTakeBestFiveChange(const T_CommodityLocator&) override { return std::exchange(m_bBest, false); }
    bool bTakeTradeStatusFlag() override { return std::exchange(m_bTrade, false); }
    bool bTakeFiveSecondMark() override { return std::exchange(m_bFive, false); }
    bool bTakeFixwFlags() override { return std::exchange(m_bFixw, false); }

    struct T_Posted {
        bool bSet = false;
        uint16_t wKind = 0, wCode = 0;
    } m_tChanged, m_tTick;
    // Wider than the 16-bit masks, so that -1 can stand apart from the valid masks 0 and 0xFFFF.
    int m_wGeneral = -1, m_wKind = -1;  // -1: no record
    bool m_bBest = false, m_bTrade = false, m_bFive = false, m_bFixw = false;

private:
    // On false the two out parameters keep their old values; the flag falls before the copy, so a
    // second take finds nothing.
    static bool bTake(T_Posted& t, uint16_t& wKind, uint16_t& wCode) {
        if (!t.bSet) return false;
        t.bSet = false;
        wKind = t.wKind;
        wCode = t.wCode;
        return true;
    }
    // Taking a mask leaves 0 and not -1: the record stays present but empty. With 0x0001 the first
    // take yields 1 and the next yields 0, and both return true.
    static bool bTakeMask(int& i, uint16_t& w) {
        if (i < 0) return false;
        w = static_cast<uint16_t>(i);
        i = 0;
        return true;
    }
};

class C_UpdateCountersTest : public ::testing::Test {
protected:
    void SetUp() override {
        vSetOldKindCounter(&m_kinds);
        vSetLegacyCounterSource(&m_source);
        ASSERT_TRUE(bCreateUpdateCounters());
    }
    void TearDown() override {
        // The tables go first, then both globals are cleared, because they point at members of a
        // fixture that is about to be destroyed.
        vDestroyUpdateCounters();
        vSetLegacyCounterSource(nullptr);
        vSetOldKindCounter(nullptr);
    }
    static T_CommodityLocator tLocator(uint16_t wKind, int32_t iRow) {
        T_CommodityLocator t;
        // The key takes the row cut to 16 bits, while iRow keeps the full value: row -1 gives code
        // 65535 but is still tested as -1.
        vSetCommodityKey(t.tKey, wKind, static_cast<uint16_t>(iRow));
        t.iRow = t.iCurrentRow = iRow;
        return t;
    }
    // The bytes of a row that differ from all ones, with how often each moved.
    static std::map<int, int> mMoved(const T_CommodityLocator& t) {
        std::map<int, int> m;
        // A missing row gives an empty map, just as an untouched row does, so an empty result
        // alone does not prove that the row exists.
        if (const T_UpdateCounterRow* p = pGetUpdateRow(t))
            for (int i = 0; i < 30; ++i)
                if (p->aby[i] != 1) m[i] = p->aby[i] - 1;
        return m;
    }
    // Posts one changed commodity with its two masks and bumps once. Pass -1 for a mask that
    // should have no record at all.
    void vChange(uint16_t wKind, uint16_t wCode, int iGeneral, int iKindMask) {
        m_source.m_tChanged = {true, wKind, wCode};
        m_source.m_wGeneral = iGeneral;
        m_source.m_wKind = iKindMask;
        vBumpUpdateCounters();
    }
    C_Kinds m_kinds;
    C_Source m_source;
};

TEST(UpdateCounterByte, CyclesFromOneToTwoHundredFiftyFiveAndBack) {
    uint8_t by = 1;
    // 254 steps lead from 1 to 255; the next one wraps.
    for (int i = 1; i < 255; ++i) vAdvanceCounter(by);
    EXPECT_EQ(by, 255);
    vAdvanceCounter(by);
    EXPECT_EQ(by, 1);  // never 0; a snapshot taken at 1 compares equal again
}

TEST_F(C_UpdateCountersTest, GeneralMaskBitsAdvanceTheirBytes) {
    // The bytes do not follow the bit order: 0x1000 moves byte 3 and 0x0200 moves byte 12.
    const std::pair<int, int> aBitByte[] = {{0x0001, 0},  {0x0002, 1},  {0x0004, 2},  {0x1000, 3},
                                            {0x0008, 4},  {0x0010, 5},  {0x0020, 6},  {0x0040, 7},
                                            {0x0080, 8},  {0x0100, 9},  {0x0400, 10}, {0x0800, 11},
                                            {0x0200, 12}, {0x2000, 13}, {0x4000, 14}, {0x8000, 15}};
    for (const auto& [iBit, iByte] : aBitByte) {
        // Starts again from ones. Every pass uses the same row, so earlier steps would otherwise
        // show up in the exact map compared below.
        ASSERT_TRUE(bCreateUpdateCounters());
        const T_CommodityLocator t = tLocator(0, 2);
        T_UpdateCounterRow tSnap;
        ASSERT_TRUE(bCopyUpdateRow(t, tSnap));
        vChange(0, 2, iBit, -1);
        EXPECT_EQ(mMoved(t), (std::map<int, int>{{iByte, 1}})) << std::hex << iBit;
        EXPECT_TRUE(bUpdateFieldChanged(t, tSnap, iBit)) << std::hex << iBit;
        EXPECT_TRUE(bUpdateRowChanged(t, tSnap));
        EXPECT_EQ(m_source.m_wGeneral, 0);  // consumed
    }
}

TEST_F(C_UpdateCountersTest, KindMasksAdvanceTheirBytesOnce) {
    // A byte moves one step however many set bits lead to it: kind 3 with mask 0x03 has two bits,
    // yet expects only byte 17, moved once.
    struct {
        uint16_t wKind;
        int iMask;
        std::map<int, int> mBytes;
    } const aCases[] = {
        {0, 0x27, {{17, 1}, {18, 1}, {19, 1}, {21, 1}}},
        {1, 0x0003, {{17, 1}, {18, 1}, {20, 1}}},
        {5, 0x0002, {{18, 1}, {20, 1}}},
        {2, 0x04, {{19, 1}, {24, 1}}},
        {2, 0x38, {{20, 1}, {21, 1}, {22, 1}}},
        {3, 0x03, {{17, 1}}},
        {4, 0x1001, {{17, 1}, {29, 1}}},
        {6, 0x07, {{17, 1}, {18, 1}}},
    };
    for (const auto& c : aCases) {
        ASSERT_TRUE(bCreateUpdateCounters());
        vChange(c.wKind, 3, -1, c.iMask);
        EXPECT_EQ(mMoved(tLocator(c.wKind, 3)), c.mBytes) << "kind " << c.wKind << " mask " << c.iMask;
    }
}

TEST_F(C_UpdateCountersTest, PriceByteByKindAndBestFive) {
    for (uint16_t wKind : {0, 1, 2, 3, 4, 5, 6}) {
        ASSERT_TRUE(bCreateUpdateCounters());
        const T_CommodityLocator t = tLocator(wKind, 1);
        // A copy of the row, not the pointer, since the live row changes under the bump.
        const T_UpdateCounterRow tSnap = *pGetUpdateRow(t);
        m_source.m_bBest = true;
        vChange(wKind, 1, 0x0001, -1);
        const int iPrice = C_UpdateCounterTable::iPriceByte(wKind);
        // Mask 0 asks for the price field. A kind whose price byte is negative has none, and then
        // the answer must be false although the row did change.
        EXPECT_EQ(bUpdateFieldChanged(t, tSnap, 0), iPrice >= 0) << wKind;
        EXPECT_TRUE(bUpdateRowChanged(t, tSnap));  // byte 0 moved for every kind
    }
}

TEST_F(C_UpdateCountersTest, OnlyListedMasksAreCompared) {
    const T_CommodityLocator t = tLocator(0, 4);
    const T_UpdateCounterRow tSnap = *pGetUpdateRow(t);
    vChange(0, 4, 0xFFFF, 0x3F);
    // The masks are matched as whole values, not bit by bit: 3 joins 0x0001 and 0x0002, whose
    // bytes both moved, and is still refused.
    for (int iMask : {3, 0x10000, -1, 18}) EXPECT_FALSE(bUpdateFieldChanged(t, tSnap, iMask)) << iMask;
}

TEST_F(C_UpdateCountersTest, TickArrivalAdvancesByteSixteen) {
    const T_CommodityLocator t = tLocator(1, 1);
    const T_UpdateCounterRow tSnap = *pGetUpdateRow(t);
    m_source.m_tTick = {true, 1, 0};  // a code word 0 posts nothing
    vBumpUpdateCounters();
    EXPECT_FALSE(bUpdateRowChanged(t, tSnap));
    m_source.m_tTick = {true, 1, 1};
    vBumpUpdateCounters();
    EXPECT_EQ(mMoved(t), (std::map<int, int>{{16, 1}}));
    EXPECT_TRUE(bUpdateFieldChanged(t, tSnap, kTickArrivalMask));
}

TEST_F(C_UpdateCountersTest, DynamicKeysCountInTheKindFourTable) {
    T_CommodityLocator t;
    vSetRouteKey(t.tKey, 0x34, 0x1200, 3);
    t.iRow = t.iCurrentRow = 2;
    ASSERT_TRUE(t.bIsDynamicKey());
    ASSERT_NE(g_pUpdateCounters->pGetTable(t), nullptr);
    EXPECT_EQ(g_pUpdateCounters->pGetTable(t), &g_pUpdateCounters->rTable(4));
    const T_UpdateCounterRow tSnap = *pGetUpdateRow(t);
    // The kind mask is set without posting a commodity, because vBumpCommodity is handed its
    // locator directly.
    m_source.m_wKind = 0x0004;
    g_pUpdateCounters->vBumpCommodity(t);
    EXPECT_EQ(pGetUpdateRow(t)->aby[19], 2);
    EXPECT_FALSE(bUpdateFieldChanged(t, tSnap, 0));  // no price byte
}

TEST_F(C_UpdateCountersTest, RowsOutOfRangeAreNeverCounted) {
    m_kinds.m_ai[2] = 3;
    ASSERT_TRUE(bCreateUpdateCounters());
    EXPECT_EQ(g_pUpdateCounters->rTable(2).iCount(), 3);
    T_UpdateCounterRow tSnap;
    // Built by hand, as there is no row to copy for these locators.
    std::memset(tSnap.aby, 1, sizeof tSnap.aby);
    // One before the first row, the first past the end of three, and one far beyond.
    for (int32_t iRow : {-1, 3, 100}) {
        const T_CommodityLocator t = tLocator(2, iRow);
        EXPECT_EQ(pGetUpdateRow(t), nullptr) << iRow;
        EXPECT_FALSE(bUpdateRowChanged(t, tSnap)) << iRow;
        m_source.m_wGeneral = 0xFFFF;
        g_pUpdateCounters->vBumpCommodity(t);  // no table: nothing read or written
    }
    EXPECT_EQ(g_pUpdateCounters->pGetTable(tLocator(7, 0)), nullptr);
    // A current row beyond the table: the name-table row passes, the bump does not.
    T_CommodityLocator t = tLocator(2, 1);
    t.iCurrentRow = 9;
    g_pUpdateCounters->vBumpCommodity(t);
    // Row 1 is the one iRow names; it must stay still as well, which shows that the bump goes by
    // iCurrentRow.
    for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(mMoved(tLocator(2, r)), (std::map<int, int>{})) << r;
}

TEST_F(C_UpdateCountersTest, StatusRecordsAndBumpAll) {
    m_source.m_bTrade = m_source.m_bFixw = true;
    vBumpUpdateCounters();
    EXPECT_EQ(g_pUpdateCounters->m_byTradeStatus, 2);
    // No five-second mark was posted, so this byte keeps its starting value until the bump of
    // everything below.
    EXPECT_EQ(g_pUpdateCounters->m_byFiveSecond, 1);
    EXPECT_EQ(g_pUpdateCounters->m_byFixw, 2);
    EXPECT_FALSE(m_source.m_bTrade);
    vBumpAllUpdateCounters();
    EXPECT_EQ(g_pUpdateCounters->m_byFiveSecond, 2);
    // The last row of the last kind, never posted by this test, so its steps can come only from
    // the bump of everything.
    const T_UpdateCounterRow* p = pGetUpdateRow(tLocator(6, 4));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(p->aby[i], 2) << i;
}

// The newly-traded counter byte moves once per taken change of the store.
bool g_bNewTradeChanged = false;
TEST_F(C_UpdateCountersTest, TheNewTradeByteFollowsTheStoresChangedFlag) {
    vSetNewTradeChangeSource([] { return std::exchange(g_bNewTradeChanged, false); });
    g_bNewTradeChanged = true;
    vBumpUpdateCounters();
    // The first bump cleared the flag, so this one must leave the byte at 2.
    vBumpUpdateCounters();
    EXPECT_EQ(g_pUpdateCounters->m_byNewTrade, 2);
    EXPECT_FALSE(g_bNewTradeChanged);
    vSetNewTradeChangeSource(nullptr);
    // With no source installed, a raised flag goes unnoticed and the byte stays where it was.
    g_bNewTradeChanged = true;
    vBumpUpdateCounters();
    EXPECT_EQ(g_pUpdateCounters->m_byNewTrade, 2);
}

}  // namespace
