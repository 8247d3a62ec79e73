#pragma once
// The simulated market's institutional investors: for every listed and OTC
// stock, the daily net buying of foreign investors, investment trusts and
// dealers in lots over the last trading days, written as the record-array
// files "JP\<code>.JP" (14-byte records: day, three signed 32-bit amounts)
// that the institutional charts read. Deterministic from the seed; each
// group's flow wanders around a bias of its own, in proportion to the
// stock's daily volume.
#include "quoteserver/Universe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_QuoteServer {

struct T_InstitutionalDay {
    int iDay = 0;
    int32_t lForeign = 0, lTrust = 0, lDealer = 0;  // lots
};

class C_InstitutionalHistory {
public:
    C_InstitutionalHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays,
                           int iDays = 250);
    // One stock's days, oldest first; empty for an emerging stock.
    std::vector<T_InstitutionalDay> vStock(int iStock) const;
    bool bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const;

private:
    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    std::vector<int> m_vDays;
};

}  // namespace N_QuoteServer
