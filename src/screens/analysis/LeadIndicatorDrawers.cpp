// The drawers of the running market trend screen: the refresh step and the
// keys reach the screen's own bands, chart, table, panels and cursor here
// (tests put spies in their place).
#include "screens/analysis/LeadIndicatorScreen.h"

namespace N_Analysis {

namespace {

class C_PlainDrawers : public I_LeadIndicatorDrawers {
public:
    void vComputePriceRanges(C_LeadIndicatorScreen& s) override { s.vComputePriceRanges(); }
    void vReadIndexHighLow(C_LeadIndicatorScreen& s) override { s.vReadIndexHighLow(); }
    void vDrawIndexBand(C_LeadIndicatorScreen& s) override { s.vDrawIndexBand(); }
    void vDrawComparisonBand(C_LeadIndicatorScreen& s) override { s.vDrawComparisonBand(); }
    void vDrawVolumeBand(C_LeadIndicatorScreen& s) override { s.vDrawVolumeBand(); }
    void vDrawMainChart(C_LeadIndicatorScreen& s) override { s.vDrawMainChart(); }
    void vDrawStatTableLabels(C_LeadIndicatorScreen& s) override { s.vDrawStatTableLabels(); }
    void vDrawStatTableValues(C_LeadIndicatorScreen& s) override { s.vDrawStatTableValues(s.m_iCursor); }
    // The panel of a selection; mode 4's rectangles are the panels' own.
    void vDrawPanel(C_LeadIndicatorScreen& s, int iPanel, int, int) override { s.vDrawIndicatorPanel(iPanel); }
    void vDrawLeadWindowPanel(C_LeadIndicatorScreen& s) override { s.vRunLeadWindow(); }
    void vToggleCursor(C_LeadIndicatorScreen& s) override { s.vDrawCursor(); }
    void vDrawPanelCursor(C_LeadIndicatorScreen& s) override { s.vDrawPanelCursor(); }
    void vDrawReadout(C_LeadIndicatorScreen& s) override { s.vDrawReadout(); }
    void vMoveCursor(C_LeadIndicatorScreen& s, int iKey) override { s.vMoveCursor(iKey); }
};

C_PlainDrawers g_plain;

}  // namespace

I_LeadIndicatorDrawers& rPlainLeadIndicatorDrawers() { return g_plain; }

}  // namespace N_Analysis
