// The daily download run over a fake of the session, the keys and the
// screen: the acknowledgement, the kinds' requests, the closing transfer,
// the return to real time by account kind, the refusals and the step that
// starts the conversion.
#include "download/DailyDownload.h"
#include "download/TeleDialog.h"
#include "download/TeleHistory.h"

#include "support/TeleTestSupport.h"

#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

using namespace N_TeleHistory;

namespace {

// The block is 21 bytes: 15 characters and 6 NULs. The NULs are appended as a counted string
// because a std::string made from a plain literal would stop at the first NUL.
const std::string kAck = std::string("#TS_ACKNOWLEDGE") + std::string(6, '\0');

// One spec serves every fake, so log entries tell the kinds apart by m_sName rather than by
// anything in the spec.
constexpr T_TeleKindSpec kFakeSpec{"FAKE", 999, T_TeleKindSpec::NO_SECOND, 0, "", "", false, "", ""};

// A kind that answers its download from a flag and logs the call.
class C_FakeDownloadKind : public C_HisData {
public:
    // Takes the environment's log by reference, so a download entry lands in true order among the
    // session and screen entries. The vector has to outlive the fake's calls.
    C_FakeDownloadKind(std::vector<std::string>& vLog, std::string sName, bool bAnswer)
        : C_HisData(kFakeSpec), m_vLog(vLog), m_sName(std::move(sName)), m_bAnswer(bAnswer) {}
    bool bDownloadDays(int32_t lFirst, int32_t lLast) override {
        // Logged before the throw, so a kind that breaks still leaves its entry, for example
        // "download:DM:19726-19727".
        m_vLog.push_back("download:" + m_sName + ":" + std::to_string(lFirst) + "-" + std::to_string(lLast));
        if (m_bThrow) throw std::runtime_error("broken");
        return m_bAnswer;
    }
    std::vector<std::string>& m_vLog;
    std::string m_sName;
    bool m_bAnswer;
    bool m_bThrow = false;
};

// The session, keys and screen of a run, as one ordered log.
class C_FakeRunEnv : public I_TeleRunEnv, public I_TeleScreen {
public:
    bool bSessionUp() override { return m_bUp; }
    void vStopKernels() override { vLog.push_back("kernels-stop"); }
    void vStartKernels() override { vLog.push_back("kernels-start"); }
    void vCloseConnection() override {
        vLog.push_back("close");
        // The only place that takes the fake session down; bOpenTransport brings it up again.
        m_bUp = false;
    }
    int iGetState() override { return m_iState; }
    void vSetState(int iState) override {
        // The request is logged even when m_bStateStuck keeps the old state, so a test can see
        // state 6 asked for while iGetState still returns 1.
        vLog.push_back("state:" + std::to_string(iState));
        if (!m_bStateStuck) m_iState = iState;
    }
    void vSetConnectMode(const std::string& sMode) override { vLog.push_back("mode:" + sMode); }
    std::string sServerAddress() override { return m_sAddress; }
    bool bAddressValid(const std::string&) override { return m_bAddressValid; }
    bool bOpenTransport(const std::string&) override {
        m_bUp = true;
        return true;
    }
    bool bLogin() override {
        // Counts attempts, refused ones included.
        ++m_iLogins;
        return m_bLoginOk;
    }
    void vShowDisconnectReason() override { vLog.push_back("disconnect-reason"); }
    bool bExitRequested() override { return m_bExit; }
    void vSendNamedCommand(const std::string& sName) override {
        vLog.push_back("cmd:" + sName);
        if (sName == "AP_TELE_TRANS") {
            ++m_iAckAsks;
            // Each ask queues a fresh copy of the whole answer list, so a caller that asks again
            // after a refused block gets the same blocks again. An empty list models a server that
            // stays silent.
            for (const std::string& s : vAnswers) qEvents.push_back(s);
        }
        // Lets the completion mark appear as a direct result of the re-login. Setting
        // m_bSendComplete beforehand would not test the same thing, as vClearSendComplete could
        // wipe it.
        if (sName == "RE_LOGIN" && m_bSendOkOnReLogin) m_bSendComplete = true;
    }
    bool bRealUser() override { return m_bRealUser; }
    bool bSendComplete() override { return m_bSendComplete; }
    void vClearSendComplete() override {
        vLog.push_back("clear-send-ok");
        m_bSendComplete = false;
    }
    void vOpenEvents() override {}
    bool bNextEvent(std::string& s) override {
        if (qEvents.empty()) return false;
        s = qEvents.front();
        qEvents.pop_front();
        return true;
    }
    void vCloseEvents() override {}
    int iPollKey() override {
        // An empty queue reads as 0, no key. A test scripts one entry per poll: {0, 0, KEY_ESC} is
        // two idle polls and then Esc.
        if (qKeys.empty()) return 0;
        const int k = qKeys.front();
        qKeys.pop_front();
        return k;
    }
    // Returns at once, so the wait loops under test take no real time here.
    void vSleep(uint32_t) override {}
    bool bBackFillUserTicks() override {
        vLog.push_back("backfill");
        return true;
    }
    // Reads and clears in one step, so one mark yields a single true.
    bool bTakeEmergencyMark() override { return std::exchange(m_bEmergency, false); }
    void vShowEmergencyNotice() override { vLog.push_back("emergency-notice"); }
    void vApplyFileCommands() override { vLog.push_back("file-commands"); }
    void vClearKernelMarkets(const char* psz) override { vLog.push_back(std::string("markets-clear:") + psz); }
    void vShowReport(const std::vector<std::string>& v) override {
        for (const std::string& s : v) vLog.push_back("report:" + s);
    }
    void vHideReport() override { vLog.push_back("report-hidden"); }
    void vInfoBox(const std::string& s, int iSeconds) override {
        vLog.push_back("info:" + s + ":" + std::to_string(iSeconds));
    }
    bool bDownloadNewVersion() override {
        vLog.push_back("new-version");
        return true;
    }
    bool bConversionRunning() override { return m_bConverting; }
    bool bStartConversionThread() override {
        vLog.push_back("conversion-start");
        // From here bConversionRunning answers true, which is how a second start request finds a
        // conversion already under way.
        m_bConverting = true;
        return true;
    }
    bool bAutoLogin() override { return m_bAuto; }
    bool bLanClient() override { return m_bLanClient; }
    void vCheckNameTables() override { vLog.push_back("name-tables"); }
    // I_TeleScreen
    void vErrorBox(int iType, const std::string& s) override { vLog.push_back("box" + std::to_string(iType) + ":" + s); }
    void vStatusBox(const std::string& s) override { vLog.push_back("status:" + s); }
    void vClearStatusBox() override {}
    int iWaitKey() override {
        vLog.push_back("wait-key");
        // Answers at once with Esc, so an error box that waits for a key cannot hang the test.
        return KEY_ESC;
    }

    bool bHas(const std::string& s) const { return std::find(vLog.begin(), vLog.end(), s) != vLog.end(); }
    int iCount(const std::string& s) const { return static_cast<int>(std::count(vLog.begin(), vLog.end(), s)); }
    // The log from the first entry equal to sFrom on, entries starting with
    // one of the prefixes only.
    std::vector<std::string> vFrom(const std::string& sFrom, const std::vector<std::string>& vPrefixes) const {
        std::vector<std::string> v;
        // If sFrom was not logged, the result is empty, and a comparison with a non-empty expected
        // list then fails.
        auto it = std::find(vLog.begin(), vLog.end(), sFrom);
        for (; it != vLog.end(); ++it)
            for (const std::string& p : vPrefixes)
                if (it->rfind(p, 0) == 0) {
                    v.push_back(*it);
                    // An entry that matches several prefixes is still taken once.
                    break;
                }
        return v;
    }

    std::vector<std::string> vLog;
    std::vector<std::string> vAnswers{kAck};
    std::deque<std::string> qEvents;
    std::deque<int> qKeys;
    bool m_bUp = false;
    int m_iState = 0;
    // While set, vSetState logs the request but leaves m_iState alone.
    bool m_bStateStuck = false;
    std::string m_sAddress = "127.0.0.1";
    bool m_bAddressValid = true;
    bool m_bLoginOk = true;
    bool m_bExit = false;
    bool m_bRealUser = true;
    bool m_bSendComplete = false;
    bool m_bSendOkOnReLogin = false;
    bool m_bEmergency = false;
    bool m_bConverting = false;
    bool m_bAuto = false, m_bLanClient = false;
    int m_iLogins = 0;
    int m_iAckAsks = 0;
};

class DailyDownload : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // The screen is installed globally rather than passed to the run, so every test has to
        // start by pointing it at its own environment.
        vSetTeleScreen(&m_tEnv);
        m_tClock.m_dwStep = 50;
        // The last result outlives a single run, so it is reset to keep one test from seeing
        // another's outcome.
        vResetLastDownloadResult();
        // Starts with no kind chosen; a test then turns on just the rows it needs.
        for (int i = 0; i < m_tTable.iCount(); ++i) m_tTable.rRow(i).bChosen = false;
    }
    // Rows 0..n-1 chosen with fakes answering from the list.
    void vChooseFakes(const std::vector<bool>& vAnswers) {
        for (size_t i = 0; i < vAnswers.size(); ++i) {
            T_TeleKindItem& r = m_tTable.rRow(static_cast<int>(i));
            // Replaces the row's real kind but keeps its key, which becomes the fake's name in the
            // log.
            r.pHisData = std::make_unique<C_FakeDownloadKind>(m_tEnv.vLog, r.sKey, vAnswers[i]);
            r.bChosen = true;
            r.lStartDay = 19726;
            r.lEndDay = 19727;
        }
    }
    // Declared before m_tTable and so destroyed after it: the fakes owned by the table's rows hold
    // a reference to this object's vLog.
    C_FakeRunEnv m_tEnv;
    C_AllHisData m_tTable;
    C_TraceCapture m_tTrace;
};

TEST_F(DailyDownload, NoKindChosenStillConnectsClosesTheTransferAndReLogs) {
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 1);
    EXPECT_EQ(m_tEnv.m_iAckAsks, 1);
    // With no kind chosen, the one transfer recorded is the closing one, with its three zeros.
    ASSERT_EQ(m_tTransfer.vCalls.size(), 1u);
    EXPECT_EQ(m_tTransfer.vCalls[0], std::make_tuple(0, 0, 0));
    // Real-time account, USER_TICK off: nothing waited, NEW_TELE then the
    // re-login after the queued file commands.
    EXPECT_EQ(m_tEnv.vFrom("file-commands", {"cmd:", "state:", "mode:", "file-commands"}),
              (std::vector<std::string>{"file-commands", "cmd:NEW_TELE", "mode:RealTime", "state:4", "cmd:RE_LOGIN",
                                        "state:6"}));
    // In the back-fill case of the account-kind test this entry comes first, so its absence shows
    // that the real-time account skipped that path.
    EXPECT_FALSE(m_tEnv.bHas("clear-send-ok"));
    EXPECT_TRUE(m_tEnv.bHas("markets-clear:刪除無效CurStatus"));
}

TEST_F(DailyDownload, OnlyTheExactAcknowledgementIsAccepted) {
    struct Case {
        std::string sBlock;
        bool bAccepted;
    };
    // Each rejected block differs from kAck in one respect. The first keeps the 21 bytes but has
    // an X in place of a NUL, the next two are 20 and 22 bytes long, and the last has another lead
    // character. A test of the prefix alone or the length alone would let some of them through.
    const Case cases[] = {
        {kAck, true},
        {std::string("#TS_ACKNOWLEDGEX") + std::string(5, '\0'), false},
        {std::string("#TS_ACKNOWLEDGE") + std::string(5, '\0'), false},
        {std::string("#TS_ACKNOWLEDGE") + std::string(7, '\0'), false},
        {std::string("$TS_ACKNOWLEDGE") + std::string(6, '\0'), false},
    };
    for (const Case& c : cases) {
        C_FakeRunEnv env;
        // An unrelated block of the same 21 bytes comes first, so the wait must read past other
        // events to reach the one that counts.
        env.vAnswers = {std::string("#REAL_TIME") + std::string(11, '\0'), c.sBlock};
        EXPECT_EQ(bWaitTeleTransAck(env), c.bAccepted) << c.sBlock.size();
        // A good block ends the wait on the first ask. A bad one is not a final refusal: the
        // request is repeated until kTeleAckTries is used up.
        EXPECT_EQ(env.m_iAckAsks, c.bAccepted ? 1 : kTeleAckTries);
    }
}

TEST_F(DailyDownload, EscEndsTheAcknowledgementWait) {
    // Without answers only a key can end the wait early. The Esc is the third poll, and the count
    // of 1 shows that it stops the retries as well as the current wait.
    m_tEnv.vAnswers.clear();
    m_tEnv.qKeys = {0, 0, KEY_ESC};
    EXPECT_FALSE(bWaitTeleTransAck(m_tEnv));
    EXPECT_EQ(m_tEnv.m_iAckAsks, 1);
    // The closing key ends the wait just as Esc does.
    m_tEnv.qKeys = {KEY_CLOSING};
    EXPECT_FALSE(bWaitTeleTransAck(m_tEnv));
}

TEST_F(DailyDownload, AFailedKindStopsTheLaterKindsAndIsReported) {
    vChooseFakes({true, false, true});
    // This row is not reached after the second one fails, so its flag is not rewritten. Preset to
    // false, it is listed as unfinished too, which makes two lines below.
    m_tTable.rRow(2).bResult = false;  // the third keeps its previous result
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 1);
    EXPECT_TRUE(m_tEnv.bHas("download:DM:19726-19727"));
    EXPECT_TRUE(m_tEnv.bHas("download:OI:19726-19727"));
    EXPECT_FALSE(m_tEnv.bHas("download:PQ:19726-19727"));
    EXPECT_TRUE(m_tTable.rRow(0).bResult);
    EXPECT_FALSE(m_tTable.rRow(1).bResult);
    EXPECT_FALSE(m_tTable.rRow(2).bResult);
    const std::vector<std::string> v = vUnfinishedKindLines(m_tTable);
    ASSERT_EQ(v.size(), 2u);
    // " %-12s 資料傳輸未完成!!" cut at 30 bytes.
    EXPECT_EQ(v[0], std::string(" 融資融券     資料傳輸未完成!!").substr(0, 30));
    // At two bytes a character the line fills the limit exactly: 1 blank, 8 bytes of name, 4 of
    // padding, 1 blank, 14 bytes of text and 2 exclamation marks make 30.
    EXPECT_LE(v[0].size(), 30u);
    EXPECT_TRUE(m_tEnv.bHas("report:" + v[0]));
    EXPECT_TRUE(m_tEnv.bHas("report-hidden"));
    // The closing transfer is still made after a kind has failed.
    EXPECT_EQ(m_tTransfer.vCalls.back(), std::make_tuple(0, 0, 0));
}

TEST_F(DailyDownload, TheReturnToRealTimeByAccountKind) {
    struct Case {
        const char* pszName;
        bool bRealUser;
        bool bUserTick;
        bool bStateStuck;
        std::vector<std::string> vExpected;  // from the closing transfer on
    };
    // A real-time account without back-fill sends NEW_TELE and logs in again once. With back-fill
    // it first clears the mark, logs in again, waits until the time runs out and fills in the
    // ticks, and only then runs the same closing sequence. If the state stays put, the resend
    // status is missing but the rest goes on. A download-only account sends no NEW_TELE and ends
    // by closing the connection and setting state 5.
    const Case cases[] = {
        {"real-time, no back-fill", true, false, false,
         {"file-commands", "cmd:NEW_TELE", "mode:RealTime", "state:4", "cmd:RE_LOGIN", "state:6"}},
        {"real-time, back-fill", true, true, false,
         {"clear-send-ok", "mode:RealTime", "state:4", "cmd:RE_LOGIN", "state:6", "status:補送現在狀態資訊",
          "status:傳輸時間過長", "backfill", "status:補送完成", "file-commands", "cmd:NEW_TELE", "mode:RealTime",
          "state:4", "cmd:RE_LOGIN", "state:6"}},
        {"real-time, back-fill, state stays", true, true, true,
         {"clear-send-ok", "mode:RealTime", "state:4", "cmd:RE_LOGIN", "state:6", "status:傳輸時間過長", "backfill",
          "status:補送完成", "file-commands", "cmd:NEW_TELE", "mode:RealTime", "state:4", "cmd:RE_LOGIN",
          "state:6"}},
        {"download-only, no back-fill", false, false, false,
         {"mode:RealTime", "state:4", "cmd:RE_LOGIN", "status:補送現在狀態資訊", "status:傳輸時間過長",
          "status:補送完成", "mode:RealTime", "state:4", "cmd:RE_LOGIN", "close", "state:5", "file-commands"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_FakeRunEnv env;
        vSetTeleScreen(&env);
        env.m_bRealUser = c.bRealUser;
        env.m_bStateStuck = c.bStateStuck;
        // Gives the stuck case a known old state: 6 is requested and 1 remains, which is the
        // [6]=>[1] in the trace line.
        env.m_iState = 1;
        // Assigned in both directions because the table is shared by all cases, and a choice left
        // from the case before would change the path.
        m_tTable.pFindKind("USER_TICK")->bChosen = c.bUserTick;
        C_TraceCapture trace;
        EXPECT_EQ(iDailyDownload(m_tTable, env), 1);
        // The starting entry matches none of the prefixes, so it marks the cut without showing up
        // in the expected lists.
        const std::vector<std::string> v = env.vFrom(
            "status:連線中", {"cmd:NEW_TELE", "cmd:RE_LOGIN", "state:", "mode:RealTime", "status:補", "status:傳",
                              "clear-send-ok", "backfill", "close", "file-commands"});
        EXPECT_EQ(v, c.vExpected);
        EXPECT_EQ(trace.bHasLineStarting("◢█◣AP狀態有誤[6]=>[1]"), c.bStateStuck);
    }
}

TEST_F(DailyDownload, TheSendOkEndsTheDownloadOnlyWait) {
    m_tEnv.m_bRealUser = false;
    // The mark arrives with the re-login, so the wait must end by itself, before the timeout
    // status is shown.
    m_tEnv.m_bSendOkOnReLogin = true;
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 1);
    EXPECT_FALSE(m_tEnv.bHas("status:傳輸時間過長"));
    EXPECT_TRUE(m_tEnv.bHas("status:補送完成"));
}

TEST_F(DailyDownload, EscEndsTheResendWaitAndTheRunGoesOn) {
    m_tEnv.m_bRealUser = true;
    m_tTable.pFindKind("USER_TICK")->bChosen = true;
    // The second poll gives Esc. It ends only the resend wait: the back-fill and NEW_TELE still
    // follow, and the run returns 1.
    m_tEnv.qKeys = {0, KEY_ESC};
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 1);
    EXPECT_FALSE(m_tEnv.bHas("status:傳輸時間過長"));
    EXPECT_TRUE(m_tEnv.bHas("backfill"));
    EXPECT_TRUE(m_tEnv.bHas("cmd:NEW_TELE"));
}

TEST_F(DailyDownload, TheEmergencyNoticeWaitsForAKey) {
    m_tEnv.m_bEmergency = true;
    // The zeros must not count as a key press. The empty queue at the end proves that the run kept
    // polling until the 'a', and that an ordinary key is enough.
    m_tEnv.qKeys = {0, 0, 'a'};
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 1);
    EXPECT_TRUE(m_tEnv.bHas("emergency-notice"));
    EXPECT_TRUE(m_tEnv.qKeys.empty());
}

TEST_F(DailyDownload, Refusals) {
    // One byte under the guard refuses the run before the acknowledgement is asked for or a
    // transfer is made.
    m_llFree = kTeleDayDiskGuard - 1;
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 0);
    EXPECT_EQ(m_tEnv.m_iAckAsks, 0);
    EXPECT_TRUE(m_tTransfer.vCalls.empty());
    EXPECT_TRUE(m_tEnv.bHas("box2:磁碟空間不足, 請先刪除不必要的檔案後再繼續電傳"));

    // Exactly the guard is enough, so the run gets past the disk check and the refusal now comes
    // from the address. The log keeps growing over the three refusals, so each one is checked by
    // its own message.
    m_llFree = kTeleDayDiskGuard;
    m_tEnv.m_bAddressValid = false;
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 0);
    EXPECT_TRUE(m_tEnv.bHas("info:IP地址不合法,請至系統設定內修改!:5"));
    EXPECT_TRUE(m_tTransfer.vCalls.empty());

    m_tEnv.m_bAddressValid = true;
    m_tEnv.m_bLoginOk = false;
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 0);
    EXPECT_TRUE(m_tEnv.bHas("disconnect-reason"));
}

TEST_F(DailyDownload, TheNewVersionDiskGuardIsEightMillionBytes) {
    m_llFree = kNewVersionDiskGuard - 1;
    EXPECT_EQ(iDownloadNewVersion(m_tEnv), 0);
    EXPECT_TRUE(m_tEnv.bHas("box2:磁碟空間不足"));
    EXPECT_FALSE(m_tEnv.bHas("new-version"));
    // The limit is inclusive: the guard itself passes, one byte less does not.
    m_llFree = kNewVersionDiskGuard;
    EXPECT_EQ(iDownloadNewVersion(m_tEnv), 1);
    EXPECT_TRUE(m_tEnv.bHas("new-version"));
}

TEST_F(DailyDownload, AnExitWhileConnectingGivesTwoAndTheStepLeaves) {
    m_tEnv.m_bExit = true;
    EXPECT_EQ(iDailyDownload(m_tTable, m_tEnv), 2);
    // True tells the caller to leave the step. The exit also has to keep the conversion from
    // starting.
    EXPECT_TRUE(bRunDownloadStep(m_tTable, m_tEnv));
    EXPECT_FALSE(m_tEnv.bHas("conversion-start"));
}

TEST_F(DailyDownload, TheStepStartsTheConversionOnceAndCatchesTheRun) {
    EXPECT_TRUE(bRunDownloadStep(m_tTable, m_tEnv));
    EXPECT_EQ(m_tEnv.iCount("conversion-start"), 1);
    EXPECT_TRUE(m_tEnv.bHas("info:可按ESC離開，轉檔將持續進行！:0"));
    // The first start left m_bConverting set, so this call must only trace the message; the count
    // stays at 1.
    vStartConversion(m_tEnv);
    EXPECT_EQ(m_tEnv.iCount("conversion-start"), 1);
    EXPECT_TRUE(m_tTrace.bHasLineStarting("轉檔thread啟動程序有誤"));

    // A run that throws keeps the previous result.
    vResetLastDownloadResult();
    vChooseFakes({true});
    // The cast is valid because vChooseFakes has just put a fake into row 0.
    static_cast<C_FakeDownloadKind*>(m_tTable.rRow(0).pHisData.get())->m_bThrow = true;
    EXPECT_FALSE(bRunDownloadStep(m_tTable, m_tEnv));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("電傳時出問題了!!!!"));
    EXPECT_EQ(iLastDownloadResult(), 0);
}

// The download screen's reconnect after each event outside conversions.
TEST_F(DailyDownload, TheScreensReconnectByAutoLoginStateAndNode) {
    struct Case {
        const char* pszName;
        bool bAuto, bUp, bLanClient, bRealUser;
        int iState;
        std::vector<std::string> vLog;  // empty: nothing done
    };
    const std::vector<std::string> vReal = {"status:連線中...", "state:0", "mode:RealTime", "name-tables"};
    const std::vector<std::string> vTele = {"status:連線中...", "state:0", "mode:TeleTrans"};
    // A LAN client does nothing in either of its cases. Otherwise state 8 reconnects even with
    // AUTO off and the session up, while the other states need AUTO on and the session down. Of
    // those, 2, 4 and 6 reconnect, and 0, 1 and 5 are left alone. The account kind then picks
    // between vReal and vTele.
    const Case cases[] = {
        {"AUTO, down, real-time account", true, false, false, true, 6, vReal},
        {"AUTO, down, download-only account", true, false, false, false, 4, vTele},
        {"AUTO, down after a login timeout", true, false, false, true, 2, vReal},
        {"AUTO off, down", false, false, false, true, 6, {}},
        {"AUTO, the session up or being made", true, true, false, true, 6, {}},
        {"the channel full, AUTO off and up", false, true, false, true, 8, vReal},
        {"AUTO, down, a LAN client", true, false, true, true, 6, {}},
        {"the channel full on a LAN client", false, true, true, true, 8, {}},
        {"AUTO, down, logging in", true, false, false, true, 0, {}},
        {"AUTO, down, an illegal login", true, false, false, true, 1, {}},
        {"AUTO, down, the user broke off", true, false, false, true, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_FakeRunEnv env;
        vSetTeleScreen(&env);
        env.m_bAuto = c.bAuto;
        env.m_bUp = c.bUp;
        env.m_bLanClient = c.bLanClient;
        env.m_bRealUser = c.bRealUser;
        env.m_iState = c.iState;
        EXPECT_EQ(!c.vLog.empty(), N_TeleHistory::bTeleReconnectStep(env));
        // Compares the whole log instead of a filtered part, so an extra logged call fails the
        // case, also where nothing should happen.
        EXPECT_EQ(c.vLog, env.vLog);
        EXPECT_EQ(c.vLog.empty() ? 0 : 1, env.m_iLogins);
    }
    // Each case installed its own local environment, which is gone after the loop, so the screen
    // goes back to the fixture's.
    vSetTeleScreen(&m_tEnv);
}

}  // namespace
