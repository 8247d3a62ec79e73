/*
 * Checks how typed text is turned into a table slot and a commodity key, by full code, by prefix
 * and by a two-character sector code. The fixture rebuilds the stock table before each test, and
 * the expected slots follow from the layout that rebuild produces. A lookup that finds nothing
 * returns -1 and leaves the caller's locator as it was.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/ListFixture.h"

#include "lists/KindCounts.h"
#include "lists/TypedCodeLookup.h"

#include <gtest/gtest.h>

namespace {

T_StockInfoKeys tTypedCodeLookupStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class TypedCodeLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder environment is installed before the rebuild, and the rebuild must succeed,
        // since the lookups search its result.
        vSetFolderEnvironment(&m_env);
        ASSERT_EQ(bRebuildStockTable(), 1);
    }
    void TearDown() override {
        // The counts may be absent if the rebuild failed, hence the test for null.
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetFolderEnvironment(nullptr);
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
};

enum class E_Lookup { kCode, kPrefix };

struct T_Case {
    const char* pszWhat;
    E_Lookup eLookup;
    const char* pszText;
    int32_t iResult;
    T_StockInfoKeys tKey;   // the located key; unchanged (0, 1) for -1
};

TEST_F(TypedCodeLookupTest, TypedTexts) {
    // N0 = 5: slots 5-34 are the 30 index rows of kind 0, 35-37 the stocks of
    // kind 1, 38-58 its 21 index rows, 59-60 kind 2.
    const T_StockInfoKeys untouched = tTypedCodeLookupStock(0, 1);
    // For the index keys from 0xFFE1 to 0xFFE9 the slot is 5 plus the key's last digit: 16N finds
    // 0xFFE5 in slot 10, and 28n finds 0xFFE9 in slot 14.
    const T_Case cases[] = {
        {"sector 1 shortcut", E_Lookup::kCode, "11N", 6, tTypedCodeLookupStock(0, 0xFFE1)},
        {"sector 18 shortcut, lower case", E_Lookup::kCode, "28n", 14, tTypedCodeLookupStock(0, 0xFFE9)},
        {"sector 6 shortcut", E_Lookup::kCode, "16N", 10, tTypedCodeLookupStock(0, 0xFFE5)},
        {"no sector", E_Lookup::kCode, "77N", -1, untouched},
        {"exact code", E_Lookup::kCode, "2330", 2, tTypedCodeLookupStock(0, 2330)},
        {"exact code with blanks", E_Lookup::kCode, "2330  ", 2, tTypedCodeLookupStock(0, 2330)},
        {"an OTC code", E_Lookup::kCode, "6488", 35, tTypedCodeLookupStock(1, 6488)},
        {"three digits", E_Lookup::kCode, "233", -1, untouched},
        {"case ignored", E_Lookup::kCode, "03001p", 59, tTypedCodeLookupStock(2, 3001)},
        {"a long text is cut, not overrun", E_Lookup::kCode, "2330ABCDEFGHIJKLMNOP", -1, untouched},
        {"prefix: first listed row", E_Lookup::kPrefix, "1102", 1, tTypedCodeLookupStock(0, 1102)},
        {"prefix: an index row", E_Lookup::kPrefix, "IDX06", 14, tTypedCodeLookupStock(0, 0xFFE9)},
        {"prefix: no row", E_Lookup::kPrefix, "9999", -1, untouched},
        {"short: sector 11 of the listed", E_Lookup::kPrefix, "11", 16, tTypedCodeLookupStock(0, 0xFFC0)},
        {"short: 24 searches 23", E_Lookup::kPrefix, "24", 28, tTypedCodeLookupStock(0, 0xFFCC)},
        {"short: 64 ends at once", E_Lookup::kPrefix, "64", -1, untouched},
        {"short: 40 ends in the OTC pass", E_Lookup::kPrefix, "40", -1, untouched},
        {"short: an OTC sector gives its index row", E_Lookup::kPrefix, "41", 48, tTypedCodeLookupStock(1, 0xFFEB)},
        {"short: an index row by its code", E_Lookup::kPrefix, "IDX", -1, untouched},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        T_CommodityLocator out;
        // Starting from a key that no row expects to find makes an unwanted write on a miss
        // visible.
        out.tKey = untouched;
        // The length counts trailing blanks too, so "2330  " is passed as 6.
        const int32_t n = static_cast<int32_t>(std::strlen(c.pszText));
        const int32_t r = c.eLookup == E_Lookup::kCode ? lFindCommodityByCode(c.pszText, n, out)
                                                       : lFindCommodityByPrefix(c.pszText, n, out);
        EXPECT_EQ(r, c.iResult);
        EXPECT_TRUE(out.tKey == c.tKey) << out.tKey.wKind() << "/" << out.tKey.wCode();
    }
    // Types outside the accepted range give 0, whereas 3 comes back unchanged.
    for (int32_t t : {7, 8, 9, 0, -1}) EXPECT_EQ(iKeyInMarketType(t), 0) << t;
    EXPECT_EQ(iKeyInMarketType(3), 3);
}

TEST_F(TypedCodeLookupTest, SectorIndexByItsTwoCharacters) {
    T_CommodityLocator out;
    EXPECT_EQ(iFindIndexBySectorCode("11", out), -1);   // no record "1000"
    // The sector is matched against the last two characters of an index code, 24 against 1024. The
    // 2 in the expected result is that row's distance from the record 1000, without which the
    // search fails.
    m_fix.vRecords = {{0, 1101, "1101", "台泥"}, {0, 0xFFE0, "1000", "加權"}, {0, 0xFFE1, "1011", "水泥類"},
                      {0, 0xFFE2, "1024", "電子類"}};
    EXPECT_EQ(iFindIndexBySectorCode("24", out), 4 + 2);
    EXPECT_TRUE(out.tKey == tTypedCodeLookupStock(0, 0xFFE2));
    EXPECT_EQ(iFindIndexBySectorCode("99", out), -1);
    // The miss on 99 leaves the key found for 24 in place.
    EXPECT_TRUE(out.tKey == tTypedCodeLookupStock(0, 0xFFE2));
    EXPECT_EQ(iFindIndexBySectorCode("1", out), -1);
}

}  // namespace
