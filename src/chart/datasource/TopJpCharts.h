#pragma once
// The large traders of an index future: 大額BS (chart id 233, the net open
// interest of the five or ten largest traders as bars with averages) and
// 大額OI (232, their long open interest above and short open interest below
// the zero line), from fields 15-20 of the futures document's K records.
// The group is "大額交易" of the chart's section (0 the five, 1 the ten
// largest); the panel's Tab switches it, writes the key and ends the panel
// with an exception on which the day screen builds the chart again.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"
#include "chart/indicators/CaptionColumnChart.h"
#include "shell/IniRef.h"

#include <string>
#include <vector>

// "大額交易" of the section: 0 or 1 (an absent key, "2" or a negative value: 0).
int iReadTopCount(const T_IniSectionRef& rSection);

// The Tab handling both large-trader panels share; the exception is the
// panel's own.
template <class EXP>
class C_JPTOP_PANEL_KEYS {
public:
    C_JPTOP_PANEL_KEYS(int iSelection, const T_IniSectionRef& rSection, bool bEditable);
    // Tab: the other group, its legend line, the key written (consumed, 0).
    // ENTER after a Tab throws EXP (edits of this opening are not saved).
    // Any other key: -1, for the common panel.
    int iOnKey(int iKey);
    int iSelection() const { return m_iSelection; }
    bool bChanged() const { return m_bChanged; }
    const std::vector<std::string>& rLegend() const { return m_vLegend; }
    std::vector<std::string> m_vLegend;

private:
    int m_iSelection = 0;
    bool m_bChanged = false;
    bool m_bEditable = true;
    T_IniSectionRef m_tSection;
};
// "Tab\t前 五 大法人" or "Tab\t前 十 大法人".
std::string sTopLegendLine(int iSelection);

class C_TEKCHART_TOP_JP_BS : public C_CAPTION_COLUMN_CHART {
public:
    using FO_CHART_SETUP_JPTOPSPECIAL = C_JPTOP_PANEL_KEYS<EXP_JPTOP_LINE_CHANGED>;
    C_TEKCHART_TOP_JP_BS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs);
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override { vComputeAverages(iFirst); }
    const char* pszClassName() const override { return "C_TEKCHART_TOP_JP_BS"; }
    // The panel of this opening (its key legend and Tab).
    FO_CHART_SETUP_JPTOPSPECIAL tNewPanel() const;
    int iTopCount() const { return m_iTopCount; }
    bool bFutureData() const { return m_bFutureData; }

private:
    bool m_bFutureData = false;
    int m_iTopCount = 0;
};

class C_TEKCHART_TOP_JP_OI : public C_TEKCHART {
public:
    using FO_CHART_SETUP_JPTOPSPECIAL = C_JPTOP_PANEL_KEYS<EXP_JPTOP_CHANGED>;
    C_TEKCHART_TOP_JP_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs);
    float dYToValue(int iRow, int iFlag) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int) override {}
    const char* pszClassName() const override { return "C_TEKCHART_TOP_JP_OI"; }
    FO_CHART_SETUP_JPTOPSPECIAL tNewPanel() const;
    int iTopCount() const { return m_iTopCount; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    bool m_bFutureData = false;
    int m_iTopCount = 0;
};
