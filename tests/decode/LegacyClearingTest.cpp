/*
 * Fills the old tables with values that can be told apart, clears them with iClearLegacyData() and
 * checks which fields survive and which are zeroed or marked as changed. The parameterized test
 * runs once for each flag set in kCases; the plain tests on the same fixture cover the statistics,
 * the hooks and a clearing that is posted first and run later. Rows belong to shared tables that
 * SetUp() builds anew, so each test fills them itself before it clears.
 */
#include "support/LegacyFixture.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyClearing.h"
#include "decode/MarketStats.h"
#include "decode/OptionQuoteStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The hooks are plain functions without an argument, so their trace has to go to a global; SetUp()
// empties it.
std::string g_sHooks;
void vFirst() { g_sHooks += "first;"; }
void vLast() { g_sHooks += "last;"; }

// Writes 18 numbers in a row from lYestVolume on, so field i holds lSeed + i: lRefPrice is seed +
// 1, lDownLimit seed + 3, lPrice seed + 9 and lYestFixedVolume seed + 17. This needs those fields
// to stay adjacent 32-bit values in this order; moving one changes what the checks expect.
void vFill(C_CUR_STATUS& r, int32_t lSeed) {
    int32_t* p = &r.lYestVolume;
    for (int i = 0; i < 18; ++i) p[i] = lSeed + i;
    r.wTickKind = 15;
    r.vSetChangeMask(0x4001);
    for (int i = 0; i < r.iExtBytes(); ++i) r.pExt()[i] = 0x5A;
}

// What a row holds after a clearing: bytes 0-15 kept, bytes 0-3 kept,
// yesterday's fixed-price volume kept.
struct T_Kept {
    bool bReference, bYestVolume, bFixed;
};

struct T_ClearCase {
    const char* pszName;
    uint16_t wFlags;
    T_Kept tKind0, tKind4;
    bool bOcsReference, bOcsFirst;
};
// With flags 0x40 the kind 0 row filled from 1000 keeps lYestVolume 1000 and lYestFixedVolume 1017
// but loses lRefPrice, while the kind 4 row keeps only lYestVolume 4000. Bit 0x1 adds the
// reference fields, and 0x41 keeps the same as 0x1 alone.
const T_ClearCase kCases[] = {
    {"flags0", 0x0, {false, false, false}, {false, false, false}, false, false},
    {"flags1", 0x1, {true, true, true}, {true, true, false}, true, true},
    {"flags40", 0x40, {false, true, true}, {false, true, false}, false, true},
    {"flags41", 0x41, {true, true, true}, {true, true, false}, true, true},
};

class LegacyClearingTest : public LegacyTestRoot, public ::testing::WithParamInterface<T_ClearCase> {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        vWriteNames();
        // A fatal failure here makes gtest skip the test body, which uses the rows without
        // checking that they exist.
        ASSERT_EQ(iInitLegacyData(".\\", false), 3);
        g_sHooks.clear();
    }
    void TearDown() override {
        // The hooks outlive the test; left in place they would run in the clearings of later
        // tests.
        vSetClearingHooks(nullptr, nullptr);
        LegacyTestRoot::TearDown();
    }
    static void vExpectKept(const C_CUR_STATUS& r, int32_t lSeed, const T_Kept& k, const char* pszWhat) {
        SCOPED_TRACE(pszWhat);
        EXPECT_EQ(+r.lYestVolume, k.bYestVolume ? lSeed : 0);
        EXPECT_EQ(+r.lRefPrice, k.bReference ? lSeed + 1 : 0);
        EXPECT_EQ(+r.lDownLimit, k.bReference ? lSeed + 3 : 0);
        EXPECT_EQ(+r.lYestFixedVolume, k.bFixed ? lSeed + 17 : 0);
        EXPECT_EQ(+r.lOpen, 0);
        EXPECT_EQ(+r.lPrice, 0);
        EXPECT_EQ(+r.lTotalVolume, 0);
        EXPECT_EQ(+r.lFixedVolume, 0);
        EXPECT_EQ(+r.wTickKind, 0);
        EXPECT_EQ(r.wGetChangeMask(), 0);
        const C_CUR_STATUS& c = r;
        for (int i = 0; i < c.iExtBytes(); ++i) EXPECT_EQ(c.pExt()[i], 0) << "extension byte " << i;
    }
};

TEST_P(LegacyClearingTest, KeepsExactlyTheFieldsItsFlagsName) {
    const T_ClearCase& c = GetParam();
    vFill(*pGetKindRow(0, 1), 1000);
    vFill(*pGetKindRow(4, 0), 4000);
    vFill(*pGetTradeRow(0, 1), 7000);
    T_OcsStatus& o = *pGetOcsRow(0);
    // Each field gets its own nonzero value, so both a loss and a mix-up show. lC0 survives with
    // 0x1 or 0x40, the fields checked against bOcsReference only with 0x1, and the others never.
    o.lC0 = 1;
    o.lU4 = 2;
    o.lc8 = 3;
    o.lC56 = 4;
    o.wC62 = 5;
    o.wc64 = 6;
    o.byC68 = 7;
    o.wT60 = 8;
    o.dwChangeMask = 9;
    pGetStockFlags()->vAllocate(0, 3);
    pGetStockFlags()->pFlags(0)[2] = 4;

    EXPECT_EQ(iClearLegacyData(c.wFlags), 1);
    vExpectKept(*pGetKindRow(0, 1), 1000, c.tKind0, "kind 0");
    vExpectKept(*pGetKindRow(4, 0), 4000, c.tKind4, "kind 4");
    // The trade state keeps nothing, whatever the flags.
    vExpectKept(*pGetTradeRow(0, 1), 7000, T_Kept{}, "trade state");
    EXPECT_EQ(+o.lC0, c.bOcsFirst ? 1 : 0);
    EXPECT_EQ(+o.lc8, c.bOcsReference ? 3 : 0);
    EXPECT_EQ(+o.lC56, c.bOcsReference ? 4 : 0);
    // The three fields are checked as one sum: 5 + 6 + 7 = 18 when kept.
    EXPECT_EQ(+o.wC62 + o.wc64 + o.byC68, c.bOcsReference ? 18 : 0);
    EXPECT_EQ(+o.lU4, 0);
    EXPECT_EQ(+o.wT60, 0);
    EXPECT_EQ(+o.dwChangeMask, 0u);
    EXPECT_EQ(pGetStockFlags()->pFlags(0)[2], 0);
}

// pszName becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Flags, LegacyClearingTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.pszName); });

// A plain test on the parameterized fixture: it has no parameter, so GetParam() must not be called
// here.
TEST_F(LegacyClearingTest, StatisticsEmptyAndOnlyTheListedIndexTablesAreMarked) {
    for (int m = 0; m < 2; ++m) {
        rMarketStats(m).pWghFive->al[0][3] = 5;
        // Both markets start with marks set. Afterwards market 0 reads 1 and market 1 reads 0, so
        // the old marks are dropped and a new one is made for market 0 only.
        rMarketStats(m).pWghMinute->wChange = 0x3;
        rMarketStats(m).pTrade->awCount[0] = 9;
    }
    pForeignCurves()->al[1][1] = 5;
    // Set to 0 so that the 0x0101 found later can only come from the clearing.
    pForeignCurves()->awChanged[1] = 0;
    uint8_t part[31] = {'x'};
    vPutBoardRecord(1, 0, part);
    vAddSectorVolume(0, 1, 1, 5, 5);
    vAddIndexValue(32400, 7);
    rLatestTrade().lPrice = 3;
    C_OptionQuoteStore* store = pGetOptionStore();
    ASSERT_NE(store, nullptr);
    const uint8_t key[7] = {'T', 'X', 'O', ' ', 'J', '6', 'A'};
    store->pGetRecord(key, kCallQuotes, 1)->lLastClose = 12345;
    vSetClearingHooks(&vFirst, &vLast);

    iClearLegacyData(0x2);
    EXPECT_EQ(g_sHooks, "first;last;");
    EXPECT_TRUE(bTakeClearingDone());
    EXPECT_EQ(+rMarketStats(0).pWghFive->byChange, 1);
    EXPECT_EQ(+rMarketStats(0).pWghMinute->wChange, 1);
    EXPECT_EQ(+rMarketStats(0).pNineFive->byChange, 1);
    EXPECT_EQ(+rMarketStats(1).pWghFive->byChange, 0);
    EXPECT_EQ(+rMarketStats(1).pWghMinute->wChange, 0);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(+rMarketStats(m).pWghFive->al[0][3], 0);
        EXPECT_EQ(+rMarketStats(m).pTrade->awCount[0], 0);
    }
    EXPECT_EQ(+pForeignCurves()->al[1][1], 0);
    EXPECT_EQ(+pForeignCurves()->awChanged[1], 0x0101);
    EXPECT_EQ(+pExchangeBoard()->wCount, 0);
    EXPECT_EQ(+pSectorVolume()->alMinute[3][1], 0);
    EXPECT_EQ(+tIndexSeries().iCount, 0);
    EXPECT_EQ(+rLatestTrade().lPrice, 0);
    // The option record is not simply zeroed: its upper limit comes out at 13145, which is 800
    // above the last close of 12345 set before the clearing.
    EXPECT_EQ(+store->pGetRecord(key, kCallQuotes, 1)->lUpLimit, 13145);
}

// Posting only leaves the request; bRunPostedClearing() carries it out once and then returns
// false. With seed 10, lPrice is 10 + 9 = 19 until that call, and lRefPrice 11 survives because
// the posted flag is 0x1.
TEST_F(LegacyClearingTest, APostedClearingWaitsForThePacketThreadsTurn) {
    vFill(*pGetKindRow(0, 0), 10);
    const int32_t before = iClearingCount();
    vPostLegacyClearing(0x1);
    EXPECT_EQ(+pGetKindRow(0, 0)->lPrice, 19);  // not yet
    EXPECT_TRUE(bRunPostedClearing());
    EXPECT_EQ(+pGetKindRow(0, 0)->lPrice, 0);
    EXPECT_EQ(+pGetKindRow(0, 0)->lRefPrice, 11);
    EXPECT_FALSE(bRunPostedClearing());
    EXPECT_EQ(iClearingCount(), before + 1);
}

}  // namespace
