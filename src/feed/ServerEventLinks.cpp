#include "feed/ServerEventLinks.h"

#include "foundation/BugOut.h"
#include "foundation/ChannelTraffic.h"

namespace N_Feed {
namespace {

class C_NoLegacyPackets : public I_LegacyPackets {
public:
    // Must stay the same -1 that bPorcessOneEvent assumes for a null pLegacy: the packet then goes
    // on to the news test and the session dispatch, and vAfterLegacyUpdate is skipped.
    int iProcessLegacyPacket(const uint8_t*, int) override { return -1; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

class C_NoNewsKernel : public I_NewsKernel {
public:
    bool bRunning() override { return false; }
    void vTakePacket(const uint8_t*, int) override {}
    void vCommitRows() override {}
};

class C_StandAloneNode : public I_LanNode {
public:
    // False also makes bNetClient() false, so vTickCacheStep is told true and bPumpTsEvents keeps
    // its time budget.
    bool bLanEdition() override { return false; }
    bool bDataServer() override { return false; }
    int iLoginStatus() override { return -1; }
    bool bUdpRecordReceiver() override { return false; }
    int iPopRecord(uint8_t*) override { return 0; }
    void vHandleControlRecord(const uint8_t*, int) override {}
    void vDropExpiredClients() override {}
    void vRollCall() override {}
};

class C_NoFeedSteps : public I_FeedSteps {
public:
    void vAfterLegacyUpdate() override {}
    void vTickRequestStep() override {}
    bool bEventBufferRoutine() override { return false; }
    void vRefreshAfterConnect() override {}
    void vUserHabitStep() override {}
    void vSendNamedCommand(const char* pszName) override {
        iBugOut(0, "[TRANS] named command [%s] not sent: no sender installed", pszName);
    }
    // The market comes first here, unlike the free function of the same name in RequestPackets.h,
    // which takes it last.
    int iSendPacketToTS(uint16_t wMarket, const void*, int iLength) override {
        iBugOut(0, "[TRANS] packet of %d bytes for market %u not sent: no sender installed", iLength, wMarket);
        return 0;
    }
};

class C_NoKernelSteps : public I_KernelSteps {
public:
    void vPushRegistrationsRoutine() override {}
    void vTickCacheStep(bool) override {}
};

C_NoLegacyPackets g_noLegacy;
C_NoNewsKernel g_noNews;
C_StandAloneNode g_standAlone;
C_NoFeedSteps g_noFeedSteps;
C_NoKernelSteps g_noKernelSteps;

}  // namespace

N_System::N_Channel::C_TrafficSource& rSessionChanges() {
    // Never destroyed: threads may signal it while the program ends.
    static auto* p = new N_System::N_Channel::C_TrafficSource;
    return *p;
}

// The installed service, else its stand-in.
template <typename T>
T& rOr(T* p, T& rStandIn) {
    return p ? *p : rStandIn;
}

I_LegacyPackets& rLegacyPackets() { return rOr<I_LegacyPackets>(rServerEventLinks().pLegacy, g_noLegacy); }
I_NewsKernel& rNewsKernel() { return rOr<I_NewsKernel>(rServerEventLinks().pNews, g_noNews); }
I_LanNode& rLanNode() { return rOr<I_LanNode>(rServerEventLinks().pLan, g_standAlone); }
I_FeedSteps& rFeedSteps() { return rOr<I_FeedSteps>(rServerEventLinks().pFeedSteps, g_noFeedSteps); }
I_KernelSteps& rKernelSteps() { return rOr<I_KernelSteps>(rServerEventLinks().pKernelSteps, g_noKernelSteps); }

// Reads the links as they are at the call, so it belongs after the installing. A null pDistributer
// or pOutsideRequests is not traced, since it selects a default.
void vTraceServerEventStandIns() {
    const T_ServerEventLinks& l = rServerEventLinks();
    if (!l.pSession) iBugOut(0, "[TRANS] no quote-server session installed: the event pump stays idle");
    if (!l.pLegacy) iBugOut(0, "[TRANS] no legacy packet handler installed: every packet counts as unknown to it");
    if (!l.pNews) iBugOut(0, "[TRANS] no news kernel installed");
    if (!l.pLan) iBugOut(0, "[TRANS] no LAN node installed: running stand-alone");
    if (!l.pFeedSteps) iBugOut(0, "[TRANS] no feed steps installed: back-fill, event buffer, refresh and sending idle");
    if (!l.pKernelSteps) iBugOut(0, "[TRANS] no kernel steps installed: push registrations and tick cache idle");
}

}  // namespace N_Feed
