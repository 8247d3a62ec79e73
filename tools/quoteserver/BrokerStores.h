#pragma once
// The simulated market's broker-branch and depository history: for every
// listed and OTC stock the branch rows of its last trading days in
// "HIS\Broker\TOP.DB" (a few branches a day, some of them large enough to
// be the main force), its day volumes in "HIS\Broker\StkVol.DB", the
// institutional investors' shares bought and sold in "HIS\MII\MII.DB" (the
// store the institutional conversion writes, with the nets of the stock's
// JP file and the markets' sums under "1000" and "4000"), and its weekly
// depository holdings in "GHR\<code>.GHR". Deterministic from the seed.
#include "history/HisRecord.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/Universe.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_SQLiteDb;

namespace N_QuoteServer {

// The branch ids the rows use ("%X" texts of their codes).
const std::vector<std::string>& vSimulatedBranches();
// A branch's name as the stores and day files give it: short as an
// exchange's branch names are, so that the rankings' name cells, which
// keep eight bytes after the rank, tell the branches apart.
std::string sSimulatedBranchName(const std::string& sBranch);

// The trading days the stores hold (each stock's last days).
constexpr int kBrokerStoreDays = 120;

// One branch's trades of a stock on a day.
struct T_BranchTrade {
    std::string sBranch;
    double dBuy = 0, dSell = 0, dBuyMoney = 0, dSellMoney = 0;  // shares, dollars
};
struct T_BranchDay {
    const KIV::DayRecord46* pDay = nullptr;
    std::vector<T_BranchTrade> vTrades;
    double adTurn[3] = {0, 0, 0};  // the institutional groups' turnover draws
};
// The branch trades of a stock's last iDays trading days with volume, in
// day order: the one walk behind the stores and the day files.
void vWalkBranchDays(uint32_t dwSeed, int iDays, const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                     const std::function<void(const T_BranchDay&)>& fnDay);

class C_BrokerStoreWriter {
public:
    explicit C_BrokerStoreWriter(uint32_t dwSeed, int iDays = kBrokerStoreDays);
    ~C_BrokerStoreWriter();
    // Creates the stores anew; false when one cannot be made.
    bool bOpen();
    // The rows of one stock from its day bars and its institutional nets
    // (both oldest first).
    bool bAddStock(const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                   const std::vector<T_InstitutionalDay>& vJp = {});
    // Writes the date range, the indexes and commits; false on a failure.
    bool bClose();
    int iRows() const { return m_iRows; }

private:
    uint32_t m_dwSeed;
    int m_iDays;
    int m_iRows = 0;
    int m_iMinDay = 0, m_iMaxDay = 0;
    // Per market (0 listed, 1 OTC) and day: each group's shares bought, sold.
    std::map<int, std::array<double, 6>> m_amMarket[2];
    std::unique_ptr<C_SQLiteDb> m_pTop, m_pVol, m_pMii;
};

// The weekly depository records of a stock's last bars (every fifth one):
// {day, holdings in lots, rate in hundredths of a percent}. iNextDay (the
// trade date past its close) adds one more step of the walk on that day.
std::vector<uint8_t> vGhrRecords(uint32_t dwSeed, const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                                 int iDays = 250, int iNextDay = -1);

}  // namespace N_QuoteServer
