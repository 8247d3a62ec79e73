/*
 * Rebuilds the broker data of one day by replaying the simulated branch trades of the listed and
 * OTC stocks and keeping those of the day asked for. A single pass over the universe fills the
 * BrkData rows and, beside them, a running total per branch. The WPBData rows are made from these
 * totals once the pass is over, so both tables rest on the same trades. The data set then becomes
 * the one file in vOut, which stays empty when no trade matched.
 */
#include "quoteserver/BrokerDayFile.h"

#include "quoteserver/BrokerStores.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace N_QuoteServer {

namespace {

struct T_BranchTotal {
    double dBuyMoney = 0, dSellMoney = 0, dBuy = 0, dSell = 0;
};

// Rounds to a whole number without exponent or decimals, so 1234.567 gives "1235" and a large
// money amount keeps its digits.
std::string sBrokerNumber(double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.0f", d);
    return sz;
}

}  // namespace

C_TeleDownload::E_Day eBrokerDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, uint32_t dwSeed,
                                      int iDay, std::vector<T_TeleFile>& vOut,
                                      const std::map<int, KIV::DayRecord46>* pToday) {
    vOut.clear();
    C_DataSet ds;
    C_DataSetTable* pBrk = ds.pTable("BrkData");
    {
        C_DataSetTableRef ref(pBrk);
        for (const char* c : {"id", "brokerid", "buy_stock", "sell_stock", "buy_money", "sell_money"})
            ref.bAddStringColumn(c, "");
    }
    C_DataSetRow row = pBrk->tBegin();
    std::map<std::string, T_BranchTotal> mTotals;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        T_StockHistory h = rMaker.tStock(static_cast<int>(i));
        if (pToday) {
            const auto it = pToday->find(static_cast<int>(i));
            // A stock without a bar for the trade date cannot match iDay, so its walk is skipped.
            if (it == pToday->end()) continue;
            h.vDays.push_back(it->second);
        }
        // The day cannot be drawn alone, as its trades depend on the random draws of the days
        // before it. The extra day offsets the appended bar: with 300 bars the walk starts at 300
        // - 120 = 180, with today's at 301 - 121 = 180, so earlier days keep their trades.
        vWalkBranchDays(dwSeed, kBrokerStoreDays + (pToday ? 1 : 0), s, h.vDays, [&](const T_BranchDay& t) {
            if (t.pDay->m_Key != iDay) return;
            for (const T_BranchTrade& tr : t.vTrades) {
                row.vAppendRow();
                row.tGetCell("id").vSetString(s.sCode);
                row.tGetCell("brokerid").vSetString(tr.sBranch);
                row.tGetCell("buy_stock").vSetString(sBrokerNumber(tr.dBuy));
                row.tGetCell("sell_stock").vSetString(sBrokerNumber(tr.dSell));
                row.tGetCell("buy_money").vSetString(sBrokerNumber(tr.dBuyMoney));
                row.tGetCell("sell_money").vSetString(sBrokerNumber(tr.dSellMoney));
                T_BranchTotal& a = mTotals[tr.sBranch];
                a.dBuyMoney += tr.dBuyMoney;
                a.dSellMoney += tr.dSellMoney;
                a.dBuy += tr.dBuy;
                a.dSell += tr.dSell;
            }
        });
    }
    if (mTotals.empty()) return C_TeleDownload::NO_TRADING;
    C_DataSetTable* pWpb = ds.pTable("WPBData");
    {
        C_DataSetTableRef ref(pWpb);
        for (const char* c : {"date", "brokerid", "name", "buy_money", "sell_money", "totalmoney", "buy_qty", "sell_qty"})
            ref.bAddStringColumn(c, "");
    }
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    C_DataSetRow w = pWpb->tBegin();
    // Day totals in thousands of dollars, so that they stay 32-bit numbers.
    for (const auto& [sBranch, a] : mTotals) {
        w.vAppendRow();
        w.tGetCell("date").vSetString(sDay);
        w.tGetCell("brokerid").vSetString(sBranch);
        w.tGetCell("name").vSetString(sSimulatedBranchName(sBranch));
        w.tGetCell("buy_money").vSetString(sBrokerNumber(a.dBuyMoney / 1000));
        w.tGetCell("sell_money").vSetString(sBrokerNumber(a.dSellMoney / 1000));
        // Rounded from the unrounded sum, so it can differ by one from the two columns before it:
        // 1400 bought and 1400 sold give 1, 1 and 3.
        w.tGetCell("totalmoney").vSetString(sBrokerNumber((a.dBuyMoney + a.dSellMoney) / 1000));
        w.tGetCell("buy_qty").vSetString(sBrokerNumber(a.dBuy));
        w.tGetCell("sell_qty").vSetString(sBrokerNumber(a.dSell));
    }
    std::string sBytes;
    bSaveDataSetZlib(sBytes, ds);
    vOut.emplace_back(sDay + ".BK0", std::vector<uint8_t>(sBytes.begin(), sBytes.end()));
    return C_TeleDownload::SERVED;
}

}  // namespace N_QuoteServer
