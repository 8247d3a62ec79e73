#pragma once
// The simulated market's institutional investors: for every listed and OTC
// stock, the daily net buying of foreign investors, investment trusts and
// dealers in lots over the last trading days, written as the record-array
// files "JP\<code>.JP" (14-byte records: day, three signed 32-bit amounts)
// that the institutional charts read. Deterministic from the seed; each
// group's flow wanders around a bias of its own, in proportion to the
// stock's daily volume. For the index futures (the products the terminal
// knows as "7000" ...) the same groups' net contracts traded and net open
// interest and the largest traders' positions, written as the futures
// institutional and large-trader history files of the near-month series
// (HIS\FOQ and HIS\TLD, day, week and month).
#include "convert/FuOpJPDB.h"
#include "history/TopJPDB.h"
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

// An index future's day: the foreign investors', investment trusts' and
// dealers' net contracts bought and their net open interest, the five and
// ten largest traders' long and short open interest, the market's.
struct T_FuturesPositionDay {
    int iDay = 0;
    int32_t alTraded[3] = {};
    int32_t alOpen[3] = {};
    int32_t lTop5Long = 0, lTop5Short = 0, lTop10Long = 0, lTop10Short = 0;
    int32_t lOpenInterest = 0;
};

// The statistics' name of an index future ("臺股期貨" ...; "" for the others),
// by its product code, not its code word (the terminal's 7001 is 電子).
const char* pszFuturesStatName(const T_FuturesProduct& p);
// An index future's contract worth in thousand NT$ (0 for the others).
int32_t lContractWorth(const C_Universe& u, const T_FuturesProduct& p);

class C_InstitutionalHistory {
public:
    C_InstitutionalHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays,
                           int iDays = 250);
    // One stock's days, oldest first; empty for an emerging stock.
    std::vector<T_InstitutionalDay> vStock(int iStock) const;
    bool bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const;
    // The history download's intermediate file of a day, the DTDF image
    // tagged yyyymmdd of 40-byte records (code word, kind, then the lots and
    // the shares beyond them that each group bought and sold): the listed
    // stocks and the listed index ("1000", kind 95 code 0x1000) for ".qsd",
    // the OTC stocks and the OTC index (0x2000) for ".qs1". Each group's
    // bought less sold lots is its net of vStock; the index's is the sum of
    // its market's. Empty for a day out of the history.
    std::vector<uint8_t> vQsdFile(int iDay, bool bOtc) const;
    // An index-futures product's days, oldest first; empty for another product.
    std::vector<T_FuturesPositionDay> vFuturesPositions(int iProduct) const;
    bool bWriteFutures(int& iFiles, const std::function<void(const std::string&)>& fnError) const;

    // The same figures as the day's rows of FuOpJP.JP: per index future
    // ("臺股期貨" ... by its code 7000-7003) the dealers', trusts' and foreign
    // investors' lots and values (bOptions: "臺指選擇權"); empty for a day out
    // of the history.
    std::vector<T_FuOpJPRow> vFuOpRows(int iDay, bool bOptions) const;
    // The day's large-trader records: each index future's near month and
    // all months, the index options' calls and puts under the first future's
    // key, and every stock option product's puts (the series the table's
    // days come from).
    std::vector<T_TopJPRecord> vLargeTraders(int iDay) const;
    // The download's intermediate files of a day: ".FOQ" (the data set of
    // both tables, zlib-compressed) and ".TL_" (55-byte records after a
    // header; the server packs it into ".TLD"). Empty out of the history.
    std::string sFoqFile(int iDay) const;
    std::string sTlFile(int iDay) const;
    // FuOpJP.JP and the large-trader store HIS\MISC\TJP\TOPJP of every day.
    bool bWriteFuturesStores(int& iRows, const std::function<void(const std::string&)>& fnError) const;

private:
    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    std::vector<int> m_vDays;
};

}  // namespace N_QuoteServer
