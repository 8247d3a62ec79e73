/*
 * Checks the life cycle of the old data: iInitLegacyData() reads the name tables and builds the
 * best-five store, and vExitLegacyData() takes both down again. The tables are written into the
 * test's own data root first, and a book must outlast an exit and a new init by way of
 * CUR_BST5.DAT.
 */
#include "support/DecodeTestRoot.h"

#include "decode/Best5Packer.h"
#include "decode/LegacyData.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/OldNameList.h"
#include "decode/StockNameLookup.h"

#include <gtest/gtest.h>

namespace {

using W = C_NameTableWriter;

class LegacyDataTest : public DecodeTestRoot {
protected:
    // Also unloads after a test that stopped at a failed assertion, so the next one starts with
    // nothing loaded.
    void TearDown() override {
        vExitLegacyData(0);
        DecodeTestRoot::TearDown();
    }
    static void vWriteNameTables() {
        W w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 1, "1101", "台泥"), W::tStock(0, 2, "2330", "台積電"), W::tStock(1, 3, "6488", "環球晶")});
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1")});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        C_SectionFileWriter s;
        s.vAddSection(7, C_SectionFileWriter::aNameList({{"7777", "興櫃", 112, 5}}, true));
        ASSERT_TRUE(s.bWrite("ONAME2.STK"));
    }
};

TEST_F(LegacyDataTest, AFreshDataRootHasNoNameTables) {
    EXPECT_EQ(iInitLegacyData(".\\", true), -1);
    EXPECT_EQ(iGetOldKindCount(0), 0);
    EXPECT_EQ(iGetOldKindCount(112), 0);
}

TEST_F(LegacyDataTest, LoadsTheNameTablesAndKeepsTheBooksAcrossCycles) {
    vWriteNameTables();
    ASSERT_EQ(iInitLegacyData(".\\", true), 2);
    EXPECT_EQ(iGetOldKindCount(1), 1);
    EXPECT_EQ(iGetOldKindCount(112), 1);
    L_MemoryCurrent_Best5& store = L_MemoryCurrent_Best5::rInstance();
    EXPECT_EQ(store.iRecordCount(), 3);
    // The shift binds tighter than the or, so the first byte is 0x03 | 0x04 = 0x07. The 10 in the
    // third byte is the value read back after the reload.
    const uint8_t book[] = {0x03 | 1 << 2, 0, 10, 1, 0, 0};
    ASSERT_TRUE(store.bDecode(0, 2, 2, 2, book, sizeof book));
    vExitLegacyData(2);
    EXPECT_EQ(iGetOldKindCount(0), 0);
    EXPECT_EQ(iGetOldKindCount(112), 0);
    EXPECT_EQ(pGetStockNameTable(), nullptr);
    // The store is gone from memory here, so the book taken after the next init must have come
    // from the file.
    EXPECT_FALSE(store.bBuilt());

    ASSERT_EQ(iInitLegacyData(".\\", false), 2);
    T_Best5Record r{};
    ASSERT_TRUE(store.bTake(0, 2, r, false));
    EXPECT_EQ(+r.tBook.aiPair[0], 10);
    // A reader's cycle end saves nothing.
    ASSERT_TRUE(store.bDecode(0, 2, 2, 2, book, sizeof book));
    std::vector<uint8_t> before = vFile("CUR_BST5.DAT");
    vExitLegacyData(2);
    EXPECT_EQ(vFile("CUR_BST5.DAT"), before);
}

}  // namespace
