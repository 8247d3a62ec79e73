// The older list framework: column groups in QUOTITLE.INI, number texts of
// the cells, a list view's change highlight and column selection, and list
// screens over a fake row source: paging, wrap, column rotation, split
// panes, time separators and a headless drawing with a caption.
#include "frame/QuoScreen.h"
#include "frame/QuoTitle.h"
#include "frame/TitleItemDialog.h"

#include "support/DialogTestHost.h"
#include "support/TestOutput.h"
#include "display/TextOut.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "display/SurfacePng.h"
#include "display/InkCheck.h"
#include "gui/FixedPointText.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// Builds the column table that the list tests share. Column i is titled "C" and its number and has
// i as its id, so an expected id list can be read as column positions. Column 0 has type 0, a
// text, and the others have type 2, a number. C_TestTitle wraps this table, C_Row and
// C_ListScreenRows supply the cells, and C_QuoScreen joins the two and takes keys. Tests then read
// its views, its cursor row or the pixels.
std::vector<T_TitleItem> vItems(int n, int iWidth = 5) {
    std::vector<T_TitleItem> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::snprintf(v[static_cast<size_t>(i)].sTitle, sizeof v[0].sTitle, "C%d", i % 1000);
        v[static_cast<size_t>(i)].iWidth = iWidth;
        v[static_cast<size_t>(i)].iType = i == 0 ? 0 : 2;
        v[static_cast<size_t>(i)].iAlign = 2;
        v[static_cast<size_t>(i)].iId = i;
    }
    return v;
}

class C_TestTitle : public C_QuoTitle {
public:
    // The base class gets a raw pointer into m_vTable, so the vector must not be resized
    // afterwards. Changing an entry in place, as the dialog test does with a title, is fine.
    C_TestTitle(const char* pszSection, int iItems, bool bFixed = false)
        : C_QuoTitle(pszSection), m_vTable(vItems(iItems)), m_bFixed(bFixed) {
        m_pItems = m_vTable.data();
        m_iItems = iItems;
    }
    int iInfoColumnId() override { return 1; }
    int iMarkedColumnId() override { return -1; }
    bool bFixedFirstColumn() override { return m_bFixed; }
    // The default group is the first four columns, or fewer if the table or the caller's array is
    // smaller. This is what the ini file shows as "Default=4 0 1 2 3 ".
    int iDefaultIds(int32_t* p, int iMax) override {
        int n = 0;
        for (int i = 0; i < m_iItems && i < 4 && n < iMax; ++i) p[n++] = i;
        return n;
    }
    std::vector<T_TitleItem> m_vTable;
    bool m_bFixed;
};

class C_Row : public I_Stock_Info {
public:
    // Values are made from the position, so a wrong cell shows at once: row 3, column 2 gives 32.
    // Only column 0 gets a text, either the preset time or "R" and the row number. The result
    // carries 15 in its high byte, and the split-screen test counts pixels of colour 15 in a row.
    int iColumnValue(int iId, std::string& s, int32_t& l) override {
        if (iId == 0) s = m_sTime.empty() ? "R" + std::to_string(m_iIndex) : m_sTime;
        l = m_iIndex * 10 + iId;
        return (15 << 8) | 0;
    }
    // m_iChanged holds the id of one changed column, with -1 for none. The screen clears it
    // through vResetChangeMarks once it has read the row.
    bool bColumnChanged(int iId) override { return m_iChanged == iId; }
    int iColumnDecimals(int) override { return 0; }
    void vResetChangeMarks() override { m_iChanged = -1; }
    int m_iIndex = 0;
    int m_iChanged = -1;
    std::string m_sTime;
};

// Serves a fixed number of rows and records what the screen asks and reports. The screen keeps
// pointers to the rows, so m_vRows must keep its size while a screen uses it. An index outside the
// rows throws from at() instead of reading beyond the end.
class C_ListScreenRows : public I_StockData {
public:
    explicit C_ListScreenRows(int n) : m_vRows(static_cast<size_t>(n)) {
        for (int i = 0; i < n; ++i) m_vRows[static_cast<size_t>(i)].m_iIndex = i;
    }
    void vColumnRequest(int iId) override { m_vRequests.push_back(iId); }
    int iRowCount() override { return static_cast<int>(m_vRows.size()); }
    I_Stock_Info* pRow(int i) override { return &m_vRows.at(static_cast<size_t>(i)); }
    bool bCaption(std::string& s) override {
        s = m_sCaption;
        return !s.empty();
    }
    // Hands out a pending change once and then returns 0, so one change cannot be reported on two
    // polls.
    int iPollChanged(int) override {
        const int r = m_iChanged;
        m_iChanged = 0;
        return r;
    }
    void vShownRange(int a, int b) override {
        m_iFirst = a;
        m_iLast = b;
    }
    std::vector<C_Row> m_vRows;
    std::vector<int> m_vRequests;
    std::string m_sCaption;
    int m_iChanged = 0, m_iFirst = -1, m_iLast = -1;
};

// The ini keeper is made after the base set-up and destroyed before the base tear-down, so it
// exists only while the test environment does.
class ListScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        vCreateIniKeeper();
    }
    void TearDown() override {
        vDestroyIniKeeper();
        C_DialogTest::TearDown();
    }
    std::string sIni() {
        std::ifstream f(N_Platform::sNativePath("QUOTITLE.INI"), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The keeper is destroyed before the file is replaced and made again afterwards, so the next
    // title reads the new text and not something kept from the old file.
    void vWriteIni(const std::string& s) {
        vDestroyIniKeeper();
        std::ofstream(N_Platform::sNativePath("QUOTITLE.INI"), std::ios::binary) << s;
        vCreateIniKeeper();
    }
    // A screen of 10 rows a page: 16 high rows 3 apart under a 21 high title.
    std::unique_ptr<C_QuoScreen> pScreen(C_TestTitle& t, C_ListScreenRows& d, bool bSplit = false, int iHeight = 211) {
        // The height of 211 is the 21 high title and ten rows of 16 + 3 each. Title, data, split
        // flag and font must be set before bCreateViews, which builds the panes from them. The
        // screen holds plain pointers to t and d, so both must outlive it.
        auto p = std::make_unique<C_QuoScreen>(0, 0, 799, iHeight - 1);
        p->m_pTitle = &t;
        p->m_pData = &d;
        p->m_bSplit = bSplit;
        p->vSetFontSize(16, 16);
        p->bCreateViews();
        return p;
    }
    // Lists the column ids of the first pane from left to right, as they stand after any rotation.
    static std::vector<int> vShownIds(C_QuoScreen& s) {
        std::vector<int> v;
        for (int j = 0; j < s.m_pView->m_iColumns; ++j) v.push_back(s.m_pView->m_pTitles[static_cast<size_t>(j)].m_pItem->iId);
        return v;
    }
};

TEST_F(ListScreenTest, GroupsInTheIniFile) {
    C_TestTitle t("TICK", 10);
    // 20 is the number of the default group. Loading it also writes the group and the choice to
    // the file, as the next checks show.
    EXPECT_EQ(t.iLoadUsingItem(), 20);  // no section: the defaults
    EXPECT_EQ(t.m_iShown, 4);
    const std::string s = sIni();
    EXPECT_NE(s.find("Default=4 0 1 2 3 "), std::string::npos) << s;
    EXPECT_NE(s.find("UsingItem=20"), std::string::npos) << s;

    struct Case {
        const char* pszSection;
        const char* pszValue;
        std::vector<int> vWant;
    };
    // The first number is a count. Too high a count takes what is there, and a lower one stops
    // early. Commas, semicolons and letters only separate, so "3,4;;5 x6" reads as 4, 5, 6. One id
    // out of range drops the whole group for the default. The table has 60 columns, yet section
    // OPT takes 57 and refuses 58 and OCS refuses 16, so those sections have limits of their own;
    // the section's case does not matter.
    for (const Case& c : std::vector<Case>{{"TICK", "5 1 2 ", {1, 2}},
                                           {"TICK", "2 1 2 3 ", {1, 2}},
                                           {"TICK", "3,4;;5 x6", {4, 5, 6}},
                                           {"TICK", "2 1 99 ", {0, 1, 2, 3}},  // outside the table
                                           {"OPT", "2 3 58 ", {0, 1, 2, 3}},
                                           {"opt", "2 3 57 ", {3, 57}},
                                           {"OCS", "1 16 ", {0, 1, 2, 3}},
                                           {"TICK", "1 123456789012 ", {0, 1, 2, 3}}}) {
        vWriteIni(std::string("[") + c.pszSection + "]\r\nItem3=" + c.pszValue + "\r\n");
        C_TestTitle title(c.pszSection, 60);
        int32_t a[32];
        const int n = title.iLoadGroup(a, 32, 3);
        EXPECT_EQ(std::vector<int>(a, a + n), c.vWant) << c.pszSection << " " << c.pszValue;
    }
    // Selecting and saving.
    vWriteIni("");
    C_TestTitle g("TICK", 10);
    const int32_t ids[] = {0, 2, 5};
    g.iSaveGroup(ids, 3, 7);
    EXPECT_NE(sIni().find("Item7=3 0 2 5 "), std::string::npos);
    EXPECT_TRUE(g.bSelectGroup(7));
    EXPECT_EQ(g.iColumnCount(), 3);
    EXPECT_EQ(g.pShownItem(2)->iId, 5);
    EXPECT_EQ(g.iCurrentGroup(), 7);
    // A refused group leaves the current one in place.
    EXPECT_FALSE(g.bSelectGroup(12));
    EXPECT_EQ(g.iCurrentGroup(), 7);
    // A new title object finds group 7 through the file, so selecting a group also stores the
    // choice.
    C_TestTitle again("TICK", 10);
    EXPECT_EQ(again.iLoadUsingItem(), 7);
    EXPECT_EQ(again.iGroupCount(21), 10);
    EXPECT_EQ(again.pItem(10), nullptr);
    EXPECT_EQ(sTitleGroupKey(9), "Item9");
    EXPECT_EQ(sTitleGroupKey(20), "Default");
}

TEST(ListNumberTextTest, Modes) {
    // Decimals are drawn with compact digits in place of a decimal point, so the expected texts
    // are put together from them.
    auto c = [](char d) { return std::string(1, N_GUI::cCompactDigit(d)); };
    struct Case {
        int32_t v;
        int d, iMode, iWidth;
        std::string sWant;
    };
    // Mode 0 is the plain number, mode 1 adds a sign and mode 2 a percent sign. Zero in mode 1 has
    // a '0' where the sign would stand. With two decimals 1234 needs five places as a percentage,
    // so width 4 leaves "12%". A trailing zero may go alone, since 1230 in three places still
    // reads as 12.3.
    for (const Case& k : std::vector<Case>{{1234, 2, 1, 10, "+12" + c('3') + c('4')},
                                           {-5, 2, 1, 10, "-0" + c('0') + c('5')},
                                           {0, 2, 1, 10, "00" + c('0') + c('0')},
                                           {1234, 2, 0, 10, "12" + c('3') + c('4')},
                                           {5, 2, 0, 10, "0" + c('0') + c('5')},
                                           {1234, 2, 2, 5, "12" + c('3') + c('4') + "%"},
                                           // Too wide: the decimals go together, never one of them.
                                           {1234, 2, 2, 4, "12%"},
                                           {1230, 2, 0, 3, "12" + c('3')},
                                           {1200, 2, 0, 2, "12"},
                                           {1234, 0, 1, 10, "+1234"},
                                           {-7, 0, 1, 10, "-7"},
                                           // A whole part without room is a mark, never its first digits.
                                           {123456, 0, 0, 4, "****"},
                                           {-12345, 2, 1, 2, "**"}})
        EXPECT_EQ(sQuoNumberText(k.v, k.d, k.iMode, k.iWidth), k.sWant) << k.v << " d" << k.d << " m" << k.iMode;
}

TEST_F(ListScreenTest, PagingAndWrap) {
    C_TestTitle t("TICK", 4);
    t.iLoadUsingItem();
    C_ListScreenRows d(25);
    auto s = pScreen(t, d);
    ASSERT_EQ(s->iRowsPerPage(), 10);
    struct Case {
        bool bWrap;
        std::vector<int> vKeys;
        int iFirst;
    };
    // 25 rows at 10 a page put the last page at row 20. Key 129 goes back a page and 130 forward,
    // and they pass the ends only when wrapping is on. Keys 390 and 392 move by one row and stop
    // at the ends even with wrapping, so 392 on the last page stays at 20.
    for (const Case& c : std::vector<Case>{{true, {129}, 20},
                                           {false, {129}, 0},
                                           {true, {130, 130}, 20},
                                           {true, {130, 130, 130}, 0},
                                           {false, {130, 130, 130}, 20},
                                           {true, {392, 392, 392}, 3},
                                           {true, {129, 392}, 20},
                                           {true, {390}, 0}}) {
        // Each case starts again from the first page; otherwise the keys of the case before would
        // decide where it begins.
        s->m_iFirstRow = 0;
        s->iLoadRows(0);
        s->m_bWrap = c.bWrap;
        for (int k : c.vKeys) s->iOnKey(k);
        EXPECT_EQ(s->m_iFirstRow, c.iFirst) << c.vKeys.size() << " keys, wrap " << c.bWrap;
    }
    // Rows 20-24 on the last page; the data source hears the range.
    s->m_iFirstRow = 0;
    s->iLoadRows(0);
    s->m_bWrap = true;
    s->iOnKey(129);
    EXPECT_EQ(d.m_iFirst, 20);
    EXPECT_EQ(d.m_iLast, 24);
    EXPECT_EQ(s->m_pView->m_iRows, 5);
    EXPECT_EQ(s->iPageCount(), 3);
    // Cursor down on the last row of the last page: row 0 of the first page.
    s->iOnKey(131);
    s->iOnKey(136);
    int r = -1;
    EXPECT_TRUE(s->bGetCursorRow(r));
    EXPECT_EQ(r, 0);
    // The step back up wraps too, from row 0 to row 24. Pages are counted from 1, so this is page
    // 3.
    s->iOnKey(134);
    EXPECT_TRUE(s->bGetCursorRow(r));
    EXPECT_EQ(r, 24);
    EXPECT_EQ(s->iCurrentPage(), 3);
    // A jump puts the cursor on the row within its page.
    s->vJumpToRow(13);
    // Row 13 lies on the page that starts at 10, so the page start moves to 10 and the cursor to
    // the fourth row.
    EXPECT_EQ(s->m_iFirstRow, 10);
    EXPECT_TRUE(s->bGetCursorRow(r));
    EXPECT_EQ(r, 13);
}

TEST_F(ListScreenTest, FixedFirstColumnStaysWhileTheOthersRotate) {
    C_TestTitle t("TICK", 10, true);
    const int32_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    t.iSaveGroup(ids, 10, 0);
    t.bSelectGroup(0);
    C_ListScreenRows d(5);
    // Columns of 5 half characters (40 px) 9 px apart: 4 fit in 200 px.
    auto s = std::make_unique<C_QuoScreen>(0, 0, 199, 210);
    s->m_pTitle = &t;
    s->m_pData = &d;
    s->vSetFontSize(16, 16);
    s->bCreateViews();
    EXPECT_EQ(vShownIds(*s), (std::vector<int>{0, 1, 2, 3}));
    s->iOnKey(391);
    EXPECT_EQ(vShownIds(*s), (std::vector<int>{0, 2, 3, 4}));
    // Nine columns rotate behind the fixed one. One step was made above, so seven more bring
    // column 9 to the front of the moving part, with 1 and 2 following it. The ninth step closes
    // the circle.
    for (int i = 0; i < 7; ++i) s->iOnKey(391);
    EXPECT_EQ(vShownIds(*s), (std::vector<int>{0, 9, 1, 2}));
    s->iOnKey(391);
    EXPECT_EQ(vShownIds(*s), (std::vector<int>{0, 1, 2, 3}));
    s->iOnKey(389);
    EXPECT_EQ(vShownIds(*s), (std::vector<int>{0, 9, 1, 2}));
    // Ctrl+Right past the last column selects column 1, never the fixed one.
    C_QuoView& v = *s->m_pView;
    // Position 3 is the last of the four shown columns, so the next step wraps to 1 and the step
    // back from there wraps to 3.
    v.m_iSelColumn = 3;
    v.iOnKey(647);
    EXPECT_EQ(v.m_iSelColumn, 1);
    v.iOnKey(645);
    EXPECT_EQ(v.m_iSelColumn, 3);
    // Space asks the data source for the selected column's id.
    s->iOnKey(32);
    ASSERT_EQ(d.m_vRequests.size(), 1u);
}

TEST_F(ListScreenTest, ChangeHighlightAndPolledChanges) {
    C_TestTitle t("TICK", 4);
    t.iLoadUsingItem();
    C_ListScreenRows d(5);
    auto s = pScreen(t, d);
    s->vDraw();
    C_DisplayBlock* c = s->m_pView->pCell(1, 2);
    ASSERT_NE(c, nullptr);
    g_tConfig.bBlink = true;
    d.m_vRows[1].m_iChanged = 2;
    // Key 0 stands for a pass without a key. It collects changes from the rows: the changed cell
    // starts at flash 3 and the call returns 1.
    EXPECT_EQ(s->iOnKey(0), 1);
    EXPECT_EQ(c->m_iFlash, 3);
    EXPECT_EQ(d.m_vRows[1].m_iChanged, -1);  // marks reset after the row
    // Each 1980 ms on the manual clock takes one step off the flash, from 3 down to 0.
    for (int k = 2; k >= 0; --k) {
        m_pHost->m_clock.m_dwTick += 1980;
        s->iOnKey(0);
        EXPECT_EQ(c->m_iFlash, k);
    }
    // With blinking off, the same change mark leaves the flash at 0.
    g_tConfig.bBlink = false;
    d.m_vRows[1].m_iChanged = 2;
    s->iOnKey(0);
    EXPECT_EQ(c->m_iFlash, 0);
    g_tConfig.bBlink = true;
    // A change reported by the data source as a whole, not by a row, gives the result 2.
    d.m_iChanged = 1;
    EXPECT_EQ(s->iOnKey(0), 2);
}

std::vector<std::string> g_vCellTold;
// The sink is a plain function pointer and cannot carry a test object, so it collects into a
// global. Only shortened texts are kept, as given and as drawn, with '>' between them.
void vCellInkCollect(int, const C_InkCheck::T_Finding& f) {
    if (f.sKind == "shortened") g_vCellTold.push_back(f.sOther + ">" + f.sText);
}

// A cell narrower than its text draws no figure that reads as another value,
// and tells the drawn-text check what it was given.
TEST_F(ListScreenTest, ACellTooNarrowForItsValueDrawsAMarkOrAWholeText) {
    struct Case {
        int iType, iWidth, iIndex;
        std::string sTime, sTold;
    };
    // Row 12345 and column 0 give the value 123450, six places wide, so width 4 shows a mark. In
    // the warrant name the four characters take 8 places and "10" two more; a plain cut at 9 would
    // leave a 1 and so name another warrant, which is why the number goes whole.
    const Case cases[] = {
        {2, 4, 12345, "", "123450>****"},       // a count: a mark, never "1234"
        {2, 6, 12345, "", ""},                  // it fits
        {0, 9, 0, "益綠台購10", "益綠台購10>益綠台購"},  // a number ending a name goes whole
        {0, 5, 0, "台積電", "台積電>台積"},              // a text cut on a whole character
    };
    C_InkCheck::vSetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iType * 100 + c.iWidth);
        // A new check for each case, so no finding is carried over from the one before.
        m_pScreen->m_pInk = std::make_unique<C_InkCheck>(0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        m_pScreen->m_pInk->vSetSink(&vCellInkCollect);
        g_vCellTold.clear();
        T_TitleItem item;
        item.iType = c.iType;
        item.iWidth = c.iWidth;
        C_TitleBlock title;
        title.m_pItem = &item;
        C_Row row;
        row.m_iIndex = c.iIndex;
        row.m_sTime = c.sTime;
        C_QuoViewStock rowBlock;
        rowBlock.m_pRow = &row;
        // A cell finds its column and its row through pointers: the title block leads to the item,
        // the row block to the data. These are locals of the same pass, so they last until the
        // drawing is checked.
        C_DisplayBlock cell;
        cell.m_pTitle = &title;
        cell.m_pRow = &rowBlock;
        // The rectangle holds twelve half-width characters of 8 px, more than any item width here,
        // so it is the column's width that cuts the text.
        cell.vSetRect(0, 0, 8 * 12 - 1, 15);
        cell.vDraw();
        m_pScreen->m_pInk->vCheck(1000, true);
        EXPECT_EQ(g_vCellTold, c.sTold.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sTold});
    }
    m_pScreen->m_pInk.reset();
    C_InkCheck::vSetEnabled(false);
}

TEST_F(ListScreenTest, TimeSeparators) {
    C_TestTitle t("TICK", 4);
    t.iLoadUsingItem();
    C_ListScreenRows d(3);
    d.m_vRows[0].m_sTime = "09:01:05";
    d.m_vRows[1].m_sTime = "09:01:30";
    d.m_vRows[2].m_sTime = "09:02:00";
    auto s = pScreen(t, d);
    s->m_bTimeLines = true;
    vClear(3);
    s->vDraw();
    // The separator lies one pixel above a row. Rows 0 and 1 share minute 09:01 and have colour 0
    // between them; row 2 starts 09:02 and gets colour 7. The background is colour 3, so a line
    // that was not drawn fails both checks.
    const int y1 = s->m_pView->m_pRows[1].iTop() - 1, y2 = s->m_pView->m_pRows[2].iTop() - 1;
    EXPECT_EQ(dwAt(400, y1), dwPal(0));
    EXPECT_EQ(dwAt(400, y2), dwPal(7));
    // The result is in seconds with the odd seconds dropped, here 32460. A text without colons
    // gives 0.
    EXPECT_EQ(iMinuteOfTimeText("09:01:59"), 9 * 3600 + 60);
    EXPECT_EQ(iMinuteOfTimeText("0901"), 0);
}

TEST_F(ListScreenTest, SplitScreenWithFixedColumnAndCaption) {
    C_TestTitle t("TICK", 6, true);
    t.iLoadUsingItem();
    C_ListScreenRows d(15);
    d.m_sCaption = "成交";
    auto s = pScreen(t, d, true);
    vClear(3);
    s->vDraw();
    ASSERT_TRUE(s->m_pView2);
    // A page now spans both panes, so the 15 rows fill the left one and put five in the right one.
    EXPECT_EQ(s->iRowsPerPage(), 20);
    EXPECT_EQ(s->m_pView->m_iRows, 10);
    EXPECT_EQ(s->m_pView2->m_iRows, 5);
    // Both panes share the columns and split the rows.
    EXPECT_EQ(s->m_pView2->m_pRows[0].m_pRow, d.pRow(10));
    EXPECT_EQ(vShownIds(*s).front(), 0);
    // The bar between the panes, the caption box with its text, a cell.
    EXPECT_EQ(dwAt(399, 100), dwPal(6));
    EXPECT_EQ(dwAt(400, 100), dwPal(6));
    EXPECT_EQ(dwAt(2, 2), dwPal(6));
    const int yRow = s->m_pView->m_pRows[0].iTop();
    // Some text in colour 15 must stand in the first row of the left pane.
    EXPECT_NE(iCount(0, yRow, 399, yRow + 15, 15), 0);
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "list_screen_split.png"));
    // Moving right passes the cursor to the right pane.
    s->iOnKey(135);
    // Moving right keeps the height: from row 0 on the left to row 10, the first on the right.
    // Moving up from there goes to the foot of the left pane, row 9.
    EXPECT_EQ(s->m_iActivePane, 1);
    int r = -1;
    EXPECT_TRUE(s->bGetCursorRow(r));
    EXPECT_EQ(r, 10);
    s->iOnKey(134);
    EXPECT_EQ(s->m_iActivePane, 0);
    EXPECT_TRUE(s->bGetCursorRow(r));
    EXPECT_EQ(r, 9);
    // A click in the right pane's third row.
    s->vClickAt(500, s->m_pView2->m_pRows[2].iTop() + 4);
    EXPECT_EQ(s->m_iActivePane, 1);
    EXPECT_TRUE(s->bGetCursorRow(r));
    // The third row on the right is row 10 + 2.
    EXPECT_EQ(r, 12);
}

TEST_F(ListScreenTest, SplitAndCursorSwitchesRemakeOrReachBothViews) {
    C_TestTitle t("TICK", 6, true);
    t.iLoadUsingItem();
    C_ListScreenRows d(15);
    auto s = pScreen(t, d);
    ASSERT_FALSE(s->m_pView2);
    s->vSetSplit(true);   // with rows: two panes at once, the rows split between them
    ASSERT_TRUE(s->m_pView2);
    EXPECT_EQ(s->m_pView->m_iRows, 10);
    EXPECT_EQ(s->m_pView2->m_iRows, 5);
    s->vShowCursor(false);
    EXPECT_FALSE(s->m_bCursorOn);
    EXPECT_FALSE(s->m_pView->m_bCursorOn);
    EXPECT_FALSE(s->m_pView2->m_bCursorOn);
    // Views made again keep the screen's choice.
    s->vSetSplit(false);
    EXPECT_FALSE(s->m_pView2);
    EXPECT_FALSE(s->m_pView->m_bCursorOn);
    // Without rows the flag waits for the views to be made.
    C_QuoScreen empty(0, 0, 799, 210);
    empty.vSetSplit(true);
    EXPECT_TRUE(empty.m_bSplit);
    EXPECT_FALSE(empty.m_pView);
    empty.vShowCursor(false);
    empty.m_pTitle = &t;
    empty.m_pData = &d;
    empty.vSetFontSize(16, 16);
    ASSERT_TRUE(empty.bCreateViews());
    ASSERT_TRUE(empty.m_pView2);
    EXPECT_FALSE(empty.m_pView2->m_bCursorOn);
}

TEST_F(ListScreenTest, TitleItemDialogEditsAndSavesGroups) {
    C_TestTitle t("TICK", 6);
    std::snprintf(t.m_vTable[1].sTitle, sizeof t.m_vTable[1].sTitle, "履約價");
    const int32_t ids[] = {0, 1};
    t.iSaveGroup(ids, 2, 0);
    ASSERT_TRUE(t.bSelectGroup(0));
    // Reading a missing group writes its default to the file, so the groups 0 to 9 and the default
    // group, 20, are read before the file is remembered. Otherwise those writes would look like
    // changes made by the dialog.
    for (int g = 0; g <= 10; ++g) t.iGroupCount(g == 10 ? 20 : g);  // missing groups get their defaults
    const std::string sBefore = sIni();
    // ESC without a change writes nothing.
    vScript({{27}});
    EXPECT_EQ(iRunTitleItemDialog(0, 0, 799, 599, 16, 16, 16, 16, t), 421);
    EXPECT_EQ(sIni(), sBefore);
    // Into the item list; insert C2, again C2 (refused), then the strike price twice.
    vScript({{9}, {9}, {135}, {135}, {13}, {133}, {13}, {133}, {133}, {13}, {27}});
    EXPECT_EQ(iRunTitleItemDialog(0, 0, 799, 599, 16, 16, 16, 16, t), 421);
    const std::string s = sIni();
    for (int g = 0; g <= 9; ++g) EXPECT_NE(s.find("Item" + std::to_string(g) + "="), std::string::npos) << g;
    int32_t a[32];
    int n = t.iLoadGroup(a, 32, 0);
    // From {0, 1}, C2 goes in before 0 and its repeat is refused. The strike price is already in
    // the group but may stand twice, so it goes in after C2.
    EXPECT_EQ(std::vector<int>(a, a + n), (std::vector<int>{2, 1, 0, 1})) << s;
    EXPECT_EQ(t.iCurrentGroup(), 0);  // ESC selects nothing
    // '3' edits group 2; Ctrl+U shows it.
    vScript({{'3'}, {597}});
    EXPECT_EQ(iRunTitleItemDialog(0, 0, 799, 599, 16, 16, 16, 16, t), 421);
    EXPECT_EQ(t.iCurrentGroup(), 2);
    // Ctrl+D shows the default group; Del in the default group does nothing.
    vScript({{'A'}, {9}, {142}, {580}});
    EXPECT_EQ(iRunTitleItemDialog(0, 0, 799, 599, 16, 16, 16, 16, t), 421);
    EXPECT_EQ(t.iCurrentGroup(), 20);
    // Still four columns, so Del took nothing out of the default group.
    EXPECT_EQ(t.iColumnCount(), 4);
    // A title without a current group builds nothing.
    C_TestTitle fresh("TICK", 6);
    EXPECT_EQ(iRunTitleItemDialog(0, 0, 799, 599, 16, 16, 16, 16, fresh), 0);
}

TEST(UserTitleBarTest, InsertDeleteAndLimits) {
    C_UserTitle bar;
    bar.m_vIds = {1, 2};
    bar.m_iCursor = 1;
    EXPECT_TRUE(bar.bInsert(5));
    EXPECT_EQ(bar.m_vIds, (std::vector<int32_t>{1, 5, 2}));
    // The new id goes in at the cursor, which then moves past it, so repeated inserts keep the
    // order in which they were made.
    EXPECT_EQ(bar.m_iCursor, 2);
    EXPECT_FALSE(bar.bInsert(5));
    EXPECT_TRUE(bar.bDeleteAtCursor());
    EXPECT_EQ(bar.m_vIds, (std::vector<int32_t>{1, 5}));
    bar.m_iCursor = 2;  // the empty box
    EXPECT_FALSE(bar.bDeleteAtCursor());
    // Inserts ids from 10 upwards until one is refused. Two ids were there already, so 29 more fit
    // and the bar stops at 31.
    for (int i = 10; bar.bInsert(i); ++i) {
    }
    EXPECT_EQ(bar.m_vIds.size(), 31u);
    bar.m_bFixed = true;
    bar.m_vIds.resize(30);
    EXPECT_FALSE(bar.bInsert(99));  // with the fixed one, 31 already
    // One id is far below the limit, so this refusal comes from the default group, which cannot be
    // edited.
    bar.m_bDefaultGroup = true;
    bar.m_vIds = {1};
    EXPECT_FALSE(bar.bInsert(3));
}

}  // namespace
