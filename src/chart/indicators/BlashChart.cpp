/*
 * Shows price candles with either a smoothed price and two bands or a box projected one bar ahead.
 * vCompute works in stages from a given bar on: the smoothed price, the distances of high and low
 * from it, their averages, the base bands, and the bands led by half a step. Each stage keeps its
 * values before that bar and reads earlier stages, so their order is fixed. In lead-bar mode
 * vDrawLeadBar leaves the box's values in m_afLead for vDrawCaptions to print, so drawing has to
 * come first.
 */
#include "chart/indicators/BlashChart.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <istream>
#include <string>

namespace {

// (low + high + close x 2) x 0.25 of a record, in single precision.
class FO_MAINLINE : public FO_MA_VALUE {
public:
    float fGetValue(const T_GRID_REC& r) const override { return (r.fLow + r.fHigh + r.fClose * 2) * 0.25f; }
};

// The vector cut back to iFirst (or kept when shorter); its length.
size_t uCut(std::vector<float>& v, int iFirst) {
    // With iFirst 98, 100 values are cut to 98, while 50 values stay 50 and the caller goes on
    // from bar 50, so no gap arises.
    v.resize(std::min(v.size(), static_cast<size_t>(std::max(iFirst, 0))));
    return v.size();
}

// Extends the last step by one bar: 10 followed by 12 gives 14.
float fProjected(float x, float xPrev) { return x == xPrev ? x : 2 * x - xPrev; }

}  // namespace

void C_BLASH::C_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    // Appends the mode switch after the base's values; 1 means the lead bar, as in vSetLeadBar.
    m_vValues.push_back(1);
    m_iExtraCount = 0;
    m_bChanged = false;
}

void C_BLASH::C_ARGS::vReadText(std::istream& is) {
    C_AVGLINE_ARGS::vReadText(is);
    // Three lines and the switch, or the defaults.
    m_iExtraCount = 0;
    if (m_vValues.size() != 13) vSetDefaults();
    // Cleared last, so that neither reading nor falling back to the defaults counts as a change by
    // the user.
    m_bChanged = false;
}

void C_BLASH::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow == 0) std::snprintf(psz, uSize, "採用%3d天", iGetLineCount() > 0 ? iGetPeriod(0) : 0);
    else if (iRow == 1) std::snprintf(psz, uSize, "%s", bLeadBar() ? "LeadBar" : "Line");
    else psz[0] = 0;
}

void C_BLASH::C_ARGS::vSetLeadBar(bool b) {
    // Index 12 must exist before it is written, so a shorter list is first set to the defaults.
    if (m_vValues.size() < 13) vSetDefaults();
    m_vValues[12] = b ? 1 : 0;
    m_bChanged = true;
}

C_BLASH::C_BLASH(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, new C_ARGS, "BLASH") {
    m_iChartId = 70;
    // kNoValue marks a box that has not been drawn; the captions stop at the first such value.
    std::fill(std::begin(m_afLead), std::end(m_afLead), kNoValue);
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_BLASH::~C_BLASH() = default;

bool C_BLASH::bLeadBar() const { return static_cast<const C_ARGS*>(m_pArgs.get())->bLeadBar(); }

// Setup panel in which + and - write the mode straight into the chart's own arguments and redraw
// row 1, which shows it; other keys go to the base panel. The arguments are borrowed, so they must
// outlive the panel.
class C_BLASH::FO_SETUP : public FO_CHART_SETUP_ITEM {
public:
    FO_SETUP(C_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection)
        : FO_CHART_SETUP_ITEM(pArgs, rArea, sName, pSection, 0, 2, true), m_pBlashArgs(pArgs) {
        m_bItemKeys = 1;
        m_iItemCount = 2;
        m_vLegend.push_back("+\tLeadBar");
        m_vLegend.push_back("-\tLine");
        vCalcWidth();
    }
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        if (iKey != '+' && iKey != '-') return FO_CHART_SETUP_ITEM::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        m_pBlashArgs->vSetLeadBar(iKey == '+');
        vDrawRow(1);
        return 0;
    }

private:
    C_ARGS* m_pBlashArgs;
};

bool C_BLASH::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_SETUP oPanel(static_cast<C_ARGS*>(m_pArgs.get()), rRect, m_sName, &m_tSection);
    return bRunPanelWithCursorMode(oPanel);
}

// True when unadjusted prices of a document of kind 0 to 2 are shown; averages then have to be
// carried across the document's events, where the price basis changes.
bool C_BLASH::bExRight() const { return m_pDoc && !m_pDoc->m_bShowAdjusted && m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2; }

void C_BLASH::vSmoothedField(std::vector<float>& v, int iFirst, int iEnd, const FO_MA_VALUE& fo, int n) {
    if (m_pDoc->m_bShowAdjusted) vRecordSmoothedAverage(v, m_pDoc->m_vShown, iFirst, iEnd, fo, n);
    else if (bExRight()) vDocSmoothedAverageExRight(v, *m_pDoc, iFirst, iEnd, fo, n);
    else vDocSmoothedAverage(v, *m_pDoc, iFirst, iEnd, fo, n);
}

// Converts a value of bar iBar - 1 to the basis of iBar by sending it through the document as a
// record's close. If the document cannot adjust it, the value comes back unchanged. iBar must be
// at least 1.
float C_BLASH::fOnBasisOf(float f, int iBar) {
    m_pDoc->bSetAdjustReference(iBar);
    T_GRID_REC r{}, tOut{};
    r.fClose = f;
    return m_pDoc->bAdjustRecord(iBar - 1, r, tOut) ? tOut.fClose : f;
}

// A running mean over the first n bars, then a smoothed average that gives the new value a weight
// of 1/n: with n = 3, the values 3, 6, 9, 12 give 3, 4.5, 6 and (2 x 6 + 12) / 3 = 8. The last
// kept value seeds a resumed run.
void C_BLASH::vSmoothedWork(std::vector<float>& vOut, const std::vector<float>& vSource, int iFirst, int iEnd, int n) {
    // A damaged period (TEK.INI is editable) counts as one bar: the bands
    // never carry a missing value.
    n = std::max(n, 1);
    iEnd = std::min(iEnd, static_cast<int>(vSource.size()));
    const int i0 = static_cast<int>(uCut(vOut, iFirst));
    double m = i0 > 0 ? vOut[static_cast<size_t>(i0) - 1] : 0.0;
    int iEvent = bExRight() ? m_pDoc->iNextEventIndex(i0) : -1;
    for (int i = i0; i < iEnd; ++i) {
        if (i == iEvent && i > 0) {
            m = fOnBasisOf(static_cast<float>(m), i);
            iEvent = m_pDoc->iNextEventIndex(i);
        }
        const double x = vSource[static_cast<size_t>(i)];
        // Rounding to single precision at each step matches what vOut stores, so a run seeded from
        // it continues with the same number a full run would hold.
        m = static_cast<float>(i < n ? m + (x - m) / (i + 1) : ((n - 1) * m + x) / n);
        vOut.push_back(static_cast<float>(m));
    }
}

void C_BLASH::vCompute(int iFirst) {
    // Without a line there is no period to read below, so this throws, while a missing document or
    // too few series returns quietly.
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    if (!m_pDoc || !m_pSeries || m_iSeriesCount < SERIES) return;
    const int N = m_pDoc->iGetRecordCount();
    iFirst = std::max(iFirst, 0);
    std::vector<float>& vMain = m_pSeries[PM];
    vSmoothedField(vMain, iFirst, N, FO_MAINLINE(), 3);
    vSmoothedField(m_vHigh, iFirst, N, FO_COHLV(2), 1);
    vSmoothedField(m_vLow, iFirst, N, FO_COHLV(3), 1);
    // The shortest of the three bounds the loops below, which index them together.
    const int M = static_cast<int>(std::min({vMain.size(), m_vHigh.size(), m_vLow.size()}));
    for (size_t i = uCut(m_vHighDistance, iFirst); static_cast<int>(i) < M; ++i) m_vHighDistance.push_back(m_vHigh[i] - vMain[i]);
    for (size_t i = uCut(m_vLowDistance, iFirst); static_cast<int>(i) < M; ++i) m_vLowDistance.push_back(vMain[i] - m_vLow[i]);
    const int p = m_pArgs->iGetPeriod(0);
    vSmoothedWork(m_vHighAverage, m_vHighDistance, iFirst, M, p);
    vSmoothedWork(m_vLowAverage, m_vLowDistance, iFirst, M, p);
    const size_t uBase = std::min(m_vHighAverage.size(), m_vLowAverage.size());
    // The absolute value keeps each base on its own side of the smoothed price: 100 with averages
    // 4 and -3 gives 104 and 97.
    for (size_t i = uCut(m_vUpperBase, iFirst); i < uBase; ++i) m_vUpperBase.push_back(vMain[i] + std::fabs(m_vHighAverage[i]));
    for (size_t i = uCut(m_vLowerBase, iFirst); i < uBase; ++i) m_vLowerBase.push_back(vMain[i] - std::fabs(m_vLowAverage[i]));
    // Each band moves forward by half its last step; bars 0 and 1 keep their base.
    const bool bEx = bExRight();
    for (int k = PH; k <= PL; ++k) {
        const std::vector<float>& vBase = k == PH ? m_vUpperBase : m_vLowerBase;
        std::vector<float>& vLead = m_pSeries[k];
        for (size_t i = uCut(vLead, iFirst); i < vBase.size(); ++i) {
            const float x = vBase[i];
            if (i < 2) {
                vLead.push_back(x);
                continue;
            }
            const float xPrev = vBase[i - 1];
            float xBasis = xPrev;
            // At an event bar the previous base is converted first, so that the size of the step
            // compares two values on one basis.
            if (bEx && m_pDoc->iNextEventIndex(static_cast<int>(i) - 1) == static_cast<int>(i))
                xBasis = fOnBasisOf(xPrev, static_cast<int>(i));
            const double m = (static_cast<double>(x) + xBasis) / 2;
            // Comes to half the distance between x and xBasis: for 100 then 104, m is 102, dHalf 2
            // and the band 106; for 104 then 100 the band is 98.
            const double dHalf = std::sqrt(((x - m) * (x - m) + (xBasis - m) * (xBasis - m)) / 2);
            vLead.push_back(x > xPrev ? static_cast<float>(x + dHalf) : x < xPrev ? static_cast<float>(x - dHalf) : x);
        }
    }
}

void C_BLASH::vDrawLines() {
    m_iLeadColour = 0;
    // The box looks past the last record, so it is drawn only when the view ends there. It goes
    // before the candles, which then paint over it.
    if (bLeadBar() && m_pDoc && m_iViewEnd == m_pDoc->iGetRecordCount()) vDrawLeadBar();
    vDrawCandles();
    if (bLeadBar() || !m_pSeries) return;
    for (int k = 0; k < std::min(m_iSeriesCount, static_cast<int>(SERIES)); ++k)
        iDrawPriceSeries(m_pSeries[k], iGetLineColour(k), 0, 1);
}

void C_BLASH::vDrawLeadBar() {
    // Cleared first, so that an early return leaves no values of an earlier box for the captions.
    std::fill(std::begin(m_afLead), std::end(m_afLead), kNoValue);
    if (m_iSeriesCount < SERIES || m_iViewEnd - 1 < 1) return;
    const int N = m_pDoc->iGetRecordCount();
    int b = m_iViewEnd - 1;
    // Bars appended since the load: the box projects from the bar before.
    if (m_pDoc->m_iLoadedCount > 0 && N > m_pDoc->m_iLoadedCount) --b;
    const size_t u = static_cast<size_t>(b);
    if (b < 1 || u >= m_vUpperBase.size() || u >= m_pSeries[PH].size() || u >= m_pSeries[PM].size()) return;
    if (bShowAdjusted() && !(tShown(b).fLow > 0)) return;
    const int w = std::max(iPitch(), 1);
    // With 100 bars in view from 0, b is 99 and the box takes slot 100, which must lie inside the
    // view. After the step back b is 98 and the box shares slot 99 with the last bar.
    const int k = b + 1 - m_iViewFirst;  // the box's slot
    if (k < 0 || k >= m_iViewCount) return;
    int iGap, iRight, iPen, iWick;
    vCandleGeometry(w, iGap, iRight, iPen, iWick);
    const std::vector<float>&vMain = m_pSeries[PM], &vHigh = m_pSeries[PH], &vLow = m_pSeries[PL];
    const float fMain = fProjected(vMain[u], vMain[u - 1]);
    const float g = fProjected(m_vUpperBase[u], m_vUpperBase[u - 1]);
    const float o = fProjected(m_vLowerBase[u], m_vLowerBase[u - 1]);
    // Half the height of the upper compartment: the mean distance of the band from its base over
    // the last two bars. F is the same for the lower one.
    const float C = (std::fabs(m_vUpperBase[u] - vHigh[u]) + std::fabs(m_vUpperBase[u - 1] - vHigh[u - 1])) / 2;
    const float F = (std::fabs(m_vLowerBase[u] - vLow[u]) + std::fabs(m_vLowerBase[u - 1] - vLow[u - 1])) / 2;
    m_afLead[BOX_TOP] = g + C;
    // With g 108 and C 2 the compartment spans 106 to 110; a projected price of 107 would cut into
    // it, so its bottom moves up to 108. LOWER_TOP mirrors this.
    m_afLead[UPPER_BOTTOM] = fMain > g - C ? g : g - C;
    m_afLead[PROJECTED_MAIN] = fMain;
    m_afLead[LOWER_TOP] = fMain < o + F ? o : o + F;
    m_afLead[BOX_BOTTOM] = o - F;
    const bool bUpRises = m_vUpperBase[u] > m_vUpperBase[u - 1], bLowRises = m_vLowerBase[u] > m_vLowerBase[u - 1];
    const bool bUpFalls = m_vUpperBase[u] < m_vUpperBase[u - 1], bLowFalls = m_vLowerBase[u] < m_vLowerBase[u - 1];
    // Both bases must move the same way for 14 or 10; if they disagree or one stands still, it is
    // 15.
    m_iLeadColour = bUpRises && bLowRises ? 14 : bUpFalls && bLowFalls ? 10 : 15;
    const int iFree = m_iViewCount - k - 1;
    const int x0 = k * w, xLeft = x0 + iGap;
    // Widens the box over the free slots to its right, by two at most; in the view's last slot it
    // keeps a single bar's width.
    const int xRight = x0 + iRight + std::min(std::max(iFree, 0), 2) * w;
    auto y = [&](int i) { return iValueToYRounded(m_afLead[i]); };
    vSetFillStyle(1, 0);
    // The filled bar comes first, since it would cover the frames and the price line drawn after
    // it.
    vDrawBar(xLeft, y(BOX_TOP), xRight, y(BOX_BOTTOM));
    vDrawRectangleColor(xLeft, y(BOX_TOP), xRight, y(BOX_BOTTOM), m_iLeadColour);
    vDrawRectangleColor(xLeft, y(BOX_TOP), xRight, y(UPPER_BOTTOM), m_iLeadColour);
    vDrawRectangleColor(xLeft, y(LOWER_TOP), xRight, y(BOX_BOTTOM), m_iLeadColour);
    vSetColor(12);
    vDrawLine(xLeft, y(PROJECTED_MAIN), xRight, y(PROJECTED_MAIN));
}

void C_BLASH::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    const int h = m_iCharHeight + m_iCharHeight / 8;
    const int p = m_pArgs->iGetPeriod(0);
    auto label = [&](const char* pszFormat, int iRow, int iColour) {
        char sz[32];
        std::snprintf(sz, sizeof sz, pszFormat, p);
        // Aligned to the right edge; a text wider than the area starts at 0.
        const int iLen = static_cast<int>(std::string(sz).size());
        vChartText(std::max(0, iWidth - iLen * m_iCharWidth + 1), iRow * h, sz, iColour, m_iCharHeight);
    };
    if (!bLeadBar()) {
        if (!m_pSeries || m_iSeriesCount < 2) return;
        for (int k = PH; k <= PL; ++k) {
            if (iMode == 0) label(k == PH ? "%3d PH" : "%3d PL", k, iGetLineColour(k));
            else vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, k * h, iGetLineColour(k), false, false);
        }
        return;
    }
    if (m_iSeriesCount < SERIES || m_iViewFirst >= m_iViewEnd) return;
    if (bShowAdjusted() && !(tShown(iRecord).fLow > 0)) return;
    // The box values belong to the last visible bar, so for another record the area of the five
    // rows is painted over instead.
    if (iRecord != m_iViewEnd - 1) {
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, iWidth, 5 * h - 1);
        return;
    }
    static const char* const kLabels[LEAD_VALUES] = {"%3d PAH", "%3d PAL", "%3d PM ", "%3d PBH", "%3d PBL"};
    const int aiColours[LEAD_VALUES] = {iGetLineColour(0), iGetLineColour(0), 12, iGetLineColour(1), iGetLineColour(1)};
    // A width of 80 with characters of 8 gives 81 / 8 - 1 = 9 places.
    const int iField = std::min((iWidth + 1) / std::max(m_iCharWidth, 1) - 1, 19);
    for (int i = 0; i < LEAD_VALUES; ++i) {
        if (iMode == 0) {
            label(kLabels[i], i, aiColours[i]);
            continue;
        }
        const float f = m_afLead[i];
        if (f == kNoValue) break;
        if (iField <= 0) break;
        char sz[64];
        const double d = f;
        std::snprintf(sz, sizeof sz, d == std::floor(d) ? "%*.f" : "%*.2f", iField, d);
        std::string s = sz;
        // The width given to snprintf is only a minimum, so a longer number is cut to the field
        // here.
        s.resize(std::min(s.size(), static_cast<size_t>(iField)));
        vChartText(0, i * h, s, aiColours[i], m_iCharHeight);
    }
}
