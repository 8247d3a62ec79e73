#include "chart/indicators/RiptideCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/BuySellMarks.h"
#include "chart/indicators/ReversalCharts.h"

#include <algorithm>
#include <cstdio>

namespace {
// "SHORT", "LONG", "%dEMA" or "%d MA" per line.
std::vector<std::string> vTrendLabels(C_CHART_ARGS& a) {
    std::vector<std::string> v;
    for (int i = 0; i < a.iGetLineCount(); ++i) {
        const int p = a.iGetPeriod(i);
        char sz[20];
        if (p == kShortTrendLine) std::snprintf(sz, sizeof sz, "SHORT");
        else if (p == kLongTrendLine) std::snprintf(sz, sizeof sz, "LONG");
        else std::snprintf(sz, sizeof sz, a.bIsAverageLine(i) ? "%dEMA" : "%d MA", p);
        v.push_back(sz);
    }
    return v;
}
}  // namespace

// ---- 日燭線 --------------------------------------------------------------------

C_TOWER2::C_TOWER2(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_KCHART(pDoc, rSection, new C_TREND_ARGS(2, {kShortTrendLine, kLongTrendLine, 65, 130, 260, 432}), "日燭線", 226,
               false) {
    // One series per line and the day-candle closes last.
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    m_vsHeaders = {"HaOpen", "HaClose"};
    m_vsLabels = vTrendLabels(*m_pArgs);
}

bool C_TOWER2::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 0, true); }

void C_TOWER2::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries || m_iSeriesCount < 1) return;
    if (pMarks()) pMarks()->vCompute(iFirst);
    const int N = m_pDoc->iGetRecordCount();
    std::vector<float>& vClose = m_pSeries[m_iSeriesCount - 1];
    vClose.clear();
    vClose.reserve(static_cast<size_t>(std::max(N, 0)));
    float fLast = 0;
    for (int i = 0; i < N; ++i) {
        const T_GRID_REC r = tShown(i);
        if (!(bShowAdjusted() && (!(r.fLow > 0) || !(tShown(std::max(i - 1, 0)).fLow > 0))))
            fLast = (r.fOpen + r.fHigh + r.fLow + r.fClose) / 4;
        vClose.push_back(fLast);
    }
    const int iLines = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount - 1);
    for (int k = iLines - 1; k >= 0; --k) {
        const int p = m_pArgs->iGetPeriod(k);
        std::vector<float>& v = m_pSeries[k];
        if (p == kShortTrendLine || p == kLongTrendLine) {
            const int a[2][4] = {{3, 5, 8, 13}, {21, 34, 55, 89}};
            std::vector<float> w[4];
            for (int j = 0; j < 4; ++j) vMovingAverage(w[j], vClose, 0, N, a[p == kShortTrendLine ? 0 : 1][j]);
            const size_t m = std::min({w[0].size(), w[1].size(), w[2].size(), w[3].size()});
            v.clear();
            for (size_t i = 0; i < m; ++i) v.push_back((w[0][i] + w[1][i] + w[2][i] + w[3][i]) * 0.25f);
        } else if (m_pArgs->bIsAverageLine(k)) {
            vSmoothedAverage(v, vClose, iFirst, N, p);
        } else {
            vMovingAverage(v, vClose, iFirst, N, p);
        }
    }
}

void C_TOWER2::vDrawLines() {
    vDrawAveragedCandles();
    const int iLines = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount - 1);
    const bool bSplit = m_pDoc && !bShowAdjusted() && m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2;
    for (int k = iLines - 1; k >= 0; --k) {
        const std::vector<float>& v = m_pSeries[k];
        if (bSplit) {
            iDrawSegmentedLine(v, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
            continue;
        }
        const int iFirst = std::max(m_iViewFirst, 0), iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        if (iFirst < iEnd)
            iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
    }
    if (pMarks() && m_iViewFirst < m_iViewEnd) pMarks()->vDraw(*this);
}

void C_TOWER2::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int h = m_iCharHeight + m_iCharHeight / 8;
    const int iLines = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount - 1);
    if (iMode == 1) {
        std::vector<float> vO, vC, vH, vL;
        vAveragedValues(vO, vC, vH, vL);
        vFormatCaptionValue(vO, iRecord, iWidth, 0, 15, false, false);
        vFormatCaptionValue(vC, iRecord, iWidth, h, 15, false, false);
    }
    // The names (label mode) or the two values take the first two rows.
    int iRow = 0;
    if (iMode == 1) iRow = 2 * h;
    iDrawCaptionRow(iRecord, iMode, iWidth, iLines, iRow);
    vDrawDeductionRows(iRecord, iMode, iWidth, h * (2 + static_cast<int>(m_vsLabels.size()) + 1), iLines);
}

// ---- 雙多空 --------------------------------------------------------------------

C_DOBULEEMPTY::C_DOBULEEMPTY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_KCHART(pDoc, rSection, new C_TREND_ARGS(2, {kShortTrendLine, kLongTrendLine}), "雙多空", 227, false) {
    m_vsLabels = vTrendLabels(*m_pArgs);
}

bool C_DOBULEEMPTY::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 2, 2, true); }
