#pragma once
// The bars a trend-line condition is tested on: one data series of one
// commodity, its history and today's live bars, read through the slots of
// the formula platform's raw-data interface that the test uses (their
// names and arguments are that interface's). The program installs a maker
// once the formula data adapters provide one; until then no trend-line
// condition fires and the start traces the absence.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace N_Alarm {

class I_BiasLineRawData {
public:
    virtual ~I_BiasLineRawData() = default;
    // Registers a series ("C" closes, "v" volumes) of a StockID text at a
    // period kind and multiplier; nothing is loaded yet.
    virtual bool bAddSeries(const std::string& sStockID, const std::string& sField, int32_t iPeriodKind,
                            int32_t iMultiplier, const std::vector<double>* pParameters) = 0;
    // Loads every registered series from history and today's live data.
    virtual bool bLoad() = 0;
    // Merges the live data that came since the last load or refresh.
    virtual bool bRefreshAll() = 0;
    // The last base bar, -1 when there is none.
    virtual int32_t iLastBar() = 0;
    // The value of a series at a base bar, bars back; never null.
    virtual const double* pValueAligned(int32_t iSeries, int32_t iBar, int32_t iBack) = 0;
    // The bar of a series at a minute key (seconds / 60), -1 when none.
    virtual int32_t iFindBar(int32_t iSeries, int64_t llMinuteKey) = 0;
};

using T_BiasLineRawDataMaker = std::function<std::unique_ptr<I_BiasLineRawData>()>;
// Installs the maker (empty: none).
void vSetBiasLineRawDataMaker(T_BiasLineRawDataMaker fn);
// A new interface from the installed maker; null without one.
std::unique_ptr<I_BiasLineRawData> pNewBiasLineRawData();
bool bBiasLineRawDataAttached();
// Traces once at start that no maker is installed.
void vTraceBiasLineRawDataAbsence();

}  // namespace N_Alarm
