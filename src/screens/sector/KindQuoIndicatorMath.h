#pragma once
// The arithmetic the indicator and bull-index columns of the sector stock
// grids share: today's bar over the stored bars, the RSV of a window, one
// DIF/MACD step from a stored DIF state and the trend class.
#include "kernel/HisDataLookup.h"
#include "quotefields/IndicatorHelpers.h"

#include <cstdint>
#include <vector>

namespace N_ClassQuo {

// (q x 100 in double) + 0.0005, back in float.
float fRsvRounded(float q);
// The RSV of the last bar over the last n bars (all when fewer, the last
// alone for n <= 0); false for no bars, a zero bound or a flat window.
bool bRsvWindow(const std::vector<N_ApKernel::T_PriceBar>& vBars, int32_t n, float& fRsv);
std::vector<N_Quote::T_IndicatorBar> vIndicatorBars(const std::vector<N_ApKernel::T_PriceBar>& v);
std::vector<N_ApKernel::T_PriceBar> vPriceBars(const std::vector<N_Quote::T_IndicatorBar>& v);
// The RSV record's last bar is of the day of T (seconds).
bool bRsvStoredToday(const N_ApKernel::T_RsvData& r, int32_t T);
// The DIF record has taken a bar of T's day or later.
bool bDifInRecord(const N_ApKernel::T_DifData& d, int32_t T);
// "RSVFilter": the value lies in one of its two ranges (always when off).
bool bRsvShown(float v);
float fPow10(int32_t d);
// Today's bar (time 0) of price integers, moved across the ex-rights days
// by the translator when "BISDIVUSE" is not "N" and one is given.
N_ApKernel::T_PriceBar tTodayBar(int32_t P, int32_t O, int32_t H, int32_t L, int32_t T,
                                 const N_ApKernel::C_TEK_DivTranslate* pTranslate);
// (2 close + high + low) x 0.25 / 10^d.
float fTypicalPrice(const N_ApKernel::T_PriceBar& b, int32_t d);
// (es - el) x 100 + 0.0005.
float fDifOf(float es, float el);

// One DIF step from a stored state (periods short, long, signal): the two
// averages, the DIF and the signal line after it (the state's fDm is its
// signal line).
struct T_DifStep {
    float fEmaShort = 0, fEmaLong = 0, fDif = 0, fMacd = 0;
};
T_DifStep tDifStep(const N_ApKernel::T_DifData& D, float p, const int32_t (&n)[3], int32_t iCount);

// The decimal count of field 3, 2 when the name table gives none.
int32_t iDecimalsOr2(int32_t d);
// Truncation toward zero into the int32 range (NaN gives 0).
int32_t iTrunc(double x);
// 趨勢's class (-2 to 2) from the trade price, the reference and the long
// and short averages with their previous values.
int32_t iTrendClass(int32_t P, int32_t iRef, int32_t d, double dLong, double dLongPrev, double dShort,
                    double dShortPrev);

}  // namespace N_ClassQuo
