/*
 * Computes and draws five charts on a common price base: high-low bars, two-phase stops, blocks
 * between closes, close lines, and five levels per bar. Each chart's constructor loads its
 * arguments before it creates the series, because the line count decides the array size everywhere
 * but in the SAR; labels are added in series order. SAR and CDP compute their own values, while
 * the others rely on the inherited vCompute. The charts draw their series from the last to the
 * first, so series 0 ends on top.
 */
#include "chart/indicators/PriceOverlayCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <istream>

namespace {

constexpr int kBaseColours[7] = {14, 10, 11, 9, 6, 12, 4};

// The corners may come in either order, as the two closes of a block do, so they are sorted before
// the draw call.
void vFill(int iColour, int x1, int y1, int x2, int y2) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void vOutline(int iColour, int x1, int y1, int x2, int y2) {
    vSetColor(iColour);
    vDrawRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

// ---- the shared overlay base -------------------------------------------------

C_PRICE_OVERLAY::C_PRICE_OVERLAY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                 const char* pszName, int iMaxLines, int iMinLines)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs, pszName), m_iMaxLines(iMaxLines), m_iMinLines(iMinLines) {}

bool C_PRICE_OVERLAY::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, m_iMaxLines, m_iMinLines); }

// Appends to m_vsLabels, so the labels of earlier series must already be there: C_CDP puts its
// five level names first, and its averages then take labels 5, 6 and on.
void C_PRICE_OVERLAY::vAverageCaptions(int iFrom) {
    for (int i = iFrom; i < m_pArgs->iGetLineCount(); ++i) {
        char sz[20];
        std::snprintf(sz, sizeof sz, m_pArgs->bIsAverageLine(i) ? "%dEMA" : "%d MA", m_pArgs->iGetPeriod(i));
        m_vsLabels.push_back(sz);
    }
}

void C_PRICE_OVERLAY::vTrendCaptions() {
    for (int i = 0; i < m_pArgs->iGetLineCount(); ++i) {
        const int p = m_pArgs->iGetPeriod(i);
        char sz[20];
        // The trend lines are marked by negative periods and must be caught before the number is
        // printed, or the label would read "-1 MA".
        if (p == kShortTrendLine) std::snprintf(sz, sizeof sz, "SHORT");
        else if (p == kLongTrendLine) std::snprintf(sz, sizeof sz, "LONG");
        else std::snprintf(sz, sizeof sz, m_pArgs->bIsAverageLine(i) ? "%dEMA" : "%d MA", p);
        m_vsLabels.push_back(sz);
    }
}

void C_PRICE_OVERLAY::vDrawLinesByExRight(bool bLastFirst) {
    // Missing arguments count as no lines, and a line without a series is left out.
    const int n = std::min(m_pArgs ? m_pArgs->iGetLineCount() : 0, m_iSeriesCount);
    for (int j = 0; j < n; ++j) {
        const int k = bLastFirst ? n - 1 - j : j;
        const std::vector<float>& v = m_pSeries[k];
        if (bShowAdjusted()) {
            const int iFirst = std::max(m_iViewFirst, 0), iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
            if (iFirst < iEnd)
                iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
        } else {
            iDrawSegmentedLine(v, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
        }
    }
}

void C_PRICE_OVERLAY::vDrawAverages(int iFirstSeries, int iCount) {
    // As the K chart draws them: broken at the ex-right bars of an
    // unadjusted day, week or month document.
    if (!m_pSeries) return;
    // A count that reaches past the last series is cut here, so callers may pass the full line
    // count.
    for (int n = std::min(iFirstSeries + iCount, m_iSeriesCount) - 1; n >= iFirstSeries; --n)
        iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
}

// ---- BAR -------------------------------------------------------------------

C_BAR_CHART::C_BAR_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_OVERLAY(pDoc, rSection, new C_AVGLINE_ARGS(3, "", 0), "BAR", 5, 0) {
    m_iChartId = 1;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    vAverageCaptions(0);
}

void C_BAR_CHART::vDrawLines() {
    const int w = iPitch();
    if (w <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    vSetColor(15);
    for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd; ++i) {
        const T_GRID_REC r = tShown(i);
        // In the adjusted view a low of 0 or less marks a bar without a price. It is left blank
        // but keeps its place on the x axis.
        if (bShowAdjusted() && r.fLow <= 0) continue;
        // The middle of the bar's column: with a pitch of 7, the third visible bar stands at 2 * 7
        // + 3 = 17 and its close tick runs to 20.
        const int x = (i - m_iViewFirst) * w + (w >> 1);
        vDrawLine(x, iValueToYRounded(r.fHigh), x, iValueToYRounded(r.fLow));
        // A pitch of one pixel has no room for the close tick.
        if (w >= 2) vDrawLine(x, iValueToYRounded(r.fClose), x + (w >> 1), iValueToYRounded(r.fClose));
    }
    // The averages whatever "MA顯示" says.
    vDrawAverages(0, m_pArgs->iGetLineCount());
    vDrawHighLowLabels();
}

// ---- SAR -------------------------------------------------------------------

C_SAR::C_ARGS::C_ARGS() : C_AVGLINE_ARGS(2, "", 0) { vSetDefaults(); }

void C_SAR::C_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    // The extra values go in behind the line values, so the base defaults must be set first. Extra
    // 0 is the step in percent, extra 1 the reversal window in bars.
    m_vValues.push_back(iDefaultExtra(0));
    m_vValues.push_back(iDefaultExtra(1));
    m_iExtraCount = 2;
    m_bChanged = false;
}

void C_SAR::C_ARGS::vReadText(std::istream& is) {
    C_AVGLINE_ARGS::vReadText(is);
    // Two lines and two extra values, or the defaults.
    if (m_vValues.size() != 10) vSetDefaults();
    // When the text was accepted, vSetDefaults has not run, so the extra count is set here.
    // Clearing the changed mark in both cases keeps replaced defaults from counting as an edit.
    m_iExtraCount = 2;
    m_bChanged = false;
}

void C_SAR::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    static const char* const kRows[4] = {"下限 %4d %%", "上限 %4d %%", "遞增 %4d %%", "採用 %4d SAR"};
    if (iRow < 0 || iRow > 3 || iRow >= iGetRowCount()) throw EXP_CHART_ARGS{};
    // Rows 0 and 1 show the limits, which are stored as line periods; rows 2 and 3 show extras 0
    // and 1. Each format takes exactly one integer.
    std::snprintf(psz, uSize, kRows[iRow], iRow < 2 ? iGetPeriod(iRow) : iGetExtra(iRow - 2));
}

C_SAR::C_SAR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_OVERLAY(pDoc, rSection, new C_ARGS, "SAR", 2, 2) {
    m_iChartId = 17;
    bLoadArgs();
    vSetSeries(pNewSeriesArray(2), 2);
    m_vsLabels = {"SAR+", "SAR-"};
}

C_SAR::~C_SAR() {
    // This body runs before the base destructors, so m_pArgs can still be changed. Limits of 20
    // and 2 become 2 and 20.
    if (m_pArgs && m_pArgs->iGetLineCount() >= 2 && m_pArgs->iGetPeriod(1) < m_pArgs->iGetPeriod(0)) {
        const int a = m_pArgs->iGetPeriod(0), b = m_pArgs->iGetPeriod(1);
        m_pArgs->vSetPeriod(0, b);
        m_pArgs->vSetPeriod(1, a);
    }
}

// The stop, its factor, the phase and the window live only in this call, so the walk starts at bar
// 1 whatever iFirst is. Bar 0 only seeds it: the phase starts as falling, with the stop at that
// bar's high.
void C_SAR::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetLineCount() < 2 || m_pArgs->iGetExtraCount() < 2) throw EXP_CHART_ARGS{};
    const int N = m_pDoc->iGetRecordCount();
    if (N <= 0) return;
    for (int k = 0; k < 2; ++k) {
        std::vector<float>& v = m_pSeries[k];
        // Cutting at iFirst before padding matters: a bar normally writes just one of the two
        // series, so an old value in the other would otherwise survive as a false stop.
        v.resize(std::min(v.size(), static_cast<size_t>(std::max(iFirst, 0))));
        v.resize(static_cast<size_t>(N), kNoValue);
    }
    const float lo = static_cast<float>(m_pArgs->iGetPeriod(0) / 100.0);
    const float hi = static_cast<float>(m_pArgs->iGetPeriod(1) / 100.0);
    const float inc = static_cast<float>(m_pArgs->iGetExtra(0) / 100.0);
    // The reversal window is at least two bars; the raised value is saved.
    if (m_pArgs->iGetExtra(1) < 2) m_pArgs->vSetExtra(1, 2);
    // The queues hold the bars before the current one: a window of 6 keeps 5 of them and adds the
    // current bar.
    const size_t n = static_cast<size_t>(m_pArgs->iGetExtra(1) - 1);
    std::vector<float>& vUp = m_pSeries[0];
    std::vector<float>& vDown = m_pSeries[1];
    T_GRID_REC r = tShown(0), p;
    float S = r.fHigh, F = lo;
    bool bRising = false;
    std::deque<float> dHighs, dLows;
    for (int i = 1; i < N; ++i) {
        p = r;
        r = tShown(i);
        const float H = r.fHigh, L = r.fLow, Hp = p.fHigh, Lp = p.fLow;
        // The queues take bars from bar 1 on, so at bar 1 they are empty and bar 0 is brought in
        // here.
        float EH = dHighs.empty() ? std::max(Hp, H) : H, EL = dLows.empty() ? std::min(Lp, L) : L;
        for (float f : dHighs) EH = std::max(EH, f);
        for (float f : dLows) EL = std::min(EL, f);
        const bool bWasRising = bRising;
        const size_t u = static_cast<size_t>(i);
        if (!bRising) {
            // A lower low raises the factor before it is used. With a stop of 110, a previous low
            // of 100, a factor of 0.02 and a step of 0.02, a new low gives 0.04, and the stop
            // falls to 110 - 10 * 0.04 = 109.6.
            if (Lp > L) F = std::min(F + inc, hi);
            S = S - (S - Lp) * F;
            vDown[u] = S;
            // A high of this or the previous bar above the stop ends the falling phase. The new
            // stop is the window's lowest low, and this bar then has a value in both series.
            if (std::max(H, Hp) > S) {
                vUp[u] = EL;
                S = EL;
                bRising = true;
            }
        } else {
            // The mirror of the falling phase: a higher high raises the factor, and the stop
            // climbs towards the previous high.
            if (H > Hp) F = std::min(F + inc, hi);
            S = S + (Hp - S) * F;
            vUp[u] = S;
            if (std::min(L, Lp) < S) {
                vDown[u] = EH;
                S = EH;
                bRising = false;
            }
        }
        // Each phase begins again at the lower limit; without this a new stop would start at the
        // speed the old one had reached.
        if (bRising != bWasRising) F = lo;
        if (n > 0) {
            if (dHighs.size() >= n) dHighs.pop_front();
            if (dLows.size() >= n) dLows.pop_front();
            dHighs.push_back(H);
            dLows.push_back(L);
        }
    }
}

void C_SAR::vDrawLines() {
    vDrawCandles();
    for (int n = 1; n >= 0; --n) iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
}

// ---- 寶塔 ------------------------------------------------------------------

int C_TOWER::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {6, 24, 72, 144, 288};
    // The remainder of a negative number is negative in C++, so 5 is added before the second one:
    // n = -1 gives 4, and n = 5 wraps to 0.
    return kPeriods[((n % 5) + 5) % 5];
}

void vTrendLineRowText(C_CHART_ARGS& rArgs, int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    const int p = rArgs.iGetPeriod(iRow);
    if (p == kShortTrendLine) std::snprintf(psz, uSize, "短多空");
    else if (p == kLongTrendLine) std::snprintf(psz, uSize, "長多空");
    else std::snprintf(psz, uSize, rArgs.bIsAverageLine(iRow) ? "%4dEMA" : "%4d MA", p);
}

void C_TOWER::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    // The common row text first, then this chart's.
    C_CHART_ARGS::vRowText(iRow, psz, uSize);
    // Rows after the lines keep the common text written above; the trend text needs a valid line
    // index because it reads that line's period.
    if (iRow < iGetLineCount()) vTrendLineRowText(*this, iRow, psz, uSize);
}

C_TOWER::C_TOWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TOWER(pDoc, rSection, new C_ARGS, "寶塔", 21) {}

C_TOWER::C_TOWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                 int iChartId)
    : C_PRICE_OVERLAY(pDoc, rSection, pArgs, pszName, 5, 0) {
    m_iChartId = iChartId;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    vTrendCaptions();
}

bool C_TOWER::bDrawTowerBlocks(float h) {
    const int w = iPitch();
    if (w <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return false;
    }
    int m, rr, iPen, iWick;
    // Only m and rr, the left and right offsets of a block within its column, are used here.
    vCandleGeometry(w, m, rr, iPen, iWick);
    // PL and PH are the lower and upper triggers, PC the last colour, YA and YB the last block's
    // two close positions. These start values make a first positive close pass both tests below,
    // so the first block takes colour 12.
    float PL = 1e36f, PH = 0;
    int PC = 3, YA = 0, YB = 0;
    for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd; ++i) {
        // Bar 0 has no predecessor and is compared with itself.
        const T_GRID_REC t = tShown(i), q = tShown(std::max(i - 1, 0));
        // An adjusted bar without a price leaves the state as it is.
        if (bShowAdjusted() && (t.fLow <= 0 || q.fLow <= 0)) continue;
        const float c = t.fClose, p = q.fClose;
        const int x0 = (i - m_iViewFirst) * w;
        int C = PC;
        // A close between the triggers keeps the colour. With h = 0, closes of 100 and then 105
        // set them to 100 and 105: next, 99 turns to 3, 103 stays at 12. When both tests hold, the
        // second wins.
        if (PL > c) C = 3;
        if (c > PH) C = 12;
        const int yc = iValueToYRounded(c), yp = iValueToYRounded(p);
        if (C == 3) {
            vFill(3, x0 + m, yc, x0 + rr, yp);
            // On a turn, the part that overlaps the previous block is redrawn in the old style.
            // After 100 to 105, a fall to 99 shows 100 to 105 as an outline in the old colour and
            // only 99 to 100 filled in the new one. YA of 0 stands for no earlier block.
            if (YA != 0 && PC != 3 && std::max(c, p) > PL) {
                vFill(0, x0 + m, YA, x0 + rr, YB);
                vOutline(PC, x0 + m, YA, x0 + rr, YB);
            }
        } else {
            vOutline(C, x0 + m, yc, x0 + rr, yp);
            // The same turn upwards: the old span is filled in the old colour over the new
            // outline, so it must be drawn second.
            if (YA != 0 && PC != C && std::min(c, p) < PH) vFill(PC, x0 + m, YA, x0 + rr, YB);
        }
        PL = (1 + h) * std::min(c, p);
        PH = (1 - h) * std::max(c, p);
        YA = yc;
        YB = yp;
        PC = C;
    }
    return true;
}

void C_TOWER::vDrawLines() {
    // When the pitch leaves no room, the message stands alone, without averages or high-low
    // labels.
    if (!bDrawTowerBlocks(0)) return;
    vDrawAverages(0, m_pArgs->iGetLineCount());
    vDrawHighLowLabels();
}

// ---- CLOSE -----------------------------------------------------------------

int C_CLOSE::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[6] = {1, 6, 24, 72, 144, 288};
    return kPeriods[((n % 6) + 6) % 6];
}

int C_CLOSE::C_ARGS::iDefaultColour(int n) {
    static const int kColours[6] = {14, 10, 11, 9, 6, 15};
    return kColours[((n % 6) + 6) % 6];
}

void C_CLOSE::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow < 0 || iRow >= iGetLineCount()) throw EXP_CHART_ARGS{};
    // Row 0 is the close line and is named so even if its period is not 1.
    const char* f = iRow == 0 ? "%4d CLOSE" : bIsAverageLine(iRow) ? "%4dEMA" : "%4d MA";
    std::snprintf(psz, uSize, f, iGetPeriod(iRow));
}

C_CLOSE::C_CLOSE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_OVERLAY(pDoc, rSection, new C_ARGS, "CLOSE", 6, 1) {
    m_iChartId = 22;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    if (n > 0) {
        char sz[20];
        const int p = m_pArgs->iGetPeriod(0);
        // The blank goes at three digits, so the label keeps its width: "24 CLOSE" and "144CLOSE"
        // both have 8 characters.
        std::snprintf(sz, sizeof sz, p < 100 ? "%d CLOSE" : "%dCLOSE", p);
        m_vsLabels.push_back(sz);
    }
    vAverageCaptions(1);
}

void C_CLOSE::vDrawLines() {
    for (int n = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; n >= 0; --n)
        iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
    vDrawHighLowLabels();
}

// ---- CDP -------------------------------------------------------------------

int C_CDP::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {6, 24, 72, 144, 288};
    return kPeriods[((n % 5) + 5) % 5];
}

C_CDP::C_CDP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_OVERLAY(pDoc, rSection, new C_ARGS, "CDP", 5, 0) {
    m_iChartId = 25;
    bLoadArgs();
    // The levels take series 0 to 4 and average line i takes series 5 + i, so three averages make
    // eight series.
    const int n = LEVELS + m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    m_vsLabels = {"AH  -", "NH  -", "CDP -", "NL  -", "AL  -"};
    vAverageCaptions(0);
}

int C_CDP::iGetLineColour(int n) {
    static const int kLevels[LEVELS] = {4, 7, 2, 3, 15};
    if (n >= 0 && n < LEVELS) return kLevels[n];
    // Averages count from the first series after the levels: series 5 gets colour 14, and series
    // 12 wraps round to it again.
    return kBaseColours[(((n - LEVELS) % 7) + 7) % 7];
}
int C_CDP::iGetLineKind(int n) { return n < LEVELS ? 0 : C_PRICE_INDEXED_CHART::iGetLineKind(n - LEVELS); }
int C_CDP::iGetLineWidth(int n) { return n < LEVELS ? 1 : C_PRICE_INDEXED_CHART::iGetLineWidth(n - LEVELS); }

void C_CDP::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    for (int i = 0; i < m_pArgs->iGetLineCount() && LEVELS + i < m_iSeriesCount; ++i)
        vCloseAverage(m_pSeries[LEVELS + i], iFirst, m_pArgs->iGetPeriod(i), m_pArgs->bIsAverageLine(i));
    // Only grows the levels; the loop below fills them from iFirst on. iFirst must therefore not
    // lie past the bars already computed, or those between would keep 0.
    for (int k = 0; k < LEVELS; ++k)
        if (m_pSeries[k].size() < static_cast<size_t>(N)) m_pSeries[k].resize(static_cast<size_t>(N), 0.0f);
    for (int i = std::max(iFirst, 0); i < N; ++i) {
        const T_GRID_REC r = tShown(i);
        const float H = r.fHigh, L = r.fLow, C = r.fClose;
        // The close counts twice. High 110, low 100 and close 108 give 426 / 4 = 106.5, and from
        // it AH 116.5, NH 113, NL 103 and AL 96.5.
        const float fCdp = (H + L + 2 * C) * 0.25f;
        const size_t u = static_cast<size_t>(i);
        m_pSeries[CDP][u] = fCdp;
        m_pSeries[AH][u] = (H + fCdp) - L;
        m_pSeries[NH][u] = 2 * fCdp - L;
        m_pSeries[NL][u] = 2 * fCdp - H;
        m_pSeries[AL][u] = (L + fCdp) - H;
    }
}

void C_CDP::vDrawLines() {
    vDrawCandles();
    for (int n = m_iSeriesCount - 1; n >= 0; --n)
        iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
    // The next period's levels, from the last bar to the right edge.
    if (!m_pDoc || m_iViewEnd == 0 || m_iViewEnd < m_pDoc->iGetRecordCount()) return;
    // Reached only when the view ends at the last record; in a view scrolled back, the bars that
    // follow are already known.
    const int w = iPitch();
    const size_t iLast = static_cast<size_t>(m_iViewEnd - 1);
    for (int k = 0; k < LEVELS; ++k) {
        if (iLast >= m_pSeries[k].size()) continue;
        vSetColor(iGetLineColour(k));
        const int y = iValueToYRounded(m_pSeries[k][iLast]);
        // Starts where the visible bars end: 60 bars at a pitch of 8 in a width of 500 leave the
        // strip from 480 to 500.
        vDrawLine(m_iViewCount * w, y, m_iWidth, y);
    }
}

void C_CDP::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (iMode == 0) {
        C_TEKCHART::vDrawCaptions(iRecord, iMode, iWidth);
        return;
    }
    // The check takes a position within the view, so the record index is shifted first; a bar that
    // cannot be drawn shows no values.
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int r = m_iCharHeight + m_iCharHeight / 8;
    for (int k = 0; k < m_iSeriesCount; ++k)
        vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, k * r, iGetLineColour(k), false, true);
}
