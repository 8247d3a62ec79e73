// The grid engine live: refresh ticks with a manual clock, the three
// highlight phases (drawn filled and frame only), keys, mouse and wheel
// with their notifications, and the options, attributes and saved settings.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "display/SurfacePng.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "gui/GridCursorControl.h"
#include "gui/GridSavedColumns.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace N_GUI::N_Controls;

namespace {

// The row carries its own index because an item is handed the row pointer and has to tell from it
// which row it is counting.
struct T_Row {
    int32_t iIndex = 0;
    std::string sText;
};

// A column that reports a change once per pending mark and counts its calls.
class C_CountingItem : public C_GridView::I_Item {
public:
    explicit C_CountingItem(std::string s) : I_Item(std::move(s)) {}
    // Erasing takes the mark away, so a change is reported once, to whoever asks first, whether
    // that is a tick or a full draw. The question is counted even if the answer is no.
    bool bIsChanged(void* pRow, int32_t) override {
        const int32_t i = static_cast<T_Row*>(pRow)->iIndex;
        ++m_mAsked[i];
        return m_sPending.erase(i) > 0;
    }
    void vDrawCell(void* pRow, T_GridCell* pCell, bool bSelected, T_GridViewState* pState, T_RowColours* pColours,
                   int32_t iStyle, bool bFlashing) override {
        // The paint is counted and then passed on to the base class, so the pixels are the same as
        // those of an ordinary item.
        ++m_mDrawn[static_cast<T_Row*>(pRow)->iIndex];
        I_Item::vDrawCell(pRow, pCell, bSelected, pState, pColours, iStyle, bFlashing);
    }
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        p->strData = static_cast<T_Row*>(pRow)->sText;
        p->iTextColor = 15;
        p->iBackColor = 0;
        p->iBackColorKind = 0;
    }
    // The keys are row indexes of the source, not positions on the screen; the two agree while the
    // page begins at row 0.
    std::set<int32_t> m_sPending;
    std::map<int32_t, int> m_mAsked, m_mDrawn;
};

class C_RowSource : public C_GridView::I_Data {
public:
    // Row i shows "R" and its number in every column, so a text read from the screen names its
    // row.
    C_RowSource(int32_t n, std::vector<std::string> vNames) {
        for (int32_t i = 0; i < n; ++i) m_vRows.push_back(T_Row{i, "R" + std::to_string(i)});
        for (auto& s : vNames) m_vItems.push_back(new C_CountingItem(s));
    }
    void* pGetRow(int32_t i) override {
        return i >= 0 && i < static_cast<int32_t>(m_vRows.size()) ? &m_vRows[static_cast<size_t>(i)] : nullptr;
    }
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    // Like a pending change, a dirty mark is used up by the first question about it.
    bool bIsRowDirty(int32_t i) override { return m_sDirty.erase(i) > 0; }
    bool bOnRowShown(void*) override {
        ++m_iShown;
        return true;
    }
    // Counted so that the key test can tell which keys brought a new page of rows.
    void vOnRowsShown() override { ++m_iShownEnds; }
    void vOnTimer() override { ++m_iTimer; }
    C_CountingItem& item(size_t i) { return *static_cast<C_CountingItem*>(m_vItems[i]); }
    std::vector<T_Row> m_vRows;
    std::set<int32_t> m_sDirty;
    int m_iShown = 0, m_iShownEnds = 0, m_iTimer = 0;
};

// Header and binding are the same name, and style 0 puts the text at the cell's left edge, where
// the tests read it.
T_GridColumn tColumn(const std::string& s, int w) {
    T_GridColumn c;
    c.vSet(s, s, w, 0);
    return c;
}

// One notification as the handlers saw it: iCode is the number the handler was registered under,
// iValue the iX of its event. The comparison lets whole lists be checked at once, order included.
struct T_Notice {
    int32_t iCode;
    int32_t iValue;
    bool operator==(const T_Notice& o) const { return iCode == o.iCode && iValue == o.iValue; }
};

class GridInputTest : public guitest::C_GuiScreenTest {
protected:
    // Header 16 + 2, rows of 17 from y 18: 10 rows per block in 200 pixels.
    void vSetUp(C_GridViewEntity& g, C_RowSource& src, int iBlocks = 1) {
        g.vSetDataSource(&src);
        g.m_tState.vSetFontSize(16);
        g.m_tState.iBlockCount = iBlocks;
        auto* v = g.pGetColumns();
        v->push_back(tColumn("A", 6));
        // A source made with only "A" has no item for this column, so such a grid shows one cell
        // per row.
        v->push_back(tColumn("B", 6));
        g.vSetRect(0, 0, 200 * iBlocks, 200);
        // The handlers capture nothing, as a plain callback requires. The fixture travels as the
        // user pointer, and each lambda adds the code it was registered under.
        g.vSetNotifyHandler(0, this, [](void* p, N_GUI::T_GuiEvent* e) { vRecord(p, 0, e); });
        g.vSetNotifyHandler(1, this, [](void* p, N_GUI::T_GuiEvent* e) { vRecord(p, 1, e); });
        g.vSetNotifyHandler(2, this, [](void* p, N_GUI::T_GuiEvent* e) { vRecord(p, 2, e); });
        // The first draw makes the blocks and cells that cell() reaches into. Its paints and
        // questions are wiped afterwards, so the tests count from a grid that already stands.
        g.vDraw();
        for (size_t i = 0; i < src.m_vItems.size(); ++i) {
            src.item(i).m_mDrawn.clear();
            src.item(i).m_mAsked.clear();
        }
    }
    static void vRecord(void* p, int32_t iCode, N_GUI::T_GuiEvent* e) {
        // The pointer is the fixture passed to vSetNotifyHandler. The event's iX carries the row
        // or column the notification is about.
        static_cast<GridInputTest*>(p)->m_vNotices.push_back(T_Notice{iCode, e->iX});
    }
    // The clock is set before the refresh because the age of a highlight is measured by it. No
    // time passes on its own, so a test decides every interval.
    void vTick(C_GridViewEntity& g, uint32_t dwNow) {
        m_pHost->m_clock.m_dwTick = dwNow;
        g.vRefresh();
    }
    static void vKey(C_GridViewEntity& g, int32_t iCode) {
        N_GUI::T_GuiEvent e;
        e.iCode = iCode;
        g.vOnKey(&e);
    }
    // p is a position on the page, counted through the blocks: with 10 rows per block, position 12
    // is row 2 of block 1. There must have been a draw, and the reference should not be kept
    // across a new layout, which rebuilds the cells.
    static T_GridCell& cell(C_GridViewEntity& g, int p, int c = 0) {
        const int rpb = g.m_tCursor.iRowsPerBlock();
        return g.m_tCursor.vBlocks[static_cast<size_t>(p / rpb)].vRows[static_cast<size_t>(p % rpb)]
            .vCells[static_cast<size_t>(c)];
    }
    std::vector<T_Notice> m_vNotices;
};

// A phase lasts at least 500 milliseconds but can end only on a tick. With ticks every 64 the
// first one late enough is 512, so the steps come at 512, 1024 and 1536.
TEST_F(GridInputTest, OneChangeFadesThroughThreePhasesWithOnePaintEach) {
    C_RowSource src(30, {"A", "B"});
    C_GridViewEntity g;
    vSetUp(g, src);
    ASSERT_EQ(g.iVisibleRows(), 10);
    C_CountingItem& a = src.item(0);
    a.m_sPending.insert(2);
    std::vector<std::pair<uint32_t, int>> vPhases;   // tick, phase after it
    for (uint32_t t = 0; t <= 2048; t += 64) {
        vTick(g, 1000 + t);
        // An entry is made only when the phase differs from the last one noted, so the list holds
        // the changes and not all 33 ticks.
        if (vPhases.empty() || vPhases.back().second != cell(g, 2).iPhase) vPhases.emplace_back(t, cell(g, 2).iPhase);
    }
    const std::vector<std::pair<uint32_t, int>> vExpected = {{0, 3}, {512, 2}, {1024, 1}, {1536, 0}};
    EXPECT_EQ(vPhases, vExpected);
    for (size_t i = 1; i < vPhases.size(); ++i) {
        // 564 is the 500 of a phase plus one tick, the latest a step can come.
        const uint32_t d = vPhases[i].first - vPhases[i - 1].first;
        EXPECT_GE(d, 500u);
        EXPECT_LE(d, 564u);
    }
    // Painted at the change and at each phase step; nothing else repainted.
    EXPECT_EQ(a.m_mDrawn, (std::map<int32_t, int>{{2, 4}}));
    EXPECT_TRUE(src.item(1).m_mDrawn.empty());
    // Every visible cell was asked at every tick.
    EXPECT_EQ(a.m_mAsked[2], 33);
    EXPECT_EQ(a.m_mAsked[9], 33);
    // Row 10 is the first one below the visible ten. count() is used because reading with [] would
    // itself add an entry for the row.
    EXPECT_EQ(a.m_mAsked.count(10), 0u);
}

TEST_F(GridInputTest, ChangesStartAgainAtThreeAndTheTickCountMayWrap) {
    C_RowSource src(30, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    // The counter passes zero 256 milliseconds after t0, so t0 + 448 is the small number 192. Only
    // an unsigned difference still gives an age of 448 there; comparing the two times directly
    // would go wrong.
    const uint32_t t0 = 0xFFFFFF00u;   // the window crosses the wrap
    src.item(0).m_sPending.insert(1);
    vTick(g, t0);
    vTick(g, t0 + 448);
    EXPECT_EQ(cell(g, 1).iPhase, 3);
    vTick(g, t0 + 512);
    EXPECT_EQ(cell(g, 1).iPhase, 2);
    // The second change puts the phase back to 3 and starts its time anew at 576. At 1024 that is
    // 448 ago and still phase 3, at 1088 it is 512 ago and phase 2.
    src.item(0).m_sPending.insert(1);
    vTick(g, t0 + 576);
    EXPECT_EQ(cell(g, 1).iPhase, 3);
    vTick(g, t0 + 1024);
    EXPECT_EQ(cell(g, 1).iPhase, 3);
    vTick(g, t0 + 1088);
    EXPECT_EQ(cell(g, 1).iPhase, 2);
}

TEST_F(GridInputTest, WithoutFlashOnlyTheChangedCellIsPainted) {
    C_RowSource src(30, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    // With the highlight off there are no phases to step through, so 32 ticks cost one paint, for
    // the change itself.
    g.vSetOption("關閉更新反白");
    src.item(0).m_sPending.insert(4);
    for (uint32_t t = 0; t < 2000; t += 64) vTick(g, t);
    EXPECT_EQ(src.item(0).m_mDrawn, (std::map<int32_t, int>{{4, 1}}));
    EXPECT_EQ(cell(g, 4).iPhase, 0);
}

TEST_F(GridInputTest, DirtyRowIsRepaintedWholeAndAGridWithoutChangesPaintsNothing) {
    C_RowSource src(30, {"A", "B"});
    C_GridViewEntity g;
    vSetUp(g, src);
    vTick(g, 0);
    // The first draw already showed everything, so a tick without pending changes must not paint a
    // cell.
    EXPECT_TRUE(src.item(0).m_mDrawn.empty());
    // Neither column reports a change in row 3. The dirty mark alone has both cells painted, once
    // each.
    src.m_sDirty.insert(3);
    vTick(g, 64);
    EXPECT_EQ(src.item(0).m_mDrawn, (std::map<int32_t, int>{{3, 1}}));
    EXPECT_EQ(src.item(1).m_mDrawn, (std::map<int32_t, int>{{3, 1}}));
    // A change in a dirty row is still highlighted.
    src.item(0).m_sPending.insert(5);
    // Repainting the dirty row must not swallow the change pending in the same row, or the new
    // value would appear without its highlight.
    src.m_sDirty.insert(5);
    vTick(g, 128);
    EXPECT_EQ(cell(g, 5).iPhase, 3);
}

TEST_F(GridInputTest, FullDrawConsumesPendingChanges) {
    C_RowSource src(30, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    // Every visible row gets a mark. The full draw shows the new values and uses the marks up; if
    // it left them, the next tick would light up the whole page.
    for (int i = 0; i < 10; ++i) src.item(0).m_sPending.insert(i);
    g.vDraw();
    vTick(g, 0);
    for (int p = 0; p < 10; ++p) EXPECT_EQ(cell(g, p).iPhase, 0) << p;
}

// An owner that asks for a layout and paints nothing after it (a quote block
// that reads its columns back for its filters after the column dialog's
// repaint) left every later tick doing nothing: values that came after it
// were never shown until some other whole paint.
TEST_F(GridInputTest, ALayoutAskedForWithoutAPaintIsDoneByTheNextTick) {
    struct Case {
        const char* pszOwner;
        // Plain function pointers suffice, because the lambdas take the grid and the source as
        // arguments and capture nothing.
        void (*fn)(C_GridViewEntity&, C_RowSource&);
        size_t uColumns;
    };
    // Reading the list is enough to ask for a layout, since pGetColumns hands out something the
    // caller may change. Only the case that adds "C" ends with three cells per row.
    const Case kCases[] = {
        {"reads the column list", [](C_GridViewEntity& g, C_RowSource&) { (void)g.pGetColumns()->size(); }, 2},
        {"adds a column", [](C_GridViewEntity& g, C_RowSource&) { g.pGetColumns()->push_back(tColumn("C", 6)); }, 3},
        {"sets the source again", [](C_GridViewEntity& g, C_RowSource& s) { g.vSetDataSource(&s); }, 2},
        {"sets an attribute", [](C_GridViewEntity& g, C_RowSource&) { g.vSetAttribute("凍結欄位數", 0); }, 2},
    };
    for (const Case& c : kCases) {
        C_RowSource src(30, {"A", "B", "C"});
        C_GridViewEntity g;
        vSetUp(g, src);
        c.fn(g, src);
        // The precondition of each case: the owner's action left a layout waiting and nothing has
        // painted since.
        ASSERT_EQ(g.bNeedLayout, 1) << c.pszOwner;
        // A value that comes after: the next tick shows it.
        src.m_vRows[2].sText = "697";
        src.item(0).m_sPending.insert(2);
        vTick(g, 0);
        EXPECT_EQ(g.bNeedLayout, 0) << c.pszOwner;
        // At least one paint is asked for, not exactly one, because the tick draws the whole grid
        // here and not a single cell.
        EXPECT_GE(src.item(0).m_mDrawn[2], 1) << c.pszOwner;
        EXPECT_TRUE(src.item(0).m_sPending.empty()) << c.pszOwner;
        EXPECT_EQ(g.m_tCursor.vBlocks[0].vRows[2].vCells.size(), c.uColumns) << c.pszOwner;
        // The ticks after it go on as before: a later change is highlighted.
        src.item(0).m_sPending.insert(3);
        vTick(g, 64);
        EXPECT_EQ(cell(g, 3).iPhase, 3) << c.pszOwner;
    }
}

// The phase belongs to the row that was shown, not to the place on the screen. After the page
// down, position 2 shows row 12, which has not changed.
TEST_F(GridInputTest, ScrollingAHighlightedRowAwayDropsItsHighlight) {
    C_RowSource src(30, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    src.item(0).m_sPending.insert(2);
    vTick(g, 0);
    ASSERT_EQ(cell(g, 2).iPhase, 3);
    vKey(g, 130);   // PGDN
    EXPECT_EQ(g.m_tState.iPageBegin, 10);
    EXPECT_EQ(cell(g, 2).iPhase, 0);
    src.item(0).m_mDrawn.clear();
    // With the phase dropped there is no step left to paint; a highlight still running would count
    // a paint here sooner or later.
    vTick(g, 64);
    EXPECT_TRUE(src.item(0).m_mDrawn.empty());
}

TEST_F(GridInputTest, HighlightPhasesFilledAndFrameOnly) {
    C_RowSource src(30, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    struct Look {
        // iFill8 counts colour 8 inside the cell without its border, iFrame7 counts colour 7 along
        // the cell's bottom line.
        int iFill8, iFrame7;
    };
    std::map<std::pair<bool, int>, Look> looks;
    for (bool bFrameOnly : {false, true}) {
        g.vSetOption(bFrameOnly ? "更新時反白欄位框" : "更新時反白整個欄位");
        // The option asks for a new layout, so the grid is drawn before cells are taken from it.
        g.vDraw();
        for (int phase = 3; phase >= 1; --phase) {
            // Rows 1, 3 and 5 hold phases 3, 2 and 1 side by side.
            T_GridCell& c = cell(g, 7 - 2 * phase);
            // The phase is written into the cell and the cell drawn directly, so no clock is
            // involved. 7 - 2 * phase gives rows 1, 3 and 5, clear of the cursor's row 0.
            c.iPhase = phase;
            g.vDrawCell(c, c.pRow, 7 - 2 * phase, g.m_tCursor.vBlocks[0].vRows[static_cast<size_t>(7 - 2 * phase)], false);
            const T_GridRect& r = c.tRect;
            Look l{iCount(r.x + 1, r.y + 1, r.iRight() - 1, r.iBottom() - 1, 8),
                   iCount(r.x, r.iBottom(), r.iRight(), r.iBottom(), 7)};
            looks[{bFrameOnly, phase}] = l;
            // The text is still drawn over the highlight.
            EXPECT_EQ(sReadText(r.x, r.y, 6, 16, 15), "R" + std::to_string(7 - 2 * phase));
        }
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, bFrameOnly ? N_TestSupport::sTestOutputFolder() + "grid_flash_frame.png"
                                                             : N_TestSupport::sTestOutputFolder() + "grid_flash_filled.png"));
    }
    // A solid bottom line has as many pixels as the cell is wide; any pattern has fewer but more
    // than none.
    const int w = cell(g, 1).tRect.w;
    auto L = [&](bool b, int phase) { return looks[std::make_pair(b, phase)]; };
    // Filled: solid, then ever thinner patterns; frame only: no fill colour.
    EXPECT_GT(L(false, 3).iFill8, L(false, 2).iFill8);
    EXPECT_GT(L(false, 2).iFill8, 0);
    EXPECT_GT(L(false, 1).iFill8, 0);
    for (int phase = 1; phase <= 3; ++phase) EXPECT_EQ(L(true, phase).iFill8, 0) << phase;
    // The frame's bottom line: solid in phase 3, dash-dot and dotted after.
    for (bool b : {false, true}) {
        EXPECT_EQ(L(b, 3).iFrame7, w);
        EXPECT_LT(L(b, 2).iFrame7, w);
        EXPECT_GT(L(b, 2).iFrame7, 0);
        EXPECT_LT(L(b, 1).iFrame7, w);
        EXPECT_GT(L(b, 1).iFrame7, 0);
    }
}

// A notification carries the row of the source, page start plus cursor: "page down" ends at 20 + 0
// and "last page" at 40 + 4 = 44, the last of 45 rows. Going right moves one block, 10 rows. Up on
// the first row still notifies, while left on the first block and right on the last do not.
TEST_F(GridInputTest, KeysMoveTheCursorAndNotify) {
    struct Case {
        const char* pszWhat;
        std::vector<int32_t> vKeys;
        // iCursor counts from the page start, which is why "scroll down" leaves it at 0 while the
        // row it names goes from 0 to 1.
        int32_t iCursor, iPageBegin;
        std::vector<T_Notice> vNotices;
        // Expected to be 1 exactly where the page start moved; a cursor moving within the page
        // shows no new rows.
        int iShownEnds;
    };
    // Two blocks of 10 rows: 20 visible, 45 rows.
    const Case cases[] = {
        {"down twice", {136, 136}, 2, 0, {{2, 1}, {2, 2}}, 0},
        {"up at top", {134}, 0, 0, {{2, 0}}, 0},
        {"page down", {130}, 0, 20, {{2, 20}}, 1},
        {"scroll down", {392}, 0, 1, {{2, 1}}, 1},
        {"end of page", {131}, 19, 0, {{2, 19}}, 0},
        {"last page", {643}, 4, 40, {{2, 44}}, 1},
        {"right then left", {135, 133}, 0, 0, {{2, 10}, {2, 0}}, 0},
        {"left on the first block", {133}, 0, 0, {}, 0},
        {"right on the last block", {135, 135}, 10, 0, {{2, 10}}, 0},
        {"space", {32}, 0, 0, {{0, 0}}, 0},
    };
    for (const Case& c : cases) {
        C_RowSource src(45, {"A", "B"});
        C_GridViewEntity g;
        vSetUp(g, src, 2);
        // The list belongs to the fixture and is shared by all cases, so it is emptied before the
        // keys of each.
        m_vNotices.clear();
        for (int32_t k : c.vKeys) vKey(g, k);
        EXPECT_EQ(g.m_tState.iCursor, c.iCursor) << c.pszWhat;
        EXPECT_EQ(g.m_tState.iPageBegin, c.iPageBegin) << c.pszWhat;
        EXPECT_EQ(m_vNotices, c.vNotices) << c.pszWhat;
        EXPECT_EQ(src.m_iShownEnds, c.iShownEnds) << c.pszWhat;
    }
}

TEST_F(GridInputTest, ColumnKeysAndSpaceWithoutHeaderCells) {
    C_RowSource src(5, {"A", "B"});
    C_GridViewEntity g;
    vSetUp(g, src);
    ASSERT_EQ(g.iHeaderCellCount(), 2);
    vKey(g, 647);   // C_RIGHT
    EXPECT_EQ(g.m_tState.iColumnCursor, 1);
    // The chosen column is at hand while the owner handles notification 0.
    static std::string s_sChosen;
    // This replaces the recorder for code 0. The grid is its user pointer, and the name goes to a
    // static string because the callback cannot capture a local one.
    g.vSetNotifyHandler(0, &g, [](void* p, N_GUI::T_GuiEvent*) {
        s_sChosen = static_cast<C_GridViewEntity*>(p)->m_pNotifiedColumn->HeaderText;
    });
    vKey(g, 32);
    EXPECT_EQ(s_sChosen, "B");
    // The pointer is set just for the time of the notification and null again once the handler has
    // returned, so an owner has to read it inside the handler.
    EXPECT_EQ(g.m_pNotifiedColumn, nullptr);
    // No header cells: SPACE sends nothing.
    g.pGetColumns()->clear();
    // The header cells go with the next layout, so the draw is needed before the key is tried.
    g.vDraw();
    m_vNotices.clear();
    g.vSetNotifyHandler(0, this, [](void* p, N_GUI::T_GuiEvent* e) { vRecord(p, 0, e); });
    vKey(g, 32);
    EXPECT_TRUE(m_vNotices.empty());
    // Other event kinds and handled keys are ignored.
    N_GUI::T_GuiEvent e;
    // Key 136 would move the cursor down to row 1, as the source has five rows. A cursor still at
    // 0 thus shows that both events were ignored, the handled one and the one of mouse kind.
    e.iCode = 136;
    e.bHandled = 1;
    g.vOnKey(&e);
    e.bHandled = 0;
    e.iKind = N_GUI::GUI_EVENT_MOUSE;
    g.vOnKey(&e);
    EXPECT_EQ(g.m_tState.iCursor, 0);
}

// Strip 8 lies below the five rows. With the cursor shown, a click there goes to the last row, 4.
// With the cursor hidden it keeps strip 8 and the notification says -1, no row. At x 60 the header
// is that of column 1, since the first cell and its gap end at 48 + 8 = 56.
TEST_F(GridInputTest, ClicksDoubleClicksAndTheRowsBelowTheData) {
    struct Case {
        const char* pszWhat;
        bool bShowCursor;
        int x, y;
        bool bDouble;
        int32_t iCursor;
        std::vector<T_Notice> vNotices;
    };
    // 5 data rows; row strip r starts at 18 + 17 r.
    const Case cases[] = {
        {"row 3", true, 10, 18 + 17 * 3 + 2, false, 3, {{2, 3}}},
        {"below the data", true, 10, 18 + 17 * 8 + 2, false, 4, {{2, 4}}},
        {"below, hidden cursor", false, 10, 18 + 17 * 8 + 2, false, 8, {{2, -1}}},
        {"double on a row", true, 10, 18 + 17 * 2 + 2, true, 2, {{2, 2}, {1, 2}}},
        {"double on a header", true, 60, 4, true, 0, {{0, 1}}},
        {"separator line", true, 10, 16, false, 0, {}},
    };
    for (const Case& c : cases) {
        C_RowSource src(5, {"A", "B"});
        C_GridViewEntity g;
        vSetUp(g, src);
        g.vSetOption(c.bShowCursor ? "顯示游標" : "關閉游標");
        // The cursor option asks for a layout, so the grid is drawn before the click is aimed at
        // it.
        g.vDraw();
        m_vNotices.clear();
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_MOUSE;
        e.iX = c.x;
        e.iY = c.y;
        e.iCode = 0xFFDC;
        g.bFireEvent(&e);
        if (c.bDouble) {
            // The double click follows the single one, as it would from a mouse. On a row both
            // notify, code 2 and then code 1; on the header only the second does, with code 0 and
            // the column.
            e.iCode = 0xFFDE;
            g.bFireEvent(&e);
        }
        EXPECT_EQ(g.m_tState.iCursor, c.iCursor) << c.pszWhat;
        EXPECT_EQ(m_vNotices, c.vNotices) << c.pszWhat;
    }
}

TEST_F(GridInputTest, MouseMovesFollowOnlyWhenSwitchedOn) {
    C_RowSource src(20, {"A", "B"});
    C_GridViewEntity g;
    vSetUp(g, src);
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_MOUSE;
    e.iCode = 0xFFE5;
    e.iX = 60;
    // Two pixels into strip 4, which begins at 18 + 68 = 86. The first move, with the options
    // still off, must leave the cursor at 0.
    e.iY = 18 + 17 * 4 + 2;
    g.bFireEvent(&e);
    EXPECT_EQ(g.m_tState.iCursor, 0);
    g.vSetOption("啟動游標跟隨滑鼠移動");
    g.vSetOption("啟動標題游標跟隨滑鼠移動");
    m_vNotices.clear();
    g.bFireEvent(&e);
    EXPECT_EQ(g.m_tState.iCursor, 4);
    e.iY = 4;
    g.bFireEvent(&e);
    EXPECT_EQ(g.m_tState.iColumnCursor, 1);
    // Following the mouse moves both cursors without a notification, unlike a click on the same
    // places.
    EXPECT_TRUE(m_vNotices.empty());
}

TEST_F(GridInputTest, WheelStepsThreeRowsOrOnePage) {
    for (bool bRows : {true, false}) {
        C_RowSource src(100, {"A"});
        C_GridViewEntity g;
        vSetUp(g, src);
        g.vSetOption(bRows ? "啟動滑鼠滾輪資料列卷動" : "關閉滑鼠滾輪資料列卷動");
        g.vDraw();
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_MOUSE;
        e.iCode = 0xFFDB;
        m_vNotices.clear();
        g.bFireEvent(&e);
        // By rows, one turn is three single steps with a notification each. By pages it is one
        // step of 10 rows with one notification.
        EXPECT_EQ(m_vNotices.size(), bRows ? 3u : 1u);
        EXPECT_EQ(g.m_tState.iPageBegin, bRows ? 3 : 10);
        // The opposite turn brings the page back to 0 in both modes.
        e.iCode = 0xFFDA;
        g.bFireEvent(&e);
        EXPECT_EQ(g.m_tState.iPageBegin, 0);
    }
}

TEST_F(GridInputTest, TimersRunRefreshAndTheSelectionWork) {
    // The switch is set before the grid is made, because the grid takes it up when it is
    // constructed: this one has two timers, g2 below, made with the switch off, has one.
    vSetGridSelectSwitch(true);
    vSetGridSelectSeconds(2);
    C_RowSource src(20, {"A"});
    {
        C_GridViewEntity g;
        vSetUp(g, src);
        EXPECT_EQ(g.m_mTimers.size(), 2u);
        N_GUI::C_Application app;
        // The clock is put to 0 before the timers are attached, so their intervals count from the
        // start of the loop.
        m_pHost->m_clock.m_dwTick = 0;
        g.vSetApplication(&app);
        src.item(0).m_sPending.insert(1);
        for (uint32_t t = 0; t <= 4100; t += 10) {
            m_pHost->m_clock.m_dwTick = t;
            app.vRunTimers();
        }
        // With 2 seconds set, the source is called at about 2000 and 4000 within the 4100
        // milliseconds.
        EXPECT_EQ(src.m_iTimer, 2);
        EXPECT_EQ(cell(g, 1).iPhase, 0);
        // One paint for the change and three for the phase steps, as with ticks made by hand,
        // though here the refresh timer drives them.
        EXPECT_EQ(src.item(0).m_mDrawn[1], 4);
        // The application is declared after the grid and so destroyed first; detaching it keeps
        // the grid from holding a pointer to something gone.
        g.vSetApplication(nullptr);
    }
    // Switched off, a new grid runs only its refresh timer.
    vSetGridSelectSwitch(false);
    C_GridViewEntity g2;
    EXPECT_EQ(g2.m_mTimers.size(), 1u);
}

// ---- options and attributes

TEST_F(GridInputTest, OptionsSwitchTheirFieldsAndAskForALayout) {
    struct Case {
        const char* pszText;
        // A pointer to member lets one loop check a different field for each text.
        uint8_t T_GridViewState::* pFlag;
        uint8_t bValue;
        // Switching the highlight on or off changes no positions, so these two texts ask for no
        // layout; the others in the table do.
        bool bLayout;
    };
    const Case cases[] = {
        {"顯示更新反白", &T_GridViewState::bFlashOnUpdate, 1, false},
        {"關閉更新反白", &T_GridViewState::bFlashOnUpdate, 0, false},
        {"更新時反白欄位框", &T_GridViewState::bFlashFrameOnly, 1, true},
        {"更新時反白整個欄位", &T_GridViewState::bFlashFrameOnly, 0, true},
        {"關閉標題", &T_GridViewState::bShowHeader, 0, true},
        {"顯示標題", &T_GridViewState::bShowHeader, 1, true},
        {"顯示標題游標", &T_GridViewState::bShowColumnCursor, 1, true},
        {"關閉標題游標", &T_GridViewState::bShowColumnCursor, 0, true},
        {"關閉游標", &T_GridViewState::bShowCursor, 0, true},
        {"顯示游標", &T_GridViewState::bShowCursor, 1, true},
        {"欄位游標不循環", &T_GridViewState::bColumnCursorCycle, 0, true},
        {"欄位游標循環", &T_GridViewState::bColumnCursorCycle, 1, true},
        {"啟動游標跟隨滑鼠移動", &T_GridViewState::bCursorFollowsMouse, 1, true},
        {"關閉游標跟隨滑鼠移動", &T_GridViewState::bCursorFollowsMouse, 0, true},
        {"啟動標題游標跟隨滑鼠移動", &T_GridViewState::bColumnCursorFollowsMouse, 1, true},
        {"關閉標題游標跟隨滑鼠移動", &T_GridViewState::bColumnCursorFollowsMouse, 0, true},
        {"啟動滑鼠滾輪資料列卷動", &T_GridViewState::bWheelScrollsRows, 1, true},
        {"關閉滑鼠滾輪資料列卷動", &T_GridViewState::bWheelScrollsRows, 0, true},
    };
    C_RowSource src(5, {"A"});
    C_GridViewEntity g;
    vSetUp(g, src);
    for (const Case& c : cases) {
        // The draw settles the layout the text before it asked for, so the flag checked below
        // belongs to this text alone.
        g.vDraw();
        g.vSetOption(c.pszText);
        EXPECT_EQ(g.m_tState.*c.pFlag, c.bValue) << c.pszText;
        EXPECT_EQ(g.bNeedLayout, c.bLayout ? 1 : 0) << c.pszText;
    }
    g.vDraw();
    g.vSetOption("不存在");
    EXPECT_EQ(g.bNeedLayout, 0);
    // Row strategies by name.
    const char* aszRows[] = {"游標資料移動", "游標頁循環", "游標資料循環", "游標頁移動"};
    // The names are not in the order of their numbers. The last one sets 0, which is the strategy
    // object looked for after the loop.
    const int32_t aiKinds[] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        g.vSetOption(aszRows[i]);
        EXPECT_EQ(g.m_tState.iCursorControl, aiKinds[i]);
    }
    // The number alone would not show that the strategy object was exchanged as well, hence the
    // look at its class.
    EXPECT_NE(dynamic_cast<C_GridViewEntity::C_CursorControlA*>(g.m_pCursor.get()), nullptr);
    g.vSetOption("欄位游標不循環");
    EXPECT_NE(dynamic_cast<C_GridViewEntity::C_ColumnCursorControlB*>(g.m_pColumnCursor.get()), nullptr);
}

// A text that switches something off, or picks one of two ways, reads false even where it
// describes the state: "更新時反白整個欄位" is how a new engine highlights. The one answered text that
// reads false here, "啟動標題游標跟隨滑鼠移動", was not switched on.
TEST_F(GridInputTest, OnlyTheSevenOnTextsAreAnswered) {
    C_GridViewEntity g;
    g.vSetOption("啟動游標跟隨滑鼠移動");
    g.vSetOption("啟動滑鼠滾輪資料列卷動");
    g.vSetOption("顯示標題游標");
    const std::pair<const char*, bool> cases[] = {
        {"顯示更新反白", true},        {"顯示標題", true},
        {"顯示標題游標", true},        {"顯示游標", true},
        {"啟動游標跟隨滑鼠移動", true}, {"啟動標題游標跟隨滑鼠移動", false},
        {"啟動滑鼠滾輪資料列卷動", true}, {"關閉游標", false},
        {"關閉標題", false},           {"更新時反白整個欄位", false},
        {"欄位游標循環", false},
    };
    for (const auto& [psz, b] : cases) EXPECT_EQ(g.bGetOption(psz), b) << psz;
}

TEST_F(GridInputTest, AttributesReadAndSet) {
    C_RowSource src(45, {"A", "B", "C", "D", "E"});
    C_GridViewEntity g;
    vSetUp(g, src);
    for (const char* p : {"C", "D", "E"}) g.pGetColumns()->push_back(tColumn(p, 2));
    g.vDraw();
    struct Case {
        const char* pszName;
        int32_t iValue;
        const char* pszRead;   // attribute read back
        int32_t iRead;
    };
    // The cases run on one engine, each over the settings left by those before it. Values outside
    // the range are bounded or fall back: -1 blocks give 1, column 5 of five and row 45 of 45 give
    // 0, while 4 and 44 are kept. The header row count can be set but reads 0, and the number of
    // rows shown reads 10 whatever is set.
    const Case cases[] = {
        {"區塊數量", -1, "區塊數量", 1},
        {"區塊數量", 2, "區塊數量", 2},
        {"分隔線寬度", 3, "分隔線寬度", 3},
        {"標題游標位置", 2, "標題游標位置", 2},
        {"標題起始欄位", 5, "標題起始欄位", 0},
        {"標題起始欄位", 4, "標題起始欄位", 4},
        {"欄位間隔比例(%)", 100, "欄位間隔比例(%)", 100},
        {"資料顯示起始位置", 45, "資料顯示起始位置", 0},
        {"資料顯示起始位置", 44, "資料顯示起始位置", 44},
        {"至少出現的欄位數", 3, "至少出現的欄位數", 3},
        {"字型大小", 20, "字型大小", 20},
        {"抬頭行數", 2, "抬頭行數", 0},
        {"資料顯示數量", 99, "資料顯示數量", 10},
        {"不存在", 7, "不存在", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Nothing is drawn in the loop, so the flag is cleared by hand to see what this attribute
        // does to it.
        g.bNeedLayout = 0;
        g.vSetAttribute(c.pszName, c.iValue);
        EXPECT_EQ(g.bNeedLayout, std::string(c.pszName) == "不存在" ? 0 : 1);
        EXPECT_EQ(g.iGetAttribute(c.pszRead), c.iRead);
    }
    // The ratio of 100 was set while the font was 16 and the font became 20 later, so the gap was
    // worked out anew from the kept ratio.
    EXPECT_EQ(g.m_tState.iColumnGap, 20);
    EXPECT_EQ(g.m_tState.iHeaderRows, 2);
}

TEST_F(GridInputTest, FrozenColumnsAndCursorPosition) {
    struct Case {
        int iColumns, v;
        int32_t iFrozen, iBegin, iCursor;
    };
    // Freezing both of two columns would leave none to scroll, so it counts as 0, as does a
    // negative number. With 2 of 5 frozen, the scrolled columns begin at 2 and the column cursor
    // moves to 3.
    const Case cases[] = {{5, 2, 2, 2, 3}, {2, 2, 0, 0, 0}, {5, -1, 0, 0, 0}};
    for (const Case& c : cases) {
        C_GridViewEntity g;
        for (int i = 0; i < c.iColumns; ++i) g.pGetColumns()->push_back(tColumn("c" + std::to_string(i), 2));
        g.vSetAttribute("凍結欄位數", c.v);
        EXPECT_EQ(g.m_tState.iFrozenColumns, c.iFrozen);
        EXPECT_EQ(g.m_tState.iColumnBegin, c.iBegin);
        EXPECT_EQ(g.m_tState.iColumnCursor, c.iCursor);
    }
    C_RowSource src(45, {"A", "B"});
    C_GridViewEntity g;
    vSetUp(g, src);
    // Row 23 is split into the page it falls on and the place there, 20 and 3. Row 27 is on the
    // same page, so the page start stays.
    g.vSetAttribute("游標位置", 23);
    EXPECT_EQ(g.m_tState.iPageBegin, 20);
    EXPECT_EQ(g.m_tState.iCursor, 3);
    g.vSetAttribute("游標位置", 27);
    EXPECT_EQ(g.m_tState.iPageBegin, 20);
    EXPECT_EQ(g.iGetAttribute("游標位置"), 27);
    // 40 + 9 would be row 49, past the 45 of the source, and the position then reads -1.
    g.m_tState.iCursor = 9;
    g.m_tState.iPageBegin = 40;
    EXPECT_EQ(g.iGetAttribute("游標位置"), -1);
}

// ---- saved settings

TEST_F(GridInputTest, SaveThenLoadRestoresEverySavedField) {
    C_RowSource src(45, {"A", "B"});
    C_GridViewEntity a;
    vSetUp(a, src);
    T_GridColumn lead = tColumn("代號", 6);
    lead.ColorFront1 = 3;
    a.vSetLeaderColumn(lead);
    T_GridColumn col = tColumn("A", 7);
    col.HorizontalStyle = 2;
    col.ColorFront1 = 11;
    col.ColorFront2 = 1;
    col.ColorBack1 = 0x123456;
    col.ColorBack2 = 2;
    col.strMax = "99";
    col.strMin = "-1";
    col.SelectState = 3;
    *a.pGetColumns() = {col, tColumn("B", 4)};
    T_GridViewState& s = a.m_tState;
    s.bShowHeader = 0;
    s.bFlashOnUpdate = 0;
    s.bShowColumnCursor = 1;
    s.bShowCursor = 0;
    // The cursor settings go through their methods and not the fields, because each has a strategy
    // object that must change along with the number.
    a.vSetColumnCursorCycle(false);
    a.vSetCursorControl(3);
    s.iPageBegin = 20;
    s.iCursor = 4;
    s.iColumnBegin = 1;
    s.iColumnCursor = 1;
    s.vSetFontSize(24);
    s.iSeparatorWidth = 5;
    s.iBlockCount = 3;
    s.vSetColumnGapRatio(25);
    // Set on the saving engine although it is not part of the settings; b must still have its own
    // 0 after the load.
    s.bFlashFrameOnly = 1;

    C_DataSet ds;
    ASSERT_TRUE(a.bSaveSettings(ds));
    C_GridViewEntity b;
    // Values of b's own, different from what a has, to show that the load leaves alone the fields
    // the file does not hold.
    b.m_tState.iFrozenColumns = 1;
    b.m_tState.iMinColumns = 4;
    ASSERT_TRUE(b.bLoadSettings(ds));
    const T_GridViewState& t = b.m_tState;
    EXPECT_EQ(t.bUseLeaderColumn, 1);
    EXPECT_EQ(t.bShowHeader, 0);
    EXPECT_EQ(t.bFlashOnUpdate, 0);
    EXPECT_EQ(t.bShowColumnCursor, 1);
    EXPECT_EQ(t.bShowCursor, 0);
    EXPECT_EQ(t.bColumnCursorCycle, 0);
    EXPECT_NE(dynamic_cast<C_GridViewEntity::C_ColumnCursorControlB*>(b.m_pColumnCursor.get()), nullptr);
    EXPECT_EQ(t.iCursorControl, 3);
    EXPECT_NE(dynamic_cast<C_GridViewEntity::C_CursorControlD*>(b.m_pCursor.get()), nullptr);
    EXPECT_EQ(t.iPageBegin, 20);
    EXPECT_EQ(t.iCursor, 4);
    EXPECT_EQ(t.iColumnBegin, 1);
    EXPECT_EQ(t.iColumnCursor, 1);
    EXPECT_EQ(t.iFontSize(), 24);
    EXPECT_EQ(t.iSeparatorWidth, 5);
    EXPECT_EQ(t.iBlockCount, 3);
    EXPECT_EQ(t.iColumnGapRatio, 25);
    // The gap is not copied but follows from the loaded font and ratio: 24 * 25 / 100 = 6.
    EXPECT_EQ(t.iColumnGap, 6);
    EXPECT_EQ(b.bNeedLayout, 1);
    // Not saved: kept from the engine.
    EXPECT_EQ(t.bFlashFrameOnly, 0);
    EXPECT_EQ(t.iFrozenColumns, 1);
    EXPECT_EQ(t.iMinColumns, 4);
    EXPECT_EQ(b.m_tLeaderColumn.HeaderText, "代號");
    EXPECT_EQ(b.m_tLeaderColumn.ColorFront1, 3);
    ASSERT_EQ(t.vColumns.size(), 2u);
    const T_GridColumn& c = t.vColumns[0];
    EXPECT_EQ(c.HeaderText, "A");
    EXPECT_EQ(c.DataBinding, "A");
    EXPECT_EQ(c.WidthByAsciiNumber, 7);
    EXPECT_EQ(c.HorizontalStyle, 2);
    EXPECT_EQ(c.ColorFront1, 11);
    EXPECT_EQ(c.ColorFront2, 1);
    EXPECT_EQ(c.ColorBack1, 0x123456);
    EXPECT_EQ(c.ColorBack2, 2);
    EXPECT_EQ(c.strMax, "99");
    EXPECT_EQ(c.strMin, "-1");
    EXPECT_EQ(c.SelectState, 3);
    // The file holds names, not items, so a loaded column has no item bound to it by the load
    // itself.
    EXPECT_EQ(c.pItem, nullptr);
    EXPECT_EQ(t.vColumns[1].WidthByAsciiNumber, 4);
}

// The old names are changed in the header and the binding alike, or a column would keep its title
// and find no data. The retired "總金額" and "法人買賣超張數" go from the list, and the others keep their
// order, but a leader column of a retired name stays.
TEST_F(GridInputTest, LoadRenamesOldColumnsAndDropsRetiredOnes) {
    for (bool bLeader : {true, false}) {
        C_GridViewEntity a;
        if (bLeader) a.vSetLeaderColumn(tColumn("總金額", 6));
        *a.pGetColumns() = {tColumn("大戶比增", 6), tColumn("總金額", 6), tColumn("法人買賣超張數", 6),
                            tColumn("散戶比增", 6), tColumn("成交", 6)};
        C_DataSet ds;
        a.bSaveSettings(ds);
        C_GridViewEntity b;
        b.bLoadSettings(ds);
        std::vector<std::string> vNames;
        for (const T_GridColumn& c : b.m_tState.vColumns) vNames.push_back(c.HeaderText + "/" + c.DataBinding);
        EXPECT_EQ(vNames, (std::vector<std::string>{"大戶增比/大戶增比", "散戶增比/散戶增比", "成交/成交"}));
        EXPECT_EQ(b.m_tState.bUseLeaderColumn, bLeader ? 1 : 0);
        if (bLeader) {
            EXPECT_EQ(b.m_tLeaderColumn.HeaderText, "總金額");
        }
    }
}

// The look before a load answers what the load gives: whether a grid ends
// with any column of its own, the leader and retired columns not counted.
TEST_F(GridInputTest, SavedSettingsHaveColumnsAsTheLoadGivesThem) {
    struct T_Case {
        const char* pszName;
        const char* pszLeader;   // null: no leader column
        std::vector<const char*> vColumns;
        bool bColumns;
    } const kCases[] = {
        {"none", nullptr, {}, false},
        {"one", nullptr, {"成交"}, true},
        {"the leader alone", "名稱", {}, false},
        {"the leader and one", "名稱", {"成交"}, true},
        {"retired ones alone", nullptr, {"總金額", "法人買賣超張數"}, false},
        {"a retired leader and retired ones", "總金額", {"總金額"}, false},
        {"a retired leader and one", "總金額", {"成交"}, true},
        {"a renamed one", nullptr, {"大戶比增"}, true},
        {"retired ones before one", "名稱", {"總金額", "成交"}, true},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        C_GridViewEntity a;
        if (c.pszLeader) a.vSetLeaderColumn(tColumn(c.pszLeader, 6));
        for (const char* p : c.vColumns) a.pGetColumns()->push_back(tColumn(p, 6));
        C_DataSet ds;
        a.bSaveSettings(ds);
        // The look reads the data set without an engine. The load below is held against the same
        // expectation, so the two cannot come to differ unnoticed, as they would if only one of
        // them learned of a new retired name.
        EXPECT_EQ(N_GUI::N_Controls::bSavedSettingsHaveColumns(ds), c.bColumns);
        C_GridViewEntity b;
        b.bLoadSettings(ds);
        EXPECT_EQ(!b.pGetColumns()->empty(), c.bColumns);
    }
    // No tables at all: no column.
    C_DataSet empty;
    EXPECT_FALSE(N_GUI::N_Controls::bSavedSettingsHaveColumns(empty));
}

// A column table of another writer (its columns in another order, some
// missing, one unknown): every row is read by the names, a missing column
// reading empty.
TEST_F(GridInputTest, ColumnRowsAreReadByNameWhateverTheTablesColumns) {
    C_DataSet ds;
    // Asking the empty data set for the table by name gives one to fill. No "Master" table is
    // written, and the load has to succeed without it.
    C_DataSetTable* p = ds.pTable("ColumnInfo");
    C_DataSetTableRef t(p);
    t.bAddInt32Column("SelectState");
    t.bAddStringColumn("Other", "");
    t.bAddInt32Column("ColorBack2");
    t.bAddStringColumn("DataBinding", "");
    t.bAddStringColumn("HeaderText", "");
    C_DataSetRow r = p->tBegin();
    for (int i = 0; i < 3; ++i) {
        // The new row is where the cells written next end up, so it has to be appended before they
        // are set.
        r.vAppendRow();
        r.tGetCell("SelectState").vSetInt32(i + 1);
        r.tGetCell("Other").vSetString("x");
        r.tGetCell("ColorBack2").vSetInt32(10 * i);
        r.tGetCell("DataBinding").vSetString("B" + std::to_string(i));
        r.tGetCell("HeaderText").vSetString("H" + std::to_string(i));
    }
    C_GridViewEntity g;
    ASSERT_TRUE(g.bLoadSettings(ds));
    ASSERT_EQ(g.m_tState.vColumns.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const T_GridColumn& c = g.m_tState.vColumns[static_cast<size_t>(i)];
        EXPECT_EQ(c.HeaderText, "H" + std::to_string(i));
        EXPECT_EQ(c.DataBinding, "B" + std::to_string(i));
        EXPECT_EQ(c.SelectState, i + 1);
        EXPECT_EQ(c.ColorBack2, 10 * i);
        // Columns missing from the table read as 0 for numbers and empty for texts, while row 2,
        // for example, still gets SelectState 3 and ColorBack2 20 from the ones that are there.
        EXPECT_EQ(c.ColorFront1, 0);
        EXPECT_EQ(c.WidthByAsciiNumber, 0);
        EXPECT_EQ(c.strMax, "");
    }
}

TEST_F(GridInputTest, OlderFilesWithoutKeysLoadZerosAndKeepTheFont) {
    C_GridViewEntity a;
    a.m_tState.vSetFontSize(20);
    C_DataSet empty;
    // A strategy other than 0, so that the 0 found after the load is known to come from the load.
    a.vSetCursorControl(2);
    ASSERT_TRUE(a.bLoadSettings(empty));
    EXPECT_EQ(a.m_tState.iFontSize(), 20);
    EXPECT_EQ(a.iGetAttribute("字型大小"), 20);
    // The gap ratio reads as 0 and so does the gap, while the font size is the one number that
    // keeps its old value.
    EXPECT_EQ(a.m_tState.iColumnGap, 0);
    EXPECT_EQ(a.m_tState.bShowHeader, 0);
    EXPECT_EQ(a.m_tState.iCursorControl, 0);
    EXPECT_TRUE(a.m_tState.vColumns.empty());

    // A font size of 0 and a strategy outside 0-3 in the file.
    C_GridViewEntity b;
    b.m_tState.vSetFontSize(20);
    C_DataSet ds;
    b.bSaveSettings(ds);
    C_DataSetRow row = ds.pTable("Master")->tBegin();
    // A font size of 0 could draw nothing, so the load takes it as "not given", keeps 20 and
    // leaves the text pen with a font.
    row.tGetCell("FontSize").vSetInt32(0);
    row.tGetCell("CursorControl").vSetInt32(7);
    b.vSetCursorControl(1);
    b.bLoadSettings(ds);
    EXPECT_EQ(b.m_tState.iFontSize(), 20);
    EXPECT_NE(b.m_tState.tTextPen.m_pFont, nullptr);
    // The number from the file stays in the state as read. No strategy belongs to 7, so the object
    // set by vSetCursorControl(1) remains in use.
    EXPECT_EQ(b.m_tState.iCursorControl, 7);
    EXPECT_NE(dynamic_cast<C_GridViewEntity::C_CursorControlB*>(b.m_pCursor.get()), nullptr);
}

// A settings file's page start and cursor (and column start and cursor) of
// any number put the cursor on
// a row of the grid once it lays out: the row they name, the first for one
// before it, the last row for a cursor past the rows, the first for a
// page past them.
TEST_F(GridInputTest, SavedPageAndCursorOfAnyNumberNameARow) {
    struct T_Case {
        int32_t iPage, iCursor;
        int32_t iRow;  // the cursor's row after the layout
    } cases[] = {{20, 4, 24},   {0, -7, 0},         {-30, 5, 5},      {INT32_MIN, INT32_MIN, 0},
                 {-5, 7, 7},    {INT32_MAX, 1, 0},  {INT32_MAX, INT32_MIN, 0}, {40, -38, 40}, {3, INT32_MAX, 44}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iPage) + "+" + std::to_string(c.iCursor));
        C_RowSource src(45, {"A", "B"});
        C_GridViewEntity a;
        vSetUp(a, src);
        C_DataSet ds;
        a.bSaveSettings(ds);
        // The saved table has one row of settings; writing over its cells makes the file with the
        // unusual numbers.
        C_DataSetRow row = ds.pTable("Master")->tBegin();
        row.tGetCell("PageBeginIndex").vSetInt32(c.iPage);
        row.tGetCell("CursorIndex").vSetInt32(c.iCursor);
        // The column start and cursor the same numbers.
        row.tGetCell("ColumnBegin").vSetInt32(c.iPage);
        row.tGetCell("ColumnCursor").vSetInt32(c.iCursor);
        C_GridViewEntity b;
        // The source is set before the load, but the row is checked only after the draw, when the
        // layout has brought the numbers into range.
        b.vSetDataSource(&src);
        ASSERT_TRUE(b.bLoadSettings(ds));
        b.vSetRect(0, 0, 200, 200);
        b.vDraw();
        const T_GridViewState& t = b.m_tState;
        EXPECT_EQ(t.iPageBegin + t.iCursor, c.iRow);
        EXPECT_GE(t.iCursor, 0);
        // The cursor counts from the page start, so it has to lie within the rows shown and not
        // merely within the source.
        EXPECT_LT(t.iCursor, b.iVisibleRows());
        EXPECT_GE(t.iColumnBegin, 0);
        EXPECT_LT(t.iColumnCursor, b.iHeaderCellCount());
    }
}

// A settings file's block count, splitter width and column widths of any
// number (damaged or edited) lay out within the grid's 200 pixels: a block
// at least a pixel wide beside its splitter, no cell outside its block,
// the settings kept.
TEST_F(GridInputTest, SavedLayoutsPastTheViewLayOutWithinIt) {
    struct T_Case {
        int32_t iBlocks, iSplitter, iWidth;
        size_t uBlocks;
    } cases[] = {{INT32_MAX, 2, 6, 67}, {300, 0, 6, 200}, {3, INT32_MAX, 6, 1}, {3, -50, 6, 3},
                 {2, 5, INT32_MAX, 2},   {2, 5, -9, 2},   {-4, 5, 6, 0},       {1, 1, 1 << 30, 1}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iBlocks) + "/" + std::to_string(c.iSplitter) + "/" + std::to_string(c.iWidth));
        C_RowSource src(45, {"A", "B"});
        C_GridViewEntity a;
        vSetUp(a, src);
        C_DataSet ds;
        a.bSaveSettings(ds);
        C_DataSetRow row = ds.pTable("Master")->tBegin();
        row.tGetCell("ViewBlockNumber").vSetInt32(c.iBlocks);
        row.tGetCell("SplitterWidth").vSetInt32(c.iSplitter);
        // Only the first column's width is replaced; the second keeps its 6, so an ordinary cell
        // may follow the odd one.
        ds.pTable("ColumnInfo")->tBegin().tGetCell("WidthByAsciiNumber").vSetInt32(c.iWidth);
        C_GridViewEntity b;
        b.vSetDataSource(&src);
        ASSERT_TRUE(b.bLoadSettings(ds));
        b.vSetRect(0, 0, 200, 200);
        b.vDraw();
        // The state keeps the numbers as loaded. The bounds apply to the layout alone, so saving
        // again would write the same settings.
        EXPECT_EQ(b.m_tState.iBlockCount, c.iBlocks);
        EXPECT_EQ(b.m_tState.iSeparatorWidth, c.iSplitter);
        ASSERT_EQ(b.m_tCursor.vBlocks.size(), c.uBlocks);
        for (const T_GridBlock& k : b.m_tCursor.vBlocks) {
            EXPECT_GE(k.tRect.x, 0);
            EXPECT_LE(k.tRect.iRight(), 199);
            for (const T_GridRowStrip& r : k.vRows)
                for (const T_GridCell& cell : r.vCells) {
                    // A negative width becomes an empty cell, and a huge one ends at the right
                    // edge of its block.
                    EXPECT_GE(cell.tRect.w, 0);
                    EXPECT_LE(cell.tRect.iRight(), k.tRect.iRight());
                }
        }
    }
}

}  // namespace

// A stored layout's gap ratio beyond any layout (a damaged file) is bounded
// before the gap is computed from it: no overflow, a gap of ten characters.
TEST(GridGapRatio, RatiosOutsideTheLayoutsAreBounded) {
    // At font 16 the ratio 134217778 would make 16 * 134217778 = 2147484448, just past the largest
    // 32-bit signed number. Bounded to 1000 it gives 160 pixels, ten times the font size.
    struct T_Case {
        int32_t iRatio, iKept;
    } cases[] = {{25, 25}, {0, 0}, {-7, 0}, {1000, 1000}, {134217778, 1000}, {INT32_MIN, 0}};
    for (const T_Case& c : cases) {
        N_GUI::N_Controls::T_GridViewState t;
        // The font comes first, because the gap is computed from it when the ratio is set: 25
        // gives 16 * 25 / 100 = 4.
        t.vSetFontSize(16);
        t.vSetColumnGapRatio(c.iRatio);
        EXPECT_EQ(t.iColumnGapRatio, c.iKept) << c.iRatio;
        EXPECT_EQ(t.iColumnGap, 16 * c.iKept / 100) << c.iRatio;
    }
}
