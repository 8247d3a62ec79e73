#include "feed/ServerEvents.h"

#include "feed/CompoundPacket.h"
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "feed/TickWindow.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/KivQueue.h"
#include "foundation/MulQueue.h"
#include "platform/Clock.h"

#include <atomic>
#include <memory>
#include <mutex>

using namespace N_Feed;

namespace {

constexpr const char* kServerEventsSourceFile = "DariRiru/TRANS";
constexpr int kEventsPerSignal = 32;

struct T_Distribution {
    C_PacketChannels oChannels;
    C_PacketDistributer oDistributer;
    explicit T_Distribution(const T_DistributeSettings& t) : oDistributer(oChannels, t) {}
};

std::mutex g_distributionLock;
std::unique_ptr<T_Distribution> g_pDistribution;
// The open distribution's distributor, for the packets' look without the
// lock (set after it is made, cleared before it goes).
std::atomic<C_PacketDistributer*> g_pOpenDistributer{nullptr};

// A data server sends on what it hears to its net clients. Out of line:
// its channel would otherwise widen every packet's frame.
[[gnu::noinline]] void vRelayToNetClients(const uint8_t* pData, uint16_t wSize) {
    N_System::N_Channel::C_Channel relay;
    relay.iOpenBroadcaster(kServerSendPacketChannel);
    relay.iSend(pData, wSize);
    relay.vClose();
}

}  // namespace

void vOpenPacketDistribution(const T_DistributeSettings& tSettings) {
    std::lock_guard<std::mutex> hold(g_distributionLock);
    g_pOpenDistributer.store(nullptr, std::memory_order_release);
    g_pDistribution.reset();
    g_pDistribution = std::make_unique<T_Distribution>(tSettings);
    g_pOpenDistributer.store(&g_pDistribution->oDistributer, std::memory_order_release);
}

void vClosePacketDistribution() {
    std::lock_guard<std::mutex> hold(g_distributionLock);
    g_pOpenDistributer.store(nullptr, std::memory_order_release);
    g_pDistribution.reset();
}

C_PacketDistributer& rPacketDistributer() {
    if (C_PacketDistributer* p = rServerEventLinks().pDistributer) return *p;
    if (C_PacketDistributer* p = g_pOpenDistributer.load(std::memory_order_acquire)) return *p;
    std::lock_guard<std::mutex> hold(g_distributionLock);
    if (!g_pDistribution) {
        iBugOut(0, "[TRANS] packet channels opened without the start-up settings");
        g_pDistribution = std::make_unique<T_Distribution>(T_DistributeSettings{});
        g_pOpenDistributer.store(&g_pDistribution->oDistributer, std::memory_order_release);
    }
    return g_pDistribution->oDistributer;
}

bool bPorcessOneEvent(const uint8_t* pData, uint16_t wSize) {
    // The links are looked up once a packet. A service nobody installed is
    // answered here as its stand-in answers (a stand-alone node, every
    // packet unknown to the legacy handler, no step after it), without a
    // call.
    T_ServerEventLinks& links = rServerEventLinks();
    C_PacketDistributer* pDistributer = links.pDistributer;
    if (!pDistributer) pDistributer = g_pOpenDistributer.load(std::memory_order_acquire);
    (pDistributer ? *pDistributer : rPacketDistributer()).vDistributePacket(pData, wSize);
    try {
        I_LanNode* pLan = links.pLan;
        I_TsSession* pSession = links.pSession;
        // The node's kind, asked once a packet (a net client is a LAN
        // edition that is not the data server).
        const bool bLan = pLan && pLan->bLanEdition();
        const bool bDataServer = bLan && pLan->bDataServer();
        if (!bLan || bDataServer || pLan->iLoginStatus() == 1) {
            // The handler reads the packet in place, within its length.
            const int iAnswer = links.pLegacy ? links.pLegacy->iProcessLegacyPacket(pData, wSize) : -1;
            if (iAnswer == -1) {
                if (wSize >= 2 && pData[1] == 0x7F && (pData[0] == ',' || pData[0] == '.')) {
                    I_NewsKernel& news = rNewsKernel();
                    if (news.bRunning()) news.vTakePacket(pData, wSize);
                }
                if (pSession) pSession->vDispatchBySessionState(pData, wSize);
            } else {
                if (links.pFeedSteps) links.pFeedSteps->vAfterLegacyUpdate();
                if (iAnswer == -2 && pSession) pSession->vDispatchBySessionState(pData, wSize);
            }
        } else if (pSession) {
            pSession->vDispatchBySessionState(pData, wSize);
        }
        if (bDataServer && !(wSize >= 3 && pData[0] == 0x18 && pData[2] == 8)) vRelayToNetClients(pData, wSize);
    } catch (...) {
        iBugOut(0, "[Exception] bPorcessOneEvent[%s][%d]", kServerEventsSourceFile, __LINE__);
        return false;
    }
    return true;
}

bool bPumpTsEvents() {
    I_TsSession* pSession = rServerEventLinks().pSession;
    if (!pSession || !pSession->bIsTSConnected()) return false;
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    // A data server relays everything it has before its other duties.
    const bool bBudget = !(rLanNode().bLanEdition() && rLanNode().bDataServer());
    T_CompoundPacket oCompound;
    for (;;) {
        // The kernels hear of a group of events at once, not of every send.
        N_System::N_Channel::C_TrafficBatch batch;
        for (int iEvent = 0; iEvent < kEventsPerSignal; ++iEvent) {
            if (bBudget && !bTickInWindow(dwStart, kManagerPumpBudgetMs, N_Platform::dwGetTickCount())) return true;
            const uint8_t* pData = nullptr;
            uint16_t wSize = 0;
            if (!pSession->bGetNextEvent(pData, wSize)) return false;
            if (wSize >= 2 && pData[0] == 0xF6 && pData[1] == 0xDA) {
                if (!oCompound.bLoad(pData, wSize)) continue;  // dropped
                uint8_t abyItem[256];
                uint8_t byLength = 0;
                for (int i = 0; oCompound.bGetItem(i, abyItem, byLength); ++i) bPorcessOneEvent(abyItem, byLength);
            } else {
                bPorcessOneEvent(pData, wSize);
            }
        }
    }
}

void vApplicationRoutine() {
    I_LegacyPackets& legacy = rLegacyPackets();
    I_FeedSteps& steps = rFeedSteps();
    if (legacy.bTakeApClearRequest()) steps.vSendNamedCommand("AP_CLEAR");
    if (legacy.bTakeReconnectRequest()) steps.vSendNamedCommand("RE_CONNECT");
    steps.vTickRequestStep();
    if (rNewsKernel().bRunning()) rNewsKernel().vCommitRows();
    steps.bEventBufferRoutine();
    rKernelSteps().vPushRegistrationsRoutine();
    rKernelSteps().vTickCacheStep(!rLanNode().bNetClient());
    steps.vRefreshAfterConnect();
    steps.vUserHabitStep();
    MulQueue* pRing = rServerEventLinks().pOutsideRequests;
    if (!pRing && rSendQueue().bOpen()) pRing = &rSendQueue().rQueue();
    if (pRing) {
        uint8_t abyRequest[MulQueue::kMaxRecord];
        while (uint16_t wLength = pRing->iGet(abyRequest)) steps.iSendPacketToTS(0, abyRequest, wLength);
    }
}
