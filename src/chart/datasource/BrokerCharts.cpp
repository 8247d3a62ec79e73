/*
 * Four broker charts of the day chart are computed, drawn and captioned here, and a builder for
 * each is registered. Every chart acquires an array of the document in its constructor and lets it
 * go in its destructor; three share a base class for this, the fourth does it itself. vCompute
 * takes a snapshot of that array and fills series that are as long as the document's record count,
 * which the range, draw and caption methods then read. As a loader fills the arrays while charts
 * are already on screen, each chart recomputes from bar 0 in its range method, its draw method or
 * both.
 */
#include "chart/datasource/BrokerCharts.h"

#include "chart/datasource/LendingData.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/view/DayTekScreen.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

// The cursor value of the broker charts: series 0 at the bar; a bar outside
// it leaves the value as it was.
void vSeriesZeroAt(const std::vector<float>* pSeries, int iRecord, T_ScaledValue& rValue) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. The
    // scale of 100 stores the number as it is, since values are read back as fValue * 100 /
    // iScale.
    if (pSeries && iRecord >= 0 && iRecord < static_cast<int>(pSeries[0].size()))
        rValue = T_ScaledValue{100, pSeries[0][static_cast<size_t>(iRecord)]};
}

// The format must hold exactly one floating-point conversion. Callers may pass an int such as a
// period, because the parameter turns it into a double first; text beyond 63 bytes is cut.
std::string sFormat(const char* pszFormat, double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    return sz;
}

// Lines k of series iFrom + k: moving averages of series iSource.
void vAverages(std::unique_ptr<std::vector<float>[]>& p, const C_CHART_ARGS* pArgs, int iSource, int iFrom, int N) {
    // The array needs at least iFrom plus the line count of series, and series iSource must be
    // filled before the call. With two lines and iFrom 2, the averages land in series 2 and 3.
    // Charts without arguments have no averages.
    if (!pArgs) return;
    for (int k = pArgs->iGetLineCount() - 1; k >= 0; --k)
        vMovingAverage(p[iFrom + k], p[iSource], 0, N, pArgs->iGetPeriod(k));
}

}  // namespace

// ---- info box ------------------------------------------------------------------------

C_BRK_RANGE::C_BRK_RANGE(double b, double s, double bm, double sm) {
    // The four lines are formatted once, from sums over the range. Buying 100 for 5000 and selling
    // 40 for 2400 gives a stock of 60, averages of 50.00 and 60.00 and a stock cost of 2600 / 60 =
    // 43.33. Each quotient has its own test for a zero divisor and shows 0 then.
    char sz[64];
    std::snprintf(sz, sizeof sz, "庫存\t%7.0f", b - s);
    m_asLines[0] = sz;
    std::snprintf(sz, sizeof sz, "買均\t%7.2f", b == 0 ? 0.0 : bm / b);
    m_asLines[1] = sz;
    std::snprintf(sz, sizeof sz, "賣均\t%7.2f", s == 0 ? 0.0 : sm / s);
    m_asLines[2] = sz;
    std::snprintf(sz, sizeof sz, "庫存成本\t%7.2f", b == s ? 0.0 : (bm - sm) / (b - s));
    m_asLines[3] = sz;
}

// An index outside 0..3 leaves s as it was, so a caller can count up from 0 until it gets false.
bool C_BRK_RANGE::bGetItem(int i, std::string& s) {
    if (i < 0 || i >= 4) return false;
    s = m_asLines[i];
    return true;
}

// ---- the family base -------------------------------------------------------------------

C_TEKCHART_BRK::FO_SETUP::FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                   const T_IniSectionRef* pSection, bool bShiftColours)
    : FO_CHART_SETUP(pArgs, rArea, sName, pSection, 5, 0, true), m_bShiftColours(bShiftColours) {
    // Tells the user of the key that iOnKey takes before the base panel sees it.
    m_vLegend.push_back("Tab\t進入券商過瀘設定");
}

int C_TEKCHART_BRK::FO_SETUP::iDefaultColour(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && static_cast<size_t>(iLine) < m_vOpenColour.size())
        return m_vOpenColour[static_cast<size_t>(iLine)];
    return m_pArgs ? m_pArgs->iDefaultColour(m_bShiftColours ? iLine + 1 : iLine) : 15;
}

int C_TEKCHART_BRK::FO_SETUP::iDefaultPeriod(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && static_cast<size_t>(iLine) < m_vOpenPeriod.size() &&
        m_vOpenPeriod[static_cast<size_t>(iLine)] != 0)
        return m_vOpenPeriod[static_cast<size_t>(iLine)];
    if (iLine == 0) return 20;
    return m_pArgs ? m_pArgs->iDefaultPeriod(iLine) : 0;
}

// Tab is used up here and never reaches the base panel. The counter rises with each Tab, whether
// or not the filter was changed in the editor.
int C_TEKCHART_BRK::FO_SETUP::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (iKey == KEY_TAB) {
        ++m_iFilterEdits;
        rBrokerStatistics().bEditBrokerFilter(sTaskFile("FILTERF8.CFG"), sTaskFile("FILTERF8.DAT"));
        return 0;
    }
    return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
}

C_TEKCHART_BRK::C_TEKCHART_BRK(C_TEK_DOC* pDoc, int iCode, C_CHART_ARGS* pArgs, const T_IniSectionRef& rSection,
                               const char* pszName)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName), m_iCode(iCode) {
    // The throw comes before vAcquire, so there is no hold to give back: the destructor of this
    // class does not run when its own constructor throws. Once past this point m_pArray is not
    // null.
    m_pArray = pBrkArrayOf(pDoc, iCode);
    if (!m_pArray) throw EXP_BRK_ARRAY_ABSENT{};
    m_pArray->vAcquire();
    rBrokerStatistics().vLoadBrokerNames(m_mNames);
}

// Gives back the one hold taken in the constructor. It also runs when the constructor of a derived
// chart throws, since this base is complete by then.
C_TEKCHART_BRK::~C_TEKCHART_BRK() {
    if (m_pArray) m_pArray->vLetGo();
}

// Both limits are brought to plain numbers first, as each carries its own scale; the max with 1
// keeps a zero scale from dividing. A row outside the limits gives 0, which a caller cannot tell
// from a real 0.
float C_TEKCHART_BRK::dYToValue(int iRow, int iFlag) {
    const float f = C_TEKCHART::dYToValue(iRow, iFlag);
    const float fMin = m_tMin.fValue * 100.0f / static_cast<float>(std::max(m_tMin.iScale, 1));
    const float fMax = m_tMax.fValue * 100.0f / static_cast<float>(std::max(m_tMax.iScale, 1));
    return f < fMin || f > fMax ? 0.0f : f;
}

std::vector<T_FLOAT_BRKDATA> C_TEKCHART_BRK::vRecords() {
    // Without the wait flag this returns at once with what the array holds, which may be fewer
    // records than the document has bars; the computes fill the rest with zeros. With the flag it
    // blocks the calling thread.
    if (!m_pArray) return {};
    // A waiting compute ends when the loader is done, and also when its
    // thread ended without (an exception leaves the done flag clear).
    if (m_bWait && !m_pArray->bDone()) m_pArray->vWaitLoaderDone();
    return m_pArray->vSnapshot();
}

std::string C_TEKCHART_BRK::sFilterTitle() const {
    // Any code but -1 names a single broker. For -1 the text shows the filter: kind 0 holds
    // hundredths of a percent, so 80 gives " 0.80%", kind 1 a number of lots, kind 2 a count of
    // top places. Other kinds give an empty title.
    if (m_iCode != -1) return sGetBrokerName(m_mNames, m_iCode);
    const T_BrokerFilter t = tBrokerFilter();
    char sz[48];
    if (t.nKind == 0) std::snprintf(sz, sizeof sz, "%5.2f%%", t.nValue / 100.0);
    else if (t.nKind == 1) std::snprintf(sz, sizeof sz, "%d張", t.nValue);
    else if (t.nKind == 2) std::snprintf(sz, sizeof sz, "前%d名", t.nValue);
    else sz[0] = 0;
    return sz;
}

void C_TEKCHART_BRK::vDrawFilterTitle(int iWidth) {
    std::string s = sFilterTitle();
    // At most 39 bytes, cut on a character boundary.
    size_t n = 0;
    // A byte of 0x80 or more is taken as the start of a two-byte character. After 38 single bytes
    // such a character would end at 40, so the text stops at 38 and the character is not split.
    while (n < s.size()) {
        const size_t w = static_cast<unsigned char>(s[n]) >= 0x80 ? 2 : 1;
        if (n + w > 39) break;
        n += w;
    }
    s.resize(n);
    // Centres the text at 8 pixels per byte: 10 bytes in a width of 400 start at 160. Text wider
    // than the chart starts at 0.
    const int x = std::max(0, (iWidth + 1 - static_cast<int>(s.size()) * 8) / 2);
    vChartText(x, 0, s, 15, 16);
}

void vApplySpanRule(T_ScaledValue& tMax, const T_ScaledValue& tSpan, bool& bChanged) {
    // The division works on a copy, so the caller's span stays. A span of 600 gives 10: a maximum
    // of 5 is raised to 10, a maximum of 20 stays. bChanged is set either way, and when it is true
    // the caller's span no longer fits the new maximum.
    T_ScaledValue t = tSpan;
    t.vScaledDivide(60.0f);
    bChanged = t.bScaledGreater(tMax);
    if (bChanged) tMax = T_ScaledValue{100, t.fValue * 100.0f / static_cast<float>(std::max(t.iScale, 1))};
}

void C_TEKCHART_BRK::vRangeOf(int iFirst, int iCount, int nSeries) {
    // The order matters: the old limits go first, the view decides which bars count, and the span
    // rule needs the span of the widened range. The span is calculated again only when the rule
    // moved the maximum.
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(nSeries);
    bool b = false;
    vApplySpanRule(m_tMax, m_tSpan, b);
    if (b) vCalcSpan();
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_BRK::pGetRangeInfo(int iFirst, int iEnd) {
    // No box for a market total, which has no single stock to average.
    if (!m_pDoc || bMarketTotalCode(m_pDoc->m_oCommodity.sGetCode())) return nullptr;
    const std::vector<T_FLOAT_BRKDATA> v = m_pArray ? m_pArray->vSnapshot() : std::vector<T_FLOAT_BRKDATA>{};
    double b = 0, s = 0, bm = 0, sm = 0;
    // iEnd is exclusive. Both ends are held to the records present, so a range beyond them adds
    // nothing and the box shows zeros. The sums are doubles, so that long ranges of large floats
    // lose less precision.
    for (int i = std::max(iFirst, 0); i < iEnd && i < static_cast<int>(v.size()); ++i) {
        const T_FLOAT_BRKDATA& r = v[static_cast<size_t>(i)];
        b += r.fBuy;
        s += r.fSell;
        bm += r.fBuyMoney;
        sm += r.fSellMoney;
    }
    return std::make_unique<C_BRK_RANGE>(b, s, bm, sm);
}

bool C_TEKCHART_BRK::bOpenSetup(const T_Rect& rRect) {
    // Charts with arguments open the panel, where Tab leads on to the filter. 進出 has no arguments,
    // so it goes straight to the filter editor, and only for code -1, the one that depends on the
    // filter. A changed filter is reported by the exception, not by the return value, so callers
    // must be ready to catch it.
    if (m_pArgs) {
        FO_SETUP o(m_pArgs.get(), rRect, m_sName, &m_tSection, m_bShiftColours);
        return iRunSetupPanel(o) != 0;
    }
    if (m_iCode == -1 && rBrokerStatistics().bEditBrokerFilter(sTaskFile("FILTERF8.CFG"), sTaskFile("FILTERF8.DAT")))
        throw EXP_FILTER_CHANGED{};
    return false;
}

void C_TEKCHART_BRK::vCaptionColumn(int iMode, int iRecord, int iWidth, int iFirstSeries,
                                    const std::vector<std::string>& vsTail, const std::vector<int>& viTailColours,
                                    const std::vector<const std::vector<float>*>& vTailValues) {
    // Rows start two character heights down and are an eighth of a height apart: with a height of
    // 16 they lie at 32, 50 and 68. Mode 0 writes the labels, other modes the values at iRecord,
    // both on the same rows.
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    auto right = [&](const std::string& t) { return std::max(0, iWidth + 1 - static_cast<int>(t.size()) * w); };
    int y = 2 * h;
    const int n = iLines();
    for (int k = 0; k < n; ++k, y += iPitch) {
        if (iMode == 0) {
            // A line without a label gets an empty one. The conditional yields a temporary string,
            // which the reference keeps alive to the end of the block.
            const std::string& s = k < static_cast<int>(m_vsLabels.size()) ? m_vsLabels[static_cast<size_t>(k)] : "";
            vChartText(right(s), y, s, iGetLineColour(k), h);
        } else if (m_pSeries && iFirstSeries + k < m_iSeriesCount) {
            vFormatCaptionValue(m_pSeries[iFirstSeries + k], iRecord, iWidth, y, iGetLineColour(k), false, false);
        }
    }
    // The tail goes on below the lines. viTailColours must be as long as vsTail, as it is indexed
    // without a check; vTailValues may be shorter or hold nulls, and such a row stays blank but
    // still takes its space.
    for (size_t j = 0; j < vsTail.size(); ++j, y += iPitch) {
        if (iMode == 0) vChartText(right(vsTail[j]), y, vsTail[j], viTailColours[j], h);
        else if (j < vTailValues.size() && vTailValues[j])
            vFormatCaptionValue(*vTailValues[j], iRecord, iWidth, y, viTailColours[j], false, false);
    }
}

// ---- 進出 ----------------------------------------------------------------------------

C_BRK_BUY_SELL::C_BRK_BUY_SELL(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait)
    : C_TEKCHART_BRK(pDoc, iCode, nullptr, rSection, "進出") {
    m_iChartId = 43;
    // Has to be set before vCompute, because vRecords reads it there.
    m_bWait = bWait;
    vSetSeries(pNewSeriesArray(2), 2);
    vCompute(0);
}

void C_BRK_BUY_SELL::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    const std::vector<T_FLOAT_BRKDATA> v = vRecords();
    // The start is pulled back to the old length of the series, so that no new bar is skipped:
    // with 100 bars filled, 105 in the document and iFirst 103, the loop runs from 100. It must be
    // read before the resize below.
    const int a = std::clamp(std::min(iFirst, static_cast<int>(m_pSeries[0].size())), 0, N);
    m_pSeries[0].resize(static_cast<size_t>(N));
    m_pSeries[1].resize(static_cast<size_t>(N));
    bool bAny = false;
    for (int i = a; i < N; ++i) {
        const bool bHas = i < static_cast<int>(v.size());
        m_pSeries[0][static_cast<size_t>(i)] = bHas ? v[static_cast<size_t>(i)].fBuy : 0.0f;
        // Sales are stored negative, so their bars hang below the zero line and the range reaches
        // down to them.
        m_pSeries[1][static_cast<size_t>(i)] = bHas ? -v[static_cast<size_t>(i)].fSell : 0.0f;
        bAny = bAny || m_pSeries[0][static_cast<size_t>(i)] != 0 || m_pSeries[1][static_cast<size_t>(i)] != 0;
    }
    // All zeros may mean that nothing has arrived or that the broker did not trade. Only a
    // finished loader settles it, so zeros alone do not make the chart ready.
    m_bReady = bAny || (m_pArray && m_pArray->bDone());
}

// Works on the series as they are; the recompute is left to vDrawLines.
void C_BRK_BUY_SELL::vRecalcRange(int iFirst, int iCount) { vRangeOf(iFirst, iCount, 2); }

void C_BRK_BUY_SELL::vDrawLines() {
    // Records may have arrived since the range was set, so the series are refreshed and the range
    // is widened over the new values before anything is drawn.
    vCompute(0);
    if (!bCheckDrawable() || !m_pSeries) return;
    vWidenRange(2);
    const int a = std::max(m_iViewFirst, 0);
    const int e = std::min({m_iViewEnd, static_cast<int>(m_pSeries[0].size()), static_cast<int>(m_pSeries[1].size())});
    // The view may lie beyond the series; the test keeps the pointers inside both, since the end
    // is given for the first one only.
    if (a < e) vDrawTwoSeriesBars(m_pSeries[0].data() + a, m_pSeries[1].data() + a, m_pSeries[0].data() + e);
}

void C_BRK_BUY_SELL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawFilterTitle(iWidth);
    const int h = m_iCharHeight, w = std::max(m_iCharWidth, 1);
    auto right = [&](const std::string& t) { return std::max(0, iWidth + 1 - static_cast<int>(t.size()) * w); };
    const char* apsz[2] = {"BUY", "SELL"};
    for (int k = 0; k < 2; ++k) {
        const int y = (2 + k) * h;
        if (iMode == 0) vChartText(right(apsz[k]), y, apsz[k], iGetLineColour(k), h);
        else if (m_pSeries) vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, y, iGetLineColour(k), false, false);
    }
}

// ---- 買賣S ---------------------------------------------------------------------------

C_BRK_BUY_OVER_SELL::C_BRK_BUY_OVER_SELL(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait)
    : C_TEKCHART_BRK(pDoc, iCode, new C_AVGLINE_ARGS(1, "MA", 1), rSection, "買賣S") {
    m_iChartId = 44;
    m_bWait = bWait;
    // The arguments must be loaded before the lines are counted, as their count sizes the series:
    // series 0 is the net and 1..n are the averages, so three lines need four series. The base
    // class owns the new arguments object.
    bLoadArgs();
    const int n = iLines();
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    for (int k = 0; k < n; ++k) m_vsLabels.push_back(sFormat("%.0f MA ", m_pArgs->iGetPeriod(k)));
    vCompute(0);
}

void C_BRK_BUY_OVER_SELL::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    const std::vector<T_FLOAT_BRKDATA> v = vRecords();
    const int a = std::clamp(std::min(iFirst, static_cast<int>(m_pSeries[0].size())), 0, N);
    m_pSeries[0].resize(static_cast<size_t>(N));
    // Both sides are kept beside the net for the captions alone. Here sales stay positive, unlike
    // in 進出.
    m_vBuy.resize(static_cast<size_t>(N));
    m_vSell.resize(static_cast<size_t>(N));
    bool bAny = false;
    for (int i = a; i < N; ++i) {
        const bool bHas = i < static_cast<int>(v.size());
        const size_t u = static_cast<size_t>(i);
        m_vBuy[u] = bHas ? v[u].fBuy : 0.0f;
        m_vSell[u] = bHas ? v[u].fSell : 0.0f;
        m_pSeries[0][u] = m_vBuy[u] - m_vSell[u];
        bAny = bAny || m_vBuy[u] != 0 || m_vSell[u] != 0;
    }
    // The averages read series 0, so they come after the loop; line k goes to series k + 1.
    vAverages(m_pSeries, m_pArgs.get(), 0, 1, N);
    m_bReady = bAny || (m_pArray && m_pArray->bDone());
}

void C_BRK_BUY_OVER_SELL::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    vSeriesZeroAt(m_pSeries.get(), iRecord, rValue);
}

void C_BRK_BUY_OVER_SELL::vRecalcRange(int iFirst, int iCount) {
    // Computing first lets the range cover records that came in since the last call.
    vCompute(0);
    vRangeOf(iFirst, iCount, iLines() + 1);
}

void C_BRK_BUY_OVER_SELL::vDrawLines() {
    vCompute(0);
    if (!bCheckDrawable() || !m_pSeries) return;
    const int a = std::max(m_iViewFirst, 0), e = std::min(m_iViewEnd, static_cast<int>(m_pSeries[0].size()));
    if (a < e) vDrawBars(m_pSeries[0].data() + a, m_pSeries[0].data() + e, false);
    for (int k = iLines() - 1; k >= 0; --k) vDrawSeries(k + 1, iGetLineColour(k));
}

void C_BRK_BUY_OVER_SELL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawFilterTitle(iWidth);
    vCaptionColumn(iMode, iRecord, iWidth, 1, {"BUY ", "SELL ", "BUY-SELL"}, {15, 15, 15},
                   {&m_vBuy, &m_vSell, m_pSeries ? &m_pSeries[0] : nullptr});
}

// ---- 庫存V ---------------------------------------------------------------------------

C_SVOLUME::C_SVOLUME(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait)
    : C_TEKCHART_BRK(pDoc, iCode, new C_AVGLINE_ARGS(2, "MA", 1), rSection, "庫存V") {
    m_iChartId = 45;
    m_bWait = bWait;
    // Makes the setup panel's default colours start at the arguments' second one.
    m_bShiftColours = true;
    bLoadArgs();
    const int n = iLines();
    // Series 0 is the running total, series 1 the net of the day, and the averages start at 2.
    vSetSeries(pNewSeriesArray(n + 2), n + 2);
    for (int k = 0; k < n; ++k) m_vsLabels.push_back(sFormat("%.0f MA ", m_pArgs->iGetPeriod(k)));
    vCompute(0);
}

void C_SVOLUME::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    const std::vector<T_FLOAT_BRKDATA> v = vRecords();
    const int a = std::clamp(std::min(iFirst, static_cast<int>(m_pSeries[0].size())), 0, N);
    m_pSeries[0].resize(static_cast<size_t>(N));
    m_pSeries[1].resize(static_cast<size_t>(N));
    // The running total goes on from the bar before the first recomputed one.
    float x = a > 0 ? m_pSeries[0][static_cast<size_t>(a) - 1] : 0.0f;
    bool bAny = false;
    for (int i = a; i < N; ++i) {
        const size_t u = static_cast<size_t>(i);
        // Nets of 5, -2 and 4 give totals of 5, 3 and 7; a recompute from bar 2 picks up the 3 and
        // reaches 7 again.
        if (u < v.size()) {
            const float fNet = v[u].fBuy - v[u].fSell;
            x += fNet;
            m_pSeries[0][u] = x;
            m_pSeries[1][u] = fNet;
            bAny = bAny || v[u].fBuy != 0 || v[u].fSell != 0;
        } else {
            // Bars past the records show 0 instead of carrying the total on. vRecalcRange computes
            // from bar 0, so its total never starts from such a zero.
            m_pSeries[0][u] = 0;
            m_pSeries[1][u] = 0;
        }
    }
    vAverages(m_pSeries, m_pArgs.get(), 0, 2, N);
    m_bReady = bAny || (m_pArray && m_pArray->bDone());
}

void C_SVOLUME::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    vSeriesZeroAt(m_pSeries.get(), iRecord, rValue);
}

void C_SVOLUME::vRecalcRange(int iFirst, int iCount) {
    vCompute(0);
    vRangeOf(iFirst, iCount, iLines() + 2);
}

void C_SVOLUME::vDrawLines() {
    // There is no recompute here: the lines show what the constructor or the last vRecalcRange
    // computed. Series 1 is not drawn and appears in the captions only, though the range takes it
    // in.
    if (!bCheckDrawable() || !m_pSeries) return;
    vDrawSeries(0, 14);
    for (int k = iLines() - 1; k >= 0; --k) vDrawSeries(k + 2, iGetLineColour(k));
}

void C_SVOLUME::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawFilterTitle(iWidth);
    // The averages are read from series 2 on. SVOL has colour 14, the same as its line in
    // vDrawLines.
    vCaptionColumn(iMode, iRecord, iWidth, 2, {"SVOL ", "BUY-SELL"}, {14, 10},
                   {m_pSeries ? &m_pSeries[0] : nullptr, m_pSeries ? &m_pSeries[1] : nullptr});
}

// ---- 買賣家 --------------------------------------------------------------------------

C_BKD_BUYSELL::C_BKD_BUYSELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_TEKCHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(2, "MA", 1), "買賣家") {
    // A missing array does not throw here, unlike in the family base; the chart then stays at zero
    // and is never ready.
    m_pArray = pBrokerNoArrayOf(pDoc);
    m_iChartId = 275;
    bLoadArgs();
    const int n = std::max(m_pArgs->iGetLineCount(), 0);
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    // The key is the day number, seconds divided by 86400, which must match sDay of the broker
    // records. A volume of 500 gives a limit of 4000. If several bars fall on one day, the last
    // one sets the limit.
    if (m_pDoc)
        for (const T_GRID_REC& r : m_pDoc->m_vRecords) m_mLimits[r.lTime / 86400] = static_cast<double>(r.fVolume) * 8.0;
    if (m_pArray) {
        // Only the first holder hands its limits to the loader. While another chart holds the
        // array the loader may be reading its map, so it is left alone.
        if (m_pArray->m_iRefCount == 0) {
            // A run of an earlier holder may still read the map.
            m_pArray->rLoader().vStop();
            // Set ahead of vAcquire, so that a load begun by the first hold finds the limits.
            m_pArray->rLoader().m_mBarDays = m_mLimits;
        }
        m_pArray->vAcquire();
    }
    vCompute(0);
}

C_BKD_BUYSELL::~C_BKD_BUYSELL() {
    if (m_pArray) m_pArray->vLetGo();
}

void C_BKD_BUYSELL::vCompute(int) {
    if (!m_pSeries || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    // The start bar is ignored and all is counted anew. Records that are already there make the
    // chart ready even before the loader is done.
    m_bReady = m_pArray && m_pArray->bDone();
    const std::vector<T_FLOAT_BRKDATA> v = m_pArray ? m_pArray->vSnapshot() : std::vector<T_FLOAT_BRKDATA>{};
    if (!v.empty()) m_bReady = true;
    std::vector<T_BROKER_NO> vDays;
    for (const T_FLOAT_BRKDATA& r : v) {
        // Only the last day is compared, so the records of a day must stand together; a day that
        // came up again later would get a second entry. The entry is made before the limit is
        // looked up, so a day without a bar keeps counts of zero.
        if (vDays.empty() || vDays.back().sDay != r.sDay) vDays.push_back({r.sDay, 0, 0});
        const auto it = m_mLimits.find(r.sDay);
        if (it == m_mLimits.end()) continue;
        const double dNet = static_cast<double>(r.fBuy) - static_cast<double>(r.fSell);
        // The net must exceed the limit, not just reach it. With a limit of 4000, buying 9000 and
        // selling 4500 counts as a buyer, the reverse as a seller, and a net of exactly 4000 as
        // neither.
        if (dNet > it->second) ++vDays.back().lBuyers;
        else if (-dNet > it->second) ++vDays.back().lSellers;
    }
    vAlignBrokerCounts(m_vCounts, tShapeOf(*m_pDoc), vDays);
    // Filled with zeros first, so that bars beyond the aligned counts hold 0.
    m_pSeries[0].assign(static_cast<size_t>(N), 0.0f);
    for (int i = 0; i < N && i < static_cast<int>(m_vCounts.size()); ++i)
        m_pSeries[0][static_cast<size_t>(i)] =
            static_cast<float>(m_vCounts[static_cast<size_t>(i)].lBuyers - m_vCounts[static_cast<size_t>(i)].lSellers);
    vAverages(m_pSeries, m_pArgs.get(), 0, 1, N);
}

void C_BKD_BUYSELL::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    vSeriesZeroAt(m_pSeries.get(), iRecord, rValue);
}

void C_BKD_BUYSELL::vRecalcRange(int iFirst, int iCount) {
    // The same steps as vRangeOf, which this class cannot use because it does not derive from the
    // family base. The one extra series is the net.
    vCompute(0);
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange((m_pArgs ? m_pArgs->iGetLineCount() : 0) + 1);
    bool b = false;
    vApplySpanRule(m_tMax, m_tSpan, b);
    if (b) vCalcSpan();
}

void C_BKD_BUYSELL::vDrawLines() {
    vCompute(0);
    if (!bCheckDrawable() || !m_pSeries) return;
    const int a = std::max(m_iViewFirst, 0), e = std::min(m_iViewEnd, static_cast<int>(m_pSeries[0].size()));
    if (a < e) vDrawBars(m_pSeries[0].data() + a, m_pSeries[0].data() + e, false);
    for (int k = (m_pArgs ? m_pArgs->iGetLineCount() : 0) - 1; k >= 0; --k) vDrawSeries(k + 1, iGetLineColour(k));
}

void C_BKD_BUYSELL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    auto right = [&](const std::string& t) { return std::max(0, iWidth + 1 - static_cast<int>(t.size()) * w); };
    // The percentage is a fixed text, while the limit applied comes from the factor 8.0 in the
    // constructor; the two have to change together.
    const std::string sTitle = sFormat(" %.1f%%", 0.8);
    vChartText(std::max(0, (iWidth + 1 - static_cast<int>(sTitle.size()) * 8) / 2), 0, sTitle, 15, 16);
    int y = 2 * h;
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    // The cast is unchecked, so arguments passed to the constructor must be a C_AVGLINE_ARGS or
    // derived from it.
    const std::string sLabel = m_pArgs ? static_cast<C_AVGLINE_ARGS*>(m_pArgs.get())->sLabel() : std::string();
    for (int k = 0; k < n; ++k, y += iPitch) {
        if (iMode == 0) {
            char sz[64];
            // Fills the width with the period right-aligned before the label: with 10 columns and
            // a two-character label the period gets 7, and the label and a blank take the other 3.
            // The upper limit of 30 keeps the padding well within the buffer.
            const int iPad = std::clamp((iWidth + 1) / w - static_cast<int>(sLabel.size()) - 1, 0, 30);
            std::snprintf(sz, sizeof sz, "%*d%s ", iPad, m_pArgs->iGetPeriod(k), sLabel.c_str());
            vChartText(right(sz), y, sz, iGetLineColour(k), h);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[k + 1], iRecord, iWidth, y, iGetLineColour(k), false, false);
        }
    }
    // The counts are copied to float series because the value formatter takes those; they must
    // live until the loop below, which reaches them through pointers.
    std::vector<float> vBuyers, vSellers;
    for (const T_BROKER_NO& r : m_vCounts) {
        vBuyers.push_back(static_cast<float>(r.lBuyers));
        vSellers.push_back(static_cast<float>(r.lSellers));
    }
    const char* apsz[3] = {"BUY ", "SELL ", "BUY-SELL"};
    const std::vector<float>* ap[3] = {&vBuyers, &vSellers, m_pSeries ? &m_pSeries[0] : nullptr};
    for (int j = 0; j < 3; ++j, y += iPitch) {
        if (iMode == 0) vChartText(right(apsz[j]), y, apsz[j], 15, h);
        else if (ap[j]) vFormatCaptionValue(*ap[j], iRecord, iWidth, y, 15, false, false);
    }
}

// ---- registration ----------------------------------------------------------------------

void vRegisterBrokerCharts() {
    // The day view's broker factory builds them with the broker it follows.
    struct T_Entry {
        int iId;
        C_TEKCHART* (*pfn)(C_TEK_DOC*, int, const T_IniSectionRef&);
    };
    // The table is static because the registered functions keep references to its entries and are
    // called after this function has returned.
    static const T_Entry a[] = {
        {43, [](C_TEK_DOC* d, int c, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BRK_BUY_SELL(d, c, s); }},
        {44, [](C_TEK_DOC* d, int c, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BRK_BUY_OVER_SELL(d, c, s); }},
        {45, [](C_TEK_DOC* d, int c, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_SVOLUME(d, c, s); }},
        {275, [](C_TEK_DOC* d, int, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BKD_BUYSELL(d, s); }},
    };
    for (const T_Entry& e : a)
        vRegisterBrokerChartClass(e.iId, [&e](const T_BrokerChartBuild& b) -> C_TEKCHART* {
            // Anything but a day document, or a request without a settings section, gets no chart.
            if (!dynamic_cast<C_DAY_TEK_DOC*>(b.pDoc) || !b.pSection) return nullptr;
            try {
                return e.pfn(b.pDoc, b.iBrokerId, *b.pSection);
            } catch (const EXP_BRK_ARRAY_ABSENT&) {
                // A document without an array for this broker gives no chart instead of an error;
                // other exceptions pass on to the caller.
                return nullptr;
            }
        });
    // The charts of the family follow their array's broker; the counts none.
    vSetBrokerChartProbe([](const C_TEKCHART& c, int& iBroker) {
        // 買賣家 does not derive from the family base, so the cast fails for it and iBroker stays
        // untouched.
        const auto* p = dynamic_cast<const C_TEKCHART_BRK*>(&c);
        if (!p) return false;
        iBroker = p->iCode();
        return true;
    });
}
