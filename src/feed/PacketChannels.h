#pragma once
// The broadcasters through which the distributor hands server packets to
// the kernels, one per kernel channel, opened for the whole process before
// any kernel exists and closed in reverse order at exit.
#include "foundation/Channel.h"

enum E_PacketChannel : int {
    PC_630,        // "Channel#630": international index engine
    PC_400,        // "Channel#400": foreign-exchange engine
    PC_5F3,        // "Channel#5F3": dynamic current-status tables
    PC_003,        // "Channel#003": dynamic current-status tables
    PC_RI,         // "RIKernelPacket": futures store and spreads
    PC_OPTION,     // "OptionKernelPacket"
    PC_941,        // "Channel#941": dynamic packet records
    PC_942,        // "Channel#942": dynamic packet records
    PC_TU,         // "TUKernelPacket": sector kinds
    PC_IDX,        // "IDXKernelPacket": index kernel
    PC_STOCK_B,    // "KernelStockBPacket": OTC
    PC_STOCK_C,    // "KernelStockCPacket": warrants
    PC_OCS,        // "OCSKernelPacket": emerging stocks
    PC_DEFAULT,    // "接收TS的封包 市場別(0)": the kernels of market 0 that the pump feeds
    PC_COUNT
};

class C_PacketChannels {
public:
    static const char* const kNames[PC_COUNT];

    C_PacketChannels();
    ~C_PacketChannels();
    C_PacketChannels(const C_PacketChannels&) = delete;
    C_PacketChannels& operator=(const C_PacketChannels&) = delete;

    // In line: the distributor's one send a packet goes straight to the
    // channel, which sits in this object (no pointer to follow).
    void vSend(E_PacketChannel e, const void* pData, int iLength) {
        if (iLength > 0) m_aChannel[e].iSend(pData, iLength);
    }

private:
    // Destroyed in reverse order, the last opened first.
    N_System::N_Channel::C_Channel m_aChannel[PC_COUNT];
};
