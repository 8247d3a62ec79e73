#pragma once
// The four tick-file families of the index kernel: key order, file words
// and key texts, the managers over them, and the keys the kernel builds
// for its ticks. A manager writes into the file that byte 33 of the key
// names, so every key handed to the manager of a kind carries that kind.
#include "tickfile/FixedFolderTickManager.h"
#include "tickfile/IndexTickFileFormat.h"

#include <cstring>
#include <string>

namespace NTick::NKernel {

// Every byte of the key takes part in the order.
template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_IDXKeyWithIDName> {
    bool operator()(const N_ApKernel::N_Kernel::T_IDXKeyWithIDName& a,
                    const N_ApKernel::N_Kernel::T_IDXKeyWithIDName& b) const {
        return std::memcmp(&a, &b, sizeof a) < 0;
    }
};

static_assert(sizeof(T_OneIndex<N_ApKernel::N_Kernel::T_IDXKeyWithIDName>) == 54);
template <typename Tick>
constexpr size_t kIDXQueueRecordSize = sizeof(T_TickQueueRecord<N_ApKernel::N_Kernel::T_IDXKeyWithIDName, Tick>);
static_assert(kIDXQueueRecordSize<N_ApKernel::N_Kernel::T_IDX_Tick> == 74 &&
              kIDXQueueRecordSize<N_ApKernel::N_Kernel::T_IDX_BSTick> == 298 &&
              kIDXQueueRecordSize<N_ApKernel::N_Kernel::T_IDX_TSTick> == 90 &&
              kIDXQueueRecordSize<N_ApKernel::N_Kernel::T_IDX_UD_COUNT_TICK> == 54);

}  // namespace NTick::NKernel

namespace N_ApKernel::N_Kernel {

class C_IDXTickRule : public NTick::NKernel::T_FixedTickFileSizes<kIDXBlockSize, kIDXTableCapacity> {};

// Found by argument lookup from the tick-file templates.
std::string sTickDayFolder(const T_IDXKeyWithIDName& k);
std::string sTickKindWord(const T_IDXKeyWithIDName& k);
std::string sTickKeyText(const T_IDXKeyWithIDName& k);

// Zero-filled key of one commodity, day and tick kind; the ID is cut to 16
// bytes. Trade, buy/sell and trade-statistics keys carry kIDXMarketWord,
// breadth keys 0.
T_IDXKeyWithIDName tMakeIDXKey(const T_StockInfoKeys& stKey, const char* pszID, uint8_t byTickKind, uint8_t byMonth,
                               uint8_t byDay);

// The commodity whose key every breadth tick carries.
inline constexpr const char* kIDXBreadthID = "M_010300";

// The 22-byte market breadth packet: '~', flags (bit 7: a live tick), six
// u16 counts, i32 time, u32 tick number.
struct T_IDXBreadthPacket {
    bool bLive = false;
    uint32_t dwNumber = 0;
    T_IDX_UD_COUNT_TICK tTick{};
};
constexpr size_t kIDXBreadthPacketSize = 22;
// False for a packet of another length or first byte.
bool bDecodeBreadthPacket(const uint8_t* p, size_t uLen, T_IDXBreadthPacket& out);

template <typename Tick>
using C_IDXKindTickManager = NTick::NKernel::C_FixedFolderTickManager<T_IDXKeyWithIDName, Tick, C_IDXTickRule>;
using C_IDXTradeTickManager = C_IDXKindTickManager<T_IDX_Tick>;
using C_IDXBSTickManager = C_IDXKindTickManager<T_IDX_BSTick>;
using C_IDXTSTickManager = C_IDXKindTickManager<T_IDX_TSTick>;
using C_IDXUDTickManager = C_IDXKindTickManager<T_IDX_UD_COUNT_TICK>;

// A breadth packet into the breadth manager: live ticks as the first kind,
// the others as the second. stKey is the commodity of kIDXBreadthID.
bool bHandOverBreadthPacket(C_IDXUDTickManager& manager, const uint8_t* p, size_t uLen, const T_StockInfoKeys& stKey,
                            uint8_t byMonth, uint8_t byDay);

}  // namespace N_ApKernel::N_Kernel
