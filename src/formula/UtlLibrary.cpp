/*
 * Computes the built-in functions of the formula language, one bar at a time or over a range of
 * base bars. Both ways share the same per-bar code, which is written against a reader object: one
 * reader asks the execution state for each value, the other works out indexes once and reads data
 * where it lies. Window functions keep running values in the entry's TempData, so bars must be run
 * in order. Within a range, steady bars of a fixed-length window go through a tighter loop that
 * continues from the same running values and writes them back.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Says that the AVX code can be compiled; whether the processor can run it is asked at run time in
// vUtlRoots.
#define TQ_UTL_AVX 1
#endif

#include "formula/FmaExec.h"

namespace {

// A name's position is its function code, as in 9 for average. The codes appear as case labels
// below and are stored in archived templates, so the order must not change. Slot 0 is empty
// because code 0 means not found.
const char* const s_apszUtlNames[] = {
    nullptr, "max", "min", "abs", "round", "roundup", "rounddown", "int", "sum", "average",
    "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "cosh", "sinh", "tanh", "exp",
    "log", "log10", "power", "sqrt", "before", "position", "stdev", "stdevp", "datetime", "date", "time"};
constexpr int kUtlCount = 31;

// Table 0 refers to another entry's output and table 1 to a raw series. A slot that is neither
// holds a number or nothing readable.
bool bUtlIsEntrySlot(const TNode& t) { return (t.cKind == kNodeCall || t.cKind == kNodeCallArgs) && t.cTable() == 0; }
bool bUtlIsRawSlot(const TNode& t) { return (t.cKind == kNodeCall || t.cKind == kNodeCallArgs) && t.cTable() == 1; }

// Cuts toward zero to a 32-bit integer.
double dUtlTrunc32(double d) {
    // The range test comes before the cast, which is undefined for values an int32 cannot hold.
    // Its negated form sends NaN to 0 as well.
    if (!(d > -2147483648.0 && d < 2147483648.0)) return 0;
    return static_cast<double>(static_cast<int32_t>(d));
}

double dUtlRound(int iCode, double x, double dDigits) {
    // Eight digits or more, or no number at all: x as it is (never a
    // conversion past what a long holds).
    const double t = std::trunc(dDigits);
    if (!(t < 8)) return x;
    const long d = t < 0 ? 0 : static_cast<long>(t);
    const double p = std::trunc(x), f = x - p;
    if (d == 0) {
        if (iCode == 4) return f >= 0.5 ? p + 1 : p;
        if (iCode == 5) return f > 0 ? p + 1 : p;
        return p;
    }
    // Only the fraction is scaled, so a large whole part does not go through the 32-bit cut.
    // Rounding 2.347 to two digits: p is 2, 100 * 0.347 + 0.5 = 35.2 is cut to 35, and 35 / 100 +
    // 2 gives 2.35.
    const double s = std::pow(10.0, static_cast<double>(d));
    const double add = iCode == 4 ? 0.5 : iCode == 5 ? 0.9 : 0.0;
    return dUtlTrunc32(s * f + add) / s + p;
}

// Replaces positive infinity alone; negative infinity and NaN pass through.
double dUtlNoInf(double d) { return std::isinf(d) && d > 0 ? 0 : d; }

// Days since 1 January 1970 in the Gregorian calendar. Years are counted from March so that the
// leap day comes last, in eras of 400 years or 146097 days. For 1970-01-01, y becomes 1969, era 4,
// yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 = 0.
int64_t lUtlDaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Takes literal numbers only; a slot holding a call or anything else counts as missing.
double dUtlNumberSlot(const TNode& t, double dMissing) {
    return t.cKind == kNodeNumber ? t.dNumber() : dMissing;
}

// Minutes from 1 January 1970 to the start of the day, so 1970, 1, 2 gives 1440. The upper limits
// keep the integer conversions in range.
double dUtlDate(const TNode* a) {
    const double y = std::trunc(dUtlNumberSlot(a[0], 0)), m = std::trunc(dUtlNumberSlot(a[1], 0)),
                 d = std::trunc(dUtlNumberSlot(a[2], 0));
    // Written so that NaN fails too.
    if (!(y >= 1 && m >= 1 && d >= 1 && y <= 1e6 && m <= 1e9 && d <= 1e9)) return 0;
    int64_t iy = static_cast<int64_t>(y);
    // Years below 1000 are shifted by 1911: 113 becomes 2024.
    if (iy < 1000) iy += 1911;
    // Months and days past the end wrap without carrying: month 13 becomes month 1 of the same
    // year, and day 32 becomes day 1.
    const unsigned um = static_cast<unsigned>((static_cast<int64_t>(m) - 1) % 12 + 1);
    const unsigned ud = static_cast<unsigned>((static_cast<int64_t>(d) - 1) % 31 + 1);
    return static_cast<double>(lUtlDaysFromCivil(iy, um, ud) * 1440);
}

// Minutes since midnight, so 9 and 30 give 570. Missing slots read as -1 because 0 is a valid hour
// and minute. Hours and minutes wrap without carrying, so hour 25 counts as 1.
double dUtlTime(const TNode* a) {
    const double h = std::trunc(dUtlNumberSlot(a[0], -1)), mi = std::trunc(dUtlNumberSlot(a[1], -1));
    if (!(h >= 0 && mi >= 0 && h <= 1e9 && mi <= 1e9)) return 0;
    return static_cast<double>((static_cast<int64_t>(h) % 24) * 60 + static_cast<int64_t>(mi) % 60);
}

// The reads of a call's arguments, bar by bar through the state.
struct TUtlCalls {
    // The member names here must match those of TUtlColumns, since the templates below are
    // compiled against both.
    IFmaExecState& st;
    const TFmaEntry& e;
    double dArg(int k, int b) { return dFmaArgValue(st, e, k, b); }
    double dFirstArg(int i, int b) { return dFmaFirstArgValue(st, e, i, b); }
    TFmaSeries tSeries(int k, int b) { return tFmaArgSeries(st, e, k, b); }
    double dValue(const TFmaSeries& s, int j) { return dFmaSeriesValue(st, s, j); }
};

// The same reads over a range of base bars, the first two arguments' series
// where they lie and their indexes worked out once for the range.
class TUtlColumns {
public:
    struct TSlot {
        const TNode* pNode = nullptr;
        TOneData* pEntry = nullptr;  // an entry's output
        TFmaColumn tRaw;             // or a raw series where it lies
        IFmaExecState* pState = nullptr;
        int32_t* pIndex = nullptr;  // per bar of the range, the series index; null for neither
        // A raw series at index j (0 or later): where it lies, else as the state reads it.
        [[gnu::always_inline]] double dRaw(int j) const {
            // The column covers series indexes from iFirst on. With iFirst 100 and n 50, index 120
            // reads p[20] and index 90 goes to the state. The 64-bit subtraction keeps the
            // difference from overflowing.
            const int64_t k = int64_t{j} - tRaw.iFirst;
            return k >= 0 && k < tRaw.n ? tRaw.p[k] : pState->dSeriesValueAt(pNode->wIndex(), j);
        }
    };
    // Carries its slot along, so dValue can reach the data without asking the state again.
    struct TSeries : TFmaSeries {
        const TSlot* pSlot = nullptr;
    };

    TUtlColumns(IFmaExecState& st, const TFmaEntry& e, int iFromBase, int nBars) : m_st(st), m_e(e), m_iFrom(iFromBase) {
        for (int k = 0; k < 2; ++k) {
            TSlot& s = m_at[k];
            s.pNode = &e.tRef.atArgs[k];
            if (bUtlIsEntrySlot(*s.pNode)) {
                s.pEntry = &st.rOneData(s.pNode->wIndex());
                s.pIndex = pIndexBuffer(k, nBars);
                st.vEntryIndexes(s.pNode->wIndex(), iFromBase, nBars, s.pIndex);
            } else if (bUtlIsRawSlot(*s.pNode)) {
                s.tRaw = st.tSeriesColumn(s.pNode->wIndex());
                s.pState = &st;
                // A raw series without a column in memory makes the whole object unusable, and
                // bUtlExecuteAcross then falls back to single bars.
                m_bOk = m_bOk && s.tRaw.n > 0;
                s.pIndex = pIndexBuffer(k, nBars);
                st.vSeriesIndexes(s.pNode->wIndex(), iFromBase, nBars, s.pIndex);
            }
        }
    }
    bool bOk() const { return m_bOk; }
    // A slot's indexes, in a buffer the thread keeps from run to run (a
    // range at a time, nothing nested): no allocation a call.
    static int32_t* pIndexBuffer(int k, int nBars) {
        // One buffer per slot, so the two arguments do not overwrite each other. It grows but does
        // not shrink, and a second TUtlColumns on the same thread would reuse it.
        thread_local std::vector<int32_t> t_av[2];
        std::vector<int32_t>& v = t_av[k];
        if (v.size() < static_cast<size_t>(nBars)) v.resize(static_cast<size_t>(nBars));
        return v.data();
    }
    const TSlot& rSlot(int k) const { return m_at[k]; }

    // b is a base bar inside the range given to the constructor. Arguments from the third on have
    // no prepared slot and go the general way.
    [[gnu::always_inline]] double dArg(int k, int b) {
        if (k >= 2) return dFmaArgValue(m_st, m_e, k, b);
        const TSlot& s = m_at[k];
        if (s.pNode->cKind == kNodeNumber) return s.pNode->dNumber();
        if (!s.pIndex) return 0;
        const int32_t j = s.pIndex[b - m_iFrom];
        if (s.pEntry) return s.pEntry->dValueAt(j, 0);
        return j < 0 ? 0 : s.dRaw(j);
    }
    // An entry as first argument is read at the call's own index i, not through the base bar, just
    // as dFmaFirstArgValue does.
    double dFirstArg(int i, int b) { return m_at[0].pEntry ? m_at[0].pEntry->dValueAt(i, 0) : dArg(0, b); }
    TSeries tSeries(int k, int b) {
        TSeries t;
        const TSlot& s = m_at[k];
        if (!s.pIndex) return t;
        t.eKind = s.pEntry ? TFmaSeries::kEntry : TFmaSeries::kRaw;
        t.iWhich = s.pNode->wIndex();
        t.j = s.pIndex[b - m_iFrom];
        t.pSlot = &s;
        return t;
    }
    // Must give the same values as dFmaSeriesValue, including 0 outside the part of an output that
    // has been written, or the two ways of running a call would differ.
    [[gnu::always_inline]] static double dValue(const TSeries& t, int j) {
        if (t.eKind == TFmaSeries::kEntry) {
            TOneData& od = *t.pSlot->pEntry;
            if (j < od.AssignBeginIndex || j > od.iLastIndex()) return 0;
            return od.dValueAt(j, 0);
        }
        if (t.eKind == TFmaSeries::kRaw) return j < 0 ? 0 : t.pSlot->dRaw(j);
        return 0;
    }

private:
    IFmaExecState& m_st;
    const TFmaEntry& m_e;
    int m_iFrom;
    TSlot m_at[2];
    bool m_bOk = true;
};

// The window length, cut to a whole number and held between 1 and 1e7. NaN, zero and negative
// lengths become 1, and the cap lets callers cast the result to int.
template <class A>
double dUtlWindowN(A& a, int b) {
    double n = std::trunc(a.dArg(1, b));
    if (!(n >= 1)) n = 1;
    if (n > 1e7) n = 1e7;
    return n;
}

// Looks at indexes j down to j - n + 1 and stops at 0: j = 10 with n = 3 reads 10, 9 and 8, while
// j = 1 reads just 1 and 0.
template <class A, class S>
double dUtlExtreme(A& a, const S& s, int j, int n, bool bMax) {
    double v = a.dValue(s, j);
    for (int k = j - 1; k >= 0 && k > j - n; --k) {
        const double x = a.dValue(s, k);
        if (bMax ? x > v : x < v) v = x;
    }
    return v;
}

template <class A, class S>
double dUtlWindowSum(A& a, const S& s, int j, int n) {
    double v = 0;
    for (int k = j; k >= 0 && k > j - n; --k) v += a.dValue(s, k);
    return v;
}

// Moving maximum, minimum, sum and average. T[0] holds the running result, T[1] the length it was
// built with and T[2] the last series index added to a sum.
template <class A>
double dUtlWindow(int iCode, A& a, const TFmaEntry& e, TOneData& od, int i, int b) {
    const double dn = dUtlWindowN(a, b);
    const int n = static_cast<int>(dn);
    const TNode& x0 = e.tRef.atArgs[0];
    // A constant needs no window: its sum is the value times the length, and its maximum, minimum
    // and average are the value itself.
    if (x0.cKind == kNodeNumber) return iCode == 8 ? x0.dNumber() * dn : x0.dNumber();
    const auto s = a.tSeries(0, b);
    if (s.eKind == TFmaSeries::kNone) return 0;
    const int j = s.j;
    double* T = od.TempData;
    if (n == 1) {
        // Recording length 1 makes a later, longer window differ from T[1] and be rebuilt from the
        // series.
        T[1] = 1;
        return a.dValue(s, j);
    }
    const bool bStart = i == 0 || j == 0;
    if (bStart) T[0] = a.dValue(s, j), T[1] = dn, T[2] = -1;
    if (iCode == 1 || iCode == 2) {
        const bool bMax = iCode == 1;
        const double xj = a.dValue(s, j);
        // The first bar rescans too: the window may reach before the entry's first bar.
        if (bStart || T[1] != dn) {
            T[0] = dUtlExtreme(a, s, j, n, bMax);
            T[1] = dn;
        } else if (bMax ? xj > T[0] : xj < T[0]) {
            T[0] = xj;
        } else {
            // A full rescan is needed just when the value dropping out equals the current extreme.
            // With n = 3 and a maximum of 9 from index 4, bar 7 drops index 4 and rescans 7, 6 and
            // 5.
            const double leaving = a.dValue(s, j - n >= 0 ? j - n : 0);
            if (leaving == T[0]) T[0] = dUtlExtreme(a, s, j, n, bMax);
        }
        return T[0];
    }
    if (bStart || T[1] != dn) {
        T[0] = dUtlWindowSum(a, s, j, n);
        // Several base bars can fall on one series bar; the index test keeps that bar from being
        // added twice. The rolling step expects j to have moved by one: for 1, 2, 3, 4 and n = 3,
        // the sum at j = 3 is 6 + 4 - 1 = 9.
        T[1] = dn;
    } else if (j != static_cast<int>(T[2])) {
        T[0] += a.dValue(s, j);
        if (j >= n) T[0] -= a.dValue(s, j - n);
    }
    T[2] = j;
    if (iCode == 8) return T[0];
    // Before the window is full the average divides by the bars there are: j = 1 with n = 5
    // divides by 2.
    const int m = j + 1 < n ? j + 1 : n;
    return T[0] / m;
}

// Standard deviation from running sums. T[0] is the sum, T[1] the sum of squares, T[2] the
// full-window divisor, T[3] the length and T[4] the last index added. For 1, 2, 3 the sums are 6
// and 14, so the sample variance is (14 * 3 - 6 * 6) / (3 * 2) = 1.
template <class A>
double dUtlStdev(bool bSample, A& a, TOneData& od, int i, int b) {
    const double dn = std::trunc(a.dArg(1, b));
    if (!(dn > 1) || dn > 1e7) return 0;
    const int n = static_cast<int>(dn);
    const auto s = a.tSeries(0, b);
    if (s.eKind == TFmaSeries::kNone) return 0;
    const int j = s.j;
    double* T = od.TempData;
    const double divisor = bSample ? dn * (dn - 1) : dn * dn;
    auto resum = [&] {
        T[0] = T[1] = 0;
        for (int k = j; k >= 0 && k > j - n; --k) {
            const double x = a.dValue(s, k);
            T[0] += x, T[1] += x * x;
        }
        T[2] = divisor, T[3] = dn;
    };
    if (i == 0 || j == 0) {
        T[0] = T[1] = 0, T[2] = divisor, T[3] = dn, T[4] = -1;
        resum();
    } else if (j != static_cast<int>(T[4])) {
        // The sums can roll forward only for the length they were built with; a changed length
        // adds up the window afresh.
        if (T[3] == dn) {
            const double x = a.dValue(s, j);
            T[0] += x, T[1] += x * x;
            if (j >= n) {
                const double o = a.dValue(s, j - n);
                T[0] -= o, T[1] -= o * o;
            }
        } else {
            resum();
        }
    }
    double var;
    // Up to index n - 1 the sums cover the j + 1 bars from the start, so the divisor comes from
    // that count and not from T[2].
    if (j < n) {
        const double m = j + 1;
        if (m <= 1) var = 0;
        else var = (T[1] * m - T[0] * T[0]) / (bSample ? m * (m - 1) : m * m);
    } else {
        var = (T[1] * dn - T[0] * T[0]) / T[2];
    }
    T[4] = j;
    // Rounding in the running sums can push a variance near zero slightly below it, which would
    // make the root NaN.
    return var < 0 ? 0 : std::sqrt(var);
}

// One bar of a call: its value written at index i of the entry's period.
template <class A>
bool bUtlBar(A& a, const TFmaEntry& e, TOneData& od, int i, int b) {
    const int c = e.iCode;
    double v = 0;
    // Reads the first argument on demand, because windows, offsets and dates take their arguments
    // in other ways.
    auto x = [&] { return a.dFirstArg(i, b); };
    switch (c) {
        case 1: case 2: case 8: case 9: v = dUtlWindow(c, a, e, od, i, b); break;
        case 3: v = std::fabs(x()); break;
        case 4: case 5: case 6: v = dUtlRound(c, x(), a.dArg(1, b)); break;
        case 7: v = std::trunc(x()); break;
        case 10: v = std::sin(x()); break;
        case 11: v = std::cos(x()); break;
        case 12: v = std::tan(x()); break;
        // Arguments outside the function's domain give 0, and the form of the test sends NaN to 0
        // too. The logarithm and square root cases follow the same rule.
        case 13: { const double d = x(); v = d >= -1 && d <= 1 ? std::asin(d) : 0; break; }
        case 14: { const double d = x(); v = d >= -1 && d <= 1 ? std::acos(d) : 0; break; }
        case 15: v = std::atan(x()); break;
        case 16: {
            const double y = x(), xx = a.dArg(1, b);
            v = y == 0 && xx == 0 ? 0 : std::atan2(y, xx);
            break;
        }
        case 17: v = dUtlNoInf(std::cosh(x())); break;
        // This can overflow to either sign, so both infinities are replaced, unlike in dUtlNoInf.
        case 18: v = std::sinh(x()); if (std::isinf(v)) v = 0; break;
        case 19: v = std::tanh(x()); break;
        case 20: v = dUtlNoInf(std::exp(x())); break;
        case 21: { const double d = x(); v = d > 0 ? std::log(d) : 0; break; }
        case 22: { const double d = x(); v = d > 0 ? std::log10(d) : 0; break; }
        case 23: {
            // Cutting the exponent to a whole number keeps the power of a negative base defined. A
            // zero base or a zero exponent gives 0.
            const double base = x(), ex = std::trunc(a.dArg(1, b));
            v = base == 0 || ex == 0 ? 0 : dUtlNoInf(std::pow(base, ex));
            break;
        }
        case 24: { const double d = x(); v = d >= 0 ? std::sqrt(d) : 0; break; }
        case 25: {
            double n = std::trunc(a.dArg(1, b));
            if (!(n >= 0)) n = 0;
            if (n > 1e9) n = 1e9;
            const TNode& t = e.tRef.atArgs[0];
            if (t.cKind == kNodeNumber) v = t.dNumber();
            else {
                const auto s = a.tSeries(0, b);
                if (s.eKind != TFmaSeries::kNone) {
                    // Going back beyond the start stays on the first bar: index 3 with n = 5 gives
                    // k = -2 and reads index 0.
                    const int64_t k = static_cast<int64_t>(s.j) - static_cast<int64_t>(n);
                    v = a.dValue(s, k < 0 ? 0 : static_cast<int>(k));
                }
            }
            break;
        }
        case 26: v = i; break;
        case 27: case 28: v = dUtlStdev(c == 27, a, od, i, b); break;
        case 29: {
            // Both parts count minutes, so they add up: 1970, 1, 2, 9, 30 gives 1440 + 570 = 2010.
            // One missing or out-of-range slot makes the whole value 0 instead of leaving half a
            // date.
            const double d = dUtlDate(e.tRef.atArgs), t = dUtlTime(e.tRef.atArgs + 3);
            const bool bOk = dUtlNumberSlot(e.tRef.atArgs[0], 0) >= 1 && dUtlNumberSlot(e.tRef.atArgs[1], 0) >= 1 &&
                             dUtlNumberSlot(e.tRef.atArgs[2], 0) >= 1 && dUtlNumberSlot(e.tRef.atArgs[3], -1) >= 0 &&
                             dUtlNumberSlot(e.tRef.atArgs[4], -1) >= 0;
            v = bOk ? d + t : 0;
            break;
        }
        case 30: v = dUtlDate(e.tRef.atArgs); break;
        case 31: v = dUtlTime(e.tRef.atArgs); break;
        default: return false;
    }
    od.vSetValue(i, v);
    return true;
}

// The values of a call's first argument at series indexes 0 .. rEnd - 1,
// where they lie or gathered once as dValue reads them; null when it holds none.
const double* pUtlValues(const TUtlColumns::TSlot& s, std::vector<double>& vBuf, int& rEnd) {
    if (s.pEntry) {
        const TOneData& od = *s.pEntry;
        rEnd = od.iLastIndex() + 1;
        if (od.AssignBeginIndex == 0) return od.Data.data();
        if (rEnd <= 0) return nullptr;
        // An output that starts at index 3 is copied behind three zeros, so x[j] matches the 0
        // that dValue gives before the first written value.
        vBuf.assign(static_cast<size_t>(rEnd), 0.0);
        std::copy(od.Data.begin(), od.Data.end(), vBuf.begin() + od.AssignBeginIndex);
        return vBuf.data();
    }
    // A column starting at index 0 can be used in place. Otherwise the earlier indexes are fetched
    // through the state once, so the window loop can index from 0.
    if (s.tRaw.iFirst == 0) return rEnd = s.tRaw.n, s.tRaw.p;
    rEnd = s.tRaw.iFirst + s.tRaw.n;
    vBuf.resize(static_cast<size_t>(rEnd));
    for (int j = 0; j < rEnd; ++j) vBuf[static_cast<size_t>(j)] = s.dRaw(j);
    return vBuf.data();
}

#if defined(TQ_UTL_AVX)
// vUtlRoots four at a time, where the processor has AVX: the same IEEE
// quotient and root, in half the divider's time.
[[gnu::target("avx")]] int iUtlRootsAvx(double* p, const double* pDen, int n) {
    int k = 0;
    const __m256d z = _mm256_setzero_pd();
    for (; k + 4 <= n; k += 4) {
        const __m256d v = _mm256_div_pd(_mm256_loadu_pd(p + k), _mm256_loadu_pd(pDen + k));
        // The mask clears lanes with a negative quotient to 0. NaN compares as false and is kept,
        // as in the scalar loop.
        _mm256_storeu_pd(p + k, _mm256_andnot_pd(_mm256_cmp_pd(v, z, _CMP_LT_OQ), _mm256_sqrt_pd(v)));
    }
    return k;
}
#endif

// p[k] = var < 0 ? 0 : sqrt(var) for var = p[k] / pDen[k]: four or two at a
// time where AVX or SSE2 is (the same IEEE quotient and root).
void vUtlRoots(double* p, const double* pDen, int n) {
    // The loops share k, so each takes what the one before left: with n = 7 on an AVX machine,
    // four elements go first, then two by SSE2, then one scalar.
    int k = 0;
#if defined(TQ_UTL_AVX)
    static const bool s_bAvx = __builtin_cpu_supports("avx");
    if (s_bAvx) k = iUtlRootsAvx(p, pDen, n);
#endif
#if defined(__SSE2__)
    const __m128d z = _mm_setzero_pd();
    for (; k + 2 <= n; k += 2) {
        const __m128d v = _mm_div_pd(_mm_loadu_pd(p + k), _mm_loadu_pd(pDen + k));
        _mm_storeu_pd(p + k, _mm_andnot_pd(_mm_cmplt_pd(v, z), _mm_sqrt_pd(v)));
    }
#endif
    for (; k < n; ++k) {
        const double v = p[k] / pDen[k];
        p[k] = v < 0 ? 0 : std::sqrt(v);
    }
}

// The steady bars of a window function with a fixed length: bUtlBar's
// steps for bars that start nothing, rescan nothing for a changed length and
// append to the entry's outputs, the working values held in registers and the
// series read as x[j] for j < nx. From bar k on while each bar is such a bar, outputs
// first into pOut[k...]; gives the bars done (0: bar k is not one, bUtlBar
// runs it).
int iUtlWindowRun(int c, const double* x, int nx, double dn, TOneData& od, const int32_t* pI, const int32_t* pJ,
                  int k, int nBars, double* pOut, double* pDen) {
    double* T = od.TempData;
    const int n = static_cast<int>(dn);
    const int k0 = k;
    // The index the next output appends at (vSetValue's first one sets the start).
    const int64_t iNext0 = od.AssignBeginIndex < 0 ? pI[k] : od.AssignBeginIndex + static_cast<int64_t>(od.Data.size());
    // Outputs are appended, so a run can cover only bars whose index i is exactly the next free
    // one; iNext follows that index through the loops.
    if (iNext0 < 0) return 0;
    int64_t iNext = iNext0;
    if (c == 8 || c == 9) {
        // A length differing from the stored one means the running value is not ready, and 0 sends
        // the bar to bUtlBar, which rebuilds it.
        if (T[1] != dn) return 0;
        double t0 = T[0];
        int jLast = static_cast<int>(T[2]);
        for (; k < nBars; ++k, ++iNext) {
            const int i = pI[k], j = pJ[k];
            if (i == 0 || j <= 0 || j >= nx || j == jLast || i != iNext) break;
            // Adding before subtracting repeats the order in dUtlWindow; floating-point sums
            // depend on that order, and the two must agree.
            t0 += x[j];
            if (j >= n) t0 -= x[j - n];
            jLast = j;
            const int m = j + 1 < n ? j + 1 : n;
            pOut[k] = c == 8 ? t0 : t0 / m;
        }
        if (k > k0) T[0] = t0, T[2] = jLast;
    } else if (c == 1 || c == 2) {
        if (T[1] != dn) return 0;
        const bool bMax = c == 1;
        double t0 = T[0];
        for (; k < nBars; ++k, ++iNext) {
            const int i = pI[k], j = pJ[k];
            // A repeated j needs no test here, unlike for sums, because taking the same bar again
            // leaves the extreme unchanged.
            if (i == 0 || j <= 0 || j >= nx || i != iNext) break;
            const double xj = x[j];
            if (bMax ? xj > t0 : xj < t0) {
                t0 = xj;
            } else if (x[j - n >= 0 ? j - n : 0] == t0) {
                double v = xj;
                for (int q = j - 1; q >= 0 && q > j - n; --q)
                    if (bMax ? x[q] > v : x[q] < v) v = x[q];
                t0 = v;
            }
            pOut[k] = t0;
        }
        if (k > k0) T[0] = t0;
    } else {  // 27, 28
        if (T[3] != dn) return 0;
        const bool bSample = c == 27;
        double t0 = T[0], t1 = T[1];
        const double t2 = T[2];
        int jLast = static_cast<int>(T[4]);
        for (; k < nBars; ++k, ++iNext) {
            const int i = pI[k], j = pJ[k];
            if (i == 0 || j <= 0 || j >= nx || j == jLast || i != iNext) break;
            const double xj = x[j];
            t0 += xj, t1 += xj * xj;
            if (j >= n) {
                const double o = x[j - n];
                t0 -= o, t1 -= o * o;
            }
            // The variance's two terms; its quotients and roots after the sums.
            double dNum, dDen;
            if (j < n) {
                const double m = j + 1;
                if (m <= 1) dNum = 0, dDen = 1;  // 0 / 1: the scalar run's 0
                else dNum = t1 * m - t0 * t0, dDen = bSample ? m * (m - 1) : m * m;
            } else {
                dNum = t1 * dn - t0 * t0, dDen = t2;
            }
            jLast = j;
            pOut[k] = dNum, pDen[k] = dDen;
        }
        if (k > k0) T[0] = t0, T[1] = t1, T[4] = jLast;
        // pOut holds numerators up to this point. They become the final deviations in place,
        // before the outputs are appended below.
        vUtlRoots(pOut + k0, pDen + k0, k - k0);
    }
    if (k == k0) return 0;
    // The first output fixes where the entry's data starts, so this must be set before the values
    // go in.
    if (od.AssignBeginIndex < 0) od.AssignBeginIndex = static_cast<int32_t>(iNext0);
    od.Data.insert(od.Data.end(), pOut + k0, pOut + k);
    return k - k0;
}

}  // namespace

double dFmaArgValue(IFmaExecState& st, const TFmaEntry& e, int k, int b) {
    const TNode& t = e.tRef.atArgs[k];
    if (t.cKind == kNodeNumber) return t.dNumber();
    if (bUtlIsEntrySlot(t)) return st.dEntryValueAtBase(t.wIndex(), b, 0);
    if (bUtlIsRawSlot(t)) return st.dSeriesValueAtBase(t.wIndex(), b, 0);
    return 0;
}

// For an entry this uses index i of the call's own period directly; other kinds of argument go
// through base bar b.
double dFmaFirstArgValue(IFmaExecState& st, const TFmaEntry& e, int i, int b) {
    const TNode& t = e.tRef.atArgs[0];
    if (bUtlIsEntrySlot(t)) return st.rOneData(t.wIndex()).dValueAt(i, 0);
    return dFmaArgValue(st, e, 0, b);
}

TFmaSeries tFmaArgSeries(IFmaExecState& st, const TFmaEntry& e, int k, int b) {
    const TNode& t = e.tRef.atArgs[k];
    TFmaSeries s;
    if (bUtlIsEntrySlot(t)) s.eKind = TFmaSeries::kEntry, s.iWhich = t.wIndex(), s.j = st.iEntryIndexAtBase(t.wIndex(), b);
    else if (bUtlIsRawSlot(t)) s.eKind = TFmaSeries::kRaw, s.iWhich = t.wIndex(), s.j = st.iSeriesIndex(t.wIndex(), b);
    return s;
}

double dFmaSeriesValue(IFmaExecState& st, const TFmaSeries& s, int j) {
    if (s.eKind == TFmaSeries::kEntry) {
        TOneData& od = st.rOneData(s.iWhich);
        // Indexes before the first or after the last written output read as 0, so windows reaching
        // there add nothing to a sum.
        if (j < od.AssignBeginIndex || j > od.iLastIndex()) return 0;
        return od.dValueAt(j, 0);
    }
    if (s.eKind == TFmaSeries::kRaw) return j < 0 ? 0 : st.dSeriesValueAt(s.iWhich, j);
    return 0;
}

// Returns the position in the name table, or 0 for an unknown name, which bResolveUtl reports as
// an error.
int iUtlFunctionCode(const char* pszName) {
    for (int k = 1; k <= kUtlCount; ++k)
        if (iCompareFmaName(pszName, s_apszUtlNames[k]) == 0) return k;
    return 0;
}

// iPosition is the row whose output and TempData are used, i the index written and b the base bar
// the arguments are read at.
bool bUtlExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b) {
    if (!pEntry || !pData || pEntry->iCode < 1 || pEntry->iCode > kUtlCount) return false;
    TUtlCalls a{*pData, *pEntry};
    return bUtlBar(a, *pEntry, pData->rOneData(iPosition), i, b);
}

// Gives the results of bUtlExecute for nBars base bars in a row; pIndexes[k] is the output index
// for bar iFromBase + k. An empty range succeeds without touching the entry.
bool bUtlExecuteAcross(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int iFromBase, int nBars,
                       const int32_t* pIndexes) {
    if (!pEntry || !pData || pEntry->iCode < 1 || pEntry->iCode > kUtlCount) return false;
    if (nBars <= 0) return true;
    TUtlColumns a(*pData, *pEntry, iFromBase, nBars);
    if (!a.bOk()) {
        for (int k = 0; k < nBars; ++k)
            if (!bUtlExecute(pEntry, pData, iPosition, pIndexes[k], iFromBase + k)) return false;
        return true;
    }
    TOneData& od = pData->rOneData(iPosition);
    od.Data.reserve(od.Data.size() + static_cast<size_t>(nBars));
    // A window function of a series (not the entry's own output) at a fixed
    // length runs its steady bars in one loop.
    const int c = pEntry->iCode;
    const TNode& tLength = pEntry->tRef.atArgs[1];
    const TUtlColumns::TSlot& s0 = a.rSlot(0);
    double dn = 0;
    const double* x = nullptr;
    int nx = 0;
    thread_local std::vector<double> vValues, vOut, vDen;
    // The entry's own output is excluded because the run appends to it while x points at values
    // gathered beforehand.
    if ((c == 1 || c == 2 || c == 8 || c == 9 || c == 27 || c == 28) && tLength.cKind == kNodeNumber &&
        s0.pIndex && s0.pEntry != &od) {
        dn = std::trunc(tLength.dNumber());
        // Repeats the limits of dUtlWindowN. Deviation lengths are not clamped: below 2 or above
        // 1e7, x stays null and bUtlBar decides the result.
        if (c <= 9) dn = !(dn >= 1) ? 1 : dn > 1e7 ? 1e7 : dn;
        if (dn >= 2 && dn <= 1e7) x = pUtlValues(s0, vValues, nx);
        if (vOut.size() < static_cast<size_t>(nBars)) vOut.resize(static_cast<size_t>(nBars)), vDen.resize(vOut.size());
    }
    // Starting bars and length changes go through bUtlBar, which sets up TempData; the next pass
    // then offers the following bars to the fast loop. A refused bar costs one attempt, and k
    // advances either way.
    for (int k = 0; k < nBars;) {
        if (x) {
            const int d = iUtlWindowRun(c, x, nx, dn, od, pIndexes, s0.pIndex, k, nBars, vOut.data(), vDen.data());
            if (d > 0) {
                k += d;
                continue;
            }
        }
        if (!bUtlBar(a, *pEntry, od, pIndexes[k], iFromBase + k)) return false;
        ++k;
    }
    return true;
}
