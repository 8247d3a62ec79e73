/*
 * Computes four ratio indicators that set the upward movement of a window of bars against its
 * downward movement. The shared base keeps one series per parameter line and fills it bar by bar
 * through the virtual fValueAt, which each chart supplies with its own formula. The parameter
 * object picks default periods by the chart's label, so label and chart name belong together.
 * vCompute has to run before rSeries returns any values.
 */
#include "chart/indicators/RatioCharts.h"

#include "chart/framework/TekDoc.h"

#include <algorithm>

// The labels compared here carry the leading space that the C_ABCVR constructor puts before the
// chart name; without it the first two lines would fall through to the table.
int C_ABCVR_ARGS::iDefaultPeriod(int n) {
    if (n == 0 || n == 1) {
        if (m_sLabel == " AR") return n == 0 ? 26 : 12;
        if (m_sLabel == " BR" || m_sLabel == " CR") return n == 0 ? 12 : 26;
    }
    static const int kPeriods[5] = {10, 30, 72, 144, 288};
    // Adding 5 before the second remainder keeps a negative n inside the table: n = -1 gives index
    // 4, hence 288.
    return kPeriods[((n % 5) + 5) % 5];
}

C_ABCVR::C_ABCVR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName)
    : C_TEKCHART(pDoc, rSection, new C_ABCVR_ARGS((" " + std::string(pszName)).c_str()), pszName,
                 (" " + std::string(pszName)).c_str()) {
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_ABCVR::~C_ABCVR() = default;

bool C_ABCVR::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }

// Values before iFirst are kept and the rest is appended. With 60 values and iFirst 50 the run
// restarts at bar 50; with 40 values it continues at 40, leaving no gap. After a period change the
// start must be 0, or old values stay.
void C_ABCVR::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& v = m_pDoc->rIndicatorRecords();
    const int N = static_cast<int>(v.size());
    const size_t a = static_cast<size_t>(std::max(iFirst, 0));
    for (int j = 0; j < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++j) {
        const int n = m_pArgs->iGetPeriod(j);
        std::vector<float>& s = m_pSeries[j];
        if (s.size() > a) s.resize(a);
        s.reserve(static_cast<size_t>(N));
        for (int f = static_cast<int>(s.size()); f < N; ++f) s.push_back(fValueAt(v, f, n));
    }
}

namespace {
// The window's bars f, f - 1, ... (n of them), stopping before bar 0.
template <class F>
void vEachWindowBar(int f, int n, F fn) {
    // For f = 2 and n = 5 this visits bars 2 and 1 only, so fn may read k - 1 freely.
    for (int k = f; k > f - n && k >= 1; --k) fn(k);
}
}  // namespace

C_VR::C_VR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_ABCVR(pDoc, rSection, "VR") {
    m_iChartId = 10;
    m_iVolumeField = pDoc && pDoc->m_tFlags.bSecondVolume ? 5 : 4;
}

float C_VR::fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) {
    float fUp = 0, fDown = 0, fFlat = 0;
    vEachWindowBar(f, n, [&](int k) {
        const float c = v[static_cast<size_t>(k)].fClose, p = v[static_cast<size_t>(k) - 1].fClose;
        const float V = v[static_cast<size_t>(k)].fField(m_iVolumeField);
        if (c > p) fUp += V;
        else if (c < p) fDown += V;
        else fFlat += V;
    });
    // Up 300, down 100 and flat 200 give (100 + 300) * 100 / (100 + 100) = 200.
    fFlat *= 0.5f;
    if (fFlat + fDown == 0) return 0;
    return (fFlat + fUp) * 100 / (fFlat + fDown);
}

C_AR::C_AR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_ABCVR(pDoc, rSection, "AR") { m_iChartId = 11; }

float C_AR::fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) {
    float s = 0, t = 0;
    vEachWindowBar(f, n, [&](int k) {
        const T_GRID_REC& r = v[static_cast<size_t>(k)];
        s += r.fHigh - r.fOpen;
        t += r.fOpen - r.fLow;
    });
    // A plain ratio, not a percentage as in VR. Bar 0 has an empty window and yields 0.
    return t != 0 ? s / t : 0;
}

C_BR::C_BR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_ABCVR(pDoc, rSection, "BR") { m_iChartId = 12; }

float C_BR::fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) {
    // Bar 0 has no previous close, so it gets the neutral ratio 1.
    if (f == 0) return 1;
    float s = 0, t = 0;
    vEachWindowBar(f, n, [&](int k) {
        const T_GRID_REC& r = v[static_cast<size_t>(k)];
        const float P = v[static_cast<size_t>(k) - 1].fClose;
        s += r.fHigh - P;
        t += P - r.fLow;
    });
    return t != 0 ? s / t : 0;
}

C_CR::C_CR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_ABCVR(pDoc, rSection, "CR") { m_iChartId = 13; }

float C_CR::fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) {
    if (f == 0) return 1;
    float s = 0, t = 0;
    vEachWindowBar(f, n, [&](int k) {
        const T_GRID_REC& r = v[static_cast<size_t>(k)];
        const T_GRID_REC& q = v[static_cast<size_t>(k) - 1];
        // The previous bar's close counts double: high 12, low 8 and close 11 give 10.5.
        const float P = (q.fHigh + q.fLow + 2 * q.fClose) * 0.25f;
        s += r.fHigh - P;
        t += P - r.fLow;
    });
    return t != 0 ? s / t : 0;
}
