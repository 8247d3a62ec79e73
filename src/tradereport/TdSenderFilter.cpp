/*
 * Turns a comma-separated text into binary IPv4 addresses and admits a sender by that list, or by
 * the local-network test while the text named no entry.
 */
#include "tradereport/TdSenderFilter.h"

#include "foundation/BugOut.h"
#include "platform/LanNetworks.h"

#include <arpa/inet.h>

#include <algorithm>

namespace N_TradeReport {

namespace {

std::string sTdTrimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

}  // namespace

void C_TdSenderFilter::vSetSenders(const std::string& sList) {
    m_vAddresses.clear();
    m_bListed = false;
    size_t i = 0;
    // The bound is inclusive: an empty text or a trailing comma gives one last empty piece, which
    // is skipped, and i = j + 1 then passes size() and ends the loop.
    while (i <= sList.size()) {
        size_t j = sList.find(',', i);
        if (j == std::string::npos) j = sList.size();
        const std::string s = sTdTrimmed(sList.substr(i, j - i));
        i = j + 1;
        if (s.empty()) continue;
        // Set before the address is checked, so that "abc" alone leaves an empty list that still
        // counts as one.
        m_bListed = true;
        in_addr a{};
        if (::inet_pton(AF_INET, s.c_str(), &a) != 1) {
            iBugOut(0, "[C_TD_Packet_Manager] DEAL_SENDERS: [%s] is no IPv4 address", s.c_str());
            continue;
        }
        m_vAddresses.push_back(a.s_addr);
    }
}

bool C_TdSenderFilter::bAccepts(uint32_t dwAddress) const {
    if (m_bListed) return std::find(m_vAddresses.begin(), m_vAddresses.end(), dwAddress) != m_vAddresses.end();
    return N_Platform::bOnLocalNetwork(dwAddress);
}

}  // namespace N_TradeReport
