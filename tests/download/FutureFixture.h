/*
 * Builds futures files as byte strings from short row and bar descriptions, whose defaults
 * describe one contract so that a test names only the fields it is about. A status file is a
 * header block followed by row structs copied whole. The minute and buy/sell files share a header
 * that states the entry and record sizes, then hold each entry's header followed by its records.
 * Sizes are written as the caller passes them, which lets a test describe a damaged file. Nothing
 * here touches the disk; the tests write the strings out themselves.
 */
#pragma once
// Writers of the downloaded futures files for the tests: the status file of
// 439-byte rows (kernel/FutureRow.h) and the minute and buy/sell files
// (download/FutureFileFormat.h), all little-endian.
#include "kernel/FutureRow.h"
#include "download/FutureFileFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace N_FutureFixture {

// Market, code and month have the same defaults as in T_FutEntry, so a default row and a default
// entry belong to the same contract. The reference defaults to 0, and such a row is skipped by the
// converter, so a test that wants history must set it.
struct T_FutRow {
    uint8_t byMarket = 0x94;
    uint16_t wCode = 1;
    uint8_t byMonth = 0x53;
    int32_t lOpen = 0, lHigh = 0, lLow = 0, lReference = 0, lLast = 0;
    int32_t lVolume = 0, lSettlement = 0, lF7 = 0;
    uint16_t wF6 = 0;
    uint8_t byDecimals = 0x08;  // no decimals
    const char* pszName = "臺指";
    uint8_t byNearFar = 0;
    uint8_t byTradeMonth = 1, byTradeDay = 5;
};

inline std::string sFutRowBytes(const T_FutRow& t) {
    T_FutureRow r{};
    r.byMonth = t.byMonth;
    r.wCode = t.wCode;
    r.byKind = t.byMarket;
    r.aiValues[0] = t.lOpen;
    r.aiValues[1] = t.lHigh;
    r.aiValues[2] = t.lLow;
    r.aiValues[5] = t.lReference;
    r.aiValues[7] = t.lLast;
    r.aiValues[33] = t.lVolume;
    r.aiValues[39] = t.lSettlement;
    r.aiValues[40] = t.lF7;
    r.wTickCounter = t.wF6;
    r.byDecimals = t.byDecimals;
    // The struct starts zeroed and the copy stops one byte short, so the name is terminated even
    // when it is cut.
    std::strncpy(r.szName, t.pszName, sizeof r.szName - 1);
    r.byNearFar = t.byNearFar;
    r.byTradeMonth = t.byTradeMonth;
    r.byTradeDay = t.byTradeDay;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline std::string sFutStatusFile(const std::vector<T_FutRow>& v) {
    // The header takes a whole 439-byte block filled up with zeros, so rows start at offset 439.
    // An empty vector gives a count of 0 and no rows.
    std::string s(static_cast<size_t>(kFutureRowSize), '\0');
    const T_FutureFileHeader h{1, 9, static_cast<uint32_t>(kFutureRowSize), static_cast<uint32_t>(v.size())};
    std::memcpy(s.data(), &h, sizeof h);
    for (const T_FutRow& t : v) s += sFutRowBytes(t);
    return s;
}

// Writes the low byte first on any host: 0x0123 becomes 23 01. Both bytes must already lie inside
// the string.
inline void vFutPut16(std::string& s, size_t at, uint16_t w) {
    s[at] = static_cast<char>(w);
    s[at + 1] = static_cast<char>(w >> 8);
}
inline void vFutPut32(std::string& s, size_t at, uint32_t dw) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = static_cast<char>(dw >> (8 * i));
}

// A minute bar of the file: seconds count, prices, volume.
struct T_FutBar {
    uint32_t dwTime;
    int32_t lClose, lOpen, lHigh, lLow;
    uint32_t dwVolume;
};
struct T_FutEntry {
    uint8_t byMarket = 0x94;
    uint16_t wCode = 1;
    uint8_t byMonth = 0x53;
    const char* pszName = "TX";
    uint8_t byNearFar = 0;
    uint8_t byFlag = 0;
    std::vector<T_FutBar> v;
};

// The header is 8 bytes plus x zero bytes, so x = 4 puts the first entry at offset 12.
inline std::string sFutFileHeader(uint16_t e, uint16_t r, uint16_t x) {
    std::string s(8 + size_t(x), '\0');
    vFutPut16(s, 2, e);
    vFutPut16(s, 4, r);
    vFutPut16(s, 6, x);
    return s;
}

// E and R as given; records of R bytes (the first 24 filled).
inline std::string sFutMinuteFile(const std::vector<T_FutEntry>& v, uint16_t e = 26, uint16_t r = 28, uint16_t x = 4) {
    using namespace N_FutureFormat;
    std::string s = sFutFileHeader(e, r, x);
    for (const T_FutEntry& t : v) {
        std::string h(e, '\0');
        h[kMinEntryMarket] = static_cast<char>(t.byMarket);
        vFutPut16(h, kMinEntryCode, t.wCode);
        h[kMinEntryMonth] = static_cast<char>(t.byMonth);
        vFutPut16(h, kMinEntryCount, static_cast<uint16_t>(t.v.size()));
        // The name may fill its field up to one byte before the near/far byte, which keeps a
        // terminating zero. Short entry headers leave it out.
        if (e > kMinEntryNearFar) std::strncpy(h.data() + kMinEntryName, t.pszName, kMinEntryNearFar - kMinEntryName - 1);
        if (e > kMinEntryNearFar) h[kMinEntryNearFar] = static_cast<char>(t.byNearFar);
        if (e > kMinEntryFlag) h[kMinEntryFlag] = static_cast<char>(t.byFlag);
        s += h;
        for (const T_FutBar& b : t.v) {
            std::string rec(r, '\0');
            vFutPut32(rec, 0, b.dwTime);
            vFutPut32(rec, 4, static_cast<uint32_t>(b.lClose));
            vFutPut32(rec, 8, static_cast<uint32_t>(b.lOpen));
            vFutPut32(rec, 12, static_cast<uint32_t>(b.lHigh));
            vFutPut32(rec, 16, static_cast<uint32_t>(b.lLow));
            // Records of 20 bytes end after the low price and have no room for a volume. At 28
            // bytes the last four stay zero.
            if (r >= 24) vFutPut32(rec, 20, b.dwVolume);
            s += rec;
        }
    }
    return s;
}

struct T_FutBsBar {
    uint32_t dwTime;
    int32_t lFirst, lSecond;
    float fValue;
};
struct T_FutBsEntry {
    uint8_t byMarket = 0x94;
    uint16_t wCode = 1;
    uint8_t byMonth = 0x53;
    uint8_t byNearFar = 0;
    std::vector<T_FutBsBar> v;
};

inline std::string sFutBuySellFile(const std::vector<T_FutBsEntry>& v, uint16_t e = 8, uint16_t r = 16) {
    std::string s = sFutFileHeader(e, r, 0);
    for (const T_FutBsEntry& t : v) {
        std::string h(e, '\0');
        h[0] = static_cast<char>(t.byMarket);
        vFutPut16(h, 1, t.wCode);
        h[3] = static_cast<char>(t.byMonth);
        vFutPut16(h, 4, static_cast<uint16_t>(t.v.size()));
        // Near/far is the seventh byte, so it needs an entry header of at least 7.
        if (e > 6) h[6] = static_cast<char>(t.byNearFar);
        s += h;
        for (const T_FutBsBar& b : t.v) {
            std::string rec(r, '\0');
            vFutPut32(rec, 0, b.dwTime);
            vFutPut32(rec, 4, static_cast<uint32_t>(b.lFirst));
            vFutPut32(rec, 8, static_cast<uint32_t>(b.lSecond));
            std::memcpy(rec.data() + 12, &b.fValue, 4);
            s += rec;
        }
    }
    return s;
}

// The seconds count of a minute of a day (local 08:45 is minute 525).
inline uint32_t dwFutSecondsOf(int32_t lDay, int iMinuteOfDay) {
    // Day 19727 at minute 525 gives 1704412800 + 18000 + 31500 = 1704462300. Minutes above 1439
    // run on into the next day, which long bar lists use.
    return static_cast<uint32_t>(lDay) * 86400u + 18000u + static_cast<uint32_t>(iMinuteOfDay) * 60u;
}

}  // namespace N_FutureFixture
