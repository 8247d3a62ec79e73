#include "quoteserver/PriceVolumeTeleFiles.h"

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "quoteserver/PriceVolumeHistory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_QuoteServer {

namespace {

template <class T>
void vPQAppend(std::string& s, const T& t) {
    s.append(reinterpret_cast<const char*>(&t), sizeof t);
}

}  // namespace

std::string sPQDayFileBytes(uint16_t wDay, const std::vector<T_PQCommodityDay>& v) {
    std::vector<uint8_t> vTypes;
    for (const T_PQCommodityDay& c : v)
        if (std::find(vTypes.begin(), vTypes.end(), c.byType) == vTypes.end()) vTypes.push_back(c.byType);
    std::string s;
    vPQAppend(s, wDay);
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
    std::vector<std::pair<std::string, std::string>> vOut;
    if (v.empty()) return vOut;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08d.P_4", static_cast<int>(C_HistoryMaker::iDateOf(iDay)));
    vOut.emplace_back(sz, sPQDayFileBytes(static_cast<uint16_t>(iDay), v));
    return vOut;
}

}  // namespace N_QuoteServer
