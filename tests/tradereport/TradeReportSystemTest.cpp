// The trade reports' start and stop in the cycle: ten cycles leave no
// thread, socket or file; a report of a watched account reaches the
// watcher through the receiver; the list is saved at the stop with
// "AUTO_READ_DEAL"; the screen loops' notice step reaches the watcher.
#include "tradereport/TradeReportSystem.h"

#include "frame/ScreenLoopServices.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TD_Packet_Manager.h"
#include "tradereport/TdAccountWatcher.h"
#include "tradereport/TdMainScreen.h"
#include "tradereport/TdSettingsFiles.h"

#include "support/FreeUdpPorts.h"
#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Linux lists the open descriptors of the process here. The one that reads the folder is among
// them, so each count is one too high and two counts still compare correctly.
size_t uOpenDescriptors() {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) n += e.path().empty() ? 0 : 1;
    return n;
}

// Sets up a station whose trade reports can start: a data root with one password record, both
// report switches on and a UDP port of its own. The configuration is global, so it is saved whole
// and put back.
class TradeReportSystem : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_tSaved = g_tConfig;
        m_sSavedNode = g_tLan.sNodeId;
        g_tLan.sNodeId = "0A1B2C3D";
        g_tConfig.aDealPassKey = kTestPassKey;
        // Both password switches are off, and the tests add account 1234 with the password stored
        // for it below.
        g_tConfig.bNonPassword = g_tConfig.bDealPassOpen = false;
        g_tConfig.bUsedDeal = g_tConfig.bIpxDeal = g_tConfig.bAutoReadDeal = true;
        g_tConfig.sDealSenders.clear();
        vWritePasswordStore({{1234, "pw1", {}}});
        // A free port keeps the test apart from a running program or another test; it is handed to
        // the manager before a test starts it.
        m_wPort = N_TestPorts::wFreeUdpPorts(1);
        ASSERT_NE(0, m_wPort);
        C_TD_Packet_Manager::rInstance().vSetUdpPort(m_wPort);
    }
    void TearDown() override {
        // The stop comes first because it can write the account list and the font size, which
        // needs the node id and the data root still in place.
        vStopTradeReports();
        g_tConfig = m_tSaved;
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
    }
    std::string m_sSavedNode;
    T_SystemConfig m_tSaved;
    uint16_t m_wPort = 0;
};

TEST_F(TradeReportSystem, StartsAndStopsCleanly) {
    ASSERT_TRUE(bSaveTdAccountList({"00001234"}));
    // One run first: what a process opens once (the trace's socket) stays.
    ASSERT_TRUE(bStartTradeReports());
    vStopTradeReports();
    // Counted with the system stopped, as at the end, so both numbers describe the same state.
    const size_t uBefore = uOpenDescriptors();
    for (int i = 0; i < 10; ++i) {
        // No stop between the rounds: a start that left the previous run's socket or file open
        // would raise the count by the end.
        ASSERT_TRUE(bStartTradeReports()) << "a new start stops the running system first";
        ASSERT_NE(nullptr, pTdAccountWatcher());
        EXPECT_EQ(1, pTdAccountWatcher()->iAccountCount()) << "AUTO_READ_DEAL loads ACCOUNT.SAV";
        EXPECT_TRUE(C_TD_Packet_Manager::rInstance().bRunning());
    }
    vStopTradeReports();
    EXPECT_EQ(nullptr, pTdAccountWatcher());
    EXPECT_FALSE(C_TD_Packet_Manager::rInstance().bRunning());
    EXPECT_EQ(uBefore, uOpenDescriptors()) << "ten cycles leave no socket or file open";
    vStopTradeReports();  // a second stop does nothing
}

TEST_F(TradeReportSystem, AReportOfAWatchedAccountReachesTheWatcher) {
    // Keeps the saved list out, so the account added below is the one that is watched.
    g_tConfig.bAutoReadDeal = false;
    ASSERT_TRUE(bStartTradeReports());
    C_TdAccountWatcher* p = pTdAccountWatcher();
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, p->eAddWatchedAccount("1234", "pw1"));
    C_TD_Packet_Manager& r = C_TD_Packet_Manager::rInstance();
    // The socket opens some time after the start has returned, and a datagram sent earlier would
    // be lost. The wait ends after about two seconds at the latest.
    for (int k = 0; k < 2000 && !r.bSocketOpen(); ++k) N_Platform::vSleep(1);
    ASSERT_TRUE(r.bSocketOpen());
    C_TdSender sender;
    T_StockDeal other;
    // Nobody watches account 99. Its deal is sent ahead of the watched one, so the receiver has
    // both to choose from.
    other.sAccount = "99";
    ASSERT_TRUE(sender.bSend(m_wPort, vDatagram(vStockDeal(other))));
    ASSERT_TRUE(sender.bSend(m_wPort, vDatagram(vStockDeal(T_StockDeal{}))));
    int n = 0;
    // The deal arrives through the receiver at a time of its own, so the test asks again after
    // each millisecond, for about five seconds at most.
    for (int k = 0; k < 5000 && n == 0; ++k) {
        N_Platform::vSleep(1);
        n = p->iCheckChannelReports();
    }
    EXPECT_EQ(1, n) << "the receiver passes on only the watched account's deal";
    EXPECT_EQ(1u, p->uPendingNotices());
}

TEST_F(TradeReportSystem, TheListIsSavedAtTheStop) {
    // Starts from a saved empty list, so the account found later can only come from the stop.
    ASSERT_TRUE(bSaveTdAccountList({}));
    ASSERT_TRUE(bStartTradeReports());
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, pTdAccountWatcher()->eAddWatchedAccount("1234", "pw1"));
    vStopTradeReports();
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadTdAccountListWhole(v));
    // The account was added as 1234 and is stored filled up to eight digits.
    EXPECT_EQ((std::vector<std::string>{"00001234"}), v);

    g_tConfig.bAutoReadDeal = false;
    ASSERT_TRUE(bStartTradeReports());
    // The watcher is empty while the file still lists an account. A stop that saved regardless
    // would wipe the file, and the count of 1 below would be 0.
    ASSERT_EQ(0, pTdAccountWatcher()->iAccountCount());
    vStopTradeReports();
    ASSERT_TRUE(bLoadTdAccountListWhole(v));
    EXPECT_EQ(1u, v.size()) << "without AUTO_READ_DEAL the stop writes nothing";
}

// TDUSER.FNT is read at the start and written at the stop; a missing or
// short file keeps the size in force and a cycle without one writes none.
TEST_F(TradeReportSystem, TheFontSizeFileIsReadAtTheStartAndWrittenAtTheStop) {
    const std::string sFile = m_sRoot + "/0A1B2C3D/TDUSER.FNT";
    // The screen session outlives a start and a stop, so the size is set to 0, meaning none, here
    // and again at the end.
    rTdScreenSession().nFontSize = 0;
    ASSERT_TRUE(bStartTradeReports());
    EXPECT_EQ(0, rTdScreenSession().nFontSize);
    vStopTradeReports();
    EXPECT_FALSE(std::filesystem::exists(sFile)) << "no size, no file";

    ASSERT_TRUE(bSaveTdFontSize(20));
    ASSERT_TRUE(bStartTradeReports());
    EXPECT_EQ(20, rTdScreenSession().nFontSize);
    rTdScreenSession().nFontSize = 32;  // U on a trade-report screen
    vStopTradeReports();
    // Read from the file and not from the session, which shows that the stop wrote the new size
    // over the 20.
    EXPECT_EQ(32, iReadTdFontSize());

    // Cuts the two-byte file to one byte, the short form that gives no size.
    std::filesystem::resize_file(sFile, 1);
    ASSERT_TRUE(bStartTradeReports());
    EXPECT_EQ(32, rTdScreenSession().nFontSize) << "a short file keeps the size";
    vStopTradeReports();
    rTdScreenSession().nFontSize = 0;
}

TEST_F(TradeReportSystem, TheNoticeStepReachesTheRunningWatcher) {
    vInstallTradeReportNotices();
    EXPECT_TRUE(N_Frame::bTradeReportNoticesAttached());
    // The hook stays attached while no watcher exists, so this call must simply return.
    N_Frame::rTradeReportNotices().vTradeReportNoticeRoutine();  // stopped: nothing to reach
    g_tConfig.bIpxDeal = false;  // the file check, without the receiver
    ASSERT_TRUE(bStartTradeReports());
    ASSERT_EQ(C_TdAccountWatcher::kAccountAdded, pTdAccountWatcher()->eAddWatchedAccount("1234", "pw1"));
    // The file's name is the account filled up to eight digits, so the step would have a file to
    // look at if it were not postponed.
    vPutBackOfficeFile("DEALDATA/00001234.DAT", "x");
    N_Frame::rTradeReportNotices().vPostponeNoticeCheck();
    N_Frame::rTradeReportNotices().vTradeReportNoticeRoutine();
    EXPECT_EQ(0u, pTdAccountWatcher()->uPendingNotices()) << "postponed: the file is not looked at";
    // The hook belongs to the whole process and would otherwise stay attached for the tests that
    // follow.
    N_Frame::vSetTradeReportNotices(nullptr);
}

}  // namespace
