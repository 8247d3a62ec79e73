#pragma once
// The writer of broker day files ("yyyymmdd.BK0"), the form the day
// conversion reads: a zlib-framed data set with WPBData (one row per
// broker: date, brokerid, name, buy_money, sell_money, totalmoney,
// buy_qty, sell_qty) and BrkData (one row per stock and broker: id,
// brokerid, buy_stock, sell_stock, buy_money, sell_money), every column
// text.
#include <string>
#include <vector>

struct T_BrokerDayBranch {
    std::string sBroker, sName, sBuyMoney, sSellMoney, sTotal, sBuyQty, sSellQty;
};
struct T_BrokerDayTrade {
    std::string sStock, sBroker, sBuy, sSell, sBuyMoney, sSellMoney;
};

// The file's bytes; bWithWpb false leaves the WPBData table out.
std::string sBrokerDayFileBytes(const std::string& sDate, const std::vector<T_BrokerDayBranch>& vBranches,
                                const std::vector<T_BrokerDayTrade>& vTrades, bool bWithWpb = true);
