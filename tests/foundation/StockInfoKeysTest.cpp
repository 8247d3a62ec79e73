#include "foundation/StockInfoKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

T_StockInfoKeys key(std::initializer_list<int> l) {
    T_StockInfoKeys k;
    int i = 0;
    for (int b : l) k.abyKey[i++] = uint8_t(b);
    return k;
}

struct T_TextCase {
    const char* pszText;
    T_StockInfoKeys tExpected;
};

class KeyText : public ::testing::TestWithParam<T_TextCase> {};

TEST_P(KeyText, ParsesToKey) {
    T_StockInfoKeys k = key({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});  // stale bytes must go
    vSetStockKeyFromText(k, GetParam().pszText);
    EXPECT_EQ(k, GetParam().tExpected) << GetParam().pszText;
}

const T_StockInfoKeys kZero{};

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyText,
    ::testing::Values(
        // code 0x000A, kind 0x0044; the short form gives the same key
        T_TextCase{"T0044000A000000000M0000", key({0x0A, 0, 0x44, 0})},
        T_TextCase{"T0044000A", key({0x0A, 0, 0x44, 0})},
        T_TextCase{"T004", kZero},
        // reading stops at G: kind 0
        T_TextCase{"T00G4000A", key({0x0A, 0, 0, 0})},
        T_TextCase{"T0044000A000000000M00A1", key({0x0A, 0, 0x44, 0, 0, 0, 0, 0, 0, 0xA1, 0})},
        T_TextCase{"R8100010C000000000M0000", key({0x0C, 0x01, 0x00, 0x81})},
        T_TextCase{"R81000", kZero},
        T_TextCase{"R810001", key({0, 0x01, 0x00, 0x81})},
        T_TextCase{"O8100010CC00004E20M0000", key({0x0C, 0x01, 0, 0x81, 0x20, 0x4E, 0, 0, 'C'})},
        // no M: the strike is decimal
        T_TextCase{"O8100010CC20000", key({0x0C, 0x01, 0, 0x81, 0x20, 0x4E, 0, 0, 'C'})},
        T_TextCase{"O8100010CCFFFFFFFFM0000", kZero},
        T_TextCase{"O8100010CC80000000M0000", kZero},
        // any other letter: only the market word
        T_TextCase{"X00000000000000000M1234", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12})},
        T_TextCase{"X0000000000000000", kZero},
        T_TextCase{"", kZero},
        // a market word past 0xFFFF reads is not stored; a negative one keeps its low bits
        T_TextCase{"T0044000A000000000M-001", key({0x0A, 0, 0x44, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF})}));

TEST(KeyText, NullTextLeavesKeyUntouched) {
    T_StockInfoKeys k = key({5, 6});
    vSetStockKeyFromText(k, nullptr);
    EXPECT_EQ(k, key({5, 6}));
}

TEST(KeyFields, SetWritesEveryNewFormFieldAndZeroesMarket) {
    T_StockInfoKeys k = key({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    k.vSet(0x81, 0x0203, 0x0C, 0x11223344, 'P');
    EXPECT_EQ(k, key({0x0C, 0x03, 0x02, 0x81, 0x44, 0x33, 0x22, 0x11, 'P', 0, 0}));
    EXPECT_EQ(k.dwValue4(), 0x11223344u);
    EXPECT_EQ(k.wIndex(), 0x0203);
    EXPECT_TRUE(k.bIsNewForm());
    vSetCommodityKey(k, 0x44, 0xFFE0);
    EXPECT_EQ(k, key({0xE0, 0xFF, 0x44, 0}));
    EXPECT_FALSE(k.bIsNewForm());
    vSetRouteKey(k, 0x96, 1, 0xFF);
    EXPECT_EQ(k, key({0xFF, 1, 0, 0x96}));
}

TEST(KeyFields, OrderIsUnsignedBytewise) {
    EXPECT_LT(key({0x01}), key({0x80}));
    EXPECT_LT(key({0x7F, 0xFF}), key({0x80, 0x00}));
    EXPECT_FALSE(key({0x80}) < key({0x80}));
    EXPECT_LT(key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}));
}

}  // namespace
