#pragma once
// The pumps of the dynamic packets of the index kernel ("Channel#5F3", id
// 1523) and the stock kernels ("Channel#003", id 3): they apply each record
// to the kernel's dynamic commodity table and pass it on to the kernel's
// forward channels (A: the packet as received, B: the kind-1 record the
// table took).
#include "foundation/Channel.h"

#include <cstdint>
#include <string>

class C_DyCommodityTable;
class T_DyPacketRecord;

// Where a "Channel#003" packet came from: its id and key text.
struct T_DyPacketOrigin {
    int32_t iId = 0;
    char szKey[20] = {};
};

class C_DyPacketPump {
public:
    static constexpr int32_t kId5F3 = 1523;
    static constexpr int32_t kId003 = 3;

    // sChannel: "Channel#5F3" or "Channel#003".
    C_DyPacketPump(C_DyCommodityTable& rTable, const std::string& sChannel);
    C_DyPacketPump(const C_DyPacketPump&) = delete;
    C_DyPacketPump& operator=(const C_DyPacketPump&) = delete;

    // Broadcasters under those names; an empty name leaves that one closed.
    void vOpenForwardChannels(const std::string& sA, const std::string& sB);

    bool bProcess5F3(const uint8_t* pPacket, int32_t iLength);
    void vProcess003(const uint8_t* pPacket, int32_t iLength, T_DyPacketOrigin* pOut = nullptr);
    // The listener's waiting packets through the pump of its channel.
    int32_t iDrain(int32_t iMax);

private:
    bool bApplyKind1(const T_DyPacketRecord& r, const std::string& sKey, bool bRunningMax);

    C_DyCommodityTable& m_rTable;
    N_System::N_Channel::C_ChannelPtr m_pForwardA;
    N_System::N_Channel::C_ChannelPtr m_pForwardB;
    N_System::N_Channel::C_ChannelPtr m_pListener;
    bool m_b5F3;
};
