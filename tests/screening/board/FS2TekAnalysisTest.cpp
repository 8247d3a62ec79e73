// The board's chart panel on a headless screen over a temporary data root,
// with chart panes that record what the panel asks of them: the day or
// minute mode kept in FS2Quo.set (and not written while a layout switch is
// pending), F8/F9 leaving, the chart's own period switches kept inside the
// panel, the frame by focus, the message without a commodity, the chart
// built anew on every draw, and the three writers of the file in turn.
#include "screening/board/FS2TekAnalysis.h"

#include "support/GuiTestScreen.h"
#include "chart/framework/ChartBox.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "gui/GridViewEntity.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screening/board/FS2QuoSettings.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenCodes.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace N_FS2MixQuo;

// What the panes were asked, shared by every pane the factory made.
struct T_PaneLog {
    int iMade = 0;
    int iPrepared = 0;
    int iUpdates = 0;
    bool bLastDay = true;
    T_BoxRect tLastView;
    std::vector<int> vKeys;
    // The key routine's answer for a key: its result and the next screen it sets.
    std::map<int, std::pair<int, int>> mAnswers;
};

class C_RecordingPane : public I_FS2TekPane {
public:
    C_RecordingPane(T_PaneLog& r, bool bDay) : m_r(r), m_bDay(bDay) {}
    bool bIsDay() const override { return m_bDay; }
    bool bPrepare() override { return ++m_r.iPrepared > 0; }
    void vLiveUpdate() override { ++m_r.iUpdates; }
    int iOnKey(int* pKey, int* pNext, C_SHUTTLE&) override {
        m_r.vKeys.push_back(*pKey);
        auto it = m_r.mAnswers.find(*pKey);
        if (it == m_r.mAnswers.end()) return 0;
        if (it->second.second) *pNext = it->second.second;
        return it->second.first;
    }

private:
    T_PaneLog& m_r;
    bool m_bDay;
};

class FS2TekAnalysisTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
    }
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    std::unique_ptr<C_FS2TekAnalysis> pPanel() {
        auto p = std::make_unique<C_FS2TekAnalysis>(
            &m_nav, [this](bool bDay, C_IniRef&, C_IniRef&, const C_Commodity&, const T_BoxRect& r) {
                ++m_log.iMade;
                m_log.bLastDay = bDay;
                m_log.tLastView = r;
                return std::make_unique<C_RecordingPane>(m_log, bDay);
            });
        p->vSetRect(100, 50, 400, 300);
        return p;
    }
    // A panel showing the commodity, drawn once.
    std::unique_ptr<C_FS2TekAnalysis> pBoundPanel() {
        auto p = pPanel();
        p->vSetCommodity(&m_oCommodity, true);
        p->vDraw();
        return p;
    }
    static std::string sModeInFile() {
        C_DataSet ds;
        bLoadFS2QuoFile(ds);
        C_DataSetTable* p = ds.pFindTable(kTekTable);
        return p ? p->tBegin().tGetCell(kTekColumn).sGetString() : "(none)";
    }
    static std::string sFileBytes() {
        std::ifstream f(N_Platform::sNativePath(sWindowSystemFile(kFS2QuoFile)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    C_SHUTTLE m_nav;
    T_PaneLog m_log;
    const C_Commodity m_oCommodity{T_StockInfoKeys{}};
};

TEST_F(FS2TekAnalysisTest, DayWithoutAFileAndAMinuteSwitchIsSavedAsMinute) {
    {
        auto p = pBoundPanel();
        EXPECT_EQ(p->m_bDayMode, 1);
        EXPECT_TRUE(m_log.bLastDay);
        // The day chart asks for the minute chart on Alt+5.
        m_log.mAnswers[KEY_ALT | '5'] = {2, SCREEN_MINUTE_CHART};
        p->vHandleKey(KEY_ALT | '5');
        EXPECT_EQ(p->m_bDayMode, 0);
        EXPECT_EQ(p->m_bRedraw, 1);
        EXPECT_EQ(p->m_bLeave, 0);
        p->vDraw();
        EXPECT_FALSE(m_log.bLastDay);
    }
    EXPECT_EQ(sModeInFile(), kTekMinute);
    auto p = pPanel();
    EXPECT_EQ(p->m_bDayMode, 0);
    p->m_bDayMode = 1;
    p.reset();
    EXPECT_EQ(sModeInFile(), kTekDay);
}

TEST_F(FS2TekAnalysisTest, StoredModeTextsAndTheLastRowDecides) {
    struct T_Case {
        std::vector<std::string> vTexts;
        uint8_t bDay;
    };
    const T_Case kCases[] = {{{"日線"}, 1}, {{"分線"}, 0}, {{"週線"}, 0}, {{"分線", "日線"}, 1}, {{"日線", ""}, 0}, {{}, 1}};
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(bRewriteFS2QuoFile([&](C_DataSet& ds) {
            ds.bRemoveTable(kTekTable);
            C_DataSetTable* t = ds.pTable(kTekTable);
            C_DataSetTableRef(t).bAddStringColumn(kTekColumn, "");
            C_DataSetRow r = t->tBegin();
            for (const std::string& s : c.vTexts) {
                r.vAppendRow();
                r.tGetCell(kTekColumn).vSetString(s);
            }
        }));
        auto p = pPanel();
        EXPECT_EQ(p->m_bDayMode, c.bDay) << c.vTexts.size();
        g_tCycle.byLayoutReload = 1;  // keep the file as the case wrote it
        p.reset();
        g_tCycle.byLayoutReload = 0;
    }
}

TEST_F(FS2TekAnalysisTest, F8AndF9LeaveOnlyInTheirOwnMode) {
    auto p = pBoundPanel();
    p->vHandleKey(KEY_F9);  // day mode: the chart's own key
    EXPECT_EQ(m_log.vKeys, std::vector<int>{KEY_F9});
    EXPECT_EQ(p->m_bLeave, 0);
    p->vHandleKey(KEY_F8);
    EXPECT_EQ(p->m_bLeave, 1);
    EXPECT_EQ(p->m_iNextScreen, SCREEN_DAY_CHART);
    EXPECT_EQ(m_log.vKeys.size(), 1u);  // F8 went no further

    p->m_bLeave = 0;
    p->m_bDayMode = 0;
    p->vDraw();
    p->vHandleKey(KEY_F8);  // minute mode: the chart's own key
    EXPECT_EQ(m_log.vKeys.back(), KEY_F8);
    EXPECT_EQ(p->m_bLeave, 0);
    p->vHandleKey(KEY_F9);
    EXPECT_EQ(p->m_bLeave, 1);
    EXPECT_EQ(p->m_iNextScreen, SCREEN_MINUTE_CHART);
}

TEST_F(FS2TekAnalysisTest, ChartKeysSwitchInsideThePanelOthersLeave) {
    auto p = pBoundPanel();
    // A key the chart answers with leaving for another screen: the board leaves.
    m_log.mAnswers['Q'] = {2, 145};
    p->vHandleKey('Q');
    EXPECT_EQ(p->m_bLeave, 1);
    EXPECT_EQ(p->m_iNextScreen, 145);
    EXPECT_EQ(p->m_bRedraw, 0);
    // The chart keys never leave; 172 or 173 picks the mode.
    struct T_Case {
        int iKey;
        std::pair<int, int> tAnswer;
        uint8_t bDayAfter;
    };
    const T_Case kCases[] = {{KEY_ALT | '0', {2, SCREEN_MINUTE_CHART}, 0}, {KEY_CTRL | KEY_F10, {2, SCREEN_DAY_CHART}, 1},
                             {KEY_ALT | 'X', {0, 0}, 1},                   {MOUSE_LBUTTON_DBLCLK, {2, SCREEN_MINUTE_CHART}, 0},
                             {KEY_ALT | KEY_F9, {2, SCREEN_DAY_CHART}, 1}};
    for (const T_Case& c : kCases) {
        p->m_bLeave = 1;
        p->m_bRedraw = 0;
        p->m_iNextScreen = 0;
        m_log.mAnswers[c.iKey] = c.tAnswer;
        p->vDraw();  // the pane of the present mode
        p->vHandleKey(c.iKey);
        EXPECT_EQ(p->m_bLeave, 0) << c.iKey;
        EXPECT_EQ(p->m_bRedraw, 1) << c.iKey;
        EXPECT_EQ(p->m_bDayMode, c.bDayAfter) << c.iKey;
    }
    // Until the board redraws, the old mode's chart takes no keys.
    m_log.vKeys.clear();
    p->vHandleKey('R');
    EXPECT_TRUE(m_log.vKeys.empty());
    // A key handed back is handled again, a bounded number of times.
    p->vDraw();
    m_log.mAnswers['R'] = {1, 0};
    p->vHandleKey('R');
    EXPECT_GT(m_log.vKeys.size(), 1u);
    EXPECT_LE(m_log.vKeys.size(), 17u);
}

TEST_F(FS2TekAnalysisTest, IgnoredKeysAndNoCommodity) {
    auto p = pBoundPanel();
    for (int k : {0, int{KEY_PGUP}, int{KEY_PGDN}, KEY_CTRL | KEY_TAB, int{MOUSE_WHEEL_UP}, int{MOUSE_WHEEL_DOWN},
                  int{MOUSE_MOVE}})
        p->vHandleKey(k);
    EXPECT_TRUE(m_log.vKeys.empty());

    auto q = pPanel();
    m_log = T_PaneLog{};
    q->vSetCommodity(nullptr, false);
    vClear(0);
    q->vDraw();
    EXPECT_EQ(m_log.iMade, 0);
    EXPECT_EQ(q->m_tMessage.m_sText, kNoCommodityText);
    EXPECT_GT(iCount(102, 52, 497, 347, 15), 0);  // the message's text
    for (int k : {int{KEY_F8}, int{KEY_F9}, KEY_ALT | '5', int{'A'}}) q->vHandleKey(k);
    EXPECT_EQ(q->m_bLeave, 0);
    EXPECT_EQ(q->m_bRedraw, 0);
    EXPECT_TRUE(m_log.vKeys.empty());
}

TEST_F(FS2TekAnalysisTest, FrameByFocusAroundTheInnerChart) {
    auto p = pPanel();
    EXPECT_EQ(p->m_iX, 102);
    EXPECT_EQ(p->m_iY, 52);
    EXPECT_EQ(p->m_iWidth, 396);
    EXPECT_EQ(p->m_iHeight, 296);
    struct T_Case {
        bool bFocus;
        int iColor;
    };
    for (const T_Case& c : {T_Case{true, 12}, T_Case{false, 3}}) {
        vClear(0);
        N_GUI::T_GuiEvent ev;
        ev.iCode = N_GUI::GUI_CODE_FOCUS;
        ev.cState = c.bFocus ? 1 : 0;
        p->bFireEvent(&ev);
        // Both rings: the outer rectangle and the one inside it.
        EXPECT_EQ(iCount(100, 50, 499, 50, c.iColor), 400) << c.bFocus;
        EXPECT_EQ(iCount(101, 51, 498, 51, c.iColor), 398) << c.bFocus;
        EXPECT_EQ(iCount(100, 349, 499, 349, c.iColor), 400) << c.bFocus;
        EXPECT_EQ(iCount(102, 52, 497, 52, c.iColor), 0) << c.bFocus;
        // A click carries a position where the focus notice has its state:
        // the frame stays as the focus is.
        p->m_bFocus = c.bFocus ? 1 : 0;
        vClear(0);
        N_GUI::T_GuiEvent click;
        click.iKind = 1;
        click.iCode = MOUSE_LBUTTON_DOWN;
        click.cState = c.bFocus ? 0 : 1;
        p->bFireEvent(&click);
        EXPECT_EQ(iCount(100, 50, 499, 50, c.iColor), 400) << c.bFocus;
    }
}

TEST_F(FS2TekAnalysisTest, EveryDrawBuildsTheChartAndTheTimerOnlyUpdatesIt) {
    auto p = pPanel();
    p->vLiveUpdate();
    EXPECT_EQ(m_log.iUpdates, 0);
    p->vSetCommodity(&m_oCommodity, true);
    p->vLiveUpdate();
    EXPECT_EQ(m_log.iUpdates, 0);  // nothing built yet
    p->vDraw();
    p->vDraw();
    EXPECT_EQ(m_log.iMade, 2);
    EXPECT_EQ(m_log.iPrepared, 2);
    EXPECT_EQ(m_log.tLastView.left, 102);
    EXPECT_EQ(m_log.tLastView.top, 52);
    EXPECT_EQ(m_log.tLastView.right, 497);
    EXPECT_EQ(m_log.tLastView.bottom, 347);
    p->vLiveUpdate();
    EXPECT_EQ(m_log.iUpdates, 1);
    EXPECT_EQ(m_log.iMade, 2);
}

TEST_F(FS2TekAnalysisTest, ClosingWhileALayoutSwitchIsPendingLeavesTheFile) {
    pPanel().reset();
    const std::string sBefore = sFileBytes();
    ASSERT_FALSE(sBefore.empty());
    for (int iCase = 0; iCase < 2; ++iCase) {
        auto p = pPanel();
        p->m_bDayMode = 0;
        g_tCycle.byLayoutReload = iCase == 0 ? 1 : 0;
        g_bExitAll = iCase == 1;
        p.reset();
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
        EXPECT_EQ(sFileBytes(), sBefore) << iCase;
    }
}

TEST_F(FS2TekAnalysisTest, ThreeWritersInTurnKeepEveryTable) {
    N_GUI::N_Controls::C_GridViewEntity grid;
    T_FS2QuoBoardSettings t;
    t.vGoldKeys = {"T2330M0", "T2317M0"};
    t.iListIndex = 3;
    C_FS2QuoSettings board(t, grid);
    board.vSetDefaultColumns();
    auto p = pPanel();
    p->m_bDayMode = 0;
    // The board leaves, then its panels go: the chart panel and the tick panel.
    ASSERT_TRUE(bRewriteFS2QuoFile([&](C_DataSet& ds) { board.bWriteSettings(ds, false); }));
    p.reset();
    ASSERT_TRUE(bRewriteFS2QuoFile([](C_DataSet& ds) {
        C_DataSetTable* pt = ds.pTable("TickChart");
        C_DataSetTableRef(pt).bAddInt32Column("Mode");
        C_DataSetRow r = pt->tBegin();
        r.vAppendRow();
        r.tGetCell("Mode").vSetInt32(2);
    }));
    // And once more in another order.
    ASSERT_TRUE(bRewriteFS2QuoFile([&](C_DataSet& ds) { board.bWriteSettings(ds, false); }));

    C_DataSet ds;
    ASSERT_TRUE(bLoadFS2QuoFile(ds));
    for (const char* psz : {kKeyTable, kScreenTable, kLowerTable, kSortTable, kTekTable, "TickChart"})
        EXPECT_TRUE(ds.bHasTable(psz)) << psz;
    EXPECT_EQ(sModeInFile(), kTekMinute);
    EXPECT_EQ(ds.pTable("TickChart")->tBegin().tGetCell("Mode").lGetInt32(), 2);
    T_FS2QuoBoardSettings tRead;
    N_GUI::N_Controls::C_GridViewEntity g;
    C_FS2QuoSettings s(tRead, g);
    ASSERT_TRUE(s.bReadSettings(ds, false));
    EXPECT_EQ(tRead.vGoldKeys, t.vGoldKeys);
    EXPECT_EQ(tRead.iListIndex, 3);
}

}  // namespace
