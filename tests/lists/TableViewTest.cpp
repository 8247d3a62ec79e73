// The paged table view over a recording source: its layout (columns, rows,
// spread gaps), the cursor keys with their wraps, the item limit, clicks,
// the cells redrawn by a cursor move, and the sizer's rectangles.
#include "support/GuiTestScreen.h"

#include "display/MessageBoxes.h"
#include "lists/TableView.h"

#include <string>
#include <vector>

namespace {

// Items of one size; every draw of an item is recorded as "c5" (cursor),
// "n5" (normal) or "i5" (inactive cursor).
class C_Source : public C_DateBlocks {
public:
    C_Source(int n, int w = 40, int h = 20) : m_iCount(n), m_iW(w), m_iH(h) {}
    int iGetCount() { return m_iCount; }
    void vDrawCursorItem(int i, int x, int y, int, int) { vLog("c", i, x, y); }
    void vDrawNormalItem(int i, int x, int y, int, int) { vLog("n", i, x, y); }
    void vDrawInactiveItem(int i, int x, int y, int, int) { vLog("i", i, x, y); }
    int iGetColumnWidth(int) { return m_iW; }
    int iGetRowHeight(int) { return m_iH; }
    void vLog(const char* psz, int i, int x, int y) {
        m_vDraws.push_back(psz + std::to_string(i));
        m_vPos.push_back({x, y});
    }
    int m_iCount, m_iW, m_iH;
    std::vector<std::string> m_vDraws;
    std::vector<std::pair<int, int>> m_vPos;
};

class C_Boxes : public I_BoxServices {
public:
    C_Boxes() { vSetBoxServices(this); }
    ~C_Boxes() override { vSetBoxServices(nullptr); }
    int iYesNoDialog(const std::string&, int, int, const std::string&, const std::string&) override { return 0; }
    int iHelpDialog(const std::string&) override { return 27; }
    void vBeepAndWait(uint32_t) override { ++m_iBeeps; }
    bool bIsLanClient() override { return false; }
    bool bConversionRunning() override { return false; }
    void vFatalTeardown() override {}
    int m_iBeeps = 0;
};

// Room for 3 columns of 40 and 5 rows of 20 with margins and gaps of 10.
constexpr int kTableRight = 160, kTableBottom = 160;

class TableViewTest : public guitest::C_GuiScreenTest {
protected:
    // The item under the cursor.
    static int iItem(const C_TableView& v) { return v.m_iBeginIdx + v.m_iCursor; }
    static C_TableView tActive(C_Source& s) {
        C_TableView v(0, 0, kTableRight, kTableBottom, &s);
        v.m_wFlags |= C_TableView::TV_ACTIVE;
        v.vDraw();
        return v;
    }
    C_Boxes m_boxes;
};

}  // namespace

TEST_F(TableViewTest, SevenItemsInRoomForThreeByFiveFillThreeRows) {
    C_Source s(7);
    C_TableView v = tActive(s);
    EXPECT_EQ(3, v.m_iColumns);
    EXPECT_EQ(3, v.m_iRows) << "3 + 3 + 1 items on the first page";
    EXPECT_EQ(10, v.m_iColumnGap) << "no spare width";
    EXPECT_EQ((std::vector<std::string>{"c0", "n1", "n2", "n3", "n4", "n5", "n6"}), s.m_vDraws);
    EXPECT_EQ((std::pair<int, int>{110, 40}), s.m_vPos[5]) << "item 5: row 1, column 2";
    // A later page fills the whole height, whatever is left to show.
    v.m_iBeginIdx = 6;
    v.m_wFlags |= C_TableView::TV_DIRTY;
    v.vDraw();
    EXPECT_EQ(5, v.m_iRows);
}

TEST_F(TableViewTest, SpareWidthAndHeightGoIntoTheGaps) {
    struct {
        int iRight, iBottom, iItems;
        uint16_t wFlags;
        int iColumns, iColumnGap, iRows, iRowGap;
    } cases[] = {
        {200, 160, 7, 0, 3, 30, 3, 10},                         // 40 px spare over 3 columns: +20
        {200, 160, 7, C_TableView::TV_NO_SPREAD, 3, 10, 3, 10},  // spreading turned off
        {120, 160, 7, 0, 2, 10, 4, 10},                          // two columns keep the gap
        {160, 80, 20, 0, 3, 10, 2, 13},                          // two full rows: spare 10 / 3
        {160, 178, 20, 0, 3, 10, 5, 14},                         // five full rows: 18 / 4
        {40, 160, 7, 0, 0, 10, 0, 10},                           // no room for a cell
    };
    for (const auto& c : cases) {
        C_Source s(c.iItems);
        C_TableView v(0, 0, c.iRight, c.iBottom, &s);
        v.m_wFlags |= c.wFlags;
        v.vDraw();
        EXPECT_EQ(c.iColumns, v.m_iColumns) << c.iRight << "x" << c.iBottom;
        EXPECT_EQ(c.iColumnGap, v.m_iColumnGap) << c.iRight << "x" << c.iBottom;
        EXPECT_EQ(c.iRows, v.m_iRows) << c.iRight << "x" << c.iBottom;
        EXPECT_EQ(c.iRowGap, v.m_iRowGap) << c.iRight << "x" << c.iBottom;
    }
}

TEST_F(TableViewTest, CursorKeysWrapAtTheEdges) {
    struct {
        int iStart;
        int iKey;
        int iItem;
    } cases[] = {
        {6, 135, 0},   // Right on the last item: the first
        {5, 136, 2},   // Down below the last row: the top of the column
        {0, 133, 6},   // Left on the first: the last
        {1, 134, 4},   // Up on the first row: the lowest item of the column
        {0, 134, 6},
        {2, 134, 5},
        {3, 134, 0},
        {4, 135, 5},   // within the page
        {2, 135, 3},   // from the end of one row to the next
        {5, 131, 6},   // End
        {5, 132, 0},   // Home
    };
    for (const auto& c : cases) {
        C_Source s(7);
        C_TableView v = tActive(s);
        v.vGotoItem(c.iStart);
        v.iOnKey(c.iKey);
        EXPECT_EQ(c.iItem, iItem(v)) << c.iStart << " key " << c.iKey;
    }
}

TEST_F(TableViewTest, TheLimitStopsTheCursorAtItsLastItem) {
    C_Source s(501);
    C_TableView v = tActive(s);
    v.m_iLimit = 500;
    v.m_bLimit = true;
    v.iOnKey(131);
    EXPECT_EQ(499, iItem(v)) << "End: the last admitted item";
    EXPECT_EQ(12, v.m_iCursor / 3 * 3) << "in the page's last row";
    v.iOnKey(135);
    EXPECT_EQ(499, iItem(v));
    EXPECT_EQ(1, m_boxes.m_iBeeps) << "the limit message";
    EXPECT_EQ("自選股已超過500支上限,無法再加入", C_TableView::sLimitMessage(500));
    EXPECT_EQ("自選股已超過300支上限,無法再加入", C_TableView::sLimitMessage(300));
    // Page Down on the last page: with the limit the cursor goes to the
    // last admitted item; without it nothing happens.
    v.vGotoItem(490);
    v.iOnKey(130);
    EXPECT_EQ(499, iItem(v));
    v.m_bLimit = false;
    v.iOnKey(132);
    v.iOnKey(131);
    const int iLast = iItem(v);
    EXPECT_EQ(500, iLast);
    s.m_vDraws.clear();
    v.iOnKey(130);
    EXPECT_EQ(500, iItem(v));
    EXPECT_TRUE(s.m_vDraws.empty());
}

TEST_F(TableViewTest, PageKeysAndALaterPage) {
    C_Source s(20);
    C_TableView v = tActive(s);
    ASSERT_EQ(15, v.m_iRows * v.m_iColumns);
    v.vGotoItem(4);
    v.iOnKey(130);
    EXPECT_EQ(15, v.m_iBeginIdx);
    EXPECT_EQ(19, iItem(v)) << "the cursor cell stays unless past the end";
    v.vGotoItem(17);
    v.iOnKey(130);
    EXPECT_EQ(17, iItem(v)) << "no page past the last";
    v.iOnKey(129);
    EXPECT_EQ(0, v.m_iBeginIdx);
    // Not active: keys do nothing.
    v.vSetActive(false);
    v.iOnKey(130);
    EXPECT_EQ(0, v.m_iBeginIdx);
}

TEST_F(TableViewTest, GotoOnTheShownPageRedrawsTwoCells) {
    C_Source s(20);
    C_TableView v = tActive(s);
    v.vGotoItem(4);
    s.m_vDraws.clear();
    v.vGotoItem(8);
    EXPECT_EQ((std::vector<std::string>{"n4", "c8"}), s.m_vDraws);
    // Off the page: its row becomes the first page row.
    s.m_vDraws.clear();
    v.vGotoItem(19);
    EXPECT_EQ(18, v.m_iBeginIdx);
    EXPECT_EQ(1, v.m_iCursor);
    EXPECT_EQ(2u, s.m_vDraws.size()) << "the whole view: items 18 and 19";
    v.vGotoItem(20);
    v.vGotoItem(-1);
    EXPECT_EQ(19, iItem(v));
}

TEST_F(TableViewTest, ClicksHitCellsOnly) {
    C_Source s(7);
    C_TableView v = tActive(s);
    struct {
        int x, y;
        bool bHit;
        int iItem;
    } cases[] = {
        {65, 45, true, 4}, {10, 10, true, 0}, {50, 10, true, 0},   // the cell's edges count
        {55, 45, false, 0}, {65, 35, false, 0},                    // between cells
        {65, 75, false, 0},                                        // row 2, column 1: no item
        {20, 75, true, 6},
        {500, 45, false, 0},                                       // outside
    };
    for (const auto& c : cases) {
        v.vGotoItem(0);
        v.vClickAt(c.x, c.y);
        EXPECT_EQ(c.bHit, v.m_bHit) << c.x << "," << c.y;
        if (c.bHit) {
            EXPECT_EQ(c.iItem, iItem(v)) << c.x << "," << c.y;
        }
    }
}

TEST_F(TableViewTest, NoColumnsAndNoItemsChangeNothing) {
    C_Source none(0);
    C_TableView e = tActive(none);
    e.iOnKey(135);
    e.vGotoLast();
    EXPECT_TRUE(none.m_vDraws.empty());
    C_Source s(7);
    C_TableView v(0, 0, 40, 160, &s);   // no room for one column
    v.m_wFlags |= C_TableView::TV_ACTIVE;
    v.vDraw();
    for (int k : {129, 130, 131, 132, 133, 134, 135, 136}) v.iOnKey(k);
    v.vGotoItem(5);
    v.vClickAt(20, 20);
    EXPECT_EQ(0, v.m_iBeginIdx);
    EXPECT_EQ(0, v.m_iCursor);
    EXPECT_TRUE(s.m_vDraws.empty());
}

TEST_F(TableViewTest, TheSizerCentresARectangleTheItemsFit) {
    C_Source s(7);
    struct {
        int iMaxWidth, iMaxHeight;
        int x1, y1, x2, y2;
    } cases[] = {
        {1000, 800, 470, 290, 530, 510},   // one column of seven rows fits
        {1000, 100, 395, 365, 605, 435},   // four columns of two rows
    };
    for (const auto& c : cases) {
        C_TableViewSizer z;
        z.m_iAreaWidth = 1000;
        z.m_iAreaHeight = 800;
        z.m_iMaxWidth = c.iMaxWidth;
        z.m_iMaxHeight = c.iMaxHeight;
        z.m_pSource = &s;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(z.bGetRect(x1, y1, x2, y2));
        EXPECT_EQ(c.x1, x1);
        EXPECT_EQ(c.y1, y1);
        EXPECT_EQ(c.x2, x2);
        EXPECT_EQ(c.y2, y2);
    }
    C_TableViewSizer z;
    int a = 1, b = 1, c = 1, d = 1;
    EXPECT_FALSE(z.bGetRect(a, b, c, d));
    EXPECT_EQ(0, a + b + c + d);
}
