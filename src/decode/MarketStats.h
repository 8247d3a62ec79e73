#pragma once
// The market-wide statistics of the legacy data path: flat tables whose
// layout is also their file layout. Minute slots count from 09:00 (0-270),
// five-minute slots 0-54. Every table ends with its highest filled slot and
// its change bits. The packet thread fills them; screens read them without
// a lock, watching the change bits and highest slots.
//
// Files (listed market / OTC market):
//   CVS_WS.DAT / OTC_WS.DAT        T_CurrentTotals                      33
//   CVS_BS.DAT / OTC_BS.DAT        T_OrderTradeFive, T_OrderTradeMinute 7830
//   CVS_WGH.DAT / OTC_WGH.DAT      T_WeightedFive, T_WeightedMinute     2617
//   CVS_NINE.DAT                   T_NineFive, T_NineMinute             13046
//   OTC_NINE.DAT                   T_NineMinute                         10844
//   CVS_NITN.DAT                   T_NitnFive, T_NitnMinute             25866
//   OTC_NITN.DAT                   T_NitnMinute                         21684
//   CVS_TRAD.DAT / OTC_TRAD.DAT    T_TradeCounts                        14
//   CVS_FIXW.DAT / OTC_FIXW.DAT    T_FixedTrade                         113
//   CVS_EXBS.DAT                   T_LimitFive                          1763
//   CVS_GEEG.DAT                   T_GroupFive                          2643
//   FURINDEX.DAT                   T_ForeignCurves                      23240
//   EXCHANGE.DAT, EMERGMSG.DAT     T_Board without its changed flag     24802
//   CVS_SEC5.DAT                   T_Sec5Block                          256
//   CVS_TI.DAT                     T_TradingClock                       6
//   CVS_KVOL.DAT                   sector volumes of sectors 0-21       86068
//   CVS_RIND.DAT                   int32 per five-second slot from 09:00
#include <cstdint>
#include <string>

constexpr int kMinuteSlots = 271;
constexpr int kFiveSlots = 55;

#pragma pack(push, 1)
struct T_CurrentTotals {
    uint8_t byChange;
    int32_t lAmount;          // 0x2
    int32_t lSecond;          // 0x1
    int32_t al[6];            // B, S, T, b, s, t
};
static_assert(sizeof(T_CurrentTotals) == 33);

// Series B, S, T, b, s, t; change bits B 0x80, S 0x20, T 0x08, b 0x40, s 0x10, t 0x04.
struct T_OrderTradeFive {
    int32_t al[6][kFiveSlots];
    int8_t cHigh;
    uint8_t byChange;
};
static_assert(sizeof(T_OrderTradeFive) == 1322);
struct T_OrderTradeMinute {
    int32_t al[6][kMinuteSlots];
    int16_t nHigh;
    uint16_t wChange;
};
static_assert(sizeof(T_OrderTradeMinute) == 6508);

// Series A (index 1 in hundredths; minute slot 0 holds yesterday's close) and B.
struct T_WeightedFive {
    int32_t al[2][kFiveSlots];
    int8_t cHigh;
    uint8_t byChange;         // A 0x1, B 0x2
    uint8_t byChange2;
};
static_assert(sizeof(T_WeightedFive) == 443);
struct T_WeightedMinute {
    int32_t al[2][kMinuteSlots];
    int16_t nHigh;
    uint16_t wChange;
    uint16_t wChange2;
};
static_assert(sizeof(T_WeightedMinute) == 2174);

// Indexes 2-10 as series 0-8, index 30 as series 9.
struct T_NineFive {
    int32_t al[10][kFiveSlots];
    int8_t cHigh;
    uint8_t byChange;
};
static_assert(sizeof(T_NineFive) == 2202);
struct T_NineMinute {
    int32_t al[10][kMinuteSlots];
    int16_t nHigh;
    uint16_t wChange;
};
static_assert(sizeof(T_NineMinute) == 10844);

// Indexes 11-29 as series 0-18 (the minute table's twentieth is never written).
struct T_NitnFive {
    int32_t al[19][kFiveSlots];
    int8_t cHigh;
    uint8_t byChange;
};
static_assert(sizeof(T_NitnFive) == 4182);
struct T_NitnMinute {
    int32_t al[20][kMinuteSlots];
    int16_t nHigh;
    uint16_t wChange;
};
static_assert(sizeof(T_NitnMinute) == 21684);

struct T_TradeCounts {
    uint8_t byChange;
    uint8_t byChange2;
    uint16_t awCount[6];      // rising, falling, unchanged, at limit up, at limit down, a sixth
};
static_assert(sizeof(T_TradeCounts) == 14);

struct T_FixedTrade {
    uint8_t byChange;         // 0x2, 0x8, 0x4 for the three values
    int32_t al[3];
    int32_t alSmall[6][2];    // b, s of pair k
    uint16_t wSmallChange;    // pair k: b 1 << 2k, s 2 << 2k
    int32_t alLarge[6][2];    // B, S of pair k
    uint16_t wLargeChange;
};
static_assert(sizeof(T_FixedTrade) == 113);

// Group 'U' series 0-3, 'D' 4-7; series k has bit 0x10 << k.
struct T_LimitFive {
    int32_t al[8][kFiveSlots];
    int8_t cHigh;
    uint16_t wChange;
};
static_assert(sizeof(T_LimitFive) == 1763);

// Group 'g' series 0-3, 'u' 4-7, 'd' 8-11; series k has bit 1 << k.
struct T_GroupFive {
    int32_t al[12][kFiveSlots];
    int8_t cHigh;
    uint16_t wChange;
};
static_assert(sizeof(T_GroupFive) == 2643);

// Twenty world-index and exchange-rate rows; point 0 is yesterday's close.
constexpr int kCurveRows = 20;
constexpr int kCurvePoints = 289;
struct T_ForeignCurves {
    int32_t al[kCurveRows][kCurvePoints];
    uint16_t awHigh[kCurveRows];
    uint16_t awLength[kCurveRows];   // 1-289
    uint16_t awChanged[kCurveRows];
};
static_assert(sizeof(T_ForeignCurves) == 23240);

constexpr int kBoardRecords = 400;
constexpr int kBoardRecordSize = 62;
constexpr int kBoardFileSize = 24802;
struct T_Board {
    uint8_t ab[kBoardRecords][kBoardRecordSize];
    uint16_t wCount;          // highest record number + 1
    uint8_t abSpare[2];
    uint16_t wChanged;
};
static_assert(sizeof(T_Board) == 24806);

struct T_Sec5Block {
    uint16_t wStart;          // the block's start in seconds of the day
    uint8_t abZero[8];
    int32_t al[61];           // 0 the opening value, k the value at 5k s; -1 skipped
    uint8_t byLast;
    uint8_t byChanged;
};
static_assert(sizeof(T_Sec5Block) == 256);

struct T_TradingClock {
    int32_t lDate;            // market date, a seconds count
    uint16_t wMinutes;        // trading minutes
};
static_assert(sizeof(T_TradingClock) == 6);
#pragma pack(pop)

// The statistics of one market (0 listed, 1 OTC; the listed-only tables
// are null for the OTC market).
struct T_MarketStats {
    T_CurrentTotals* pTotals;
    T_OrderTradeFive* pBsFive;
    T_OrderTradeMinute* pBsMinute;
    T_WeightedFive* pWghFive;
    T_WeightedMinute* pWghMinute;
    T_NineFive* pNineFive;
    T_NineMinute* pNineMinute;
    T_NitnFive* pNitnFive;
    T_NitnMinute* pNitnMinute;
    T_TradeCounts* pTrade;
    T_FixedTrade* pFixed;
    T_LimitFive* pLimit;
    T_GroupFive* pGroup;
};

constexpr int kSectors = 23;
constexpr int kSavedSectors = 22;
constexpr int kSectorVolumeFileSize = 86068;
struct T_SectorVolume {
    int32_t alFive[kSectors][3][kFiveSlots];    // only series 0 and 1 are filled
    int32_t alMinute[kSectors * 3][kMinuteSlots];
    int16_t nHighMinute;
    uint16_t wMinuteChange;
    int16_t nHighFive;
    uint16_t wFiveChange;
    // The last minute slot and cumulative values received (not saved).
    int32_t aiLastSlot[kSectors];
    int32_t alLastA[kSectors];
    int32_t alLastB[kSectors];
};

struct T_LatestIndex {
    int32_t lValue;
    uint8_t byFlag1;
    uint8_t byFlag2;
};

// The tables; null before bAllocStatTables.
bool bAllocStatTables();
void vFreeStatTables();
bool bStatTablesAllocated();
const T_MarketStats& rMarketStats(int iMarket);
T_ForeignCurves* pForeignCurves();
T_Board* pExchangeBoard();
T_Board* pEmergencyBoard();
T_Sec5Block* pSec5Block();
// The trading clock is set by the packet thread and read by the screens:
// a copy taken under its lock (false before the tables), and its minutes set
// under it.
bool bGetTradingClock(T_TradingClock& tOut);
void vSetTradingMinutes(uint16_t wMinutes);
T_SectorVolume* pSectorVolume();
T_LatestIndex& rLatestIndex();
// Set by an emergency-board packet; the screens take it.
bool bTakeNewEmergencyMessage();
// Trading minutes, 270 when unset.
int iStatTradingMinutes();

void vLoadStatFiles();
void vSaveStatFiles();
bool iLoadSectorVolume(const std::string& sPath);
void vSaveSectorVolume(const std::string& sPath);
// A cumulative sector value of a 0x05 packet (sector 0-22, minute slot
// 0-270); the five-minute sums only for the listed market.
void vAddSectorVolume(int iMarket, int iSector, int iSlot, int32_t lA, int32_t lB);
void vClearSectorVolume();

// The day series of index 1 in five-second slots (CVS_RIND.DAT); the window
// capacity is set by the application cycle before start-up.
void vSetIndexSeriesCapacity(int32_t n);
int iInitIndexSeries();
void vAddIndexValue(int32_t lTime, int32_t lValue);
void vResetIndexSeries();
void vFreeIndexSeries();
struct T_IndexSeriesView {
    int32_t lStart = 32400;
    int32_t iCount = 0;
    int32_t lHigh = 0;
    int32_t lLow = 0;
    uint8_t byBits = 0;       // 0x1 new value, 0x2 and 0x4 window shifted, 0x4 new extreme
    const int32_t* pValues = nullptr;
};
T_IndexSeriesView tIndexSeries();

// An 'i' value of index 1 (seconds of the day): the day series and the
// five-second block.
void vAddSec5Value(int32_t lTime, int32_t lValue);

// A 0xA0 row: a reset (start point 0: length, yesterday's close) or values
// from point iStart on.
void vResetCurve(int iRow, int32_t lLength, int32_t lClose);
void vSetCurvePoint(int iRow, int iStart, const int32_t* pValues, int iCount);
// A 0xA1 part of 31 bytes at iPartOffset of record iNumber (9000 and above:
// the emergency board).
void vPutBoardRecord(int32_t iNumber, int iPartOffset, const uint8_t* pPart);
// Zeros for a record outside the board.
void vGetBoardRecord(bool bEmergency, int32_t iNumber, uint8_t* pRecord62);

// The clearing's part: every table zeroed but the trading clock, the
// listed market's weighted-index and index-series marks set to 1.
void vClearStatTables();
