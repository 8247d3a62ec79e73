#include "kernel/TARNKernel.h"

#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/TickWindow.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/ChannelManager.h"
#include "kernel/ClearMessage.h"
#include "kernel/Kernel.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/FreeHeap.h"
#include "platform/ThreadSys.h"

#include <algorithm>
#include <cstring>

using namespace N_ApKernel;

C_TARNKernel* g_pTARNKernel = nullptr;
std::atomic<bool> g_bAutoReconnect{false};

namespace {

constexpr const char* kSourceFile = "APKernel/TARNKrnl";

// An idle routine waits for the next block on any channel, which wakes it
// at once (and so does a stop). The kernel, first-part and hub passes have
// nothing else to do; the session's events and the screens' sends come by
// channel too. What arrives another way (the application pass's timers, the
// outside programs' shared send ring, the reconnect check) waits at most
// this long: a look 20 times a second keeps an idle program idle.
constexpr uint32_t kChannelPassWaitMs = 50;
// The kernels' routines are woken by the packets on their channels; alone
// they look five times a second (their timed writes and saves).
constexpr uint32_t kKernelPassWaitMs = 200;
// The passes that only traffic feeds (the hub's; the manager's own while the
// session is live and signals its changes) look alone once a second.
constexpr uint32_t kTrafficOnlyWaitMs = 1000;
// The shortest time between two passes of a routine woken by traffic (a
// hundredth of a second: the screens look no more often).
constexpr uint32_t kGatherMs = 10;

// Stand-ins for the services nobody installed.
class C_NoHub : public I_UpdateHub {
public:
    void vRoutine() override {}
    bool bNoticesPending() override { return false; }
};
C_NoHub g_noHub;

void vShowStatus(I_StatusBox* p, const char* pszText) {
    if (p) p->vShow(pszText);
    else iBugOut(0, "[StatusBox] %s", pszText);
}

// A busy market signals traffic thousands of times a second, and every pass
// runs all the routines: what comes within a few milliseconds of the last
// pass is taken in one.
void vGatherSince(uint32_t dwPassEnd) {
    const int32_t iSince = N_Platform::iTickDiff(N_Platform::dwGetTickCount(), dwPassEnd);
    if (iSince >= 0 && iSince < int32_t(kGatherMs)) N_Platform::vSleep(kGatherMs - uint32_t(iSince));
}

}  // namespace

void C_ManagerThread::vRun() {
    vTraceRunning(m_pszName);
    try {
        uint32_t dwPassEnd = N_Platform::dwGetTickCount() - kGatherMs;
        while (!bStopFlag()) {
            const uint64_t uSeen = N_System::N_Channel::uChannelTraffic();
            const bool bMore = bPass();
            dwPassEnd = N_Platform::dwGetTickCount();
            if (bMore) continue;
            N_System::N_Channel::vWaitForChannelTraffic(uSeen, uIdleWaitMs());
            if (!bStopFlag()) vGatherSince(dwPassEnd);
        }
    } catch (...) {
        vTraceException(m_pszName, kSourceFile, __LINE__);
    }
    vTraceOutRun(m_pszName);
}

uint32_t C_ManagerThread::uIdleWaitMs() const { return kChannelPassWaitMs; }
uint32_t C_FirstPartKernelRoution::uIdleWaitMs() const { return kKernelPassWaitMs; }
uint32_t C_KernelRoution::uIdleWaitMs() const { return kKernelPassWaitMs; }
uint32_t C_DIRodeRoution::uIdleWaitMs() const { return kTrafficOnlyWaitMs; }

bool C_FirstPartKernelRoution::bPass() { return m_rManager.bFirstPartPass(); }
bool C_KernelRoution::bPass() { return m_rManager.bKernelPass(); }
bool C_ApplicationRoution::bPass() {
    m_rManager.vApplicationPass();
    return false;
}
bool C_DIRodeRoution::bPass() { return m_rManager.bHubPass(); }

C_TARNKernel::C_TARNKernel(const char* pszMode, I_KernelFactory* pFactory, T_KernelServices tServices)
    : m_sMode(pszMode ? pszMode : ""), m_rFactory(pFactory ? *pFactory : rKernelRegistry()), m_tServices(tServices) {
    if (!m_tServices.pHub) iBugOut(0, "[C_TARNKernel] no update hub installed: its thread idles");
    if (!m_tServices.pStatusBox) iBugOut(0, "[C_TARNKernel] no status box installed: its texts go to the trace");
    if (!m_tServices.pMemory) iBugOut(0, "[C_TARNKernel] no memory report installed");
    N_Feed::vTraceServerEventStandIns();
    vCreateKernels();
    m_oFileNotify.iOpenBroadcaster("與TS連線後異動的檔案");
    m_oHub.iOpenBroadcaster("TARNKrnlToDIRode");
}

C_TARNKernel::~C_TARNKernel() {
    // No routine may run on a kernel that is being deleted: the threads stop
    // before anything goes.
    vTerminate();
    // The packets the kernels had not taken yet (a backlog on a loaded
    // machine) were received all the same: their ticks and rows go in
    // before the kernels write their files. A pass that takes none ends it.
    try {
        for (int iLeft = iPendingPackets(); iLeft > 0;) {
            bFirstPartPass();
            bKernelPass();
            const int iNow = iPendingPackets();
            if (iNow >= iLeft) break;
            iLeft = iNow;
        }
    } catch (...) {
        vTraceException("C_TARNKernel", kSourceFile, __LINE__);
    }
    static const E_KernelRole kOrder[] = {KR_PRICE_DIFF, KR_STOCK_A, KR_STOCK_B,     KR_STOCK_C,
                                          KR_TFE,        KR_TWI,     KR_INTER_FINANCE, KR_OCS,
                                          KR_INTERNATIONAL, KR_GLOBAL_FX, KR_IDX};
    m_vKernels.clear();
    for (E_KernelRole e : kOrder) m_apKernel[e].reset();
    m_oLink.vDeleteKernels();
    m_oHub.vClose();
    m_oFileNotify.vClose();
    vStop();
}

void C_TARNKernel::vCreateKernels() {
    m_oLink.vSetModeText(m_sMode);
    static const struct {
        E_KernelRole eRole;
        C_KernelLink::E_Slot eSlot;
    } kLink[] = {{KR_SECTOR_KIND, C_KernelLink::SECTOR_KIND},
                 {KR_FUTURES_STORE, C_KernelLink::FUTURES_STORE},
                 {KR_OPTIONS, C_KernelLink::OPTIONS}};
    for (const auto& l : kLink) {
        if (!m_oLink.bCreate(l.eSlot)) continue;
        std::unique_ptr<C_Kernel> p = m_rFactory.pCreate(l.eRole, m_sMode, m_oLink);
        // A kernel this program does not build leaves its slot empty; the
        // next ones are still made (the futures store needs no sector kinds).
        if (!p) continue;
        C_Kernel& r = *p;
        m_oLink.vSetKernel(l.eSlot, std::move(p));
        if (!m_rFactory.bStart(l.eRole, r, m_sMode)) {
            iBugOut(0, "[C_TARNKernel] Kernel[%s] start failed", r.rName().c_str());
            break;
        }
    }
    static const E_KernelRole kOwn[] = {KR_STOCK_A,       KR_STOCK_B, KR_IDX,        KR_TFE,
                                        KR_TWI,           KR_INTERNATIONAL, KR_INTER_FINANCE, KR_OCS,
                                        KR_PRICE_DIFF,    KR_GLOBAL_FX, KR_STOCK_C};
    for (E_KernelRole e : kOwn) {
        m_apKernel[e] = m_rFactory.pCreate(e, m_sMode, m_oLink);
        if (!m_apKernel[e]) continue;
        if (m_rFactory.bStart(e, *m_apKernel[e], m_sMode)) {
            m_vKernels.push_back(m_apKernel[e].get());
            m_abListed[e] = true;
        } else {
            iBugOut(0, "[C_TARNKernel] Kernel[%s] start failed: left out of the list", m_apKernel[e]->rName().c_str());
        }
    }
    // The link's sector-kind and options kernels run even when their start
    // failed; the futures store runs inside "台指".
    for (C_KernelLink::E_Slot e : {C_KernelLink::SECTOR_KIND, C_KernelLink::OPTIONS})
        if (C_Kernel* p = m_oLink.pKernel(e)) m_vKernels.push_back(p);
}

C_Kernel* C_TARNKernel::pKernelOf(E_KernelRole eRole) const {
    switch (eRole) {
    case KR_SECTOR_KIND: return m_oLink.pKernel(C_KernelLink::SECTOR_KIND);
    case KR_FUTURES_STORE: return m_oLink.pKernel(C_KernelLink::FUTURES_STORE);
    case KR_OPTIONS: return m_oLink.pKernel(C_KernelLink::OPTIONS);
    default: return eRole >= 0 && eRole < KR_COUNT ? m_apKernel[eRole].get() : nullptr;
    }
}

namespace {

bool bStartTraced(N_System::N_Thread::C_Thread& t, const char* pszThread, int iPriority, const char* pszTrace, int iLine) {
    if (!t.bStart(iPriority)) {
        // A thread that does not exist must not pass for a running one.
        iBugOut(0, "[C_TARNKernel] %s thread could not be created [%s][%d]", pszThread, kSourceFile, iLine);
        return false;
    }
    if (pszTrace) iBugOut(0, pszTrace, kSourceFile, iLine);
    return true;
}

// The routines' bits in a mask of uStopRoutines.
enum : uint32_t { kHubBit = 1, kApplicationBit = 2, kKernelBit = 4, kFirstPartBit = 8, kAllRoutines = 15 };

}  // namespace

bool C_TARNKernel::bStart() {
    iBugOut(0, "●C_TARNKernel.bStart() called [%s][%d]", kSourceFile, __LINE__);
    bool bAll = bStartTraced(*this, "C_TARNKernel", 0, nullptr, __LINE__);
    bAll = bStartRoutines(kAllRoutines) && bAll;
    m_bStarted = true;
    return bAll;
}

bool C_TARNKernel::bStartRoutines(uint32_t uMask) {
    bool bAll = true;
    if (uMask & kHubBit) bAll = bStartTraced(m_oDIRode, "C_DIRodeRoution", 0, nullptr, __LINE__) && bAll;
    if (uMask & kApplicationBit)
        bAll = bStartTraced(m_oApplication, "C_ApplicationRoution", 0, "●m_oApplicationRoution.bStart() called [%s][%d]",
                            __LINE__) && bAll;
    if (uMask & kKernelBit)
        bAll = bStartTraced(m_oKernelRoution, "C_KernelRoution", 0, "●m_KernelRoution.bStart() called [%s][%d]",
                            __LINE__) && bAll;
    if (uMask & kFirstPartBit)
        bAll = bStartTraced(m_oFirstPart, "C_FirstPartKernelRoution", N_Platform::THREAD_PRIORITY_ABOVE_NORMAL,
                            "●m_FirstPartKernelRoution.bStart() called [%s][%d]", __LINE__) && bAll;
    return bAll;
}

uint32_t C_TARNKernel::uStopRoutines() {
    uint32_t uMask = 0;
    const struct {
        C_ManagerThread& rThread;
        uint32_t uBit;
    } kRoutines[] = {{m_oDIRode, kHubBit}, {m_oApplication, kApplicationBit}, {m_oKernelRoution, kKernelBit},
                     {m_oFirstPart, kFirstPartBit}};
    for (const auto& r : kRoutines) {
        if (!r.rThread.bHasThread()) continue;
        r.rThread.vStop();
        uMask |= r.uBit;
    }
    return uMask;
}

void C_TARNKernel::vTerminate() {
    // The own thread only raises its flags and waits for no clearing.
    if (bRunning() && iThreadId() == N_Platform::iCurrentThreadId()) return vTerminateThreads();
    std::lock_guard<std::mutex> hold(m_outsideLock);
    vTerminateThreads();
}

void C_TARNKernel::vTerminateThreads() {
    m_bStarted = false;
    // The own thread first: a clearing it runs stops and starts the other
    // four, and it ends within its pass.
    vStop();
    iBugOut(0, "●m_oProcessPacketRoution.vTerminatet() called [%s][%d]", kSourceFile, __LINE__);
    m_oDIRode.vStop();
    iBugOut(0, "●m_DIRodeRoution.vTerminate() called [%s][%d]", kSourceFile, __LINE__);
    m_oApplication.vStop();
    iBugOut(0, "●C_TARNKernel.vTerminate() called [%s][%d]", kSourceFile, __LINE__);
    m_oKernelRoution.vStop();
    iBugOut(0, "●m_KernelRoution.vTerminate() called [%s][%d]", kSourceFile, __LINE__);
    m_oFirstPart.vStop();
    iBugOut(0, "●m_FirstPartKernelRoution.vTerminatet() called [%s][%d]", kSourceFile, __LINE__);
}

void C_TARNKernel::vRun() {
    vTraceRunning("C_TARNKernel");
    try {
        uint32_t dwPassEnd = N_Platform::dwGetTickCount() - kGatherMs;
        while (!bStopFlag()) {
            const uint64_t uSeen = N_System::N_Channel::uChannelTraffic();
            N_Feed::rSessionChanges().vWatch();
            const bool bMore = bOwnPass();
            dwPassEnd = N_Platform::dwGetTickCount();
            if (bMore) continue;
            N_System::N_Channel::vWaitForChannelTraffic(uSeen, uOwnIdleWaitMs());
            if (!bStopFlag()) vGatherSince(dwPassEnd);
        }
    } catch (...) {
        vTraceException("C_TARNKernel", kSourceFile, __LINE__);
    }
    vTraceOutRun("C_TARNKernel");
}

uint32_t C_TARNKernel::uOwnIdleWaitMs() {
    // The LAN duties and the reconnect check are looked at 20 times a second;
    // a live session's events and sends come by channel.
    N_Feed::I_TsSession* pSession = N_Feed::rServerEventLinks().pSession;
    const bool bQuiet = !N_Feed::rLanNode().bLanEdition() && pSession && pSession->bQuietWhileLive();
    return bQuiet ? kTrafficOnlyWaitMs : kChannelPassWaitMs;
}

bool C_TARNKernel::bOwnPass() {
    const bool bBudgetOut = bPumpTsEvents();
    N_Feed::I_LanNode& lan = N_Feed::rLanNode();
    N_Feed::I_TsSession* pSession = N_Feed::rServerEventLinks().pSession;
    if (lan.bLanEdition()) {
        if (lan.bUdpRecordReceiver()) {
            uint8_t abyRecord[2078];
            if (int n = lan.iPopRecord(abyRecord); n > 0) lan.vHandleControlRecord(abyRecord, n);
        }
        if (lan.bDataServer()) {
            lan.vDropExpiredClients();
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            if (!m_bRollCallDone || !bTickInWindow(m_dwRollCallStart, kRollCallMs, dwNow)) {
                m_bRollCallDone = true;
                m_dwRollCallStart = dwNow;
                lan.vRollCall();
            }
        } else {
            // A client's data come from its data server: it is always live.
            if (pSession) {
                pSession->vSetState(N_Feed::AP_STATUS_REAL_TIME);
                pSession->vMarkConnected();
            }
            return bBudgetOut;
        }
    }
    if (pSession) pSession->vSendPending();
    if (g_bAutoReconnect && pSession) {
        const int iState = pSession->iGetState();
        if (!pSession->bIsTSConnected() && iState != N_Feed::AP_STATUS_ILLEGAL_LOGIN &&
            iState != N_Feed::AP_STATUS_ESCAPE) {
            vShowStatus(m_tServices.pStatusBox, "連線中...");
            pSession->vCloseTSConnection();
            pSession->vReopenTSConnection();
            pSession->vSetConnectMode("RealTime");
        }
    }
    return bBudgetOut;
}

bool C_TARNKernel::bFirstPartPass() {
    const size_t uEnd = std::min(m_vKernels.size(), size_t(std::max(0, m_iFirstPartCount)));
    for (size_t i = 0; i < uEnd; ++i) m_vKernels[i]->vRoutine();
    return iPendingFirstPartPackets() > 0;
}

bool C_TARNKernel::bKernelPass() {
    for (size_t i = size_t(std::max(0, m_iFirstPartCount)); i < m_vKernels.size(); ++i) m_vKernels[i]->vRoutine();
    // Its own kernels' packets only: the first part's are the other thread's,
    // and going on for them spun this one until that thread took them.
    return iPendingOf(size_t(std::max(0, m_iFirstPartCount)), m_vKernels.size()) > 0;
}

void C_TARNKernel::vApplicationPass() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!m_bMemoryReported || bTimerDue(dwNow, m_dwMemoryReportDue)) {
        m_bMemoryReported = true;
        if (m_tServices.pMemory) m_tServices.pMemory->vReport();
        m_dwMemoryReportDue = dwNow + kMemoryReportMs;
    }
    vFreeHeapPass(dwNow);
    vApplicationRoutine();
    N_System::N_Channel::vTraceListenerLoadsIfAsked();
}

// The start-up's own peak is freed by the first minute's return. Between two
// minutes, a reader's backlog that has drained leaves its pages with the
// allocator: freed blocks that were written again are resident, though the
// allocator's own count of free bytes does not move. A resident size risen well
// above its lowest since the last return goes back within a second, so the
// terminal does not hold such a peak until the minute is over; a rise that
// is live data costs one return and becomes the new lowest. A backlog of the
// kernels' packets that has drained returns its heap a second or two after,
// however little that was: a lagging machine's last backlog before a quiet
// market (the close) otherwise stayed until the minute was over.
void C_TARNKernel::vFreeHeapPass(uint32_t dwNow) {
    auto uResident = [this] {
        return m_tServices.pfnResidentBytes ? m_tServices.pfnResidentBytes() : N_Platform::uResidentBytes();
    };
    if (!m_bFreeHeapTimed) {
        m_bFreeHeapTimed = true;
        m_dwFreeHeapReturned = m_dwResidentLooked = dwNow;
        m_uResidentLow = uResident();
        return;
    }
    bool bReturn = N_Platform::bTickElapsed(dwNow, m_dwFreeHeapReturned, kReturnFreeHeapMs);
    if (!bReturn && N_Platform::bTickElapsed(dwNow, m_dwResidentLooked, kLookAtResidentMs)) {
        m_dwResidentLooked = dwNow;
        const size_t u = uResident();
        if (u < m_uResidentLow) m_uResidentLow = u;
        bReturn = u - m_uResidentLow >= kReturnRisenBytes;
        const int iPending = m_tServices.pfnPendingPackets ? m_tServices.pfnPendingPackets() : iPendingPackets();
        if (iPending >= kBacklogPackets) m_iBacklogLooks = 1;
        else if (iPending > 0) m_iBacklogLooks = std::min(m_iBacklogLooks, 1);
        else if (m_iBacklogLooks > 0 && ++m_iBacklogLooks > 2) bReturn = true;
    }
    if (!bReturn) return;
    m_iBacklogLooks = 0;
    if (m_tServices.pfnReturnFreeHeap) m_tServices.pfnReturnFreeHeap();
    else N_Platform::vReturnFreeHeap();
    m_dwFreeHeapReturned = m_dwResidentLooked = dwNow;
    m_uResidentLow = uResident();
}

bool C_TARNKernel::bHubPass() {
    I_UpdateHub& hub = m_tServices.pHub ? *m_tServices.pHub : g_noHub;
    hub.vRoutine();
    return hub.bNoticesPending();
}

void C_TARNKernel::vClearWait(uint32_t dwMilliseconds) {
    if (m_tServices.pfnClearWait) m_tServices.pfnClearWait(dwMilliseconds);
    else N_Platform::vSleep(dwMilliseconds);
}

void C_TARNKernel::vClearOne(E_KernelRole eRole, const char* pszReason) {
    // A kernel left out of the list never started: there is nothing to clear.
    if (m_abListed[eRole] && m_apKernel[eRole]) m_rFactory.vClear(eRole, *m_apKernel[eRole], pszReason);
}

void C_TARNKernel::vClearMarkets(const char* pszReason, T_ClearStep pfnStep, void* pStepContext) {
    const char* pszText = pszReason ? pszReason : "";
    iBugOut(0, "[C_TARNKernel] Receive[%s] Clear Start", pszText);
    if (bRunning() && iThreadId() == N_Platform::iCurrentThreadId()) {
        // The server's clearing, on the packet thread. No other clearing
        // runs beside it (one from outside stops this thread first and waits
        // for its pass), and the four routines wait for nothing of it.
        iBugOut(0, "[C_TARNKernel] Terminate the routines beside the packet thread");
        const uint32_t uStopped = uStopRoutines();
        vClearStopped(pszText, pfnStep, pStepContext);
        iBugOut(0, "[C_TARNKernel] Start the routines beside the packet thread again");
        bStartRoutines(uStopped);
    } else {
        std::lock_guard<std::mutex> hold(m_outsideLock);
        // Threads that were not running (between cycles, during a history
        // download) are neither stopped nor started by a clear.
        const bool bFromElsewhere = m_bStarted;
        if (bFromElsewhere) {
            iBugOut(0, "[C_TARNKernel] Terminate C_TARNKernel Threads");
            vTerminateThreads();
        }
        vClearStopped(pszText, pfnStep, pStepContext);
        if (bFromElsewhere) {
            iBugOut(0, "[C_TARNKernel] Start Running C_TARNKernel Threads");
            bStart();
        }
    }
    if (N_Platform::bBig5EqualNoCase(pszText, "清盤") || N_Platform::bBig5EqualNoCase(pszText, "手動清盤"))
        m_oHub.iSend("重建DIRode", int(sizeof("重建DIRode")));
    iBugOut(0, "[C_TARNKernel] Receive[%s] Clear End", pszText);
}

void C_TARNKernel::vClearStopped(const char* pszText, T_ClearStep pfnStep, void* pStepContext) {
    if (pfnStep) pfnStep(pStepContext);
    m_oFileNotify.iSend(pszText, int(std::strlen(pszText)) + 1);
    iBugOut(0, "[C_TARNKernel] Send[%s] To FileNotifyChannel", pszText);
    vClearWait(500);

    auto pMessage = std::make_unique<C_ClearMessage>(pszText, m_tServices.pStatusBox, m_tServices.pfnClearWait);
    pMessage->bStart();
    iBugOut(0, "[C_TARNKernel] Start Running C_ClearMessage Thread");

    if (m_oLink.bCreate(C_KernelLink::SECTOR_KIND) && m_oLink.pKernel(C_KernelLink::SECTOR_KIND))
        m_rFactory.vClear(KR_SECTOR_KIND, *m_oLink.pKernel(C_KernelLink::SECTOR_KIND), pszText);
    if (m_oLink.bCreate(C_KernelLink::OPTIONS) && m_oLink.pKernel(C_KernelLink::OPTIONS))
        m_rFactory.vClear(KR_OPTIONS, *m_oLink.pKernel(C_KernelLink::OPTIONS), pszText);
    iBugOut(0, "[C_TARNKernel] 舊Kernel清盤完成!!");
    vClearOne(KR_STOCK_A, pszText);
    iBugOut(0, "[C_TARNKernel] 上市清盤完成!!");
    vClearOne(KR_STOCK_B, pszText);
    iBugOut(0, "[C_TARNKernel] 上櫃清盤完成!!");
    vClearOne(KR_STOCK_C, pszText);
    iBugOut(0, "[C_TARNKernel] 權證清盤完成!!");
    vClearOne(KR_PRICE_DIFF, pszText);
    iBugOut(0, "[C_TARNKernel] 價差清盤完成!!");
    vClearOne(KR_TFE, pszText);  // the futures store, through its engine
    iBugOut(0, "[C_TARNKernel] 台指清盤完成!!");
    {
        N_System::N_Channel::C_Channel reload;
        reload.iOpenBroadcaster("需要重新Reload的Kernel");
        reload.iSend("摩根", int(sizeof("摩根")));
    }
    iBugOut(0, "[C_TARNKernel] 摩根清盤完成!!");
    iBugOut(0, "[C_TARNKernel] 國際金融清盤完成!!");
    vClearOne(KR_OCS, pszText);
    iBugOut(0, "[C_TARNKernel] 興櫃清盤完成!!");
    vClearOne(KR_INTERNATIONAL, pszText);
    iBugOut(0, "[C_TARNKernel] 國際指數清盤完成!!");
    vClearOne(KR_GLOBAL_FX, pszText);
    iBugOut(0, "[C_TARNKernel] 國際外匯清盤完成!!");
    vClearOne(KR_IDX, pszText);
    iBugOut(0, "[C_TARNKernel] 新大盤清盤完成!!");

    pMessage->vStop();
    iBugOut(0, "[C_TARNKernel] Terminate C_ClearMessage Thread");
}
