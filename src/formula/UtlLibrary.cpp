#include <cmath>
#include <cstring>

#include "formula/FmaExec.h"

namespace {

const char* const s_apszUtlNames[] = {
    nullptr, "max", "min", "abs", "round", "roundup", "rounddown", "int", "sum", "average",
    "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "cosh", "sinh", "tanh", "exp",
    "log", "log10", "power", "sqrt", "before", "position", "stdev", "stdevp", "datetime", "date", "time"};
constexpr int kUtlCount = 31;

bool bUtlIsEntrySlot(const TNode& t) { return (t.cKind == kNodeCall || t.cKind == kNodeCallArgs) && t.cTable() == 0; }
bool bUtlIsRawSlot(const TNode& t) { return (t.cKind == kNodeCall || t.cKind == kNodeCallArgs) && t.cTable() == 1; }

// Cuts toward zero to a 32-bit integer.
double dUtlTrunc32(double d) {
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
    const double s = std::pow(10.0, static_cast<double>(d));
    const double add = iCode == 4 ? 0.5 : iCode == 5 ? 0.9 : 0.0;
    return dUtlTrunc32(s * f + add) / s + p;
}

double dUtlNoInf(double d) { return std::isinf(d) && d > 0 ? 0 : d; }

int64_t lUtlDaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

double dUtlNumberSlot(const TNode& t, double dMissing) {
    return t.cKind == kNodeNumber ? t.dNumber() : dMissing;
}

double dUtlDate(const TNode* a) {
    const double y = std::trunc(dUtlNumberSlot(a[0], 0)), m = std::trunc(dUtlNumberSlot(a[1], 0)),
                 d = std::trunc(dUtlNumberSlot(a[2], 0));
    // Written so that NaN fails too.
    if (!(y >= 1 && m >= 1 && d >= 1 && y <= 1e6 && m <= 1e9 && d <= 1e9)) return 0;
    int64_t iy = static_cast<int64_t>(y);
    if (iy < 1000) iy += 1911;
    const unsigned um = static_cast<unsigned>((static_cast<int64_t>(m) - 1) % 12 + 1);
    const unsigned ud = static_cast<unsigned>((static_cast<int64_t>(d) - 1) % 31 + 1);
    return static_cast<double>(lUtlDaysFromCivil(iy, um, ud) * 1440);
}

double dUtlTime(const TNode* a) {
    const double h = std::trunc(dUtlNumberSlot(a[0], -1)), mi = std::trunc(dUtlNumberSlot(a[1], -1));
    if (!(h >= 0 && mi >= 0 && h <= 1e9 && mi <= 1e9)) return 0;
    return static_cast<double>((static_cast<int64_t>(h) % 24) * 60 + static_cast<int64_t>(mi) % 60);
}

double dUtlWindowN(IFmaExecState& st, const TFmaEntry& e, int b) {
    double n = std::trunc(dFmaArgValue(st, e, 1, b));
    if (!(n >= 1)) n = 1;
    if (n > 1e7) n = 1e7;
    return n;
}

double dUtlExtreme(IFmaExecState& st, const TFmaSeries& s, int j, int n, bool bMax) {
    double v = dFmaSeriesValue(st, s, j);
    for (int k = j - 1; k >= 0 && k > j - n; --k) {
        const double x = dFmaSeriesValue(st, s, k);
        if (bMax ? x > v : x < v) v = x;
    }
    return v;
}

double dUtlWindowSum(IFmaExecState& st, const TFmaSeries& s, int j, int n) {
    double v = 0;
    for (int k = j; k >= 0 && k > j - n; --k) v += dFmaSeriesValue(st, s, k);
    return v;
}

double dUtlWindow(int iCode, IFmaExecState& st, const TFmaEntry& e, TOneData& od, int i, int b) {
    const double dn = dUtlWindowN(st, e, b);
    const int n = static_cast<int>(dn);
    const TNode& x0 = e.tRef.atArgs[0];
    if (x0.cKind == kNodeNumber) return iCode == 8 ? x0.dNumber() * dn : x0.dNumber();
    const TFmaSeries s = tFmaArgSeries(st, e, 0, b);
    if (s.eKind == TFmaSeries::kNone) return 0;
    const int j = s.j;
    double* T = od.TempData;
    if (n == 1) {
        T[1] = 1;
        return dFmaSeriesValue(st, s, j);
    }
    const bool bStart = i == 0 || j == 0;
    if (bStart) T[0] = dFmaSeriesValue(st, s, j), T[1] = dn, T[2] = -1;
    if (iCode == 1 || iCode == 2) {
        const bool bMax = iCode == 1;
        const double xj = dFmaSeriesValue(st, s, j);
        // The first bar rescans too: the window may reach before the entry's first bar.
        if (bStart || T[1] != dn) {
            T[0] = dUtlExtreme(st, s, j, n, bMax);
            T[1] = dn;
        } else if (bMax ? xj > T[0] : xj < T[0]) {
            T[0] = xj;
        } else {
            const double leaving = dFmaSeriesValue(st, s, j - n >= 0 ? j - n : 0);
            if (leaving == T[0]) T[0] = dUtlExtreme(st, s, j, n, bMax);
        }
        return T[0];
    }
    if (bStart || T[1] != dn) {
        T[0] = dUtlWindowSum(st, s, j, n);
        T[1] = dn;
    } else if (j != static_cast<int>(T[2])) {
        T[0] += dFmaSeriesValue(st, s, j);
        if (j >= n) T[0] -= dFmaSeriesValue(st, s, j - n);
    }
    T[2] = j;
    if (iCode == 8) return T[0];
    const int m = j + 1 < n ? j + 1 : n;
    return T[0] / m;
}

double dUtlStdev(bool bSample, IFmaExecState& st, const TFmaEntry& e, TOneData& od, int i, int b) {
    const double dn = std::trunc(dFmaArgValue(st, e, 1, b));
    if (!(dn > 1) || dn > 1e7) return 0;
    const int n = static_cast<int>(dn);
    const TFmaSeries s = tFmaArgSeries(st, e, 0, b);
    if (s.eKind == TFmaSeries::kNone) return 0;
    const int j = s.j;
    double* T = od.TempData;
    const double divisor = bSample ? dn * (dn - 1) : dn * dn;
    auto resum = [&] {
        T[0] = T[1] = 0;
        for (int k = j; k >= 0 && k > j - n; --k) {
            const double x = dFmaSeriesValue(st, s, k);
            T[0] += x, T[1] += x * x;
        }
        T[2] = divisor, T[3] = dn;
    };
    if (i == 0 || j == 0) {
        T[0] = T[1] = 0, T[2] = divisor, T[3] = dn, T[4] = -1;
        resum();
    } else if (j != static_cast<int>(T[4])) {
        if (T[3] == dn) {
            const double x = dFmaSeriesValue(st, s, j);
            T[0] += x, T[1] += x * x;
            if (j >= n) {
                const double o = dFmaSeriesValue(st, s, j - n);
                T[0] -= o, T[1] -= o * o;
            }
        } else {
            resum();
        }
    }
    double var;
    if (j < n) {
        const double m = j + 1;
        if (m <= 1) var = 0;
        else var = (T[1] * m - T[0] * T[0]) / (bSample ? m * (m - 1) : m * m);
    } else {
        var = (T[1] * dn - T[0] * T[0]) / T[2];
    }
    T[4] = j;
    return var < 0 ? 0 : std::sqrt(var);
}

}  // namespace

double dFmaArgValue(IFmaExecState& st, const TFmaEntry& e, int k, int b) {
    const TNode& t = e.tRef.atArgs[k];
    if (t.cKind == kNodeNumber) return t.dNumber();
    if (bUtlIsEntrySlot(t)) return st.dEntryValueAtBase(t.wIndex(), b, 0);
    if (bUtlIsRawSlot(t)) return st.dSeriesValueAtBase(t.wIndex(), b, 0);
    return 0;
}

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
        if (j < od.AssignBeginIndex || j > od.iLastIndex()) return 0;
        return od.dValueAt(j, 0);
    }
    if (s.eKind == TFmaSeries::kRaw) return j < 0 ? 0 : st.dSeriesValueAt(s.iWhich, j);
    return 0;
}

int iUtlFunctionCode(const char* pszName) {
    for (int k = 1; k <= kUtlCount; ++k)
        if (iCompareFmaName(pszName, s_apszUtlNames[k]) == 0) return k;
    return 0;
}

bool bUtlExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b) {
    if (!pEntry || !pData || pEntry->iCode < 1 || pEntry->iCode > kUtlCount) return false;
    const TFmaEntry& e = *pEntry;
    IFmaExecState& st = *pData;
    TOneData& od = st.rOneData(iPosition);
    const int c = e.iCode;
    double v = 0;
    auto x = [&] { return dFmaFirstArgValue(st, e, i, b); };
    switch (c) {
        case 1: case 2: case 8: case 9: v = dUtlWindow(c, st, e, od, i, b); break;
        case 3: v = std::fabs(x()); break;
        case 4: case 5: case 6: v = dUtlRound(c, x(), dFmaArgValue(st, e, 1, b)); break;
        case 7: v = std::trunc(x()); break;
        case 10: v = std::sin(x()); break;
        case 11: v = std::cos(x()); break;
        case 12: v = std::tan(x()); break;
        case 13: { const double a = x(); v = a >= -1 && a <= 1 ? std::asin(a) : 0; break; }
        case 14: { const double a = x(); v = a >= -1 && a <= 1 ? std::acos(a) : 0; break; }
        case 15: v = std::atan(x()); break;
        case 16: {
            const double y = x(), xx = dFmaArgValue(st, e, 1, b);
            v = y == 0 && xx == 0 ? 0 : std::atan2(y, xx);
            break;
        }
        case 17: v = dUtlNoInf(std::cosh(x())); break;
        case 18: v = std::sinh(x()); if (std::isinf(v)) v = 0; break;
        case 19: v = std::tanh(x()); break;
        case 20: v = dUtlNoInf(std::exp(x())); break;
        case 21: { const double a = x(); v = a > 0 ? std::log(a) : 0; break; }
        case 22: { const double a = x(); v = a > 0 ? std::log10(a) : 0; break; }
        case 23: {
            const double base = x(), ex = std::trunc(dFmaArgValue(st, e, 1, b));
            v = base == 0 || ex == 0 ? 0 : dUtlNoInf(std::pow(base, ex));
            break;
        }
        case 24: { const double a = x(); v = a >= 0 ? std::sqrt(a) : 0; break; }
        case 25: {
            double n = std::trunc(dFmaArgValue(st, e, 1, b));
            if (!(n >= 0)) n = 0;
            if (n > 1e9) n = 1e9;
            const TNode& t = e.tRef.atArgs[0];
            if (t.cKind == kNodeNumber) v = t.dNumber();
            else {
                const TFmaSeries s = tFmaArgSeries(st, e, 0, b);
                if (s.eKind != TFmaSeries::kNone) {
                    const int64_t k = static_cast<int64_t>(s.j) - static_cast<int64_t>(n);
                    v = dFmaSeriesValue(st, s, k < 0 ? 0 : static_cast<int>(k));
                }
            }
            break;
        }
        case 26: v = i; break;
        case 27: case 28: v = dUtlStdev(c == 27, st, e, od, i, b); break;
        case 29: {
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
