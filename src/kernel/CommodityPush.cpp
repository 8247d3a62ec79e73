/*
 * Counts the users of each commodity key and turns the first and last of them into subscribe and
 * unsubscribe packets. Registering and unregistering change the count maps under m_lock;
 * unsubscribes and repeat sends wait in two further maps. vRoutine has to be called regularly: it
 * moves the counts between the offline and active maps as the session goes and comes, and starts
 * vBody about every 10 seconds to work off the waiting maps. The free functions at the end pass
 * their calls to a single registry created on first use.
 */
#include "kernel/CommodityPush.h"

#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "platform/Clock.h"

#include <cstdint>
#include <cstring>
#include <memory>

using Hold = std::lock_guard<std::recursive_mutex>;

// The key's form picks the layout: 'A' with 4 key bytes makes 9 bytes, 'c' with 4 makes 7, and 'C'
// with 9 makes 14. In 'A' and 'C' the byte after the letter equals the number of key bytes that
// follow. The return value is the packet's length, whatever the send call reports.
int iSendSubscribePacket(const T_StockInfoKeys& k, char cSign) {
    if (cSign != '+' && cSign != '-') return 0;
    uint8_t a[120] = {'$', static_cast<uint8_t>(cSign)};
    int n;
    if (k.abyKey[3] == 0) {
        if (k.wCode() == 0) return 0;
        a[2] = 'A';
        a[3] = 4;
        a[4] = 0;
        std::memcpy(a + 5, k.abyKey, 4);
        n = 9;
    } else if (k.dwValue4() == 0) {
        a[2] = 'c';
        std::memcpy(a + 3, k.abyKey, 4);
        n = 7;
    } else {
        a[2] = 'C';
        a[3] = 9;
        a[4] = 0;
        std::memcpy(a + 5, k.abyKey, 9);
        n = 14;
    }
    N_Feed::iSendPacketToTS(a, static_cast<uint16_t>(n), 0);
    return n;
}

namespace {

bool bEmptyKey(const T_StockInfoKeys& k) { return k.abyKey[3] == 0 && k.wCode() == 0; }

}  // namespace

C_CommodityPushRegistry::C_CommodityPushRegistry() : C_CommodityPushRegistry(T_Session{}) {}

C_CommodityPushRegistry::C_CommodityPushRegistry(T_Session tSession) : m_tSession(tSession) {
    // The first window starts at construction, so vBody does not run until more than 10 seconds
    // later.
    m_dwLastPass = N_Platform::dwGetTickCount();
    m_dwNextPass = m_dwLastPass + kWindowMs;
}

bool C_CommodityPushRegistry::bConnected() const {
    return m_tSession.pfnConnected ? m_tSession.pfnConnected() : ::bIsTSConnected();
}

int C_CommodityPushRegistry::iState() const { return m_tSession.pfnState ? m_tSession.pfnState() : ::iGetTSState(); }

// The caller holds m_lock, and pLater must not be null when bSendNow is false. Only the step from
// no user to one can cause a packet; further users just raise the count.
void C_CommodityPushRegistry::vRegisterLocked(const T_StockInfoKeys& k, bool bSendNow,
                                              std::vector<T_StockInfoKeys>* pLater) {
    // Screens that never give their registrations back raise the counts
    // on every visit: they stop at the top instead of wrapping.
    if (!m_bEnabled) {
        int32_t& n = m_mOffline[k];
        if (n < INT32_MAX) ++n;
        return;
    }
    auto it = m_mActive.find(k);
    if (it != m_mActive.end()) {
        if (it->second < INT32_MAX) ++it->second;
        return;
    }
    m_mActive[k] = 1;
    // The server still pushes a key whose unsubscribe has not gone out yet.
    if (m_mPendingRemoval.erase(k)) return;
    // A list collects its keys here so that the packets go out after the lock is released.
    if (bSendNow) {
        iSendSubscribePacket(k, '+');
    } else {
        pLater->push_back(k);
    }
    vQueueResend(k);
}

// True means the registration was counted, not that a packet went out: offline, or for a second
// user, nothing is sent.
bool C_CommodityPushRegistry::bRegister(const T_StockInfoKeys& k) {
    if (bEmptyKey(k)) return false;
    Hold h(m_lock);
    vRegisterLocked(k, true, nullptr);
    return true;
}

void C_CommodityPushRegistry::vRegisterList(const std::vector<T_StockInfoKeys>& vKeys) {
    std::vector<T_StockInfoKeys> vLater;
    {
        Hold h(m_lock);
        for (const T_StockInfoKeys& k : vKeys) vRegisterLocked(k, false, &vLater);
    }
    for (const T_StockInfoKeys& k : vLater) iSendSubscribePacket(k, '+');
}

// A count of 2 drops to 1, and the next call erases the entry and queues the unsubscribe. Offline
// there is nothing to take back at the server, so the entry just goes. An unknown key is ignored.
void C_CommodityPushRegistry::vUnregisterLocked(const T_StockInfoKeys& k) {
    std::map<T_StockInfoKeys, int32_t>& m = m_bEnabled ? m_mActive : m_mOffline;
    auto it = m.find(k);
    if (it == m.end()) return;
    if (it->second < 2) {
        m.erase(it);
        if (m_bEnabled) vQueueUnsubscribe(k);
    } else {
        --it->second;
    }
}

void C_CommodityPushRegistry::vUnregister(const T_StockInfoKeys& k) {
    Hold h(m_lock);
    vUnregisterLocked(k);
}

void C_CommodityPushRegistry::vUnregisterList(const std::vector<T_StockInfoKeys>& vKeys) {
    Hold h(m_lock);
    for (const T_StockInfoKeys& k : vKeys) vUnregisterLocked(k);
}

void C_CommodityPushRegistry::vQueueUnsubscribe(const T_StockInfoKeys& k) {
    Hold h(m_lock);
    // emplace keeps an entry that is already there, so queuing a key again does not restart its
    // 30000 ms. The callers in this class already hold m_lock, which works because the mutex is
    // recursive.
    m_mPendingRemoval.emplace(k, kUnsubscribeDelayMs);
}

void C_CommodityPushRegistry::vQueueResend(const T_StockInfoKeys& k) {
    Hold h(m_lock);
    m_mResend.emplace(k, kResends);
}

void C_CommodityPushRegistry::vRoutine() {
    const bool bUp = bConnected();
    const int iNow = bUp ? iState() : 0;
    {
        Hold h(m_lock);
        // On a lost connection the active counts become the offline counts, and both waiting maps
        // are emptied because they belong to the ended session. Leaving the real-time state while
        // still connected does not bring this about.
        if (!bUp && m_bEnabled) {
            m_bEnabled = false;
            m_mOffline.clear();
            m_mPendingRemoval.clear();
            m_mResend.clear();
            if (!m_mActive.empty()) m_mOffline = m_mActive;
        } else if (bUp && !m_bEnabled && iNow == kRealTimeState) {
            m_bEnabled = true;
            m_mActive.clear();
            // Each key is subscribed once, whatever its count, and the counts are carried over so
            // that later unregistering still balances. m_mOffline keeps its copy until the next
            // disconnect or vClear.
            if (!m_mOffline.empty()) {
                for (const auto& [k, n] : m_mOffline) iSendSubscribePacket(k, '+');
                m_mActive = m_mOffline;
            }
        }
    }
    // Starting at 0xFFFFF000 the window ends at 0x1710; at tick 0x100 the unsigned difference is
    // 4352, below 10000, so no pass runs yet.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Outside the window [last, next], read as a range that may wrap.
    if (static_cast<uint32_t>(dwNow - m_dwLastPass) > static_cast<uint32_t>(m_dwNextPass - m_dwLastPass)) vBody();
}

// Both lists are gathered under the lock and sent after it is released, so callers of the registry
// don't wait for the sends.
void C_CommodityPushRegistry::vBody() {
    std::vector<T_StockInfoKeys> vUnsubscribe, vResend;
    {
        Hold h(m_lock);
        for (auto it = m_mPendingRemoval.begin(); it != m_mPendingRemoval.end();) {
            bool bDrop = false;
            // A key that has users again must keep its subscription, so its waiting unsubscribe is
            // discarded.
            if (m_mActive.count(it->first)) {
                bDrop = true;
            } else if (it->second <= static_cast<int32_t>(kWindowMs)) {
                bDrop = true;
                vUnsubscribe.push_back(it->first);
            } else {
                // The delay shrinks by one window per pass: 30000, 20000, 10000, and the third
                // pass sends. The first pass may come soon after queuing, so the real wait is
                // shorter than the full 30 seconds.
                it->second -= static_cast<int32_t>(kWindowMs);
            }
            if (bDrop) {
                // Without this, the resend step below could send '+' for a key right after its
                // '-'.
                m_mResend.erase(it->first);
                it = m_mPendingRemoval.erase(it);
            } else {
                ++it;
            }
        }
        // Resends are handled on every third pass. A new entry of 2 is sent and becomes 1, is sent
        // again and becomes 0, and is erased at the third check; until then queuing the key again
        // has no effect.
        if (++m_dwPassCounter > 2) {
            m_dwPassCounter = 0;
            for (auto it = m_mResend.begin(); it != m_mResend.end();) {
                const int32_t iWas = it->second--;
                if (iWas > 0) {
                    vResend.push_back(it->first);
                    ++it;
                } else {
                    it = m_mResend.erase(it);
                }
            }
        }
        // The tick is read again so that the next window starts from the end of this work.
        m_dwLastPass = N_Platform::dwGetTickCount();
        m_dwNextPass = m_dwLastPass + kWindowMs;
    }
    for (const T_StockInfoKeys& k : vUnsubscribe) iSendSubscribePacket(k, '-');
    for (const T_StockInfoKeys& k : vResend) iSendSubscribePacket(k, '+');
}

void C_CommodityPushRegistry::vClear() {
    // m_bEnabled is kept, so with the session up the next registration of a key subscribes it at
    // once.
    Hold h(m_lock);
    m_mActive.clear();
    m_mOffline.clear();
    m_mPendingRemoval.clear();
    m_mResend.clear();
}

bool C_CommodityPushRegistry::bEnabled() {
    Hold h(m_lock);
    return m_bEnabled;
}

int32_t C_CommodityPushRegistry::iActiveCount(const T_StockInfoKeys& k) {
    Hold h(m_lock);
    auto it = m_mActive.find(k);
    return it == m_mActive.end() ? 0 : it->second;
}

int32_t C_CommodityPushRegistry::iOfflineCount(const T_StockInfoKeys& k) {
    Hold h(m_lock);
    auto it = m_mOffline.find(k);
    return it == m_mOffline.end() ? 0 : it->second;
}

// ---- the process-wide registry ------------------------------------------------

namespace {

// Guards creating and destroying the registry, not its use: rRegistry hands out a reference after
// unlocking. vExitPushRegistry must therefore run when no other thread is still inside a registry
// call.
std::mutex g_lock;
std::unique_ptr<C_CommodityPushRegistry> g_pRegistry;

// Registrations made before the start-up step are kept, not lost.
C_CommodityPushRegistry& rRegistry() {
    std::lock_guard<std::mutex> h(g_lock);
    if (!g_pRegistry) g_pRegistry = std::make_unique<C_CommodityPushRegistry>();
    return *g_pRegistry;
}

}  // namespace

void vInitPushRegistry() { rRegistry(); }

void vExitPushRegistry() {
    std::lock_guard<std::mutex> h(g_lock);
    // A later call to any of the functions below builds a new, empty registry, which only counts
    // until vRoutine sees the real-time state.
    g_pRegistry.reset();
}

bool bRegisterCommodityPush(const T_StockInfoKeys& k) { return rRegistry().bRegister(k); }
void vUnregisterCommodityPush(const T_StockInfoKeys& k) { rRegistry().vUnregister(k); }
void vRegisterCommodityPushList(const std::vector<T_StockInfoKeys>& v) { rRegistry().vRegisterList(v); }
void vUnregisterCommodityPushList(const std::vector<T_StockInfoKeys>& v) { rRegistry().vUnregisterList(v); }
void vQueueUnsubscribe(const T_StockInfoKeys& k) { rRegistry().vQueueUnsubscribe(k); }
void vQueueResend(const T_StockInfoKeys& k) { rRegistry().vQueueResend(k); }
void vPushRoutine() { rRegistry().vRoutine(); }
void vClearCommodityPush() { rRegistry().vClear(); }
