/*
 * Checks that bIsSettingFlagged judges a commodity by its code text, with 2303 flagged, 2330 not,
 * and an empty locator not flagged either.
 */
#include "lists/StockListHolder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/ListFixture.h"

namespace {

TEST(StockListHolderTest, CategoryStocksByCode) {
    C_ListFixture fx;
    T_CommodityLocator t;
    std::strcpy(t.szCode, "2303");
    EXPECT_TRUE(bIsSettingFlagged(t));
    std::strcpy(t.szCode, "2330");
    EXPECT_FALSE(bIsSettingFlagged(t));
    EXPECT_FALSE(bIsSettingFlagged(T_CommodityLocator()));  // no code at all
}

}  // namespace
