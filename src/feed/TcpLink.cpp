#include "feed/TcpLink.h"

#include "foundation/BugOut.h"
#include "foundation/IP_Info.h"

#include <sys/socket.h>

#include <cstdio>
#include <vector>

namespace {
constexpr const char* kCommandChannel = "Command to C_ExDB";
constexpr const char* kTcpLinkMessageChannel = "連線的訊息顯示";
}  // namespace

C_TcpLink::C_TcpLink(bool bRecord) : m_time(0, nullptr), m_owner(m_time) {
    W_IP_Info ip;
    ip.bStartup(2, 2);
    m_pClient = std::make_unique<W_TCP_FileClient>(m_owner, bRecord, nullptr);
    m_pClient->rReceiveQueue().m_iId = W_TCP_FileClient::kReceiveLimit;
    m_pClient->bSetName(sClientName().c_str());
    // The quote server may tidy the data root (remove a folder, rename or
    // delete a file inside it); it never starts a program or a shell here,
    // as no program file can be checked for a trusted signature.
    T_RemoteCommandPolicy tPolicy;
    tPolicy.bFiles = true;
    m_pClient->vSetPolicy(tPolicy);
    m_command.iOpenBroadcaster(kCommandChannel);
    m_message.iOpenBroadcaster(kTcpLinkMessageChannel);
}

C_TcpLink::C_TcpLink(const T_Replay& t) : m_time(0, nullptr), m_owner(m_time) {
    m_pClient = std::make_unique<W_TCP_FileClient>(m_owner, false, t.sFile.c_str());
    m_pClient->rReceiveQueue().m_iId = W_TCP_FileClient::kReceiveLimit;
    m_command.iOpenBroadcaster(kCommandChannel);
    m_message.iOpenBroadcaster(kTcpLinkMessageChannel);
    if (!m_pClient->bStartReplay(t.iPeriodMs, t.iCount)) iBugOut(0, "[C_TcpLink] 重播檔[%s]無法開啟", t.sFile.c_str());
}

C_TcpLink::~C_TcpLink() {
    if (m_pClient) m_pClient->vStop();
    m_pClient.reset();
}

std::string C_TcpLink::sClientName() {
    std::string s = kVersionText;
    s += ' ';
    W_IP_Info ip;
    const int n = ip.iReadLocalAddresses();
    for (int i = 0; i < n; ++i) {
        s += '[';
        s += ip.pszAddressText(i);
        s += ']';
    }
    return s;
}

bool C_TcpLink::bConnect(const std::string& sDotted, uint16_t wPort) {
    if (!m_pClient || m_pClient->bRunning()) return false;
    if (!m_pClient->rTcp().bConnectTo(wPort, sDotted.c_str()) || !m_pClient->bStart(true)) {
        iBugOut(0, "[W_TCP_FileClient]連結[%s:%d]失敗", sDotted.c_str(), wPort);
        return false;
    }
    m_pClient->rTcp().iSetOption(SO_RCVBUF, 128 * 1024);
    m_pClient->rTcp().iSetOption(SO_SNDBUF, 128 * 1024);
    int iRecv = 0, iSend = 0;
    socklen_t n = sizeof iRecv;
    ::getsockopt(m_pClient->rTcp().iSocket(), SOL_SOCKET, SO_RCVBUF, &iRecv, &n);
    n = sizeof iSend;
    ::getsockopt(m_pClient->rTcp().iSocket(), SOL_SOCKET, SO_SNDBUF, &iSend, &n);
    iBugOut(0, "[W_TCP_FileClient]RecvSize[%dK]SendSize[%dK]", iRecv / 1024, iSend / 1024);
    return true;
}

int C_TcpLink::iPopPacket(uint8_t* pBuffer) {
    if (!m_pClient) return -2;
    m_pClient->rReceiveTraffic().vWatch();
    W_StringFIFO& q = m_pClient->rReceiveQueue();
    if (q.bEmpty()) return -1;
    // Peek the length first: a packet longer than the buffer is dropped
    // whole and traced, never cut.
    static thread_local std::vector<uint8_t> vEntry(W_TCP_FileClient::kReplayMaxRecord + kPopBuffer);
    int n = q.iPop(static_cast<int>(vEntry.size()), vEntry.data());
    if (n > static_cast<int>(vEntry.size())) n = static_cast<int>(vEntry.size()) + 1;
    if (n > 0 && n <= static_cast<int>(vEntry.size()))
        if (W_StringFIFO* pRecord = m_pClient->pRecordQueue()) pRecord->bPush(vEntry.data(), n);
    if (n <= 0) return -2;
    if (n > kPopBuffer) {
        iBugOut(0, "[C_TcpLink] 封包過長[%d]，丟棄", n);
        return -2;
    }
    std::memcpy(pBuffer, vEntry.data(), static_cast<size_t>(n));
    if (pBuffer[0] == ':') {
        std::vector<uint8_t> v(pBuffer, pBuffer + n);
        v.push_back(0);
        m_command.iSend(v.data(), static_cast<int>(v.size()));
        return 0;
    }
    return n;
}

void C_TcpLink::vReportProgress() {
    if (!m_pClient || m_pClient->bIsClosed()) return;
    const W_TCP_FileClient::T_TransShown shown = m_pClient->tTransShown();
    if (!shown.bOpen) return;
    const int32_t iRemaining = shown.iRemaining;
    if (iRemaining == m_iLastRemaining) return;
    m_iLastRemaining = iRemaining;
    char sz[300];
    const int n = std::snprintf(sz, sizeof sz, " %s %d", shown.sName.c_str(), iRemaining);
    if (n > 0) m_message.iSend(sz, std::min<int>(n, int(sizeof sz) - 1) + 1);
}
