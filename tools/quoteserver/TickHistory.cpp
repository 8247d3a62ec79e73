#include "quoteserver/TickHistory.h"

#include "foundation/DyTableDataFileIO.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace N_QuoteServer {
namespace {

constexpr uint8_t kKindClass = 95;  // '_', the sector-kind rows
constexpr uint8_t kKindFormat = 0x0A;  // two decimals, as the rows' summaries

uint16_t w16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t iTickHistory32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
void vTickHistoryPut16(T_Packet& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(w >> 8));
}
void vTickHistoryPut32(T_Packet& v, int32_t i) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
}

// The best bid and ask of a packed book ('D' 'x' code format form scale,
// then compact integers: base price, base volume, five bids and five asks
// as price above the base and volume). False when it is cut short.
bool bBestOfBook(const uint8_t* p, int n, int32_t& iBid, int32_t& iAsk) {
    int i = 7;  // after 'D' 'x', code, format, form, scale
    int32_t ai[22];
    for (int k = 0; k < 22; ++k) {
        if (i >= n || i + iDynamicLongSize(p[i]) > n) return false;
        ai[k] = iDecodeDynamicLong(p + i);
        i += iDynamicLongSize(p[i]);
    }
    iBid = ai[0] + ai[2];
    iAsk = ai[0] + ai[12];
    return true;
}

}  // namespace

void C_TickHistory::vObserve(const T_Packet& v) {
    if (v.empty()) return;
    const bool bOtc = v[0] == 'O';
    // A warrant's packet is the stock packet after the type byte 'S'.
    const bool bWarrant = v[0] == 'S';
    const uint8_t* p = v.data() + (bOtc || bWarrant ? 1 : 0);
    const int n = static_cast<int>(v.size()) - (bOtc || bWarrant ? 1 : 0);
    if (n < 2) return;
    std::lock_guard<std::mutex> hold(m_lock);
    if (p[0] == kKindClass && n == 44 && p[1] == 'D' && p[2] == 'c') {
        // '_' 'D' 'c' code format, open high low, two zeros, last at 26 ...
        m_mapKindLast[w16(p + 3)] = iTickHistory32(p + 26);
        return;
    }
    if (p[0] == kKindClass && n == 11 && p[1] == 'V') {
        // '_' 'V' code, number, time, the total in 24 bits.
        const uint16_t wCode = w16(p + 2);
        T_KindTick t;
        t.wNumber = w16(p + 4);
        t.wTime = w16(p + 6);
        t.iValue = m_mapKindLast[wCode];
        t.iTotal = p[8] | (p[9] << 8) | (p[10] << 16);
        m_mapKindTicks[wCode][t.wNumber] = t;
        return;
    }
    if (p[0] == '!' && n >= 5 && (p[1] == 3 || p[1] == 5 || p[1] == 7) && w16(p + 2) == 0x5F3) {
        const std::string sID(reinterpret_cast<const char*>(p + 4), strnlen(reinterpret_cast<const char*>(p + 4), size_t(n - 4)));
        m_mapIndexTicks[{sID, p[1]}].push_back(v);
        return;
    }
    if (v[0] == 'p' && v.size() == 24 && v[1] == 'T') {
        // An emerging stock's trade: 'p' 'T' code, number, bid, ask, price,
        // volume, time; kept as sent (a number sent again replaces it).
        m_mapEmerging[w16(p + 2)][w16(p + 4)] = v;
        return;
    }
    if (p[0] == 0x97 && n == 19) {
        // Numbered from 0 in the order sent.
        m_mapLending[{bOtc, w16(p + 1)}].push_back(v);
        return;
    }
    auto rBook = [&](uint16_t wCode) -> T_Book& {
        return bWarrant ? m_mapWarrantBooks[wCode] : m_mapBooks[{bOtc, wCode}];
    };
    if (p[0] == 'D' && p[1] == 'x' && n >= 7) {
        T_Book& b = rBook(w16(p + 2));
        int32_t iBid = 0, iAsk = 0;
        if (bBestOfBook(p, n, iBid, iAsk)) {
            b.iBid = iBid;
            b.iAsk = iAsk;
        }
    } else if (p[0] == 'D' && p[1] == 't' && n >= 10) {
        rBook(w16(p + 3)).iLast = iTickHistory32(p + 6);
    } else if ((p[0] == 'V' || p[0] == 'v') && n == 10) {
        T_Book& b = rBook(w16(p + 1));
        const int32_t iTotal = p[7] | (p[8] << 8) | (p[9] << 16);
        T_TradeTick t;
        t.dwNumber = w16(p + 3);
        t.wTime = w16(p + 5);
        t.iBid = b.iBid;
        t.iAsk = b.iAsk;
        t.iLast = b.iLast;
        t.iVolume = iTotal - b.iTotal;
        b.iTotal = iTotal;
        b.vTrades.push_back(t);
    }
}

std::vector<T_TradeTick> C_TickHistory::vTrades(bool bOtc, uint16_t wCode) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mapBooks.find({bOtc, wCode});
    return it == m_mapBooks.end() ? std::vector<T_TradeTick>{} : it->second.vTrades;
}

std::vector<T_TradeTick> C_TickHistory::vWarrantTrades(uint16_t wCode) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mapWarrantBooks.find(wCode);
    return it == m_mapWarrantBooks.end() ? std::vector<T_TradeTick>{} : it->second.vTrades;
}

std::vector<T_Packet> C_TickHistory::vLendingTicks(bool bOtc, uint16_t wCode) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mapLending.find({bOtc, wCode});
    return it == m_mapLending.end() ? std::vector<T_Packet>{} : it->second;
}

std::vector<T_Packet> C_TickHistory::vEmergingTrades(uint16_t wCode) const {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<T_Packet> v;
    if (auto it = m_mapEmerging.find(wCode); it != m_mapEmerging.end())
        for (const auto& [wNumber, p] : it->second) v.push_back(p);
    return v;
}

std::vector<T_Packet> C_TickHistory::vIndexTicks(const std::string& sID, uint8_t byKind) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mapIndexTicks.find({sID, byKind});
    return it == m_mapIndexTicks.end() ? std::vector<T_Packet>{} : it->second;
}

T_Packet C_TickHistory::oTickPacket(bool bOtc, uint16_t wCode, const T_TradeTick& t) {
    // 'D' 'T' code, tick number (32-bit), format 0 (two decimals), time,
    // bid, ask, last, volume: 27 bytes after the type byte.
    T_Packet v;
    if (bOtc) v.push_back('O');
    v.push_back('D');
    v.push_back('T');
    vTickHistoryPut16(v, wCode);
    vTickHistoryPut32(v, static_cast<int32_t>(t.dwNumber));
    v.push_back(0);
    vTickHistoryPut16(v, t.wTime);
    vTickHistoryPut32(v, t.iBid);
    vTickHistoryPut32(v, t.iAsk);
    vTickHistoryPut32(v, t.iLast);
    vTickHistoryPut32(v, t.iVolume);
    return v;
}

T_Packet C_TickHistory::oEmptyAnswer(bool bOtc) { return oTickPacket(bOtc, 0, T_TradeTick{}); }

T_Packet C_TickHistory::oKindTickPacket(uint16_t wCode, const T_KindTick& t) {
    // '_' 'D' 'T' code, number (32-bit), format, time, bid and ask 0 (as
    // the live tick), the value as the last, the 'V' total as the volume.
    T_Packet v{kKindClass, 'D', 'T'};
    vTickHistoryPut16(v, wCode);
    vTickHistoryPut32(v, t.wNumber);
    v.push_back(kKindFormat);
    vTickHistoryPut16(v, t.wTime);
    vTickHistoryPut32(v, 0);
    vTickHistoryPut32(v, 0);
    vTickHistoryPut32(v, t.iValue);
    vTickHistoryPut32(v, t.iTotal);
    return v;
}

void C_TickHistory::vAnswerRange(bool bOtc, uint16_t wCode, int32_t iFrom, int32_t iTo, std::vector<T_Packet>& vOut,
                                bool bWarrant) {
    std::vector<T_TradeTick> vTicks;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (bWarrant) {
            auto it = m_mapWarrantBooks.find(wCode);
            if (it != m_mapWarrantBooks.end()) vTicks = it->second.vTrades;
        } else {
            auto it = m_mapBooks.find({bOtc, wCode});
            if (it != m_mapBooks.end()) vTicks = it->second.vTrades;
        }
    }
    const size_t uBefore = vOut.size();
    if (!vTicks.empty()) {
        // (-1, -1) the newest tick only; (n, -1) from n to the newest; else
        // from and to inclusive.
        const int64_t llNewest = vTicks.back().dwNumber;
        const int64_t llFrom = iFrom < 0 ? llNewest : iFrom;
        const int64_t llTo = iTo < 0 ? llNewest : iTo;
        for (const T_TradeTick& t : vTicks) {
            if (t.dwNumber < llFrom || t.dwNumber > llTo) continue;
            T_Packet v = oTickPacket(bOtc, wCode, t);
            // A warrant's answer carries its type byte, as its live packets do.
            if (bWarrant) v.insert(v.begin(), 'S');
            vOut.push_back(std::move(v));
        }
    }
    if (vOut.size() == uBefore) vOut.push_back(oEmptyAnswer(bOtc));
}

bool C_TickHistory::bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) {
    if (!p || n <= 0) return false;
    if (p[0] == '!' && n >= 20 && (p[1] == 'T' || p[1] == 'B' || p[1] == 'S') && iTickHistory32(p + 2) == 0x5F3) {
        // '!', kind letter, 1523, yyyymmdd, first, last (-1: to the newest), id, NUL.
        const std::string sID(reinterpret_cast<const char*>(p + 18), strnlen(reinterpret_cast<const char*>(p + 18), size_t(std::min(n - 18, 16))));
        const uint8_t byKind = p[1] == 'T' ? 3 : p[1] == 'B' ? 5 : 7;
        const int32_t iFrom = std::max(iTickHistory32(p + 10), 0), iTo = iTickHistory32(p + 14);
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_mapIndexTicks.find({sID, byKind});
        if (it == m_mapIndexTicks.end()) return true;
        const int32_t iLast = static_cast<int32_t>(it->second.size()) - 1;
        for (int32_t k = iFrom; k <= (iTo < 0 ? iLast : std::min(iTo, iLast)); ++k) {
            T_Packet v = it->second[size_t(k)];
            v[1] = static_cast<uint8_t>(byKind + 1);
            vOut.push_back(std::move(v));
        }
        return true;
    }
    if (p[0] == kKindClass && n == 8 && p[1] == 'T') {
        // (0xFFFF, 0xFFFF) the newest tick; (n, 0xFFFF) from n to the
        // newest; else from and to inclusive.
        const uint16_t wCode = w16(p + 2), wFrom = w16(p + 4), wTo = w16(p + 6);
        const size_t uBefore = vOut.size();
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_mapKindTicks.find(wCode);
        if (it != m_mapKindTicks.end() && !it->second.empty()) {
            const uint16_t wNewest = it->second.rbegin()->first;
            const uint16_t wFirst = wFrom == 0xFFFF ? wNewest : wFrom, wLast = wTo == 0xFFFF ? wNewest : wTo;
            for (auto k = it->second.lower_bound(wFirst); k != it->second.end() && k->first <= wLast; ++k)
                vOut.push_back(oKindTickPacket(wCode, k->second));
        }
        if (vOut.size() == uBefore) vOut.push_back(oKindTickPacket(0, T_KindTick{}));
        return true;
    }
    if (p[0] == '9' && n == 26) {
        // By code text: from and to 16-bit, 0xFFFF the newest.
        std::string sCode(reinterpret_cast<const char*>(p + 5), strnlen(reinterpret_cast<const char*>(p + 5), 21));
        const uint16_t wFrom = w16(p + 1), wTo = w16(p + 3);
        bool bOtc = false;
        uint16_t wCode = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            for (const auto& [k, b] : m_mapBooks)
                if (std::to_string(k.second) == sCode) {
                    bOtc = k.first;
                    wCode = k.second;
                }
        }
        vAnswerRange(bOtc, wCode, wFrom == 0xFFFF ? -1 : wFrom, wTo == 0xFFFF ? -1 : wTo, vOut);
        return true;
    }
    if (p[0] == 'p' && n == 8 && p[1] == 'T') {
        // An emerging stock's ticks: 'p' 'T' code, first, last (16-bit;
        // 0xFFFF the newest), answered with the trades as played.
        const uint16_t wCode = w16(p + 2), wFrom = w16(p + 4), wTo = w16(p + 6);
        const size_t uBefore = vOut.size();
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_mapEmerging.find(wCode);
        if (it != m_mapEmerging.end() && !it->second.empty()) {
            const uint16_t wNewest = it->second.rbegin()->first;
            const uint16_t wFirst = wFrom == 0xFFFF ? wNewest : wFrom, wLast = wTo == 0xFFFF ? wNewest : wTo;
            for (auto k = it->second.lower_bound(wFirst); k != it->second.end() && k->first <= wLast; ++k)
                vOut.push_back(k->second);
        }
        if (vOut.size() == uBefore) vOut.push_back(oEmptyAnswer(false));
        return true;
    }
    // The lending ticks: an optional 'O' (OTC), 0x9F, the code word, from
    // and to (32-bit; -1 -1 the newest, n -1 from n to the newest), an 11-
    // or 12-byte request.
    if (const int j = p[0] == 'O' ? 1 : 0; (n - j == 11 || n - j == 12) && p[j] == 0x9F) {
        const bool bOtc = j == 1;
        const uint16_t wCode = w16(p + j + 1);
        const int32_t iFrom = iTickHistory32(p + j + 3), iTo = iTickHistory32(p + j + 7);
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_mapLending.find({bOtc, wCode});
        if (it == m_mapLending.end() || it->second.empty()) return true;
        const int64_t llNewest = static_cast<int64_t>(it->second.size()) - 1;
        const int64_t llFrom = iFrom < 0 ? llNewest : iFrom;
        const int64_t llTo = iTo < 0 ? llNewest : std::min<int64_t>(iTo, llNewest);
        for (int64_t k = llFrom; k <= llTo; ++k) vOut.push_back(it->second[size_t(k)]);
        return true;
    }
    // An optional kind letter ('O' OTC; the range views of a tick handle
    // put 0 there for a listed stock), then 'T' with 16-bit or 'A' with
    // 32-bit tick numbers.
    int i = 0;
    char cKind = 0;
    if (n >= 2 && (p[1] == 'T' || p[1] == 'A') && (p[0] == 0 || p[0] == 'O' || p[0] == 'S' || p[0] == 'f')) {
        cKind = static_cast<char>(p[0]);
        i = 1;
    }
    const uint8_t c = p[i];
    if (c == 'T' && n - i == 7) {
        const int16_t iFrom = static_cast<int16_t>(w16(p + i + 3)), iTo = static_cast<int16_t>(w16(p + i + 5));
        if (cKind == 'f') vOut.push_back(oEmptyAnswer(false));  // no such stocks here
        else vAnswerRange(cKind == 'O', w16(p + i + 1), iFrom, iTo, vOut, cKind == 'S');
        return true;
    }
    if (c == 'A' && n - i == 11) {
        if (cKind == 'f') vOut.push_back(oEmptyAnswer(false));
        else vAnswerRange(cKind == 'O', w16(p + i + 1), iTickHistory32(p + i + 3), iTickHistory32(p + i + 7), vOut, cKind == 'S');
        return true;
    }
    return false;
}

}  // namespace N_QuoteServer
