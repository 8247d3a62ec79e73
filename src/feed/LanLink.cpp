#include "feed/LanLink.h"

#include "feed/LtsSessionHolder.h"
#include "feed/NetwareManager.h"
#include "feed/RelayThreads.h"
#include "feed/RelayUdp.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "foundation/BugOut.h"
#include "shell/SystemConfig.h"

#include <memory>
#include <mutex>

namespace {

std::mutex g_lock;
C_RelayUdp g_udp;
std::unique_ptr<C_RW_UDP> g_pReader;
T_UdpRelayServer g_relay;

class C_LanNodeLink : public N_Feed::I_LanNode {
public:
    bool bLanEdition() override { return g_tLan.bNetware; }
    bool bDataServer() override { return bIsNetServer(); }
    int iLoginStatus() override { return rNetwareManager().nLoginStatus(); }
    bool bUdpRecordReceiver() override { return g_pReader != nullptr && bIsNetServer(); }
    int iPopRecord(uint8_t* pBuffer) override { return g_pReader ? g_pReader->iPopRecord(pBuffer) : 0; }
    void vHandleControlRecord(const uint8_t* pRecord, int iLength) override {
        // A ring slot: the length field, then the payload.
        if (iLength < 2) return;
        const int n = std::min(iLength - 2, pRecord[0] | (pRecord[1] << 8));
        rNetwareManager().vProcessLanPacket(n, pRecord + 2, iGetTSState() == N_Feed::AP_STATUS_REAL_TIME);
    }
    void vDropExpiredClients() override { rNetwareManager().vRemoveInvalidClients(); }
    void vRollCall() override {
        rNetwareManager().vReSetClientNodeID();
        N_Feed::vBroadcastLanText({"REQ_LOGIN"});
    }
};

C_LanNodeLink g_node;

void vInstallHooks() {
    T_LanHooks& h = rNetwareManager().rHooks();
    if (!h.fnSend) h.fnSend = [](const uint8_t* p, int n) { vLanSendPacket(n, p); };
    if (!h.fnDataServer) h.fnDataServer = [] { return bIsNetServer(); };
    if (!h.fnServerSave) h.fnServerSave = [] { return g_tConfig.bServerSave; };
}

}  // namespace

int iInitLanTransports() {
    if (!g_tLan.bNetware) return 3;
    vInstallHooks();
    const bool bServer = bIsNetServer();
    const uint16_t wServerIn = uint16_t(T_SystemConfig::iPort(g_tConfig.wIUdpSocket));
    const uint16_t wServerOut = uint16_t(T_SystemConfig::iPort(g_tConfig.wOUdpSocket));
    // The settings hold the ports on the wire; a client receives on the
    // data server's send port and sends to its receive port.
    const bool bOk = bServer ? g_udp.bUDP_Init(wSwapPort(wServerIn), wSwapPort(wServerOut), true, g_tConfig.sSubNet,
                                               g_tLan.sUdpAdapter)
                             : g_udp.bUDP_Init(wSwapPort(wServerOut), wSwapPort(wServerIn), false, g_tConfig.sSubNet);
    if (g_tLan.bIpx) iBugOut(0, "{DS}-Client 使用 [NULL][UDP]: IPX relays over UDP here");
    if (!bOk) iBugOut(0, "UDP Init fail!!");
    return bOk ? 3 : 2;
}

bool bStartLanReceiver() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_pReader) return true;
    g_pReader = std::make_unique<C_RW_UDP>(g_udp);
    return g_pReader->bStart(0);
}

void vStartLanRelays() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_relay.pProcess) return;
    T_RelayFilters t;
    t.bNotSendTfeTwi = g_tConfig.bNotSendTfeTwi;
    t.bNotSendOption = g_tConfig.bNotSendOption;
    t.bNotSendSubs = g_tConfig.bNotSendSubs;
    t.bNotSendOtc = g_tConfig.bNotSendOtc;
    t.bNotSendOcs = g_tConfig.bNotSendOcs;
    t.bNotSendGf = g_tConfig.bNotSendGf;
    t.bNotSendStockFu = g_tConfig.bNotSendStockFu;
    g_relay.pProcess = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Process>(t);
    g_relay.pSend = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Send>(
        [](const uint8_t* p, int n) { g_udp.iUDP_SendPacket(n, p); });
    iBugOut(0, "DS丟複合包速度 %d/%dms", g_tConfig.iDscpPacket, g_tConfig.iDscpSecond);
    vSetUdpRelayPace(g_relay, g_tConfig.iDscpPacket, g_tConfig.iDscpSecond);
    bStartUdpRelay(g_relay);
}

void vStopLanRelays() {
    std::lock_guard<std::mutex> hold(g_lock);
    vStopUdpRelay(g_relay);
    g_relay.pProcess.reset();
    g_relay.pSend.reset();
}

void vCloseLanLink() {
    if (bIsNetClient()) rNetwareManager().vClientLogout();
    vStopLanRelays();
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_pReader) g_pReader->vStop();
    g_pReader.reset();
    g_udp.vUDP_Close();
}

void vLanSendPacket(int n, const uint8_t* p) { g_udp.iUDP_SendPacket(n, p); }

N_Feed::I_LanNode& rLanNodeLink() { return g_node; }
