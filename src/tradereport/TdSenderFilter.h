#pragma once
// Which hosts may send trade reports. The CRC of a datagram is no proof of
// its sender, so only the back-office addresses of CONFIG.DAT
// "DEAL_SENDERS" (dotted IPv4, comma-separated) are heard; without the key,
// hosts of the station's own networks (loopback included), as the LAN
// relay hears its clients.
#include <cstdint>
#include <string>
#include <vector>

namespace N_TradeReport {

class C_TdSenderFilter {
public:
    // Entries that are no dotted IPv4 address are traced and left out; a
    // text with entries but none valid accepts nobody (a wrong setting
    // must not open the receiver to the whole network).
    void vSetSenders(const std::string& sList);
    // Network order.
    bool bAccepts(uint32_t dwAddress) const;
    bool bListed() const { return m_bListed; }
    const std::vector<uint32_t>& vAddresses() const { return m_vAddresses; }

private:
    bool m_bListed = false;
    std::vector<uint32_t> m_vAddresses;  // network order
};

}  // namespace N_TradeReport
