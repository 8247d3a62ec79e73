/*
 * Keeps a table of channel names in which an entry's position is the index callers hold.
 * Registering adds an endpoint to the entry's list and, for a listener, to the entry's route;
 * unregistering takes it out of both. m_lock guards the table, and a route's own lock is taken
 * inside it when listeners change, so code that holds a route's lock must not call back into the
 * registry. A broadcast takes only the route from the table and delivers after m_lock is released.
 * Load traces are requested through an atomic flag and written by the next pass that finds it set.
 */
#include "foundation/ChannelManager.h"

#include "foundation/BlockPool.h"
#include "foundation/BugOut.h"
#include "foundation/Singleton.h"

#include <algorithm>
#include <atomic>

namespace N_System::N_Channel {

using N_System::N_Memory::C_Singleton;

C_ChannelManager::C_ChannelManager() {
    // Created first, the pool is destroyed after the registry, so blocks
    // still queued at exit go back to a live pool.
    if (!C_Singleton<N_System::N_Memory::C_BlockPool>::bDestroyed())
        C_Singleton<N_System::N_Memory::C_BlockPool>::vCreate();
}

C_ChannelManager* C_ChannelManager::pGet() {
    if (C_Singleton<C_ChannelManager>::bDestroyed()) return nullptr;
    return &C_Singleton<C_ChannelManager>::rInstance();
}

// An empty name marks a free entry, so it is refused here; otherwise looking up "" would give a
// freed entry as if it were a channel.
int C_ChannelManager::iFindNameLocked(const std::string& sName) const {
    if (sName.empty()) return -1;
    for (size_t i = 0; i < m_vNodes.size(); ++i)
        if (m_vNodes[i].sName == sName) return static_cast<int>(i);
    return -1;
}

// Entries are reused or appended but not erased, which keeps the indices stored in endpoints
// valid. The entry returned still counts as free: iRegister names it under the same hold of
// m_lock, before another thread can pick it.
int C_ChannelManager::iFreeSlotLocked() {
    for (size_t i = 0; i < m_vNodes.size(); ++i)
        if (m_vNodes[i].sName.empty()) return static_cast<int>(i);
    m_vNodes.emplace_back();
    m_vNodes.back().pRoute.vReset(new T_ChannelRoute);
    return static_cast<int>(m_vNodes.size()) - 1;
}

int C_ChannelManager::iRegister(const std::string& sName, const C_Channel::T_EntityPtr& pEntity) {
    std::lock_guard<std::mutex> hold(m_lock);
    int i = iFindNameLocked(sName);
    if (i < 0) {
        i = iFreeSlotLocked();
        m_vNodes[i].sName = sName;
    }
    // Bound only now, because appending an entry may have moved the whole vector.
    T_ChannelNode& node = m_vNodes[i];
    auto& v = node.vList;
    // An endpoint already in the list is not added twice. A null one adds nothing, yet its name
    // still gets an entry and an index.
    if (pEntity && std::none_of(v.begin(), v.end(), [&](const auto& p) { return p.pGet() == pEntity.pGet(); })) {
        pEntity->iIndex = i;
        pEntity->pRoute = node.pRoute;
        if (pEntity->byListener == 1 && node.pRoute) {
            std::lock_guard<C_ChannelLock> send(node.pRoute->lock);
            node.pRoute->vListeners.push_back(pEntity.pGet());
            node.pRoute->vListenersChanged();
        }
        v.push_back(pEntity);
    }
    return i;
}

void C_ChannelManager::vUnregister(int iIndex, const C_Channel::T_EntityPtr& pEntity) {
    std::vector<C_Channel::T_EntityPtr> vDropped;  // released after the lock
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vNodes.size()) return;
    auto& node = m_vNodes[iIndex];
    // The route holds plain pointers to its listeners, so the endpoint leaves it before the list's
    // own pointer is dropped below.
    if (node.pRoute) {
        std::lock_guard<C_ChannelLock> send(node.pRoute->lock);
        auto& vListeners = node.pRoute->vListeners;
        vListeners.erase(std::remove(vListeners.begin(), vListeners.end(), pEntity.pGet()), vListeners.end());
        node.pRoute->vListenersChanged();
    }
    for (auto it = node.vList.begin(); it != node.vList.end();) {
        if (it->pGet() == pEntity.pGet()) {
            vDropped.push_back(*it);
            it = node.vList.erase(it);
        } else {
            ++it;
        }
    }
    // The last endpoint to leave frees the entry for another name.
    if (node.vList.empty()) node.sName.clear();
}

int C_ChannelManager::iFindName(const std::string& sName) {
    std::lock_guard<std::mutex> hold(m_lock);
    return iFindNameLocked(sName);
}

int C_ChannelManager::iFreeSlot() {
    std::lock_guard<std::mutex> hold(m_lock);
    return iFreeSlotLocked();
}

std::string C_ChannelManager::sGetName(int iIndex) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vNodes.size()) return "";
    return m_vNodes[iIndex].sName;
}

int C_ChannelManager::iEntryCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_vNodes.size());
}

int C_ChannelManager::iBroadcast(int iIndex, const void* pData, int iLength) {
    if (!pData || iLength <= 0) return 0;
    // A share of the route, taken under m_lock, keeps it alive for the delivery even if the entry
    // is freed meanwhile.
    N_System::N_Memory::C_SharePtr<T_ChannelRoute> pRoute;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vNodes.size()) return 0;
        pRoute = m_vNodes[iIndex].pRoute;
    }
    return pRoute ? pRoute->iDeliver(pData, iLength) : 0;
}

std::vector<T_ListenerLoad> C_ChannelManager::vListenerLoads() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<T_ListenerLoad> v;
    for (const auto& node : m_vNodes) {
        // Starting at -1 keeps an idle listener (0 blocks) in the result and leaves out a channel
        // that has only broadcasters. The two maxima are independent: listeners with 3 blocks in a
        // ring of 16 and 7 blocks in a ring of 8 give 7 and 16.
        int iMost = -1;
        uint32_t uSlots = 0;
        for (const auto& p : node.vList)
            if (p->byListener) {
                iMost = std::max(iMost, p->qBlocks.iSize());
                uSlots = std::max(uSlots, p->qBlocks.uSlots());
            }
        if (iMost >= 0) v.push_back({node.sName, iMost, uSlots});
    }
    return v;
}

namespace {
std::atomic<bool> g_bLoadsAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void vAskListenerLoads() { g_bLoadsAsked.store(true, std::memory_order_relaxed); }

void vTraceListenerLoadsIfAsked() {
    // The exchange takes the request, so several requests made before one pass give a single
    // trace.
    if (!g_bLoadsAsked.exchange(false, std::memory_order_relaxed)) return;
    C_ChannelManager* pManager = C_ChannelManager::pGet();
    if (!pManager) return;
    const std::vector<T_ListenerLoad> v = pManager->vListenerLoads();
    for (const T_ListenerLoad& t : v)
        iBugOut(0, "[Channel] listener [%s] holds [%d] blocks, ring [%u]", t.sName.c_str(), t.iBlocks, t.uSlots);
    iBugOut(0, "[Channel] listener loads of %d channels, rings beyond the first %lld bytes", static_cast<int>(v.size()),
            static_cast<long long>(C_BlockQueue::llRingBytes()));
}

void C_ChannelManager::vBugOutAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    iBugOut(0, "==========C_Channel BugOut All Start==========");
    for (auto& node : m_vNodes) {
        iBugOut(0, "==>C_Channel BugOut [%s] Start", node.sName.c_str());
        iBugOut(0, "List Total Size[%d]", static_cast<int>(node.vList.size()));
        for (auto& p : node.vList) {
            if (p->byListener) iBugOut(0, "Listener ListSize[%d]", p->qBlocks.iSize());
            else iBugOut(0, "Broadcaster ListSize[%d]", p->qBlocks.iSize());
        }
        iBugOut(0, "<==C_Channel BugOut [%s] End", node.sName.c_str());
    }
    iBugOut(0, "==========C_Channel BugOut All End==========");
}

}  // namespace N_System::N_Channel
