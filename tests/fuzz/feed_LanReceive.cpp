// Any bytes as the datagrams the LAN relay socket (UDP or IPX) receives,
// taken as the LAN link takes them: the first byte picks the side (data
// server or client) and which senders the data server accepts; then
// datagrams, each a sender byte, a two-byte length and that many bytes
// (cut to the socket's slot as a receive cuts it). The reading pass checks
// each record; the data server's ring hands every record to the client
// registry as a control record, a client's records go to its event channel.
// No crash; every record popped fits its slot and holds its length; every
// event lies inside its record; the client count within its limit.
#include "feed/NetwareManager.h"
#include "feed/RelayRecord.h"
#include "feed/RelayUdp.h"
#include "foundation/Channel.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kSenders[] = {"127.0.0.1:18794", "127.0.0.2:18794", "10.0.0.7:18794",
                                "00000001.000000000001:8765"};

class C_FuzzSocket : public I_RelaySocket {
public:
    struct T_Datagram {
        int iSender;
        std::string s;
    };
    std::vector<T_Datagram> m_v;
    size_t m_uNext = 0;
    bool m_bServer = false;
    std::string m_sPinned;

    int iReceivePacket(uint8_t* pBuffer, int iSize) override {
        if (m_uNext >= m_v.size()) return 0;
        m_iLast = m_v[m_uNext].iSender;
        const std::string& s = m_v[m_uNext++].s;
        const int n = std::min(iSize, static_cast<int>(s.size()));
        if (n > 0) std::memcpy(pBuffer, s.data(), static_cast<size_t>(n));
        // An empty datagram reads as none: the pass would end there.
        return n > 0 ? n : iReceivePacket(pBuffer, iSize);
    }
    bool bDataServer() const override { return m_bServer; }
    T_RelaySender tLastSender() override {
        T_RelaySender t;
        t.sText = kSenders[m_iLast];
        t.dwAddress = static_cast<uint32_t>(m_iLast + 1);
        t.wPort = 18794;
        return t;
    }
    bool bPinLastSender() override {
        if (m_sPinned.empty()) m_sPinned = kSenders[m_iLast];
        return m_sPinned == kSenders[m_iLast];
    }

private:
    int m_iLast = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 16) return 0;
    sFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    C_FuzzSocket sock;
    sock.m_bServer = (byMode & 1) != 0;
    while (!in.bEmpty() && sock.m_v.size() < 64) {
        const int iSender = in.u8() % 4;
        size_t n = in.u16() % 4200;
        std::string s;
        for (size_t i = 0; i < n && !in.bEmpty(); ++i) s.push_back(static_cast<char>(in.u8()));
        sock.m_v.push_back({iSender, std::move(s)});
    }
    static N_System::N_Channel::C_Channel s_events;
    static const bool s_bListening = (s_events.iOpenListener("FuzzLanEvents"), true);
    (void)s_bListening;

    C_RW_UDP r(sock);
    if (byMode & 2) r.vSetSenderCheck([](const T_RelaySender& t) { return t.dwAddress <= 2; });
    r.vSetEventChannel("FuzzLanEvents");
    vFuzzReached();
    r.vReadPass();

    C_NetwareManager m;
    m.rHooks().fnDataServer = [] { return true; };
    m.rHooks().fnServerSave = [] { return false; };
    m.rHooks().fnSend = [](const uint8_t* p, int n) {
        if (!p || n <= 0 || n > 65536) std::abort();
    };
    m.rHooks().fnToolPackets = [byMode] { return (byMode & 4) != 0; };
    m.rHooks().fnServeLanRequest = [](const uint8_t* p, int n) { return p && n > 0; };
    m.vSetNodeIDFromCommandLine("AAAA0001");
    m.vResetClientRegistry();
    m.vSetMaxClientNo(1 + (byMode >> 4));
    std::vector<uint8_t> vSlot(kRelaySlot);
    for (int i = 0; i < 128; ++i) {
        T_RelaySender tFrom;
        const int n = r.iPopRecord(vSlot.data(), &tFrom);
        if (n <= 0) break;
        if (n > kRelaySlot || n < 2) std::abort();
        // As the LAN link hands a ring slot on: the length field, then the payload.
        const int iLength = std::min(n - 2, vSlot[0] | (vSlot[1] << 8));
        m.vProcessLanPacket(iLength, vSlot.data() + 2, false, tFrom.sText);
        if (m.nCurClientNo() < 0 || m.nCurClientNo() > m.nMaxClientNo()) std::abort();
    }
    const uint8_t* p = nullptr;
    int n = 0;
    while (s_events.bFront(p, n)) {
        if (n <= 0 || n > kRelaySlot) std::abort();
        s_events.vPopFront();
    }
    return 0;
}
