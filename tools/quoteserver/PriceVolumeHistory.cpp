/*
 * Turns daily bars into made-up volume-by-price pairs and stores them as a stock's history.
 * vPriceVolumeOfBar does the spreading for one bar and touches no file; bWritePriceVolumeHistory
 * rebuilds the stock's file from its results.
 */
#include "quoteserver/PriceVolumeHistory.h"

#include "history/PQHisFile.h"
#include "platform/WinPath.h"
#include "quoteserver/Universe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace N_QuoteServer {

std::vector<T_PQ_ITEM> vPriceVolumeOfBar(const KIV::DayRecord46& r) {
    const int32_t lClose = static_cast<int32_t>(r.m_aValue[0]);
    const int32_t lHigh = static_cast<int32_t>(r.m_aValue[2]);
    const int32_t lLow = static_cast<int32_t>(r.m_aValue[3]);
    const int64_t llVolume = static_cast<int64_t>(r.m_aValue[4]);
    std::vector<T_PQ_ITEM> v;
    // A bar without a positive low, a valid range or volume yields no pairs, and callers skip such
    // a day.
    if (lLow <= 0 || lHigh < lLow || llVolume <= 0) return v;
    // Each price weighs 1 / (1 + its ticks from the close).
    std::vector<double> vWeight;
    size_t uClose = 0;
    // The step is at least 1, so the loop always moves on; past kPQMaxBlockPairs the higher prices
    // are dropped.
    for (int32_t p = lLow; p <= lHigh && v.size() < static_cast<size_t>(kPQMaxBlockPairs); p += std::max(1, iStockTick(p))) {
        // Ends as the index of the highest listed price not above the close, or 0 if the close
        // lies below the low.
        if (p <= lClose) uClose = v.size();
        v.push_back(T_PQ_ITEM{p, 0});
    }
    double dSum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double d = 1.0 / (1.0 + static_cast<double>(i > uClose ? i - uClose : uClose - i));
        vWeight.push_back(d);
        dSum += d;
    }
    int64_t llGiven = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].lVolume = static_cast<int32_t>(static_cast<double>(llVolume) * vWeight[i] / dSum);
        llGiven += v[i].lVolume;
    }
    // Truncation loses lots, and the close takes them back so the sum equals the bar's volume.
    // With 101 lots on three prices and the close in the middle, the shares are 25, 50, 25, and
    // the close becomes 51.
    v[uClose].lVolume += static_cast<int32_t>(llVolume - llGiven);
    // A price of no volume is no pair.
    v.erase(std::remove_if(v.begin(), v.end(), [](const T_PQ_ITEM& t) { return t.lVolume <= 0; }), v.end());
    return v;
}

bool bWritePriceVolumeHistory(const std::string& sCode, const std::vector<KIV::DayRecord46>& vDays) {
    const std::string sPath = PQHisFile::sPathOf(sCode);
    if (sPath.empty()) return false;
    std::error_code ec;
    std::filesystem::remove(N_Platform::sNativePath(sPath), ec);
    {
        // The inner scope destroys f before the path is checked below.
        PQHisFile f(sCode);
        if (!f.bIsValid()) return false;
        // Keeps the tail of the vector, so bars must come oldest first. With 200 bars and a cap of
        // 180 it starts at index 20.
        const size_t uFirst = vDays.size() > static_cast<size_t>(kPQMaxDays) ? vDays.size() - kPQMaxDays : 0;
        for (size_t i = uFirst; i < vDays.size(); ++i) {
            const std::vector<T_PQ_ITEM> v = vPriceVolumeOfBar(vDays[i]);
            if (!v.empty()) f.putDayPQ(vDays[i].m_Key, v);
        }
    }
    return N_Platform::bPathExists(sPath);
}

}  // namespace N_QuoteServer
