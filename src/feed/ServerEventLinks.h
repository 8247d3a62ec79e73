#pragma once
// What the server event road needs of its neighbours: the quote-server
// session, the legacy packet handler, the news kernel, the LAN node, the
// periodic steps of other feed modules and of the kernels. Each is a small
// interface here; the module that owns the service implements it and
// installs it at start. A service that nobody installed is answered by a
// stand-in that does nothing, and vTraceServerEventStandIns names it.
#include <cstdint>

class MulQueue;
class C_PacketDistributer;
namespace N_System::N_Channel {
class C_TrafficSource;
}

namespace N_Feed {

// Session states.
enum : int {
    AP_STATUS_LOGIN = 0,
    AP_STATUS_ILLEGAL_LOGIN = 1,
    AP_STATUS_TIMEOUT_LOGIN = 2,
    AP_STATUS_UNKNOWN_LOGIN = 3,
    AP_STATUS_DUMB = 4,
    AP_STATUS_ESCAPE = 5,
    AP_STATUS_REAL_TIME = 6,
    AP_STATUS_CHANNEL_FULL = 8,
};

class I_TsSession {
public:
    virtual ~I_TsSession() = default;
    // A live connection (or a replay running).
    virtual bool bIsTSConnected() = 0;
    // The next event of "TsEvent" that the session's state machine did not
    // consume; false when none is left or it was consumed. The bytes stay
    // valid until the next call.
    virtual bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) = 0;
    // The LAN client registry's dispatcher by session state.
    virtual void vDispatchBySessionState(const uint8_t* pData, uint16_t wSize) = 0;
    virtual void vSendPending() = 0;
    virtual int iGetState() = 0;
    virtual void vSetState(int iState) = 0;
    virtual void vMarkConnected() = 0;
    virtual void vCloseTSConnection() = 0;
    virtual void vReopenTSConnection() = 0;
    virtual void vSetConnectMode(const char* pszMode) = 0;
    // True while the connection is live in the real-time state and every
    // change of state or connection signals rSessionChanges(): the manager's
    // pass then has nothing to look at until traffic or such a change.
    virtual bool bQuietWhileLive() { return false; }
};

class I_LegacyPackets {
public:
    virtual ~I_LegacyPackets() = default;
    // Reads the packet in place, within its length. -1: unknown type; -2:
    // known type, unknown form; anything else: taken.
    virtual int iProcessLegacyPacket(const uint8_t* pPacket, int iLength) = 0;
    // The request words that the clock calibration and the daily clear set;
    // each answer clears its word.
    virtual bool bTakeApClearRequest() = 0;
    virtual bool bTakeReconnectRequest() = 0;
};

class I_NewsKernel {
public:
    virtual ~I_NewsKernel() = default;
    virtual bool bRunning() = 0;
    virtual void vTakePacket(const uint8_t* pData, int iLength) = 0;
    virtual void vCommitRows() = 0;
};

class I_LanNode {
public:
    virtual ~I_LanNode() = default;
    virtual bool bLanEdition() = 0;
    virtual bool bDataServer() = 0;
    // The last register or logout reply for this node; 1 is accepted.
    virtual int iLoginStatus() = 0;
    virtual bool bUdpRecordReceiver() = 0;
    // One record of the relay's ring (a buffer of 2078 bytes); 0 when none.
    virtual int iPopRecord(uint8_t* pBuffer) = 0;
    virtual void vHandleControlRecord(const uint8_t* pRecord, int iLength) = 0;
    virtual void vDropExpiredClients() = 0;
    // Resets the clients' alive marks and broadcasts the login request.
    virtual void vRollCall() = 0;

    bool bNetClient() { return bLanEdition() && !bDataServer(); }
};

// Steps of feed modules that the event road calls.
class I_FeedSteps {
public:
    virtual ~I_FeedSteps() = default;
    virtual void vAfterLegacyUpdate() = 0;
    virtual void vTickRequestStep() = 0;
    // The TS event buffer's routine; false when there is no buffer.
    virtual bool bEventBufferRoutine() = 0;
    virtual void vRefreshAfterConnect() = 0;
    virtual void vUserHabitStep() = 0;
    virtual void vSendNamedCommand(const char* pszName) = 0;
    virtual int iSendPacketToTS(uint16_t wMarket, const void* pData, int iLength) = 0;
};

// Steps of the kernel framework that the application routine calls.
class I_KernelSteps {
public:
    virtual ~I_KernelSteps() = default;
    virtual void vPushRegistrationsRoutine() = 0;
    virtual void vTickCacheStep(bool bNotLanClient) = 0;
};

struct T_ServerEventLinks {
    I_TsSession* pSession = nullptr;  // null: no session object
    I_LegacyPackets* pLegacy = nullptr;
    I_NewsKernel* pNews = nullptr;
    I_LanNode* pLan = nullptr;
    I_FeedSteps* pFeedSteps = nullptr;
    I_KernelSteps* pKernelSteps = nullptr;
    C_PacketDistributer* pDistributer = nullptr;  // null: the process-wide one
    MulQueue* pOutsideRequests = nullptr;          // null: the shared send ring while open
};

// The links in use. Set them before the kernel manager starts its threads.
// In line: every packet reads them (constant-initialised, so no guard).
inline T_ServerEventLinks& rServerEventLinks() {
    static constinit T_ServerEventLinks links;
    return links;
}

// The installed service or its stand-in.
I_LegacyPackets& rLegacyPackets();
I_NewsKernel& rNewsKernel();
I_LanNode& rLanNode();
I_FeedSteps& rFeedSteps();
I_KernelSteps& rKernelSteps();

// Signalled by the session at every change of its state or connection.
N_System::N_Channel::C_TrafficSource& rSessionChanges();

// One trace line for every service answered by its stand-in.
void vTraceServerEventStandIns();

}  // namespace N_Feed
