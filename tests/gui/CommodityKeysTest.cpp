// Key texts of commodity keys, the locator checks against the name tables'
// kind counts, and reads of the shared commodity list.
#include "gui/CommodityKeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace {

T_StockInfoKeys tKey(std::initializer_list<uint8_t> bytes) {
    T_StockInfoKeys k;
    size_t i = 0;
    for (uint8_t b : bytes) k.abyKey[i++] = b;
    return k;
}

TEST(StockInfoKeys, TextForms) {
    struct Case {
        const char* pszName;
        T_StockInfoKeys key;
        std::string text;
    };
    const Case cases[] = {
        {"old key", tKey({0x34, 0x12, 0x01, 0x00, 0, 0, 0, 0, 0, 0x02, 0x00}), "T00011234000000000M0002"},
        {"all zero", tKey({}), ""},
        {"old key, zero code word", tKey({0, 0, 0x01, 0x00, 9, 9, 9, 9, 9, 9, 9}), ""},
        {"dynamic key", tKey({0x11, 0x22, 0xAB, 0x05, 0, 0, 0, 0, 0, 0x03, 0x00}), "R05AB2211000000000M0003"},
        {"key with bytes 4-7", tKey({0x01, 0x03, 0x02, 0x07, 0x00, 0x50, 0xC3, 0x00, 'C', 0x04, 0x00}),
         "O07020301C00C35000M0004"},
    };
    for (const Case& c : cases) EXPECT_EQ(T_StockInfoKeys::sKeyText(c.key), c.text) << c.pszName;
}

class C_Counts : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t iKind) override {
        auto it = m.find(iKind);
        return it == m.end() ? 0 : it->second;
    }
    std::map<int32_t, int32_t> m{{1, 10}, {4, 3}, {6, 5}, {0, 2}};
};

TEST(CommodityLocator, RowAndValidity) {
    C_Counts counts;
    vSetOldKindCounter(&counts);
    struct Case {
        const char* pszName;
        int32_t row;
        T_StockInfoKeys key;
        bool hasRow, valid;
    };
    const Case cases[] = {
        {"old kind 1", 5, tKey({1, 0, 1, 0}), true, true},
        {"row at the count", 10, tKey({1, 0, 1, 0}), false, false},
        {"no row", -1, tKey({1, 0, 1, 0}), false, false},
        {"kind 0", 1, tKey({1, 0, 0, 0}), true, true},
        {"dynamic key counts as kind 4", 2, tKey({1, 0, 0, 9}), true, false},
        {"kind 6 is valid by its kind", 4, tKey({1, 0, 6, 0}), true, true},
        {"kind 3 has no commodities", 0, tKey({1, 0, 3, 0}), false, false},
        {"bytes 4-7 set: not dynamic, kind word 0x0901", 0, tKey({1, 0, 1, 9, 1}), false, false},
    };
    for (const Case& c : cases) {
        T_CommodityLocator loc;
        loc.iRow = c.row;
        loc.tKey = c.key;
        EXPECT_EQ(loc.bHasRow(), c.hasRow) << c.pszName;
        EXPECT_EQ(loc.bIsValid(), c.valid) << c.pszName;
    }
    vSetOldKindCounter(nullptr);
    T_CommodityLocator loc;
    loc.iRow = 0;
    EXPECT_FALSE(loc.bHasRow()) << "without name tables nothing has a row";
}

TEST(CommodityList, LocatorsAndKindCounts) {
    EXPECT_EQ(pLocatorAt(0)->iRow, -1) << "no list attached";
    T_CommodityList list;
    list.iCount = 2;
    list.aiKindCounts[0] = 7;   // kind 1
    list.aiKindCounts[5] = 3;   // kind 6
    list.aiKindCounts[6] = 11;  // kind 112
    list.vLocators.resize(2);
    list.vLocators[0].iRow = 40;
    list.vLocators[1].iRow = 41;
    vSetCommodityList(&list);
    struct Case {
        int32_t index, row;
    };
    for (const Case c : {Case{0, 40}, Case{1, 41}, Case{2, -1}, Case{-1, -1}, Case{1000, -1}}) {
        const T_CommodityLocator* p = pLocatorAt(c.index);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iRow, c.row) << c.index;
        if (c.row < 0) {
            EXPECT_EQ(T_StockInfoKeys::sKeyText(p->tKey), "") << "a zeroed locator";
        }
    }
    struct KindCase {
        int32_t kind, count;
    };
    for (const KindCase c : {KindCase{1, 7}, KindCase{6, 3}, KindCase{112, 11}, KindCase{2, 0}, KindCase{0, 0},
                             KindCase{7, 0}, KindCase{111, 0}})
        EXPECT_EQ(iKindCount(c.kind), c.count) << c.kind;
    vSetCommodityList(nullptr);
}

}  // namespace
