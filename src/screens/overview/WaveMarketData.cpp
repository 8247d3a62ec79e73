// The wave analysis's market statistics: the series of the index, amount,
// volume and count fields of the current source, the five-minute bars
// within them and the derived figures the charts and tables show.
#include "screens/overview/WaveScreen.h"

#include "shell/AppAccessors.h"

#include <algorithm>
#include <cmath>

namespace N_Overview {

const char* C_WaveMarketData::pszSeriesName(E_MarketItem e, bool bWholeMarket) {
    static const char* const kWhole[MI_COUNT] = {"成交價",           "成交時間",         "總成交金額",
                                                 "整體委託買進筆數", "整體委託賣出筆數", "整體委託買進數量",
                                                 "整體委託賣出數量", "總成交筆數",       "總成交量"};
    static const char* const kStocks[MI_COUNT] = {"成交價",           "成交時間",         "股票成交金額",
                                                  "股票委託買進筆數", "股票委託賣出筆數", "股票委託買進數量",
                                                  "股票委託賣出數量", "股票成交筆數",     "股票成交量"};
    return e >= 0 && e < MI_COUNT ? (bWholeMarket ? kWhole : kStocks)[e] : "";
}

bool C_WaveMarketData::bEnsureSource() {
    // The source is read in the scope it was opened with; a switch opens it again.
    if (m_pSource && m_bOpenedWhole == m_bWholeMarket) return true;
    if (m_sCode.empty()) return false;
    m_pSource = rMarketDetailFeed().pOpen(m_sCode.c_str(), !m_bWholeMarket);
    m_bOpenedWhole = m_bWholeMarket;
    return m_pSource != nullptr;
}

int C_WaveMarketData::iOpen(const char* pszCode) {
    // Dropped first, because bEnsureSource compares only the scope and would keep the source of
    // the previous code.
    m_pSource.reset();
    m_sCode = pszCode ? pszCode : "";
    if (!bEnsureSource()) return -1;
    m_pSource->vBackFill(false);
    // The rows per five-minute bar from the first two rows' times.
    const int32_t t0 = m_pSource->iValue(0, MI_TIME), t1 = m_pSource->iValue(1, MI_TIME);
    const int32_t d = t1 - t0;
    // Rows per bar are 300 seconds over the row step: 5 gives 60, 10 gives 30, 15 gives 20.
    // Missing times or another step fall back to 30.
    m_iTicksPerBar = t0 < 1 || t1 < 1 ? 30 : d == 5 ? 60 : d == 10 ? 30 : d == 15 ? 20 : 30;
    return 1;
}

bool C_WaveMarketData::bHasNewTicks() { return m_pSource && m_pSource->bNewData(); }

void C_WaveMarketData::vLoadAll() {
    m_mapSeries.clear();
    if (!bEnsureSource()) return;
    // The index goes first because it sets m_iCount, by which iValueAtBar and iLastBar place the
    // bars of the other series too.
    if (!bLoadSeries(MI_INDEX)) return;
    for (E_MarketItem e : {MI_AMOUNT, MI_BUY_VOLUME, MI_SELL_VOLUME, MI_TRADE_VOLUME, MI_BUY_COUNT, MI_SELL_COUNT,
                           MI_TRADE_COUNT})
        bLoadSeries(e);
}

bool C_WaveMarketData::bLoadSeries(E_MarketItem e) {
    if (!m_pSource) return false;
    int R = m_pSource->iTickCount();
    if (R <= 0) return false;
    // 270 minutes of rows and the opening row.
    R = std::min(R, 54 * m_iTicksPerBar + 1);
    std::vector<int32_t> v(static_cast<size_t>(R));
    for (int i = 0; i < R; ++i) v[static_cast<size_t>(i)] = m_pSource->iValue(i, e);
    // The latest positive figure once more at the end: the unfinished bar.
    for (int i = R - 1; i >= 0; --i)
        if (v[static_cast<size_t>(i)] > 0) {
            v.push_back(v[static_cast<size_t>(i)]);
            break;
        }
    // Runs after the append, so the unfinished bar becomes an increment too. Volumes and counts
    // stay running totals.
    if (e == MI_AMOUNT) vToFiveMinuteIncrements(v);
    if (e == MI_INDEX) m_iCount = static_cast<int>(v.size());
    m_mapSeries.emplace(e, std::move(v));
    return true;
}

void C_WaveMarketData::vToFiveMinuteIncrements(std::vector<int32_t>& v) const {
    const int P = m_iTicksPerBar > 0 ? m_iTicksPerBar : 30;
    std::vector<int32_t> w = v;
    for (size_t i = 1; i < v.size(); ++i) {
        if (w[i] != 0) {
            const int ii = static_cast<int>(i);
            // The last bar boundary before row i. With P = 30, row 30 is measured from row 0 and
            // rows 31 to 60 from row 30, so a boundary row holds its whole bar.
            const size_t s = static_cast<size_t>(P * ((ii + P - 1) / P - 1));
            v[i] = std::max(w[i] - w[s], 0);
        } else {
            v[i] = 0;
            // Carries the last total over a gap, so that later rows have a base when the gap falls
            // on a boundary.
            w[i] = w[i - 1];
        }
    }
}

int32_t C_WaveMarketData::iValueAtBar(E_MarketItem e, int k) const {
    if (m_mapSeries.empty() || k < 0) return 0;
    auto it = m_mapSeries.find(e);
    if (it == m_mapSeries.end()) return 0;
    int64_t r = static_cast<int64_t>(k) * m_iTicksPerBar;
    // A bar that ends past the data reads the appended row: with 41 rows at 30 per bar, m_iCount
    // is 42 and bar 2 moves from row 60 to row 41.
    if (r >= m_iCount) r = m_iCount - 1;
    if (r < 0 || r >= static_cast<int64_t>(it->second.size())) return 0;
    return std::max(it->second[static_cast<size_t>(r)], 0);
}

int C_WaveMarketData::iLastBarWithValue(E_MarketItem e, int n) const {
    if (m_mapSeries.empty()) return -1;
    auto it = m_mapSeries.find(e);
    if (it == m_mapSeries.end()) return -1;
    for (int k = n; k >= 0; --k) {
        int64_t r = static_cast<int64_t>(k) * m_iTicksPerBar;
        if (r >= m_iCount) r = m_iCount - 1;
        if (r >= 0 && r < static_cast<int64_t>(it->second.size()) && it->second[static_cast<size_t>(r)] >= 1) return k;
    }
    return -1;
}

int C_WaveMarketData::iLastBar() const {
    const int P = m_iTicksPerBar > 0 ? m_iTicksPerBar : 30;
    // Leaves out the opening and the appended row: 40 rows at 30 per bar give 1 + 1 = 2. With
    // m_iCount at 0 the result is 0 and iBarCount is 1, so a test for data has to look at
    // m_iCount.
    const int c = m_iCount - 2;
    return c / P + (c % P > 0 ? 1 : 0);
}

void C_WaveMarketData::vBackFill(bool bForced) {
    if (m_pSource) m_pSource->vBackFill(bForced);
}

void C_WaveScreen::vComputeStatistics() {
    const C_WaveMarketData& d = m_oData;
    auto V = [&](E_MarketItem e, int k) { return d.iValueAtBar(e, k); };
    const int ref = V(MI_INDEX, 0);
    m_iIndexMax = m_iIndexMin = ref;
    m_iAmountMax = 0;
    const int E = std::min(d.iBarCount(), iTradingBars() + 1);
    for (int k = 0; k < E; ++k) {
        const int v = V(MI_INDEX, k), a = V(MI_AMOUNT, k);
        // Keeps wild index figures out of the scale: with a first value of 20000 only 10001 to
        // 29999 count, and a rejected bar's amount is skipped with it. A first value of 0 rejects
        // every bar, and the equal extremes then keep the index chart blank.
        if (!(ref / 2 < v && v < ref + ref / 2)) continue;
        m_iIndexMax = std::max(m_iIndexMax, v);
        m_iIndexMin = std::min(m_iIndexMin, v);
        m_iAmountMax = std::max(m_iAmountMax, a);
    }
    m_iAverageMax = m_iVolumeMax = 0;
    for (auto& row : m_aiAverage) row.fill(0);
    static constexpr E_MarketItem kVolumes[3] = {MI_BUY_VOLUME, MI_SELL_VOLUME, MI_TRADE_VOLUME};
    static constexpr E_MarketItem kCounts[3] = {MI_BUY_COUNT, MI_SELL_COUNT, MI_TRADE_COUNT};
    // The bar count stays below 56 through the row cap of the series.
    const int nBars = std::min(d.iBarCount(), kBars);
    for (int k = 0; k < nBars; ++k)
        for (int j = 0; j < 3; ++j) {
            auto delta = [&](E_MarketItem e) {
                // The series are running totals, so the opening bar stands as it is and later bars
                // take the difference. A 0 on either side counts as missing and gives 0 instead of
                // a false jump.
                if (k == 0) return V(e, 0);
                const int a = V(e, k), b = V(e, k - 1);
                return a != 0 && b != 0 ? a - b : 0;
            };
            const int dL = delta(kVolumes[j]), dC = delta(kCounts[j]);
            int iAverage = 0;
            if (dC != 0) {
                const double g = static_cast<double>(dL) / static_cast<double>(dC);
                // Held times 100 and rounded on the magnitude: 8 / 3 gives 267, 7 / 3 gives 233.
                iAverage = static_cast<int>((std::fabs(g) + 0.005) * 100.0);
                if (g < 0) iAverage = -iAverage;
            }
            m_aiAverage[static_cast<size_t>(j)][static_cast<size_t>(k)] = iAverage;
            m_iAverageMax = std::max(m_iAverageMax, iAverage);
            m_iVolumeMax = std::max(m_iVolumeMax, dL);
        }
    // Rounded up to a full hundred: 233 gives 300, 300 stays, and 0 stays 0, which leaves the
    // order chart blank.
    m_iAverageMax = (m_iAverageMax + 99) / 100 * 100;
}

}  // namespace N_Overview
