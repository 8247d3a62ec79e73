/*
 * Computes and draws the margin-trading charts, ids 30 to 42, 201 and 202, with one class steered
 * by the chart id and a table of names and captions. pNewMarginChart picks the class for an id;
 * the constructor acquires the document's margin array, reads the quota from it and computes at
 * once. vCompute fills the series bar by bar from fValue. Ids 30 to 33 have two lines and go to
 * C_TEKCHART for drawing and scaling, while the rest go to C_BAS_LINE_CHART with its moving
 * averages. Four ids stay blank while the quota is 0.
 */
#include "chart/datasource/MarginCharts.h"

#include "chart/framework/ChartArgs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

struct T_Spec {
    int iId;
    const char* pszName;
    // vCompute cuts the two-line captions at the '|', so the rows that have one must be the ids
    // bTwoLineId accepts.
    const char* pszCaption;  // the label row; the two-line charts: their two entries
    bool bBars;
    bool bChangeRow;
};

const T_Spec kSpecs[] = {
    {30, "融資M", "BUY|SELL", false, false},  {31, "融資R", "BUY|SELL", false, false},
    {32, "融券M", "SELL|BUY", false, false},  {33, "融券R", "SELL|BUY", false, false},
    {34, "券資R", "MARGIN ", false, false},   {35, "資增M", "VOL ", true, false},
    {36, "資增R", "VOL ", true, false},       {37, "券增M", "VOL ", true, false},
    {38, "券增R", "VOL ", true, false},       {39, "資餘M", "MARGIN ", false, true},
    {40, "資餘R", "MARGIN ", false, true},    {41, "券餘M", "MARGIN ", false, true},
    {42, "券餘R", "MARGIN ", false, true},    {201, "資沖M", "MARGIN ", true, false},
    {202, "資沖R", "MARGIN ", true, false},
};

const T_Spec& rSpec(int iId) {
    for (const T_Spec& s : kSpecs)
        if (s.iId == iId) return s;
    // An id missing from the table gets the row of 34, so the reference is valid for any id.
    return kSpecs[4];
}

bool bTwoLineId(int iId) { return iId >= 30 && iId <= 33; }

// A percentage: 50 of 200 gives 25. A zero divisor, such as a bar without volume, gives 0 instead
// of infinity.
float fRatio(double a, double b) { return b == 0 ? 0.0f : static_cast<float>(a * 100.0 / b); }

// The bar's volume as a whole number: the second measure where the document uses it.
int32_t iBarVolume(const C_TEK_DOC& d, int i) {
    // Out-of-range bars count as volume 0, which fRatio turns into a ratio of 0.
    if (i < 0 || i >= d.iGetRecordCount()) return 0;
    const T_GRID_REC& r = d.m_vRecords[static_cast<size_t>(i)];
    return static_cast<int32_t>(d.m_tFlags.bSecondVolume ? r.fVolume2 : r.fVolume);
}

}  // namespace

bool C_OI_RANGE::bGetItem(int i, std::string& s) {
    if (i < 0 || i >= iLineCount()) return false;
    s = m_vLines[static_cast<size_t>(i)];
    return true;
}

// The base class is built before m_iChartId is set, so its arguments come from the iChartId
// parameter. Two-line charts pass no average arguments. The series must exist before vCompute,
// which returns at once without them.
C_TEKCHART_OI::C_TEKCHART_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId)
    : C_BAS_LINE_CHART(pDoc, rSection, bTwoLineId(iChartId) ? nullptr : new C_AVGLINE_ARGS(1, "MA", 2),
                       rSpec(iChartId).pszName, rSpec(iChartId).pszCaption, 5, rSpec(iChartId).bBars) {
    m_iChartId = iChartId;
    m_bChangeRow = rSpec(iChartId).bChangeRow;
    m_pArray = pOiArrayOf(pDoc);
    if (m_pArray) {
        // Acquired before the quota is read from the array; the destructor gives it back with
        // vLetGo. The quota is copied here once and kept in m_lInfo.
        m_pArray->vAcquire();
        if (const int32_t* p = m_pArray->pGetInfo()) m_lInfo = static_cast<uint32_t>(*p);
    }
    if (bTwoLines()) vSetSeries(pNewSeriesArray(2), 2);
    else vBuildSeries();
    vCompute(0);
}

C_TEKCHART_OI::~C_TEKCHART_OI() {
    if (m_pArray) m_pArray->vLetGo();
}

// Ids 40 and 42 divide by the quota. For 201 and 202 fValue does not use it, but they too are left
// uncomputed and undrawn while it is 0.
bool C_TEKCHART_OI::bNeedsQuota() const {
    return m_iChartId == 40 || m_iChartId == 42 || m_iChartId == 201 || m_iChartId == 202;
}

// Gives one bar's value for a chart id; iSeries matters for the two-line ids alone, where 0 is the
// first caption entry. For id 36 a balance going from 1000 to 1050 gives 5 percent. An index
// outside the records gives 0.
float C_TEKCHART_OI::fValue(int iId, int iSeries, const std::vector<T_FLOATOI>& v, int i, int32_t iVolume,
                            uint32_t uQuota) {
    if (i < 0 || i >= static_cast<int>(v.size())) return 0;
    const T_FLOATOI& r = v[static_cast<size_t>(i)];
    switch (iId) {
    case 30: return iSeries == 0 ? r.fMarginBuy : r.fMarginSell;
    case 31: return fRatio(iSeries == 0 ? r.fMarginBuy : r.fMarginSell, iVolume);
    case 32: return iSeries == 0 ? r.fShortSell : r.fShortBuy;
    case 33: return fRatio(iSeries == 0 ? r.fShortSell : r.fShortBuy, iVolume);
    case 34: return fRatio(r.fShort, r.fMargin);
    case 35: return r.fMargin - r.fMarginPrev;
    case 36: return fRatio(static_cast<double>(r.fMargin) - r.fMarginPrev, r.fMarginPrev);
    case 37: return r.fShort - r.fShortPrev;
    case 38: return fRatio(static_cast<double>(r.fShort) - r.fShortPrev, r.fShortPrev);
    case 39: return r.fMargin;
    case 40: return fRatio(r.fMargin, uQuota);
    case 41: return r.fShort;
    case 42: return fRatio(r.fShort, uQuota);
    case 201:
    case 202: {
        // Only a record of a new day carries an offset.
        const bool bNewDay = r.sDay != 0 && (i == 0 || r.sDay != v[static_cast<size_t>(i) - 1].sDay);
        if (!bNewDay) return 0;
        return iId == 201 ? r.fOffset : static_cast<float>(static_cast<double>(r.fOffsetRatio) * 100.0);
    }
    default: return 0;
    }
}

// The early returns leave the series as they were. Otherwise the series are rebuilt from bar 0
// whatever iFirst is; iFirst is just passed on to the moving averages.
void C_TEKCHART_OI::vCompute(int iFirst) {
    if (!m_pSeries || !m_pDoc || !m_pArray || m_pArray->bEmpty()) return;
    if (bNeedsQuota() && m_lInfo == 0) return;
    const std::vector<T_FLOATOI>& v = m_pArray->m_vRecords;
    // The array and the document can differ in length, so the shorter one sets the number of bars.
    const int n = std::min(m_pArray->iSize(), m_pDoc->iGetRecordCount());
    const int iSeries = bTwoLines() ? 2 : 1;
    for (int k = 0; k < iSeries; ++k) {
        std::vector<float>& s = m_pSeries[k];
        s.clear();
        for (int i = 0; i < n; ++i) s.push_back(fValue(m_iChartId, k, v, i, iBarVolume(*m_pDoc, i), m_lInfo));
    }
    if (bTwoLines()) {
        const std::string s = rSpec(m_iChartId).pszCaption;
        const size_t u = s.find('|');
        m_vsLabels = {s.substr(0, u), s.substr(u + 1)};
        // The newest bar, whose figures have not come yet, repeats the bar before.
        for (int k = 0; k < 2; ++k) {
            std::vector<float>& s2 = m_pSeries[k];
            // A line ending 120, 80, 0 becomes 120, 80, 80. A series of one bar has nothing to
            // repeat and keeps its value.
            if (s2.size() >= 2 && s2.back() <= 0) s2.back() = s2[s2.size() - 2];
        }
        return;
    }
    vMovingAverages(iFirst);
}

// An early return leaves rValue as the caller passed it. The change charts, 35 to 38, go to the
// base class without a check of the records.
void C_TEKCHART_OI::vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) {
    if (bTwoLines()) {
        C_TEKCHART::vGetCursorValue(iRecord, iMode, rValue);
        return;
    }
    const bool bRecords = m_pArray && !m_pArray->bEmpty();
    const int id = m_iChartId;
    if ((id == 34 || id == 39 || id == 41) && !bRecords) return;
    if ((id == 40 || id == 42) && (!bRecords || m_lInfo == 0)) return;
    if ((id == 201 || id == 202) && m_lInfo == 0) return;
    C_BAS_LINE_CHART::vGetCursorValue(iRecord, iMode, rValue);
}

void C_TEKCHART_OI::vRecalcRange(int iFirst, int iCount) {
    if (bTwoLines()) {
        // The qualified call goes past C_BAS_LINE_CHART, whose average arguments are null for
        // these ids.
        C_TEKCHART::vRecalcRange(iFirst, iCount);
        return;
    }
    if (bNeedsQuota() && m_lInfo == 0) return;
    C_BAS_LINE_CHART::vRecalcRange(iFirst, iCount);
}

bool C_TEKCHART_OI::bOpenSetup(const T_Rect& rRect) {
    // No average lines were set up for these charts, so there is nothing to edit.
    if (bTwoLines()) return false;
    // Up to five average lines; the bar charts' panel for the changes and offsets.
    const bool bBars = (m_iChartId >= 35 && m_iChartId <= 38) || m_iChartId == 201 || m_iChartId == 202;
    return bRunSetupPanel(rRect, 5, 0, true, bBars ? SETUP_BARSPECIAL : SETUP_LINESPECIAL);
}

void C_TEKCHART_OI::vDrawLines() {
    if (bTwoLines()) {
        C_TEKCHART::vDrawLines();
        return;
    }
    if (bNeedsQuota() && m_lInfo == 0) return;
    C_BAS_LINE_CHART::vDrawLines();
}

void C_TEKCHART_OI::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (bTwoLines()) {
        C_TEKCHART::vDrawCaptions(iRecord, iMode, iWidth);
        return;
    }
    // This list is narrower than bNeedsQuota: 201 still gets its caption row at quota 0, although
    // vDrawLines then draws no bars.
    if ((m_iChartId == 40 || m_iChartId == 42 || m_iChartId == 202) && m_lInfo == 0) return;
    C_BAS_LINE_CHART::vDrawCaptions(iRecord, iMode, iWidth);
}

// Sums up the bars from a up to, but not including, e, as the change of both balances and the
// closing ratio. Null when a lies outside the array; an e past the end is cut to the array's size.
std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_OI::pGetRangeInfo(int a, int e) {
    if (!m_pArray || !m_pDoc || a < 0 || a >= m_pArray->iSize()) return nullptr;
    char szCode[32];
    std::string s = m_pDoc->m_oCommodity.szGetCodeText(szCode, 22);
    // The first four characters decide: the market totals 1000 and 4000 are shown with two
    // decimals, other codes as whole numbers.
    s.resize(std::min<size_t>(s.size(), 4));
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool bTwo = s == "1000" || s == "4000";
    // The copy keeps the previous balances of the first bar while the loop moves the current ones
    // on to the last. With 1000 before the range and 1300 at its end the line reads 300, the
    // change over the whole range.
    T_FLOATOI t = (*m_pArray)[a];
    for (int i = a + 1; i < e && i < m_pArray->iSize(); ++i) {
        const T_FLOATOI& r = (*m_pArray)[i];
        t.fMargin = r.fMargin;
        t.fShort = r.fShort;
    }
    auto line = [](const char* pszFormat, double d) {
        char sz[30];
        std::snprintf(sz, sizeof sz, pszFormat, d);
        return std::string(sz);
    };
    std::vector<std::string> v;
    v.push_back(line(bTwo ? "融資\t%7.2f" : "融資\t%7.0f", static_cast<double>(t.fMargin) - t.fMarginPrev));
    v.push_back(line(bTwo ? "融券\t%7.2f" : "融券\t%7.0f", static_cast<double>(t.fShort) - t.fShortPrev));
    // Short balance in percent of the margin balance at the last bar: 30 against 600 gives 5.00.
    // An empty margin balance gives 0.
    v.push_back(line("券資比\t%7.2f", t.fMargin == 0 ? 0.0 : static_cast<double>(t.fShort) * 100.0 / t.fMargin));
    return std::make_unique<C_OI_RANGE>(std::move(v));
}

// The caller owns the new chart; an id outside the list gives null. A new id needs a row in kSpecs
// as well, or rSpec falls back to the name and caption of 34.
C_TEKCHART* pNewMarginChart(int iChartId, C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) {
    switch (iChartId) {
    case 30: return new C_CHART_CASH(pDoc, rSection);
    case 31: return new C_CHART_CASHR(pDoc, rSection);
    case 32: return new C_CHART_SHEET(pDoc, rSection);
    case 33: return new C_CHART_SHEETR(pDoc, rSection);
    case 34: return new C_CHART_CS_RTO(pDoc, rSection);
    case 35: return new C_CHART_MADD(pDoc, rSection);
    case 36: return new C_CHART_MADDR(pDoc, rSection);
    case 37: return new C_CHART_SADD(pDoc, rSection);
    case 38: return new C_CHART_SADDR(pDoc, rSection);
    case 39: return new C_CHART_MREM(pDoc, rSection);
    case 40: return new C_CHART_MREMR(pDoc, rSection);
    case 41: return new C_CHART_SREM(pDoc, rSection);
    case 42: return new C_CHART_SREMR(pDoc, rSection);
    case 201: return new C_CHART_OFFSET_BAR(pDoc, rSection);
    case 202: return new C_CHART_OFFSETR_BAR(pDoc, rSection);
    default: return nullptr;
    }
}
