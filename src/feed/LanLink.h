#pragma once
// The LAN edition in the program: the relay socket (UDP or IPX), its
// reading thread and the data server's relay threads, set from CONFIG.DAT,
// and the LAN node as the server event road sees it.
#include <cstdint>

namespace N_Feed {
class I_LanNode;
}
struct T_LanRequestServices;

// Opens the relay socket of the selected transport with this side's
// receive and send numbers as configured; 3 on success (bit 0 UDP, bit 1
// IPX, each set when fine or not used).
int iLAN_Init(uint16_t wIpxReceive, uint16_t wIpxSend, uint16_t wUdpReceive, uint16_t wUdpSend);
// The LAN start-up's transport step from CONFIG.DAT: the IPX network
// number and iLAN_Init with this side's numbers; on success a data server
// empties its client registry.
int iInitLanTransports();
// The reception thread (over the selected transport).
bool bStartRW_UDP();
void vStopRW_UDP();
void vStartLanRelays();
void vStopLanRelays();
// A client's login at the data server: 1 logged in, 0 the data server is
// full, -1 no answer.
int iLanClientLogin();
// Logs out (client) or empties the registry (data server) and closes the
// socket and the threads.
void vCloseLanLink();
// Sends one payload through the relay socket of the selected transport.
void vLAN_SendPacket(int iLength, const uint8_t* p);
N_Feed::I_LanNode& rLanNodeLink();
// What the data server does with its clients' requests; the back-fill
// entries are the back-fill manager's, the kernels attach the rest.
T_LanRequestServices& rLanRequestServices();
