#include "feed/RelayThreads.h"

#include "feed/ServerEvents.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <vector>

namespace {

constexpr const char* kRelayThreadsSourceFile = "WNet/KivNet";
constexpr uint32_t kIntakeMs = 10;
constexpr uint32_t kStatMs = 5000;

}  // namespace

bool bRelayTickInside(uint32_t dwNow, uint32_t dwStart, uint32_t dwEnd) {
    return dwStart <= dwEnd ? (dwNow >= dwStart && dwNow <= dwEnd) : (dwNow >= dwStart || dwNow <= dwEnd);
}

uint16_t wRelaySubCode(const uint8_t* p, int n) { return n >= 3 ? static_cast<uint16_t>(p[1] | (p[2] << 8)) : 0; }

bool bRelayOptionSubCode(uint16_t w) { return (w >= 2309 && w <= 2313) || (w >= 2315 && w <= 2321); }

bool bGetFuturesHeader(const uint8_t* p, int n, uint8_t& byKind, int& iCode) {
    // A header shorter than its layout is no futures header (nothing read past the packet).
    if (!p || n < 7) return false;
    const uint16_t c = wRelaySubCode(p, n);
    const int m = n - 3;
    int iExpected = -1;
    switch (c) {
    case 309: case 2309: iExpected = 20; break;
    case 11: iExpected = 42; break;
    case 52: iExpected = 7; break;
    case 310: case 2310: iExpected = 34; break;
    case 311: case 312: case 2311: case 2312: iExpected = 48; break;
    case 313: case 318: case 2313: case 2318: iExpected = 28; break;
    case 315: case 2315: iExpected = 40; break;
    case 316: case 2316: iExpected = 29; break;
    case 317: iExpected = 42; break;
    case 2317: iExpected = 47; break;
    default: break;
    }
    const bool bLayoutB = (c >= 321 && c <= 327) || (c >= 2319 && c <= 2321) || (iExpected >= 0 && m != iExpected);
    if (bLayoutB) {
        byKind = p[6];
        iCode = p[4] | (p[5] << 8);
    } else {
        byKind = static_cast<uint8_t>(p[3] | 0x80);
        iCode = p[4];
    }
    return true;
}

bool bRelayExcluded(const T_RelayFilters& t, const uint8_t* p, int n) {
    if (!p || n <= 0) return true;
    const uint8_t c = p[0];
    const bool bFutures = c == '|' || c == '*';
    if (t.bNotSendTfeTwi && bFutures) return true;
    if (t.bNotSendOption && (c == '*' || (c == '|' && bRelayOptionSubCode(wRelaySubCode(p, n))))) return true;
    if (t.bNotSendSubs && c == 'S') return true;
    if (t.bNotSendOtc && c == 'O') return true;
    if (t.bNotSendOcs && c == 'p') return true;
    if (t.bNotSendGf && c == '8') return true;
    if (t.bNotSendStockFu && bFutures && t.fnFuturesHeader) {
        uint8_t byKind = 0;
        int iCode = 0;
        if (t.fnFuturesHeader(p, n, byKind, iCode) && byKind == 0x94 &&
            !((iCode >= 0 && iCode <= 3) || (iCode >= 9 && iCode <= 11) || (iCode >= 78 && iCode <= 82)))
            return true;
    }
    return false;
}

namespace N_KivNet {

C_UDP_CompoundPacket_Process::C_UDP_CompoundPacket_Process(T_RelayFilters tFilters, int iRingEntries)
    : m_tFilters(std::move(tFilters)), m_manager(iRingEntries) {
    if (m_tFilters.bNotSendStockFu && !m_tFilters.fnFuturesHeader)
        iBugOut(0, "[UDP Process] NOTSEND_STOCKFU: no futures header reader attached, stock futures are relayed");
    m_listener.iOpenListener(kServerSendPacketChannel);
    m_broadcaster.iOpenBroadcaster(kProcessToSendChannel);
    m_dwStatStart = N_Platform::dwGetTickCount();
}

int C_UDP_CompoundPacket_Process::iFilterAndPack(const uint8_t* p, int n) {
    if (bRelayExcluded(m_tFilters, p, n)) return 1;
    return m_manager.iAddPacket(p, n);
}

void C_UDP_CompoundPacket_Process::vHandOverAll() {
    std::vector<uint8_t> v(T_CompoundPacket::kSize);
    int n = 0;
    while (m_manager.bPopPacket(v.data(), n)) {
        m_broadcaster.iSend(v.data(), n);
        ++m_iHanded;
    }
}

bool C_UDP_CompoundPacket_Process::bPass() {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    while (bRelayTickInside(N_Platform::dwGetTickCount(), dwStart, dwStart + kIntakeMs) && m_listener.bHasMessage()) {
        const uint8_t* p = m_listener.pFrontData();
        const int n = m_listener.iFrontSize();
        const int iPacked = iFilterAndPack(p, n);
        if (iPacked == -1) break;  // tried again next pass
        if (iPacked == 0 && n > 255 && n <= kRelayMaxSend) {
            // Too long to be an item: it goes as a record of its own, after
            // everything packed before it, rather than being lost.
            vHandOverAll();
            m_broadcaster.iSend(p, n);
            ++m_iHanded;
        }
        m_listener.vPopFront();
    }
    const int iTotal = m_manager.iTotal();
    if (iTotal > 0) {
        // The compound packet still being filled stays for the next pass.
        const int iTake = iTotal >= 2 ? iTotal - 1 : 1;
        std::vector<uint8_t> v(T_CompoundPacket::kSize);
        for (int i = 0; i < iTake; ++i) {
            int n = 0;
            std::fill(v.begin(), v.end(), 0);
            if (!m_manager.bPopPacket(v.data(), n)) break;
            m_broadcaster.iSend(v.data(), n);
            ++m_iHanded;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::bTickElapsed(dwNow, m_dwStatStart, kStatMs)) {
            m_dwStatStart = dwNow;
            iBugOut(0, "[UDP Process]累積待打包量[%d]5秒合計打包量[%d]", m_listener.iQueueSize(), m_iHanded);
            m_iHanded = 0;
        }
    }
    return m_listener.bHasMessage();
}

void C_UDP_CompoundPacket_Process::vRun() {
    vTraceRunning("C_UDP_CompoundPacket_Process");
    try {
        while (!bStopFlag()) N_Platform::vSleep(bPass() ? 0 : 1);
    } catch (...) {
        vTraceException("C_UDP_CompoundPacket_Process", kRelayThreadsSourceFile, __LINE__);
    }
    vTraceOutRun("C_UDP_CompoundPacket_Process");
}

C_UDP_CompoundPacket_Send::C_UDP_CompoundPacket_Send(T_Send fnSend) : m_fnSend(std::move(fnSend)) {
    m_listener.iOpenListener(kProcessToSendChannel);
    m_dwStatStart = N_Platform::dwGetTickCount();
}

void C_UDP_CompoundPacket_Send::vSetPace(int iPackets, int iWindowMs) {
    m_iPackets = iPackets < 0 ? 0 : iPackets;
    m_iWindowMs = iWindowMs < 0 ? 0 : iWindowMs;
}

void C_UDP_CompoundPacket_Send::vSendStep() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (m_bWindow && bRelayTickInside(dwNow, m_dwStart, m_dwEnd)) return;
    m_bWindow = true;
    m_dwStart = dwNow;
    m_dwEnd = dwNow + static_cast<uint32_t>(m_iWindowMs);
    for (int i = 0; i < m_iPackets; ++i) {
        if (!m_listener.bHasMessage()) break;
        if (m_fnSend) m_fnSend(m_listener.pFrontData(), m_listener.iFrontSize());
        m_listener.vPopFront();
        ++m_iSent;
        const uint32_t dwThen = N_Platform::dwGetTickCount();
        if (N_Platform::bTickElapsed(dwThen, m_dwStatStart, kStatMs)) {
            iBugOut(0, "[UDP Send]累積待發包量[%d]5秒合計發包量[%d] 時間=%ld 次數=%ld 平均時間=%f", m_listener.iQueueSize(),
                    m_iSent, long(m_llPassMs), long(m_llPasses), m_llPasses ? double(m_llPassMs) / double(m_llPasses) : 0.0);
            m_dwStatStart = dwThen;
            m_iSent = 0;
            m_llPassMs = m_llPasses = 0;
        }
    }
    ++m_llPasses;
    m_llPassMs += N_Platform::iTickDiff(N_Platform::dwGetTickCount(), dwNow);
}

void C_UDP_CompoundPacket_Send::vRun() {
    vTraceRunning("C_UDP_CompoundPacket_Send");
    try {
        while (!bStopFlag()) {
            vSendStep();
            N_Platform::vSleep(m_listener.bHasMessage() ? 0 : 1);
        }
    } catch (...) {
        vTraceException("C_UDP_CompoundPacket_Send", kRelayThreadsSourceFile, __LINE__);
    }
    vTraceOutRun("C_UDP_CompoundPacket_Send");
}

}  // namespace N_KivNet

void vSetUdpRelayPace(T_UdpRelayServer& t, int iPackets, int iWindowMs) {
    if (t.pSend) t.pSend->vSetPace(iPackets, iWindowMs);
    iBugOut(0, "UDP丟包速度， %d / %d", iPackets, iWindowMs);
}

bool bStartUdpRelay(T_UdpRelayServer& t) {
    const bool bOk = t.pProcess && t.pSend && t.pProcess->bStart(0) && t.pSend->bStart(0);
    iBugOut(0, bOk ? "UDP TS Server Thread Start 成功" : "UDP TS Server Thread Start 失敗");
    return bOk;
}

void vStopUdpRelay(T_UdpRelayServer& t) {
    if (t.pProcess) t.pProcess->vStop();
    if (t.pSend) t.pSend->vStop();
    iBugOut(0, "UDP TS Server Thread Stop");
}
