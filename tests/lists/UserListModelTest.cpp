/*
 * Drives C_UserListModel through opening, browsing, searching, editing and saving a list, and
 * checks its panes as plain data, without a window. Items are pairs of a type and an id, and the
 * id's meaning follows the type: a row position, an emerging code, a future's position or a sector
 * code. Messages and questions leave the model through callbacks, which the fixture records and
 * answers with bAnswer. Most tests start with vOpen, which loads the list, finds its board and
 * fills the panes in that order.
 */
#include "UserListFakes.h"
#include "lists/UserListModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace N_GridViewSetSelf;

using namespace userlisttest;

namespace {

T_UserListItem tRow(int32_t r) { return {T_UserListItem::ROW, r}; }

class UserListModelTest : public ::testing::Test {
protected:
    // A limit of 3 lets a test fill the list with one or two adds. The callbacks hold this and run
    // only once the fixture is complete, so they may use members declared after m.
    UserListModelTest() : m(src) {
        m.m_iLimit = 3;
        m.m_sLimitMsg = "自選股已達上限3支，請重新設定。";
        m.m_sStatusText = "自選股重整中...";
        m.m_sListFile = "USERSTK.DAT";
        m.m_sListFileN = "USERST3.DAT";
        m.m_fnMessage = [this](const std::string& s) { vMessages.push_back(s); };
        m.m_fnAskYesNo = [this](const std::string& s) {
            vAsked.push_back(s);
            return bAnswer;
        };
    }
    // The board is taken from the first item, so the load comes first, and vShowBoard fills the
    // panes for the board found. A second call replaces the list, which lets one test open
    // several.
    void vOpen(const std::vector<T_CommodityLocator>& v) {
        store.vFile = v;
        m.vLoadList(store);
        m.vDetectBoard();
        m.vShowBoard();
        m.vFillChosenList();
    }
    // Includes the add line, which stands last as long as the list is not full.
    std::vector<std::string> vChosenTexts() const {
        std::vector<std::string> v;
        for (const T_ChosenLine& l : m.m_vChosen) v.push_back(l.sText);
        return v;
    }
    std::vector<std::string> vStockCodes() const {
        std::vector<std::string> v;
        for (const T_CodeNameRow& r : m.m_StockRows) v.push_back(r.sCode);
        return v;
    }
    // Must stay declared before m: members are built in the order of their declaration, and m
    // takes src in its constructor.
    C_FakeSources src;
    C_UserListModel m;
    C_RecordingStore store;
    std::vector<std::string> vMessages, vAsked;
    bool bAnswer = true;
};

TEST_F(UserListModelTest, AnEmptyListOpensOnBoardZeroWithOnlyTheAddLine) {
    vOpen({});
    EXPECT_EQ(m.m_iBoard, 0);
    EXPECT_EQ(m.sBoardCaption(), "上市股票(F2)");
    EXPECT_EQ(vChosenTexts(), std::vector<std::string>{"<<新增商品>>"});
    // The numbered file is the one loaded, not USERSTK.DAT.
    EXPECT_EQ(store.vCalls.front(), "load USERST3.DAT 6 0");
}

TEST_F(UserListModelTest, LoadingMapsEveryKindOfEntryAndDropsTheUnknown) {
    T_CommodityLocator tFuture;
    tFuture.tKey = src.vFutures[2];
    T_CommodityLocator tOtherFuture;
    tOtherFuture.tKey = tFutureKey(3, 99);
    // Of seven entries four survive: 2330 becomes row 1, 7001 stays a code, sector kind 31 turns
    // into the code 10303 and the known future becomes position 2. Kind 44 is not in the kernel,
    // route 3 with index 99 is not among the futures and 9999 has no row.
    vOpen({tOldLocator(3 - 3, 2330), tOldLocator(112, 7001), tOldLocator(95, 31), tOldLocator(95, 44), tFuture, tOtherFuture, tOldLocator(0, 9999)});
    ASSERT_EQ(m.vItems().size(), 4u);   // the unknown stock dropped when shown; the sector not in the kernel and the stray future never taken
    EXPECT_EQ(m.vItems()[0], tRow(1));
    EXPECT_EQ(m.vItems()[1], (T_UserListItem{T_UserListItem::EMERGING, 7001}));
    EXPECT_EQ(m.vItems()[2], (T_UserListItem{T_UserListItem::SECTOR, 10303}));
    EXPECT_EQ(m.vItems()[3], (T_UserListItem{T_UserListItem::FUTURE, 2}));
    EXPECT_EQ(m.m_iBoard, 0);
}

TEST_F(UserListModelTest, TheFirstItemChoosesTheBoard) {
    vOpen({tOldLocator(112, 7002)});
    EXPECT_EQ(m.m_iBoard, 112);
    EXPECT_EQ(m.sBoardCaption(), "興  櫃(F2)");
    // An emerging list has file type 31.
    EXPECT_EQ(m.m_cFileType, 31);
    EXPECT_TRUE(m.m_CategoryRows.empty());
    EXPECT_EQ(vStockCodes(), (std::vector<std::string>{"7001", "7002"}));

    T_CommodityLocator f;
    f.tKey = src.vFutures[2];
    vOpen({f});
    // Route 2 leads to board 3, whose pane shows only the future of that route.
    EXPECT_EQ(m.m_iBoard, 3);
    EXPECT_EQ(vStockCodes(), std::vector<std::string>{"F20"});
    vOpen({tOldLocator(1, 6488)});
    EXPECT_EQ(m.m_iBoard, 1);
    EXPECT_EQ(m.sBoardCaption(), "上櫃股票(F2)");
    // Board number 6 is another way to ask for the emerging board and is stored as 112.
    m.vSetBoard(6);
    EXPECT_EQ(m.m_iBoard, 112);
}

TEST_F(UserListModelTest, TheSelfSelectEditorLeavesOutCategoriesCodedTwoHundredAndMore) {
    vOpen({});
    // Four categories less the one coded 200.
    ASSERT_EQ(m.m_CategoryRows.size(), 3u);
    EXPECT_EQ(m.m_CategoryRows[0].sCode, "01");
    EXPECT_EQ(m.m_CategoryRows[2].sCode, "");
    // The name is stored with two bytes to a character, so 14 bytes are seven whole characters.
    EXPECT_EQ(m.m_CategoryRows[2].sName.size(), 14u);   // a name without code cut to 14 bytes
    // The first category's stocks, each row once.
    EXPECT_EQ(vStockCodes(), std::vector<std::string>{"1101"});
    m.vChooseCategory(1);
    // The category lists rows 1, 2 and 1 again; the pane shows 2330 and 23301 once each.
    EXPECT_EQ(vStockCodes(), (std::vector<std::string>{"2330", "23301"}));
    // Without warrants the model is the user sector editor, which keeps the category coded 200.
    m.m_bWithWarrants = false;
    m.vShowBoard();
    EXPECT_EQ(m.m_CategoryRows.size(), 4u);
}

TEST_F(UserListModelTest, OnTheWarrantBoardAnHCodeShowsSeventyInPlaceOfH) {
    vOpen({tOldLocator(2, 1234)});
    ASSERT_EQ(m.m_iBoard, 2);
    // "H-1234" becomes "701234", with "70" in place of "H-", while 23301 on the same board keeps
    // its code.
    EXPECT_EQ(vStockCodes(), (std::vector<std::string>{"23301", "701234"}));
    // The search rows use the form for every row not of kind 0 or 1.
    ASSERT_EQ(m.m_SearchRows.size(), 5u);
    EXPECT_EQ(m.m_SearchRows[4].sCode, "701234");
}

TEST_F(UserListModelTest, AppendingTheItemThatFillsTheListShowsTheMessageOnce) {
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    m.vSetCursor(2);   // on "<<新增商品>>"
    // The add makes two items three, which meets the limit, so the message comes with a successful
    // add.
    m.vAddItem(tRow(5));
    EXPECT_EQ(m.vItems().size(), 3u);
    EXPECT_EQ(m.vItems()[2], tRow(5));
    EXPECT_EQ(vMessages, std::vector<std::string>{m.m_sLimitMsg});
    // Full: no add line, and adding changes nothing.
    EXPECT_EQ(m.m_vChosen.size(), 3u);
    // The refused add shows the message again, which makes two in all.
    m.vAddItem(tRow(4));
    EXPECT_EQ(m.vItems().size(), 3u);
    EXPECT_EQ(vMessages.size(), 2u);
}

TEST_F(UserListModelTest, AnItemIsInsertedBeforeTheCursor) {
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    // Inserting before position 1 gives rows 0, 1, 3, and the cursor stays at 1, now on the new
    // item.
    m.vSetCursor(1);
    m.vAddItem(tRow(1));
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{tRow(0), tRow(1), tRow(3)}));
    EXPECT_EQ(m.iCursor(), 1);
    EXPECT_TRUE(vMessages.empty());   // the list is full, but the cursor is inside it
    // The second line is the short name of 2330; the other two rows have none and show the full
    // name.
    EXPECT_EQ(vChosenTexts(), (std::vector<std::string>{"台泥", "台積", "環球晶"}));
}

// Adding an item that is already listed moves it and leaves the number of items as it was. On a no
// the list stays as it is; on a yes row 0 goes from the front to the cursor at the end.
TEST_F(UserListModelTest, AListedItemAsksBeforeItMoves) {
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    m.vSetCursor(2);
    bAnswer = false;
    m.vAddItem(tRow(0));
    EXPECT_EQ(vAsked, std::vector<std::string>{"取代現有股名?"});
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{tRow(0), tRow(3)}));
    bAnswer = true;
    m.vAddItem(tRow(0));
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{tRow(3), tRow(0)}));
}

TEST_F(UserListModelTest, AListOverTheLimitRefusesAListedItemWithTheMessage) {
    // Set before the list opens, which shows that loading does not cut a list to the limit: both
    // items stay. The limit is checked before the question, so the user is not asked about a move
    // that would be refused.
    m.m_iLimit = 1;
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    m.vAddItem(tRow(0));
    EXPECT_TRUE(vAsked.empty());
    EXPECT_EQ(vMessages.size(), 1u);
    EXPECT_EQ(m.vItems().size(), 2u);
}

TEST_F(UserListModelTest, MovingStopsAtTheEndsAndNeverMovesTheAddLine) {
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    m.vSetCursor(0);
    // 134 moves an item up and 136 down, so the first item cannot take 134.
    EXPECT_FALSE(m.bMoveItem(134));
    EXPECT_TRUE(m.bMoveItem(136));
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{tRow(3), tRow(0)}));
    EXPECT_EQ(vChosenTexts()[0], "環球晶");
    EXPECT_EQ(m.iCursor(), 1);
    // False means that no item moved, not that the cursor stayed: it still goes on to the add line
    // at 2.
    EXPECT_FALSE(m.bMoveItem(136));   // onto the add line
    EXPECT_EQ(m.iCursor(), 2);
    EXPECT_FALSE(m.bMoveItem(134));   // the add line itself
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{tRow(3), tRow(0)}));
}

TEST_F(UserListModelTest, DeletingKeepsTheCursorAndIgnoresTheAddLine) {
    vOpen({tOldLocator(0, 1101), tOldLocator(1, 6488)});
    m.vSetCursor(2);
    m.vDeleteItem();
    EXPECT_EQ(m.vItems().size(), 2u);
    m.vSetCursor(0);
    // After the delete the cursor is still at 0 and so stands on the item that followed.
    m.vDeleteItem();
    EXPECT_EQ(m.vItems(), std::vector<T_UserListItem>{tRow(3)});
    EXPECT_EQ(m.iCursor(), 0);
}

TEST_F(UserListModelTest, TheSearchKeepsRowsHoldingEveryTokenAndPutsExactCodesFirst) {
    vOpen({});
    m.vOnKeyInText("2330");
    // Both codes contain the typed text; the one equal to it comes first.
    EXPECT_EQ(vStockCodes(), (std::vector<std::string>{"2330", "23301"}));
    m.vOnKeyInText("23 權");
    // A row needs both tokens, in its code or its names. 2330 has the digits but not the
    // character, and the H code matches by its shown form 701234.
    EXPECT_EQ(vStockCodes(), (std::vector<std::string>{"23301", "701234"}));
    m.vOnKeyInText("台積 權");
    EXPECT_EQ(vStockCodes(), std::vector<std::string>{"23301"});
    // Letters compare in the case typed.
    m.vOnKeyInText("h-");
    EXPECT_TRUE(vStockCodes().empty());
    // The search runs over the code as shown, so digits of the "70" form find a stock whose own
    // code starts with "H-".
    m.vOnKeyInText("7012");
    EXPECT_EQ(vStockCodes(), std::vector<std::string>{"701234"});
    // An empty text brings the categories back.
    m.vOnKeyInText("");
    EXPECT_EQ(m.m_CategoryRows.size(), 3u);
    EXPECT_EQ(vStockCodes(), std::vector<std::string>{"1101"});
}

// The escape ends before the x, which is no hex digit, so the first name is the two bytes A5 78.
// The second has a real x after a one-byte letter and must be found, so the test covers both
// outcomes.
TEST_F(UserListModelTest, ASearchNeverMatchesTheSecondByteOfABig5Character) {
    // "台" is A5 78; "x" is 0x78: the trail byte must not match.
    src.vRows = {{0, 1, "1", "", "\xA5x"}, {0, 2, "2", "", "ax"}};
    // Built after the rows are replaced, so its search rows come from these two.
    C_UserListModel m2(src);
    m2.vShowBoard();
    m2.vOnKeyInText("x");
    ASSERT_EQ(m2.m_StockRows.size(), 1u);
    EXPECT_EQ(m2.m_StockRows[0].sCode, "2");
}

// The order of the calls is part of the check: both files are written before the marks are loaded
// from USERSTK.DAT, and the alarm refresh comes last.
TEST_F(UserListModelTest, SavingWritesTheNumberedListThenTheCurrentOneAndRenewsMarksAndAlarms) {
    T_CommodityLocator f;
    f.tKey = src.vFutures[0];
    vOpen({tOldLocator(0, 2330), tOldLocator(95, 31), f});
    ASSERT_TRUE(m.bSave(store));
    EXPECT_EQ(store.vCalls, (std::vector<std::string>{"load USERST3.DAT 6 0", "save USERST3.DAT", "save USERSTK.DAT",
                                                      "marks USERSTK.DAT", "alarm 自選股重整中..."}));
    ASSERT_EQ(store.vSet.size(), 3u);
    EXPECT_EQ(store.vSet[0].tKey.wCode(), 2330);
    // The mark set by tLocatorOf, so stocks get their row looked up anew when saved.
    EXPECT_EQ(store.vSet[0].iRow, 7);
    // A sector index keeps its public index code and kind 95, no row.
    EXPECT_EQ(store.vSet[1].tKey.wCode(), static_cast<uint16_t>(10303));
    EXPECT_EQ(store.vSet[1].tKey.wKind(), 95);
    EXPECT_EQ(store.vSet[1].iRow, -1);
    // A future is written with the key it has in the sources, found again by its position.
    EXPECT_EQ(store.vSet[2].tKey, src.vFutures[0]);
}

TEST_F(UserListModelTest, AnEmergingListIsSavedWithoutTheAlarmRefresh) {
    vOpen({tOldLocator(112, 7001)});
    ASSERT_TRUE(m.bSave(store));
    // The marks are the last call, so no alarm refresh follows them.
    EXPECT_EQ(store.vCalls.back(), "marks USERSTK.DAT");
    EXPECT_EQ(store.vSet[0].tKey.wKind(), 112);
}

TEST_F(UserListModelTest, AFailedWriteIsReportedAndNothingElseFollows) {
    vOpen({tOldLocator(0, 2330)});
    store.bFail = true;
    EXPECT_FALSE(m.bSave(store));
    EXPECT_EQ(vMessages.size(), 1u);
    // Both saves fail, yet the last call is the one for USERSTK.DAT: a failed numbered save does
    // not stop the second. The two failures share one message, and neither marks nor alarms
    // follow.
    EXPECT_EQ(store.vCalls.back(), "save USERSTK.DAT");
}

TEST_F(UserListModelTest, SectorIndexesSkipTheBoardsAndReadMCodesFromTheThirdCharacter) {
    // Two of four entries stay. "M 10303" is read from its third character as 10303 and shows no
    // code, 1000 keeps its code, and 2000 and the entry without a name are dropped.
    m.vSetSectorIndexes({{"M 10303", "電子類"}, {"1000", "加權"}, {"2000", "創新板"}, {"3000", ""}});
    EXPECT_EQ(m.m_vSectorCodes, (std::vector<int32_t>{10303, 1000}));
    EXPECT_EQ(m.m_vSectorRows[0].sCode, "");
    EXPECT_EQ(m.m_vSectorRows[1].sCode, "1000");
    m.vSetBoard(95);
    EXPECT_EQ(m.sBoardCaption(), "分類指數(F2)");
    ASSERT_EQ(m.m_StockRows.size(), 2u);
    m.vSetCursor(0);
    m.vAddStockRow(0);
    EXPECT_EQ(m.vItems(), (std::vector<T_UserListItem>{{T_UserListItem::SECTOR, 10303}}));
    // The name is the one given to vSetSectorIndexes; the sources would have answered 指10303.
    EXPECT_EQ(m.m_vChosen[0].sText, "電子類");
    EXPECT_EQ(m.m_vChosen[0].iColour, 12);
}

// Eight steps go once round the seven boards and one further, which shows the wrap from 112 to 0.
TEST_F(UserListModelTest, F2InTheSelfSelectEditorStepsThroughTheBoardsAndBack) {
    vOpen({});
    std::vector<int32_t> v;
    for (int i = 0; i < 8; ++i) {
        m.vNextSelfBoard();
        v.push_back(m.m_iBoard);
    }
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 95, 3, 4, 112, 0, 1}));
    // The file type is not left at 31 after passing the emerging board.
    EXPECT_EQ(m.m_cFileType, 0);
}

TEST_F(UserListModelTest, F2InTheUserSectorEditorStepsBetweenTheListedAndTheOtcMarket) {
    m.m_bWithWarrants = false;
    vOpen({});
    m.vNextKindBoard();
    EXPECT_EQ(m.m_iBoard, 1);
    m.vNextKindBoard();
    EXPECT_EQ(m.m_iBoard, 0);
    // With ten kinds the step from 1 goes to 9: 8 is reported empty, and 2 to 7 are passed over
    // although the fake says they have rows.
    src.iKinds = 10;
    src.vEmptyKinds = {8};
    m.vNextKindBoard();
    m.vNextKindBoard();
    EXPECT_EQ(m.m_iBoard, 9);
}

// ENTER in the key-in box: a short text shows the category it names or the
// found stock's code-prefix group; a full code adds the commodity and shows
// it under the stock cursor; what the lookup or the editor does not take
// leaves the panes and the list as they were.
TEST_F(UserListModelTest, ATypedCodeShowsItsCategoryOrCodePrefixGroupOrAddsTheCommodity) {
    using V = std::vector<std::string>;
    // What the chosen pane shows for a list holding only 1101, for the cases that must not change
    // it.
    const V kUnchanged = {"台泥", "<<新增商品>>"};
    struct T_Case {
        const char* pszWhat;
        // Used twice for a case, as m_bWithWarrants and as the second argument of iLocateKeyIn, so
        // the two agree.
        bool bSelf;
        std::vector<T_CommodityLocator> vList;
        int32_t iBoardBefore;   // -1: the board the list opens on
        const char* pszText;
        bool bFound;
        int32_t iMode;          // the market the lookup is asked in
        int32_t iBoard;
        const char* pszCaption;
        V vCategoryRows;        // the category pane's names
        int32_t iCategoryCursor;
        V vStocks;              // the stock pane's codes
        int32_t iStockCursor;
        V vChosen;
    };
    const std::vector<T_CommodityLocator> k1101 = {tOldLocator(0, 1101)};
    // The categories of board 0 in the self-select editor: the one coded 200 is missing and the
    // long name is cut. Cases of the user sector editor list all four.
    const V kBoardZero = {"水泥", "半導體", "一個名稱很長很"};
    // The values follow the order of the fields in T_Case. For "23" no category has that code, so
    // the first stock starting with 23 decides: 2330 is of kind 0, the board is 0, and the pane
    // gets the single row 23類股 with 2330 and 23301. For "H-1234" the stock is row 4 of kind 2, so
    // board 2 opens with 23301 and 701234, the stock cursor stands at 1 and the stock goes in
    // before 1101.
    const T_Case kCases[] = {
        {"a category code: that category under the category cursor", true, k1101, -1, "24", true, 0, 0,
         "上市股票(F2)", kBoardZero, 1, {"2330", "23301"}, 0, kUnchanged},
        {"the first category's code", true, k1101, -1, "01", true, 0, 0, "上市股票(F2)", kBoardZero, 0, {"1101"}, 0,
         kUnchanged},
        {"the user sector editor shows a listed category too", false, k1101, -1, "24", true, 0, 0, "上市股票(F2)",
         {"水泥", "半導體", "其他", "一個名稱很長很"}, 1, {"2330", "23301"}, 0, kUnchanged},
        {"no category: the group of the found stock's first two characters", true, k1101, -1, "23", true, 0, 0,
         "上市股票(F2)", {"23類股"}, 0, {"2330", "23301"}, 0, kUnchanged},
        {"the group stands on its stock's board", true, k1101, -1, "64", true, 0, 1, "上櫃股票(F2)", {"64類股"}, 0,
         {"6488"}, 0, kUnchanged},
        {"from the sector-index board the lookup asks market 0 and the group shows stocks", true, k1101, 95, "23",
         true, 0, 0, "上市股票(F2)", {"23類股"}, 0, {"2330", "23301"}, 0, kUnchanged},
        {"on the OTC board the lookup asks market 1", true, k1101, 1, "24", true, 1, 0, "上市股票(F2)", kBoardZero, 1,
         {"2330", "23301"}, 0, kUnchanged},
        {"the user sector editor refuses a warrant group", false, k1101, -1, "H-1", false, 0, 0, "上市股票(F2)",
         {"水泥", "半導體", "其他", "一個名稱很長很"}, 0, {"1101"}, 0, kUnchanged},
        {"no match", true, k1101, -1, "9", false, 0, 0, "上市股票(F2)", kBoardZero, 0, {"1101"}, 0, kUnchanged},
        {"an emerging list shows no category", true, {tOldLocator(112, 7001)}, -1, "24", false, 0, 112,
         "興  櫃(F2)", {}, 0, {"7001", "7002"}, 0, {"興7001", "<<新增商品>>"}},
        {"a full code: added at the cursor and shown in its category", true, k1101, -1, "2330", true, 0, 0,
         "上市股票(F2)", kBoardZero, 1, {"2330", "23301"}, 0, {"台積", "台泥", "<<新增商品>>"}},
        {"a full warrant code: its board, the stock cursor on it", true, k1101, -1, "H-1234", true, 0, 2,
         "權  證(F2)", {}, 0, {"23301", "701234"}, 1, {"權證甲", "台泥", "<<新增商品>>"}},
        {"a futures code: its futures board", true, k1101, -1, "TX20", true, 0, 3, "摩根期貨(F2)", {}, 0, {"F20"}, 0,
         {"期貨20", "台泥", "<<新增商品>>"}},
        {"an emerging code: the emerging board", true, k1101, -1, "7001", true, 0, 112, "興  櫃(F2)", {}, 0,
         {"7001", "7002"}, 0, {"興7001", "台泥", "<<新增商品>>"}},
        {"the user sector editor takes no future", false, k1101, -1, "TX20", false, 0, 0, "上市股票(F2)",
         {"水泥", "半導體", "其他", "一個名稱很長很"}, 0, {"1101"}, 0, kUnchanged},
        {"the user sector editor takes no emerging stock", false, k1101, -1, "7001", false, 0, 0, "上市股票(F2)",
         {"水泥", "半導體", "其他", "一個名稱很長很"}, 0, {"1101"}, 0, kUnchanged},
        {"an unknown full code", true, k1101, -1, "9999", false, 0, 0, "上市股票(F2)", kBoardZero, 0, {"1101"}, 0,
         kUnchanged},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        // Sources, model and store are new for each case, so neither the list nor the recorded
        // modes carry over.
        C_FakeSources s;
        C_UserListModel u(s);
        u.m_iLimit = 3;
        u.m_bWithWarrants = c.bSelf;
        C_RecordingStore st;
        st.vFile = c.vList;
        u.vLoadList(st);
        u.vDetectBoard();
        u.vShowBoard();
        u.vFillChosenList();
        // Comes after the list is open, because vDetectBoard would otherwise choose the board
        // again.
        if (c.iBoardBefore >= 0) u.vSetBoard(c.iBoardBefore);
        // Only the sign counts, as the lookup returns a row position for some finds and 1 for
        // others.
        EXPECT_EQ(u.iLocateKeyIn(c.pszText, c.bSelf) >= 0, c.bFound);
        // Comparing the whole vector also proves that a key-in asks the lookup exactly once, even
        // when the editor then refuses the result.
        EXPECT_EQ(s.vLookUpModes, std::vector<int32_t>{c.iMode});
        EXPECT_EQ(u.m_iBoard, c.iBoard);
        EXPECT_EQ(u.sBoardCaption(), c.pszCaption);
        V vCategories, vStocks, vChosen;
        for (const T_CodeNameRow& r : u.m_CategoryRows) vCategories.push_back(r.sName);
        for (const T_CodeNameRow& r : u.m_StockRows) vStocks.push_back(r.sCode);
        for (const T_ChosenLine& l : u.m_vChosen) vChosen.push_back(l.sText);
        EXPECT_EQ(vCategories, c.vCategoryRows);
        EXPECT_EQ(u.m_iCategoryCursor, c.iCategoryCursor);
        EXPECT_EQ(vStocks, c.vStocks);
        EXPECT_EQ(u.m_iStockCursor, c.iStockCursor);
        EXPECT_EQ(vChosen, c.vChosen);
        // The stock pane's ids stay parallel to its rows.
        EXPECT_EQ(u.m_vStockIds.size(), u.m_StockRows.size());
    }
}

// A group's stocks are picked by their ids: adding the second row of the
// "23" group adds that stock.
TEST_F(UserListModelTest, AStockOfTheCodePrefixGroupIsAddedByItsRow) {
    vOpen({tOldLocator(0, 1101)});
    // Stops the test if the group is not found, since the row added below would then come from
    // another pane content.
    ASSERT_GE(m.iLocateKeyIn("23", true), 0);
    ASSERT_TRUE(m.m_vCategories.empty()) << "the group is no category: a move in its pane refills nothing";
    // With one item in the list, position 1 is the add line, so the stock is appended.
    m.vSetCursor(1);
    // Row 1 of the group is 23301, of kind 2, although the board shown is 0. The list then holds
    // two of three items, so the add line stays.
    m.vAddStockRow(1);
    EXPECT_EQ(vChosenTexts(), (std::vector<std::string>{"台泥", "台積權", "<<新增商品>>"}));
}

}  // namespace
