/*
 * Turns the visible price records into a value range, maps prices to pixel rows and back, draws
 * the price axis and fills the close-average series. A recalculation resets the range, widens it
 * by the records' highs and lows, then pads it and takes its logarithms. The mapping, cursor and
 * axis methods read the m_tMax, m_tMin and m_tSpan this leaves, so it has to run before them. The
 * averages in m_pSeries depend on the document and the line settings, not on the range.
 */
#include "chart/framework/PriceIndexedChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Compared as whole strings with the name given to the constructor, so a renamed chart loses its
// trend lines unless its entry here changes too.
const char* const kBullBearCharts[] = {"寶塔％", "三陽線", "雙多空", "寶塔", "寶塔修", "新三價"};
}

C_PRICE_INDEXED_CHART::C_PRICE_INDEXED_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                             const char* pszName)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName, " MA"), m_sChartName(pszName ? pszName : "") {
    m_iTopMargin = 10;
    m_iVertMargins = 20;
    bLoadArgs();
    if (m_tSection.rRef().bUsable()) {
        std::string s = sIniGetText(C_IniKey(m_tSection, "狀態 留白寬度"), "");
        s.resize(std::min<size_t>(s.size(), 40));
        // Kept to the 0 to 50 that bChangeMargin also enforces: a stored 80 loads as 50, and text
        // that does not start with a number as 0.
        m_nMargin = static_cast<int16_t>(std::clamp(std::atoi(s.c_str()), 0, 50));
    }
}

C_PRICE_INDEXED_CHART::~C_PRICE_INDEXED_CHART() {
    // Writes the margin to the key the constructor reads, so a change made with bChangeMargin
    // carries over to the next chart built on this section.
    if (m_tSection.rRef().bUsable())
        bIniSetValue(C_IniKey(m_tSection, "狀態 留白寬度"), std::to_string(m_nMargin).c_str());
}

// False means a limit was passed, not that nothing changed: from 48, a delta of 5 stores 50 and
// returns false. The range keeps its old padding until vPadRange next runs.
bool C_PRICE_INDEXED_CHART::bChangeMargin(int iDelta) {
    const int m = m_nMargin + iDelta;
    if (m > 50) {
        m_nMargin = 50;
        return false;
    }
    if (m < 0) {
        m_nMargin = 0;
        return false;
    }
    m_nMargin = static_cast<int16_t>(m);
    return true;
}

// Each bound belongs to the band above it: 49.9 gives 0.05, while 50 gives 0.1.
T_ScaledValue C_PRICE_INDEXED_CHART::oMinStepForPrice(float f) {
    float s;
    if (f < 10) s = 0.01f;
    else if (f < 50) s = 0.05f;
    else if (f < 100) s = 0.1f;
    else if (f < 500) s = 0.5f;
    else if (f < 1000) s = 1;
    else s = 5;
    return {100, s};
}

bool C_PRICE_INDEXED_CHART::bShowAdjusted() const { return m_pDoc && m_pDoc->m_bShowAdjusted; }

T_GRID_REC C_PRICE_INDEXED_CHART::tShown(int i) const {
    // Without a document, or for a negative index, the caller gets this default record instead of
    // an error.
    T_GRID_REC r;
    if (m_pDoc && i >= 0) m_pDoc->pGetShownRecord(&r, i);
    return r;
}

bool C_PRICE_INDEXED_CHART::bIsIntlOrForex() const {
    return m_pDoc && (m_pDoc->m_oCommodity.bIsIntlIndex() || m_pDoc->m_oCommodity.bIsForex());
}

float C_PRICE_INDEXED_CHART::fDecimalStep() const {
    int d = 0;
    if (m_pDoc) {
        N_ApKernel::C_CurStatus cs;
        m_pDoc->m_oCommodity.oGetCurStatus(cs);
        d = cs.iGetInt32ByName("小數位數");
    }
    switch (d) {
        case 1: return 0.1f;
        case 2: return 0.01f;
        case 3: return 0.001f;
        case 4: return 0.0001f;
        // Covers 0 decimals, a count above 4 and a chart without a document.
        default: return 1;
    }
}

void C_PRICE_INDEXED_CHART::vRecalcRange(int iFirst, int iCount) {
    // The scan below can extend the range but not shrink it, so the old bounds must be cleared
    // first, and the view must be set before its bars are read.
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vRangeFromRecords();
}

void C_PRICE_INDEXED_CHART::vRangeFromRecords() {
    vWidenByRecords();
    vCompleteRange();
}

void C_PRICE_INDEXED_CHART::vWidenByRecords() {
    // Runs from the newest bar to the oldest with strict comparisons, so the later of two equal
    // extremes is kept: if bars 7 and 9 both reach the top at 52, m_iHighBar is 9.
    for (int i = m_iViewEnd - 1; i >= std::max(m_iViewFirst, 0); --i) {
        const T_GRID_REC r = tShown(i);
        if (T_ScaledValue{100, r.fHigh}.bScaledGreater(m_tMax)) {
            m_tMax.oSetFrom(T_ScaledValue{100, r.fHigh});
            m_iHighBar = i;
        }
        if (T_ScaledValue{100, r.fLow}.bScaledLess(m_tMin)) {
            m_tMin.oSetFrom(T_ScaledValue{100, r.fLow});
            m_iLowBar = i;
        }
    }
    // Copied before vCompleteRange adds the blank margin, so these two stay the extremes found
    // here rather than the padded bounds.
    m_fVisibleHigh = m_tMax.oNormalized().fValue;
    m_fVisibleLow = m_tMin.oNormalized().fValue;
}

void C_PRICE_INDEXED_CHART::vCompleteRange() {
    // Taken from the low before padding; a wide margin could otherwise push the low into a cheaper
    // price band with a finer step.
    m_tBaseGridStep = oMinStepForPrice(m_tMin.fValue);
    vPadRange();
    // Padding can carry a low price below zero, where no logarithm exists.
    if ((m_dwFlags & TEK_LOG_SCALE) && m_tMin.fValue < 0) m_tMin = T_ScaledValue{100, 0.1f};
    // Equal bounds pass this test and give a logarithmic span of 0, which dValueToY checks for
    // before it divides.
    if (m_tMin.fValue > 0 && m_tMax.fValue > 0 && !m_tMax.bScaledLess(m_tMin)) {
        m_fLogMax = std::log(m_tMax.fValue);
        m_fLogMin = std::log(m_tMin.fValue);
        m_fLogSpan = m_fLogMax - m_fLogMin;
    } else {
        m_fLogMax = 1;
        m_fLogSpan = 1;
    }
}

// Adds m_nMargin fiftieths of the span on each side: 100 to 120 with a margin of 10 gets 20 / 50 *
// 10 = 4 and becomes 96 to 124. The span is computed first to size the pad and again to match the
// new bounds. Each call pads anew, so run it once per range.
void C_PRICE_INDEXED_CHART::vPadRange() {
    vCalcSpan();
    T_ScaledValue tPad = m_tSpan;
    tPad.fValue = tPad.fValue / 50 * m_nMargin;
    m_tMax.vScaledAdd(tPad);
    m_tMin.vScaledSubtract(tPad);
    vCalcSpan();
}

// The top value lies at m_iTopMargin and the bottom one a plot height lower. With height 220,
// margins 20, top margin 10 and a range of 100 to 120, the value 115 has ratio 0.25 and lands on
// 10 + 200 * 0.25 = 60. A huge value gives row 0, and a range without a positive span puts values
// in the middle.
double C_PRICE_INDEXED_CHART::dValueToY(float v) {
    if (v > 999999999.9f) return 0;
    double dRatio;
    if (!(m_tSpan.fValue > 0)) dRatio = 0.5;
    else if ((m_dwFlags & TEK_LOG_SCALE) && m_fLogSpan != 0) dRatio = (m_fLogMax - std::log(std::max(v, 1e-30f))) / m_fLogSpan;
    else dRatio = (m_tMax.fValue - v) / m_tSpan.fValue;
    return m_iTopMargin + (m_iHeight - m_iVertMargins) * dRatio;
}

// Linear even when the logarithmic flag is set. The clamp comes before the conversion because a
// double outside the range of int has no defined result.
int C_PRICE_INDEXED_CHART::iValueToYRaw(float v) {
    if (v > 999999999.9f) return 0;
    const double dRatio = m_tSpan.fValue > 0 ? (m_tMax.fValue - v) / m_tSpan.fValue : 0.5;
    return static_cast<int>(std::clamp(m_iTopMargin + (m_iHeight - m_iVertMargins) * dRatio + 0.5, -1.0e6, 1.0e6));
}

// The inverse of dValueToY, with the scale chosen by the argument and not by m_dwFlags: in the
// example there, row 60 gives 120 + (10 - 60) * 20 / 200 = 115. A row whose value falls outside
// the range returns 0, so callers must read 0 as no value.
float C_PRICE_INDEXED_CHART::dYToValue(int iRow, int iLogarithmic) {
    const int h = m_iHeight - m_iVertMargins;
    if (h == 0) return 0;
    double v;
    if (iLogarithmic) v = std::exp(m_fLogMax - static_cast<double>(iRow - m_iTopMargin) * m_fLogSpan / h);
    else v = m_tMax.fValue + static_cast<double>(m_iTopMargin - iRow) * m_tSpan.fValue / h;
    const float f = static_cast<float>(v);
    if (f > m_tMax.fValue || f < m_tMin.fValue) return 0;
    return f;
}

void C_PRICE_INDEXED_CHART::vAddGridSteps(int n, T_ScaledValue& rValue) {
    if (n == 0) return;
    T_ScaledValue tStep = m_tFineStep;
    // International indexes and rates without a fixed grid step move by one unit of their last
    // decimal.
    if (bIsIntlOrForex() && m_tGridStep.fValue == 0) tStep = T_ScaledValue{100, fDecimalStep()};
    if (tStep.fValue == 0) return;
    for (int i = 0; i < std::abs(n) && i < 100000; ++i) {
        // The whole value is saved because adding a step may change its scale as well. A step that
        // would leave the range is undone: with a top of 120 and a step of 0.5, 119.9 stays 119.9.
        const T_ScaledValue tOld = rValue;
        if (n > 0) {
            rValue.vScaledAdd(tStep);
            if (rValue.bScaledGreater(m_tMax)) {
                rValue = tOld;
                return;
            }
        } else {
            rValue.vScaledSubtract(tStep);
            if (rValue.bScaledLess(m_tMin)) {
                rValue = tOld;
                return;
            }
        }
    }
}

void C_PRICE_INDEXED_CHART::vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) {
    auto field = [&](const T_GRID_REC& r) {
        switch (iMode) {
            case 2: return r.fLow;
            case 3: return r.fOpen;
            case 4: return r.fClose;
            default: return r.fHigh;
        }
    };
    // The record's field is added to this starting value further down, so a default other than
    // zero shifts the result.
    rValue = m_tDefaultCursor;
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (m_tSpan.fValue > 0 && iRecord >= 0 && iRecord < n) {
        rValue.vScaledAdd(T_ScaledValue{100, field(tShown(iRecord))});
    } else if (iRecord >= n) {
        // Past the last bar the cursor uses the last record, so an empty document leaves just the
        // default. Here a mode outside 0 to 4 adds nothing, whereas on an existing bar it counts
        // as the high.
        if (n == 0) return;
        const T_GRID_REC r = tShown(n - 1);
        if (bShowAdjusted() && !(r.fLow > 0)) {
            rValue = T_ScaledValue{100, 0};
            return;
        }
        if (iMode >= 0 && iMode <= 4) rValue.vScaledAdd(T_ScaledValue{100, field(r)});
    } else {
        // Reached for a negative index, or for an existing bar while the range has no positive
        // span.
        if (rValue.bScaledGreater(m_tMax)) rValue.oSetFrom(m_tMax);
        else if (rValue.bScaledLess(m_tMin)) rValue.oSetFrom(m_tMin);
    }
}

void C_PRICE_INDEXED_CHART::vDrawValueAxis() { vDrawPriceAxis(false); }

void C_PRICE_INDEXED_CHART::vDrawPriceAxis(bool bAscending) {
    // The smallest span worth labelling; a narrower range clears the label strip and draws no
    // axis.
    T_ScaledValue s = m_tMinSpan;
    if (bIsIntlOrForex()) s = T_ScaledValue{100, fDecimalStep()};
    else if (m_pDoc && m_pDoc->m_iDecimals == 3) s = T_ScaledValue{100, 0.001f};
    else if (m_pDoc && m_pDoc->m_iDecimals == 4) s = T_ScaledValue{100, 0.0001f};
    auto clear = [&] {
        if (!(m_dwFlags & TEK_VALUE_LABELS)) return;
        vSetFillStyle(1, 0);
        vDrawBar(m_iWidth + 2, -1, m_iWidth + 8 * m_iCharWidth + 2, m_iHeight + 1);
    };
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (m_tSpan.bScaledLess(s) || n == 0) {
        clear();
        return;
    }
    vSetLineStyle(1, 0, 1);
    clear();
    const T_GRID_REC rLast = tShown(n - 1);
    const double dRef = (bShowAdjusted() && !(rLast.fLow > 0)) ? 0.0 : rLast.fClose;
    T_ScaledValue tStep;
    T_ScaledValue v;
    if (m_tGridStep.fValue > 0) {
        tStep = m_tGridStep;
        v = (bAscending ? m_tMin : m_tMax).vScaledFloorToStep(tStep);
    } else {
        // The start is aligned to the base step, but the stride is ten times that unless the chart
        // shows an international index or a rate. With a base step of 0.5 and a top of 124.3 the
        // values run 124, 119, 114, so they need not be multiples of the stride.
        v = (bAscending ? m_tMin : m_tMax).vScaledFloorToStep(m_tBaseGridStep);
        tStep = m_tBaseGridStep;
        tStep.fValue *= bIsIntlOrForex() ? 1 : 10;
    }
    // A step that is not positive would not move the value towards the end of the range. The line
    // style set above is restored on this exit too.
    if (!(tStep.fValue > 0)) {
        vSetLineStyle(0, 0, 1);
        return;
    }
    const int iDecimals = m_pDoc ? m_pDoc->m_iDecimals : 2;
    const bool bLog = m_dwFlags & TEK_LOG_SCALE;
    // The cap ends the loop even when the step is too small to change a large single-precision
    // value.
    for (int iGuard = 0; iGuard < 10000; ++iGuard) {
        // Going down, a logarithmic axis stops before the bottom value itself, while a linear one
        // still includes it.
        if (bAscending ? v.bScaledGreater(m_tMax) : bLog ? !v.bScaledGreater(m_tMin) : v.bScaledLess(m_tMin)) break;
        // Brings the value back to scale 100, the one the mapping works in: 523 at scale 1000
        // becomes 52.3.
        const float f = v.oNormalized().fValue * 100 / v.oNormalized().iScale;
        const int y = iValueToYRounded(f);
        if (y > 4 && y < m_iHeight - 4) {
            if (m_dwFlags & TEK_GRID_LINES) {
                vSetColor(8);
                vDrawLine(0, y, m_iWidth, y);
            }
            if (m_dwFlags & TEK_VALUE_LABELS) {
                std::string sText;
                if (m_dwFlags & TEK_PERCENT_LABELS) {
                    // Open point: without a reference close the percentages are left out.
                    if (dRef != 0) {
                        const double p = 100 * (f - dRef) / dRef;
                        // |p| is rounded to one decimal before it is split, so 1.96 reads 2.0.
                        const long long q = std::llround(std::min(std::fabs(p), 1e12) * 10);
                        char sz[48];
                        // The sign depends on the rounded figure, so -0.04 reads 0.0% without a
                        // minus.
                        std::snprintf(sz, sizeof sz, "%s%lld.%lld%%", p < 0 && q != 0 ? "-" : " ", q / 10, q % 10);
                        sText = sz;
                    }
                } else {
                    sText = vFormatSignedDecimal(iDecimals, f);
                }
                auto draw = [&] {
                    vChartText(m_iWidth + 2, y - m_iCharHeight / 2, sText, bLog ? 3 : 7, m_iCharHeight);
                    vSetColor(7);
                    vPutPixel(m_iWidth + 2, y);
                };
                if (m_tGridStep.fValue > 0) {
                    T_ViewSettings t;
                    vGetViewSettings(&t);
                    // The label lies right of the chart's width. The viewport grows to the right
                    // and bottom but keeps its origin, so the same coordinates hold, and the old
                    // one is restored straight after.
                    vSetViewPort(t.left, t.top, iGetMaxX(), iGetMaxY(), 0);
                    draw();
                    vSetViewPort(t.left, t.top, t.right, t.bottom, 0);
                } else {
                    draw();
                }
            }
        }
        if (bAscending) v.vScaledAdd(tStep);
        else v.vScaledSubtract(tStep);
    }
    vSetLineStyle(0, 0, 1);
}

// Values of out before iFirst are kept and the average continues from the last of them, so they
// must come from the same period, kind and basis. A series shorter than iFirst resumes at its own
// end.
void C_PRICE_INDEXED_CHART::vCloseAverage(std::vector<float>& out, int iFirst, int n, bool bSmoothed) {
    if (!m_pDoc) return;
    const int iEnd = m_pDoc->iGetRecordCount();
    const FO_COHLV foClose(0);
    if (m_pDoc->m_bShowAdjusted) {
        if (bSmoothed) vRecordSmoothedAverage(out, m_pDoc->m_vShown, iFirst, iEnd, foClose, n);
        else vRecordMovingAverage(out, m_pDoc->m_vShown, iFirst, iEnd, foClose, n);
    } else if (m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2) {
        if (bSmoothed) vDocSmoothedAverageExRight(out, *m_pDoc, iFirst, iEnd, foClose, n);
        else vDocMovingAverageExRight(out, *m_pDoc, iFirst, iEnd, foClose, n);
    } else {
        if (bSmoothed) vDocSmoothedAverage(out, *m_pDoc, iFirst, iEnd, foClose, n);
        else vDocMovingAverage(out, *m_pDoc, iFirst, iEnd, foClose, n);
    }
}

void C_PRICE_INDEXED_CHART::vComputePlainAverages(int iFirst) {
    if (!m_pArgs || !m_pDoc || !m_pSeries) return;
    const bool bTrend = bDrawsTrendLines();
    // The smaller count keeps the index inside both the line settings and m_pSeries.
    for (int k = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; k >= 0; --k) {
        const int n = m_pArgs->iGetPeriod(k);
        // A trend-line code is no period: those lines are computed apart.
        if (bTrend && (n == kShortTrendLine || n == kLongTrendLine)) continue;
        // A true bIsAverageLine selects the smoothed average: with period 5, a previous value of
        // 10 and a close of 15 it gives (4 * 10 + 15) / 5 = 11.
        vCloseAverage(m_pSeries[k], iFirst, n, m_pArgs->bIsAverageLine(k));
    }
}

bool C_PRICE_INDEXED_CHART::bDrawsTrendLines() const {
    for (const char* p : kBullBearCharts)
        if (m_sChartName == p) return true;
    return false;
}

int C_PRICE_INDEXED_CHART::iDrawPriceSeries(const std::vector<float>& v, int iColour, int iKind, int iWidth) {
    if (m_pDoc && !m_pDoc->m_bShowAdjusted && m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2)
        return iDrawSegmentedLine(v, iColour, iKind, iWidth);
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    // Nothing to draw is no failure: the result is 0 if the chart can be drawn on and -1
    // otherwise.
    if (iFirst >= iEnd) return bCheckDrawable() ? 0 : -1;
    return iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iColour, iKind, iWidth);
}

int C_PRICE_INDEXED_CHART::iDrawStyledSeries(int n) {
    if (!m_pSeries || n < 0 || n >= m_iSeriesCount) return -1;
    const std::vector<float>& v = m_pSeries[n];
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    if (iFirst >= iEnd) return bCheckDrawable() ? 0 : -1;
    return iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
}

void C_PRICE_INDEXED_CHART::vAverageOfFour(std::vector<float>& vOut, int a, int b, int c, int d) {
    vOut.clear();
    if (!m_pDoc) return;
    const int iEnd = m_pDoc->iGetRecordCount();
    const FO_COHLV foClose(0);
    // Starts empty, so each average is built from record 0 and resumes nothing.
    std::vector<float> v[4];
    const int n[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        if (m_pDoc->m_bShowAdjusted) vRecordMovingAverage(v[i], m_pDoc->m_vShown, 0, iEnd, foClose, n[i]);
        else if (m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2) vDocMovingAverageExRight(v[i], *m_pDoc, 0, iEnd, foClose, n[i]);
        else vDocMovingAverage(v[i], *m_pDoc, 0, iEnd, foClose, n[i]);
    }
    // Cut to the shortest of the four, so that no index runs past an average that came out
    // shorter.
    const size_t m = std::min({v[0].size(), v[1].size(), v[2].size(), v[3].size()});
    for (size_t i = 0; i < m; ++i) vOut.push_back((v[0][i] + v[1][i] + v[2][i] + v[3][i]) * 0.25f);
}

void C_PRICE_INDEXED_CHART::vCompute(int iFirst) {
    vComputePlainAverages(iFirst);
    if (!m_pArgs || !m_pSeries || !bDrawsTrendLines()) return;
    // A trend line is computed in full whatever the start bar.
    for (int k = 0; k < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++k) {
        const int n = m_pArgs->iGetPeriod(k);
        // The period is a code here and the real windows are the four numbers passed. On a chart
        // outside kBullBearCharts the same number is used as an ordinary period.
        if (n == kShortTrendLine) vAverageOfFour(m_pSeries[k], 3, 5, 8, 13);
        else if (n == kLongTrendLine) vAverageOfFour(m_pSeries[k], 21, 34, 55, 89);
    }
}
