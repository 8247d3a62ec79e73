/*
 * Computes MACD, RSI and KD values into series that the caller owns, so that a changed bar costs
 * only the bars from it onward. The three series functions share one pattern: cut the outputs back
 * to the start bar, pick up the running state from the last values kept, then append to the end of
 * the input. Their outputs must stay equally long, because the state is read from the tails. The
 * remaining functions give a single raw stochastic value and the value shown at the cursor.
 */
#include "chart/indicators/IndicatorMath.h"

#include "chart/framework/GridRec.h"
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
    // The shortest output limits the start, so the three end up equally long and no bar is skipped
    // when iFrom lies past their ends.
    i = std::min({i, vDif.size(), vSignal.size(), vHistogram.size()});
    vDif.resize(i);
    vSignal.resize(i);
    vHistogram.resize(i);
    const int s = std::max(iSignalPeriod, 1);
    const float fAlpha = static_cast<float>(2.0 / (s + 1));
    // The last signal value that is one; 0 before bar 0.
    float e = 0;
    // Walks back over missing values to the last real signal, so the smoothing resumes where it
    // stopped.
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
        // With a signal period of 9, alpha is 0.2: a first DIF of 10 moves e from 0 to 2 and
        // leaves a histogram of about 8.
        e = e + (fDif - e) * fAlpha;
        const float fHistogram = static_cast<float>(static_cast<double>(fDif - e) + 0.0005);
        vDif.push_back(fDif);
        vSignal.push_back(e);
        vHistogram.push_back(fHistogram);
    }
}

void vRsi(std::vector<float>& vRsi, std::vector<float>& vGain, std::vector<float>& vLoss,
          const std::vector<T_GRID_REC>& vRecords, int iFrom, int n) {
    const size_t a = static_cast<size_t>(std::max(iFrom, 0));
    for (std::vector<float>* p : {&vRsi, &vGain, &vLoss})
        if (p->size() > a) p->resize(a);
    const size_t uEnd = vRecords.size();
    if (uEnd == 0) return;
    // The three grow together; a damaged store restarts them.
    if (vGain.size() != vRsi.size() || vLoss.size() != vRsi.size()) vRsi.clear(), vGain.clear(), vLoss.clear();
    vRsi.reserve(uEnd), vGain.reserve(uEnd), vLoss.reserve(uEnd);
    if (n < 1) {
        // A damaged period from TEK.INI: no line.
        while (vRsi.size() < uEnd) vRsi.push_back(kNoValue), vGain.push_back(kNoValue), vLoss.push_back(kNoValue);
        return;
    }
    if (vRsi.empty()) vRsi.push_back(50), vGain.push_back(50), vLoss.push_back(50);
    for (size_t k = vRsi.size(); k < uEnd; ++k) {
        const float fChange = vRecords[k].fClose - vRecords[k - 1].fClose;
        const float fGain = fChange >= 0 ? fChange : 0;
        const float fLoss = fChange < 0 ? -fChange : 0;
        // At bar 1 J is 1, so the seed of 50 is multiplied by 0 and drops out. With n = 5, J grows
        // to 5 and stays there.
        const float J = static_cast<float>(k >= static_cast<size_t>(n) ? n : static_cast<int>(k));
        const float U = ((J - 1) * vGain.back() + fGain) / J;
        const float D = ((J - 1) * vLoss.back() + fLoss) / J;
        vGain.push_back(U);
        vLoss.push_back(D);
        vRsi.push_back(U + D == 0 ? 50.0f : U * 100 / (U + D));
    }
}

float fRsv(const std::vector<T_GRID_REC>& v, int m, int n, float fFlat) {
    float fHigh = -1e36f, fLow = 1e36f;
    for (int i = m; i >= 0 && i > m - n; --i) {
        fHigh = std::max(fHigh, v[static_cast<size_t>(i)].fHigh);
        fLow = std::min(fLow, v[static_cast<size_t>(i)].fLow);
    }
    // Written as a negation so that it also catches a window without bars, as with n = 0, and
    // keeps the division below off zero.
    if (!(fHigh > fLow)) return fFlat;
    // With a high of 110, a low of 100 and a close of 107 this gives 70.
    const float fQuotient = (v[static_cast<size_t>(m)].fClose - fLow) * 100 / (fHigh - fLow);
    return static_cast<float>(static_cast<double>(fQuotient) + 0.0005);
}

void vKd(std::vector<float>& vK, std::vector<float>& vD, std::vector<float>& vR, const std::vector<T_GRID_REC>& v,
         int iFrom, int kK, int kD, int n) {
    if (vD.size() != vK.size() || vR.size() != vK.size()) vK.clear(), vD.clear(), vR.clear();
    size_t a = static_cast<size_t>(std::max(iFrom, 0));
    if (a < vK.size()) vK.resize(a), vD.resize(a), vR.resize(a);
    else a = vK.size();
    const float fK = static_cast<float>(std::max(kK, 1)), fD = static_cast<float>(std::max(kD, 1));
    float K = 50, D = 50, R = 50;
    if (a > 0) K = vK.back(), D = vD.back(), R = vR.back();
    for (size_t m = a; m < v.size(); ++m) {
        // Bar 0 keeps the seeds. D uses the K just updated, so the order matters: with both
        // periods 3 and R = 80, K becomes 60 and D about 53.3.
        if (m > 0) {
            R = fRsv(v, static_cast<int>(m), n);
            K = ((fK - 1) * K + R) / fK;
            D = ((fD - 1) * D + K) / fD;
        }
        vK.push_back(K);
        vD.push_back(D);
        vR.push_back(R);
    }
}

void vCursorValueOfFirstSeries(C_TEKCHART& rChart, int iRecord, T_ScaledValue& rValue) {
    const std::vector<float>* p = rChart.iSeriesCount() > 0 ? rChart.pGetSeries() : nullptr;
    const C_TEK_DOC* pDoc = rChart.pDoc();
    // The bar is checked against the series as well as the document, since the series may be
    // shorter than the record count.
    if (p && pDoc && rChart.tSpan().fValue > 0 && iRecord >= 0 && iRecord < pDoc->iGetRecordCount() &&
        iRecord < static_cast<int>(p[0].size())) {
        rValue = T_ScaledValue{100, p[0][static_cast<size_t>(iRecord)]};
        return;
    }
    rChart.vClampToRange(rValue);
}

}  // namespace N_Indicators
