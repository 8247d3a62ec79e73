#pragma once
// The channel registry: names and the endpoint states open under them. One
// per process, created on first use; after its destruction at exit every
// channel operation is a no-op.
#include "foundation/Channel.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace N_System::N_Channel {

struct T_ChannelNode {
    std::string sName;  // empty: a free entry
    std::vector<C_Channel::T_EntityPtr> vList;
    // Its listeners, for the sends; it outlives the name (a freed entry
    // keeps it empty for the next name).
    N_System::N_Memory::C_SharePtr<T_ChannelRoute> pRoute;
};

// A channel's most loaded listener: the blocks it holds unread.
struct T_ListenerLoad {
    std::string sName;
    int iBlocks = 0;
    uint32_t uSlots = 0;  // the largest ring of its listeners' queues
};

class C_ChannelManager {
public:
    C_ChannelManager();
    virtual ~C_ChannelManager() = default;
    C_ChannelManager(const C_ChannelManager&) = delete;
    C_ChannelManager& operator=(const C_ChannelManager&) = delete;

    // The registry, or null once it has been destroyed at exit.
    static C_ChannelManager* pGet();

    int iRegister(const std::string& sName, const C_Channel::T_EntityPtr& pEntity);
    void vUnregister(int iIndex, const C_Channel::T_EntityPtr& pEntity);
    int iFindName(const std::string& sName);
    int iFreeSlot();
    std::string sGetName(int iIndex);
    int iBroadcast(int iIndex, const void* pData, int iLength);
    void vBugOutAll();
    // Per channel with a listener, its listener holding the most blocks.
    std::vector<T_ListenerLoad> vListenerLoads();

    int iEntryCount();

private:
    int iFindNameLocked(const std::string& sName) const;
    int iFreeSlotLocked();

    std::vector<T_ChannelNode> m_vNodes;
    std::mutex m_lock;
};

// Asks for one trace of the listener loads (a lock-free store: callable from
// a signal handler).
void vAskListenerLoads();
// After a request, one trace line per channel with a listener and a closing
// line; nothing otherwise. Run on a pass of the program's routine.
void vTraceListenerLoadsIfAsked();

}  // namespace N_System::N_Channel
