// The price-multiple charts and the line base of the fundamentals charts.
#include "chart/datasource/FundamentalCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "history/RingFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---- the other-data file ------------------------------------------------------------

bool bReadOtherRecords(const C_TEK_DOC& rDoc, std::vector<T_OTHER>& v) {
    // v is emptied first, so a failed read and a stock without records both leave it empty. The
    // return value tells them apart: false for a negative header count, true for a count of 0.
    v.clear();
    const std::string sCode = rDoc.m_oCommodity.sGetCode();
    C_FILE_OTHER f;
    const int c = f.iHeaderCount(sCode.c_str());
    if (c < 0) return false;
    if (c == 0) return true;  // nothing to walk
    std::vector<T_OTHER> vBuffer(static_cast<size_t>(c));
    const int m = f.iReadLast(sCode.c_str(), vBuffer.data(), c);
    // Fewer records than the header counts land at the buffer's end.
    if (m > 0) v.assign(vBuffer.end() - m, vBuffer.end());
    return true;
}

// Walks bars and records side by side. The record index i moves forward and is never set back, so
// both must be in ascending day order. vOut gets one value per bar, all zeros when v is empty.
void vWalkOtherRecords(const std::vector<T_OTHER>& v, const C_TEK_DOC& rDoc, bool bPB, bool bRepeatZero,
                       std::vector<float>& vOut) {
    const std::vector<T_GRID_REC>& K = rDoc.m_vRecords;
    const int N = static_cast<int>(K.size());
    vOut.assign(static_cast<size_t>(N), 0.0f);
    // The count actually read: with no record there is nothing to walk.
    const int c = static_cast<int>(v.size());
    if (c == 0) return;
    auto value = [&](int i) {
        const T_OTHER& r = v[static_cast<size_t>(i)];
        // The records hold the figures in hundredths: 1525 becomes 15.25.
        return static_cast<float>(bPB ? r.uPB : r.uPE) / 100.0f;
    };
    auto set = [&](int j, float f) {
        // With bRepeatZero a figure of 0 takes the value of the bar before, which must already be
        // set; this is why bars are filled in ascending order. Bar 0 has none before it and keeps
        // the 0.
        vOut[static_cast<size_t>(j)] = (bRepeatZero && j > 0 && f == 0) ? vOut[static_cast<size_t>(j) - 1] : f;
    };
    int i = 0;
    bool bFound = false;
    for (int j = 0; j < N; ++j) {
        // One second is taken off before the division, so a bar stamped exactly at midnight
        // belongs to the day that ends there: 86400 gives day 0, 86401 gives day 1.
        const int16_t D = static_cast<int16_t>((K[static_cast<size_t>(j)].lTime - 1) / 86400);
        // Counts the records passed over on this bar; the carry-over below depends on it.
        int a = 0;
        for (;;) {
            // The records are used up, so the last one stays in force for the remaining bars. c is
            // above 0 here, so i - 1 is a valid index.
            if (i >= c) {
                set(j, value(i - 1));
                break;
            }
            const int16_t d = v[static_cast<size_t>(i)].sDay;
            if (d == D) {
                // The first bar whose day matches a record also fills all bars before it with that
                // record's figure, so the line does not start with a step up from 0.
                if (!bFound) {
                    for (int b = 0; b < j; ++b) set(b, value(i));
                    bFound = true;
                }
                set(j, value(i));
                // The record is consumed by its bar. A second bar of the same day finds a later
                // record next, has passed none over, and takes value(i - 1), the same figure
                // again.
                ++i;
                break;
            }
            if (d < D) {
                ++i;
                ++a;
                continue;
            }
            // The next record lies after this bar. The record before is carried on if none was
            // passed over on this bar; otherwise the bar keeps the 0 from the start.
            if (a == 0 && i > 0) set(j, value(i - 1));
            break;
        }
    }
}

// ---- parameters -------------------------------------------------------------------------

C_TABLE_ARGS::C_TABLE_ARGS(int iDefaultLines, const char* pszLabel, int iMode, std::initializer_list<int> l)
    : C_AVGLINE_ARGS(iDefaultLines, pszLabel, iMode), m_vOffered(l) {}

// Any n is wrapped into the offered list, negative ones too: with {20, 60}, n = 2 gives 20 and n =
// -1 gives 60. An empty list falls back to the base class, which also avoids a remainder by 0.
int C_TABLE_ARGS::iDefaultPeriod(int n) {
    if (m_vOffered.empty()) return C_AVGLINE_ARGS::iDefaultPeriod(n);
    const int k = static_cast<int>(m_vOffered.size());
    return m_vOffered[static_cast<size_t>(((n % k) + k) % k)];
}

// ---- the line base ------------------------------------------------------------------------

C_BAS_LINE_CHART::C_BAS_LINE_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                   const char* pszName, const char* pszCaption, int iMaxLines, bool bBars)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName, " MA"), m_sCaption(pszCaption), m_iMaxLines(iMaxLines), m_bBars(bBars) {}

// Series 0 is the figure, series 1 stays empty and average k lies in series 2 + k. The count is
// capped by the series really allocated, so parameters that ask for more lines later cannot index
// past the array.
int C_BAS_LINE_CHART::iLines() const {
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    return std::max(0, std::min(n, m_iSeriesCount - 2));
}

// The parameters are loaded first because their line count sizes the series array and the labels.
// Derived constructors call this before anything fills the series.
void C_BAS_LINE_CHART::vBuildSeries() {
    bLoadArgs();
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    vSetSeries(pNewSeriesArray(n + 2), n + 2);
    m_vsLabels.clear();
    for (int k = 0; k < n; ++k) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(k));
        m_vsLabels.push_back(sz);
    }
}

// Reads series 0, so the figure must be complete before this is called.
void C_BAS_LINE_CHART::vMovingAverages(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    for (int k = iLines() - 1; k >= 0; --k)
        vMovingAverage(m_pSeries[2 + k], m_pSeries[0], iFirst, N, m_pArgs->iGetPeriod(k));
}

// On a bar with data the cursor snaps to the figure itself, whatever value came in. Without a
// positive span, or off the data, the incoming value is limited to the range instead.
void C_BAS_LINE_CHART::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    if (m_tSpan.fValue > 0 && m_pSeries && iRecord >= 0 && iRecord < static_cast<int>(m_pSeries[0].size())) {
        rValue = T_ScaledValue{100, m_pSeries[0][static_cast<size_t>(iRecord)]};
        return;
    }
    vClampToRange(rValue);
}

// The view has to be set before the loop, which shortens it and gathers the extremes inside it;
// the span is worked out once both extremes are final.
void C_BAS_LINE_CHART::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    if (!m_pSeries) return;
    // The figure and the averages; series 1 stays empty.
    for (int n = 0; n < 2 + iLines(); ++n) {
        if (n == 1) continue;
        const std::vector<float>& v = m_pSeries[n];
        // An empty series, such as averages not computed yet, must be skipped here, or it would
        // cut the view end to 0.
        if (v.empty()) continue;
        // The view ends with the shortest series that has data: with an end of 100 and 98 values
        // it becomes 98, so later loops over the view stay inside that series.
        m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        const int a = std::max(m_iViewFirst, 0);
        if (a < m_iViewEnd) vMinMaxOfSeries(v.data() + a, v.data() + m_iViewEnd, m_tMin, m_tMax);
    }
    vCalcSpan();
}

bool C_BAS_LINE_CHART::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, m_iMaxLines, 0, true); }

// The order decides what lies on top: bars go under the averages, while a figure drawn as a line
// comes last, over them. The averages run backwards so that the first one covers the others.
void C_BAS_LINE_CHART::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries || m_iViewFirst >= m_iViewEnd) return;
    if (m_bBars) vDrawSeriesBars(0);
    for (int k = iLines() - 1; k >= 0; --k) vDrawSeries(2 + k, m_pArgs->iGetColour(k));
    if (!m_bBars) vDrawSeries(0, 14);
}

// Mode 0 writes the names, any other mode the values at iRecord. Both branches use the same rows,
// averages first and then the figure, so names and values line up; a change in one must be made in
// the other.
void C_BAS_LINE_CHART::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight;
    const int iPitch = h + h / 8;
    const int w = std::max(m_iCharWidth, 1);
    // Right-aligns by byte count times character width: a width of 99 with 4 characters of 8
    // starts at 100 - 32 = 68. Text that is too wide starts at 0.
    auto right = [&](const std::string& s) { return std::max(0, iWidth + 1 - static_cast<int>(s.size()) * w); };
    int y = 0;
    const int n = iLines();
    if (iMode == 0) {
        for (int k = 0; k < n; ++k, y += iPitch) {
            std::string s;
            if (k < static_cast<int>(m_vsLabels.size())) {
                s = m_vsLabels[static_cast<size_t>(k)];
            } else {
                char sz[64];
                // Pads the number so that the text fills the width: with iWidth 79, characters of
                // 8 and a suffix of 3 the pad is 10 - 3 - 1 = 6, and 6 + 3 + 1 characters make 80.
                // The clamp keeps the pad within the small buffer.
                const int iPad = std::clamp((iWidth + 1) / w - static_cast<int>(m_sLineSuffix.size()) - 1, 0, 30);
                std::snprintf(sz, sizeof sz, "%*d%s ", iPad, m_pArgs->iGetPeriod(k), m_sLineSuffix.c_str());
                s = sz;
            }
            vChartText(right(s), y, s, m_pArgs->iGetColour(k), h);
        }
        vChartText(right(m_sCaption), y, m_sCaption, 14, h);
        return;
    }
    if (!m_pSeries) return;
    for (int k = 0; k < n; ++k, y += iPitch)
        vFormatCaptionValue(m_pSeries[2 + k], iRecord, iWidth, y, m_pArgs->iGetColour(k), false, false);
    vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, y, 14, false, false);
    const std::vector<float>& v = m_pSeries[0];
    // The change needs a bar before, so bar 0 shows none. It goes one row below the figure.
    if (m_bChangeRow && iRecord > 0 && iRecord < static_cast<int>(v.size()))
        vDrawAxisLabel(iWidth, v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1], y + iPitch);
}

// ---- PE and PB lines ------------------------------------------------------------------------

C_PE::C_PE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_PE(pDoc, rSection, "本益比", "PE ", false) {}

// One class serves both lines; bPB picks the chart id here and the record's field in vCompute. The
// series are only built here, not filled.
C_PE::C_PE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, const char* pszCaption, bool bPB)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_TABLE_ARGS(0, " MA", 2, {20, 60}), pszName, pszCaption, 2, false),
      m_bPB(bPB) {
    m_iChartId = bPB ? 258 : 66;
    vBuildSeries();
}

void C_PE::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    if (N == 0) return;
    for (int n = 0; n < m_iSeriesCount; ++n) m_pSeries[n].clear();
    // Zeros go in before the read, so a failed read leaves a full-length line at 0 and no
    // averages.
    m_pSeries[0].assign(static_cast<size_t>(N), 0.0f);
    std::vector<T_OTHER> v;
    if (!bReadOtherRecords(*m_pDoc, v)) return;
    // The last flag follows bPB: the PB line bridges a 0 with the bar before, while the PE line
    // shows it.
    vWalkOtherRecords(v, *m_pDoc, m_bPB, m_bPB, m_pSeries[0]);
    vMovingAverages(iFirst);
}

C_PBR::C_PBR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_PE(pDoc, rSection, "淨值比", "PB ", true) {}

// ---- the bands ---------------------------------------------------------------------------------

C_MULTIPLE_BANDS::C_MULTIPLE_BANDS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_TABLE_ARGS* pArgs,
                                   const char* pszName, bool bPB)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs, pszName), m_bPB(bPB) {
    m_iChartId = bPB ? 259 : 262;
    m_pArray = pBasicArrayOf(pDoc, BAS_TABLE_FIN_ANALYSIS);
    // Held for the chart's lifetime and given back once in the destructor; both sides test for
    // null, so the calls stay paired.
    if (m_pArray) m_pArray->vAcquire();
    bLoadArgs();
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    // n bands get 2n - 1 series, 6 bands 11 of them, and at least one even without bands. The
    // bands take the first n places.
    vSetSeries(pNewSeriesArray(std::max(2 * n - 1, 1)), std::max(2 * n - 1, 1));
    for (int k = 0; k < n; ++k) m_vsLabels.push_back(sBandCaption(k));
}

C_MULTIPLE_BANDS::~C_MULTIPLE_BANDS() {
    if (m_pArray) m_pArray->vLetGo();
}

int C_MULTIPLE_BANDS::iBands() const {
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    return std::max(0, std::min(n, m_iSeriesCount));
}

// PB multiples are kept in hundredths and PE multiples as whole numbers: a period of 150 reads
// "1.50 PB", a period of 15 "15.00 PE".
std::string C_MULTIPLE_BANDS::sBandCaption(int k) const {
    char sz[32];
    const int v = m_pArgs->iGetPeriod(k);
    if (m_bPB) std::snprintf(sz, sizeof sz, "%.2f PB ", v / 100.0);
    else std::snprintf(sz, sizeof sz, "%.2f PE ", static_cast<double>(v));
    return sz;
}

bool C_MULTIPLE_BANDS::bOpenSetup(const T_Rect& rRect) {
    return m_bPB ? bRunPriceSetup(rRect, 9, 0, m_sName + "(PB/100)") : bRunPriceSetup(rRect, 8, 2);
}

void C_MULTIPLE_BANDS::vDrawLines() {
    vDrawCandles();
    if (!m_pSeries) return;
    // A band is a multiple of the stock's figure, no price of one basis:
    // one line across the ex-right bars.
    for (int k = 0; k < iBands(); ++k) iDrawStyledSeries(k);
}

void C_MULTIPLE_BANDS::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight;
    const int iPitch = h + h / 8;
    const int w = std::max(m_iCharWidth, 1);
    int y = 0;
    for (int k = 0; k < iBands(); ++k, y += iPitch) {
        if (iMode == 0) {
            const std::string& s = m_vsLabels[static_cast<size_t>(k)];
            vChartText(std::max(0, iWidth + 1 - static_cast<int>(s.size()) * w), y, s, m_pArgs->iGetColour(k), h);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, y, m_pArgs->iGetColour(k), false, false);
        }
    }
}

C_PEC::C_PEC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_MULTIPLE_BANDS(pDoc, rSection, new C_TABLE_ARGS(6, " PE", 0, {5, 10, 15, 20, 25, 30, 40, 50}), "本益流", false) {
    // Called here and not in the base constructor, where a virtual call would not yet reach this
    // class's vCompute.
    vCompute(0);
}

void C_PEC::vCompute(int) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    if (N == 0) return;
    for (int n = 0; n < m_iSeriesCount; ++n) m_pSeries[n].assign(static_cast<size_t>(N), 0.0f);
    std::vector<T_OTHER> v;
    if (!bReadOtherRecords(*m_pDoc, v)) return;
    std::vector<float> vPE;
    vWalkOtherRecords(v, *m_pDoc, false, false, vPE);
    for (int k = 0; k < iBands(); ++k) {
        const float m = static_cast<float>(m_pArgs->iGetPeriod(k));
        for (int j = 0; j < N; ++j) m_pSeries[k][static_cast<size_t>(j)] = m * vPE[static_cast<size_t>(j)];
    }
}

C_PBC::C_PBC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_MULTIPLE_BANDS(pDoc, rSection,
                       new C_TABLE_ARGS(6, " PB", 0, {50, 75, 100, 150, 200, 300, 400, 500, 600}), "淨值流", true) {
    vCompute(0);
}

// m_bReady stays false when the table is missing or not loaded, and the series are left as they
// were.
void C_PBC::vCompute(int iFirst) {
    m_bReady = false;
    if (!m_pArray || !m_pArray->bLoaded() || !m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    const int R = m_pArray->iSize();
    if (R > 0) {
        for (int k = 0; k < iBands(); ++k) {
            std::vector<float>& s = m_pSeries[k];
            // Keeps the bars before iFirst and computes the rest: with iFirst 100 and 120 bars,
            // 100 stay and 20 are appended. A shorter series goes on from its own end, and a
            // negative iFirst means a full rebuild.
            s.resize(std::min(s.size(), static_cast<size_t>(std::max(iFirst, 0))));
            const float m = static_cast<float>(m_pArgs->iGetPeriod(k));
            for (int i = static_cast<int>(s.size()); i < N; ++i) {
                // The multiple is in hundredths: 150 with a net worth of 20 gives a band at 30.
                const float f = i < R ? m * static_cast<float>((*m_pArray)[i].dNetWorth) / 100.0f : 0.0f;
                // A zero book value (or a bar beyond the records) repeats the band.
                s.push_back((f == 0 || i >= R) && i > 0 ? s.back() : f);
            }
        }
    }
    // Also reached when the table is loaded but has no records; the bands are then not touched.
    m_bReady = true;
}
