/*
 * Computes, draws and captions K, D and RSV from the document's indicator records. Both
 * constructors go through vInit, which loads the argument vector, makes the series and builds the
 * captions; vCompute then fills the series that the drawing methods read. The RSV switch is the
 * last value of the vector: the setup panel changes it through vSetDrawRsv, and iShownLines turns
 * it into the number of lines drawn and captioned.
 */
#include "chart/indicators/KdChart.h"
#include "chart/indicators/RsvPanel.h"

#include "chart/framework/TekDoc.h"
#include "chart/indicators/IndicatorMath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kKdChartChartPeriods[3] = {3, 3, 9};
}

C_KD::C_ARGS::C_ARGS(bool bRsvSwitch, const int (&aiPeriods)[3], const char* pszRowFormat)
    : C_AVGLINE_ARGS(3, "", 0), m_bRsvSwitch(bRsvSwitch), m_aiPeriods{aiPeriods[0], aiPeriods[1], aiPeriods[2]},
      m_pszRowFormat(pszRowFormat) {
    // The base constructor cannot reach this class's overrides and runs before m_aiPeriods is set,
    // so the defaults are filled in here.
    vSetDefaults();
}

int C_KD::C_ARGS::iDefaultPeriod(int n) { return n >= 0 && n < 3 ? m_aiPeriods[n] : C_AVGLINE_ARGS::iDefaultPeriod(n); }

void C_KD::C_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    if (!m_bRsvSwitch) return;
    m_vValues.push_back(1);
    m_iExtraCount = 1;
    // Filling in defaults does not count as a change; vSetDrawRsv does raise the flag.
    m_bChanged = false;
}

bool C_KD::C_ARGS::bDrawRsv() const {
    if (m_iExtraCount <= 0 || m_vValues.empty()) return true;
    return m_vValues.back() != 0;
}

void C_KD::C_ARGS::vSetDrawRsv(bool bOn) {
    if (!m_bRsvSwitch) return;
    if (m_iExtraCount <= 0) {
        m_vValues.push_back(bOn ? 1 : 0);
        m_iExtraCount = 1;
    } else {
        m_vValues.back() = bOn ? 1 : 0;
    }
    m_bChanged = true;
}

void C_KD::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    static const char* const kNames[3] = {"K", "D", "RSV"};
    std::snprintf(psz, uSize, m_pszRowFormat, iGetPeriod(iRow), kNames[std::clamp(iRow, 0, 2)]);
    if (iRow == 2 && m_bRsvSwitch) {
        const size_t n = std::strlen(psz);
        std::snprintf(psz + n, uSize - n, "%s", bDrawRsv() ? "畫  " : "不畫");
    }
}

C_KD::C_KD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_OSCILLATOR(pDoc, rSection, new C_ARGS(true, kKdChartChartPeriods), "KD", "MA") {
    m_iChartId = 6;
    vInit(true);
}

C_KD::C_KD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs)
    : C_OSCILLATOR(pDoc, rSection, pArgs, "KD", "MA") {
    vInit(false);
}

C_KD::~C_KD() = default;

void C_KD::vInit(bool bOwnCaptions) {
    m_iOuterReferenceColour = 7;
    // Loading comes before the captions because they print the loaded periods.
    bLoadArgs();
    vSetSeries(pNewSeriesArray(SERIES), SERIES);
    vBuildCaptions(bOwnCaptions);
}

void C_KD::vBuildCaptions(bool bOwnCaptions) {
    m_vsLabels.clear();
    static const char* const kFormats[3] = {"%d K  ", "%d D  ", "%d RSV"};
    for (int i = 0; i < 3; ++i) {
        char sz[20];
        // With periods 3, 3 and 9 the chart's own captions read 9 K, 9 D and 9 RSV, while a hidden
        // instance shows 3 K, 3 D and 9 RSV. A vector with fewer than three lines gives 0.
        const int iPeriod = m_pArgs->iGetLineCount() > 2 ? m_pArgs->iGetPeriod(bOwnCaptions ? 2 : i) : 0;
        std::snprintf(sz, sizeof sz, kFormats[i], iPeriod);
        m_vsLabels.push_back(sz);
    }
}

int C_KD::iShownLines() const {
    const C_ARGS* p = pKdArgs();
    if (!p || !p->bRsvSwitchEnabled()) return 3;
    return 2 + (p->bDrawRsv() ? 1 : 0);
}

bool C_KD::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    C_ARGS* p = pKdArgs();
    FO_SETUP oPanel(p, rRect, m_sName, &m_tSection, 3, [p](bool b) { p->vSetDrawRsv(b); }, RSV);
    return iRunSetupPanel(oPanel) != 0;
}

void C_KD::vDrawLines() {
    // Runs backwards so that K is painted last and stays on top where lines cross.
    for (int i = std::min(iShownLines(), m_iSeriesCount) - 1; i >= 0; --i) vDrawOneLine(i);
}

void C_KD::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    int iRow = 0;
    iDrawCaptionRow(iRecord, iMode, iWidth, iShownLines(), iRow);
}

void C_KD::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries || !m_pArgs || m_pArgs->iGetLineCount() < 3) throw EXP_CHART_ARGS{};
    int n = m_pArgs->iGetPeriod(2);
    if (n <= 1) {
        m_pArgs->vSetPeriod(2, 2);
        n = 2;
    }
    N_Indicators::vKd(m_pSeries[K], m_pSeries[D], m_pSeries[RSV], m_pDoc->rIndicatorRecords(), iFirst,
                      m_pArgs->iGetPeriod(0), m_pArgs->iGetPeriod(1), n);
}
