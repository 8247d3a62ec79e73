// The one-list commodity search dialog with scripted events on a headless
// screen: OR-filtering by typed words, kinds switched by TAB, the grid's
// blocks and column width, the remembered kind of caller 171, and the
// results of a run.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "display/SurfacePng.h"
#include "gui/GridViewEntity.h"
#include "gui/TextSearchDialog.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace N_TEXT_SEARCH;

namespace {

// Drives C_TextSearchDialog with messages posted to the host before bDoModal starts, then judges
// it by its rows, result code and result texts. Kinds and items are parallel lists: item list i
// belongs to kind i, and a different number of lists leaves the dialog empty. The fixture moves
// the data root to a temporary folder, so the kind stored for caller 171 can be written, read back
// and altered without touching other settings. Some tests skip the message loop and call the
// filter or the drawing directly.
T_SearchItem tTextSearchDialogItem(const std::string& name, const std::string& ret, int colour = 14) {
    T_SearchItem t;
    t.sUpperCode(name, ret, colour);
    return t;
}

class TextSearchDialogTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        m_sRoot = ::testing::TempDir() + "search_root_" + std::to_string(::getpid());
        std::filesystem::create_directories(m_sRoot);
        // The old root must be read before the new one is set, because TearDown puts it back.
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
        // Names are what the user sees and types; the second argument is the code a choice
        // returns. They differ on purpose, so a test can tell which of the two was used.
        m_vKinds = {tTextSearchDialogItem("國際股", "K0"), tTextSearchDialogItem("原物料", "K1"), tTextSearchDialogItem("興櫃", "K2")};
        // The third list is empty, which lets TAB pass through a kind without rows.
        m_vItems = {{tTextSearchDialogItem("AAPL 蘋果", "AAPL"), tTextSearchDialogItem("msft 微軟", "MSFT"), tTextSearchDialogItem("2330 台積電ADR", "TSM")},
                    {tTextSearchDialogItem("黃金", "GC"), tTextSearchDialogItem("原油", "CL")},
                    {}};
    }
    void TearDown() override {
        // The root is global to the process, so it is restored before its folder is deleted.
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::filesystem::remove_all(m_sRoot);
        C_GuiScreenTest::TearDown();
    }
    void vType(const std::string& s) {
        // One message is posted per byte. The cast keeps bytes from 0x80 up from turning negative
        // where char is signed.
        for (char c : s) m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
    }
    // Gives the return codes in row order, so one comparison checks both which rows are left and
    // their order.
    std::vector<std::string> vRows(const C_TextSearchDialog& d) {
        std::vector<std::string> v;
        for (const auto& r : d.m_oData.m_vRows) v.push_back(r.sReturn);
        return v;
    }
    std::string m_sRoot, m_sOldRoot;
    std::vector<T_SearchItem> m_vKinds;
    std::vector<std::vector<T_SearchItem>> m_vItems;
};

TEST(SearchItemTest, UpperCaseKeysAndSubstrings) {
    const T_SearchItem t = tTextSearchDialogItem("msft 微軟", "MSFT");
    // Upper-casing goes byte by byte: 6E, an "n" by itself, becomes 4E even as the second half of
    // a character.
    EXPECT_EQ(t.sKey, "MSFT 微\xB3" "N") << "trail bytes in a-z are upper-cased too (軟 is B3 6E)";
    // The argument is folded too: "Ft" is found as "FT" inside "MSFT".
    EXPECT_TRUE(t.bContainsUpper("Ft"));
    EXPECT_TRUE(t.bContainsUpper(""));
    EXPECT_TRUE(t.bContainsUpper("微"));
    EXPECT_FALSE(t.bContainsUpper("aapl"));
}

TEST_F(TextSearchDialogTest, TypedWordsKeepItemsMatchingAny) {
    C_TextSearchDialog d(m_vKinds, m_vItems, "", 159);
    EXPECT_EQ(vRows(d), (std::vector<std::string>{"AAPL", "MSFT", "TSM"}));
    d.m_oEdit.vSetTextOfEdit("aapl 23");
    d.vFilterByText();
    // "aapl" matches the first name and "23" the third, "2330 台積電ADR". That row returns TSM, which
    // has no "23" in it, so it is the name that is searched.
    EXPECT_EQ(vRows(d), (std::vector<std::string>{"AAPL", "TSM"}));
    // The result code already follows the filter before any run: 1 while there are rows, 0 when
    // none are left.
    EXPECT_EQ(d.m_iResult, 1);
    d.m_oEdit.vSetTextOfEdit("   ");
    d.vFilterByText();
    EXPECT_EQ(vRows(d).size(), 3u) << "blanks only: the full list";
    d.m_oEdit.vSetTextOfEdit("zzz");
    d.vFilterByText();
    EXPECT_TRUE(vRows(d).empty());
    EXPECT_EQ(d.m_iResult, 0);

    // Lists of different lengths: no kinds at all.
    C_TextSearchDialog bad(m_vKinds, {{}}, "", 0);
    // Three kinds against one item list: the mismatch drops the kinds as well as the rows.
    EXPECT_TRUE(bad.m_vKinds.empty());
    EXPECT_TRUE(bad.m_oData.m_vRows.empty());
}

TEST_F(TextSearchDialogTest, ScriptedRuns) {
    struct {
        std::string typed;
        std::vector<int> keys;
        int result;
        std::string kind, choice;
    } cases[] = {
        {"msft", {13}, 1, "國際股", "MSFT"},
        {"", {136, 13}, 1, "國際股", "AAPL"},  // no switch text: arrows go to the focused edit box
        {"zz", {13}, 0, "國際股", ""},         // an empty list: the caller takes the kind
        {"", {27}, 2, "國際股", "AAPL"},
        {"", {0xFF69}, 2, "國際股", "AAPL"},
    };
    for (const auto& c : cases) {
        C_TextSearchDialog d(m_vKinds, m_vItems, "", 159);
        // The text is queued ahead of the keys, so the filter has done its work when ENTER
        // arrives.
        vType(c.typed);
        for (int k : c.keys) m_pHost->vPost(k);
        // The return value is true for a cancelled run as well; only m_iResult tells a choice (1)
        // from an empty list (0) or a cancel (2).
        EXPECT_TRUE(d.bDoModal());
        EXPECT_EQ(d.m_iResult, c.result) << c.typed;
        EXPECT_EQ(d.sGetResultText(0), c.kind);
        // After a cancel the text still names a row, AAPL, so a caller has to look at m_iResult
        // first.
        EXPECT_EQ(d.sGetResultText(1), c.choice) << c.typed;
        EXPECT_EQ(d.sGetResultText(7), "");
    }
}

TEST_F(TextSearchDialogTest, TabWithASwitchTextWrapsTheKindsAndHintLines) {
    C_TextSearchDialog d(m_vKinds, m_vItems, "切換", 159);
    EXPECT_EQ(d.m_oKindBox.m_tButton.m_sText, "切換");
    // With three kinds the hint breaks after the second; with two, as below, it fits on the second
    // line and the first stays empty.
    EXPECT_EQ(d.m_oHintLine1.m_sText, "請按 TAB 鍵切換國際股、原物料、");
    EXPECT_EQ(d.m_oHintLine2.m_sText, "興櫃等商品");
    // The first TAB goes to 原物料, where 136 is sent, the second to the empty 興櫃, and the third back
    // to 國際股, where ENTER takes the row.
    for (int k : {9, 136, 9, 9, 13}) m_pHost->vPost(k);
    EXPECT_TRUE(d.bDoModal());
    EXPECT_EQ(d.sGetResultText(0), "國際股") << "the third TAB wraps to the first kind";
    EXPECT_EQ(d.sGetResultText(1), "AAPL") << "the cursor was put on the first row";

    std::vector<T_SearchItem> two = {m_vKinds[0], m_vKinds[1]};
    C_TextSearchDialog t(two, {m_vItems[0], m_vItems[1]}, "切換", 159);
    EXPECT_EQ(t.m_oHintLine1.m_sText, "");
    EXPECT_EQ(t.m_oHintLine2.m_sText, "請按 TAB 鍵切換國際股、原物料等商品");
}

TEST_F(TextSearchDialogTest, OneKindTabAndADoubleClickOnARow) {
    C_TextSearchDialog one({m_vKinds[0]}, {m_vItems[0]}, "切換", 159);
    for (int k : {136, 136, 9, 13}) m_pHost->vPost(k);
    EXPECT_TRUE(one.bDoModal());
    EXPECT_EQ(one.sGetResultText(0), "國際股") << "TAB keeps the only kind";
    EXPECT_EQ(one.sGetResultText(1), "AAPL") << "and puts the cursor back on the first row";

    // A double click on a data row posts ENTER: that row is the answer.
    C_TextSearchDialog d(m_vKinds, m_vItems, "", 159);
    const int F = iGetFontSize();
    d.vDraw();
    // F + 3 below the grid's top is inside the second row, as the rows start at the top without a
    // heading: the answer is MSFT, not AAPL.
    m_pHost->vPost(0xFFDC, 1, d.m_oGrid.m_iX + 5, d.m_oGrid.m_iY + F + 3);
    m_pHost->vPost(0xFFDE, 1, d.m_oGrid.m_iX + 5, d.m_oGrid.m_iY + F + 3);
    EXPECT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iResult, 1);
    EXPECT_EQ(d.sGetResultText(1), "MSFT");
}

TEST_F(TextSearchDialogTest, ColumnWidthAndBlocks) {
    struct {
        int rows, len, width;
    } cases[] = {{40, 40, 38}, {40, 39, 39}, {10, 4, 4}};
    for (const auto& c : cases) {
        std::vector<T_SearchItem> v;
        for (int i = 0; i < c.rows; ++i) v.push_back(tTextSearchDialogItem(std::string(static_cast<size_t>(c.len), 'a' + i % 26), "r"));
        C_TextSearchDialog d({tTextSearchDialogItem("k", "k")}, {v}, "", 0);
        EXPECT_EQ(d.m_oGrid.pGetColumns()->at(0).WidthByAsciiNumber, c.width) << c.len;
        EXPECT_EQ(d.m_oGrid.pGetColumns()->at(0).DataBinding, "選項名稱");
        if (c.rows == 10) {
            EXPECT_EQ(d.m_oGrid.m_pEntity->iGetAttribute("區塊數量"), 1) << "few rows: one block";
        }
    }
}

TEST_F(TextSearchDialogTest, Caller171RemembersTheKind) {
    std::vector<T_SearchItem> kinds;
    std::vector<std::vector<T_SearchItem>> items;
    // Six kinds make the last index 5, one more than the largest index that is stored.
    for (int i = 0; i < 6; ++i) {
        kinds.push_back(tTextSearchDialogItem("kind" + std::to_string(i), "k"));
        items.push_back({tTextSearchDialogItem("item" + std::to_string(i), "r" + std::to_string(i))});
    }
    {
        C_TextSearchDialog d(kinds, items, "切換", 171);
        // Five TABs lead from kind0 to kind5 without wrapping.
        for (int k : {9, 9, 9, 9, 9, 13}) m_pHost->vPost(k);
        EXPECT_TRUE(d.bDoModal());
        EXPECT_EQ(d.sGetResultText(0), "kind5");
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    C_DataSetTable* t = ds.pFindTable("技術分析畫面儲存設定");
    ASSERT_NE(t, nullptr);
    C_DataSetRow r = t->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("項目(int)").lGetInt32(), 4) << "the index is stored as at most 4";
    EXPECT_EQ(r.tGetCell("項目名稱").sGetString(), "kind5");
    C_TextSearchDialog again(kinds, items, "切換", 171);
    // The stored index 4 would give kind4, so the name must win over the index.
    EXPECT_EQ(again.sGetResultText(0), "kind5") << "restored by its name";
    EXPECT_EQ(again.sGetResultText(1), "r5");

    // Another version: the table goes; other callers neither read nor write.
    r.tGetCell("紀錄檔版本").vSetString("0.9");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    // Constructing the dialog is enough to drop the table; no run is needed.
    C_TextSearchDialog old(kinds, items, "切換", 171);
    EXPECT_EQ(old.sGetResultText(0), "kind0");
    C_DataSet after;
    C_ScreenSetting::bLoadSetting(after);
    EXPECT_FALSE(after.bHasTable("技術分析畫面儲存設定"));
    C_TextSearchDialog other(kinds, items, "切換", 159);
    EXPECT_FALSE(other.bSaveKind());
}

TEST_F(TextSearchDialogTest, Snapshot) {
    C_TextSearchDialog d(m_vKinds, m_vItems, "切換", 159);
    d.vDraw();
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "text_search_dialog.png"));
    const int F = iGetFontSize();
    EXPECT_EQ(d.m_iWidth, F * 20 + 10);
    EXPECT_EQ(d.m_iHeight, F * 22 + 10);
    // The left edge is one pixel of colour 10 with colour 15 beside it; 20 pixels down keeps the
    // sample off the corner.
    EXPECT_EQ(dwAt(d.m_iX, d.m_iY + 20), dwPal(10));
    EXPECT_EQ(dwAt(d.m_iX + 1, d.m_iY + 20), dwPal(15));
}

}  // namespace
