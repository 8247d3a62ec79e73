/*
 * Builds the institutional net buy/sell charts and their info boxes from one of two sources: the
 * commodity's aligned record array, or fields 12 to 14 of the document's K records for futures.
 * The shared constructor acquires the array, loads the parameters, sizes the series and labels,
 * and series 0 is then filled by vComputeValues before the averages are taken. The net chart and
 * the line chart differ in that virtual method: one gives daily changes, the other a running total
 * or level. Later calls of vCompute redo the averages and leave series 0 as it stands. The array
 * belongs to the document; a chart holds it between vAcquire and vLetGo.
 */
#include "chart/datasource/JpCharts.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekDoc.h"
#include "chart/view/DayTekScreen.h"
#include "kernel/CommoditySet.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

// Adds as unsigned, where overflow is defined to wrap, and converts back: 2147483647 + 1 gives
// -2147483648.
int32_t lWrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

namespace {

// An amount cut toward zero into 32 bits (0 for what no int holds).
int32_t lJpChartsTruncated(double d) {
    // NaN and the infinities give 0, while a finite value out of range takes the nearest limit:
    // 3e9 becomes 2147483647. Both steps come before the cast, which is undefined for a value the
    // int cannot hold.
    if (!std::isfinite(d)) return 0;
    return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this place on a definition.
std::string sLine(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sLine(const char* pszFormat, ...) {
    char sz[30];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    return sz;
}

// Column of the name table for a mask: the dealers' bit 4 is column 3, and a combined mask such as
// 7 falls to column 0.
int iMaskIndex(int iMask) { return iMask == 1 ? 1 : iMask == 2 ? 2 : iMask == 4 ? 3 : 0; }

}  // namespace

std::string sJpFilePath(const C_Commodity& o) {
    static const C_CommodityFilePath s_oBuilder("JP", ".JP");
    return s_oBuilder.szGetPath(o);
}

void C_JP_AUTO_ARRAY::vLoad() {
    // A filled array is kept as it is, so it must be emptied before the file is read again.
    if (!m_vRecords.empty() || !m_pDoc) return;
    std::unique_ptr<I_FileArrReader> p =
        pOpenFileArr(sJpFilePath(m_pDoc->m_oCommodity), static_cast<int>(sizeof(T_JP_DATA)), 6);
    // The first callback feeds the file's records and reports the end at once when no reader was
    // opened. The second adds a record into another with wrap and takes over its date. The third
    // makes a zero record that carries the date of the last record so far, or 0 when there is
    // none.
    vAlignRecords(
        m_vRecords, *m_pDoc, bAlignByTime(*m_pDoc), [&](T_JP_DATA& r) { return p && p->bReadNext(&r); },
        [](T_JP_DATA& o, const T_JP_DATA& r) {
            o.lForeign = lWrapAdd(o.lForeign, r.lForeign);
            o.lTrust = lWrapAdd(o.lTrust, r.lTrust);
            o.lDealer = lWrapAdd(o.lDealer, r.lDealer);
            o.sDate = r.sDate;
        },
        [](const std::vector<T_JP_DATA>& v) {
            T_JP_DATA e;
            e.sDate = v.empty() ? 0 : v.back().sDate;
            return e;
        });
}

// A null document also gives null, since dynamic_cast passes null through. The pointer is
// borrowed: the document's own smart pointer keeps the array.
C_JP_AUTO_ARRAY* pJpArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_JP_AUTO_ARRAY*>(p->m_pJpArray.get()) : nullptr;
}

C_JP_RANGE::C_JP_RANGE(const T_JP_DATA& t, bool bScaled) {
    const int32_t lTotal = lWrapAdd(lWrapAdd(t.lForeign, t.lTrust), t.lDealer);
    const char* aszLabels[4] = {"法人買賣超", "外資買賣超", "投信買賣超", "自營商買賣超"};
    const int32_t al[4] = {lTotal, t.lForeign, t.lTrust, t.lDealer};
    for (int i = 0; i < 4; ++i) {
        // Scaled amounts are shown in units of 10000 with two decimals, so 12345 prints as 1.23;
        // unscaled ones print as whole numbers.
        if (bScaled)
            m_vLines.push_back(sLine("%s\t%7.2f", aszLabels[i], static_cast<double>(static_cast<float>(al[i] / 10000.0))));
        else
            m_vLines.push_back(sLine("%s\t%d", aszLabels[i], al[i]));
    }
}

bool C_JP_RANGE::bGetItem(int i, std::string& s) {
    if (i < 0 || i >= iLineCount()) return false;
    s = m_vLines[static_cast<size_t>(i)];
    return true;
}

C_JP_Future_RANGE::C_JP_Future_RANGE(const T_JP_FUTURE_SUM& t, bool bShown) {
    // When not shown the list stays empty, so the line count is 0 and bGetItem refuses every
    // index.
    if (!bShown) return;
    m_vLines = {sLine("法人買賣超\t%d", lWrapAdd(lWrapAdd(t.lForeign, t.lTrust), t.lDealer)),
                sLine("外資買賣超\t%d", t.lForeign),
                sLine("投信買賣超\t%d", t.lTrust),
                sLine("自營商買賣超\t%d", t.lDealer),
                sLine("前五大未平倉買賣超\t%d", t.lTop5),
                sLine("前十大未平倉買賣超\t%d", t.lTop10)};
}

bool C_JP_Future_RANGE::bGetItem(int i, std::string& s) {
    if (i < 0 || i >= iLineCount()) return false;
    s = m_vLines[static_cast<size_t>(i)];
    return true;
}

// The box is returned even for a null or non-futures document; it then has no lines. Bars run from
// a up to but not including b.
std::unique_ptr<C_RANGE_TEXT> pFuturesJpRange(const C_TEK_DOC* pDoc, int a, int b) {
    T_JP_FUTURE_SUM t;
    const bool bShown = pDoc && pDoc->m_tFlags.bTfeFutures;
    if (bShown) {
        const std::vector<T_GRID_REC>& K = pDoc->m_vRecords;
        const int N = static_cast<int>(K.size());
        // Summed in an aligned copy: the record is packed, its sums start at byte 2.
        int32_t al[3] = {t.lForeign, t.lTrust, t.lDealer};
        // Starts at bar 1 at the earliest because each step needs the bar before. The sum is
        // carried through float and cut after every bar: a total of 10 and a change of 2.5 give
        // 12. The change into bar a counts, so a range of one bar still shows that day's change.
        for (int i = std::max(a, 1); i < b && i < N; ++i)
            for (int k = 0; k < 3; ++k)
                al[k] = lJpChartsTruncated(static_cast<double>(K[static_cast<size_t>(i)].fField(12 + k) -
                                                       K[static_cast<size_t>(i) - 1].fField(12 + k) +
                                                       static_cast<float>(al[k])));
        t.lForeign = al[0];
        t.lTrust = al[1];
        t.lDealer = al[2];
        const int e = b - 1;
        // Unlike the sums above, these two rows compare only the end bars, the last against bar a,
        // so a range of one bar gives 0. Both ends must be existing bars; otherwise the rows keep
        // 0.
        if (a >= 0 && a < N && e >= 0 && e < N) {
            const T_GRID_REC& rE = K[static_cast<size_t>(e)];
            const T_GRID_REC& rA = K[static_cast<size_t>(a)];
            t.lTop5 = lJpChartsTruncated((rE.fField(17) - rE.fField(18)) - (rA.fField(17) - rA.fField(18)));
            t.lTop10 = lJpChartsTruncated((rE.fField(19) - rE.fField(20)) - (rA.fField(19) - rA.fField(20)));
        }
    }
    return std::make_unique<C_JP_Future_RANGE>(t, bShown);
}

T_JpChartName tJpChartName(bool bLine, bool bFutures, int iMask) {
    static const char* const kNames[4][4] = {{"法人S", "外資S", "投信S", "自營S"},
                                             {"法人BS", "外資BS", "投信BS", "自營BS"},
                                             {"法人T", "外資T", "投信T", "自營T"},
                                             {"法人OI", "外資OI", "投信OI", "自營OI"}};
    static const int kIds[4] = {58, 234, 78, 238};
    // The row is picked by the two flags and the column by the mask. A line chart that is not
    // futures, with mask 4, has row 2 and column 3: "自營T" with id 78 + 3 = 81.
    const int r = (bLine ? 2 : 0) + (bFutures ? 1 : 0);
    const int c = iMaskIndex(iMask);
    return {kNames[r][c], kIds[r] + c};
}

// ---- the net buy/sell chart -------------------------------------------------

C_TEKCHART_JP::C_TEKCHART_JP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iMask,
                             bool bFutures)
    : C_TEKCHART_JP(pDoc, rSection, pArgs, iMask, bFutures, false) {}

// Common part of both charts. The line chart replaces a null pArgs with its own default before it
// gets here, so the null test below serves the net chart.
C_TEKCHART_JP::C_TEKCHART_JP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iMask,
                             bool bFutures, bool bLine)
    : C_CAPTION_COLUMN_CHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 1),
                             tJpChartName(bLine, bFutures, iMask).pszName, " MA"),
      m_iInvestorMask(iMask),
      m_bFutures(bFutures) {
    m_iChartId = tJpChartName(bLine, bFutures, iMask).iId;
    m_pArray = pJpArrayOf(pDoc);
    // Paired with the vLetGo of the destructor; the two must stay one to one.
    if (m_pArray) m_pArray->vAcquire();
    // The same flag selects the scaled info box in pGetRangeInfo, which keeps the box in the unit
    // of the chart.
    m_fDivisor = pDoc && pDoc->m_tFlags.bSecondVolume ? 10000.0f : 1.0f;
    // Comes before the line count is read, so that the series and labels below follow the loaded
    // parameters.
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    // One series more than there are average lines: series 0 holds the values and series j + 1
    // belongs to line j.
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    for (int j = 0; j < n; ++j) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(j));
        m_vsLabels.push_back(sz);
    }
    if (bLine) m_vsLabels.push_back("VOL");
    // The series of the class come from the derived constructor's override:
    // the net chart computes its own here, the line chart in its constructor.
    if (!bLine) {
        vComputeValues();
        vComputeAverages(0);
    }
}

C_TEKCHART_JP::~C_TEKCHART_JP() {
    if (m_pArray) m_pArray->vLetGo();
}

// With mask 7, a divisor of 10000 and amounts of 30000, 5000 and -10000 the result is 3 + 0.5 - 1
// = 2.5.
float C_TEKCHART_JP::fMaskedAmount(const T_JP_DATA& r) const {
    float f = 0;
    if (m_iInvestorMask & 1) f += static_cast<float>(r.lForeign) / m_fDivisor;
    if (m_iInvestorMask & 2) f += static_cast<float>(r.lTrust) / m_fDivisor;
    if (m_iInvestorMask & 4) f += static_cast<float>(r.lDealer) / m_fDivisor;
    return f;
}

// Refills series 0 from the start. The file variant stops at the shorter of the array and the
// bars, and leaves the series empty without an array.
void C_TEKCHART_JP::vComputeValues() {
    if (!m_pSeries || !m_pDoc) return;
    std::vector<float>& s = m_pSeries[0];
    s.clear();
    const std::vector<T_GRID_REC>& K = m_pDoc->m_vRecords;
    if (!m_bFutures) {
        if (!m_pArray) return;
        const int n = std::min(m_pArray->iSize(), static_cast<int>(K.size()));
        for (int i = 0; i < n; ++i) s.push_back(fMaskedAmount((*m_pArray)[i]));
        return;
    }
    const int N = static_cast<int>(K.size());
    for (int i = 0; i < N; ++i) {
        const T_GRID_REC& r = K[static_cast<size_t>(i)];
        // A last bar with all three fields at 0 counts as having no figures yet. Without this test
        // an open interest of 500 the day before would show as a change of -500; it gives 0
        // instead.
        const bool bNoFigures = i == N - 1 && r.fField(12) == 0 && r.fField(13) == 0 && r.fField(14) == 0;
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            if (!(m_iInvestorMask & (1 << k))) continue;
            v += r.fField(12 + k);
            if (bNoFigures) {
                v = 0;
                continue;
            }
            // Bar 0 has nothing to subtract and keeps its full open interest.
            if (i >= 1) v -= K[static_cast<size_t>(i) - 1].fField(12 + k);
        }
        s.push_back(v);
    }
}

void C_TEKCHART_JP::vCompute(int iFirst) { vComputeAverages(iFirst); }

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_JP::pGetRangeInfo(int a, int b) {
    if (m_bFutures) return pFuturesJpRange(m_pDoc, a, b);
    // A start outside the array gives no box, while an end beyond it is cut to the last record.
    if (!m_pArray || a < 0 || a >= m_pArray->iSize()) return nullptr;
    T_JP_DATA t;
    for (int i = a; i < b && i < m_pArray->iSize(); ++i) {
        const T_JP_DATA& r = (*m_pArray)[i];
        t.lForeign = lWrapAdd(t.lForeign, r.lForeign);
        t.lTrust = lWrapAdd(t.lTrust, r.lTrust);
        t.lDealer = lWrapAdd(t.lDealer, r.lDealer);
        t.sDate = r.sDate;
    }
    return std::make_unique<C_JP_RANGE>(t, m_pDoc && m_pDoc->m_tFlags.bSecondVolume);
}

bool C_TEKCHART_JP::bOpenSetup(const T_Rect& rRect) {
    return bRunSetupPanel(rRect, 5, 0, true, m_bFutures ? SETUP_FUTURE_SPECIAL : SETUP_BARSPECIAL);
}

void C_TEKCHART_JP::vDrawLines() {
    if (!bCheckDrawable()) return;
    vDrawBarsAndAverages(true);
}

void C_TEKCHART_JP::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    // The test takes a position within the view, hence the subtraction of the first visible bar.
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    vDrawCaptionColumn(iRecord, iMode, iWidth, 0, 15, false);
}

// ---- the running total and open interest --------------------------------------

C_TEKCHART_JP_LINE::C_TEKCHART_JP_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                       int iMask, bool bFutures)
    : C_TEKCHART_JP(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 2), iMask, bFutures, true) {
    // Virtual calls reach this class's override only once the base constructor is done, so the
    // values are computed here. They precede the averages, which need series 0.
    vComputeValues();
    vComputeAverages(0);
}

void C_TEKCHART_JP_LINE::vComputeValues() {
    if (!m_pSeries || !m_pDoc) return;
    std::vector<float>& s = m_pSeries[0];
    s.clear();
    const std::vector<T_GRID_REC>& K = m_pDoc->m_vRecords;
    if (!m_bFutures) {
        if (!m_pArray) return;
        const int n = std::min(m_pArray->iSize(), static_cast<int>(K.size()));
        // The total starts at 0 on the first bar of the array, so its level depends on where the
        // data begins: nets of 5, -2 and 4 give 5, 3 and 7.
        float fTotal = 0;
        for (int i = 0; i < n; ++i) {
            const T_JP_DATA& r = (*m_pArray)[i];
            if (m_iInvestorMask & 1) fTotal += static_cast<float>(r.lForeign) / m_fDivisor;
            if (m_iInvestorMask & 2) fTotal += static_cast<float>(r.lTrust) / m_fDivisor;
            if (m_iInvestorMask & 4) fTotal += static_cast<float>(r.lDealer) / m_fDivisor;
            s.push_back(fTotal);
        }
        return;
    }
    for (size_t i = 0; i < K.size(); ++i) {
        float v = 0;
        for (int k = 0; k < 3; ++k)
            if (m_iInvestorMask & (1 << k)) v += K[i].fField(12 + k);
        // A sum of 0 is taken as a missing day and repeats the bar before: 300, 0, 320 becomes
        // 300, 300, 320. The test is on the masked sum, so amounts that cancel out repeat as well.
        s.push_back(v == 0 && i > 0 ? s.back() : v);
    }
}

bool C_TEKCHART_JP_LINE::bOpenSetup(const T_Rect& rRect) {
    return bRunSetupPanel(rRect, 5, 0, true, bFutures() ? SETUP_FUTURE_LINESPECIAL : SETUP_LINESPECIAL);
}

void C_TEKCHART_JP_LINE::vDrawLines() {
    if (!bCheckDrawable()) return;
    if (m_bFutures) {
        vDrawBarsAndAverages(false);
        return;
    }
    if (!m_pSeries) return;
    // Runs downward so that series 0 is drawn last, over its averages.
    for (int j = iAverageLines(); j >= 0; --j) {
        const std::vector<float>& v = m_pSeries[j];
        const float* pFirst = v.data();
        const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
        int x = -1;
        if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) continue;
        // Keeps both pointers inside the vector whatever the clipping returned; an empty span is
        // skipped.
        pFirst = std::max(pFirst, v.data());
        pEnd = std::min(pEnd, v.data() + v.size());
        if (pFirst >= pEnd) continue;
        iDrawLine(pFirst, pEnd, x, j == 0 ? 14 : m_pArgs->iGetColour(j - 1), 0, 1);
    }
}

void C_TEKCHART_JP_LINE::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    vDrawCaptionColumn(iRecord, iMode, iWidth, 0, 14, true);
}
