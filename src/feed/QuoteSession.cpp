#include "feed/QuoteSession.h"

#include "feed/ControlTexts.h"
#include "feed/LanLink.h"
#include "feed/LtsSessionHolder.h"
#include "feed/NetwareManager.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "feed/TickReqManger.h"
#include "feed/TSEventBuffer.h"
#include "foundation/BugOut.h"
#include "foundation/HabitRecorder.h"
#include "foundation/KivQueue.h"
#include "foundation/ProgramFolders.h"
#include "platform/WinPath.h"
#include "shell/CommandLine.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>

namespace {

// The feed's own steps of the application routine and the event pump.
class C_SessionFeedSteps : public N_Feed::I_FeedSteps {
public:
    void vAfterLegacyUpdate() override { ::vAfterLegacyUpdate(); }
    void vTickRequestStep() override { rTickReqManger().vProcess(); }
    bool bEventBufferRoutine() override {
        C_TSEventBuffer* p = pTSEventBuffer();
        if (p) p->vRoutine();
        return p != nullptr;
    }
    void vRefreshAfterConnect() override { vProcessConnectNotices(); }
    // The user-habit lines reach their file every five minutes, not only
    // when a screen thread ends.
    void vUserHabitStep() override {
        if (C_HabitRecorder* p = g_pHabitRecorder) p->vPeriodicFlush();
    }
    void vSendNamedCommand(const char* pszName) override { N_Feed::vSendNamedCommand(pszName ? pszName : ""); }
    int iSendPacketToTS(uint16_t wMarket, const void* pData, int iLength) override {
        return N_Feed::iSendPacketToTS(pData, static_cast<uint16_t>(iLength), wMarket);
    }
};

C_SessionFeedSteps g_steps;

}  // namespace

// The station's login id (its source is this program's choice): the station number the quote server assigned,
// kept in SYSTEM\USER_ID.DAT (bytes 4-5) across runs; the numbers already
// taken this run first. 1 while none was assigned (or out of range).
uint16_t wStationLoginId() {
    int iStation = tGetStationNumbers().nStation;
    if (iStation <= 0) {
        if (FILE* f = N_Platform::pOpenFile("SYSTEM\\USER_ID.DAT", "rb")) {
            unsigned char aby[6];
            if (std::fread(aby, 1, sizeof aby, f) == sizeof aby)
                iStation = static_cast<int16_t>(static_cast<uint16_t>(aby[4] | (aby[5] << 8)));
            std::fclose(f);
        }
    }
    return iStation > 0 ? static_cast<uint16_t>(iStation) : 1;
}

void vInstallQuoteSession() {
    N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    h.fnConfiguredServer = [] { return g_tLoopFlags.bBackupAddress ? g_tConfig.sIpAddrBk : g_tConfig.sIpAddr; };
    h.fnRedirectAllowList = [] { return g_tConfig.sRedirectAllow; };
    h.fnRecordPackets = [] { return g_tConfig.bRecordPacket; };
    h.fnLanClient = [] { return bIsNetClient(); };
    h.fnLanDataServer = [] { return bIsNetServer(); };
    h.fnLoginId = &wStationLoginId;
    // No station setting defines a login word: it stays 0.
    h.fnLoginWord = [] { return uint16_t{0}; };
    h.fnSendRegisterRequest = [] { rNetwareManager().vSendRegisterRequest(rNetwareManager().sNodeId(), true); };
    // NET_ID: registers, logs in and out under the given id.
    vSetNodeIdSink([](const std::string& s) { rNetwareManager().vSetNodeIDFromCommandLine(s); });
    C_LtsSessionHolder::pCreate();
    bCreateTSEventBuffer();
    N_Feed::T_ServerEventLinks& links = N_Feed::rServerEventLinks();
    links.pSession = &N_Feed::rTsSessionLink();
    if (!links.pFeedSteps) links.pFeedSteps = &g_steps;
    if (!links.pLan) links.pLan = &rLanNodeLink();
    N_Feed::vTraceMissingSessionHooks();

    // The login of the connect step and of the relogin: the session's own
    // wait, with its time limit, ESC and the states that end it.
    vRegisterEntry("bLoginAndWait", [](T_EntryCall& c) {
        vSendTSLogin();
        bool bFlag = c.iArg1 != 0;
        if (!g_pLtsSession) return 0;
        const bool bOk = g_pLtsSession->rSession().bWaitingForLogin(bFlag);
        // A cleared flag lets the connect step try once more. ESC is the
        // user giving up: the flag stays set, or the step would ask again.
        c.iArg1 = bFlag || g_pLtsSession->rSession().bLeftByEsc() ? 1 : 0;
        // After a completed login a dropped connection is reopened.
        if (bOk) N_Feed::vHookSetAutoReconnect(true);
        return int(bOk);
    });
    vRegisterEntry("bWaitingForLogin", [](T_EntryCall&) {
        return int(g_pLtsSession && g_pLtsSession->rSession().bWaitingForLogin());
    });
}

void vRemoveQuoteSession() {
    vLogoutFromServerSession();
    N_Feed::T_ServerEventLinks& links = N_Feed::rServerEventLinks();
    links.pSession = nullptr;
    if (links.pFeedSteps == &g_steps) links.pFeedSteps = nullptr;
    if (links.pLan == &rLanNodeLink()) links.pLan = nullptr;
    vRegisterEntry("bLoginAndWait", {});
    vRegisterEntry("bWaitingForLogin", {});
    vSetNodeIdSink(nullptr);
    C_LtsSessionHolder::vDestroy();
    vCloseConnectNotices();
}

C_QuoteSessionLink::C_QuoteSessionLink() = default;
bool C_QuoteSessionLink::bInitLanNode() {
    rNetwareManager().vSetNodeID();
    // A NET_ID: switch already applied overrides the card's id.
    if (g_tSwitches.bNodeIdGiven && g_tSwitches.sNodeFolder.size() > 1)
        rNetwareManager().vSetNodeIDFromCommandLine(g_tSwitches.sNodeFolder.substr(0, g_tSwitches.sNodeFolder.size() - 1));
    if (g_tLan.bNetware) g_tLan.sNodeId = rNetwareManager().sNodeId();
    return true;
}
bool C_QuoteSessionLink::bIsLanClient() { return bIsNetClient(); }
bool C_QuoteSessionLink::bInitEventBuffer() { return bOpenKivQueues(); }
void C_QuoteSessionLink::vDestroyPacketRings() { vCloseKivQueues(); }
bool C_QuoteSessionLink::bIsDataServer() { return bIsNetServer(); }
bool C_QuoteSessionLink::bStartLanReceiver() { return bStartRW_UDP(); }
int C_QuoteSessionLink::iInitLanTransports() { return ::iInitLanTransports(); }
void C_QuoteSessionLink::vCloseLanLink() { ::vCloseLanLink(); }
int C_QuoteSessionLink::iClientLogin() { return iLanClientLogin(); }
void C_QuoteSessionLink::vStartRelays(bool bUdp, bool bIpx) {
    if (bUdp || bIpx) vStartLanRelays();
}
void C_QuoteSessionLink::vStopRelays() { vStopLanRelays(); }
void C_QuoteSessionLink::vCloseTSConnection() { ::vCloseTSConnection(); }
bool C_QuoteSessionLink::bIsTSConnected() { return ::bIsTSConnected(); }
bool C_QuoteSessionLink::bReconnect(const std::string& sAddress) { return bReconnectTS(sAddress); }
int C_QuoteSessionLink::iGetTSState() { return ::iGetTSState(); }
void C_QuoteSessionLink::vSetTSState(int iState) { ::vSetTSState(iState); }
void C_QuoteSessionLink::vSetTSFlag(int iFlag) { ::vSetTSFlag(iFlag); }
void C_QuoteSessionLink::vSetConnectMode(const std::string& sMode) { vSetTSConnectMode(sMode); }
void C_QuoteSessionLink::vSendTSLogin() { ::vSendTSLogin(); }
bool C_QuoteSessionLink::bRealTimeUser() { return g_tConnectFlags.bRealUser; }
