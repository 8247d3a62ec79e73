// The parameter dialog's values and keys: start values from the defaults
// and the typed text, digits with their bounds and ranges, BACKSPACE, row
// moves, the margin items' buy-or-sell row, and ENTER making defaults.
#include "foundation/KeyCode.h"
#include "formula/firstgen/FsKeywords.h"
#include "screening/FsParamDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct T_DialogCase {
    const char* pszName;
    const char* pszKeyword;
    const char* pszTyped;       // the number text before the keyword was picked
    std::vector<int> vStart;    // the values the dialog opens with
    std::vector<int> vKeys;     // then these keys, ENTER last
    const char* pszResult;      // the number text after ENTER
};

// The defaults are shared by the whole process and ENTER changes them, so a case would otherwise
// open with the values an earlier case confirmed.
class FsParamDialogKeys : public ::testing::TestWithParam<T_DialogCase> {
protected:
    void SetUp() override { vResetFsParamDefaults(); }
    void TearDown() override { vResetFsParamDefaults(); }
};

TEST_P(FsParamDialogKeys, StartValuesThenKeys) {
    const T_DialogCase& c = GetParam();
    int iRow = iFindFSKeyword(c.pszKeyword);
    ASSERT_GE(iRow, 0);
    C_FsParamEdit e(iRow, c.pszTyped);
    // Read before the first key: the start values come from the defaults overlaid with the typed
    // text, and the keys below change them.
    std::vector<int> vStart;
    for (int i = 0; i < e.iRows(); ++i) vStart.push_back(e.iValue(i));
    EXPECT_EQ(vStart, c.vStart) << c.pszName;
    C_FsParamEdit::E_Result r = C_FsParamEdit::Continue;
    // The last key's result is the one that survives the loop, which is why a case must put ENTER
    // last.
    for (int iKey : c.vKeys) r = e.eKey(iKey);
    ASSERT_EQ(r, C_FsParamEdit::Confirmed) << c.pszName;
    EXPECT_EQ(e.sNumberText(), c.pszResult) << c.pszName;
}

const int E = KEY_ENTER, BS = KEY_BACKSPACE, DN = KEY_DOWN, UP = KEY_UP;

// Some rows traced: "5,2" fills the first two SAR+ rows and leaves 2 and 20 from the defaults.
// After 1, 2, 3 the value 123 is full, so 4 starts a new one. In RowsCycle the first UP wraps from
// row 0 to the last row, which takes 30, and the second UP returns to row 0, which takes 5. With
// margin item 4 the buy-or-sell row is closed: DOWN does not move, so the 2 replaces the item, and
// a typed "4,2" opens as 4,1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsParamDialogKeys,
    ::testing::Values(
        T_DialogCase{"MaTwoDigits", "MA", "", {6}, {'2', '0', E}, "20"},
        T_DialogCase{"BarsAgoPrefixKept", "MA", "5#", {1}, {E}, "5#1"},
        T_DialogCase{"TwoPrefixesKeepBoth", "BIAS", "3#2#", {1}, {'9', E}, "3#2#9"},
        T_DialogCase{"TypedNumbersFillRowsFromTheFirst", "SAR+", "5,2", {5, 2, 2, 20}, {E}, "5,2,2,20"},
        T_DialogCase{"ZeroTypedBecomesOne", "MA", "0", {1}, {E}, "1"},
        T_DialogCase{"ThreeDigitsThenANewValue", "MA", "", {6}, {'1', '2', '3', '4', E}, "4"},
        T_DialogCase{"BrokerValueTakesFourDigits", "BRK", "", {1, 1, 1, 1},
                     {DN, DN, '9', '9', '9', '9', E}, "1,1,9999,1"},
        T_DialogCase{"BrokerFifthDigitStartsAgain", "BRK", "", {1, 1, 1, 1},
                     {DN, DN, '1', '2', '3', '4', '5', E}, "1,1,5,1"},
        T_DialogCase{"BackspaceOnOneDigitRestoresDefault", "MA", "", {6}, {'3', BS, E}, "6"},
        T_DialogCase{"BackspaceDropsTheLastDigit", "MA", "", {6}, {'4', '5', BS, E}, "4"},
        T_DialogCase{"MarginItemThreeHidesBuySell", "OI_C", "", {1, 1}, {'3', E}, "3,1"},
        T_DialogCase{"MarginItemSevenRefused", "OI_C", "", {1, 1}, {'2', '7', E}, "2,1"},
        T_DialogCase{"MarginMovesOnlyForItemsOneAndTwo", "OI_S", "", {1, 1}, {'4', DN, '2', E}, "2,1"},
        T_DialogCase{"MarginBuySellRow", "OI_C", "", {1, 1}, {DN, '2', E}, "1,2"},
        T_DialogCase{"MarginSellTypedFromStoredItem", "OI_C", "4,2", {4, 1}, {E}, "4,1"},
        T_DialogCase{"ForeignItemRange", "TWF", "", {1}, {'5', E}, "1"},
        T_DialogCase{"ForeignItemReplacedNotAppended", "TWF", "", {1}, {'3', '2', E}, "2"},
        T_DialogCase{"RowsCycle", "TWOMAV", "", {6, 26}, {UP, '3', '0', UP, '5', E}, "5,30"}),
    [](const ::testing::TestParamInfo<T_DialogCase>& i) { return std::string(i.param.pszName); });

TEST(FsParamDialog, ConfirmedValuesBecomeTheNextDefaultsCancelledOnesDoNot) {
    vResetFsParamDefaults();
    int iMa = iFindFSKeyword("MA");
    {
        // The block ends this object before the next is made, so the 20 seen later can come only
        // from the shared defaults.
        C_FsParamEdit e(iMa, "");
        e.eKey('2');
        e.eKey('0');
        ASSERT_EQ(e.eKey(KEY_ENTER), C_FsParamEdit::Confirmed);
    }
    C_FsParamEdit e2(iMa, "");
    EXPECT_EQ(e2.iValue(0), 20);
    // The low-price average is an indicator type of its own.
    C_FsParamEdit e3(iFindFSKeyword("LOW_MA"), "");
    // LOW_MA still opens with 6: confirming MA changes the defaults of MA's own indicator type.
    EXPECT_EQ(e3.iValue(0), 6);
    // The 9 lives in e2 alone until ENTER. ESC drops it, so a new object still opens with 20.
    e2.eKey('9');
    EXPECT_EQ(e2.eKey(KEY_ESC), C_FsParamEdit::Cancelled);
    EXPECT_EQ(C_FsParamEdit(iMa, "").iValue(0), 20);
    EXPECT_EQ(C_FsParamEdit(iMa, "").eKey(KEY_CLOSING), C_FsParamEdit::Cancelled);
    // BACKSPACE falls back to the run's default, not the table's.
    C_FsParamEdit e4(iMa, "7");
    // The typed 7 is a single digit, so removing it leaves nothing and the default comes back,
    // here the 20 confirmed above.
    e4.eKey(KEY_BACKSPACE);
    EXPECT_EQ(e4.iValue(0), 20);
    vResetFsParamDefaults();
    EXPECT_EQ(C_FsParamEdit(iMa, "").iValue(0), 6);
}

TEST(FsParamDialog, OtherKeysAreIgnored) {
    vResetFsParamDefaults();
    C_FsParamEdit e(iFindFSKeyword("RSI"), "");
    for (int iKey : {int('A'), int(KEY_F1), int(KEY_TAB), int(KEY_LEFT), int(KEY_DEL)}) EXPECT_EQ(e.eKey(iKey), C_FsParamEdit::Continue);
    EXPECT_EQ(e.iValue(0), 6);
}

TEST(FsParamDialog, ItemListsBesideTheRows) {
    vResetFsParamDefaults();
    C_FsParamEdit e(iFindFSKeyword("OI_C"), "");
    // The list belongs to the row the cursor is on, so it is fetched again after each KEY_DOWN. A
    // row without named choices gives an empty list, as the third broker row does.
    std::vector<std::string> v = e.vItemList();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], "1     融資量");
    e.eKey(KEY_DOWN);
    v = e.vItemList();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1], "2     賣出");
    C_FsParamEdit b(iFindFSKeyword("BRK"), "");
    b.eKey(KEY_DOWN);
    v = b.vItemList();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2], "3 名次");
    b.eKey(KEY_DOWN);
    EXPECT_TRUE(b.vItemList().empty());
    EXPECT_TRUE(C_FsParamEdit(iFindFSKeyword("MA"), "").vItemList().empty());
}

TEST(FsParamDialog, NoRowsForIndicatorsWithoutParameters) {
    // Zero rows means there is nothing to ask; bParameterDialog then returns false and leaves the
    // number text alone.
    for (const char* psz : {"C", "V", "TAPI", "OI_CS", "PE"}) EXPECT_EQ(C_FsParamEdit(iFindFSKeyword(psz), "").iRows(), 0) << psz;
    EXPECT_EQ(C_FsParamEdit(iFindFSKeyword("FOURMAV"), "").iRows(), 4);
}

} // namespace
