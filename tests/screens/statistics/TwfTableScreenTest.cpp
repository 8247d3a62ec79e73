// The foreign investor table screen (231) over the headless surface: the
// cells of its one grid after a sort by the change of the lots held, as
// text against a checked-in golden (tests/screens/statistics/data/
// twf_table_grid.txt); the frame is kept as a PNG in the test output folder.
#include "screens/statistics/TwfTableScreen.h"

#include "support/DialogTestHost.h"
#include "support/TraceCapture.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_StatTable;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// The rates come from vTwfRates and not from the caller, so they agree with the lots: 20000
// issued, 4000 remaining and 14000 held give 20%, 70% and a limit rate of 90%.
T_TwfTableRecord tTwfRow(uint16_t wCode, uint32_t dwIssued, uint32_t dwRemain, uint32_t dwHeld, int32_t lChange,
                         int16_t nReason) {
    T_TwfTableRecord r{};
    r.wCode = wCode;
    r.dwIssued = dwIssued;
    r.dwRemain = dwRemain;
    r.dwHeld = dwHeld;
    float fRemain = 0, fHold = 0;
    vTwfRates(dwIssued, dwRemain, dwHeld, fRemain, fHold);
    r.fRemainRate = fRemain;
    r.fHoldRate = fHold;
    r.fLimitRate = fRemain + fHold;
    r.lChange = lChange;
    r.nReason = nReason;
    return r;
}

}  // namespace

// Each test installs its own stock names and builds its own screen in m_p; TearDown undoes both.
class TwfTableScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tConfig.bQuoControl = false;
        m_ctx.pNavigator = &m_nav;
        // These day numbers go with the date texts the tests pass to bShow, 113-0101 and 113-0108:
        // seven days apart in both forms.
        m_ctx.iStartDay = 19723;
        m_ctx.iEndDay = 19730;
    }
    // The screen goes first, while the context, the navigator and the base fixture it was shown
    // with still exist. The names are dropped here because they live outside the fixture and would
    // reach the next test.
    void TearDown() override {
        m_p.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    T_StatTableContext m_ctx;
    C_SHUTTLE m_nav;
    std::unique_ptr<C_TwfTableScreen> m_p;
};

TEST_F(TwfTableScreenTest, TheGridSortedByTheChangeMatchesItsGolden) {
    stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"}, {0, 4, "2317", "鴻海"}});
    m_nav.bInit();
    // The four changes (-120, 900, 0, 35) all differ, so the sorted order has no ties. Rows 3 and
    // 4 also take the other base for the rates: nothing issued gives 25% and 75%, and 4000 + 8000
    // over 10000 issued gives 33.33% and 66.67%.
    std::vector<T_TwfTableRecord> v = {tTwfRow(1, 10000, 3000, 5000, -120, 0), tTwfRow(2, 20000, 4000, 14000, 900, 3),
                                       tTwfRow(3, 0, 1000, 3000, 0, 1), tTwfRow(4, 10000, 4000, 8000, 35, 0)};
    m_p = std::make_unique<C_TwfTableScreen>();
    ASSERT_TRUE(m_p->bSetData(static_cast<int32_t>(v.size()), v.data(), 0));
    ASSERT_TRUE(m_p->bShow(&m_ctx, "113-0101", "113-0108"));
    m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
    m_p->m_aGrid[0].vSetFocus(true);
    m_p->m_sSortColumn = "外資持張增減量";
    m_p->vSortByColumn("外資持張增減量");
    m_p->vRedraw();
    // The leader column is kept apart from the list of pGetColumns, so it is put in front by hand;
    // otherwise the dump would miss it.
    std::vector<T_GridColumn> vColumns = {m_p->m_aGrid[0].m_pEntity->m_tLeaderColumn};
    for (const auto& c : *m_p->m_aGrid[0].pGetColumns()) vColumns.push_back(c);
    std::string sDump;
    for (const auto& c : vColumns) sDump += " [" + c.HeaderText + "]";
    sDump += "\n";
    for (int32_t r = 0; r < m_p->m_tOne.iGetRowCount(); ++r) {
        for (const auto& c : vColumns) {
            T_CellInfo cell;
            // The text is read from the data by the column's binding, not from the drawn pixels.
            // The text colour follows the bracket, so a changed colour fails the test as well.
            m_p->m_tOne.pFindItem(c.DataBinding)->vGetCellInfo(m_p->m_tOne.pGetRow(r), &cell, false);
            sDump += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
        }
        sDump += "\n";
    }
    // The picture and the dump are written before the comparison, so they are there to look at
    // when it fails.
    bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "twf_table_sorted.png");
    std::ofstream(N_TestSupport::sTestOutputFolder() + "twf_table_grid.txt") << N_Platform::sBig5ToUtf8(sDump);
    // getline strips the line end and the loop puts it back, so the golden's last line matches
    // with or without one. If the file can't be opened, the golden stays empty and the test fails.
    std::ifstream f(TQ_TEST_DATA_DIR "/twf_table_grid.txt");
    std::string sGolden, sLine;
    while (std::getline(f, sLine)) sGolden += N_Platform::sUtf8ToBig5(sLine) + "\n";
    EXPECT_EQ(N_Platform::sBig5ToUtf8(sDump), N_Platform::sBig5ToUtf8(sGolden));
}

// The foreign investor table's grids keep the grid engine's own column gap,
// whichever of them has the focus at full width.
TEST_F(TwfTableScreenTest, TheGridsKeepTheEnginesColumnGap) {
    stattest::vInstallNames({{0, 1, "1101", "台泥"}});
    m_nav.bInit();
    std::vector<T_TwfTableRecord> v = {tTwfRow(1, 10000, 3000, 5000, -120, 0)};
    N_GUI::N_Controls::C_GridView tFresh;
    const int32_t iEngineGap = tFresh.m_pEntity->iGetAttribute("欄位間隔比例(%)");
    // If the engine's own gap were 20, the checks below could not tell it from a gap of 20 set by
    // the screen.
    ASSERT_NE(iEngineGap, 20);
    for (int g : {0, 1}) {
        SCOPED_TRACE(g);
        // The new screen is built before the assignment destroys the previous one, so in the
        // second pass two exist for a moment.
        m_p = std::make_unique<C_TwfTableScreen>();
        ASSERT_TRUE(m_p->bSetData(1, v.data(), 0));
        ASSERT_TRUE(m_p->bShow(&m_ctx, "113-0101", "113-0108"));
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[g]);
        m_p->m_aGrid[g].vSetFocus(true);
        m_p->vRedraw();
        EXPECT_EQ(m_p->iGridAttribute(0, "欄位間隔比例(%)"), iEngineGap);
        EXPECT_EQ(m_p->iGridAttribute(1, "欄位間隔比例(%)"), iEngineGap);
    }
}

// The hint label at the bottom right lights up (colours 1 on 7) under the
// mouse, goes back when the pointer leaves it without a subtotal mark, and a
// click on it asks for the reason text (C_F1).
TEST_F(TwfTableScreenTest, TheHintLabelFollowsTheMouse) {
    stattest::vInstallNames({{0, 1, "1101", "台泥"}});
    m_nav.bInit();
    std::vector<T_TwfTableRecord> v = {tTwfRow(1, 10000, 3000, 5000, -120, 0)};
    m_p = std::make_unique<C_TwfTableScreen>();
    ASSERT_TRUE(m_p->bSetData(1, v.data(), 0));
    ASSERT_TRUE(m_p->bShow(&m_ctx, "113-0101", "113-0108"));
    m_p->vRedraw();
    const int W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
    const int x = W - 120, y = H - 6;  // the label's last row, below its text
    const uint32_t dwLit = m_pScreen->lColorToPixel(7, false);
    const uint32_t dwPlain = m_pScreen->dwGetPixel(x, y);
    // Without two distinct colours at this pixel, the checks below would prove nothing.
    ASSERT_NE(dwLit, dwPlain);
    auto move = [&](int iX, int iY, int iCode = MOUSE_MOVE) {
        N_GUI::T_GuiEvent ev;
        ev.iKind = N_GUI::GUI_EVENT_MOUSE;
        ev.iCode = iCode;
        ev.iX = iX;
        ev.iY = iY;
        return m_p->iHandleMouse(ev);
    };
    // No vRedraw follows the move: the mouse handler itself has to repaint the label before the
    // pixel is read.
    move(W - 100, H - 20);
    EXPECT_EQ(dwLit, m_pScreen->dwGetPixel(x, y));
    move(W - 300, H - 20);
    EXPECT_EQ(dwPlain, m_pScreen->dwGetPixel(x, y));
    // The capture starts after the moves, so only what the click traces can satisfy the check.
    C_TraceCapture trace;
    move(W - 100, H - 20, MOUSE_LBUTTON_DOWN);
    EXPECT_TRUE(trace.bHasLineStarting("[外資分析] 與前日異動原因說明 "));
}
