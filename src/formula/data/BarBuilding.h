#pragma once
// The bar building of a load: every requested series loaded from the
// history files and merged onto the common time axis of its period kind
// (a day one series lacks is filled), then grouped by its multiplier and
// joined with today's bars from the real-time reader, so that a bar of the
// current day, week or month is counted once.
#include "formula/RawSeries.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace RTData {
class FS_RealTimeClassFont;
}

namespace N_FormulaData {

// Loads the history of one series (its period field holds the data kind).
using T_SeriesLoader = std::function<void(T_RawSeries&)>;

struct T_BuildDays {
    int32_t iClockDay = 0;  // day number of the market clock
    int32_t iTradeDay = 0;  // the commodity service's trade day
};

struct T_HistoryAxis {
    int16_t nPeriodKind = 0;
    char szStockID[20] = {};
    std::vector<int32_t> vTimes;
};

struct T_GapList {
    int16_t nPeriodKind = 0;
    int16_t nFieldCode = 0;
    char szStockID[20] = {};
    std::vector<int32_t> vPositions;
    std::vector<int32_t> vTimes;
};

// The history of one load: the loaded series on their common axes.
class T_HistoryStore {
public:
    explicit T_HistoryStore(T_SeriesLoader fnLoad) : m_fnLoad(std::move(fnLoad)) {}
    // Merges a loaded series (its period field the requested period kind).
    void vMerge(T_RawSeries s);
    void vClear();

    std::vector<T_RawSeries> vLoaded;
    std::vector<T_HistoryAxis> vAxes;
    std::vector<T_GapList> vGaps;

private:
    // The series that gives a non-additive field its fill values.
    T_RawSeries tFillSeries(const T_RawSeries& s) const;
    void vFillEarlier();

    T_SeriesLoader m_fnLoad;
};

// The fill value of time t: the value of the fill series' last bar before
// t, 0.0 without one.
double dFillValue(const T_RawSeries& rFill, int32_t t);

// Loads, merges and builds every requested series (values and times
// appended, flags and reference set); a series no builder serves keeps no
// bars, and the later ones are built still.
void vBuildAllBars(std::vector<T_RawSeries>& vRequested, const T_SeriesLoader& fnLoad,
                   RTData::FS_RealTimeClassFont& rRealTime, const T_BuildDays& tDays);

// The history series of a request: field code, and the data kind in the
// period field.
T_RawSeries tLoadRequestOf(const T_RawSeries& r);

}  // namespace N_FormulaData
