// The market trend screen object: its statistics-source setting, the state
// file RT_WGHT.DAT, the keys and menus, the entry, the geometry and the
// refresh step (with spy drawers).
#include "AnalysisTestFixture.h"
#include "support/TypedCodeFakes.h"
#include "support/TypedCodeCases.h"
#include "support/ScreenLoopFakes.h"

#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/MarketStatsSetting.h"
#include "shell/CommandLine.h"

#include <fstream>
#include <functional>
#include <iterator>

using namespace analysistest;
using N_Frame::bReadMarketStatsSetting;
using N_Frame::bWriteMarketStatsSetting;
using N_Frame::kMarketStatsTable;

namespace {

using V = std::vector<std::string>;

// "名稱|紀錄檔版本|數值" of every row of the table, or {"none"}.
V vSettingRows() {
    C_DataSet ds;
    // The result is ignored: if nothing can be loaded, the data set stays empty and the answer is
    // {"none"}.
    C_ScreenSetting::bLoadSetting(ds);
    C_DataSetTable* t = ds.pFindTable(kMarketStatsTable);
    if (!t) return {"none"};
    V v;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        v.push_back(r.tGetCell("名稱").sGetString() + "|" + r.tGetCell("紀錄檔版本").sGetString() + "|" +
                    std::to_string(r.tGetCell("數值").lGetInt32()));
    return v;
}

// A table of the given rows (name, version, value).
void vStoreSettingRows(const std::vector<std::tuple<const char*, const char*, int>>& vRows) {
    C_DataSet ds;
    C_DataSetTable* n = ds.pTable(kMarketStatsTable);
    C_DataSetTableRef ref(n);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("紀錄檔版本", "");
    ref.bAddInt32Column("數值");
    C_DataSetRow r = n->tBegin();
    for (const auto& [pszName, pszVersion, iValue] : vRows) {
        // The appended row becomes the one r stands on, and the three cells are then filled
        // through it.
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(pszName);
        r.tGetCell("紀錄檔版本").vSetString(pszVersion);
        r.tGetCell("數值").vSetInt32(iValue);
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
}

class ScreenTest : public C_TrendScreenTest {
protected:
    // If the file does not exist, the iterator is at its end from the start and the result is an
    // empty vector.
    std::vector<uint8_t> vStateBytes() const {
        std::ifstream in(sStatePath(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void vStoreState(const std::vector<uint8_t>& v) {
        // An output stream does not create folders, so SYSTEM has to exist before the file is
        // opened. Opening it also drops the earlier bytes.
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream out(sStatePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    // The compact TV layout: a 640x480 screen in TV mode.
    void vCompactTv() {
        // The 1024x768 screen from SetUp has to go before another can take its place, so this must
        // run before the tested object is built.
        vDropScreen();
        vMakeScreen("640x480", true);
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_EQ(2, iGetResolutionClass());
        g_tSwitches.bTvMode = true;
    }
    void TearDown() override {
        // The switch is global and is cleared after every test of this class, whether or not the
        // test turned it on.
        g_tSwitches.bTvMode = false;
        C_TrendScreenTest::TearDown();
    }
};

}  // namespace

// ---- statistics source setting -----------------------------------------

TEST_F(ScreenTest, AFirstStartWritesTheStocksOnlySetting) {
    auto p = pScreen();
    EXPECT_EQ(0, p->m_bWholeMarket);
    // The stored value has the opposite sense of m_bWholeMarket: 1 means stocks only, 0 the whole
    // market.
    EXPECT_EQ(V{"設定內容|1.0|1"}, vSettingRows());
}

TEST_F(ScreenTest, ChoosingTheWholeMarketServesTheNextScreenObject) {
    auto p = pScreen();
    m_keys.m_iSourceChoice = 0;
    // KEY_F1 + 9 is F10. The changed choice is saved at once and the result 142 asks for a
    // rebuild, because the source is taken up when a screen object opens.
    EXPECT_EQ(142, p->iHandleKey(KEY_F1 + 9));
    EXPECT_EQ(V{"設定內容|1.0|0"}, vSettingRows());
    auto q = pScreen();
    EXPECT_EQ(1, q->m_bWholeMarket);
    // The same choice again rebuilds nothing.
    EXPECT_EQ(-1, q->iHandleKey(KEY_F1 + 9));
    // The fake menu leaves the value untouched for -1, so the screen sees no change and stays,
    // just as when the same source is picked again.
    m_keys.m_iSourceChoice = -1;  // Q keeps the value
    EXPECT_EQ(-1, q->iHandleKey(KEY_F1 + 9));
}

TEST_F(ScreenTest, ARowOfAnotherVersionIsUsedOnceThenTheTableGoes) {
    vStoreSettingRows({{"設定內容", "0.9", 0}});
    // Starts at the opposite of the stored 0, so the check below proves that the row was read.
    int v = 1;
    EXPECT_TRUE(bReadMarketStatsSetting(&v));
    EXPECT_EQ(0, v);
    // The read itself removes a table whose row has another version, so the old value can be used
    // a single time.
    EXPECT_EQ(V{"none"}, vSettingRows());
    // The next screen finds no table: stocks only again.
    auto p = pScreen();
    EXPECT_EQ(0, p->m_bWholeMarket);
    EXPECT_EQ(V{"設定內容|1.0|1"}, vSettingRows());
}

TEST_F(ScreenTest, TwoSettingRowsReadTheLaterAndBothAreWritten) {
    // The read goes through all rows and the last match wins: first 1, then 0. The write sets both
    // 設定內容 rows to 1 and leaves the 7 of 其他 alone.
    vStoreSettingRows({{"設定內容", "1.0", 1}, {"其他", "1.0", 7}, {"設定內容", "1.0", 0}});
    int v = 5;
    EXPECT_TRUE(bReadMarketStatsSetting(&v));
    EXPECT_EQ(0, v);
    EXPECT_TRUE(bWriteMarketStatsSetting(1));
    EXPECT_EQ((V{"設定內容|1.0|1", "其他|1.0|7", "設定內容|1.0|1"}), vSettingRows());
}

TEST_F(ScreenTest, ATableWithoutTheSettingRowIsSavedUnchanged) {
    vStoreSettingRows({{"其他", "1.0", 7}});
    int v = 5;
    // The read succeeds even though no row matches, and v keeps its 5. A caller must therefore set
    // its default before calling.
    EXPECT_TRUE(bReadMarketStatsSetting(&v));
    EXPECT_EQ(5, v);
    // The write changes existing rows but adds none, so it reports success while the 0 is stored
    // nowhere.
    EXPECT_TRUE(bWriteMarketStatsSetting(0));
    EXPECT_EQ(V{"其他|1.0|7"}, vSettingRows());
}

TEST_F(ScreenTest, AFailedSaveIsReported) {
    // A file where the window's settings folder should be.
    std::filesystem::remove_all(m_sRoot + "/SYSTEM");
    // A plain file with the folder's name makes it impossible to create the folder, so the save
    // fails. The temporary stream closes at the end of the statement.
    std::ofstream(m_sRoot + "/SYSTEM") << "x";
    EXPECT_FALSE(bWriteMarketStatsSetting(1));
    g_tCycle.byLayoutReload = 1;
    // With the obstacle gone, the second failure can come only from the pending layout switch.
    std::filesystem::remove(m_sRoot + "/SYSTEM");
    EXPECT_FALSE(bWriteMarketStatsSetting(1));  // nothing written during a layout switch
    EXPECT_EQ(V{"none"}, vSettingRows());
}

// ---- RT_WGHT.DAT ---------------------------------------------------------

TEST_F(ScreenTest, AMissingStateFileGivesTheDefaultsWrittenAtOnce) {
    auto p = pScreen();
    // The seven bytes are, in order: market mode, tendency box, the value that the L key cycles,
    // symmetric scale, lower panel, the panel pair of mode 4 and the average line.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 15, 0, 0, 0, 0}), vStateBytes());
    EXPECT_EQ(0, p->m_cMarketMode);
    EXPECT_EQ(0, p->m_iLowerPanel);
    EXPECT_EQ(0, p->m_bAverageLine);
    EXPECT_EQ(0, p->rTendencyBox());
}

// The raw bytes of the state file and the members expected after opening. iOneMinute has no byte
// of its own; it follows from the mode.
struct T_StateCase {
    const char* pszName;
    std::vector<uint8_t> vStored;
    int iMode, iLower, iMode4, iAverage, iOneMinute;
};

class StateFileTest : public ScreenTest, public ::testing::WithParamInterface<T_StateCase> {};

// A bad byte falls back to 0 by itself, while a file that is too short is dropped whole: {5, 0,
// 12} loses even its valid mode 5. The byte 0xFF is taken as -1, and a nonzero average-line byte
// such as 7 becomes 1.
const T_StateCase kStates[] = {
    {"ModeNineIsModeZero", {9, 0, 15, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
    {"PanelTwelveIsZero", {0, 0, 15, 0, 12, 0, 0}, 0, 0, 0, 0, 0},
    {"NegativePanelIsZero", {0, 0, 15, 0, 0xFF, 0, 0}, 0, 0, 0, 0, 0},
    {"PairTwoIsZero", {0, 0, 15, 0, 0, 2, 0}, 0, 0, 0, 0, 0},
    {"OneMinuteModeWithItsChoices", {5, 0, 12, 0, 3, 1, 7}, 5, 3, 1, 1, 1},
    {"ShortFileIsTheDefaults", {5, 0, 12}, 0, 0, 0, 0, 0},
};

TEST_P(StateFileTest, InvalidBytesFallBack) {
    const T_StateCase& c = GetParam();
    // The file is read while the screen opens, so the bytes must be in place before pScreen().
    vStoreState(c.vStored);
    auto p = pScreen();
    EXPECT_EQ(c.iMode, p->m_cMarketMode);
    EXPECT_EQ(c.iLower, p->m_iLowerPanel);
    EXPECT_EQ(c.iMode4, p->m_iMode4Panel);
    EXPECT_EQ(c.iAverage, p->m_bAverageLine);
    EXPECT_EQ(c.iOneMinute, p->m_bOneMinute);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StateFileTest, ::testing::ValuesIn(kStates),
                         [](const auto& i) { return std::string(i.param.pszName); });

// The program's shared keys of the market trend and analysis screens: a
// typed stock opens its tick screen, a user-sector number opens no screen.
TEST_F(ScreenTest, TypedCodesOpenTheTypedStocksTickScreenAndNothingElse) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    vSetLeadIndicatorKeys(nullptr);  // the program's keys, not the fixture's
    for (const typedtest::T_TypedCase& c : typedtest::kTickScreenCases) {
        SCOPED_TRACE(c.pszTyped);
        // The navigation state carries over from case to case. A case whose wStockAfter is 0
        // expects no change, so it is compared with the code held just before typing.
        const uint16_t wBefore = m_nav.m_CurStock.tKey.wCode();
        EXPECT_EQ(c.iResult, typedtest::iTypeCode(*m_pHost, c.pszTyped,
                                                  [&](int32_t k) { return rLeadIndicatorKeys().iCommonKey(k, &m_nav); }));
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : wBefore, m_nav.m_CurStock.tKey.wCode());
    }
    vSetLeadIndicatorKeys(&m_keys);
}

TEST_F(ScreenTest, TheSymmetricByteIsWrittenButNotApplied) {
    vStoreState({0, 0, 15, 1, 0, 0, 0});
    auto p = pScreen();
    // The stored 1 is ignored on opening; the scale starts off until '+' is pressed.
    EXPECT_EQ(0, p->m_bSymmetricScale);
    EXPECT_EQ(-1, p->iHandleKey('+'));
    EXPECT_EQ(1, p->m_bSymmetricScale);
    m_spy.m_s.clear();
    EXPECT_EQ(-1, p->iHandleKey('+'));  // the second '+' does nothing
    EXPECT_EQ("", m_spy.m_s);
    EXPECT_EQ(-1, p->iHandleKey('-'));
    // The write takes the current flag, so after '-' the fourth byte changes from the stored 1 to
    // 0.
    p->vWriteStateFile();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 15, 0, 0, 0, 0}), vStateBytes());
}

TEST_F(ScreenTest, NothingIsWrittenWhileALayoutSwitchIsPending) {
    // Must be set before the screen is built, since opening would otherwise write the default file
    // at once.
    g_tCycle.byLayoutReload = 1;
    auto p = pScreen();
    EXPECT_FALSE(std::filesystem::exists(sStatePath()));
    p->m_cMarketMode = 4;
    p->vWriteStateFile();
    EXPECT_FALSE(std::filesystem::exists(sStatePath()));
    g_tCycle.byLayoutReload = 0;
    // The blocked write was not queued; this new call stores the current state, which is why the
    // first byte is 4.
    p->vWriteStateFile();
    EXPECT_EQ((std::vector<uint8_t>{4, 0, 15, 0, 0, 0, 0}), vStateBytes());
}

// ---- keys ----------------------------------------------------------------

struct T_KeyCase {
    const char* pszName;
    bool bCompactTv;
    int iMode, iFrame, iKey;
    int iResult, iModeAfter, iFrameAfter;
};

class KeyTest : public ScreenTest, public ::testing::WithParamInterface<T_KeyCase> {};

// Tab goes up by one and wraps from 8 to 0, but the compact layout steps from 1 to 3 and from 8 to
// 10. L cycles 15, 12, 10, 8 and back to 15. Both give 142, the rebuild, because the layout
// depends on these values.
const T_KeyCase kKeys[] = {
    {"EscLeaves", false, 0, 15, KEY_ESC, 144, 0, 15},
    {"F2IsTheAnalysisChart", false, 0, 15, KEY_F1 + 1, 143, 0, 15},
    {"F8IsTheDayChart", false, 0, 15, KEY_F1 + 7, 172, 0, 15},
    {"F9IsTheMinuteChart", false, 0, 15, KEY_F1 + 8, 173, 0, 15},
    {"TabFromEightIsZero", false, 8, 15, KEY_TAB, 142, 0, 15},
    {"TabStepsTheMode", false, 3, 15, KEY_TAB, 142, 4, 15},
    {"CompactTabOneIsThree", true, 1, 15, KEY_TAB, 142, 3, 15},
    {"CompactTabEightIsTen", true, 8, 15, KEY_TAB, 142, 10, 15},
    {"LFifteenIsTwelve", false, 0, 15, 'L', 142, 0, 12},
    {"LTwelveIsTen", false, 0, 12, 'L', 142, 0, 10},
    {"LTenIsEight", false, 0, 10, 'L', 142, 0, 8},
    {"LEightIsFifteen", false, 0, 8, 'L', 142, 0, 15},
    {"RedrawRebuilds", false, 2, 15, KEY_REDRAW, 142, 2, 15},
    {"ClosingEndsTheCycle", false, 0, 15, KEY_CLOSING, 101, 0, 15},
    {"QIsTheSectorQuotes", false, 0, 15, 'Q', 157, 0, 15},
    {"TradeReportsOffDoNothing", false, 0, 15, 'T', -1, 0, 15},
    {"NoKey", false, 0, 15, 0, -1, 0, 15},
};

TEST_P(KeyTest, GivesTheNextScreen) {
    const T_KeyCase& c = GetParam();
    // Replaces the GUI screen, so it has to come before the tested object is created.
    if (c.bCompactTv) vCompactTv();
    vStoreState({static_cast<uint8_t>(c.iMode), 0, static_cast<uint8_t>(c.iFrame), 0, 0, 0, 0});
    auto p = pScreen();
    EXPECT_EQ(c.iResult, p->iHandleKey(c.iKey));
    // Written explicitly so that the bytes show the members after the key, whether or not that key
    // saves the state itself.
    p->vWriteStateFile();
    const std::vector<uint8_t> v = vStateBytes();
    // ASSERT rather than EXPECT, because the next lines index into the vector.
    ASSERT_EQ(7u, v.size());
    EXPECT_EQ(c.iModeAfter, v[0]);
    EXPECT_EQ(c.iFrameAfter, v[2]);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(ScreenTest, TheCompactLayoutTreatsModeTenAsZeroAndStartsOverAfterLeaving) {
    vCompactTv();
    vStoreState({10, 1, 15, 0, 0, 0, 0});
    auto p = pScreen();
    EXPECT_EQ(0, p->m_cMarketMode);
    EXPECT_EQ(0, p->rTendencyBox());  // the box stays hidden in the compact layout
    p.reset();
    // Another screen came in between: mode 0; a rebuild (142) keeps the mode.
    vStoreState({3, 0, 15, 0, 0, 0, 0});
    // Stands for another screen having been shown in between; it overrides the mode 3 in the file.
    g_bLeadIndicatorLeft = 1;
    EXPECT_EQ(0, pScreen()->m_cMarketMode);
    g_bLeadIndicatorLeft = 0;
    // Still 3: the screen that opened in mode 0 did not write its mode back to the file.
    EXPECT_EQ(3, pScreen()->m_cMarketMode);
}

TEST_F(ScreenTest, SpaceStepsTheIndicatorAndWritesTheStateAtOnce) {
    auto p = pScreen();
    // Drops the calls made while opening, so that the string holds just what the key draws.
    m_spy.m_s.clear();
    EXPECT_EQ(-1, p->iHandleKey(KEY_SPACE));
    EXPECT_EQ(1, p->m_iLowerPanel);
    EXPECT_EQ("panel1;panelcursor;", m_spy.m_s);
    // The fifth byte is already 1 without a call of vWriteStateFile; the step saves itself.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 15, 0, 1, 0, 0}), vStateBytes());
    // The step from panel 8 leads to the lead window panel, which has a drawer of its own instead
    // of a panel number.
    p->m_iLowerPanel = 8;
    m_spy.m_s.clear();
    p->iHandleKey(KEY_SPACE);
    EXPECT_EQ("lead;panelcursor;", m_spy.m_s);
    // Mode 4 toggles its pair of difference panels.
    p->m_cMarketMode = 4;
    m_spy.m_s.clear();
    p->iHandleKey(KEY_SPACE);
    // In mode 4 the key leaves the single lower panel aside and switches the pair from 0 to 1,
    // which draws panels 5 and 6 together.
    EXPECT_EQ(1, p->m_iMode4Panel);
    EXPECT_EQ("panel5;panel6;panelcursor;", m_spy.m_s);
}

TEST_F(ScreenTest, CtrlF1CyclesTheTendencyBoxAndTheFixedPriceView) {
    auto p = pScreen();
    // Ctrl adds 512 to the key code. The pair of tendency box and fixed price view runs through
    // 0/0, 1/0, 0/1 and back to 0/0, so the two are not on together in this cycle.
    const int kCtrlF1 = 512 + KEY_F1;
    p->iHandleKey(kCtrlF1);
    EXPECT_EQ(1, p->rTendencyBox());
    EXPECT_EQ(0, p->m_bFixedPriceView);
    p->iHandleKey(kCtrlF1);
    EXPECT_EQ(0, p->rTendencyBox());
    EXPECT_EQ(1, p->m_bFixedPriceView);
    p->iHandleKey(kCtrlF1);
    EXPECT_EQ(0, p->rTendencyBox());
    EXPECT_EQ(0, p->m_bFixedPriceView);
}

TEST_F(ScreenTest, TheMenuTextIsByteExact) {
    auto p = pScreen();
    std::string s;
    p->vBuildMenuText(&s);
    // Spaces and tabs count: some items start with a tab and others with four spaces, and the
    // comparison is byte by byte.
    const std::string sItems =
        "<Menu>"
        "    <Item Return='ESC' HotKey='ESC'>返回</Item>"
        "    <Item Return='F2' HotKey='F2'>領先指標</Item>"
        "\t<Item Return='F3' HotKey='F3/F4'>報價畫面</Item>"
        "    <Item Return='F5' HotKey='F5'>類股走勢圖</Item>"
        "    <Item Return='F6' HotKey='F6'>大盤分時明細</Item>"
        "    <Item Return='F7' HotKey='F7'>潮汐分析圖</Item>"
        "    <Item Return='F8' HotKey='F8'>技術分析</Item>"
        "    <Item Return='F10' HotKey='F10'>大盤不含權證設定</Item>"
        "    <Item Return='C_Q' HotKey='C_Q'>分類股漲跌幅報價</Item>"
        "\t<Item Return='S_F11' HotKey='S_F11'>進階基本分析</Item>"
        "    <Item Return='C_I' HotKey='C_I'>產業總覽</Item>"
        "    <Item Return='TAB' HotKey='TAB'>一/五分鐘切換</Item>"
        "    <Item Return='SPACE' HotKey='SPACE'>買賣張(筆)差額柱狀顯示</Item>"
        "    <Item Return='W' HotKey='W'>均價線顯示切換</Item>"
        "    <Item Return='C_N' HotKey='C_N'>即時新聞總覽</Item>"
        "    <Item Return='C_B' HotKey='C_B'>即時資料補送</Item>"
        "    <Item Return='C_F1' HotKey='C_F1'>買賣盤勢開關</Item>"
        "    <Item Return='L' HotKey='L'>指數及新聞列切換</Item>"
        "    <Item Return='LEFT' HotKey='LEFT'>向左移動</Item>"
        "    <Item Return='RIGHT' HotKey='RIGHT'>向右移動</Item>";
    // Stops a short text here; with fewer than 7 bytes, s.size() - 7 below would wrap around and
    // substr would throw.
    ASSERT_GE(s.size(), sItems.size());
    EXPECT_EQ(sItems, s.substr(0, sItems.size()));
    // What stands between the last item above and the closing tag is left open by this test.
    EXPECT_EQ("</Menu>", s.substr(s.size() - 7));
}

TEST_F(ScreenTest, TheContextMenuShowsAgainThenHandlesTheChosenKey) {
    auto p = pScreen();
    // The first two answers ask for the menu again, so one right click uses up all three. The last
    // is handled like the F2 key and gives its result, 143.
    m_keys.m_vContext = {"重新顯示選單", "重新顯示選單", "F2"};
    EXPECT_EQ(143, p->iHandleKey(MOUSE_RBUTTON_DOWN));
    EXPECT_TRUE(m_keys.m_vContext.empty());
    EXPECT_EQ(-1, p->iHandleKey(MOUSE_RBUTTON_DOWN));  // nothing chosen
}

// Each pass runs the trade-report notice step and shows the tracking
// systems' queued popups; a jump the popup window asks for comes before the
// key (ESC here).
TEST_F(ScreenTest, TheLoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vFeedIndexes(3);
    auto p = pScreen();
    C_FakeScreenLoop loop(true);
    // The popup window asks for a jump the first time it is queried. That gives 145, whereas the
    // ESC posted below would give 144, so the result shows which came first.
    loop.m_iJumpOnTake = 1;
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(145, p->iRun());
    EXPECT_EQ(1, loop.m_iPostponed);
    EXPECT_EQ(1, loop.m_iRoutines);
    EXPECT_EQ(1, loop.m_iShown);
}

TEST_F(ScreenTest, AReloadNoticeDuringEscRebuildsTheScreen) {
    vFeedIndexes(3);
    auto p = pScreen();
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    // The notice arrives on the first pass, while ESC waits in the queue.
    bool bSent = false;
    // The loop calls the readout drawer, which makes it a place to send a notice while iRun is
    // working.
    struct C_Sender : C_SpyDrawers {
        std::function<void()> fn;
        void vDrawReadout(C_LeadIndicatorScreen&) override { fn(); }
    } sender;
    sender.fn = [&] {
        // The drawer can run on many passes, but the notice must go out a single time in each part
        // of the test.
        if (bSent) return;
        bSent = true;
        out.iSend("台灣上市", 9);
    };
    p->m_pDrawers = &sender;
    m_pHost->vPost(KEY_ESC);
    // ESC alone would give 144, so 142 shows that the reload notice wins over the waiting key.
    EXPECT_EQ(142, p->iRun());
    // Other notices are dropped: ESC leaves.
    bSent = false;
    sender.fn = [&] {
        if (bSent) return;
        bSent = true;
        out.iSend("國際指數", 9);
    };
    // The same object is run a second time and needs its own ESC to end.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(144, p->iRun());
    out.vClose();
}

// ---- entry ---------------------------------------------------------------

TEST_F(ScreenTest, AnOtcCommodityMakesTheOtcIndexTheSecond) {
    struct T_Case {
        int iStored, iMode;
    } const cases[] = {{1, 3}, {0, 3}, {3, 3}, {6, 8}, {4, 8}};
    // With an over-the-counter stock selected, the modes 0, 1 and 3 open as 3, and 4 and 6 open as
    // 8, the modes whose second index is 4000.
    for (const T_Case& c : cases) {
        vStoreState({static_cast<uint8_t>(c.iStored), 0, 15, 0, 0, 0, 0});
        // Has to be set again in each pass, because opening the screen resets the selected
        // commodity, as the last check of the loop shows.
        m_nav.m_CurStock.tKey.vSetCode(0x2000);
        auto p = pScreen();
        EXPECT_EQ(c.iMode, p->m_cMarketMode) << c.iStored;
        EXPECT_STREQ("4000", pszSecondIndexCode(p->m_cMarketMode));
        // Screens opened from here start on the listed market's index.
        EXPECT_EQ(0, m_nav.m_CurStock.tKey.wKind());
    }
}

TEST(LeadIndicatorGeometryTest, BandsTableAndAxisAtSixteenPixels) {
    const T_LeadIndicatorGeometry g = tLeadIndicatorGeometry(16, 1024, 700, 4, false, 270);
    EXPECT_EQ(699, g.iBottom);
    EXPECT_EQ(40, g.iChartTop);
    EXPECT_EQ(680, g.iChartBottom);
    // The chart height of 680 - 40 = 640 is split into four bands of 160. The first three end 2
    // pixels before the next one starts (198 and 200), and the last runs to 680.
    const std::vector<int> vBands = {g.aiBandTop[0], g.aiBandBottom[0], g.aiBandTop[1], g.aiBandBottom[1],
                                     g.aiBandTop[2], g.aiBandBottom[2], g.aiBandTop[3], g.aiBandBottom[3]};
    EXPECT_EQ((std::vector<int>{40, 198, 200, 358, 360, 518, 520, 680}), vBands);
    EXPECT_EQ(17, g.iTableRows);
    EXPECT_EQ(312, g.iTableBottom);
    EXPECT_EQ(76, g.iAxisLeft);
    EXPECT_EQ(804, g.iAxisRight);
    // The axis is 804 - 76 = 728 pixels wide. A day of 270 minutes has 270 / 5 = 54 five-minute
    // bars, while the lead window divides the same width by 60.
    EXPECT_FLOAT_EQ(728.0f / 54, g.fBarWidth);
    EXPECT_FLOAT_EQ(728.0f / 60, g.fLeadStep);
    // 800x600 takes one more table row; 640x400 starts the chart lower; the compact layout has 13 rows.
    EXPECT_EQ(327, tLeadIndicatorGeometry(16, 1024, 700, 3, false, 270).iTableBottom);
    EXPECT_EQ(36, tLeadIndicatorGeometry(16, 1024, 700, 1, false, 270).iChartTop);
    EXPECT_EQ(13, tLeadIndicatorGeometry(16, 640, 470, 2, true, 270).iTableRows);
    // A shorter day of 180 minutes has 36 bars on the same axis, so each gets wider.
    EXPECT_FLOAT_EQ(728.0f / 36, tLeadIndicatorGeometry(16, 1024, 700, 4, false, 180).fBarWidth);
}

// ---- refresh -------------------------------------------------------------

TEST_F(ScreenTest, WithoutPricesOnlyTheFrameIsDrawn) {
    vFeedIndexes(3);
    auto p = pScreen();
    m_spy.m_s.clear();
    p->vRefresh();
    // The spy's ranges are all zero here, so the refresh stops before the bands and the chart.
    EXPECT_EQ("cursor;ranges;highlow;labels;", m_spy.m_s);
    EXPECT_EQ(0, p->m_bFirstDraw);
}

TEST_F(ScreenTest, WithoutTheSecondIndexNothingIsDrawn) {
    vFeedIndexes(3);
    // Removed before the screen opens, so the feed returns null for the second index.
    m_feed.m_mCommodities.erase("1010");
    auto p = pScreen();
    m_spy.m_s.clear();
    p->vRefresh();
    EXPECT_EQ("", m_spy.m_s);
}

TEST_F(ScreenTest, EveryChartRedrawIsEnclosedByTwoCursorToggles) {
    vFeedIndexes(3);
    // Usable ranges let the refresh go on to the bands, the chart and the panel.
    m_spy.m_aiRanges[0] = 10100, m_spy.m_aiRanges[1] = 9900, m_spy.m_aiRanges[2] = 510, m_spy.m_aiRanges[3] = 490;
    auto p = pScreen();
    p->m_iLowerPanel = 1;
    m_spy.m_s.clear();
    p->vRefresh();
    // The toggle takes the cursor off before drawing and puts it back afterwards. The number of
    // toggles must be even, here four; an odd number would leave the cursor in the wrong state.
    EXPECT_EQ("cursor;ranges;highlow;band1;band2;band3;chart;cursor;values;values;cursor;panel1;cursor;", m_spy.m_s);
    // Nothing new: nothing drawn.
    m_spy.m_s.clear();
    // The row counts are the same as in the last refresh, so not even the ranges are computed
    // again.
    p->vRefresh();
    EXPECT_EQ("", m_spy.m_s);
    // A new minute: the chart without band frames, the values and the panel.
    for (auto& [f, v] : m_feed.m_mCommodities["1000"]->tRows.m) v.push_back(100);
    m_spy.m_s.clear();
    p->vRefresh();
    EXPECT_EQ("cursor;ranges;highlow;chart;cursor;values;values;cursor;panel1;cursor;", m_spy.m_s);
}

TEST_F(ScreenTest, AReferenceChangeRedrawsTheWholeFrame) {
    vFeedIndexes(3);
    m_spy.m_aiRanges[0] = 10100, m_spy.m_aiRanges[1] = 9900, m_spy.m_aiRanges[2] = 510, m_spy.m_aiRanges[3] = 490;
    auto p = pScreen();
    p->vRefresh();
    // The open commodity shares this data, so the new reference price is seen without reopening
    // the screen.
    m_feed.m_mCommodities["1000"]->mStatus["參考價"] = 10050;
    m_spy.m_s.clear();
    p->vRefresh();
    EXPECT_EQ(10050, p->m_iMainRefPrice);
    // Checks just the beginning of the string: the labels come before everything else and the band
    // frames are drawn again.
    EXPECT_EQ(0u, m_spy.m_s.find("labels;cursor;ranges;highlow;band1;chart;"));
}

TEST_F(ScreenTest, TheCursorFollowsTheNewestBarOnlyWhileOnIt) {
    vFeedIndexes(41);
    m_spy.m_aiRanges[0] = 10100, m_spy.m_aiRanges[1] = 9900;
    auto p = pScreen();
    // Set after opening, because opening derives the flag from the stored mode.
    p->m_bOneMinute = 1;
    p->vRefresh();
    EXPECT_EQ(40, p->m_iLastBarCount);
    // With 41 rows the last is row 40, which gives 40 one-minute bars; the cursor starts on the
    // newest one.
    EXPECT_EQ(40, p->m_iCursor);
    for (auto& [f, v] : m_feed.m_mCommodities["1000"]->tRows.m) v.push_back(100);
    p->vRefresh();
    EXPECT_EQ(41, p->m_iCursor);
    // Away from the newest bar, the cursor keeps its place while the count grows to 42.
    p->m_iCursor = 10;
    for (auto& [f, v] : m_feed.m_mCommodities["1000"]->tRows.m) v.push_back(100);
    p->vRefresh();
    EXPECT_EQ(42, p->m_iLastBarCount);
    EXPECT_EQ(10, p->m_iCursor);
}

TEST_F(ScreenTest, FiveMinuteBarsCountAPartialBarAsWhole) {
    vFeedIndexes(18);
    m_spy.m_aiRanges[0] = 10100, m_spy.m_aiRanges[1] = 9900;
    // The default mode uses five-minute bars, so 17 minutes become (17 + 4) / 5 = 4 bars.
    auto p = pScreen();
    p->vRefresh();
    EXPECT_EQ(4, p->m_iLastBarCount);  // last row 17: three whole bars and a partial one
}

TEST_F(ScreenTest, AFullDayChecksRow269AndAnEmptyOrderFieldKeepsThePanels) {
    vFeedIndexes(271);
    m_spy.m_aiRanges[0] = 10100, m_spy.m_aiRanges[1] = 9900;
    T_FakeCommodityData& m = *m_feed.m_mCommodities["1000"];
    m.tRows.m["委買筆數"][270] = 0;  // row 270 is not read
    auto p = pScreen();
    p->m_iLowerPanel = 2;
    p->vRefresh();
    EXPECT_NE(std::string::npos, m_spy.m_s.find("panel2;"));
    // The last row taken over is 270, although the check for empty order fields looked at row 269.
    EXPECT_EQ(270, p->m_iLastMainRow);
    // Row 269 with an empty order field: the panels keep their drawing.
    auto q = pScreen();
    q->m_iLowerPanel = 2;
    // Row 270 is filled again, so the zero in row 269 is the sole reason for the different result.
    m.tRows.m["委買筆數"][270] = 100;
    m.tRows.m["成交筆數"][269] = 0;
    m_spy.m_s.clear();
    q->vRefresh();
    EXPECT_EQ(std::string::npos, m_spy.m_s.find("panel2;"));
    // The row number is not taken over either, so the skipped rows do not count as drawn.
    EXPECT_EQ(-1, q->m_iLastMainRow);
}
