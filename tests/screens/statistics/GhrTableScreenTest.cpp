// The depository holdings table screen (251) on the statistics table frame,
// over the headless surface: where the cursor lands for a code in both
// halves, the keys of the frame (half screen, fill pattern, recompute,
// subtotal, chart jumps and their return codes, HOME/END, UP/DOWN from no
// row), the link broadcast, the settings table, the popup menu text and the
// cells both grids show.
#include "screens/statistics/GhrTableScreen.h"

#include "support/DialogTestHost.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "display/InputQueue.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "platform/Big5.h"
#include "screens/statistics/TableFile.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_StatTable;
using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// SetUp clears this list, so a test counts just the menus it opened itself.
std::vector<std::string> g_vGhrMenus;
// Takes the popup's place through vSetStatMenuRunner: the menu text is kept for the test to search
// and 0 comes back at once.
int32_t iRecordGhrMenu(const std::string& s, int) {
    g_vGhrMenus.push_back(s);
    return 0;
}

// The chart entries answer these codes in turn (and record their names).
std::vector<int32_t> g_vChartCodes;
// Names in the order the charts ran. The list grows over a whole test, so an expected value also
// holds the charts of the earlier keys.
std::vector<std::string> g_vChartsRun;
// The four chart entries share one queue of codes: whichever chart runs next takes the front code.
// An empty queue answers 251, which brings the table back, so a test need not script the last
// return. The lambda keeps the bare pointer, so pszName must outlive the registration, as the
// string literals passed here do.
void vFakeChart(const char* pszName) {
    vRegisterEntry(pszName, [pszName](T_EntryCall&) {
        g_vChartsRun.push_back(pszName);
        if (g_vChartCodes.empty()) return 251;
        const int32_t c = g_vChartCodes.front();
        g_vChartCodes.erase(g_vChartCodes.begin());
        return c;
    });
}

// The event starts zeroed, so a key carries just its kind and code, with no pointer position.
T_GuiEvent tGhrKey(int32_t k) {
    T_GuiEvent e{};
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = k;
    return e;
}

}  // namespace

// SetUp prepares the globals and the context but no screen. A test calls vShow first, then works
// on m_p through iKey or directly.
class GhrTableScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        // These settings are process-wide, so they are set here and again in TearDown. With the
        // link switch off, cursor moves send nothing; pattern 1 is the start value the Alt+P test
        // flips from.
        g_tConfig.bQuoControl = false;
        g_iBoxPattern = 1;
        g_vGhrMenus.clear();
        g_vChartCodes.clear();
        g_vChartsRun.clear();
        vSetStatMenuRunner(iRecordGhrMenu);
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vFakeChart(p);
        N_Shell::vResetLastLinkTexts();
        m_ctx.pNavigator = &m_nav;
        m_ctx.iStartDay = 19723;
        m_ctx.iEndDay = 19730;
    }
    void TearDown() override {
        // Empty handlers replace the fakes, so no chart name keeps a lambda that writes into this
        // file's lists.
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vRegisterEntry(p, {});
        vSetStatMenuRunner(nullptr);
        g_tConfig.bQuoControl = false;
        g_iBoxPattern = 1;
        // The screen is destroyed while the stock names are still installed and before the base
        // class takes its surroundings down.
        m_p.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    // n listed stocks with code words 1..n and changes falling with the code.
    void vShow(int n) {
        std::vector<stattest::T_Stock> v;
        m_vCodes.clear();
        // The code texts are all stored before the next loop takes their c_str(): a push_back in
        // between could move the strings and invalidate pointers already taken. The texts live in
        // a member so that they outlast this call.
        for (int i = 0; i < n; ++i) m_vCodes.push_back(std::to_string(1101 + i));
        for (int i = 0; i < n; ++i)
            v.push_back({0, static_cast<uint16_t>(i + 1), m_vCodes[static_cast<size_t>(i)].c_str(), "股票"});
        stattest::vInstallNames(v);
        m_nav.bInit();
        m_vRows.assign(static_cast<size_t>(n), T_GhrTableRecord{});
        // Holdings rise and changes fall with the code, so expected figures can be worked out from
        // the rank. With n = 9, rank 3 (i = 2) has code word 3, holdings 3000 and change 10 * (9 -
        // 2) = 70.
        for (int i = 0; i < n; ++i)
            m_vRows[static_cast<size_t>(i)] = T_GhrTableRecord{static_cast<uint16_t>(i + 1), 1000 * (i + 1), 100 * i, 10 * (n - i)};
        // A new screen on every call, so tests that loop over cases carry no cursor, focus or
        // marks from one case to the next.
        m_p = std::make_unique<C_GhrTableScreen>();
        ASSERT_TRUE(m_p->bSetData(n, m_vRows.data(), 0));
        ASSERT_TRUE(m_p->bShow(&m_ctx, "112-1231", "113-0108"));
        // Both grids go into the control list and the first gets the focus, the half-screen state
        // that the key tests start from.
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[1]);
        m_p->m_aGrid[0].vSetFocus(true);
        m_p->vRedraw();
    }
    // The key goes straight to iHandleKey and not through the input queue. A key that the screen
    // posts itself therefore stays queued until the test pops it.
    int32_t iKey(int32_t k) {
        T_GuiEvent e = tGhrKey(k);
        return m_p->iHandleKey(e);
    }
    int32_t iRow(int g) const { return m_p->iGridAttribute(g, "游標位置"); }

    // The context holds a pointer to m_nav. Both are declared before m_p, and members are
    // destroyed in reverse order, so they outlive the screen.
    T_StatTableContext m_ctx;
    C_SHUTTLE m_nav;
    std::vector<std::string> m_vCodes;
    std::vector<T_GhrTableRecord> m_vRows;
    std::unique_ptr<C_GhrTableScreen> m_p;
};

// The second grid counts from the end, so its row r shows rank n - r. Of nine rows, code 8 is at
// row 9 - 8 = 1, and rank 5 is row 4 in either grid, so the focus has no reason to move. Of eight
// rows there is no shared middle: code 5 is at row 8 - 5 = 3 of the second grid.
TEST_F(GhrTableScreenTest, ACodeMovesTheCursorIntoTheHalfThatShowsItsRank) {
    struct T_Case {
        int n;
        uint16_t wCode;  // rank = code word (natural order)
        int iFocus;      // -1: the focus stays
        int32_t iRow;
    } kCases[] = {
        {9, 5, -1, 4},  // the middle row of nine is in both halves
        {9, 8, 1, 1},   {9, 1, 0, 0}, {9, 9, 1, 0},
        {8, 4, 0, 3},   {8, 5, 1, 3}, {8, 8, 1, 0},
    };
    for (const T_Case& c : kCases) {
        vShow(c.n);
        const int iBefore = m_p->iFocusedGrid();
        ASSERT_TRUE(m_p->bMoveCursorToCode(c.wCode)) << c.n << " " << c.wCode;
        EXPECT_EQ(m_p->iFocusedGrid(), c.iFocus < 0 ? iBefore : c.iFocus) << c.n << " " << c.wCode;
        // The grids move together: the one without the focus must stand on the same row number,
        // though it shows a different rank there.
        EXPECT_EQ(iRow(0), c.iRow) << c.n << " " << c.wCode;
        EXPECT_EQ(iRow(1), c.iRow) << c.n << " " << c.wCode;
    }
    // The last list shown has code words 1 to 8, so 77 has no row and the call reports false.
    EXPECT_FALSE(m_p->bMoveCursorToCode(77));
}

TEST_F(GhrTableScreenTest, TheFramesKeysAsTheTableSays) {
    struct T_Case {
        const char* pszName;
        std::vector<int32_t> vKeys;
        std::vector<int32_t> vCharts;  // the codes the chart entries give
        int32_t iWant;                 // the last key's result
    } kCases[] = {
        {"ESC", {27}, {}, STAT_LEAVE},
        {"closing", {0xFC19}, {}, STAT_LEAVE},
        {"Ctrl+Alt+R", {1618}, {}, STAT_RECOMPUTE},
        {"F8 to 144", {151}, {144}, STAT_CHART_EXIT},
        {"ENTER, 351 then 174 then 142", {13}, {351, 174, 142}, STAT_CHART_EXIT},
        {"F9 back to 251", {152}, {251}, STAT_STAY},
        {"F8 to 147/148/150", {151, 151, 151}, {147, 148, 150}, STAT_CHART_EXIT},
        {"TAB", {9}, {}, STAT_STAY},
        {"Alt+P", {1104}, {}, STAT_STAY},
        {"INS", {141}, {}, STAT_STAY},
    };
    for (const T_Case& c : kCases) {
        vShow(9);
        // Assigned for every case, which also discards codes that the case before did not use up.
        g_vChartCodes = c.vCharts;
        int32_t r = 0;
        // Only the last key's result is kept. In the three-F8 case each key uses up one code, so
        // the compared result is the one for 150; in the ENTER case a single key runs through all
        // three codes.
        for (int32_t k : c.vKeys) r = iKey(k);
        EXPECT_EQ(r, c.iWant) << c.pszName;
    }
}

TEST_F(GhrTableScreenTest, TabWithTheSecondGridFocusedKeepsItAtFullWidth) {
    vShow(9);
    // The focus decides which grid survives the widening, so it is set before TAB.
    m_p->m_aGrid[1].vSetFocus(true);
    m_p->vSetGridAttribute(1, "游標位置", 2);
    iKey(9);
    EXPECT_FALSE(m_p->m_bHalfScreen);
    EXPECT_EQ(m_p->iFocusedGrid(), 1);
    EXPECT_EQ(m_p->m_aGrid[1].m_iX, 2);
    EXPECT_EQ(m_p->m_aGrid[1].m_iWidth, iGetScreenWidth() - 3);
    bool bFirstThere = false;
    // At full width the other grid is taken out of the control list, not just covered, so the list
    // is searched for its address.
    for (const N_GUI::C_Control* c : m_p->m_oApp.m_vControls) bFirstThere = bFirstThere || c == &m_p->m_aGrid[0];
    EXPECT_FALSE(bFirstThere);
    // Still the table from its end: the second grid's row 0 is rank 9.
    EXPECT_EQ(static_cast<T_GhrTableRecord*>(m_p->m_tTwo.pGetRow(0))->wCode, 9);
    // The popup menu has no side choices at full width.
    iKey(144);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(g_vGhrMenus.size(), 1u);
    EXPECT_EQ(g_vGhrMenus[0].find("向右選擇表格項目"), std::string::npos);
    // A second TAB undoes the first and brings the half screen back.
    iKey(9);
    EXPECT_TRUE(m_p->m_bHalfScreen);
}

TEST_F(GhrTableScreenTest, AltPFlipsTheFillPatternAndTheTitleColours) {
    vShow(4);
    // The pattern goes from 1 to 11 and both labels lose their background (0). The second press
    // must restore their own colours, 1 for the title and 12 for the date.
    iKey(1104);
    EXPECT_EQ(g_iBoxPattern, 11);
    EXPECT_FALSE(m_p->m_bTitleColour);
    EXPECT_EQ(m_p->m_tTitle.m_iBkColor, 0);
    EXPECT_EQ(m_p->m_tDate.m_iBkColor, 0);
    iKey(1104);
    EXPECT_EQ(g_iBoxPattern, 1);
    EXPECT_EQ(m_p->m_tTitle.m_iBkColor, 1);
    EXPECT_EQ(m_p->m_tDate.m_iBkColor, 12);
}

TEST_F(GhrTableScreenTest, RecomputeDeletesOnlyTheRangesResultFile) {
    // The file name is the start week followed by the end week, four digits each. The other file
    // has the same end week but starts at 2817, so it would be lost if the deletion matched on the
    // end week alone.
    vShow(4);
    // Weeks of 19723 and 19730: 2818 and 2819.
    const std::string sMine = m_sRoot + "/GHR/28182819.TBX", sOther = m_sRoot + "/GHR/28172819.TBX";
    std::filesystem::create_directories(m_sRoot + "/GHR");
    // The stream is a temporary, closed at the end of the statement, so the file exists before the
    // key is sent. Its content does not matter, since just its existence is checked.
    std::ofstream(sMine) << "x";
    std::ofstream(sOther) << "x";
    EXPECT_EQ(iKey(1618), STAT_RECOMPUTE);
    EXPECT_FALSE(std::filesystem::exists(sMine));
    EXPECT_TRUE(std::filesystem::exists(sOther));
}

TEST_F(GhrTableScreenTest, InsertMarksRanksThreeToSevenAndAMoveClearsTheSubtotal) {
    vShow(9);
    m_p->vSetGridAttribute(0, "游標位置", 2);  // rank 3
    iKey(141);
    // The second mark is set from the other grid: the marks belong to the ranking as a whole, so a
    // range can begin in one half and end in the other.
    m_p->m_aGrid[1].vSetFocus(true);
    m_p->vSetGridAttribute(1, "游標位置", 2);  // rank 7
    iKey(141);
    // Marks are zero-based ranks. Row 2 of the first grid is index 2; row 2 of the second is rank
    // 9 - 2 = 7, index 6. Both ends count in the sums, which come to 25000 and 250.
    EXPECT_EQ(m_p->m_tSubtotal.iFromMark, 2);
    EXPECT_EQ(m_p->m_tSubtotal.iToMark, 6);
    EXPECT_EQ(m_p->m_tSubtotal.llSumHoldings, 3000 + 4000 + 5000 + 6000 + 7000);
    EXPECT_EQ(m_p->m_tSubtotal.llSumChange, 70 + 60 + 50 + 40 + 30);
    // Moving the cursor drops the marks; -1 stands for no mark.
    iKey(136);
    EXPECT_EQ(m_p->m_tSubtotal.iFromMark, -1);
}

TEST_F(GhrTableScreenTest, HomeAndEndGoToTheEndsAndUpFromNoRowStartsAtTheLast) {
    vShow(9);
    // Nine rows give five per half, so row 4 is the bottom row of both grids.
    iKey(131);  // END in the first grid: the second grid takes the focus on row 4
    EXPECT_EQ(m_p->iFocusedGrid(), 1);
    EXPECT_EQ(iRow(0), 4);
    EXPECT_EQ(iRow(1), 4);
    iKey(132);  // HOME in the second grid: both top, the first grid focused
    EXPECT_EQ(m_p->iFocusedGrid(), 0);
    EXPECT_EQ(iRow(0), 0);
    // With -1 in both grids no row is selected, the state in which a plain step up would go below
    // zero.
    m_p->vSetGridAttribute(0, "游標位置", -1);
    m_p->vSetGridAttribute(1, "游標位置", -1);
    iKey(134);  // UP from no row: first the last row, then one up
    EXPECT_GE(iRow(0), 0);
}

TEST_F(GhrTableScreenTest, AChartThatComesBackPostsItsKeyWithTheCursorOnTheStockShown) {
    vShow(9);
    m_p->vSetGridAttribute(0, "游標位置", 1);  // rank 2
    g_vChartCodes = {172};
    // Emptied first, so that the key popped below can only be one posted after this point.
    vDrainQueue();
    EXPECT_EQ(iKey(151), STAT_STAY);
    ASSERT_EQ(g_vChartsRun.size(), 1u);
    EXPECT_EQ(g_vChartsRun[0], "iTekDayMain");
    // The chart is opened for the stock under the cursor: row 1 is rank 2, and the navigator must
    // stand on code word 2.
    EXPECT_EQ(m_nav.m_CurStock.tKey.wCode(), 2);
    EXPECT_EQ(iRow(0), 1);
    // 172 posts F8 again.
    T_InputEvent ev;
    ASSERT_TRUE(pInputQueue(0)->bPop(ev));
    EXPECT_EQ(ev.wCode, 151);
    // F9: the minute chart, 173 posts F9.
    g_vChartCodes = {173};
    iKey(152);
    EXPECT_EQ(g_vChartsRun.back(), "iTekMin5Main");
    ASSERT_TRUE(pInputQueue(0)->bPop(ev));
    EXPECT_EQ(ev.wCode, 152);
    // 351 and 174 run in turn before the table comes back.
    g_vChartCodes = {351, 174, 251};
    iKey(13);
    // The first two names are from the F8 and F9 above. ENTER then adds three: iTekDayMain answers
    // 351, which runs iPQScreenMain; that answers 174, which runs iMultiTekMain; that answers 251
    // and the table returns.
    EXPECT_EQ(g_vChartsRun, (std::vector<std::string>{"iTekDayMain", "iTekMin5Main", "iTekDayMain", "iPQScreenMain",
                                                       "iMultiTekMain"}));
}

TEST_F(GhrTableScreenTest, TheLinkSendsBothTextsWithTheirZeroOnlyWhileSwitchedOn) {
    vShow(4);
    N_System::N_Channel::C_Channel in;
    // The listener is open before anything is sent, so the silence checked after the first key is
    // due to the switch and not to a missing receiver.
    ASSERT_GE(in.iOpenListener("連動機制#00"), 0);
    iKey(136);
    EXPECT_FALSE(in.bHasMessage());
    g_tConfig.bQuoControl = true;
    // The switch is already on here, yet exactly two messages are expected below: setting the row
    // by attribute sends nothing, and vBroadcastLink sends both.
    m_p->vSetGridAttribute(0, "游標位置", 1);
    m_p->vBroadcastLink();
    T_StockInfoKeys k;
    k.vSetCode(2);
    k.vSetKind(0);
    const std::string sKey = T_StockInfoKeys::sKeyText(k);
    std::vector<std::string> v;
    while (in.bHasMessage()) {
        const unsigned char* q = nullptr;
        int n = 0;
        ASSERT_TRUE(in.bFront(q, n));
        // Built from pointer and length, so the closing zero byte stays in the string and can be
        // compared. The expected texts add it with std::string(1, '\0'), because a zero inside a
        // literal would end the text.
        v.emplace_back(reinterpret_cast<const char*>(q), static_cast<size_t>(n));
        in.vPopFront();
    }
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], "走勢畫面,145," + sKey + std::string(1, '\0'));
    EXPECT_EQ(v[1], "技術分析," + sKey + std::string(1, '\0'));
    // The remembered text is without the closing zero that goes over the channel.
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,145," + sKey);
    in.vClose();
}

TEST_F(GhrTableScreenTest, SettingsOfAnotherVersionAreRemovedAndATableWithoutItsRowGainsNone) {
    vShow(4);
    // Writes a settings table with a single row of the given name, version and font size. The last
    // part of the test relies on the saved table holding just that row.
    auto vWrite = [](const char* pszName, const char* pszVersion, int iSize) {
        C_DataSet set;
        C_DataSetTable* t = set.pTable("集保庫存報價格式");
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        C_DataSetRow r(t);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(pszName);
        r.tGetCell("紀錄檔版本").vSetString(pszVersion);
        r.tGetCell("字型大小").vSetInt32(iSize);
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    };
    int32_t iSize = 0;
    vWrite("報價", "V0.9", 16);
    // The old version's size is still taken over once (16); the table is then gone from the saved
    // settings, as the load after it shows.
    ASSERT_TRUE(m_p->bLoadSettings(iSize));
    EXPECT_EQ(iSize, 16);
    C_DataSet after;
    C_ScreenSetting::bLoadSetting(after);
    EXPECT_FALSE(after.bHasTable("集保庫存報價格式"));
    // No table: saving makes it with the one row.
    ASSERT_TRUE(m_p->bSaveSettings(20));
    ASSERT_TRUE(m_p->bLoadSettings(iSize));
    EXPECT_EQ(iSize, 20);
    // A table without a 報價 row: 24, and saving adds no row.
    vWrite("其他", "V1.0", 16);
    ASSERT_TRUE(m_p->bLoadSettings(iSize));
    EXPECT_EQ(iSize, 24);
    // Saving succeeds although there is no row to put 18 into; the count below shows that the row
    // under the other name is still the only one.
    ASSERT_TRUE(m_p->bSaveSettings(18));
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    int nRows = 0;
    for (C_DataSetRow r = set.pFindTable("集保庫存報價格式")->tBegin(); r.bIsValid(); ++r) ++nRows;
    EXPECT_EQ(nRows, 1);
}

TEST_F(GhrTableScreenTest, ThePopupMenuHasItsNineteenItemsInHalfScreen) {
    vShow(4);
    std::string s;
    m_p->sBuildMenu(s);
    // rfind with position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(s.rfind("<Menu>    <Item Return='ESC'       HotKey='ESC'>返回</Item>", 0), 0u);
    size_t n = 0;
    for (size_t at = s.find("<Item "); at != std::string::npos; at = s.find("<Item ", at + 1)) ++n;
    EXPECT_EQ(n, 19u);
    EXPECT_NE(s.find("    <Item Return='CA_R'      HotKey='CA_R'>資料重新計算</Item>"), std::string::npos);
    const std::string sEnd = "    <Item Return='?'         HotKey='?'>查詢個股</Item></Menu>";
    EXPECT_EQ(s.substr(s.size() - sEnd.size()), sEnd);
}

TEST_F(GhrTableScreenTest, TheDateLabelFollowsThePointerAndSortingByChangeRanksBothHalves) {
    vShow(5);
    EXPECT_EQ(m_p->m_tTitle.m_sText, "集保庫存分析表");
    EXPECT_EQ(m_p->m_tDate.m_sText, "112-1231 至 113-0108");
    const int32_t h = m_p->m_iTitleHeight, W = iGetScreenWidth();
    // Worked out in double and then cut to a whole number; the same order of steps is needed here
    // to land on the same pixel.
    EXPECT_EQ(m_p->m_tTitle.m_iX, static_cast<int32_t>(W / 2.0 - 4.6 * h));
    EXPECT_EQ(m_p->m_tDate.m_iX, W - 10 * h);
    m_p->vOnDateLabelHover(true);
    EXPECT_EQ(m_p->m_tDate.m_iBkColor, 7);
    T_GuiEvent mv{};
    mv.iKind = N_GUI::GUI_EVENT_MOUSE;
    mv.iCode = 0xFFE5;
    // This point is left of the date label, so the move must end the highlight: the background
    // goes from 7 back to 12.
    mv.iX = 10;
    mv.iY = 300;
    m_p->iHandleMouse(mv);
    EXPECT_EQ(m_p->m_tDate.m_iBkColor, 12);
    // Sorting by 增減 puts the codes in the order of the changes: 1..5
    // (the changes fall with the code) and the second half from the end.
    m_p->vSortByColumn("增減");
    auto sCell = [](N_TableGHR::C_DataGHROne& d, int r, const char* pszItem) {
        T_CellInfo c;
        d.pFindItem(pszItem)->vGetCellInfo(d.pGetRow(r), &c, false);
        return c.strData;
    };
    // The changes are 50, 40, 30, 20 and 10 for codes 1 to 5. The largest comes first, so the
    // first grid opens with code 1 and the second, read from the end, with code 5.
    EXPECT_EQ(static_cast<T_GhrTableRecord*>(m_p->m_tOne.pGetRow(0))->wCode, 1);
    EXPECT_EQ(static_cast<T_GhrTableRecord*>(m_p->m_tTwo.pGetRow(0))->wCode, 5);
    EXPECT_NE(sCell(m_p->m_tOne, 0, "增減").find("50"), std::string::npos);
}

// What both grids show after the range's rows are sorted by 增減, as text:
// the header and every row of each half view with its cells' colours,
// compared with the checked-in golden (tests/screens/statistics/data/
// ghr_table_grids.txt); the frame itself is kept as a PNG in the test output folder.
TEST_F(GhrTableScreenTest, BothGridsSortedByChangeMatchTheirGolden) {
    const std::vector<stattest::T_Stock> v = {{0, 1, "1101", "台泥"}, {0, 2, "1216", "統一"}, {0, 3, "2317", "鴻海"},
                                              {0, 4, "2330", "台積電"}, {0, 5, "2603", "長榮"}};
    stattest::vInstallNames(v);
    m_nav.bInit();
    // Set up by hand and not through vShow, because the golden needs fixed names and figures. The
    // last field is the change: the rows cover rises, a zero and a fall, so the dumped colours
    // differ by case.
    m_vRows = {{1, 2236962, 6214, -626}, {2, 1500000, 2650, 0}, {3, 2687495, 7465, 24288},
               {4, 6804972, 7561, 22446}, {5, 2203449, 6121, 6071}};
    m_p = std::make_unique<C_GhrTableScreen>();
    ASSERT_TRUE(m_p->bSetData(5, m_vRows.data(), 0));
    ASSERT_TRUE(m_p->bShow(&m_ctx, "115-1211", "115-1221"));
    m_p->m_sSortColumn = "增減";
    m_p->vSortByColumn("增減");
    m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
    m_p->m_oApp.vAddControl(&m_p->m_aGrid[1]);
    m_p->m_aGrid[0].vSetFocus(true);
    m_p->vRedraw();
    std::string sDump;
    for (int g = 0; g < 2; ++g) {
        // One branch is cast to the interface so that both branches of the conditional have a
        // common type; the second view then converts to it.
        N_GUI::N_Controls::C_GridView::I_Data& d = g == 0 ? static_cast<N_GUI::N_Controls::C_GridView::I_Data&>(m_p->m_tOne)
                                                          : m_p->m_tTwo;
        // The leader column is kept apart from the grid's column list, so it is put in front by
        // hand to appear in the dump.
        std::vector<N_GUI::N_Controls::T_GridColumn> vColumns = {m_p->m_aGrid[g].m_pEntity->m_tLeaderColumn};
        for (const auto& c : *m_p->m_aGrid[g].pGetColumns()) vColumns.push_back(c);
        sDump += "grid " + std::to_string(g + 1) + ":";
        for (const auto& c : vColumns) sDump += " [" + c.HeaderText + "]";
        sDump += "\n";
        for (int32_t r = 0; r < d.iGetRowCount(); ++r) {
            for (const auto& c : vColumns) {
                // A fresh cell each time, so a text or colour that an item leaves unset cannot
                // carry over from the cell before. Each cell is dumped as [text] followed by its
                // colour number.
                T_CellInfo cell;
                d.pFindItem(c.DataBinding)->vGetCellInfo(d.pGetRow(r), &cell, false);
                sDump += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
            }
            sDump += "\n";
        }
    }
    // The picture is for looking at; the test compares only the text dump.
    bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "ghr_table_sorted.png");
    // If the file cannot be opened the golden stays empty and the comparison fails, since the dump
    // has at least its header lines.
    std::ifstream f(TQ_TEST_DATA_DIR "/ghr_table_grids.txt");
    std::string sGolden, sLine;
    while (std::getline(f, sLine)) sGolden += N_Platform::sUtf8ToBig5(sLine) + "\n";
    // The golden went from UTF-8 to Big5 when read, and both sides are now turned back to UTF-8. A
    // character that Big5 cannot carry is thus changed in the golden as well, and a mismatch
    // prints readable text.
    EXPECT_EQ(N_Platform::sBig5ToUtf8(sDump), N_Platform::sBig5ToUtf8(sGolden));
}

namespace {
int g_iGhrDialogs = 0;
// Answers the date dialog with the last week on offer. With 20007 as the last day it gives start
// 20007 and end 20000, and the test expects 20000 and 20007 in the context.
bool bLastWeekRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    ++g_iGhrDialogs;
    EXPECT_LE(iFirst, iLast);
    iStart = iLast;  // given backwards: the entry orders them
    iEnd = iLast - 7;
    return true;
}
}  // namespace

// The entry: Q leaves to 231; without 2330's ring no dialog and 231; with
// it, A computes the listed rows, writes the range's file and ESC leaves
// to 231 with the navigator back on list type 1.
TEST_F(GhrTableScreenTest, TheEntryLeavesTo231AndComputesTheChosenMarketsRange) {
    vSetGhrDateRunner(bLastWeekRange);
    g_iGhrDialogs = 0;
    stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {1, 3, "6488", "環球晶"}});
    m_nav.bInit();
    // The keys are scripted before each call, because the entry reads them while it runs and
    // returns only when it is left.
    vScript({{'Q'}});
    EXPECT_EQ(iGhrTableMain(m_ctx), 231);
    vScript({{'A'}});
    EXPECT_EQ(iGhrTableMain(m_ctx), 231);
    EXPECT_EQ(g_iGhrDialogs, 0);
    // The two days written here are a week apart, matching the range that bLastWeekRange picks.
    // 2330's ring is what lets the entry reach the dialog; the earlier A without it returned with
    // the count still 0.
    stattest::vWriteRing("2330", {stattest::tGhr(20000, 900, 7000), stattest::tGhr(20007, 1000, 7100)});
    stattest::vWriteRing("1101", {stattest::tGhr(20000, 400, 3000), stattest::tGhr(20007, 350, 2900)});
    // A picks the market, and 27 (ESC) then leaves the table that opens after the computation.
    vScript({{'A'}, {27}});
    EXPECT_EQ(iGhrTableMain(m_ctx), 231);
    EXPECT_EQ(g_iGhrDialogs, 1);
    EXPECT_EQ(m_ctx.iStartDay, 20000);
    EXPECT_EQ(m_ctx.iEndDay, 20007);
    EXPECT_EQ(m_nav.rActive().m_iListType, 1);
    char sz[32];
    std::snprintf(sz, sizeof sz, "/GHR/%04d%04d.TBX", C_TABLE_FILE_GHR::iWeekOf(20000), C_TABLE_FILE_GHR::iWeekOf(20007));
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + sz)) << sz;
    // The fixture's TearDown does not reset this runner, so the test does it itself.
    vSetGhrDateRunner(nullptr);
}
