// The program's side of the download run and the conversion thread: the
// live session, the kernels, the keys and boxes, packages and programs.
#include "download/DailyDownload.h"
#include "download/EmergencyNotice.h"
#include "download/TeleData.h"
#include "download/TeleDialog.h"
#include "download/TeleFiles.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "download/UnfinishedReport.h"
#include "download/UserTickBackFill.h"
#include "display/ConnectionStatus.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TeleChannel.h"
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/TsEvent.h"
#include "history/IDUno.h"
#include "kernel/TARNKernel.h"
#include "shell/ExitCheck.h"
#include "shell/ProgramLauncher.h"
#include "shell/ScreenDispatch.h"
#include "shell/ShellServices.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <memory>

namespace {

// Most methods hand the call to a global function or object, so the run itself depends only on
// I_TeleRunEnv. The state kept here is the event reader and the report. The leading :: matters
// where a method has the name of the function it calls: without it iPollKey and
// vShowEmergencyNotice would call themselves without end.
class C_ProgramTeleRunEnv : public I_TeleRunEnv {
public:
    bool bSessionUp() override { return ::bIsTSConnected(); }
    void vStopKernels() override {
        // The kernel may be absent; stopping and starting then do nothing.
        if (g_pTARNKernel) g_pTARNKernel->vTerminate();
    }
    void vStartKernels() override {
        if (g_pTARNKernel) g_pTARNKernel->bStart();
    }
    void vCloseConnection() override { ::vCloseTSConnection(); }
    int iGetState() override { return ::iGetTSState(); }
    void vSetState(int iState) override { ::vSetTSState(iState); }
    void vSetConnectMode(const std::string& sMode) override { vSetTSConnectMode(sMode); }
    std::string sServerAddress() override { return g_tConfig.sServerAddress(); }
    bool bAddressValid(const std::string&) override {
        return g_pLtsSession && !g_pLtsSession->rSession().bCheckServerAddress().empty();
    }
    bool bOpenTransport(const std::string& sAddress) override { return bReconnectTS(sAddress); }
    bool bLogin() override {
        ::vSendTSLogin();
        // Read after the login is sent, so true says that the session is now waiting for its
        // login, not that the server accepted it. Without a session the answer is false.
        return g_pLtsSession && g_pLtsSession->rSession().bWaitingForLogin();
    }
    void vShowDisconnectReason() override { ::vShowDisconnectReason(0); }
    bool bExitRequested() override { return bCheckExitRequest(); }
    void vSendNamedCommand(const std::string& sName) override { N_Feed::vSendNamedCommand(sName); }
    bool bRealUser() override { return g_tConnectFlags.bRealUser; }
    bool bSendComplete() override { return g_tConnectFlags.bSendComplete; }
    // bSendComplete reads the same flag and does not reset it, so a caller that waits for a new
    // completion has to clear the old one first.
    void vClearSendComplete() override { g_tConnectFlags.bSendComplete = false; }
    // A second call replaces the reader: the new one is built before the old one is destroyed, so
    // for a moment both exist.
    void vOpenEvents() override { m_pEvents = std::make_unique<C_TsEvent>(); }
    bool bNextEvent(std::string& sBlock) override {
        const unsigned char* p = nullptr;
        uint16_t w = 0;
        // False means either that no reader is open or that it has no event to give; sBlock is
        // left as it was in both cases.
        if (!m_pEvents || !m_pEvents->bGetEvent(p, w)) return false;
        // The length is given, so zero bytes inside the block survive, and the copy keeps the
        // caller's block independent of the reader's buffer.
        sBlock.assign(reinterpret_cast<const char*>(p), w);
        return true;
    }
    void vCloseEvents() override { m_pEvents.reset(); }
    int iPollKey() override {
        // The pause before every poll keeps a loop that waits for a key from spinning: at 10 ms it
        // makes at most about 100 rounds a second.
        vTeleSleep(10);
        return ::iPollKey();
    }
    void vSleep(uint32_t dwMs) override { vTeleSleep(dwMs); }
    bool bBackFillUserTicks() override { return bBackFillUserListTicks(); }
    // Reads and clears the mark in one step. With a separate read and clear, a document arriving
    // between the two would lose its mark.
    bool bTakeEmergencyMark() override { return g_bEmergencyDocArrived.exchange(false); }
    void vShowEmergencyNotice() override { ::vShowEmergencyNotice(); }
    void vApplyFileCommands() override {
        // The queue has to run before it is freed, or its entries would be gone before they were
        // applied.
        vRunUnpackQueue();
        vFreeUnpackQueue();
    }
    void vClearKernelMarkets(const char* pszReason) override {
        if (g_pTARNKernel) g_pTARNKernel->vClearMarkets(pszReason);
    }
    void vShowReport(const std::vector<std::string>& vLines) override { m_tReport.vShow(vLines); }
    void vHideReport() override { m_tReport.vClose(); }
    void vInfoBox(const std::string& sText, int iSeconds) override {
        vShowErrorMessage(0, sText, static_cast<float>(iSeconds));
    }
    bool bDownloadNewVersion() override { return rNewVersionDownload().bDownloadNewVersion(); }
    bool bConversionRunning() override { return N_TeleHistory::rTeleData().bRunning(); }
    bool bStartConversionThread() override { return N_TeleHistory::rTeleData().bStart(kTeleThreadLowest); }
    bool bAutoLogin() override { return g_tConfig.bAuto; }
    bool bLanClient() override { return bIsNetClient(); }
    void vCheckNameTables() override {
        // Set when either count is below 1: counts of 900 and 0 give 1, counts of 1 and 1 give 0.
        // The second count is not asked for once the first is missing.
        g_tCycle.byNameTablesMissing = iGetOldKindCount(0) < 1 || iGetOldKindCount(1) < 1;
    }

private:
    // Null before vOpenEvents and after vCloseEvents; bNextEvent relies on that to answer false.
    std::unique_ptr<C_TsEvent> m_pEvents;
    C_UnfinishedReport m_tReport;
};

// Holds no data of its own; what the steps share lies in the globals and services they call.
class C_ProgramTeleConvertEnv : public I_TeleConvertEnv {
public:
    void vCleanSubsFolder() override {
        std::vector<std::string> v;
        // Collects names from index 0 up to the first empty one: with three packages, n = 3 ends
        // the loop and v holds three. The count is not known beforehand, so an empty name serves
        // as the end mark.
        for (size_t n = 0;; ++n) {
            std::string s = sPackageAt(PACKAGE_PKZ, n);
            if (s.empty()) break;
            v.push_back(s);
        }
        ::vCleanSubsFolder(v);
    }
    void vUnpackPkz() override { vUnpackPkzList(); }
    void vUnpackPlz() override { vUnpackPlzList(); }
    bool bRunDownloadedProgram(const std::string& sName) override {
        // A program built for the original platform cannot run here: only a
        // verified native helper configured under the name is started.
        if (!bVerifyPackage(sName)) {
            iBugOut(0, "[Download] %s not run: its signature does not verify", sName.c_str());
            return false;
        }
        // Reached only when the package check passed. The name is then looked up a second time,
        // and it is the program found there that starts, not the downloaded file.
        const std::string sNative = sVerifiedProgram(sName);
        if (sNative.empty()) {
            iBugOut(0, "[Download] %s not run: no verified native program is configured", sName.c_str());
            return false;
        }
        // The conversions that follow read the files the helper mends.
        return bRunProgramToEnd(sNative, {});
    }
    // The answer is dropped, so the conversion goes on whether or not the drop folder gave
    // anything.
    void vConvertDropFolder() override { rDropFolderConversion().bConvertDropFolder(); }
    bool bReloadIdTable() override { return bLoadIDUno("iduno.stk"); }
    void vReadIndexLastDay(int& iCount, int32_t& lDay) override { bDayHistoryTail("1000", iCount, lDay); }
    bool bCheckAlarmHistoryUpdate(int iCount, int32_t lDay) override {
        return rAlarmHistory().bCheckAlarmHistoryUpdate(iCount, lDay);
    }
    void vRefreshAlarmSettings(const char* pszText) override { rBackgroundKernels().vRefreshAlarmSettings(pszText); }
    // A LAN data server tells its clients (a text of its own, over the relay).
    void vAnnounce(const char* pszName) override {
        if (rLanRole().bIsDataServer()) N_Feed::vBroadcastLanText({pszName});
    }
    void vTeleMessage(const std::string& sText) override { ::vTeleMessage(sText); }
    void vTeleTransType(const std::string& sText) override { ::vTeleTransType(sText); }
    void vClearTeleLines() override {
        vTeleTransTypeClear();
        vTeleMessageClear();
        vTeleStockMsgClear();
    }
    void vClearStartMark() override {
        // Both marks go back to 0 together, so neither is left standing after the other is
        // cleared.
        g_tLoopFlags.iPendingDownload = 0;
        g_iTeleStartMark = 0;
    }
};

}  // namespace

I_TeleRunEnv& rProgramTeleRunEnv() {
    // Built at the first call and shared by all later ones, so an open event reader or a shown
    // report carries over from one call to the next.
    static C_ProgramTeleRunEnv s_tEnv;
    return s_tEnv;
}

I_TeleConvertEnv& rProgramTeleConvertEnv() {
    static C_ProgramTeleConvertEnv s_tEnv;
    return s_tEnv;
}
