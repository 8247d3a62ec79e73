// The home page's keys on a headless 1024 x 768 screen over the test quote
// server's database and name tables: the two menus byte for byte, the keys
// the menus and the double click post, the link keys, following the
// technical-analysis linkage table, the typed code and Alt+F10.
#include "screens/fundamentals/HomePage.h"

#include "support/GuiTestScreen.h"
#include "support/FundamentalsTestMarket.h"
#include "support/GroupRecordingServices.h"
#include "support/TraceCapture.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "frame/ScreenHelpers.h"
#include "frame/TaskState.h"
#include "lists/KindCounts.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "shell/LinkTexts.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Puts one page on stock 2330 with its database, name tables and input queue, and sends it keys
// directly, without the page's own input loop.
class HomePageKeysTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        fundamentalstest::vInstallTestNameTable(market);
        // An ASSERT that fails inside the helper returns from the helper only, so SetUp has to
        // stop by itself.
        if (HasFatalFailure()) return;
        // The typed codes are looked up in the stock table.
        ASSERT_EQ(1, bRebuildStockTable());
        fundamentalstest::vWriteTestFundamentals(market, m_sRoot);
        // The shuttle is shared by the tests of the process and is set up only when no earlier
        // test has done so.
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
        m_pPage = std::make_unique<C_BAS_HOMEPAGE>();
        const T_CommodityLocator t = tStock("2330");
        ASSERT_TRUE(m_pPage->bLoadStock(&t, 0));
        // The page and the shuttle are put on the same stock before the first key, so a later
        // difference between them comes from the test.
        rScreenShuttle().iSetCurStockKey(t);
        m_pPage->vDrawPage();
    }
    void TearDown() override {
        // The page goes first, while the name tables, the root folder and the screen it was built
        // on still exist.
        m_pPage.reset();
        g_tConfig.bQuoControl = false;
        // The link texts are global; an entry left on one of the ten channels could be followed by
        // the page of a later test.
        for (int i = 0; i < 10; ++i) N_Shell::vSetLastLinkText(N_Shell::kLinkChart, i, "");
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    // A negative index means the code was not found. That is only an EXPECT, so the test goes on
    // with a default locator and the failure names the code.
    static T_CommodityLocator tStock(const char* psz) {
        T_CommodityLocator t;
        EXPECT_GE(lFindCommodityByCode(psz, static_cast<int32_t>(std::strlen(psz)), t), 0) << psz;
        return t;
    }
    // m_bFollowHold is handed on as a member because the page can change it: a link key clears it.
    int16_t iKey(int k) {
        int iKeyCode = k;
        return m_pPage->iOnKey(iKeyCode, &rScreenShuttle(), m_bFollowHold);
    }
    // Empties the queue while reading it, so it also serves to discard leftovers between cases.
    // Mouse moves are left out, as they are no keys chosen by a menu.
    static std::vector<int> vQueuedKeys() {
        std::vector<int> v;
        T_InputEvent ev;
        while (pInputQueue(0)->bPop(ev))
            if (ev.wCode != MOUSE_MOVE) v.push_back(ev.wCode);
        return v;
    }
    // Takes off one trailing blank, the padding of a four-character code: "2330 " becomes "2330".
    std::string sShown() const {
        std::string s = m_pPage->sGetCode();
        if (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    std::unique_ptr<C_BAS_HOMEPAGE> m_pPage;
    bool m_bFollowHold = false;
};

TEST(HomePageMenus, LinesInTheirOrderForBothMenus) {
    const std::string kEsc = "    <Item Return='ESC' HotKey='ESC'>返回</Item>";
    const std::string kF1 = "    <Item Return='F1' HotKey='F1'>功能查詢鍵</Item>";
    const std::string kAdd = "    <Item Return='A_F10' HotKey='A_F10'>加入自選股</Item>";
    const std::string kWeb = "    <Item Return='S_F11' HotKey='S_F11'>進階基本分析</Item>";
    const std::string kInd = "    <Item Return='C_I' HotKey='C_I'>產業總覽</Item>";
    const std::string kPages = "    <Item Return='UP' HotKey='↑'>向上翻頁</Item>"
                               "    <Item Return='DOWN' HotKey='↓'>向下翻頁</Item>"
                               "    <Item Return='PGUP' HotKey='PGUP'>向上選股</Item>"
                               "    <Item Return='PGDN' HotKey='PGDN'>向下選股</Item>";
    const std::string kAsk = "    <Item Return='?'    HotKey='?'>查詢個股</Item>";
    const std::string kOff = " <Item Return='HIDE_KEY_LF'      HotKey=''>關閉連動視窗</Item>";
    const std::string kOn = " <Item Return='HIDE_KEY_L0'      HotKey=''>開啟連動視窗</Item>";
    // bContext picks the menu: the context menu has ESC, F1 and the add line, the other one the
    // paging keys. Channel 0 is a real channel and gets the line that closes the linkage; only -1
    // gets the one that opens it.
    struct T_Case {
        bool bContext;
        int iChannel;
        std::string sHead;
    };
    const T_Case cases[] = {
        {false, 3, "<Menu>" + kWeb + kInd + kPages + kAsk + kOff},
        {false, -1, "<Menu>" + kWeb + kInd + kPages + kAsk + kOn},
        {true, 0, "<Menu>" + kEsc + kF1 + kAdd + kWeb + kInd + kAsk + kOff},
        {true, -1, "<Menu>" + kEsc + kF1 + kAdd + kWeb + kInd + kAsk + kOn},
    };
    for (const T_Case& c : cases) {
        const std::string s = sHomePageMenuText(c.bContext, c.iChannel);
        const std::string sLayout = "<Item SubMenu='情境看盤'";
        // Compared byte for byte up to the start of the layout submenu. Of what follows, only the
        // closing tag, seven characters long, is checked.
        EXPECT_EQ(c.sHead + sLayout, s.substr(0, c.sHead.size() + sLayout.size())) << c.bContext << c.iChannel;
        EXPECT_EQ("</Menu>", s.substr(s.size() - 7));
    }
}

TEST_F(HomePageKeysTest, MenusAndTheDoubleClickPostTheKeysChosen) {
    const int iCtrlI = KEY_CTRL | 'I', iAltF10 = KEY_ALT | KEY_F10;
    // The logo's area exists once the page has been drawn, which SetUp has done; at() throws if
    // there is none.
    const N_Frame::T_HotRect r = m_pPage->rLogo().mAreas.at(0);
    struct T_Case {
        const char* pszWhat;
        int iKey;
        std::vector<int> vScript;   // what the menu reads (a move places the mouse)
        std::vector<int> vLeft;     // the keys left for the page
        int iPageAfter;
    };
    const T_Case cases[] = {
        {"F1", KEY_F1, {iCtrlI}, {iCtrlI}, 0},
        {"F1 has no A_F10", KEY_F1, {iAltF10, KEY_ESC}, {}, 0},
        {"right button", MOUSE_RBUTTON_DOWN, {iAltF10}, {iAltF10}, 0},
        {"double click on the logo", MOUSE_LBUTTON_DBLCLK, {MOUSE_MOVE, iCtrlI}, {iCtrlI}, 0},
        {"double click elsewhere", MOUSE_LBUTTON_DBLCLK, {iCtrlI}, {iCtrlI}, 1},
    };
    for (const T_Case& c : cases) {
        // A move only places the mouse; the menus read the keys.
        m_pHost->vPost(MOUSE_MOVE, 0, 600, 600);
        // The script is posted before the key is sent, because the menu runs inside iKey and would
        // find an empty queue otherwise.
        for (int k : c.vScript) {
            if (k == MOUSE_MOVE) m_pHost->vPost(MOUSE_MOVE, 0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            else m_pHost->vPost(k);
        }
        EXPECT_EQ(1, iKey(c.iKey)) << c.pszWhat;
        // The comparison also drains the queue, so the next case starts with an empty one.
        EXPECT_EQ(c.vLeft, vQueuedKeys()) << c.pszWhat;
        EXPECT_EQ(c.iPageAfter, m_pPage->iPageIndex()) << c.pszWhat;
        // The double click beside the logo has turned the page; KEY_LEFT brings back page 0 for
        // the next case.
        if (m_pPage->iPageIndex() != 0) iKey(KEY_LEFT);
    }
}

TEST_F(HomePageKeysTest, LinkKeysSetTheChannelTheMenuOffers) {
    // The channel is the key less 50544: 50547 gives 3 and 50553 gives 9, while 50543 gives -1, no
    // channel.
    const std::pair<int, int> cases[] = {{50543, -1}, {50544, 0}, {50547, 3}, {50553, 9}};
    for (auto [iLinkKey, iChannel] : cases) {
        // Set before each key, so that the check below shows the link key clearing it.
        m_bFollowHold = true;
        EXPECT_EQ(1, iKey(iLinkKey));
        EXPECT_EQ(iChannel, m_pPage->iLinkChannel());
        EXPECT_FALSE(m_bFollowHold);
        EXPECT_NE(std::string::npos, sHomePageMenuText(false, iChannel).find(iChannel < 0 ? "開啟連動視窗" : "關閉連動視窗"));
    }
}

TEST_F(HomePageKeysTest, TheChannelsTechnicalAnalysisEntryIsFollowed) {
    g_tConfig.bQuoControl = true;
    // Selects channel 3, the one most entries in the table below are written to.
    iKey(50547);
    ASSERT_EQ(3, m_pPage->iLinkChannel());
    const std::string k2317 = T_StockInfoKeys::sKeyText(tStock("2317").tKey);
    const std::string k2330 = T_StockInfoKeys::sKeyText(tStock("2330").tKey);
    struct T_Case {
        const char* pszWhat;
        std::string sEntry;
        int iChannel;      // the entry's channel
        bool bLocal, bHold, bOn;
        const char* pszShown;
    };
    // An entry is followed only if it has exactly two parts, the technical-analysis title and a
    // key, stands on the page's channel and names another stock, with linkage on, no hold and no
    // change of the page's own. The first case meets this and moves to 2317; the others break one
    // condition apiece and stay on 2330.
    const T_Case cases[] = {
        {"another stock", "技術分析," + k2317, 3, false, false, true, "2317"},
        {"the page changed its stock", "技術分析," + k2317, 3, true, false, true, "2330"},
        {"held after a page-kind switch", "技術分析," + k2317, 3, false, true, true, "2330"},
        {"linkage off", "技術分析," + k2317, 3, false, false, false, "2330"},
        {"another channel", "技術分析," + k2317, 4, false, false, true, "2330"},
        {"three parts", "走勢畫面,145," + k2317, 3, false, false, true, "2330"},
        {"another screen", "報價畫面," + k2317, 3, false, false, true, "2330"},
        {"the page's own stock", "技術分析," + k2330, 3, false, false, true, "2330"},
        {"no key", "技術分析,", 3, false, false, true, "2330"},
    };
    for (const T_Case& c : cases) {
        // Back to 2330 with the flag cleared, since an earlier case may have moved the page or
        // left a local change.
        const T_CommodityLocator t = tStock("2330");
        ASSERT_TRUE(m_pPage->bLoadStock(&t, 0));
        rScreenShuttle().iSetCurStockKey(t);
        m_pPage->vClearLocalChange();
        if (c.bLocal) {
            // A stock change of the page's own sets the flag; back on 2330 it stays set.
            const T_CommodityLocator o = tStock("2603");
            ASSERT_TRUE(m_pPage->bLoadStock(&o, 0));
            rScreenShuttle().iSetCurStockKey(o);
            // The redraw key is what sets the local-change flag after the stock was changed; the
            // loads back to 2330 do not clear it.
            iKey(KEY_REDRAW);
            ASSERT_TRUE(m_pPage->bLocalChange());
            ASSERT_TRUE(m_pPage->bLoadStock(&t, 0));
            rScreenShuttle().iSetCurStockKey(t);
        }
        g_tConfig.bQuoControl = c.bOn;
        m_bFollowHold = c.bHold;
        // Ten blank channels and one entry: a page that read the wrong channel would find nothing
        // there.
        for (int i = 0; i < 10; ++i) N_Shell::vSetLastLinkText(N_Shell::kLinkChart, i, "");
        N_Shell::vSetLastLinkText(N_Shell::kLinkChart, c.iChannel, c.sEntry);
        // Key 0 is a poll without input, the moment at which the entry is looked at. It returns 1
        // whether or not the stock changes.
        EXPECT_EQ(1, iKey(0)) << c.pszWhat;
        EXPECT_EQ(c.pszShown, sShown()) << c.pszWhat;
        // The page and the shuttle must agree; a page that moved alone would leave the other
        // screens' stock behind.
        EXPECT_EQ(c.pszShown, rScreenShuttle().m_CurStock.sGetCode().substr(0, 4)) << c.pszWhat;
    }
}

TEST_F(HomePageKeysTest, AFollowedEntryIsLoadedOnceOverThePolls) {
    g_tConfig.bQuoControl = true;
    iKey(50547);
    const T_StockInfoKeys k = tStock("2317").tKey;
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 3, "技術分析," + T_StockInfoKeys::sKeyText(k));
    // Made after the fixture's own load, so that one is not counted.
    C_TraceCapture trace;
    for (int i = 0; i < 5; ++i) iKey(0);
    EXPECT_EQ("2317", sShown());
    const std::vector<std::string> v = trace.vLines();
    // rfind with position 0 matches only at the start of a line, so the count is of search lines,
    // one for a load. The entry stays in the table over the five polls, yet only the first one
    // loads.
    EXPECT_EQ(1, std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.rfind("[Init] 搜尋中", 0) == 0; }))
        << "the polls after the first see the page's own stock";
}

TEST_F(HomePageKeysTest, ATypedCodeChangesTheStockOrBeeps) {
    struct T_Case {
        const char* pszRest;   // after the first digit '2'
        const char* pszShown;
    };
    // The order matters: 2999 is no stock, so the second case has to stay on the 2317 that the
    // first one reached.
    const T_Case cases[] = {{"317", "2317"}, {"999", "2317"}, {"603", "2603"}};
    for (const T_Case& c : cases) {
        // The first digit goes in as the page's key; the lookup it opens reads the rest and Enter
        // from the queue, so they are posted ahead.
        for (const char* p = c.pszRest; *p; ++p) m_pHost->vPost(*p);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(1, iKey('2')) << c.pszRest;
        EXPECT_EQ(c.pszShown, sShown()) << c.pszRest;
        EXPECT_EQ(c.pszShown, rScreenShuttle().m_CurStock.sGetCode().substr(0, 4)) << c.pszRest;
        // Throws away what a case left in the queue, so it cannot be taken for the next typed
        // code.
        vQueuedKeys();
    }
}

// The window's task state follows the visit: the entry records the shuttle
// and 283, every key that names another screen records that screen, and a
// step through the list records the stock reached, so that a layout scenario
// saved on the page holds what it shows.
TEST_F(HomePageKeysTest, TheEntryScreenKeysAndSteppingRecordTheTaskState) {
    ASSERT_TRUE(N_Frame::bInitTaskStates(true));
    N_Frame::T_TaskState* p = N_Frame::pTaskState(0);
    ASSERT_NE(p, nullptr);
    C_SHUTTLE& s = rScreenShuttle();
    // The shuttle arrives with another screen's code, so the 283 found below must have been
    // recorded by the entry itself.
    s.m_iScreenCode = 145;
    // Waits in the queue for the page's loop, which would otherwise have no key to end on.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(2, iRunFundamentalsHomePage(&s, 0));
    EXPECT_EQ(p->FuncStatus, 283) << "recorded at entry";
    EXPECT_EQ(p->StockInfoKey, tStock("2330").tKey);

    struct T_Case {
        int iKey, iCode;
    };
    for (const T_Case& c : {T_Case{KEY_F2, 142}, T_Case{KEY_F3, 144}, T_Case{KEY_F4, 144}, T_Case{KEY_F5, 147},
                            T_Case{KEY_F6, 148}, T_Case{KEY_F7, 150}, T_Case{KEY_F8, 172}, T_Case{KEY_F9, 173}}) {
        // Both codes go back to 283 before each key. F3 and F4 record the same 144, so without
        // this F4 would pass on what F3 left.
        p->FuncStatus = 283;
        s.m_iScreenCode = 283;
        EXPECT_EQ(1, iKey(c.iKey)) << c.iKey;
        EXPECT_EQ(p->FuncStatus, c.iCode) << c.iKey;
    }

    s.m_iScreenCode = 283;
    // Kept so that the step can be shown to change the stock, and PGUP to undo it.
    const T_StockInfoKeys kBefore = s.m_CurStock.tKey;
    EXPECT_EQ(1, iKey(KEY_PGDN));
    // With a single stock in the list PGDN would change nothing and the checks after it would
    // prove nothing.
    ASSERT_FALSE(s.m_CurStock.tKey == kBefore) << "the list has another stock to step to";
    EXPECT_EQ(p->StockInfoKey, s.m_CurStock.tKey) << "the stock stepped to";
    // Compared over the length of the shown code only, as the shuttle's text can end in a padding
    // blank.
    EXPECT_EQ(sShown(), s.m_CurStock.sGetCode().substr(0, sShown().size()));
    EXPECT_EQ(1, iKey(KEY_PGUP));
    EXPECT_EQ(p->StockInfoKey, kBefore);
    N_Frame::vFreeTaskStates();
}

TEST_F(HomePageKeysTest, AltF10AddsThePagesStockToAGroupTheUserPicks) {
    // In place before the key is sent, so the addition is recorded here. One entry is expected,
    // for the stock the page shows.
    quotetest::C_GroupRecordingServices services;
    EXPECT_EQ(1, iKey(KEY_ALT | KEY_F10));
    EXPECT_EQ(std::vector<std::string>{"2330/-1"}, services.m_vAdded);
}

TEST_F(HomePageKeysTest, TwoScreenThreadsLoadingAtOnceEachKeepTheirStock) {
    // The pages are made and dropped here (their settings are the window's);
    // only the loads run on the two threads, under the one load lock.
    C_BAS_HOMEPAGE a, b;
    // Both stocks are looked up before the threads start, so the name tables are not searched from
    // the test's helper while the loads run.
    const T_CommodityLocator tA = tStock("2330"), tB = tStock("2317");
    // Each counter is written by one thread and read only after the joins, so plain ints are
    // enough.
    int nA = 0, nB = 0;
    std::thread ta([&] {
        for (int i = 0; i < 10; ++i) nA += a.bLoadStock(&tA, 1) ? 1 : 0;
    });
    std::thread tb([&] {
        for (int i = 0; i < 10; ++i) nB += b.bLoadStock(&tB, 2) ? 1 : 0;
    });
    ta.join();
    tb.join();
    EXPECT_EQ(10, nA);
    EXPECT_EQ(10, nB);
    // Ten loads apiece may interleave in any order, yet each page must end with its own stock and
    // with the page index it passed, 1 or 2.
    EXPECT_EQ("2330", a.rStock().sGetCode().substr(0, 4));
    EXPECT_EQ("2317", b.rStock().sGetCode().substr(0, 4));
    EXPECT_EQ(1, a.iPageIndex());
    EXPECT_EQ(2, b.iPageIndex());
}

}  // namespace
