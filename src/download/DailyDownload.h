#pragma once
// The daily download run: connect in download mode, be acknowledged, let
// every chosen kind request its days, close the transfer, return the
// session to real time, show the emergency notice, apply the server's
// queued file commands and report the kinds that failed.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace N_TeleHistory {
class C_AllHisData;
}

// The marks of the files the server's transfer delivered in a run: the
// emergency notice and the two conversion programs.
extern std::atomic<bool> g_bEmergencyDocArrived;
extern std::atomic<bool> g_bEmergyExeArrived;
extern std::atomic<bool> g_bEmergy1ExeArrived;

// Session states the run sets and reads.
constexpr int kApStatusLogin = 0;
constexpr int kApStatusDumb = 4;
constexpr int kApStatusEscape = 5;
constexpr int kApStatusRealTime = 6;

// The limits of the run's waits (milliseconds).
constexpr uint32_t kTeleAckWaitMs = 250000;
constexpr int kTeleAckTries = 6;
constexpr uint32_t kTeleResendWaitMs = 120000;
constexpr uint32_t kTeleSendOkWaitMs = 300000;
constexpr uint32_t kTeleReportWaitMs = 300000;
// The new-version download's own disk guard (bytes, not MiB).
constexpr int64_t kNewVersionDiskGuard = 8000000;

// What the run touches outside the download: the session, the kernels, the
// keys and the screen. The program's is rProgramTeleRunEnv; tests give a fake.
class I_TeleRunEnv {
public:
    virtual ~I_TeleRunEnv() = default;
    // The session is connected or connecting.
    virtual bool bSessionUp() = 0;
    virtual void vStopKernels() = 0;
    virtual void vStartKernels() = 0;
    virtual void vCloseConnection() = 0;
    virtual int iGetState() = 0;
    virtual void vSetState(int iState) = 0;
    // "RealTime" or "TeleTrans".
    virtual void vSetConnectMode(const std::string& sMode) = 0;
    virtual std::string sServerAddress() = 0;
    virtual bool bAddressValid(const std::string& sAddress) = 0;
    virtual bool bOpenTransport(const std::string& sAddress) = 0;
    // The login of the connect mode set and its answer (90,000 ms, ESC aborts).
    virtual bool bLogin() = 0;
    virtual void vShowDisconnectReason() = 0;
    virtual bool bExitRequested() = 0;
    virtual void vSendNamedCommand(const std::string& sName) = 0;
    virtual bool bRealUser() = 0;
    virtual bool bSendComplete() = 0;
    virtual void vClearSendComplete() = 0;
    // Starts listening on "TsEvent"; then the next block (false when none).
    virtual void vOpenEvents() = 0;
    virtual bool bNextEvent(std::string& sBlock) = 0;
    virtual void vCloseEvents() = 0;
    // The screen flushed, 10 ms, one key with the global keys filtered; 0 none.
    virtual int iPollKey() = 0;
    virtual void vSleep(uint32_t dwMs) = 0;
    // The user lists' tick back-fill; true when it went through all ten.
    virtual bool bBackFillUserTicks() = 0;
    // EMERGY.DOC arrived in this run (the mark is cleared by the read).
    virtual bool bTakeEmergencyMark() = 0;
    virtual void vShowEmergencyNotice() = 0;
    virtual void vApplyFileCommands() = 0;
    virtual void vClearKernelMarkets(const char* pszReason) = 0;
    // The report window of the failed kinds: drawn, then restored.
    virtual void vShowReport(const std::vector<std::string>& vLines) = 0;
    virtual void vHideReport() = 0;
    // An information box; iSeconds 0: no time limit.
    virtual void vInfoBox(const std::string& sText, int iSeconds) = 0;
    // The new-version download of the run (not this run's part).
    virtual bool bDownloadNewVersion() = 0;
    // The conversion thread: running, and its start.
    virtual bool bConversionRunning() = 0;
    virtual bool bStartConversionThread() = 0;
    // The download screen's reconnect: CONFIG.DAT's "AUTO"; this node a LAN
    // client; the name-tables-missing mark set when the listed or the OTC
    // name table is empty, cleared otherwise.
    virtual bool bAutoLogin() = 0;
    virtual bool bLanClient() = 0;
    virtual void vCheckNameTables() = 0;
};
I_TeleRunEnv& rProgramTeleRunEnv();

// 1 the run went through, 0 it did not start, 2 the exit was asked while
// connecting.
int iDailyDownload(N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv);
// 1 connected in download mode and acknowledged, 0 failed, 2 exit asked.
int iConnectTeleTrans(I_TeleRunEnv& rEnv);
bool bWaitTeleTransAck(I_TeleRunEnv& rEnv);
// The report of the rows whose bResult is false: one line each.
std::vector<std::string> vUnfinishedKindLines(const N_TeleHistory::C_AllHisData& tTable);
void vShowUnfinishedKinds(const N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv);
int iDownloadNewVersion(I_TeleRunEnv& rEnv);

// The screen's "每日電傳": the run (its result kept across calls), the
// conversion started on 1; true on 1 and on 2.
bool bRunDownloadStep(N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv);
void vStartConversion(I_TeleRunEnv& rEnv);
// The result kept from the last run (0 before the first).
int iLastDownloadResult();
void vResetLastDownloadResult();
