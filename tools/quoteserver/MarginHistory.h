#pragma once
// The simulated market's margin trading: for every listed and OTC stock, the
// margin limit, margin balance and short balance of the last trading days,
// written as the margin ring files "YLOAN\<code>.TOI" the chip analysis
// thread reads, and the markets' margin statistics (maintenance ratio,
// lending amount and balance) of 1000 and 4000 in their day files
// "HIS\OOW\DAY\...\<code>.OOW". Deterministic from the seed; a stock's
// balances wander around its own share of its limit.
#include "quoteserver/Universe.h"

#include "history/HisRecord.h"
#include "history/RingFileFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_QuoteServer {

struct T_MarginDay {
    int iDay = 0;  // day number
    uint32_t uLimit = 0, uMargin = 0, uShort = 0;  // lots
};

// A stock's securities lending of a day, in lots, and the share of its
// volume traded within the day.
struct T_LendingDay {
    int iDay = 0;
    double dPrev = 0, dSold = 0, dReturned = 0, dBalance = 0, dLimit = 0;
    double dDayTradeShare = 0;
};

class C_MarginHistory {
public:
    // vTradingDays oldest first (the history maker's); the newest iDays of them.
    C_MarginHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays,
                    int iDays = 60);

    // One stock's days, oldest first; empty for an emerging stock.
    std::vector<T_MarginDay> vStock(int iStock) const;
    // The same days as the ring files hold them (the day at offset 0).
    std::vector<T_OIRecord> vStockRecords(int iStock) const;
    std::vector<std::array<uint8_t, kOIBigRecordSize>> vMarketRecords(bool bOtc) const;
    // The market's margin statistics records of the remainder day file.
    std::vector<KIV::CommonFloatRecord<short, 8>> vMarketStatistics(bool bOtc) const;
    // The stock's foreign-holdings days as the ring file holds them, and
    // the base lot count its header keeps; empty for an emerging stock.
    std::vector<T_TWFRecord> vForeignRecords(int iStock, int32_t& lBase) const;
    // The stock's lending days; empty for an emerging stock.
    std::vector<T_LendingDay> vLending(int iStock) const;
    // Writes every file into the data root; false (fnError told why) at the
    // first that cannot be written. The files written go to iFiles.
    bool bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const;
    // The margin statistics files of the markets 1000 and 4000 over the same days.
    bool bWriteMarketStatistics(int& iFiles, const std::function<void(const std::string&)>& fnError) const;
    // The foreign-holdings ring files "TWF\<code>.TWF" of the listed and OTC
    // stocks over the same days: the foreign and all-foreign lots, a slow
    // walk of their share of the base lot count the header keeps.
    bool bWriteForeignHoldings(int& iFiles, const std::function<void(const std::string&)>& fnError) const;
    // The lending store "HIS\OOW\OIBro.DB" (the securities-lending rows of the
    // listed and OTC stocks over the same days, and their day-trade rows)
    // through the store's own writer; iRows gets the rows written.
    bool bWriteLendingStore(int& iRows, const std::function<void(const std::string&)>& fnError) const;
    // The day's total volume of each stock (its index to lots) on one day
    // the market played, where it stands in place of the stock's usual
    // daily volume: in the ring files' 當日總量 and in the day-trade rows,
    // which must hold the one figure of the day.
    void vSetDayVolume(int iDay, std::function<int32_t(int iStock)> fnVolume);
    // A stock's total volume of a day as these files hold it.
    uint32_t uDayVolume(int iStock, int iDay) const;

private:
    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    std::vector<int> m_vDays;
    int m_iVolumeDay = -1;
    std::function<int32_t(int)> m_fnDayVolume;
};

}  // namespace N_QuoteServer
