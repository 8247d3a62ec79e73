/*
 * Turns the day document's two shareholding arrays into chart series, captions and range texts.
 * The holdings charts copy their array into float series in the constructor; the distribution
 * charts wait for the loader thread and then, in vCompute, group the rows by date, align them to
 * the bars and keep lots or holders. A chart acquires its array when built and lets it go when
 * destroyed. Range texts are worked out from the integers in the arrays, not from the series.
 */
#include "chart/datasource/ShareholdingCharts.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/TekDoc.h"
#include "chart/view/DayTekScreen.h"
#include "display/DrawApi.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// Index 1 is left out because entries 0 and 1 of the threshold table are both 30; the list then
// offers 30 once, followed by 50 up to 1000.
constexpr int kChoiceIndexes[] = {0, 2, 3, 4, 5, 6, 7, 8};
constexpr float kShareholdingChartsNoValue = 1e36f;
}  // namespace

int iEquityThresholdChoice(int i) {
    static const int a[] = {30, 30, 50, 100, 200, 400, 600, 800, 1000};
    return i >= 0 && i <= 8 ? a[i] : 30;
}

// ---- parameters and panel ------------------------------------------------------------------

C_ARGS_EQUITY::C_ARGS_EQUITY(int iLarge) : C_AVGLINE_ARGS(1, "", 1), m_iLarge(iLarge) {
    for (int i : kChoiceIndexes) m_vChoices.push_back(iEquityThresholdChoice(i));
    vSetDefaults();
}

// Wraps n around the list: with 8 choices, n = 9 gives index 1, which is 50. The empty list is
// answered first because the modulo would divide by zero.
int C_ARGS_EQUITY::iDefaultPeriod(int n) {
    if (m_vChoices.empty()) return 30;
    if (n < 0) return m_vChoices.front();
    return m_vChoices[static_cast<size_t>(n) % m_vChoices.size()];
}

void C_ARGS_EQUITY::vSetDefaults() {
    m_vValues.clear();
    m_sAverages.clear();
    m_iExtraCount = 0;
    vAppendRecord(m_iLarge ? 400 : 50, iDefaultColour(0), iDefaultKind(0), iDefaultWidth(0));
}

void C_ARGS_EQUITY::vRowText(int iRow, char* psz, size_t uSize) {
    if (iRow == 0 && iGetLineCount() > 0) std::snprintf(psz, uSize, "%4d", iGetPeriod(0));
    else C_AVGLINE_ARGS::vRowText(iRow, psz, uSize);
}

int C_ARGS_EQUITY::iGetPanelValue(int v) {
    const auto it = std::find(m_vChoices.begin(), m_vChoices.end(), v);
    return it == m_vChoices.end() ? 0 : static_cast<int>(it - m_vChoices.begin());
}

// ---- depository holdings -------------------------------------------------------------------------

C_TEKCHART_GHR::C_TEKCHART_GHR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName)
    : C_TEKCHART(pDoc, rSection, nullptr, pszName) {
    // Null unless pDoc is a day document that has the array, hence the tests of m_pArray before
    // use. It is acquired here, before the derived constructors copy its records.
    m_pArray = pGhrArrayOf(pDoc);
    if (m_pArray) m_pArray->vAcquire();
}

C_TEKCHART_GHR::~C_TEKCHART_GHR() {
    if (m_pArray) m_pArray->vLetGo();
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_GHR::pGetRangeInfo(int iFirst, int iEnd) {
    if (!m_pArray || iFirst < 0 || iFirst >= m_pArray->iSize()) return nullptr;
    // iEnd is exclusive and may lie past the data: with 100 records, 90 to 120 is read as records
    // 90 to 99.
    const int iLast = std::min(iEnd, m_pArray->iSize()) - 1;
    if (iLast < iFirst) return nullptr;
    // In 64 bits: the difference of two unsigned 32-bit holdings.
    const int64_t d = static_cast<int64_t>((*m_pArray)[iFirst].uHoldings) - static_cast<int64_t>((*m_pArray)[iLast].uHoldings);
    char sz[64];
    std::snprintf(sz, sizeof sz, "集保庫存增減\t%" PRId64, d);
    return std::make_unique<C_GHR_RANGE>(sz);
}

// Mode 0 writes the labels flush right, other modes the values at iRecord. Colour 14 for the first
// row and line colour 1 for the second match what C_CHART_LSTORE::vDrawLines uses for holdings and
// rate.
void C_TEKCHART_GHR::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    for (int k = 0, y = 0; k < static_cast<int>(m_vsLabels.size()) && k < m_iSeriesCount; ++k, y += iPitch) {
        if (iMode == 0) {
            const std::string& s = m_vsLabels[static_cast<size_t>(k)];
            vChartText(std::max(0, iWidth + 1 - static_cast<int>(s.size()) * w), y, s, k == 0 ? 14 : iGetLineColour(1), h);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, y, k == 0 ? 14 : iGetLineColour(1), false, false);
        }
    }
}

C_CHART_LSTORE::C_CHART_LSTORE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_GHR(pDoc, rSection, "集保V") {
    m_iChartId = 54;
    m_vsLabels = {"VOL", "RATE"};
    vSetSeries(pNewSeriesArray(2), 2);
    if (m_pSeries && m_pArray && !m_pArray->bEmpty() && m_pDoc) {
        // The shorter of array and document bounds the copy, so index i means the same bar in
        // both.
        const int n = std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount());
        for (int i = 0; i < n; ++i) {
            // A float is exact for whole numbers up to 16777216, so larger holdings may be rounded
            // here; pGetRangeInfo reads the array instead.
            m_pSeries[0].push_back(static_cast<float>((*m_pArray)[i].uHoldings));
            m_pSeries[1].push_back(static_cast<float>((*m_pArray)[i].lRate / 100.0));
        }
    }
}

void C_CHART_LSTORE::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    // The rate needs no place in this range, since vDrawLines maps it to the panel height by
    // itself.
    vWidenRange(1);
}

void C_CHART_LSTORE::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries) return;
    // The rate on its own fixed 0-100 scale.
    const std::vector<float>& v = m_pSeries[1];
    const int p = iPitch();
    const int a = std::max(m_iViewFirst, 0), e = std::min(m_iViewEnd, static_cast<int>(v.size()));
    const int iBottom = m_iHeight;
    vSetColor(iGetLineColour(1));
    for (int i = a + 1; i < e; ++i) {
        const float f0 = v[static_cast<size_t>(i) - 1], f1 = v[static_cast<size_t>(i)];
        if (f0 == kShareholdingChartsNoValue || f1 == kShareholdingChartsNoValue) continue;
        const int x0 = p / 2 + (i - 1 - a) * p, x1 = p / 2 + (i - a) * p;
        // Row 0 is the top, so the scale is turned over: a rate of 25 in a panel 200 high lands on
        // row 150.
        const int y0 = static_cast<int>((100.0f - f0) * static_cast<float>(iBottom) / 100.0f);
        const int y1 = static_cast<int>((100.0f - f1) * static_cast<float>(iBottom) / 100.0f);
        vDrawLine(x0, y0, x1, y1);
    }
    vDrawSeries(0, 14);
}

C_CHART_LSTORES::C_CHART_LSTORES(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_GHR(pDoc, rSection, "集保S") {
    m_iChartId = 56;
    m_vsLabels = {"VOL"};
    vSetSeries(pNewSeriesArray(1), 1);
    if (m_pSeries && m_pArray && !m_pArray->bEmpty() && m_pDoc) {
        const int n = std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount());
        for (int i = 0; i < n; ++i) {
            const int64_t h = (*m_pArray)[i].uHoldings;
            // The first bar has no predecessor and is measured from 0: holdings of 500, 520 and
            // 510 give 500, 20 and -10. Signed 64 bits are needed because a fall would wrap in
            // uint32_t.
            const int64_t b = i == 0 ? 0 : static_cast<int64_t>((*m_pArray)[i - 1].uHoldings);
            m_pSeries[0].push_back(static_cast<float>(h - b));
        }
    }
}

void C_CHART_LSTORES::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(1);
}

void C_CHART_LSTORES::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries) return;
    const int a = std::max(m_iViewFirst, 0), e = std::min(m_iViewEnd, static_cast<int>(m_pSeries[0].size()));
    if (a < e) vDrawBars(m_pSeries[0].data() + a, m_pSeries[0].data() + e, false);
}

// ---- distribution --------------------------------------------------------------------------------

std::vector<T_EquityValue> vEquityValues(const std::vector<T_EquityData>& vRows, int iThreshold, bool bLarge) {
    // Groups are runs of neighbouring rows, so the rows of one date must stand together. A date
    // whose levels are all left out still yields a record, with zeros.
    std::vector<T_EquityValue> vOut;
    size_t i = 0;
    while (i < vRows.size()) {
        const int32_t ym = vRows[i].ym;
        T_EquityValue t;
        t.lDate = ym;
        t.sDay = static_cast<int16_t>(ym);
        int64_t llShares = 0;
        // Row i itself set ym, so at least one row is taken and the outer loop moves on. Skipped
        // levels count towards the 16 too, and a 17th row of the same date would open a second
        // record.
        for (int n = 0; n < 16 && i < vRows.size() && vRows[i].ym == ym; ++n, ++i) {
            // Lowest shares to whole lots: 1-999 gives 0 and is skipped, while 400001-600000 gives
            // 400 and so falls on the large side of a threshold of 400.
            const int64_t llLow = llLevelLow(vRows[i]) / 1000;
            if (llLow == 0) continue;  // the level below one lot, or no number
            if ((llLow >= iThreshold) != bLarge) continue;
            llShares += static_cast<int64_t>(dShareOf(vRows[i]));
            t.lCount += vRows[i].HeadCount;
        }
        // Shares are summed before the division so that remainders add up: 1500 and 1600 shares
        // make 3 lots, not 2.
        t.llLots = llShares / 1000;
        vOut.push_back(t);
    }
    return vOut;
}

C_EQUITY_CHART::C_EQUITY_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, int iChartId,
                               bool bLarge, bool bCount)
    : C_TEKCHART(pDoc, rSection, new C_ARGS_EQUITY(bLarge ? 1 : 0), pszName), m_bLarge(bLarge), m_bCount(bCount) {
    m_pArray = pEquityArrayOf(pDoc);
    m_iChartId = iChartId;
    // The arguments and the series array must both be in place before vCompute, which reads the
    // threshold from the one and fills the other.
    bLoadArgs();
    vSetSeries(pNewSeriesArray(1), 1);
    if (m_pArray) m_pArray->vAcquire();
    vCompute(0);
}

C_EQUITY_CHART::~C_EQUITY_CHART() {
    if (m_pArray) m_pArray->vLetGo();
}

// Works on a copy of the rows, so the loader thread cannot change them meanwhile. The threshold is
// applied per date first, and the resulting records are then spread over the bars.
std::vector<int64_t> C_EQUITY_CHART::vBarValues() {
    std::vector<int64_t> vOut;
    if (!m_pArray || !m_pDoc || !m_pArgs) return vOut;
    if (m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    const std::vector<T_EquityValue> v = vEquityValues(m_pArray->vSnapshot(), m_pArgs->iGetPeriod(0), m_bLarge);
    size_t k = 0;
    std::vector<T_EquityValue> vAligned;
    vAlignRecords(
        vAligned, *m_pDoc, bAlignByTime(*m_pDoc),
        [&](T_EquityValue& r) {
            // Records are handed over one at a time through k, and false says there are no more.
            // The last callback supplies the latest record already placed, or zeros when there is
            // none.
            if (k >= v.size()) return false;
            r = v[k++];
            return true;
        },
        [](T_EquityValue& o, const T_EquityValue& r) { o = r; },
        [](const std::vector<T_EquityValue>& s) { return s.empty() ? T_EquityValue{} : s.back(); });
    for (const T_EquityValue& r : vAligned) vOut.push_back(m_bCount ? r.lCount : r.llLots);
    return vOut;
}

void C_EQUITY_CHART::vCompute(int) {
    if (!m_pSeries) return;
    // While a load is running the series keeps its former contents; it is cleared once new values
    // can replace them.
    m_bReady = m_pArray && m_pArray->bDone();
    if (!m_bReady) return;
    m_pSeries[0].clear();
    for (int64_t ll : vBarValues()) m_pSeries[0].push_back(static_cast<float>(ll));
}

void C_EQUITY_CHART::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(1);
}

bool C_EQUITY_CHART::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_CHART_SETUP_EQUITY o(m_pArgs.get(), rRect, m_sName, &m_tSection);
    return iRunSetupPanel(o) != 0;
}

void C_EQUITY_CHART::vDrawLines() {
    m_bReady = m_pArray && m_pArray->bDone();
    if (!bCheckDrawable() || !m_pSeries) return;
    vDrawSeries(0, iGetLineColour(0));
}

void C_EQUITY_CHART::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    const int h = m_iCharHeight, w = std::max(m_iCharWidth, 1);
    const int c = iGetLineColour(0);
    if (iMode == 0) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d   ", m_pArgs->iGetPeriod(0));
        vChartText(std::max(0, iWidth + 1 - static_cast<int>(std::strlen(sz)) * w), 0, sz, c, h);
        return;
    }
    if (!m_pSeries) return;
    const std::vector<float>& v = m_pSeries[0];
    vFormatCaptionValue(v, iRecord, iWidth, 0, c, false, false);
    if (iRecord >= 0 && iRecord < static_cast<int>(v.size())) {
        // vFormatCaptionValue takes a series and an index, so the change is put into a zeroed
        // series at iRecord. Values 100 and 130 show 30 at bar 1; bar 0 shows its own 100.
        std::vector<float> d(v.size(), 0.0f);
        d[static_cast<size_t>(iRecord)] = iRecord == 0 ? v[0] : v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1];
        vFormatCaptionValue(d, iRecord, iWidth, h + h / 8, c, false, false);
    }
}

std::unique_ptr<C_RANGE_TEXT> C_EQUITY_CHART::pGetRangeInfo(int iFirst, int iEnd) {
    if (!m_pArray || !m_pArray->bDone()) return nullptr;
    // The change is counted from the bar before the range: with bar values 10, 12, 15 and 20, a
    // range from 1 to 3 ends at bar 2 and gives 15 - 10 = 5.
    const std::vector<int64_t> v = vBarValues();
    if (iFirst < 0 || iFirst >= static_cast<int>(v.size())) return nullptr;
    const int iLast = std::min(iEnd, static_cast<int>(v.size())) - 1;
    if (iLast < iFirst) return nullptr;
    // A range from the first bar has no bar before it: its baseline is 0.
    const int64_t llBefore = iFirst > 0 ? v[static_cast<size_t>(iFirst) - 1] : 0;
    char sz[64];
    std::snprintf(sz, sizeof sz, "%s\t%" PRId64, m_sName.c_str(), v[static_cast<size_t>(iLast)] - llBefore);
    return std::make_unique<C_GHR_RANGE>(sz);
}

void vRegisterShareholdingCharts() {
    struct T_Entry {
        int iId;
        C_TEKCHART* (*pfn)(C_TEK_DOC*, const T_IniSectionRef&);
    };
    // Static because the lambdas registered below keep a reference to their entry after this
    // function has returned.
    static const T_Entry a[] = {
        {54, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_LSTORE(d, s); }},
        {56, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_LSTORES(d, s); }},
        {86, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_RetailShare(d, s); }},
        {87, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_LargeStockShare(d, s); }},
        {88, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_RetailPsrsonNum(d, s); }},
        {89, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_LargeStockPersonNum(d, s); }},
    };
    for (const T_Entry& e : a)
        vRegisterChartClass(e.iId, [&e](const T_ChartBuild& b) -> C_TEKCHART* {
            // The charts built here do not use the arguments passed in. Freeing them before the
            // document test covers the refused case too.
            delete b.pArgs;
            if (!dynamic_cast<C_DAY_TEK_DOC*>(b.pDoc)) return nullptr;
            return e.pfn(b.pDoc, *b.pSection);
        });
}
