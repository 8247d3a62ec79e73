/*
 * Turns one shared array of holding records into four charts told apart by chart id. The
 * constructor takes hold of the array, copies its base lot count and lays out the series, and
 * vCompute then fills them from the records. The range, cursor, drawing and caption methods branch
 * on the same id and on the base count. Chart 51 keeps three plain series and handles its own
 * range, bars and captions, while the others lean on the line chart base class for theirs.
 */
#include "chart/datasource/TwfCharts.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const char* pszTwfName(int iId) { return iId == 49 ? "資率" : iId == 50 ? "外資" : iId == 51 ? "增減" : "全體"; }
}  // namespace

// Chart 51 passes no average arguments to the base class, so vBuildSeries is not used for it and
// three bare series are set instead. The array is acquired before its base count is read, and both
// must be in place before vCompute(0), which works from them. The destructor gives back the hold
// taken here.
C_TEKCHART_TWF::C_TEKCHART_TWF(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId)
    : C_BAS_LINE_CHART(pDoc, rSection, iChartId == 51 ? nullptr : new C_AVGLINE_ARGS(1, "MA", 2), pszTwfName(iChartId),
                       iChartId == 49 ? "Rate " : "VOL ", 5, false) {
    m_iChartId = iChartId;
    m_bChangeRow = false;
    m_pArray = pTwfArrayOf(pDoc);
    if (m_pArray) {
        m_pArray->vAcquire();
        if (const int32_t* p = m_pArray->pGetInfo()) m_lInfo = static_cast<uint32_t>(*p);
    }
    if (iChartId == 51) vSetSeries(pNewSeriesArray(3), 3);
    else vBuildSeries();
    vCompute(0);
}

C_TEKCHART_TWF::~C_TEKCHART_TWF() {
    if (m_pArray) m_pArray->vLetGo();
}

void C_TEKCHART_TWF::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    // The shorter of array and document bounds the loop, so no series outgrows the bars. Without
    // an array n is 0 and the series end up empty.
    const int n = m_pArray ? std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount()) : 0;
    const uint32_t B = m_lInfo;
    if (m_iChartId == 51) {
        if (B == 0) return;
        m_vsLabels = {"CUR VOL ", "PRE VOL ", "DIF VOL ", "CUR RATE", "PRE RATE", "DIF RATE"};
        for (int k = 0; k < 3; ++k) m_pSeries[k].clear();
        for (int i = 0; i < n; ++i) {
            // The first record counts as its own predecessor, so the first change is 0 and not the
            // whole holding.
            const uint32_t c = (*m_pArray)[i].uAll, p = i ? (*m_pArray)[i - 1].uAll : c;
            m_pSeries[0].push_back(static_cast<float>(c));
            m_pSeries[1].push_back(static_cast<float>(p));
            // The subtraction is unsigned and wraps on a fall; the cast brings the sign back, so
            // 900 after 1000 gives -100. Converting straight to float would give about 4.29
            // billion.
            m_pSeries[2].push_back(static_cast<float>(static_cast<int32_t>(c - p)));
        }
        return;
    }
    m_pSeries[0].clear();
    m_pSeries[1].clear();
    // Percent per lot: with a base of 50000 the factor is 0.002, and 10000 lots become a rate of
    // 20.
    const float fFactor = B == 0 ? 0.0f : static_cast<float>(100.0 / B);
    for (int i = 0; i < n; ++i) {
        const T_TWF_DATA& r = (*m_pArray)[i];
        if (m_iChartId == 49) {
            float f = 0;
            // Both counts become float before they are added, so the sum cannot wrap at 32 bits.
            // With a base of 1000, 300 foreign and 500 in all sum to 800 and give 30 %; 300 and
            // 900 sum to 1200, which replaces the base and gives 25 %.
            if (B != 0) {
                // The sum is the base when it exceeds the file's count.
                const float S = static_cast<float>(r.uForeign) + static_cast<float>(r.uAll);
                f = S > static_cast<float>(B) ? 100.0f / S * static_cast<float>(r.uForeign)
                                              : 100.0f / static_cast<float>(B) * static_cast<float>(r.uForeign);
            }
            m_pSeries[0].push_back(f);
            continue;
        }
        const float v = B == 0 ? 0.0f : static_cast<float>(m_iChartId == 50 ? r.uForeign : r.uAll);
        m_pSeries[0].push_back(v);
        m_pSeries[1].push_back(v * fFactor);
    }
    vMovingAverages(iFirst);
}

// Chart 51 goes past the line chart's version straight to C_TEKCHART. Chart 50 without a base
// count leaves rValue as the caller passed it.
void C_TEKCHART_TWF::vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) {
    if (m_iChartId == 51) {
        C_TEKCHART::vGetCursorValue(iRecord, iMode, rValue);
        return;
    }
    if (m_iChartId == 50 && m_lInfo == 0) return;
    C_BAS_LINE_CHART::vGetCursorValue(iRecord, iMode, rValue);
}

void C_TEKCHART_TWF::vRecalcRange(int iFirst, int iCount) {
    if (m_iChartId == 51) {
        vResetRange();
        vSetViewRange(iFirst, iCount);
        if (!m_pSeries) return;
        // Only the change series is measured, as it is the one drawn as bars. The view end is cut
        // to the series length first, which keeps both pointers inside the vector; an empty view
        // keeps the reset range.
        const std::vector<float>& v = m_pSeries[2];
        m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        const int a = std::max(m_iViewFirst, 0);
        if (a < m_iViewEnd) vMinMaxOfSeries(v.data() + a, v.data() + m_iViewEnd, m_tMin, m_tMax);
        vCalcSpan();
        return;
    }
    // Without a base count there is nothing to measure, so the maximum is fixed at 100 before the
    // span is worked out.
    if (m_lInfo == 0) {
        vResetRange();
        m_tMax = T_ScaledValue{100, 0};
        vSetViewRange(iFirst, iCount);
        vCalcSpan();
        return;
    }
    C_BAS_LINE_CHART::vRecalcRange(iFirst, iCount);
}

bool C_TEKCHART_TWF::bOpenSetup(const T_Rect& rRect) {
    return m_iChartId != 51 && bRunSetupPanel(rRect, 5, 0, true, SETUP_LINESPECIAL);
}

void C_TEKCHART_TWF::vDrawLines() {
    if (m_iChartId == 51) {
        if (bCheckDrawable() && m_pSeries && m_iViewFirst < m_iViewEnd) vDrawSeriesBars(2);
        return;
    }
    if (m_lInfo == 0) return;
    // The holdings line first, its averages over it.
    if (!bCheckDrawable() || !m_pSeries || m_iViewFirst >= m_iViewEnd) return;
    vDrawSeries(0, 14);
    // Series 0 holds the values and series 1 the rate, so average k lies in series 2 + k. Running
    // backwards draws the first average last, on top of the others.
    for (int k = iLines() - 1; k >= 0; --k) vDrawSeries(2 + k, m_pArgs->iGetColour(k));
}

void C_TEKCHART_TWF::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (m_lInfo == 0) return;
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    // Left edge of a right-aligned text, at one character width per byte. With iWidth 159 and
    // width 8, five bytes start at 120; a text wider than the column starts at 0.
    auto right = [&](const std::string& s) { return std::max(0, iWidth + 1 - static_cast<int>(s.size()) * w); };
    if (m_iChartId == 51) {
        int iRow = 0;
        iDrawCaptionRow(iRecord, iMode, iWidth, iMode == 0 ? 6 : 3, iRow);
        if (iMode == 0 || !m_pSeries) return;
        // One column less than the width holds: iWidth 159 at width 8 gives 19. The cap of 29
        // keeps the padding well within the buffer below.
        const int iField = std::clamp((iWidth + 1) / w - 1, 0, 29);
        const int aiColour[3] = {14, 10, 11};
        for (int k = 0; k < 3; ++k) {
            const std::vector<float>& v = m_pSeries[k];
            if (iRecord < 0 || iRecord >= static_cast<int>(v.size())) continue;
            // The division relies on the early return for a zero base count. 150 lots of 2000
            // print as 7.50, while a whole result such as 8 prints without decimals.
            const double d = static_cast<double>(v[static_cast<size_t>(iRecord)]) * 100.0 / m_lInfo;
            char sz[64];
            std::snprintf(sz, sizeof sz, d == std::floor(d) ? "%*.f" : "%*.2f", iField, d);
            std::string s(sz);
            if (static_cast<int>(s.size()) > iField) s.resize(static_cast<size_t>(iField));
            vChartText(right(s), iRow, s, aiColour[k], h);
            iRow += iPitch;
        }
        return;
    }
    if (m_iChartId == 49 || iMode != 0) {
        C_BAS_LINE_CHART::vDrawCaptions(iRecord, iMode, iWidth);
        // Adds the rate from series 1 in the row after the averages. With a height of 16 the pitch
        // is 18, so two averages put it at 54, where label mode puts "RATE ".
        if (m_iChartId != 49 && iMode != 0 && m_pSeries)
            vFormatCaptionValue(m_pSeries[1], iRecord, iWidth, (iLines() + 1) * iPitch, 2, false, false);
        return;
    }
    // Label mode of the lots charts: the averages, then "VOL " and "RATE ".
    C_BAS_LINE_CHART::vDrawCaptions(iRecord, iMode, iWidth);
    const std::string s = "RATE ";
    vChartText(right(s), (iLines() + 1) * iPitch, s, 2, h);
}

// Measures from the record before the range to its last one, so the first bar's own change is
// included: 10 to 20 gives record 19 minus record 9. A range starting at 0 has no earlier record
// and measures from record 0.
std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_TWF::pGetRangeInfo(int a, int b) {
    if (!m_pArray) return nullptr;
    const int a2 = a > 0 ? a - 1 : 0;
    const int n = m_pArray->iSize();
    if (a2 < 0 || a2 >= n) return nullptr;
    b = std::min(b, n);
    // An end not after the start has no record b - 1 to measure to.
    if (b <= a2) return nullptr;
    char sz[64];
    std::snprintf(sz, sizeof sz, "外資持張增減\t%d",
                  static_cast<int32_t>((*m_pArray)[b - 1].uAll - (*m_pArray)[a2].uAll));
    return std::make_unique<C_TWF_RANGE>(sz);
}

// The caller owns the new chart; an id outside 49 to 52 gives null.
C_TEKCHART* pNewTwfChart(int iChartId, C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) {
    switch (iChartId) {
    case 49: return new C_CHART_INVR(pDoc, rSection);
    case 50: return new C_CHART_HOLDV(pDoc, rSection);
    case 51: return new C_CHART_HOLDS(pDoc, rSection);
    case 52: return new C_CHART_HOLDT(pDoc, rSection);
    default: return nullptr;
    }
}
