// The first-generation vocabulary: rows, key codes, lookups, reference
// tokens and the type and line of indicator words.
#include "formula/firstgen/FsKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Row numbers 71, 72 and 1000 still point at a readable row with an empty keyword and key code
// 255, so one past the end needs no null check. Row 0 is read last to show that ordinary rows are
// untouched.
TEST(FsKeywords, RowsBeyondTheTableGiveTheFinishRow) {
    for (int i : {71, 72, 1000}) {
        const T_FSKeyword* p = pGetFSKeyword(i);
        EXPECT_STREQ(p->szDisplay, "設定完成") << i;
        EXPECT_EQ(p->wKeyCode, 255) << i;
        EXPECT_STREQ(p->szKeyword, "") << i;
    }
    EXPECT_STREQ(pGetFSKeyword(0)->szKeyword, "C");
}

struct T_KeyCase {
    const char* pszKeyword;
    const char* pszLabel;
    int iCode;
};

TEST(FsKeywords, KeyLabelsAndCodes) {
    const T_KeyCase aCases[] = {
        {"LC_M", "A_X", 1112}, {"OPEN_MA", "C_B", 578}, {"C", "C", 67},
        {"LC_H_L", "A_Z", 1114}, {"LOW_MA", "C_D", 580},
    };
    for (const T_KeyCase& c : aCases) {
        // A missing keyword comes back as -1; the assertion ends the test before that is used as a
        // row number.
        int iRow = iFindFSKeyword(c.pszKeyword);
        ASSERT_GE(iRow, 0) << c.pszKeyword;
        EXPECT_STREQ(pGetFSKeyword(iRow)->szKeyLabel, c.pszLabel) << c.pszKeyword;
        EXPECT_EQ(pGetFSKeyword(iRow)->wKeyCode, c.iCode) << c.pszKeyword;
    }
    // Every key code follows its label: the character, +1024 Alt, +512 Ctrl.
    for (int i = 0; i < FS_ROW_FINISH; ++i) {
        const T_FSKeyword* p = pGetFSKeyword(i);
        std::string s = p->szKeyLabel;
        // "A_X" is 1024 + 88 = 1112, "C_B" is 512 + 66 = 578, and a plain "C" is 67. The length
        // test comes first because the single letters A and C would otherwise be taken for
        // modifiers.
        int iExpect = s.size() == 3 && s[0] == 'A' ? 1024 + s[2]
                    : s.size() == 3 && s[0] == 'C' ? 512 + s[2]
                                                   : static_cast<unsigned char>(s[0]);
        ASSERT_EQ(s.size() == 1 || s.size() == 3, true) << i;
        EXPECT_EQ(p->wKeyCode, iExpect) << i;
    }
}

struct T_FindCase {
    const char* pszText;
    int iRow;
};

TEST(FsKeywords, FindIgnoresCaseAndOnlyIndicatorRows) {
    // The whole text must match: "MA " with a trailing blank and the longer "MAX" both miss, while
    // case does not matter. Reference words and operators answer -1 here, as the empty text does.
    const T_FindCase aCases[] = {
        {"ma", 5}, {"Ma", 5}, {"MA", 5}, {"c", 0}, {"lc_o_l", 46}, {"low_ma", 51},
        {"FORM", -1}, {"COND", -1}, {">=", -1}, {"", -1}, {"MA ", -1}, {"MAX", -1},
    };
    for (const T_FindCase& c : aCases) EXPECT_EQ(iFindFSKeyword(c.pszText), c.iRow) << c.pszText;
    EXPECT_EQ(iFindFSKeyword(nullptr), -1);
}

struct T_BoolCase {
    const char* pszText;
    bool bExpect;
};

TEST(FsKeywords, Operators) {
    const T_BoolCase aCases[] = {
        {">=", true}, {">= ", false}, {"<=", true}, {"#", true}, {",", true}, {"|", true},
        {"?", true}, {":", true}, {"&", true}, {"=>", false}, {"MA", false}, {"", false},
        {"FORM", false},
    };
    for (const T_BoolCase& c : aCases) EXPECT_EQ(bIsFSOperator(c.pszText), c.bExpect) << c.pszText;
}

TEST(FsKeywords, FormulaReferences) {
    // A reference is FORM or COND in any case with a number of one or two digits that is not zero,
    // optionally after digits and '#'. "12#Form5" passes; "5FORM1" lacks the '#', and "#FORM1"
    // lacks the digits before it.
    const T_BoolCase aCases[] = {
        {"FORM1", true}, {"form12", true}, {"3#COND7", true}, {"cond99", true}, {"12#Form5", true},
        {"FORM0", false}, {"FORM00", false}, {"FORM123", false}, {"FORM", false}, {"5FORM1", false},
        {"#FORM1", false}, {"FORMA", false}, {"FORM1X", false}, {"CON1", false}, {"3#", false},
    };
    for (const T_BoolCase& c : aCases) EXPECT_EQ(bIsFSFormulaRef(c.pszText), c.bExpect) << c.pszText;
}

struct T_TypeCase {
    int iRow;
    int iType;
    int iLine;
};

TEST(FsKeywords, IndicatorTypesAndLines) {
    const T_TypeCase aCases[] = {
        {0, 0, 0}, {1, 0, 1}, {4, 0, 4}, {5, 1, 0}, {12, 8, 2}, {13, 8, 0}, {14, 8, 1},
        {18, 11, 1}, {23, 13, 3}, {28, 17, 1}, {39, 29, 0}, {46, 36, 0}, {47, 37, 0},
        {48, 38, 0}, {51, 41, 0}, {52, 52, 0}, {65, 65, 0},
    };
    for (const T_TypeCase& c : aCases) {
        EXPECT_EQ(iFSIndicatorType(c.iRow), c.iType) << c.iRow;
        EXPECT_EQ(iFSKeywordLine(c.iRow), c.iLine) << c.iRow;
    }
    EXPECT_EQ(iFSRequiredParams(0), 0);
    // -1 stands for no fixed count: MA, type 1, takes a varying number of periods, while MACD,
    // type 11, needs exactly three.
    EXPECT_EQ(iFSRequiredParams(1), -1);
    EXPECT_EQ(iFSRequiredParams(11), 3);
    EXPECT_EQ(iFSRequiredParams(17), 4);
    EXPECT_EQ(iFsKeywordArgGroup(18), 11);
    EXPECT_EQ(iFsKeywordArgGroup(52), -1);
}

TEST(FsKeywords, BuiltOnceFromManyThreads) {
    std::vector<std::thread> v;
    std::vector<const T_FSKeyword*> vSeen(4);
    // The vector has its full size before the threads start and each thread writes its own
    // element, so no lock is needed. The pointers are read after the joins, and must still match
    // after one more build call.
    for (size_t i = 0; i < vSeen.size(); ++i) v.emplace_back([&, i] { vSeen[i] = pGetFSKeyword(5); });
    for (auto& t : v) t.join();
    vBuildFSKeywordTable();
    for (const T_FSKeyword* p : vSeen) EXPECT_EQ(p, pGetFSKeyword(5));
    EXPECT_STREQ(pGetFSKeyword(5)->szDisplay, "均價");
}

} // namespace
