#pragma once
// The futures order-count records (code 50001) as the server played them,
// kept per contract key in the order sent, so that it can answer the
// client's order buy/sell back-fill request (0x5D, 22 bytes: the key's
// month code, code word and kind, five zero bytes, the first and last
// trade count wanted (-1: open), the trade date as month × 100 + day)
// with the same records. A day's records are those of the trade date the
// server played them on; a request for another date gets none.
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_OrderCountHistory {
public:
    // Every packet the server sends in real time, on the trade date given
    // (month × 100 + day).
    void vObserve(const T_Packet& v, int32_t iDate);
    // A 0x5D request: true when it is one, with the records of its range
    // in the order played.
    bool bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const;
    // The request bytes, as the client builds them.
    static T_Packet oRequest(uint32_t dwKey, int32_t iFrom, int32_t iTo, int32_t iDate);

private:
    mutable std::mutex m_lock;
    // (key, date) -> (trade count, record)
    std::map<std::pair<uint32_t, int32_t>, std::vector<std::pair<int32_t, T_Packet>>> m_map;
};

}  // namespace N_QuoteServer
