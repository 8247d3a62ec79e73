/*
 * Builds and draws two futures charts that show figures for either the top five or the top ten,
 * and the setup panel that switches between them. The constructors read the choice from the ini
 * section and pick the document fields by it. In the panel, Tab writes the other choice to the
 * same key, and Enter after a switch leaves by an exception. As the choice is read at
 * construction, it shows in a chart built after the write.
 */
#include "chart/datasource/TopJpCharts.h"

#include "chart/datasource/JpCharts.h"
#include "chart/framework/TekDoc.h"
#include "foundation/KeyCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Returns 1 for the top ten and 0 for the top five. An empty entry, text without a number, or any
// number other than 1 gives 0; -1 becomes a huge unsigned value and fails the comparison.
int iReadTopCount(const T_IniSectionRef& rSection) {
    char sz[40] = {};
    sIniGetValue(C_IniKey(rSection, "大額交易"), sz, sizeof sz, "");
    sz[39] = 0;
    if (sz[0] == 0) return 0;
    const long l = std::strtol(sz, nullptr, 10);
    // An unsigned comparison: negative values are refused with 2 and above.
    return static_cast<unsigned long>(l) < 2 ? static_cast<int>(l) : 0;
}

std::string sTopLegendLine(int iSelection) {
    char sz[40];
    std::snprintf(sz, sizeof sz, "Tab\t前 %s 大法人", iSelection == 1 ? "十" : "五");
    return sz;
}

// The Tab line must stay last in the legend, because iOnKey replaces it by popping the last entry.
// Zero iMaxLines means a panel without rows to edit, whose legend is cut down to Enter, Esc and
// Tab. The changed flag is noted at opening so that iOnKey can put it back. Base members need
// this-> because the base class depends on a template parameter.
template <class EXP, class BASE>
C_JPTOP_PANEL<EXP, BASE>::C_JPTOP_PANEL(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                        const T_IniSectionRef& rSection, int iMaxLines, int iTopCount, bool bEditable)
    : BASE(pArgs, rArea, sName, &rSection, iMaxLines, 0, bEditable),
      m_iSelection(iTopCount == 1 ? 1 : 0),
      m_bArgsChangedAtOpen(pArgs && pArgs->bChanged()),
      m_tKeySection(rSection) {
    if (iMaxLines == 0) this->m_vLegend = {"ENTER\t儲存設定", "ESC\t放棄修改"};
    this->m_vLegend.push_back(sTopLegendLine(m_iSelection));
    this->vCalcWidth();
}

template <class EXP, class BASE>
int C_JPTOP_PANEL<EXP, BASE>::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (iKey == KEY_TAB && this->m_bEditable) {
        if (!this->m_vLegend.empty()) this->m_vLegend.pop_back();
        m_iSelection = (m_iSelection + 1) % 2;
        this->m_vLegend.push_back(sTopLegendLine(m_iSelection));
        this->vCalcWidth();
        m_bSwitched = true;
        // Stored at once, so the ini already holds the new choice when Enter throws.
        C_IniKey(m_tKeySection, "大額交易").bWriteInt(m_iSelection == 1 ? 1 : 0);
        return 0;
    }
    // After a switch, Enter does not reach the base class. The arguments are read back from
    // m_sSnapshot and regain their changed flag first, since the throw ends the panel. m_bSwitched
    // stays set even when a second Tab returns to the first choice.
    if (iKey == KEY_ENTER && m_bSwitched) {
        if (this->m_pArgs) {
            std::istringstream is(this->m_sSnapshot);
            this->m_pArgs->vReadText(is);
            this->m_pArgs->vSetChanged(m_bArgsChangedAtOpen);
        }
        throw EXP{};
    }
    // A panel without rows has nothing to type into, so keys other than those that end it are
    // swallowed.
    if (this->m_iMaxLines == 0 && iKey != KEY_ENTER && iKey != KEY_ESC && iKey != KEY_CLOSING &&
        iKey != MOUSE_RBUTTON_DOWN)
        return 0;
    return BASE::iOnKey(iKey, iRow, pszEntry, uEntrySize);
}

template <class EXP, class BASE>
int C_JPTOP_PANEL<EXP, BASE>::iDrawRows() {
    return this->m_iMaxLines == 0 ? -1 : BASE::iDrawRows();
}

// The template bodies live in this source file, so each pairing used elsewhere has to be
// instantiated here.
template class C_JPTOP_PANEL<EXP_JPTOP_LINE_CHANGED, FO_CHART_SETUP_FUTURE_LINESPECIAL>;
template class C_JPTOP_PANEL<EXP_JPTOP_CHANGED, FO_CHART_SETUP_Future_SPECIAL>;

// ---- 大額BS -----------------------------------------------------------------------

C_TEKCHART_TOP_JP_BS::C_TEKCHART_TOP_JP_BS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_CAPTION_COLUMN_CHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 3), "大額BS", " MA") {
    m_iChartId = 233;
    m_bFutureData = pDoc && pDoc->m_tFlags.bTfeFutures;
    bLoadArgs();
    // Counted after bLoadArgs, because the loaded arguments decide how many series there are:
    // three averages make four, with the bars in series 0.
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    for (int j = 0; j < n; ++j) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(j));
        m_vsLabels.push_back(sz);
    }
    if (m_bFutureData) m_iTopCount = iReadTopCount(m_tSection);
    if (m_pDoc && m_pSeries) {
        // Documents without futures data get a zero per record, so the series still lines up with
        // the bars. Otherwise the choice selects field 15 or 16.
        for (const T_GRID_REC& r : m_pDoc->m_vRecords)
            m_pSeries[0].push_back(m_bFutureData ? r.fField(m_iTopCount == 0 ? 15 : 16) : 0.0f);
        // Comes last, when series 0 holds its bars.
        vComputeAverages(0);
    }
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_TOP_JP_BS::pGetRangeInfo(int a, int b) { return pFuturesJpRange(m_pDoc, a, b); }

std::unique_ptr<C_TEKCHART_TOP_JP_BS::FO_CHART_SETUP_JPTOPSPECIAL> C_TEKCHART_TOP_JP_BS::pNewPanel(const T_Rect& rArea) {
    return std::make_unique<FO_CHART_SETUP_JPTOPSPECIAL>(m_pArgs.get(), rArea, m_sName, m_tSection, 5, m_iTopCount, true);
}

bool C_TEKCHART_TOP_JP_BS::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    std::unique_ptr<FO_CHART_SETUP_JPTOPSPECIAL> p = pNewPanel(rRect);
    return iRunSetupPanel(*p) != 0;
}

void C_TEKCHART_TOP_JP_BS::vDrawLines() {
    if (!bCheckDrawable()) return;
    vDrawBarsAndAverages(true);
}

void C_TEKCHART_TOP_JP_BS::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    // Turns the record index into a position in the view: record 120 in a view starting at 100 is
    // bar 20.
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const std::string s = m_iTopCount == 0 ? "TOP5 " : "TOP10 ";
    vChartText(iRightAlignedX(iWidth, s), 0, s, 12, m_iCharHeight);
    vDrawCaptionColumn(iRecord, iMode, iWidth, iRowPitch(), 15, false);
}

// ---- 大額OI -----------------------------------------------------------------------

C_TEKCHART_TOP_JP_OI::C_TEKCHART_TOP_JP_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_TEKCHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 3), "大額OI", " MA") {
    m_iChartId = 232;
    m_bFutureData = pDoc && pDoc->m_tFlags.bTfeFutures;
    vSetSeries(pNewSeriesArray(2), 2);
    if (m_bFutureData) m_iTopCount = iReadTopCount(m_tSection);
    if (m_pDoc && m_pSeries) {
        // The two fields are neighbours: 17 and 18 for the top five, 19 and 20 for the top ten.
        const int iLong = m_iTopCount == 0 ? 17 : 19;
        for (const T_GRID_REC& r : m_pDoc->m_vRecords) {
            m_pSeries[0].push_back(m_bFutureData ? r.fField(iLong) : 0.0f);
            // Stored negated, so a field value of 300 becomes -300 and is drawn on the other side
            // of zero from a positive first series.
            m_pSeries[1].push_back(m_bFutureData ? -r.fField(iLong + 1) : 0.0f);
        }
    }
}

float C_TEKCHART_TOP_JP_OI::dYToValue(int iRow, int) {
    return fWholeValueAtRow(iRow);
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_TOP_JP_OI::pGetRangeInfo(int a, int b) { return pFuturesJpRange(m_pDoc, a, b); }

void C_TEKCHART_TOP_JP_OI::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(2);
}

std::unique_ptr<C_TEKCHART_TOP_JP_OI::FO_CHART_SETUP_JPTOPSPECIAL> C_TEKCHART_TOP_JP_OI::pNewPanel(const T_Rect& rArea) {
    // The 0 asks for a panel without editable rows, where the other chart passes 5.
    return std::make_unique<FO_CHART_SETUP_JPTOPSPECIAL>(m_pArgs.get(), rArea, m_sName, m_tSection, 0, m_iTopCount, true);
}

bool C_TEKCHART_TOP_JP_OI::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    std::unique_ptr<FO_CHART_SETUP_JPTOPSPECIAL> p = pNewPanel(rRect);
    return iRunSetupPanel(*p) != 0;
}

void C_TEKCHART_TOP_JP_OI::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries) return;
    vWidenRange(2);
    const int iFirst = std::max(m_iViewFirst, 0);
    // Bounded by both series, because vDrawTwoSeriesBars gets an end pointer for the first one
    // alone and the second is read over the same length.
    const int iEnd = std::min({m_iViewEnd, static_cast<int>(m_pSeries[0].size()), static_cast<int>(m_pSeries[1].size())});
    if (iFirst < iEnd)
        vDrawTwoSeriesBars(m_pSeries[0].data() + iFirst, m_pSeries[1].data() + iFirst, m_pSeries[0].data() + iEnd);
}

void C_TEKCHART_TOP_JP_OI::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int iPitch = m_iCharHeight + m_iCharHeight / 8;
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    const std::string sHead = m_iTopCount == 0 ? "TOP5 " : "TOP10 ";
    vChartText(right(sHead), 0, sHead, 12, m_iCharHeight);
    for (int i = 0; i < 2; ++i) {
        // Row 0 belongs to the heading, so the series start one pitch down: a character height of
        // 16 gives rows at 18 and 36.
        const int y = (i + 1) * iPitch;
        if (iMode == 0) {
            const std::string s = m_iTopCount == 0 ? (i == 0 ? "5B" : "5S") : (i == 0 ? "10B" : "10S");
            vChartText(right(s), y, s, iGetLineColour(i), m_iCharHeight);
        } else if (m_pSeries) {
            // The flag i == 1 singles out the series that was stored negated.
            vFormatCaptionValue(m_pSeries[i], iRecord, iWidth, y, iGetLineColour(i), i == 1, false);
        }
    }
}
