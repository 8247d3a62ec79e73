/*
 * Averages the close over four periods and draws the mean of those averages as a single line over
 * the candles. The periods sit in one argument vector, the first as the line's period and the
 * other three as its extra values. vCompute fills series 0 to 3 with the averages and derives
 * series FMA from them; drawing and captions use FMA alone.
 */
#include "chart/indicators/FourAverageChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>

namespace {
constexpr int kChartPeriods[4] = {6, 12, 26, 72};
}

C_FOURMAV::C_ARGS::C_ARGS(const int (&a)[4]) : C_AVGLINE_ARGS(1, "", 0), m_aiPeriods{a[0], a[1], a[2], a[3]} {
    // The defaults come from m_aiPeriods, which is filled only after the base constructor has run,
    // so they are set here.
    vSetDefaults();
}

int C_FOURMAV::C_ARGS::iDefaultPeriod(int n) { return n == 0 ? m_aiPeriods[0] : C_AVGLINE_ARGS::iDefaultPeriod(n); }

int C_FOURMAV::C_ARGS::iDefaultExtra(int n) {
    if (n < 0 || n > 2) throw EXP_CHART_ARGS{};
    // Extra value n is the period after the line's own: with 6, 12, 26 and 72, extra 0 is 12 and
    // extra 2 is 72.
    return m_aiPeriods[n + 1];
}

void C_FOURMAV::C_ARGS::vReadText(std::istream& is) {
    C_AVGLINE_ARGS::vReadText(is);
    // The reader counts one extra block; this vector has three values in it.
    if (m_vValues.size() != 7) vSetDefaults();
    // The line takes values 0 to 3 of the vector and the extras values 4 to 6, which makes the
    // seven checked above.
    m_iExtraCount = 3;
    m_bChanged = false;
}

void C_FOURMAV::C_ARGS::vWriteText(std::ostream& os) {
    for (size_t i = 4; i < m_vValues.size(); ++i)
        if (m_vValues[i] == 0) {
            m_bChanged = false;
            return;
        }
    C_AVGLINE_ARGS::vWriteText(os);
}

void C_FOURMAV::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    // With one line, row 0 shows its period and rows 1 to 3 show extras 0 to 2; row 2 reads "  26
    // MA" by default.
    const int v = iRow < iGetLineCount() ? iGetPeriod(iRow) : iGetExtra(iRow - iGetLineCount());
    std::snprintf(psz, uSize, "%4d MA", v);
}

C_FOURMAV::C_FOURMAV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs ? pArgs : new C_ARGS(kChartPeriods), "多空") {
    // With a vector passed in, the chart id is left to the caller.
    if (!pArgs) m_iChartId = 20;
    vSetSeries(pNewSeriesArray(SERIES), SERIES);
}

C_FOURMAV::~C_FOURMAV() = default;

// Most 0 and fewest 4: neither PgUp nor PgDn changes the one line.
bool C_FOURMAV::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, 0, 4); }

void C_FOURMAV::vCompute(int iFirst) {
    if (!m_pArgs || m_pArgs->rValues().size() < 7) throw EXP_CHART_ARGS{};
    if (!m_pDoc || !m_pSeries) return;
    const int n[4] = {m_pArgs->iGetPeriod(0), m_pArgs->iGetExtra(0), m_pArgs->iGetExtra(1), m_pArgs->iGetExtra(2)};
    for (int k = 0; k < 4; ++k) vCloseAverage(m_pSeries[k], iFirst, n[k], false);
    const size_t N = static_cast<size_t>(m_pDoc->iGetRecordCount());
    std::vector<float>& v = m_pSeries[FMA];
    v.resize(N, 0.0f);
    // Bars before iFirst keep what an earlier call stored, so the first call has to start at bar
    // 0.
    for (size_t i = static_cast<size_t>(std::max(iFirst, 0)); i < N; ++i) {
        float a[4];
        bool bMissingValue = false;
        for (int k = 0; k < 4; ++k) {
            // An average series too short for this bar counts as having no value. Averages of 100,
            // 102, 104 and 110 give an FMA of 104.
            a[k] = i < m_pSeries[k].size() ? m_pSeries[k][i] : kNoValue;
            bMissingValue |= a[k] == kNoValue;
        }
        // A period below 1 (left by the panel) has no average: no FMA either.
        v[i] = bMissingValue ? kNoValue : (a[0] + a[1] + a[2] + a[3]) * 0.25f;
    }
}

void C_FOURMAV::vDrawLines() {
    vDrawCandles();
    if (!m_pArgs || m_pArgs->rValues().size() < 2) throw EXP_CHART_ARGS{};
    if (!m_pSeries || m_iViewFirst >= m_iViewEnd) return;
    iDrawPriceSeries(m_pSeries[FMA], iGetLineColour(0), 0, 1);
}

void C_FOURMAV::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pSeries) return;
    const int iColour = iGetLineColour(0);
    // Mode 0 writes the name against the right edge: at width 60 with characters 8 wide it starts
    // at 37. A narrow column starts it at 0.
    if (iMode == 0) vChartText(std::max(0, iWidth - 3 * m_iCharWidth + 1), 0, "FMA", iColour, m_iCharHeight);
    else vFormatCaptionValue(m_pSeries[FMA], iRecord, iWidth, 0, iColour, false, false);
}
