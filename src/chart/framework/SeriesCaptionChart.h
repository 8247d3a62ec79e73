#pragma once
// The base of the charts whose caption column reads their series at the
// bar: a row per line (its label, or its series' value) closed by the
// chart's own row, or one value row with the change from the bar before.
// Rows are h + h / 8 apart from the top, labels right-aligned at the edge.
#include "chart/framework/TekChart.h"

class C_SERIES_CAPTION_CHART : public C_TEKCHART {
public:
    using C_TEKCHART::C_TEKCHART;

protected:
    // Loads the parameters and makes series 0 and one series per parameter
    // line, each line labelled "<period> MA "; the line count.
    int iSetAverageLines();
    // Series i + 1 as the moving average of series 0 over line i's period,
    // from bar iFirst, for the first nLines lines the parameters hold; a
    // line outside the vector keeps the averages computed before it.
    void vComputeAverageLines(int iFirst, int nLines);
    // Lines 0 .. nLines - 1 in their line colours: label i (mode 0) or
    // series i + 1 at the bar; then pszLast (mode 0) or series 0 at the bar
    // in iLastColour. Nothing without series.
    void vDrawLineCaptions(int iRecord, int iMode, int iWidth, int nLines, const char* pszLast, int iLastColour);
    // pszLabel (mode 0) or series 0 at the bar in yellow, and below it the
    // change from the bar before (none on the first bar). Nothing without series.
    void vDrawValueCaption(int iRecord, int iMode, int iWidth, const char* pszLabel);
};
