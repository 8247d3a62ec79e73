// The sector functions of the lists over the program's source: the sectors
// of the loaded stock name table and their rows, and without the table the
// built-in sectors over the old kinds' master rows.
#include "app/ListSectorSource.h"

#include "support/FakeNameDirectory.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "lists/KindCode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListSectorSource : public ::testing::Test {
protected:
    void SetUp() override { vInstallListSectorSource(true); }
    void TearDown() override {
        vFreeNameTables();
        vInstallListSectorSource(false);
    }
};

}  // namespace

TEST_F(ListSectorSource, TheSectorsAndTheirRowsComeFromTheLoadedNameTable) {
    C_NameTableWriter w;
    // Industry categories are rows 0 to 2: two listed, one OTC.
    w.vAddHeader({0, 0, 0, 2, 0, 0, 0, 0});
    // Rows: 0 統一 (食品), 1 台泥 and 2 亞泥 (水泥), 3 an OTC stock.
    w.vAddStocks({C_NameTableWriter::tStock(0, 1216, "1216", "統一"),
                  C_NameTableWriter::tStock(0, 1101, "1101", "台泥"),
                  C_NameTableWriter::tStock(0, 1102, "1102", "亞泥"),
                  C_NameTableWriter::tStock(1, 4101, "4101", "生技一")});
    w.vAddCategoryBits({{0}, {1}, {1}, {2}}, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "食品", "12", "01"),
                      C_NameTableWriter::tCategory(1, "水泥", "11", "01"),
                      C_NameTableWriter::tCategory(2, "生技", "41", "02")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    vInstallStockNameTable(p.release());

    EXPECT_EQ(iGetKindCount(0), 2);
    EXPECT_EQ(iGetKindCount(1), 1);
    T_KindCode k;
    EXPECT_STREQ(k.szGetCode(0, 1), "11");
    EXPECT_STREQ(k.szGetName(0, 1), "水泥");
    struct T_Case {
        int32_t iType, n, iFirst, iCount;
    } const kCases[] = {{0, 0, 0, 1}, {0, 1, 1, 2}, {1, 0, 3, 1}, {0, 2, -1, 0}, {6, 0, -1, 0}};
    for (const T_Case& c : kCases) {
        int32_t iCount = -7;
        EXPECT_EQ(k.iGetFirstRow(c.iType, c.n, &iCount), c.iFirst) << c.iType << "/" << c.n;
        EXPECT_EQ(iCount, c.iCount) << c.iType << "/" << c.n;
    }
}

TEST_F(ListSectorSource, WithoutTheNameTableTheBuiltInSectorsFindTheirMasterRows) {
    C_FakeNameDirectory names;
    names.m_bLoaded = false;
    // Kind 0: 0050, 1101, 1102, 1216; kind 1: 4101.
    for (const char* psz : {"0050", "1101", "1102", "1216"})
        names.m_mOld[0].push_back({0, uint16_t(std::atoi(psz)), psz, psz});
    names.m_mOld[1].push_back({1, 4101, "4101", "4101"});
    EXPECT_EQ(iGetKindCount(0), 23);
    T_KindCode k;
    struct T_Case {
        int32_t iType, n, iFirst, iCount;
    } const kCases[] = {{0, 0, 0, 1},     // 00 基金
                        {0, 1, 1, 2},     // 11 水泥
                        {0, 2, 3, 1},     // 12 食品
                        {1, 0, 4, 1},     // 41 生技, after kind 0's rows
                        {0, 3, -1, 0}};   // 13 塑膠: none
    for (const T_Case& c : kCases) {
        int32_t iCount = -7;
        EXPECT_EQ(k.iGetFirstRow(c.iType, c.n, &iCount), c.iFirst) << c.iType << "/" << c.n;
        EXPECT_EQ(iCount, c.iCount) << c.iType << "/" << c.n;
    }
}
