// Commodity keys and their texts, locators over a fake name table, and the
// input-code look-ups over a fake kernel list.
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"

#include "kernel/ApKernel.h"
#include "kernel/CommodityLocator.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"

#include <gtest/gtest.h>

#include <string>

using N_ApKernel::iFindStockRow;
using N_ApKernel::oParseKeyText;

namespace {

// Builds a key of the old form, the one whose text starts with T. The market word is set after
// kind and code and stays 0 unless given.
T_StockInfoKeys tOld(uint16_t wKind, uint16_t wCode, uint16_t wMarket = 0) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    k.vSetMarket(wMarket);
    return k;
}

TEST(KeyTextForms, EveryFormComesBackAsTheSameKeyAndText) {
    T_StockInfoKeys tR, tO;
    tR.vSetNew(0x81, 0x0100, 0xFF);
    tR.vSetMarket(0x0012);
    // The strike is written as eight hex digits: 20000 is 0x4E20, hence "P00004E20" in the text
    // below.
    tO.vSet(0x82, 0x0203, 0x0C, 20000, 'P');
    // Every text has 23 characters: a letter for the form, 17 characters for the fields padded
    // with zeros, then "M" at 18 and four hex digits for the market. For T the fields are kind and
    // code, four digits each.
    const struct {
        T_StockInfoKeys tKey;
        const char* pszText;
    } aCases[] = {
        {tOld(0, 0x000A), "T0000000A000000000M0000"},
        {tOld(0x70, 0x1234, 0xABCD), "T00701234000000000MABCD"},
        {tR, "R810100FF000000000M0012"},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(T_StockInfoKeys::sKeyText(aCases[i].tKey), aCases[i].pszText);
        EXPECT_EQ(oParseKeyText(aCases[i].pszText), aCases[i].tKey) << aCases[i].pszText;
    }
    const std::string sO = T_StockInfoKeys::sKeyText(tO);
    EXPECT_EQ(sO, "O8202030CP00004E20M0000");
    EXPECT_EQ(sO.size(), 23u);
    EXPECT_EQ(oParseKeyText(sO.c_str()), tO);
    // The empty key has the empty text; a new key always has one.
    EXPECT_EQ(T_StockInfoKeys::sKeyText(tOld(3, 0)), "");
    T_StockInfoKeys tNew;
    tNew.vSetNew(1, 0, 0);
    EXPECT_EQ(T_StockInfoKeys::sKeyText(tNew).size(), 23u);
}

TEST(KeyTextForms, ParseRejectionsAndTheMarketRule) {
    T_StockInfoKeys tDecimalStrike;
    // Expected for the text without "M", where the digits 20000 are read as decimal. With the
    // market part they would be hex.
    tDecimalStrike.vSet(0x82, 0x0203, 0x0C, 20000, 'C');
    const struct {
        const char* pszText;
        T_StockInfoKeys tKey;
    } aCases[] = {
        {"T0000000", {}},                               // 8 characters
        {"T0000000A", tOld(0, 0x0A)},                   // 9 are enough
        {"T0000000A000000000M00", tOld(0, 0x0A)},       // "M" at 18 but 21 characters: market 0
        {"T0000000A000000000M0012", tOld(0, 0x0A, 0x12)},
        {"R8101", {}},                                  // under 7 characters
        {"O8202030CC20000", tDecimalStrike},            // no "M": decimal strike
        {"O8202030CCFFFFFFFFM0000", {}},                // overflow strike
        {"O8202030CC80000000M0000", {}},
        {"X00000000000000000M0012", tOld(0, 0, 0x12)},  // another letter keeps only the market
        {"", {}},
    };
    for (const auto& c : aCases) EXPECT_EQ(oParseKeyText(c.pszText), c.tKey) << c.pszText;
    // A null pointer gives the empty key, just as the empty text does.
    EXPECT_EQ(oParseKeyText(nullptr), T_StockInfoKeys{});
}

class Locator : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows are numbered per kind in the order added: 2330 is row 0, 1101 row 1 and 2317 row 2.
        // The tests below rely on this order and on kind 0 having three rows and kind 1 one.
        d.vAdd(0, 2330, "2330", "台積電", 1);
        d.vAdd(0, 1101, "1101", "台泥");
        d.vAdd(0, 2317, "2317", "鴻海");
        d.vAdd(1, 5000, "5000", "櫃一");
        d.vAdd(3, 10, "TXF", "台指");
        // The last argument ties this entry to 2330, which bIsReferencedByKind7 looks for.
        d.vAdd(7, 900, "0900", "權證", 0, 0, 2330);
        d.m_mRedirect[1] = 2;  // 1101 stands for 2317 today
    }
    C_FakeNameDirectory d;
};

// Index codes get rows after the stock rows of their kind, block by block. For kind 0 the rows
// start at 3: 0xFFE0 to 0xFFEA take offsets 0 to 10, then 0xFFC0 to 0xFFD2 take 11 to 29. Kind 1
// starts at 1 with 0xFFB0, followed by 0xFFEB to 0xFFFE at offsets 1 to 20. A code not held by its
// kind gives -1.
TEST_F(Locator, StockRowsAndIndexRowsOfKindsZeroAndOne) {
    const struct {
        int32_t iKind;
        uint16_t wCode;
        int32_t iRow;
    } aCases[] = {
        {0, 2330, 0}, {0, 2317, 2}, {0, 0xFFE0, 3}, {0, 0xFFEA, 13}, {0, 0xFFC0, 3 + 11}, {0, 0xFFD2, 3 + 29},
        {1, 5000, 0}, {1, 0xFFB0, 1}, {1, 0xFFEB, 1 + 1}, {1, 0xFFFE, 1 + 20}, {3, 10, 0}, {0, 9999, -1},
        {2, 2330, -1},
    };
    for (const auto& c : aCases) EXPECT_EQ(iFindStockRow(c.iKind, c.wCode), c.iRow) << c.iKind << "/" << c.wCode;
}

TEST_F(Locator, WithoutATableTheOldListsAreWalked) {
    d.m_bLoaded = false;
    // Here the row is the position in the list of the kind, so code 78 is row 1.
    d.m_mOld[5] = {{5, 77, "", "", 0, 0, 0}, {5, 78, "", "", 0, 0, 0}};
    EXPECT_EQ(iFindStockRow(5, 78), 1);
    EXPECT_EQ(iFindStockRow(5, 2330), -1);
    // A locator without a key answers 2 decimals.
    T_CommodityLocator t;
    EXPECT_EQ(t.iGetDecimals(), 2);
}

TEST_F(Locator, SetKeyFindsTheRowAndTodaysRow) {
    T_CommodityLocator t;
    t.vSetKey(tOld(0, 2330));
    EXPECT_EQ(t.iRow, 0);
    EXPECT_EQ(t.iCurrentRow, 0);
    EXPECT_EQ(t.sGetCode(), "2330");
    EXPECT_EQ(t.sGetName(), "台積電");
    EXPECT_EQ(t.iGetDecimals(), 1);
    t.vSetKey(tOld(0, 1101));
    EXPECT_EQ(t.iRow, 1);
    // iRow stays on the key's own row and only iCurrentRow follows the redirect.
    EXPECT_EQ(t.iCurrentRow, 2);  // redirected
    EXPECT_EQ(t.iGetDecimals(), 2);

    // A market word other than 0 copies the key and finds no row.
    t.vSetKey(tOld(0, 2330, 1));
    EXPECT_EQ(t.iRow, -1);
    EXPECT_EQ(t.tKey, tOld(0, 2330, 1));
    EXPECT_EQ(t.sGetName(), "");

    // New keys: no row, code text from the resolver (none attached here).
    T_StockInfoKeys tNew;
    tNew.vSetNew(0x81, 1, 0xFF);
    t.vSetKey(tNew);
    EXPECT_EQ(t.iRow, -1);
    EXPECT_EQ(t.sGetCode(), "");
    EXPECT_EQ(t.iGetKind(), 4);
}

// A request asks by the code of the row the name table puts the commodity
// on today: after a dated code change, the new code, also for a locator
// made before the change came.
TEST_F(Locator, ARequestAsksByTheCodeOfTodaysRow) {
    // Keeps the rows found now, before the redirect further down is set.
    T_CommodityLocator tMadeBefore;
    tMadeBefore.vSetKey(tOld(0, 2330));
    struct T_Case {
        const char* pszWhat;
        T_StockInfoKeys tKey;
        uint16_t wCode;
    } const cases[] = {
        {"a row that stays", tOld(0, 2330), 2330},
        {"a redirected row", tOld(0, 1101), 2317},
        {"not in the table", tOld(0, 9999), 9999},
        {"another market", tOld(0, 1101, 1), 1101},
    };
    for (const T_Case& c : cases) {
        T_CommodityLocator t;
        t.vSetKey(c.tKey);
        EXPECT_EQ(t.wGetRequestCode(), c.wCode) << c.pszWhat;
    }
    d.m_mRedirect[0] = 2;  // 2330 stands for 2317 from now on
    // The rows stored in this locator still say 2330, so the redirect has to be looked up at the
    // time of the call.
    EXPECT_EQ(tMadeBefore.wGetRequestCode(), 2317) << "made before the change";
    d.m_bLoaded = false;
    EXPECT_EQ(tMadeBefore.wGetRequestCode(), 2330) << "without the table";
    T_StockInfoKeys tNew;
    tNew.vSetNew(0x81, 1, 0xFF);
    T_CommodityLocator tDynamic;
    tDynamic.vSetKey(tNew);
    EXPECT_EQ(tDynamic.wGetRequestCode(), tNew.wCode()) << "a new-form key";
}

// The reverse of iFindStockRow: a row number leads back to a key. With three stock rows the last
// index row of kind 0 is 3 + 29 = 32, and with one stock row that of kind 1 is 1 + 20 = 21.
TEST_F(Locator, KindRowsPastTheStockRows) {
    T_CommodityLocator t;
    const struct {
        int32_t iKind, iRow;
        int32_t iExpectRow;
        uint16_t wCode;
    } aCases[] = {
        {0, 1, 1, 1101},  {0, 3, 3, 0xFFE0}, {0, 13, 13, 0xFFEA}, {0, 14, 14, 0xFFC0}, {0, 32, 32, 0xFFD2},
        {1, 1, 1, 0xFFB0}, {1, 2, 2, 0xFFEB}, {1, 21, 21, 0xFFFE},
    };
    for (const auto& c : aCases) {
        // Cleared so that a call without effect cannot pass on the result of the case before.
        t.vClear();
        t.vSetKindRow(c.iKind, c.iRow);
        EXPECT_EQ(t.iRow, c.iExpectRow) << c.iKind << "/" << c.iRow;
        EXPECT_EQ(t.tKey, tOld(uint16_t(c.iKind), c.wCode)) << c.iKind << "/" << c.iRow;
    }
    // Past the index rows, and past the rows of another kind: unchanged.
    for (auto [iKind, iRow] : {std::pair{0, 33}, std::pair{1, 22}, std::pair{3, 1}}) {
        t.vSetKindCode(0, 2330);
        t.vSetKindRow(iKind, iRow);
        EXPECT_EQ(t.tKey, tOld(0, 2330)) << iKind << "/" << iRow;
        EXPECT_EQ(t.iRow, 0);
    }
    d.m_bLoaded = false;
    // Row 1 would be 1101 with the table loaded. Without it the locator keeps row 0.
    t.vSetKindRow(0, 1);
    EXPECT_EQ(t.iRow, 0);
}

TEST_F(Locator, FamiliesReferencesCodesAndTheirOrder) {
    T_CommodityLocator tFut, tStock, tOther;
    tFut.vSetKey(tOld(3, 10));
    tStock.vSetKey(tOld(0, 2330));
    tOther.vSetKey(tOld(0, 1101));
    EXPECT_TRUE(tFut.bIsFuture());
    EXPECT_FALSE(tStock.bIsFuture());
    EXPECT_TRUE(tStock.bIsReferencedByKind7());
    EXPECT_FALSE(tOther.bIsReferencedByKind7());
    EXPECT_FALSE(tFut.bIsReferencedByKind7());
    // The code texts decide, "2330" against "1101". The test asks only for the sign of the result.
    EXPECT_GT(N_ApKernel::iCompareLocatorCodes(tStock, tOther), 0);
    EXPECT_EQ(N_ApKernel::iCompareLocatorCodes(tStock, tStock), 0);
    EXPECT_EQ(N_ApKernel::sGetStockCode(tStock), "2330");

    // 4444 has no row in the name table, so its text can come only from the code table.
    d.m_mCodeTable[{0, 4444}] = "4444";
    T_CommodityLocator tUnlisted;
    tUnlisted.vSetKey(tOld(0, 4444));
    EXPECT_EQ(N_ApKernel::sGetStockCode(tUnlisted), "4444");
    // The name is both returned and written over the caller's buffer.
    char szName[81] = "untouched";
    EXPECT_EQ(tStock.sGetDisplayName(szName), "台積電");
    EXPECT_STREQ(szName, "台積電");
}

// A kernel list of fake kernels for the look-ups.
class C_FakeManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

class InputCode : public ::testing::Test {
protected:
    // Both kernels know the code 1000, in markets 0 and 5. The second one is listed first, so an
    // answer from the first kernel proves that region, market or key narrowed the search.
    void SetUp() override {
        oTW.m_mRecords[tOld(0, 1000)] = {"1000", "台股", 1, 0, 0, 0.0, true};
        oUS.m_mRecords[tOld(0, 1000, 5)] = {"1000", "美股", 2, 0, 0, 0.0, true};
        oManager.vAdd(&oUS);
        oManager.vAdd(&oTW);
        N_ApKernel::vSetLookupManager(&oManager);
    }
    // The look-ups reach the manager through a shared pointer to this fixture's member, which must
    // be reset before the fixture is destroyed.
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    C_FakeRecordKernel oTW{"上市", 0, "1,TW"};
    C_FakeRecordKernel oUS{"美股", 5, "US"};
    C_FakeManager oManager;
};

TEST_F(InputCode, RegionTextsAskOnlyTheKernelsOfTheRegion) {
    EXPECT_EQ(N_ApKernel::oFindKeyByInputCode("1000.TW"), tOld(0, 1000));
    EXPECT_TRUE(oUS.m_vAsked.empty());
    // The region is cut off before the question, so the kernel is asked for 1000 and not for
    // 1000.TW.
    EXPECT_EQ(oTW.m_vAsked, (std::vector<std::string>{"輸入碼=1000"}));
    // Not split: every kernel in list order.
    EXPECT_EQ(N_ApKernel::oFindKeyByInputCode("1000."), T_StockInfoKeys{});
    EXPECT_EQ(N_ApKernel::oFindKeyByInputCode("1000"), tOld(0, 1000, 5));
    EXPECT_EQ(N_ApKernel::oFindKeyByInputCodeInMarket("1000", 0), tOld(0, 1000));
    EXPECT_EQ(N_ApKernel::oFindKeyByInputCodeInMarket("1000", 7), T_StockInfoKeys{});

    std::string sCode, sRegion;
    const struct {
        const char* pszText;
        // A text splits when exactly two parts are not empty: "1000..TW" passes in spite of the
        // double dot, while "a.b.c" has three parts and ".TW" one.
        bool bSplit;
    } aCases[] = {{"1000.TW", true}, {"1000.", false}, {".TW", false}, {"1000..TW", true}, {"a.b.c", false}};
    for (const auto& c : aCases) EXPECT_EQ(N_ApKernel::bSplitCodeRegion(c.pszText, sCode, sRegion), c.bSplit) << c.pszText;
}

TEST_F(InputCode, HandlesComeFromTheKernelThatHoldsTheCommodity) {
    EXPECT_EQ(oManager.pFindKernelByKey(tOld(0, 1000)), &oTW);
    EXPECT_EQ(oManager.pFindKernelByKey(tOld(0, 1)), nullptr);
    N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusByKey(tOld(0, 1000));
    EXPECT_EQ(h.pGetKernel(), &oTW);
    EXPECT_EQ(h.sGetTextByName("名稱", ""), "台股");
    // A kernel name overrides the search by key: this kernel is returned although it does not hold
    // the key.
    EXPECT_EQ(N_ApKernel::oGetCurStatusByKey(tOld(0, 1000), "美股").pGetKernel(), &oUS);
    EXPECT_EQ(N_ApKernel::oGetCurStatusByKey(tOld(0, 1)).pGetKernel(), nullptr);

    // Both maps are needed, the series for the tick and the record for the current status. They
    // can be filled this late because the manager holds pointers to the kernels.
    oUS.m_mSeriesByName["DJI"].vToday = {{1, 2}};
    oUS.m_mByName["DJI"] = {"DJI", "道瓊", 3, 0, 0, 0.0, true};
    N_ApKernel::C_Tick t = N_ApKernel::oGetTickByNameID(T_NameID{464, "DJI"});
    EXPECT_TRUE(t.bIsUsable());
    EXPECT_EQ(t.rNameID().iID, 464);
    EXPECT_EQ(N_ApKernel::oGetCurStatusByNameID(T_NameID{464, "DJI"}).sGetTextByName("名稱", ""), "道瓊");
}

}  // namespace
