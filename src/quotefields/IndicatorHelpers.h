#pragma once
// What the signal and indicator columns share: level tests of a price and
// the moving averages, a distance in percent, the extremes of a bar window,
// today's five-minute bars from the row's ticks, one smoothing step and the
// ex-rights move of one bar. Pure functions: every value comes in.
#include "kernel/DIRodeReader.h"
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <vector>

namespace N_ApKernel {
class C_TEK_DivTranslate;
}

namespace N_Quote {

// A bar as the hub's RSV records carry it: time (s), high, low, open, close
// as floats in price-integer units. The bars built here have time and open 0.
using T_IndicatorBar = T_RSVBar;

struct T_FiveMinuteSlot {
    int32_t iFrom = 0;    // seconds of the day
    int32_t iTo = 0;
    int32_t iLabel = 0;
};

// R(x): trunc((x + 5 * 10^-(d+2)) * int(10^d)), the price integer of an average.
int32_t iRoundedValue(double x, int32_t iDecimals);

// How many of R(l1) ... R(l5), in order, lie below the price (0-5).
int32_t iPriceAboveLevel(int32_t iPrice, int32_t iDecimals, double l1, double l2, double l3, double l4, double l5);
// The leading k with R(ak) > R(bk) (0-5).
int32_t iRisingLevel(int32_t iDecimals, double a1, double a2, double a3, double a4, double a5, double b1, double b2,
                     double b3, double b4, double b5);
// 1 + the leading k with R(ak) > R(ak+1) (1-5).
int32_t iAlignmentLevel(int32_t iDecimals, double a1, double a2, double a3, double a4, double a5);
// 1 + the leading k whose gap to the next average is positive and wider than
// the previous values' gap (1-5).
int32_t iSpreadingLevel(int32_t iDecimals, double a1, double a2, double a3, double a4, double a5, double b1, double b2,
                        double b3, double b4, double b5);
// 0 price not above all five, 1 not all rising, 2 not aligned, 3 not all
// spreading, 4 all of it.
int32_t iTrendGrade(int32_t iPrice, int32_t iDecimals, double a1, double a2, double a3, double a4, double a5,
                    double b1, double b2, double b3, double b4, double b5);
// limit > |b - a| * 100 / a; false when either is 0.
bool bWithinPercent(int32_t a, int32_t b, double dLimit);
// The near-high test: a reference and a close, the close at or above the
// open and |close - high| * 100 / high below dLimit (%), high not 0.
bool bNearHigh(double dRef, double c, double o, double h, double dLimit);
// (c - ref) * 100 / ref in single precision above k; false for ref 0.
bool bGainAbove(int32_t c, int32_t ref, int32_t k);
// The highest high and lowest low of the last n bars (all with fewer, the
// last only with n <= 0); nothing changes without bars.
void fRsvOfBars(const std::vector<T_IndicatorBar>& vBars, int32_t n, float& fHighest, float& fLowest);
// Today's five-minute bars after the base bars; fills the 54 slots of
// 09:05-13:30 on first use. True when a tick without a time was met.
bool vBuildFiveMinuteBars(std::vector<T_FiveMinuteSlot>& vSlots, const std::vector<T_QuoteTick>& vTicks,
                          std::vector<T_IndicatorBar>& vOut, const std::vector<T_IndicatorBar>& vBase,
                          float fReference);
// One step of an average of period n over its count-th value: the running
// mean until n values, then the exponential step 2 / (n + 1).
float fSmoothStep(float x, float fPrevious, int32_t n, int32_t iCount);
// Moves close, open, high and low (in that order) of a bar of that time
// across the adjuster's ex-rights days to its reference date.
void vEvalDivTranslate(const N_ApKernel::C_TEK_DivTranslate& tAdjuster, int32_t iTime, float& p1, float& p2,
                       float& p3, float& p4);
// The hub's ex-rights record (the reference date, then date, stock and cash
// dividend of each event) as an adjuster; an empty record changes nothing.
N_ApKernel::C_TEK_DivTranslate tDivTranslateOf(const T_DivTranslateRecord& r);
// Today's day RSV over a stored "日RSV" record and today's prices (price
// integers): today's bar (adjusted by pAdjust when given) is appended
// when the bars do not end with today and bAppend holds; over the last n
// bars, a flat window or a zero bound gives the record's latest RSV.
struct T_DayRsv {
    float fToday = 0;
    // Yesterday's: the record's earlier RSV when the bars end with today
    // or today's high, low or close is 0, else its latest.
    float fYesterday = 0;
    bool bStored = false;   // the bars already end with today
};
T_DayRsv tDayRsv(const T_RSVRecord& r, int32_t iDate, int32_t h, int32_t l, int32_t o, int32_t c, bool bAppend,
                 const N_ApKernel::C_TEK_DivTranslate* pAdjust, int32_t n);
// The row's cached reference price ("參考價", hub int 12), read once per commodity.
void vFillReferencePrice(T_QuoteRow& row);

}  // namespace N_Quote
