// The trade-report main screen: its key table and the INQUIRE gates, the
// saved mode key's title, the login (password, NONPASSWORD, the special
// user, no report file) with no password in any trace line, dealer-only
// mode on the stepped clock, the menu's keys, and the account list's pages.
#include "tradereport/TdMainScreen.h"

#include "support/TraceCapture.h"
#include "TdQueryResponder.h"
#include "TdTestBackOffice.h"
#include "TdDealFixture.h"

#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdAccountWatcher.h"
#include "tradereport/TdPrompts.h"
#include "tradereport/TdQueryScreens.h"
#include "tradereport/TdSettingsFiles.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// A query that records what the screen asks of it.
struct T_QueryLog {
    std::vector<int> vTitleModes;
    std::vector<std::string> vQueriedAccounts;
    std::function<void()> fnOnQuery;
};
// Stands in for a real query under the main screen. It draws nothing and answers success
// everywhere, so a test sees which titles and accounts the screen asked for without any deal file
// being parsed.
class C_FakeQuery : public C_TD_DATA {
public:
    C_FakeQuery(I_TdQueryHost* pHost, T_QueryLog& r) : C_TD_DATA(pHost), m_r(r) {}
    int bInitial() override { return 1; }
    void vShowTitle(int iMode) override { m_r.vTitleModes.push_back(iMode); }
    int bSortBy(int16_t) override { return 1; }
    int bQuery(T_TdQueryKey* pKey, int16_t, int16_t) override {
        m_r.vQueriedAccounts.push_back(pKey->szAccount);
        // Runs while the screen is still inside its query, which lets a test look at state that is
        // undone when the screen is left.
        if (m_r.fnOnQuery) m_r.fnOnQuery();
        return 1;
    }
    void vShowPage(T_TdQueryKey*, int16_t) override {}
    // Only a reference: the log lives in C_FakeQueries, so it can still be read after the screen
    // has destroyed its query.
    T_QueryLog& m_r;
};
class C_FakeQueries : public I_TdQueryScreens {
public:
    // The code asked for is ignored; whichever screen is opened gets the same recording query.
    std::unique_ptr<C_TD_DATA> pMakeQuery(int, I_TdQueryHost* pHost) override {
        return std::make_unique<C_FakeQuery>(pHost, m_log);
    }
    T_QueryLog m_log;
};

// Fixture for the main screen, with a scripted host, a temporary data root and fake queries. The
// screen takes its input from keys queued beforehand, so a test posts everything a call will read
// and then makes the call.
class TdMainScreen : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024", true);
        auto p = std::make_unique<C_TdResponderHost>();
        // m_pHost owns the responder, and this plain pointer gives access to its clock and key
        // queue. Whoever replaces the host must renew both.
        m_pResponder = p.get();
        m_pHost = std::move(p);
        vMakeRoot();
        m_sSavedNode = g_tLan.sNodeId;
        g_tLan.sNodeId = "0A1B2C3D";
        m_tSaved = g_tConfig;
        g_tConfig.aDealPassKey = kTestPassKey;
        g_tConfig.bNonPassword = g_tConfig.bDealPassOpen = g_tConfig.bDealOnly = false;
        // All the inquiry gates start open, so a test that isn't about them reaches each screen.
        g_tConfig.bInquireDeal = g_tConfig.bInquireCash = g_tConfig.bInquireGhr = true;
        g_tConfig.bIpxDeal = false;
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_TRUE(bSetThirdFontSize(16));
        vWritePasswordStore({{1234, "pw1", {}}, {5678, "pw2", {}}});
        // The session is global and holds the kept key, the special user flag and the font size.
        // It is cleared before and after each test, or a login in one test would show in the next.
        rTdScreenSession() = T_TdScreenSession{};
        vSetTdQueryScreens(&m_queries);
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture and must be withdrawn before
        // the fixture is destroyed.
        vSetTdQueryScreens(nullptr);
        rTdScreenSession() = T_TdScreenSession{};
        g_tConfig = m_tSaved;
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
        vDropScreen();
    }
    C_TdMainScreen::T_Hooks tHooks() {
        C_TdMainScreen::T_Hooks t;
        // The screen's time is the responder's tick, so a test can place it to the millisecond
        // around a deadline.
        t.fnNow = [this] { return m_pResponder->m_clock.m_dwTick.load(); };
        t.fnMarketStateKnown = [] { return true; };
        return t;
    }
    void vKeys(std::initializer_list<int> v) {
        for (int k : v) m_pResponder->vPost(k);
    }
    void vText(const std::string& s) {
        // The cast keeps a byte above 127 from becoming a negative key code.
        for (char c : s) m_pResponder->vPost(uint8_t(c));
    }
    C_TdResponderHost* m_pResponder = nullptr;
    C_FakeQueries m_queries;
    std::string m_sSavedNode;
    T_SystemConfig m_tSaved;
};

TEST_F(TdMainScreen, KeyTableAndGates) {
    // The flags are deal, cash and GHR. A result of -1 means the key leads nowhere and the screen
    // stays. KEY_REDRAW gives 372 because that is the code the screen is built with below.
    struct T_Case {
        int iKey;
        bool bDeal, bCash, bGhr;
        int iExpected;
    } const cases[] = {
        {KEY_F2, true, true, true, 142},
        {KEY_F5, true, true, true, 147},
        {KEY_F6, true, true, true, 148},
        {KEY_F7, true, true, true, 150},
        {KEY_F8, true, true, true, 172},
        {KEY_F9, true, true, true, 173},
        {KEY_F11, false, false, false, 374},
        {KEY_F12, true, false, false, 371},
        {KEY_F12, false, true, true, -1},
        {KEY_CTRL | KEY_F12, false, true, false, 372},
        {KEY_CTRL | KEY_F12, true, false, true, -1},
        {KEY_ALT | KEY_F12, false, false, true, 373},
        {KEY_ALT | KEY_F12, true, true, false, -1},
        {KEY_ALT | KEY_F11, false, true, true, 375},
        {KEY_ALT | KEY_F11, true, false, true, -1},
        {KEY_ALT | KEY_F11, true, true, false, -1},
        {KEY_CTRL | KEY_F5, true, true, true, 351},
        {KEY_CLOSING, true, true, true, 101},
        {KEY_REDRAW, true, true, true, 372},
        {KEY_CTRL | KEY_F11, true, true, true, -1},
    };
    for (const T_Case& c : cases) {
        g_tConfig.bInquireDeal = c.bDeal;
        g_tConfig.bInquireCash = c.bCash;
        g_tConfig.bInquireGhr = c.bGhr;
        // A new screen for each case, since a key can leave state behind: Ctrl+F11 changes what a
        // later redraw returns.
        C_TdMainScreen screen(372, tHooks());
        EXPECT_EQ(c.iExpected, screen.iTdMainKey(c.iKey)) << c.iKey << " deal " << c.bDeal << " cash " << c.bCash;
    }
    // The gate of 375 is wider than its key. The screen opens with either cash or GHR, while
    // Alt+F11 in the table above leads to it only when both are set.
    struct T_Gate {
        int iCode;
        bool bDeal, bCash, bGhr, bOpen;
    } const gates[] = {
        {371, true, false, false, true},  {371, false, true, true, false}, {372, false, true, false, true},
        {372, true, false, true, false},  {373, false, false, true, true}, {373, true, true, false, false},
        {374, false, false, false, true}, {375, false, false, true, true}, {375, false, true, false, true},
        {375, true, false, false, false},
    };
    for (const T_Gate& g : gates) {
        g_tConfig.bInquireDeal = g.bDeal;
        g_tConfig.bInquireCash = g.bCash;
        g_tConfig.bInquireGhr = g.bGhr;
        EXPECT_EQ(g.bOpen, bTdScreenOpen(g.iCode)) << g.iCode;
        // A closed gate must return 144 before any key is read, for none has been posted.
        if (!g.bOpen) EXPECT_EQ(144, iTradeReportScreen(g.iCode, tHooks())) << g.iCode;
    }
}

TEST_F(TdMainScreen, CtrlF11SendsTheNextRedrawToTheCombinedInformationPage) {
    // Built with 371, so the first redraw answers 371. After Ctrl+F11 the same key answers 280,
    // though m_iCode has not changed.
    C_TdMainScreen screen(371, tHooks());
    EXPECT_EQ(371, screen.iTdMainKey(KEY_REDRAW));
    EXPECT_EQ(-1, screen.iTdMainKey(KEY_CTRL | KEY_F11)) << "the screen stays";
    EXPECT_EQ(280, screen.iTdMainKey(KEY_REDRAW));
    EXPECT_EQ(371, screen.m_iCode) << "the query's own code is kept";
}

// U: a confirmed size becomes the trade-report font size and settings
// field 0, and the screen restarts; a cancel changes nothing.
TEST_F(TdMainScreen, UChoosesTheTradeReportFontSize) {
    // The dialog starts from the size in force, 16, and each Down goes one size up: 20, then 24.
    // An expected 0 stands for a session size that was never set.
    struct T_Case {
        std::initializer_list<int> vDialogKeys;
        int iExpected;
    } const cases[] = {
        {{KEY_DOWN, KEY_ENTER}, 20},
        {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, 24},
        {{KEY_DOWN, KEY_ESC}, 0},
    };
    for (const T_Case& c : cases) {
        // Zero before each case, so finding zero after Esc shows that the cancelled choice was not
        // stored.
        rTdScreenSession().nFontSize = 0;
        C_TdMainScreen screen(372, tHooks());
        const int16_t nBefore = screen.m_tConfig.nFontSize;
        vKeys(c.vDialogKeys);
        // The screen returns its own code, which starts it again. It does so after a cancel as
        // well.
        EXPECT_EQ(372, screen.iTdMainKey('U'));
        EXPECT_EQ(c.iExpected, rTdScreenSession().nFontSize);
        EXPECT_EQ(c.iExpected ? c.iExpected : nBefore, screen.m_tConfig.nFontSize);
        EXPECT_EQ(16, iGetThirdFontSize()) << "the size takes effect when the screen is entered again";
    }
}

TEST_F(TdMainScreen, TheTradeReportFontSizeHoldsOnlyInsideTheScreens) {
    g_tConfig.bNonPassword = true;
    rTdScreenSession().nFontSize = 24;
    int iSeen = 0;
    // The size is taken during the query, because by the time iTradeReportScreen returns the old
    // one is back.
    m_queries.m_log.fnOnQuery = [&] { iSeen = iGetThirdFontSize(); };
    // With NONPASSWORD the account alone starts the query, and F2 then leaves the screen with 142.
    vText("1234");
    vKeys({KEY_ENTER, KEY_F2});
    EXPECT_EQ(142, iTradeReportScreen(372, tHooks()));
    EXPECT_EQ(24, iSeen);
    EXPECT_EQ(16, iGetThirdFontSize()) << "the size in force before the entry comes back";
}

TEST_F(TdMainScreen, EveryMenuItemIsAKeyOfTheScreen) {
    const std::string s = sBuildTradeReportMenu();
    const std::regex item("<Item Return='([^']+)'");
    int n = 0;
    // The loop counts the items as it goes, so a pattern that matches nothing fails at the count
    // of 15 instead of passing without a check.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it, ++n)
        EXPECT_NE(0, iKeyNameToCodeSafe((*it)[1].str().c_str())) << (*it)[1];
    EXPECT_EQ(15, n);
    EXPECT_EQ(0u, s.find("<Menu>\n    <Item Return='ESC'     HotKey='ESC'   >返回</Item>\n"));
    EXPECT_NE(std::string::npos, s.find("    <Item Return='A_F11'   HotKey='A_F11' >資券集保餘額查詢</Item>\n</Menu>"));
}

TEST_F(TdMainScreen, TheSavedModeKeyGivesTheTitleMode) {
    // A saved key of 0, meaning none chosen, gives the same title mode as Alt+0.
    struct T_Case {
        int16_t nModeKey;
        int iTitleMode;
    } const cases[] = {{KEY_ALT | '1', 0}, {KEY_ALT | '2', 1}, {KEY_ALT | '0', 4}, {0, 4}};
    for (const T_Case& c : cases) {
        T_TdScreenConfig t;
        vDefaultTdConfig(t);
        t.nDealModeKey = c.nModeKey;
        // Comparing with an empty configuration makes the settings count as changed, so the file
        // is written.
        ASSERT_TRUE(bSaveTdConfigIfChanged(t, T_TdScreenConfig{}));
        m_queries.m_log = {};
        // Posted before the call: the closing key ends the screen with 101 as soon as it has drawn
        // its title.
        vKeys({KEY_CLOSING});
        EXPECT_EQ(101, iTradeReportScreen(371, tHooks()));
        ASSERT_FALSE(m_queries.m_log.vTitleModes.empty());
        EXPECT_EQ(c.iTitleMode, m_queries.m_log.vTitleModes.front()) << c.nModeKey;
    }
}

TEST_F(TdMainScreen, LoginRefusesWrongPasswordsAndNeverTracesOne) {
    // Only 1234 has a report file. That is why 5678 is turned away with NONPASSWORD, while the
    // special user gets through to the query without one.
    vPutBackOfficeFile("DEALDATA/00001234.DAT", "deal");
    // An account without a record gets the same message as a wrong password. A null pszPassword
    // means no further key is typed, whereas the empty one of the special user still posts the two
    // Enters.
    struct T_Case {
        const char* pszName;
        bool bNonPassword, bSpecialUser;
        const char* pszAccount;
        const char* pszPassword;  // null: no password field typed
        bool bQueried;
        const char* pszMessage;
    } const cases[] = {
        {"another case", false, false, "1234", "PW1", false, "密碼輸入錯誤"},  // the store holds "pw1"
        {"wrong", false, false, "1234", "PW9", false, "密碼輸入錯誤"},
        {"no record", false, false, "777", "PW1", false, "密碼輸入錯誤"},
        {"no report file", true, false, "5678", nullptr, false, "尚無回報資料"},
        {"NONPASSWORD queries after the account", true, false, "1234", nullptr, true, nullptr},
        {"special user: no password, no file test", false, true, "5678", "", true, nullptr},
    };
    C_TraceCapture trace;
    for (const T_Case& c : cases) {
        g_tConfig.bNonPassword = c.bNonPassword;
        rTdScreenSession() = T_TdScreenSession{};
        rTdScreenSession().bSpecialUser = c.bSpecialUser;
        m_queries.m_log = {};
        vText(c.pszAccount);
        vKeys({KEY_ENTER});
        if (c.pszPassword) {
            vText(c.pszPassword);
            vKeys({KEY_ENTER, KEY_ENTER});  // the password, then the (empty) stock field
        }
        if (c.pszMessage) vKeys({' '});  // the message box's key
        vKeys({KEY_CLOSING});
        EXPECT_EQ(101, iTradeReportScreen(371, tHooks())) << c.pszName;
        EXPECT_EQ(c.bQueried, !m_queries.m_log.vQueriedAccounts.empty()) << c.pszName;
        // The account is typed short and must reach the query padded, 1234 as 00001234.
        if (c.bQueried) EXPECT_EQ(sPadTdAccount(c.pszAccount), m_queries.m_log.vQueriedAccounts[0]) << c.pszName;
        if (c.pszMessage) {
            bool bShown = false;
            for (const std::string& s : trace.vLines()) bShown |= s.find(c.pszMessage) != std::string::npos;
            EXPECT_TRUE(bShown) << c.pszName;
        }
    }
    // Goes through the trace of all the cases at once, those that were refused and those that
    // reached the query.
    for (const std::string& s : trace.vLines()) {
        EXPECT_EQ(std::string::npos, s.find("PW1")) << s;
        EXPECT_EQ(std::string::npos, s.find("PW9")) << s;
    }
    // Compares all nine bytes. A plain string comparison would stop at the first NUL and miss a
    // password whose first character alone was wiped.
    EXPECT_EQ(std::string(9, '\0'), std::string(rTdScreenSession().tKept.szPassword, 9))
        << "leaving for 101 without keep account wipes the kept key";
}

TEST_F(TdMainScreen, TheRightPasswordOpensTheQueryAndLeavingWipesItUnlessKept) {
    // The store takes the password as typed: an upper-case store entry.
    vWritePasswordStore({{1234, "PW1", {}}});
    vPutBackOfficeFile("DEALDATA/00001234.DAT", "deal");
    // What counts is where the key leads. F2 goes to 142, outside the inquiry screens, and the
    // password survives only with keep account set. F11 goes to 374, another inquiry screen, and
    // the password stays so that it needn't be typed again.
    struct T_Case {
        int16_t nKeepAccount;
        int iLeaveKey, iNext;
        const char* pszKeptPassword;
    } const cases[] = {{0, KEY_F2, 142, ""}, {1, KEY_F2, 142, "PW1"}, {0, KEY_F11, 374, "PW1"}};
    for (const T_Case& c : cases) {
        T_TdScreenConfig t;
        vDefaultTdConfig(t);
        t.nKeepAccount = c.nKeepAccount;
        ASSERT_TRUE(bSaveTdConfigIfChanged(t, T_TdScreenConfig{}));
        rTdScreenSession() = T_TdScreenSession{};
        m_queries.m_log = {};
        vText("1234");
        vKeys({KEY_ENTER});
        vText("PW1");
        vKeys({KEY_ENTER});
        // Eight characters are typed, and the kept stock code below is the first six, 233012.
        vText("23301234");  // the stock field takes six
        vKeys({KEY_ENTER, c.iLeaveKey});
        EXPECT_EQ(c.iNext, iTradeReportScreen(371, tHooks()));
        ASSERT_EQ(1u, m_queries.m_log.vQueriedAccounts.size());
        EXPECT_EQ("00001234", m_queries.m_log.vQueriedAccounts[0]);
        EXPECT_STREQ(c.pszKeptPassword, rTdScreenSession().tKept.szPassword) << c.nKeepAccount << " " << c.iNext;
        if (*c.pszKeptPassword) EXPECT_STREQ("233012", rTdScreenSession().tKept.szStockCode);
    }
}

TEST_F(TdMainScreen, DealerOnlyModeKeepsTheScreenAndClearsTheAccount) {
    g_tConfig.bDealOnly = true;
    // The setting counts in units of 55 ms: 100 x 55 = 5500 ms.
    g_tConfig.iDealOnlyTime = 100;  // 5.5 s
    C_TdMainScreen screen(371, tHooks());
    EXPECT_EQ(-1, screen.iTdMainKey(KEY_ESC)) << "ESC does not leave";
    EXPECT_EQ(-1, screen.iTdMainKey(KEY_F2)) << "a key leading elsewhere is a typed character";
    // The rest of the account is queued first, because the call with '1' opens the field and reads
    // on until Enter. The digit passed in comes first: 1, 4, 2 gives 00000142.
    vText("42");
    vKeys({KEY_ENTER});
    EXPECT_EQ(-1, screen.iTdMainKey('1')) << "a digit edits the account field";
    EXPECT_STREQ("00000142", screen.m_tKey.szAccount);
    EXPECT_EQ(kTdPasswordField, screen.m_nField);
    // One millisecond before the deadline the account must still stand. The next step reaches it
    // exactly and clears the account. Key 0 is a pass of the loop without a key.
    m_pResponder->m_clock.m_dwTick = screen.m_dwIdleDeadline - 1;
    screen.iTdMainKey(0);
    EXPECT_STREQ("00000142", screen.m_tKey.szAccount);
    m_pResponder->m_clock.m_dwTick += 1;
    screen.iTdMainKey(0);
    EXPECT_STREQ("", screen.m_tKey.szAccount) << "cleared after DEALONLYTIME x 55 ms";
    EXPECT_EQ(kTdAccountField, screen.m_nField);
    // Dealer-only mode holds back Esc and F2, but the closing of the program still gets through.
    EXPECT_EQ(101, screen.iTdMainKey(KEY_CLOSING));
}

TEST_F(TdMainScreen, TheReportFileIsReadAgainWhenItGrewAndIsNewer) {
    C_TdMainScreen screen(371, tHooks());
    screen.m_tKey.vSetAccount("00001234");
    // Set by hand in place of a login, because the file is looked at only for a confirmed key.
    screen.m_bKeyComplete = true;
    vPutBackOfficeFile("DEALDATA/00001234.DAT", "ab");
    const auto path = std::filesystem::path(m_sRoot) / "DEALDATA/00001234.DAT";
    // Write times are set relative to the present, so the test needs no waiting between one write
    // and the next.
    auto vStamp = [&](int iSeconds) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(iSeconds));
    };
    vStamp(-100);
    EXPECT_TRUE(screen.bReportFileChanged()) << "first look";
    // A file counts as changed only when it is both longer and newer. Going from 5 to 9 bytes at
    // the same -50 s is not enough, nor is a later time with just 3 bytes.
    struct T_Case {
        const char* pszName;
        size_t uSize;
        int iSeconds;
        bool bChanged;
    } const cases[] = {{"grew, newer", 5, -50, true}, {"grew, not newer", 9, -50, false}, {"newer, shorter", 3, -10, false},
                       {"grew and newer again", 12, 0, true}};
    for (const T_Case& c : cases) {
        vPutBackOfficeFile("DEALDATA/00001234.DAT", std::string(c.uSize, 'x'));
        // Must follow the write, since writing sets the file's time to the present.
        vStamp(c.iSeconds);
        EXPECT_EQ(c.bChanged, screen.bReportFileChanged()) << c.pszName;
    }
    screen.m_bKeyComplete = false;
    // With 40 bytes and a later time the file would count as changed, so the false below comes
    // from the missing confirmation alone.
    vPutBackOfficeFile("DEALDATA/00001234.DAT", std::string(40, 'x'));
    vStamp(20);
    EXPECT_FALSE(screen.bReportFileChanged()) << "no confirmed key bar";
}

TEST_F(TdMainScreen, TheAccountListPages) {
    std::vector<T_PasswordEntry> v;
    for (int i = 1; i <= 41; ++i) v.push_back({i, "P", {}});
    vWritePasswordStore(v);
    T_TdWatcherHooks h;
    // The clock stands still; paging and deleting don't depend on it.
    h.fnNow = [] { return 0u; };
    C_TdAccountWatcher w(h);
    for (int i = 1; i <= 41; ++i) ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, w.eAddWatchedAccount(std::to_string(i), "P"));
    // Pages count from 1 and hold forty entries, so 41 accounts make a second page with a single
    // entry.
    T_TdAccountListState t{1, 0};
    ASSERT_TRUE(bTdAccountListKey(w, t, KEY_SHIFT | KEY_END));
    EXPECT_EQ(2, t.iPage);
    EXPECT_EQ(0, t.iCursor);
    // Deleting account 41 empties page 2. The list goes back to page 1 with the cursor on its last
    // entry, index 39. Deleting there removes account 40 and leaves 39 entries, so the cursor
    // moves to 38.
    ASSERT_TRUE(bTdAccountListKey(w, t, KEY_DEL));
    EXPECT_EQ(40, w.iAccountCount());
    EXPECT_EQ(1, t.iPage) << "the only entry of the last page: the new last page";
    EXPECT_EQ(39, t.iCursor);
    ASSERT_TRUE(bTdAccountListKey(w, t, KEY_DEL));
    EXPECT_EQ(38, t.iCursor) << "past the page's last entry the cursor steps back";
    EXPECT_EQ("00000039", w.sWatchedAccountAt(38));
    EXPECT_FALSE(w.bInSet("00000040"));
    // A typed account: the prompt pads it, a listed one is refused.
    vText("39");
    vKeys({KEY_ENTER, ' '});
    // The key '0' is the first character of the account. With the queued "39" it makes 039, which
    // is 00000039 and already listed, so the count stays. The blank in the queue answers the
    // refusal.
    ASSERT_TRUE(bTdAccountListKey(w, t, '0'));
    EXPECT_EQ(39, w.iAccountCount());
    vText("0");
    vKeys({'a', KEY_ENTER});  // lower case is not typed
    vText("P");
    vKeys({KEY_ENTER});
    // '4' and the queued '0' make 40, the account deleted above. It can be added again with its
    // password P.
    ASSERT_TRUE(bTdAccountListKey(w, t, '4'));
    EXPECT_EQ(40, w.iAccountCount());
    EXPECT_TRUE(w.bInSet("00000040"));
    // False tells the caller to close the list.
    EXPECT_FALSE(bTdAccountListKey(w, t, KEY_ESC));
}

// ACCOUNT.SAV with bytes appended at start: the list watches its account,
// and says once, on its first opening, that the file was damaged and where
// its copy went; a key takes the message away.
TEST_F(TdMainScreen, TheAccountListSaysOnceThatItsFileWasDamaged) {
    ASSERT_TRUE(bSaveTdAccountList({"00001234"}));
    std::ifstream in(N_Platform::sNativePath("0A1B2C3D\\ACCOUNT.SAV"), std::ios::binary);
    const std::string sDamaged = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) +
                                 std::string("\x01\x02junk\0", 7);
    vPutBackOfficeFile("0A1B2C3D/ACCOUNT.SAV", sDamaged);
    // The file is read when the watcher is built, so it must be damaged, and this flag set, before
    // that.
    g_tConfig.bAutoReadDeal = true;
    T_TdWatcherHooks h;
    h.fnNow = [] { return 0u; };
    C_TdAccountWatcher w(h);
    ASSERT_EQ(1, w.iAccountCount());
    const std::string sSaid = "[C_WatchedAccountList] ACCOUNT.SAV 讀取不完整, 原檔存成 ACCOUNT.SAV.bad";
    C_TraceCapture trace;
    // Both openings show the same watcher. Taking the message clears it, so the second opening
    // needs no extra key and the trace holds the text once.
    for (int iOpen = 0; iOpen < 2; ++iOpen) {
        // The message's key first (only the first opening shows it), then ESC.
        if (iOpen == 0) vKeys({' '});
        vKeys({KEY_ESC});
        iShowWatchedAccountList(w);
    }
    const std::vector<std::string> v = trace.vLines();
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.find(sSaid) != std::string::npos; }),
              1);
    EXPECT_EQ("00001234", w.sWatchedAccountAt(0));
}

TEST_F(TdMainScreen, TheCodeFieldTakesCapitalsAndDigitsUpToEight) {
    // Lower case is passed over, and so are a ninth character and the code 65500, which is no
    // character. Esc returns 0 but leaves what was typed in the text.
    struct T_Case {
        std::vector<int> vKeys;
        int iResult;
        const char* pszText;
    } const cases[] = {
        {{'a', 'B', '1', KEY_ENTER}, 1, "B1"},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9', KEY_ENTER}, 1, "12345678"},
        {{'1', KEY_BACKSPACE, '2', 65500, KEY_ENTER}, 1, "2"},
        {{'1', KEY_ESC}, 0, "1"},
    };
    for (const T_Case& c : cases) {
        for (int k : c.vKeys) m_pResponder->vPost(k);
        // Starting from "Z" shows that typing replaces the old content: no expected text contains
        // it.
        std::string s = "Z";
        EXPECT_EQ(c.iResult, iEditCodeField(10, 10, s, true)) << c.pszText;
        EXPECT_EQ(c.pszText, s);
    }
}

}  // namespace

namespace {

// The back office answering each request by its code; once the program
// took an answer, the keys of the next prompt are typed (the waits for an
// answer read the keys typed meanwhile).
class C_SequenceResponder : public N_TdTest::C_TdResponderHost {
public:
    // The program sleeps while it waits for an answer, so this is where the back office gets its
    // turn. First it looks whether the last answer was taken, then it answers new requests.
    void vSleep(uint32_t ms) override {
        guitest::C_ScriptedHost::vSleep(ms);
        // The program removes an answer file once it has read it, so the file's absence is the
        // sign to type the next keys. Clearing the name makes sure they are typed once.
        if (!m_sPendingFile.empty() && !std::filesystem::exists(m_sPendingFile)) {
            m_sPendingFile.clear();
            for (char c : m_sPendingKeys) vPost(uint8_t(c));
        }
        std::ifstream f(N_Platform::sNativePath("DEALQRY\\0A1B2C3D.QRY"), std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A request is 29 bytes, and the number already noted gives the place of the next. After
        // one request the loop waits until the file holds 58 bytes, so a request half written is
        // left for a later sleep. A missing file reads as empty and yields none.
        while ((m_vRequested.size() + 1) * 29 <= s.size()) {
            const size_t at = m_vRequested.size() * 29;
            // The code is in the first two bytes, low byte first. The answer below is written in
            // the same order.
            const int iCode = uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8);
            m_vRequested.push_back(iCode);
            const auto it = m_mAnswers.find(iCode);
            // A request without a prepared answer is still noted, so the order test sees it.
            if (it == m_mAnswers.end()) continue;
            const char a[2] = {char(it->second.first & 0xFF), char(it->second.first >> 8)};
            m_sPendingFile = N_Platform::sNativePath("0A1B2C3D\\" + std::to_string(iCode) + ".RST");
            m_sPendingKeys = it->second.second;
            std::ofstream(m_sPendingFile, std::ios::binary).write(a, 2);
        }
    }
    // Code -> answer and the keys typed once it was taken ('\r' Enter).
    std::map<int, std::pair<int, std::string>> m_mAnswers;
    std::vector<int> m_vRequested;
    std::string m_sPendingFile, m_sPendingKeys;
};

TEST_F(TdMainScreen, TheSpecialUsersRequestsInTheirOrder) {
    // Request 5 comes first, and its answer decides the way. 0 asks for the administrator's
    // password, sent as 4, and if that is accepted a new password goes out as 7. 1 asks for the
    // special user's own password, sent as 6. An answer of 0 to request 4 or 6 ends it with the
    // special user still off.
    struct T_Case {
        const char* pszName;
        bool bOnBefore;
        std::map<int, std::pair<int, std::string>> mAnswers;
        std::vector<int> vRequested;
        bool bOnAfter;
    } const cases[] = {
        {"first time: the administrator, then a new password", false,
         {{5, {0, "ADMIN\r"}}, {4, {1, "NEW1\r"}}, {7, {1, " "}}}, {5, 4, 7}, true},
        {"the administrator refused", false, {{5, {0, "ADMIN\r"}}, {4, {0, "  "}}}, {5, 4}, false},
        {"the special user's password", false, {{5, {1, "OLD\r"}}, {6, {1, " "}}}, {5, 6}, true},
        {"the special user's password refused", false, {{5, {1, "OLD\r"}}, {6, {0, "  "}}}, {5, 6}, false},
        {"on: switched off without a request", true, {}, {}, false},
    };
    C_TraceCapture trace;
    for (const T_Case& c : cases) {
        // The pointer would dangle once the old host is destroyed, so it is cleared first and set
        // again from the new one.
        m_pResponder = nullptr;
        m_pHost.reset();
        auto p = std::make_unique<C_SequenceResponder>();
        C_SequenceResponder* pSeq = p.get();
        m_pResponder = pSeq;
        m_pHost = std::move(p);
        pSeq->m_mAnswers = c.mAnswers;
        std::error_code ec;
        // The new responder counts requests from zero, so the requests of the previous case must
        // be gone or it would answer them again.
        std::filesystem::remove_all(std::filesystem::path(m_sRoot) / "DEALQRY", ec);
        rTdScreenSession() = T_TdScreenSession{};
        rTdScreenSession().bSpecialUser = c.bOnBefore;
        if (c.mAnswers.empty()) vKeys({' '});  // the key after the SuperUser label
        C_TdMainScreen screen(371, tHooks());
        EXPECT_EQ(-1, screen.iTdMainKey(KEY_CTRL | 'L')) << c.pszName;
        EXPECT_EQ(c.vRequested, pSeq->m_vRequested) << c.pszName;
        EXPECT_EQ(c.bOnAfter, rTdScreenSession().bSpecialUser) << c.pszName;
    }
    for (const std::string& s : trace.vLines()) {
        EXPECT_EQ(std::string::npos, s.find("ADMIN")) << s;
        EXPECT_EQ(std::string::npos, s.find("NEW1")) << s;
    }
    // C_S while the special user is off: nothing asked, nothing sent.
    auto* pSeq = static_cast<C_SequenceResponder*>(m_pResponder);
    // The list and the request file have to be emptied together, because the length of the list is
    // the read position in the file.
    pSeq->m_vRequested.clear();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(m_sRoot) / "DEALQRY", ec);
    rTdScreenSession().bSpecialUser = false;
    C_TdMainScreen screen(371, tHooks());
    EXPECT_EQ(-1, screen.iTdMainKey(KEY_CTRL | 'S'));
    EXPECT_TRUE(pSeq->m_vRequested.empty());
}

}  // namespace

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// The program's query objects under the main screen: the account typed
// with NONPASSWORD queries the deal file; A_3 and A_4 switch the detail
// mode and query again, A_W opens the statistics, A_0 the default format.
TEST_F(TdMainScreen, TheDealQueryRunsUnderTheScreenWithItsModeKeys) {
    // Puts the real query objects in the place of the fakes the fixture registered. TearDown
    // withdraws them in the same way.
    vAttachTdQueryScreens();
    g_tConfig.bNonPassword = true;
    std::filesystem::create_directories(m_sRoot + "/DEALDATA");
    std::ofstream(m_sRoot + "/DEALDATA/00001234.DAT", std::ios::binary)
        << sDealImage({tOrder("A0001", "2330", "下單", "2000"), tDeal("A0001", "2330", "600.00", "1000", "600000"),
                       tDeal("A0001", "2330", "600.00", "1000", "600000")});
    C_TraceCapture trace;
    vText("1234");
    // One run from login to closing. Tab and Esc are read by the statistics window that Alt+W
    // opens, so that Esc closes the window and not the main screen.
    vKeys({KEY_ENTER, KEY_ALT | '3', KEY_ALT | '4', KEY_ALT | 'W', KEY_TAB, KEY_ESC, KEY_ALT | '0', KEY_CLOSING});
    EXPECT_EQ(101, iTradeReportScreen(371, tHooks()));
    std::vector<std::string> vQueries;
    bool bStatistics = false;
    for (const std::string& s : trace.vLines()) {
        const size_t at = s.find("[TdDeal] 00001234: ");
        // The part searched for is 19 characters long, and what follows up to the comma is the row
        // count, such as "1 rows". The two deals share the price 600.00, so they make one row by
        // price and two when listed singly.
        if (at != std::string::npos) vQueries.push_back(s.substr(at + 19, s.find(',', at) - at - 19));
        bStatistics |= s.find("[TdDeal] statistics: 1 stocks, 1 orders") != std::string::npos;
    }
    // 分價明細 first (one row), 分筆明細 after A_3 (two), A_4 back to one,
    // the query after the statistics and after A_0.
    EXPECT_EQ((std::vector<std::string>{"1 rows", "2 rows", "1 rows", "1 rows", "1 rows"}), vQueries);
    EXPECT_TRUE(bStatistics);
    T_TdScreenConfig t;
    // Read back from disk, which shows that the choice made with Alt+0 was saved and not just held
    // by the screen.
    ASSERT_TRUE(bLoadTdConfig(t));
    EXPECT_EQ(0, t.nDealFormat);
    EXPECT_EQ(KEY_ALT | '0', t.nDealModeKey);
}

}  // namespace

namespace {

// The check-digit dialog: the position cycles both ways over the four
// lines and the line reached is the setting made; other keys change nothing.
TEST(TdCheckDigitDialog, TheLineReachedIsTheSetting) {
    using N_TradeReport::T_TdScreenConfig;
    struct T_Case {
        std::vector<int> vKeys;
        int iPosition;
        int16_t nMargin, nDeposit;
    } const aCases[] = {
        {{}, 0, 0, 1},                                  // opening changes nothing
        {{KEY_UP}, 1, 0, 1},                            // margin without
        {{KEY_PGUP, KEY_PGUP}, 2, 0, 1},                // depository with
        {{KEY_UP, KEY_UP, KEY_UP}, 3, 0, 0},            // depository without
        {{KEY_UP, KEY_UP, KEY_UP, KEY_UP}, 0, 1, 0},    // round to margin with
        {{KEY_DOWN}, 3, 0, 0},                          // back over the start
        {{KEY_PGDN, KEY_PGDN, KEY_PGDN}, 1, 0, 1},
        {{'x', KEY_ENTER, KEY_LEFT}, 0, 0, 1},
    };
    for (const T_Case& c : aCases) {
        T_TdScreenConfig t{};
        t.nMarginCheckDigit = 0;
        t.nDepositCheckDigit = 1;
        int iPosition = 0;
        for (int k : c.vKeys) N_TradeReport::vTdCheckDigitKey(iPosition, k, t);
        EXPECT_EQ(c.iPosition, iPosition) << c.vKeys.size();
        EXPECT_EQ(c.nMargin, t.nMarginCheckDigit) << c.vKeys.size();
        EXPECT_EQ(c.nDeposit, t.nDepositCheckDigit) << c.vKeys.size();
    }
}

}  // namespace
