/*
 * Runs the UDP and TCP managers behind one interface: the mode byte, read on each call, picks the
 * one to start, stop or send through. The server address is remembered here, so a restart can use
 * it again.
 */
#include "feed/LtsTransport.h"

#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"

#include <arpa/inet.h>

// Virtual calls do not reach a derived class from here, so one that overrides the stop has to do
// its own teardown.
C_LtsTransport::~C_LtsTransport() { C_LtsTransport::vStopAll(); }

bool C_LtsTransport::bReconnect(const std::string& sAddress) {
    vStopManager(byMode());
    if (!bStartManager(byMode(), sAddress)) return false;
    m_sServer = sAddress;
    return true;
}

void C_LtsTransport::vRestart() {
    vStopManager(byMode());
    bStartManager(byMode(), m_sServer);
}

bool C_LtsTransport::bSetServerIP(const std::string& sDotted) {
    in_addr a{};
    const bool bOk = !sDotted.empty() && inet_pton(AF_INET, sDotted.c_str(), &a) == 1;
    iBugOut(0, "底層轉換的IP[%s]=>[%u]", sDotted.c_str(), bOk ? ntohl(a.s_addr) : 0xFFFFFFFFu);
    if (!bOk) return false;
    m_sServer = sDotted;
    return true;
}

std::string C_LtsTransport::szGetServerIP() {
    std::string s = byMode() == MODE_TCP ? m_tcp.sServerText() : m_udp.sServerText();
    return s.empty() || s == "0.0.0.0" ? m_sServer : s;
}

void C_LtsTransport::vStopAll() {
    vStopManager(MODE_TCP);
    vStopManager(MODE_UDP);
}

void C_LtsTransport::vSend(const uint8_t* p, int iLength) {
    if (byMode() == MODE_TCP) m_tcp.vSendPacket(iLength, p);
    else m_udp.iSend(p, iLength);
}

bool C_LtsTransport::bReplaying() { return m_tcp.bReplaying(); }

bool C_LtsTransport::bStartReplay(const C_TcpLink::T_Replay& tReplay) {
    // No live connection meanwhile: the UDP manager stops and the mode is UDP.
    m_udp.vStop();
    vSetMode(MODE_UDP);
    // The TCP manager plays the replay although the mode says UDP, which is why bReplaying asks it
    // whatever the mode.
    return m_tcp.bStartReplay(tReplay);
}

bool C_LtsTransport::bStartManager(uint8_t by, const std::string& sAddress) {
    m_tcp.vSetRecord(N_Feed::bHookRecordPackets());
    return by == MODE_TCP ? m_tcp.bStart(sAddress) : m_udp.bStart(sAddress);
}

void C_LtsTransport::vStopManager(uint8_t by) {
    if (by == MODE_TCP) m_tcp.vStop();
    else m_udp.vStop();
}
