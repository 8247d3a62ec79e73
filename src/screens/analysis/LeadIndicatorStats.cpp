// The market trend screen's sources and statistics: opening the indexes and
// the market statistics streams, the tick interval, the advance/decline
// table, the back-fill requests, the statistics dump and every order-flow
// statistic the bands, the table and the read-out show.
#include "foundation/BugOut.h"
#include "frame/ScreenFrame.h"
#include "platform/Clock.h"
#include "screens/analysis/LeadIndicatorScreen.h"

#include <map>

namespace N_Analysis {

namespace {

// Opens the sources first, because the tick interval and the reference prices are derived from
// them, then serves figures per minute. In whole-market mode a minute is a row of the main index;
// otherwise the tick interval turns it into a row of the statistics streams. tQuantitiesAtRow
// hides that choice, and the averages, differences and energies are computed from its result. A
// source that did not open stays null and reads as 0 or no rows. Back-fills run apart from this,
// on a deadline or on demand.
constexpr const char* kMainCode = "1000";
constexpr const char* kLeadCode = "1000LI";
constexpr const char* kLeadIndicatorStatsStatsCode = "M_010300";

// Set until the first periodic back-fill of the process has run.
std::atomic<bool> g_bLeadIndicatorStatsFirstBackFill{true};

const char* const kMainFields[] = {"成交價", "成交量", "成交張數", "成交筆數", "委買張數", "委買筆數", "委賣張數", "委賣筆數"};

}  // namespace

// Puts the process-wide state back to its start, so the next periodic back-fill again sets the
// short 7920 deadline instead of 59400.
void vResetLeadIndicatorProcessFlags() {
    g_bLeadIndicatorStatsFirstBackFill.store(true);
    g_bLeadIndicatorLeft.store(0);
}

// Truncates toward zero: 2 over 3 gives 666, -7 over 2 gives -3500. A zero divisor gives 0, which
// a caller can't tell from a true zero quotient.
int32_t C_LeadIndicatorScreen::iThousandths(int64_t x, int64_t y) {
    // Exact in integers: a single-precision quotient shows 7/10 as 0.699.
    if (y == 0) return 0;
    return static_cast<int32_t>(x * 1000 / y);
}

int32_t C_LeadIndicatorScreen::iStreamValue(I_TrendStream* p, int iRow, const char* pszName) const {
    if (!p) return 0;
    p->vLock();
    const int32_t v = p->iValue(iRow, p->iField(pszName));
    p->vUnlock();
    return v;
}

// Old handles are dropped before new ones are opened. The statistics streams depend on
// m_pMarketStats; without it they stay null and the figures read from them become 0.
void C_LeadIndicatorScreen::vOpenSources() {
    m_pMainIndex.reset();
    m_pSecondIndex.reset();
    m_pLeadIndex.reset();
    m_pMarketStats.reset();
    m_pIndexStream.reset();
    m_pOrderStream.reset();
    m_pTradeStream.reset();
    m_pBreadthStream.reset();
    I_LeadIndicatorFeed& feed = rLeadIndicatorFeed();
    m_pMainIndex = feed.pOpenCommodity(kMainCode);
    m_pSecondIndex = feed.pOpenCommodity(pszSecondIndexCode(m_cMarketMode));
    m_pLeadIndex = feed.pOpenCommodity(kLeadCode);
    m_pMarketStats = feed.pOpenCommodity(kLeadIndicatorStatsStatsCode);
    if (m_pMainIndex) {
        for (const char* f : kMainFields) m_pMainIndex->bLoadField(f);
        m_pMainIndex->vBackFill(false);
    }
    if (m_pSecondIndex) {
        m_pSecondIndex->bLoadField("成交價");
        m_pSecondIndex->bLoadField("成交量");
        m_pSecondIndex->vBackFill(false);
    }
    if (m_pLeadIndex) m_pLeadIndex->vBackFill(false);
    if (m_pMarketStats) {
        m_pIndexStream = feed.pOpenStatsStream("");
        m_pOrderStream = feed.pOpenStatsStream("委買賣");
        m_pTradeStream = feed.pOpenStatsStream("成交統計");
        m_pBreadthStream = feed.pOpenStatsStream("漲跌平家數");
        feed.vReqMarketStatsResend(0, 65535);
        m_pMarketStats->vBackFill(false);
        for (I_TrendStream* p : {m_pIndexStream.get(), m_pOrderStream.get(), m_pTradeStream.get()})
            if (p) p->vWalk("正常回補");
    }
    // The tick interval of the statistics streams from their first two rows.
    int t0 = -1, t1 = -1;
    if (m_pIndexStream) {
        m_pIndexStream->vLock();
        const int n = m_pIndexStream->iCount();
        const int f = m_pIndexStream->iField("成交時間");
        if (n > 0) t0 = m_pIndexStream->iValue(0, f);
        if (n > 1) t1 = m_pIndexStream->iValue(1, f);
        m_pIndexStream->vUnlock();
    }
    // Two usable times give the step in seconds, such as 32415 - 32400 = 15, hence 60 / 15 = 4
    // rows a minute. Otherwise 1 picks the default case, which also serves the 5-second step with
    // its 12 rows.
    const int d = t0 > 0 && t1 > 0 ? t1 - t0 : 1;
    switch (d) {
    case 10: m_iTicksPerMinute = 6, m_iTicksPerFiveMinutes = 30; break;
    case 15: m_iTicksPerMinute = 4, m_iTicksPerFiveMinutes = 20; break;
    default: m_iTicksPerMinute = 12, m_iTicksPerFiveMinutes = 60; break;
    }
    m_iMainRefPrice = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    m_iSecondRefPrice = m_pSecondIndex ? m_pSecondIndex->iStatus("參考價") : 0;
}

// Rounds seconds of the day up to a minute mark and relies on an ascending grid: with marks 32460
// and 32520, 32460 stays and 32461 becomes 32520. Times beyond the last mark go to 48600, which is
// 13:30.
int C_LeadIndicatorScreen::iMinuteMarkOf(int t) const {
    for (int k : m_vMinuteGrid)
        if (k >= t) return k;
    return 48600;
}

void C_LeadIndicatorScreen::vBuildBreadthTable() {
    std::map<int32_t, T_BreadthMinute> m;
    m[32400] = T_BreadthMinute{32400, 0, 0, 0};
    if (I_TrendStream* p = m_pBreadthStream.get()) {
        p->vLock();
        const int fT = p->iField("成交時間"), fU = p->iField("上漲家數"), fD = p->iField("下跌家數"),
                  fF = p->iField("平盤家數");
        const int n = p->iCount();
        for (int i = 0; i < n; ++i) {
            const int32_t k = iMinuteMarkOf(p->iValue(i, fT));
            // Assignment replaces an earlier row of the same minute, so the latest one wins: with
            // a mark at 32460, rows at 32410 and 32455 share it and the second stays.
            m[k] = T_BreadthMinute{k, p->iValue(i, fU), p->iValue(i, fD), p->iValue(i, fF)};
        }
        m_vBreadth.clear();
        for (const auto& [k, r] : m) m_vBreadth.push_back(r);
        rDrawers().vDrawReadout(*this);
        p->vUnlock();
        return;
    }
    m_vBreadth.clear();
    for (const auto& [k, r] : m) m_vBreadth.push_back(r);
    rDrawers().vDrawReadout(*this);
}

void C_LeadIndicatorScreen::vQueueBackFills(bool bForced) {
    for (I_TrendCommodity* p : {m_pLeadIndex.get(), m_pMainIndex.get(), m_pSecondIndex.get(), m_pMarketStats.get()})
        if (p) p->vBackFill(bForced);
}

void C_LeadIndicatorScreen::vPeriodicBackFill() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // At or past the deadline, or wrapped past zero behind it.
    if (!N_Frame::bLightDue(dwNow, m_dwNextBackFill)) return;
    // One span covers the gaps: with rows 3 and 7 empty it runs from 3 to 7, filled rows included.
    // Left at -1, both ends are sent as 0.
    int iFirst = -1, iLast = -1;
    if (I_TrendStream* p = m_pBreadthStream.get()) {
        p->vLock();
        const int n = p->iCount();
        for (int i = 0; i < n; ++i)
            if (!p->bHasData(i)) {
                if (iFirst < 0) iFirst = i;
                iLast = i;
            }
        p->vUnlock();
    }
    rLeadIndicatorFeed().vReqMarketStatsResend(iFirst < 0 ? 0 : iFirst, iLast < 0 ? 0 : iLast);
    vQueueBackFills(false);
    for (I_TrendStream* p : {m_pIndexStream.get(), m_pOrderStream.get(), m_pTradeStream.get()})
        if (p) p->vWalk("正常回補");
    m_dwLastBackFill = dwNow;
    // exchange reads and clears the flag in one atomic step, so one run in the process gets the
    // short delay, however many screens exist, until vResetLeadIndicatorProcessFlags sets the flag
    // again.
    m_dwNextBackFill = dwNow + (g_bLeadIndicatorStatsFirstBackFill.exchange(false) ? 7920u : 59400u);
}

void C_LeadIndicatorScreen::vForcedBackFill() {
    for (I_TrendCommodity* p : {m_pMainIndex.get(), m_pSecondIndex.get(), m_pLeadIndex.get()})
        if (p) p->vBackFill(true);
    if (!m_pMarketStats) return;
    rLeadIndicatorFeed().vReqMarketStatsResend(0, 65535);
    m_pMarketStats->vBackFill(true);
    for (I_TrendStream* p : {m_pIndexStream.get(), m_pOrderStream.get(), m_pTradeStream.get()})
        if (p) p->vWalk("強迫回補");
}

// Works on streams of its own, released on return, so the screen's stream objects are left alone.
// The lock spans the whole loop, as n is read once.
void C_LeadIndicatorScreen::vDumpStatistics() {
    if (!m_pMarketStats) return;
    I_LeadIndicatorFeed& feed = rLeadIndicatorFeed();
    std::unique_ptr<I_TrendStream> pIndex = feed.pOpenStatsStream("");
    std::unique_ptr<I_TrendStream> pOrders = feed.pOpenStatsStream("委買賣");
    std::unique_ptr<I_TrendStream> pTrades = feed.pOpenStatsStream("成交統計");
    if (pIndex) {
        pIndex->vLock();
        pIndex->vUnlock();
    }
    // Writes one int per name with no bound of its own, so the target array must be as long as the
    // list: 12 for the trades, 20 for the orders. The caller holds the stream's lock.
    auto vGet = [](I_TrendStream& s, int i, std::initializer_list<const char*> names, int* pOut) {
        for (const char* n : names) *pOut++ = s.iValue(i, s.iField(n));
    };
    if (pTrades) {
        I_TrendStream& s = *pTrades;
        s.vLock();
        for (int i = 0, n = s.iCount(); i < n; ++i) {
            const int t = s.iValue(i, s.iField("成交時間"));
            int v[12];
            vGet(s, i,
                 {"基金成交金額", "基金成交量", "基金成交筆數", "股票成交金額", "股票成交量", "股票成交筆數",
                  "認購權證成交金額", "認購權證成交量", "認購權證成交筆數", "認售權證成交金額", "認售權證成交量",
                  "認售權證成交筆數"},
                 v);
            iBugOut(0, "成交統計[%d],T[%d:%d:%d]G[%d:%d:%d]S[%d:%d:%d]WC[%d:%d:%d]WP[%d:%d:%d]", i, t / 3600,
                    t % 3600 / 60, t % 60, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
        }
        s.vUnlock();
    }
    if (pOrders) {
        I_TrendStream& s = *pOrders;
        s.vLock();
        for (int i = 0, n = s.iCount(); i < n; ++i) {
            const int t = s.iValue(i, s.iField("成交時間"));
            int v[20];
            vGet(s, i,
                 {"整體委託買進筆數", "整體委託賣出筆數", "整體委託買進數量", "整體委託賣出數量", "基金委託買進筆數",
                  "基金委託賣出筆數", "基金委託買進數量", "基金委託賣出數量", "股票委託買進筆數", "股票委託賣出筆數",
                  "股票委託買進數量", "股票委託賣出數量", "認購權證委託買進筆數", "認購權證委託賣出筆數",
                  "認購權證委託買進數量", "認購權證委託賣出數量", "認售權證委託買進筆數", "認售權證委託賣出筆數",
                  "認售權證委託買進數量", "認售權證委託賣出數量"},
                 v);
            iBugOut(0,
                    "委買賣[%d],T[%d:%d:%d]整體[%d:%d:%d:%d]G[%d:%d:%d:%d]S[%d:%d:%d:%d]WC[%d:%d:%d:%d]WP[%d:%d:%d:%d]",
                    i, t / 3600, t % 3600 / 60, t % 60, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                    v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19]);
        }
        s.vUnlock();
    }
}

// ---- statistics --------------------------------------------------------

int C_LeadIndicatorScreen::iRowOfMinute(int a) const {
    if (m_bWholeMarket) return a;
    // With 12 rows a minute, minute 10 is row 120; if the order stream has 100 rows, the result is
    // held at 99, so the newest row stands in for minutes not yet reached. An empty or absent
    // stream sets no limit.
    int r = a * m_iTicksPerMinute;
    int n = 0;
    if (m_pOrderStream) {
        m_pOrderStream->vLock();
        n = m_pOrderStream->iCount();
        m_pOrderStream->vUnlock();
    }
    if (n > 0 && r > n - 1) r = n - 1;
    return r;
}

int C_LeadIndicatorScreen::iStatsRows() const {
    if (!m_pIndexStream) return -1;
    m_pIndexStream->vLock();
    const int n = m_pIndexStream->iCount();
    m_pIndexStream->vUnlock();
    return n;
}

// Minutes back to the start of the bar that holds minute a. In five-minute mode 10 gives 5 and 12
// gives 2, so both measure from a multiple of five. A result of 0 tells callers that there is no
// earlier row to subtract.
int C_LeadIndicatorScreen::iWindowAt(int a) const {
    if (a <= 0) return 0;
    if (m_bOneMinute) return 1;
    return a % 5 == 0 ? 5 : a % 5;
}

T_FlowQuantities C_LeadIndicatorScreen::tQuantitiesAtRow(int iRow) const {
    T_FlowQuantities q;
    if (m_bWholeMarket) {
        if (!m_pMainIndex) return q;
        q.lBuyLots = m_pMainIndex->iValue(iRow, "委買張數");
        q.lSellLots = m_pMainIndex->iValue(iRow, "委賣張數");
        q.lBuyOrders = m_pMainIndex->iValue(iRow, "委買筆數");
        q.lSellOrders = m_pMainIndex->iValue(iRow, "委賣筆數");
        q.lTraded = m_pMainIndex->iValue(iRow, "成交張數");
        return q;
    }
    if (I_TrendStream* p = m_pOrderStream.get()) {
        p->vLock();
        auto v = [&](const char* n) -> int64_t { return p->iValue(iRow, p->iField(n)); };
        // Buying at limit-up and selling at limit-down are taken out of lots and orders alike, so
        // that the averages divide matching figures. The whole-market branch uses the index fields
        // as they are.
        q.lBuyLots = v("股票委託買進數量") - v("股票漲停委託買進數量");
        q.lSellLots = v("股票委託賣出數量") - v("股票跌停委託賣出數量");
        q.lBuyOrders = v("股票委託買進筆數") - v("股票漲停委託買進筆數");
        q.lSellOrders = v("股票委託賣出筆數") - v("股票跌停委託賣出筆數");
        p->vUnlock();
    }
    // The order stream is already unlocked here and iStreamValue locks the trade stream by itself,
    // so this method does not hold both locks at once.
    q.lTraded = iStreamValue(m_pTradeStream.get(), iRow, "股票成交量");
    return q;
}

T_FlowQuantities C_LeadIndicatorScreen::tQuantitiesAtMinute(int a) const { return tQuantitiesAtRow(iRowOfMinute(a)); }

// Outside whole-market mode the buying at limit-down also comes off: 900 lots with 100 at
// limit-up, 600 traded and 50 at limit-down give 800 - 600 - 50 = 150. The result can be negative.
int64_t C_LeadIndicatorScreen::lBullEnergy(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    int64_t e = q.lBuyLots - q.lTraded;
    if (!m_bWholeMarket) e -= iStreamValue(m_pOrderStream.get(), iRowOfMinute(a), "股票跌停委託買進數量");
    return e;
}

int64_t C_LeadIndicatorScreen::lBearEnergy(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    int64_t e = q.lSellLots - q.lTraded;
    if (!m_bWholeMarket) e -= iStreamValue(m_pOrderStream.get(), iRowOfMinute(a), "股票漲停委託賣出數量");
    return e;
}

int64_t C_LeadIndicatorScreen::lLotsDifference(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    return q.lBuyLots - q.lSellLots;
}

int64_t C_LeadIndicatorScreen::lOrdersDifference(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    return q.lBuyOrders - q.lSellOrders;
}

namespace {
// The later row's quantities less the earlier row's.
T_FlowQuantities tDelta(const T_FlowQuantities& b, const T_FlowQuantities& e) {
    return T_FlowQuantities{b.lBuyLots - e.lBuyLots, b.lSellLots - e.lSellLots, b.lBuyOrders - e.lBuyOrders,
                            b.lSellOrders - e.lSellOrders, b.lTraded - e.lTraded};
}
}  // namespace

// Lots per buy order within the bar, in thousandths: 300 more lots over 40 more orders give 7500,
// read as 7.5. A bar without new orders gives 0.
int32_t C_LeadIndicatorScreen::iAverageBuy(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    const int w = iWindowAt(a);
    // At minute 0 the window is 0 and the totals themselves stand for the bar. Otherwise a - w
    // can't fall below 0, since iWindowAt does not exceed a.
    const T_FlowQuantities d = w ? tDelta(q, tQuantitiesAtMinute(a - w)) : q;
    return iThousandths(d.lBuyLots, d.lBuyOrders);
}

int32_t C_LeadIndicatorScreen::iAverageSell(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    const int w = iWindowAt(a);
    const T_FlowQuantities d = w ? tDelta(q, tQuantitiesAtMinute(a - w)) : q;
    return iThousandths(d.lSellLots, d.lSellOrders);
}

int64_t C_LeadIndicatorScreen::lIntervalLotsDifference(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    const int w = iWindowAt(a);
    const T_FlowQuantities d = w ? tDelta(q, tQuantitiesAtMinute(a - w)) : q;
    return d.lBuyLots - d.lSellLots;
}

int64_t C_LeadIndicatorScreen::lIntervalOrdersDifference(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    const int w = iWindowAt(a);
    const T_FlowQuantities d = w ? tDelta(q, tQuantitiesAtMinute(a - w)) : q;
    return d.lBuyOrders - d.lSellOrders;
}

// Uses the totals, not the bar, and truncates both sides before subtracting: 10 lots in 3 orders
// against 7 lots in 2 gives 3333 - 3500 = -167.
int32_t C_LeadIndicatorScreen::iTotalAverageDifference(int a) const {
    const T_FlowQuantities q = tQuantitiesAtMinute(a);
    return iThousandths(q.lBuyLots, q.lBuyOrders) - iThousandths(q.lSellLots, q.lSellOrders);
}

}  // namespace N_Analysis
