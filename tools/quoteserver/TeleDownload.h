#pragma once
// The files the server sends in a history download session: per request
// code and day the kind's intermediate files, made from the one simulated
// market. A day before the trade date comes from the bars HistoryMaker
// writes for it (the same seed and universe as mkhistory), the trade date
// itself from the market model's day once its close has passed. A day with
// no trading has no files.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

class C_MarketData;
class C_TickHistory;
class C_FuturesTickHistory;

// The trade date's market at its close: its day and the trades played
// (both null before the close).
struct T_TeleToday {
    const C_MarketData* pMarket = nullptr;
    const C_TickHistory* pTicks = nullptr;
    const C_FuturesTickHistory* pFuturesTicks = nullptr;
};

// Request codes served (the technical-analysis kind and its warrant part).
constexpr int kTeleCodeStockDm = 132;
constexpr int kTeleCodeWarrantDm = 156;
// The institutional kind's first request: the day's ".QSD" and ".QS1".
constexpr int kTeleCodeStockJp = 137;
// The per-stock news kind: the day's archive ".BNS" (a zip of its XML).
constexpr int kTeleCodeStockNews = 147;
// The fundamentals kind: the day's statement files in ".PSY", ".PSZ", ".PSX".
constexpr int kTeleCodeFundamentals = 141;

using T_TeleFile = std::pair<std::string, std::vector<uint8_t>>;

class C_TeleDownload {
public:
    // iTradeDay: the trade date's day number; the history ends before it.
    // iDays, iMinuteDays: the history's, as mkhistory wrote it.
    C_TeleDownload(const C_Universe& rUniverse, uint32_t dwSeed, int iTradeDay, int iDays = 750, int iMinuteDays = 20);
    ~C_TeleDownload();

    enum E_Day { SERVED, NO_TRADING, NOT_SERVED };
    // The files of one (code, day). NO_TRADING: the day has no bars (the
    // trade date before its close too); NOT_SERVED: the code has no files here.
    E_Day eDayFiles(int iCode, int iDay, const T_TeleToday& tToday, std::vector<T_TeleFile>& vOut);
    // The name whose absence a failed day reports (its first file).
    static std::string sFirstName(int iCode, int iDay);

    // A day as yyyymmdd.
    static std::string sDayText(int iDay);
    // The trading days of the history (oldest first).
    const std::vector<int>& vTradingDays();

private:
    const C_HistoryMaker& rMaker();
    E_Day eFuturesDayFiles(int iCode, int iDay, const T_TeleToday& tToday, std::vector<T_TeleFile>& vOut);
    E_Day eMarginDayFiles(int iCode, int iDay, const T_TeleToday& tToday, std::vector<T_TeleFile>& vOut);

    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    int m_iTradeDay;
    int m_iDays, m_iMinuteDays;
    std::unique_ptr<C_HistoryMaker> m_pMaker;
    std::map<int, std::vector<T_TeleFile>> m_mapDays;  // the history's days made so far
    std::map<std::pair<int, int>, std::vector<T_TeleFile>> m_mapFutureDays;  // (code, day)
    std::map<int, std::vector<T_TeleFile>> m_mapWarrantDays;  // the history days' warrant files
};

// A zip archive of one entry, as the terminal's unpacking reads it.
std::vector<uint8_t> vZipOneEntry(const std::string& sEntry, const std::string& sBytes);
// A zip archive of the entries (name, bytes) in order.
std::vector<uint8_t> vZipEntries(const std::vector<std::pair<std::string, std::string>>& vEntries);

}  // namespace N_QuoteServer
