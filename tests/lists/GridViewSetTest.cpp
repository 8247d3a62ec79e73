// The column settings of the grids: the lists that allow a range or a filter
// colour, the parameter dialog and the column settings dialog, run with
// scripted keys over a headless screen and a small grid of their own.
#include "lists/ColumnSettingDialog.h"
#include "lists/GridColumnSet.h"
#include "lists/GridViewSetDialog.h"

#include "support/DialogTestHost.h"
#include "gui/GridViewEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_GridViewSet;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Letter commands such as 'S', 'c' or 'U' have no entry because they are scripted as their
// character value. kRedraw is no user key: a dialog that receives it closes and puts it back into
// the input queue.
enum : int { kTab = 9, kEnter = 13, kEsc = 27, kLeft = 133, kUp = 134, kRight = 135, kDown = 136, kIns = 141,
             kDel = 142, kF2 = 145, kSUp = 390, kSDown = 392, kRedraw = 0xFF69 };

// ---- the lists

struct T_ListCase {
    const char* pszSettings;
    const char* pszTitle;
    bool bRange;
    bool bFilter;
};

// Both names are compared exactly. "EPS" is allowed, while "eps" and "EPS " are not. A settings
// name without lists of its own falls back to the default ones, so "個股期 " with a trailing blank
// allows 日RSV everything, just as "" does. 名次 shows the opposite: it is refused by default and
// allowed under 三大法人.
TEST(GridColumnSetTest, SettingsNameAndTitleGiveTheRangeAndFilterPermissions) {
    const T_ListCase kCases[] = {
        {"", "日RSV", true, true},          {"", "振今", true, false},        {"", "名稱", false, false},
        {"", "代碼", false, false},         {"", "EPS", true, true},          {"", "eps", false, false},
        {"", "EPS ", false, false},         {"其他", "總量", true, false},    {"報價", "M1", true, true},
        {"個股期", "未平倉", true, false},  {"台指期", "總量", true, false},  {"台指期", "日RSV", false, false},
        {"個股期 ", "日RSV", true, true},   {"三大法人", "名次", true, false}, {"三大法人", "成交", false, false},
        {"", "名次", false, false},         {"盤中即時價量提示", "漲跌", true, false},
        {"盤中即時價量提示", "MA1", false, false},
    };
    for (const T_ListCase& c : kCases) {
        T_GridColumnSetRow r;
        r.vSetup(c.pszTitle, 6, 0, c.pszSettings);
        EXPECT_EQ(r.bRangeAllowed, c.bRange) << c.pszSettings << "/" << c.pszTitle;
        EXPECT_EQ(r.bFilterAllowed, c.bFilter) << c.pszSettings << "/" << c.pszTitle;
    }
}

// The default range list holds 總量 twice, at index 5 and at index 140 of 142, so the expected size
// counts duplicates. Removing the second entry would shift nothing a lookup sees, but it would
// break the size and order checked here.
TEST(GridColumnSetTest, DefaultListsKeepTheirOrderAndEveryFilterTitleAllowsARange) {
    std::vector<std::string> vRange, vFilter;
    vGetRangeList("", vRange);
    vGetFilterList("", vFilter);
    ASSERT_EQ(vRange.size(), 142u);
    EXPECT_EQ(vRange[5], "總量");
    EXPECT_EQ(vRange[vRange.size() - 2], "總量");
    EXPECT_EQ(vRange.front(), "買賣氣");
    EXPECT_EQ(vRange.back(), "趨勢");
    ASSERT_EQ(vFilter.size(), 67u);
    EXPECT_EQ(vFilter.front(), "日RSV");
    // A filter colour without a range is not a combination the default lists may produce, so a
    // title added to the filter list must be added to the range list too.
    for (const std::string& s : vFilter)
        EXPECT_NE(std::find(vRange.begin(), vRange.end(), s), vRange.end()) << s;
    std::vector<std::string> v;
    vGetFilterList("台指期", v);
    EXPECT_TRUE(v.empty());
}

// vSetup replaces name, width, alignment, permissions and highlight colour, and leaves sMax, sMin
// and iFilterColor alone. 代碼 allows no range, yet the old "9" and "1" stay in the row, so a caller
// has to look at bRangeAllowed and not at whether the texts are empty.
TEST(GridColumnSetTest, SetupKeepsTheRangeAndColourThatTheNewListsNoLongerAllow) {
    T_GridColumnSetRow r;
    EXPECT_EQ(r.iWidth, 1);
    EXPECT_EQ(r.iAlignment, 1);
    r.sMax = "9";
    r.sMin = "1";
    r.iFilterColor = 2;
    r.iHighlightColor = 1;
    r.vSetup("代碼", 5, 2, "");
    EXPECT_EQ(r.sName, "代碼");
    EXPECT_EQ(r.iWidth, 5);
    EXPECT_EQ(r.iAlignment, 2);
    EXPECT_EQ(r.iHighlightColor, 8);
    EXPECT_EQ(r.sMax, "9");
    EXPECT_EQ(r.sMin, "1");
    EXPECT_EQ(r.iFilterColor, 2);
    EXPECT_FALSE(r.bRangeAllowed);
}

// The texts are compared as numbers: "5" and "10" are swapped although "5" is the greater string.
// With one side empty nothing moves, so a lone minimum such as "", "7" does not turn into a
// maximum.
TEST(GridColumnSetTest, RangeTextsAreOrderedOnlyWhenBothAreGiven) {
    const char* const kCases[][4] = {
        {"5", "10", "10", "5"}, {"3", "", "3", ""}, {"", "7", "", "7"}, {"10", "5", "10", "5"},
        {"-1", "2.5", "2.5", "-1"}, {"4", "4", "4", "4"},
    };
    for (const auto& c : kCases) {
        std::string sMax = c[0], sMin = c[1];
        vOrderMaxMinText(sMax, sMin);
        EXPECT_EQ(sMax, c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(sMin, c[3]) << c[0] << "," << c[1];
    }
    // One CR LF pair goes, the first; the second one stays at the end. A line feed without its
    // carriage return is not touched.
    EXPECT_EQ(sWithoutFirstCrLf("12\r\n3\r\n"), "123\r\n");
    EXPECT_EQ(sWithoutFirstCrLf("12\n3"), "12\n3");
}

// ---- the dialogs (a backspace reaches an edit box as the typed character 8)

class C_FakeItem : public C_GridView::I_Item {
public:
    // The column width travels in m_iData, from where an inserted candidate gets its width. The 0
    // of YOY stands for no width and makes the dialog work one out from the title.
    C_FakeItem(const char* pszName, int32_t iWidth) : I_Item(pszName) { m_iData = iWidth; }
    void vGetCellInfo(void*, T_CellInfo* p, bool) override { p->strData = m_sName; }
};

class C_FakeSource : public C_GridView::I_Data {
public:
    C_FakeSource() {
        // The order matters to the tests. Candidates are offered in this order without the columns
        // in use, so with the usual grid 代碼 is the first one and YOY the second.
        for (auto [p, w] : {std::pair<const char*, int>{"名稱", 6}, {"代碼", 6}, {"成交", 4}, {"漲幅", 4}, {"YOY", 0},
                            {"價差", 6}, {"未平倉", 6}, {"今日均", 6}, {"總量", 6}})
            m_vItems.push_back(new C_FakeItem(p, w));
    }
    void* pGetRow(int32_t) override { return nullptr; }
    int32_t iGetRowCount() override { return 0; }
};

class GridViewSetTest : public guitest::C_DialogTest {
protected:
    // The leader is kept in the grid apart from pGetColumns(), so vColumns() does not list 名稱
    // while the rows of the dialog do. The base class has to be set up first, as it provides the
    // screen the dialogs draw on.
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        T_GridColumn leader;
        leader.vSet("名稱", "名稱", 6, 0);
        m_tGrid.vSetLeaderColumn(leader);
        vSetColumns({"成交", "漲幅"});
    }
    // Each column starts with width 4 and alignment 1, the values later tests expect to find again
    // when a change was refused.
    void vSetColumns(const std::vector<std::string>& v) {
        m_tGrid.pGetColumns()->clear();
        for (const std::string& s : v) {
            T_GridColumn c;
            c.vSet(s, s, 4, 1);
            m_tGrid.pGetColumns()->push_back(c);
        }
    }
    std::vector<std::string> vColumns() {
        std::vector<std::string> v;
        for (const T_GridColumn& c : *m_tGrid.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }
    static std::vector<std::string> vRowNames(C_GridViewSetDialog& d) {
        std::vector<std::string> v;
        for (const T_GridColumnSetRow& r : d.rRows()) v.push_back(r.sName);
        return v;
    }
    static std::vector<std::string> vCandidates(C_GridViewSetDialog& d) {
        std::vector<std::string> v;
        for (const auto& it : d.m_tList.m_vItems) v.push_back(it.sText);
        return v;
    }
    // Wraps each code into an event of one number. Typed characters need the longer form, for
    // example {0xFF70, 1, 8} for a backspace, and therefore go through vScript directly.
    void vKeys(const std::vector<int>& v) {
        std::vector<std::vector<int>> e;
        for (int k : v) e.push_back({k});
        vScript(e);
    }
    // Looks for the code by emptying the queue, so it can be asked once: a second call would no
    // longer find the same event, nor any other that was waiting.
    bool bQueued(int iCode) {
        T_InputEvent ev;
        bool b = false;
        while (pInputQueue(0)->bPop(ev)) b = b || ev.wCode == iCode;
        return b;
    }

    C_GridView m_tGrid;
    C_FakeSource m_tSource;
};

struct T_TabCase {
    const char* pszName;
    const char* pszSettings;
    bool bPermission;
    int iRows;
};

// Width and alignment are shown for every column, a permitted range adds two rows and a permitted
// filter one: 振今 has 2 + 2 = 4, 日RSV 2 + 2 + 1 = 5. With bPermission false even 日RSV is left with
// 2.
TEST_F(GridViewSetTest, ParameterDialogShowsItsRowsAndTabCyclesThem) {
    const T_TabCase kCases[] = {
        {"名稱", "", true, 2}, {"日RSV", "", false, 2}, {"振今", "", true, 4}, {"日RSV", "", true, 5},
        {"名次", "三大法人", true, 4}, {"成交", "三大法人", true, 2},
    };
    for (const T_TabCase& c : kCases) {
        // One tab less than the number of rows stops on the last row, one more wraps to row 0. For
        // 日RSV that is row 4 after four tabs and row 0 after five.
        for (int n : {c.iRows - 1, c.iRows}) {
            T_GridColumnSetRow r;
            r.vSetup(c.pszName, 6, 1, c.pszSettings);
            C_SettingDialog d(r, c.bPermission);
            EXPECT_EQ(d.iVisibleRows(), c.iRows) << c.pszName;
            std::vector<int> v(static_cast<size_t>(n), kTab);
            v.push_back(kEsc);
            vKeys(v);
            EXPECT_FALSE(d.bDoModal());
            EXPECT_EQ(d.iTabRow(), n % c.iRows) << c.pszName << " after " << n;
            if (n == c.iRows) {
                EXPECT_EQ(d.m_tApp.m_pFocus, &d.m_tWidth) << "back to the width box";
            }
        }
    }
}

// The row is set up as 日RSV since that title shows all five rows, which puts the filter colour
// four tabs behind the width box.
TEST_F(GridViewSetTest, ParameterDialogOptionsCycleWithLeftAndRight) {
    struct T_Case {
        int iAlignment, iFilter;
        std::vector<int> vKeys;
        int iWantAlignment, iWantFilter;
    };
    // The alignment values are not in display order: 0 is 置左, 1 is 置右 and 2 is 置中, so Right runs
    // 0, 2, 1 and back to 0. The filter colours run plainly from 0 to 3 and wrap at both ends.
    const T_Case kCases[] = {
        {0, 0, {kTab, kLeft}, 1, 0},                       // 置左 → 置右
        {1, 0, {kTab, kRight}, 0, 0},                      // 置右 → 置左
        {0, 0, {kTab, kRight, kRight}, 1, 0},              // 置左 → 置中 → 置右
        {2, 0, {kLeft, kRight}, 2, 0},                     // on the width box: nothing
        {1, 3, {kTab, kTab, kTab, kTab, kRight}, 1, 0},    // 藍 → 無
        {1, 0, {kTab, kTab, kTab, kTab, kLeft}, 1, 3},     // 無 → 藍
        {1, 2, {kTab, kTab, kLeft}, 1, 2},                 // on the maximum box: nothing
    };
    for (const T_Case& c : kCases) {
        T_GridColumnSetRow r;
        r.vSetup("日RSV", 6, c.iAlignment, "");
        r.iFilterColor = c.iFilter;
        C_SettingDialog d(r, true);
        std::vector<int> v = c.vKeys;
        v.push_back(kEnter);
        vKeys(v);
        EXPECT_TRUE(d.bDoModal());
        EXPECT_EQ(d.iGetAlignment(), c.iWantAlignment);
        EXPECT_EQ(d.iGetFilterColor(), c.iWantFilter);
    }
}

// The swap is written into the caller's row and not just into the boxes, so cancelling does not
// bring back the order 5, 10. A caller must not take an unchanged row for granted after a false
// result.
TEST_F(GridViewSetTest, ParameterDialogOrdersTheRangeEvenWhenCancelled) {
    T_GridColumnSetRow r;
    r.vSetup("日RSV", 6, 1, "");
    r.sMax = "5";
    r.sMin = "10";
    {
        C_SettingDialog d(r, true);
        vKeys({kEsc});
        EXPECT_FALSE(d.bDoModal());
        EXPECT_EQ(d.sGetMaximum(), "10");
    }
    EXPECT_EQ(r.sMax, "10");
    EXPECT_EQ(r.sMin, "5");
    r.sMax = "3";
    r.sMin = "";
    C_SettingDialog d(r, true);
    EXPECT_EQ(r.sMax, "3");
    EXPECT_EQ(r.sMin, "");
}

// Two backspaces empty the box that opens with "10", then the digit is typed. The result is read
// through iGetWidth() after the dialog was confirmed.
TEST_F(GridViewSetTest, ParameterDialogReadsTheTypedWidthAndZeroForNone) {
    T_GridColumnSetRow r;
    r.vSetup("成交", 10, 1, "");
    {
        C_SettingDialog d(r, true);
        vScript({{0xFF70, 1, 8}, {0xFF70, 1, 8}, tChar("7"), {kEnter}});
        EXPECT_TRUE(d.bDoModal());
        EXPECT_EQ(d.iGetWidth(), 7);
    }
    C_SettingDialog d(r, true);
    // A text that is no number is still confirmed with Enter and reads as 0. The dialog does not
    // refuse it; dropping a zero width is left to the column settings dialog.
    vScript({{0xFF70, 1, 8}, {0xFF70, 1, 8}, tChar("x"), {kEnter}});
    EXPECT_TRUE(d.bDoModal());
    EXPECT_EQ(d.iGetWidth(), 0);
}

// The inner block ends the dialog's life before the surface is compared, so the saved picture must
// be back by then. The event has to be queued again because the window below needs the redraw as
// well.
TEST_F(GridViewSetTest, ParameterDialogPostsTheRedrawAgainAndTheScreenComesBack) {
    vPaintBackground();
    const auto before = vSurface();
    T_GridColumnSetRow r;
    {
        C_SettingDialog d(r, false);
        vKeys({kRedraw});
        EXPECT_FALSE(d.bDoModal());
        EXPECT_TRUE(bEndedByScript());
    }
    EXPECT_TRUE(bQueued(kRedraw));
    EXPECT_EQ(vSurface(), before);
}

// Rows are the leader, the grid's columns and one placeholder; the candidates are the source's
// items without those already shown, still in source order.
TEST_F(GridViewSetTest, RowsStartWithTheLeaderAndEndWithThePlaceholder) {
    C_GridViewSetDialog d(m_tGrid, m_tSource, true, 0, "");
    EXPECT_TRUE(d.m_bLeaderInUse);
    EXPECT_EQ(d.m_sLeaderName, "名稱");
    EXPECT_EQ(vRowNames(d), (std::vector<std::string>{"名稱", "成交", "漲幅", "<新增欄位>"}));
    EXPECT_EQ(vCandidates(d), (std::vector<std::string>{"代碼", "YOY", "價差", "未平倉", "今日均", "總量"}));
    EXPECT_EQ(d.m_tLeftTitle.m_sText, "可選欄位");
    // Tab enters the grid on row 0, the leader, where Del, S_DOWN and S_UP are refused. Down goes
    // to 成交 in row 1, and S_UP there would swap it with the leader, so it is refused too. Enter
    // then writes the unchanged columns back.
    vKeys({kTab, kDel, kSDown, kSUp, kDown, kSUp, kEnter});
    EXPECT_EQ(d.iRun(), 0);
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"成交", "漲幅"})) << "the leader can neither go nor move, nor be passed";
}

// The place depends on the grid cursor even while the candidate list has the focus. On the leader
// row the new column goes into row 1; on the placeholder it takes that row and pushes the
// placeholder down.
TEST_F(GridViewSetTest, InsertPlacesAfterTheLeaderOrBeforeThePlaceholder) {
    {
        vKeys({kIns, kEnter});
        EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 0);
        EXPECT_EQ(vColumns(), (std::vector<std::string>{"代碼", "成交", "漲幅"}));
        EXPECT_EQ(m_tGrid.pGetColumns()->front().WidthByAsciiNumber, 6);
        EXPECT_EQ(m_tGrid.m_pEntity->m_tLeaderColumn.DataBinding, "名稱");
    }
    vSetColumns({"成交", "漲幅"});
    C_GridViewSetDialog d(m_tGrid, m_tSource, true, 0, "");
    // To the placeholder, back to the list, the second candidate (YOY, no width).
    vKeys({kTab, kDown, kDown, kDown, kTab, kDown, kIns, kTab, kEnter});
    EXPECT_EQ(d.iRun(), 0);
    // Three downs reach the placeholder in row 3. YOY takes row 3 and the placeholder becomes row
    // 4, with the cursor moving along, so a further insert would again append.
    EXPECT_EQ(vRowNames(d), (std::vector<std::string>{"名稱", "成交", "漲幅", "YOY", "<新增欄位>"}));
    EXPECT_EQ(d.iGridCursor(), 4) << "the cursor stays on the placeholder";
    EXPECT_EQ(d.m_tList.iGetCurSel(), 1);
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"成交", "漲幅", "YOY"}));
    // YOY brings width 0, so the width is its 3 bytes plus 1 = 4.
    EXPECT_EQ(m_tGrid.pGetColumns()->back().WidthByAsciiNumber, 4) << "title bytes + 1";
}

TEST_F(GridViewSetTest, RemovedColumnIsOfferedAgainAndMovesSwapRows) {
    vSetColumns({"成交", "漲幅", "代碼"});
    C_GridViewSetDialog d(m_tGrid, m_tSource, true, 0, "");
    // 成交 goes; 漲幅 comes down under 代碼; S_DOWN off the last row lands on the placeholder.
    vKeys({kTab, kDown, kDel, kSDown, kSDown, kEnter});
    // Del leaves the cursor in row 1, now 漲幅. The first S_DOWN swaps it with 代碼 and follows it to
    // row 2; the second finds the placeholder below, swaps nothing and moves just the cursor to
    // row 3.
    EXPECT_EQ(d.iRun(), 0);
    EXPECT_EQ(vRowNames(d), (std::vector<std::string>{"名稱", "代碼", "漲幅", "<新增欄位>"}));
    EXPECT_EQ(d.iGridCursor(), 3);
    // 成交 returns to its place in source order, which is the front here because 名稱 and 代碼 before it
    // are both in use.
    EXPECT_EQ(vCandidates(d).front(), "成交");
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"代碼", "漲幅"}));
}

TEST_F(GridViewSetTest, FuturesAndEmergingPagesOfGridKindOne) {
    C_GridViewSetDialog d(m_tGrid, m_tSource, true, 1, "");
    EXPECT_EQ(d.m_tLeftTitle.m_sText, "股票欄位");
    EXPECT_EQ(vCandidates(d), (std::vector<std::string>{"代碼", "YOY", "總量"}));
    // Two downs select index 2 of the three stock items. The futures page has two, so the index is
    // pulled back to 1; left at 2 it would point past the end of the list.
    vKeys({kDown, kDown, kF2, kEsc});
    EXPECT_EQ(d.iRun(), 1);
    EXPECT_EQ(d.m_tLeftTitle.m_sText, "期貨欄位");
    EXPECT_EQ(vCandidates(d), (std::vector<std::string>{"價差", "未平倉"}));
    EXPECT_EQ(d.m_tList.iGetCurSel(), 1) << "kept within the shorter list";
    vKeys({kF2, kF2, kEsc});
    EXPECT_EQ(d.iRun(), 1);
    EXPECT_EQ(d.m_tLeftTitle.m_sText, "股票欄位");
    EXPECT_EQ(vCandidates(d).size(), 3u);
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"成交", "漲幅"})) << "ESC writes nothing";
}

// The result tells the caller what to do next: 2 after 'r', 3 after 'U', 1 after a redraw or ESC
// and 0 after Enter. Of these 'r' and Enter write the columns back, which is why the 代碼 inserted
// first stays while the inserts before 'U' and the redraw are lost.
TEST_F(GridViewSetTest, DefaultsWriteBackFirstAndUAndRedrawWriteNothing) {
    vKeys({kIns, 'r'});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 2);
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"代碼", "成交", "漲幅"}));
    vKeys({kIns, 'U'});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 3);
    vKeys({kIns, kRedraw});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 1);
    EXPECT_TRUE(bQueued(kRedraw));
    EXPECT_EQ(vColumns(), (std::vector<std::string>{"代碼", "成交", "漲幅"}));
}

// Confirmed parameters of the leader go straight into the grid's leader column, whereas those of
// other rows wait for the write-back. The result 1 of ESC therefore does not mean that the grid is
// unchanged.
TEST_F(GridViewSetTest, LeaderWidthSetInTheParameterDialogSurvivesEscape) {
    // Grid, 'S' on the leader row; in the parameter dialog width 10 → 8; then ESC.
    vScript({{kTab}, {'S'}, {0xFF70, 1, 8}, {0xFF70, 1, 8}, tChar("8"), {kEnter}, {kEsc}});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 1);
    EXPECT_EQ(m_tGrid.m_pEntity->m_tLeaderColumn.WidthByAsciiNumber, 8);
    EXPECT_EQ(m_tGrid.m_pEntity->m_tLeaderColumn.DataBinding, "名稱");
}

TEST_F(GridViewSetTest, ParametersOfAColumnAreTakenOnlyWithAWidth) {
    vSetColumns({"日RSV"});
    // Width 4 → 0 and confirmed: nothing changes, not even the alignment.
    vScript({{kTab}, {kDown}, {'S'}, {0xFF70, 1, 8}, {kTab}, {kRight}, {kEnter}, {kEnter}});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 0);
    // The backspace empties the width and Right would turn alignment 1 into 0. As the width reads
    // 0, the whole set is dropped, not the width alone. The second Enter closes the column
    // settings.
    EXPECT_EQ(m_tGrid.pGetColumns()->at(0).WidthByAsciiNumber, 4);
    EXPECT_EQ(m_tGrid.pGetColumns()->at(0).HorizontalStyle, 1);
    // Width 5, range typed upside down (min 9, max 2), filter 紅.
    vScript({{kTab}, {kDown}, {'S'}, {0xFF70, 1, 8}, tChar("5"), {kTab}, {kTab}, tChar("2"), {kTab}, tChar("9"), {kTab},
             {kRight}, {kRight}, {kEnter}, {kEnter}});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 0);
    const T_GridColumn& c = m_tGrid.pGetColumns()->at(0);
    // The tabs lead past the alignment to the maximum, where 2 is typed, then to the minimum with
    // 9, and two Rights take the filter from 0 to 2. The range arrives in order as 9 and 2.
    EXPECT_EQ(c.WidthByAsciiNumber, 5);
    EXPECT_EQ(c.strMax, "9");
    EXPECT_EQ(c.strMin, "2");
    EXPECT_EQ(c.SelectState, 2);
}

TEST_F(GridViewSetTest, ClearWorksFromTheListAndWrittenColumnsAreNewDefinitions) {
    vSetColumns({"成交"});
    T_GridColumn& c = m_tGrid.pGetColumns()->at(0);
    c.strMax = "100";
    c.strMin = "1";
    c.SelectState = 2;
    c.ColorFront1 = 3;
    vKeys({'c', kEnter});
    EXPECT_EQ(iRunGridViewSetDialog(m_tGrid, m_tSource, true, 0, ""), 0);
    // Fetched anew, since the write-back rebuilds the column vector and the reference c may no
    // longer be valid.
    const T_GridColumn& w = m_tGrid.pGetColumns()->at(0);
    EXPECT_EQ(w.strMax, "");
    EXPECT_EQ(w.strMin, "");
    EXPECT_EQ(w.SelectState, 0);
    // No key touches ColorFront1. It is back at its default because Enter writes freshly made
    // columns, so attributes the dialog does not carry are lost.
    EXPECT_EQ(w.ColorFront1, T_GridColumn().ColorFront1);
}

// Colour 11 marks a button that can be used and 8 one that cannot. Adding needs the focus in the
// candidate list, the parameters need it in the grid, and removing also needs a cursor row other
// than the leader.
TEST_F(GridViewSetTest, ButtonsFollowTheFocusAndTheCursorRow) {
    C_GridViewSetDialog d(m_tGrid, m_tSource, true, 0, "");
    EXPECT_EQ(d.m_tAdd.m_iTextColor, 11);
    EXPECT_EQ(d.m_tRemove.m_iTextColor, 8);
    vKeys({kTab, kEsc});
    d.iRun();
    EXPECT_EQ(d.m_tAdd.m_iTextColor, 8);
    EXPECT_EQ(d.m_tParam.m_iTextColor, 11);
    EXPECT_EQ(d.m_tRemove.m_iTextColor, 8) << "the cursor is on the leader row";
    EXPECT_EQ(d.rRows()[0].iHighlightColor, 1);
    // The same dialog runs again and keeps focus and cursor, so a single Down goes from the leader
    // to 成交, which can be removed.
    vKeys({kDown, kEsc});
    d.iRun();
    EXPECT_EQ(d.m_tRemove.m_iTextColor, 11);
}

}  // namespace
