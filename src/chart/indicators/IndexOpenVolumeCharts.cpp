/*
 * Copies the open buy and sell volume fields of the index records into series and draws them,
 * either one field with its averages or both fields together. In the single-field chart the
 * constructor loads the arguments, then the raw values, then computes the averages, which need
 * those values. Its drawing style is kept in the settings under a key of its own, beside the
 * arguments the base class loads and saves. The two-field chart has no averages, so its
 * vRecalcRange only appends new records and widens the value range.
 */
#include "chart/indicators/IndexOpenVolumeCharts.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/TekDoc.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

// ---- 多方量, 空方量 ----------------------------------------------------------------

C_TEKCHART_INDEX_OPEN_VOL::C_TEKCHART_INDEX_OPEN_VOL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId)
    : C_TEKCHART_INDEX_BUY_SELL(pDoc, rSection, new C_ARGS, iChartId == 257 ? "空方量" : "多方量",
                                iChartId == 257 ? 257 : 256, 0),
      m_iKind(iChartId == 257 ? 257 : 256) {
    bLoadArgs();
    vRawPass();
    vCompute(0);
}

C_TEKCHART_INDEX_OPEN_VOL::~C_TEKCHART_INDEX_OPEN_VOL() = default;

// Loading and saving both build the key here, so they agree on it even when a long name is cut.
std::string C_TEKCHART_INDEX_OPEN_VOL::sStyleKey() const {
    // The key is cut at a character boundary.
    std::string s = "圖形 " + m_sName;
    // Big5 characters can take two bytes, and a cut at a fixed byte could split one.
    s.resize(N_Platform::uBig5CutPos(s, 79));
    return s;
}

bool C_TEKCHART_INDEX_OPEN_VOL::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_CHART_SETUP_INDEX_OPEN_VOL oPanel(m_pArgs.get(), rRect, m_sName, &m_tSection, 5, 0, true);
    return iRunSetupPanel(oPanel) != 0;
}

// The cast holds because the constructor passes a C_ARGS to the base.
int C_TEKCHART_INDEX_OPEN_VOL::iStyle() const { return static_cast<const C_ARGS*>(m_pArgs.get())->iStyle(); }

void C_TEKCHART_INDEX_OPEN_VOL::bLoadArgs() {
    C_TEKCHART::bLoadArgs();
    // Without a usable section the style keeps its initial 0, the line.
    if (!m_pArgs || !m_tSection.rRef().bUsable()) return;
    std::string s = sIniGetText(C_IniKey(m_tSection, sStyleKey().c_str()), "");
    s.resize(std::min<size_t>(s.size(), 512));
    auto* p = static_cast<C_ARGS*>(m_pArgs.get());
    // Text that does not start with a number becomes 0, the line style.
    p->vSetStyle(std::atoi(s.c_str()));
    // vSetStyle marks the arguments as changed; a value just loaded is not an edit, so the mark is
    // cleared.
    p->vSetChanged(false);
}

void C_TEKCHART_INDEX_OPEN_VOL::bSaveArgs() {
    C_TEKCHART::bSaveArgs();
    if (!m_pArgs || !m_tSection.rRef().bUsable()) return;
    // The style is written on every save with a usable section, whatever the changed mark says.
    bIniSetValue(C_IniKey(m_tSection, sStyleKey().c_str()), std::to_string(iStyle()).c_str());
}

// Volumes are whole numbers, so the value under the cursor row drops its fraction: 1234.9 reads
// 1234.
float C_TEKCHART_INDEX_OPEN_VOL::dYToValue(int iRow, int iFlag) { return std::trunc(C_TEKCHART::dYToValue(iRow, iFlag)); }

void C_TEKCHART_INDEX_OPEN_VOL::vRawPass() {
    if (!m_pDoc || !m_pSeries) return;
    // Entries already there stay: the series only grows.
    std::vector<float>& v = m_pSeries[0];
    const int iField = m_iKind == 257 ? 34 : 33;
    T_GRID_REC r;
    for (int i = static_cast<int>(v.size()); i < m_pDoc->iGetRecordCount(); ++i)
        v.push_back(m_pDoc->pGetRecord(&r, i)->fField(iField));
}

void C_TEKCHART_INDEX_OPEN_VOL::vDrawLines() {
    // A stored style other than 0 or 1 draws the averages alone.
    const int s = iStyle();
    if (s == 1) vDrawSeriesBars(0);
    else if (s == 0) vDrawSeries(0, 14);
    vDrawAverageLines();
}

void C_TEKCHART_INDEX_OPEN_VOL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawLineCaptions(iRecord, iMode, iWidth, m_iLines, "VOL ", 15);
}

// ---- 多空量 --------------------------------------------------------------------

C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_AVGLINE_ARGS(0, "", 0), "多空量") {
    m_iChartId = 272;
    bLoadArgs();
    // The series must exist before vRawFill, which returns at once without them.
    vSetSeries(pNewSeriesArray(2), 2);
    vRawFill();
}

float C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::dYToValue(int iRow, int iFlag) {
    return std::trunc(C_TEKCHART::dYToValue(iRow, iFlag));
}

void C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::vRawFill() {
    if (!m_pDoc || !m_pSeries) return;
    T_GRID_REC r;
    // Both series get one value per record, so the size of series 0 gives the next record for
    // both.
    for (int i = static_cast<int>(m_pSeries[0].size()); i < m_pDoc->iGetRecordCount(); ++i) {
        m_pDoc->pGetRecord(&r, i);
        m_pSeries[0].push_back(r.fField(33));
        m_pSeries[1].push_back(r.fField(34));
    }
}

void C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    // New records are appended before the range is widened, so that their values can count in it.
    vRawFill();
    vSetViewRange(iFirst, iCount);
    vWidenRange(2);
}

void C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::vDrawLines() {
    // Colours 12 and 10 are used again for the caption values, which ties each number to its line.
    vDrawSeries(0, 12);
    vDrawSeries(1, 10);
}

void C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    // A row is the character height plus an eighth, 18 for a height of 16; the second value goes
    // one row down.
    const int h = m_iCharHeight + m_iCharHeight / 8;
    if (iMode == 0) {
        vChartText(std::max(0, iWidth - 4 * m_iCharWidth + 1), 0, "VOL ", 15, m_iCharHeight);
        return;
    }
    vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, 0, 12, false, false);
    vFormatCaptionValue(m_pSeries[1], iRecord, iWidth, h, 10, false, false);
}
