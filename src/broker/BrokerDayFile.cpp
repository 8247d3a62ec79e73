#include "broker/BrokerDayFile.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <sstream>

std::string sBrokerDayFileBytes(const std::string& sDate, const std::vector<T_BrokerDayBranch>& vBranches,
                                const std::vector<T_BrokerDayTrade>& vTrades, bool bWithWpb) {
    C_DataSet ds;
    if (bWithWpb) {
        C_DataSetTable* t = ds.pTable("WPBData");
        C_DataSetTableRef ref(t);
        for (const char* c : {"date", "brokerid", "name", "buy_money", "sell_money", "totalmoney", "buy_qty", "sell_qty"})
            ref.bAddStringColumn(c, "");
        C_DataSetRow row = t->tBegin();
        for (const T_BrokerDayBranch& w : vBranches) {
            row.vAppendRow();
            row.tGetCell("date").vSetString(sDate);
            row.tGetCell("brokerid").vSetString(w.sBroker);
            row.tGetCell("name").vSetString(w.sName);
            row.tGetCell("buy_money").vSetString(w.sBuyMoney);
            row.tGetCell("sell_money").vSetString(w.sSellMoney);
            row.tGetCell("totalmoney").vSetString(w.sTotal);
            row.tGetCell("buy_qty").vSetString(w.sBuyQty);
            row.tGetCell("sell_qty").vSetString(w.sSellQty);
        }
    }
    C_DataSetTable* t = ds.pTable("BrkData");
    C_DataSetTableRef ref(t);
    for (const char* c : {"id", "brokerid", "buy_stock", "sell_stock", "buy_money", "sell_money"})
        ref.bAddStringColumn(c, "");
    C_DataSetRow row = t->tBegin();
    for (const T_BrokerDayTrade& b : vTrades) {
        row.vAppendRow();
        row.tGetCell("id").vSetString(b.sStock);
        row.tGetCell("brokerid").vSetString(b.sBroker);
        row.tGetCell("buy_stock").vSetString(b.sBuy);
        row.tGetCell("sell_stock").vSetString(b.sSell);
        row.tGetCell("buy_money").vSetString(b.sBuyMoney);
        row.tGetCell("sell_money").vSetString(b.sSellMoney);
    }
    std::ostringstream mem(std::ios::binary);
    {
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return mem.str();
}
