// The active-report accounts: adding with the password, the duplicate and
// the refusals, removing, ACCOUNT.SAV's reload keeping the list when the
// file is damaged, and the notices of screen 0 from the channel and from
// the DEALDATA files on a stepped clock.
#include "tradereport/TdAccountWatcher.h"

#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Fixture shared by the watcher tests. The watcher reads the global configuration, the node id and
// files under the temporary root, so all of these are set before a test builds one and put back
// afterwards. Time and notices pass through hooks, which lets a test step the clock by hand and
// read what would have been shown.
class TdAccountWatcher : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The whole configuration is copied because tests switch flags such as bIpxDeal and
        // bAutoReadDeal as they go. TearDown copies it back, so no flag reaches the next test.
        m_tSaved = g_tConfig;
        m_sSavedNode = g_tLan.sNodeId;
        // The node id names the folder of ACCOUNT.SAV, which is why the tests open that file under
        // 0A1B2C3D.
        g_tLan.sNodeId = "0A1B2C3D";
        g_tConfig.aDealPassKey = kTestPassKey;
        // With bAutoReadDeal off a new watcher starts with an empty list. Tests of loading at
        // construction turn it on before they build one.
        g_tConfig.bNonPassword = g_tConfig.bDealPassOpen = g_tConfig.bAutoReadDeal = false;
        g_tConfig.bIpxDeal = true;
        // Three accounts have a password record. Account 777 is left out on purpose, since a test
        // needs an account without one.
        vWritePasswordStore({{1234, "pw1", {}}, {5678, "pw2", {}}, {42, "x", {}}});
        m_oSender.iOpenBroadcaster(kTdReportChannel);
    }
    void TearDown() override {
        m_oSender.vClose();
        g_tConfig = m_tSaved;
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
    }
    // The hooks capture the fixture, so a watcher built from them must not outlive the test body.
    T_TdWatcherHooks tHooks() {
        T_TdWatcherHooks t;
        t.fnHandToReceiver = [this](const std::map<std::string, uint16_t>& m) {
            // An entry is added before the accounts are copied, so handing over an empty set still
            // counts as one hand-over.
            m_vHanded.emplace_back();
            // The map yields its accounts in ascending order, so expected sets are written sorted
            // and not in the order of adding.
            for (const auto& [s, n] : m) m_vHanded.back().push_back(s);
        };
        t.fnNow = [this] { return m_dwNow; };
        t.fnShowNotice = [this](const std::string& s, int iMs) { m_vShown.emplace_back(s, iMs); };
        return t;
    }
    void vSendStockDeal(const std::string& sAccount, const std::string& sName = "台積電") {
        T_StockDeal d;
        d.sAccount = sAccount;
        d.sName = sName;
        const std::vector<uint8_t> v = vStockDeal(d);
        // The deal is wrapped into a record of kTdRecordSize bytes and sent whole, on the channel
        // the watcher reads its reports from.
        const T_TdReportRecord r = tMakeTdRecord(v.data(), int(v.size()));
        m_oSender.iSend(r.abyData, kTdRecordSize);
    }
    // The content is only filler, as the tests depend on the size alone. A second call with a
    // larger n plays a report file that grew.
    void vWriteDealData(const std::string& sAccount, size_t n) {
        vPutBackOfficeFile("DEALDATA/" + sAccount + ".DAT", std::string(n, 'x'));
    }
    std::string m_sSavedNode;
    T_SystemConfig m_tSaved;
    N_System::N_Channel::C_Channel m_oSender;
    std::vector<std::vector<std::string>> m_vHanded;
    std::vector<std::pair<std::string, int>> m_vShown;
    uint32_t m_dwNow = 1000;
};

TEST_F(TdAccountWatcher, AddingRemovingAndTheirRefusals) {
    C_TdAccountWatcher w(tHooks());
    ASSERT_TRUE(w.bPasswordStoreOpen());
    // A listed account is answered before its password is looked at: 1234 with "wrong" gives
    // kAccountListed, not a refusal. The short and the padded spelling are the same account, so
    // 00001234 counts as listed once 1234 is in. Account 5678 with pw1 is refused because that
    // password belongs to 1234, and nine digits are one more than an account holds.
    struct T_Case {
        const char* pszAccount;
        const char* pszPassword;
        C_TdAccountWatcher::E_AddResult eExpected;
        int iCountAfter;
    } const cases[] = {
        {"1234", "pw1", C_TdAccountWatcher::kAccountAdded, 1},
        {"00001234", "pw1", C_TdAccountWatcher::kAccountListed, 1},
        {"1234", "wrong", C_TdAccountWatcher::kAccountListed, 1},
        {"5678", "pw1", C_TdAccountWatcher::kAccountRefused, 1},
        {"777", "pw1", C_TdAccountWatcher::kAccountRefused, 1},  // no record: refused
        {"ab12", "pw1", C_TdAccountWatcher::kAccountInvalid, 1},
        {"123456789", "pw1", C_TdAccountWatcher::kAccountInvalid, 1},
        {"5678", "pw2", C_TdAccountWatcher::kAccountAdded, 2},
    };
    for (const T_Case& c : cases) {
        EXPECT_EQ(c.eExpected, w.eAddWatchedAccount(c.pszAccount, c.pszPassword)) << c.pszAccount << "/" << c.pszPassword;
        EXPECT_EQ(c.iCountAfter, w.iAccountCount()) << c.pszAccount;
    }
    EXPECT_EQ("00001234", w.sWatchedAccountAt(0));
    EXPECT_EQ("00005678", w.sWatchedAccountAt(1));
    ASSERT_EQ(2u, m_vHanded.size()) << "only an added account changes the receiver's set";
    EXPECT_EQ((std::vector<std::string>{"00001234", "00005678"}), m_vHanded.back());

    // Deleting index 0 moves 00005678 down into its place. Index 1 is then past the end, so the
    // next call returns false and the count stays at 1.
    EXPECT_TRUE(w.bDeleteWatchedAccountAt(0));
    EXPECT_FALSE(w.bDeleteWatchedAccountAt(1));
    EXPECT_EQ(1, w.iAccountCount());
    EXPECT_TRUE(w.bIsNewAccount("00001234"));
    EXPECT_FALSE(w.bInSet("00001234"));
    EXPECT_EQ((std::vector<std::string>{"00005678"}), m_vHanded.back());

    // The flag is read at the time of the removal: the account still leaves the list, but no set
    // is handed over.
    g_tConfig.bIpxDeal = false;
    const size_t uHanded = m_vHanded.size();
    w.vRemoveWatchedAccount("00005678");
    EXPECT_EQ(0, w.iAccountCount());
    EXPECT_EQ(uHanded, m_vHanded.size()) << "without IPX_DEAL the receiver takes no set";
}

TEST_F(TdAccountWatcher, TheKeysAnAccountFieldTakes) {
    // '@' and '[' are the characters just before 'A' and just after 'Z', so a range test that is
    // off by one at either end fails here.
    struct T_Case {
        int iKey;
        bool bTaken;
    } const cases[] = {{'0', true}, {'9', true}, {'A', true}, {'Z', true}, {'a', false},
                       {'z', false}, {'-', false}, {' ', false}, {'@', false}, {'[', false}};
    for (const T_Case& c : cases) EXPECT_EQ(c.bTaken, bIsTdAccountKey(c.iKey)) << char(c.iKey);
}

TEST_F(TdAccountWatcher, ReloadTakesAWholeFileAndKeepsTheListOtherwise) {
    // The file must exist before the load, because its 300 bytes are the starting size later
    // growth is measured against.
    vWriteDealData("00005678", 300);
    // The list mixes a short spelling and a repeated account. What comes back is padded to eight
    // digits and free of repeats.
    ASSERT_TRUE(bSaveTdAccountList({"00001234", "5678", "00001234"}));
    C_TdAccountWatcher w(tHooks());
    ASSERT_TRUE(w.bLoadAccounts());
    ASSERT_EQ(2, w.iAccountCount()) << "an account listed twice is taken once";
    EXPECT_EQ("00005678", w.sWatchedAccountAt(1));
    ASSERT_FALSE(m_vHanded.empty());
    EXPECT_EQ((std::vector<std::string>{"00001234", "00005678"}), m_vHanded.back());

    const std::string sFile = N_Platform::sNativePath("0A1B2C3D\\ACCOUNT.SAV");
    // The file is a two-byte count, low byte first, followed by entries of eight bytes. A count of
    // 3 needs 2 + 24 = 26 bytes but only 18 are there. Lengths are passed explicitly because the
    // bytes contain NULs, and the literals are split so that a hex escape doesn't swallow the
    // digits after it.
    const struct {
        const char* pszName;
        std::string sBytes;
    } damaged[] = {
        {"one byte", std::string("\x01", 1)},
        {"count beyond the entries", std::string("\x03\x00" "00000001" "00000002", 18)},
        {"an entry that is no account", std::string("\x01\x00" "ab-1\0\0\0\0", 10)},
    };
    for (const auto& d : damaged) {
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the load reads them.
        std::ofstream(sFile, std::ios::binary | std::ios::trunc) << d.sBytes;
        const size_t uHanded = m_vHanded.size();
        EXPECT_FALSE(w.bLoadAccounts()) << d.pszName;
        EXPECT_EQ(2, w.iAccountCount()) << d.pszName;
        EXPECT_TRUE(w.bInSet("00001234") && w.bInSet("00005678")) << d.pszName;
        EXPECT_EQ(uHanded, m_vHanded.size()) << d.pszName << ": the receiver keeps its set";
    }
    std::filesystem::remove(sFile);
    EXPECT_FALSE(w.bLoadAccounts()) << "missing";
    EXPECT_EQ(2, w.iAccountCount());

    // The reloaded 5678 starts at its file's size: no notice for it until it grows.
    g_tConfig.bIpxDeal = false;
    // A full interval makes the check due. It finds 00005678 still at 300 bytes, shows nothing and
    // starts a new interval from this moment.
    m_dwNow += kTdNoticeIntervalMs;
    w.vNoticeRoutine(0);
    EXPECT_TRUE(m_vShown.empty());
    // The file grows from 300 to 420 bytes while the clock stands still, so the growth is seen
    // only after one more interval.
    vWriteDealData("00005678", 420);
    w.vNoticeRoutine(0);
    EXPECT_TRUE(m_vShown.empty()) << "the quiet check restarted the timer";
    m_dwNow += kTdNoticeIntervalMs;
    w.vNoticeRoutine(0);
    ASSERT_EQ(1u, m_vShown.size());
    EXPECT_EQ("帳號:00005678\n", m_vShown[0].first);
}

TEST_F(TdAccountWatcher, ChannelNoticesOnTheFirstScreen) {
    C_TdAccountWatcher w(tHooks());
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, w.eAddWatchedAccount("1234", "pw1"));
    // Sets the next check one full interval after the present clock, which makes the first call
    // below too early.
    w.vPostponeNoticeCheck();
    vSendStockDeal("1234");
    vSendStockDeal("99");  // not listed
    w.vNoticeRoutine(0);
    EXPECT_TRUE(m_vShown.empty()) << "not due before 9900 ms";
    m_dwNow += kTdNoticeIntervalMs;
    // The call for screen 1 must also leave the waiting report alone, since the call for screen 0
    // right after it still finds it.
    w.vNoticeRoutine(1);
    EXPECT_TRUE(m_vShown.empty()) << "another screen never shows a notice";
    w.vNoticeRoutine(0);
    ASSERT_EQ(1u, m_vShown.size());
    EXPECT_EQ("帳號:00001234\n", m_vShown[0].first);
    EXPECT_EQ(1000, m_vShown[0].second);
    // The found check is repeated at once: nothing new restarts the timer.
    w.vNoticeRoutine(0);
    EXPECT_EQ(1u, m_vShown.size());
    vSendStockDeal("1234");
    // One millisecond short of the deadline nothing is shown. The next step lands exactly on it,
    // and the deadline itself counts as due.
    m_dwNow += kTdNoticeIntervalMs - 1;
    w.vNoticeRoutine(0);
    EXPECT_EQ(1u, m_vShown.size());
    m_dwNow += 1;
    w.vNoticeRoutine(0);
    EXPECT_EQ(2u, m_vShown.size());

    // Eleven reports: the newest ten, then none pending.
    m_dwNow += kTdNoticeIntervalMs;
    for (int i = 0; i < 11; ++i) {
        // 00005678 joins the list just before the last report, so the newest of the eleven can be
        // told from the ten before it.
        if (i == 10) ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, w.eAddWatchedAccount("5678", "pw2"));
        vSendStockDeal(i == 10 ? "5678" : "1234");
    }
    w.vNoticeRoutine(0);
    ASSERT_EQ(3u, m_vShown.size());
    // Newest first: one line for 00005678, then nine for 00001234. The oldest of the eleven is
    // dropped and does not wait for a later notice.
    std::string sTen = "帳號:00005678\n";
    for (int i = 0; i < 9; ++i) sTen += "帳號:00001234\n";
    EXPECT_EQ(sTen, m_vShown[2].first);
    EXPECT_EQ(0u, w.uPendingNotices());
}

TEST_F(TdAccountWatcher, AnEmptyListDrainsTheChannel) {
    C_TdAccountWatcher w(tHooks());
    m_dwNow += kTdNoticeIntervalMs;
    // All fifty reports name the account that is added afterwards. Had they stayed in the channel,
    // the check after the adding would count them.
    for (int i = 0; i < 50; ++i) vSendStockDeal("1234");
    w.vNoticeRoutine(0);
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, w.eAddWatchedAccount("1234", "pw1"));
    EXPECT_EQ(0, w.iCheckChannelReports()) << "the reports that came while no account was listed were dropped";
    EXPECT_TRUE(m_vShown.empty());
}

TEST_F(TdAccountWatcher, TheTimerIsWrapSafe) {
    // The wrap is accepted only for a limited distance. 0x00000005 lies 0x10000000 past the
    // deadline 0xF0000005 and is due, while 0x10000000 lies 0x1FFFFFFB past it and is not. A plain
    // signed difference would call both due, so it can't replace bTdTimerDue.
    struct T_Case {
        uint32_t dwNow, dwDeadline;
        bool bDue;
    } const cases[] = {
        {100, 100, true},         {99, 100, false},        {0xF0000010u, 0xF0000000u, true},
        {0x00000005u, 0xF0000005u, true},  // wrapped past a deadline near the top
        {0x10000000u, 0xF0000005u, false}, {0xEFFFFFF0u, 0xEFFFFFFFu, false},
    };
    for (const T_Case& c : cases) EXPECT_EQ(c.bDue, bTdTimerDue(c.dwNow, c.dwDeadline)) << std::hex << c.dwNow;

    g_tConfig.bIpxDeal = false;
    // The clock starts 4096 ms before the 32-bit wrap. With an interval of 9900 ms the deadline
    // becomes 5804, a smaller number than the present time.
    m_dwNow = 0xFFFFF000u;
    C_TdAccountWatcher w(tHooks());
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, w.eAddWatchedAccount("1234", "pw1"));
    vWriteDealData("00001234", 10);
    w.vPostponeNoticeCheck();  // next check past the wrap
    m_dwNow += kTdNoticeIntervalMs;
    w.vNoticeRoutine(0);
    EXPECT_EQ(1u, m_vShown.size()) << "an existing file of a new account is noticed once due";
}

// A damaged ACCOUNT.SAV at start: the accounts of it that read whole are
// watched and saved again, its bytes are kept as ACCOUNT.SAV.bad, and the
// list says so once; the next start watches the same accounts.
TEST_F(TdAccountWatcher, ADamagedFileAtStartKeepsTheAccountsThatRead) {
    const std::string sFile = N_Platform::sNativePath("0A1B2C3D\\ACCOUNT.SAV");
    // The last case cuts 3 of 18 bytes, which leaves the second entry five of its eight, so the
    // first account alone survives. In the case of a whole extra record the count still says 1,
    // and 00009999 is not taken.
    const struct {
        const char* pszWhat;
        std::vector<std::string> vSaved;  // what the writer wrote before the damage
        std::string sDamage;              // appended, or (sCut) cut off
        size_t uCut;
        std::vector<std::string> vWatched;
    } aCases[] = {
        {"seven bytes appended", {"00001234"}, "\x01\x02junk", 0, {"00001234"}},
        {"part of a record appended", {"00001234", "00005678"}, "0000", 0, {"00001234", "00005678"}},
        {"a whole record past the count", {"00001234"}, "00009999", 0, {"00001234"}},
        {"the last record cut", {"00001234", "00005678"}, "", 3, {"00001234"}},
    };
    // Reads in binary so that the comparison is exact to the byte. A missing file gives an empty
    // string.
    auto sReadRootFile = [](const std::string& sRelative) {
        std::ifstream f(N_Platform::sNativePath(sRelative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    g_tConfig.bAutoReadDeal = true;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Clears the copy left by the previous case, so the one compared below was made by this
        // case's start.
        std::filesystem::remove(sFile + ".bad");
        ASSERT_TRUE(bSaveTdAccountList(c.vSaved));
        std::string sDamaged = sReadRootFile("0A1B2C3D/ACCOUNT.SAV");
        sDamaged = sDamaged.substr(0, sDamaged.size() - c.uCut) + c.sDamage;
        vPutBackOfficeFile("0A1B2C3D/ACCOUNT.SAV", sDamaged);
        {
            // The block ends this watcher's life before the next one is built, as between two runs
            // of the program.
            C_TdAccountWatcher w(tHooks());
            ASSERT_EQ(int(c.vWatched.size()), w.iAccountCount());
            for (size_t i = 0; i < c.vWatched.size(); ++i) EXPECT_EQ(c.vWatched[i], w.sWatchedAccountAt(int(i)));
            EXPECT_EQ(sReadRootFile("0A1B2C3D/ACCOUNT.SAV.bad"), sDamaged);
            EXPECT_EQ(w.sTakeDamagedMessage(), "ACCOUNT.SAV 讀取不完整, 原檔存成 ACCOUNT.SAV.bad");
            EXPECT_EQ(w.sTakeDamagedMessage(), "") << "said once";
            // The file on disk is still the damaged one, because nothing is saved until the end of
            // the block. The reload fails and the accounts already taken stay.
            EXPECT_FALSE(w.bLoadAccounts()) << "a reload of it";
            EXPECT_EQ(w.sTakeDamagedMessage(), "") << "said once, reloaded too";
            EXPECT_EQ(int(c.vWatched.size()), w.iAccountCount());
            ASSERT_TRUE(w.bSaveWatchedAccounts());
        }
        const std::vector<uint8_t> vWhole = vTdAccountListBytes(c.vWatched);
        EXPECT_EQ(sReadRootFile("0A1B2C3D/ACCOUNT.SAV"), std::string(vWhole.begin(), vWhole.end()));
        C_TdAccountWatcher next(tHooks());
        ASSERT_EQ(int(c.vWatched.size()), next.iAccountCount());
        for (const std::string& s : c.vWatched) EXPECT_TRUE(next.bInSet(s)) << s;
        EXPECT_EQ(next.sTakeDamagedMessage(), "");
    }
}

TEST_F(TdAccountWatcher, AutoReadLoadsAtConstruction) {
    ASSERT_TRUE(bSaveTdAccountList({"00000042"}));
    g_tConfig.bAutoReadDeal = true;
    // bLoadAccounts is never called here: the constructor loads the list by itself when
    // bAutoReadDeal is on.
    C_TdAccountWatcher w(tHooks());
    EXPECT_EQ(1, w.iAccountCount());
    EXPECT_TRUE(w.bInSet("00000042"));
}

}  // namespace
