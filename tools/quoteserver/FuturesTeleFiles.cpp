#include "quoteserver/FuturesTeleFiles.h"

#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/MarketData.h"

#include "kernel/FutureRow.h"
#include "download/FutureFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_QuoteServer {

namespace {

// One contract's day as the files carry it.
struct T_ServedFuture {
    uint8_t byMonth = 0, byRoute = 0, byNearFar = 0;
    // The decimals flag of the day row: 0x08 and the contract's decimals, so
    // that the conversion writes hundredths as the history files hold them.
    uint8_t byDecimals = 0;
    uint16_t wIndex = 0;
    std::string sName, sCode;
    int32_t iOpen = 0, iHigh = 0, iLow = 0, iReference = 0, iLast = 0, iVolume = 0;
    std::vector<KIV::MinRecord32> vMinutes;  // 1-minute bars, keys in minutes of the seconds count less 18,000
    std::vector<T_FuturesBookMinute> vBook;   // the order book at each minute's last trade, the same keys
};

uint8_t byServedDecimals(const T_FuturesProduct& p) {
    // International finance rows stay without the flag (their own converter).
    if (p.byRoute == kInterFinanceKind) return 0;
    return static_cast<uint8_t>(0x08 | (p.iDecimals & 7));
}

char cFuturesFamily(int iCode) {
    return iCode == kTeleCodeTfeIndex ? '4' : iCode == kTeleCodeTfeStock ? '5' : iCode == kTeleCodeGlobalFinance ? '1' : '0';
}

bool bInFamily(int iCode, const T_FuturesProduct& p) {
    if (iCode == kTeleCodeSimex) return p.byRoute == kMsciKind;
    if (iCode == kTeleCodeGlobalFinance) return p.byRoute == kInterFinanceKind;
    if (p.byRoute != kTaifexKind) return false;
    return iCode == kTeleCodeTfeStock ? p.iUnderlyingStock >= 0 : p.iUnderlyingStock < 0;
}

void vFutPutLe(std::string& s, size_t at, uint32_t v, int iBytes) {
    for (int i = 0; i < iBytes; ++i) s[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

// Near/far flags of the family's contracts in universe order.
std::vector<uint8_t> vNearFar(int iCode, const C_Universe& u) {
    std::vector<uint8_t> v(u.vFutures().size(), 0);
    std::map<int, int> mapSeen;
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const int iProduct = u.vFutures()[i].iProduct;
        if (!bInFamily(iCode, u.vFuturesProducts()[size_t(iProduct)])) continue;
        const int iOrder = mapSeen[iProduct]++;
        v[i] = iOrder == 0 ? 0x81 : iOrder == 1 ? 0x82 : 0;
    }
    return v;
}

T_FuturesTeleFiles vFamilyFiles(int iCode, int iDay, const std::vector<T_ServedFuture>& v) {
    using namespace N_FutureFormat;
    if (v.empty()) return {};
    int iDate = C_HistoryMaker::iDateOf(iDay);
    std::string sDay(static_cast<size_t>(kFutureRowSize), '\0');
    const T_FutureFileHeader tHead{1, 9, static_cast<uint32_t>(kFutureRowSize), static_cast<uint32_t>(v.size())};
    std::memcpy(sDay.data(), &tHead, sizeof tHead);
    // The finance minute files hold 23-byte entry headers, the futures' 26.
    const size_t uEntry = iCode == kTeleCodeGlobalFinance ? 23 : 26;
    std::string sMinute(8, '\0');
    vFutPutLe(sMinute, 2, static_cast<uint32_t>(uEntry), 2);
    vFutPutLe(sMinute, 4, 28, 2);
    for (const T_ServedFuture& f : v) {
        T_FutureRow r{};
        r.byMonth = f.byMonth;
        r.wCode = f.wIndex;
        r.byKind = f.byRoute;
        r.aiValues[0] = f.iOpen;
        r.aiValues[1] = f.iHigh;
        r.aiValues[2] = f.iLow;
        r.aiValues[5] = f.iReference;
        r.aiValues[7] = f.iLast;
        r.aiValues[33] = f.iVolume;
        r.byDecimals = f.byDecimals;
        std::strncpy(r.szName, f.sName.c_str(), sizeof r.szName - 1);
        r.byNearFar = f.byNearFar;
        r.byTradeMonth = static_cast<uint8_t>(iDate / 100 % 100);
        r.byTradeDay = static_cast<uint8_t>(iDate % 100);
        sDay.append(reinterpret_cast<const char*>(&r), sizeof r);
        // A day older than the minute days has no bars: each contract's
        // entry then holds none (a file of no entries reads as damaged), so
        // the day converts with its day bars alone.
        std::string e(uEntry, '\0');
        e[kMinEntryMarket] = static_cast<char>(f.byRoute);
        vFutPutLe(e, kMinEntryCode, f.wIndex, 2);
        e[kMinEntryMonth] = static_cast<char>(f.byMonth);
        vFutPutLe(e, kMinEntryCount, static_cast<uint32_t>(f.vMinutes.size()), 2);
        std::strncpy(e.data() + kMinEntryName, f.sCode.c_str(), kMinEntryNearFar - kMinEntryName - 1);
        e[kMinEntryNearFar] = static_cast<char>(f.byNearFar);
        for (const KIV::MinRecord32& m : f.vMinutes) {
            std::string rec(28, '\0');
            vFutPutLe(rec, kMinRecTime, static_cast<uint32_t>(m.m_Key) * 60u + 18000u, 4);
            for (int k = 0; k < 5; ++k) vFutPutLe(rec, size_t(kMinRecClose + 4 * k), m.m_aValue[k], 4);
            e += rec;
        }
        sMinute += e;
    }
    // The order book minutes: 9-byte entry headers, 16-byte records (the
    // time, the order and lot differences, the average-lot difference as a
    // float).
    std::string sBook(8, '\0');
    vFutPutLe(sBook, 2, 9, 2);
    vFutPutLe(sBook, 4, 16, 2);
    for (const T_ServedFuture& f : v) {
        std::string e(9, '\0');
        e[kBsEntryMarket] = static_cast<char>(f.byRoute);
        vFutPutLe(e, kBsEntryCode, f.wIndex, 2);
        e[kBsEntryMonth] = static_cast<char>(f.byMonth);
        vFutPutLe(e, kBsEntryCount, static_cast<uint32_t>(f.vBook.size()), 2);
        e[kBsEntryNearFar] = static_cast<char>(f.byNearFar);
        for (const T_FuturesBookMinute& b : f.vBook) {
            std::string rec(16, '\0');
            vFutPutLe(rec, kBsRecTime, static_cast<uint32_t>(b.lKey) * 60u + 18000u, 4);
            vFutPutLe(rec, kBsRecFirst, static_cast<uint32_t>(b.iOrders), 4);
            vFutPutLe(rec, kBsRecSecond, static_cast<uint32_t>(b.iLots), 4);
            std::memcpy(rec.data() + kBsRecFloat, &b.fAverageLots, 4);
            e += rec;
        }
        sBook += e;
    }
    char szDate[16];
    std::snprintf(szDate, sizeof szDate, "%08d", iDate);
    const char c = cFuturesFamily(iCode);
    T_FuturesTeleFiles vFiles{{std::string(szDate) + ".df" + c, sDay}, {std::string(szDate) + ".mf" + c, sMinute}};
    // The index futures kind counts a day only with its second family too;
    // the simulated market has no second source, so family 6 repeats the
    // contracts of family 4 (converting both writes the same records), and
    // so does the old-format family 3 of its last step, which brings the
    // contracts' order book minutes beside it.
    if (iCode == kTeleCodeTfeIndex) {
        for (const char* psz : {".df6", ".df3"}) {
            vFiles.emplace_back(std::string(szDate) + psz, sDay);
            vFiles.emplace_back(std::string(szDate) + ".mf" + psz[3], sMinute);
        }
        // A day without minute bars has entries of no minutes here too.
        vFiles.emplace_back(std::string(szDate) + ".bfm", sBook);
    }
    // The finance kind counts a day only with both variants.
    if (iCode == kTeleCodeGlobalFinance) {
        vFiles.emplace_back(std::string(szDate) + ".df2", sDay);
        vFiles.emplace_back(std::string(szDate) + ".mf2", sMinute);
    }
    return vFiles;
}

}  // namespace

bool bIsFuturesTeleCode(int iCode) {
    return iCode == kTeleCodeTfeIndex || iCode == kTeleCodeSimex || iCode == kTeleCodeTfeStock ||
           iCode == kTeleCodeGlobalFinance;
}

bool bFuturesTeleCodeHasContracts(int iCode, const C_Universe& u) {
    for (const T_FuturesContract& c : u.vFutures())
        if (bInFamily(iCode, u.vFuturesProducts()[size_t(c.iProduct)])) return true;
    return false;
}

std::map<int, T_FuturesTeleFiles> mapFuturesTeleDays(int iCode, const std::vector<int>& vDays, const C_Universe& u,
                                                     const C_HistoryMaker& maker) {
    std::map<int, std::vector<T_ServedFuture>> mapDays;
    const std::vector<uint8_t> vFlags = vNearFar(iCode, u);
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        if (!bInFamily(iCode, p)) continue;
        const T_FuturesHistory h = maker.tFutures(static_cast<int>(i), false);
        for (size_t k = 0; k < h.vDays.size(); ++k) {
            const KIV::DayRecord46& d = h.vDays[k];
            if (!std::binary_search(vDays.begin(), vDays.end(), int(d.m_Key))) continue;
            T_ServedFuture f;
            f.byMonth = h.byMonth;
            f.byRoute = h.byRoute;
            f.wIndex = h.wIndex;
            f.byNearFar = vFlags[i];
        f.byDecimals = byServedDecimals(p);
            f.sName = p.sName;
            f.sCode = p.sCode;
            f.iOpen = static_cast<int32_t>(d.m_aValue[1]);
            f.iHigh = static_cast<int32_t>(d.m_aValue[2]);
            f.iLow = static_cast<int32_t>(d.m_aValue[3]);
            f.iLast = static_cast<int32_t>(d.m_aValue[0]);
            f.iReference = static_cast<int32_t>(k ? +h.vDays[k - 1].m_aValue[0] : +d.m_aValue[0]);
            f.iVolume = static_cast<int32_t>(d.m_aValue[4]);
            for (const KIV::MinRecord32& m : h.vMinute1)
                if (m.m_Key / 1440 == d.m_Key) f.vMinutes.push_back(m);
            f.vBook = vFuturesBookMinutes(f.vMinutes);
            mapDays[d.m_Key].push_back(std::move(f));
        }
    }
    std::map<int, T_FuturesTeleFiles> m;
    for (const auto& [iDay, v] : mapDays) m[iDay] = vFamilyFiles(iCode, iDay, v);
    return m;
}

T_FuturesTeleFiles vFuturesTodayFiles(int iCode, int iDay, const C_Universe& u, const C_MarketData& rMarket,
                                      const C_FuturesTickHistory& rTicks) {
    std::vector<T_ServedFuture> v;
    const std::vector<uint8_t> vFlags = vNearFar(iCode, u);
    const auto& vContracts = rMarket.vContracts();
    for (size_t i = 0; i < vContracts.size() && i < u.vFutures().size(); ++i) {
        const C_MarketData::T_Contract& c = vContracts[i];
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        if (c.bWithdrawn || !bInFamily(iCode, p)) continue;
        const std::vector<C_FuturesTickHistory::T_Trade> vTrades = rTicks.vTrades(c.dwKey());
        if (vTrades.empty()) continue;
        T_ServedFuture f;
        f.byMonth = c.byMonth;
        f.byRoute = c.byRoute;
        f.wIndex = c.wIndex;
        f.byNearFar = vFlags[i];
        f.byDecimals = byServedDecimals(p);
        f.sName = p.sName;
        f.sCode = p.sCode;
        f.iOpen = f.iHigh = f.iLow = vTrades.front().iPrice;
        for (const C_FuturesTickHistory::T_Trade& t : vTrades) {
            f.iHigh = std::max(f.iHigh, t.iPrice);
            f.iLow = std::min(f.iLow, t.iPrice);
            const int32_t lKey = (t.iTime - 18000) / 60;
            if (f.vMinutes.empty() || f.vMinutes.back().m_Key != lKey) {
                KIV::MinRecord32 m{};
                m.m_Key = lKey;
                for (int k = 0; k < 4; ++k) m.m_aValue[k] = static_cast<uint32_t>(t.iPrice);
                f.vMinutes.push_back(m);
            }
            const T_FuturesBookMinute b = tFuturesBookMinute(lKey, t.tOrders);
            if (f.vBook.empty() || f.vBook.back().lKey != lKey) f.vBook.push_back(b);
            f.vBook.back() = b;
            KIV::MinRecord32& m = f.vMinutes.back();
            m.m_aValue[0] = static_cast<uint32_t>(t.iPrice);
            m.m_aValue[2] = static_cast<uint32_t>(std::max(static_cast<int32_t>(m.m_aValue[2]), t.iPrice));
            m.m_aValue[3] = static_cast<uint32_t>(std::min(static_cast<int32_t>(m.m_aValue[3]), t.iPrice));
            m.m_aValue[4] += static_cast<uint32_t>(std::max(0, t.iVolume));
        }
        f.iLast = c.iPrice;
        f.iReference = c.iReference;
        f.iVolume = c.iVolume;
        v.push_back(std::move(f));
    }
    return vFamilyFiles(iCode, iDay, v);
}

}  // namespace N_QuoteServer
