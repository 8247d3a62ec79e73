#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TQ_TEK_AVX 1
#endif

#include "formula/FmaExec.h"
#include "foundation/BugOut.h"

namespace {

const char* const s_apszTekNames[] = {nullptr, "DI_Plus", "DI_Minus", "ADX", "RSV", "K", "D", "J", "J2",
                                      "DIFF", "MACD", "DRV", "RSI", "SARPlus", "SARMinus", "VR", "WMS"};
constexpr int kTekCount = 16;

void vTekFault(int iLine) { iBugOut(0, "[test]邏輯有誤[%s][%d]", "formula\\TekLibrary", iLine); }

// One input series: from its column where the index lies in it, else through
// the state; 0 before the first bar. kColumn: every index read lies in the
// column, which starts at index 0 (no call a read, so nothing is spilled).
template <bool kColumn>
struct TTekSeriesOf {
    IFmaExecState* st = nullptr;
    int iSeries = 0;
    const double* p = nullptr;
    int32_t iFirst = 0;
    uint32_t n = 0;
    double operator()(int k) const {
        if (k < 0) return 0;
        if constexpr (kColumn) return p[k];
        const uint32_t u = static_cast<uint32_t>(k) - static_cast<uint32_t>(iFirst);
        return u < n ? p[u] : st->dSeriesValueAt(iSeries, k);
    }
};
using TTekSeries = TTekSeriesOf<false>;

// The four input series of the entry and their indexes at the base bar.
template <bool kColumn>
struct TTekInputsOf {
    TTekSeriesOf<kColumn> c, h, l, v;
    int j = 0, jh = 0, jl = 0;
    // The window's highest high and lowest low at this bar, worked out for the run (see vTekExtremes).
    bool bWindowKnown = false;
    double dWindowHigh = 0, dWindowLow = 0;
};
using TTekInputs = TTekInputsOf<false>;

// Neither NaN nor -0: among such values, equal is the same bits.
bool bTekPlain(double d) { return d == d && (d != 0 || !std::signbit(d)); }

// Not plain, from the bits: NaN or -0.
inline int bTekOdd(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    constexpr uint64_t kSign = uint64_t{1} << 63, kInf = uint64_t{0x7ff} << 52;
    return ((u & ~kSign) > kInf) | (u == kSign);
}

// The highest high and the lowest low of the bars from index j back, n of
// them (not before bar 0), taken into hh and ll: the chain of std::max and
// std::min from index j down. Windows worked out for the run hold the same
// bits where the run's highs and lows are all plain: the chain's order then
// changes nothing.
template <class In>
[[gnu::always_inline]] inline void vTekExtremes(const In& in, int j, double n, double& hh, double& ll) {
    if (in.bWindowKnown && bTekPlain(hh) && bTekPlain(ll)) {
        hh = std::max(hh, in.dWindowHigh);
        ll = std::min(ll, in.dWindowLow);
        return;
    }
    // The same chain straight from the columns when the bars it reads lie in them.
    if (j >= 0 && in.h.n && in.l.n) {
        const int iBars = n >= j + 1 ? j + 1 : static_cast<int>(std::ceil(n));
        const int iLow = j - iBars + 1;
        if (iLow >= in.h.iFirst && iLow >= in.l.iFirst && j - in.h.iFirst < static_cast<int64_t>(in.h.n) &&
            j - in.l.iFirst < static_cast<int64_t>(in.l.n)) {
            const double* const ph = in.h.p + (j - in.h.iFirst);
            const double* const pl = in.l.p + (j - in.l.iFirst);
            for (int x = 0; x < iBars; ++x) hh = std::max(hh, ph[-x]), ll = std::min(ll, pl[-x]);
            return;
        }
    }
    for (int x = j, steps = 0; x >= 0 && steps < n; --x, ++steps) hh = std::max(hh, in.h(x)), ll = std::min(ll, in.l(x));
}

// Per code: the working value that holds the input index last computed (-1:
// every bar is computed), the period arguments read and the working values written.
struct TTekShape {
    int iSameSlot;
    int nArgs;
    int nTemp;
};

TTekShape tTekShape(int c) {
    if (c <= 3) return {4, 1, 5};
    if (c <= 8) return {2, 3, 3};
    if (c <= 11) return {4, 3, 5};
    if (c == 12) return {3, 1, 4};
    if (c <= 14) return {5, 4, 6};
    return {-1, 1, 0};
}

// Same-bar rule: the input index already computed (the high's for SAR, in
// working value 5) is written again.
template <int kSlot, class In>
bool bTekSameAt(const In& in, const double* T, int b) {
    if (kSlot < 0 || b == 0) return false;
    return static_cast<double>(kSlot == 5 ? in.jh : in.j) == T[kSlot < 0 ? 0 : kSlot];
}

bool bTekSameBar(const TTekShape& sh, const TTekInputs& in, const double* T, int b) {
    switch (sh.iSameSlot) {
        case 2: return bTekSameAt<2>(in, T, b);
        case 3: return bTekSameAt<3>(in, T, b);
        case 4: return bTekSameAt<4>(in, T, b);
        case 5: return bTekSameAt<5>(in, T, b);
        default: return false;
    }
}

// a0 / d0 and a1 / d1, two rounded quotients in one division.
inline void vTekDivide(double a0, double a1, double d0, double d1, double& q0, double& q1) {
#if defined(__SSE2__)
    const __m128d q = _mm_div_pd(_mm_set_pd(a1, a0), _mm_set_pd(d1, d0));
    q0 = _mm_cvtsd_f64(q);
    q1 = _mm_cvtsd_f64(_mm_unpackhi_pd(q, q));
#else
    q0 = a0 / d0;
    q1 = a1 / d1;
#endif
}

// x where b holds, else +0.
inline double dTekIf(bool b, double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    u &= 0 - static_cast<uint64_t>(b);
    std::memcpy(&x, &u, sizeof u);
    return x;
}

// A bar's directional moves and true range (index j not 0), and its period L.
struct TTekMoves {
    double pdm, mdm, tr, L;
};

template <class In>
[[gnu::always_inline]] inline TTekMoves tTekMoves(const In& in, double n) {
    const int j = in.j;
    const double L = std::min(n, static_cast<double>(j + 1));
    const double H = in.h(in.jh), Hp = in.h(in.jh - 1), Lo = in.l(in.jl), Lp = in.l(in.jl - 1), Cp = in.c(j - 1);
    // The directional moves: the high's rise when it rose and the low did
    // not fall, the low's fall when it fell and the high did not rise, none
    // when one of them moved back, else the larger; selected without a
    // branch on the bars.
    const double up = H - Hp, down = Lp - Lo;
    const bool bUp = (H > Hp) & (Lp < Lo), bDown = !bUp & (H < Hp) & (Lp > Lo);
    const bool bRest = !bUp & !bDown & !((H < Hp) | (Lp < Lo)), bUpLarger = up > down;
    const double pdm = dTekIf(bUp | (bRest & bUpLarger), up), mdm = dTekIf(bDown | (bRest & !bUpLarger), down);
    const double tr = std::max({std::fabs(H - Lo), std::fabs(H - Cp), std::fabs(Lo - Cp)});
    return {pdm, mdm, tr, L};
}

// The averages' step of a bar's moves (DI+, DI- or ADX by c).
[[gnu::always_inline]] inline double dTekDmiStep(int c, const TTekMoves& m, int j, double* T) {
    const double L = m.L;
    // Each quotient as its own: tr / L + (L - 1) * T[2] / L and so on.
    T[2] = m.tr / L + (L - 1) * T[2] / L;
    T[0] = ((L - 1) * T[0] + m.pdm) / L;
    T[1] = ((L - 1) * T[1] + m.mdm) / L;
    const double pdi = T[2] == 0 ? 0 : T[0] * 100 / T[2], mdi = T[2] == 0 ? 0 : T[1] * 100 / T[2];
    T[4] = j;
    if (c == 1) return pdi;
    if (c == 2) return mdi;
    const double dx = pdi + mdi == 0 ? 0 : std::fabs(pdi - mdi) * 100 / (pdi + mdi);
    T[3] = ((L - 1) * T[3] + dx) / L;
    return T[3];
}

template <class In>
[[gnu::always_inline]] inline double dTekDmi(int c, const In& in, double* T, double n) {
    if (in.j == 0) return 0;
    return dTekDmiStep(c, tTekMoves(in, n), in.j, T);
}

// The raw stochastic of the bar at index in.j (not 0).
template <class In>
[[gnu::always_inline]] inline double dTekRsv(const In& in, double n) {
    const int j = in.j;
    const double close = in.c(j);
    double hh = in.h(in.jh), ll = in.l(in.jl);
    vTekExtremes(in, j, n, hh, ll);
    return ll < hh ? (close - ll) * 100 / (hh - ll) : 0;
}

// K, D and J from the bar's raw stochastic (read only when j is not 0).
template <class Rsv>
[[gnu::always_inline]] inline double dTekKdOf(int c, int j, Rsv rsvOf, double* T, double kn, double dn) {
    double rsv = 50, k = 50, d = 50;
    if (j != 0) {
        rsv = rsvOf();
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

template <class In>
[[gnu::always_inline]] inline double dTekKd(int c, const In& in, double* T, double n, double kn, double dn) {
    return dTekKdOf(c, in.j, [&] { return dTekRsv(in, n); }, T, kn, dn);
}

template <class In>
[[gnu::always_inline]] inline double dTekMacd(int c, const In& in, double* T, double fast, double slow, double signal) {
    const int j = in.j;
    const double f = (in.h(in.jh) + in.l(in.jl) + 2 * in.c(j)) * 0.25;
    T[0] += f;
    T[1] = j < fast ? T[0] / (j + 1) : ((fast - 1) * T[1] + 2 * f) / (fast + 1);
    T[2] = j < slow ? T[0] / (j + 1) : ((slow - 1) * T[2] + 2 * f) / (slow + 1);
    const double diff = (T[1] - T[2]) * 100;
    if (diff != T[3]) T[3] = T[3] + 2 / (signal + 1) * (diff - T[3]);
    T[4] = j;
    return c == 9 ? diff : c == 10 ? T[3] : diff - T[3];
}

template <class In>
[[gnu::always_inline]] inline double dTekRsi(const In& in, double* T, double n) {
    const double p = T[0], x = in.c(in.j);
    T[1] = T[1] * (n - 1) / n + std::max(x - p, 0.0) / n;
    T[2] = T[2] * (n - 1) / n + std::max(p - x, 0.0) / n;
    T[0] = x, T[3] = in.j;
    // 0/0 (no move at all yet) gives 0 like the other domain errors, never NaN.
    return T[1] + T[2] == 0 ? 0 : T[1] * 100 / (T[2] + T[1]);
}

template <class In>
[[gnu::always_inline]] inline double dTekSar(int c, const In& in, double* T, double n, double start, double step, double mx) {
    const int j = in.jh;
    start /= 100, step /= 100, mx /= 100;
    double hhn = in.h(j), lln = in.l(j);
    vTekExtremes(in, j, n, hhn, lln);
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

template <class In>
[[gnu::always_inline]] inline double dTekVr(const In& in, double n) {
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

template <class In>
[[gnu::always_inline]] inline double dTekWms(const In& in, double n) {
    const double close = in.c(in.j);
    double hh = in.h(in.jh), ll = in.l(in.jl);
    vTekExtremes(in, in.j, n, hh, ll);
    return hh == ll ? 0 : (hh - close) / (hh - ll) * 100;
}

double dTekValue(int c, const TTekInputs& in, double* T, const double* a) {
    if (c <= 3) return dTekDmi(c, in, T, a[0]);
    if (c <= 8) return dTekKd(c, in, T, a[0], a[1], a[2]);
    if (c <= 11) return dTekMacd(c, in, T, a[0], a[1], a[2]);
    if (c == 12) return dTekRsi(in, T, a[0]);
    if (c <= 14) return dTekSar(c, in, T, a[0], a[1], a[2], a[3]);
    if (c == 15) return dTekVr(in, a[0]);
    return dTekWms(in, a[0]);
}

// A run shorter than this goes bar by bar.
constexpr int kTekAheadMinBars = 16;

// One entry's bars of the run in progress, worked out at its first call from
// the working values it had then, by the same steps: per bar the output (or
// the same-bar rule) and the working values after it. The calls are answered
// from it while they come in order; outputs and working values are then what
// the bar-by-bar steps leave after every call.
struct TTekAhead {
    const IFmaExecState* pState = nullptr;
    int iPosition = -1;
    uint64_t uRun = 0;
    bool bLive = false;
    TOneData* pOut = nullptr;
    int32_t iFrom = 0, iNext = 0, iTo = -1;
    bool bAnySame = false;
    std::vector<uint8_t> vSame;
    // A bar a line: the output, then the six working values after it.
    std::vector<double> vStep;
};
constexpr size_t kTekStep = 8;

// A thread runs one state at a time: the entries of its run in progress, and
// by position the one answered last there.
thread_local std::vector<std::unique_ptr<TTekAhead>> t_vTekAhead;
constexpr int kTekHot = 16;
thread_local TTekAhead* t_apTekHot[kTekHot] = {};

// Scratch of a run's first call.
struct TTekScratch {
    std::vector<int32_t> vIndex;  // the close, high and low indexes, a run each
    std::vector<double> vHigh, vLow;  // per bar, the window's extremes
    std::vector<uint8_t> vKnown;
    std::vector<double> vInput;  // per bar, what a chain of averages takes in
    std::vector<TTekMoves> vMoves;
    std::vector<double> vBlock;  // per index, the window blocks' extremes
    std::vector<int32_t> vOdd;   // per index, how many before it are not plain
};
thread_local TTekScratch t_tTekScratch;

TTekAhead* pTekAheadOf(const IFmaExecState* pState, int iPosition, uint64_t uRun) {
    for (const auto& p : t_vTekAhead)
        if (p->uRun == uRun && p->iPosition == iPosition && p->pState == pState) return p.get();
    return nullptr;
}

// The six working values, in three moves.
[[gnu::always_inline]] inline void vTekCopyTemps(double* pTo, const double* pFrom) {
#if defined(__SSE2__)
    for (int k = 0; k < 6; k += 2) _mm_storeu_pd(pTo + k, _mm_loadu_pd(pFrom + k));
#else
    std::memcpy(pTo, pFrom, 6 * sizeof(double));
#endif
}

[[gnu::noinline]] bool bTekAnswer(TTekAhead& a, int i, int b) {
    TOneData& od = *a.pOut;
    const size_t k = static_cast<size_t>(b - a.iFrom);
    const double* const pStep = &a.vStep[kTekStep * k];
    if (a.vSame[k]) {
        const double kept = od.dValueAt(i, 0);
        od.vSetValue(i, kept);
    } else {
        od.vSetValue(i, pStep[0]);
    }
    vTekCopyTemps(od.TempData, pStep + 1);
    if (++a.iNext > a.iTo) a.bLive = false;
    return true;
}

// Period arguments that are numbers or nothing: the same at every bar.
bool bTekFixedArgs(const TFmaEntry& e, int nArgs) {
    for (int k = 0; k < nArgs; ++k) {
        const uint8_t cKind = e.tRef.atArgs[k].cKind;
        if (cKind == kNodeCall || cKind == kNodeCallArgs) return false;
    }
    return true;
}

TTekSeries tTekColumn(IFmaExecState& st, int iSeries) {
    TTekSeries s{&st, iSeries};
    const TFmaColumn col = st.tSeriesColumn(iSeries);
    if (col.p && col.n > 0 && col.iFirst >= 0) s.p = col.p, s.iFirst = col.iFirst, s.n = static_cast<uint32_t>(col.n);
    return s;
}

// The highest high and lowest low of the window of n bars that ends at an
// index, kept from one index to the next: when the value leaving was the
// extreme, it is looked for again. Known only for windows of plain values,
// which have one max and one min whatever the order.
class CTekSliding {
public:
    CTekSliding(const TTekSeries& h, const TTekSeries& l, double n) : m_h(h), m_l(l), m_n(n) {}
    bool bAt(int j, double& rHigh, double& rLow) {
        if (j < 0) return m_iLast = -1, false;
        const int iBars = m_n >= j + 1 ? j + 1 : static_cast<int>(std::ceil(m_n));
        const int iLow = j - iBars + 1;
        if (iLow < m_h.iFirst || iLow < m_l.iFirst || j - m_h.iFirst >= static_cast<int64_t>(m_h.n) ||
            j - m_l.iFirst >= static_cast<int64_t>(m_l.n))
            return m_iLast = -1, false;
        if (m_iLast < 0 || j < m_iLast || j > m_iLast + 1) {
            vScan(j, iBars);
        } else if (j == m_iLast + 1) {
            const double x = dH(j), y = dL(j);
            if (!bTekPlain(x) || !bTekPlain(y)) m_iOdd = j;
            if (m_iOdd >= iLow) {
                // not known: worked out again once the odd value has left
            } else if (m_iOddSeen == m_iLast) {
                vScan(j, iBars);  // the last window was not known: its extremes were not kept
            } else if (iBars == m_iBars + 1) {
                m_dHigh = std::max(m_dHigh, x), m_dLow = std::min(m_dLow, y);
            } else {
                const double xOut = dH(j - iBars), yOut = dL(j - iBars);
                const bool bHigh = x >= m_dHigh || xOut != m_dHigh, bLow = y <= m_dLow || yOut != m_dLow;
                if (bHigh && bLow) m_dHigh = std::max(m_dHigh, x), m_dLow = std::min(m_dLow, y);
                else vScan(j, iBars);
            }
        }
        m_iLast = j, m_iBars = iBars;
        if (m_iOdd >= iLow) return m_iOddSeen = j, false;
        rHigh = m_dHigh, rLow = m_dLow;
        return true;
    }

private:
    double dH(int k) const { return m_h.p[k - m_h.iFirst]; }
    double dL(int k) const { return m_l.p[k - m_l.iFirst]; }
    void vScan(int j, int iBars) {
        m_dHigh = dH(j), m_dLow = dL(j);
        for (int k = j - iBars + 1; k < j; ++k) m_dHigh = std::max(m_dHigh, dH(k)), m_dLow = std::min(m_dLow, dL(k));
        for (int k = j - iBars + 1; k <= j; ++k)
            if (!bTekPlain(dH(k)) || !bTekPlain(dL(k))) m_iOdd = std::max(m_iOdd, k);
    }
    const TTekSeries& m_h;
    const TTekSeries& m_l;
    const double m_n;
    int m_iLast = -1, m_iBars = 0;
    int m_iOdd = INT_MIN;      // the last index read whose high or low is not plain
    int m_iOddSeen = INT_MIN;  // the last index whose window held it
    double m_dHigh = 0, m_dLow = 0;
};

// The window of n bars (not before index 0) that ends at each of the un
// indexes pw, over highs and lows that lie from index 0 to iTop at least:
// its highest high and lowest low, known where all its values are plain (one
// max and one min whatever the order). In blocks of the window's length,
// the extremes from a block's start and to its end: a window is the end of
// one block and the start of the next.
struct TTekBlocks {
    size_t w;  // the window's bars, the blocks' length
    const double *pgh, *pgl, *phh, *phl;  // from a block's start, to its end
};

// The blocks over highs and lows that lie from index 0 to iTop at least, for
// windows of n bars: the extremes from a block's start and to its end.
// bPlain: all of those values are plain (then no count of the others is kept).
TTekBlocks tTekBlocks(const double* h, const double* l, int32_t iTop, double n, bool bPlain, TTekScratch& z) {
    const size_t M = static_cast<size_t>(iTop) + 1;
    const size_t w = n >= static_cast<double>(M) ? M : static_cast<size_t>(std::ceil(n));
    z.vBlock.resize(4 * M);
    double* const pgh = z.vBlock.data();
    double* const pgl = pgh + M;
    double* const phh = pgl + M;
    double* const phl = phh + M;
    if (!bPlain) {
        z.vOdd.resize(M + 1);
        int32_t* const pOdd = z.vOdd.data();
        pOdd[0] = 0;
        for (size_t i = 0; i < M; ++i) pOdd[i + 1] = pOdd[i] + (bTekOdd(h[i]) | bTekOdd(l[i]));
    }
    for (size_t s = 0; s < M; s += w) {
        const size_t e = std::min(s + w, M);
        double xh = h[s], xl = l[s];
        pgh[s] = xh, pgl[s] = xl;
        for (size_t i = s + 1; i < e; ++i) xh = std::max(xh, h[i]), xl = std::min(xl, l[i]), pgh[i] = xh, pgl[i] = xl;
        xh = h[e - 1], xl = l[e - 1];
        phh[e - 1] = xh, phl[e - 1] = xl;
        for (size_t i = e - 1; i-- > s;) xh = std::max(xh, h[i]), xl = std::min(xl, l[i]), phh[i] = xh, phl[i] = xl;
    }
    return {w, pgh, pgl, phh, phl};
}

// The window of n bars (not before index 0) that ends at each of the first
// un indexes pw, over the blocks t: its highest high and lowest low, known
// where all its values are plain (one max and one min whatever the order).
// A window is the end of one block and the start of the next.
void vTekBlockWindows(const TTekBlocks& t, bool bPlain, double n, const int32_t* pw, size_t un, TTekScratch& z) {
    const int32_t* const pOdd = z.vOdd.data();
    uint8_t* const pKnown = z.vKnown.data();
    double* const pHigh = z.vHigh.data();
    double* const pLow = z.vLow.data();
    for (size_t k = 0; k < un; ++k) {
        const int32_t j = pw[k];
        if (j < 0) {
            pKnown[k] = 0;
            continue;
        }
        const size_t uj = static_cast<size_t>(j);
        // A window of all the bars so far lies in the first block.
        const size_t iLow = n >= static_cast<double>(j) + 1 ? 0 : uj + 1 - t.w;
        pKnown[k] = bPlain || pOdd[uj + 1] == pOdd[iLow];
        pHigh[k] = iLow == 0 ? t.pgh[uj] : std::max(t.phh[iLow], t.pgh[uj]);
        pLow[k] = iLow == 0 ? t.pgl[uj] : std::min(t.phl[iLow], t.pgl[uj]);
    }
}

// Whether the m highs and lows are all plain.
bool bTekAllPlain(const double* h, const double* l, size_t m) {
    for (size_t i = 0; i < m; ++i)
        if (bTekOdd(h[i]) | bTekOdd(l[i])) return false;
    return true;
}

bool bTekAvx() {
#if defined(TQ_TEK_AVX)
    static const bool s_bAvx = __builtin_cpu_supports("avx");
    return s_bAvx;
#else
    return false;
#endif
}

// The three series' indexes of a run (un each) are one index and the ones after it.
bool bTekRising(const int32_t* pj, size_t un) {
    const int32_t j0 = pj[0];
    for (size_t x = 0; x < 3; ++x) {
        const int32_t* const p = pj + x * un;
        size_t k = 0;
#if defined(__SSE2__)
        // Four at a time: the differences from j0, 1, 2, 3 ..., ored.
        const __m128i vStep = _mm_set1_epi32(4);
        __m128i vWant = _mm_add_epi32(_mm_set1_epi32(j0), _mm_set_epi32(3, 2, 1, 0)), vOff = _mm_setzero_si128();
        for (; k + 4 <= un; k += 4, vWant = _mm_add_epi32(vWant, vStep))
            vOff = _mm_or_si128(vOff, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), vWant));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(vOff, _mm_setzero_si128())) != 0xffff) return false;
#endif
        for (; k < un; ++k)
            if (p[k] != j0 + static_cast<int32_t>(k)) return false;
    }
    return true;
}

// tTekMoves of the bars at indexes j0, j0 + 1 ... (the close, high and low
// at the same index, read from columns), two bars at a time from the first
// one that is not index 0 on: the same comparisons, selections and
// differences lane by lane. Gives the bars done (from the first).
#if defined(TQ_TEK_AVX)
// iTekMovesRising's steps four bars at a time with AVX, from bar k on; gives the bars done.
[[gnu::target("avx")]] size_t iTekMovesRisingAvx(const double* c, const double* h, const double* l, int32_t j0, double n,
                                                 TTekMoves* pOut, size_t k, size_t un) {
    const __m256d vn = _mm256_set1_pd(n), vSign = _mm256_set1_pd(-0.0);
    const __m256d vAll = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
    for (; k + 4 <= un; k += 4) {
        const int32_t j = j0 + static_cast<int32_t>(k);
        const __m256d H = _mm256_loadu_pd(h + j), Hp = _mm256_loadu_pd(h + j - 1), Lo = _mm256_loadu_pd(l + j),
                      Lp = _mm256_loadu_pd(l + j - 1), Cp = _mm256_loadu_pd(c + j - 1);
        const __m256d L = _mm256_min_pd(_mm256_set_pd(j + 4.0, j + 3.0, j + 2.0, j + 1.0), vn);
        const __m256d up = _mm256_sub_pd(H, Hp), down = _mm256_sub_pd(Lp, Lo);
        const __m256d gtH = _mm256_cmp_pd(H, Hp, _CMP_GT_OS), ltL = _mm256_cmp_pd(Lp, Lo, _CMP_LT_OS),
                      ltH = _mm256_cmp_pd(H, Hp, _CMP_LT_OS), gtL = _mm256_cmp_pd(Lp, Lo, _CMP_GT_OS);
        const __m256d bUp = _mm256_and_pd(gtH, ltL), bDown = _mm256_andnot_pd(bUp, _mm256_and_pd(ltH, gtL));
        const __m256d bRest = _mm256_andnot_pd(_mm256_or_pd(_mm256_or_pd(bUp, bDown), _mm256_or_pd(ltH, ltL)), vAll);
        const __m256d bUpLarger = _mm256_cmp_pd(up, down, _CMP_GT_OS);
        const __m256d pdm = _mm256_and_pd(_mm256_or_pd(bUp, _mm256_and_pd(bRest, bUpLarger)), up);
        const __m256d mdm = _mm256_and_pd(_mm256_or_pd(bDown, _mm256_andnot_pd(bUpLarger, bRest)), down);
        const __m256d a1 = _mm256_andnot_pd(vSign, _mm256_sub_pd(H, Lo)),
                      a2 = _mm256_andnot_pd(vSign, _mm256_sub_pd(H, Cp)),
                      a3 = _mm256_andnot_pd(vSign, _mm256_sub_pd(Lo, Cp));
        const __m256d tr = _mm256_max_pd(a3, _mm256_max_pd(a2, a1));
        // Bar by bar: pdm, mdm, tr, L.
        const __m256d t0 = _mm256_unpacklo_pd(pdm, mdm), t1 = _mm256_unpackhi_pd(pdm, mdm),
                      t2 = _mm256_unpacklo_pd(tr, L), t3 = _mm256_unpackhi_pd(tr, L);
        _mm256_storeu_pd(&pOut[k].pdm, _mm256_permute2f128_pd(t0, t2, 0x20));
        _mm256_storeu_pd(&pOut[k + 1].pdm, _mm256_permute2f128_pd(t1, t3, 0x20));
        _mm256_storeu_pd(&pOut[k + 2].pdm, _mm256_permute2f128_pd(t0, t2, 0x31));
        _mm256_storeu_pd(&pOut[k + 3].pdm, _mm256_permute2f128_pd(t1, t3, 0x31));
    }
    return k;
}
#endif

size_t iTekMovesRising(const double* c, const double* h, const double* l, int32_t j0, double n, TTekMoves* pOut,
                       size_t un) {
    size_t k = j0 == 0 ? 1 : 0;  // index 0 has no moves
    if (j0 < 0) return 0;
#if defined(TQ_TEK_AVX)
    if (bTekAvx()) k = iTekMovesRisingAvx(c, h, l, j0, n, pOut, k, un);
#endif
#if defined(__SSE2__)
    const __m128d vn = _mm_set1_pd(n), vSign = _mm_set1_pd(-0.0), vAll = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (; k + 2 <= un; k += 2) {
        const int32_t j = j0 + static_cast<int32_t>(k);
        const __m128d H = _mm_loadu_pd(h + j), Hp = _mm_loadu_pd(h + j - 1), Lo = _mm_loadu_pd(l + j),
                      Lp = _mm_loadu_pd(l + j - 1), Cp = _mm_loadu_pd(c + j - 1);
        // std::min(n, j + 1): j + 1 where it is below n, else n.
        const __m128d L = _mm_min_pd(_mm_set_pd(j + 2.0, j + 1.0), vn);
        const __m128d up = _mm_sub_pd(H, Hp), down = _mm_sub_pd(Lp, Lo);
        const __m128d gtH = _mm_cmpgt_pd(H, Hp), ltL = _mm_cmplt_pd(Lp, Lo), ltH = _mm_cmplt_pd(H, Hp),
                      gtL = _mm_cmpgt_pd(Lp, Lo);
        const __m128d bUp = _mm_and_pd(gtH, ltL), bDown = _mm_andnot_pd(bUp, _mm_and_pd(ltH, gtL));
        const __m128d bRest = _mm_andnot_pd(_mm_or_pd(_mm_or_pd(bUp, bDown), _mm_or_pd(ltH, ltL)), vAll);
        const __m128d bUpLarger = _mm_cmpgt_pd(up, down);
        const __m128d pdm = _mm_and_pd(_mm_or_pd(bUp, _mm_and_pd(bRest, bUpLarger)), up);
        const __m128d mdm = _mm_and_pd(_mm_or_pd(bDown, _mm_andnot_pd(bUpLarger, bRest)), down);
        // std::max of the three: the first, replaced by a later one larger than it.
        const __m128d a1 = _mm_andnot_pd(vSign, _mm_sub_pd(H, Lo)), a2 = _mm_andnot_pd(vSign, _mm_sub_pd(H, Cp)),
                      a3 = _mm_andnot_pd(vSign, _mm_sub_pd(Lo, Cp));
        const __m128d tr = _mm_max_pd(a3, _mm_max_pd(a2, a1));
        _mm_storeu_pd(&pOut[k].pdm, _mm_unpacklo_pd(pdm, mdm));
        _mm_storeu_pd(&pOut[k].tr, _mm_unpacklo_pd(tr, L));
        _mm_storeu_pd(&pOut[k + 1].pdm, _mm_unpackhi_pd(pdm, mdm));
        _mm_storeu_pd(&pOut[k + 1].tr, _mm_unpackhi_pd(tr, L));
    }
#else
    (void)c, (void)h, (void)l, (void)n, (void)pOut, (void)un;
#endif
    return k;
}

#if defined(TQ_TEK_AVX)
// ADX's averages over the bars k0 to un - 1 of a run whose bars all step (a
// rising run from its third bar on), with AVX: the true ranges' average a
// scalar chain; the directional moves' two and, kLag bars behind, DX's in
// the lanes of one division; a bar's DI+ and DI-, the DX of the bar kAhead
// before it and tr / L of the bar kAhead after it in the lanes of another.
// No chain goes through the second division, and the chains' latencies
// overlap. Per value the operations are dTekDmiStep's, in its order. t holds
// the working values 0 to 3 before bar k0 and after the last; pScratch four
// values a bar.
[[gnu::target("avx")]] void vTekAdxAvx(const TTekMoves* pMoves, const int32_t* pj, size_t k0, size_t un, double t5,
                                       double* pStep, double* pScratch, double (&t)[4]) {
    constexpr size_t kAhead = 3, kLag = kAhead + 3;
    double* const pDx = pScratch;           // per bar, its DX
    double* const pTrL = pScratch + un;     // per bar, tr / L
    double* const pDi = pScratch + 2 * un;  // per bar, DI+ and DI-
    const __m256d vOne = _mm256_set1_pd(1), vHundred = _mm256_set1_pd(100);
    const __m128d vSign = _mm_set1_pd(-0.0), vZero = _mm_setzero_pd();
    double t2 = t[2], t3 = t[3];
    auto dx = [](double pdi, double mdi) { return pdi + mdi == 0 ? 0 : std::fabs(pdi - mdi) * 100 / (pdi + mdi); };
    for (size_t k = k0; k < un && k < k0 + kAhead; ++k) pTrL[k] = pMoves[k].tr / pMoves[k].L;
    // Lanes: the two directional averages, then (twice) DX's average, a
    // placeholder of 0 until its first bar.
    __m256d V = _mm256_set_pd(0, 0, t[1], t[0]);
    const size_t kLagged = k0 + kLag;
    for (size_t k = k0; k < un; ++k) {
        const TTekMoves& m = pMoves[k];
        const double L = m.L;
        t2 = pTrL[k] + (L - 1) * t2 / L;
        const size_t q = k >= kLagged ? k - kLag : k0;
        if (k == kLagged) V = _mm256_blend_pd(V, _mm256_set1_pd(t3), 0xC);
        const __m256d vL = _mm256_blend_pd(_mm256_set1_pd(L), _mm256_set1_pd(pMoves[q].L), 0xC);
        const __m256d vX = _mm256_blend_pd(_mm256_loadu_pd(&m.pdm), _mm256_set1_pd(pDx[q]), 0xC);
        V = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(vL, vOne), V), vX), vL);
        double* const pLine = pStep + kTekStep * k;
        _mm_storeu_pd(pLine + 1, _mm256_castpd256_pd128(V));
        pLine[3] = t2, pLine[5] = pj[k], pLine[6] = t5;
        if (k >= kLagged) {
            double* const pLag = pStep + kTekStep * q;
            const double x = _mm_cvtsd_f64(_mm256_extractf128_pd(V, 1));
            pLag[0] = x, pLag[4] = x;
        }
        // The DX of the bar kAhead before (till then of bar k0, written again later) and tr / L of the bar kAhead after.
        const size_t kBefore = k >= k0 + kAhead ? k - kAhead : k0, kAfter = k + kAhead < un ? k + kAhead : un - 1;
        const __m128d vDiBefore = _mm_loadu_pd(pDi + 2 * kBefore);
        const __m128d vMdi = _mm_unpackhi_pd(vDiBefore, vDiBefore);
        const __m128d vSum = _mm_add_sd(vDiBefore, vMdi);
        const __m128d vDiff =
            _mm_mul_sd(_mm_andnot_pd(vSign, _mm_sub_sd(vDiBefore, vMdi)), _mm256_castpd256_pd128(vHundred));
        const __m128d vT2 = _mm_set1_pd(t2);
        const __m256d vNum = _mm256_insertf128_pd(_mm256_mul_pd(V, vHundred),
                                                  _mm_unpacklo_pd(vDiff, _mm_set_sd(pMoves[kAfter].tr)), 1);
        const __m256d vDen = _mm256_insertf128_pd(_mm256_castpd128_pd256(vT2),
                                                  _mm_unpacklo_pd(vSum, _mm_set_sd(pMoves[kAfter].L)), 1);
        const __m256d R = _mm256_div_pd(vNum, vDen);
        _mm_storeu_pd(pDi + 2 * k, _mm_andnot_pd(_mm_cmpeq_pd(vT2, vZero), _mm256_castpd256_pd128(R)));
        const __m128d vHigh = _mm256_extractf128_pd(R, 1);
        pDx[kBefore] = _mm_cvtsd_f64(_mm_andnot_pd(_mm_cmpeq_sd(vSum, vZero), vHigh));
        pTrL[kAfter] = _mm_cvtsd_f64(_mm_unpackhi_pd(vHigh, vHigh));
    }
    for (size_t r = un >= k0 + kAhead ? un - kAhead : k0; r < un; ++r) pDx[r] = dx(pDi[2 * r], pDi[2 * r + 1]);
    t[0] = _mm256_cvtsd_f64(V);
    t[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(_mm256_castpd256_pd128(V), _mm256_castpd256_pd128(V)));
    if (un > kLagged) t3 = _mm_cvtsd_f64(_mm256_extractf128_pd(V, 1));
    for (size_t r = un > kLagged ? un - kLag : k0; r < un; ++r) {
        const double L = pMoves[r].L;
        t3 = ((L - 1) * t3 + pDx[r]) / L;
        pStep[kTekStep * r] = t3, pStep[kTekStep * r + 4] = t3;
    }
    t[2] = t2, t[3] = t3;
}
#endif


#if defined(TQ_TEK_AVX)
[[gnu::target("avx")]] bool bTekAllPlainAvx(const double* h, const double* l, size_t m) {
    size_t i = 0;
    // NaN: unordered with itself; -0: equal to 0, its sign bit kept by the mask.
    __m256d vOdd = _mm256_setzero_pd();
    const __m256d vZero = _mm256_setzero_pd();
    for (; i + 4 <= m; i += 4) {
        const __m256d x = _mm256_loadu_pd(h + i), y = _mm256_loadu_pd(l + i);
        vOdd = _mm256_or_pd(vOdd, _mm256_or_pd(_mm256_cmp_pd(x, x, _CMP_UNORD_Q), _mm256_cmp_pd(y, y, _CMP_UNORD_Q)));
        vOdd = _mm256_or_pd(vOdd, _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(x, vZero, _CMP_EQ_OQ), x),
                                               _mm256_and_pd(_mm256_cmp_pd(y, vZero, _CMP_EQ_OQ), y)));
    }
    return _mm256_movemask_pd(vOdd) == 0 && bTekAllPlain(h + i, l + i, m - i);
}

// dTekRsv of the bars k0 to un - 1 of a rising run from index j0 on, four at
// a time with AVX, where each window is whole (index j0 + k0 at least the
// window's length) and its values plain: its extremes from the blocks, which
// then are the bar's high and low taken into them, bit for bit.
[[gnu::target("avx")]] void vTekRsvAvx(const double* pc, const TTekBlocks& t, int32_t j0, size_t k0, size_t un,
                                       double* pRsv) {
    const __m256d vHundred = _mm256_set1_pd(100);
    size_t k = k0;
    for (; k + 4 <= un; k += 4) {
        const size_t j = static_cast<size_t>(j0) + k, iLow = j + 1 - t.w;
        const __m256d H = _mm256_max_pd(_mm256_loadu_pd(t.phh + iLow), _mm256_loadu_pd(t.pgh + j));
        const __m256d L = _mm256_min_pd(_mm256_loadu_pd(t.phl + iLow), _mm256_loadu_pd(t.pgl + j));
        const __m256d C = _mm256_loadu_pd(pc + j);
        const __m256d R = _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(C, L), vHundred), _mm256_sub_pd(H, L));
        _mm256_storeu_pd(pRsv + k, _mm256_and_pd(_mm256_cmp_pd(L, H, _CMP_LT_OQ), R));
    }
    for (; k < un; ++k) {
        const size_t j = static_cast<size_t>(j0) + k, iLow = j + 1 - t.w;
        const double hh = std::max(t.phh[iLow], t.pgh[j]), ll = std::min(t.phl[iLow], t.pgl[j]);
        pRsv[k] = ll < hh ? (pc[j] - ll) * 100 / (hh - ll) : 0;
    }
}
#endif

bool bTekAllPlainOf(const double* h, const double* l, size_t m) {
#if defined(TQ_TEK_AVX)
    if (bTekAvx()) return bTekAllPlainAvx(h, l, m);
#endif
    return bTekAllPlain(h, l, m);
}

// The highest of n indexes, -1 for none.
int32_t iTekHighest(const int32_t* p, size_t n) {
    size_t x = 0;
    int32_t iTop = -1;
#if defined(__SSE2__)
    __m128i vTop = _mm_set1_epi32(-1);
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        const __m128i gt = _mm_cmpgt_epi32(v, vTop);
        vTop = _mm_or_si128(_mm_and_si128(gt, v), _mm_andnot_si128(gt, vTop));
    }
    int32_t a[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), vTop);
    iTop = std::max(std::max(a[0], a[1]), std::max(a[2], a[3]));
#endif
    for (; x < n; ++x) iTop = std::max(iTop, p[x]);
    return iTop;
}

[[gnu::noinline]] TTekAhead& rTekWorkAhead(int c, const TTekShape& sh, const TFmaEntry& e, IFmaExecState& st, const int* aiSeries,
                         int iPosition, const TFmaRun& run, int b) {
    TTekAhead* pA = nullptr;
    for (const auto& x : t_vTekAhead)
        if (x->uRun != run.uSerial) {
            pA = x.get();
            break;
        }
    if (!pA) pA = t_vTekAhead.emplace_back(std::make_unique<TTekAhead>()).get();
    TTekAhead& a = *pA;
    a.pState = &st, a.iPosition = iPosition, a.uRun = run.uSerial, a.bLive = true;
    a.pOut = &st.rOneData(iPosition);
    a.iFrom = a.iNext = b, a.iTo = run.iAheadTo;
    t_apTekHot[static_cast<unsigned>(iPosition) % kTekHot] = pA;
    const int n = a.iTo - b + 1;
    const size_t un = static_cast<size_t>(n);
    TTekScratch& z = t_tTekScratch;
    z.vIndex.resize(3 * un);
    int32_t* const pj = z.vIndex.data();
    for (int x = 0; x < 3; ++x) st.vSeriesIndexes(aiSeries[x], b, n, pj + x * un);
    a.vSame.resize(un);
    a.vStep.resize(kTekStep * un);
    TTekInputs in{tTekColumn(st, aiSeries[0]), tTekColumn(st, aiSeries[1]), tTekColumn(st, aiSeries[2]),
                  tTekColumn(st, aiSeries[3])};
    double args[4] = {1, 1, 1, 1};
    for (int k = 0; k < sh.nArgs; ++k) args[k] = dFmaPeriodArg(st, e, k, b);
    const bool bWindows = ((c >= 4 && c <= 8) || c == 13 || c == 14 || c == 16) && in.h.n && in.l.n;
    const double* const pStart = a.pOut->TempData;
    uint8_t* const pSame = a.vSame.data();
    double* const pStep = a.vStep.data();
    // Where every index read lies in the columns from index 0, reads without a call.
    const bool bRising = bTekRising(pj, un);
    const int32_t iTop = bRising ? std::max(pj[0] + static_cast<int32_t>(un) - 1, -1) : iTekHighest(pj, 3 * un);
    bool bColumns = true;
    for (const TTekSeries* p : {&in.c, &in.h, &in.l, &in.v})
        bColumns = bColumns && p->p && p->iFirst == 0 && static_cast<int64_t>(iTop) < static_cast<int64_t>(p->n);
    TTekBlocks tBlocks{};
    size_t uRsvFrom = un;  // from this bar on, K's raw stochastics four at a time
    // Over plain highs and lows, each bar's window extremes: in blocks over
    // the columns, else kept from bar to bar.
    if (bWindows) {
        z.vHigh.resize(un), z.vLow.resize(un), z.vKnown.resize(un);
        const int32_t* const pw = c == 13 || c == 14 ? pj + un : pj;  // SAR's window ends at the high's index
        if (bColumns && iTop >= 0) {
            const bool bPlain = bTekAllPlainOf(in.h.p, in.l.p, static_cast<size_t>(iTop) + 1);
            tBlocks = tTekBlocks(in.h.p, in.l.p, iTop, args[0], bPlain, z);
            // K's raw stochastics where the windows are whole and plain: four at a time, from the blocks.
            if (bPlain && bRising && c >= 4 && c <= 8 && bTekAvx()) {
                const int64_t iWhole = static_cast<int64_t>(tBlocks.w) - pj[0];
                uRsvFrom = static_cast<size_t>(std::clamp<int64_t>(iWhole, 0, static_cast<int64_t>(un)));
            }
            vTekBlockWindows(tBlocks, bPlain, args[0], pw, uRsvFrom, z);
        } else {
            CTekSliding w(in.h, in.l, args[0]);
            for (size_t k = 0; k < un; ++k) z.vKnown[k] = w.bAt(pw[k], z.vHigh[k], z.vLow[k]);
        }
    }
    auto vBuild = [&](auto& in) {
        constexpr bool kColumns = std::is_same_v<std::decay_t<decltype(in)>, TTekInputsOf<true>>;
        // The working values carried in scalars from bar to bar, each bar's step
        // on an array of its own: nothing takes their address for long, and
        // they stay in registers.
        auto vRun = [&](auto slot, auto step) {
            unsigned uAnySame = 0;
            double t0 = pStart[0], t1 = pStart[1], t2 = pStart[2], t3 = pStart[3], t4 = pStart[4], t5 = pStart[5];
            for (size_t k = 0; k < un; ++k) {
                double T[6] = {t0, t1, t2, t3, t4, t5};
                in.j = pj[k], in.jh = pj[un + k], in.jl = pj[2 * un + k];
                if (bWindows) in.bWindowKnown = z.vKnown[k], in.dWindowHigh = z.vHigh[k], in.dWindowLow = z.vLow[k];
                const bool bSame = bTekSameAt<decltype(slot)::value>(in, T, b + static_cast<int>(k));
                pSame[k] = bSame;
                uAnySame |= bSame;
                double* const pAfter = pStep + kTekStep * k;
                pAfter[0] = bSame ? 0 : step(k, T);
                t0 = T[0], t1 = T[1], t2 = T[2], t3 = T[3], t4 = T[4], t5 = T[5];
                pAfter[1] = t0, pAfter[2] = t1, pAfter[3] = t2, pAfter[4] = t3, pAfter[5] = t4, pAfter[6] = t5;
            }
            a.bAnySame = uAnySame != 0;
        };
        using S2 = std::integral_constant<int, 2>;
        using S3 = std::integral_constant<int, 3>;
        using S4 = std::integral_constant<int, 4>;
        using S5 = std::integral_constant<int, 5>;
        using SNone = std::integral_constant<int, -1>;
        if (c <= 3 && kColumns) {
            // The bars' moves first, on their own (no working value), then the averages' chains.
            std::vector<TTekMoves>& vMoves = z.vMoves;
            vMoves.resize(un);
            size_t k = 0;
            if (bRising) k = iTekMovesRising(in.c.p, in.h.p, in.l.p, pj[0], args[0], vMoves.data(), un);
            for (; k < un; ++k) {
                in.j = pj[k], in.jh = pj[un + k], in.jl = pj[2 * un + k];
                if (in.j != 0) vMoves[k] = tTekMoves(in, args[0]);
            }
            const TTekMoves* const pMoves = vMoves.data();
            // dTekDmiStep's operations in its order, its quotients two a division.
            auto vChain = [&](auto code) {
                constexpr int C = decltype(code)::value;
                double t0 = pStart[0], t1 = pStart[1], t2 = pStart[2], t3 = pStart[3], t4 = pStart[4];
                const double t5 = pStart[5];
                unsigned uAnySame = 0;
                // Bars 0 and 1 decide the same-bar rule for the rest of a rising run: from bar 2 on every bar steps.
                size_t kEnd = un;
#if defined(TQ_TEK_AVX)
                const bool bAvx = C == 3 && bTekAvx() && bRising && un > 2;
                if (bAvx) kEnd = 2;
#endif
                for (size_t k = 0; k < kEnd; ++k) {
                    const int j = pj[k];
                    const bool bSame = b + static_cast<int>(k) != 0 && static_cast<double>(j) == t4;
                    pSame[k] = bSame;
                    uAnySame |= bSame;
                    double v = 0;
                    if (!bSame && j != 0) {
                        const TTekMoves& m = pMoves[k];
                        const double L = m.L, a = L - 1;
                        double q0, q1;
                        vTekDivide(m.tr, a * t2, L, L, q0, q1);
                        t2 = q0 + q1;
                        vTekDivide(a * t0 + m.pdm, a * t1 + m.mdm, L, L, t0, t1);
                        double pdi, mdi;
                        vTekDivide(t0 * 100, t1 * 100, t2, t2, pdi, mdi);
                        pdi = t2 == 0 ? 0 : pdi, mdi = t2 == 0 ? 0 : mdi;
                        t4 = j;
                        if constexpr (C == 1) {
                            v = pdi;
                        } else if constexpr (C == 2) {
                            v = mdi;
                        } else {
                            const double dx = pdi + mdi == 0 ? 0 : std::fabs(pdi - mdi) * 100 / (pdi + mdi);
                            v = t3 = (a * t3 + dx) / L;
                        }
                    }
                    double* const pAfter = pStep + kTekStep * k;
                    pAfter[0] = v;
                    pAfter[1] = t0, pAfter[2] = t1, pAfter[3] = t2, pAfter[4] = t3, pAfter[5] = t4, pAfter[6] = t5;
                }
#if defined(TQ_TEK_AVX)
                if (bAvx) {
                    std::memset(pSame + kEnd, 0, un - kEnd);
                    z.vInput.resize(4 * un);
                    double t[4] = {t0, t1, t2, t3};
                    vTekAdxAvx(pMoves, pj, kEnd, un, t5, pStep, z.vInput.data(), t);
                }
#endif
                a.bAnySame = uAnySame != 0;
            };
            if (c == 1) vChain(std::integral_constant<int, 1>{});
            else if (c == 2) vChain(std::integral_constant<int, 2>{});
            else vChain(std::integral_constant<int, 3>{});
        } else if (c <= 3) {
            vRun(S4{}, [&](size_t, double* T) { return dTekDmi(c, in, T, args[0]); });
        } else if (c <= 8) {
            // The raw stochastics first, on their own, then the averages' chain.
            std::vector<double>& vRsv = z.vInput;
            vRsv.resize(un);
#if defined(TQ_TEK_AVX)
            if (uRsvFrom < un) vTekRsvAvx(in.c.p, tBlocks, pj[0], uRsvFrom, un, vRsv.data());
#endif
            for (size_t k = 0; k < uRsvFrom; ++k) {
                in.j = pj[k], in.jh = pj[un + k], in.jl = pj[2 * un + k];
                if (bWindows) in.bWindowKnown = z.vKnown[k], in.dWindowHigh = z.vHigh[k], in.dWindowLow = z.vLow[k];
                vRsv[k] = in.j != 0 ? dTekRsv(in, args[0]) : 0;
            }
            const double* const pRsv = vRsv.data();
            vRun(S2{}, [&](size_t k, double* T) { return dTekKdOf(c, in.j, [&] { return pRsv[k]; }, T, args[1], args[2]); });
        } else if (c <= 11) {
            vRun(S4{}, [&](size_t, double* T) { return dTekMacd(c, in, T, args[0], args[1], args[2]); });
        } else if (c == 12) {
            vRun(S3{}, [&](size_t, double* T) { return dTekRsi(in, T, args[0]); });
        } else if (c <= 14) {
            vRun(S5{}, [&](size_t, double* T) { return dTekSar(c, in, T, args[0], args[1], args[2], args[3]); });
        } else if (c == 15) {
            vRun(SNone{}, [&](size_t, double*) { return dTekVr(in, args[0]); });
        } else {
            vRun(SNone{}, [&](size_t, double*) { return dTekWms(in, args[0]); });
        }
    };
    if (bColumns) {
        TTekInputsOf<true> inColumns;
        auto take = [](TTekSeriesOf<true>& to, const TTekSeries& from) {
            to.st = from.st, to.iSeries = from.iSeries, to.p = from.p, to.iFirst = from.iFirst, to.n = from.n;
        };
        take(inColumns.c, in.c), take(inColumns.h, in.h), take(inColumns.l, in.l), take(inColumns.v, in.v);
        vBuild(inColumns);
    } else {
        vBuild(in);
    }
    return a;
}

}  // namespace

uint64_t uFmaNewRun() {
    static std::atomic<uint64_t> s_uRuns{0};
    return ++s_uRuns;
}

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

namespace {

// A call not answered from its run worked out ahead: bar by bar, or the first of a run.
[[gnu::noinline]] bool bTekExecuteBar(const TFmaEntry& e, IFmaExecState& st, int iPosition, int i, int b,
                                      const TFmaRun& run, TTekAhead* pAhead) {
    if (pAhead) pAhead->bLive = false;  // out of order: bar by bar from here on
    const int c = iTekFunctionCode(e.tRef.szName);
    if (c == 0) return false;
    const TNode* pIn = st.pTekInputs(iPosition);
    if (!pIn || pIn[0].cKind != kNodeCall || pIn[0].cTable() != 1) {
        vTekFault(__LINE__);
        return false;
    }
    const int aiSeries[4] = {pIn[0].wIndex(), pIn[1].wIndex(), pIn[2].wIndex(), pIn[3].wIndex()};
    const TTekShape sh = tTekShape(c);
    if (!pAhead && run.uSerial && run.iAheadTo - b + 1 >= kTekAheadMinBars && bTekFixedArgs(e, sh.nArgs))
        return bTekAnswer(rTekWorkAhead(c, sh, e, st, aiSeries, iPosition, run, b), i, b);
    TTekInputs in{{&st, aiSeries[0]}, {&st, aiSeries[1]}, {&st, aiSeries[2]}, {&st, aiSeries[3]}};
    in.j = st.iSeriesIndex(aiSeries[0], b);
    in.jh = st.iSeriesIndex(aiSeries[1], b);
    in.jl = st.iSeriesIndex(aiSeries[2], b);
    TOneData& od = st.rOneData(iPosition);
    if (bTekSameBar(sh, in, od.TempData, b)) {
        const double kept = od.dValueAt(i, 0);
        od.vSetValue(i, kept);
        return true;
    }
    double args[4] = {1, 1, 1, 1};
    for (int k = 0; k < sh.nArgs; ++k) args[k] = dFmaPeriodArg(st, e, k, b);
    od.vSetValue(i, dTekValue(c, in, od.TempData, args));
    return true;
}

}  // namespace

namespace {

// A call not answered on the fast path: found among the runs in progress, or bar by bar.
[[gnu::noinline]] bool bTekExecuteFound(const TFmaEntry& e, IFmaExecState& st, int iPosition, int i, int b,
                                        const TFmaRun& run) {
    TTekAhead* pAhead = nullptr;
    if (run.uSerial) {
        pAhead = pTekAheadOf(&st, iPosition, run.uSerial);
        if (pAhead && pAhead->bLive && b == pAhead->iNext) {
            t_apTekHot[static_cast<unsigned>(iPosition) % kTekHot] = pAhead;
            return bTekAnswer(*pAhead, i, b);
        }
    }
    return bTekExecuteBar(e, st, iPosition, i, b, run, pAhead);
}

}  // namespace

[[gnu::flatten]] bool bTekExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b) {
    if (!pEntry || !pData) {
        vTekFault(__LINE__);
        return false;
    }
    TTekAhead* const p = t_apTekHot[static_cast<unsigned>(iPosition) % kTekHot];
    const TFmaRun run = pData->tRun();
    // The next bar of the run last answered at this position, appended to its outputs.
    if (p && run.uSerial && p->uRun == run.uSerial && p->pState == pData && p->iPosition == iPosition && p->bLive &&
        b == p->iNext && !p->bAnySame) {
        TOneData& od = *p->pOut;
        std::vector<double>& v = od.Data;
        const double* const pStep = p->vStep.data() + kTekStep * static_cast<size_t>(b - p->iFrom);
        if (od.AssignBeginIndex >= 0 && int64_t{i} - od.AssignBeginIndex == static_cast<int64_t>(v.size()) &&
            v.size() < v.capacity()) {
            v.push_back(pStep[0]);
            vTekCopyTemps(od.TempData, pStep + 1);
            if (++p->iNext > p->iTo) p->bLive = false;
            return true;
        }
        return bTekAnswer(*p, i, b);
    }
    return bTekExecuteFound(*pEntry, *pData, iPosition, i, b, run);
}
