#include "chart/indicators/MomentumCharts.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "foundation/KeyCode.h"

#include <algorithm>
#include <cstdio>

namespace {

// Cuts the series back to the first bar to recompute; answers that bar.
size_t uCutBack(std::vector<float>& v, int iFirst) {
    const size_t a = static_cast<size_t>(std::max(iFirst, 0));
    if (v.size() > a) v.resize(a);
    return v.size();
}

// The close of record i of the document.
float fCloseAt(C_TEK_DOC& d, int i) {
    T_GRID_REC r;
    d.pGetRecord(&r, i);
    return r.fClose;
}

}  // namespace

// ---- MTM --------------------------------------------------------------------

void C_MTM::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    const int L = iGetLineCount(), E = iGetExtraCount();
    if (iRow < 0 || iRow >= L + E) throw EXP_CHART_ARGS{};
    const int v = iRow < L ? iGetPeriod(iRow) : iGetExtra(iRow - L);
    const bool bAverage = iRow == 0 && (L == 2 || (L == 1 && E == 1));
    std::snprintf(psz, uSize, "%4d %s", v, bAverage ? "MA" : "MTM");
}

void C_MTM::C_ARGS::vSwitchLayout() {
    if (iGetExtraCount() > 0) {
        const int n = iGetExtra(0);
        iRemoveExtra();
        const int L = iGetLineCount();
        vInsertLine(L, n, L, 0, 1);
    } else if (iGetLineCount() > 0) {
        const int L = iGetLineCount();
        const int n = iGetPeriod(L - 1);
        vDeleteLine(L - 1);
        vAddExtra(n);
    }
    m_bChanged = true;
}

C_MTM::C_MTM(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART(pDoc, rSection, new C_ARGS, "MTM") {
    m_iChartId = 15;
    bLoadArgs();
    if (m_pArgs->iGetLineCount() == 0 && m_pArgs->iGetExtraCount() == 0) throw EXP_CHART_ARGS{};
    vSetSeries(pNewSeriesArray(3), 3);
    vBuildCaptions();
}

C_MTM::~C_MTM() = default;

int C_MTM::iMomentumPeriod() const {
    C_CHART_ARGS& a = *m_pArgs;
    int n = a.iGetExtraCount() > 0 ? a.iGetExtra(0) : a.iGetLineCount() > 0 ? a.iGetPeriod(a.iGetLineCount() - 1) : 1;
    return std::max(n, 1);
}

void C_MTM::vBuildCaptions() {
    m_vsLabels.clear();
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d MTM", iMomentumPeriod());
    m_vsLabels.push_back(sz);
    if (m_pArgs->iGetLineCount() > 0) {
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(0));
        m_vsLabels.push_back(sz);
    }
}

void C_MTM::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(std::max(m_pArgs->iGetLineCount(), 1));
}

class C_MTM::FO_SETUP : public FO_CHART_SETUP {
public:
    FO_SETUP(C_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection)
        : FO_CHART_SETUP(pArgs, rArea, sName, pSection, 2, 1, true), m_pMtmArgs(pArgs) {
        m_vLegend.push_back("+\tBar/Line切換");
        vCalcWidth();
    }
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        const int iRows = m_pArgs->iGetRowCount();
        switch (iKey) {
            case '+':
                m_pMtmArgs->vSwitchLayout();
                // A line row became an extra row or back: every row's text changes.
                for (int r = 0; r < m_pArgs->iGetRowCount(); ++r) vDrawRow(r);
                return 0;
            case KEY_PGUP:
                if (iRows <= 1 || m_pArgs->iGetLineCount() < 1) return 0;
                m_pArgs->vDeleteLine(0);
                pszEntry[0] = 0;
                iRow = std::min(iRow, m_pArgs->iGetRowCount() - 1);
                for (int r = 0; r < iRows; ++r) vDrawRow(r);
                return 0;
            case KEY_PGDN: {
                if (iRows >= 2) return 0;
                const int L = m_pArgs->iGetLineCount();
                const bool bOnLast = L > 0 && iRow == L - 1;
                m_pArgs->vInsertLine(0, iDefaultPeriod(L, true), iDefaultColour(L, true), iDefaultKind(L, true),
                                     iDefaultWidth(L, true));
                pszEntry[0] = 0;
                for (int r = 0; r < m_pArgs->iGetRowCount(); ++r) vDrawRow(r);
                if (bOnLast) {
                    // The cursor stays on the line it was on, now one row lower.
                    iKey = KEY_DOWN;
                    return 1;
                }
                return 0;
            }
            default: return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        }
    }

private:
    C_ARGS* m_pMtmArgs;
};

bool C_MTM::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    bool b = false;
    {
        FO_SETUP oPanel(static_cast<C_ARGS*>(m_pArgs.get()), rRect, m_sName, &m_tSection);
        b = iRunSetupPanel(oPanel) != 0;
    }
    if (b) vBuildCaptions();
    return b;
}

int C_MTM::iGetLineColour(int n) {
    C_CHART_ARGS& a = *m_pArgs;
    const int L = a.iGetLineCount();
    auto colour = [&](int iLine) { return iLine >= 0 && iLine < L ? C_TEKCHART::iGetLineColour(iLine) : 15; };
    if (a.iGetExtraCount() > 0) return n == 0 ? 15 : colour(0);
    return L == 2 ? colour(1 - n) : colour(n);
}

void C_MTM::vDrawLines() {
    const int iRows = std::min(m_pArgs->iGetRowCount(), m_iSeriesCount);
    const int E = m_pArgs->iGetExtraCount();
    for (int n = 0; n < iRows; ++n) {
        if (n < E) vDrawSeriesBars(n);
        else vDrawOneLine(n);
    }
}

void C_MTM::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    int iRow = 0;
    iDrawCaptionRow(iRecord, iMode, iWidth, m_pArgs->iGetRowCount(), iRow);
}

void C_MTM::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetLineCount() == 0 && m_pArgs->iGetExtraCount() == 0) throw EXP_CHART_ARGS{};
    std::vector<float>& M = m_pSeries[0];
    std::vector<float>& A = m_pSeries[1];
    const bool bAverage = m_pArgs->iGetLineCount() > 0;
    int a = std::max(iFirst, 0);
    a = std::min(a, static_cast<int>(M.size()));
    if (bAverage) a = std::min(a, static_cast<int>(A.size()));
    uCutBack(M, a);
    const int n = iMomentumPeriod();
    const int N = m_pDoc->iGetRecordCount();
    M.reserve(static_cast<size_t>(std::max(N, 0)));
    // The reference of a bar less than n bars from the start is bar 0, in
    // the full compute as in the recompute of a live bar.
    for (int i = a; i < N; ++i) {
        const float fRef = fCloseAt(*m_pDoc, std::max(i - n, 0));
        M.push_back(fRef == 0 ? 100.0f : fCloseAt(*m_pDoc, i) - fRef);
    }
    if (bAverage) vMovingAverage(A, M, a, N, m_pArgs->iGetPeriod(0));
}

// ---- OSC --------------------------------------------------------------------

void C_MTM_OSC::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow < 0 || iRow >= iGetLineCount()) throw EXP_CHART_ARGS{};
    std::snprintf(psz, uSize, "%4d %s", iGetPeriod(iRow), iRow == 0 ? " MTM" : " MA");
}

C_MTM_OSC::C_MTM_OSC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, bool bOption1,
                     bool bOption2)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, pszName) {
    m_fBase = bOption1 ? 0.0f : 100.0f;
    m_tReference = T_ScaledValue{100, 100 - m_fBase};
    // Flag 0x10 as the option sets it; this chart's own value mapping stays
    // linear (only the price charts read the flag as a logarithmic scale).
    m_dwFlags = bOption1 ? (m_dwFlags | TEK_LOG_SCALE) : (m_dwFlags & ~TEK_LOG_SCALE);
    m_bBars = bOption2;
    if (bOption2) m_dwFlags |= TEK_PERCENT_LABELS;
    else m_dwFlags = (m_dwFlags & ~TEK_PERCENT_LABELS) | TEK_REFERENCE_LINES;
    bLoadArgs();
    if (m_pArgs->iGetLineCount() == 0) throw EXP_CHART_ARGS{};
    vSetSeries(pNewSeriesArray(3), 3);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d MTM", m_pArgs->iGetPeriod(0));
    m_vsLabels.push_back(sz);
    if (m_pArgs->iGetLineCount() >= 2) {
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(1));
        m_vsLabels.push_back(sz);
    }
}

C_MTM_OSC::~C_MTM_OSC() = default;

void C_MTM_OSC::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(std::max(m_pArgs->iGetLineCount(), 1));
}

bool C_MTM_OSC::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 2, 1, true); }

void C_MTM_OSC::vDrawLines() {
    if (m_bBars) vDrawSeriesBars(0);
    else vDrawOneLine(0);
    if (m_pArgs->iGetLineCount() != 1) vDrawOneLine(1);
}

void C_MTM_OSC::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetLineCount() == 0) throw EXP_CHART_ARGS{};
    const bool bAverage = m_pArgs->iGetLineCount() >= 2;
    std::vector<float>& R = m_pSeries[0];
    std::vector<float>& A = m_pSeries[1];
    std::vector<float>& S = m_pSeries[2];
    int a = std::min(std::max(iFirst, 0), static_cast<int>(R.size()));
    if (bAverage) a = std::min(a, static_cast<int>(A.size()));
    uCutBack(R, a);
    uCutBack(A, a);
    const int n = m_pArgs->iGetPeriod(0);
    const int N = m_pDoc->iGetRecordCount();
    const int m = bAverage ? m_pArgs->iGetPeriod(1) : 0;
    if (bAverage) vRecordMovingAverage(S, m_pDoc->rIndicatorRecords(), a, N, FO_COHLV(0), m);
    for (int i = a; i < N; ++i) {
        // Bars nearer the start than the period are measured against bar 0.
        if (bAverage && i < static_cast<int>(S.size())) {
            const float r = S[static_cast<size_t>(std::max(i - std::max(m, 0), 0))];
            const double d = r == 0 ? 100.0 : static_cast<double>(S[static_cast<size_t>(i)]) * 100 / r;
            A.push_back(static_cast<float>(d) - m_fBase);
        }
        const float fRef = fCloseAt(*m_pDoc, std::max(i - std::max(n, 0), 0));
        const double d = fRef == 0 ? 100.0 : static_cast<double>(fCloseAt(*m_pDoc, i)) * 100 / fRef;
        R.push_back(static_cast<float>(d) - m_fBase);
    }
}

C_OSC::C_OSC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_MTM_OSC(pDoc, rSection, "OSC", true, false) {
    m_iChartId = 29;
}
