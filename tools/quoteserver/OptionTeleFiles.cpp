/*
 * Packs one day's option bars into two in-memory files, each returned as a name and its bytes.
 * Both day builders end in vOptionFilesOf and differ in the callback that finds a series' bar:
 * vOptionTeleDay searches the maker's day bars, vOptionTeleToday condenses the trades the server
 * played. The callback hands back a pointer, so each builder keeps its bars in a local vector that
 * outlives the call. vOptionFilesOf walks the universe's options once, appending minute entries at
 * once but holding day rows per class until the class rows can go ahead of them.
 */
#include "quoteserver/OptionTeleFiles.h"

#include "quoteserver/OptionMarket.h"

#include "kernel/FutureRow.h"
#include "download/FutureFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace N_QuoteServer {

namespace {

// Overwrites bytes already in the string, lowest byte first, so the caller must have sized it past
// at + iBytes. iBytes may be at most 4, the width of v. The value 30 in 2 bytes gives 1E 00.
void vOptPutLe(std::string& s, size_t at, uint32_t v, int iBytes) {
    for (int i = 0; i < iBytes; ++i) s[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

std::string sOptRow(uint8_t byMonth, uint16_t wProduct, int32_t iStrike, char cCallPut, const KIV::DayRecord46* p,
                    const std::string& sName) {
    T_FutureRow r{};
    r.byMonth = byMonth;
    r.wCode = wProduct;
    r.byKind = kTaifexKind;
    r.iStrike = iStrike;
    r.byCallPut = static_cast<uint8_t>(cCallPut);
    // A bar holds close, open, high, low, volume in that order; the row wants open, high, low
    // first, and takes the close twice, at 5 and 7.
    if (p) {
        r.aiValues[0] = static_cast<int32_t>(p->m_aValue[1]);
        r.aiValues[1] = static_cast<int32_t>(p->m_aValue[2]);
        r.aiValues[2] = static_cast<int32_t>(p->m_aValue[3]);
        r.aiValues[5] = static_cast<int32_t>(p->m_aValue[0]);
        r.aiValues[7] = static_cast<int32_t>(p->m_aValue[0]);
        r.aiValues[33] = static_cast<int32_t>(p->m_aValue[4]);
    } else {
        r.aiValues[5] = 1;  // the class row: no trade of its own
    }
    // The row starts zeroed and the copy stops one byte short, so a long name is cut but still
    // ends in a zero.
    std::strncpy(r.szName, sName.c_str(), sizeof r.szName - 1);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace

bool bIsOptionTeleCode(int iCode) { return iCode == kTeleCodeTfeOption || iCode == kTeleCodeStockOption; }

namespace {

// The day's files from each universe series' bar of the day (none: no row).
T_FuturesTeleFiles vOptionFilesOf(int iDay, int iTradeDay, const C_Universe& u,
                                  const std::function<const KIV::DayRecord46*(size_t)>& fnBar) {
    using namespace N_FutureFormat;
    // The date as yyyymmdd, split below into year and month: 20240517 gives 2024 and 5. It comes
    // from the trade day, not from iDay, so a past day's rows carry the same month codes as the
    // live series.
    const int32_t iToday = C_HistoryMaker::iDateOf(iTradeDay);
    // Class (product, month code) -> its series' rows.
    std::map<std::pair<uint16_t, uint8_t>, std::string> mapClasses;
    std::string sMinute(8, '\0');
    // The two sizes written here must equal the lengths of e (30) and rec (28) built in the loop.
    vOptPutLe(sMinute, 2, 30, 2);
    vOptPutLe(sMinute, 4, 28, 2);
    uint32_t uRows = 0;
    for (size_t i = 0; i < u.vOptions().size(); ++i) {
        const T_OptionSeries& o = u.vOptions()[i];
        const KIV::DayRecord46* p = fnBar(i);
        if (!p) continue;
        const uint16_t wProduct = u.wOptionProduct(o);
        const uint8_t byMonth = byFuturesMonthCode(iToday / 10000, iToday / 100 % 100, o.byMonth);
        const char cCallPut = o.bCall ? 'C' : 'P';
        // Reached after the bar check, because the lookup creates the class: a class whose series
        // all lack a bar thus gets no class row.
        std::string& sClass = mapClasses[{wProduct, byMonth}];
        sClass += sOptRow(byMonth, wProduct, o.iStrike, cCallPut, p, "");
        ++uRows;
        std::string e(30, '\0');
        e[0] = static_cast<char>(kTaifexKind);
        vOptPutLe(e, 1, wProduct, 2);
        e[3] = static_cast<char>(byMonth);
        vOptPutLe(e, 4, static_cast<uint32_t>(o.iStrike), 4);
        e[8] = cCallPut;
        vOptPutLe(e, 9, 1, 2);
        std::string rec(28, '\0');
        // One bar at 13:45 of the day, on the seconds count the minute keys use.
        const uint32_t dwMinute = static_cast<uint32_t>(iDay) * 1440u + 13u * 60u + 45u;
        // 13:45 is minute 825 of the day. For iDay 20000 that is 28,800,825 minutes, stored as
        // 1,728,049,500 seconds.
        vOptPutLe(rec, kMinRecTime, dwMinute * 60u, 4);
        for (int k = 0; k < 5; ++k) vOptPutLe(rec, size_t(kMinRecClose + 4 * k), p->m_aValue[k], 4);
        sMinute += e + rec;
    }
    if (mapClasses.empty()) return {};
    std::string sRows;
    // Classes come out by product, then month code, whatever the universe's order. uRows counts
    // class rows too: two classes of three series each make 8.
    for (const auto& [k, sSeries] : mapClasses) {
        sRows += sOptRow(k.second, k.first, 0, 0, nullptr, "");
        sRows += sSeries;
        ++uRows;
    }
    // The header sits at the start of a zero-filled slot one row long, so rows begin at a multiple
    // of the row size. uRows leaves this slot out.
    std::string sDay(static_cast<size_t>(kFutureRowSize), '\0');
    const T_FutureFileHeader tHead{1, 9, static_cast<uint32_t>(kFutureRowSize), uRows};
    std::memcpy(sDay.data(), &tHead, sizeof tHead);
    char szDate[16];
    std::snprintf(szDate, sizeof szDate, "%08d", static_cast<int>(C_HistoryMaker::iDateOf(iDay)));
    return {{std::string(szDate) + ".DO3", sDay + sRows}, {std::string(szDate) + ".MO1", sMinute}};
}

}  // namespace

T_FuturesTeleFiles vOptionTeleDay(int iDay, int iTradeDay, const C_Universe& u, const C_HistoryMaker& maker) {
    // Sized once up front, so a pointer to a bar in it stays valid after the callback returns.
    std::vector<std::vector<KIV::DayRecord46>> vDays(u.vOptions().size());
    return vOptionFilesOf(iDay, iTradeDay, u, [&](size_t i) -> const KIV::DayRecord46* {
        vDays[i] = maker.vOptionDays(static_cast<int>(i));
        for (const KIV::DayRecord46& d : vDays[i])
            if (d.m_Key == iDay) return &d;
        return nullptr;
    });
}

T_FuturesTeleFiles vOptionTeleToday(int iDay, const C_Universe& u, const C_OptionMarket& rOptions) {
    // The played series' bars: the first trade opens, the last closes.
    std::vector<std::optional<KIV::DayRecord46>> vBars(u.vOptions().size());
    for (const C_OptionMarket::T_Series& t : rOptions.vSeries()) {
        const size_t i = static_cast<size_t>(t.iUniverse);
        if (i >= vBars.size() || t.iLast <= 0 || t.vTrades.empty()) continue;
        KIV::DayRecord46 d{};
        d.m_Key = static_cast<int16_t>(iDay);
        // The extremes start from the last price and skip trades without a positive price, which
        // would otherwise pull the low to zero. Trades at 50, 0, 62, 55 with a last of 55 give 62
        // and 50.
        int32_t iHigh = t.iLast, iLow = t.iLast;
        for (const C_OptionMarket::T_Trade& x : t.vTrades) {
            if (x.iPrice <= 0) continue;
            iHigh = std::max(iHigh, x.iPrice);
            iLow = std::min(iLow, x.iPrice);
        }
        d.m_aValue[0] = static_cast<uint32_t>(t.iLast);
        // If the first trade has no positive price, the last price stands in for the open.
        d.m_aValue[1] = static_cast<uint32_t>(t.vTrades.front().iPrice > 0 ? t.vTrades.front().iPrice : t.iLast);
        d.m_aValue[2] = static_cast<uint32_t>(iHigh);
        d.m_aValue[3] = static_cast<uint32_t>(iLow);
        d.m_aValue[4] = static_cast<uint32_t>(std::max(0, t.iTotal));
        vBars[i] = d;
    }
    return vOptionFilesOf(iDay, iDay, u, [&](size_t i) { return vBars[i] ? &*vBars[i] : nullptr; });
}

}  // namespace N_QuoteServer
