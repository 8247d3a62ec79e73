/*
 * Runs a download from connection to the start of the conversion. bRunDownloadStep calls
 * iDailyDownload, keeps its result and starts the conversion on success. iDailyDownload logs in
 * for transfer, works through the chosen kinds, runs the transfer session, brings the account back
 * to real time or closes it, then applies the held file commands and reports unfinished kinds.
 * iDownloadNewVersion shares the same connection step. Results are 1 for done, 0 for failure and 2
 * for an exit request. Once vBeginRun has been called, each return has to be preceded by vEndRun.
 */
#include "download/DailyDownload.h"

#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstdio>
#include <cstring>

std::atomic<bool> g_bEmergencyDocArrived{false};
std::atomic<bool> g_bEmergyExeArrived{false};
std::atomic<bool> g_bEmergy1ExeArrived{false};

namespace {

// Outlives a single run: it changes only when a run returns normally or the result is reset.
std::atomic<int> g_iKeptDownloadResult{0};

uint32_t dwRunNow() { return N_Platform::dwGetTickCount(); }
bool bRunPast(uint32_t dwStart, uint32_t dwSpan) { return N_Platform::bTickElapsed(dwRunNow(), dwStart, dwSpan); }

bool bIsLeaveKey(int iKey) { return iKey == KEY_ESC || iKey == KEY_CLOSING; }

// The session back in real-time mode: the connect mode first, since the
// session's mode change starts a login (state 0) and the re-login is sent
// from the control-text state (AP_STATUS_DUMB), where the server's answers
// ("REAL_TIME", "TS_SEND_OK") are read.
void vReLoginRealTime(I_TeleRunEnv& rEnv) {
    rEnv.vSetConnectMode("RealTime");
    rEnv.vSetState(kApStatusDumb);
    rEnv.vSendNamedCommand("RE_LOGIN");
}

// The acknowledgement block: '#', "TS_ACKNOWLEDGE", NULs to 21 bytes.
bool bIsTeleAck(const std::string& s) {
    // The name takes 14 of the 20 bytes after '#', leaving 6 NULs. strnlen is bounded because a
    // foreign block of this size may hold no NUL at all.
    if (s.size() != 21 || s[0] != '#') return false;
    const char* psz = s.data() + 1;
    const size_t n = strnlen(psz, 20);
    return std::string(psz, n) == "TS_ACKNOWLEDGE";
}

// The real-time account's wait for the end of the current-status resend.
void vWaitRealTimeResend(I_TeleRunEnv& rEnv) {
    const uint32_t dwStart = dwRunNow();
    bool bShown = false;
    while (!rEnv.bSendComplete()) {
        rEnv.vSleep(1);
        if (rEnv.bExitRequested()) break;
        if (bIsLeaveKey(rEnv.iPollKey())) break;
        // Another state does not end the wait at once; it is logged only when the same time limit
        // runs out.
        const int iState = rEnv.iGetState();
        if (iState == kApStatusRealTime) {
            if (bRunPast(dwStart, kTeleResendWaitMs)) {
                rTeleScreen().vStatusBox("傳輸時間過長");
                break;
            }
            if (!bShown) {
                rTeleScreen().vStatusBox("補送現在狀態資訊");
                bShown = true;
            }
        } else if (bRunPast(dwStart, kTeleResendWaitMs)) {
            iBugOut(0, "◢█◣AP狀態有誤[%d]=>[%d]", kApStatusRealTime, iState);
            rTeleScreen().vStatusBox("傳輸時間過長");
            break;
        }
    }
}

// The download-only account's wait for TS_SEND_OK.
void vWaitSendOk(I_TeleRunEnv& rEnv) {
    const uint32_t dwStart = dwRunNow();
    // ESC is the only key that ends this wait. The closing code and an exit request do not, so it
    // then lasts until completion or the time limit.
    while (!rEnv.bSendComplete()) {
        if (!rEnv.bExitRequested() && rEnv.iPollKey() == KEY_ESC) break;
        if (bRunPast(dwStart, kTeleSendOkWaitMs)) {
            rTeleScreen().vStatusBox("傳輸時間過長");
            break;
        }
        rEnv.vSleep(10);
    }
}

}  // namespace

bool bWaitTeleTransAck(I_TeleRunEnv& rEnv) {
    // Opened before the command goes out, so a fast answer is not missed.
    rEnv.vOpenEvents();
    bool bAck = false;
    // Each try sends the command again and gives it a full waiting period; six of 250 s add up to
    // 25 minutes without an answer.
    for (int iTry = 0; iTry < kTeleAckTries && !bAck; ++iTry) {
        rEnv.vSendNamedCommand("AP_TELE_TRANS");
        const uint32_t dwStart = dwRunNow();
        while (!bRunPast(dwStart, kTeleAckWaitMs)) {
            std::string sBlock;
            bool bAny = false;
            // Takes the blocks already waiting in one go and drops those that are not the
            // acknowledgement. The loop sleeps only when none came, so a busy stream is read
            // without delay.
            while (rEnv.bNextEvent(sBlock)) {
                bAny = true;
                if (bIsTeleAck(sBlock)) {
                    bAck = true;
                    break;
                }
            }
            if (bAck) break;
            // Not held six times 250 s without a way out: ESC and the
            // closing code end the wait, as in the run's other waits.
            if (bIsLeaveKey(rEnv.iPollKey())) {
                rEnv.vCloseEvents();
                return false;
            }
            if (!bAny) rEnv.vSleep(1);
        }
    }
    rEnv.vCloseEvents();
    return bAck;
}

int iConnectTeleTrans(I_TeleRunEnv& rEnv) {
    // A session still open from real-time use is closed first. The kernels are stopped around the
    // close and started again before the new login.
    if (rEnv.bSessionUp()) {
        rEnv.vStopKernels();
        rEnv.vCloseConnection();
        rEnv.vStartKernels();
        if (!rEnv.bRealUser()) {
            rEnv.vSetState(kApStatusLogin);
            rEnv.vSetConnectMode("TeleTrans");
        }
    }
    rTeleScreen().vStatusBox("連線中");
    // Asked again because the block above may have closed the session; one that is still up needs
    // no new transport.
    if (!rEnv.bSessionUp()) {
        const std::string sAddress = rEnv.sServerAddress();
        iBugOut(0, "連線IP[%s][%s][%d]", sAddress.c_str(), __FILE__, __LINE__);
        if (sAddress.empty() || !rEnv.bAddressValid(sAddress)) {
            rEnv.vInfoBox("IP地址不合法,請至系統設定內修改!", 5);
            return 0;
        }
        if (!rEnv.bOpenTransport(sAddress)) return 0;
    }
    // Set for both account types before the login, so that the login itself happens in transfer
    // mode.
    rEnv.vSetConnectMode("TeleTrans");
    if (!rEnv.bLogin()) {
        rEnv.vShowDisconnectReason();
        return 0;
    }
    // A separate value lets callers tell leaving the program from a failed connection.
    if (rEnv.bExitRequested()) return 2;
    return bWaitTeleTransAck(rEnv) ? 1 : 0;
}

std::vector<std::string> vUnfinishedKindLines(const N_TeleHistory::C_AllHisData& tTable) {
    std::vector<std::string> v;
    for (int i = 0; i < tTable.iCount(); ++i) {
        const N_TeleHistory::T_TeleKindItem& r = tTable.rRow(i);
        // Only bResult is tested, not bChosen, so a row that should stay out of the report needs
        // bResult set beforehand.
        if (r.bResult) continue;
        char sz[31];
        std::snprintf(sz, sizeof(sz), " %-12s 資料傳輸未完成!!", r.sName.c_str());
        v.emplace_back(sz);
    }
    return v;
}

void vShowUnfinishedKinds(const N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv) {
    const std::vector<std::string> v = vUnfinishedKindLines(tTable);
    if (v.empty()) return;
    rEnv.vShowReport(v);
    const uint32_t dwStart = dwRunNow();
    // The report stays up until a key, an exit request or the time limit.
    while (!rEnv.bExitRequested() && !bRunPast(dwStart, kTeleReportWaitMs)) {
        if (rEnv.iPollKey() != 0) break;
    }
    rEnv.vHideReport();
}

int iDailyDownload(N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv) {
    // The choices are copied to the globals before anything is transferred, as other code reads
    // them. The table must contain these four kinds, since the pointers are used without a test.
    g_bTeleSubs = tTable.pFindKind("SUBS")->bChosen;
    g_bTeleStockOption = tTable.pFindKind("STOCK_OPTION")->bChosen;
    g_bTeleReserve = tTable.pFindKind("RESERVE")->bChosen;
    g_bTeleUserTick = tTable.pFindKind("USER_TICK")->bChosen;

    // Tested before connecting, so a full disk leaves the present session untouched.
    if (llTeleDiskFreeBytes() < kTeleDayDiskGuard) {
        const char* psz = "磁碟空間不足, 請先刪除不必要的檔案後再繼續電傳";
        rTeleScreen().vErrorBox(2, psz);
        rTeleScreen().iWaitKey();
        rTeleScreen().vStatusBox(psz);
        return 0;
    }

    I_TeleTransfer& rTransfer = rTeleTransfer();
    rTransfer.vBeginRun();
    // The server's COPY and DEL of the run wait here until its end.
    vInitUnpackQueue();
    const int iConnect = iConnectTeleTrans(rEnv);
    if (iConnect != 1) {
        rTransfer.vEndRun();
        return iConnect;
    }

    // Kinds run in table order. The first failure, or a chosen kind without a pHisData object,
    // stops the loop, and the rows after it keep the bResult they had.
    for (int i = 0; i < tTable.iCount(); ++i) {
        N_TeleHistory::T_TeleKindItem& r = tTable.rRow(i);
        if (!r.bChosen || !r.bIsDataKind) continue;
        if (!r.pHisData) break;
        r.bResult = r.pHisData->bDownloadDays(r.lStartDay, r.lEndDay);
        if (!r.bResult) break;
    }
    // Reached after an early stop as well, so the session still runs for the kinds before it.
    rTransfer.bRunSession(0, 0, 0);
    rTransfer.vEndRun();

    bool bReLoginDue = false;
    const bool bUserTick = g_bTeleUserTick;
    if (rEnv.bRealUser()) {
        if (bUserTick) {
            // A completion left from earlier would end the wait below at once.
            rEnv.vClearSendComplete();
            vReLoginRealTime(rEnv);
            // The re-login leaves the state at kApStatusDumb, while the wait expects
            // kApStatusRealTime.
            rEnv.vSetState(kApStatusRealTime);
            vWaitRealTimeResend(rEnv);
            if (rEnv.bBackFillUserTicks()) rTeleScreen().vStatusBox("補送完成");
        }
        // The final re-login of a real-time account is put off until the file commands have been
        // applied.
        bReLoginDue = true;
    } else {
        // A download-only account logs in just long enough to receive the current status, then its
        // connection is closed and the state set to kApStatusEscape.
        vReLoginRealTime(rEnv);
        if (bUserTick) {
            rEnv.vSetState(kApStatusRealTime);
            rEnv.bBackFillUserTicks();
        }
        rTeleScreen().vStatusBox("補送現在狀態資訊");
        vWaitSendOk(rEnv);
        rTeleScreen().vStatusBox("補送完成");
        vReLoginRealTime(rEnv);
        rEnv.vCloseConnection();
        rEnv.vSetState(kApStatusEscape);
    }

    if (rEnv.bTakeEmergencyMark()) {
        rEnv.vShowEmergencyNotice();
        const uint32_t dwStart = dwRunNow();
        // The key read filters the global keys (Ctrl+A, Print Screen) first,
        // so they do not end the wait.
        while (!rEnv.bExitRequested() && !bRunPast(dwStart, kTeleReportWaitMs)) {
            if (rEnv.iPollKey() != 0) break;
        }
    }
    rEnv.vApplyFileCommands();

    if (bReLoginDue) {
        // Sent ahead of the re-login, while the connection is still the one used for the transfer.
        rEnv.vSendNamedCommand("NEW_TELE");
        vReLoginRealTime(rEnv);
        rEnv.vSetState(kApStatusRealTime);
    }
    vShowUnfinishedKinds(tTable, rEnv);
    if (rEnv.bRealUser()) rEnv.vClearKernelMarkets("刪除無效CurStatus");
    // Unfinished kinds do not change the result: they appear in the report, and the conversion
    // still starts.
    return 1;
}

int iDownloadNewVersion(I_TeleRunEnv& rEnv) {
    if (llTeleDiskFreeBytes() < kNewVersionDiskGuard) {
        rTeleScreen().vErrorBox(2, "磁碟空間不足");
        rTeleScreen().iWaitKey();
        return 0;
    }
    // The listeners open before the connection: the server's first MODE
    // comes at once.
    I_TeleTransfer& rTransfer = rTeleTransfer();
    rTransfer.vBeginRun();
    const int iConnect = iConnectTeleTrans(rEnv);
    if (iConnect != 1) {
        rTransfer.vEndRun();
        return iConnect;
    }
    const bool bDone = rEnv.bDownloadNewVersion();
    // Called before the outcome is examined, so success and failure both close the run.
    rTransfer.vEndRun();
    if (!bDone) {
        iBugOut(0, "傳輸失敗！！");
        rTeleScreen().vStatusBox("傳輸失敗!!");
        rTeleScreen().iWaitKey();
        return 0;
    }
    iBugOut(0, "新版本下載解壓完成");
    return 1;
}

void vStartConversion(I_TeleRunEnv& rEnv) {
    // A second conversion is refused, and the caller gets no message box in that case.
    if (rEnv.bConversionRunning()) {
        iBugOut(0, "轉檔thread啟動程序有誤");
        return;
    }
    rEnv.bStartConversionThread();
    rEnv.vInfoBox("可按ESC離開，轉檔將持續進行！", 0);
}

bool bRunDownloadStep(N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv) {
    try {
        g_iKeptDownloadResult = iDailyDownload(tTable, rEnv);
    } catch (...) {
        // The result of the previous run stays in place.
        iBugOut(0, "電傳時出問題了!!!!");
    }
    // Read back from the kept value, so after an exception the earlier result decides; following a
    // reset that is 0 and the step returns false.
    const int iResult = g_iKeptDownloadResult;
    if (iResult == 1) {
        vStartConversion(rEnv);
        return true;
    }
    // An exit request counts as a completed step but starts no conversion; 0 gives false.
    return iResult == 2;
}

int iLastDownloadResult() { return g_iKeptDownloadResult; }
// Resetting before a run makes an exception in it count as a failure instead of repeating the
// previous result.
void vResetLastDownloadResult() { g_iKeptDownloadResult = 0; }
