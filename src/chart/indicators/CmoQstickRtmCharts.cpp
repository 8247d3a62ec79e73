#include "chart/indicators/CmoQstickRtmCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCmoPeriods[5] = {12, 26, 38, 50, 65};
constexpr int kQstickPeriods[5] = {4, 14, 24, 34, 44};
constexpr int kRtmPeriods[5] = {65, 180, 300, 300, 300};

// Close less open of a record.
class FO_CO : public FO_MA_VALUE {
public:
    float fGetValue(const T_GRID_REC& r) const override { return r.fClose - r.fOpen; }
};

void vCutBack(std::vector<float>& v, int iFirst) {
    const size_t a = static_cast<size_t>(std::max(iFirst, 0));
    if (v.size() > a) v.resize(a);
}

}  // namespace

C_LINE_OSCILLATOR::C_ARGS::C_ARGS(const int (&a)[5], const char* pszRowName)
    : C_AVGLINE_ARGS(3, "", 0), m_aiPeriods{a[0], a[1], a[2], a[3], a[4]}, m_pszRowName(pszRowName) {
    vSetDefaults();
}

int C_LINE_OSCILLATOR::C_ARGS::iDefaultPeriod(int n) { return m_aiPeriods[((n % 5) + 5) % 5]; }

void C_LINE_OSCILLATOR::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow < 0 || iRow >= iGetLineCount()) throw EXP_CHART_ARGS{};
    std::snprintf(psz, uSize, "%4d %s", iGetPeriod(iRow), m_pszRowName);
}

C_LINE_OSCILLATOR::C_LINE_OSCILLATOR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs,
                                     const char* pszName, int iChartId, const char* pszCaption, int iMaxLines,
                                     bool bScaleRow)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName), m_iMaxLines(iMaxLines), m_bScaleRow(bScaleRow) {
    m_iChartId = iChartId;
    bLoadArgs();
    const int n = m_pArgs->iGetRowCount();
    vSetSeries(pNewSeriesArray(n), n);
    for (int i = 0; i < m_pArgs->iGetLineCount(); ++i) {
        char sz[32];
        std::snprintf(sz, sizeof sz, pszCaption, m_pArgs->iGetPeriod(i));
        m_vsLabels.push_back(sz);
    }
}

C_LINE_OSCILLATOR::~C_LINE_OSCILLATOR() = default;

int C_LINE_OSCILLATOR::iLines() const {
    if (m_pArgs->iGetLineCount() < m_iSeriesCount) throw EXP_CHART_ARGS{};
    return m_iSeriesCount;
}

bool C_LINE_OSCILLATOR::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, m_iMaxLines, 1, true); }

void C_LINE_OSCILLATOR::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    C_TEKCHART::vDrawCaptions(iRecord, iMode, iWidth);
    if (!m_bScaleRow || !bIsBarDrawable(iRecord - m_iViewFirst)) return;
    int iRows = static_cast<int>(m_vsLabels.size());
    if (iRows == 0) iRows = m_pArgs->iGetRowCount();
    const int iRow = iRows * (m_iCharHeight + m_iCharHeight / 8);
    vChartText(std::max(0, iWidth + 1 - 5 * m_iCharWidth), iRow, "100:1", 15, m_iCharHeight);
}

C_CMO::C_CMO(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_LINE_OSCILLATOR(pDoc, rSection, new C_ARGS(kCmoPeriods, "CMO"), "CMO", 72, "%d CMO ", 5, true) {}

void C_CMO::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(m_pDoc->iGetRecordCount(), static_cast<int>(R.size()));
    auto ch = [&](int i) { return i <= 0 ? 0.0f : R[static_cast<size_t>(i)].fClose - R[static_cast<size_t>(i) - 1].fClose; };
    for (int k = 0, L = iLines(); k < L; ++k) {
        std::vector<float>& s = m_pSeries[k];
        vCutBack(s, iFirst);
        const int a = static_cast<int>(s.size());
        const int n = m_pArgs->iGetPeriod(k);
        float fRise = 0, fFall = 0;
        auto in = [&](float c) {
            if (c > 0) fRise += c;
            else fFall -= c;
        };
        for (int i = std::max(a - std::max(n, 0), 0); i < a; ++i) in(ch(i));
        for (int j = a; j < N; ++j) {
            in(ch(j));
            if (n >= 0 && j - n > 0) {
                const float c = ch(j - n);
                if (c > 0) fRise -= c;
                else fFall += c;
            }
            const float fSum = fRise + fFall;
            s.push_back(fSum != 0 ? (fRise - fFall) * 100 / fSum : 0.0f);
        }
    }
}

C_QSTICK::C_QSTICK(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_LINE_OSCILLATOR(pDoc, rSection, new C_ARGS(kQstickPeriods, "QSK"), "QSTICK", 73, "%d QSK ", 5, false) {}

void C_QSTICK::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(m_pDoc->iGetRecordCount(), static_cast<int>(R.size()));
    for (int k = 0, L = iLines(); k < L; ++k)
        vRecordSmoothedAverage(m_pSeries[k], R, iFirst, N, FO_CO(), m_pArgs->iGetPeriod(k));
}

C_POCA::C_POCA(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_LINE_OSCILLATOR(pDoc, rSection, new C_ARGS(kRtmPeriods, "RTM"), "RTM", 74, "%d RTM", 3, true) {}

void C_POCA::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(m_pDoc->iGetRecordCount(), static_cast<int>(R.size()));
    std::vector<float> vWork;
    for (int k = 0, L = iLines(); k < L; ++k) {
        vWork.clear();
        vRecordSmoothedAverage(vWork, R, 0, N, FO_COHLV(0), m_pArgs->iGetPeriod(k));
        std::vector<float>& s = m_pSeries[k];
        vCutBack(s, iFirst);
        for (size_t i = s.size(); i < static_cast<size_t>(N) && i < vWork.size(); ++i) {
            const float w = vWork[i];
            s.push_back(w != 0 && w != kNoValue ? R[i].fClose / w * 100 : 0.0f);
        }
    }
}
