/*
 * Builds one day's price-volume download file for the stocks, as a name and its bytes. vPQTeleDay
 * spreads each stock's history bar over its prices, while vPQTeleToday counts the trades actually
 * played and spreads just the lots they do not cover. Both gather a list of commodities with at
 * least one pair and pass it through vPQDayFile, which names the file, to sPQDayFileBytes, which
 * lays it out grouped by type.
 */
#include "quoteserver/PriceVolumeTeleFiles.h"

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TickHistory.h"
#include "quoteserver/Universe.h"
#include "quoteserver/PriceVolumeHistory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace N_QuoteServer {

namespace {

// Appends the object's memory as it stands, so the argument's exact type sets the field's width.
// The casts at the call sites are part of the file layout, and T must be plain data.
template <class T>
void vPQAppend(std::string& s, const T& t) {
    s.append(reinterpret_cast<const char*>(&t), sizeof t);
}

}  // namespace

namespace {

// The day's ".P_4" of the commodities; none without one.
std::vector<std::pair<std::string, std::string>> vPQDayFile(int iDay, const std::vector<T_PQCommodityDay>& v) {
    std::vector<std::pair<std::string, std::string>> vOut;
    if (v.empty()) return vOut;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08d.P_4", static_cast<int>(C_HistoryMaker::iDateOf(iDay)));
    vOut.emplace_back(sz, sPQDayFileBytes(static_cast<uint16_t>(iDay), v));
    return vOut;
}

}  // namespace

std::string sPQDayFileBytes(uint16_t wDay, const std::vector<T_PQCommodityDay>& v) {
    std::vector<uint8_t> vTypes;
    // Types keep the order of first appearance, and both loops below follow it, so the table and
    // the blocks agree.
    for (const T_PQCommodityDay& c : v)
        if (std::find(vTypes.begin(), vTypes.end(), c.byType) == vTypes.end()) vTypes.push_back(c.byType);
    std::string s;
    vPQAppend(s, wDay);
    // The offset of the first commodity block: 2 + 4 + 2 bytes of header, then 5 per type (its
    // byte and a 4-byte count). Two types give 18.
    vPQAppend(s, static_cast<int32_t>(8 + 5 * vTypes.size()));
    vPQAppend(s, static_cast<uint16_t>(vTypes.size()));
    for (const uint8_t byType : vTypes) {
        uint32_t n = 0;
        for (const T_PQCommodityDay& c : v) n += c.byType == byType;
        s.push_back(static_cast<char>(byType));
        vPQAppend(s, n);
    }
    for (const uint8_t byType : vTypes)
        for (const T_PQCommodityDay& c : v) {
            if (c.byType != byType) continue;
            vPQAppend(s, c.wNumber);
            // The pair count is stored in 16 bits, so callers must keep vPairs within that; both
            // builders here cap it at kPQMaxBlockPairs.
            vPQAppend(s, static_cast<int16_t>(c.vPairs.size()));
            s.push_back(static_cast<char>(c.byFlags));
            for (const T_PQ_ITEM& t : c.vPairs) vPQAppend(s, t);
        }
    return s;
}

std::vector<std::pair<std::string, std::string>> vPQTeleDay(int iDay, const C_Universe& rUniverse,
                                                            const C_HistoryMaker& rMaker) {
    std::vector<T_PQCommodityDay> v;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        // Other markets are left out, as the type byte below tells just these two apart.
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        const T_StockHistory h = rMaker.tStock(static_cast<int>(i));
        for (const KIV::DayRecord46& d : h.vDays) {
            if (d.m_Key != iDay) continue;
            T_PQCommodityDay c;
            c.byType = s.byMarket == kMarketOtc ? 1 : 0;
            c.wNumber = s.wCode;
            c.vPairs = vPriceVolumeOfBar(d);
            if (!c.vPairs.empty()) v.push_back(std::move(c));
        }
    }
    return vPQDayFile(iDay, v);
}

std::vector<std::pair<std::string, std::string>> vPQTeleToday(int iDay, const C_MarketData& rMarket,
                                                              const C_TickHistory& rTicks) {
    std::vector<T_PQCommodityDay> v;
    for (const C_MarketData::T_Stock& s : rMarket.vStocks()) {
        // Keyed by price, so trades at one price add up and the pairs come out in rising order.
        // The sums are 64-bit and are clamped when stored.
        std::map<int32_t, int64_t> mLots;
        int64_t llPlayed = 0;
        for (const T_TradeTick& t : rTicks.vTrades(s.bOtc, s.wCode))
            if (t.iLast > 0 && t.iVolume > 0) mLots[t.iLast] += t.iVolume, llPlayed += t.iVolume;
        // The lots of the day before the server started (a server started
        // late in the day, or past the close, played them not): spread over
        // the day's bar as the history's days are.
        if (s.iTotal > llPlayed && s.iLow > 0 && s.iHigh >= s.iLow) {
            // With a day's total of 1000 lots and 700 played, the bar made here carries 300, which
            // are added on top of the played lots price by price.
            KIV::DayRecord46 d{};
            d.m_Key = static_cast<int16_t>(iDay);
            // The order must be close, open, high, low, volume, as vPriceVolumeOfBar reads them.
            const int32_t aiValues[5] = {s.iLast, s.iOpen, s.iHigh, s.iLow, static_cast<int32_t>(s.iTotal - llPlayed)};
            for (int k = 0; k < 5; ++k) d.m_aValue[k] = static_cast<uint32_t>(aiValues[k]);
            for (const T_PQ_ITEM& t : vPriceVolumeOfBar(d)) mLots[t.lPrice] += t.lVolume;
        }
        T_PQCommodityDay c;
        c.byType = s.bOtc ? 1 : 0;
        c.wNumber = s.wCode;
        for (const auto& [lPrice, llLots] : mLots) {
            // The map runs from low to high, so at the cap the lowest prices are the ones kept.
            if (c.vPairs.size() >= static_cast<size_t>(kPQMaxBlockPairs)) break;
            c.vPairs.push_back(T_PQ_ITEM{lPrice, static_cast<int32_t>(std::min<int64_t>(llLots, INT32_MAX))});
        }
        if (!c.vPairs.empty()) v.push_back(std::move(c));
    }
    return vPQDayFile(iDay, v);
}

}  // namespace N_QuoteServer
