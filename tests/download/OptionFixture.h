#pragma once
// Writers of the downloaded option files for the tests: the options status
// file (class rows, each followed by its series rows with strike and
// call/put letter) and the option minute files (count at entry offset 9,
// flag byte at 29). Little-endian.
#include "FutureFixture.h"

#include "download/OptionConvert.h"

namespace N_OptionFixture {

using namespace N_FutureFixture;

struct T_OptSeries {
    T_FutRow t;
    int32_t lStrike = 17000;
    char cCallPut = 'C';
};
struct T_OptClass {
    T_FutRow t;
    std::vector<T_OptSeries> v;
};

inline std::string sOptStatusFile(const std::vector<T_OptClass>& v) {
    std::string sRows;
    uint32_t uCount = 0;
    for (const T_OptClass& c : v) {
        T_FutRow tClass = c.t;
        if (tClass.lReference == 0) tClass.lReference = 1;
        sRows += sFutRowBytes(tClass);
        ++uCount;
        for (const T_OptSeries& s : c.v) {
            T_FutRow t = s.t;
            t.byMarket = c.t.byMarket;
            t.wCode = c.t.wCode;
            t.byMonth = c.t.byMonth;
            std::string r = sFutRowBytes(t);
            vFutPut32(r, 4, static_cast<uint32_t>(s.lStrike));
            r[8] = s.cCallPut;
            sRows += r;
            ++uCount;
        }
    }
    std::string s(static_cast<size_t>(kFutureRowSize), '\0');
    const T_FutureFileHeader h{1, 9, static_cast<uint32_t>(kFutureRowSize), uCount};
    std::memcpy(s.data(), &h, sizeof h);
    return s + sRows;
}

struct T_OptEntry {
    uint8_t byMarket = 0x94;
    uint16_t wCode = 3;
    uint8_t byMonth = 0x51;
    int32_t lStrike = 17000;
    char cCallPut = 'C';
    uint8_t byFlag = 0;
    std::vector<T_FutBar> v;
    int iCountOverride = -1;  // a count that does not match the records
};

inline std::string sOptMinuteFile(const std::vector<T_OptEntry>& v, uint16_t e = 30, uint16_t r = 28) {
    using namespace N_OptionFormat;
    std::string s = sFutFileHeader(e, r, 0);
    for (const T_OptEntry& t : v) {
        std::string h(e, '\0');
        h[kOptEntryMarket] = static_cast<char>(t.byMarket);
        vFutPut16(h, kOptEntryCode, t.wCode);
        h[kOptEntryMonth] = static_cast<char>(t.byMonth);
        vFutPut32(h, kOptEntryStrike, static_cast<uint32_t>(t.lStrike));
        h[kOptEntryCallPut] = t.cCallPut;
        vFutPut16(h, kOptEntryCount,
                  static_cast<uint16_t>(t.iCountOverride >= 0 ? t.iCountOverride : static_cast<int>(t.v.size())));
        if (e > kOptEntryFlag) h[kOptEntryFlag] = static_cast<char>(t.byFlag);
        s += h;
        for (const T_FutBar& b : t.v) {
            std::string rec(r, '\0');
            vFutPut32(rec, 0, b.dwTime);
            vFutPut32(rec, 4, static_cast<uint32_t>(b.lClose));
            vFutPut32(rec, 8, static_cast<uint32_t>(b.lOpen));
            vFutPut32(rec, 12, static_cast<uint32_t>(b.lHigh));
            vFutPut32(rec, 16, static_cast<uint32_t>(b.lLow));
            vFutPut32(rec, 20, b.dwVolume);
            s += rec;
        }
    }
    return s;
}

}  // namespace N_OptionFixture
