// The shareholding structure ranking screen (461 B) over the headless
// surface: the grid's cells against a golden, LEFT/RIGHT stepping one data
// date (nothing at the ends, nothing with one date), the level dialog's
// PGUP/PGDN steps with ENTER writing 散戶參數/大戶參數 and ESC keeping them,
// and the settings table with its grid data.
#include "screens/statistics/EquityDistributionScreen.h"

#include "support/GhrFixture.h"
#include "support/DialogTestHost.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "download/GHRTransManger.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "shell/LinkTexts.h"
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

// 2024-01-05, -12 and -19.
constexpr int32_t kEquityDay1 = 19727, kEquityDay2 = 19734, kEquityDay3 = 19741;

// Installed as the menu runner by SetUp, so a menu the screen asks for returns 0 at once instead
// of waiting for keys the test has not scripted.
int32_t iNoEquityMenu(const std::string&, int) { return 0; }

// Appends codes 1 to 4, the same four that SetUp gives names. The imported weeks have no rows for
// code 4 (2603), which is why the tests expect three rows from four keys.
bool bFourEquityKeys(int, std::vector<T_StockInfoKeys>& v) {
    for (uint16_t w = 1; w <= 4; ++w) {
        T_StockInfoKeys k;
        k.vSetKind(0);
        k.vSetCode(w);
        v.push_back(k);
    }
    return true;
}

// A stock's week: the odd lots, fourteen levels of one holder each with
// the given shares, the total row.
void vEquityWeek(std::vector<N_GhrFixture::T_GhrRow>& v, const std::string& sCode, int32_t lYmd, int64_t llShares) {
    // The share counts go in as text and grow with the level: with llShares 1000, level 3 gets
    // "3000" and 0.75 percent.
    v.push_back({sCode, lYmd, "1-999", 100, "50000", 0.5});
    for (int i = 1; i <= 14; ++i)
        v.push_back({sCode, lYmd, "level" + std::to_string(i), i, std::to_string(llShares * i), 0.25 * i});
    // The total's figures are not the sum of the rows above: their percentages add up to 0.5 +
    // 0.25 * 105 = 26.75, not 100. A holder sum that took this row in as a level would be far off.
    v.push_back({sCode, lYmd, "total", 9999, "999999999", 100});
}

// Imports one week for each date and returns the dates as the store reports them, as day numbers:
// 20240105 comes back as 19727. Holdings grow at a different pace per stock, so between two weeks
// level 1 gains 500 shares for 2330, 750 for 1101 and 1000 for 00631L, and a sort by the increase
// has no ties.
std::vector<int32_t> vImportEquityWeeks(const std::vector<int32_t>& vYmds) {
    std::vector<N_GhrFixture::T_GhrRow> v;
    int64_t k = 1000;
    for (int32_t y : vYmds) {
        vEquityWeek(v, "2330", y, k);
        vEquityWeek(v, "1101", y, 3 * k / 2);
        vEquityWeek(v, "00631L", y, 2 * k);
        k += 500;
    }
    // The store is a local that the screen is not handed; iLoad later finds the same weeks by
    // itself, so the imported data has to outlive this object.
    GHRTransManger store;
    C_DataSet ds;
    N_GhrFixture::vAddGhrTable(ds, "GHR", v);
    store.bImportDataSet(ds);
    int32_t a = 0, b = 0;
    std::vector<int32_t> vDays;
    store.bHasData(a, b, vDays);
    return vDays;
}

}  // namespace

// SetUp leaves m_p empty because a screen needs its data dates first: a test imports its weeks,
// then calls vOpen. The tests of the date question and the level dialog alone do without a screen.
class EquityDistributionScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        // This is a global, so it is put back here for each test; the link test turns it on itself
        // once its screen is open.
        g_tConfig.bQuoControl = false;
        g_iBoxPattern = 1;
        vSetStatMenuRunner(iNoEquityMenu);
        vSetEquityKeysReader(bFourEquityKeys);
        N_Shell::vResetLastLinkTexts();
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "00631L", "元大台灣50正2"},
                                 {0, 4, "2603", "長榮"}});
        m_nav.bInit();
        m_ctx.pNavigator = &m_nav;
    }
    void TearDown() override {
        vSetStatMenuRunner(nullptr);
        vSetEquityKeysReader(nullptr);
        // SetUp does not install this hook, but some tests do. One of their runners counts through
        // a pointer to a local of its test, so it must not stay installed after that test ends.
        vSetEquityDateRunner(nullptr);
        // The screen goes first, while the names, the navigator and the base fixture's surface it
        // was shown with still exist.
        m_p.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    // Loads before showing, since the screen shows what iLoad read. The date texts are fixed, so
    // they fit only the range of the first two weeks. The function has to return void for
    // ASSERT_TRUE to compile.
    void vOpen(const std::vector<int32_t>& vDates, int32_t iStart, int32_t iEnd) {
        m_p = std::make_unique<C_EquityDistributionScreen>();
        m_p->iLoad(0, iStart, iEnd, vDates);
        ASSERT_TRUE(m_p->bShowEquity(&m_ctx, "113-0105", "113-0112"));
        // The screen's own run loop is not started here, so the grid is registered and focused by
        // hand before keys are sent to it.
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
        m_p->m_aGrid[0].vSetFocus(true);
        m_p->vRedraw();
    }
    int32_t iKey(int32_t k) {
        T_GuiEvent e{};
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        return m_p->iHandleKey(e);
    }
    std::string sDump() {
        // The leader column is held apart from the grid's column list, so it is put in front to be
        // dumped like the others.
        std::vector<N_GUI::N_Controls::T_GridColumn> vColumns = {m_p->m_aGrid[0].m_pEntity->m_tLeaderColumn};
        for (const auto& c : *m_p->m_aGrid[0].pGetColumns()) vColumns.push_back(c);
        std::string s;
        for (const auto& c : vColumns) s += " [" + c.HeaderText + "]";
        s += "\n";
        for (int32_t r = 0; r < m_p->m_tData.iGetRowCount(); ++r) {
            for (const auto& c : vColumns) {
                // Just the cells are left out; the header line above still names the column, and
                // the golden has to follow that.
                if (c.DataBinding == "成交") continue;  // no quotes in this test
                T_CellInfo cell;
                cell.strData.clear();
                // The found item is used unchecked, so a column's DataBinding has to name an item
                // of m_tData.
                m_p->m_tData.pFindItem(c.DataBinding)->vGetCellInfo(m_p->m_tData.pGetRow(r), &cell, false);
                s += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
            }
            s += "\n";
        }
        return s;
    }
    // The two levels saved in the settings table.
    std::pair<int32_t, int32_t> tSavedLevels() {
        // Reads the settings afresh, so the result is what was saved and not what a dialog or
        // screen holds in memory. The pair -1, -1 means that the table does not exist.
        C_DataSet set;
        C_ScreenSetting::bLoadSetting(set);
        C_DataSetTable* t = set.pFindTable("股權結構報價格式(605R02)");
        if (!t) return {-1, -1};
        C_DataSetRow r = t->tBegin();
        return {r.tGetCell("散戶參數").lGetInt32(), r.tGetCell("大戶參數").lGetInt32()};
    }

    T_StatTableContext m_ctx;
    C_SHUTTLE m_nav;
    std::unique_ptr<C_EquityDistributionScreen> m_p;
};

// The rows of the first two weeks sorted by 大戶張增, against the golden
// (tests/screens/statistics/data/equity_table_grid.txt).
TEST_F(EquityDistributionScreenTest, TheRangesRowsSortedByTheLargeHoldersLotsMatchTheirGolden) {
    // Three weeks are imported but two are opened, so figures taken from outside the range would
    // show up in the dump.
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105, 20240112, 20240119});
    ASSERT_EQ(vDates, (std::vector<int32_t>{kEquityDay1, kEquityDay2, kEquityDay3}));
    vOpen(vDates, kEquityDay1, kEquityDay2);
    EXPECT_EQ(m_p->m_tTitle.m_sText, "大戶散戶排行榜");
    EXPECT_EQ(m_p->m_tDate.m_sText, "113-0105 至 113-0112");
    m_p->vSortByColumn("大戶張增");
    const std::string s = sDump();
    bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "equity_table.png");
    std::ifstream f(TQ_TEST_DATA_DIR "/equity_table_grid.txt");
    std::string sGolden, sLine;
    while (std::getline(f, sLine)) sGolden += N_Platform::sUtf8ToBig5(sLine) + "\n";
    // Both sides are turned back to UTF-8 so that a mismatch prints readably. If the golden cannot
    // be opened, sGolden stays empty and the comparison fails, as the dump has at least its header
    // line.
    EXPECT_EQ(N_Platform::sBig5ToUtf8(s), N_Platform::sBig5ToUtf8(sGolden));
}

TEST_F(EquityDistributionScreenTest, LeftAndRightStepOneDataDateAndStopAtTheEnds) {
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105, 20240112, 20240119});
    vOpen(vDates, kEquityDay1, kEquityDay2);
    struct T_Case {
        int32_t iKey, iStart, iEnd;
    } kCases[] = {
        {KEY_LEFT, kEquityDay1, kEquityDay2}, {KEY_RIGHT, kEquityDay2, kEquityDay3}, {KEY_RIGHT, kEquityDay2, kEquityDay3}, {KEY_LEFT, kEquityDay1, kEquityDay2},
    };
    // The cases build on one another on the same screen: LEFT is stopped at days 1-2, RIGHT moves
    // to 2-3, the next RIGHT is stopped, LEFT returns to 1-2. Start and end move together, and the
    // table's own start day must follow the screen's.
    for (const T_Case& c : kCases) {
        EXPECT_EQ(iKey(c.iKey), STAT_STAY);
        EXPECT_EQ(m_p->m_iStartDay, c.iStart);
        EXPECT_EQ(m_p->m_iEndDay, c.iEnd);
        EXPECT_EQ(m_p->m_tData.m_iStartDay, c.iStart);
        EXPECT_EQ(m_p->m_tData.iGetRowCount(), 3);
    }
    EXPECT_EQ(m_p->m_tDate.m_sText, "113-0105 至 113-0112");
}

// A stock found ('/', '?' or a typed code) gets the cursor without the
// link that the cursor moves send; the grid area ends at H - h - 10.
TEST_F(EquityDistributionScreenTest, FindingAStockSendsNoLinkWhileMovesDo) {
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105, 20240112, 20240119});
    vOpen(vDates, kEquityDay1, kEquityDay2);
    g_tConfig.bQuoControl = true;
    N_Shell::vResetLastLinkTexts();
    // Starts on row 0 so that finding the stock of row 1 really moves the cursor, and KEY_UP
    // afterwards has a row to go to.
    m_p->vSetGridAttribute(0, "游標位置", 0);
    uint16_t wSecond = 0;
    ASSERT_TRUE(m_p->bCodeAt(1, wSecond));
    EXPECT_EQ(m_p->iFindAndShow(wSecond), STAT_STAY);
    EXPECT_EQ(m_p->iGridAttribute(0, "游標位置"), 1);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    EXPECT_EQ(iKey(KEY_UP), STAT_STAY);
    EXPECT_NE(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    g_tConfig.bQuoControl = false;
    const int32_t h = m_p->m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    // The lower edge is exclusive: with H = 600 and h = 20, y = 569 is inside and 570 is outside.
    EXPECT_TRUE(m_p->bInGridArea(W / 2, H - h - 11));
    EXPECT_FALSE(m_p->bInGridArea(W / 2, H - h - 10));
}

TEST_F(EquityDistributionScreenTest, WithOneDataDateBothEndsAreThatDateAndNothingSteps) {
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105});
    ASSERT_EQ(vDates.size(), 1u);
    // Answers in place of the date dialog. Both days start at 0 below, so finding kEquityDay1 in
    // them proves that the runner's answer was passed on.
    vSetEquityDateRunner([](const std::vector<int32_t>& v, int32_t& a, int32_t& b) {
        a = b = v.front();
        return true;
    });
    int32_t a = 0, b = 0;
    std::vector<int32_t> v;
    ASSERT_TRUE(bAskEquityDateRange(a, b, v));
    EXPECT_EQ(a, kEquityDay1);
    EXPECT_EQ(b, kEquityDay1);
    vOpen(v, a, b);
    for (int32_t k : {KEY_LEFT, KEY_RIGHT}) {
        iKey(k);
        EXPECT_EQ(m_p->m_iStartDay, kEquityDay1);
        EXPECT_EQ(m_p->m_iEndDay, kEquityDay1);
    }
}

TEST_F(EquityDistributionScreenTest, NoDataDatesAskNothing) {
    int iDialogs = 0;
    // The lambda captures nothing, so it reaches the local counter through this static pointer.
    static int* s_pDialogs = nullptr;
    s_pDialogs = &iDialogs;
    vSetEquityDateRunner([](const std::vector<int32_t>&, int32_t&, int32_t&) {
        ++*s_pDialogs;
        return true;
    });
    int32_t a = 0, b = 0;
    std::vector<int32_t> v;
    // Nothing was imported, so the question must fail before the runner is called; the runner
    // itself would return true.
    EXPECT_FALSE(bAskEquityDateRange(a, b, v));
    EXPECT_EQ(iDialogs, 0);
}

TEST_F(EquityDistributionScreenTest, TheLevelDialogStepsThroughItsListAndEnterWritesBothLevels) {
    struct T_Case {
        const char* pszWhat;
        std::vector<std::vector<int>> vKeys;
        int32_t iRetail, iLarge;
        bool bWritten;
    } kCases[] = {
        {"retail up one", {{KEY_PGDN}, {KEY_ENTER}}, 9, 11, true},
        {"large down two", {{KEY_DOWN}, {KEY_PGUP}, {KEY_PGUP}, {KEY_ENTER}}, 8, 9, true},
        {"stops at the first", {{KEY_PGUP}, {KEY_PGUP}, {KEY_PGUP}, {KEY_ENTER}}, 6, 11, true},
        {"stops at the last", {{KEY_DOWN}, {KEY_PGDN}, {KEY_PGDN}, {KEY_PGDN}, {KEY_PGDN}, {KEY_ENTER}}, 8, 14, true},
        {"ESC writes nothing", {{KEY_PGDN}, {KEY_ESC}}, 8, 11, false},
    };
    // With no saved table the dialog starts at levels 8 and 11. PGDN raises and PGUP lowers the
    // level in focus, and DOWN goes from the retail level to the large one.
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        {
            C_DataSet set;
            C_ScreenSetting::bLoadSetting(set);
            // Without this, a case would start from the levels the one before it wrote, such as
            // retail 9 instead of 8. Loading and saving around it keeps the other tables.
            set.bRemoveTable("股權結構報價格式(605R02)");
            C_ScreenSetting::bSaveSetting(set);
        }
        vScript(c.vKeys);
        C_HolderLevelDialog d("股權結構報價格式(605R02)");
        EXPECT_EQ(d.iRun(), c.bWritten ? 1 : 0);
        // On ESC the dialog's own field has still moved from 8 to 9; what ESC prevents is the
        // writing, so the table must not even be created with the defaults.
        EXPECT_EQ(d.m_iRetail, c.bWritten ? c.iRetail : 9);
        if (c.bWritten) EXPECT_EQ(tSavedLevels(), std::make_pair(c.iRetail, c.iLarge));
        else EXPECT_EQ(tSavedLevels(), std::make_pair(-1, -1));
    }
    EXPECT_EQ(C_HolderLevelDialog::iLotsOf(10), 200);
    EXPECT_EQ(C_HolderLevelDialog::iLotsOf(7), 30);  // not in the list: the first
}

TEST_F(EquityDistributionScreenTest, AfterTheDialogTheScreenReadsTheLevelsAgainEvenOnEsc) {
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105, 20240112});
    vOpen(vDates, kEquityDay1, kEquityDay2);
    const std::string sBefore = sDump();
    // Retail goes from 8 to 9 and large from 11 to 12, which changes the holder sums and so the
    // dump.
    vScript({{KEY_PGDN}, {KEY_DOWN}, {KEY_PGDN}, {KEY_ENTER}});
    EXPECT_EQ(iKey('R'), STAT_STAY);
    EXPECT_EQ(m_p->m_tData.m_iRetail, 9);
    EXPECT_EQ(m_p->m_tData.m_iLarge, 12);
    EXPECT_NE(sDump(), sBefore);
    vScript({{KEY_PGDN}, {KEY_ESC}});
    EXPECT_EQ(iKey('R'), STAT_STAY);
    EXPECT_EQ(m_p->m_tData.m_iRetail, 9);
    EXPECT_EQ(m_p->m_tData.m_iLarge, 12);
    // Still three rows after two reloads, so reading again replaces the rows and does not add to
    // them.
    EXPECT_EQ(m_p->m_tData.iGetRowCount(), 3);
}

TEST_F(EquityDistributionScreenTest, TheSettingsKeepTheFontTheLevelsTheNameColumnAndTheGrid) {
    const std::vector<int32_t> vDates = vImportEquityWeeks({20240105, 20240112});
    vOpen(vDates, kEquityDay1, kEquityDay2);
    m_p->m_iNameWidth = 16;
    m_p->m_iNameStyle = 1;
    m_p->m_iRetail = 6;
    // Dropping one of the 15 columns makes the saved grid differ from the default, so the 14 found
    // below can come only from the settings.
    m_p->m_aGrid[0].pGetColumns()->pop_back();
    ASSERT_TRUE(m_p->bSaveSettings(20));
    // A new screen that has loaded no data, so the values changed above can reach it only through
    // the saved table.
    C_EquityDistributionScreen again;
    int32_t iSize = 0;
    ASSERT_TRUE(again.bLoadSettings(iSize));
    EXPECT_EQ(iSize, 20);
    EXPECT_EQ(again.m_iRetail, 6);
    EXPECT_EQ(again.m_iLarge, 11);
    EXPECT_EQ(again.m_iNameWidth, 16);
    EXPECT_EQ(again.m_iNameStyle, 1);
    EXPECT_EQ(again.m_aGrid[0].pGetColumns()->size(), 14u);
}
