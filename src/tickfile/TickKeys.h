#pragma once
// Key types of the tick files. A key names one commodity on one trading day;
// its order decides which keys are the same, and only some bytes take part.
#include <cstdint>
#include <cstring>
#include <string>

struct T_ContractKey;

namespace NTick::NKernel {

#pragma pack(push, 1)
// Old stock key: first nine bytes of the 11-byte commodity key, code and
// name texts, month and day.
struct T_OldStockInfoKeysWithNameID {
    T_OldStockInfoKeysWithNameID() = default;
    // The futures and options kernels' watches: key bytes 0-8 (not the
    // market word), bytes 11-42 as ID and name, 43 the month, 44 the day.
    explicit T_OldStockInfoKeysWithNameID(const T_ContractKey& tKey);
    uint8_t abyKey[9];
    char szID[16];
    char szName[16];
    uint8_t byMonth;
    uint8_t byDay;
};
static_assert(sizeof(T_OldStockInfoKeysWithNameID) == 43);

// Futures order buy/sell key: the whole 11-byte commodity key.
struct T_FutBuySellKeyWithIDName {
    uint8_t abyKey[11];
    char szID[16];
    char szName[16];
    uint8_t byMonth;
    uint8_t byDay;
};
static_assert(sizeof(T_FutBuySellKeyWithIDName) == 45);
#pragma pack(pop)

// Kind word of an 11-byte commodity key (only bytes 0-8 are looked at).
std::string sKindWordOfKey(const uint8_t* pbyKey);
// Log text of a commodity key with its date.
std::string sFormatKey(const uint8_t* pbyKey, uint8_t byMonth, uint8_t byDay);

template <typename Key>
struct T_TickKeyOrder;

// Commodity-key bytes as unsigned bytes, then month, then day; the texts
// take no part.
template <typename Key>
struct T_KeyBytesDayOrder {
    bool operator()(const Key& a, const Key& b) const {
        if (int c = std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey)) return c < 0;
        if (a.byMonth != b.byMonth) return a.byMonth < b.byMonth;
        return a.byDay < b.byDay;
    }
};
// The order of the stock tick keys: the commodity identity (9 bytes), then
// month, then day.
inline bool bTickKeyLess(const T_OldStockInfoKeysWithNameID& a, const T_OldStockInfoKeysWithNameID& b) {
    return T_KeyBytesDayOrder<T_OldStockInfoKeysWithNameID>()(a, b);
}
template <>
struct T_TickKeyOrder<T_OldStockInfoKeysWithNameID> {
    bool operator()(const T_OldStockInfoKeysWithNameID& a, const T_OldStockInfoKeysWithNameID& b) const {
        return bTickKeyLess(a, b);
    }
};
template <>
struct T_TickKeyOrder<T_FutBuySellKeyWithIDName> : T_KeyBytesDayOrder<T_FutBuySellKeyWithIDName> {};

inline std::string sTickKeyText(const T_OldStockInfoKeysWithNameID& k) { return sFormatKey(k.abyKey, k.byMonth, k.byDay); }
std::string sFormatFutKey(const uint8_t* pbyKey);
inline std::string sTickKeyText(const T_FutBuySellKeyWithIDName& k) { return sFormatFutKey(k.abyKey); }
inline std::string sTickKindWord(const T_OldStockInfoKeysWithNameID& k) { return sKindWordOfKey(k.abyKey); }
inline std::string sTickKindWord(const T_FutBuySellKeyWithIDName&) { return "FBuySell"; }

}  // namespace NTick::NKernel

namespace NTick::NKernel {

// Day folder text "%02d%02d" of a key's trade month and day.
std::string sDayFolder(uint8_t byMonth, uint8_t byDay);
inline std::string sTickDayFolder(const T_OldStockInfoKeysWithNameID& k) { return sDayFolder(k.byMonth, k.byDay); }
inline std::string sTickDayFolder(const T_FutBuySellKeyWithIDName& k) { return sDayFolder(k.byMonth, k.byDay); }

// A 45-byte key laid out like T_FutBuySellKeyWithIDName turned into the old
// 43-byte key: bytes 9 and 10 of the commodity key are dropped.
struct T_OldKeyWithValue {
    T_OldStockInfoKeysWithNameID tKey;
    uint32_t dwValue;
};
T_OldKeyWithValue vMakeOldTickKey(const T_FutBuySellKeyWithIDName& tKey45, uint32_t dwValue);

}  // namespace NTick::NKernel
