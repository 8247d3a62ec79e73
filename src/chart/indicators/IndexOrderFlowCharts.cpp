/*
 * Turns the buy, sell and trade fields of the document's records into float series and draws them
 * as bars or lines. In the first two classes a raw pass fills series 0, the average lines are
 * computed after it, and drawing clips both to the visible bars; a recalculation repeats these
 * steps before it sets the view and widens the value range. The line class replaces the raw pass
 * and the drawing and keeps the rest of that path. The order-trade class stands apart: it holds
 * two series and rebuilds both from the records, even while drawing.
 */
#include "chart/indicators/IndexOrderFlowCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Indexed by the chart's flag, so the order must match the ids that the constructors derive from
// the same flag: 242 and 243 here, 244 to 246 for the line names.
const char* const kBuySellNames[2] = {"買賣差", "買賣筆"};
const char* const kLineNames[3] = {"均買", "均賣", "均差"};

T_GRID_REC tRecord(const C_TEK_DOC* pDoc, int i) {
    T_GRID_REC r;
    if (pDoc) pDoc->pGetRecord(&r, i);
    return r;
}

// A value mapped back from a row, truncated to a whole number.
float fWholeValue(float f) { return std::trunc(f); }
}  // namespace

// ---- 買賣差, 買賣筆 ----------------------------------------------------------------

C_TEKCHART_INDEX_BUY_SELL::C_TEKCHART_INDEX_BUY_SELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection,
                                                     C_CHART_ARGS* pArgs, int iFlag)
    : C_TEKCHART_INDEX_BUY_SELL(pDoc, rSection, pArgs, kBuySellNames[iFlag & 1], 242 + (iFlag & 1), iFlag & 1) {
    // Series 0 has to be filled before the averages are computed.
    vRawPass();
    vCompute(0);
}

// Leaves the raw pass to the public constructors. A virtual call made while this base is being
// built would run this class's vRawPass and not the override of a derived chart.
C_TEKCHART_INDEX_BUY_SELL::C_TEKCHART_INDEX_BUY_SELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection,
                                                     C_CHART_ARGS* pArgs, const char* pszName, int iChartId, int iFlag)
    : C_SERIES_CAPTION_CHART(pDoc, rSection, pArgs, pszName), m_iFlag(iFlag) {
    m_iChartId = iChartId;
    m_iLines = iSetAverageLines();
}

C_TEKCHART_INDEX_BUY_SELL::~C_TEKCHART_INDEX_BUY_SELL() {
    if (m_pSeries) m_pSeries[0].clear();
}

// Only the last record can count as empty; for an earlier bar the answer is false even when its
// fields are 0. Both ends of the field range are tested.
bool C_TEKCHART_INDEX_BUY_SELL::bEmptyLastBar(int i, int iFrom, int iTo) const {
    if (!m_pDoc || i != m_pDoc->iGetRecordCount() - 1) return false;
    const T_GRID_REC r = tRecord(m_pDoc, i);
    for (int f = iFrom; f <= iTo; ++f)
        if (r.fField(f) != 0) return false;
    return true;
}

// Appends bars beyond the series' length and rewrites the others in place, so it can run again
// without clearing. h carries the last nonzero difference: raw values 5, 0, -3 are stored as 5, 5,
// -3.
void C_TEKCHART_INDEX_BUY_SELL::vRawPass() {
    if (!m_pDoc || !m_pSeries) return;
    std::vector<float>& v = m_pSeries[0];
    float h = 0;
    const int N = m_pDoc->iGetRecordCount();
    for (int i = 0; i < N; ++i) {
        const bool bEmpty = bEmptyLastBar(i, 21, 32);
        const T_GRID_REC r = tRecord(m_pDoc, i);
        float x = bEmpty ? 0 : m_iFlag == 0 ? r.fField(25) - r.fField(27) : r.fField(26) - r.fField(28);
        if (i >= static_cast<int>(v.size())) {
            // A difference of 0 after bar 0 repeats the last one.
            if (i == 0 || x != 0) h = x;
            v.push_back(h);
        } else if (!bEmpty) {
            // The same carry as in the append branch, so a rewritten bar gets the value that a
            // fresh pass would give. An empty last bar skips this branch and keeps its stored
            // value.
            if (x == 0) x = h;
            else h = x;
            v[static_cast<size_t>(i)] = x;
        }
    }
}

void C_TEKCHART_INDEX_BUY_SELL::vAverages(int iFirst) {
    vComputeAverageLines(iFirst, m_iLines);
}

void C_TEKCHART_INDEX_BUY_SELL::vCompute(int iFirst) { vAverages(iFirst); }

// Recomputes from bar 0 whatever iFirst is; the arguments only set the view. The count m_iLines +
// 1 takes in the raw series beside its averages.
void C_TEKCHART_INDEX_BUY_SELL::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vRawPass();
    vCompute(0);
    vSetViewRange(iFirst, iCount);
    vWidenRange(m_iLines + 1);
}

bool C_TEKCHART_INDEX_BUY_SELL::bOpenSetup(const T_Rect& rRect) {
    return m_pArgs ? bRunSetupPanel(rRect, 5, 0, true, SETUP_BARSPECIAL) : false;
}

void C_TEKCHART_INDEX_BUY_SELL::vDrawLines() {
    vDrawSeriesBars(0);
    vDrawAverageLines();
}

void C_TEKCHART_INDEX_BUY_SELL::vDrawAverageLines() {
    for (int i = m_iLines - 1; i >= 0; --i) {
        const std::vector<float>& v = m_pSeries[i + 1];
        if (v.empty()) continue;
        // Clips the view to the stored values: a view of 5 to 20 over 12 values draws bars 5 to
        // 11.
        const int a = std::max(m_iViewFirst, 0), b = std::min(m_iViewEnd, static_cast<int>(v.size()));
        if (a < b) iDrawLine(v.data() + a, v.data() + b, -1, iGetLineColour(i), 0, 1);
    }
}

void C_TEKCHART_INDEX_BUY_SELL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawLineCaptions(iRecord, iMode, iWidth, m_iLines, "B-S ", 15);
}

// ---- 均買, 均賣, 均差 -------------------------------------------------------------

C_TEKCHART_INDEX_BUY_SELL_LINE::C_TEKCHART_INDEX_BUY_SELL_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection,
                                                               C_CHART_ARGS* pArgs, int iFlag)
    : C_TEKCHART_INDEX_BUY_SELL(pDoc, rSection, pArgs, kLineNames[std::clamp(iFlag, 0, 2)], 244 + std::clamp(iFlag, 0, 2),
                                std::clamp(iFlag, 0, 2)) {
    vRawPass();
    vCompute(0);
}

// Truncation goes toward zero, so 3.9 reads as 3 and -3.9 as -3.
float C_TEKCHART_INDEX_BUY_SELL_LINE::dYToValue(int iRow, int iFlag) {
    return fWholeValue(C_TEKCHART::dYToValue(iRow, iFlag));
}

void C_TEKCHART_INDEX_BUY_SELL_LINE::vRawPass() {
    if (!m_pDoc || !m_pSeries) return;
    std::vector<float>& v = m_pSeries[0];
    const int N = m_pDoc->iGetRecordCount();
    T_GRID_REC p;
    for (int i = 0; i < N; ++i) {
        const T_GRID_REC r = tRecord(m_pDoc, i);
        float bq = r.fField(25), bc = r.fField(26), sq = r.fField(27), sc = r.fField(28);
        // A minute bar of the same day holds the day's running totals.
        if (i > 0 && r.lTime - p.lTime <= 16200) {
            // Subtracting the previous record leaves this bar's own orders. Totals of 100 in 20
            // orders, then 160 in 30, give 60 / 10 = 6 for the second bar.
            bq -= p.fField(25);
            bc -= p.fField(26);
            sq -= p.fField(27);
            sc -= p.fField(28);
        }
        float B = 0, S = 0;
        // Both counts must be nonzero, which keeps the divisions off zero; otherwise both sizes
        // stay 0.
        if (bc != 0 && sc != 0) {
            B = bq / bc;
            S = sq / sc;
        }
        const bool bEmpty = bEmptyLastBar(i, 25, 28);
        const float x = bEmpty ? 0 : m_iFlag == 0 ? B : m_iFlag == 1 ? S : B - S;
        // Nothing is carried forward here: a new empty last bar is stored as 0, while one that
        // already has a value keeps it.
        if (i >= static_cast<int>(v.size())) v.push_back(i > 0 && bEmpty ? 0 : x);
        else if (!bEmpty) v[static_cast<size_t>(i)] = x;
        // Keeps the record with its running totals, not the differences taken above, because the
        // next bar subtracts from totals.
        p = r;
    }
}

void C_TEKCHART_INDEX_BUY_SELL_LINE::vDrawLines() {
    // i counts series, not average lines, so series 0 comes last, on top and in its own colour. An
    // empty series fails the a < b test.
    for (int i = m_iLines; i >= 0; --i) {
        const std::vector<float>& v = m_pSeries[i];
        const int a = std::max(m_iViewFirst, 0), b = std::min(m_iViewEnd, static_cast<int>(v.size()));
        if (a < b) iDrawLine(v.data() + a, v.data() + b, -1, i == 0 ? 14 : iGetLineColour(i - 1), 0, 1);
    }
}

void C_TEKCHART_INDEX_BUY_SELL_LINE::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawLineCaptions(iRecord, iMode, iWidth, m_iLines, "AVG ", 14);
}

// ---- BS-T ------------------------------------------------------------------------

C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF(C_TEK_DOC* pDoc,
                                                                           const T_IniSectionRef& rSection,
                                                                           C_CHART_ARGS* pArgs, int iFlag)
    : C_TEKCHART(pDoc, rSection, pArgs, "BS-T"), m_iFlag(iFlag) {
    m_iChartId = 247 + iFlag;
    bLoadArgs();
    // The two series must exist before vCompute, which returns at once without them.
    vSetSeries(pNewSeriesArray(2), 2);
    m_vsLabels = {"B-T", "S-T"};
    vCompute(0);
}

float C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::dYToValue(int iRow, int iFlag) {
    return fWholeValue(C_TEKCHART::dYToValue(iRow, iFlag));
}

void C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::vCompute(int) {
    if (!m_pDoc || !m_pSeries) return;
    m_pSeries[0].clear();
    m_pSeries[1].clear();
    for (int i = 0; i < m_pDoc->iGetRecordCount(); ++i) {
        const T_GRID_REC r = tRecord(m_pDoc, i);
        m_pSeries[0].push_back(r.fField(25) - r.fField(31));
        // With sell orders of 300 and trades of 200, flag 1 stores 100 and flag 0 stores -100.
        m_pSeries[1].push_back(m_iFlag == 1 ? r.fField(27) - r.fField(31) : r.fField(31) - r.fField(27));
    }
}

void C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vCompute(0);
    vSetViewRange(iFirst, iCount);
    vWidenRange(2);
}

bool C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::bOpenSetup(const T_Rect&) { return false; }

void C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::vDrawLines() {
    // Both series again from the records on every draw.
    vCompute(0);
    vWidenRange(2);
    const std::vector<float>&a = m_pSeries[0], &b = m_pSeries[1];
    const int i0 = std::max(m_iViewFirst, 0);
    // Taking the shorter length lets the bar drawing below receive an end pointer for the first
    // series alone.
    const int i1 = std::min({m_iViewEnd, static_cast<int>(a.size()), static_cast<int>(b.size())});
    if (i0 >= i1) return;
    if (m_iFlag == 0) {
        vDrawTwoSeriesBars(a.data() + i0, b.data() + i0, a.data() + i1);
    } else {
        iDrawLine(a.data() + i0, a.data() + i1, -1, 14, 0, 1);
        iDrawLine(b.data() + i0, b.data() + i1, -1, 10, 0, 1);
    }
}

void C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight + m_iCharHeight / 8;
    for (int k = 0; k < 2; ++k) {
        const int iColour = k == 0 ? 14 : 10;
        if (iMode == 0) {
            const std::string s = k == 0 ? "B-T" : "S-T";
            // Right-aligned: a width of 100 and characters 8 wide put the three letters at 100 -
            // 24 + 1 = 77.
            vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), k * h, s, iColour,
                       m_iCharHeight);
        } else {
            // The S-T row reads sell orders less trades whatever the flag.
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, k * h, iColour, k == 1 && m_iFlag == 0, false);
        }
    }
}
