/*
 * Computes three oscillators into float series that run parallel to the document's bars. Each
 * constructor allocates the series, after loading the parameters where the chart has any, and
 * vCompute fills them. A recompute cuts a series back to iFirst and appends from its new end, so
 * earlier bars keep their values and a series that was shorter is filled without a gap. BIAS also
 * keeps its moving averages as series, which its range and drawing code must leave out.
 */
#include "chart/indicators/TapiPsyBiasCharts.h"

#include "chart/framework/ScaledValue.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <cmath>

C_TAPI::C_TAPI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART(pDoc, rSection, nullptr, "TAPI") {
    m_iChartId = 7;
    m_iVolumeField = pDoc && pDoc->m_tFlags.bSecondVolume ? 5 : 4;
    m_vsLabels.push_back("TAPI");
    vSetSeries(pNewSeriesArray(1), 1);
}

C_TAPI::~C_TAPI() {
    if (m_pSeries) m_pSeries[0].clear();
}

bool C_TAPI::bOpenSetup(const T_Rect&) { return false; }

void C_TAPI::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    std::vector<float>& v = m_pSeries[0];
    if (v.size() > static_cast<size_t>(std::max(iFirst, 0))) v.resize(static_cast<size_t>(std::max(iFirst, 0)));
    const std::vector<T_GRID_REC>& vClose = m_pDoc->rIndicatorRecords();
    // The volume comes from the document's record and the close from the indicator records, so the
    // loop stops at the shorter of the two.
    const size_t N = std::min(vClose.size(), static_cast<size_t>(m_pDoc->iGetRecordCount()));
    v.reserve(N);
    T_GRID_REC r;
    for (size_t c = v.size(); c < N; ++c) {
        m_pDoc->pGetRecord(&r, static_cast<int>(c));
        const float f = r.fField(m_iVolumeField) / vClose[c].fClose;
        // The finite test also catches 0 / 0, which is NaN rather than infinite.
        v.push_back(std::isfinite(f) ? f : kNoValue);
    }
}

int C_PSY::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {6, 13, 26, 72, 144};
    return kPeriods[((n % 5) + 5) % 5];
}

C_PSY::C_PSY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, "PSY", " PSY") {
    m_iChartId = 8;
    m_dwFlags |= TEK_REFERENCE_LINES;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_PSY::~C_PSY() = default;

bool C_PSY::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }

void C_PSY::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& v = m_pDoc->m_vRecords;
    const int N = static_cast<int>(v.size());
    // Counts the bars among the n ending at b that closed above the bar before; an equal close
    // does not count. Bar 0 has no predecessor, so k stops at 1.
    auto up = [&](int b, int n) {
        int u = 0;
        for (int k = b; k > b - n && k >= 1; --k) u += v[static_cast<size_t>(k)].fClose > v[static_cast<size_t>(k) - 1].fClose;
        return u;
    };
    for (int j = 0; j < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++j) {
        const int o = m_pArgs->iGetPeriod(j);
        std::vector<float>& s = m_pSeries[j];
        if (s.size() > static_cast<size_t>(std::max(iFirst, 0))) s.resize(static_cast<size_t>(std::max(iFirst, 0)));
        s.reserve(static_cast<size_t>(N));
        // Until o bars precede b, the share is taken over the b + 1 bars there are: closes 10, 11,
        // 12 at period 6 give bar 2 the value 2 * 100 / 3 = 66.67.
        for (int b = static_cast<int>(s.size()); b < N; ++b) {
            // A period below 1 has no line: the bar keeps the no-value marker.
            if (o < 1) s.push_back(kNoValue);
            else if (b >= o) s.push_back(static_cast<float>(up(b, o) * 100.0 / o));
            else s.push_back(static_cast<float>(up(b, b + 1) * 100.0 / (b + 1)));
        }
    }
}

C_BIAS::C_BIAS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_AVGLINE_ARGS(2, " BIAS", 0), "BIAS", " BIAS") {
    m_iChartId = 9;
    m_dwFlags |= TEK_REFERENCE_LINES;
    bLoadArgs();
    const int n = 2 * m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_BIAS::~C_BIAS() = default;

// Half the series count bounds the result, so that index L + j stays inside the array even when
// the parameters now name more lines than were allocated.
int C_BIAS::iLines() const { return std::min(m_pArgs->iGetLineCount(), m_iSeriesCount / 2); }

bool C_BIAS::bFuturesSteps() const {
    if (!m_pDoc) return false;
    const C_Commodity& c = m_pDoc->m_oCommodity;
    const std::string s = c.sGetCode();
    return (c.bIsTfeFutures() && s.size() == 4 && s[0] == '7') || c.bIsFutureMonthCode();
}

void C_BIAS::vAddGridSteps(int n, T_ScaledValue& rValue) {
    if (!bFuturesSteps()) {
        C_TEKCHART::vAddGridSteps(n, rValue);
        return;
    }
    // A zero step would otherwise fall into the negative branch below and move the value by -0.5.
    if (m_tFineStep.fValue == 0) return;
    const double dStep = static_cast<double>(m_tFineStep.oNormalized().fValue) * 100 / m_tFineStep.oNormalized().iScale;
    // The sign of n alone matters, and 0 counts as negative. With a step of 20, n = 3 gives 2 +
    // 0.5 = 2.5 and n = -3 gives -2.5.
    double d = n > 0 ? dStep * 0.1 : dStep * -0.1;
    d = d > 0 ? d + 0.5 : d - 0.5;
    rValue.vScaledAdd(vToScaledValue(static_cast<float>(d), rValue.iScale));
    vClampToRange(rValue);
}

void C_BIAS::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    // The averages lie at price level; taken into the range, they would flatten the percentages.
    vWidenRange(iLines());
}

bool C_BIAS::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }

void C_BIAS::vDrawLines() {
    for (int i = iLines() - 1; i >= 0; --i) vDrawOneLine(i);
}

void C_BIAS::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int L = iLines();
    const std::vector<T_GRID_REC>& v = m_pDoc->m_vRecords;
    const size_t N = v.size();
    const size_t a = static_cast<size_t>(std::max(iFirst, 0));
    const FO_COHLV foClose(0);
    constexpr float kZero = 1.1920928955078125e-7f;  // 2^-23
    for (int j = L - 1; j >= 0; --j) {
        std::vector<float>& M = m_pSeries[L + j];
        // The average must be filled before its BIAS line, which reads M bar by bar and stops
        // where M ends.
        vDocMovingAverage(M, *m_pDoc, iFirst, static_cast<int>(N), foClose, m_pArgs->iGetPeriod(j));
        std::vector<float>& s = m_pSeries[j];
        if (s.size() > a) s.resize(a);
        for (size_t i = s.size(); i < N && i < M.size(); ++i) {
            const float m = M[i];
            // The marker is passed on before any arithmetic, and an average within kZero of 0
            // yields 0 instead of a huge quotient. Otherwise a close of 105 over an average of 100
            // gives 5.
            if (m == kNoValue) s.push_back(kNoValue);
            else if (m >= -kZero && m <= kZero) s.push_back(0);
            else s.push_back(v[i].fClose * 100 / m - 100);
        }
    }
}
