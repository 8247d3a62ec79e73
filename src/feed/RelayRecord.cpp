#include "feed/RelayRecord.h"

#include "foundation/BugOut.h"
#include "foundation/Crc16.h"

#include <algorithm>
#include <cstring>

namespace {
std::atomic<uint16_t> g_wSequence{0};
}

bool bBuildRelayRecord(const uint8_t* p, int n, std::vector<uint8_t>& v) {
    if (n < 0 || n > kRelayMaxSend || (n > 0 && !p)) return false;
    v.resize(size_t(n) + 4);
    v[0] = static_cast<uint8_t>(n);
    v[1] = static_cast<uint8_t>(n >> 8);
    if (n > 0) std::memcpy(v.data() + 2, p, size_t(n));
    const uint16_t w = wCrc16Arc(v.data() + 2, n);
    v[size_t(n) + 2] = static_cast<uint8_t>(w);
    v[size_t(n) + 3] = static_cast<uint8_t>(w >> 8);
    return true;
}

E_RelayRecord eParseRelayRecord(const uint8_t* p, int iReceived, const uint8_t*& pPayload, int& iLength) {
    pPayload = nullptr;
    iLength = 0;
    if (!p || iReceived < 4) return RELAY_SHORT;
    const int n = p[0] | (p[1] << 8);
    if (n > kRelayMaxLengthField) return RELAY_TOO_LONG;
    if (n + 4 > iReceived) return RELAY_SHORT;
    const uint16_t w = static_cast<uint16_t>(p[n + 2] | (p[n + 3] << 8));
    if (wCrc16Arc(p + 2, n) != w) return RELAY_BAD_CRC;
    pPayload = p + 2;
    iLength = n;
    return RELAY_OK;
}

C_CompoundPacketManager::C_CompoundPacketManager(int iEntries, int iMaxBytes)
    : m_vRing(size_t(std::max(2, iEntries))), m_iMaxBytes(std::clamp(iMaxBytes, 16, int(T_CompoundPacket::kSize))) {}

bool C_CompoundPacketManager::bAppend(T_CompoundPacket& t, const uint8_t* p, int n) {
    return t.wUsed + n + 1 < m_iMaxBytes && t.bAppendItem(p, n);
}


void C_CompoundPacketManager::vResetSequence(uint16_t wNext) { g_wSequence = wNext; }

bool C_CompoundPacketManager::bStart(T_CompoundPacket& t) {
    uint16_t w = g_wSequence.load();
    g_wSequence = static_cast<uint16_t>(w + 1 >= kSequenceWrap ? 0 : w + 1);
    const uint8_t ab[3] = {0xE0, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
    return bAppend(t, ab, 3);
}

int C_CompoundPacketManager::iAddPacket(const uint8_t* p, int n) {
    if (n >= T_CompoundPacket::kSize || n > 255) {
        iBugOut(0, "[C_CompoundPacketManager]封包長度太長，無法打成複合包usLen[%d]MAX_LEN[%d]", n, T_CompoundPacket::kSize);
        return 0;
    }
    if (!p || n < 0) return 0;
    const int iSize = static_cast<int>(m_vRing.size());
    T_CompoundPacket* pt = &m_vRing[size_t(m_iEnd)];
    if (pt->wItemCount() == 0 && !bStart(*pt)) return 0;
    if (bAppend(*pt, p, n)) return 1;
    m_iEnd = (m_iEnd + 1) % iSize;
    ++m_iTotal;
    if (m_iEnd == m_iBeg) {
        m_iBeg = (m_iBeg + 1) % iSize;
        --m_iTotal;
        m_vRing[size_t(m_iEnd)].vClear();
        iBugOut(0, "[C_CompoundPacketManager]暫存緩衝區爆了Buffer[%d]Beg[%d]End[%d]Total[%d]", iSize, m_iBeg, m_iEnd,
                m_iTotal);
        return -1;
    }
    pt = &m_vRing[size_t(m_iEnd)];
    pt->vClear();
    return bStart(*pt) && bAppend(*pt, p, n) ? 1 : 0;
}

bool C_CompoundPacketManager::bPopPacket(uint8_t* pBuffer, int& iLength) {
    T_CompoundPacket& t = m_vRing[size_t(m_iBeg)];
    if (m_iBeg != m_iEnd) {
        m_iBeg = (m_iBeg + 1) % static_cast<int>(m_vRing.size());
        --m_iTotal;
    }
    if (t.wItemCount() == 0) return false;
    t.abyData[0] = 0xF6;
    t.abyData[1] = 0xDA;
    std::memcpy(pBuffer, t.abyData, t.wUsed);
    iLength = t.wUsed;
    t.vClear();
    return true;
}

C_RelayRing::C_RelayRing()
    : m_pSlots(new uint8_t[size_t(kSlots) * kRelaySlot]), m_vLengths(kSlots, 0), m_vSenders(kSlots) {}

bool C_RelayRing::bPush(const uint8_t* p, int n, const T_RelaySender& tFrom) {
    const int w = m_iWrite.load(std::memory_order_relaxed);
    const int next = (w + 1) % kSlots;
    if (next == m_iRead.load(std::memory_order_acquire)) {
        iBugOut(0, "封包滿了");
        return false;
    }
    n = std::min(n, kRelaySlot);
    std::memcpy(m_pSlots.get() + size_t(w) * kRelaySlot, p, size_t(n));
    m_vLengths[size_t(w)] = n;
    m_vSenders[size_t(w)] = tFrom;
    m_iWrite.store(next, std::memory_order_release);
    return true;
}

int C_RelayRing::iPopRecord(uint8_t* pBuffer, T_RelaySender* pFrom) {
    const int r = m_iRead.load(std::memory_order_relaxed);
    if (r == m_iWrite.load(std::memory_order_acquire)) return 0;
    const int n = m_vLengths[size_t(r)];
    std::memcpy(pBuffer, m_pSlots.get() + size_t(r) * kRelaySlot, size_t(n));
    if (pFrom) *pFrom = m_vSenders[size_t(r)];
    m_iRead.store((r + 1) % kSlots, std::memory_order_release);
    return n;
}
