#pragma once
// The record of one series the formulas request through the raw-data
// interface: commodity, field and period, and the values and times the
// history reader, the bar building and the real-time reader put into it.
// Times are minute keys (minutes since 1970-01-01) for the one- and
// five-minute kinds and day numbers for every other kind.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace N_FormulaData {

// "None" for a bar number, an index or a count.
constexpr int32_t kNoIndex = -1;

enum E_PeriodKind : uint16_t {
    PERIOD_MIN1 = 1,
    PERIOD_MIN5 = 2,
    PERIOD_DAY = 3,
    PERIOD_WEEK = 4,
    PERIOD_MONTH = 5,
};

#pragma pack(push, 1)
// The fixed part, written byte for byte by the series stream.
struct T_RawSeriesHead {
    char szStockID[20];      // the commodity's StockID text, at most 19 characters
    uint16_t wPeriodKind;    // E_PeriodKind; 6 and 7 are accepted and get no bars
    uint16_t wMultiplier;    // period bars joined into one bar, never 0
    uint16_t wFieldCode;
    char szFieldName[24];    // as requested, at most 23 characters
    uint8_t byHasToday;      // a loaded history bar lies on the current day
    uint8_t byHasHistory;    // at least one history bar is held
    int32_t iLastHistoryBar; // index of the last bar from the history files, 0 for none
    int32_t iFirstBarHeld;   // bar number of the first bar still held
    double dReference;       // value of the last history bar
    int32_t iReferenceKey;   // time of that bar
};
#pragma pack(pop)
static_assert(sizeof(T_RawSeriesHead) == 72);
static_assert(offsetof(T_RawSeriesHead, szStockID) == 0);
static_assert(offsetof(T_RawSeriesHead, wPeriodKind) == 20);
static_assert(offsetof(T_RawSeriesHead, wMultiplier) == 22);
static_assert(offsetof(T_RawSeriesHead, wFieldCode) == 24);
static_assert(offsetof(T_RawSeriesHead, szFieldName) == 26);
static_assert(offsetof(T_RawSeriesHead, byHasToday) == 50);
static_assert(offsetof(T_RawSeriesHead, byHasHistory) == 51);
static_assert(offsetof(T_RawSeriesHead, iLastHistoryBar) == 52);
static_assert(offsetof(T_RawSeriesHead, iFirstBarHeld) == 56);
static_assert(offsetof(T_RawSeriesHead, dReference) == 60);
static_assert(offsetof(T_RawSeriesHead, iReferenceKey) == 68);

struct T_RawSeries {
    static constexpr size_t kParameterCount = 8;

    T_RawSeries() { vReset(); }
    T_RawSeries(const T_RawSeries& o) { *this = o; }
    T_RawSeries& operator=(const T_RawSeries& o);

    // Clears every field and empties the vectors (the parameters stay eight zeros).
    void vReset();
    void vSetStockID(const char* psz);
    void vSetFieldName(const char* psz);
    // 0 is stored as 1.
    void vSetMultiplier(uint16_t w) { tHead.wMultiplier = w == 0 ? 1 : w; }

    T_RawSeriesHead tHead;
    std::vector<double> vValues;      // one per bar, oldest first
    std::vector<double> vParameters;  // exactly kParameterCount
    std::vector<int32_t> vTimes;      // one per bar, ascending
};

// Position of x in an ascending vector: its index when found; otherwise -1
// below the first element, the size above the last, else the index of the
// first greater element. An empty vector answers -1, not found.
int32_t iSearchAscending(const std::vector<int32_t>& v, int32_t x, bool& bFound);

// Weeks run Sunday to Saturday: (d + 4) / 7 of a day number.
int32_t iWeekKey(int32_t iDay);
// 12 x year + month (January 0) - 23641 of the date d days after 1970-01-01;
// January 1970 is -1. Only equality and order of the keys matter.
int32_t iMonthKey(int32_t iDay);

}  // namespace N_FormulaData
