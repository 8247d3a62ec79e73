/*
 * Builds the bytes of a broker day file in memory: the records become text tables of one data set,
 * which is written through a zlib stream into a string. Nothing is written to disk here.
 */
#include "broker/BrokerDayFile.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <array>
#include <cstddef>
#include <sstream>

namespace {
// A table of text columns, one row per entry: its cells in column order.
template <class T, size_t N, class F>
void vAddTextTable(C_DataSet& ds, const char* pszTable, const char* const (&apszColumns)[N], const std::vector<T>& vEntries,
                   F fnCells) {
    C_DataSetTable* t = ds.pTable(pszTable);
    C_DataSetTableRef ref(t);
    for (const char* c : apszColumns) ref.bAddStringColumn(c, "");
    // Starts the row cursor after the columns are added, since the cells are then found by column
    // name.
    C_DataSetRow row = t->tBegin();
    for (const T& e : vEntries) {
        row.vAppendRow();
        // The array holds pointers, so fnCells must point at strings that outlive the call, not at
        // temporaries. N ties the number of cells to the number of columns at compile time.
        const std::array<const std::string*, N> a = fnCells(e);
        for (size_t i = 0; i < N; ++i) row.tGetCell(apszColumns[i]).vSetString(*a[i]);
    }
}

// The lambdas below list their cells in this order; changing one side alone puts values under the
// wrong names.
const char* const kWpbColumns[] = {"date", "brokerid", "name", "buy_money", "sell_money", "totalmoney", "buy_qty", "sell_qty"};
const char* const kBrkColumns[] = {"id", "brokerid", "buy_stock", "sell_stock", "buy_money", "sell_money"};
}  // namespace

std::string sBrokerDayFileBytes(const std::string& sDate, const std::vector<T_BrokerDayBranch>& vBranches,
                                const std::vector<T_BrokerDayTrade>& vTrades, bool bWithWpb) {
    C_DataSet ds;
    if (bWithWpb)
        vAddTextTable(ds, "WPBData", kWpbColumns, vBranches, [&](const T_BrokerDayBranch& w) {
            // The date is the same string for every broker row.
            return std::array<const std::string*, 8>{&sDate,       &w.sBroker, &w.sName,   &w.sBuyMoney,
                                                     &w.sSellMoney, &w.sTotal,  &w.sBuyQty, &w.sSellQty};
        });
    vAddTextTable(ds, "BrkData", kBrkColumns, vTrades, [](const T_BrokerDayTrade& b) {
        return std::array<const std::string*, 6>{&b.sStock, &b.sBroker, &b.sBuy, &b.sSell, &b.sBuyMoney, &b.sSellMoney};
    });
    std::ostringstream mem(std::ios::binary);
    {
        // The inner block ends the zlib stream before mem is read, so whatever its destructor
        // still writes is in the result.
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return mem.str();
}
