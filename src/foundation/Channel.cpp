#include "foundation/Channel.h"

#include "foundation/BlockPool.h"
#include "foundation/ChannelManager.h"
#include "foundation/Singleton.h"

#include <atomic>
#include <condition_variable>
#include <cstring>

namespace N_System::N_Channel {
namespace {

using N_System::N_Memory::C_BlockPool;
using N_System::N_Memory::C_Singleton;

std::atomic<int> g_iLiveBlocks{0};
std::atomic<int> g_iFailAllocations{0};

}  // namespace

T_ChannelData::~T_ChannelData() { vFree(); }

void T_ChannelData::vFree() {
    if (pData) {
        // The pool outlives the registry (the registry creates it first), so
        // it is only gone when nothing can reach these blocks any more.
        if (auto* pPool = C_Singleton<C_BlockPool>::pInstanceIfAlive())
            pPool->vFree(pData, static_cast<size_t>(iLength));
        g_iLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    pData = nullptr;
    iLength = 0;
}

void T_ChannelData::vSetData(const void* p, int iLen) {
    vFree();
    if (!p || iLen <= 0) return;
    if (g_iFailAllocations.load() > 0 && g_iFailAllocations.fetch_sub(1) > 0) return;
    if (C_Singleton<C_BlockPool>::bDestroyed()) return;
    void* pBlock = C_Singleton<C_BlockPool>::rInstance().pAlloc(static_cast<size_t>(iLen));
    if (!pBlock) return;
    std::memcpy(pBlock, p, static_cast<size_t>(iLen));
    pData = static_cast<unsigned char*>(pBlock);
    iLength = iLen;
    g_iLiveBlocks.fetch_add(1, std::memory_order_relaxed);
}

int T_ChannelData::iLiveBlocks() { return g_iLiveBlocks.load(); }
void T_ChannelData::vFailAllocations(int n) { g_iFailAllocations.store(n); }

struct T_ChannelBlock {
    std::atomic<int> iHolds{1};
    T_ChannelData tData;
};

T_ChannelBlock* pNewChannelBlock(const void* pData, int iLength) {
    auto* p = new (std::nothrow) T_ChannelBlock;
    if (p) p->tData.vSetData(pData, iLength);
    return p;
}

void vHoldChannelBlock(T_ChannelBlock* pBlock) { pBlock->iHolds.fetch_add(1, std::memory_order_relaxed); }

void vReleaseChannelBlock(T_ChannelBlock* pBlock) {
    if (pBlock && pBlock->iHolds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete pBlock;
}

C_Channel::T_ChannelEntityWap::~T_ChannelEntityWap() {
    for (T_ChannelBlock* p : qBlocks) vReleaseChannelBlock(p);
}

C_Channel::~C_Channel() { vClose(); }

int C_Channel::iOpen(const std::string& sName, uint8_t byListener) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vClose();
    auto* pState = new T_ChannelEntityWap;
    pState->byListener = byListener;
    m_pEntity.vReset(pState);
    C_ChannelManager* pManager = C_ChannelManager::pGet();
    if (!pManager || !m_pEntity) return -1;  // after exit: an unregistered state
    int i = pManager->iRegister(sName, m_pEntity);
    m_pEntity->iIndex = i;
    return i;
}

int C_Channel::iOpenBroadcaster(const std::string& sName) { return iOpen(sName, 0); }
int C_Channel::iOpenListener(const std::string& sName) { return iOpen(sName, 1); }

namespace {

// Both counts sequentially consistent: a sender that misses a waiter's
// count is seen by that waiter's check of the traffic count.
std::atomic<uint64_t> g_uTraffic{0};
std::atomic<int> g_iTrafficWaiters{0};
std::mutex g_trafficLock;
std::condition_variable g_cvTraffic;

}  // namespace

void vSignalChannelTraffic() {
    g_uTraffic.fetch_add(1);
    if (g_iTrafficWaiters.load() > 0) {
        std::lock_guard<std::mutex> hold(g_trafficLock);
        g_cvTraffic.notify_all();
    }
}

uint64_t uChannelTraffic() { return g_uTraffic.load(); }

void vWaitForChannelTraffic(uint64_t uSeen, uint32_t dwMilliseconds) {
    std::unique_lock<std::mutex> hold(g_trafficLock);
    g_iTrafficWaiters.fetch_add(1);
    g_cvTraffic.wait_for(hold, std::chrono::milliseconds(dwMilliseconds), [uSeen] { return g_uTraffic.load() != uSeen; });
    g_iTrafficWaiters.fetch_sub(1);
}

int C_Channel::iSend(const void* pData, int iLength) {
    int iSent = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (!m_pEntity || m_pEntity->iIndex < 0 || !pData || iLength <= 0) return 0;
        C_ChannelManager* pManager = C_ChannelManager::pGet();
        if (!pManager) return 0;
        iSent = pManager->iBroadcast(m_pEntity->iIndex, pData, iLength);
    }
    vSignalChannelTraffic();
    return iSent;
}

bool C_Channel::bTakeQueuedLocked() {
    if (!m_pEntity) return false;
    std::lock_guard<std::mutex> q(m_pEntity->lock);
    if (m_pEntity->qBlocks.empty()) return false;
    if (m_qTaken.empty()) {
        m_qTaken.swap(m_pEntity->qBlocks);
    } else {
        m_qTaken.insert(m_qTaken.end(), m_pEntity->qBlocks.begin(), m_pEntity->qBlocks.end());
        m_pEntity->qBlocks.clear();
    }
    m_pEntity->iCount = 0;
    return true;
}

void C_Channel::vDropTakenLocked() {
    for (T_ChannelBlock* p : m_qTaken) vReleaseChannelBlock(p);
    m_qTaken.clear();
}

bool C_Channel::bHasMessage() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return !m_qTaken.empty() || bTakeQueuedLocked();
}

bool C_Channel::bFront(const unsigned char*& pData, int& iLength) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_qTaken.empty() && !bTakeQueuedLocked()) return false;
    pData = m_qTaken.front()->tData.pData;
    iLength = m_qTaken.front()->tData.iLength;
    return true;
}

const unsigned char* C_Channel::pFrontData() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_qTaken.empty() && !bTakeQueuedLocked()) return nullptr;
    return m_qTaken.front()->tData.pData;
}

int C_Channel::iFrontSize() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_qTaken.empty() && !bTakeQueuedLocked()) return 0;
    return m_qTaken.front()->tData.iLength;
}

void C_Channel::vPopFront() {
    T_ChannelBlock* pBlock = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (m_qTaken.empty() && !bTakeQueuedLocked()) return;
        pBlock = m_qTaken.front();
        m_qTaken.pop_front();
    }
    vReleaseChannelBlock(pBlock);  // after the lock: the last hold frees a pool block
}

int C_Channel::iQueueSize() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    int n = static_cast<int>(m_qTaken.size());
    if (!m_pEntity) return n;
    std::lock_guard<std::mutex> q(m_pEntity->lock);
    return n + m_pEntity->iCount;
}

std::string C_Channel::sGetName() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pEntity || m_pEntity->iIndex < 0) return "";
    C_ChannelManager* pManager = C_ChannelManager::pGet();
    return pManager ? pManager->sGetName(m_pEntity->iIndex) : "";
}

void C_Channel::vClose() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vDropTakenLocked();
    if (!m_pEntity) return;
    if (m_pEntity->iIndex >= 0) {
        if (C_ChannelManager* pManager = C_ChannelManager::pGet()) pManager->vUnregister(m_pEntity->iIndex, m_pEntity);
    }
    m_pEntity.vRelease();
}

void C_Channel::vBugOutAll() {
    if (C_ChannelManager* pManager = C_ChannelManager::pGet()) pManager->vBugOutAll();
}

}  // namespace N_System::N_Channel
