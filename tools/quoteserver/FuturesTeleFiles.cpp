#include "quoteserver/FuturesTeleFiles.h"

#include "decode/FutureRow.h"
#include "download/FutureFileFormat.h"

#include <algorithm>
#include <cstring>

namespace N_QuoteServer {

namespace {

char cFuturesFamily(int iCode) { return iCode == kTeleCodeTfeIndex ? '4' : iCode == kTeleCodeTfeStock ? '5' : '0'; }

bool bInFamily(int iCode, const T_FuturesProduct& p) {
    if (iCode == kTeleCodeSimex) return p.byRoute == kMsciKind;
    if (p.byRoute != kTaifexKind) return false;
    return iCode == kTeleCodeTfeStock ? p.iUnderlyingStock >= 0 : p.iUnderlyingStock < 0;
}

void vFutPutLe(std::string& s, size_t at, uint32_t v, int iBytes) {
    for (int i = 0; i < iBytes; ++i) s[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

}  // namespace

bool bIsFuturesTeleCode(int iCode) {
    return iCode == kTeleCodeTfeIndex || iCode == kTeleCodeSimex || iCode == kTeleCodeTfeStock;
}

std::vector<std::pair<std::string, std::string>> vFuturesTeleFiles(int iCode, int iDay, const C_Universe& u,
                                                                   const C_HistoryMaker& maker) {
    using namespace N_FutureFormat;
    std::string sRows, sEntries;
    uint32_t dwRows = 0;
    std::vector<int> vProducts;  // a product's first contract is its near month, the second its far month
    const int32_t iDate = C_HistoryMaker::iDateOf(iDay);
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const T_FuturesContract& c = u.vFutures()[i];
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(c.iProduct)];
        if (!bInFamily(iCode, p)) continue;
        const int iOrder = static_cast<int>(std::count(vProducts.begin(), vProducts.end(), c.iProduct));
        vProducts.push_back(c.iProduct);
        const T_FuturesHistory h = maker.tFutures(static_cast<int>(i), false);
        const auto it = std::find_if(h.vDays.begin(), h.vDays.end(),
                                     [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        if (it == h.vDays.end()) continue;
        T_FutureRow r{};
        r.byMonth = h.byMonth;
        r.wCode = h.wIndex;
        r.byKind = h.byRoute;
        r.aiValues[0] = static_cast<int32_t>(it->m_aValue[1]);  // open
        r.aiValues[1] = static_cast<int32_t>(it->m_aValue[2]);  // high
        r.aiValues[2] = static_cast<int32_t>(it->m_aValue[3]);  // low
        r.aiValues[5] = static_cast<int32_t>(it == h.vDays.begin() ? it->m_aValue[0] : (it - 1)->m_aValue[0]);
        r.aiValues[7] = static_cast<int32_t>(it->m_aValue[0]);  // last
        r.aiValues[33] = static_cast<int32_t>(it->m_aValue[4]);
        r.byDecimals = 0;  // no flag: the prices stay as the history holds them
        std::strncpy(r.szName, p.sName.c_str(), sizeof r.szName - 1);
        r.byNearFar = iOrder == 0 ? 0x81 : iOrder == 1 ? 0x82 : 0;
        r.byTradeMonth = static_cast<uint8_t>(iDate / 100 % 100);
        r.byTradeDay = static_cast<uint8_t>(iDate % 100);
        sRows.append(reinterpret_cast<const char*>(&r), sizeof r);
        ++dwRows;
        std::vector<KIV::MinRecord32> vMinutes;
        for (const KIV::MinRecord32& m : h.vMinute1)
            if (m.m_Key / 1440 == iDay) vMinutes.push_back(m);
        if (vMinutes.empty()) continue;
        std::string e(26, '\0');
        e[kMinEntryMarket] = static_cast<char>(h.byRoute);
        vFutPutLe(e, kMinEntryCode, h.wIndex, 2);
        e[kMinEntryMonth] = static_cast<char>(h.byMonth);
        vFutPutLe(e, kMinEntryCount, static_cast<uint32_t>(vMinutes.size()), 2);
        std::strncpy(e.data() + kMinEntryName, p.sCode.c_str(), kMinEntryNearFar - kMinEntryName - 1);
        e[kMinEntryNearFar] = static_cast<char>(r.byNearFar);
        for (const KIV::MinRecord32& m : vMinutes) {
            std::string rec(28, '\0');
            vFutPutLe(rec, kMinRecTime, static_cast<uint32_t>(m.m_Key) * 60u + 18000u, 4);
            for (int k = 0; k < 5; ++k) vFutPutLe(rec, size_t(kMinRecClose + 4 * k), m.m_aValue[k], 4);
            e += rec;
        }
        sEntries += e;
    }
    if (dwRows == 0) return {};
    std::string sDay(static_cast<size_t>(kFutureRowSize), '\0');
    const T_FutureFileHeader tHead{1, 9, static_cast<uint32_t>(kFutureRowSize), dwRows};
    std::memcpy(sDay.data(), &tHead, sizeof tHead);
    sDay += sRows;
    std::string sMinute(8, '\0');
    vFutPutLe(sMinute, 2, 26, 2);
    vFutPutLe(sMinute, 4, 28, 2);
    sMinute += sEntries;
    char szDate[16];
    std::snprintf(szDate, sizeof szDate, "%08d", static_cast<int>(iDate));
    const char c = cFuturesFamily(iCode);
    return {{std::string(szDate) + ".df" + c, sDay}, {std::string(szDate) + ".mf" + c, sMinute}};
}

}  // namespace N_QuoteServer
