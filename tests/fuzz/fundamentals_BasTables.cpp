// Any bytes as the fundamentals database HIS\BASIC\BASIC.DB under one of
// the five all-stock fundamentals tables (the first byte picks which): the
// summary reader builds and reads its table (C_BRIEFLY_RESULT_SQL), and the
// table's rows are shown as the grid shows them: every column's cell, value
// and text of every row, a sort by every column and the timed re-sort. No
// crash, no row past the table; a file that is no database leaves as
// CppSQLite3Exception. The file is in memory (FuzzMemDb.h), byte for byte
// the input after its first byte.
#include "fundamentals/BasTableData.h"
#include "fundamentals/BrieflyResultSql.h"

#include "foundation/CppSQLite3Exception.h"
#include "foundation/CppSQLite3Table.h"
#include "gui/GridView.h"

#include "FuzzMemDb.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<N_TableBAS::C_GridViewData> pTable(int i) {
    switch (i) {
    case 0: return std::make_unique<N_TableBAS::C_DataFicDivCash>();
    case 1: return std::make_unique<N_TableBAS::C_DataFinSoldEarn>();
    case 2: return std::make_unique<N_TableBAS::C_DataIncomeAbility>();
    case 3: return std::make_unique<N_TableBAS::C_DataFinanceStatus>();
    default: return std::make_unique<N_TableBAS::C_DataCurencyStat>();
    }
}

void vShowAll(N_TableBAS::C_GridViewData& d) {
    const int32_t n = d.iGetRowCount();
    if (n < 0) std::abort();
    for (int32_t i = 0; i < n && i < 64; ++i) {
        void* pRow = d.pGetRow(i);
        if (!pRow) std::abort();
        for (N_GUI::N_Controls::C_GridView::I_Item* p : d.m_vItems) {
            N_GUI::N_Controls::T_CellInfo t;
            p->vGetCellInfo(pRow, &t, false);
            (void)p->dGetValue(pRow);
            (void)p->sGetText(pRow);
            (void)p->bIsChanged(pRow, i);
        }
    }
    if (d.pGetRow(n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize < 1 || uSize > 1 << 17) return 0;
    vClearFuzzRoot();
    C_FuzzMemDbs dbs;
    C_FuzzMemDbs::vSetBytes(dbs.pKeep("HIS\\BASIC\\BASIC.DB"), pData + 1, uSize - 1);
    N_TableBAS::vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string& s) {
        s = "note";
        return true;
    });
    N_TableBAS::vSetBasPriceSource([](int32_t, int32_t) { return 1234; });
    vFuzzReached();
    try {
        std::unique_ptr<N_TableBAS::C_GridViewData> p = pTable(pData[0] % 5);
        vShowAll(*p);
        for (N_GUI::N_Controls::C_GridView::I_Item* pItem : p->m_vItems) {
            p->bSortRows(pItem);
            if (p->m_vSortIndex.size() > static_cast<size_t>(p->iGetRowCount())) std::abort();
        }
        p->vResort();
        vShowAll(*p);
        p->vLoad();
        vShowAll(*p);
    } catch (const CppSQLite3Exception&) {
    }
    return 0;
}
