/*
 * Common behaviour of a chart: it reads and saves its parameter text, holds its float series,
 * finds the range of the visible bars and converts between values and pixel rows. vRecalcRange
 * resets the limits, sets the view (computing series that are behind the document), widens the
 * limits over the visible values and takes the span. vCalcScale comes after it, because it starts
 * from that span, chooses the grid and fine steps and rounds the limits to the fine step. The row
 * conversions use the limits, span and height left by these two.
 */
#include "chart/framework/TekChart.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <sstream>

namespace {
constexpr int kDefaultColours[7] = {14, 10, 11, 9, 6, 12, 4};

// The panel the charts run unless another is installed.
C_ChartSetupPanel g_oSetupPanel;
// Null selects g_oSetupPanel. An installed panel is not owned and must outlive its use here.
I_ChartSetupPanel* g_pSetupPanel = nullptr;

int iTextSizeForResolution() {
    switch (iGetResolutionClass()) {
        case 1: return 8;
        case 2: return 9;
        default: return 10;
    }
}
}  // namespace

void vSetChartSetupPanel(I_ChartSetupPanel* p) { g_pSetupPanel = p; }

C_TEKCHART::C_TEKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName, "MA") {
    m_iChartId = 0;  // left for the subclass
}

C_TEKCHART::C_TEKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                       const char* pszLineSuffix)
    : m_sName(pszName ? pszName : ""),
      m_sDisplayName(m_sName),
      m_pArgs(pArgs),
      m_tSection(rSection),
      m_sLineSuffix(pszLineSuffix ? pszLineSuffix : ""),
      m_iTextSize(iTextSizeForResolution()),
      m_pDoc(pDoc) {}

C_TEKCHART::~C_TEKCHART() {
    // The base's own save, whatever a subclass made of bSaveArgs.
    if (m_pArgs && m_pArgs->bChanged()) C_TEKCHART::bSaveArgs();
}

// Gives null for n <= 0 and, through nothrow, when memory runs out; vSetSeries then sets the count
// to 0.
std::unique_ptr<std::vector<float>[]> C_TEKCHART::pNewSeriesArray(int n) {
    if (n <= 0) return nullptr;
    return std::unique_ptr<std::vector<float>[]>(new (std::nothrow) std::vector<float>[static_cast<size_t>(n)]);
}

// Keeps the count at 0 whenever the pointer is null, so a loop bounded by m_iSeriesCount never
// touches a missing array.
void C_TEKCHART::vSetSeries(std::unique_ptr<std::vector<float>[]> p, int n) {
    m_pSeries = std::move(p);
    m_iSeriesCount = m_pSeries ? n : 0;
}

void C_TEKCHART::vWriteUserSetLabel(const std::string& sText) {
    if (!m_tSection.rRef().bUsable()) return;
    const std::string sKey = sChartArgsKey("自設");
    bIniSetValue(C_IniKey(m_tSection, sKey.c_str()), sText.c_str());
}

std::string C_TEKCHART::sReadUserSetLabel() {
    if (!m_tSection.rRef().bUsable()) return {};
    const std::string sKey = sChartArgsKey("自設");
    std::string s = sIniGetText(C_IniKey(m_tSection, sKey.c_str()), "");
    s.resize(N_Platform::uBig5CutPos(s, 98));
    return s;
}

int C_TEKCHART::iGetDisplayKind() { return -1; }

// Without a usable section the parameters are still given an empty text, so vSetText runs whenever
// there are parameters.
void C_TEKCHART::bLoadArgs() {
    if (!m_pArgs) return;
    std::string sText;
    if (m_tSection.rRef().bUsable()) {
        const std::string sKey = sChartArgsKey(m_sName.c_str());
        sText = sIniGetText(C_IniKey(m_tSection, sKey.c_str()), "");
        sText.resize(N_Platform::uBig5CutPos(sText, 511));
    }
    m_pArgs->vSetText(sText);
}

void C_TEKCHART::bSaveArgs() {
    if (!m_pArgs) return;
    const std::string sText = m_pArgs->sText();
    if (!m_tSection.rRef().bUsable()) return;
    // An empty text removes the key, and the INI layer drops a section left empty.
    const std::string sKey = sChartArgsKey(m_sName.c_str());
    bIniSetValue(C_IniKey(m_tSection, sKey.c_str()), sText.empty() ? nullptr : sText.c_str());
}

void C_TEKCHART::vResetRange() {
    m_tMax = T_ScaledValue{100, 0.01f};
    m_tMin = rStartUpScaledValue();
}

void C_TEKCHART::vSetViewRange(int iFirst, int iCount) {
    const int r = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (m_iSeriesCount >= 1 && m_pSeries) {
        // The recompute flag rebuilds from bar 0. Otherwise only the missing tail is computed: 200
        // values against 201 records start at 200. Series 0 stands for the others in this test.
        if (m_pDoc && (m_pDoc->m_dwFlags & kDocRecompute)) vCompute(0);
        else if (static_cast<int>(m_pSeries[0].size()) < r) vCompute(static_cast<int>(m_pSeries[0].size()));
    }
    m_iViewCount = iCount;
    m_iViewFirst = iFirst;
    // Added in 64 bits so that a large iFirst plus iCount can't overflow before the cut to the
    // record count.
    m_iViewEnd = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(iFirst) + iCount, r));
}

void C_TEKCHART::vCopyVisibleCloses(std::vector<float>& vOut) const {
    vOut.clear();
    if (!m_pDoc) return;
    T_GRID_REC r;
    for (int i = m_iViewFirst; i < m_iViewEnd; ++i) vOut.push_back(m_pDoc->pGetRecord(&r, i)->fClose);
}

bool C_TEKCHART::bIsBarDrawable(int) { return true; }

// Mode 1 moves to the previous series and mode 2 to the next, stopping at the ends; another mode
// keeps the line. A line left outside the current series goes back to 0. When the bar has no
// value, rValue stays as the caller passed it.
void C_TEKCHART::vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) {
    if (m_iSeriesCount <= 0 || !m_pSeries) return;
    if (iMode == 1) m_iCursorLine = std::max(0, m_iCursorLine - 1);
    else if (iMode == 2) m_iCursorLine = std::min(m_iSeriesCount - 1, m_iCursorLine + 1);
    if (m_iCursorLine < 0 || m_iCursorLine >= m_iSeriesCount) m_iCursorLine = 0;
    const std::vector<float>& v = m_pSeries[m_iCursorLine];
    // A negative record never reads the series.
    if (iRecord >= 0 && iRecord < static_cast<int>(v.size())) rValue.oSetFrom(T_ScaledValue{100, v[static_cast<size_t>(iRecord)]});
}

namespace {
// Brings a smaller scale up to 100: value 5 at scale 10 gives 50. The division is in integers, and
// scales of 100 or more, or not above 0, leave the value unchanged.
double dRawAt100(const T_ScaledValue& t) {
    return t.iScale < 100 && t.iScale > 0 ? static_cast<double>(t.fValue) * (100 / t.iScale) : t.fValue;
}
}  // namespace

// Rows grow downwards from the maximum. With height 220, margins 20 in all, top margin 10, maximum
// 110 and span 20 at scale 100, the value 105 lies at 10 + 200 * 5 / 20 = 60. A zero span gives
// row 0 and avoids the division.
double C_TEKCHART::dValueToY(float v) {
    if (m_tSpan.fValue == 0) return 0;
    return m_iTopMargin + static_cast<double>(m_iHeight - m_iVertMargins) * (m_tMax.fValue - v) / dRawAt100(m_tSpan);
}

// Inverse of dValueToY: in its example, row 60 gives 110 + (10 - 60) * 20 / 200 = 105. The result
// 0 also stands for a set iFlag, an empty drawing height or a row outside the limits.
float C_TEKCHART::dYToValue(int iRow, int iFlag) {
    if (iFlag) return 0;
    const int h = m_iHeight - m_iVertMargins;
    if (h == 0) return 0;
    const float v = static_cast<float>(static_cast<double>(m_tMax.fValue) +
                                       static_cast<double>(m_iTopMargin - iRow) * m_tSpan.fValue / h);
    if (v > dRawAt100(m_tMax) || v < dRawAt100(m_tMin)) return 0;
    return v;
}

float C_TEKCHART::fWholeValueAtRow(int iRow) const {
    const int h = m_iHeight - m_iVertMargins;
    if (h == 0) return 0;
    const float v = std::trunc(static_cast<float>(static_cast<double>(m_tMax.fValue) +
                                                  static_cast<double>(m_iTopMargin - iRow) * m_tSpan.fValue / h));
    if (v > m_tMax.fValue || v < m_tMin.fValue) return 0;
    return v;
}

int C_TEKCHART::iValueToYRounded(float v) {
    const double d = dValueToY(v) + 0.5;
    // Rows far outside any screen stay far outside without overflowing; a
    // value that is no number (a damaged record's) has no row: far above.
    if (std::isnan(d)) return -1000000;
    // std::clamp lets a NaN through, so the test above has to come before this cast.
    return static_cast<int>(std::clamp(d, -1.0e6, 1.0e6));
}

int C_TEKCHART::iValueToYRaw(float) { return 0; }

// Moves rValue by n fine steps, down for a negative n, and keeps it within the limits. Nothing
// moves while the fine step is 0.
void C_TEKCHART::vAddGridSteps(int n, T_ScaledValue& rValue) {
    if (m_tFineStep.fValue == 0) return;
    const T_ScaledValue tStep = m_tFineStep.oNormalized();
    rValue.vScaledAdd(T_ScaledValue{tStep.iScale, static_cast<float>(n) * tStep.fValue});
    vClampToRange(rValue);
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART::pGetRangeInfo(int, int) { return nullptr; }

// The order matters: vWidenRange reads the view and the series that vSetViewRange has just brought
// up to date, and merges them into the limits set by vResetRange.
void C_TEKCHART::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(m_iSeriesCount);
    vCalcSpan();
}

bool C_TEKCHART::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 0, true); }

bool C_TEKCHART::bRunSetupPanel(const T_Rect& rRect, int iMaxLines, int iMinLines, bool bEditable, int iVariant) {
    if (!m_pArgs) return false;
    I_ChartSetupPanel* p = g_pSetupPanel ? g_pSetupPanel : &g_oSetupPanel;
    return p->bRunChartSetup(*m_pArgs, rRect, m_sName, m_tSection, iMaxLines, iMinLines, bEditable, iVariant);
}

int C_TEKCHART::iRunSetupPanel(FO_CHART_SETUP& rPanel) {
    I_ChartSetupPanel* p = g_pSetupPanel ? g_pSetupPanel : &g_oSetupPanel;
    return p->iRunPanel(rPanel);
}

int C_TEKCHART::iGetLineColour(int n) {
    if (!m_pArgs) return kDefaultColours[((n % 7) + 7) % 7];
    if (n >= m_pArgs->iGetLineCount() || n < 0) return 15;
    const int c = m_pArgs->iGetColour(n);
    // A colour from the file never indexes outside the palette.
    return c < 0 || c > 15 ? 15 : c;
}

int C_TEKCHART::iGetLineKind(int n) {
    if (!m_pArgs || n < 0 || n >= m_pArgs->iGetLineCount()) return 0;
    const int k = m_pArgs->iGetKind(n);
    return k < 0 || k > 4 ? 0 : k;
}

int C_TEKCHART::iGetLineWidth(int n) {
    if (!m_pArgs || n < 0 || n >= m_pArgs->iGetLineCount()) return 1;
    return std::clamp(m_pArgs->iGetWidth(n), 1, 5);
}

// Needs the span from vCalcSpan, and changes the limits and span itself. When the span is below
// m_tMinSpan the grid step stays 0 and the limits and fine step are left alone.
void C_TEKCHART::vCalcScale(int iWidth, int iHeight) {
    m_tGridStep = T_ScaledValue{100, 0};
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    if (m_tSpan.bScaledLess(m_tMinSpan)) return;

    m_tGridStep = m_tBaseGridStep;
    // d becomes the leading digit of the step: 5 gives 500, then 50, then 5. It has to follow each
    // change of the step below, as it decides the next divisor.
    int d = static_cast<int>(dRawAt100(m_tGridStep) * 100);
    while (d >= 10) d /= 10;

    double p;
    // With no drawing height the pixel distance would be zero or negative; p = 20 skips both the
    // enlarging and the dividing.
    if (iHeight <= m_iVertMargins) {
        m_tGridStep = T_ScaledValue{100, static_cast<float>(iHeight) * 100};
        p = 20;
    } else {
        // Pixels between two grid lines: 200 rows, step 1 and span 20 give 10. The loop below
        // multiplies the step by 10 until the lines are at least 20 pixels apart, here step 10 at
        // 100 pixels, with a limit on its rounds.
        auto fP = [&] { return static_cast<double>(iHeight - m_iVertMargins) * m_tGridStep.fValue / m_tSpan.fValue; };
        p = fP();
        for (int i = 0; p < 20 && i < 40 && m_tGridStep.fValue != 0; ++i) {
            m_tGridStep.fValue *= 10;
            p = fP();
        }
    }
    // Lines that are far apart get a smaller step. In the example d is 1 and p is 100, so the last
    // branch halves step 10 to 5, leaving 50 pixels.
    if (d == 5 && p >= 140) {
        m_tGridStep.vScaledDivide(5);
        d = 1;
    } else if (d != 5 && p >= 140) {
        m_tGridStep.vScaledDivide(5);
        d = 2;
    } else if (d != 5 && p >= 60) {
        m_tGridStep.vScaledDivide(2);
        d = 5;
    }

    m_tFineStep.oSetFrom(T_ScaledValue{100, 0.01f});
    // At scale 100 the span must exceed 50 to get a coarser fine step; smaller spans keep 0.01.
    if (m_tSpan.fValue > m_tSpan.iScale / 2) {
        m_tFineStep.oSetFrom(m_tGridStep);
        // Divides the step in a 1, 5, 2, 1 sequence until at least 50 fine steps fit the span.
        // Span 100 with grid step 20 goes through 10 and 5 and stops at 2.
        for (int i = 0; i < 60 && m_tSpan.fValue / m_tFineStep.fValue < 50; ++i) {
            if (d == 1) {
                m_tFineStep.fValue *= 0.5f;
                d = 5;
            } else if (d == 5) {
                m_tFineStep.fValue = m_tFineStep.fValue * 2 / 5;
                d = 2;
            } else {
                m_tFineStep.fValue *= 0.5f;
                d = 1;
            }
            // A step that has shrunk to 0 would be a divisor in the next test, so it is replaced
            // and the loop ends.
            if (m_tFineStep.fValue == 0) {
                m_tFineStep = T_ScaledValue{100, 1};
                break;
            }
        }
    }

    // A positive maximum off the step grid moves up: 103 with step 2 is floored to 102 and raised
    // to 104. A negative minimum off the grid goes one step lower, so that the data stays inside.
    T_ScaledValue q = m_tMax.vScaledFloorToStep(m_tFineStep);
    if (q.fValue != m_tMax.fValue && m_tMax.fValue > 0) m_tMax.oSetFrom(q.oScaledPlus(m_tFineStep));
    else m_tMax.oSetFrom(q);
    q = m_tMin.vScaledFloorToStep(m_tFineStep);
    if (q.fValue != m_tMin.fValue && m_tMin.fValue < 0) m_tMin.oSetFrom(q.oScaledMinus(m_tFineStep));
    else m_tMin.oSetFrom(q);
    // Taken again because the limits have moved; the row conversions need a span that matches
    // them.
    m_tSpan = m_tMax.oScaledMinus(m_tMin);

    // For these futures the tick size replaces the fine step, after the limits were rounded with
    // the general one. A positive tick from the name table wins; otherwise fFuturesTickOfCode
    // supplies it.
    if (m_pDoc && (m_pDoc->m_oCommodity.bIsTwiFutures() || m_pDoc->m_oCommodity.bIsTfeFutures())) {
        const std::string sCode = m_pDoc->m_oCommodity.sGetCode();
        float fTick = 0;
        if (const C_StockNameTable* pTable = pGetStockNameTable()) {
            if (const T_StockNameRecord* r = pTable->pFindByCode(sCode.c_str())) {
                double dTick;
                // Copied as bytes, so the read doesn't depend on the field's alignment.
                std::memcpy(&dTick, &r->dTickSize, sizeof dTick);
                if (dTick > 0) fTick = static_cast<float>(dTick);
            }
        }
        if (fTick <= 0) fTick = fFuturesTickOfCode(sCode);
        m_tFineStep.oSetFrom(T_ScaledValue{100, fTick});
    }
}

void C_TEKCHART::vShowDateLabels(bool b) { m_dwFlags = b ? (m_dwFlags | TEK_DATE_LABELS) : (m_dwFlags & ~TEK_DATE_LABELS); }
void C_TEKCHART::vShowGridLines(bool b) { m_dwFlags = b ? (m_dwFlags | TEK_GRID_LINES) : (m_dwFlags & ~TEK_GRID_LINES); }
void C_TEKCHART::vSetOptionFlag(bool b) {
    m_dwFlags = b ? (m_dwFlags | TEK_PERCENT_LABELS) : (m_dwFlags & ~TEK_PERCENT_LABELS);
}
int C_TEKCHART::iGetBarOffset() { return m_iBarOffset; }
void C_TEKCHART::vShowValueLabels(bool b) {
    m_dwFlags = b ? (m_dwFlags | TEK_VALUE_LABELS) : (m_dwFlags & ~TEK_VALUE_LABELS);
}
// The chart still owns the array; the pointer is invalid once vSetSeries replaces it.
std::vector<float>* C_TEKCHART::pGetSeries() { return m_pSeries.get(); }
bool C_TEKCHART::bChangeMargin(int) { return true; }

// A maximum below the minimum collapses both limits to m_tMinSpan with span 0, for which dValueToY
// returns row 0.
void C_TEKCHART::vCalcSpan() {
    m_tSpan = m_tMax.oScaledMinus(m_tMin);
    if (m_tSpan.fValue < 0) {
        m_tMin.oSetFrom(m_tMinSpan);
        m_tMax.oSetFrom(m_tMinSpan);
        m_tSpan = T_ScaledValue{100, 0};
    }
}

void C_TEKCHART::vWidenRange(int n) {
    for (int i = 0; i < n && i < m_iSeriesCount && m_pSeries; ++i) {
        const std::vector<float>& v = m_pSeries[i];
        // Shortens the view for good, not just for this series: an end of 160 with 150 values
        // becomes 150 for the series after it and for vCopyVisibleCloses.
        m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        // A view may start before bar 0; the pointer into the series may not.
        const int iFirst = std::max(m_iViewFirst, 0);
        if (iFirst < m_iViewEnd) vMinMaxOfSeries(v.data() + iFirst, v.data() + m_iViewEnd, m_tMin, m_tMax);
    }
    vCalcSpan();
}

void C_TEKCHART::vClampToRange(T_ScaledValue& r) {
    if (r.bScaledLess(m_tMin)) r.oSetFrom(m_tMin);
    if (r.bScaledGreater(m_tMax)) r.oSetFrom(m_tMax);
}

// The range is fixed at 0 to 100 whatever the values are, but vSetViewRange still has to run so
// that the series are computed.
void C_TEKCHART::vSetPercentRange(int iFirst, int iCount) {
    vSetViewRange(iFirst, iCount);
    m_tMin = T_ScaledValue{100, 0};
    m_tMax = T_ScaledValue{100, 100};
    vCalcSpan();
}

// Gives 0 for a bar outside the document or when the document has no key function.
int C_TEKCHART::iGetPeriodKey(int iRecord) const {
    if (!m_pDoc || iRecord < 0 || iRecord >= m_pDoc->iGetRecordCount() || !m_pDoc->m_pfnLabelKey) return 0;
    return m_pDoc->m_pfnLabelKey(m_pDoc->m_vRecords[static_cast<size_t>(iRecord)].lTime);
}

// Looks at the first four characters only, so "70021" gives 0.2 like "7002". A code not listed
// gets 0.1, so the result is always positive.
float fFuturesTickOfCode(const std::string& sCode) {
    const std::string s = sCode.substr(0, 4);
    for (const char* p : {"7000", "7017", "7003", "7018", "7012", "7013", "7014", "7015", "7004", "7010"})
        if (s == p) return 1;
    if (s == "7002") return 0.2f;
    for (const char* p : {"7001", "7019", "7009", "7020", "7021"})
        if (s == p) return 0.05f;
    return 0.1f;
}
