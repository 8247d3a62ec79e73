#pragma once
// A small stock name table installed for the export tests, with the kind
// counts and the name directory the locators resolve through.
#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace exporttest {

struct T_Row {
    uint8_t byKind;
    const char* pszCode;
    const char* pszName;
};

// Code words 1, 2, … in row order; each kind's rows should stand together.
inline void vInstallRows(const std::vector<T_Row>& vRows) {
    using W = C_NameTableWriter;
    W w;
    w.vAddHeader({0, 2, 3, 2, -1, -1, 0, 0});
    std::vector<T_StockNameRecord> v;
    std::vector<std::vector<int32_t>> vMembership;
    uint16_t wCode = 1;
    for (const T_Row& r : vRows) {
        v.push_back(W::tStock(r.byKind, wCode++, r.pszCode, r.pszName));
        vMembership.push_back({r.byKind});
    }
    w.vAddStocks(v);
    w.vAddCategoryBits(vMembership, 4);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                      W::tCategory(2, "權證", "K2", "2")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), static_cast<int64_t>(a.size()), 8));
    for (int k = 0; k <= 7; ++k) vSetOldKindCount(k, 0);
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
}

}  // namespace exporttest
