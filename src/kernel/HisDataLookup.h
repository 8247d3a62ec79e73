#pragma once
// What the update hub reads of a stock kernel's derived-data manager: the
// records the manager keeps per code (moving-average lines, RSV, DIF/DM,
// the day DIF lists, J2 and the ex-rights adjuster), each copied out under
// the manager's lock. The manager lives with the index and derived-data
// module; a kernel without one answers null from pGetHisDataManager.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ApKernel {

class C_TEK_DivTranslate;

// One bar of a stored window; prices in the history files' integer units.
struct T_PriceBar {
    int32_t iTime = 0;  // seconds for day and minute bars, a day number for longer periods
    float fHigh = 0;
    float fLow = 0;
    float fOpen = 0;    // 0 where the source has none
    float fClose = 0;
};
static_assert(sizeof(T_PriceBar) == 20);

struct T_RsvData {
    std::vector<T_PriceBar> vBars;  // the newest n + 1 bars, oldest first
    float fRsv = 0;                 // window of n bars ending at the newest
    float fPrevRsv = 0;             // window ending one bar earlier
};

struct T_DifData {
    float fDif = 0;  // DIF x 100 of the newest record
    float fDifPrev = 0;
    float fEmaShort = 0;
    float fEmaLong = 0;
    float fEmaShortPrev = 0;
    float fEmaLongPrev = 0;
    int32_t iCount = 0;
    float fDm = 0;
    float fPrevDm = 0;
    int32_t iLastTime = 0;  // 0 when negative
};

// The day DIF lists, newest first.
struct T_BullIndexCache {
    std::vector<float> vDif;
    std::vector<float> vEmaShort;
    std::vector<float> vEmaLong;
    int32_t iCount = 0;
    std::vector<float> vDm;  // one value fewer than the other lists
    int32_t iLastTime = 0;
};

// The moving-average lines: per line the sums for offsets 0 to 4.
struct T_KBarValues {
    int32_t iLastDay = 0;
    int32_t iCount = 0;
    std::vector<int32_t> vM1, vM2, vM3, vM4, vM5;
};

struct T_J2Data {
    double dJ = 0;
    double dPrevJ = 0;
    double dD = 0;
    double dK = 0;
    double dRsv = 0;
    float fHigh = 0;  // day record: highest high of the newest n - 1 records
    float fLow = 0;
    int32_t iTime = 0;
    bool bNoTimeTick = false;         // a tick without time was met by the live step
    std::vector<T_PriceBar> vBars;    // five-minute record: the newest n - 1 bars
};

// The records under the names the sector screens know them by.
using T_DayBar = T_PriceBar;
using T_RsvBars = T_RsvData;
using T_DifValues = T_DifData;
using T_J2Values = T_J2Data;

class I_HisDataLookup {
public:
    virtual ~I_HisDataLookup() = default;
    // A pass has finished preparing the data.
    virtual bool bIsReady() const = 0;
    // Each lookup: true with a copy of the code's record; otherwise false and
    // a zeroed record (J2 and the adjuster leave the output as it was).
    virtual bool bGetMaLines(const std::string& sCode, const std::string& sKind, T_KBarValues& t) = 0;
    virtual bool bGetRsv(const std::string& sCode, const std::string& sKind, T_RsvData& t) = 0;
    virtual bool bGetDif(const std::string& sCode, const std::string& sKind, T_DifData& t) = 0;
    virtual bool bGetDifVectors(const std::string& sCode, T_BullIndexCache& t) = 0;
    virtual bool bGetDivTranslate(const std::string& sCode, C_TEK_DivTranslate& t) = 0;
    // Advances a copy of the stored state with today's live data.
    virtual bool bGetJ2(const std::string& sCode, const std::string& sKind, const T_StockInfoKeys& tKey,
                        T_J2Data& t) = 0;
};

}  // namespace N_ApKernel
