#pragma once
// One chart box of a view: its chart and up to four overlays, the plot
// rectangle they draw in and the label column beside it (title cell and
// captions), the cursor lines and the moving-average deduction marks drawn
// by exclusive-or, and the chart's help page.
#include <cstdint>
#include <memory>
#include <string>

class C_TEKCHART;

namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// "HELP\TEK%04d.HLP" of a chart id.
std::string sChartHelpFile(int iChartId);

struct T_BoxRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class C_TEKCHART_BOX {
public:
    C_TEKCHART_BOX();
    virtual ~C_TEKCHART_BOX();
    C_TEKCHART_BOX(const C_TEKCHART_BOX&) = delete;
    C_TEKCHART_BOX& operator=(const C_TEKCHART_BOX&) = delete;

    void vSetWindow(int iFirst, int iCount, bool bGrid, bool bValueLabels, bool bDateLabels, bool bPercent, bool bLog);
    void vDrawTitle(bool bActive);
    void vDraw();
    void vDrawCaptions(int iRecord, bool bTextMode, int iBottomReserve);
    double dValueToY(float fValue);
    void vXorValueLine(float fValue, int iColour);
    void vXorBarLine(int xOffset, int iColour);
    void vDrawDeductionMarks(int xOffset, int iPixelsPerBar, int iRecord);
    void vShowHelp();
    void vSetUserSetLabel(const std::string& sText);

    C_TEKCHART* pChart() const { return m_pChart.get(); }
    // Attaches a chart (the box owns it); answers the old one.
    std::unique_ptr<C_TEKCHART> pSetChart(std::unique_ptr<C_TEKCHART> p);
    C_TEKCHART* pOverlay(int i) const { return i >= 0 && i < 4 ? m_apOverlays[i].get() : nullptr; }
    void vSetOverlay(int i, std::unique_ptr<C_TEKCHART> p);
    bool bMarqueeRunning() const { return m_bMarqueeRunning; }
    // One scroll step of the label's marquee when it is due; false when the
    // label shows no scrolling name.
    bool bRunMarqueeTimer();
    std::string sMarqueeText() const;

    uint32_t m_dwFlags = 0;  // 1 other commodity, 2 log applied, 4 highlight the other-commodity label
    T_BoxRect m_rcPlot;
    T_BoxRect m_rcLabel;

private:
    // The viewport of this box, shifted down in TV mode.
    static void vViewport(int x1, int y1, int x2, int y2, int iClip);
    static void vResetViewport();

    std::unique_ptr<C_TEKCHART> m_pChart;
    std::unique_ptr<C_TEKCHART> m_apOverlays[4];
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    bool m_bMarqueeRunning = false;
};
