#pragma once
// The word-keyed packet shell of the futures and options stores: the first
// 16-bit word of a '|' packet (after the '|') picks the market-information
// handler, which writes the store. Codes 50941 and 50942 go to the store's
// two dynamic-value sets. The table is filled and sorted once by Init().
#include "decode/MisCompressedReader.h"
#include "foundation/Channel.h"
#include "kernel/MisPacketHandlers.h"

#include <cstdint>
#include <string>
#include <vector>

class L_FutureCurStatus;

#pragma pack(push, 1)
// One entry of the callback table: the code and its handler's slot.
struct T_MisCallback {
    uint16_t wCode;
    uint32_t dwSlot;
};
static_assert(sizeof(T_MisCallback) == 6);
#pragma pack(pop)

class L_PacketShell_MIS {
public:
    L_PacketShell_MIS();
    ~L_PacketShell_MIS();
    L_PacketShell_MIS(const L_PacketShell_MIS&) = delete;
    L_PacketShell_MIS& operator=(const L_PacketShell_MIS&) = delete;

    bool Init();
    bool bReady() const { return m_bReady; }
    // "OrdTickNotify=<name>": the order buy/sell records go to that channel;
    // false for any other text.
    bool bSetOption(const std::string& sSetting);
    // False without a store, for 2 bytes or fewer, or before Init(). A taken
    // packet is copied to the store's packet-copy queue.
    bool bProcess(L_FutureCurStatus* pStore, const uint8_t* pPacket, int32_t iLength);
    // The handler of a code as the table holds it; null for an unknown code.
    T_MisHandler pHandlerOf(uint16_t wCode) const;
    const std::vector<T_MisCallback>& vTable() const { return m_vTable; }

private:
    bool m_bReady = false;
    std::vector<T_MisCallback> m_vTable;  // sorted on the code
    std::vector<T_MisHandler> m_vHandlers;
    C_MisCompressedReader m_reader;
    N_System::N_Channel::C_Channel m_oOrderCounts;
    bool m_bOrderCountsOpen = false;
};

// The codes the shell knows, in its table's groups.
const std::vector<uint16_t>& vMisShellCodes();
