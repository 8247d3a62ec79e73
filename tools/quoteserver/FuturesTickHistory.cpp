/*
 * Builds a trade list per contract key from the market packets and replays it on request. vObserve
 * keeps the latest bid and ask of a key and copies them into a trade as it arrives, so quotes must
 * be observed before the trade they belong to and order totals after it. bAnswer picks trades by
 * day and sequence range, and oRecord turns them into compressed record packets. One mutex guards
 * the map, because the readers share it with vObserve.
 */
#include "quoteserver/FuturesTickHistory.h"

#include "quoteserver/CompressedTradeRecord.h"
#include "foundation/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace N_QuoteServer {

namespace {

constexpr uint16_t kBid = 2311, kAsk = 2312, kTotals = 2313, kTrade = 2319, kRecord = 321;
constexpr int kRequestSize = 21;

using N_LittleEndian::i32;

}  // namespace

// The 12-byte minimum covers the key and strike reads below; the branches check their own longer
// lengths before reading the payload.
void C_FuturesTickHistory::vObserve(const T_Packet& v) {
    // The long forms: '|', the code, the key, strike, call/put, the payload.
    if (v.size() < 12 || v[0] != '|') return;
    const uint8_t* q = v.data() + 1;
    const uint16_t wCode = static_cast<uint16_t>(q[0] | q[1] << 8);
    if (i32(q + 6) != 0) return;  // an option series: the options answer their own
    const uint32_t dwKey = static_cast<uint32_t>(i32(q + 2));
    std::lock_guard<std::mutex> hold(m_lock);
    if ((wCode == kBid || wCode == kAsk) && v.size() >= 1 + 51) {
        T_Key& k = m_map[dwKey];
        (wCode == kBid ? k.iBid : k.iAsk) = i32(q + 11);
        (wCode == kBid ? k.iBidVolume : k.iAskVolume) = i32(q + 31);
    } else if (wCode == kTrade && v.size() >= 1 + 41 && i32(q + 11) != 0 && i32(q + 15) != 0) {
        T_Key& k = m_map[dwKey];
        T_Trade t;
        t.iPrice = i32(q + 11);
        t.iVolume = i32(q + 15);
        t.iTime = i32(q + 19);
        t.iTotal = i32(q + 23);
        t.iBuyTrades = i32(q + 27);
        t.iSellTrades = i32(q + 31);
        t.dwSequence = static_cast<uint32_t>(i32(q + 35));
        // The last byte read is q[40], the 41st after the '|', which is just what the length check
        // of this branch guarantees.
        t.byMonth = q[39];
        t.byDay = q[40];
        // The trade takes the quote by value, so later quotes leave it unchanged; a side not
        // quoted yet keeps its initial value.
        t.iBid = k.iBid;
        t.iAsk = k.iAsk;
        t.iBidVolume = k.iBidVolume;
        t.iAskVolume = k.iAskVolume;
        // The totals stand as the last 2313 left them until the trade's own.
        if (!k.vTrades.empty()) t.tOrders = k.vTrades.back().tOrders;
        k.vTrades.push_back(t);
    } else if (wCode == kTotals && v.size() >= 1 + 31) {
        T_Key& k = m_map[dwKey];
        // Totals carry no trade reference here, so they go to the newest trade; totals that come
        // before the first trade are dropped.
        if (!k.vTrades.empty())
            k.vTrades.back().tOrders = {i32(q + 11), i32(q + 15), i32(q + 19), i32(q + 23)};
    }
}

T_Packet C_FuturesTickHistory::oRecord(uint32_t dwKey, const T_Trade& t) {
    T_MisCompressedRecord r;
    // Month sits above the five day bits: March 17 gives 3 << 5 | 17 = 113.
    r.wStatus = static_cast<uint16_t>((t.byMonth & 0x0F) << 5 | (t.byDay & 0x1F));
    r.iTime = t.iTime;
    r.dwSequence = t.dwSequence;
    r.iPrice = t.iPrice;
    r.iVolume = t.iVolume;
    r.iBid = t.iBid;
    r.iAsk = t.iAsk;
    r.iBidVolume = t.iBidVolume;
    r.iAskVolume = t.iAskVolume;
    r.wHave = MCR_VOLUME | MCR_BID | MCR_ASK | MCR_BID_VOLUME | MCR_ASK_VOLUME;
    const std::pair<E_MisTotal, int32_t> aTotals[] = {
        {MT_VOLUME, t.iTotal}, {MT_BUY_TRADES, t.iBuyTrades}, {MT_SELL_TRADES, t.iSellTrades}};
    for (const auto& [e, i] : aTotals) {
        r.aiTotals[static_cast<size_t>(e)] = i;
        r.wHave = static_cast<uint16_t>(r.wHave | MCR_TOTAL0 << e);
    }
    const std::vector<uint8_t> ab = vCompressedTradeRecord(r);
    // An empty packet tells bAnswer to skip this trade.
    if (ab.empty()) return {};
    T_Packet v{'|', static_cast<uint8_t>(kRecord & 0xFF), static_cast<uint8_t>(kRecord >> 8)};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(dwKey >> (8 * i)));
    v.insert(v.end(), ab.begin(), ab.end());
    return v;
}

// False means the request is not of this form; true means it was handled, even when an unknown key
// or an empty range adds no packet.
bool C_FuturesTickHistory::bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
    if (n != kRequestSize || p[0] != '|' || p[1] != '0') return false;
    if (i32(p + 6) != 0 || p[10] != 0) return false;  // an option series' key
    const uint32_t dwKey = static_cast<uint32_t>(i32(p + 2));
    const int32_t iFirst = i32(p + 11), iLast = i32(p + 15);
    const uint8_t byMonth = p[19], byDay = p[20];
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_map.find(dwKey);
    if (it == m_map.end()) return true;
    auto bOfDay = [&](const T_Trade& t) { return (!byMonth && !byDay) || (byMonth == t.byMonth && byDay == t.byDay); };
    // (-1, -1) the newest tick of the day only; (n, -1) from n to the newest.
    int64_t llNewest = -1;
    // The search runs in 64 bits, so -1 stays distinct from the unsigned 32-bit sequences.
    for (const T_Trade& t : it->second.vTrades)
        if (bOfDay(t)) llNewest = std::max<int64_t>(llNewest, t.dwSequence);
    const int64_t llFirst = iFirst < 0 ? llNewest : iFirst;
    for (const T_Trade& t : it->second.vTrades) {
        if (!bOfDay(t)) continue;
        const int64_t ll = t.dwSequence;
        // With sequences 1 to 5, (2, 4) sends 2, 3 and 4, while (-1, 3) sends none, as the range
        // then starts at 5.
        if (ll < llFirst || (iLast >= 0 && ll > iLast)) continue;
        if (T_Packet v = oRecord(dwKey, t); !v.empty()) vOut.push_back(std::move(v));
    }
    return true;
}

// Returns a copy made under the lock, so the caller can walk it while vObserve appends.
std::vector<C_FuturesTickHistory::T_Trade> C_FuturesTickHistory::vTrades(uint32_t dwKey) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_map.find(dwKey);
    return it == m_map.end() ? std::vector<T_Trade>{} : it->second.vTrades;
}

size_t C_FuturesTickHistory::uTrades(uint32_t dwKey) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_map.find(dwKey);
    return it == m_map.end() ? 0 : it->second.vTrades.size();
}

}  // namespace N_QuoteServer
