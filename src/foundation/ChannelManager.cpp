#include "foundation/ChannelManager.h"

#include "foundation/BlockPool.h"
#include "foundation/BugOut.h"
#include "foundation/Singleton.h"

#include <algorithm>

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

int C_ChannelManager::iFindNameLocked(const std::string& sName) const {
    if (sName.empty()) return -1;
    for (size_t i = 0; i < m_vNodes.size(); ++i)
        if (m_vNodes[i].sName == sName) return static_cast<int>(i);
    return -1;
}

int C_ChannelManager::iFreeSlotLocked() {
    for (size_t i = 0; i < m_vNodes.size(); ++i)
        if (m_vNodes[i].sName.empty()) return static_cast<int>(i);
    m_vNodes.emplace_back();
    return static_cast<int>(m_vNodes.size()) - 1;
}

int C_ChannelManager::iRegister(const std::string& sName, const C_Channel::T_EntityPtr& pEntity) {
    std::lock_guard<std::mutex> hold(m_lock);
    int i = iFindNameLocked(sName);
    if (i < 0) {
        i = iFreeSlotLocked();
        m_vNodes[i].sName = sName;
    }
    auto& v = m_vNodes[i].vList;
    if (pEntity && std::none_of(v.begin(), v.end(), [&](const auto& p) { return p.pGet() == pEntity.pGet(); }))
        v.push_back(pEntity);
    return i;
}

void C_ChannelManager::vUnregister(int iIndex, const C_Channel::T_EntityPtr& pEntity) {
    std::vector<C_Channel::T_EntityPtr> vDropped;  // released after the lock
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vNodes.size()) return;
    auto& node = m_vNodes[iIndex];
    for (auto it = node.vList.begin(); it != node.vList.end();) {
        if (it->pGet() == pEntity.pGet()) {
            vDropped.push_back(*it);
            it = node.vList.erase(it);
        } else {
            ++it;
        }
    }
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
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vNodes.size()) return 0;
    auto& v = m_vNodes[iIndex].vList;
    if (v.empty()) return 0;
    // One copy per send, whatever the number of listeners; the send holds
    // it until every queue has its own hold.
    T_ChannelBlock* pBlock = pNewChannelBlock(pData, iLength);
    if (!pBlock) return 0;
    int n = 0;
    for (auto& p : v) {
        if (!p || p->byListener != 1) continue;
        vHoldChannelBlock(pBlock);
        std::lock_guard<std::mutex> q(p->lock);
        p->qBlocks.push_back(pBlock);
        ++p->iCount;
        ++n;
    }
    vReleaseChannelBlock(pBlock);
    return n;
}

void C_ChannelManager::vBugOutAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    iBugOut(0, "==========C_Channel BugOut All Start==========");
    for (auto& node : m_vNodes) {
        iBugOut(0, "==>C_Channel BugOut [%s] Start", node.sName.c_str());
        iBugOut(0, "List Total Size[%d]", static_cast<int>(node.vList.size()));
        for (auto& p : node.vList) {
            std::lock_guard<std::mutex> q(p->lock);
            if (p->byListener) iBugOut(0, "Listener ListSize[%d]", p->iCount);
            else iBugOut(0, "Broadcaster ListSize[%d]", p->iCount);
        }
        iBugOut(0, "<==C_Channel BugOut [%s] End", node.sName.c_str());
    }
    iBugOut(0, "==========C_Channel BugOut All End==========");
}

}  // namespace N_System::N_Channel
