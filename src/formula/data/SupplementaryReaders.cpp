/*
 * Reads daily statistics into a series from two sources. Kinds 101 to 106 come from a ring file:
 * iReadSupplementaryRing loads it whole, and iReadSupplementaryBytes walks the records by the
 * kind's layout, takes a value from each through dRingValue and hands it on as the previous value
 * for the next. Large-trader positions come from a store looked up with an 11-byte key. Both paths
 * append to vTimes and vValues in step and return the size of vValues, which includes anything the
 * series held before the call.
 */
#include "formula/data/SupplementaryReaders.h"

#include "formula/RawSeries.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/SeriesFilePath.h"
#include "formula/data/SeriesFields.h"
#include "foundation/LittleEndian.h"
#include "history/TopJPDB.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>

namespace N_FormulaData {

namespace {

namespace LE = N_LittleEndian;

// Byte positions in a file of one kind. The start index and, where the header has one, the count
// are 16-bit fields; a record opens with its 16-bit day number.
struct T_RingLayout {
    const char* pszSuffix;
    int iHeader;
    int iCountAt;  // -1: counted by the file length
    int iStartAt;
    int iRecord;
};

const T_RingLayout* pRingLayout(int iKind) {
    // Indexed by kind minus KIND_JP, so the rows must stay in the order of kinds 101 to 106.
    static constexpr T_RingLayout kLayouts[] = {
        {".JP", 6, 0, 2, 14},  {".TOI", 10, 0, 2, 62},     {".GHR", 4, -1, 0, 10},
        {".OTH", 6, 0, 2, 42}, {".TOP", 12, -1, 4, 2406}, {".TWF", 8, -1, 4, 16},
    };
    if (iKind < KIND_JP || iKind > KIND_TWF) return nullptr;
    return &kLayouts[iKind - KIND_JP];
}

constexpr int kBrokerEntries = 300;

// The broker ranking of one day; dPrevious is the series' previous value.
double dBrokerValue(int iCode, const unsigned char* p, double dParam, double dPrevious) {
    // A record is the day in 2 bytes, the total in 4, then 300 entries of 8 bytes, which makes the
    // 2406 of the layout. An entry holds its buy figure in bytes 0 and 1 and its sell figure in
    // bytes 2 and 3.
    const double dTotal = LE::u32(p, 2);
    std::vector<double> vBuy(kBrokerEntries), vSell(kBrokerEntries);
    for (int k = 0; k < kBrokerEntries; ++k) {
        vBuy[k] = LE::u16(p, 6 + 8 * k);
        vSell[k] = LE::u16(p, 8 + 8 * k);
    }
    auto sumAtLeast = [](const std::vector<double>& v, double dLimit) {
        double d = 0;
        for (double x : v)
            if (x >= dLimit) d += x;
        return d;
    };
    // The percentage becomes an absolute limit: with a total of 5000 and a parameter of 10,
    // entries of 500 and more are added up.
    const double dPercent = dTotal * dParam / 100.0;
    // N = P capped at 300; a fraction takes one rank more.
    const double dN = std::min(dParam, static_cast<double>(kBrokerEntries));
    // A parameter of 2.5 gives 3 ranks, 400 gives 300, and zero or less gives none, which keeps
    // the resize below within the vector's length.
    const int iRanks = dN <= 0 ? 0 : std::min(kBrokerEntries, static_cast<int>(std::ceil(dN)));
    // Takes its own copy to sort. Buy and sell are ranked separately, so the two sums may cover
    // different entries.
    auto largest = [iRanks](std::vector<double> v) {
        std::sort(v.begin(), v.end(), std::greater<double>());
        v.resize(static_cast<size_t>(iRanks));
        return v;
    };
    auto sum = [](const std::vector<double>& v) {
        double d = 0;
        for (double x : v) d += x;
        return d;
    };
    switch (iCode) {
        case 142: return sumAtLeast(vBuy, dPercent);
        case 143: return sumAtLeast(vBuy, dParam);
        case 144: return sum(largest(vBuy));
        case 145: return sumAtLeast(vSell, dPercent);
        case 146: return sumAtLeast(vSell, dParam);
        case 147: return sum(largest(vSell));
        // The higher code of the pair is a running total: daily differences of 120 and -50 give
        // 120 and then 70.
        case 148: case 151: {
            const double d = sumAtLeast(vBuy, dPercent) - sumAtLeast(vSell, dPercent);
            return iCode == 151 ? d + dPrevious : d;
        }
        case 149: case 152: {
            const double d = sumAtLeast(vBuy, dParam) - sumAtLeast(vSell, dParam);
            return iCode == 152 ? d + dPrevious : d;
        }
        case 150: case 153: {
            const double d = sum(largest(vBuy)) - sum(largest(vSell));
            return iCode == 153 ? d + dPrevious : d;
        }
        default: return 0;
    }
}

double dRingValue(int iKind, int iCode, const unsigned char* p, bool bBigMargin, double dParam, double dPrevious) {
    switch (iKind) {
        case KIND_JP: {
            const double a = LE::i32(p, 2), b = LE::i32(p, 6), c = LE::i32(p, 10);
            switch (iCode) {
                case 72: return a;
                case 73: return b;
                case 74: return c;
                case 75: return a + b + c;
                default: return 0;
            }
        }
        case KIND_YLOAN: {
            static constexpr int kOffsets[][2] = {{42, 2},  {43, 6},  {44, 10}, {45, 14}, {46, 18}, {47, 22},
                                                  {48, 26}, {50, 34}, {51, 38}, {52, 42}, {53, 46}};
            for (const auto& o : kOffsets) {
                if (o[0] != iCode) continue;
                // Big-margin records keep the figures used here 62 bytes further on and scaled by
                // 100000, so a stored 250000 reads as 2.5.
                if (bBigMargin) return LE::u32(p, o[1] + 62) / 100000.0;
                return LE::u32(p, o[1]);
            }
            return 0;
        }
        case KIND_GHR:
            if (iCode == 102) return LE::u32(p, 2);
            if (iCode == 103) return LE::i32(p, 6) / 100.0;
            return 0;
        case KIND_OTHER:
            if (iCode == 122) return LE::u32(p, 2) / 100.0 + 0.005;
            if (iCode == 123) return LE::u32(p, 38);
            return 0;
        case KIND_BROKER: return dBrokerValue(iCode, p, dParam, dPrevious);
        case KIND_TWF:
            // TWF_VOLUME (182) is not kept per day: 0 until its source is decided.
            if (iCode == 183) return LE::u32(p, 2);
            if (iCode == 184) return LE::u32(p, 10);
            if (iCode == 185) return LE::i16(p, 14);
            return 0;
        default: return 0;
    }
}

}  // namespace

const char* pszSupplementaryFolder(int iKind) {
    static constexpr const char* kFolders[] = {"JP\\", "YLOAN\\", "GHR\\", "OTHER\\", "BROKER\\", "TWF\\"};
    if (iKind >= KIND_JP && iKind <= KIND_TWF) return kFolders[iKind - KIND_JP];
    return "NEWBASIC\\";
}

int iReadSupplementaryBytes(int iKind, const void* pBytes, size_t uLength, bool bBigMargin, T_RawSeries& r) {
    const T_RingLayout* pLayout = pRingLayout(iKind);
    if (pLayout == nullptr || pBytes == nullptr) return 0;
    const auto* p = static_cast<const unsigned char*>(pBytes);
    const size_t uHeader = static_cast<size_t>(pLayout->iHeader);
    const size_t uRecord = iKind == KIND_YLOAN && bBigMargin ? 124 : static_cast<size_t>(pLayout->iRecord);
    // The header must be whole before its fields are read, and the subtraction below would wrap
    // around on a shorter file.
    if (uLength < uHeader) return 0;
    const size_t uHeld = (uLength - uHeader) / uRecord;
    long lCount = 0;
    if (pLayout->iCountAt < 0) {
        // With no stored count the length must hold whole records exactly; leftover bytes refuse
        // the entire file.
        if ((uLength - uHeader) % uRecord != 0) return 0;
        lCount = static_cast<long>(uHeld);
    } else {
        // A header count past the records present is cut to them.
        lCount = std::min<long>(LE::i16(p, pLayout->iCountAt), static_cast<long>(uHeld));
    }
    if (lCount <= 0) return 0;
    // The start index names the oldest record. With 5 records and a start of 3 the walk goes 3, 4,
    // 0, 1, 2; a start outside the count falls back to 0.
    long lStart = LE::i16(p, pLayout->iStartAt);
    if (lStart < 0 || lStart >= lCount) lStart = 0;
    const int iCode = r.tHead.wFieldCode;
    const double dParam = r.vParameters.empty() ? 0 : r.vParameters[0];
    double dPrevious = 0;
    for (long i = 0; i < lCount; ++i) {
        const unsigned char* pRec = p + uHeader + static_cast<size_t>((lStart + i) % lCount) * uRecord;
        const int iDay = LE::i16(pRec, 0);
        // A day repeated in a row keeps its first record. The skip comes before the value is
        // computed, so a running total takes the day once.
        if (!r.vTimes.empty() && r.vTimes.back() == iDay) continue;
        if (iKind == KIND_YLOAN && iDay == 0) continue;
        const double d = dRingValue(iKind, iCode, pRec, bBigMargin, dParam, dPrevious);
        dPrevious = d;
        r.vTimes.push_back(iDay);
        r.vValues.push_back(d);
    }
    return static_cast<int>(r.vValues.size());
}

int iReadSupplementaryRing(int iKind, const char* pszFolder, T_RawSeries& r) {
    const T_RingLayout* pLayout = pRingLayout(iKind);
    if (pLayout == nullptr || pszFolder == nullptr) return 0;
    // The id may fill its array with no terminating zero, so the length is bounded by the array.
    const std::string sId(r.tHead.szStockID, ::strnlen(r.tHead.szStockID, sizeof(r.tHead.szStockID)));
    FILE* pFile = pOpenSeriesFile(pszFolder, sId, pLayout->pszSuffix);
    if (pFile == nullptr) return 0;
    std::string sBytes;
    char abyChunk[65536];
    size_t n = 0;
    while ((n = std::fread(abyChunk, 1, sizeof(abyChunk), pFile)) > 0) sBytes.append(abyChunk, n);
    std::fclose(pFile);
    // Ids beginning with 1000 or 4000 use the longer margin record. The flag matters only for
    // KIND_YLOAN.
    const bool bBig = ::strncasecmp(sId.c_str(), "1000", 4) == 0 || ::strncasecmp(sId.c_str(), "4000", 4) == 0;
    return iReadSupplementaryBytes(iKind, sBytes.data(), sBytes.size(), bBig, r);
}

namespace {

class C_ProgramTopJP final : public I_TopJPSource {
public:
    bool bReadSeries(const void* pKey11, std::vector<T_TopJPRecord>& vRecords, std::vector<int>& vDays) override {
        T_CppSQLiteHolder db;
        if (!db.bOpenTopJP()) return false;
        return db.bReadTopJPSeries(pKey11, vRecords, vDays);
    }
};

// Widens to double before multiplying by 100, which could overflow 32 bits. 2500 of 10000 gives
// 25, and a zero divisor gives 0.
double dTopJPRatio(int32_t lPart, int32_t lInterest) {
    return lInterest == 0 ? 0.0 : static_cast<double>(lPart) * 100.0 / static_cast<double>(lInterest);
}

double dTopJPValue(int iCode, const T_TopJPRecord& rec) {
    // Copies of the packed fields.
    const int32_t g5b = rec.g5b, g5s = rec.g5s, g10b = rec.g10b, g10s = rec.g10s, oi = rec.oi;
    const int32_t s5b = rec.s5b, s5s = rec.s5s, s10b = rec.s10b, s10s = rec.s10s;
    switch (iCode) {
        case 221: return g5b;
        case 222: return g10b;
        case 223: return dTopJPRatio(g5b, oi);
        case 224: return dTopJPRatio(g10b, oi);
        case 225: return g5s;
        case 226: return g10s;
        case 227: return dTopJPRatio(g5s, oi);
        case 228: return dTopJPRatio(g10s, oi);
        case 231: return s5b;
        case 232: return s10b;
        case 233: return dTopJPRatio(s5b, oi);
        case 234: return dTopJPRatio(s10b, oi);
        case 235: return s5s;
        case 236: return s10s;
        case 237: return dTopJPRatio(s5s, oi);
        case 238: return dTopJPRatio(s10s, oi);
        default: return 0;
    }
}

}  // namespace

int iReadTopJPSeries(T_RawSeries& r, I_TopJPSource* pStore, I_StockKeySources* pKeys) {
    C_StockIDKey key(pKeys);
    key.bParse(r.tHead.szStockID);
    if (!key.bValid()) return 0;
    // Byte 0 selects the months, 1 and 2 hold the index with the low byte first, 3 the route, and
    // 4 the call or put mark for kind 2 only. The rest stay zero.
    uint8_t abyKey[11] = {};
    const double dParam = r.vParameters.empty() ? 0 : r.vParameters[0];
    abyKey[0] = dParam == 1 ? 0xFF : 0;  // -1 selects the all-months series
    const uint16_t wIndex = key.wIndex();
    N_LittleEndian::vPut<uint16_t>(abyKey, 1, wIndex);
    abyKey[3] = key.byRoute();
    if (key.iKind() == 2) abyKey[4] = key.byCallPut();
    C_ProgramTopJP program;
    I_TopJPSource& rStore = pStore != nullptr ? *pStore : program;
    std::vector<T_TopJPRecord> vRecords;
    std::vector<int> vDays;
    if (!rStore.bReadSeries(abyKey, vRecords, vDays)) return 0;
    const int iCode = r.tHead.wFieldCode;
    // Stops at the shorter list, so a value is never stored without its day.
    for (size_t i = 0; i < vRecords.size() && i < vDays.size(); ++i) {
        r.vTimes.push_back(vDays[i]);
        r.vValues.push_back(dTopJPValue(iCode, vRecords[i]));
    }
    return static_cast<int>(r.vValues.size());
}

}  // namespace N_FormulaData
