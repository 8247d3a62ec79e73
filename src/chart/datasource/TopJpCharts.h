#pragma once
// The large traders of an index future: 大額BS (chart id 233, the net open
// interest of the five or ten largest traders as bars with averages) and
// 大額OI (232, their long open interest above and short open interest below
// the zero line), from fields 15-20 of the futures document's K records.
// The group is "大額交易" of the chart's section (0 the five, 1 the ten
// largest); the panel's Tab switches it, writes the key and ends the panel
// with an exception on which the day screen builds the chart again.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/TekChart.h"
#include "chart/indicators/CaptionColumnChart.h"
#include "shell/IniRef.h"

#include <memory>
#include <string>
#include <vector>

// "大額交易" of the section: 0 or 1 (an absent key, "2" or a negative value: 0).
int iReadTopCount(const T_IniSectionRef& rSection);

// Both large-trader panels: the futures form of the parameter panel (BASE)
// whose Tab switches the group, writes the key and appends the group's
// legend line; ENTER after a switch ends the panel with EXP, the edits of
// this opening put back (the chart is built again and saves nothing of
// them). 大額OI's panel (at most 0 lines) shows no line rows and takes only
// Tab, ENTER and the cancelling keys.
template <class EXP, class BASE>
class C_JPTOP_PANEL : public BASE {
public:
    C_JPTOP_PANEL(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef& rSection,
                  int iMaxLines, int iTopCount, bool bEditable);
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;
    int iDrawRows() override;
    int iSelection() const { return m_iSelection; }
    bool bSwitched() const { return m_bSwitched; }
    const std::vector<std::string>& rLegend() const { return this->m_vLegend; }

private:
    int m_iSelection = 0;
    bool m_bSwitched = false;
    bool m_bArgsChangedAtOpen = false;
    T_IniSectionRef m_tKeySection;
};
// "Tab\t前 五 大法人" or "Tab\t前 十 大法人".
std::string sTopLegendLine(int iSelection);

class C_TEKCHART_TOP_JP_BS : public C_CAPTION_COLUMN_CHART {
public:
    using FO_CHART_SETUP_JPTOPSPECIAL = C_JPTOP_PANEL<EXP_JPTOP_LINE_CHANGED, FO_CHART_SETUP_FUTURE_LINESPECIAL>;
    C_TEKCHART_TOP_JP_BS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs);
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override { vComputeAverages(iFirst); }
    const char* pszClassName() const override { return "C_TEKCHART_TOP_JP_BS"; }
    // The panel of an opening over the area (its key legend and Tab).
    std::unique_ptr<FO_CHART_SETUP_JPTOPSPECIAL> pNewPanel(const T_Rect& rArea);
    int iTopCount() const { return m_iTopCount; }
    bool bFutureData() const { return m_bFutureData; }

private:
    bool m_bFutureData = false;
    int m_iTopCount = 0;
};

class C_TEKCHART_TOP_JP_OI : public C_TEKCHART {
public:
    using FO_CHART_SETUP_JPTOPSPECIAL = C_JPTOP_PANEL<EXP_JPTOP_CHANGED, FO_CHART_SETUP_Future_SPECIAL>;
    C_TEKCHART_TOP_JP_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs);
    float dYToValue(int iRow, int iFlag) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int) override {}
    const char* pszClassName() const override { return "C_TEKCHART_TOP_JP_OI"; }
    std::unique_ptr<FO_CHART_SETUP_JPTOPSPECIAL> pNewPanel(const T_Rect& rArea);
    int iTopCount() const { return m_iTopCount; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    bool m_bFutureData = false;
    int m_iTopCount = 0;
};
