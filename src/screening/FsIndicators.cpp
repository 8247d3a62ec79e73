/*
 * Computes indicator lines, one value per bar, over a window of price bars. The C_FS_TekChart
 * constructor checks the window and fills the lines with zeros, vUseAdjustedBars may then switch
 * to adjusted bars, vCompute of a derived class writes the lines, and fValue reads them. That
 * order matters, because switching bars does not recompute a line. The running means, and what is
 * built on them, start afresh at the window's first bar, while the extremes, C_FS_WMS and C_FS_PSY
 * also look at earlier bars of the array. Values a method skips, for instance for an unusable
 * period, stay 0.
 */
#include "screening/FsIndicators.h"

#include <algorithm>
#include <cmath>

namespace {

// Means closer to 0 than this are set to 0 unless the caller asks to keep them.
constexpr float kFsZeroBelow = 0.001f;

float fFsIndHigher(float a, float b) { return a > b ? a : b; }
float fFsIndLower(float a, float b) { return a < b ? a : b; }

} // namespace

float fFSField(const T_FSBar& r, E_FSField e) {
    switch (e) {
    case E_FSField::Close: return r.fClose;
    case E_FSField::Open: return r.fOpen;
    case E_FSField::High: return r.fHigh;
    case E_FSField::Low: return r.fLow;
    case E_FSField::Volume: return r.fVolume;
    }
    return 0.0f;
}

// Mean over the last n bars, updated from the previous mean instead of summed anew. Until n bars
// are there it averages those seen so far. With n = 3 and values 10, 20, 30, 40 the results are
// 10, 15, 20 and then (3 * 20 + 40 - 10) / 3 = 30. pOut must hold iCount values.
void vFSRunningMean(const T_FSBar* pBars, int iCount, E_FSField eField, int n, bool bKeepSmall, float* pOut) {
    if (iCount <= 0) return;
    if (n < 1 || !pBars) {
        // A period below 1 or missing bars give a line of zeros; the two- and four-mean classes
        // meet this case when a parameter is absent.
        std::fill(pOut, pOut + iCount, 0.0f);
        return;
    }
    float fMean = 0.0f;
    for (int t = 0; t < iCount; ++t) {
        float x = fFSField(pBars[t], eField);
        if (t == 0) fMean = x;
        else if (t < n) fMean = (static_cast<float>(t) * fMean + x) / static_cast<float>(t + 1);
        else fMean = (static_cast<float>(n) * fMean + x - fFSField(pBars[t - n], eField)) / static_cast<float>(n);
        // The zeroed mean is also the starting point of the next bar, not just the stored value.
        if (!bKeepSmall && std::fabs(fMean) < kFsZeroBelow) fMean = 0.0f;
        pOut[t] = fMean;
    }
}

C_FS_TekChart::C_FS_TekChart(const T_FSRequirement& rRequirement, const T_FSHistoryContext& rContext)
    : m_rRequirement(rRequirement) {
    // The sum is formed in size_t, so a large start plus count cannot overflow int. A window that
    // does not lie wholly inside the array is not taken over.
    if (rContext.m_pBars && rContext.m_iStart >= 0 && rContext.m_iCount > 0 &&
        static_cast<size_t>(rContext.m_iStart) + static_cast<size_t>(rContext.m_iCount) <= rContext.m_pBars->size()) {
        m_iStart = rContext.m_iStart;
        m_iCount = rContext.m_iCount;
        // Points into the context's vector, which must stay alive and must not reallocate while
        // this object reads bars.
        m_pBars = rContext.m_pBars->data();
    }
    for (auto& a : m_aLine) a.assign(static_cast<size_t>(m_iCount), 0.0f);
}

C_FS_TekChart::~C_FS_TekChart() = default;

void C_FS_TekChart::vUseAdjustedBars(const T_FSHistoryContext& rContext) {
    // The adjusted array has to reach the end of the window, as it is indexed with the same
    // m_iStart; if it is shorter, the original bars stay in use.
    if (m_pBars && rContext.m_aAdjusted.size() >= static_cast<size_t>(m_iStart + m_iCount))
        m_pBars = rContext.m_aAdjusted.data();
}

float C_FS_TekChart::fValue(int iLine, int i) const {
    // Out-of-range requests give 0, which a caller cannot tell from a computed 0.
    if (iLine < 0 || iLine >= FS_INDICATOR_LINES || i < 0 || i >= m_iCount) return 0.0f;
    return m_aLine[iLine][static_cast<size_t>(i)];
}

// A parameter that was not supplied reads as 0, which the methods then treat like a given 0.
int C_FS_TekChart::iParam(int k) const {
    if (k < 0 || k >= 5 || k >= m_rRequirement.iParamCount) return 0;
    return m_rRequirement.aiParam[k];
}

namespace {

// Shared shapes of the one-parameter-per-line classes.
int iFsLinesOf(const T_FSRequirement& r) { return std::clamp(r.iParamCount, 0, FS_INDICATOR_LINES); }

// The largest (bHighest) or smallest value of a field over bar t and the
// n - 1 bars before it that the array holds.
float fFsExtreme(const T_FSBar* pFirst, int t, int n, E_FSField e, bool bHighest) {
    float f = fFSField(pFirst[t], e);
    // Stops at the start of the array: with t = 2 and n = 5 the bars 2, 1 and 0 are compared.
    for (int k = 1; k < n && t - k >= 0; ++k) {
        float x = fFSField(pFirst[t - k], e);
        f = bHighest ? fFsIndHigher(f, x) : fFsIndLower(f, x);
    }
    return f;
}

} // namespace

void C_FS_BASE::vCompute() {
    for (int t = 0; t < m_iCount; ++t) {
        const T_FSBar b = rBar(t);
        // The line order is fixed as close, open, high, low, volume, and readers select by that
        // index.
        m_aLine[0][t] = b.fClose;
        m_aLine[1][t] = b.fOpen;
        m_aLine[2][t] = b.fHigh;
        m_aLine[3][t] = b.fLow;
        m_aLine[4][t] = b.fVolume;
    }
}

namespace {

// Writes one mean line per parameter. pFirst is the window's first bar, so bars before the window
// do not enter the mean.
void vFsMeanLines(const T_FSRequirement& r, const T_FSBar* pFirst, int iCount, E_FSField e, bool bKeepSmall,
                  std::vector<float>* aLines) {
    if (!pFirst) return;
    for (int k = 0; k < iFsLinesOf(r); ++k) vFSRunningMean(pFirst, iCount, e, r.aiParam[k], bKeepSmall, aLines[k].data());
}

// Takes the whole array plus iStart so that the look-back can pass the window's beginning: with
// iStart 50 and n = 20, bar 0 of the window covers array bars 31 to 50.
void vFsExtremeLines(const T_FSRequirement& r, const T_FSBar* pAll, int iStart, int iCount, E_FSField e, bool bHighest,
                     std::vector<float>* aLines) {
    if (!pAll) return;
    for (int k = 0; k < iFsLinesOf(r); ++k) {
        int n = r.aiParam[k];
        if (n < 1) continue;
        for (int t = 0; t < iCount; ++t) aLines[k][t] = fFsExtreme(pAll, iStart + t, n, e, bHighest);
    }
}

} // namespace

// The null test comes before the offset is added, so missing bars arrive as a null pointer that
// vFsMeanLines recognises.
void C_FS_MA::vCompute() { vFsMeanLines(m_rRequirement, m_pBars ? m_pBars + m_iStart : nullptr, m_iCount, E_FSField::Close, false, m_aLine); }
void C_FS_OPEN_MA::vCompute() { vFsMeanLines(m_rRequirement, m_pBars ? m_pBars + m_iStart : nullptr, m_iCount, E_FSField::Open, false, m_aLine); }
void C_FS_HIGH_MA::vCompute() { vFsMeanLines(m_rRequirement, m_pBars ? m_pBars + m_iStart : nullptr, m_iCount, E_FSField::High, false, m_aLine); }
void C_FS_LOW_MA::vCompute() { vFsMeanLines(m_rRequirement, m_pBars ? m_pBars + m_iStart : nullptr, m_iCount, E_FSField::Low, false, m_aLine); }
// Volume is the one field whose small means are kept instead of being set to 0.
void C_FS_MV::vCompute() { vFsMeanLines(m_rRequirement, m_pBars ? m_pBars + m_iStart : nullptr, m_iCount, E_FSField::Volume, true, m_aLine); }

// The classes from here to C_FS_LC_HIGH_L differ only in the field searched and in whether the
// highest (true) or lowest (false) value is kept.
void C_FS_LC_H::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::High, true, m_aLine); }
void C_FS_LC_L::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Low, false, m_aLine); }
void C_FS_LC_M::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Volume, true, m_aLine); }
void C_FS_LC_N::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Volume, false, m_aLine); }
void C_FS_LC_OPEN_H::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Open, true, m_aLine); }
void C_FS_LC_CLOSE_H::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Close, true, m_aLine); }
void C_FS_LC_LOW_H::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Low, true, m_aLine); }
void C_FS_LC_OPEN_L::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Open, false, m_aLine); }
void C_FS_LC_CLOSE_L::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::Close, false, m_aLine); }
void C_FS_LC_HIGH_L::vCompute() { vFsExtremeLines(m_rRequirement, m_pBars, m_iStart, m_iCount, E_FSField::High, false, m_aLine); }

// Places the close within the range of the last n bars, measured down from the top: 0 at the
// highest high, 100 at the lowest low. High 110, low 90 and close 95 give 75.
void C_FS_WMS::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 1) continue;
        for (int t = 0; t < m_iCount; ++t) {
            float fHigh = fFsExtreme(m_pBars, m_iStart + t, n, E_FSField::High, true);
            float fLow = fFsExtreme(m_pBars, m_iStart + t, n, E_FSField::Low, false);
            float fRange = fHigh - fLow;
            // A range of 0 would divide by zero, so such a bar keeps its 0.
            if (fRange != 0.0f) m_aLine[k][t] = (fHigh - rBar(t).fClose) * 100.0f / fRange;
        }
    }
}

namespace {

// Distance of the close from the mean in percent: 105 against 100 gives 5. A mean of 0, which
// vFSRunningMean also produces for tiny values, gives 0.
float fFsBias(float fClose, float fMean) { return fMean == 0.0f ? 0.0f : (fClose - fMean) * 100.0f / fMean; }

} // namespace

void C_FS_BIAS::vCompute() {
    if (!m_pBars) return;
    // One buffer serves the lines in turn, since vFSRunningMean overwrites it completely.
    std::vector<float> aMean(static_cast<size_t>(m_iCount));
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 1) continue;
        vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, n, false, aMean.data());
        for (int t = 0; t < m_iCount; ++t) m_aLine[k][t] = fFsBias(rBar(t).fClose, aMean[t]);
    }
}

// Difference between a close and the one n bars earlier. Where there is no earlier bar in the
// window, or its close is 0, the value is 100, not 0: with n = 2, closes 10, 11, 13 give 100, 100,
// 3.
void C_FS_MTM::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 0) continue;
        for (int t = 0; t < m_iCount; ++t) {
            float fBefore = t >= n ? rBar(t - n).fClose : 0.0f;
            m_aLine[k][t] = t < n || fBefore == 0.0f ? 100.0f : rBar(t).fClose - fBefore;
        }
    }
}

void C_FS_OSC::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 0 || n >= m_iCount) continue;
        // The comparison bar lies n + 1 back, so the first n + 1 bars stay 0. With n = 1, closes
        // 10, 11, 12 give 120 at the third bar.
        for (int t = n + 1; t < m_iCount; ++t) {
            float fBefore = rBar(t - n - 1).fClose;
            if (fBefore != 0.0f) m_aLine[k][t] = 100.0f * rBar(t).fClose / fBefore;
        }
    }
}

// A bar whose close is 0 gives 0.
void C_FS_TAPI::vCompute() {
    for (int t = 0; t < m_iCount; ++t) {
        const T_FSBar b = rBar(t);
        if (b.fClose != 0.0f) m_aLine[0][t] = b.fVolume / b.fClose;
    }
}

// First mean minus second. An absent second parameter makes its mean 0, and the line is then the
// first mean alone.
void C_FS_TWO_MAV::vCompute() {
    if (!m_pBars || m_iCount <= 0) return;
    std::vector<float> a1(static_cast<size_t>(m_iCount)), a2(static_cast<size_t>(m_iCount));
    vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, iParam(0), false, a1.data());
    vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, iParam(1), false, a2.data());
    for (int t = 0; t < m_iCount; ++t) m_aLine[0][t] = a1[t] - a2[t];
}

// Difference of two percentage distances from the mean. A mean of 0 counts as distance 0 through
// fFsBias.
void C_FS_TWO_BIAS::vCompute() {
    if (!m_pBars || m_iCount <= 0) return;
    std::vector<float> a1(static_cast<size_t>(m_iCount)), a2(static_cast<size_t>(m_iCount));
    vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, iParam(0), false, a1.data());
    vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, iParam(1), false, a2.data());
    for (int t = 0; t < m_iCount; ++t) {
        float fClose = rBar(t).fClose;
        m_aLine[0][t] = fFsBias(fClose, a1[t]) - fFsBias(fClose, a2[t]);
    }
}

void C_FS_FOUR_MAV::vCompute() {
    if (!m_pBars || m_iCount <= 0) return;
    std::vector<float> aSum(static_cast<size_t>(m_iCount), 0.0f), a(static_cast<size_t>(m_iCount));
    for (int k = 0; k < 4; ++k) {
        vFSRunningMean(m_pBars + m_iStart, m_iCount, E_FSField::Close, iParam(k), false, a.data());
        for (int t = 0; t < m_iCount; ++t) aSum[t] += a[t];
    }
    // The divisor is four whatever the parameters hold, so an absent period contributes zeros to
    // the average.
    for (int t = 0; t < m_iCount; ++t) m_aLine[0][t] = aSum[t] * 0.25f;
}

// Share of bars in the span that closed above the bar before, in percent: 9 rises in 12 bars give
// 75.
void C_FS_PSY::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 1) continue;
        for (int t = 0; t < m_iCount; ++t) {
            int b = m_iStart + t;
            // Early in the window the span is the number of window bars so far, so the percentage
            // is not taken of n bars too soon.
            int iSpan = t >= n ? n : t + 1;
            int iUp = 0;
            // Bars b, b-1, ... over the span; a bar without one before it is left out.
            for (int m = b; m > b - iSpan && m >= 1; --m)
                if (m_pBars[m].fClose > m_pBars[m - 1].fClose) ++iUp;
            m_aLine[k][t] = static_cast<float>(iUp) * 100.0f / static_cast<float>(iSpan);
        }
    }
}

void C_FS_VR::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 1) continue;
        for (int t = 0; t < m_iCount; ++t) {
            float fUp = 0, fDown = 0, fEven = 0;
            // Needs a previous bar in the window, so s stops at 1, and bar 0 has no volumes and
            // gives 0.
            for (int s = t, iTaken = 0; s >= 1 && iTaken < n; --s, ++iTaken) {
                float c = rBar(s).fClose, cp = rBar(s - 1).fClose, v = rBar(s).fVolume;
                if (c > cp) fUp += v;
                else if (c < cp) fDown += v;
                else fEven += v;
            }
            // Volume of unchanged closes goes half to each side: up 300, down 100, unchanged 200
            // give (300 + 100) / (100 + 100) * 100 = 200.
            float e = fEven * 0.5f;
            // With nothing on the lower side there is no ratio to form, and the upper volume times
            // 100 is given undivided.
            m_aLine[k][t] = fDown + e == 0.0f ? (fUp + e) * 100.0f : (fUp + e) / (fDown + e) * 100.0f;
        }
    }
}

void C_FS_OBV::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int a = m_rRequirement.aiParam[k];
        if (a < 1 || m_iCount <= 0) continue;
        // The signed volume sum and its smoothed line both start at 0 at the window's first bar,
        // so the values depend on where the window begins.
        float fSum = 0.0f, fLine = 0.0f;
        m_aLine[k][0] = 0.0f;
        for (int t = 1; t < m_iCount; ++t) {
            float c = rBar(t).fClose, cp = rBar(t - 1).fClose;
            if (c > cp) fSum += rBar(t).fVolume;
            else if (c < cp) fSum -= rBar(t).fVolume;
            // The old line weighs a - 1 and the new sum 1. With a = 2 and a sum staying at 100 the
            // line goes 50, 75; with a = 1 it equals the sum.
            fLine = (fLine * static_cast<float>(a - 1) + fSum) / static_cast<float>(a);
            m_aLine[k][t] = fLine;
        }
    }
}

void C_FS_RSI::vCompute() {
    if (!m_pBars) return;
    for (int k = 0; k < iFsLinesOf(m_rRequirement); ++k) {
        int n = m_rRequirement.aiParam[k];
        if (n < 1 || m_iCount <= 0) continue;
        // The starting values of 50 have no effect on the results: at t = 1 the weight w is 1 and
        // multiplies them by 0.
        float fUp = 50.0f, fDown = 50.0f;
        m_aLine[k][0] = 0.0f;
        for (int t = 1; t < m_iCount; ++t) {
            float d = rBar(t).fClose - rBar(t - 1).fClose;
            // w is t up to bar n and then n, so the average grows in before it smooths. With n =
            // 3, closes 10, 12, 11 give averages 2 and 0, then 1 and 0.5, and so 100 and about
            // 66.7.
            float w = static_cast<float>(t + 1 <= n ? t : n);
            fUp = (fUp * (w - 1.0f) + fFsIndHigher(d, 0.0f)) / w;
            fDown = (fDown * (w - 1.0f) + fFsIndHigher(-d, 0.0f)) / w;
            // Without a rise or fall so far the value is the middle, 50.
            m_aLine[k][t] = fUp + fDown == 0.0f ? 50.0f : fUp * 100.0f / (fUp + fDown);
        }
    }
}

namespace {

// The raw stochastic value of the g bars ending at array index b.
float fFsRsv(const T_FSBar* pAll, int b, int g) {
    // The starting bounds lie far outside real prices, so the first bar replaces them.
    float fHigh = -1e36f, fLow = 1e36f;
    for (int k = 0; k < g && b - k >= 0; ++k) {
        fHigh = fFsIndHigher(fHigh, pAll[b - k].fHigh);
        fLow = fFsIndLower(fLow, pAll[b - k].fLow);
    }
    // High 120, low 100 and close 115 give 75. A flat range gives 100 here, whereas C_FS_WMS
    // leaves 0.
    return fHigh > fLow ? (pAll[b].fClose - fLow) * 100.0f / (fHigh - fLow) : 100.0f;
}

// KDJ (J = 3D - 2K) when bDFirst, KDJ2 (J = 3K - 2D) otherwise.
void vFsKdj(const T_FSRequirement& r, const T_FSBar* pAll, int iStart, int iCount, bool bDFirst,
            std::vector<float>* aLines) {
    int n = r.aiParam[0], a = r.aiParam[1], c = r.aiParam[2];
    if (!pAll || n < 2 || a < 1 || c < 1) return;
    float fK = 50.0f, fD = 50.0f;
    for (int t = 0; t < iCount; ++t) {
        // Until n bars are in the window the three lines show 50, and fK and fD are not advanced.
        if (t < n - 1) {
            aLines[0][t] = aLines[1][t] = aLines[2][t] = 50.0f;
            continue;
        }
        float fRsv = fFsRsv(pAll, iStart + t, n);
        fK = static_cast<float>(a - 1) * fK / static_cast<float>(a) + fRsv / static_cast<float>(a);
        // The second average uses the fK just updated, so the order of the two lines counts. With
        // a = c = 3, both at 50 and a raw value of 80, fK becomes 60 and fD 53.33; the third line
        // is then 40 with bDFirst and 73.33 without.
        fD = static_cast<float>(c - 1) * fD / static_cast<float>(c) + fK / static_cast<float>(c);
        aLines[0][t] = fK;
        aLines[1][t] = fD;
        aLines[2][t] = bDFirst ? 3.0f * fD - 2.0f * fK : 3.0f * fK - 2.0f * fD;
    }
}

} // namespace

void C_FS_KD::vCompute() {
    int n = iParam(0), a = iParam(1), c = iParam(2);
    if (!m_pBars || n < 2 || a < 1 || c < 1) return;
    float fK = 50.0f, fD = 50.0f, fRsv = 50.0f;
    for (int t = 0; t < m_iCount; ++t) {
        // Unlike vFsKdj, smoothing starts at bar 1 with a shorter span: two bars at t = 1 and 2,
        // then t bars until n are there. With n = 9, t = 5 looks at 5 bars. Bar 0 alone keeps the
        // starting 50s.
        int g = t >= n - 1 ? n : std::max(2, t);
        if (t >= g - 1) {
            fRsv = fFsRsv(m_pBars, m_iStart + t, g);
            fK = static_cast<float>(a - 1) * fK / static_cast<float>(a) + fRsv / static_cast<float>(a);
            fD = static_cast<float>(c - 1) * fD / static_cast<float>(c) + fK / static_cast<float>(c);
        }
        m_aLine[0][t] = fK;
        m_aLine[1][t] = fD;
        // The third line is the raw value itself, not a combination of the other two.
        m_aLine[2][t] = fRsv;
    }
}

void C_FS_KDJ::vCompute() { vFsKdj(m_rRequirement, m_pBars, m_iStart, m_iCount, true, m_aLine); }
void C_FS_KDJ2::vCompute() { vFsKdj(m_rRequirement, m_pBars, m_iStart, m_iCount, false, m_aLine); }

void C_FS_MACD::vCompute() {
    int p1 = iParam(0), p2 = iParam(1), p3 = iParam(2);
    if (!m_pBars || m_iCount <= 0 || p1 < 1 || p2 < 1 || p3 < 0) return;
    auto fDemand = [this](int t) {
        const T_FSBar b = rBar(t);
        // The close counts twice: close 11, high 12 and low 8 give 10.5.
        return (2.0f * b.fClose + b.fHigh + b.fLow) * 0.25f;
    };
    auto fStep = [](float e, float dp, int t, int p) {
        // For the first p bars this is a plain mean of the values so far; after that the new value
        // has the weight 2 / (p + 1), which is 2 / 13 for p = 12.
        if (t < p) return (dp + static_cast<float>(t) * e) / static_cast<float>(t + 1);
        const float fP = static_cast<float>(p);
        return e * (fP - 1.0f) / (fP + 1.0f) + dp * 2.0f / (fP + 1.0f);
    };
    float e1 = fDemand(0), e2 = e1, s = 0.0f;
    for (int t = 0; t < m_iCount; ++t) {
        float dp = fDemand(t);
        e1 = fStep(e1, dp, t, p1);
        e2 = fStep(e2, dp, t, p2);
        float fDiff = (e1 - e2) * 100.0f;
        // This average has no such run-in and climbs from 0: with p3 = 9 the weight is 0.2, so a
        // first difference of 50 moves s to 10.
        s = s + (fDiff - s) * 2.0f / (static_cast<float>(p3) + 1.0f);
        m_aLine[0][t] = fDiff;
        m_aLine[1][t] = s;
    }
}

// ADXR before n bars repeats its value at the first bar, 0.
void C_FS_DMI::vCompute() {
    int n = iParam(0);
    if (!m_pBars || n < 1 || m_iCount <= 0) return;
    float fTr = 0, fPlus = 0, fMinus = 0, fAdx = 0, fAdxr = 0;
    for (int t = 0; t < m_iCount; ++t) {
        // The weight counts bar 0 too, which adds zeros because it has no previous bar; at t = 1
        // with n of at least 2 the new values are therefore halved.
        float w = static_cast<float>(std::min(t + 1, n));
        float fDiPlus = 0, fDiMinus = 0, fDx = 0;
        if (t >= 1) {
            const T_FSBar b = rBar(t), p = rBar(t - 1);
            // The range includes the gap from the previous close, taking the largest of the three
            // distances.
            float tr = fFsIndHigher(fFsIndHigher(std::fabs(b.fHigh - p.fClose), std::fabs(b.fLow - p.fClose)),
                                    std::fabs(b.fHigh - b.fLow));
            float dmPlus = 0, dmMinus = 0;
            // At most one direction is credited per bar. Highs and lows both up give plus, both
            // down minus. A bar spanning the previous one gives the larger side, a tie going to
            // minus: from 100/90 to 103/88, plus gets 3. A bar inside the previous one gives
            // neither.
            if (b.fHigh > p.fHigh && b.fLow > p.fLow) {
                dmPlus = b.fHigh - p.fHigh;
            } else if (p.fHigh > b.fHigh && p.fLow > b.fLow) {
                dmMinus = p.fLow - b.fLow;
            } else if (b.fHigh >= p.fHigh && p.fLow >= b.fLow) {
                float up = b.fHigh - p.fHigh, down = p.fLow - b.fLow;
                if (up > down) dmPlus = up;
                else dmMinus = down;
            }
            fTr = (w - 1.0f) / w * fTr + tr / w;
            fPlus = (fPlus * (w - 1.0f) + dmPlus) / w;
            fMinus = (fMinus * (w - 1.0f) + dmMinus) / w;
        }
        if (fTr != 0.0f) {
            fDiPlus = fPlus * 100.0f / fTr;
            fDiMinus = fMinus * 100.0f / fTr;
        }
        if (fDiPlus + fDiMinus != 0.0f) fDx = std::fabs(fDiPlus - fDiMinus) * 100.0f / (fDiPlus + fDiMinus);
        fAdx = t == 0 ? fDx : ((w - 1.0f) * fAdx + fDx) / w;
        m_aLine[0][t] = fDiPlus;
        m_aLine[1][t] = fDiMinus;
        m_aLine[2][t] = fAdx;
        // Averages today's value with the one stored n bars ago, so the third line must be filled
        // in bar order before it is read here.
        if (t >= n) fAdxr = (m_aLine[2][t - n] + fAdx) * 0.5f;
        m_aLine[3][t] = fAdxr;
    }
}

void C_FS_SAR::vCompute() {
    int n = iParam(0);
    if (!m_pBars || n < 2 || m_iCount <= 0) return;
    // These parameters are in hundredths: 2 stands for 0.02.
    const float fStart = static_cast<float>(iParam(1)) / 100.0f, fStep = static_cast<float>(iParam(2)) / 100.0f,
                fMax = static_cast<float>(iParam(3)) / 100.0f;
    // The run starts in the falling state with the stop at the first high. Bar 0 itself is not
    // written and stays 0 on both lines.
    float fSar = rBar(0).fHigh, fAf = fStart;
    bool bUp = false;
    for (int t = 1; t < m_iCount; ++t) {
        const T_FSBar b = rBar(t), p = rBar(t - 1);
        float fHH = b.fHigh, fLL = b.fLow;
        // Collects the extremes a reversal will jump to, over bar t and up to n - 1 before it.
        // From t = 2 on bar 0 is left out; with n = 4, t = 6 covers bars 3 to 6.
        int iFirst = t == 1 ? 0 : std::max(1, t - n + 1);
        for (int s = iFirst; s < t; ++s) {
            fHH = fFsIndHigher(fHH, rBar(s).fHigh);
            fLL = fFsIndLower(fLL, rBar(s).fLow);
        }
        // The factor grows when the bar goes beyond the previous one in the direction of the
        // trend, up to fMax.
        if (bUp ? b.fHigh > p.fHigh : b.fLow < p.fLow) fAf = fFsIndLower(fAf + fStep, fMax);
        bool bWasUp = bUp;
        if (bUp) {
            // Moves towards the previous bar's high: from 100 with factor 0.02 and a high of 110
            // to 100.2.
            fSar = fSar + fAf * (p.fHigh - fSar);
            // Once the stop lies above the lower of the last two lows the trend turns, and the
            // stop restarts at the highest high collected above. The falling branch mirrors this.
            if (fSar > fFsIndLower(p.fLow, b.fLow)) {
                bUp = false;
                fSar = fHH;
            }
        } else {
            fSar = fSar + fAf * (p.fLow - fSar);
            if (fFsIndHigher(p.fHigh, b.fHigh) > fSar) {
                bUp = true;
                fSar = fLL;
            }
        }
        // Done after the step above, so a reversal discards a factor raised on the same bar.
        if (bUp != bWasUp) fAf = fStart;
        // The lines show the state as well as the stop: the first is set while rising, the second
        // while falling, and the other is 0.
        m_aLine[0][t] = bUp ? fSar : 0.0f;
        m_aLine[1][t] = bUp ? 0.0f : fSar;
    }
}
