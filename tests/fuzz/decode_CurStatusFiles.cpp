// Any bytes as the kernel's current-status file (CUR_STK.DAT and its twins)
// and as the book file CUR_BST5.DAT: each load refuses or reads within the
// file, and a store or book filled from one answers its lookups.
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameTable.h"
#include "decode/XnameCurStatus.h"

#include "FuzzSupport.h"

#include <cstdint>

namespace {

const C_StockNameTable* pTable() {
    static C_StockNameTable s_table;
    static bool s_bLoaded = [] {
        using W = C_NameTableWriter;
        W w(8);
        // The kind directory: categories 0-1 (the header gives the last one).
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 1, "1101", "a"), W::tStock(0, 2, "2330", "b"), W::tStock(0, 3, "2603", "c"),
                      W::tStock(1, 1, "5347", "d")});
        w.vAddCategories({W::tCategory(100, "k0", "K0", "0"), W::tCategory(101, "k1", "K1", "1")});
        // The name gives the file's format.
        return w.bWrite("XNAME8.STK") && s_table.bLoad("XNAME8.STK") && s_table.aKinds().size() == 2;
    }();
    vFuzzRequire(s_bLoaded, "the name table did not load");
    return &s_table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vPutFuzzFile("CUR_STK.DAT", data, size);
    {
        L_XnameCurStatus store;
        vFuzzRequire(store.InitFirst() && store.InitTable(), "no current-status store");
        {
            vFuzzReached();
            store.bLoadFile("CUR_STK.DAT");
            store.iRowCount();
            store.vForEachRow([](uint8_t*) {});
        }
    }
    vPutFuzzFile("CUR_BST5.DAT", data, size);
    if (const C_StockNameTable* t = pTable()) {
        L_MemoryCurrent_Best5 books;
        if (books.bBuild("CUR_BST5.DAT", t)) {
            T_Best5Record r;
            for (uint16_t wCode = 0; wCode < 5; ++wCode) books.bTake(0, wCode, r, false);
        }
    }
    return 0;
}
