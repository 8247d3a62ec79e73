/*
 * Builds the emerging stocks' file for one day from bars that have two sources: the running market
 * for the trade date, the generated history for an earlier day. Both are brought to the same bar
 * type, so a single writer produces the frames. The result is handed out as a zip with one entry,
 * and a day without trading yields no file.
 */
#include "quoteserver/EmergingDayFile.h"

#include "quoteserver/MarketData.h"

#include <algorithm>
#include <cstring>

namespace N_QuoteServer {

namespace {

void vEmergingFrame(std::string& s, const std::vector<uint8_t>& v) {
    // The length prefix has 16 bits, so a payload must stay below 65536 bytes. The 61-byte
    // identity is preceded by 3D 00.
    const uint16_t n = static_cast<uint16_t>(v.size());
    s.push_back(static_cast<char>(n & 0xFF));
    s.push_back(static_cast<char>(n >> 8));
    s.append(v.begin(), v.end());
}

// 'K' and the row's identity: code, short name, code word, kind 112, full name.
std::vector<uint8_t> vEmergingIdentity(const T_EmergingDayBar& b) {
    // The offsets below are written as 1 plus the place in the row, the 1 being the tag byte.
    // Copying at most 9 bytes into each 10-byte field leaves a terminating zero, and the 20 bytes
    // from 39 on end one byte before the row does.
    std::vector<uint8_t> v(61, 0);
    v[0] = 'K';
    std::memcpy(v.data() + 1, b.sCode.data(), std::min<size_t>(b.sCode.size(), 9));
    std::memcpy(v.data() + 1 + 10, b.sName.data(), std::min<size_t>(b.sName.size(), 9));
    v[1 + 20] = static_cast<uint8_t>(b.wCode & 0xFF);
    v[1 + 21] = static_cast<uint8_t>(b.wCode >> 8);
    v[1 + 22] = 112;
    std::memcpy(v.data() + 1 + 39, b.sName.data(), std::min<size_t>(b.sName.size(), 20));
    return v;
}

}  // namespace

std::string sEmergingDayFile(const std::vector<T_EmergingDayBar>& vBars) {
    std::string s;
    // All identities go out before the first packet, since the packets name their stock by the
    // code word alone.
    for (const T_EmergingDayBar& b : vBars) vEmergingFrame(s, vEmergingIdentity(b));
    for (const T_EmergingDayBar& b : vBars) {
        vEmergingFrame(s, C_MarketData::oEmergingReference(b.wCode, b.lReference, 0));
        // A bar without an opening price has only its reference to state, so no summary or totals
        // follow.
        if (b.lOpen <= 0) continue;
        vEmergingFrame(s, C_MarketData::oEmergingSummary(b.wCode, b.lOpen, b.lHigh, b.lLow, b.lClose, b.lClose, 0));
        // The product is formed in 64 bits because volume times price can pass the int32 range
        // before the division. A volume of 2000 at 1550 gives 31000.
        const int32_t lAmount = static_cast<int32_t>(int64_t{b.lVolume} * b.lClose / 100);
        vEmergingFrame(s, C_MarketData::oEmergingTotals(b.wCode, lAmount, b.lVolume, b.lVolume > 0 ? 1 : 0));
    }
    return s;
}

std::vector<T_EmergingDayBar> vEmergingHistoryBars(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay) {
    std::vector<T_EmergingDayBar> v;
    const std::vector<T_UniverseStock>& vStocks = rUniverse.vStocks();
    for (size_t i = 0; i < vStocks.size(); ++i) {
        const T_UniverseStock& s = vStocks[i];
        if (s.byMarket != kMarketEmerging) continue;
        const std::vector<KIV::DayRecord46> vDays = rMaker.tStock(static_cast<int>(i)).vDays;
        const auto it = std::find_if(vDays.begin(), vDays.end(), [&](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        if (it == vDays.end()) continue;
        const auto a = KIV::aValuesOf(*it);
        T_EmergingDayBar b;
        b.wCode = s.wCode;
        b.sCode = s.sCode;
        b.sName = s.sName;
        b.lClose = static_cast<int32_t>(a[0]);
        b.lOpen = static_cast<int32_t>(a[1]);
        b.lHigh = static_cast<int32_t>(a[2]);
        b.lLow = static_cast<int32_t>(a[3]);
        b.lVolume = static_cast<int32_t>(a[4]);
        // The reference is the close of the bar before, which relies on the bars being in day
        // order. The oldest bar has none before it and takes its own open.
        b.lReference = it == vDays.begin() ? b.lOpen : static_cast<int32_t>(KIV::aValuesOf(*(it - 1))[0]);
        v.push_back(b);
    }
    return v;
}

C_TeleDownload::E_Day eEmergingDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iTradeDay,
                                        int iDay, const T_TeleToday& tToday, std::vector<T_TeleFile>& vOut) {
    vOut.clear();
    std::vector<T_EmergingDayBar> vBars;
    if (iDay == iTradeDay) {
        if (!tToday.pMarket) return C_TeleDownload::NO_TRADING;
        for (const C_MarketData::T_Emerging& e : tToday.pMarket->vEmerging()) {
            T_EmergingDayBar b;
            b.wCode = e.wCode;
            b.sCode = e.sCode;
            b.sName = e.sName;
            b.lReference = e.iReference;
            b.lOpen = e.iOpen;
            b.lHigh = e.iHigh;
            b.lLow = e.iLow;
            b.lClose = e.iLast;
            b.lVolume = e.iTotal;
            vBars.push_back(b);
        }
    } else {
        const std::vector<int>& v = rMaker.vTradingDays();
        // The binary search needs the trading days in ascending order. A trading day on which no
        // stock has a bar is still served, with an empty image inside the zip.
        if (iDay > iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return C_TeleDownload::NO_TRADING;
        vBars = vEmergingHistoryBars(rUniverse, rMaker, iDay);
    }
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    vOut.emplace_back(sDay + ".DD2", vZipOneEntry(sDay + ".d_2", sEmergingDayFile(vBars)));
    return C_TeleDownload::SERVED;
}

}  // namespace N_QuoteServer
