#include "feed/RelayIpxServer.h"

#include "feed/ServerEvents.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kRelayIpxServerSourceFile = "WNet/KivNet";

// The table of a sub-code: 2311, 2312, 311, 312; -1 for others.
int iTableOf(uint16_t w) {
    switch (w) {
    case 2311: return 0;
    case 2312: return 1;
    case 311: return 2;
    case 312: return 3;
    default: return -1;
    }
}

}  // namespace

T_IpxRelayWorker::T_IpxRelayWorker(T_RelayFilters tFilters, bool bHaveDosClient, T_Send fnSend, int iRingEntries,
                                   int iMaxCompound)
    : m_tFilters(std::move(tFilters)), m_bHaveDosClient(bHaveDosClient), m_fnSend(std::move(fnSend)),
      m_manager(iRingEntries, iMaxCompound) {
    m_tOtherFilters = m_tFilters;
    m_tOtherFilters.bNotSendTfeTwi = m_tOtherFilters.bNotSendOption = false;
    if (m_tFilters.bNotSendStockFu && !m_tFilters.fnFuturesHeader)
        iBugOut(0, "[IPX Server] NOTSEND_STOCKFU: no futures header reader attached, stock futures are relayed");
    m_listener.iOpenListener(kServerSendPacketChannel);
    m_dwFlushStart = m_dwSendStart = m_dwStatStart = N_Platform::dwGetTickCount();
}

void T_IpxRelayWorker::vSetPace(int iPackets, int iWindowMs) {
    m_iPackets = iPackets < 0 ? 0 : iPackets;
    m_iWindowMs = iWindowMs < 0 ? 0 : iWindowMs;
}

bool T_IpxRelayWorker::bKeepLatest(const uint8_t* p, int n) {
    if (n != 51 && n != 52) return false;
    const int iTable = iTableOf(wRelaySubCode(p, n));
    if (iTable < 0) return false;
    // A 51-byte packet is keyed by bytes 3 to 10, a 52-byte one by 3 to 11.
    std::vector<uint8_t> vKey(p + 3, p + (n == 51 ? 11 : 12));
    m_amLatest[(n == 52 ? 4 : 0) + iTable][std::move(vKey)].assign(p, p + n);
    return true;
}

void T_IpxRelayWorker::vIntakeOne(const uint8_t* p, int n) {
    if (!p || n <= 0) return;
    ++m_iSeen;
    const uint8_t c = p[0];
    const uint16_t w = wRelaySubCode(p, n);
    if (m_tFilters.bNotSendTfeTwi && (c == '|' || c == '*')) return;
    if (m_tFilters.bNotSendOption) {
        if (c == '*') return;
        if (c == '|' && bRelayOptionSubCode(w)) return;
        if (c == '|' && (w == 311 || (w == 312 && m_bHaveDosClient)) && bKeepLatest(p, n)) return;
    }
    if (bRelayExcluded(m_tOtherFilters, p, n)) return;
    // A packet of another length has no latest-value table: it is relayed
    // as it is rather than lost.
    if (m_bHaveDosClient && c == '|' && iTableOf(w) >= 0 && bKeepLatest(p, n)) return;
    if (n <= kPackLimit) {
        m_manager.iAddPacket(p, n);
    } else if (m_fnSend) {
        m_fnSend(p, n);
    }
}

void T_IpxRelayWorker::vFlushLatest() {
    int iFlushed = 0;
    for (auto& m : m_amLatest) {
        for (const auto& [vKey, vPacket] : m) {
            m_manager.iAddPacket(vPacket.data(), int(vPacket.size()));
            ++iFlushed;
        }
        m.clear();
    }
    m_iFlushed += iFlushed;
}

void T_IpxRelayWorker::vSendWindow() {
    std::vector<uint8_t> v(T_CompoundPacket::kSize);
    for (int i = 0; m_iPackets == 0 || i < m_iPackets; ++i) {
        int n = 0;
        if (!m_manager.bPopPacket(v.data(), n)) break;
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::bTickElapsed(dwNow, m_dwStatStart, kStatMs)) {
            iBugOut(0, "IPX 送出的序號[%d] 目前累積封包數量[%d]共發出[%d]", v[6] | (v[7] << 8), m_manager.iTotal(),
                    m_iSentSinceStat);
            m_dwStatStart = dwNow;
            m_iSentSinceStat = 0;
        }
        if (m_fnSend) m_fnSend(v.data(), n);
        ++m_iSentSinceStat;
    }
}

void T_IpxRelayWorker::vStep() {
    const uint32_t dwSendEnd = m_dwSendStart + static_cast<uint32_t>(m_iWindowMs);
    while (m_listener.bHasMessage() && bRelayTickInside(N_Platform::dwGetTickCount(), m_dwSendStart, dwSendEnd)) {
        vIntakeOne(m_listener.pFrontData(), m_listener.iFrontSize());
        m_listener.vPopFront();
    }
    uint32_t dwNow = N_Platform::dwGetTickCount();
    if (N_Platform::bTickElapsed(dwNow, m_dwFlushStart, kFlushMs)) {
        vFlushLatest();
        m_dwFlushStart = dwNow;
    }
    dwNow = N_Platform::dwGetTickCount();
    if (!bRelayTickInside(dwNow, m_dwSendStart, dwSendEnd)) {
        vSendWindow();
        m_dwSendStart = N_Platform::dwGetTickCount();
    }
}

namespace N_KivNet {

void C_IPX_Server::vRun() {
    vTraceRunning("C_IPX_Server");
    try {
        while (!bStopFlag()) {
            if (m_pWorker) m_pWorker->vStep();
            N_Platform::vSleep(1);
        }
    } catch (...) {
        vTraceException("C_IPX_Server", kRelayIpxServerSourceFile, __LINE__);
    }
    vTraceOutRun("C_IPX_Server");
}

}  // namespace N_KivNet

void vSetIpxRelayPace(N_KivNet::C_IPX_Server& t, int iPackets, int iWindowMs) {
    if (t.pWorker()) t.pWorker()->vSetPace(iPackets, iWindowMs);
    iBugOut(0, "IPX丟包速度， %d / %d", iPackets, iWindowMs);
}

bool bStartIpxRelay(N_KivNet::C_IPX_Server& t) {
    iBugOut(0, "IPX TS Server Thread Start");
    if (!t.pWorker()) return false;
    return t.bRunning() || t.bStart(0);
}

void vStopIpxRelay(N_KivNet::C_IPX_Server& t) { t.vStop(); }
