#pragma once
// The test charts the framework and view suites register by chart id in
// place of the indicator libraries: 0 "K" (candles and one close average),
// 2 "VOL" (volume bars and its average), 6 "KD" (two lines) and 5 "RSI"
// (one line). Their values are fixed functions of the record, so snapshots
// stay the same from run to run.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"

#include <string>
#include <vector>

namespace testcharts {

// "K": the candles with a close average of the given periods (one by default).
class C_TestKChart : public C_PRICE_INDEXED_CHART {
public:
    explicit C_TestKChart(const T_ChartBuild& b, int iLines = 1)
        : C_PRICE_INDEXED_CHART(b.pDoc, *b.pSection, b.pArgs ? b.pArgs : new C_AVGLINE_ARGS(iLines, " MA", 0),
                                b.sName.c_str()) {
        vSetSeries(pNewSeriesArray(iLines), iLines);
        bLoadArgs();
    }
    void vDrawLines() override {
        vDrawCandles();
        C_TEKCHART::vDrawLines();
    }
};

// Lines of fixed shapes: the series k of record i.
class C_TestLineChart : public C_TEKCHART {
public:
    C_TestLineChart(const T_ChartBuild& b, int iLines)
        : C_TEKCHART(b.pDoc, *b.pSection, b.pArgs ? b.pArgs : new C_AVGLINE_ARGS(iLines, "", 0), b.sName.c_str()) {
        vSetSeries(pNewSeriesArray(iLines), iLines);
        bLoadArgs();
    }
    void vCompute(int iFirst) override {
        const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
        for (int k = 0; k < m_iSeriesCount; ++k) {
            std::vector<float>& v = m_pSeries[k];
            v.resize(static_cast<size_t>(n));
            for (int i = iFirst < 0 ? 0 : iFirst; i < n; ++i) v[static_cast<size_t>(i)] = fValue(k, i);
        }
    }
    float fValue(int k, int i) const {
        if (m_sName == "VOL") {
            T_GRID_REC r;
            m_pDoc->pGetRecord(&r, i);
            return r.fVolume;
        }
        // A zigzag between 20 and 80, shifted per line.
        const int iPhase = (i + 7 * k) % 20;
        return 20.0f + 6.0f * static_cast<float>(iPhase < 10 ? iPhase : 20 - iPhase);
    }
    void vDrawLines() override {
        if (m_sName == "VOL" && m_iSeriesCount > 0) {
            T_GRID_REC r;
            std::vector<float> v;
            for (int i = 0; m_pDoc && i < m_pDoc->iGetRecordCount(); ++i) v.push_back(m_pDoc->pGetRecord(&r, i) ? r.fVolume : 0);
            if (!v.empty() && m_iViewFirst < static_cast<int>(v.size()))
                vDrawBars(v.data() + m_iViewFirst, v.data() + std::min<int>(m_iViewEnd, static_cast<int>(v.size())), false);
            return;
        }
        C_TEKCHART::vDrawLines();
    }
};

inline C_TEKCHART* pMakeTestChart(const T_ChartBuild& b) {
    switch (b.iChartId) {
    case 0: return new C_TestKChart(b);
    case 2: return new C_TestLineChart(b, 1);
    case 6: return new C_TestLineChart(b, 2);
    case 5: return new C_TestLineChart(b, 1);
    default: delete b.pArgs; return nullptr;
    }
}

// Registers the four test charts.
inline void vRegisterTestCharts() {
    for (int id : {0, 2, 5, 6}) vRegisterChartClass(id, &pMakeTestChart);
}

// A document's bars: a slow wave of closes around 100 with highs, lows and volumes.
inline std::vector<T_GRID_REC> vTestBars(int n) {
    std::vector<T_GRID_REC> v;
    for (int i = 0; i < n; ++i) {
        T_GRID_REC r;
        r.lTime = 86400 * (19700 + i) + 43200;
        const int iPhase = i % 40;
        const float fBase = 90.0f + static_cast<float>(iPhase < 20 ? iPhase : 40 - iPhase);
        r.fOpen = fBase + ((i % 3) - 1) * 1.5f;
        r.fClose = fBase + ((i % 5) - 2) * 1.0f;
        r.fHigh = std::max(r.fOpen, r.fClose) + 1.0f + static_cast<float>(i % 2);
        r.fLow = std::min(r.fOpen, r.fClose) - 1.0f - static_cast<float>(i % 3) * 0.5f;
        r.fVolume = 1000.0f + 37.0f * static_cast<float>((i * 7) % 23);
        v.push_back(r);
    }
    return v;
}

}  // namespace testcharts
