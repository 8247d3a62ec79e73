#include "chart/framework/SeriesAverages.h"

#include "chart/framework/TekDoc.h"

#include <algorithm>

namespace {
enum E_Kind { SIMPLE, SMOOTHED, EXPONENTIAL };

// The output cut back to the start; the index to resume at.
int iResume(std::vector<float>& vOut, int iStart) {
    if (iStart < 0) iStart = 0;
    if (static_cast<int>(vOut.size()) > iStart) vOut.resize(static_cast<size_t>(iStart));
    return static_cast<int>(vOut.size());
}

float fRunning(const std::vector<float>& vOut, int i) { return i > 0 ? vOut[static_cast<size_t>(i) - 1] : 0.0f; }

// One step of an average at index i, from the running value m, the new
// value x and the value leaving the window (simple average only). Every
// operation is single precision, as the series' arithmetic is, in the order
// written: the simple average keeps its window's sum in the previous value,
// so a window that has just let large values go carries their rounding
// (the charts draw what this gives, not an exact mean).
float fStep(E_Kind e, int i, int n, float m, float x, float xOld) {
    const float fn = static_cast<float>(n);
    if (i < n) return m + (x - m) / static_cast<float>(i + 1);
    switch (e) {
        case SIMPLE: return (fn * m + x - xOld) / fn;
        case SMOOTHED: return ((fn - 1.0f) * m + x) / fn;
        case EXPONENTIAL: break;
    }
    return ((fn - 1.0f) * m + 2.0f * x) / (fn + 1.0f);
}

// The common loop: fx(i) is the source value at index i.
template <class F>
void vAverage(E_Kind e, std::vector<float>& vOut, int iStart, int iEnd, int n, F fx) {
    const int i0 = iResume(vOut, iStart);
    if (n < 1) {
        // A damaged period (TEK.INI is editable) gives no line rather than
        // reading outside the source or dividing by zero.
        for (int i = i0; i < iEnd; ++i) vOut.push_back(kNoValue);
        return;
    }
    float m = fRunning(vOut, i0);
    for (int i = i0; i < iEnd; ++i) {
        m = fStep(e, i, n, m, fx(i), (e == SIMPLE && i >= n) ? fx(i - n) : 0.0f);
        vOut.push_back(m);
    }
}

void vVector(E_Kind e, std::vector<float>& vOut, const std::vector<float>& v, int iStart, int iEnd, int n) {
    if (v.empty()) return;
    iEnd = std::min(iEnd, static_cast<int>(v.size()));
    vAverage(e, vOut, iStart, iEnd, n, [&](int i) { return v[static_cast<size_t>(i)]; });
}

void vRecords(E_Kind e, std::vector<float>& vOut, const std::vector<T_GRID_REC>& v, int iStart, int iEnd,
              const FO_MA_VALUE& fo, int n) {
    if (v.empty()) return;
    iEnd = std::min(iEnd, static_cast<int>(v.size()));
    vAverage(e, vOut, iStart, iEnd, n, [&](int i) { return fo.fGetValue(v[static_cast<size_t>(i)]); });
}

float fDocValue(const C_TEK_DOC& d, const FO_MA_VALUE& fo, int i) {
    T_GRID_REC r;
    return fo.fGetValue(*d.pGetRecord(&r, i));
}

void vMinMax(const float* p, const float* pEnd, T_ScaledValue& tMin, T_ScaledValue& tMax, bool bSkipZero) {
    for (; p && p < pEnd; ++p) {
        const float v = *p;
        if (v == kNoValue || (bSkipZero && v == 0)) continue;
        if (v < tMin.fValue) tMin.oSetFrom(T_ScaledValue{100, v});
        if (v > tMax.fValue) tMax.oSetFrom(T_ScaledValue{100, v});
    }
}
}  // namespace

void vMinMaxOfSeries(const float* p, const float* pEnd, T_ScaledValue& tMin, T_ScaledValue& tMax) {
    vMinMax(p, pEnd, tMin, tMax, false);
}
void vMinMaxNonZero(const float* p, const float* pEnd, T_ScaledValue& tMin, T_ScaledValue& tMax) {
    vMinMax(p, pEnd, tMin, tMax, true);
}

void vMovingAverage(std::vector<float>& o, const std::vector<float>& v, int s, int e, int n) { vVector(SIMPLE, o, v, s, e, n); }
void vSmoothedAverage(std::vector<float>& o, const std::vector<float>& v, int s, int e, int n) { vVector(SMOOTHED, o, v, s, e, n); }
void vRecomputeMovingAverage(std::vector<float>& o, const std::vector<float>& v, int n) {
    vVector(SIMPLE, o, v, 0, static_cast<int>(v.size()), n);
}
void vRecordMovingAverage(std::vector<float>& o, const std::vector<T_GRID_REC>& v, int s, int e, const FO_MA_VALUE& fo, int n) {
    vRecords(SIMPLE, o, v, s, e, fo, n);
}
void vRecordSmoothedAverage(std::vector<float>& o, const std::vector<T_GRID_REC>& v, int s, int e, const FO_MA_VALUE& fo, int n) {
    vRecords(SMOOTHED, o, v, s, e, fo, n);
}
void vRecordExponentialAverage(std::vector<float>& o, const std::vector<T_GRID_REC>& v, int s, int e, const FO_MA_VALUE& fo, int n) {
    vRecords(EXPONENTIAL, o, v, s, e, fo, n);
}

void vDocMovingAverage(std::vector<float>& o, const C_TEK_DOC& d, int s, int e, const FO_MA_VALUE& fo, int n) {
    vAverage(SIMPLE, o, s, e, n, [&](int i) { return fDocValue(d, fo, i); });
}
void vDocSmoothedAverage(std::vector<float>& o, const C_TEK_DOC& d, int s, int e, const FO_MA_VALUE& fo, int n) {
    vAverage(SMOOTHED, o, s, e, n, [&](int i) { return fDocValue(d, fo, i); });
}

void vDocMovingAverageExRight(std::vector<float>& vOut, C_TEK_DOC& d, int iStart, int iEnd, const FO_MA_VALUE& fo, int n) {
    const int i0 = iResume(vOut, iStart);
    if (n < 1) {
        for (int i = i0; i < iEnd; ++i) vOut.push_back(kNoValue);
        return;
    }
    float m = fRunning(vOut, i0);
    int iEvent = d.iNextEventIndex(i0);
    std::vector<T_GRID_REC> vWork;
    int i = i0;
    while (i < iEnd) {
        const int a = std::max(i - n, 0);
        const int k = i - a;
        vWork.clear();
        if (i != iEvent || !d.bBuildShown(i, a, i, vWork) || static_cast<int>(vWork.size()) < k) {
            if (i == iEvent) iEvent = d.iNextEventIndex(i);
            m = fStep(SIMPLE, i, n, m, fDocValue(d, fo, i), i >= n ? fDocValue(d, fo, i - n) : 0.0f);
            vOut.push_back(m);
            ++i;
            continue;
        }
        // Re-base at the event: the window's bars adjusted to bar i's basis,
        // their mean in single precision as the steps are.
        iEvent = d.iNextEventIndex(i);
        float fSum = 0;
        for (int j = 0; j < k; ++j) fSum += fo.fGetValue(vWork[static_cast<size_t>(j)]);
        m = k > 0 ? fSum / static_cast<float>(k) : 0.0f;
        const int iStop = std::min(i + n, iEnd);
        int j = i;
        for (; j < iStop; ++j) {
            if (j > i && j == iEvent) break;
            const float xOld = j >= n ? fo.fGetValue(vWork[static_cast<size_t>(j - n - a)]) : 0.0f;
            m = fStep(SIMPLE, j, n, m, fDocValue(d, fo, j), xOld);
            vOut.push_back(m);
        }
        i = j;
    }
}

void vDocSmoothedAverageExRight(std::vector<float>& vOut, C_TEK_DOC& d, int iStart, int iEnd, const FO_MA_VALUE& fo, int n) {
    const int i0 = iResume(vOut, iStart);
    if (n < 1) {
        for (int i = i0; i < iEnd; ++i) vOut.push_back(kNoValue);
        return;
    }
    float m = fRunning(vOut, i0);
    int iEvent = d.iNextEventIndex(i0);
    for (int i = i0; i < iEnd; ++i) {
        if (i == iEvent) {
            d.bSetAdjustReference(i);
            T_GRID_REC r{}, tAdj{};
            r.fClose = m;
            if (d.bAdjustRecord(i - 1, r, tAdj)) m = tAdj.fClose;
            iEvent = d.iNextEventIndex(i);
        }
        m = fStep(SMOOTHED, i, n, m, fDocValue(d, fo, i), 0.0f);
        vOut.push_back(m);
    }
}
