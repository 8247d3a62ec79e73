/*
 * Computes the lending, margin and day-trade charts from two arrays of the document, the borrow
 * array and the remain array. Each constructor acquires the arrays it reads, prepares its series
 * and then calls vCompute(0), and the destructor lets the arrays go. Data of the borrow array is
 * used only once bDone reports it complete, whereas the remain array is read without such a wait.
 * In the balance series a 0 means a day without a figure and repeats the bar before, so that lines
 * do not drop to the axis. Some vCompute methods rebuild series 0 in full, others keep the bars
 * before iFirst and append the rest.
 */
#include "chart/datasource/LendingCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. NaN and the infinities become 0 first,
// since the clamp does not stop a NaN and casting one is undefined.
int32_t lWhole(double d) {
    if (!std::isfinite(d)) return 0;
    return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

// A null document counts as not being the market's.
bool bMarketDoc(const C_TEK_DOC* p) { return p && bMarketTotalCode(p->m_oCommodity.sGetCode()); }

// The market lending balance of every bar, a 0 repeating the bar before.
std::vector<float> vMarketBalances(const C_OI_Remain_AUTO_ARRAY* p, int N) {
    std::vector<float> v;
    for (int i = 0; i < N; ++i) {
        // A bar beyond the array, or a missing array, reads as 0 and so repeats too: 0, 5, 0, 7
        // becomes 0, 5, 5, 7. The result has one value for each of the N bars, which lets callers
        // index it by bar without a further check.
        const float f = p && i < p->iSize() ? (*p)[i].m_aValue[7] : 0.0f;
        v.push_back(f == 0 && i > 0 ? v.back() : f);
    }
    return v;
}

}  // namespace

// ---- 借餘額 ---------------------------------------------------------------------------

C_CHART_OI_BORROW_STOCK_REMAIN::C_CHART_OI_BORROW_STOCK_REMAIN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_AVGLINE_ARGS(1, "MA", 2), "借餘額", "MARGIN ", 6, false),
      m_bMarket(bMarketDoc(pDoc)) {
    m_pArray = pBorrowArrayOf(pDoc, 0);
    m_pRemain = pRemainArrayOf(pDoc);
    if (m_pArray) m_pArray->vAcquire();
    if (m_pRemain) m_pRemain->vAcquire();
    m_iChartId = 254;
    // The series must exist before vCompute, which returns at once without them.
    vBuildSeries();
    vCompute(0);
}

C_CHART_OI_BORROW_STOCK_REMAIN::~C_CHART_OI_BORROW_STOCK_REMAIN() {
    if (m_pArray) m_pArray->vLetGo();
    if (m_pRemain) m_pRemain->vLetGo();
}

// Gives the balances to both vCompute and the info box, so the two agree. On false the vector is
// empty: there is no document, or the stock's array is missing or still incomplete. The market
// branch succeeds even without its array and then gives zeros.
bool C_CHART_OI_BORROW_STOCK_REMAIN::bBalances(std::vector<float>& v) const {
    v.clear();
    if (!m_pDoc) return false;
    if (m_bMarket) {
        v = vMarketBalances(m_pRemain, m_pDoc->iGetRecordCount());
        return true;
    }
    if (!m_pArray || !m_pArray->bDone()) return false;
    const int n = std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount());
    for (int i = 0; i < n; ++i) {
        // The test for 0 comes after the cut to a whole number, so a balance of 0.4 also repeats
        // the bar before.
        const float f = static_cast<float>(lWhole((*m_pArray)[i].dRemain));
        v.push_back(f == 0 && i > 0 ? v.back() : f);
    }
    return true;
}

void C_CHART_OI_BORROW_STOCK_REMAIN::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    std::vector<float>& s = m_pSeries[0];
    // Length before the refill. Averages restart at the smaller of this and iFirst: if the series
    // was still empty because the data had not arrived, a call with iFirst 200 has to average from
    // bar 0.
    const int iOld = static_cast<int>(s.size());
    if (!m_bMarket) {
        // Cleared first, so that a return for lack of data leaves the chart marked as not ready.
        m_bReady = false;
        std::vector<float> v;
        if (!bBalances(v)) return;
        s = v;
        vMovingAverages(std::min(iFirst, iOld));
        m_bReady = true;
        return;
    }
    m_bReady = true;
    const std::vector<float> v = vMarketBalances(m_pRemain, m_pDoc->iGetRecordCount());
    // Keeps the bars before iFirst, a negative value counting as 0, and appends the rest. With 100
    // values, iFirst 99 and 101 bars, 99 values stay and bars 99 and 100 are added.
    s.resize(std::min(s.size(), static_cast<size_t>(std::max(iFirst, 0))));
    for (size_t i = s.size(); i < v.size(); ++i) s.push_back(v[i]);
    vMovingAverages(iFirst);
}

std::unique_ptr<C_RANGE_TEXT> C_CHART_OI_BORROW_STOCK_REMAIN::pGetRangeInfo(int a, int e) {
    std::vector<float> v;
    // No box without balances or when the first bar lies outside them.
    if (!bBalances(v) || a < 0 || a >= static_cast<int>(v.size())) return nullptr;
    const int iLast = std::min(e, static_cast<int>(v.size())) - 1;
    if (iLast < 0) return nullptr;
    // The baseline is the bar before the range, so the first bar's own change is included; bar 0
    // serves as its own baseline. Balances of 100, 120 and 150 with a = 1 and e = 3 give 150 - 100
    // = 50.
    const float fBefore = v[static_cast<size_t>(a > 0 ? a - 1 : 0)];
    char sz[64];
    // The market's change keeps two decimals, a stock's is cut to a whole number.
    if (m_bMarket) std::snprintf(sz, sizeof sz, "借券張\t%.2lf", static_cast<double>(v[static_cast<size_t>(iLast)] - fBefore));
    else std::snprintf(sz, sizeof sz, "借券張\t%d", lWhole(v[static_cast<size_t>(iLast)] - fBefore));
    return std::make_unique<C_Security_Lending_RANGE>(sz);
}

// ---- 借增減 ---------------------------------------------------------------------------

C_CHART_OI_BORROW_STOCK_SADD::C_CHART_OI_BORROW_STOCK_SADD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_AVGLINE_ARGS(0), "借增減", "VOL ", 6, true), m_bMarket(bMarketDoc(pDoc)) {
    m_bChangeRow = false;
    m_pArray = pBorrowArrayOf(pDoc, 0);
    m_pRemain = pRemainArrayOf(pDoc);
    if (m_pArray) m_pArray->vAcquire();
    if (m_pRemain) m_pRemain->vAcquire();
    m_iChartId = 255;
    vBuildSeries();
    vCompute(0);
}

C_CHART_OI_BORROW_STOCK_SADD::~C_CHART_OI_BORROW_STOCK_SADD() {
    if (m_pArray) m_pArray->vLetGo();
    if (m_pRemain) m_pRemain->vLetGo();
}

// The argument is ignored: the changes are always rebuilt from bar 0.
void C_CHART_OI_BORROW_STOCK_SADD::vCompute(int) {
    if (!m_pSeries || !m_pDoc) return;
    std::vector<float>& s = m_pSeries[0];
    const int N = m_pDoc->iGetRecordCount();
    if (m_bMarket) {
        m_bReady = true;
        const std::vector<float> v = vMarketBalances(m_pRemain, N);
        s.clear();
        // Differences are taken after missing days were filled, so balances of 500, 0, 520 give 0,
        // 0, 20 and not a fall and a jump. Bar 0 has no bar before it and gets 0.
        for (int i = 0; i < N; ++i) s.push_back(i == 0 ? 0.0f : v[static_cast<size_t>(i)] - v[static_cast<size_t>(i) - 1]);
        vMovingAverages(0);
        return;
    }
    m_bReady = false;
    if (!m_pArray || !m_pArray->bDone()) return;
    // A complete but empty array leaves the series alone and still marks the chart ready, as there
    // is nothing more to wait for.
    if (!m_pArray->bEmpty()) {
        s.clear();
        const int n = std::min(m_pArray->iSize(), N);
        for (int i = 0; i < n; ++i) {
            const T_FLOATOI_BORROW& r = (*m_pArray)[i];
            // The record brings its own previous balance, so bar 0 has a change as well. Each side
            // is cut before the subtraction: 10.9 against 10.2 gives 0.
            s.push_back(static_cast<float>(lWhole(r.dRemain) - lWhole(r.dLastRemain)));
        }
        vMovingAverages(0);
    }
    m_bReady = true;
}

// ---- the market's lending series -------------------------------------------------------

C_TEKCHART_OI_SoldBalShareMoney::C_TEKCHART_OI_SoldBalShareMoney(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection,
                                                                 int iKind)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_AVGLINE_ARGS(0, " MA", 1), iKind == 2 ? "借金額" : "借餘額",
                       iKind == 1 || iKind == 3 ? "MARGIN " : "AMOUNT ", 6, true),
      m_iKind(iKind) {
    m_pRemain = pRemainArrayOf(pDoc);
    if (m_pRemain) m_pRemain->vAcquire();
    // Kinds 0 to 2 give ids 250 to 252. The clamp makes kind 3 share 252 with kind 2, so the id
    // alone does not tell these two apart.
    m_iChartId = 250 + std::clamp(iKind, 0, 2);
    vBuildSeries();
    vCompute(0);
}

C_TEKCHART_OI_SoldBalShareMoney::~C_TEKCHART_OI_SoldBalShareMoney() {
    if (m_pRemain) m_pRemain->vLetGo();
}

void C_TEKCHART_OI_SoldBalShareMoney::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc) return;
    std::vector<float>& s = m_pSeries[0];
    const int N = m_pDoc->iGetRecordCount();
    s.resize(std::min(s.size(), static_cast<size_t>(std::max(iFirst, 0))));
    for (int i = static_cast<int>(s.size()); i < N; ++i) {
        float f = 0;
        if ((m_iKind == 2 || m_iKind == 3) && m_pRemain && i < m_pRemain->iSize()) {
            const T_FLOATOI_REMAIN& r = (*m_pRemain)[i];
            // Kind 2 is stored times 100, so 12345 becomes 123.45; kind 3 is taken as it is.
            f = m_iKind == 2 ? static_cast<float>(static_cast<double>(r.m_aValue[6]) / 100.0) : r.m_aValue[7];
        }
        // The repeat looks at the series itself, so the kept part supplies the first value: with
        // iFirst 10, a 0 on bar 10 takes the value of bar 9.
        s.push_back(f == 0 && i > 0 ? s.back() : f);
    }
    vMovingAverages(iFirst);
}

// Mode 0 writes the labels and the other modes the values. Both go through the rows in the same
// order, averages, figure, then difference, with the same pitch, so a row added to one branch
// needs its match in the other.
void C_TEKCHART_OI_SoldBalShareMoney::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    // Right-aligns by the byte length of the text and never starts left of 0: 5 bytes at width 8
    // in a column of 100 start at 101 - 40 = 61.
    auto right = [&](const std::string& t) { return std::max(0, iWidth + 1 - static_cast<int>(t.size()) * w); };
    int y = 0;
    const int n = iLines();
    if (iMode == 0) {
        for (int k = 0; k < n && k < static_cast<int>(m_vsLabels.size()); ++k, y += iPitch)
            vChartText(right(m_vsLabels[static_cast<size_t>(k)]), y, m_vsLabels[static_cast<size_t>(k)], m_pArgs->iGetColour(k), h);
        vChartText(right(m_sCaption), y, m_sCaption, 15, h);
        if (iRecord > 0) vChartText(right("DIFF "), y + iPitch, "DIFF ", 15, h);
        return;
    }
    if (!m_pSeries) return;
    for (int k = 0; k < n; ++k, y += iPitch)
        vFormatCaptionValue(m_pSeries[2 + k], iRecord, iWidth, y, m_pArgs->iGetColour(k), false, false);
    vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, y, 15, false, false);
    const std::vector<float>& v = m_pSeries[0];
    // The difference needs a bar before, so bar 0 has none, just as its label is left out above.
    if (iRecord > 0 && iRecord < static_cast<int>(v.size()))
        vDrawAxisLabel(iWidth, v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1], y + iPitch);
}

// ---- 資維率 -------------------------------------------------------------------------------

C_TEKCHART_OI_REMAIN::C_TEKCHART_OI_REMAIN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_AVGLINE_ARGS(3, "MA", 1), "資維率") {
    m_pRemain = pRemainArrayOf(pDoc);
    if (m_pRemain) m_pRemain->vAcquire();
    m_iChartId = 249;
    bLoadArgs();
    const int n = std::max(m_pArgs->iGetLineCount(), 0);
    // At least three series whatever the line count, because vCompute fills three and returns if
    // there are fewer.
    vSetSeries(pNewSeriesArray(std::max(n, 3)), std::max(n, 3));
    m_vsLabels = {"%RATA%", "MAMT", "AMT"};
    vCompute(0);
}

C_TEKCHART_OI_REMAIN::~C_TEKCHART_OI_REMAIN() {
    if (m_pRemain) m_pRemain->vLetGo();
}

void C_TEKCHART_OI_REMAIN::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc || m_iSeriesCount < 3) return;
    const size_t a = static_cast<size_t>(std::max(iFirst, 0));
    for (int k = 0; k < 3; ++k) m_pSeries[k].resize(std::min(m_pSeries[k].size(), a));
    const int n = std::min(m_pDoc->iGetRecordCount(), m_pRemain ? m_pRemain->iSize() : 0);
    // The length of series 0 drives the loop for all three. They grow together, so each has a last
    // value to repeat once i is above 0.
    for (int i = static_cast<int>(m_pSeries[0].size()); i < n; ++i) {
        const T_FLOATOI_REMAIN& r = (*m_pRemain)[i];
        // A day without statistics repeats the bar before (bar 0 keeps its own).
        if (r.m_aValue[0] == 0 && i > 0) {
            for (int k = 0; k < 3; ++k) m_pSeries[k].push_back(m_pSeries[k].back());
            continue;
        }
        // The ratio is stored times 100: 16650 becomes 166.5.
        m_pSeries[0].push_back(static_cast<float>(static_cast<double>(r.m_aValue[2]) / 100.0));
        m_pSeries[1].push_back(+r.m_aValue[0]);  // values: the record is packed
        m_pSeries[2].push_back(+r.m_aValue[1]);
    }
}

void C_TEKCHART_OI_REMAIN::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(1);
}

void C_TEKCHART_OI_REMAIN::vDrawLines() {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) return;
    if (!bCheckDrawable()) return;
    // Series 0 is the only one drawn here; the other two appear in the caption column.
    vDrawSeries(0, m_pArgs->iGetColour(0));
}

void C_TEKCHART_OI_REMAIN::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int h = m_iCharHeight, iPitch = h + h / 8, w = std::max(m_iCharWidth, 1);
    // The smallest of the three counts keeps the loop within the labels, the series and the
    // parameter lines.
    const int n = std::min({m_pArgs ? m_pArgs->iGetLineCount() : 0, 3, m_iSeriesCount});
    for (int k = 0, y = 0; k < n; ++k, y += iPitch) {
        if (iMode == 0) {
            const std::string& s = m_vsLabels[static_cast<size_t>(k)];
            vChartText(std::max(0, iWidth + 1 - static_cast<int>(s.size()) * w), y, s, m_pArgs->iGetColour(k), h);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, y, m_pArgs->iGetColour(k), false, false);
        }
    }
}

// ---- 當沖M, 當沖R ------------------------------------------------------------------------------

C_CHART_DAY_TRADE::C_CHART_DAY_TRADE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bRate)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_AVGLINE_ARGS(1, "MA", 1), bRate ? "當沖R" : "當沖M", "MARGIN ", 6, true),
      m_bRate(bRate) {
    m_bChangeRow = false;
    m_bReady = false;
    m_pArray = pBorrowArrayOf(pDoc, 1);
    if (m_pArray) m_pArray->vAcquire();
    bLoadArgs();
    m_iChartId = bRate ? 271 : 270;
    vBuildSeries();
    vCompute(0);
}

C_CHART_DAY_TRADE::~C_CHART_DAY_TRADE() {
    if (m_pArray) m_pArray->vLetGo();
}

void C_CHART_DAY_TRADE::vCompute(int iFirst) {
    // While the array is incomplete the series and the ready mark stay untouched.
    if (!m_pSeries || !m_pDoc || !m_pArray || !m_pArray->bDone()) return;
    std::vector<float>& s = m_pSeries[0];
    s.clear();
    const int n = std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount());
    for (int i = 0; i < n; ++i) {
        const T_FLOATOI_BORROW& r = (*m_pArray)[i];
        if (!m_bRate) s.push_back(static_cast<float>(r.lDayTrade));
        else s.push_back(r.lVolume == 0 ? 0.0f : static_cast<float>(static_cast<double>(r.lDayTrade) / r.lVolume * 100.0));
    }
    vMovingAverages(iFirst);
    m_bReady = true;
}

void C_CHART_DAY_TRADE::vDrawLines() {
    // Readiness is read from the array again at each draw, before the base class draws; the series
    // are not recomputed here.
    m_bReady = m_pArray && m_pArray->bDone();
    C_BAS_LINE_CHART::vDrawLines();
}
