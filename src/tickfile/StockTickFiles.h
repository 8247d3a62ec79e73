#pragma once
// Tick files of the listed, OTC and warrant kernels: their keys, the
// balance tick, the file words and the managers over them, and the turning
// of the packet shell's tick notices into keys and ticks.
#include "tickfile/KernelTickManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace N_ApKernel::N_Kernel {

#pragma pack(push, 1)
// Listed (A) and OTC (B) stock key; texts and the kind flag take no part in
// the order.
struct T_StkKeyWithIDName46 {
    uint8_t abyKey[11];
    char szID[16];
    char szName[16];
    uint8_t byMonth;
    uint8_t byDay;
    uint8_t byTickKind;  // 1 sellable-balance tick, 0 trade tick
};
static_assert(sizeof(T_StkKeyWithIDName46) == 46);

struct T_StkAKeyWithIDName : T_StkKeyWithIDName46 {};
struct T_StkBKeyWithIDName : T_StkKeyWithIDName46 {};
static_assert(sizeof(T_StkAKeyWithIDName) == 46 && sizeof(T_StkBKeyWithIDName) == 46);

// Warrant key.
struct T_StkCKeyWithIDName {
    uint8_t abyKey[11];
    char szID[16];
    char szName[16];
    uint8_t byMonth;
    uint8_t byDay;
};
static_assert(sizeof(T_StkCKeyWithIDName) == 45);

// Sellable balance ("借券可賣") with its time.
struct T_ComboSSBTick {
    int32_t lTime;
    int32_t lBalance;
    int32_t lThird;  // kept and read back, published under no name
};
static_assert(sizeof(T_ComboSSBTick) == 12);
#pragma pack(pop)

class C_StkAFielRule {};
class C_StkBFielRule {};
class C_StkCFielRule {};

// Text of a key for messages: market word, month and day, ID text.
std::string sStockKeyText(const char* pszMarket, const char* pszID, uint8_t byMonth, uint8_t byDay);

// Tick notices of the stock packet shell, turned into what the managers take.
struct T_NoticeTick {
    uint8_t abyKey[11];
    char szID[16];
    uint32_t dwNumber;
    bool bLive;
    NTick::NKernel::T_ComboTick tTick;
};
// 44-byte trade notice. bSequence32: the listed kernel's u32 sequence at 34,
// else the u16 count at 18. False for a short notice or a trade price of 0.
bool bDecodeTradeNotice(const uint8_t* p, size_t uLen, bool bSequence32, T_NoticeTick& out);

struct T_NoticeBalance {
    uint8_t abyKey[11];
    char szID[16];
    uint32_t dwNumber;
    T_ComboSSBTick tTick;
};
// 38-byte balance notice.
bool bDecodeBalanceNotice(const uint8_t* p, size_t uLen, T_NoticeBalance& out);

template <typename Key>
Key tMakeStockKey(const uint8_t* pbyKey, const char* pszID, uint8_t byMonth, uint8_t byDay) {
    Key k{};
    std::memcpy(k.abyKey, pbyKey, sizeof k.abyKey);
    size_t n = 0;
    while (n < 15 && pszID[n]) ++n;
    std::memcpy(k.szID, pszID, n);
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

}  // namespace N_ApKernel::N_Kernel

namespace NTick::NKernel {

template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_StkAKeyWithIDName>
    : T_KeyBytesDayOrder<N_ApKernel::N_Kernel::T_StkAKeyWithIDName> {};
template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_StkBKeyWithIDName>
    : T_KeyBytesDayOrder<N_ApKernel::N_Kernel::T_StkBKeyWithIDName> {};
template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_StkCKeyWithIDName>
    : T_KeyBytesDayOrder<N_ApKernel::N_Kernel::T_StkCKeyWithIDName> {};

}  // namespace NTick::NKernel

namespace N_ApKernel::N_Kernel {

// Found by argument lookup from the tick-file templates.
inline std::string sTickDayFolder(const T_StkAKeyWithIDName& k) { return NTick::NKernel::sDayFolder(k.byMonth, k.byDay); }
inline std::string sTickDayFolder(const T_StkBKeyWithIDName& k) { return NTick::NKernel::sDayFolder(k.byMonth, k.byDay); }
inline std::string sTickDayFolder(const T_StkCKeyWithIDName& k) { return NTick::NKernel::sDayFolder(k.byMonth, k.byDay); }
inline std::string sTickKindWord(const T_StkAKeyWithIDName& k) { return k.byTickKind == 1 ? "STKSSB" : "STK"; }
inline std::string sTickKindWord(const T_StkBKeyWithIDName& k) { return k.byTickKind == 1 ? "OTCSSB" : "OTC"; }
inline std::string sTickKindWord(const T_StkCKeyWithIDName&) { return "SUBS"; }
inline std::string sTickKeyText(const T_StkAKeyWithIDName& k) {
    return sStockKeyText("STK", k.szID, k.byMonth, k.byDay);
}
inline std::string sTickKeyText(const T_StkBKeyWithIDName& k) {
    return sStockKeyText("OTC", k.szID, k.byMonth, k.byDay);
}
inline std::string sTickKeyText(const T_StkCKeyWithIDName& k) {
    return sStockKeyText("SUBS", k.szID, k.byMonth, k.byDay);
}


using C_StkATickManager = NTick::NKernel::C_KernelTickManager<T_StkAKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkAFielRule>;
using C_StkASSBTickManager = NTick::NKernel::C_KernelTickManager<T_StkAKeyWithIDName, T_ComboSSBTick, C_StkAFielRule>;
using C_StkBTickManager = NTick::NKernel::C_KernelTickManager<T_StkBKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkBFielRule>;
using C_StkBSSBTickManager = NTick::NKernel::C_KernelTickManager<T_StkBKeyWithIDName, T_ComboSSBTick, C_StkBFielRule>;
// Warrants: 100 ticks per block, 3000 entries per index table.
using C_StkCTickManager = NTick::NKernel::C_KernelTickManager<T_StkCKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkCFielRule>;
constexpr uint16_t kWarrantBlockSize = 100;
constexpr uint16_t kWarrantTableCapacity = 3000;
// Stock kernels keep about 60 stocks' ticks in memory.
constexpr int kStockCacheLimit = 60;

}  // namespace N_ApKernel::N_Kernel

namespace N_ApKernel::N_Kernel {

// What a stock kernel does with one trade notice: a live tick (bit 7 of the
// flags) is of the first kind, a corrected or re-sent one of the second; a
// trade price of 0 hands over nothing.
template <typename Key, typename Manager>
bool bHandOverTradeNotice(Manager& manager, const uint8_t* p, size_t uLen, bool bSequence32, uint8_t byMonth,
                          uint8_t byDay) {
    T_NoticeTick t{};
    if (!bDecodeTradeNotice(p, uLen, bSequence32, t)) return false;
    Key k = tMakeStockKey<Key>(t.abyKey, t.szID, byMonth, byDay);
    if (t.bLive) manager.vAddTickA(k, t.dwNumber, t.tTick);
    else manager.vAddTickB(k, t.dwNumber, t.tTick);
    return true;
}

// Balance ticks always go as the second kind: they never cut a file back.
template <typename Key, typename Manager>
bool bHandOverBalanceNotice(Manager& manager, const uint8_t* p, size_t uLen, uint8_t byMonth, uint8_t byDay) {
    T_NoticeBalance b{};
    if (!bDecodeBalanceNotice(p, uLen, b)) return false;
    Key k = tMakeStockKey<Key>(b.abyKey, b.szID, byMonth, byDay);
    k.byTickKind = 1;
    manager.vAddTickB(k, b.dwNumber, b.tTick);
    return true;
}

}  // namespace N_ApKernel::N_Kernel
