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
struct T_GRID_REC;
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

// RSI over n bars from bar iFrom (the three series cut back to it): bar 0
// is 50 in all three; bar k's gain and loss enter U and D with
// J = min(k, n): U = ((J - 1) U' + gain) / J in float, so the first n - 1
// bars are plain means of the changes so far and later ones Wilder's
// smoothing; RSI = 100 U / (U + D), 50 when U + D is 0. A period below 1
// gives no values (1e36).
void vRsi(std::vector<float>& vRsi, std::vector<float>& vGain, std::vector<float>& vLoss,
          const std::vector<T_GRID_REC>& vRecords, int iFrom, int n);

// The raw stochastic value of bar m over n bars (fewer at the start): the
// close's place between the lowest low and highest high, (C - LL) x 100 /
// (HH - LL) in float, plus 0.0005 in double; fFlat on a flat window.
float fRsv(const std::vector<T_GRID_REC>& v, int m, int n, float fFlat = 0);

// KD from bar iFrom (or the series' length when shorter): bar 0 is 50 in
// all three; then R = RSV(m, n), K = ((kK - 1) K + R) / kK and
// D = ((kD - 1) D + K) / kD in float. Smoothing periods below 1 count as 1.
void vKd(std::vector<float>& vK, std::vector<float>& vD, std::vector<float>& vR, const std::vector<T_GRID_REC>& v,
         int iFrom, int kK, int kD, int n);

// The cursor value most oscillators show: series 0 at the bar when the bar
// lies in the document and the value span is above 0, else the given value
// held inside the chart's range.
void vCursorValueOfFirstSeries(C_TEKCHART& rChart, int iRecord, T_ScaledValue& rValue);

}  // namespace N_Indicators
