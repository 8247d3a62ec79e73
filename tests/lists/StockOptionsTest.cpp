// Which stocks are option underlyings: over a small name table with one
// stock option, over an empty option range, and over the older 19-byte
// option table when no name table is loaded.
#include "lists/StockOptions.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

T_CommodityLocator tStockOptionsStock(uint16_t wKind, uint16_t wCode) {
    T_CommodityLocator t;
    vSetCommodityKey(t.tKey, wKind, wCode);
    return t;
}

// Builds a name table image in memory, loads it and installs it as the global table. An ASSERT
// that fails in here leaves just this helper, so the test would go on without a table.
void vInstall(bool bWithOption) {
    C_NameTableWriter w;
    // Category rows 0 to 2 name the kinds 0, 1 and 7.
    w.vAddHeader({0, 2, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> v = {C_NameTableWriter::tStock(0, 1101, "1101", "台泥"),
                                        C_NameTableWriter::tStock(0, 2330, "2330", "台積電"),
                                        C_NameTableWriter::tStock(1, 2330, "2330", "同號上櫃")};
    if (bWithOption) {
        T_StockNameRecord r = C_NameTableWriter::tStock(7, 1, "CDF", "台積電選");
        // The link fields tie the option row to its underlying, kind 0 and code 2330. The row's
        // own code, CDF, says nothing about the stock.
        r.byLinkKind = 0;
        r.wLinkCode = 2330;
        v.push_back(r);
    }
    w.vAddStocks(v);
    std::vector<std::vector<int32_t>> vMembers;
    // One member list per record, in the order of v. Kinds 0 and 1 equal their category row, while
    // kind 7 sits in row 2.
    for (const T_StockNameRecord& r : v) vMembers.push_back({r.byKind == 7 ? 2 : r.byKind});
    w.vAddCategoryBits(vMembers, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "", "1"),
                      C_NameTableWriter::tCategory(2, "選擇權", "", "7")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    // release() gives up ownership to the global table, which TearDown frees.
    vInstallStockNameTable(p.release());
}

class StockOptions : public ::testing::Test {
protected:
    // Table and source are both global, so each test has to leave neither behind.
    void TearDown() override {
        vFreeNameTables();
        vSetOldOptionTableSource(nullptr);
    }
};

TEST_F(StockOptions, TheOptionRowsUnderlyingByKindAndCode) {
    vInstall(true);
    EXPECT_TRUE(bHasStockOptions(tStockOptionsStock(0, 2330)));
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(0, 1101)));
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(1, 2330))) << "the same code of another kind";
}

TEST_F(StockOptions, AnEmptyOptionRangeHasNone) {
    vInstall(false);
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(0, 2330)));
}

// The source is set as a plain function pointer, which cannot carry state, so its bytes live in a
// global.
std::vector<uint8_t> g_vOld;
bool bOldTable(std::vector<uint8_t>& v) {
    v = g_vOld;
    return true;
}

TEST_F(StockOptions, WithoutANameTableTheOlderTableIsScanned) {
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(0, 2330))) << "no table at all";
    // Two 19-byte records: code word at 4, kind at 12; a dynamic key counts as kind 4.
    g_vOld.assign(2 * 19, 0);
    const uint16_t w1 = 2330, w2 = 0x0102;
    std::memcpy(&g_vOld[4], &w1, 2);
    g_vOld[12] = 0;
    // The second record starts at 19, which puts its code at byte 23 and its kind at byte 31.
    std::memcpy(&g_vOld[19 + 4], &w2, 2);
    g_vOld[19 + 12] = 4;
    g_vOld.push_back(0);   // a short tail is no record
    vSetOldOptionTableSource(&bOldTable);
    EXPECT_TRUE(bHasStockOptions(tStockOptionsStock(0, 2330)));
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(1, 2330)));
    T_CommodityLocator tDynamic;
    // The low byte comes first, so 02 01 reads as 0x0102, the code in the second record.
    tDynamic.tKey.abyKey[0] = 0x02;
    tDynamic.tKey.abyKey[1] = 0x01;
    tDynamic.tKey.abyKey[3] = 0x81;
    ASSERT_TRUE(tDynamic.bIsDynamicKey());
    EXPECT_EQ(0x0102, tDynamic.tKey.wCode());
    EXPECT_TRUE(bHasStockOptions(tDynamic));
    // The source still reports success but delivers no bytes. The changed answer shows that the
    // table is fetched again for each question.
    g_vOld.clear();
    EXPECT_FALSE(bHasStockOptions(tStockOptionsStock(0, 2330)));
}

}  // namespace
