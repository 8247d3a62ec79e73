// The formula selector on a headless screen over a data root of three
// windows: the groups it starts on, a stored index past them, the user sets
// first, names cut to eight bytes, no group at all, an exit request, the
// focus frames, keys and the mouse choosing a formula through the editor,
// a long formula name reaching the entry and linking; the cell menu's grid.
#include "formula/FmaSelector.h"

#include "support/GuiTestScreen.h"
#include "FmaCatalogueFixture.h"

#include "foundation/KeyCode.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/FmaFolders.h"
#include "formula/Template.h"
#include "platform/Big5.h"

#include <gtest/gtest.h>

namespace {

using fmacat::T_CatFormula;

class FmaSelector : public fmacat::C_CatalogueRootOf<guitest::C_GuiScreenTest> {
protected:
    void SetUp() override {
        fmacat::C_CatalogueRootOf<guitest::C_GuiScreenTest>::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        m_aRects[C_FmaSelector::kGroupPane] = T_FmaRect{100, 700, 100, 150};
        m_aRects[C_FmaSelector::kFormulaPane] = T_FmaRect{100, 700, 200, 600};
    }
    void vLibrary() {
        vWriteGroup("FORMULA\\Default.FMA", "Default",
                    {T_CatFormula("MA", "均線", 0, 3, 1, {5}, "移動平均"), T_CatFormula("MV", "均量", 0, 3, 1, {5, 10}),
                     T_CatFormula("HIGHEST", "最高價", 0, 3, 1, {20})},
                    "常用");
        vWriteGroup("USERFMA\\_LimFor1.FMA", "發佈公式", {T_CatFormula("_4", "強勢股", 0, 3, 1, {})});
    }
    void vKeys(const std::vector<int>& v) {
        for (int k : v) m_pHost->vPost(k);
    }
    void vClick(int iCode, int x, int y) {
        m_pHost->vPost(MOUSE_MOVE, 0, x, y);
        m_pHost->vPost(iCode, 0, x, y);
    }
    // Formula-pane keys (after TAB) and their outcome: the current formula
    // and the first row shown.
    struct T_KeysCase {
        std::vector<int> vKeys;
        int iCurrent, iFirstRow;
    };
    void vRunFormulaKeys(const std::vector<T_KeysCase>& vCases, size_t uRows) {
        for (const T_KeysCase& c : vCases) {
            C_FmaSelector s;
            int iSelected = 0;
            ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
            ASSERT_EQ(s.vRows().size(), uRows);
            vKeys({KEY_TAB});
            vKeys(c.vKeys);
            vKeys({KEY_ESC});
            ASSERT_EQ(s.iShowAndRun(), C_FmaSelector::kCancelled);
            EXPECT_EQ(s.iCurrentFormula(), c.iCurrent) << c.vKeys.size() << " keys";
            EXPECT_EQ(s.rList().iFirstRow(), c.iFirstRow) << c.vKeys.size() << " keys";
        }
    }
    T_FmaRect m_aRects[4];
};

TEST_F(FmaSelector, ThreeWindowsWithoutUserFormulasStartOnTheLibrary) {
    vLibrary();
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    EXPECT_EQ(s.iUserGroups(), 0);
    ASSERT_EQ(s.vGroups().size(), 2u);
    EXPECT_EQ(s.vGroups()[0].sName, "Default");
    EXPECT_EQ(s.vGroups()[1].sName, "發佈公式");
    EXPECT_EQ(s.iGroupType(), 0) << "index 0 is a library group";
    EXPECT_EQ(s.iCurrentFormula(), 0);
    EXPECT_EQ(s.vRows().size(), 3u);
    for (int w = 1; w <= 3; ++w)
        EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/USERFMA/" + sFmaUserSetName(0, w) + ".dat"))
            << "window " << w << "'s set is opened, empty";
}

TEST_F(FmaSelector, StoredIndexPastTheGroupsRestartsAtZero) {
    vLibrary();
    for (int iStored : {2, 57, -1}) {
        C_FmaSelector s;
        int iSelected = iStored;
        ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
        EXPECT_EQ(iSelected, 0) << iStored;
        EXPECT_EQ(s.vRows().size(), 3u);
    }
    C_FmaSelector s;
    int iSelected = 1;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    EXPECT_EQ(iSelected, 1);
    ASSERT_EQ(s.vRows().size(), 1u);
    EXPECT_EQ(s.vRows()[0][0].sText(), "_4");
}

TEST_F(FmaSelector, UserSetsComeFirst) {
    vLibrary();
    std::map<int, T_ConvertedFormula> m;
    T_ConvertedFormula a;
    a.iNumber = 3;
    a.iPeriodKind = 2;
    a.bAddItem(tItem("stk", "C", {}, 2));
    m[3] = a;
    vWriteUserSet(0, "USERFMA\\" + sFmaUserSetName(0, 2) + ".dat", m);
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    EXPECT_EQ(s.iUserGroups(), 1);
    ASSERT_EQ(s.vGroups().size(), 3u);
    EXPECT_EQ(s.vGroups()[0].sName, "自編2");
    EXPECT_EQ(s.iGroupType(), 1);
    ASSERT_EQ(s.vRows().size(), 1u);
    EXPECT_EQ(s.vRows()[0].back().sText(), "2日前收");
}

TEST_F(FmaSelector, GroupNamesShowEightBytesWithoutSplittingACharacter) {
    vWriteGroup("FORMULA\\A.FMA", "三陽線翻紅指標", {T_CatFormula("X", "", 0, 3, 1, {})});
    vWriteGroup("FORMULA\\B.FMA", "ABC三陽線翻", {T_CatFormula("X", "", 0, 3, 1, {})});
    vWriteGroup("FORMULA\\C.FMA", "Short", {T_CatFormula("X", "", 0, 3, 1, {})});
    C_FmaSelector s;
    int iSelected = 2;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    s.vBuildEntries();
    const char* const want[] = {"三陽線翻", "ABC三陽", "Short"};
    for (int i = 0; i < 3; ++i) {
        T_FmaRect r;
        ASSERT_TRUE(s.rCells().bCellRect(i, r));
        const int iColor = i == 2 ? 15 : 14;  // the selected group
        EXPECT_EQ(sReadText(r.left + 4, r.top, 10, 16, iColor), want[i]) << i;
    }
}

TEST_F(FmaSelector, NoGroupSaysSo) {
    C_FmaSelector s;
    int iSelected = 0;
    EXPECT_FALSE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    EXPECT_EQ(sReadText(100, 100, 12, 16, 15), "無任何群組檔");
}

TEST_F(FmaSelector, AGroupThatFailsToLoadKeepsTheSelectorClosed) {
    vLibrary();
    vWriteBytes("FORMULA/Bad.FMA", "damaged");
    C_FmaSelector s;
    int iSelected = 0;
    EXPECT_FALSE(s.bLoadUserGroups(0, &iSelected, m_aRects));
}

TEST_F(FmaSelector, ExitRequestReturnsAtOnce) {
    vLibrary();
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    m_pHost->m_bExit = true;
    vKeys({KEY_TAB, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(s.iShowAndRun(), C_FmaSelector::kCancelled);
    EXPECT_EQ(s.iFocus(), 0) << "no key was taken";
}

TEST_F(FmaSelector, FocusFramesAndEscape) {
    vLibrary();
    for (const bool bTab : {false, true}) {
        SCOPED_TRACE(bTab);
        C_FmaSelector s;
        int iSelected = 0;
        ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
        if (bTab) vKeys({KEY_TAB});
        vKeys({KEY_ESC});
        EXPECT_EQ(s.iShowAndRun(), C_FmaSelector::kCancelled);
        const T_FmaRect& g = s.rRect(C_FmaSelector::kGroupPane);
        const T_FmaRect& f = s.rRect(C_FmaSelector::kFormulaPane);
        EXPECT_EQ(dwAt(g.right, g.bottom), dwPal(bTab ? 0 : 15)) << "the group pane's frame";
        EXPECT_EQ(dwAt(f.right, f.bottom), dwPal(bTab ? 15 : 0)) << "the formula pane's frame";
        EXPECT_EQ(f.top, 200 + 16 + 2) << "below the title strip";
        EXPECT_EQ(dwAt(300, 201), dwPal(11)) << "the title strip";
    }
}

TEST_F(FmaSelector, KeysChooseAFormulaThroughTheEditor) {
    vLibrary();
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    // Enter moves the focus, down to MV, Enter opens the editor, ESC there
    // keeps the selector open; again with 7 and Enter.
    vKeys({KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_ENTER, '7', KEY_RIGHT, KEY_ENTER});
    ASSERT_EQ(s.iShowAndRun(), C_FmaSelector::kChosen);
    const T_FmaEntry& e = s.rChosen();
    EXPECT_STREQ(e.szName, "MV");
    EXPECT_STREQ(e.szGroup, "Default");
    EXPECT_EQ(e.nArgs, 2);
    EXPECT_EQ(e.adArgs[0], 7);
    EXPECT_EQ(e.adArgs[1], 10);
    EXPECT_EQ(e.nPeriodKind, 3) << "stepped from the day to the week";
}

TEST_F(FmaSelector, GroupKeysLoadTheNextGroup) {
    vLibrary();
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    vKeys({KEY_RIGHT, KEY_TAB, KEY_ENTER, KEY_ENTER});
    ASSERT_EQ(s.iShowAndRun(), C_FmaSelector::kChosen);
    EXPECT_EQ(iSelected, 1) << "the caller's index follows";
    EXPECT_STREQ(s.rChosen().szName, "_4");
    EXPECT_STREQ(s.rChosen().szGroup, "_LimFor1");
}

TEST_F(FmaSelector, MouseClickAndDoubleClick) {
    vLibrary();
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    s.vBuildEntries();
    T_FmaRect r;
    ASSERT_TRUE(s.rCells().bCellRect(1, r));
    const int xGroup = (r.left + r.right) / 2, yGroup = (r.top + r.bottom) / 2;
    // Back to group 0, then a double click on its third formula's row.
    ASSERT_TRUE(s.rCells().bCellRect(0, r));
    const int xGroup0 = (r.left + r.right) / 2, yGroup0 = (r.top + r.bottom) / 2;
    vClick(MOUSE_LBUTTON_DOWN, xGroup, yGroup);
    vClick(MOUSE_LBUTTON_DOWN, xGroup0, yGroup0);
    const T_FmaRect& f = s.rRect(C_FmaSelector::kFormulaPane);
    const int yRow2 = f.top + 1 + 2 * 16 + 8;
    vClick(MOUSE_LBUTTON_DBLCLK, f.left + 20, yRow2);
    vKeys({KEY_ENTER});
    ASSERT_EQ(s.iRun(), C_FmaSelector::kChosen);
    EXPECT_EQ(iSelected, 0);
    EXPECT_STREQ(s.rChosen().szName, "HIGHEST");
    EXPECT_EQ(s.rChosen().adArgs[0], 20);
}

TEST_F(FmaSelector, FormulaKeysMoveByFormulaAndTurnPages) {
    std::vector<T_CatFormula> v;
    for (int i = 0; i < 50; ++i) v.push_back(T_CatFormula("F" + std::to_string(i), "", 0, 3, 1, {}));
    vWriteGroup("FORMULA\\Many.FMA", "多", v);
    // 21 rows a page: (600 - 218 - 2) / 16 - 2.
    vRunFormulaKeys({
        {{KEY_UP}, 0, 0},
        {{KEY_DOWN, KEY_DOWN}, 2, 0},
        {std::vector<int>(21, KEY_DOWN), 21, 21},
        {{KEY_PGDN}, 21, 21},
        {{KEY_PGDN, KEY_PGDN}, 42, 42},
        {{KEY_PGDN, KEY_PGDN, KEY_PGDN}, 42, 42},
        {{KEY_PGDN, KEY_DOWN, KEY_PGUP}, 0, 0},
        {{KEY_PGUP}, 0, 0},
        {std::vector<int>(60, KEY_DOWN), 49, 42},
    }, 50);
}

// The last formula's pet name wraps onto a row of its own, the first row of
// the last page: page down shows that page with the last formula current,
// and a click on its row keeps the page.
TEST_F(FmaSelector, PageDownOntoALastPageThatHoldsOnlyTheLastFormulasTail) {
    std::vector<T_CatFormula> v;
    for (int i = 0; i < 20; ++i) v.push_back(T_CatFormula("F" + std::to_string(i), "", 0, 3, 1, {}));
    v.push_back(T_CatFormula("LAST", std::string(30, 'P'), 0, 3, 1, {}));
    vWriteGroup("FORMULA\\Tail.FMA", "尾", v);
    m_aRects[C_FmaSelector::kFormulaPane].right = 300;
    vRunFormulaKeys({
        {{KEY_PGDN}, 20, 21},
        {{KEY_PGDN, KEY_PGDN}, 20, 21},
        {{KEY_PGDN, KEY_DOWN}, 20, 21},
        {{KEY_PGDN, KEY_UP}, 19, 0},
        {{KEY_PGDN, KEY_PGUP}, 0, 0},
        {std::vector<int>(25, KEY_DOWN), 20, 0},
    }, 21);
    // A click on the tail's row of the last page.
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    ASSERT_EQ(s.rList().iLastRow(), 21) << "the pet name wraps onto the next page";
    ASSERT_EQ(s.rList().iGetRowOfEntry(20), 20);
    vKeys({KEY_TAB, KEY_PGDN, KEY_UP, KEY_PGDN});
    int x = -1, y = -1;
    for (const T_GroupedListCell& c : s.rList().vCells())
        if (c.nRow == 21) x = (c.x1 + c.x2) / 2, y = (c.y1 + c.y2) / 2;
    ASSERT_GE(x, 0);
    vClick(MOUSE_LBUTTON_DOWN, x, y);
    vKeys({KEY_ESC});
    ASSERT_EQ(s.iShowAndRun(), C_FmaSelector::kCancelled);
    EXPECT_EQ(s.iCurrentFormula(), 20);
    EXPECT_EQ(s.rList().iFirstRow(), 21);
}

TEST_F(FmaSelector, LongFormulaNameReachesTheEntryAndLinks) {
    const std::string sName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes
    NPlatform::MyCompiler c;
    c.vOpenText("#GroupName=\"長名\"\r\n#public:\r\n#DefaultArgument=\"5\"\r\n[day,\"長名公式\"]" + sName +
                "=$1*2+1;\r\n");
    ASSERT_TRUE(c.bRun()) << c.rError().what();
    ASSERT_TRUE(c.rBuilder().rGroup().bSaveFile("FORMULA\\Long.FMA"));
    C_FmaSelector s;
    int iSelected = 0;
    ASSERT_TRUE(s.bLoadUserGroups(0, &iSelected, m_aRects));
    vKeys({KEY_TAB, KEY_ENTER, KEY_ENTER});
    ASSERT_EQ(s.iShowAndRun(), C_FmaSelector::kChosen);
    const T_FmaEntry& e = s.rChosen();
    ASSERT_EQ(std::string(e.szName), sName);
    // The formula's day period (entry kind 2) is a function's day bars (kind 3).
    EXPECT_EQ(e.nPeriodKind, 2);
    TNode aArgs[8];
    aArgs[0] = TNode::tNumber(e.adArgs[0]);
    CTemplate t;
    EXPECT_TRUE(t.bAddFunction(e.szGroup, e.szName, 3, 1, aArgs))
        << N_Platform::sBig5ToUtf8(t.szGetErrorText());
}

TEST_F(FmaSelector, CellMenuGridSixFullWidthCharactersPerColumn) {
    struct {
        int iLeft, iRight, nItems, nRowsPerPage;
        int iColumns, iCellWidth, iPageStep;
    } const k[] = {
        {0, 95, 3, 2, 1, 96, 2},     // exactly one column of 6 x 16
        {0, 94, 3, 2, 1, 95, 2},     // narrower: still one
        {0, 191, 5, 2, 2, 96, 4},
        {100, 698, 7, 3, 6, 99, 18},
    };
    for (const auto& c : k) {
        C_FmaCellMenu m;
        m.vSetItems(std::vector<std::string>(static_cast<size_t>(c.nItems), "X"),
                    std::vector<int>(static_cast<size_t>(c.nItems), 14), {}, c.iLeft, 100, c.iRight, c.nRowsPerPage);
        EXPECT_EQ(m.iColumns(), c.iColumns);
        EXPECT_EQ(m.iCellWidth(), c.iCellWidth);
        EXPECT_EQ(m.iPageStep(), c.iPageStep);
    }
    // Keys over 7 items in 2 columns, 2 rows a page.
    C_FmaCellMenu m;
    m.vSetItems(std::vector<std::string>(7, "X"), std::vector<int>(7, 14), {}, 0, 100, 191, 2);
    struct {
        int iKey, iWant, iFirstRow;
    } const keys[] = {{KEY_RIGHT, 1, 0}, {KEY_DOWN, 3, 0}, {KEY_DOWN, 5, 1}, {KEY_DOWN, 6, 2},
                      {KEY_DOWN, 0, 0},  {KEY_END, 6, 2},   {KEY_RIGHT, 0, 0}, {KEY_LEFT, 6, 2},
                      {KEY_HOME, 0, 0},  {KEY_PGDN, 4, 1},  {KEY_PGDN, 6, 2},  {KEY_PGUP, 2, 1},
                      {KEY_PGUP, 0, 0},  {KEY_UP, 6, 2}};
    for (const auto& c : keys) {
        EXPECT_EQ(m.iOnKey(c.iKey), c.iWant) << c.iKey;
        EXPECT_EQ(m.iFirstRow(), c.iFirstRow) << c.iKey;
    }
    EXPECT_EQ(m.iOnClick(500, 500), -1);
}

}  // namespace
