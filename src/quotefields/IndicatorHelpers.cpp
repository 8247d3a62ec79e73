/*
 * Holds the calculations shared by the indicator columns: graded comparisons of prices and
 * averages, percentage tests, high and low ranges, five-minute bars, smoothing, the day's RSV and
 * the ex-rights adjustment. The graded comparisons first bring decimal values to scaled integers
 * with iRoundedValue, so they compare at the commodity's price precision. tDayRsv adds the live
 * bar to a copy of the stored ones, adjusts it through vEvalDivTranslate and takes the range from
 * fRsvOfBars. Apart from the slots and reference price kept by their callers, nothing is
 * remembered between calls.
 */
#include "quotefields/IndicatorHelpers.h"

#include "kernel/KRecord.h"
#include "kernel/TEKDivTranslate.h"

#include <algorithm>
#include <cmath>

namespace N_Quote {

// Scales x by ten to the power d and cuts it, after adding a twentieth of the last kept unit. This
// is not rounding to the nearest: with d = 2, 12.345 gives 1234, and only a value as close as
// 12.3496 moves up to 1235.
int32_t iRoundedValue(double x, int32_t d) {
    const double T = std::trunc(std::pow(10.0, d));
    return static_cast<int32_t>(std::trunc((x + 5.0 * std::pow(10.0, -(d + 2))) * T));
}

// Counts levels from the first until one is not below the price, so later levels do not matter
// after a failure. Price 1235 with d = 2 against 12.30, 12.40 and 12.00 gives 1.
int32_t iPriceAboveLevel(int32_t iPrice, int32_t d, double l1, double l2, double l3, double l4, double l5) {
    const double al[5] = {l1, l2, l3, l4, l5};
    int32_t n = 0;
    while (n < 5 && iPrice > iRoundedValue(al[n], d)) ++n;
    return n;
}

int32_t iRisingLevel(int32_t d, double a1, double a2, double a3, double a4, double a5, double b1, double b2,
                     double b3, double b4, double b5) {
    const double a[5] = {a1, a2, a3, a4, a5}, b[5] = {b1, b2, b3, b4, b5};
    int32_t n = 0;
    while (n < 5 && iRoundedValue(a[n], d) > iRoundedValue(b[n], d)) ++n;
    return n;
}

// Returns 1 to 5, the length of the strictly falling run that starts at a1; equal neighbours after
// scaling end it.
int32_t iAlignmentLevel(int32_t d, double a1, double a2, double a3, double a4, double a5) {
    const double a[5] = {a1, a2, a3, a4, a5};
    int32_t n = 0;
    while (n < 4 && iRoundedValue(a[n], d) > iRoundedValue(a[n + 1], d)) ++n;
    return n + 1;
}

int32_t iSpreadingLevel(int32_t d, double a1, double a2, double a3, double a4, double a5, double b1, double b2,
                        double b3, double b4, double b5) {
    const double a[5] = {a1, a2, a3, a4, a5}, b[5] = {b1, b2, b3, b4, b5};
    int32_t n = 0;
    while (n < 4) {
        const int32_t ak = iRoundedValue(a[n], d), an = iRoundedValue(a[n + 1], d);
        const int32_t bk = iRoundedValue(b[n], d), bn = iRoundedValue(b[n + 1], d);
        // The gap must be positive and wider than the matching gap in b: 1250 over 1240 passes
        // against 1230 over 1222 (10 against 8), but equal gaps stop the count.
        if (!(ak > an && ak - an > bk - bn)) break;
        ++n;
    }
    return n + 1;
}

// The tests build on each other, so a grade implies that the earlier ones passed in full: 0 fails
// the price test, 1 the rise, 2 the alignment, 3 the spreading, and 4 passes them all.
int32_t iTrendGrade(int32_t iPrice, int32_t d, double a1, double a2, double a3, double a4, double a5, double b1,
                    double b2, double b3, double b4, double b5) {
    if (iPriceAboveLevel(iPrice, d, a1, a2, a3, a4, a5) != 5) return 0;
    if (iRisingLevel(d, a1, a2, a3, a4, a5, b1, b2, b3, b4, b5) != 5) return 1;
    if (iAlignmentLevel(d, a1, a2, a3, a4, a5) != 5) return 2;
    return iSpreadingLevel(d, a1, a2, a3, a4, a5, b1, b2, b3, b4, b5) == 5 ? 4 : 3;
}

// The distance is measured against a, so the arguments are not interchangeable. For 200 and 205 it
// is 2.5 percent, which passes a limit of 3 but not one of 2.5.
bool bWithinPercent(int32_t a, int32_t b, double dLimit) {
    if (a == 0 || b == 0) return false;
    return dLimit > std::fabs(static_cast<double>(b) - a) * 100.0 / a;
}

bool bNearHigh(double dRef, double c, double o, double h, double dLimit) {
    return dRef != 0 && c != 0 && c >= o && h != 0 && std::fabs(c - h) * 100.0 / h < dLimit;
}

// The gain must exceed k: from 100, a price of 107 fails k = 7 and 108 passes.
bool bGainAbove(int32_t c, int32_t ref, int32_t k) {
    if (ref == 0) return false;
    return static_cast<float>(c - ref) * 100.0f / static_cast<float>(ref) > static_cast<float>(k);
}

void fRsvOfBars(const std::vector<T_IndicatorBar>& v, int32_t n, float& fHighest, float& fLowest) {
    // With no bars the outputs are left untouched, so the caller has to preset them.
    if (v.empty()) return;
    const int32_t iCount = static_cast<int32_t>(v.size());
    // With 12 bars and n = 9 the range starts at index 3; n of zero or less takes just the last
    // bar.
    const int32_t iFirst = n <= 0 ? iCount - 1 : std::max(iCount - n, 0);
    float h = v.back().fHigh, l = v.back().fLow;
    for (int32_t i = iFirst; i < iCount; ++i) {
        h = std::max(h, v[static_cast<size_t>(i)].fHigh);
        l = std::min(l, v[static_cast<size_t>(i)].fLow);
    }
    fHighest = h;
    fLowest = l;
}

bool vBuildFiveMinuteBars(std::vector<T_FiveMinuteSlot>& vSlots, const std::vector<T_QuoteTick>& vTicks,
                          std::vector<T_IndicatorBar>& vOut, const std::vector<T_IndicatorBar>& vBase,
                          float fReference) {
    // The slots are built once into the caller's vector and reused on later calls.
    if (vSlots.empty()) {
        // 09:05:00 to 13:30:00; the last slot takes the closing ticks up to 13:33:00.
        for (int32_t t = 32700; t <= 48600; t += 300) vSlots.push_back({t - 300, t, t});
        vSlots.back().iTo = 48780;
    }
    vOut = vBase;
    if (vTicks.empty()) return false;
    bool bNoTime = false;
    // This position runs on across the slots, so each tick is used at most once and the ticks must
    // come in time order. A tick at exactly 32700 falls in the first slot, not the second.
    size_t uPos = 0;
    int32_t iAdded = 0;
    for (size_t k = 0; k < vSlots.size() && uPos < vTicks.size(); ++k) {
        const T_FiveMinuteSlot& s = vSlots[k];
        float fHigh = static_cast<float>(vTicks[uPos].iPrice), fLow = fHigh, fClose = 0;
        bool bAny = false;
        for (; uPos < vTicks.size(); ++uPos) {
            const T_QuoteTick& t = vTicks[uPos];
            if (t.iTime == 0) {
                bNoTime = true;
                continue;
            }
            if (t.iTime > s.iTo) break;
            if (t.iTime < s.iFrom) continue;
            const float p = static_cast<float>(t.iPrice);
            bAny = true;
            fHigh = std::max(fHigh, p);
            fLow = std::min(fLow, p);
            fClose = p;
        }
        if (!bAny) continue;
        // Slots without ticks get flat bars only once a later slot has one, so no bars follow the
        // last traded slot. The first flat bars use fReference, not the last close of vBase.
        while (iAdded < static_cast<int32_t>(k)) {
            const float g = iAdded > 0 ? vOut.back().fClose : fReference;
            vOut.push_back(T_IndicatorBar{0, g, g, 0, g});
            ++iAdded;
        }
        vOut.push_back(T_IndicatorBar{0, fHigh, fLow, 0, fClose});
        ++iAdded;
    }
    return bNoTime;
}

// Until n values have gone in this is a running mean, then an exponential average weighting x by
// 2/(n+1). From 100 with x = 113 and n = 12, a count of 3 gives 103.25 and a count of 12 gives
// 102.
float fSmoothStep(float x, float fPrevious, int32_t n, int32_t iCount) {
    if (iCount >= n) return (static_cast<float>(n - 1) * fPrevious + 2.0f * x) / static_cast<float>(n + 1);
    return fPrevious + (x - fPrevious) / static_cast<float>(iCount + 1);
}

T_DayRsv tDayRsv(const T_RSVRecord& r, int32_t iDate, int32_t h, int32_t l, int32_t o, int32_t c, bool bAppend,
                 const N_ApKernel::C_TEK_DivTranslate* pAdjust, int32_t n) {
    T_DayRsv t;
    std::vector<T_IndicatorBar> v = r.vBars;
    // Dates are in seconds, so dividing by 86400 compares whole days.
    t.bStored = !v.empty() && v.back().iDate / 86400 == iDate / 86400;
    if (!t.bStored && bAppend) {
        T_IndicatorBar b;
        b.fHigh = static_cast<float>(h);
        b.fLow = static_cast<float>(l);
        b.fOpen = static_cast<float>(o);
        b.fClose = static_cast<float>(c);
        if (pAdjust) vEvalDivTranslate(*pAdjust, iDate, b.fClose, b.fOpen, b.fHigh, b.fLow);
        v.push_back(b);
    }
    float fHigh = 0, fLow = 0;
    fRsvOfBars(v, n, fHigh, fLow);
    t.fToday = r.fRSV;
    // A flat or zero range keeps the stored RSV and avoids a division by zero. A close of 107.5
    // between 100 and 110 gives about 75.0005.
    if (!v.empty() && fHigh != 0 && fLow != 0 && fHigh != fLow)
        t.fToday = (v.back().fClose - fLow) / (fHigh - fLow) * 100.0f + 0.0005f;
    // If today's bar is stored, r.fRSV already covers today and yesterday's value is fPrevRSV;
    // otherwise r.fRSV is itself the previous one. A zero live high, low or close also selects
    // fPrevRSV.
    t.fYesterday = t.bStored || h == 0 || l == 0 || c == 0 ? r.fPrevRSV : r.fRSV;
    return t;
}

// Adjusts the four prices in place; they must be passed as close, open, high, low.
void vEvalDivTranslate(const N_ApKernel::C_TEK_DivTranslate& tAdjuster, int32_t iTime, float& p1, float& p2,
                       float& p3, float& p4) {
    T_KRecord a, b;
    a.fClose = p1;
    a.fOpen = p2;
    a.fHigh = p3;
    a.fLow = p4;
    a.iTime = iTime;
    tAdjuster.bTranslateRecord(a, b, N_ApKernel::iDayKeyOfSeconds);
    p1 = b.fClose;
    p2 = b.fOpen;
    p3 = b.fHigh;
    p4 = b.fLow;
}

N_ApKernel::C_TEK_DivTranslate tDivTranslateOf(const T_DivTranslateRecord& r) {
    N_ApKernel::C_TEK_DivTranslate t;
    const std::vector<double>& v = r.vValues;
    if (v.empty()) return t;
    t.m_uReferenceDate = static_cast<uint32_t>(v[0]);
    // After the reference date the values come in threes, and an incomplete group at the end is
    // ignored: six values give one event.
    for (size_t i = 1; i + 3 <= v.size(); i += 3) {
        N_GUI::T_DivEvent ev;
        // The date in the store's form; the adjuster needs no year.
        ev.lDate = static_cast<int32_t>(v[i]);
        ev.fEXR = static_cast<float>(v[i + 1]);
        ev.fDIV = static_cast<float>(v[i + 2]);
        t.m_vEvents.push_back(ev);
    }
    t.m_iCount = static_cast<int32_t>(t.m_vEvents.size());
    t.m_byLoaded = 1;
    return t;
}

void vFillReferencePrice(T_QuoteRow& row) {
    // A nonzero price is kept and not read again, while zero is asked for anew on the next call.
    if (row.m_fRefPrice != 0) return;
    std::map<int32_t, int32_t> m{{12, 0}};
    if (row.bHasCommodity()) rDIRodeReader().bGetCurInt32(row.m_iMarket, row.m_tKey, m);
    row.m_fRefPrice = static_cast<float>(m[12]);
}

}  // namespace N_Quote
