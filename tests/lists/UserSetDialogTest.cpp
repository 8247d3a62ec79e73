// The user list editor dialog run with scripted keys over a headless screen,
// on the test sources and a recording store.
#include "UserListFakes.h"
#include "lists/UserSetDialog.h"
#include "gui/GridViewEntity.h"
#include "shell/SystemConfig.h"

#include "support/DialogTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace N_GridViewSetSelf;
using namespace userlisttest;

namespace {

// Runs the list editor dialogs from opening to closing with scripted input and checks the panes,
// the edited list and what reaches the store. A test fills store.vFile, opens a dialog with vOpen,
// queues input with vKeys or vType and vScript, then calls iDoModal, which plays the script; the
// input has to be queued before that call. In these tests iDoModal gives 1 when the closing saved
// and 0 when it left without saving. Store and sources belong to the fixture, so two dialogs in
// one test share the recorded calls.
enum : int { kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27, kKeyDel = 142, kKeyF2 = 145, kKeyShiftUp = 390, kKeyShiftDown = 392 };

// The self-select editor's parts over the test sources.
class C_TestDialog : public C_UserSetDialog {
public:
    // A limit of 3 lets a test go over it with four stored items. The status text comes back in
    // the store's "alarm" call after a save, and the list file as the target of the second save.
    explicit C_TestDialog(I_UserListSources& r) : C_UserSetDialog(r) {
        m_tModel.m_iLimit = 3;
        m_tModel.m_sLimitMsg = "自選股已達上限3支，請重新設定。";
        m_tModel.m_sListFile = "USERSTK.DAT";
        m_tModel.m_sStatusText = "自選股重整中...";
    }
    void vNextBoard() override { m_tModel.vNextSelfBoard(); }
    // Reads the box at the time of the call, so the search sees the text typed so far.
    int32_t iLocateKeyIn() override { return m_tModel.iLocateKeyIn(m_edKeyIn.sGetText(), true); }
    void vShowCategory(int32_t c) override { m_tModel.vShowCategory(c, true); }
    void vShowCodePrefixGroup(const T_CommodityLocator& t) override { m_tModel.vShowCodePrefixGroup(t, true); }
    // Number 3 gives USERST3.DAT, the name the tests look for in the load and save calls. A save
    // goes to this file first and then to m_sListFile.
    void vSetListNumber(int32_t n) override {
        m_tModel.m_sListFileN = "USERST" + std::to_string(n) + ".DAT";
        m_sTitle = "自選股設定 - 測試";
    }
};

class UserSetDialogTest : public guitest::C_DialogTest {
protected:
    // A typed character as it arrives: the character, then its key code.
    void vType(std::vector<std::vector<int>>& v, const char* psz) {
        // Each character makes two entries, the text and the key code. Letters use the upper-case
        // code: 'q' sends "q" and then 81, while '2' sends "2" and then 50.
        for (const char* p = psz; *p; ++p) {
            v.push_back(tChar(std::string(1, *p).c_str()));
            v.push_back({*p >= 'a' && *p <= 'z' ? *p - 32 : *p});
        }
    }
    void vKeys(const std::vector<int>& v) {
        std::vector<std::vector<int>> e;
        // Each key is an entry of its own with no character in front, unlike in vType.
        for (int k : v) e.push_back({k});
        vScript(e);
    }
    // Takes the rows as the list shows them, so the result ends with the "<<新增商品>>" row, which is
    // no stored item.
    std::vector<std::string> vChosen(const C_TestDialog& d) {
        std::vector<std::string> v;
        for (const auto& l : d.m_tModel.m_vChosen) v.push_back(l.sText);
        return v;
    }
    C_FakeSources src;
    C_RecordingStore store;
};

TEST_F(UserSetDialogTest, ItOpensOnTheChosenListWithDeleteAndTheMovesActive) {
    store.vFile = {tOldLocator(0, 1101), tOldLocator(1, 6488)};
    C_TestDialog d(src);
    d.vOpen(&store, 3);
    EXPECT_TRUE(d.bChosenFocused());
    EXPECT_EQ(d.m_iFocusPane, 0);
    // Color 11 is that of the buttons that work on the focused chosen list, 8 that of the inactive
    // Add.
    EXPECT_EQ(d.m_btnDelete.m_iTextColor, 11);
    EXPECT_EQ(d.m_btnUp.m_iTextColor, 11);
    EXPECT_EQ(d.m_btnAdd.m_iTextColor, 8);
    // The two stored items and the row for a new one.
    EXPECT_EQ(d.m_lbChosen.iCount(), 3);
    EXPECT_EQ(d.m_lblCategory.m_sText, "上市股票(F2)");
    // Shift+Down moves the first item down; ESC saves.
    vKeys({kKeyShiftDown, kKeyEsc});
    EXPECT_EQ(d.iDoModal(), 1);
    // The load comes from vOpen. The list then goes to its numbered file before the common one,
    // and marks and alarm follow both saves.
    EXPECT_EQ(store.vCalls, (std::vector<std::string>{"load USERST3.DAT 6 0", "save USERST3.DAT", "save USERSTK.DAT",
                                                      "marks USERSTK.DAT", "alarm 自選股重整中..."}));
    ASSERT_EQ(store.vSet.size(), 2u);
    // 6488 was stored second; finding it first shows that the move reached the saved list and not
    // just the screen.
    EXPECT_EQ(store.vSet[0].tKey.wCode(), 6488);
}

TEST_F(UserSetDialogTest, TypingADigitOpensTheKeyInBoxAndEnterAddsTheFirstFoundStock) {
    store.vFile = {tOldLocator(0, 1101)};
    C_TestDialog d(src);
    d.vOpen(&store, 2);
    std::vector<std::vector<int>> v;
    vType(v, "2330");
    v.push_back({kKeyEnter});
    // One ESC is enough here, since ENTER has already left the key-in box; inside the box the
    // first ESC would just leave it.
    v.push_back({kKeyEsc});
    vScript(v);
    EXPECT_EQ(d.iDoModal(), 1);
    // The new stock goes in before 台泥, where the cursor stood on opening.
    EXPECT_EQ(vChosen(d), (std::vector<std::string>{"台積", "台泥", "<<新增商品>>"}));
    EXPECT_EQ(d.m_edKeyIn.sGetText(), "");
    EXPECT_TRUE(d.bStocksFocused());
}

TEST_F(UserSetDialogTest, EscLeavesOnlyTheKeyInBoxAndQThereIsIgnored) {
    C_TestDialog d(src);
    d.vOpen(&store, 1);
    std::vector<std::vector<int>> v;
    vType(v, "23");
    // Outside the box Q closes the dialog without saving; inside it must neither close the dialog
    // nor join the search text.
    vType(v, "q");
    vScript(v);
    // The script ends in the key-in box: the search shows only codes with "23".
    m_pSnap->m_bIdleExit = true;
    d.iDoModal();
    for (const auto& r : d.m_tModel.m_StockRows) EXPECT_NE(r.sCode.find("23"), std::string::npos) << r.sCode;
    // Without this check the loop above would also pass on a search that found nothing.
    EXPECT_FALSE(d.m_tModel.m_StockRows.empty());
    EXPECT_TRUE(d.m_tModel.m_CategoryRows.empty());

    // The closing that the idle reads bring left the key-in box, then saved.
    EXPECT_EQ(std::count(store.vCalls.begin(), store.vCalls.end(), "save USERST1.DAT"), 1);
    // The first dialog saved into the same store under the same name, so its calls must go before
    // the count of 0 below can speak for the second.
    store.vCalls.clear();
    C_TestDialog d2(src);
    d2.vOpen(&store, 1);
    v.clear();
    vType(v, "2");
    v.push_back({kKeyEsc});
    // Q is a command again once ESC has moved the focus out of the box.
    v.push_back({'Q'});
    vScript(v);
    EXPECT_EQ(d2.iDoModal(), 0);
    EXPECT_TRUE(bEndedByScript()) << "ESC left the key-in box and Q then closed without saving";
    EXPECT_EQ(std::count(store.vCalls.begin(), store.vCalls.end(), "save USERST1.DAT"), 0);
}

TEST_F(UserSetDialogTest, TabSkipsTheEmptyCategoryPane) {
    // This item opens the dialog on a board without categories, which the ASSERT below makes sure
    // of; otherwise Tab would have a pane between 0 and 2 to stop at.
    store.vFile = {tOldLocator(112, 7001)};
    C_TestDialog d(src);
    d.vOpen(&store, 0);
    ASSERT_TRUE(d.m_tModel.m_vCategories.empty());
    vKeys({kKeyTab});
    d.iDoModal();
    EXPECT_EQ(d.m_iFocusPane, 2);
}

TEST_F(UserSetDialogTest, DeleteRemovesTheItemUnderTheCursorAndF2ChangesTheBoard) {
    store.vFile = {tOldLocator(0, 1101), tOldLocator(1, 6488)};
    C_TestDialog d(src);
    d.vOpen(&store, 4);
    // DEL takes 1101, the item under the cursor on opening, and leaves 6488. F2 then moves on from
    // the 上市 board to the 上櫃 one.
    vKeys({kKeyDel, kKeyF2, kKeyEsc});
    EXPECT_EQ(d.iDoModal(), 1);
    EXPECT_EQ(vChosen(d), (std::vector<std::string>{"環球晶", "<<新增商品>>"}));
    EXPECT_EQ(d.m_tModel.m_iBoard, 1);
    EXPECT_EQ(d.m_lblCategory.m_sText, "上櫃股票(F2)");
}

// A key of the chosen list shows its button pressed: the button's cell on
// background 8 in what the screen presents next.
TEST_F(UserSetDialogTest, DeleteAndTheMovesShowTheirButtonPressed) {
    struct T_Case {
        int iKey;
        const char* pszButton;
        // A pointer to member, since each case builds a new dialog and needs the button of that
        // one.
        N_GUI::N_Controls::C_Lable C_TestDialog::*pButton;
    };
    const T_Case kCases[] = {{kKeyDel, "<< 刪除(DEL)", &C_TestDialog::m_btnDelete},
                             {kKeyShiftUp, "上移 (S+↑)", &C_TestDialog::m_btnUp},
                             {kKeyShiftDown, "下移 (S+↓)", &C_TestDialog::m_btnDown}};
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszButton);
        // Each case starts from the same two items, whatever the case before deleted or moved.
        store.vFile = {tOldLocator(0, 1101), tOldLocator(1, 6488)};
        C_TestDialog d(src);
        d.vOpen(&store, 0);
        const N_GUI::N_Controls::C_Lable& b = d.*c.pButton;
        ASSERT_EQ(b.m_sText, c.pszButton);
        // Below the text line, inside the cell.
        const int x = b.m_iX + 1, y = b.m_iY + b.m_iHeight - 2;
        vKeys({c.iKey, kKeyEsc});
        EXPECT_EQ(d.iDoModal(), 1);
        // The pressed look may last for a single presented screen, so a match in any of them is
        // enough; the last one alone could show the button released again.
        bool bPressed = false;
        for (size_t i = 0; i < m_pSnap->m_vShots.size(); ++i) bPressed = bPressed || dwShotAt(i, x, y) == dwPal(8);
        EXPECT_TRUE(bPressed);
    }
}

TEST_F(UserSetDialogTest, EscOverTheLimitAsksAndNoLeavesWithoutSaving) {
    // Four items against the limit of 3: opening takes them all, and the question comes with ESC.
    store.vFile = {tOldLocator(0, 1101), tOldLocator(1, 6488), tOldLocator(0, 2330), tOldLocator(5, 50)};
    C_TestDialog d(src);
    d.vOpen(&store, 5);
    ASSERT_EQ(d.m_tModel.m_vItems.size(), 4u);
    vKeys({kKeyEsc, 'N'});
    EXPECT_EQ(d.iDoModal(), 0);
    EXPECT_EQ(std::count(store.vCalls.begin(), store.vCalls.end(), "save USERST5.DAT"), 0);
    // Yes goes on editing: a delete brings the list to the limit and ESC saves.
    C_TestDialog d2(src);
    d2.vOpen(&store, 5);
    // DEL brings four items down to three. A list exactly at the limit is accepted, so the second
    // ESC saves without asking.
    vKeys({kKeyEsc, 'Y', kKeyDel, kKeyEsc});
    EXPECT_EQ(d2.iDoModal(), 1);
    EXPECT_EQ(store.vSet.size(), 3u);
}

TEST_F(UserSetDialogTest, TheSelfSelectEditorNamesItsListByDigitAndTakesItsLimitFromTheSettings) {
    // The settings are global and the dialog takes its limit from them while it is constructed, so
    // the value is set before and put back at the end, or later tests would see it. The checks in
    // between are EXPECTs, which do not leave the test; a failing ASSERT there would skip the
    // restoring line.
    const int32_t iKeep = g_tConfig.iSelfStockNo;
    g_tConfig.iSelfStockNo = 0;   // missing or not positive: 500
    {
        C_UserSelfSetDialog d(src);
        EXPECT_EQ(d.m_tModel.m_iLimit, 500);
        EXPECT_EQ(d.m_tModel.m_sLimitMsg, "自選股已達上限500支，請重新設定。");
        EXPECT_EQ(d.m_tModel.m_sListFile, "USERSTK.DAT");
        EXPECT_TRUE(d.m_tModel.m_bWithWarrants);
        d.vSetListNumber(3);
        EXPECT_EQ(d.m_tModel.m_sListFileN, "USERST3.DAT");
        // rfind from position 0 tests for a prefix; what follows it in the title is left open.
        EXPECT_EQ(d.m_sTitle.rfind("自選股設定 - ", 0), 0u);
        store.vFile = {tOldLocator(0, 1101)};
        d.vOpen(&store, 3);
        vKeys({kKeyEsc});
        EXPECT_EQ(d.iDoModal(), 1);
        EXPECT_EQ(store.vCalls, (std::vector<std::string>{"load USERST3.DAT 6 0", "save USERST3.DAT",
                                                          "save USERSTK.DAT", "marks USERSTK.DAT",
                                                          "alarm 自選股重整中..."}));
    }
    g_tConfig.iSelfStockNo = iKeep;
}

TEST_F(UserSetDialogTest, TheUserSectorEditorNamesItsSectorByNumberAndTakesSelfKindNo) {
    const int32_t iKeep = g_tConfig.iSelfKindNo;
    // A positive setting is used as it is, both as the limit and in the message.
    g_tConfig.iSelfKindNo = 30;
    {
        C_UserKindSetDialog d(src);
        EXPECT_EQ(d.m_tModel.m_iLimit, 30);
        EXPECT_EQ(d.m_tModel.m_sLimitMsg, "自設類股已達上限30支，請重新設定。");
        EXPECT_FALSE(d.m_tModel.m_bWithWarrants);
        d.vSetListNumber(12);
        EXPECT_EQ(d.m_tModel.m_sListFileN, "KINDST12.DAT");
        EXPECT_EQ(d.m_sTitle.rfind("自設分類股設定 - ", 0), 0u);
        // This test sets up no stored items, and ESC saves all the same.
        d.vOpen(&store, 12);
        vKeys({kKeyEsc});
        EXPECT_EQ(d.iDoModal(), 1);
        EXPECT_EQ(store.vCalls, (std::vector<std::string>{"load KINDST12.DAT 6 0", "save KINDST12.DAT",
                                                          "save KINDSTK.DAT", "marks KINDSTK.DAT",
                                                          "alarm 自設類股重整中..."}));
    }
    g_tConfig.iSelfKindNo = iKeep;
}

// A typed category code and ENTER show that category's stocks with the
// category cursor on it and leave the list alone; a two-digit code prefix
// shows its group; ESC then saves the list unchanged.
TEST_F(UserSetDialogTest, EnterAfterAShortTypedCodeShowsItsCategoryOrCodePrefixGroup) {
    struct T_Case {
        const char* pszText;
        std::vector<std::string> vCategoryRows, vStocks;
        int32_t iCategoryRow;
    };
    // 24 is a category's code: the three categories are listed with the cursor on row 1, 半導體. 23
    // and 64 go by prefix, so a single row named after the digits takes the list's place, with the
    // cursor on row 0 and the stocks whose codes start with them.
    const T_Case kCases[] = {
        {"24", {"水泥", "半導體", "一個名稱很長很"}, {"2330", "23301"}, 1},
        {"23", {"23類股"}, {"2330", "23301"}, 0},
        {"64", {"64類股"}, {"6488"}, 0},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszText);
        store.vFile = {tOldLocator(0, 1101)};
        store.vCalls.clear();
        C_TestDialog d(src);
        d.vOpen(&store, 2);
        std::vector<std::vector<int>> v;
        vType(v, c.pszText);
        v.push_back({kKeyEnter});
        vScript(v);
        // The script has no ESC, so the idle exit closes the dialog once ENTER is handled, and the
        // panes are read as ENTER left them.
        m_pSnap->m_bIdleExit = true;
        d.iDoModal();
        std::vector<std::string> vCategories, vStocks;
        for (const auto& r : d.m_tModel.m_CategoryRows) vCategories.push_back(r.sName);
        for (const auto& r : d.m_tModel.m_StockRows) vStocks.push_back(r.sCode);
        EXPECT_EQ(vCategories, c.vCategoryRows);
        EXPECT_EQ(vStocks, c.vStocks);
        EXPECT_EQ(d.m_gridCategory.m_pEntity->iGetAttribute("游標位置"), c.iCategoryRow);
        EXPECT_EQ(d.m_edKeyIn.sGetText(), "");
        // Unlike ENTER after the full code 2330, ENTER here must add nothing.
        EXPECT_EQ(vChosen(d), (std::vector<std::string>{"台泥", "<<新增商品>>"}));
        ASSERT_EQ(store.vSet.size(), 1u) << "the closing saved the list as it was";
        EXPECT_EQ(store.vSet[0].tKey.wCode(), 1101);
    }
}

}  // namespace
