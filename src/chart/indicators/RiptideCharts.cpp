/*
 * Builds composite price charts from averaged candles and from helper indicators. The first two
 * charts extend the candle chart with trend lines, one of them over its own series of averaged
 * closes. The two dragon charts own hidden helper charts, whose results they combine into their
 * own series and draw as bands between paired lines. Helpers receive the same compute, range and
 * scale calls as their owner, and must be computed before the owner reads their series. Setup
 * panels work directly on the chart's parameter object.
 */
#include "chart/indicators/RiptideCharts.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/BuySellInstances.h"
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
        // The longest number, a sign and ten digits, with \"EMA\" and the closing zero takes 15
        // characters, so 20 are enough.
        char sz[20];
        // The trend codes are tested before the numeric formats, or they would be shown as
        // periods.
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

bool C_TOWER2::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, 5, 0); }

// The closes are rebuilt in full on each call, while ordinary averages continue from iFirst. The
// closes must come first, since each line is averaged from them and not from the records.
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
        // In the adjusted view a record whose own or preceding low is not positive repeats the
        // last value, so a gap does not pull the averages towards 0. Otherwise open 10, high 14,
        // low 9 and close 11 give 44 / 4 = 11. Bar 0 is compared with itself, and before the first
        // usable record the value is 0.
        if (!(bShowAdjusted() && (!(r.fLow > 0) || !(tShown(std::max(i - 1, 0)).fLow > 0))))
            fLast = (r.fOpen + r.fHigh + r.fLow + r.fClose) / 4;
        // One value is stored per record, even for a repeated one, so that series index and record
        // index stay equal.
        vClose.push_back(fLast);
    }
    // The last series holds the closes. Stopping one short keeps a parameter line from overwriting
    // it, even if the line count has grown since the array was made.
    const int iLines = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount - 1);
    for (int k = iLines - 1; k >= 0; --k) {
        const int p = m_pArgs->iGetPeriod(k);
        std::vector<float>& v = m_pSeries[k];
        // A composite trend line is the mean of four moving averages of the closes. Averages of
        // 10, 11, 12 and 13 at a bar give 11.5. It is rebuilt from bar 0, whatever iFirst is.
        if (p == kShortTrendLine || p == kLongTrendLine) {
            const int a[2][4] = {{3, 5, 8, 13}, {21, 34, 55, 89}};
            std::vector<float> w[4];
            for (int j = 0; j < 4; ++j) vMovingAverage(w[j], vClose, 0, N, a[p == kShortTrendLine ? 0 : 1][j]);
            // The shortest of the four sets the length, so every index read exists in each of
            // them.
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
    // Only the unadjusted view of kinds 0 to 2 takes the segmented drawing; other views draw the
    // visible values as one line.
    const bool bSplit = m_pDoc && !bShowAdjusted() && m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2;
    for (int k = iLines - 1; k >= 0; --k) {
        const std::vector<float>& v = m_pSeries[k];
        if (bSplit) {
            iDrawSegmentedLine(v, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
            continue;
        }
        // Both ends are limited before the pointers are formed, because the view may begin before
        // bar 0 or end past the series.
        const int iFirst = std::max(m_iViewFirst, 0), iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        if (iFirst < iEnd)
            iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iGetLineColour(k), iGetLineKind(k), iGetLineWidth(k));
    }
    // Marks come after the lines so that they are not covered, and an empty view draws none.
    if (pMarks() && m_iViewFirst < m_iViewEnd) pMarks()->vDraw(*this);
}

void C_TOWER2::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    // A row is an eighth taller than the characters: a height of 16 gives 18.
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
    // In mode 1 the two candle values already fill rows 0 and 1, so the line captions begin below
    // them; otherwise they begin at the top.
    if (iMode == 1) iRow = 2 * h;
    iDrawCaptionRow(iRecord, iMode, iWidth, iLines, iRow);
    // These rows start below the two candle rows, the label rows and one spare row: with h = 18
    // and two labels at 18 * 5 = 90.
    vDrawDeductionRows(iRecord, iMode, iWidth, h * (2 + static_cast<int>(m_vsLabels.size()) + 1), iLines);
}

// ---- 雙多空 --------------------------------------------------------------------

C_DOBULEEMPTY::C_DOBULEEMPTY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_KCHART(pDoc, rSection, new C_TREND_ARGS(2, {kShortTrendLine, kLongTrendLine}), "雙多空", 227, false) {
    m_vsLabels = vTrendLabels(*m_pArgs);
}

namespace {
constexpr int kCtrlBackspace = 520;  // "C_BS" of the panel's legend
}  // namespace

class C_DOBULEEMPTY::FO_SETUP : public FO_CHART_SETUP {
public:
    FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection)
        : FO_CHART_SETUP(pArgs, rArea, sName, pSection, 2, 2, false) {}
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        // Other keys, and a panel without parameters, keep the common handling.
        if (iKey != kCtrlBackspace || !m_pArgs) return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        // Ctrl+Backspace: both trend lines again, though the panel is not editable.
        const int iRows = m_pArgs->iGetRowCount();
        m_pArgs->vSetDefaults();
        // This must follow vSetDefaults, which clears the changed flag in C_TREND_ARGS.
        m_pArgs->vSetChanged(true);
        for (int r = std::max(iRows, m_pArgs->iGetRowCount()) - 1; r >= 0; --r) vDrawRow(r);
        // A half-typed entry belongs to the old values, so it is dropped, and the cursor goes to
        // the last row.
        pszEntry[0] = 0;
        iRow = m_pArgs->iGetRowCount() - 1;
        return 0;
    }
};

bool C_DOBULEEMPTY::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    // The panel borrows the parameter object and lives only for this call; the chart keeps
    // ownership.
    FO_SETUP oPanel(m_pArgs.get(), rRect, m_sName, &m_tSection);
    return bRunPanelWithCursorMode(oPanel);
}

// ---- the dragon charts' parameters ----------------------------------------------

C_DRAGON_ARGS::C_DRAGON_ARGS(std::vector<int> vCodes, std::vector<int> vColours, std::vector<const char*> vRows,
                             std::vector<const char*> vCaptions, bool bRowsByCode)
    : C_AVGLINE_ARGS(static_cast<int>(vCodes.size()), " MA", 0),
      m_vCodes(std::move(vCodes)),
      m_vColours(std::move(vColours)),
      m_vRows(std::move(vRows)),
      m_vCaptions(std::move(vCaptions)),
      m_bRowsByCode(bRowsByCode) {
    // As in C_TREND_ARGS, the defaults can be set only after the code and colour lists are in
    // place, since the base constructor cannot reach the overrides below.
    vSetDefaults();
}

// Here an n outside the list, negative or too large, gives the last code instead of wrapping
// round. The code list must not be empty.
int C_DRAGON_ARGS::iDefaultPeriod(int n) {
    return n >= 0 && n < static_cast<int>(m_vCodes.size()) ? m_vCodes[static_cast<size_t>(n)] : m_vCodes.back();
}

int C_DRAGON_ARGS::iDefaultColour(int n) {
    return n >= 0 && n < static_cast<int>(m_vColours.size()) ? m_vColours[static_cast<size_t>(n)]
                                                              : C_AVGLINE_ARGS::iDefaultColour(n);
}

// Returns the first match, so codes should be unique within a chart; -1 means that the code is
// unknown.
int C_DRAGON_ARGS::iIndexOfCode(int iCode) const {
    for (size_t i = 0; i < m_vCodes.size(); ++i)
        if (m_vCodes[i] == iCode) return static_cast<int>(i);
    return -1;
}

void C_DRAGON_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    // Ending the text first leaves an empty string for rows outside the lines and for unknown
    // codes.
    psz[0] = 0;
    if (iRow < 0 || iRow >= iGetLineCount()) return;
    const int k = m_bRowsByCode ? iIndexOfCode(iGetPeriod(iRow)) : iRow;
    if (k >= 0 && k < static_cast<int>(m_vRows.size())) std::snprintf(psz, uSize, "%s", m_vRows[static_cast<size_t>(k)]);
}

std::string C_DRAGON_ARGS::sCaption(int i) const {
    const int k = iIndexOfCode(iGetPeriod(i));
    // The caption goes by code even when the row names go by position. The index is not checked
    // against the captions, so that list must be at least as long as the code list.
    return k >= 0 ? m_vCaptions[static_cast<size_t>(k)] : "";
}

namespace {
// Every line's caption entry.
std::vector<std::string> vDragonLabels(C_CHART_ARGS& a) {
    std::vector<std::string> v;
    // The cast is unchecked, so this may be called only with C_DRAGON_ARGS, as both dragon
    // constructors do.
    for (int i = 0; i < a.iGetLineCount(); ++i) v.push_back(static_cast<C_DRAGON_ARGS&>(a).sCaption(i));
    return v;
}

// A series' visible values widen the range.
void vWiden(const std::vector<float>& v, int iFirst, int iEnd, T_ScaledValue& tMin, T_ScaledValue& tMax) {
    iFirst = std::max(iFirst, 0);
    iEnd = std::min(iEnd, static_cast<int>(v.size()));
    // A series with nothing in view leaves the range as it was.
    if (iFirst < iEnd) vMinMaxOfSeries(v.data() + iFirst, v.data() + iEnd, tMin, tMax);
}
}  // namespace

// ---- 雙遊龍 --------------------------------------------------------------------

C_DOUBLEFLYINGDRAGON::C_DOUBLEFLYINGDRAGON(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_INDEXED_CHART(pDoc, rSection,
                            new C_DRAGON_ARGS({-1, -2, -3, -4}, {12, 10, 13, 11},
                                              {"短遊龍  ", "短遊龍II", "長遊龍  ", "長遊龍II"},
                                              {"SHORT", "SMA", "LONG", "LMA"}, true),
                            "雙遊龍") {
    m_iChartId = 230;
    // Series 0 is the short dragon and 1 its average, 2 the long dragon and 3 its average.
    // vCompute and the band drawing rely on this order.
    vSetSeries(pNewSeriesArray(4), 4);
    m_iTopMargin = 20;
    m_iVertMargins = 40;
    m_pShort = std::make_unique<C_GuessBuySel_FOURMAV<3, 5, 8, 13>>(pDoc, rSection);
    m_pLong = std::make_unique<C_GuessBuySel_FOURMAV<6, 12, 26, 72>>(pDoc, rSection);
    // Without the switch the pointer stays null, so each use of the marks tests it first.
    if (C_BuySellMarks::bSwitchOn(m_tSection)) m_pMarks = std::make_unique<C_BuySellMarks>(pDoc, m_tSection);
    m_vsLabels = vDragonLabels(*m_pArgs);
}

C_DOUBLEFLYINGDRAGON::~C_DOUBLEFLYINGDRAGON() = default;

// The line count goes from two to four; no period can be typed (the panel's
// digits are its own when it is built).
class C_DOUBLEFLYINGDRAGON::FO_SETUP : public FO_CHART_SETUP {
public:
    using FO_CHART_SETUP::FO_CHART_SETUP;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        // Digits are swallowed before the common handler can take them as a typed period.
        if (iKey >= '0' && iKey <= '9') return 0;
        return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    }
};

bool C_DOUBLEFLYINGDRAGON::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_SETUP oPanel(m_pArgs.get(), rRect, m_sName, &m_tSection, 4, 2, true);
    return bRunPanelWithCursorMode(oPanel);
}

void C_DOUBLEFLYINGDRAGON::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenByRecords();
    // The helpers keep ranges of their own, so they are given the same view; their results are not
    // merged into this chart's range here.
    m_pShort->vRecalcRange(iFirst, iCount);
    m_pLong->vRecalcRange(iFirst, iCount);
    if (m_pMarks) m_pMarks->vRecalcRange(iFirst, iCount);
    // The dragons stay in view however far they run from the candles.
    for (int k = 0; k < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++k)
        vWiden(m_pSeries[k], m_iViewFirst, m_iViewEnd, m_tMin, m_tMax);
    // Completing the range comes last, after the records and the dragon lines have widened it.
    vCompleteRange();
}

void C_DOUBLEFLYINGDRAGON::vCalcScale(int iWidth, int iHeight) {
    C_PRICE_INDEXED_CHART::vCalcScale(iWidth, iHeight);
    m_pShort->vCalcScale(iWidth, iHeight);
    m_pLong->vCalcScale(iWidth, iHeight);
    if (m_pMarks) m_pMarks->vCalcScale(iWidth, iHeight);
}

// The helpers run first because their FMA series are copied below. The copies replace series 0 and
// 2 as a whole, whatever iFirst is.
void C_DOUBLEFLYINGDRAGON::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    m_pShort->vCompute(iFirst);
    m_pLong->vCompute(iFirst);
    const int N = m_pDoc->iGetRecordCount();
    const std::vector<float>& vShort = m_pShort->pGetSeries()[C_FOURMAV::FMA];
    const std::vector<float>& vLong = m_pLong->pGetSeries()[C_FOURMAV::FMA];
    // The copy ends at the record count or at the helper's end, whichever comes first: 10 records
    // and 8 values give 8.
    m_pSeries[0].assign(vShort.begin(), vShort.begin() + std::min<ptrdiff_t>(N, static_cast<ptrdiff_t>(vShort.size())));
    m_pSeries[2].assign(vLong.begin(), vLong.begin() + std::min<ptrdiff_t>(N, static_cast<ptrdiff_t>(vLong.size())));
    // With their source lines replaced, the averages start empty and are built anew, over 6 bars
    // for the short dragon and 8 for the long one.
    m_pSeries[1].clear();
    m_pSeries[3].clear();
    vRecomputeMovingAverage(m_pSeries[1], m_pSeries[0], 6);
    vRecomputeMovingAverage(m_pSeries[3], m_pSeries[2], 8);
    if (m_pMarks) m_pMarks->vCompute(iFirst);
}

void C_DOUBLEFLYINGDRAGON::vDrawLines() {
    if (iPitch() < 1) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    // The candles go first so that the bands lie over them.
    vDrawCandles();
    // A lone line is drawn whole as the bands are: no break at the ex-right bars.
    const int L = std::min(m_pArgs->iGetLineCount(), 4);
    if (L == 1) iDrawStyledSeries(0);
    if (L >= 2) iDrawBand(0, 1, iGetLineColour(0), iGetLineColour(1));
    if (L == 3) iDrawStyledSeries(2);
    if (L == 4) iDrawBand(2, 3, iGetLineColour(2), iGetLineColour(3));
    if (m_pMarks && m_iViewFirst < m_iViewEnd) m_pMarks->vDraw(*this);
}

// ---- 金手指 --------------------------------------------------------------------

C_GOLDFINGURE::C_GOLDFINGURE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_INDEXED_CHART(pDoc, rSection,
                            new C_DRAGON_ARGS({-3, -4, -5}, {12, 10, 15}, {"金手指G     ", "金手指II    ", "多空方轉折線"},
                                              {"FG", "FM", "MM"}, false),
                            "金手指") {
    m_iChartId = 229;
    vSetSeries(pNewSeriesArray(4), 4);
    m_iTopMargin = 20;
    m_iVertMargins = 40;
    // The two helpers supply the terms of the sum that vCompute scales; neither is drawn by this
    // chart.
    m_pKd = std::make_unique<C_GuessBuySelKD<5, 5, 36>>(pDoc, rSection);
    m_pMean = std::make_unique<C_GuessBuySel_FOURMAV<5, 8, 13, 21>>(pDoc, rSection);
    m_vsLabels = vDragonLabels(*m_pArgs);
}

void C_DOUBLEFLYINGDRAGON::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    // The caller's second argument is ignored and 1 is passed on instead.
    C_PRICE_INDEXED_CHART::vGetCursorValue(iRecord, 1, rValue);
}

C_GOLDFINGURE::~C_GOLDFINGURE() = default;

bool C_GOLDFINGURE::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_SETUP oPanel(m_pArgs.get(), rRect, m_sName, &m_tSection, 3, 0, true);
    return bRunPanelWithCursorMode(oPanel);
}

void C_GOLDFINGURE::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    const std::vector<float>& v = m_pSeries[0];
    if (iRecord >= 0 && iRecord < static_cast<int>(v.size())) {
        rValue = T_ScaledValue{100, v[static_cast<size_t>(iRecord)]};
        return;
    }
    vClampToRange(rValue);
}

void C_GOLDFINGURE::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenByRecords();
    // The records' range is dropped: the lines alone make it.
    m_tMax = T_ScaledValue{100, 0};
    m_tMin = T_ScaledValue{100, 0};
    m_pKd->vRecalcRange(iFirst, iCount);
    m_pMean->vRecalcRange(iFirst, iCount);
    bool bFirst = true;
    for (int k = 0; k < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++k) {
        const std::vector<float>& v = m_pSeries[k];
        for (int i = std::max(m_iViewFirst, 0); i < std::min(m_iViewEnd, static_cast<int>(v.size())); ++i) {
            const float f = v[static_cast<size_t>(i)];
            if (f > m_tMax.fValue) m_tMax = T_ScaledValue{100, f};
            if (f < m_tMin.fValue) m_tMin = T_ScaledValue{100, f};
            // 0 is no part of the range: it starts at the first value.
            if (k == 0 && bFirst) {
                m_tMin = m_tMax;
                bFirst = false;
            }
        }
    }
    vCompleteRange();
}

void C_GOLDFINGURE::vCalcScale(int iWidth, int iHeight) {
    C_PRICE_INDEXED_CHART::vCalcScale(iWidth, iHeight);
    m_pKd->vCalcScale(iWidth, iHeight);
    m_pMean->vCalcScale(iWidth, iHeight);
}

void C_GOLDFINGURE::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    m_pKd->vCompute(iFirst);
    m_pMean->vCompute(iFirst);
    const int N = m_pDoc->iGetRecordCount();
    const std::vector<float>& vK = m_pKd->pGetSeries()[0];
    const std::vector<float>& vM = m_pMean->pGetSeries()[C_FOURMAV::FMA];
    std::vector<float>& vFg = m_pSeries[0];
    vFg.clear();
    // The loop stops at the shortest of the records and the two helper series, so both terms exist
    // for each bar.
    for (int i = 0; i < N && static_cast<size_t>(i) < std::min(vK.size(), vM.size()); ++i) {
        const float fSum = vM[static_cast<size_t>(i)] + vK[static_cast<size_t>(i)];
        // A mean of 60 and a helper value of 40 give 100 * 0.112 = 11.2. The line therefore lies
        // on a scale of its own, which is why the records do not set the range.
        vFg.push_back(static_cast<float>(fSum * 0.112));
    }
    // Both averages follow the rebuilt line from its start, over 6 and 12 bars, so nothing of an
    // earlier run may remain.
    m_pSeries[1].clear();
    m_pSeries[2].clear();
    vRecomputeMovingAverage(m_pSeries[1], vFg, 6);
    vRecomputeMovingAverage(m_pSeries[2], vFg, 12);
}

void C_GOLDFINGURE::vDrawLines() {
    if (iPitch() < 1) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    const int L = std::min(m_pArgs->iGetLineCount(), 3);
    if (L == 1) iDrawStyledSeries(0);
    if (L >= 2) iDrawBand(0, 1, iGetLineColour(0), iGetLineColour(1));
    if (L == 3) iDrawStyledSeries(2);
}
