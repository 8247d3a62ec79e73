/*
 * Derives folder names, kind words and log texts from the bytes of a commodity key, and cuts
 * longer keys down to the old 43-byte form. Multi-byte fields are put together byte by byte, low
 * byte first, so keys need no alignment.
 */
#include "tickfile/TickKeys.h"

#include "kernel/KernelTickLink.h"

#include <cstdio>
#include <cstring>

namespace NTick::NKernel {

namespace {
uint16_t wAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t dwAt(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

// Byte 3 decides first; byte 2 counts only when byte 3 is zero. A nonzero value at bytes 4-7 gives
// "Option" even if byte 3 is 150.
std::string sKindWordOfKey(const uint8_t* k) {
    if (k[3] != 0) {
        if (dwAt(k + 4) != 0) return "Option";
        return k[3] == 150 ? "Spread" : "Route";
    }
    if (k[2] == 95) return "Index";
    if (k[2] == 112) return "OCS";
    return "Stock2";
}

// For example, bytes 34 12 5F 00 (hex) on March 7 give "0307 00 5F12 34 IDX1234".
std::string sFormatKey(const uint8_t* k, uint8_t byMonth, uint8_t byDay) {
    char buf[64];
    // Bit 7 of byte 3 is masked out here; for option keys it returns below as the letter P or C.
    std::snprintf(buf, sizeof buf, "%02d%02d %02X %04X %02X", byMonth, byDay, k[3] & 0x7F, wAt(k + 1), k[0]);
    std::string s = buf;
    if (k[3] != 0 && dwAt(k + 4) != 0) {
        // Option keys: the call/put letter and the strike part.
        std::snprintf(buf, sizeof buf, " %c%lu", (k[3] & 0x80) ? 'P' : 'C',
                      static_cast<unsigned long>(dwAt(k + 4)));
        s += buf;
    } else if (k[3] == 0 && k[2] == 95) {
        std::snprintf(buf, sizeof buf, " IDX%04X", wAt(k));
        s += buf;
    }
    return s;
}

}  // namespace NTick::NKernel

namespace NTick::NKernel {

std::string sDayFolder(uint8_t byMonth, uint8_t byDay) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d", byMonth, byDay);
    return buf;
}

std::string sFormatFutKey(const uint8_t* k) {
    // Kind byte, the contract word and the code byte, as the futures kernel shows them.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02X-%04X-%02X", k[3], wAt(k + 1), k[0]);
    return buf;
}

// Keys that differ only in bytes 9 and 10 become equal after this conversion.
T_OldKeyWithValue vMakeOldTickKey(const T_FutBuySellKeyWithIDName& k, uint32_t dwValue) {
    T_OldKeyWithValue r{};
    std::memcpy(r.tKey.abyKey, k.abyKey, sizeof r.tKey.abyKey);
    std::memcpy(r.tKey.szID, k.szID, sizeof r.tKey.szID);
    std::memcpy(r.tKey.szName, k.szName, sizeof r.tKey.szName);
    r.tKey.byMonth = k.byMonth;
    r.tKey.byDay = k.byDay;
    r.dwValue = dwValue;
    return r;
}

}  // namespace NTick::NKernel

// Reads by fixed byte offsets, so it depends on the layout of T_ContractKey staying as it is.
NTick::NKernel::T_OldStockInfoKeysWithNameID::T_OldStockInfoKeysWithNameID(const T_ContractKey& tKey) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&tKey);
    std::memcpy(abyKey, p, 9);
    std::memcpy(szID, p + 11, 16);
    std::memcpy(szName, p + 27, 16);
    byMonth = p[43];
    byDay = p[44];
}
