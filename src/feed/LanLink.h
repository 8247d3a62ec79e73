#pragma once
// The LAN edition in the program: the relay socket, its reading thread and
// the data server's relay threads, set from CONFIG.DAT, and the LAN node as
// the server event road sees it.
#include <cstdint>

namespace N_Feed {
class I_LanNode;
}

// Opens the relay socket of this side; 3 on success (bit 0 UDP, bit 1 IPX,
// each set when fine or not used).
int iInitLanTransports();
bool bStartLanReceiver();
void vStartLanRelays();
void vStopLanRelays();
// Logs out (client) and closes the socket and the threads.
void vCloseLanLink();
// Sends one payload through the relay socket.
void vLanSendPacket(int iLength, const uint8_t* p);
N_Feed::I_LanNode& rLanNodeLink();
