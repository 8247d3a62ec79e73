#pragma once
// The implementation of the raw-data interface: the list of requested
// series with their period axes, the alignment index that maps base bars
// onto every other period, and the stream form of both. Loading and live
// refreshes go through a data source (history reader, bar building and the
// real-time reader behind it).
#include "formula/RawData.h"
#include "formula/RawSeries.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace N_FormulaData {

// What the interface asks of the history and live data.
class I_RawDataSource {
public:
    virtual ~I_RawDataSource() = default;
    // Fills values, times and flags of every series (period kinds and
    // multipliers as registered).
    virtual void vLoadAll(std::vector<T_RawSeries>& vSeries) = 0;
    virtual bool bHasNewRealTime(const T_RawSeries& r) = 0;
    // Merges new live data into every series.
    virtual void vRefreshSeries(std::vector<T_RawSeries>& vSeries) = 0;
};

class I_TarnSources;
}  // namespace N_FormulaData
namespace RTData {
class FS_RealTimeClassFont;
class I_RealTimeInputs;
}  // namespace RTData
namespace N_FormulaData {
// History only: each series loaded through short-lived history readers
// (pSources null: the program's commodities) and built into bars, with no
// live bars.
std::unique_ptr<I_RawDataSource> pNewHistoryRawDataSource(I_TarnSources* pSources = nullptr);
// The program's: the history with today's live bars of the real-time
// reader (null: the program's, over the live market and pInputs, null:
// the program's inputs), which also answers new data and refreshes.
std::unique_ptr<I_RawDataSource> pNewRawDataSource(I_TarnSources* pSources = nullptr,
                                                   std::unique_ptr<RTData::FS_RealTimeClassFont> pRealTime = nullptr,
                                                   RTData::I_RealTimeInputs* pInputs = nullptr);

// One per distinct (period kind, multiplier) among the series.
struct T_PeriodAxis {
    int16_t nPeriodKind = 0;
    int16_t nMultiplier = 0;
    // Element i belongs to base bar first base bar + i: the start number
    // plus the position of the matching bar in the axis' first series, or -1.
    std::vector<int32_t> vMap;
};

struct T_RawSeriesList {
    std::vector<T_RawSeries> vSeries;
    std::vector<T_PeriodAxis> vAxes;
};

using T_PeriodPair = std::pair<uint16_t, uint16_t>;  // period kind, multiplier

struct T_BarAlignIndex {
    std::vector<int32_t> vTrim;  // one per series
    // pair -> {axis index, first series registered with the pair}
    std::map<T_PeriodPair, std::pair<int32_t, int32_t>> mapAxes;
    uint16_t wFinestKind = 0;
    uint16_t wFinestMultiplier = 0;
    int32_t iBaseSeries = kNoIndex;
    int32_t iFirstBaseBar = 0;

    void vClear() { *this = T_BarAlignIndex(); }
};

class I_RawDataInterface : public N_User_RW_Interface::IRawData {
public:
    // pSource null: the program's source, history and live bars.
    explicit I_RawDataInterface(std::unique_ptr<I_RawDataSource> pSource = nullptr);
    ~I_RawDataInterface() override;

    bool bAddSeries(const char* pszStockID, const char* pszField, int32_t iPeriodKind, int32_t iMultiplier,
                    const std::vector<double>* pParameters) override;
    bool bLoad() override;
    bool bRefreshAll() override;
    int32_t iLastBar() override;
    int32_t iLastBarOf(int32_t iPeriodKind, int32_t iMultiplier) override;
    int32_t iLastHistoryBar() override;
    bool bAnyNewData() override;
    bool bTrim(const std::vector<int32_t>& vCounts) override;
    const double* pValueAligned(int32_t iSeries, int32_t iBaseBar, int32_t iBack) override;
    const double* pValueAt(int32_t iSeries, int32_t iBar, int32_t iBack) override;
    const std::vector<double>* pValues(int32_t iSeries) override;
    bool bHeldValues(int32_t iSeries, const double*& p, int32_t& iFirst, int32_t& n) override;
    const std::vector<int32_t>* pTimes(int32_t iSeries) override;
    const std::vector<int32_t>* pTimesOf(int32_t iPeriodKind, int32_t iMultiplier) override;
    int32_t iMapToPeriod(int32_t iPeriodKind, int32_t iMultiplier, int32_t iBaseBar) override;
    int32_t iMapToSeries(int32_t iSeries, int32_t iBaseBar) override;
    void vValuesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t iBack, double* pOut) override;
    void vMapToSeriesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t* pOut) override;
    void vMapToPeriodAcross(int32_t iPeriodKind, int32_t iMultiplier, int32_t iFromBase, int32_t nBars,
                            int32_t* pOut) override;
    bool bMapsInARow(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t& rFirst) override;
    int32_t iPeriodCount() override { return static_cast<int32_t>(m_tList.vAxes.size()); }
    void vClearSeries() override;
    bool bIsSeriesName(const char* pszField) override;
    int32_t iFindBarOf(int32_t iPeriodKind, int32_t iMultiplier, int64_t llMinuteKey) override;
    int32_t iFindBar(int32_t iSeries, int64_t llMinuteKey) override;
    std::vector<int32_t> vDates(int32_t iSeries) override;
    std::vector<int32_t> vTimesOfDay(int32_t iSeries) override;
    std::vector<int32_t> vDateTimes(int32_t iSeries) override;
    std::istream& Read(std::istream& s) override;
    std::ostream& Write(std::ostream& s) override;

    int32_t iSeriesCount() const { return static_cast<int32_t>(m_tList.vSeries.size()); }
    const T_RawSeriesList& rList() const { return m_tList; }
    const T_BarAlignIndex& rIndex() const { return m_tIndex; }

private:
    void vBuildIndex();
    bool bAlign(bool bKeepNumbering);
    // Base bar onto series; false on failure, -1 in rOut as a success.
    bool bMapBase(int32_t iSeries, int32_t iBaseBar, bool bAdjust, int32_t& rOut) const;
    const T_PeriodAxis* pAxisOf(const T_RawSeries& r) const;
    int32_t iFind(int32_t iSeries, int64_t llMinuteKey, bool bTrace);
    std::vector<int32_t> vTimesVia(int32_t iSeries, int iWhich);
    bool bValidSeries(int32_t i) const { return i >= 0 && i < iSeriesCount(); }

    std::unique_ptr<I_RawDataSource> m_pSource;
    T_RawSeriesList m_tList;
    T_BarAlignIndex m_tIndex;
    const double m_dNoValue = 0.0;
    const std::vector<double> m_vNoValues;
    const std::vector<int32_t> m_vNoTimes;
    const double m_dNoData = 0.0;
};

// Installs (or removes) the maker of the program's interfaces.
void vInstallRawDataFactory(bool bInstall);

}  // namespace N_FormulaData
