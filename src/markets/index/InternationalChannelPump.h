#pragma once
// The pump of the world-index ("Channel#630") and exchange-rate
// ("Channel#400") records: status records of types 1 and 2 go into the
// kernel's dynamic store, each one announced on the cur-status notice
// channel; tick records of types 3 and 4 pass on unchanged to the tick
// notice channel, with a tick-size record (type 11) for every trade count
// that a type-2 status record brings.
//
// A message: type byte, u16 table id, the ID text and its NUL, the value
// count (one byte 0x00-0x7F, two bytes 10xxxxxx xxxxxxxx, 0xC0 and up: no
// values), then per value its field id and the encoded value.
#include "foundation/Channel.h"

#include <cstdint>
#include <string>

class C_DyCommodityTable;

namespace N_ApKernel::N_Kernel {

class C_InternationalChannelPump {
public:
    static constexpr int32_t kDrainLimit = 5002;
    static constexpr int32_t kTickSizeType = 11;
    // Trade dates the store takes (YYYYMMDD).
    static constexpr int32_t kFirstDate = 19690101;
    static constexpr int32_t kLastDate = 20381231;

    // Opens the listener on sChannel; the notice channels stay closed until set.
    C_InternationalChannelPump(C_DyCommodityTable* pStore, int32_t iTable, const std::string& sChannel);
    C_InternationalChannelPump(const C_InternationalChannelPump&) = delete;
    C_InternationalChannelPump& operator=(const C_InternationalChannelPump&) = delete;

    // "TickNotify=<channel>" or "CurStatusNotify=<channel>"; false for any other text.
    bool bSetNotifyChannel(const std::string& sSetting);
    // One pass over the listener, at most kDrainLimit messages.
    void vProcess();
    // One message; false for a status record that failed (the values
    // stored before the fault stay) and for a message of no use here.
    bool bProcessMessage(const uint8_t* p, int32_t iLength);

    int32_t iTable() const { return m_iTable; }

private:
    bool bApplyStatus(const uint8_t* p, int32_t iLength, int32_t iHeader, const std::string& sID, int iType);
    void vSendTickSize(const std::string& sID, int32_t iDate, int32_t iCount);

    C_DyCommodityTable* m_pStore;
    int32_t m_iTable;
    N_System::N_Channel::C_Channel m_oTickNotify;
    N_System::N_Channel::C_Channel m_oCurNotify;
    N_System::N_Channel::C_Channel m_oListener;
    bool m_bTickOpen = false;
    bool m_bCurOpen = false;
};

// The foreign-exchange kernel's pump is the same on table 0x400.
using C_GlobalForeignExchangeChannelPump = C_InternationalChannelPump;

}  // namespace N_ApKernel::N_Kernel
