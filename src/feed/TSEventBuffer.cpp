#include "feed/TSEventBuffer.h"

#include "feed/RequestPackets.h"
#include "feed/SessionHooks.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstring>
#include <new>

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {

std::atomic<C_TSEventBuffer*> g_pBuffer{nullptr};

// The delayed events' due test reads the 32-bit counter as wrapping.
bool bReached(uint32_t dwNow, uint32_t dwDue) { return static_cast<int32_t>(dwNow - dwDue) >= 0; }

}  // namespace

// ---- registration lists -----------------------------------------------------

void C_TSEventBuffer::T_SlotList::vAddRef(const T_ListKey& k) {
    for (T_Entry& e : m_lEntries)
        if (e.tKey == k) {
            ++e.iCount;
            return;
        }
    m_lEntries.push_front({k, 1});
}

bool C_TSEventBuffer::T_SlotList::bFind(const T_ListKey& k, int32_t& iPosition, int32_t*& pCount) {
    iPosition = 0;
    for (T_Entry& e : m_lEntries) {
        if (e.tKey == k) {
            pCount = &e.iCount;
            return true;
        }
        ++iPosition;
    }
    pCount = nullptr;
    return false;
}

bool C_TSEventBuffer::T_SlotList::bRemoveAt(int32_t iPosition) {
    if (iPosition < 0 || iPosition >= iSize()) return false;
    auto it = m_lEntries.begin();
    std::advance(it, iPosition);
    m_lEntries.erase(it);
    return true;
}

// ---- the buffer ---------------------------------------------------------------

C_TSEventBuffer::C_TSEventBuffer() : m_pTimer(new (std::nothrow) T_Timer) { vSetTimer(); }

C_TSEventBuffer::~C_TSEventBuffer() {
    Hold h(m_lock);
    m_qDelayed.clear();  // nothing is sent for them
    m_msCommodities.clear();
    m_sSent.clear();
    for (T_SlotList& l : m_aLists) l.vRemoveAll();
}

void C_TSEventBuffer::vSetTimer() {
    if (!m_pTimer) return;
    m_pTimer->dwSet = N_Platform::dwGetTickCount();
    m_pTimer->dwDue = m_pTimer->dwSet + kRefreshMs;
}

bool C_TSEventBuffer::bRefreshDue() const {
    if (!m_pTimer) return false;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    const uint32_t dwDue = m_pTimer->dwDue;
    if (dwNow >= dwDue) return true;
    return (dwNow >> 28) == 0 && (dwDue >> 28) == 0xF;
}

C_TSEventBuffer::T_Key C_TSEventBuffer::tKeyOf(const uint8_t* p) { return T_Key{p[0], p[1], p[2], p[3]}; }

C_TSEventBuffer::T_ListKey C_TSEventBuffer::tListKeyOf(const uint8_t* p) {
    const bool bDynamic = p[3] != 0 && (p[4] | p[5] | p[6] | p[7]) == 0;
    T_ListKey k;
    k.wKind = bDynamic ? 4 : static_cast<uint16_t>(p[2] | p[3] << 8);
    k.wCode = static_cast<uint16_t>(p[0] | p[1] << 8);
    return k;
}

bool C_TSEventBuffer::bSendSubscribe(const T_Key& tKey, int32_t iAdd) {
    uint8_t a[12] = {'$', static_cast<uint8_t>(iAdd ? '+' : '-'), '*'};
    std::memcpy(a + 3, tKey.data(), 4);
    std::memset(a + 7, 0xFF, 5);
    N_Feed::iSendPacketToTS(a, sizeof a, 0);
    return true;
}

bool C_TSEventBuffer::bRegisterCommodity(const T_Key& tKey, int32_t iAdd) {
    Hold h(m_lock);
    if (iAdd) {
        m_msCommodities.insert(tKey);
        if (m_msCommodities.count(tKey) == 1) bSendSubscribe(tKey, 1);
        return true;
    }
    if (m_msCommodities.count(tKey) > 1) {
        m_msCommodities.erase(m_msCommodities.find(tKey));
        return true;
    }
    T_DelayedEvent e;
    e.iType = 1;
    e.tKey = tKey;
    e.dwDue = N_Platform::dwGetTickCount() + kDelayMs;
    m_qDelayed.push_back(e);
    return true;
}

bool C_TSEventBuffer::bRegisterSlotKey(int32_t iList, uint16_t wKind, uint16_t wCode, int32_t iAdd) {
    if (iList < 0 || iList >= kLists) return true;
    Hold h(m_lock);
    T_SlotList& l = m_aLists[static_cast<size_t>(iList)];
    const T_ListKey k{wKind, wCode};
    if (iAdd) {
        l.vAddRef(k);
        return true;
    }
    int32_t iPosition = 0;
    int32_t* pCount = nullptr;
    if (!l.bFind(k, iPosition, pCount)) return true;
    if (*pCount == 1) {
        T_DelayedEvent e;
        e.iType = 0;
        e.tListKey = k;
        e.iList = iList;
        e.dwDue = N_Platform::dwGetTickCount() + kDelayMs;
        m_qDelayed.push_back(e);
    } else {
        // Nobody reads the counts; a use above the last one goes at once.
        --*pCount;
    }
    return true;
}

void C_TSEventBuffer::vRoutine() {
    if (bRefreshDue()) {
        const bool bDataServer = m_pfnLanDataServer ? m_pfnLanDataServer() : N_Feed::bHookLanDataServer();
        if (bDataServer) {
            bSendSubscribe(T_Key{0xFF, 0xFF, 0xFF, 0x94}, 1);
            vSetTimer();
            return;
        }
        {
            Hold h(m_lock);
            m_sSent.clear();
            for (auto it = m_msCommodities.begin(); it != m_msCommodities.end(); it = m_msCommodities.upper_bound(*it)) {
                if (m_sSent.insert(*it).second) bSendSubscribe(*it, 1);
            }
        }
        vSetTimer();
    }
    Hold h(m_lock);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    while (!m_qDelayed.empty()) {
        const T_DelayedEvent e = m_qDelayed.front();
        if (!bReached(dwNow, e.dwDue)) break;
        m_qDelayed.pop_front();
        if (e.iType == 1) {
            auto it = m_msCommodities.find(e.tKey);
            if (it != m_msCommodities.end()) m_msCommodities.erase(it);
            if (m_msCommodities.count(e.tKey) == 0) bSendSubscribe(e.tKey, 0);
        } else {
            T_SlotList& l = m_aLists[static_cast<size_t>(e.iList)];
            int32_t iPosition = 0;
            int32_t* pCount = nullptr;
            if (l.bFind(e.tListKey, iPosition, pCount) && --*pCount <= 0) l.bRemoveAt(iPosition);
        }
    }
}

int32_t C_TSEventBuffer::iCount(const T_Key& tKey) {
    Hold h(m_lock);
    return static_cast<int32_t>(m_msCommodities.count(tKey));
}

int32_t C_TSEventBuffer::iListCount(int32_t iList, uint16_t wKind, uint16_t wCode) {
    if (iList < 0 || iList >= kLists) return 0;
    Hold h(m_lock);
    int32_t iPosition = 0;
    int32_t* pCount = nullptr;
    return m_aLists[static_cast<size_t>(iList)].bFind({wKind, wCode}, iPosition, pCount) ? *pCount : 0;
}

size_t C_TSEventBuffer::uDelayed() {
    Hold h(m_lock);
    return m_qDelayed.size();
}

bool bCreateTSEventBuffer() {
    if (g_pBuffer.load()) return true;
    auto* p = new (std::nothrow) C_TSEventBuffer;
    if (!p) return false;
    C_TSEventBuffer* pNone = nullptr;
    if (!g_pBuffer.compare_exchange_strong(pNone, p)) delete p;
    return true;
}

void vFreeTSEventBuffer() { delete g_pBuffer.exchange(nullptr); }

C_TSEventBuffer* pTSEventBuffer() { return g_pBuffer.load(); }
