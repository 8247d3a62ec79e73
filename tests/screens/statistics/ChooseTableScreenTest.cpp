// The chip ranking screen (461 A) over the headless surface: the cells of
// both display modes after the opening sort against a golden, TAB keeping
// the order, the title cursor put on 總分, the filter label and the keys
// that do nothing here.
#include "screens/statistics/ChooseTableScreen.h"

#include "support/DialogTestHost.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "foundation/StockInfoKeys.h"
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

int32_t iNoChooseMenu(const std::string&, int) { return 0; }

T_ChooseTableRecord tChooseRow(uint16_t w, int32_t f, int32_t m, int32_t fc, int32_t it, int32_t d, int32_t b, float r) {
    T_ChooseTableRecord t{};
    t.wCode = w;
    t.lFinance = f, t.lMargin = m, t.lForeign = fc, t.lTrust = it, t.lDealer = d, t.lBorrow = b, t.fUpDownRate = r;
    t.nFinanceMark = f < 0, t.nMarginMark = m > 0, t.nForeignMark = fc > 0, t.nTrustMark = it > 0;
    t.nDealerMark = d > 0, t.nBorrowMark = b < 0;
    t.lTotal = t.nFinanceMark + t.nMarginMark + t.nForeignMark + t.nTrustMark + t.nDealerMark + t.nBorrowMark;
    return t;
}

}  // namespace

class ChooseTableScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        g_tConfig.bQuoControl = false;
        g_iBoxPattern = 1;
        vSetStatMenuRunner(iNoChooseMenu);
        N_Shell::vResetLastLinkTexts();
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "1216", "統一"}, {0, 3, "2317", "鴻海"},
                                 {0, 4, "2330", "台積電"}});
        m_nav.bInit();
        m_ctx.pNavigator = &m_nav;
        m_vRows = {tChooseRow(1, 30, -5, 100, -20, 0, 10, -1.5f), tChooseRow(2, -10, 40, 50, 60, 70, -80, 12.25f),
                   tChooseRow(3, -1, 0, -3, 0, 0, 0, 0.0f), tChooseRow(4, 5, 5, 5, 5, 5, 5, 3.0f)};
        const T_MainForceFilter t{0, 200};
        stattest::vPutFile("SYSTEM\\FILTER.DAT", &t, sizeof t);
        m_pFile = std::make_unique<C_TABLE_FILE_CHOOSE>(0);
        m_p = std::make_unique<C_ChooseTableScreen>();
        m_p->m_pTableFile = m_pFile.get();
        ASSERT_TRUE(m_p->bSetData(4, m_vRows.data(), 0));
        ASSERT_TRUE(m_p->bShowChoose(&m_ctx, "113-1001", "113-1014"));
    }
    void TearDown() override {
        vSetStatMenuRunner(nullptr);
        g_iBoxPattern = 1;
        m_p.reset();
        m_pFile.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    int32_t iKey(int32_t k) {
        T_GuiEvent e{};
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        return m_p->iHandleKey(e);
    }
    std::string sDump() {
        std::vector<N_GUI::N_Controls::T_GridColumn> vColumns = {m_p->m_aGrid[0].m_pEntity->m_tLeaderColumn};
        for (const auto& c : *m_p->m_aGrid[0].pGetColumns()) vColumns.push_back(c);
        std::string s;
        for (const auto& c : vColumns) s += " [" + c.HeaderText + "]";
        s += "\n";
        for (int32_t r = 0; r < m_p->m_tOne.iGetRowCount(); ++r) {
            for (const auto& c : vColumns) {
                T_CellInfo cell;
                m_p->m_tOne.pFindItem(c.DataBinding)->vGetCellInfo(m_p->m_tOne.pGetRow(r), &cell, false);
                s += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
            }
            s += "\n";
        }
        return s;
    }

    T_StatTableContext m_ctx;
    C_SHUTTLE m_nav;
    std::vector<T_ChooseTableRecord> m_vRows;
    std::unique_ptr<C_TABLE_FILE_CHOOSE> m_pFile;
    std::unique_ptr<C_ChooseTableScreen> m_p;
};

// The run opens on the marks sorted by 總分 with the title cursor there; TAB
// shows the values in the same order. Both dumps against the golden
// (tests/screens/statistics/data/choose_table_grids.txt).
TEST_F(ChooseTableScreenTest, MarksThenValuesInTheScoreOrderMatchTheirGolden) {
    vScript({{KEY_ESC}});
    EXPECT_EQ(m_p->iRunChoose(), STAT_LEAVE);
    EXPECT_EQ(m_p->m_sSortColumn, "總分");
    // SPACE sorts by the column under the title cursor.
    m_p->m_sSortColumn.clear();
    m_p->m_aGrid[0].vSendKey(KEY_SPACE);
    EXPECT_EQ(m_p->m_sSortColumn, "總分");
    std::string s = "marks:\n" + sDump();
    const std::vector<int32_t> vOrder = m_p->m_tData.m_vSortIndex;
    EXPECT_EQ(iKey(KEY_TAB), STAT_STAY);
    EXPECT_EQ(m_p->m_tData.m_vSortIndex, vOrder);
    s += "values:\n" + sDump();
    bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "choose_table_values.png");
    std::ifstream f(TQ_TEST_DATA_DIR "/choose_table_grids.txt");
    std::string sGolden, sLine;
    while (std::getline(f, sLine)) sGolden += N_Platform::sUtf8ToBig5(sLine) + "\n";
    EXPECT_EQ(N_Platform::sBig5ToUtf8(s), N_Platform::sBig5ToUtf8(sGolden));
}

TEST_F(ChooseTableScreenTest, TheFilterLabelShowsTheFilterInForce) {
    EXPECT_EQ(m_p->m_tFilter.m_sText, "以比例過濾   2.00%");
    EXPECT_EQ(m_p->m_tTitle.m_sText, "籌碼排行榜");
    EXPECT_EQ(m_p->m_tDate.m_sText, "113-1001 至 113-1014");
}

// The chip ranking's grid keeps the grid engine's own column gap; the
// framework's 20 % is for the other tables.
TEST_F(ChooseTableScreenTest, TheGridKeepsTheEnginesColumnGap) {
    N_GUI::N_Controls::C_GridView tFresh;
    const int32_t iEngineGap = tFresh.m_pEntity->iGetAttribute("欄位間隔比例(%)");
    ASSERT_NE(iEngineGap, 20);
    EXPECT_EQ(m_p->iGridAttribute(0, "欄位間隔比例(%)"), iEngineGap);
    m_p->vRedraw();
    EXPECT_EQ(m_p->iGridAttribute(0, "欄位間隔比例(%)"), iEngineGap);
}

TEST_F(ChooseTableScreenTest, TheFramesSubtotalPrintFillAndRecomputeKeysDoNothing) {
    m_p->vSortByTitle("總分");
    const std::vector<int32_t> vOrder = m_p->m_tData.m_vSortIndex;
    for (int32_t k : std::vector<int32_t>{KEY_INS, KEY_CTRL | 'P', KEY_ALT | 'P', KEY_CTRL | KEY_ALT | 'R'}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(iKey(k), STAT_STAY);
        EXPECT_EQ(g_iBoxPattern, 1);
        EXPECT_EQ(m_p->m_tData.m_vSortIndex, vOrder);
        EXPECT_FALSE(m_p->m_tData.m_bShowValues);
    }
}

TEST_F(ChooseTableScreenTest, ACodeFindsItsRankInTheSortedTable) {
    m_p->vSortByTitle("總分");
    m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
    m_p->m_aGrid[0].vSetFocus(true);
    m_p->vRedraw();
    // Scores 1, 6, 1, 4: 1216 and 2330 lead, 1101 third.
    EXPECT_TRUE(m_p->bMoveCursorToCode(1));
    EXPECT_EQ(m_p->iGridAttribute(0, "游標位置"), 2);
    EXPECT_FALSE(m_p->bMoveCursorToCode(9));
}

// Finding a stock (what '/', '?' and a typed code do with the stock chosen)
// and Alt+F10 end without the link that the frame's moves send; the grid area ends at H - h - 10 on this
// one-grid screen.
TEST_F(ChooseTableScreenTest, FindingAStockAndAltF10SendNoLinkWhileMovesDo) {
    g_tConfig.bQuoControl = true;
    m_p->vSortByTitle("總分");
    m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
    m_p->m_aGrid[0].vSetFocus(true);
    m_p->vRedraw();
    N_Shell::vResetLastLinkTexts();
    // Scores 6 (1216), 4 (2330), 1, 1: 2330 is the second rank.
    EXPECT_EQ(m_p->iFindAndShow(4), STAT_STAY);
    EXPECT_EQ(m_p->iGridAttribute(0, "游標位置"), 1);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    vScript({{KEY_ESC}});
    EXPECT_EQ(iKey(KEY_ALT | KEY_F10), STAT_STAY);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    EXPECT_EQ(iKey(KEY_DOWN), STAT_STAY);
    EXPECT_NE(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    g_tConfig.bQuoControl = false;

    const int32_t h = m_p->m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    EXPECT_TRUE(m_p->bInGridArea(W / 2, H - h - 11));
    EXPECT_FALSE(m_p->bInGridArea(W / 2, H - h - 10));
    EXPECT_FALSE(m_p->bInGridArea(W / 2, 2 * h + 1));
}
