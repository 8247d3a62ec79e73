// The program's data source of the raw-data interface: every series loaded
// through a short-lived history reader, its bars joined by the multiplier.
#include "formula/data/RawDataInterface.h"

#include "formula/data/SeriesFields.h"
#include "formula/data/TarnClass.h"

#include <algorithm>

namespace N_FormulaData {

namespace {

// Joins every n bars from the oldest: open first, high max, low min, the
// summable fields summed, every other field its last value; a group's time
// is its last bar's.
void vJoinRawBars(T_RawSeries& r, int n) {
    if (n <= 1 || r.vValues.size() != r.vTimes.size()) return;
    const int iCode = r.tHead.wFieldCode;
    std::vector<double> vValues;
    std::vector<int32_t> vTimes;
    for (size_t i = 0; i < r.vValues.size(); i += static_cast<size_t>(n)) {
        const size_t e = std::min(r.vValues.size(), i + static_cast<size_t>(n));
        double d = r.vValues[i];
        for (size_t k = i + 1; k < e; ++k) {
            const double x = r.vValues[k];
            if (iCode == 2) continue;
            if (iCode == 3) d = std::max(d, x);
            else if (iCode == 4) d = std::min(d, x);
            else if (bIsAdditiveField(iCode)) d += x;
            else d = x;
        }
        vValues.push_back(d);
        vTimes.push_back(r.vTimes[e - 1]);
    }
    r.vValues = std::move(vValues);
    r.vTimes = std::move(vTimes);
}

class C_HistoryRawDataSource : public I_RawDataSource {
public:
    explicit C_HistoryRawDataSource(I_TarnSources* pSources) : m_pSources(pSources) {}
    void vLoadAll(std::vector<T_RawSeries>& vSeries) override {
        C_TarnClass oReader(m_pSources);
        for (T_RawSeries& r : vSeries) {
            T_RawSeries w;
            w.vSetStockID(r.tHead.szStockID);
            w.vSetFieldName(r.tHead.szFieldName);
            w.vParameters = r.vParameters;
            w.tHead.wFieldCode = static_cast<uint16_t>(iSeriesFieldCode(r.tHead.szFieldName));
            w.tHead.wMultiplier = r.tHead.wMultiplier;
            w.tHead.wPeriodKind = static_cast<uint16_t>(iDataKindOfField(w.tHead.wFieldCode, r.tHead.wPeriodKind));
            // Kinds 6 and 7 are accepted and get no bars.
            if (r.tHead.wPeriodKind <= PERIOD_MONTH) oReader.iLoadSeries(w);
            w.tHead.wPeriodKind = r.tHead.wPeriodKind;
            vJoinRawBars(w, w.tHead.wMultiplier);
            const int32_t n = static_cast<int32_t>(w.vValues.size());
            w.tHead.byHasHistory = n > 0;
            w.tHead.iLastHistoryBar = n > 0 ? n - 1 : 0;
            w.tHead.iFirstBarHeld = 0;
            r = w;
        }
    }
    bool bHasNewRealTime(const T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<T_RawSeries>& vSeries) override {
        for (T_RawSeries& r : vSeries) r.tHead.byHasToday = 0;
    }

private:
    I_TarnSources* m_pSources;
};

}  // namespace

std::unique_ptr<I_RawDataSource> pNewHistoryRawDataSource(I_TarnSources* pSources) {
    return std::make_unique<C_HistoryRawDataSource>(pSources);
}

}  // namespace N_FormulaData
