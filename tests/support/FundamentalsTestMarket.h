#pragma once
// The fundamentals screens' tests over the test market: its name table
// installed as the program's (with the old kinds' counts and the name
// directory), and its fundamentals database as <root>/HIS/BASIC/BASIC.DB.
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "quoteserver/MarketData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fundamentalstest {

inline void vInstallTestNameTable(const N_QuoteServer::C_MarketData& market) {
    const std::vector<uint8_t> v = market.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
}

inline void vWriteTestFundamentals(const N_QuoteServer::C_MarketData& market, const std::string& sRoot) {
    const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
    std::filesystem::create_directories(sRoot + "/HIS/BASIC");
    std::ofstream(sRoot + "/HIS/BASIC/BASIC.DB", std::ios::binary)
        .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
}

}  // namespace fundamentalstest
