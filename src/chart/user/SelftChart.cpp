/*
 * Draws a chart whose lines and signs come from formulas named in a definition file. Construction
 * loads the definition, compiles its function references into one run and links that run to the
 * document's live refresh. vCompute then executes the run and lays each result on the bars, one
 * series per reference; the range, scale and drawing methods work from those series. They share
 * one index order: the lines, then the conditions, then the traces of the traced conditions. When
 * the platform is absent or a formula is refused, the chart has no run and draws the error text
 * instead.
 */
#include "chart/user/SelftChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/CustomChartDef.h"
#include "chart/user/IndicatorEditor.h"
#include "display/DisplayTypes.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

std::atomic<int> C_SelftChart::s_iLive{0};

namespace {

// The maker lives in a function-local static, so it is constructed on first use, whatever the
// order in which the program's other statics start.
F_NewUserChartRun& rUserChartRunMaker() {
    static F_NewUserChartRun s_fn;
    return s_fn;
}

// A bar has no value either by the kNoValue marker or by a NaN or infinity that came out of a
// formula.
bool bSelftMissing(float v) { return v == kNoValue || !std::isfinite(v); }

bool bSelftTraced(const T_ChartCondition& c) { return strcasecmp(c.sTrace.c_str(), "on") == 0; }

// The sign unit of a pitch: the size of the condition signs' font.
int iSelftSignUnit(int p) {
    // Each limit belongs to the next size up: a pitch of 19 gives 16, 20 gives 20 and 32 gives 32.
    if (p < 20) return 16;
    if (p < 24) return 20;
    if (p < 32) return 24;
    return 32;
}

}  // namespace

void vSetUserChartRunMaker(F_NewUserChartRun fn) { rUserChartRunMaker() = std::move(fn); }

// The table is indexed by the document kind, whose order differs from that of the codes: kind 3
// gives code 2, "Min5" and 60. On false the three outputs keep what the caller put in them.
bool bUserChartPeriod(int iKind, uint8_t& cCode, std::string& sWord, int& iUnit) {
    static const struct {
        uint8_t cCode;
        const char* pszWord;
        int iUnit;
    } kPeriods[5] = {{3, "Day", 86400}, {4, "Week", 86400}, {5, "Month", 86400}, {2, "Min5", 60}, {1, "Min1", 60}};
    if (iKind < 0 || iKind > 4) return false;
    cCode = kPeriods[iKind].cCode;
    sWord = kPeriods[iKind].pszWord;
    iUnit = kPeriods[iKind].iUnit;
    return true;
}

// The execution state seen by the document's live refresh.
class C_SelftChart::C_LiveLink : public I_TekLiveSource {
public:
    // Holds a plain reference, so the link has to be gone before the run it points to; vDropRun
    // keeps that order.
    explicit C_LiveLink(I_UserChartRun& r) : m_rRun(r) {}
    bool bRefreshData() override { return m_rRun.bRefreshData(); }

private:
    I_UserChartRun& m_rRun;
};

C_SelftChart::C_SelftChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_XmlDocument* pPreference)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, nullptr, "自設"), m_pPreference(pPreference) {
    m_iChartId = kChartId;
    vLoadDefinition();
    ++s_iLive;
}

// The run is dropped first, while the document pointer can still be used to take the live link off
// its list.
C_SelftChart::~C_SelftChart() {
    vDropRun();
    m_pDef.reset();
    --s_iLive;
    m_sErrorText.clear();
}

// The order matters: the document must forget the link before the link is destroyed, and the link
// refers to the run, so the run goes after it. The refs are handles into that run and mean nothing
// without it. Calling this with no run is harmless.
void C_SelftChart::vDropRun() {
    if (m_pLive && m_pDoc) m_pDoc->vRemoveLiveSource(m_pLive.get());
    m_pLive.reset();
    m_pRun.reset();
    m_vRefs.clear();
}

const T_CustomChartView* C_SelftChart::pActiveView() const { return m_pDef ? m_pDef->pView() : nullptr; }

// Each early return leaves the chart without a definition, and pActiveView then gives null, which
// the other methods test for. The period code, time unit and period text are settled first because
// both the loading and the compiling use them.
void C_SelftChart::vLoadDefinition() {
    if (!m_pDoc) return;
    std::string sWord;
    int iUnit = 86400;
    if (!bUserChartPeriod(m_pDoc->m_iKind, m_cPeriodCode, sWord, iUnit)) {
        iBugOut(0, "[UserChart] period kind %d has no formula period: no definition loaded", m_pDoc->m_iKind);
        return;
    }
    m_iTimeUnit = iUnit;
    // The multiplier is later handed to the run as one byte, hence the limit of 255. A day chart
    // with group size 3 gets the period text "Day_3"; a size of 0 counts as 1.
    const int iMultiplier = std::clamp(m_pDoc->m_iGroupSize, 1, 255);
    m_sPeriodText = sWord + "_" + std::to_string(iMultiplier);
    if (!m_tSection.rRef().bUsable()) return;
    std::string sPath = sIniGetText(C_IniKey(m_tSection, sChartArgsKey("自設").c_str()), "");
    sPath.resize(N_Platform::uBig5CutPos(sPath, 260));
    const std::optional<std::string> oExt = C_CustomChartDef::oGetExtension(sPath);
    // The extension is compared without regard to case and without its dot, so "A.CHT" passes.
    if (!oExt || strcasecmp(oExt->c_str(), "cht") != 0) return;
    auto pDef = std::make_unique<C_CustomChartDef>();
    if (!pDef->bLoad(sPath, m_sPeriodText, m_pPreference)) return;
    // The definition is moved into the member only once it has loaded, and before bCompile, which
    // reaches it through pActiveView.
    m_pDef = std::move(pDef);
    if (bCompile()) {
        const T_CustomChartView* v = pActiveView();
        if (!v->vConditions.empty()) {
            // Untraced signs sit at the top or bottom edge, so the edge that carries one gets 20
            // instead of 10; traced signs follow their line and ask for no room here. One untraced
            // sign at position 1 gives a top margin of 20 and a sum of 30. vCalcScale replaces
            // both values once the size is known.
            int iTop = 10, iBottom = 10;
            for (const T_ChartCondition& c : v->vConditions) {
                if (bSelftTraced(c)) continue;
                if (c.iPosition == 1) iTop = 20;
                else iBottom = 20;
            }
            m_iTopMargin = iTop;
            m_iVertMargins = iTop + iBottom;
        }
        // Linked only after a successful compile, since the link needs a live run to refer to.
        m_pLive = std::make_unique<C_LiveLink>(*m_pRun);
        m_pDoc->vAddLiveSource(m_pLive.get());
    }
    // Reached after a failed compile too, so a chart that shows an error still carries its own
    // name and help text.
    m_sDisplayName = m_pDef->tSetting().sCName;
    m_sHelpText = m_pDef->tSetting().sIndexComment;
}

// Builds the run in steps: make it, add one function per reference, start it on the document,
// execute the history. False without m_bCompileError means there was nothing to compile; every
// later failure sets the flag and an error text, which vDrawLines shows.
bool C_SelftChart::bCompile() {
    const T_CustomChartView* v = pActiveView();
    if (!v || v->vRefs.empty()) return false;
    m_iBarOffset = v->iShiftDay;
    // An earlier run goes before a new one is made, because the live link still refers to it.
    vDropRun();
    const std::string sFolder = sDataRootFolder() == ".\\" ? std::string("userfma") : sDataRootFolder() + "userfma";
    if (rUserChartRunMaker()) m_pRun = rUserChartRunMaker()(sFolder);
    if (!m_pRun) {
        m_bCompileError = true;
        m_sErrorText = "公式平台尚未提供";
        iBugOut(0, "[UserChart] not attached: the formula platform (chart %s draws its absence)",
                m_pDef->sPath().c_str());
        return false;
    }
    m_pRun->vAddSearchPath("formula");
    const int n = static_cast<int>(v->vRefs.size());
    vSetSeries(pNewSeriesArray(n), n);
    // Sized before the loop, so that bAddFunction writes the handle of reference i into slot i,
    // the same index as its series; vLaySeries relies on that match.
    m_vRefs.assign(static_cast<size_t>(n), T_UserChartResultRef{});
    const uint8_t cMultiplier = static_cast<uint8_t>(std::clamp(m_pDoc->m_iGroupSize, 1, 255));
    for (int i = 0; i < n; ++i) {
        const T_FormulaRef& r = v->vRefs[static_cast<size_t>(i)];
        // Zeroed first, so argument slots the parameter text does not fill go to the function as
        // 0.
        double ad[8] = {};
        r.iParseParameters(ad, 8);
        if (!m_pRun->bAddFunction(r.sGroup.substr(0, 32), r.sFunction.substr(0, 32), m_cPeriodCode, cMultiplier, ad,
                                  m_vRefs[static_cast<size_t>(i)])) {
            m_bCompileError = true;
            // The text has to be fetched before vDropRun destroys the run that holds it.
            m_sErrorText = m_pRun->sErrorText();
            vDropRun();
            return false;
        }
    }
    if (!m_pRun->bStart(*m_pDoc)) {
        m_bCompileError = true;
        m_sErrorText = m_pRun->sErrorText();
        vDropRun();
        return false;
    }
    // The whole history is computed here, so the recompute flag is cleared and the first vCompute
    // needs only the real-time step.
    m_pRun->bExecute(false);
    m_cRecompute = 0;
    return true;
}

// Three answers: 1 shares the price scale with candles, 0 has a scale of its own, -1 has no view
// to tell from.
int C_SelftChart::iOverlayState() {
    const T_CustomChartView* v = pActiveView();
    return v ? (v->cKOverlap ? 1 : 0) : -1;
}

// The range starts inside out. With a start value of 1000, the minimum would be 1000 and the
// maximum -1000, so the first value between them replaces both.
void C_SelftChart::vResetRange() {
    const T_ScaledValue& t = rStartUpScaledValue();
    m_tMax = T_ScaledValue{t.iScale, -t.fValue};
    m_tMin = t;
}

void C_SelftChart::vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) {
    if (iOverlayState() == 1) C_PRICE_INDEXED_CHART::vGetCursorValue(iRecord, iMode, rValue);
    else C_TEKCHART::vGetCursorValue(iRecord, iMode, rValue);
}

// The run is executed once and then all series are laid from its results. m_cRecompute is raised
// by vLaySeries when a result came back inconsistent, and turns this pass into a full execution
// instead of the real-time step. A chart that did not compile has no run and returns at once.
void C_SelftChart::vCompute(int iFirst) {
    if (!m_pRun || !m_pDoc || !m_pSeries) return;
    if (m_cRecompute) {
        iBugOut(0, "FS2指標重算");
        m_pRun->bExecute(true);
        m_cRecompute = 0;
    } else {
        m_pRun->bExecuteRealtime();
    }
    for (int i = 0; i < m_iSeriesCount; ++i) vLaySeries(i, std::max(iFirst, 0));
}

void C_SelftChart::vLaySeries(int i, int iFirst) {
    std::vector<float>& v = m_pSeries[i];
    // Bars before iFirst keep their values and the rest is laid again. With 100 values and iFirst
    // 98, 98 stay; a series shorter than iFirst goes on from its own end, so no gap appears.
    if (v.size() > static_cast<size_t>(iFirst)) v.resize(static_cast<size_t>(iFirst));
    const T_UserChartResultRef& ref = m_vRefs[static_cast<size_t>(i)];
    const std::vector<double>& vValues = m_pRun->rValues(ref);
    const std::vector<int32_t>& vTimes = m_pRun->rTimes(ref);
    // Values and times are read by the same index below, so unequal lengths can't be laid. The
    // series is emptied and the next vCompute runs the whole history.
    if (vValues.size() != vTimes.size()) {
        iBugOut(0, "FS2運算size有誤，不畫！值[%d]時[%d]", static_cast<int>(vValues.size()),
                static_cast<int>(vTimes.size()));
        m_cRecompute = 1;
        v.clear();
        return;
    }
    const std::vector<T_GRID_REC>& vRecords = m_pDoc->m_vRecords;
    const size_t uFrom = v.size();
    if (uFrom >= vRecords.size()) return;
    // A result without values and times has nothing for any bar.
    if (vValues.empty()) {
        // Padded to the bar count, because vDrawCondition skips a series that ends before the view
        // does.
        v.resize(vRecords.size(), kNoValue);
        return;
    }
    const int32_t iUnit = m_iTimeUnit > 0 ? m_iTimeUnit : 1;
    // Dividing the bar time by the unit gives the key the results are timed with: day numbers for
    // 86400, minutes for 60.
    const int32_t iFirstKey = vRecords[uFrom].lTime / iUnit;
    // The binary search and the forward walk below both need the result times in ascending order.
    size_t j = static_cast<size_t>(std::lower_bound(vTimes.begin(), vTimes.end(), iFirstKey) - vTimes.begin());
    // A pass from a later bar goes on from the value the bar before it
    // holds, so that it lays what a pass from the first bar lays.
    float fLast = uFrom > 0 && !bSelftMissing(v[uFrom - 1]) ? v[uFrom - 1] : 0.0f;
    v.reserve(vRecords.size());
    for (size_t r = uFrom; r < vRecords.size(); ++r) {
        // Bars and results are walked together, and a bar without a result of its own repeats the
        // last matched value. Times 10 and 12 with values 5 and 7, laid from the first bar on keys
        // 9 to 13, give 0, 5, 5, 7, 7.
        const int32_t iKey = vRecords[r].lTime / iUnit;
        while (j < vTimes.size() && vTimes[j] < iKey) ++j;
        if (j >= vTimes.size()) {
            // Past the last result time the final value is carried on to the newest bars.
            v.push_back(static_cast<float>(vValues.back()));
        } else if (vTimes[j] == iKey) {
            fLast = static_cast<float>(vValues[j]);
            v.push_back(fLast);
        } else {
            v.push_back(fLast);
        }
    }
}

void C_SelftChart::vRecalcRange(int iFirst, int iCount) {
    if (m_iSeriesCount <= 0 || !m_pSeries) return;
    vResetRange();
    vSetViewRange(iFirst, iCount);
    const T_CustomChartView* pv = pActiveView();
    if (!pv) return;
    // An overlaid chart is scaled by the prices alone; its formula lines do not widen the range.
    if (pv->cKOverlap) {
        vRangeFromRecords();
        return;
    }
    const int nLines = static_cast<int>(pv->vLines.size());
    const int nConds = static_cast<int>(pv->vConditions.size());
    const int iStart = std::max(m_iViewFirst, 0);
    int t = 0;
    for (const T_ChartCondition& c : pv->vConditions) {
        if (!bSelftTraced(c)) continue;
        // t counts traced conditions only, as m_iTraceCounter does when drawing. With 2 lines and
        // 3 conditions, the last two traced, the traces are series 5 and 6.
        const int k = nLines + nConds + t++;
        if (k >= m_iSeriesCount) break;
        const std::vector<float>& s = m_pSeries[k];
        // The view end shrinks to the shortest series met, so the loops that draw up to m_iViewEnd
        // stay inside the data.
        m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(s.size()));
        if (iStart < m_iViewEnd) vMinMaxOfSeries(s.data() + iStart, s.data() + m_iViewEnd, m_tMin, m_tMax);
    }
    for (int k = 0; k < nLines && k < m_iSeriesCount; ++k) {
        const std::vector<float>& s = m_pSeries[k];
        // An empty line ends the loop before it can pull the view end down to 0.
        if (s.empty()) break;
        m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(s.size()));
        if (iStart >= m_iViewEnd) continue;
        // SARline series are measured without their zeros, as iDrawNonZeroLine draws them; a
        // single 0 would otherwise stretch a range of 95 to 110 down to 0.
        if (pv->vLines[static_cast<size_t>(k)].sLineEffect == "SARline")
            vMinMaxNonZero(s.data() + iStart, s.data() + m_iViewEnd, m_tMin, m_tMax);
        else
            vMinMaxOfSeries(s.data() + iStart, s.data() + m_iViewEnd, m_tMin, m_tMax);
    }
    vCalcSpan();
}

void C_SelftChart::vCalcScale(int iWidth, int iHeight) {
    // The pitch is the width per bar, and an empty view counts as one bar to avoid dividing by
    // zero. A width of 599 with 25 bars gives 24, so the signs are 24 high.
    const int p = (iWidth + 1) / (m_iViewCount == 0 ? 1 : m_iViewCount);
    m_iSignUnit = iSelftSignUnit(p);
    // Leaves one sign's height free at the top and at the bottom, or 2 when the box is too low to
    // hold two signs.
    m_iTopMargin = iHeight > 2 * m_iSignUnit ? m_iSignUnit : 2;
    m_iVertMargins = 2 * m_iTopMargin;
    C_TEKCHART::vCalcScale(iWidth, iHeight);
    if (!m_pDoc) return;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    // International indexes and exchange rates step by their decimal places.
    if (!o.bIsTwiFutures() && !o.bIsTfeFutures() && m_pDoc->m_tFlags.bDynamic) {
        static const float kSteps[5] = {1, 0.1f, 0.01f, 0.001f, 0.0001f};
        const int d = m_pDoc->m_iDecimals;
        // Two decimals give a step of 0.01; a count outside 1 to 4 gives whole steps.
        m_tFineStep.oSetFrom(T_ScaledValue{100, d >= 1 && d <= 4 ? kSteps[d] : 1.0f});
    }
}

int C_SelftChart::iSignRow(float fValue) const {
    if (fValue > 999999999.9f) return 0;
    double dFraction;
    const double dMax = m_tMax.fValue, dMin = m_tMin.fValue;
    const double dSpan = m_tSpan.fValue;
    // Written as a negation so that a NaN span lands here as well as a flat range; the sign then
    // sits at half height.
    if (!(dSpan > 0)) {
        dFraction = 0.5;
    } else if (m_dwFlags & TEK_LOG_SCALE) {
        // The defaults stand when the range is empty or its top is not positive, where no
        // logarithm can be taken. A lower bound of 0 or less counts as if it were 1, whose
        // logarithm is 0.
        double dLogMax = 1, dLogSpan = 1;
        if (!(dMin > dMax) && dMax > 0) {
            const double dLow = std::max(dMin, 0.0);
            dLogMax = std::log(dMax);
            dLogSpan = dLogMax - (dLow == 0 ? 0 : std::log(dLow));
        }
        if (dLogSpan == 0) dLogSpan = 1;
        // Values below 1 go to the bottom. With a range of 10 to 1000, the value 100 falls
        // halfway, at 0.5.
        dFraction = fValue < 1 ? 1.0 : (dLogMax - std::log(static_cast<double>(fValue))) / dLogSpan;
    } else {
        dFraction = (dMax - fValue) / dSpan;
    }
    // With height 200, top margin 20 and both margins 40, a fraction of 0.25 gives 20 + 160 * 0.25
    // = row 60.
    const double d = m_iTopMargin + (m_iHeight - m_iVertMargins) * dFraction;
    // Limited before rounding, so that a value far outside the range can't overflow the int.
    return static_cast<int>(std::lround(std::clamp(d, -1.0e6, 1.0e6)));
}

std::string C_SelftChart::sSignText(const std::string& sSign, int iBar) const {
    static const char* const kFieldSigns[5] = {"收", "開", "高", "低", "量"};
    int iField = -1;
    for (int k = 0; k < 5; ++k)
        if (sSign == kFieldSigns[k]) iField = k;
    // Other signs are printed as they are, cut to at most 19 bytes.
    if (iField < 0) return sSign.substr(0, N_Platform::uBig5CutPos(sSign, 19));
    T_GRID_REC r;
    if (!m_pDoc || iBar < 0 || iBar >= m_pDoc->iGetRecordCount()) return {};
    m_pDoc->pGetRecord(&r, iBar);
    char sz[64];
    if (iField == 4) {
        std::snprintf(sz, sizeof sz, "%.0f", static_cast<double>(r.fVolume));
        return sz;
    }
    const float f = iField == 0 ? r.fClose : iField == 1 ? r.fOpen : iField == 2 ? r.fHigh : r.fLow;
    // A price of 0 gives an empty text, and vDrawCondition then leaves the bar without a sign.
    if (f == 0 || !std::isfinite(f)) return {};
    const int d = std::clamp(m_pDoc->m_iDecimals, 0, 6);
    std::snprintf(sz, sizeof sz, "%.*f", d, static_cast<double>(f));
    std::string s = sz;
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos) return s;
    // The fraction in the compact digits of the bitmap fonts.
    std::string sOut = s.substr(0, uDot);
    // The point is dropped and each digit moved down by 0x20: "12.5" becomes "12" and the byte
    // 0x15, since '5' is 0x35.
    for (size_t i = uDot + 1; i < s.size(); ++i) sOut += static_cast<char>(s[i] - 0x20);
    return sOut;
}

std::string C_SelftChart::sCaptionLabel(const std::string& sParameter, const std::string& sSuffix) {
    std::string s;
    // The last character of the parameter text is replaced by a blank: "5,10," with the suffix
    // "MA" gives "5,10 MA".
    if (!sParameter.empty()) s = sParameter.substr(0, sParameter.size() - 1) + " ";
    s += sSuffix;
    if (s.empty()) s = "=== ";
    s.resize(N_Platform::uBig5CutPos(s, 29));
    return s;
}

// The parameter editor's legend names the chart's section.
bool C_SelftChart::bOpenSetup(const T_Rect&) {
    if (!m_pDef) return false;
    C_IndicatorEditor oEditor(*m_pDef, m_tSection.pszName());
    return oEditor.bRunParameterEditor();
}

// Later steps paint over earlier ones: candles first, then bars, lines and bands, and the signs on
// top.
void C_SelftChart::vDrawLines() {
    if (m_bCompileError) {
        vChartText(0, 0, m_sErrorText, 15, m_iCharHeight);
        return;
    }
    const T_CustomChartView* pv = pActiveView();
    if (!pv || !m_pSeries) return;
    if (pv->cKOverlap) vDrawCandles();
    const int nLines = std::min(static_cast<int>(pv->vLines.size()), m_iSeriesCount);
    for (int k = 0; k < nLines; ++k) {
        const T_FormulaLine& l = pv->vLines[static_cast<size_t>(k)];
        if (l.sLineEffect != "BARline") continue;
        // The base of the bars is a whole number, cut toward zero: 20.7 gives 20 and -0.5 gives 0.
        const float fBase = std::isfinite(l.fInvert) ? std::trunc(l.fInvert) : 0.0f;
        vDrawThresholdBars(k, l.nUpColor, l.nDownColor, fBase);
    }
    vDrawSecondPass();
    // Has to be 0 before the loop, and the conditions must be drawn in order, because each traced
    // one takes the next trace series from this counter.
    m_iTraceCounter = 0;
    for (int i = 0; i < static_cast<int>(pv->vConditions.size()); ++i) vDrawCondition(i);
    m_iTraceCounter = 0;
}

void C_SelftChart::vDrawSecondPass() {
    const T_CustomChartView* pv = pActiveView();
    const int nLines = std::min(static_cast<int>(pv->vLines.size()), m_iSeriesCount);
    auto colour = [&](int k) { return static_cast<int>(pv->vLines[static_cast<size_t>(k)].nColor); };
    std::vector<int> vQueue;
    // Looks at the front of the queue only, and is called once for each line that has an effect.
    auto handleFirst = [&] {
        if (vQueue.empty()) return;
        const int k = vQueue.front();
        const std::string& e = pv->vLines[static_cast<size_t>(k)].sLineEffect;
        if (e == "Reversal") {
            if (vQueue.size() > 1 && pv->vLines[static_cast<size_t>(vQueue[1])].sLineEffect == "Reversal") {
                // The second Reversal completes the pair: the band between the two is drawn, and
                // the queue emptied so that a third one starts a new pair.
                iDrawBand(k, vQueue[1], colour(k), colour(vQueue[1]));
                vQueue.clear();
            } else {
                // A Reversal without its partner is drawn as a plain line and stays queued until
                // the next one arrives.
                vDrawSeries(k, colour(k));
            }
        } else {
            iDrawNonZeroLine(k, colour(k));
            vQueue.erase(vQueue.begin());
        }
    };
    for (int k = 0; k < nLines; ++k) {
        const std::string& e = pv->vLines[static_cast<size_t>(k)].sLineEffect;
        if (e.empty() || e == "NoEffect") {
            vDrawSeries(k, colour(k));
        } else {
            if (e == "Reversal" || e == "SARline") vQueue.push_back(k);
            handleFirst();
        }
    }
}

void C_SelftChart::vDrawCondition(int i) {
    const T_CustomChartView* pv = pActiveView();
    const T_ChartCondition& c = pv->vConditions[static_cast<size_t>(i)];
    const int nLines = static_cast<int>(pv->vLines.size());
    const int nConds = static_cast<int>(pv->vConditions.size());
    const int k = nLines + i;
    if (k >= m_iSeriesCount) return;
    const std::vector<float>& s = m_pSeries[k];
    // The loop below reads the series up to the view end without further checks, so a shorter one
    // is not drawn.
    if (static_cast<int>(s.size()) < m_iViewEnd) return;
    const int u = m_iSignUnit;
    const std::vector<float>* pTrace = nullptr;
    if (bSelftTraced(c)) {
        // Counted even when the trace has no colour, so the following traced conditions keep their
        // own traces.
        const int t = nLines + nConds + m_iTraceCounter++;
        if (t < m_iSeriesCount) pTrace = &m_pSeries[t];
        if (pTrace && c.sTraceColor != "NoColor") vDrawSeries(t, C_CustomChartDef::iColorFromName(c.sTraceColor));
    }
    if (bSelftTraced(c) && !pTrace) return;
    const int p = iPitch();
    if (p <= 0) return;
    for (int b = std::max(m_iViewFirst, 0); b < m_iViewEnd; ++b) {
        const float f = s[static_cast<size_t>(b)];
        // A condition holds at a bar from 1 upward; 0 or a missing value puts no sign there.
        if (bSelftMissing(f) || !(f >= 1)) continue;
        const std::string sText = sSignText(c.sSign, b);
        if (sText.empty()) continue;
        // Centres the text on the bar, taking each byte as half a sign unit wide. With pitch 24,
        // unit 24 and a two-byte sign, the third bar in view gives 48 + 12 - 12 = 48.
        const int x = (b - m_iViewFirst) * p + p / 2 - (static_cast<int>(sText.size()) * (u / 2)) / 2;
        int y;
        if (!pTrace) {
            y = c.iPosition == 1 ? 3 : m_iHeight - 3 - u;
        } else {
            if (static_cast<size_t>(b) >= pTrace->size() || bSelftMissing((*pTrace)[static_cast<size_t>(b)])) continue;
            const int r = iSignRow((*pTrace)[static_cast<size_t>(b)]);
            // With the margin equal to the sign unit, position 1 ends just above the trace and the
            // other starts on it: for row 100 and unit 16, y is 84 or 100.
            y = c.iPosition == 1 ? r - m_iTopMargin : r + m_iTopMargin - u;
        }
        vChartText(x, y, sText, std::clamp<int>(c.nColor, 0, 15), u);
    }
}

// Mode 1 writes the values and mode 0 the labels, each with its own switch in the definition. Both
// step the same row height per line, so a value and its label stand level; conditions get no
// caption.
void C_SelftChart::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const T_CustomChartView* pv = pActiveView();
    if (!m_pDef || !pv) return;
    const T_CustomChartSetting& s = m_pDef->tSetting();
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    const int nLines = static_cast<int>(pv->vLines.size());
    int iRow = 0;
    if (iMode == 1) {
        if (!s.cShowIndexValue) return;
        for (int k = 0; k < nLines && k < m_iSeriesCount; ++k, iRow += iRowHeight)
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, iRow,
                                std::clamp<int>(pv->vLines[static_cast<size_t>(k)].nColor, 0, 15), false, false);
    } else if (iMode == 0) {
        if (!s.cShowIndexText) return;
        for (int k = 0; k < nLines; ++k, iRow += iRowHeight) {
            const T_FormulaLine& l = pv->vLines[static_cast<size_t>(k)];
            const std::string sLabel = sCaptionLabel(l.tRef.sParameter, l.sSuffix);
            // Right-aligned, and held at 0 when the label is wider than the area. Six bytes of
            // width 8 in 200 start at 153.
            const int x = std::max(0, iWidth - static_cast<int>(sLabel.size()) * m_iCharWidth + 1);
            vChartText(x, iRow, sLabel, std::clamp<int>(l.nColor, 0, 15), m_iCharHeight);
        }
    }
}

void vRegisterUserCharts() {
    vRegisterChartClass(C_SelftChart::kChartId, [](const T_ChartBuild& b) -> C_TEKCHART* {
        // The builder is handed the arguments to own, and this chart has no use for them, so they
        // are freed here.
        delete b.pArgs;
        return new C_SelftChart(b.pDoc, *b.pSection, b.pManager ? b.pManager->pGetUserChartDocument() : nullptr);
    });
}
