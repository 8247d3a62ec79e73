#include <algorithm>
#include <cmath>

#include "formula/FmaExec.h"
#include "foundation/BugOut.h"

namespace {

const char* const s_apszTekNames[] = {nullptr, "DI_Plus", "DI_Minus", "ADX", "RSV", "K", "D", "J", "J2",
                                      "DIFF", "MACD", "DRV", "RSI", "SARPlus", "SARMinus", "VR", "WMS"};
constexpr int kTekCount = 16;

void vTekFault(int iLine) { iBugOut(0, "[test]邏輯有誤[%s][%d]", "formula\\TekLibrary", iLine); }

// The four input series of the entry and their indexes at the base bar.
struct TTekInputs {
    IFmaExecState* st;
    int aiSeries[4];
    int j, jh, jl, jv;
    double c(int k) const { return k < 0 ? 0 : st->dSeriesValueAt(aiSeries[0], k); }
    double h(int k) const { return k < 0 ? 0 : st->dSeriesValueAt(aiSeries[1], k); }
    double l(int k) const { return k < 0 ? 0 : st->dSeriesValueAt(aiSeries[2], k); }
    double v(int k) const { return k < 0 ? 0 : st->dSeriesValueAt(aiSeries[3], k); }
};

// Same-bar rule: the input index already computed is written again.
bool bTekSameBar(TOneData& od, int iSlot, int j, int i, int b) {
    if (b == 0 || static_cast<double>(j) != od.TempData[iSlot]) return false;
    const double kept = od.dValueAt(i, 0);
    od.vSetValue(i, kept);
    return true;
}

double dTekDmi(int c, const TTekInputs& in, TOneData& od, double n) {
    const int j = in.j;
    double* T = od.TempData;
    if (j == 0) return 0;
    const double L = std::min(n, static_cast<double>(j + 1));
    const double H = in.h(in.jh), Hp = in.h(in.jh - 1), Lo = in.l(in.jl), Lp = in.l(in.jl - 1), Cp = in.c(j - 1);
    double pdm = 0, mdm = 0;
    if (H > Hp && Lp < Lo) pdm = H - Hp;
    else if (H < Hp && Lp > Lo) mdm = Lp - Lo;
    else if (H < Hp || Lp < Lo) {
    } else if (H - Hp > Lp - Lo) pdm = H - Hp;
    else mdm = Lp - Lo;
    const double tr = std::max({std::fabs(H - Lo), std::fabs(H - Cp), std::fabs(Lo - Cp)});
    T[2] = tr / L + (L - 1) * T[2] / L;
    T[0] = ((L - 1) * T[0] + pdm) / L;
    T[1] = ((L - 1) * T[1] + mdm) / L;
    const double pdi = T[2] == 0 ? 0 : T[0] * 100 / T[2], mdi = T[2] == 0 ? 0 : T[1] * 100 / T[2];
    T[4] = j;
    if (c == 1) return pdi;
    if (c == 2) return mdi;
    const double dx = pdi + mdi == 0 ? 0 : std::fabs(pdi - mdi) * 100 / (pdi + mdi);
    T[3] = ((L - 1) * T[3] + dx) / L;
    return T[3];
}

double dTekKd(int c, const TTekInputs& in, TOneData& od, double n, double kn, double dn) {
    const int j = in.j;
    double* T = od.TempData;
    double rsv = 50, k = 50, d = 50;
    if (j != 0) {
        const double close = in.c(j);
        double hh = in.h(in.jh), ll = in.l(in.jl);
        for (int x = j, steps = 0; x >= 0 && steps < n; --x, ++steps) hh = std::max(hh, in.h(x)), ll = std::min(ll, in.l(x));
        rsv = ll < hh ? (close - ll) * 100 / (hh - ll) : 0;
        k = ((kn - 1) * T[0] + rsv) / kn;
        d = ((dn - 1) * T[1] + k) / dn;
    }
    T[0] = k, T[1] = d, T[2] = j;
    switch (c) {
        case 4: return rsv;
        case 5: return k;
        case 6: return d;
        case 7: return 3 * d - 2 * k;
        default: return 3 * k - 2 * d;
    }
}

double dTekMacd(int c, const TTekInputs& in, TOneData& od, double fast, double slow, double signal) {
    const int j = in.j;
    double* T = od.TempData;
    const double f = (in.h(in.jh) + in.l(in.jl) + 2 * in.c(j)) * 0.25;
    T[0] += f;
    T[1] = j < fast ? T[0] / (j + 1) : ((fast - 1) * T[1] + 2 * f) / (fast + 1);
    T[2] = j < slow ? T[0] / (j + 1) : ((slow - 1) * T[2] + 2 * f) / (slow + 1);
    const double diff = (T[1] - T[2]) * 100;
    if (diff != T[3]) T[3] = T[3] + 2 / (signal + 1) * (diff - T[3]);
    T[4] = j;
    return c == 9 ? diff : c == 10 ? T[3] : diff - T[3];
}

double dTekRsi(const TTekInputs& in, TOneData& od, double n) {
    double* T = od.TempData;
    const double p = T[0], x = in.c(in.j);
    T[1] = T[1] * (n - 1) / n + std::max(x - p, 0.0) / n;
    T[2] = T[2] * (n - 1) / n + std::max(p - x, 0.0) / n;
    T[0] = x, T[3] = in.j;
    // 0/0 (no move at all yet) gives 0 like the other domain errors, never NaN.
    return T[1] + T[2] == 0 ? 0 : T[1] * 100 / (T[2] + T[1]);
}

double dTekSar(int c, const TTekInputs& in, TOneData& od, double n, double start, double step, double mx) {
    const int j = in.jh;
    double* T = od.TempData;
    start /= 100, step /= 100, mx /= 100;
    double hhn = in.h(j), lln = in.l(j);
    for (int k = j, s = 0; k >= 0 && s < n; --k, ++s) hhn = std::max(hhn, in.h(k)), lln = std::min(lln, in.l(k));
    const double hh2 = std::max(in.h(j), in.h(j - 1)), ll2 = std::min(in.l(j), in.l(j - 1));
    const double stepUp = in.h(j) > in.h(j - 1) ? step : 0, stepDown = in.l(j) < in.l(j - 1) ? step : 0;
    const double oldTrend = T[0];
    double trend;
    if (oldTrend == 0) {
        T[3] = std::min(T[3] + stepDown, mx);
        T[4] = T[4] - (T[4] - in.l(j - 1)) * T[3];
        trend = hh2 > T[4] ? 1 : 0;
        T[2] = lln, T[1] = start;
    } else {
        T[1] = std::min(T[1] + stepUp, mx);
        T[2] = T[2] + (in.h(j - 1) - T[2]) * T[1];
        trend = ll2 < T[2] ? 0 : 1;
        T[4] = hhn, T[3] = start;
    }
    T[0] = trend, T[5] = j;
    if (c == 13) return trend == 1 || oldTrend == 1 ? T[2] : 0;
    return trend == 0 || oldTrend == 0 ? T[4] : 0;
}

double dTekVr(const TTekInputs& in, double n) {
    double u = 0, d = 0, e = 0;
    for (int k = in.j, s = 0; k >= 0 && s < n; --k, ++s) {
        const double now = in.c(k), prev = in.c(k - 1), vol = in.v(k);
        if (now > prev) u += vol;
        else if (now < prev) d += vol;
        else e += vol;
    }
    const double den = 0.5 * e + d;
    return den == 0 ? 0 : (0.5 * e + u) / den * 100;
}

double dTekWms(const TTekInputs& in, double n) {
    const double close = in.c(in.j);
    double hh = in.h(in.jh), ll = in.l(in.jl);
    for (int k = in.j, s = 0; k >= 0 && s < n; --k, ++s) hh = std::max(hh, in.h(k)), ll = std::min(ll, in.l(k));
    return hh == ll ? 0 : (hh - close) / (hh - ll) * 100;
}

}  // namespace

int iTekFunctionCode(const char* pszName) {
    for (int k = 1; k <= kTekCount; ++k)
        if (iCompareFmaName(pszName, s_apszTekNames[k]) == 0) return k;
    vTekFault(__LINE__);
    return 0;
}

double dFmaPeriodArg(IFmaExecState& st, const TFmaEntry& e, int k, int b) {
    const TNode& t = e.tRef.atArgs[k];
    double d = 1;
    if (t.cKind == kNodeNumber || t.cKind == kNodeCall || t.cKind == kNodeCallArgs) d = dFmaArgValue(st, e, k, b);
    return d <= 0 || std::isnan(d) ? 1 : d;
}

bool bTekExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b) {
    if (!pEntry || !pData) {
        vTekFault(__LINE__);
        return false;
    }
    const int c = iTekFunctionCode(pEntry->tRef.szName);
    if (c == 0) return false;
    IFmaExecState& st = *pData;
    const TNode* pIn = st.pTekInputs(iPosition);
    if (!pIn || pIn[0].cKind != kNodeCall || pIn[0].cTable() != 1) {
        vTekFault(__LINE__);
        return false;
    }
    TTekInputs in{&st, {pIn[0].wIndex(), pIn[1].wIndex(), pIn[2].wIndex(), pIn[3].wIndex()}, 0, 0, 0, 0};
    in.j = st.iSeriesIndex(in.aiSeries[0], b);
    in.jh = st.iSeriesIndex(in.aiSeries[1], b);
    in.jl = st.iSeriesIndex(in.aiSeries[2], b);
    TOneData& od = st.rOneData(iPosition);
    auto arg = [&](int k) { return dFmaPeriodArg(st, *pEntry, k, b); };
    double v = 0;
    if (c <= 3) {
        if (bTekSameBar(od, 4, in.j, i, b)) return true;
        v = dTekDmi(c, in, od, arg(0));
    } else if (c <= 8) {
        if (bTekSameBar(od, 2, in.j, i, b)) return true;
        v = dTekKd(c, in, od, arg(0), arg(1), arg(2));
    } else if (c <= 11) {
        if (bTekSameBar(od, 4, in.j, i, b)) return true;
        v = dTekMacd(c, in, od, arg(0), arg(1), arg(2));
    } else if (c == 12) {
        if (bTekSameBar(od, 3, in.j, i, b)) return true;
        v = dTekRsi(in, od, arg(0));
    } else if (c <= 14) {
        if (bTekSameBar(od, 5, in.jh, i, b)) return true;
        v = dTekSar(c, in, od, arg(0), arg(1), arg(2), arg(3));
    } else if (c == 15) {
        v = dTekVr(in, arg(0));
    } else {
        v = dTekWms(in, arg(0));
    }
    od.vSetValue(i, v);
    return true;
}
