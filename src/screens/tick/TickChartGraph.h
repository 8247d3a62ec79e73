#pragma once
// The graphs of a tick-chart pane: background, title or legend, grid lines
// with time and value labels, the reference line, the frame, and the
// pane's series as lines or bars.
#include "gui/Control.h"
#include "screens/tick/TickChartData.h"

#include <string>
#include <vector>

class C_TextPen;

namespace N_ChartGUI {

// A Big5 colour name of the option texts as a palette index; 14 for any other.
int iParseColor(const std::string& sName);
void vParseColors(const std::vector<std::string>& vNames, std::vector<int>& vOut);
// A value label: at least decimals + 1 digits, right-aligned in 8
// characters, the last decimals digits as the fonts' small digits.
std::string sValueLabel(int iValue, int iDecimals);
// The time label of a grid time, empty where none is written: whole hours
// of a time of day; for a full time stamp (local time) the hour, or
// month/day at midnight.
std::string sTimeLabel(int iTime);

class C_BaseChartGraph : public N_GUI::C_Control {
public:
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override { (void)pEvent; }
    void vDraw() override {}
    virtual void vSetColors() = 0;
    virtual void vSetScaleRanges();
    virtual void vDrawYLabel(int x, int y, int iValue);
    virtual void vDrawXLabel(int x, int y, int iTime);
    virtual void vDrawFrame();
    // The series' columns with the pen set, or null when there is nothing to draw.
    const T_Columns* pColumnsToDraw(const std::string& sName, int iColor);
    virtual void vDrawSeriesLine(const std::string& sName, int iColor, int iThickness);
    virtual void vDrawSeriesBars(const std::string& sName, int iColor, int iThickness, bool bLowest);
    virtual void vDrawSeries() = 0;
    virtual void vRedraw();

    void vComputePlotRect();
    void vDrawTitle();
    void vSetPaneRect(int iLeft, int iTop, int iRight, int iBottom);
    void vLink(T_TickChartData* pData, T_TickTimeAxis* pAxis, T_TickPaneOption* pOption, C_TextPen* pPen) {
        m_pData = pData;
        m_pAxis = pAxis;
        m_pOption = pOption;
        m_pPen = pPen;
    }
    int iFontHeight() const;

    T_TickChartData* m_pData = nullptr;
    T_TickTimeAxis* m_pAxis = nullptr;
    T_TickPaneOption* m_pOption = nullptr;
    C_TextPen* m_pPen = nullptr;
    std::vector<int> m_vColors;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iPlotLeft = 0, m_iPlotTop = 0, m_iPlotRight = 0, m_iPlotBottom = 0;
    int m_iMarginTop = 5, m_iMarginBottom = 5, m_iMarginLeft = 4, m_iMarginRight = 4;
    int m_iBandLeft = 0, m_iBandRight = 0, m_iBandTop = 0, m_iBandBottom = 0;

protected:
    void vText(int x, int y, const std::string& s, int iColor);
    void vSetColorsUpTo(size_t n);
    int iColorAt(size_t i) const { return i < m_vColors.size() ? m_vColors[i] : 14; }
    C_ScaleY_* pScaleY() const { return m_pData && m_pData->pScaleY ? m_pData->pScaleY->m_pScale.get() : nullptr; }
};

// "單折線圖"
class C_BendLineChartGraph : public C_BaseChartGraph {
public:
    void vSetColors() override { vSetColorsUpTo(1); }
    void vDrawSeries() override;
};

// "雙折線圖"
class C_TwoBendLineChartGraph : public C_BaseChartGraph {
public:
    void vSetColors() override { vSetColorsUpTo(2); }
    void vDrawSeries() override;
};

// "柱狀圖"
class C_BarChartGraph : public C_BaseChartGraph {
public:
    void vSetColors() override { vSetColorsUpTo(1); }
    void vSetScaleRanges() override;
    void vDrawSeries() override;
};

// "雙柱狀圖"
class C_TwoBarChartGraph : public C_BaseChartGraph {
public:
    void vSetColors() override { vSetColorsUpTo(2); }
    void vSetScaleRanges() override;
    void vDrawSeries() override;
};

}  // namespace N_ChartGUI
