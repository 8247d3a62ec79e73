// Any bytes as the rows of the fundamentals database HIS\BASIC\BASIC.DB:
// every table of its schema (the source tables and the summaries) gets
// rows of the input (FuzzBytes.h: codes of the market and others in the
// code columns, dates and edge values, texts where numbers belong), in
// memory (FuzzMemDb.h), the schema made once: one store for the process,
// its rows deleted before every input (made anew from the schema's image
// when its schema is not the image's any more). The first byte picks one of
// the five table screens, which reads its summary (an empty one is first
// rebuilt from the source tables, every column of every stock's queries);
// its rows are shown as the grid shows them, the cursor row's code taken at
// every row and the cursor moved to each stock of the market. No crash; no
// row past the table.
#include "screens/fundamentals/BasTableScreen.h"

#include "fundamentals/BasTableData.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/BrieflyResultSql.h"

#include "foundation/CppSQLite3Exception.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"

#include "FuzzBytes.h"
#include "FuzzMemDb.h"
#include "StatTableFuzzMarket.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kBasScreens[] = {285, 286, 287, 288, 289};

// The database with its whole schema and no row, made once.
const std::string& sBasEmptySchema() {
    static const std::string s = C_FuzzMemDbs::sImageOf(C_BAS_SQL::kPath, [](sqlite3*) {
        C_BRIEFLY_RESULT_SQL t;
        vFuzzRequire(t.bOpen(), "BASIC.DB's schema");
    });
    return s;
}

// The store of the process with no row, as the image holds it: the rows of
// the last input deleted, or, when that cannot be done or the schema moved
// (the schema the connections share would not be the image's), a store
// made anew. Its empty file on disk is put back after the root was cleared.
void vEmptyBasStore() {
    static C_FuzzEmptyStore& s_store = *new C_FuzzEmptyStore;  // kept for the whole process
    s_store.vEmpty(C_BAS_SQL::kPath, sFuzzNative("HIS/BASIC/BASIC.DB"), sBasEmptySchema());
}

void vShowBasRows(N_TableBAS::C_GridViewData& d) {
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
        }
    }
    if (d.pGetRow(n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    (void)sBasEmptySchema();
    if (uSize < 1 || uSize > 1 << 16) return 0;
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const int iScreen = kBasScreens[in.u8() % 5];
    vEmptyBasStore();
    vFuzzFillTables(N_Platform::sNativePath(C_BAS_SQL::kPath), in, {"1101", "1102", "1103", "2330", "1101 ", ""},
                    {202403, 202312, 11302, 2024, 20240305, 0, -1, 11312, 202413});
    N_TableBAS::vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string& s) {
        s = "note";
        return true;
    });
    N_TableBAS::vSetBasPriceSource([](int32_t, int32_t) { return 1234; });
    vFuzzReached();
    try {
        N_TableBAS::C_TableBAS t(iScreen);
        N_TableBAS::C_GridViewData& d = t.rData();
        vShowBasRows(d);
        N_GUI::N_Controls::C_GridViewEntity& g = *t.rGrid().m_pEntity;
        const int32_t n = d.iGetRowCount();
        for (int32_t i = 0; i <= n && i < 64; ++i) {
            g.vSetAttribute("游標位置", i);
            (void)t.sCursorCode();
        }
        for (uint16_t w = 1; w <= 4; ++w) t.bMoveCursorToStock(w, 0);
        d.vLoad();
        vShowBasRows(d);
    } catch (const CppSQLite3Exception&) {
    }
    return 0;
}
