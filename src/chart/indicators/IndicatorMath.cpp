#include "chart/indicators/IndicatorMath.h"

#include "chart/framework/ScaledValue.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cstddef>

namespace N_Indicators {

void vMacdFromLegs(std::vector<float>& vDif, std::vector<float>& vSignal, std::vector<float>& vHistogram,
                   const std::vector<float>& vShort, const std::vector<float>& vLong, int iFrom, int iSignalPeriod) {
    size_t i = static_cast<size_t>(std::max(iFrom, 0));
    i = std::min({i, vDif.size(), vSignal.size(), vHistogram.size()});
    vDif.resize(i);
    vSignal.resize(i);
    vHistogram.resize(i);
    const int s = std::max(iSignalPeriod, 1);
    const float fAlpha = static_cast<float>(2.0 / (s + 1));
    // The last signal value that is one; 0 before bar 0.
    float e = 0;
    for (size_t k = i; k-- > 0;)
        if (vSignal[k] != kNoValue) {
            e = vSignal[k];
            break;
        }
    const size_t n = std::min(vShort.size(), vLong.size());
    for (size_t j = i; j < n; ++j) {
        if (vShort[j] == kNoValue || vLong[j] == kNoValue) {
            vDif.push_back(kNoValue);
            vSignal.push_back(kNoValue);
            vHistogram.push_back(kNoValue);
            continue;
        }
        const float fDiff = vShort[j] - vLong[j];
        const float fDif = static_cast<float>(static_cast<double>(fDiff) * 100 + 0.0005);
        e = e + (fDif - e) * fAlpha;
        const float fHistogram = static_cast<float>(static_cast<double>(fDif - e) + 0.0005);
        vDif.push_back(fDif);
        vSignal.push_back(e);
        vHistogram.push_back(fHistogram);
    }
}

void vCursorValueOfFirstSeries(C_TEKCHART& rChart, int iRecord, T_ScaledValue& rValue) {
    const std::vector<float>* p = rChart.iSeriesCount() > 0 ? rChart.pGetSeries() : nullptr;
    const C_TEK_DOC* pDoc = rChart.pDoc();
    if (p && pDoc && rChart.tSpan().fValue > 0 && iRecord >= 0 && iRecord < pDoc->iGetRecordCount() &&
        iRecord < static_cast<int>(p[0].size())) {
        rValue = T_ScaledValue{100, p[0][static_cast<size_t>(iRecord)]};
        return;
    }
    rChart.vClampToRange(rValue);
}

}  // namespace N_Indicators
