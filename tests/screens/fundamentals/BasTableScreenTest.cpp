// The fundamentals table screen on a headless 1024 x 768 screen over the
// test quote server's database: the refresh rule over a wrapping tick, the
// keys' results, the column keys (also on a grid scrolled right), the
// re-sort, and the layout kept in BasicTable.set.
#include "screens/fundamentals/BasTableScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FundamentalsTestMarket.h"
#include "support/GroupRecordingServices.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/CppSQLite3Table.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BasTableData.h"
#include "screens/fundamentals/BasTableEntry.h"
#include "fundamentals/BasTitleStrip.h"
#include "fundamentals/BrieflyResultSql.h"
#include "frame/KeyinID.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "shell/LinkTexts.h"
#include "shell/MainWindow.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TableBAS;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

// The deadline passes strictly after dwNext: at 3000 nothing is due, at 3001 it is. Three values
// are needed because the 32-bit tick wraps. The time of arming tells whether a small tick lies
// before the deadline or beyond the wrap.
TEST(BasRefreshRule, TwoSecondsOverAWrappingTick) {
    struct T_Case {
        uint32_t dwNow, dwLast, dwNext;
        bool bDue;
    };
    // Armed at 0xFFFFF000 the deadline stays below 2^32; the tick itself
    // then wraps past it. Armed at 0xFFFFFC00 the deadline wraps to 0x3D0.
    const uint32_t L = 0xFFFFF000u, N = L + 2000u, W = 0xFFFFFC00u, WN = W + 2000u;
    // A plain dwNow > dwNext would fail on both sides of the wrap. W + 100 is numerically far
    // above WN (0x3D0) yet not due, while tick 5 is far below N (0xFFFFF7D0) yet due. For the pair
    // W and WN, 0x100 has wrapped but is still short of 0x3D0, so it must wait too.
    const T_Case cases[] = {
        {1000, 1000, 3000, false}, {3000, 1000, 3000, false}, {3001, 1000, 3000, true},
        {L + 10, L, N, false},     {N, L, N, false},          {N + 1, L, N, true},
        {5, L, N, true},           {W + 100, W, WN, false},   {0x100, W, WN, false},
        {WN, W, WN, false},        {WN + 1, W, WN, true},
    };
    for (const T_Case& c : cases)
        EXPECT_EQ(c.bDue, bBasRefreshDue(c.dwNow, c.dwLast, c.dwNext)) << c.dwNow << " " << c.dwLast << " " << c.dwNext;
}

// Kinds 17 and 22 answer 0 because they open no table of this class: the entry takes 17 to the
// home page's market menu and 22 to the screening.
TEST(BasTableKinds, KindsToScreenCodes) {
    EXPECT_EQ(289, iBasTableCodeOfKind(16));
    EXPECT_EQ(285, iBasTableCodeOfKind(18));
    EXPECT_EQ(288, iBasTableCodeOfKind(21));
    EXPECT_EQ(0, iBasTableCodeOfKind(17));
    EXPECT_EQ(0, iBasTableCodeOfKind(22));
}

// Gives every test its own headless screen, temporary root folder and test database, and puts the
// process-wide hooks and switches back afterwards. The private root also keeps a column layout
// stored by one test out of the next one.
class BasTableScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The order matters: the root must exist before the fundamentals are written into it, and the
    // summary is built from what was written.
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        fundamentalstest::vInstallTestNameTable(market);
        // A failed ASSERT inside a helper returns from that helper alone, so SetUp has to ask for
        // itself whether to stop.
        if (HasFatalFailure()) return;
        fundamentalstest::vWriteTestFundamentals(market, m_sRoot);
        ASSERT_TRUE(bBuildBasSummary());
        // Both sources answer with fixed values, a false for the note title and a price of 0, so
        // the tests' results do not depend on notes or live prices.
        vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string&) { return false; });
        vSetBasPriceSource([](int32_t, int32_t) { return 0; });
        // The navigator is initialised when it is not ready yet and otherwise taken as it stands.
        // Tests that depend on its list type, screen code or current stock therefore set these
        // first.
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
    }
    // The chart entries are cleared because tests register lambdas that hold references to their
    // own locals. The link switch and the focus are reset here so that a test ended early by an
    // ASSERT does not pass them on.
    void TearDown() override {
        for (const char* psz : {"iTekDayMain", "iTekMin5Main", "iPQScreenMain", "iMultiTekMain"})
            vRegisterEntry(psz, nullptr);
        g_tConfig.bQuoControl = false;
        rScreenWindowState().iFocusScreen = 0;
        vSetBasNoteTitleSource(nullptr);
        vSetBasPriceSource(nullptr);
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    // Joins the bindings in display order, so that one string comparison checks both which columns
    // are shown and their order. The leader column is not part of this list: title cursor position
    // 1 belongs to the first name in the string.
    static std::string sBindings(C_TableBAS& t) {
        std::string s;
        for (const T_GridColumn& c : *t.rGrid().pGetColumns()) s += (s.empty() ? "" : " ") + c.DataBinding;
        return s;
    }
    // The row of a stock code in display order; -1 when none.
    static int32_t iRowOf(C_TableBAS& t, const std::string& sCode) {
        C_GridViewEntity& g = *t.rGrid().m_pEntity;
        // A row's code is read through the cursor, so the search moves the cursor from row to row
        // and must put it back before returning. Otherwise a caller would go on from the last row
        // tried.
        const int32_t iKeep = g.iGetAttribute("游標位置");
        int32_t iFound = -1;
        for (int32_t i = 0; i < t.rData().iGetRowCount() && iFound < 0; ++i) {
            g.vSetAttribute("游標位置", i);
            if (t.sCursorCode() == sCode) iFound = i;
        }
        g.vSetAttribute("游標位置", iKeep);
        return iFound;
    }
    // The keys waiting in the screen's input queue, taken off it.
    static std::vector<int> vQueuedKeys() {
        // Emptying the queue is also a side effect that callers in loops use: keys left by one
        // case do not reach the next.
        std::vector<int> v;
        T_InputEvent ev;
        while (pInputQueue(0)->bPop(ev)) v.push_back(ev.wCode);
        return v;
    }
    // The text is copied with its length before the message is popped, so a closing NUL stays in
    // the string. Expected texts must therefore carry that NUL as well.
    static std::vector<std::string> vDrain(N_System::N_Channel::C_Channel& c) {
        std::vector<std::string> v;
        const unsigned char* p = nullptr;
        int n = 0;
        while (c.bFront(p, n)) {
            v.emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
            c.vPopFront();
        }
        return v;
    }
    // Builds the expected key text with the same functions as the key type itself, so the tests do
    // not spell out its format.
    static std::string sKeyOf(uint16_t wKind, uint16_t wCode) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        return T_StockInfoKeys::sKeyText(k);
    }
};

// Result 0 keeps the table running. With result 3 the screen to go to is in m_iNextCode, which
// otherwise stays at 101.
TEST_F(BasTableScreenTest, KeysEndTheTableWithTheirResults) {
    struct T_Case {
        int32_t iKey;
        int32_t iResult;
        int32_t iNext;
    };
    // A letter's result is its lower-case character code, whichever case was typed: 'A' (65) gives
    // 97 and 'b' (98) gives 98. 'u' is no such letter here and gives 0.
    const T_Case cases[] = {
        {KEY_ESC, 1, 101},     {KEY_CLOSING, 1, 101}, {'A', 97, 101}, {'b', 98, 101}, {'F', 102, 101},
        {KEY_F2, 3, 142},      {KEY_F3, 3, 144},      {KEY_F4, 3, 144}, {KEY_F5, 3, 147}, {KEY_F6, 3, 148},
        {KEY_F7, 3, 150},      {KEY_F10, 0, 101},     {'u', 0, 101},
    };
    for (const T_Case& c : cases) {
        // A new table for each key, since m_iNextCode set by one case would otherwise still be
        // there for the next.
        C_TableBAS t(285);
        ASSERT_TRUE(t.bStart());
        EXPECT_EQ(c.iResult, t.iOnKey(c.iKey)) << c.iKey;
        EXPECT_EQ(c.iNext, t.m_iNextCode) << c.iKey;
    }
}

// The notice of a table without rows: at the left edge, centred vertically,
// a beep of 1000 Hz for 200 ms, then it waits for a key and puts the screen
// under it back.
TEST_F(BasTableScreenTest, AnEmptyTableShowsItsNoticeUntilAKey) {
    // Records frequency and length in place of a sound. It is a local object, so the beeper is set
    // back to null before the test ends.
    struct C_Beeps : N_Frame::I_Beeper {
        std::vector<std::pair<int, int>> v;
        void vBeep(int iHz, int iMs) override { v.emplace_back(iHz, iMs); }
    } beeps;
    N_Frame::vSetBeeper(&beeps);
    C_TableBAS t(285);
    const int f = iGetFontSize(), y = (iGetScreenHeight() - f) / 2;
    // Colour 3 is laid down before the notice is drawn, so the count at the end can tell a
    // restored area from one left with text or background. With a font of 24 the counted strip is
    // 288 by 24 pixels, which is 6912.
    N_Frame::vFillBox(0, 0, 12 * f + 8, iGetScreenHeight() - 1, 3);   // what the notice covers
    // The notice blocks until it gets a key, so the keys have to be waiting before the call. 'X'
    // ends it, and ESC must still be in the queue afterwards.
    m_pHost->vPost('X');
    m_pHost->vPost(KEY_ESC);
    t.vNoRowsNotice();   // what bStart shows when the data source has no rows
    N_Frame::vSetBeeper(nullptr);
    EXPECT_EQ(beeps.v, (std::vector<std::pair<int, int>>{{1000, 200}}));
    T_InputEvent ev;
    std::vector<int> vLeft;
    while (pInputQueue(0)->bPop(ev)) vLeft.push_back(ev.wCode);
    EXPECT_EQ(vLeft, std::vector<int>{KEY_ESC}) << "one key ends the notice";
    EXPECT_EQ(iCount(0, y, 12 * f - 1, y + f - 1, 3), 12 * f * f) << "the area is put back";
}

// The root folder is new, so there is no stored layout and the default columns appear.
TEST_F(BasTableScreenTest, FirstRunShowsTheDefaultColumnsAndTheTitle) {
    C_TableBAS t(285);
    ASSERT_TRUE(t.bStart());
    EXPECT_EQ("除權日期 除息日期 盈餘增資股票股利 資本公積股票股利 現金股利 備註 股東大會時間", sBindings(t));
    EXPECT_EQ("1101", t.sCursorCode());
    // A name of at most six bytes and the code, with nothing between them.
    T_CommodityLocator tLoc;
    ASSERT_GE(lFindCommodityByCode("1101", 4, tLoc), 0);
    const std::string sName = tLoc.sGetName();
    ASSERT_LE(sName.size(), 6u);
    EXPECT_EQ(t.rTitle().m_pLeft->m_sText, sName + "1101");
    C_TableBAS m(289);
    ASSERT_TRUE(m.bStart());
    EXPECT_EQ("", m.sCursorCode()) << "the money supply has no stocks";
}

// The first table lives in an inner block and is gone before the second one starts, so the last
// check can pass only through the stored layout.
TEST_F(BasTableScreenTest, ColumnKeysActOnTheColumnUnderTheCursorAndAreKept) {
    {
        C_TableBAS t(286);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        C_GridViewEntity& g = *t.rGrid().m_pEntity;
        ASSERT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The leader column: DEL refuses, S_LEFT and S_RIGHT do nothing.
        g.vSetAttribute("標題游標位置", 0);
        // The return values of these keys are not looked at; the column list shows whether a key
        // took effect.
        t.iOnKey(KEY_DEL);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The first data column cannot move left; the last not right.
        g.vSetAttribute("標題游標位置", 1);
        t.iOnKey(KEY_SHIFT | KEY_LEFT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        g.vSetAttribute("標題游標位置", 5);
        t.iOnKey(KEY_SHIFT | KEY_RIGHT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The refused move to the right left the title cursor on 5, the last of the five data
        // columns. Moving that column left swaps it with the fourth.
        t.iOnKey(KEY_SHIFT | KEY_LEFT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 曆年制累計營收 月營收去年比", sBindings(t));
        // Scrolled right by two columns, the title cursor's first place is
        // the third column: DEL removes that one.
        g.m_tState.iColumnBegin = 2;
        // The scroll offset counts: 2 + 1 = 3, the third data column, 月營收成長率. Without the offset
        // DEL would remove the first one, 年度月份.
        g.vSetAttribute("標題游標位置", 1);
        ASSERT_EQ(3, t.iColumnUnderCursor());
        t.iOnKey(KEY_DEL);
        EXPECT_EQ("年度月份 單月營收 曆年制累計營收 月營收去年比", sBindings(t));
    }
    C_TableBAS t(286);
    ASSERT_TRUE(t.bStart());
    EXPECT_EQ("年度月份 單月營收 曆年制累計營收 月營收去年比", sBindings(t)) << "kept in BasicTable.set";
}

// No key is posted here, so INS has to return by itself when no column is left to insert, without
// waiting for a choice.
TEST_F(BasTableScreenTest, InsertWithEveryColumnShownChangesNothing) {
    C_TableBAS t(289);
    ASSERT_TRUE(t.bStart());
    std::vector<T_GridColumn> vAll;
    // The first data item is left out of the column list; all the others become columns.
    for (auto* p : t.rData().m_vItems) {
        if (p == t.rData().m_vItems.front()) continue;
        T_GridColumn c;
        c.vSet(p->m_sName, p->m_sName, 8, 1);
        vAll.push_back(c);
    }
    *t.rGrid().pGetColumns() = vAll;
    const std::string s = sBindings(t);
    t.iOnKey(KEY_INS);
    EXPECT_EQ(s, sBindings(t));
}

// Clearing the sort index by hand and calling vResort must rebuild the same order, which shows
// that the data remembers the column it was last sorted by.
TEST_F(BasTableScreenTest, TheRefreshKeepsASortedTableSorted) {
    C_TableBAS t(286);
    ASSERT_TRUE(t.bStart());
    C_GridViewData& d = t.rData();
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("單月營收"), "單月營收"));
    const std::vector<int32_t> v = d.m_vSortIndex;
    d.m_vSortIndex.clear();
    d.vResort();
    EXPECT_EQ(v, d.m_vSortIndex);
    // Sorting by the name column ends with an empty index after vResort, so code that reads
    // m_vSortIndex must accept an empty one.
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("名稱"), "名稱"));
    d.vResort();
    EXPECT_TRUE(d.m_vSortIndex.empty());
}

// ---- linkage ------------------------------------------------------------------------

TEST_F(BasTableScreenTest, LinkageNamesTheCursorStockOnlyWithTheSwitch) {
    // The listener has to be open before a table starts, or the announcement made by the start
    // would be missed.
    N_System::N_Channel::C_Channel listener;
    listener.iOpenListener("連動機制#00");
    const std::string sKey1101 = sKeyOf(0, 1101), sKey2317 = sKeyOf(0, 2317);
    ASSERT_FALSE(sKey1101.empty());
    for (const bool bOn : {true, false}) {
        g_tConfig.bQuoControl = bOn;
        // 2603 is neither the first nor the second row, so the navigator's stock shows clearly
        // whether the table has changed it.
        rScreenShuttle().iSetCurStock(0, 2603);
        // The remembered link texts outlive the table. Without this reset the pass with the switch
        // off would find the chart text of the pass before it.
        N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "");
        N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, "");
        C_TableBAS t(286);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        ASSERT_EQ("1101", t.sCursorCode());
        // Drained before the key is sent, so that the messages of the start and those of the
        // cursor move are compared separately.
        const std::vector<std::string> vStart = vDrain(listener);
        t.iOnKey(KEY_DOWN);
        ASSERT_EQ("2317", t.sCursorCode());
        const std::vector<std::string> vDown = vDrain(listener);
        if (bOn) {
            // The NUL is added as a character because a NUL inside a string literal would end the
            // text when the std::string is built from it. The remembered texts checked further
            // down have no NUL.
            const std::vector<std::string> vWant1101 = {std::string("走勢畫面,145,") + sKey1101 + '\0',
                                                        std::string("技術分析,") + sKey1101 + '\0'};
            EXPECT_EQ(vWant1101, vStart) << "the start announces the first row, each text with its NUL";
            const std::vector<std::string> vWant2317 = {std::string("走勢畫面,145,") + sKey2317 + '\0',
                                                        std::string("技術分析,") + sKey2317 + '\0'};
            EXPECT_EQ(vWant2317, vDown);
            EXPECT_EQ("走勢畫面,145," + sKey2317, N_Shell::sLastLinkText(N_Shell::kLinkTick, 0));
            EXPECT_EQ("技術分析," + sKey2317, N_Shell::sLastLinkText(N_Shell::kLinkChart, 0));
            EXPECT_EQ(2317, rScreenShuttle().m_CurStock.tKey.wCode()) << "the cursor stock is the window's";
        } else {
            EXPECT_TRUE(vStart.empty());
            EXPECT_TRUE(vDown.empty());
            EXPECT_EQ("", N_Shell::sLastLinkText(N_Shell::kLinkChart, 0));
            EXPECT_EQ(2603, rScreenShuttle().m_CurStock.tKey.wCode()) << "the navigator is left alone";
        }
    }
    // The money-supply table has no stocks to announce.
    g_tConfig.bQuoControl = true;
    C_TableBAS m(289);
    ASSERT_TRUE(m.bStart());
    m.iOnKey(KEY_DOWN);
    EXPECT_TRUE(vDrain(listener).empty());
    listener.vClose();
}

// Posts ESC once the tick has passed a point, so that a run of the screen's
// loop ends after its timed refresh.
class C_BasEscClock : public N_Platform::I_Clock {
public:
    // Keeps a reference to the manual clock, which must outlive this object.
    C_BasEscClock(N_Platform::C_ManualClock& r, uint32_t dwAt) : m_r(r), m_dwAt(dwAt) {}
    // iRun blocks, so the ESC that ends it is pushed from inside a tick reading. The upper bound
    // matters at the start: 0xFFFFFC00 is numerically above 0x600, and without the bound ESC would
    // come at the first reading, before any refresh.
    uint32_t dwTickCount() override {
        const uint32_t t = m_r.m_dwTick;
        // Wrapped past 2^32 and then past the point.
        if (!m_bPosted && t >= m_dwAt && t < 0x80000000u) {
            T_InputEvent ev;
            ev.wCode = KEY_ESC;
            pInputQueue(0)->vPush(ev);
            m_bPosted = true;
        }
        return t;
    }
    N_Platform::T_LocalTime tLocalTime() override { return m_r.tLocalTime(); }
    int64_t llUnixTime() override { return m_r.llUnixTime(); }

private:
    N_Platform::C_ManualClock& m_r;
    uint32_t m_dwAt;
    // Keeps later readings beyond the point from pushing further ESC keys, which would stay in the
    // queue for the next run.
    bool m_bPosted = false;
};

// Both cases have the switch on and both announce at the start; the focus decides whether the
// timed refresh announces again.
TEST_F(BasTableScreenTest, TheTimedRefreshSpeaksOnlyFromTheFocusedWindow) {
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel listener;
    listener.iOpenListener("連動機制#00");
    struct T_Case {
        int iFocus;
        size_t uMessages;   // after the start's pair
    };
    // Armed at 0xFFFFFC00 the deadline wraps to 0x3D0; ESC comes at 0x600,
    // after one refresh.
    for (const T_Case c : {T_Case{0, 2}, T_Case{1, 0}}) {
        rScreenWindowState().iFocusScreen = c.iFocus;
        // The tick is set before the table starts, so the deadline is armed from it. The refresh
        // comes after 0x3D0 (976) and the next one could not come before 2976, so ESC at 0x600
        // (1536) leaves room for exactly one.
        m_pHost->m_clock.m_dwTick = 0xFFFFFC00u;
        C_BasEscClock clock(m_pHost->m_clock, 0x600);
        N_Platform::vSetClock(&clock);
        C_TableBAS t(285);
        ASSERT_TRUE(t.bStart());
        ASSERT_EQ(2u, vDrain(listener).size());
        EXPECT_EQ(C_TableBAS::kLeave, t.iRun());
        // The ESC clock is local to the loop, so the host's own clock is put back before it goes
        // out of scope.
        N_Platform::vSetClock(&m_pHost->m_clock);
        const std::vector<std::string> v = vDrain(listener);
        EXPECT_EQ(c.uMessages, v.size()) << "focus " << c.iFocus;
        // The refresh leaves the cursor on the first row, so its last message names 1101 again.
        if (!v.empty()) EXPECT_EQ(std::string("技術分析,") + sKeyOf(0, 1101) + '\0', v.back());
    }
    listener.vClose();
}

// ---- menus and the mouse ---------------------------------------------------------------

TEST_F(BasTableScreenTest, TheMenuTextIsBuiltFromItsPieces) {
    C_TableBAS t(285), m(289);
    std::string s, sMoney;
    t.vGetMenuText(s);
    m.vGetMenuText(sMoney);
    const char* const kPieces[] = {
        "<Menu><Item Return='ESC' HotKey='ESC'>返回</Item><Item SubMenu='基本面分析操作'\tHotKey=''\tReturn=''>"
        "<Item Return='A' \tHotKey='A'>公司基本面總覽</Item><Item Return='B' \tHotKey='B'>除權除息增資</Item>",
        "<Item Return='F' \tHotKey='F'>總體經濟</Item></Item><Item SubMenu='欄位操作'\tHotKey=''\tReturn=''>"
        "<Item Return='S_LEFT' \tHotKey='S_LEFT'>欄位左移</Item>",
        "<Item Return='RIGHT' \tHotKey='RIGHT'>向右選取表格欄位</Item></Item><Item Return='HOME' \tHotKey='HOME'>",
        "<Item Return='U' \tHotKey='U'>報價字型設定</Item><Item Set='分隔線' /><Item Return='SPACE' \tHotKey='SPACE'>資料排序</Item>"
        "<Item Return='F8' \tHotKey='F8/ENTER'>日線技術分析</Item><Item Return='F9' \tHotKey='F9'>分線技術分析</Item>",
        "<Item SubMenu='情境看盤'",
    };
    // Each search starts at the piece found before, so the stock table's menu must hold the pieces
    // in this order. For the money supply only their presence is checked.
    size_t at = 0;
    for (const char* psz : kPieces) {
        const size_t u = s.find(psz, at);
        ASSERT_NE(std::string::npos, u) << psz;
        at = u;
        EXPECT_NE(std::string::npos, sMoney.find(psz)) << psz;
    }
    EXPECT_EQ("</Menu>", s.substr(s.size() - 7));
    // This item stands between two of the pieces above and is checked apart from them because the
    // money supply's menu does not have it.
    EXPECT_NE(std::string::npos, s.find("分線技術分析</Item><Item Return='A_F10' \tHotKey='A_F10'>加入自選股</Item><Item SubMenu='情境看盤'"));
    EXPECT_EQ(std::string::npos, sMoney.find("'A_F10'")) << "the money supply has no stock to add";
}

// A menu choice is not carried out at once: its key goes back into the screen's queue and the call
// returns 0, leaving the action to the table's normal key handling.
TEST_F(BasTableScreenTest, MenusAndDoubleClicksPostTheirKeys) {
    const int iAltF10 = KEY_ALT | KEY_F10;
    struct T_Case {
        int32_t iCode;
        const char* pszWhat;
        std::vector<int> vScript;   // keys the menu reads
        std::vector<int> vPosted;   // the keys left for the screen
    };
    // In the third case ALT+F10 is not on the money supply's menu, so the menu reads on until ESC
    // and posts nothing.
    const T_Case cases[] = {
        {285, "F1", {KEY_F9}, {KEY_F9}},
        {285, "F1", {iAltF10}, {iAltF10}},
        {289, "F1", {iAltF10, KEY_ESC}, {}},
        {286, "right", {KEY_SPACE}, {KEY_SPACE}},
        {286, "logo", {}, {KEY_F1}},
        {286, "cell", {}, {KEY_F8}},
    };
    for (const T_Case& c : cases) {
        C_TableBAS t(c.iCode);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        // The menu runs inside the call below and reads from the queue, so its keys have to be
        // there first.
        for (int k : c.vScript) m_pHost->vPost(k);
        const std::string sWhat = c.pszWhat;
        if (sWhat == "F1") {
            EXPECT_EQ(0, t.iOnKey(KEY_F1));
        } else if (sWhat == "right") {
            EXPECT_EQ(0, t.iOnMouse(MOUSE_RBUTTON_DOWN, 300, 300));
        } else if (sWhat == "logo") {
            // The logo registers a single hot area under 0; its centre is used so that the click
            // does not depend on the exact edges.
            const N_Frame::T_HotAreaMap& m = t.rTitle().m_pLogo->mAreas;
            ASSERT_EQ(1u, m.count(0));
            const N_Frame::T_HotRect r = m.at(0);
            EXPECT_EQ(0, t.iOnMouse(MOUSE_LBUTTON_DBLCLK, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        } else {
            // Walks down the column x = 100 until the hit test answers 0, its value for a data
            // cell, so the test does not rely on the height of title and header.
            int y = 0;
            while (y < 700 && t.rGrid().iHitTest(100, y) != 0) ++y;
            ASSERT_LT(y, 700) << "a data cell";
            EXPECT_EQ(0, t.iOnMouse(MOUSE_LBUTTON_DBLCLK, 100, y));
        }
        EXPECT_EQ(c.vPosted, vQueuedKeys()) << c.iCode << " " << c.pszWhat;
    }
}

// ---- the user group and the typed code -------------------------------------------------------------

TEST_F(BasTableScreenTest, AltF10AddsTheCursorStockToAGroupTheUserPicks) {
    quotetest::C_GroupRecordingServices services;
    C_TableBAS t(287);
    ASSERT_TRUE(t.bStart());
    t.rGrid().vDraw();
    // iRowOf runs first and restores the cursor; the outer call then moves it to the row found.
    t.rGrid().m_pEntity->vSetAttribute("游標位置", iRowOf(t, "5347"));
    EXPECT_EQ(0, t.iOnKey(KEY_ALT | KEY_F10));
    EXPECT_EQ(std::vector<std::string>{"5347/-1"}, services.m_vAdded);
    EXPECT_EQ(6, rScreenShuttle().rActive().m_iCount) << "the table's stocks are the navigator's list";
    C_TableBAS m(289);
    ASSERT_TRUE(m.bStart());
    m.iOnKey(KEY_ALT | KEY_F10);
    // The count is still 1, so the key on the money supply added nothing.
    EXPECT_EQ(1u, services.m_vAdded.size());
}

// The typed-code box's lookups over the name table only.
class C_BasKeyinServices : public N_Frame::I_KeyinServices {
public:
    // The object registers itself and withdraws in its destructor. It has to be declared before
    // the tables that use it, so that it outlives them.
    C_BasKeyinServices() { N_Frame::vSetKeyinServices(this); }
    ~C_BasKeyinServices() override { N_Frame::vSetKeyinServices(nullptr); }
    // A code counts as found when the lookup gives an index of 0 or more and the locator is valid.
    // For any other text, such as 2999, the result goes back as constructed.
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys&) override {
        N_Frame::T_TypedCommodity c;
        T_CommodityLocator t;
        if (lFindCommodityByCode(s.c_str(), static_cast<int32_t>(s.size()), t) >= 0 && t.bIsValid()) {
            c.bValid = true;
            c.bHasNameRow = true;
            c.tLocator = t;
        }
        return c;
    }
    // From here on the lookups by symbol, identifier, category, prefix and index find nothing, so
    // a typed text can lead to a stock through its full code alone.
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    int iFindCategoryByCode(const std::string&) override { return -1; }
    bool bFirstStockOfCategory(int, T_CommodityLocator&) override { return false; }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
};

TEST_F(BasTableScreenTest, ATypedCodeMovesTheCursorOnlyToAStockOfTheTable) {
    C_BasKeyinServices services;
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel listener;
    listener.iOpenListener("連動機制#00");
    struct T_Case {
        const char* pszTyped;   // after the first digit '2'
        const char* pszCursor;
        size_t uMessages;
    };
    // The two messages of a successful move are the tick and the chart link. 2999 is no stock of
    // the table, so the cursor stays on the first row and nothing is announced.
    const T_Case cases[] = {{"603", "2603", 2}, {"330", "2330", 2}, {"999", "1101", 0}};
    for (const T_Case& c : cases) {
        C_TableBAS t(288);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        vDrain(listener);
        // The digit '2' given to iOnKey opens the box, which then reads the rest from the queue.
        // For "603" and ENTER the typed code is 2603.
        for (const char* p = c.pszTyped; *p; ++p) m_pHost->vPost(*p);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(0, t.iOnKey('2'));
        EXPECT_EQ(c.pszCursor, t.sCursorCode()) << c.pszTyped;
        EXPECT_EQ(c.uMessages, vDrain(listener).size()) << c.pszTyped;
        // Drops whatever the box left in the queue, so that it cannot be read as input in the next
        // case.
        vQueuedKeys();
    }
    listener.vClose();
}

// ---- chart jumps -----------------------------------------------------------------------------

TEST_F(BasTableScreenTest, ChartJumpsRunTheirScreensAndComeBack) {
    // iNext is compared only when the result is 2; in the other rows it has no effect.
    struct T_Case {
        int32_t iTable;
        const char* pszRow;   // the cursor row's code; null: the first row
        int32_t iKey;
        std::map<std::string, int> mAnswer;   // entry -> the code it returns
        std::vector<std::string> vRun;        // "entry code listType curStock"
        int32_t iResult, iNext;
        std::vector<int> vPosted;
        const char* pszCursorAfter;
    };
    // The code a chart returns decides what follows. 101 comes back to the table and 142 leaves
    // with that code. In the third row 351 starts iPQScreenMain, its 174 starts iMultiTekMain, and
    // 148 then leaves. The two basic charts do not call each other directly: 173 after F8 posts
    // F9, and 172 after F9 posts F8.
    const T_Case cases[] = {
        {286, "5347", KEY_F8, {{"iTekDayMain", 101}}, {"iTekDayMain 172 2 5347"}, 0, 101, {}, "5347"},
        {286, "2330", KEY_ENTER, {{"iTekDayMain", 142}}, {"iTekDayMain 172 1 2330"}, 2, 142, {}, "2330"},
        {286, "2330", KEY_F9,
         {{"iTekMin5Main", 351}, {"iPQScreenMain", 174}, {"iMultiTekMain", 148}},
         {"iTekMin5Main 173 1 2330", "iPQScreenMain 351 1 2330", "iMultiTekMain 174 1 2330"}, 2, 148, {}, "2330"},
        {286, "2330", KEY_F8, {{"iTekDayMain", 173}}, {"iTekDayMain 172 1 2330"}, 0, 101, {KEY_F9}, "2330"},
        {286, "2330", KEY_F9, {{"iTekMin5Main", 172}}, {"iTekMin5Main 173 1 2330"}, 0, 101, {KEY_F8}, "2330"},
        // The test market has no stock "1000": the money supply's chart keys do nothing.
        {289, nullptr, KEY_F8, {{"iTekDayMain", 101}}, {}, 0, 101, {}, ""},
    };
    for (const T_Case& c : cases) {
        std::vector<std::string> vRun;
        // All four entries are registered in every case, those without a scripted answer with 101,
        // so an unexpected jump shows up in vRun.
        for (const char* psz : {"iTekDayMain", "iTekMin5Main", "iPQScreenMain", "iMultiTekMain"}) {
            const std::string sEntry = psz;
            const int iAnswer = c.mAnswer.count(sEntry) ? c.mAnswer.at(sEntry) : 101;
            // vRun belongs to this pass of the loop and is held by reference; the next pass
            // registers new functions over these, and TearDown clears the last ones. The name and
            // the answer are copied.
            vRegisterEntry(psz, [&vRun, sEntry, iAnswer](T_EntryCall& call) {
                C_SHUTTLE& nav = rScreenShuttle();
                vRun.push_back(sEntry + " " + std::to_string(nav.m_iScreenCode) + " " +
                               std::to_string(nav.rActive().m_iListType) + " " + nav.m_CurStock.sGetCode());
                EXPECT_EQ(1, call.iArg1);
                return iAnswer;
            });
        }
        // Every case starts from list type 1. The 2 recorded for 5347 therefore comes from the
        // jump, which sets the list type to suit the cursor's stock.
        rScreenShuttle().iSetListType(1);
        rScreenShuttle().m_iScreenCode = c.iTable;
        C_TableBAS t(c.iTable);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        if (c.pszRow) t.rGrid().m_pEntity->vSetAttribute("游標位置", iRowOf(t, c.pszRow));
        EXPECT_EQ(c.iResult, t.iOnKey(c.iKey)) << c.pszRow << " " << c.iKey;
        EXPECT_EQ(c.vRun, vRun);
        // After a return to the table the navigator must hold the table's own code again. This is
        // not checked when a key was posted, since another chart is then about to open.
        if (c.iResult == 2) EXPECT_EQ(c.iNext, t.m_iNextCode);
        else if (c.vPosted.empty()) EXPECT_EQ(c.iTable, rScreenShuttle().m_iScreenCode) << "the table's code again";
        EXPECT_EQ(c.vPosted, vQueuedKeys());
        EXPECT_EQ(c.pszCursorAfter, t.sCursorCode());
    }
}

TEST_F(BasTableScreenTest, BackFromAChartTheCursorStandsOnTheStockLastShown) {
    // The chart steps through the table's list in display order: from 2317
    // two steps forward.
    vRegisterEntry("iTekDayMain", [](T_EntryCall&) {
        // The two steps change the navigator's stock, not the grid; the table has to read it back
        // after the entry returns 101.
        C_SHUTTLE& nav = rScreenShuttle();
        nav.iNextStockInfo(1, 0);
        nav.iNextStockInfo(1, 0);
        return 101;
    });
    C_TableBAS t(287);
    ASSERT_TRUE(t.bStart());
    t.rGrid().vDraw();
    C_GridViewData& d = t.rData();
    // The sort gives the rows a display order of their own, which the navigator's list must follow
    // for the steps to end on the expected row.
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("每股純益"), "每股純益"));
    std::vector<std::string> vOrder;
    // Reading the codes leaves the cursor on the last row, so it is set to row 1 again before the
    // jump.
    for (int32_t i = 0; i < d.iGetRowCount(); ++i) {
        t.rGrid().m_pEntity->vSetAttribute("游標位置", i);
        vOrder.push_back(t.sCursorCode());
    }
    ASSERT_EQ(6u, vOrder.size());
    // Guards the final check: if rows 1 and 3 had the same code, a cursor that did not move would
    // pass as well.
    ASSERT_NE(vOrder[1], vOrder[3]);
    t.rGrid().m_pEntity->vSetAttribute("游標位置", 1);
    EXPECT_EQ(0, t.iOnKey(KEY_F8));
    // Row 1 plus two steps is row 3 in display order.
    EXPECT_EQ(vOrder[3], t.sCursorCode());
}

}  // namespace
