/*
 * Records the order-count packets the server sends and replays them on request. vObserve files a
 * whole copy of each matching packet under its contract key and date, with its trade count
 * alongside; bAnswer looks up that pair and filters by count. Both take the same lock around the
 * map, so sending and answering may run on different threads.
 */
#include "quoteserver/OrderCountHistory.h"

#include "foundation/LittleEndian.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"

#include <cstring>

namespace N_QuoteServer {

namespace {

constexpr uint16_t kOrderCounts = 50001;
constexpr int kOrderCountHistoryRequestSize = 22;

}  // namespace

void C_OrderCountHistory::vObserve(const T_Packet& v, int32_t iDate) {
    // The size check comes first, since the code bytes and the body at offset 3 are read next.
    if (v.size() < 4 || v[0] != '|' || (v[1] | v[2] << 8) != kOrderCounts) return;
    T_DyPacketRecord r;
    if (!r.bParse(v.data() + 3, static_cast<int32_t>(v.size()) - 3) || !r.bFourByteKey()) return;
    static const int32_t kCount = iDyFieldId("成交筆數");
    C_DyValueHolder h;
    if (!r.bGetValue(kCount, h)) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_map[{r.dwGetKey4(), iDate}].emplace_back(h.iGetInt32(), v);
}

bool C_OrderCountHistory::bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
    // The length is tested before any byte of p is read.
    if (n != kOrderCountHistoryRequestSize || p[0] != 0x5D) return false;
    uint32_t dwKey = 0;
    std::memcpy(&dwKey, p + 1, 4);
    const int32_t iFrom = N_LittleEndian::i32(p + 10), iTo = N_LittleEndian::i32(p + 14), iDate = N_LittleEndian::i32(p + 18);
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_map.find({dwKey, iDate});
    // Still true: the request was recognised, there is just nothing to send.
    if (it == m_map.end()) return true;
    // Both ends are inclusive and a negative one is open: counts 10, 20, 30 asked from 15 to -1
    // yield 20 and 30.
    for (const auto& [iCount, v] : it->second)
        if ((iFrom < 0 || iCount >= iFrom) && (iTo < 0 || iCount <= iTo)) vOut.push_back(v);
    return true;
}

T_Packet C_OrderCountHistory::oRequest(uint32_t dwKey, int32_t iFrom, int32_t iTo, int32_t iDate) {
    T_Packet v(kOrderCountHistoryRequestSize, 0);
    v[0] = 0x5D;
    std::memcpy(v.data() + 1, &dwKey, 4);
    std::memcpy(v.data() + 10, &iFrom, 4);
    std::memcpy(v.data() + 14, &iTo, 4);
    std::memcpy(v.data() + 18, &iDate, 4);
    return v;
}

}  // namespace N_QuoteServer
