#pragma once
// The base of the charts that draw a value series with its moving averages
// and a caption column at the right edge: the institutional-investor and
// large-trader charts, and the index ratios. Series 0 is the value, series
// 1 ... n the averages of the parameter lines. One body each for the
// averages from a bar, the whole-number value of a pixel row, the cursor
// value, the range over every series, the bars with the average lines, and
// the caption column (rows h + h / 8 apart, right-aligned at the edge).
#include "chart/framework/TekChart.h"

#include <string>

class C_CAPTION_COLUMN_CHART : public C_TEKCHART {
public:
    using C_TEKCHART::C_TEKCHART;

    // Series 0 at the bar while the value span is positive and the bar lies
    // within the records; otherwise the value limited to the range.
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    // The value at the row cut to a whole number; 0 outside the range.
    float dYToValue(int iRow, int iFlag) override;
    // The visible bars' range over series 0 and every average.
    void vRecalcRange(int iFirst, int iCount) override;

    // Series j + 1 = the simple average of series 0 over line j's period,
    // from the bar on (the parameters' exponential set is not consulted).
    void vComputeAverages(int iFirst);

    // Bars right-aligned at x: the left edge x - length x w + 1, 0 when negative.
    int iRightAlignedX(int x, const std::string& s) const;
    int iRowPitch() const { return m_iCharHeight + m_iCharHeight / 8; }
    int iAverageLines() const;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    // Series 0 as bars from the zero line over the visible bars, then each
    // average from the last to the first: in the colour of its parameter
    // record (bColourFromArgs) or iGetLineColour.
    void vDrawBarsAndAverages(bool bColourFromArgs);
    // The column from row iFirstRow: labels (mode 0: each line's caption,
    // then "VOL ") or values (each average at the bar, then series 0), in
    // the data colour; bChangeRow adds series 0's change from the bar before.
    void vDrawCaptionColumn(int iRecord, int iMode, int iWidth, int iFirstRow, int iDataColour, bool bChangeRow);
};
