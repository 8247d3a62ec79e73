/*
 * Runs the KD recursion itself and derives the J line from it, with m_bKdj choosing between two J
 * formulas. The constructor brings the loaded vector up to date with the J line and the RSV switch
 * before it builds the captions. vCompute appends to four series that must stay equally long, and
 * vShownLines decides from the switch which of them vDrawLines and vDrawCaptions show.
 */
#include "chart/indicators/KdjChart.h"

#include "chart/framework/TekDoc.h"
#include "chart/indicators/RsvPanel.h"
#include "chart/indicators/IndicatorMath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int C_KDJ::C_ARGS::iDefaultPeriod(int n) {
    // The fourth entry only fills J's slot in the vector; no calculation here uses it.
    static const int kPeriods[4] = {3, 3, 9, 9};
    return n >= 0 && n < 4 ? kPeriods[n] : C_AVGLINE_ARGS::iDefaultPeriod(n);
}

void C_KDJ::C_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    m_vValues.push_back(1);
    m_iExtraCount = 1;
    m_bChanged = false;
}

bool C_KDJ::C_ARGS::bDrawRsv() {
    if (m_iExtraCount <= 0) return true;
    return m_vValues.back() != 0;
}

void C_KDJ::C_ARGS::vSetDrawRsv(bool bOn) {
    if (m_iExtraCount <= 0) {
        m_vValues.push_back(bOn ? 1 : 0);
        m_iExtraCount = 1;
    } else {
        m_vValues.back() = bOn ? 1 : 0;
    }
    m_bChanged = true;
}

void C_KDJ::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow > 3) return;
    if (iRow == 3) {
        iGetPeriod(3);  // outside the vector: EXP_CHART_ARGS
        std::snprintf(psz, uSize, "     %s", "J");
        return;
    }
    static const char* const kNames[3] = {"K", "D", "RSV"};
    std::snprintf(psz, uSize, "%4d %s", iGetPeriod(iRow), kNames[std::max(iRow, 0)]);
    if (iRow == 2) {
        const size_t n = std::strlen(psz);
        std::snprintf(psz + n, uSize - n, "%s", bDrawRsv() ? "畫  " : "不畫");
    }
}

C_KDJ::C_KDJ(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bKdj)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, bKdj ? "KDJ" : "KDJ2"), m_bKdj(bKdj) {
    m_iChartId = bKdj ? 24 : 220;
    m_dwFlags |= TEK_REFERENCE_LINES;
    bLoadArgs();
    // A vector saved with three lines gains the J line; one without the
    // switch gains it, on.
    if (m_pArgs->iGetLineCount() < 4 && m_pArgs->iGetLineCount() >= 3) m_pArgs->vInsertLine(3, 9, 9, 0, 1);
    if (m_pArgs->iGetExtraCount() == 0 && m_pArgs->rValues().size() % 4 == 0) m_pArgs->vAddExtra(1);
    vSetSeries(pNewSeriesArray(SERIES), SERIES);
    static const char* const kFormats[4] = {"%d K  ", "%d D  ", "%d RSV", "%d J  "};
    for (int i = 0; i < 4; ++i) {
        char sz[20];
        // J borrows the RSV period for its caption, so the defaults give 9 J.
        const int iLine = i == 3 ? 2 : i;
        std::snprintf(sz, sizeof sz, kFormats[i], iLine < m_pArgs->iGetLineCount() ? m_pArgs->iGetPeriod(iLine) : 0);
        m_vsLabels.push_back(sz);
    }
}

C_KDJ::~C_KDJ() = default;

std::vector<int> C_KDJ::vShownLines() const {
    if (pKdjArgs()->bDrawRsv()) return {K, D, RSV, J};
    return {K, D, J};
}

void C_KDJ::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(SERIES);
}

bool C_KDJ::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    auto* p = static_cast<C_ARGS*>(m_pArgs.get());
    C_KD::FO_SETUP oPanel(p, rRect, m_sName, &m_tSection, 4, [p](bool b) { p->vSetDrawRsv(b); }, RSV);
    return iRunSetupPanel(oPanel) != 0;
}

void C_KDJ::vDrawLines() {
    const std::vector<int> v = vShownLines();
    // Back to front, which leaves K on top.
    for (auto it = v.rbegin(); it != v.rend(); ++it) vDrawOneLine(*it);
}

void C_KDJ::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (m_pArgs->iGetLineCount() < 3) throw EXP_CHART_ARGS{};
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    int y = 0;
    for (int i : vShownLines()) {
        const int iColour = iGetLineColour(i);
        if (iMode == 0) {
            const std::string& s = m_vsLabels[static_cast<size_t>(i)];
            vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), y, s, iColour,
                       m_iCharHeight);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[i], iRecord, iWidth, y, iColour, false, true);
        }
        // Advances once per shown line, so J moves up a row while RSV is hidden.
        y += iRowHeight;
    }
}

void C_KDJ::vCompute(int iFirst) {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 3) throw EXP_CHART_ARGS{};
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetPeriod(2) <= 1) m_pArgs->vSetPeriod(2, 2);
    const int w = m_pArgs->iGetPeriod(2);
    // A smoothing of 1 makes K equal to RSV; the floor of 1 also keeps the divisions below from
    // dividing by zero.
    const float fK = static_cast<float>(std::max(m_pArgs->iGetPeriod(0), 1));
    const float fD = static_cast<float>(std::max(m_pArgs->iGetPeriod(1), 1));
    std::vector<float>* s = m_pSeries.get();
    // Series of unequal length cannot be resumed at a common bar, so all four are emptied and
    // computed from bar 0.
    for (int k = 1; k < SERIES; ++k)
        if (s[k].size() != s[0].size()) {
            for (int j = 0; j < SERIES; ++j) s[j].clear();
            break;
        }
    // Keeps the bars before iFirst and recomputes the rest. A start beyond the stored bars is
    // pulled back to their end so that no gap arises: with 100 bars stored and iFirst 120, work
    // resumes at bar 100.
    size_t a = static_cast<size_t>(std::max(iFirst, 0));
    if (a > s[K].size()) a = s[K].size();
    for (int k = 0; k < SERIES; ++k) s[k].resize(a);
    float K0 = 50, D0 = 50, R0 = 50;
    // The recursion continues from the last bar kept; with none kept it starts from 50.
    if (a > 0) K0 = s[K].back(), D0 = s[D].back(), R0 = s[RSV].back();
    const std::vector<T_GRID_REC>& v = m_pDoc->rIndicatorRecords();
    for (size_t i = a; i < v.size(); ++i) {
        // Bar 0 stores the starting values, which makes J 50 as well under either formula.
        if (i > 0) {
            float r = N_Indicators::fRsv(v, static_cast<int>(i), w, -1);
            if (r < 0) r = R0;
            R0 = r;
            // With both smoothings 3, previous values of 50 and an RSV of 80, K becomes (2 x 50 +
            // 80) / 3 = 60 and D (2 x 50 + 60) / 3 = 53.33. J is then 40 for KDJ and 73.33 for
            // KDJ2. D needs the new K, so the order matters.
            K0 = ((fK - 1) * K0 + r) / fK;
            D0 = ((fD - 1) * D0 + K0) / fD;
        }
        s[K].push_back(K0);
        s[D].push_back(D0);
        s[RSV].push_back(R0);
        s[J].push_back(m_bKdj ? 3 * D0 - 2 * K0 : 3 * K0 - 2 * D0);
    }
}
