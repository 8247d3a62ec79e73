#pragma once
// The indicator formulas the chart classes of this library share: each
// works on float series that grow bar by bar, resumes from the series'
// length (a live bar recomputes only itself) and cuts back to a start bar
// when asked. The averages they build on are the chart framework's
// (chart/framework/SeriesAverages.h). This library is compiled without
// contracted multiply-adds, so the single- and double-precision steps
// below give the same values on every machine.
#include <vector>

class C_TEKCHART;
struct T_ScaledValue;

namespace N_Indicators {

// MACD from its two exponential legs: from bar min(iFrom, lengths of the
// three outputs) to the shorter leg's end,
//   DIF = (short - long) x 100 + 0.0005, the difference in float and the rest in double;
//   signal e += (DIF - e) x alpha in float, alpha = 2 / (s + 1), e starting at 0 before bar 0;
//   histogram = (DIF - e) + 0.0005.
// A missing leg value (1e36) gives missing values and keeps the signal.
// A signal period below 1 counts as 1.
void vMacdFromLegs(std::vector<float>& vDif, std::vector<float>& vSignal, std::vector<float>& vHistogram,
                   const std::vector<float>& vShort, const std::vector<float>& vLong, int iFrom, int iSignalPeriod);

// The cursor value most oscillators show: series 0 at the bar when the bar
// lies in the document and the value span is above 0, else the given value
// held inside the chart's range.
void vCursorValueOfFirstSeries(C_TEKCHART& rChart, int iRecord, T_ScaledValue& rValue);

}  // namespace N_Indicators
