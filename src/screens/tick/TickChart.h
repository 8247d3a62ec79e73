#pragma once
// The intraday tick-chart control: stacked panes over one time axis, each
// with a series calculator, a graph and its scales, configured by Big5
// option texts, kept current by its own 333 ms timer, with a cursor line
// moved by keys.
#include "display/TextOut.h"
#include "gui/Control.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChartData.h"
#include "screens/tick/TickChartGraph.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;

namespace N_ChartGUI {

class C_NTickChart;

// A data-item text and the calculator it chooses (none: a day-mode text).
struct T_DataItem {
    const char* pszText;
    std::function<std::unique_ptr<C_TickCalculate_Base>()> fMake;
};
// The pane's data items in the order they are compared; the first match wins.
const std::vector<T_DataItem>& rDataItems();

struct T_TickChartPane {
    T_TickChartPane();
    ~T_TickChartPane();
    T_TickChartPane(const T_TickChartPane&) = delete;
    T_TickChartPane& operator=(const T_TickChartPane&) = delete;

    void vBindCommodity(C_Commodity* pMain, C_Commodity* pSecond);
    // 1 when the text was one of the table's.
    int iSetDataItem(const std::string& sText);
    void vRebindCalculator();
    int iSetGraphStyle(const std::string& sText);
    int iSetYScaleOption(const std::string& sText);
    int iSetDisplayOption(const std::string& sText);
    int iSetLineNames(const std::string& sText);
    int iSetLegend(const std::string& sText);
    void vApplyLinks();
    void vApplyFont();
    void vSetRect(int iLeft, int iTop, int iRight, int iBottom);

    std::unique_ptr<C_BaseChartGraph> m_pGraph;
    C_TextPen m_oPen;
    int m_iLeft = 0, m_iRight = 0, m_iTop = 0, m_iBottom = 0;
    std::unique_ptr<C_TickCalculate_Base> m_pCalculator;
    C_NTickChart* m_pChart = nullptr;
    T_TickChartData m_oData;
    T_TickTimeAxis* m_pAxis = nullptr;
    T_TickPaneOption m_oOption;
    C_Commodity* m_pMain = nullptr;
    C_Commodity* m_pSecond = nullptr;
};

class C_NTickChart : public N_GUI::C_Control {
public:
    static constexpr int kRefreshMs = 333;

    C_NTickChart();
    ~C_NTickChart() override;
    C_NTickChart(const C_NTickChart&) = delete;
    C_NTickChart& operator=(const C_NTickChart&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetPaneCount(int iCount);
    void vBindMasterPane();
    void vSetPaneGraphStyle(const std::string& sText, int iPane);
    void vBindPaneCommodity(int iPane, C_Commodity* pMain, C_Commodity* pSecond);
    int iSetScaleOption(const std::string& sText, int iPane);
    int iSetCursorOption(const std::string& sText, int iPane);
    void vRefresh();
    int iGetCursorIndex() const;
    int iGetSubSeriesValue(int iIndex);

    void vLayoutPanes();
    void vDrawCursor(bool bShow);
    C_DataControl& rDataControl() { return *m_pControl; }
    T_TickTimeAxis& rAxis() { return m_oAxis; }

    int m_iTop = 0;
    int m_iBottom = 0;
    int m_iXBand = 1;
    int m_iCursorTop = 0;
    int m_iCursorBottom = 0;
    std::vector<std::unique_ptr<T_TickChartPane>> m_vPanes;
    T_TickChartPane* m_pMaster = nullptr;
    T_TickTimeAxis m_oAxis;
    std::unique_ptr<C_DataControl> m_pControl;
    uint8_t m_byLayoutNeeded = 1;
    uint8_t m_byCursorShown = 1;
    uint8_t m_byScrolled = 0;
    uint8_t m_byCursorDrawn = 0;
    int m_aiCursorLine[4] = {0, 0, 0, 0};

private:
    void vLayoutRects();
    void vCursorKey(int iCode);
    void vTakeWindow();
    // The panes a text goes to: one position, or every pane for -1.
    template <class F>
    void vForPanes(int iPane, F f);
};

// The chart font one step below the screen's: >32 → 32, 25..32 → 24,
// 21..24 → 20, else 16.
int iChartFontSize(int iScreenSize);

}  // namespace N_ChartGUI
