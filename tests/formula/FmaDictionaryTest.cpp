// The formula dictionary: the built-in words, the library's Default group,
// the words of one reference (periods, bars ago, arguments, the broker
// units), user-set references found in no group, and the display row with
// its header cells and the colours of bracket depth. Texts are Big5 bytes.
#include "formula/FmaDictionary.h"

#include "FmaCatalogueFixture.h"

#include <gtest/gtest.h>

namespace {

using fmacat::C_CatalogueRoot;

// Groups the tests that need a data root on disk. The plain tests at the end use the suite name
// FmaDictionaryWords, because GoogleTest does not allow TEST and TEST_F to share one suite name.
class FmaDictionary : public C_CatalogueRoot {};

TEST_F(FmaDictionary, BuiltInWordsAsTabled) {
    C_FmaDictionary d;
    // The count holds only while the data root has no Default group, because that group's words
    // join the same vocabulary.
    EXPECT_EQ(d.mVocabulary().size(), static_cast<size_t>(C_FmaDictionary::kBuiltInWords)) << "no Default.FMA here";
    struct {
        const char* pszName;
        const char* pszText;
        const char* pszGroup;
    } const k[] = {
        {"C", "收", "stk"}, {"O", "開", "stk"}, {"H", "高", "stk"}, {"L", "低", "stk"}, {"V", "量", "stk"},
        {"basic_pe", "本益比", "stk"}, {"ghr_vol", "集保庫存", "stk"}, {"ghr_rate", "庫存比率", "stk"},
        {"oi_money_b", "融資量買", "stk"}, {"oi_money_s", "融資量賣", "stk"}, {"oi_money_r", "資餘量", "stk"},
        {"oi_stock_b", "融券量買", "stk"}, {"oi_stock_s", "融券量賣", "stk"}, {"oi_stock_r", "券餘量", "stk"},
        {"TOP_BUY_PERCENT", "券商買進比例", "stk"}, {"TOP_BUY_PAPER", "券商買進張數", "stk"},
        {"TOP_BUY_RANK", "券商買進名次", "stk"}, {"TOP_SELL_PERCENT", "券商賣出比例", "stk"},
        {"TOP_SELL_PAPER", "券商賣出張數", "stk"}, {"TOP_SELL_RANK", "券商賣出名次", "stk"},
        {"TOP_BUY_SELL_PERCENT", "券商買賣超比例", "stk"}, {"TOP_BUY_SELL_PAPER", "券商買賣超張數", "stk"},
        {"TOP_BUY_SELL_RANK", "券商買賣超名次", "stk"}, {"TOP_RESERVE_PERCENT", "券商庫存量比例", "stk"},
        {"TOP_RESERVE_PAPER", "券商庫存量張數", "stk"}, {"TOP_RESERVE_RANK", "券商庫存量名次", "stk"},
        {"twf_invest_stockno", "外資上可投資張數", "stk"}, {"twf_hold_stockno", "外資持有張數", "stk"},
        {"[", "公式", ""}, {"]", "條件", ""}, {"==", "等於", ""}, {"#", "日前", ""}, {"&&", "且", ""},
        {"||", "或", ""}, {"?", "成立，取", ""}, {":", "否則，取", ""}, {";", "結束設定", ""},
        {">=", ">=", ""}, {"<=", "<=", ""}, {">", ">", ""}, {"<", "<", ""}, {"+", "+", ""}, {"-", "-", ""},
        {"*", "*", ""}, {"/", "/", ""}, {"(", "(", ""}, {")", ")", ""}, {",", ",", ""},
    };
    // Guards the table itself: 28 words of stk and 20 signs with an empty group. A row lost in an
    // edit fails here instead of quietly leaving one word unchecked.
    ASSERT_EQ(std::size(k), 48u);
    for (const auto& c : k) {
        SCOPED_TRACE(c.pszName);
        const auto it = d.mVocabulary().find(c.pszName);
        // An assertion rather than an expectation, since the next lines read through the iterator.
        ASSERT_NE(it, d.mVocabulary().end());
        EXPECT_EQ(it->second.sText, c.pszText);
        EXPECT_EQ(it->second.sGroup, c.pszGroup);
    }
}

TEST_F(FmaDictionary, DescribesOneReference) {
    // The file must be on disk before the dictionary is built: its words are looked up right after
    // construction, with no translation in between.
    vWriteGroup("FORMULA\\Default.FMA", "Default", {{"MA", "均線", 0, 3, 1, {5}}, {"RSI", "", 0, 3, 1, {6}}});
    C_FmaDictionary d;
    ASSERT_EQ(d.mVocabulary().at("MA").sGroup, "Default");
    EXPECT_EQ(d.mVocabulary().at("RSI").sText, "RSI") << "an empty display name shows the name";
    // Arguments stand before the name, joined by commas, but a broker word takes its argument last
    // with a unit: % for PERCENT, 張 for PAPER, 名 for RANK. Bars ago are multiplied by the period
    // count, so 3 bars of the 5-day line read 15日前. KD is not in the group written above and so
    // shows under its own name, and the _KIV references are worded from their names alone.
    struct {
        const char* pszNamespace;
        const char* pszName;
        std::vector<double> vArgs;
        int iBarsAgo, iKind, iCount;
        const char* pszWant;
    } const k[] = {
        {"DEFAULT", "MA", {5}, 0, 0, 0, "5均線"},
        {"DEFAULT", "KD", {9}, 0, 0, 0, "9KD"},
        {"stk", "TOP_BUY_PERCENT", {20}, 0, 0, 0, "券商買進比例20%"},
        {"stk", "TOP_SELL_PAPER", {15}, 0, 0, 0, "券商賣出張數15張"},
        {"stk", "TOP_RESERVE_RANK", {10}, 0, 0, 0, "券商庫存量名次10名"},
        {"_KIVFor1", "_3", {}, 0, 0, 0, "公式3"},
        {"_KIVCo12", "_7", {}, 0, 0, 0, "條件7"},
        {"stk", "C", {}, 2, 0, 0, "2日前收"},
        {"DEFAULT", "MA", {10}, 3, 2, 5, "5日線取15日前10均線"},
        {"DEFAULT", "MA", {10}, 0, 3, 2, "2週線10均線"},
        {"stk", "C", {}, 0, 1, 15, "15分線收"},
        {"DEFAULT", "MA", {2.5, 10}, 0, 0, 0, "2.5,10均線"},
    };
    for (const auto& c : k) {
        SCOPED_TRACE(c.pszWant);
        T_ConvertedFormula f;
        f.iNumber = 1;
        f.bAddItem(tItem(c.pszNamespace, c.pszName, c.vArgs, c.iBarsAgo, c.iKind, c.iCount));
        T_FmaTokenRecords r;
        // Translation puts the looked-up text into the record; bDescribeCall then works from the
        // record alone and adds period, bars ago and arguments around that text.
        ASSERT_TRUE(bTranslateForDisplay(f, d, r));
        ASSERT_EQ(r.size(), 1u);
        std::string s;
        ASSERT_TRUE(bDescribeCall(r[0], s));
        EXPECT_EQ(s, c.pszWant);
    }
}

// A word that cannot be looked up is no error: translation still succeeds and the argument is
// still put in front.
TEST_F(FmaDictionary, WithoutDefaultGroupTheNameItselfShows) {
    C_FmaDictionary d;
    T_ConvertedFormula f;
    f.bAddItem(tItem("DEFAULT", "MA", {5}));
    T_FmaTokenRecords r;
    ASSERT_TRUE(bTranslateForDisplay(f, d, r));
    std::string s;
    bDescribeCall(r[0], s);
    EXPECT_EQ(s, "5MA");
}

// Building the dictionary registers no group; translating a formula that refers to unknown groups
// does. Keys are the file's base name in lower case, so the reference "myind" finds MyInd.FMA.
TEST_F(FmaDictionary, GroupsOfTheFoldersAreRegisteredOnFirstNeed) {
    vWriteGroup("USERFMA\\_LimFor2.FMA", "發佈公式", {{"_4", "強勢股", 0, 3, 1, {}}});
    vWriteGroup("USERFMA\\MyInd.FMA", "", {{"UP", "上漲", 0, 3, 1, {}}});
    // The text in this file must not appear anywhere: if the group were read, the last record
    // would show it instead of 公式3.
    vWriteGroup("USERFMA\\_KIVFor1.fma", "", {{"_3", "不該讀", 0, 3, 1, {}}});
    C_FmaDictionary d;
    EXPECT_TRUE(d.mGroups().empty());
    T_ConvertedFormula f;
    f.bAddItem(tItem("_LimFor2", "_4"));
    f.vAddOperator("&&");
    f.bAddItem(tItem("myind", "UP"));
    f.vAddOperator("&&");
    f.bAddItem(tItem("_KIVFor1", "_3"));
    T_FmaTokenRecords r;
    ASSERT_TRUE(bTranslateForDisplay(f, d, r));
    // Three references and the two operators between them, one record each, in formula order.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].sText, "強勢股");
    EXPECT_EQ(r[1].sText, "且");
    EXPECT_EQ(r[2].sText, "上漲");
    EXPECT_EQ(r[4].sText, "公式3") << "the user sets' groups are not scanned";
    EXPECT_TRUE(d.mGroups().count("_limfor2")) << "the published set under its base name";
    EXPECT_TRUE(d.mGroups().count("myind"));
    EXPECT_FALSE(d.mGroups().count("_kivfor1"));
}

// The outer bracket pair takes colour 14, the inner pair 11 and the words inside both 10. A
// closing bracket must repeat the colour of its opener, so the depth has to drop before the
// closing cell is coloured.
TEST_F(FmaDictionary, DisplayRowHeaderCellsAndDepthColours) {
    C_FmaDictionary d;
    T_ConvertedFormula f;
    f.iNumber = 12;
    f.iPeriodKind = 2;
    f.iPeriodCount = 5;
    f.vSetName("多頭");
    f.vAddOperator("(");
    f.vAddOperator("(");
    f.bAddItem(tItem("stk", "C"));
    f.vAddOperator(">");
    f.vAddNumber(10.5);
    f.vAddOperator(")");
    f.vAddOperator(")");
    T_FmaTokenRecords r;
    ASSERT_TRUE(bTranslateForDisplay(f, d, r));
    T_FmaDisplayRow row;
    ASSERT_TRUE(bBuildDisplayRow(f, r, row));
    struct {
        const char* pszText;
        int iColor;
    } const want[] = {{"_12", 0},  {"< 5日線>", 12}, {"多頭", 15}, {"=", 15}, {"(", 14}, {"(", 11},
                      {"收", 10},   {">", 10},       {"10.5", 10}, {")", 11}, {")", 14}};
    // Four header cells (number, period, name, equals sign) come before the seven records of the
    // formula.
    ASSERT_EQ(row.size(), std::size(want));
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[i].sText(), want[i].pszText);
        EXPECT_EQ(row[i].nColor, want[i].iColor);
    }
}

TEST_F(FmaDictionary, PeriodCellsAndEmptyFormulas) {
    C_FmaDictionary d;
    // Each non-empty cell is eight Big5 bytes wide, so periods line up: a one-digit count gets a
    // leading space, and a count of 0 or 1 is left out. An unknown kind such as 9 gives an empty
    // cell, and the row is still built.
    struct {
        int iKind, iCount;
        const char* pszWant;
    } const k[] = {{0, 0, "<不指定>"}, {1, 1, "< 分線 >"}, {1, 15, "<15分線>"}, {2, 1, "< 日線 >"},
                   {3, 0, "< 週線 >"}, {3, 2, "< 2週線>"}, {4, 1, "< 月線 >"}, {9, 1, ""}};
    for (const auto& c : k) {
        SCOPED_TRACE(c.pszWant);
        T_ConvertedFormula f;
        f.iNumber = 3;
        f.iPeriodKind = c.iKind;
        f.iPeriodCount = c.iCount;
        f.vAddNumber(1);
        T_FmaTokenRecords r;
        ASSERT_TRUE(bTranslateForDisplay(f, d, r));
        T_FmaDisplayRow row;
        ASSERT_TRUE(bBuildDisplayRow(f, r, row));
        EXPECT_EQ(row[1].sText(), c.pszWant);
        EXPECT_EQ(row[2].sText(), "_3") << "no name: the number cell";
    }
    // A formula without items is refused at both steps, so a caller has to test the result before
    // using the row.
    T_ConvertedFormula empty;
    T_FmaTokenRecords r;
    EXPECT_FALSE(bTranslateForDisplay(empty, d, r));
    T_FmaDisplayRow row;
    EXPECT_FALSE(bBuildDisplayRow(empty, r, row));
}

TEST(FmaDictionaryWords, NamesCompareAsFormulaNamesInAStrictOrder) {
    const T_FmaNameLess less;
    // Two names are the same when neither comes before the other, which is how an ordered map
    // decides that two keys are equal.
    const auto same = [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); };
    EXPECT_TRUE(same("MA", "ma"));
    EXPECT_TRUE(same("Top_Buy_Percent", "TOP_BUY_PERCENT"));
    EXPECT_FALSE(same("MA", "MA5"));
    EXPECT_FALSE(same("a均", "A均")) << "a name holding Big5 compares byte for byte";
    // Names that a prefix comparison would order in a cycle.
    const std::vector<std::string> v = {"a\xa4\x40", "B", "B\xa4\x40"};
    // Folding case for some pairs only would put "a\xa4\x40" before "B", "B" before "B\xa4\x40",
    // and that before "a\xa4\x40" again, as 0x42 is below 0x61. An ordered container keyed by such
    // a comparison could miss entries it holds.
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = 0; j < v.size(); ++j)
            for (size_t k = 0; k < v.size(); ++k)
                if (less(v[i], v[j]) && less(v[j], v[k])) EXPECT_TRUE(less(v[i], v[k])) << i << j << k;
}

// The argument takes one byte and the sixteen characters 32, which makes 33. A cut at byte 32
// would leave half a character, so the text stops after fifteen: 1 + 15 * 2 = 31.
TEST(FmaDictionaryWords, CallWordsAreCutWholeCharactersAt32Bytes) {
    T_FmaTokenRecord r;
    r.sName = "X";
    r.sText = "一二三四五六七八九十一二三四五六";  // 32 bytes
    r.nArgs = 1;
    r.adArgs[0] = 5;
    std::string s;
    bDescribeCall(r, s);
    EXPECT_EQ(s, "5一二三四五六七八九十一二三四五") << "31 bytes: the next character would pass 32";
}

}  // namespace
