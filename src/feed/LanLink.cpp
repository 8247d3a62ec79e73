#include "feed/LanLink.h"

#include "feed/LanRequest.h"
#include "feed/LtsSessionHolder.h"
#include "feed/NetwareManager.h"
#include "feed/RelayIpx.h"
#include "feed/RelayIpxServer.h"
#include "feed/RelayThreads.h"
#include "feed/RelayUdp.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/TickReqManger.h"
#include "foundation/BugOut.h"
#include "platform/LanNetworks.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The client limit of a data server: the registry's full size, since the
// start-up gives no other.
constexpr int kDataServerClients = C_NetwareManager::kMaxClients;

std::mutex g_lock;
C_RelayUdp g_udp;
C_RelayIpx g_ipx;
std::unique_ptr<C_RW_UDP> g_pReader;
T_UdpRelayServer g_relay;
std::unique_ptr<N_KivNet::C_IPX_Server> g_pIpxRelay;
std::vector<N_Platform::T_LocalNetwork> g_vNetworks;

bool bIpx() { return g_tLan.bIpx; }

// The configured numbers as the relay sockets take them: the settings hold
// the UDP ports on the wire and the IPX numbers byte-swapped.
uint16_t wSetting(uint16_t wNetOrder) { return uint16_t(T_SystemConfig::iPort(wNetOrder)); }

class C_LanNodeLink : public N_Feed::I_LanNode {
public:
    bool bLanEdition() override { return g_tLan.bNetware; }
    bool bDataServer() override { return bIsNetServer(); }
    int iLoginStatus() override { return rNetwareManager().nLoginStatus(); }
    bool bUdpRecordReceiver() override { return g_pReader != nullptr && bIsNetServer(); }
    int iPopRecord(uint8_t* pBuffer) override {
        // The handler that follows on this thread learns the sender.
        return g_pReader ? g_pReader->iPopRecord(pBuffer, &m_tFrom) : 0;
    }
    void vHandleControlRecord(const uint8_t* pRecord, int iLength) override {
        // A ring slot: the length field, then the payload.
        if (iLength < 2) return;
        const int n = std::min(iLength - 2, pRecord[0] | (pRecord[1] << 8));
        rNetwareManager().vProcessLanPacket(n, pRecord + 2, iGetTSState() == N_Feed::AP_STATUS_REAL_TIME,
                                            m_tFrom.sText);
    }
    void vDropExpiredClients() override { rNetwareManager().vRemoveInvalidClients(); }
    void vRollCall() override {
        rNetwareManager().vReSetClientNodeID();
        N_Feed::vBroadcastLanText({"REQ_LOGIN"});
    }

private:
    T_RelaySender m_tFrom;
};

C_LanNodeLink g_node;

void vBroadcastReply(const uint8_t* p, int n) {
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster(kServerSendPacketChannel);
    c.iSend(p, n);
    c.vClose();
}

void vInstallRequestServices() {
    T_LanRequestServices& t = rLanRequestServices();
    if (!t.fnStockBackFill)
        t.fnStockBackFill = [](const uint8_t* k, bool b) { rTickReqManger().vReqTickBackFillByKey(k, b); };
    if (!t.fnLendingBackFill)
        t.fnLendingBackFill = [](const uint8_t* k, bool b) { rTickReqManger().vReqLendingTickBackFill(k, b); };
    if (!t.fnContractBackFill)
        // The manager tells a spread by its key.
        t.fnContractBackFill = [](const uint8_t* k, bool bForced, bool bPreviousDay, bool) {
            T_TickReqKey tKey;
            std::memcpy(tKey.abyKey, k, 11);
            rTickReqManger().vReqTickBackFill(tKey, bForced, bPreviousDay);
        };
    if (!t.fnReaderBackFill)
        t.fnReaderBackFill = [](const uint8_t* k, const std::string& sId, const std::string& sName, int32_t iQuery,
                                bool bForced, bool) {
            T_TickReqKey tKey;
            std::memcpy(tKey.abyKey, k, 11);
            rTickReqManger().vReqTickBackFillOne(tKey, sId, sName, iQuery, bForced);
        };
    if (!t.fnRawBackFill) t.fnRawBackFill = [](const uint8_t* p, int n) { rTickReqManger().vReqRawTickBackFill(p, n); };
    if (!t.fnReply) t.fnReply = vBroadcastReply;
    if (!t.fnTickDataBackFill) iBugOut(0, "[LAN] not attached: tick handles of LAN clients' 0xCD requests");
    if (!t.fnRegisterPush) iBugOut(0, "[LAN] not attached: push registration of LAN clients' requests");
    if (!t.fnOptionRowCount || !t.fnOptionRow) iBugOut(0, "[LAN] not attached: option rows of LAN clients' requests");
}

void vInstallHooks() {
    T_LanHooks& h = rNetwareManager().rHooks();
    if (!h.fnSend) h.fnSend = [](const uint8_t* p, int n) { vLAN_SendPacket(n, p); };
    if (!h.fnDataServer) h.fnDataServer = [] { return bIsNetServer(); };
    if (!h.fnServerSave) h.fnServerSave = [] { return g_tConfig.bServerSave; };
    if (!h.fnServeLanRequest)
        h.fnServeLanRequest = [](const uint8_t* p, int n) { return bServeLanRequest(p, n, rLanRequestServices()); };
    if (!h.fnPollRecord)
        // Before the kernel manager drains them, a client's replies wait in
        // the session's event queue.
        h.fnPollRecord = [](uint8_t* pBuffer, int iSize) {
            const uint8_t* p = nullptr;
            uint16_t w = 0;
            if (!N_Feed::rTsSessionLink().bGetNextEvent(p, w) || !p) return 0;
            const int n = std::min<int>(w, iSize);
            std::memcpy(pBuffer, p, size_t(n));
            return n;
        };
    T_LanForwardHooks& f = rLanForwardHooks();
    if (!f.fnLanClient) f.fnLanClient = [] { return bIsNetClient(); };
    if (!f.fnSend) f.fnSend = [](const uint8_t* p, int n) { vLAN_SendPacket(n, p); };
    vInstallRequestServices();
}

}  // namespace

T_LanRequestServices& rLanRequestServices() {
    static T_LanRequestServices s;
    return s;
}

int iLAN_Init(uint16_t wIpxReceive, uint16_t wIpxSend, uint16_t wUdpReceive, uint16_t wUdpSend) {
    if (!g_tLan.bNetware) return 3;
    const bool bServer = bIsNetServer();
    int iResult = 3;
    if (bIpx()) {
        g_ipx.vSetRecording(bServer && g_tConfig.bServerRecordPacket);
        if (!g_ipx.bIPX_Init(wIpxReceive, wIpxSend, bServer)) {
            iBugOut(0, "IPX Init fail!!");
            iResult &= ~2;
        }
    } else {
        g_udp.vSetRecording(bServer ? g_tConfig.bServerRecordPacket : g_tConfig.bClientRecordPacket,
                            rNetwareManager().sNodeId());
        const bool bOk = bServer ? g_udp.bUDP_Init(wUdpReceive, wUdpSend, true, g_tConfig.sSubNet, g_tLan.sUdpAdapter)
                                 : g_udp.bUDP_Init(wUdpReceive, wUdpSend, false, g_tConfig.sSubNet);
        if (!bOk) {
            iBugOut(0, "UDP Init fail!!");
            iResult &= ~1;
        }
    }
    return iResult;
}

int iInitLanTransports() {
    if (!g_tLan.bNetware) return 3;
    vInstallHooks();
    const bool bServer = bIsNetServer();
    // The configured numbers: the settings hold the UDP ports as they are on
    // the wire and the IPX socket numbers byte-swapped.
    const uint16_t wISocket = wSwapPort(wSetting(g_tConfig.wISocket)), wOSocket = wSwapPort(wSetting(g_tConfig.wOSocket));
    const uint16_t wIUdp = wSwapPort(wSetting(g_tConfig.wIUdpSocket)), wOUdp = wSwapPort(wSetting(g_tConfig.wOUdpSocket));
    if (bServer && g_tConfig.dwClientNet != 0) C_RelayIpx::vIPX_SetNetNumber(g_tConfig.dwClientNet);
    if (!bServer) C_RelayIpx::vIPX_SetNetNumber(g_tConfig.dwServerNet);
    // A client receives on the data server's send numbers and sends to its
    // receive numbers.
    const int iResult = bServer ? iLAN_Init(wISocket, wOSocket, wIUdp, wOUdp) : iLAN_Init(wOSocket, wISocket, wOUdp, wIUdp);
    if (iResult == 3 && bServer) {
        rNetwareManager().vResetClientRegistry();
        rNetwareManager().vSetMaxClientNo(kDataServerClients);
    }
    return iResult;
}

bool bStartRW_UDP() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_pReader) return true;
    g_pReader = std::make_unique<C_RW_UDP>(bIpx() ? static_cast<I_RelaySocket&>(g_ipx) : g_udp);
    // Nothing from outside the LAN reaches the data server's registry, its
    // back-fill manager or the quote server (over IPX: the address that
    // carried the datagram).
    g_vNetworks = N_Platform::vLocalNetworks();
    g_pReader->vSetSenderCheck(
        [](const T_RelaySender& t) { return N_Platform::bInsideNetworks(t.dwAddress, g_vNetworks); });
    return g_pReader->bStart(0);
}

int iLanClientLogin() {
    if (!bIsNetClient()) return -1;
    const int iStatus = rNetwareManager().iClientLogin();
    iBugOut(0, "[網路版連線] Client[%s] 登入資料伺服器結果[%d]", rNetwareManager().sNodeId().c_str(), iStatus);
    return iStatus;
}

void vStartLanRelays() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_relay.pProcess || g_pIpxRelay) return;
    T_RelayFilters t;
    t.bNotSendTfeTwi = g_tConfig.bNotSendTfeTwi;
    t.bNotSendOption = g_tConfig.bNotSendOption;
    t.bNotSendSubs = g_tConfig.bNotSendSubs;
    t.bNotSendOtc = g_tConfig.bNotSendOtc;
    t.bNotSendOcs = g_tConfig.bNotSendOcs;
    t.bNotSendGf = g_tConfig.bNotSendGf;
    t.bNotSendStockFu = g_tConfig.bNotSendStockFu;
    t.fnFuturesHeader = bGetFuturesHeader;
    iBugOut(0, "DS丟複合包速度 %d/%dms", g_tConfig.iDscpPacket, g_tConfig.iDscpSecond);
    if (bIpx()) {
        // A compound packet must fit the adapter's datagram with its record frame.
        const int iMax = std::min<int>(T_CompoundPacket::kSize, g_ipx.iMaxDatagram() - 4);
        g_pIpxRelay = std::make_unique<N_KivNet::C_IPX_Server>(std::make_unique<T_IpxRelayWorker>(
            t, g_tConfig.bHaveDosClient, [](const uint8_t* p, int n) { g_ipx.iIPX_SendPacket(n, p); },
            C_CompoundPacketManager::kEntries, iMax));
        vSetIpxRelayPace(*g_pIpxRelay, g_tConfig.iDscpPacket, g_tConfig.iDscpSecond);
        bStartIpxRelay(*g_pIpxRelay);
        return;
    }
    g_relay.pProcess = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Process>(t);
    g_relay.pSend = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Send>(
        [](const uint8_t* p, int n) { g_udp.iUDP_SendPacket(n, p); });
    vSetUdpRelayPace(g_relay, g_tConfig.iDscpPacket, g_tConfig.iDscpSecond);
    bStartUdpRelay(g_relay);
}

void vStopLanRelays() {
    std::lock_guard<std::mutex> hold(g_lock);
    vStopUdpRelay(g_relay);
    g_relay.pProcess.reset();
    g_relay.pSend.reset();
    if (g_pIpxRelay) {
        vStopIpxRelay(*g_pIpxRelay);
        g_pIpxRelay.reset();
    }
}

void vCloseLanLink() {
    if (bIsNetClient()) rNetwareManager().vClientLogout();
    if (bIsNetServer()) rNetwareManager().vResetClientRegistry();
    vStopLanRelays();
    vStopRW_UDP();
    g_udp.vUDP_Close();
    g_ipx.vIPX_Close();
}

void vStopRW_UDP() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_pReader) g_pReader->vStop();
    g_pReader.reset();
}

void vLAN_SendPacket(int n, const uint8_t* p) {
    if (bIpx()) g_ipx.iIPX_SendPacket(n, p);
    else g_udp.iUDP_SendPacket(n, p);
}

N_Feed::I_LanNode& rLanNodeLink() { return g_node; }
