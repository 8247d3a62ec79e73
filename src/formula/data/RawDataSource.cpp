// The program's data source of the raw-data interface: every series loaded
// through short-lived history readers and built into bars with today's
// live bars of the real-time reader, which also refreshes them.
#include "formula/data/RawDataInterface.h"

#include "decode/SecondsCount.h"
#include "formula/data/BarBuilding.h"
#include "formula/data/TarnClass.h"
#include "formula/data/TarnGetRTData.h"
#include "shell/ShellTrace.h"

namespace N_FormulaData {

namespace {

// The reader of a source without live data: no sessions, no base bars.
class C_NoRealTime final : public RTData::FS_RealTimeClassFont {
public:
    int iGetSessions(const char*, bool& bInternational, T_MinutePair*, int) override {
        bInternational = false;
        return 0;
    }
    bool bHasNewRealTime(const T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<T_RawSeries>& v) override {
        for (T_RawSeries& r : v) r.tHead.byHasToday = 0;
    }
    int iGetBaseBars(const T_RawSeries&, std::vector<double>&, std::vector<int32_t>&) override { return -1; }
};

class C_ProgramRawDataSource : public I_RawDataSource {
public:
    C_ProgramRawDataSource(I_TarnSources* pSources, std::unique_ptr<RTData::FS_RealTimeClassFont> pRealTime,
                           RTData::I_RealTimeInputs* pInputs)
        : m_pSources(pSources), m_pRealTime(std::move(pRealTime)), m_pInputs(pInputs) {}
    void vLoadAll(std::vector<T_RawSeries>& vSeries) override {
        I_TarnSources* pSources = m_pSources;
        // Each load and fill through its own reader: no cache outlives it.
        const T_SeriesLoader fnLoad = [pSources](T_RawSeries& r) {
            C_TarnClass oReader(pSources);
            oReader.iLoadSeries(r);
        };
        T_BuildDays tDays;
        if (m_pInputs) {
            tDays.iClockDay = static_cast<int32_t>((m_pInputs->llNowSeconds() - kSecondsCountBase) / kSecondsPerDay);
            tDays.iTradeDay = m_pInputs->iTradeDay();
        } else {
            // History only: the history reader's trade day is today.
            tDays.iTradeDay = tDays.iClockDay = (pSources ? *pSources : rProgramTarnSources()).iTradeDay();
        }
        try {
            vBuildAllBars(vSeries, fnLoad, *m_pRealTime, tDays);
        } catch (const EXP_CommodityServiceAbsent&) {
            // Without the service no series can take today's bars.
            vShellTrace("[Formula] no commodity service: series loaded without today's bars");
            C_NoRealTime oNone;
            vBuildAllBars(vSeries, fnLoad, oNone, tDays);
        }
    }
    bool bHasNewRealTime(const T_RawSeries& r) override { return m_pRealTime->bHasNewRealTime(r); }
    void vRefreshSeries(std::vector<T_RawSeries>& vSeries) override {
        try {
            m_pRealTime->vRefreshSeries(vSeries);
        } catch (const EXP_CommodityServiceAbsent&) {
            vShellTrace("[Formula] no commodity service: series not refreshed");
        }
    }

private:
    I_TarnSources* m_pSources;
    std::unique_ptr<RTData::FS_RealTimeClassFont> m_pRealTime;
    RTData::I_RealTimeInputs* m_pInputs;
};

}  // namespace

std::unique_ptr<I_RawDataSource> pNewHistoryRawDataSource(I_TarnSources* pSources) {
    return std::make_unique<C_ProgramRawDataSource>(pSources, std::make_unique<C_NoRealTime>(), nullptr);
}

std::unique_ptr<I_RawDataSource> pNewRawDataSource(I_TarnSources* pSources,
                                                   std::unique_ptr<RTData::FS_RealTimeClassFont> pRealTime,
                                                   RTData::I_RealTimeInputs* pInputs) {
    RTData::I_RealTimeInputs* p = pInputs ? pInputs : &RTData::rProgramRealTimeInputs();
    if (!pRealTime) pRealTime = std::make_unique<RTData::C_TarnGetRTData>(nullptr, p);
    return std::make_unique<C_ProgramRawDataSource>(pSources, std::move(pRealTime), p);
}

}  // namespace N_FormulaData
