/*
 * Checks the helpers that copy commodity locators, recognise index keys and turn margin marks into
 * texts. The two copy helpers differ in what they renew and what they leave alone, so both run on
 * the same source with the target's auxiliary key set beforehand.
 */
#include "shell/CommodityRecordHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CommodityRecordHelpersTest, CopyAndAssign) {
    T_CommodityLocator src;
    src.iRow = 17;
    src.iCurrentRow = 5;
    std::strcpy(src.szCode, "ABCDEFGHIJKLM");
    vSetCommodityKey(src.tKey, 0, 0x1234);
    src.abyAuxKey[0] = 9;

    T_CommodityLocator a;
    a.abyAuxKey[0] = 7;
    // Copying clears the auxiliary key and looks the current row up again; assigning, below, takes
    // the row 5 over and leaves the target's 7 in place. Both cut the code to 10 characters.
    vCopyLocator(a, src);
    EXPECT_EQ(a.iRow, 17);
    EXPECT_EQ(a.iCurrentRow, -1);  // found again: no name tables here
    EXPECT_STREQ(a.szCode, "ABCDEFGHIJ");
    EXPECT_EQ(a.tKey, src.tKey);
    EXPECT_EQ(a.abyAuxKey[0], 0);

    T_CommodityLocator b;
    b.abyAuxKey[0] = 7;
    vAssignLocator(b, src);
    EXPECT_EQ(b.iCurrentRow, 5);
    EXPECT_STREQ(b.szCode, "ABCDEFGHIJ");
    EXPECT_EQ(b.abyAuxKey[0], 7);

    T_CommodityLocator dyn = src;
    dyn.tKey.vSetNew(3, 0x0102, 1);  // byte 3 set, no strike
    ASSERT_TRUE(dyn.bIsDynamicKey());
    vCopyLocator(a, dyn);
    // A dynamic key has no fixed row, so the source's 17 becomes 0.
    EXPECT_EQ(a.iRow, 0);
    EXPECT_EQ(a.tKey, dyn.tKey);
    vAssignLocator(b, dyn);
    EXPECT_EQ(b.iRow, 0);
}

TEST(CommodityRecordHelpersTest, MainIndexKeys) {
    // An index code is main only with its own kind: 0xFFE0 with 0, 0xFFB0 with 1.
    const struct {
        uint16_t wKind, wCode;
        bool bMain, bIndexKind;
    } cases[] = {
        {0, 0xFFE0, true, true}, {1, 0xFFB0, true, true}, {0, 0xFFE1, false, true},
        {1, 0xFFE0, false, true}, {0, 0xFFB0, false, true}, {0, 0x1234, false, false},
    };
    for (const auto& c : cases) {
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, c.wKind, c.wCode);
        EXPECT_EQ(bIsMainIndexKey(t), c.bMain) << c.wKind << " " << c.wCode;
        EXPECT_EQ(t.bIsIndexKind(), c.bIndexKind);
    }
}

TEST(CommodityRecordHelpersTest, MarginMarks) {
    const struct {
        const char* pszMarks;  // the 7 characters at offsets 55-61
        const char* psz1;
        const char* psz2;
        const char* psz3;
    } cases[] = {
        {"$OAB   ", "降低融資比率", "停 止 融 資", "股權過度集中"},
        {"  X  * ", "停 止 融 券", "券餘>60%資餘", ""},
        {"?-+    ", "", "", ""},
        {"@%*ABC$", "融 資 分 配", "融 券 分 配", "降低融資比率"},
    };
    for (const auto& c : cases) {
        uint8_t rec[kMarginDayRecordSize] = {};
        std::memset(rec, '$', 55);  // marks before offset 55 do not count
        std::memcpy(rec + 55, c.pszMarks, 7);
        // Filled beforehand to show that unused texts are emptied.
        std::string a = "x", b = "y", d = "z";
        vGetMarginMarkTexts(rec, a, b, d);
        EXPECT_EQ(a, c.psz1) << c.pszMarks;
        EXPECT_EQ(b, c.psz2);
        EXPECT_EQ(d, c.psz3);
    }
}

}  // namespace
