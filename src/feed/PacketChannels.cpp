#include "feed/PacketChannels.h"

const char* const C_PacketChannels::kNames[PC_COUNT] = {
    "Channel#630",    "Channel#400",        "Channel#5F3",        "Channel#003",        "RIKernelPacket",
    "OptionKernelPacket", "Channel#941",    "Channel#942",        "TUKernelPacket",     "IDXKernelPacket",
    "KernelStockBPacket", "KernelStockCPacket", "OCSKernelPacket", "接收TS的封包 市場別(0)",
};

C_PacketChannels::C_PacketChannels() {
    for (int i = 0; i < PC_COUNT; ++i) m_aChannel[i].iOpenBroadcaster(kNames[i]);
}

C_PacketChannels::~C_PacketChannels() = default;
