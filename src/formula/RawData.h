#pragma once
// The raw-data interface: the one road by which the formula platform reaches
// market data. A caller registers the series a formula needs, loads them,
// then reads them bar by bar aligned on the finest registered series (the
// base series) and refreshes them with live data during the session.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

namespace N_User_RW_Interface {

class IRawData {
public:
    virtual ~IRawData() = default;
    // Adds nothing (false) for an unknown field name, "HOTPRICE", or a
    // period kind outside 1..7; multiplier 0 is stored as 1; exactly eight
    // parameters are kept (the first eight, zero-padded).
    virtual bool bAddSeries(const char* pszStockID, const char* pszField, int32_t iPeriodKind, int32_t iMultiplier,
                            const std::vector<double>* pParameters) = 0;
    virtual bool bLoad() = 0;
    virtual bool bRefreshAll() = 0;
    // The last base bar number, -1 without one.
    virtual int32_t iLastBar() = 0;
    virtual int32_t iLastBarOf(int32_t iPeriodKind, int32_t iMultiplier) = 0;
    virtual int32_t iLastHistoryBar() = 0;
    virtual bool bAnyNewData() = 0;
    // One count per series: the first n values of each are dropped.
    virtual bool bTrim(const std::vector<int32_t>& vCounts) = 0;
    // Never null: 0.0 when the bar has no value.
    virtual const double* pValueAligned(int32_t iSeries, int32_t iBaseBar, int32_t iBack) = 0;
    virtual const double* pValueAt(int32_t iSeries, int32_t iBar, int32_t iBack) = 0;
    virtual const std::vector<double>* pValues(int32_t iSeries) = 0;
    // The values of a series where they lie: bar iBar (0 or later) at p[iBar - iFirst]
    // for iFirst <= iBar < iFirst + n, what pValueAt(iSeries, iBar, 0) reads there;
    // false when they are not held as one column.
    virtual bool bHeldValues(int32_t, const double*&, int32_t&, int32_t&) { return false; }
    virtual const std::vector<int32_t>* pTimes(int32_t iSeries) = 0;
    virtual const std::vector<int32_t>* pTimesOf(int32_t iPeriodKind, int32_t iMultiplier) = 0;
    virtual int32_t iMapToPeriod(int32_t iPeriodKind, int32_t iMultiplier, int32_t iBaseBar) = 0;
    virtual int32_t iMapToSeries(int32_t iSeries, int32_t iBaseBar) = 0;
    // nBars values from base bar iFromBase on, each as iMapToSeries and then
    // pValueAt read it (0.0 where the bar maps to none): a whole range in one call.
    virtual void vValuesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t iBack, double* pOut);
    // iMapToSeries and iMapToPeriod of nBars base bars from iFromBase on.
    virtual void vMapToSeriesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t* pOut);
    virtual void vMapToPeriodAcross(int32_t iPeriodKind, int32_t iMultiplier, int32_t iFromBase, int32_t nBars,
                                    int32_t* pOut);
    // Whether the nBars base bars from iFromBase on map onto bars of the
    // series in a row, the first at rFirst.
    virtual bool bMapsInARow(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t& rFirst);
    virtual int32_t iPeriodCount() = 0;
    virtual void vClearSeries() = 0;
    virtual bool bIsSeriesName(const char* pszField) = 0;
    // Minute keys; only their low 32 bits are used.
    virtual int32_t iFindBarOf(int32_t iPeriodKind, int32_t iMultiplier, int64_t llMinuteKey) = 0;
    virtual int32_t iFindBar(int32_t iSeries, int64_t llMinuteKey) = 0;
    virtual std::vector<int32_t> vDates(int32_t iSeries) = 0;
    virtual std::vector<int32_t> vTimesOfDay(int32_t iSeries) = 0;
    virtual std::vector<int32_t> vDateTimes(int32_t iSeries) = 0;
    virtual std::istream& Read(std::istream& s) = 0;
    virtual std::ostream& Write(std::ostream& s) = 0;
};

using T_RawDataFactory = std::function<std::unique_ptr<IRawData>()>;
// Installs the maker of new interfaces (empty: none).
void vSetRawDataFactory(T_RawDataFactory fn);
// A new interface from the installed maker; null without one.
std::unique_ptr<IRawData> pNewRawData();

}  // namespace N_User_RW_Interface
