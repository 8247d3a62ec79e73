/*
 * Builds stock name table files with a writer, loads them from the test folder and checks what the
 * table answers. One small market with known row numbers serves most tests, so expected results
 * are rows of that market. The first tests use a table object of their own; later ones go through
 * the global table, which the free lookup functions read and which is freed after each fixture
 * test. Other cases feed damaged, cut or hand-written bytes to pin the file layout and the limits
 * of the loader.
 */
#include "support/DecodeTestRoot.h"

#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using W = C_NameTableWriter;

// A small market: kind categories 0, 1, 95 first, then industries.
std::vector<T_NameCategory> aCategories() {
    return {
        W::tCategory(100, "上市", "K0", "0"),     W::tCategory(101, "上櫃", "K1", "1"),
        W::tCategory(102, "大盤類股", "K95", "95"), W::tCategory(1, "水泥", "C01", "01"),
        W::tCategory(2, "電子", "C02", "02x"),    W::tCategory(3, "上市權證", "C03", "01"),
        W::tCategory(4, "櫃買", "abc", "02"),
    };
}

// Row numbers in the tests are positions in this list, so a new stock belongs at the end, or the
// expected rows must change. Each kind forms one unbroken run (rows 0 to 5, 6 to 8, and 9), which
// the kind directory depends on. The codes are not in sorted order, so searches can't rely on file
// order.
std::vector<T_StockNameRecord> aStocks() {
    return {
        W::tStock(0, 1, "1101", "台泥"),       // row 0
        W::tStock(0, 2, "2330", "台積電"),     // row 1
        W::tStock(0, 3, "AB12", "測試"),       // row 2
        W::tStock(0, 0xFFE3, "IX03", "指三"),  // row 3
        W::tStock(0, 0xFFC0, "IXC0", "指C0"),  // row 4
        W::tStock(0, 0, "IX00", "指零"),       // row 5
        W::tStock(1, 0x0102, "6488", "環球晶", 3),  // row 6
        W::tStock(1, 0xFFB0, "OX00", "櫃指"),  // row 7
        W::tStock(1, 0xFFFE, "OXFE", "櫃尾"),  // row 8
        W::tStock(95, 1, "M_0103", "加權"),    // row 9
    };
}

W tFullWriter() {
    W w(8);
    w.vAddHeader({0, 2, 3, 6, 5, 6, 0, 0});
    std::vector<T_StockNameRecord> stocks = aStocks();
    // Three days and five seconds, which iGetStockDays reports as 3: the part of a day is dropped.
    stocks[1].iEffective = 86400 * 3 + 5;
    w.vAddStocks(stocks);
    // One list per stock row, holding the category rows it belongs to: row 1 is in categories 0, 4
    // and 5.
    w.vAddCategoryBits({{0, 3}, {0, 4, 5}, {0}, {0}, {0}, {0}, {1, 6}, {1}, {1}, {2}}, 2);
    T_NameCategoryGroup g0{}, g1{};
    g0.iFirst = 3;
    g0.iLast = 6;
    // Two characters without a terminator; the zeroed group supplies the rest.
    std::memcpy(g0.szCode, "00", 2);
    g1.iFirst = 5;
    g1.iLast = 6;
    std::memcpy(g1.szCode, "11", 2);
    // The "11" group goes first so that group "00" gets index 1, and a lookup that simply took the
    // first group would fail.
    w.vAddGroups({g1, g0});
    w.vAddCategories(aCategories());
    // The members are row, row before, row after and switch time. They are written out of order
    // here, because the table has to sort its copies itself.
    w.vAddRedirects({{2, 1, 6, 5000}, {1, 0, 2, 100}});
    // The warrant row comes first and its underlying second. Row 5 appears twice, so one warrant
    // row can have several partners.
    w.vAddWarrantPairs({{5, 1}, {5, 0}, {8, 6}});
    w.vAddExpiry({{2, 1700006400}, {1, 1700000000}});
    w.vAddDates({{1, 1700049600}});
    T_DerivativeRecord d{};
    d.byKind = 7;
    d.wCode = 9;
    std::memcpy(d.szContract, "CDF", 3);
    std::memcpy(d.szUnderlying, "2330", 4);
    // The same contract under another underlying code, so that rows 0 and 1 each have one
    // derivative.
    T_DerivativeRecord other = d;
    std::memcpy(other.szUnderlying, "1101", 4);
    w.vAddDerivatives({d, other});
    w.vAddRollExceptions({{4, 0xFFFF, 1, -900, 300}});
    return w;
}

// Gives each test an unloaded table of its own plus the folder and clock of the base class. The
// tests also change the global table, so teardown must clear it before the base class finishes;
// otherwise the next test would start with a loaded table and old kind counts.
class StockNameTableTest : public DecodeTestRoot {
protected:
    void TearDown() override {
        vFreeNameTables();
        DecodeTestRoot::TearDown();
    }
    bool bLoad(const W& w, const std::string& sName = "XNAME8.STK") {
        // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(w.bWrite(sName));
        // The same object may be loaded many times in one test; each load replaces the earlier
        // content.
        return m_table.bLoad(sName);
    }
    C_StockNameTable m_table;
};

TEST_F(StockNameTableTest, LoadsEverySectionOfAFormat8File) {
    ASSERT_TRUE(bLoad(tFullWriter()));
    EXPECT_TRUE(m_table.bLoaded());
    EXPECT_FALSE(m_table.bFormat7());
    ASSERT_EQ(m_table.iStockCount(), 10);
    EXPECT_STREQ(m_table.pGetRecord(1)->szName, "台積電");
    EXPECT_EQ(m_table.pGetRecord(6)->byDecimals, 3);
    // Rows run from 0 to 9, so both 10 and -1 must give null instead of a neighbouring record.
    EXPECT_EQ(m_table.pGetRecord(10), nullptr);
    EXPECT_EQ(m_table.pGetRecord(-1), nullptr);
    EXPECT_EQ(m_table.iCategoryCount(), 7);
    EXPECT_EQ(m_table.iGroupCount(), 2);
    EXPECT_EQ(m_table.iHeader(3), 6);
    EXPECT_STREQ(m_table.pCategory(4)->szMarket, "02x");

    struct {
        int32_t iKind, iFirst, iCount;
    } const kinds[] = {{0, 0, 6}, {1, 6, 3}, {95, 9, 1}};
    ASSERT_EQ(m_table.aKinds().size(), 3u);
    for (const auto& k : kinds) {
        int32_t first = -1, count = -1;
        EXPECT_EQ(m_table.pGetKindRange(k.iKind, &first, &count), k.iCount) << k.iKind;
        EXPECT_EQ(first, k.iFirst) << k.iKind;
        EXPECT_EQ(count, k.iCount) << k.iKind;
    }
    // The 7 shows that an absent kind sets the count to 0 rather than leaving it. A null pointer
    // for the first row is accepted.
    int32_t count = 7;
    EXPECT_EQ(m_table.pGetKindRange(5, nullptr, &count), 0);
    EXPECT_EQ(count, 0);

    // Sorted relation copies and the expiry shift.
    ASSERT_EQ(m_table.aRedirects().size(), 2u);
    EXPECT_EQ(m_table.aRedirects()[0].iRow, 1);
    EXPECT_EQ(m_table.aRedirectsByBefore()[0].iRowBefore, 0);
    EXPECT_EQ(m_table.aRedirectsByAfter()[0].iRowAfter, 2);
    ASSERT_EQ(m_table.aExpiry().size(), 2u);
    // Expiry times come back 46800 seconds (13 hours) later than stored and ordered by row:
    // 1700006400 for row 2 becomes 1700053200.
    EXPECT_EQ(m_table.aExpiry()[0], std::make_pair(1, 1700000000 + 46800));
    EXPECT_EQ(m_table.aExpiry()[1], std::make_pair(2, 1700053200));
    std::vector<T_RollException> rolls;
    m_table.vCollectRollExceptions(rolls);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(+rolls[0].iOpenShift, -900);
}

TEST_F(StockNameTableTest, FindsByCodeKindCodeAndNamePrefix) {
    ASSERT_TRUE(bLoad(tFullWriter()));
    // Mode 0 searches by code text, mode 1 by kind and code word, mode 2 by the beginning of the
    // name. Only the key fields of the chosen mode matter; the others stay empty.
    struct T_Case {
        int32_t iMode;
        const char* pszCode;
        uint8_t byKind;
        uint16_t wCode;
        const char* pszName;
        int32_t iRow;
    } const cases[] = {
        {0, "2330", 0, 0, "", 1},
        {0, "ab12", 0, 0, "", 2},     // letters folded
        {0, "6488", 0, 0, "", 6},
        {0, "9999", 0, 0, "", -1},
        {0, "0000", 0, 0, "", -1},    // below every code
        {0, "ZZZZ", 0, 0, "", -1},    // above every code
        {1, "", 1, 0x0102, "", 6},    // bytes 01 02 01
        {1, "", 2, 0x0101, "", -1},   // bytes 02 01 01 differ
        {1, "", 0, 0xFFE3, "", 3},
        {1, "", 95, 1, "", 9},
        {1, "", 0, 4, "", -1},
        {2, "", 0, 0, "台積", 1},     // a name prefix
        {2, "", 0, 0, "加權", 9},
        {2, "", 0, 0, "無此", -1},
    };
    for (const T_Case& c : cases) {
        // Zeroed first, and each copy stops one byte short of its field, so the texts always end
        // in a zero byte.
        T_StockNameRecord key{};
        std::strncpy(key.szCode, c.pszCode, sizeof key.szCode - 1);
        key.byKind = c.byKind;
        key.wCode = c.wCode;
        std::strncpy(key.szName, c.pszName, sizeof key.szName - 1);
        EXPECT_EQ(m_table.iFind(key, m_table.iStockCount(), c.iMode), c.iRow)
            << c.iMode << " " << c.pszCode << " " << int(c.byKind) << " " << c.wCode;
    }
    T_StockNameRecord key{};
    std::memcpy(key.szCode, "2330", 4);
    // The row count passed in limits the search: with 0 even an existing code is not found. An
    // unloaded table answers -1 even when the caller claims 10 rows.
    EXPECT_EQ(m_table.iFind(key, 0, 0), -1);
    C_StockNameTable empty;
    EXPECT_EQ(empty.iFind(key, 10, 0), -1);
}

TEST_F(StockNameTableTest, EveryRowIsFoundByEachIndexWhateverTheCount) {
    // Tables of 1 to 40 rows: the halving search must reach both ends.
    for (int32_t n = 1; n <= 40; ++n) {
        W w;
        w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
        std::vector<T_StockNameRecord> stocks;
        for (int32_t i = 0; i < n; ++i) {
            char code[16], name[16];
            // Codes rise by 7 and names fall with the row number, so code order and name order run
            // in opposite directions and each needs its own index. With n = 3 the codes are 1000,
            // 1007, 1014 and the names N9000, N8999, N8998.
            std::snprintf(code, sizeof code, "%04d", 1000 + 7 * i);
            std::snprintf(name, sizeof name, "N%04d", 9000 - i);
            stocks.push_back(W::tStock(0, static_cast<uint16_t>(3 * i + 1), code, name));
        }
        w.vAddStocks(stocks);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
        ASSERT_TRUE(bLoad(w));
        for (int32_t i = 0; i < n; ++i) {
            const T_StockNameRecord& r = *m_table.pGetRecord(i);
            ASSERT_EQ(m_table.iFind(r, n, 0), i) << n;
            ASSERT_EQ(m_table.iFind(r, n, 1), i) << n;
            ASSERT_EQ(m_table.iFind(r, n, 2), i) << n;
        }
        // Both keys fall into gaps: "1001" lies between 1000 and 1007, and code word 2 between 1
        // and 4. With one row they lie past the end instead.
        T_StockNameRecord missing = W::tStock(0, 2, "1001", "N0000");
        ASSERT_EQ(m_table.iFind(missing, n, 0), -1);
        ASSERT_EQ(m_table.iFind(missing, n, 1), -1);
    }
}

TEST_F(StockNameTableTest, RejectsFilesWhoseHeaderDoesNotMatch) {
    // The good image is the base for the broken ones. One byte more or less contradicts the length
    // stored at the start, and byte 4 holds the format number, which must agree with the file
    // name: XNAME8.STK with format 7 is refused.
    std::vector<uint8_t> good = tFullWriter().aImage();
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> format7 = good;
    format7[4] = 7;
    struct {
        const char* pszName;
        std::vector<uint8_t> bytes;
        bool bLoads;
    } const cases[] = {
        {"XNAME8.STK", good, true},   {"XNAME8.STK", longer, false},
        {"XNAME8.STK", shorter, false}, {"XNAME8.STK", format7, false}, {"OTHER.STK", good, false},
        {"XNAME8.STK", {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        vPutFile(c.pszName, c.bytes);
        EXPECT_EQ(m_table.bLoad(c.pszName), c.bLoads) << c.pszName << " " << c.bytes.size();
        // The first case loads, so the second also proves that a failed load drops the table that
        // was there before.
        EXPECT_EQ(m_table.bLoaded(), c.bLoads);
    }
    EXPECT_FALSE(m_table.bLoad("MISSING\\XNAME8.STK"));
}

TEST_F(StockNameTableTest, Format7WidensHeaderCategoriesAndRelations) {
    W w(7);
    w.vAddHeader({0, 1, 2, 2, -1, -1, 0, 0});
    w.vAddStocks({W::tStock(0, 1, "1101", "台泥"), W::tStock(1, 2, "6488", "環球晶")});
    // A negative number and one above 255 show that the category number keeps its sign and full
    // width when a format 7 record is widened.
    std::vector<T_NameCategory> cats = {W::tCategory(-3, "上市", "K0", "0"), W::tCategory(7, "上櫃", "K1", "1"),
                                        W::tCategory(300, "二十四個字元的名稱很長喔", "ABCDEF", "0201")};
    w.vAddCategories(cats);
    w.vAddRedirects({{1, 0, 1, 77}});
    w.vAddWarrantPairs({{1, 0}});
    w.vAddExpiry({{0, 1700006400}});
    ASSERT_TRUE(bLoad(w, "XNAME7.STK"));
    EXPECT_TRUE(m_table.bFormat7());
    EXPECT_EQ(m_table.iHeader(4), -1);
    ASSERT_EQ(m_table.iCategoryCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const T_NameCategory& c = *m_table.pCategory(i);
        // Compared with the records handed to the writer, so the whole way through the narrower
        // file layout must lose nothing.
        EXPECT_EQ(+c.iNumber, +cats[static_cast<size_t>(i)].iNumber);
        EXPECT_STREQ(c.szName, cats[static_cast<size_t>(i)].szName);
        EXPECT_STREQ(c.szCode, cats[static_cast<size_t>(i)].szCode);
        EXPECT_STREQ(c.szMarket, cats[static_cast<size_t>(i)].szMarket);
    }
    ASSERT_EQ(m_table.aRedirects().size(), 1u);
    EXPECT_EQ(m_table.aRedirects()[0].iSwitchTime, 77);
    // The map is keyed by the first member of the pair, the warrant row 1.
    EXPECT_EQ(m_table.mWarrantToUnderlying().count(1), 1u);
    EXPECT_EQ(m_table.aExpiry()[0].second, 1700053200);
    int32_t first = -1, count = 0;
    EXPECT_EQ(m_table.pGetKindRange(1, &first, &count), 1);
    EXPECT_EQ(first, 1);
}

TEST_F(StockNameTableTest, ShortStockRecordsGetTheirNameAtOffset21) {
    W w;
    w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    // Records of 40 bytes end before the decimals field at offset 42 of the full 51-byte record.
    w.vAddStocks({W::tStock(0, 1, "1101", "台灣水泥"), W::tStock(0, 2, "2330", "台積電")}, 40);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
    ASSERT_TRUE(bLoad(w));
    ASSERT_EQ(m_table.iStockCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const auto* bytes = reinterpret_cast<const char*>(m_table.pGetRecord(i));
        // In the short record the name starts at offset 10. Loading copies it to offset 21, where
        // szName lies, and the text at 10 stays readable.
        EXPECT_STREQ(bytes + 21, bytes + 10);
    }
    EXPECT_STREQ(m_table.pGetRecord(0)->szName, "台灣水泥");
    // The decimals are beyond the short record, so they read 0 and not the 2 that tStock sets by
    // default.
    EXPECT_EQ(m_table.pGetRecord(0)->byDecimals, 0);
}

TEST_F(StockNameTableTest, ASecondRunOfAKindStopsTheDirectoryWalk) {
    W w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    // The kinds run 0, 0, 1, 0, 1. Only the first run of each is entered, so kind 0 has rows 0 and
    // 1, kind 1 has row 2, and rows 3 and 4 belong to no range.
    w.vAddStocks({W::tStock(0, 1, "1101", "a"), W::tStock(0, 2, "1102", "b"), W::tStock(1, 3, "6488", "c"),
                  W::tStock(0, 4, "1103", "d"), W::tStock(1, 5, "6489", "e")});
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1")});
    ASSERT_TRUE(bLoad(w));
    int32_t first = -1, count = -1;
    EXPECT_EQ(m_table.pGetKindRange(0, &first, &count), 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(m_table.pGetKindRange(1, &first, &count), 1);
    EXPECT_EQ(first, 2);
}

TEST_F(StockNameTableTest, DamagedDirectoriesNeitherCrashNorShiftSections) {
    // Two records of 8 bytes, a row and a time, low byte first: row 1 with time 0x10, then row 0
    // with time 0.
    std::vector<uint8_t> dates(16, 0);
    dates[0] = 1;
    dates[4] = 0x10;
    std::vector<uint8_t> big(6000, 0);
    big[0] = 2;  // row 2, time 0x100
    big[5] = 1;
    std::vector<T_StockNameRecord> stocks = {W::tStock(0, 1, "1101", "a"), W::tStock(0, 2, "1102", "b")};

    // Type 12 is stepped over, a record size of 0 holds nothing, a record
    // of 6000 bytes is read alone, and the header rows name no category.
    W w;
    w.vAddHeader({0, 9, 0, 0, 0, 0, 0, 0});
    w.vAddRaw(12, 10, 3, std::vector<uint8_t>(30, 0xEE));
    w.vAddRaw(kNameSecStocks, 0, 50, {});
    w.vAddStocks(stocks);
    w.vAddRaw(kNameSecDates, 6000, 1, big);
    w.vAddRaw(kNameSecDates, 8, 2, dates);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
    ASSERT_TRUE(bLoad(w));
    EXPECT_EQ(m_table.iStockCount(), 2);
    EXPECT_STREQ(m_table.pGetRecord(1)->szCode, "1102");
    EXPECT_TRUE(m_table.aKinds().empty());
    // One date from the 6000-byte record and two from the 8-byte ones. The all-zero record counts
    // as well, as row 0 with time 0.
    EXPECT_EQ(m_table.mDates().size(), 3u);
    EXPECT_EQ(m_table.mDates().count(2), 1u);
    EXPECT_EQ(m_table.mDates().find(1)->second, 0x10);

    // A last section that claims more records than the file holds has the
    // rows it holds whole: no zero rows for the rest, none for a cut record.
    struct {
        uint16_t wCount;
        size_t uBytes;
        int32_t iRows;
    } cuts[] = {{3, 51 + 10, 1}, {39164, 4, 0}, {2, 102, 2}};
    for (const auto& c : cuts) {
        W cut;
        // The categories are written before the stocks here, so that the stock section is the last
        // one and its missing bytes lie past the end of the file.
        cut.vAddHeader({1, 0, 0, 0, 0, 0, 0, 0});
        cut.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
        // For the first case 61 bytes hold one whole record of 51 and 10 bytes of the next, so one
        // row remains of the three claimed. The fill 0x31 is the character '1', which makes a
        // loaded row recognisable.
        cut.vAddRaw(kNameSecStocks, 51, c.wCount, std::vector<uint8_t>(c.uBytes, 0x31));
        ASSERT_TRUE(bLoad(cut));
        EXPECT_EQ(m_table.iStockCount(), c.iRows) << c.wCount;
        if (c.iRows > 0) {
            EXPECT_EQ(m_table.pGetRecord(0)->szCode[0], '1');
        }
        EXPECT_EQ(m_table.pGetRecord(c.iRows), nullptr);
        EXPECT_TRUE(m_table.aKinds().empty());  // h0 > h1
    }

    // Bit sets beyond the file take no memory: their rows have no category.
    W bits;
    bits.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    bits.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
    bits.vAddStocks(stocks);
    // The section claims 60000 times 60000 bytes, 3.6 billion, which is more than a signed 32-bit
    // size can hold, while the file has 3.
    bits.vAddRaw(kNameSecBits, 60000, 60000, std::vector<uint8_t>(3, 0xFF));
    ASSERT_TRUE(bLoad(bits));
    EXPECT_EQ(m_table.iBitSetCount(), 0);
    std::vector<int32_t> rows;
    EXPECT_EQ(m_table.iCollectStockCategories(0, rows), 0);
    // Both output pointers may be null; the return value alone gives the count. The stocks stay
    // usable although the bit sets were dropped.
    EXPECT_EQ(m_table.pGetKindRange(0, nullptr, nullptr), 2);
}

TEST_F(StockNameTableTest, AnEmptyStockSectionAnswersNothing) {
    W w;
    w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({});
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
    ASSERT_TRUE(bLoad(w));
    EXPECT_EQ(m_table.pFindByCode("1101"), nullptr);
    EXPECT_EQ(m_table.iFindRowByKindCode(0, 1), -1);
    EXPECT_EQ(m_table.pGetRecordByKindRow(0, 0), nullptr);
    EXPECT_EQ(m_table.pGetRecord(0), nullptr);
    // The 5 shows that the list is emptied even when nothing is found.
    std::vector<int32_t> rows{5};
    EXPECT_EQ(m_table.iCollectByCategoryBit(0, rows), 0);
    EXPECT_TRUE(rows.empty());
}

TEST(RecordBlocks, PlacesRowsAcrossBlocks) {
    C_RecordBlocks blocks;
    ASSERT_TRUE(blocks.bAllocate(51LL * 3000));
    EXPECT_EQ(blocks.iCount(), 3000);
    // The rows 1273 and 1274, and 2547 and 2548, lie on either side of multiples of 1274; the
    // other two are the ends. Each pointer must also lead back to its own row.
    for (int32_t row : {0, 1273, 1274, 2547, 2548, 2999}) {
        T_StockNameRecord* r = blocks.pGetRecord(row);
        r->wCode = static_cast<uint16_t>(row);
        EXPECT_EQ(blocks.iRowOf(r), row);
    }
    // Read again after the later rows were written, to show that they did not overlap it. The
    // unary plus passes a copy: gtest takes references, and in the 51-byte record the code word
    // sits at the odd offset 1.
    EXPECT_EQ(+blocks.pGetRecord(1274)->wCode, 1274);
    // Unlike the table's pGetRecord, a row out of range gives a writable scratch record and not
    // null. It is cleared on the next such call and has no row number.
    T_StockNameRecord* scratch = blocks.pGetRecord(3000);
    scratch->wCode = 5;
    EXPECT_EQ(+blocks.pGetRecord(-1)->wCode, 0);  // zeroed again
    EXPECT_EQ(blocks.iRowOf(scratch), -1);
}

// ---- the global table ------------------------------------------------------

TEST_F(StockNameTableTest, GlobalLoadSetsKindCountsAndFallsBackToFormat7) {
    vFreeNameTables();
    // Kind 5 is not in the file, so its value shows whether a load touches only the kinds it
    // finds.
    vSetOldKindCount(5, 42);
    ASSERT_TRUE(tFullWriter().bWrite("XNAME8.STK"));
    ASSERT_TRUE(bLoadStockNameTables());
    ASSERT_NE(pGetStockNameTable(), nullptr);
    EXPECT_FALSE(pGetStockNameTable()->bFormat7());
    EXPECT_EQ(iGetOldKindCount(0), 6);
    EXPECT_EQ(iGetOldKindCount(1), 3);
    EXPECT_EQ(iGetOldKindCount(5), 42);  // not in the directory: kept
    // Kind 95 has a row in the directory, yet its old count stays 0.
    EXPECT_EQ(iGetOldKindCount(95), 0);

    // A damaged XNAME8.STK leaves no table; XNAME7.STK takes over.
    std::vector<uint8_t> bad = vFile("XNAME8.STK");
    // One byte less than the stored length is enough to make the load fail.
    bad.pop_back();
    vPutFile("XNAME8.STK", bad);
    EXPECT_FALSE(bLoadStockNameTable("XNAME8.STK"));
    EXPECT_EQ(pGetStockNameTable(), nullptr);
    EXPECT_EQ(iFindStockRowByCode("2330"), -1);
    W old(7);
    old.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    old.vAddStocks({W::tStock(0, 1, "1101", "台泥")});
    old.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
    ASSERT_TRUE(old.bWrite("XNAME7.STK"));
    ASSERT_TRUE(bLoadStockNameTables());
    EXPECT_TRUE(pGetStockNameTable()->bFormat7());
    EXPECT_EQ(iGetOldKindCount(0), 1);
    // The format 7 file has only kind 0, so the 3 left by the earlier load remains. Only
    // vFreeNameTables, below, sets the counts back to 0.
    EXPECT_EQ(iGetOldKindCount(1), 3);

    vFreeNameTables();
    EXPECT_EQ(iGetOldKindCount(0), 0);
    EXPECT_EQ(iGetOldKindCount(5), 0);
    EXPECT_EQ(pGetStockNameTable(), nullptr);
}

TEST_F(StockNameTableTest, GlobalLoadReadsFromTheNameTableFolder) {
    std::filesystem::create_directories(sNative("NAMES"));
    ASSERT_TRUE(tFullWriter().bWrite("NAMES\\XNAME8.STK"));
    EXPECT_FALSE(bLoadStockNameTable("XNAME8.STK"));
    vSetNameTableFolder("NAMES\\");
    EXPECT_TRUE(bLoadStockNameTable("XNAME8.STK"));
    // The folder is global state, so it is put back for the tests that follow. The checks after
    // the change are EXPECTs, which don't return early and skip this line.
    vSetNameTableFolder(".\\");
}

// Loads the full market into the global table, so the free functions and the methods called
// through m_pTable answer from the same data. The table belongs to the global loader; a test that
// calls vFreeNameTables must not use the pointer afterwards.
class NameLookupTest : public StockNameTableTest {
protected:
    void SetUp() override {
        StockNameTableTest::SetUp();
        ASSERT_TRUE(tFullWriter().bWrite("XNAME8.STK"));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        m_pTable = pGetStockNameTable();
    }
    const C_StockNameTable* m_pTable = nullptr;
};

TEST_F(NameLookupTest, RowsOfAKindIncludeTheIndexRows) {
    // Rows past the last stock of a kind stand for fixed code words. Kind 0 has 6 stocks, so row 6
    // + 3 is word 0xFFE3 and row 6 + 11 is 0xFFC0; kind 1 has 3, so row 3 + 0 is 0xFFB0. A row
    // whose word has no record gives null.
    struct {
        int32_t iKind, iRow;
        int32_t iCode;  // -1: no record
    } const cases[] = {
        {0, 1, 2},           {0, 6 + 3, 0xFFE3},  {0, 6 + 11, 0xFFC0}, {0, 6 + 30, 0},
        {0, 6 + 12, -1},     {1, 0, 0x0102},      {1, 3, 0xFFB0},      {1, 3 + 20, 0xFFFE},
        {1, 3 + 1, -1},      {95, 0, 1},          {95, 1, -1},         {0, -1, -1},
        {5, 0, -1},
    };
    for (const auto& c : cases) {
        const T_StockNameRecord* r = m_pTable->pGetRecordByKindRow(c.iKind, c.iRow);
        if (c.iCode < 0) {
            EXPECT_EQ(r, nullptr) << c.iKind << " " << c.iRow;
        } else {
            ASSERT_NE(r, nullptr) << c.iKind << " " << c.iRow;
            EXPECT_EQ(+r->wCode, c.iCode);
            EXPECT_EQ(r->byKind, c.iKind);
        }
    }
    EXPECT_STREQ(pGetStockCodeByKindRow(1, 0), "6488");
    EXPECT_EQ(sGetStockNameByKindRow(0, 1), "台積電");
    EXPECT_EQ(sGetStockNameByKindRow(0, 99), "指零");  // past the index rows: code word 0
    // For a missing record the name function returns an empty string, while the code function
    // returns null.
    EXPECT_EQ(sGetStockNameByKindRow(95, 5), "");
    EXPECT_EQ(pGetStockCodeByKindRow(95, 5), nullptr);
}

TEST_F(NameLookupTest, FindsByCodeAndKindCode) {
    EXPECT_EQ(iFindStockRowByCode("2330"), 1);
    EXPECT_EQ(iFindStockRowByKindCode(1, 0x0102), 6);
    EXPECT_EQ(pFindStockByKindCode(95, 1)->szCode, std::string("M_0103"));
    EXPECT_EQ(pFindStockByKind7Code(1, 0), nullptr);
    // Only the text before the blank is taken as the code.
    EXPECT_EQ(iGetStockKindByCode("6488 環球晶"), 1);
    EXPECT_EQ(iGetStockKindByCode("ab12"), 0);
    EXPECT_EQ(iGetStockKindByCode("7777"), -1);
    EXPECT_EQ(iGetStockDays("2330"), 3);
    EXPECT_EQ(iGetStockDays("7777"), 0);
    // With the table the answer for "6488" was 1, its stored kind; from the prefix alone it
    // becomes 6.
    vFreeNameTables();
    // Without a table the code prefixes answer.
    EXPECT_EQ(iGetStockKindByCode("6488"), 6);
    EXPECT_EQ(iFindStockRowByCode("2330"), -1);
}

TEST_F(NameLookupTest, CategoriesGroupsAndBitSets) {
    EXPECT_EQ(+pGetCategory(3)->iNumber, 1);
    EXPECT_EQ(pGetCategory(7), nullptr);
    // Category codes match whole with case ignored, so "ABC" finds "abc". An empty code finds
    // nothing, and names must match whole too.
    EXPECT_EQ(iFindCategoryByCode("ABC"), 6);
    EXPECT_EQ(iFindCategoryByCode(""), -1);
    EXPECT_EQ(iFindCategoryByName("電子"), 4);
    EXPECT_EQ(iFindCategoryByName("電"), -1);
    EXPECT_EQ(m_pTable->iFindGroup00(), 1);
    // Group 1 covers categories 3 to 6. The market text must match whole, so category 4 with "02x"
    // is passed over and 6 is found.
    EXPECT_EQ(m_pTable->iFindCategoryInGroup(1, "02"), 6);
    EXPECT_EQ(m_pTable->iFindCategoryInGroup(0, "01"), 5);
    EXPECT_EQ(m_pTable->iFindCategoryInGroup(2, "01"), -1);
    EXPECT_EQ(m_pTable->iFindCategoryInGroup(0, nullptr), -1);

    struct {
        int32_t iMarket, iGroup;
        std::vector<int32_t> expected;
    } const cases[] = {
        {0, 0, {3, 5}}, {1, 0, {4, 6}}, {2, 0, {5}}, {0, 11, {5, 6}}, {1, 11, {}}, {0, 3, {}},
    };
    for (const auto& c : cases) {
        // The 99 must be gone afterwards, also in the cases that collect nothing.
        std::vector<int32_t> list{99};
        EXPECT_EQ(iCollectCategories(c.iMarket, list, c.iGroup), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(list, c.expected) << c.iMarket << " " << c.iGroup;
    }

    std::vector<int32_t> rows;
    EXPECT_EQ(m_pTable->iCollectByCategoryBit(0, rows), 6);
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m_pTable->iCollectByCategoryBit(6, rows), 1);
    EXPECT_EQ(rows, std::vector<int32_t>{6});
    EXPECT_EQ(m_pTable->iCollectByCategoryBit(7, rows), 0);
    EXPECT_EQ(iCollectStockCategories(1, rows), 3);
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 4, 5}));
    EXPECT_EQ(iCollectStockCategories(10, rows), 0);

    // An empty prefix matches all ten stocks, letters are folded, and a prefix longer than the
    // code matches nothing.
    EXPECT_EQ(iCollectStocksByCodePrefix("", rows), 10);
    EXPECT_EQ(iCollectStocksByCodePrefix("ix", rows), 3);
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(iCollectStocksByCodePrefix("1101000", rows), 0);
}

// The category tests of stock codes: a stock belongs when one of its
// categories has one of the listed codes, whole and case ignored.
TEST_F(StockNameTableTest, CategoryTestsOfStockCodes) {
    EXPECT_FALSE(bIsCategoryStock("1101")) << "no table";
    W w(8);
    w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({W::tStock(0, 1, "1101", "甲"), W::tStock(0, 2, "2330", "乙"), W::tStock(0, 3, "2317", "丙"),
                  W::tStock(0, 4, "123", "丁"), W::tStock(0, 5, "9999", "戊"), W::tStock(0, 6, "0050x", "己")});
    // In row order: 1101 and 123 get "0121", 2330 gets "06", 2317 gets "0237", 9999 gets "061" and
    // 0050x gets "0224".
    w.vAddCategoryBits({{0}, {1}, {2}, {0}, {3}, {4}}, 1);
    w.vAddCategories({W::tCategory(1, "甲類", "0121", "0"), W::tCategory(2, "乙類", "06", "0"),
                      W::tCategory(3, "丙類", "0237", "0"), W::tCategory(4, "丁類", "061", "0"),
                      W::tCategory(5, "戊類", "0224", "0")});
    ASSERT_TRUE(w.bWrite("XNAME8.STK"));
    ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
    struct {
        const char* pszCode;
        bool bCategory, b06Only, b06Wide;
    } const cases[] = {
        {"1101", true, false, false},   {"2330", false, true, true},  {"2317", false, false, true},
        {"123", false, false, false},   // a code under 4 characters is no category stock
        {"9999", false, false, false},  // "061" is not "06"
        {"0050X", true, false, false},  // found case ignored
        {"7777", false, false, false},
    };
    for (const auto& c : cases) {
        // "0121" and "0224" make a category stock. With 1 as the second argument only "06" counts
        // for the other test; with 0 "0237" counts too, which is why 2317 differs between the two.
        EXPECT_EQ(bIsCategoryStock(c.pszCode), c.bCategory) << c.pszCode;
        EXPECT_EQ(bIsCategory06Stock(c.pszCode, 1), c.b06Only) << c.pszCode;
        EXPECT_EQ(bIsCategory06Stock(c.pszCode, 0), c.b06Wide) << c.pszCode;
    }
}

TEST_F(NameLookupTest, RelationsDatesAndRedirects) {
    std::vector<int32_t> rows;
    // Group B goes from a warrant row to its underlyings, group A from an underlying row back to
    // its warrants.
    EXPECT_EQ(iCollectGroupB(5, rows), 2);
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 0}));  // file order
    EXPECT_EQ(iCollectGroupA(6, rows), 1);
    EXPECT_EQ(rows, std::vector<int32_t>{8});
    EXPECT_EQ(iCollectGroupB(-1, rows), 0);

    std::vector<T_DerivativeRecord> derivatives;
    EXPECT_EQ(iCollectStockDerivatives(1, derivatives), 1);
    // Written as 7, the kind comes back with bit 0x80 set: 0x07 | 0x80 = 0x87.
    EXPECT_EQ(derivatives[0].byKind, 0x87);
    // The list still holds the record of the call before, and the returned 2 counts both.
    EXPECT_EQ(iCollectStockDerivatives(0, derivatives), 2);  // appended
    EXPECT_EQ(iCollectStockDerivatives(10, derivatives), 0);

    char text[20] = "x";
    EXPECT_EQ(iGetStockDateText(1, text), 1700049600);
    EXPECT_STREQ(text, "23/11/15");  // noon UTC: the same date in every zone
    // A row without a date returns 0 and also clears the text, so the previous date can't be shown
    // by mistake.
    EXPECT_EQ(iGetStockDateText(2, text), 0);
    EXPECT_STREQ(text, "");

    // The switch time itself already counts as after: row 1 leads to row 0 at 99 and to row 2 at
    // 100. Rows without a redirect give -1.
    struct {
        int64_t llNow;
        int32_t iRow, iAnswer;
    } const cases[] = {{99, 1, 0}, {100, 1, 2}, {4999, 2, 1}, {5000, 2, 6}, {5000, 3, -1}, {5000, -1, -1}};
    for (const auto& c : cases) {
        m_clock.m_llUnix = c.llNow;
        EXPECT_EQ(iGetRedirectedRow(c.iRow), c.iAnswer) << c.llNow << " " << c.iRow;
    }
}

}  // namespace

namespace {

// The file bytes written out by hand, independent of the writer's structs.
TEST_F(StockNameTableTest, WriterProducesTheDocumentedBytes) {
    // Seven bytes of file head, then a 6-byte entry per section with type, record size and count,
    // then the data in the same order. Numbers are stored low byte first, so code word 0x1234 is
    // 0x34, 0x12.
    std::vector<uint8_t> expected = {
        0, 0, 0, 0,  8, 0,  3,              // length (patched below), format, sections
        0, 0, 32, 0, 1, 0,                  // header values: 32 bytes, one record
        1, 0, 51, 0, 1, 0,                  // one 51-byte stock
        4, 0, 41, 0, 1, 0,                  // one 41-byte category
        0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // h0..h3
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // h4..h7
        0, 0x34, 0x12, '2', '3', '3', '0', 0, 0, 0,  // kind, code word, code text
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // linked kind/code, reserved, date
    };
    const std::string name = "台積電";
    expected.insert(expected.end(), name.begin(), name.end());
    // Zero padding up to the 21 bytes of the name field, whatever length the text has.
    expected.resize(expected.size() + 21 - name.size(), 0);
    expected.push_back(2);                                    // decimals
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // tick 1.0
    expected.insert(expected.end(), {7, 0, 0, 0});
    const std::string cat = "上市";
    expected.insert(expected.end(), cat.begin(), cat.end());
    expected.resize(expected.size() + 25 - cat.size(), 0);
    expected.insert(expected.end(), {'K', '0', 0, 0, 0, 0, 0, '0', 0, 0, 0, 0});
    // The total is 7 + 3 * 6 + 32 + 51 + 41 = 149, which fits the low byte of the length. A sample
    // of 256 bytes or more would need the next byte set as well.
    expected[0] = static_cast<uint8_t>(expected.size());

    W w;
    w.vAddHeader({0, 3, 4, -1, 0, 0, 0, 0});
    T_StockNameRecord r = W::tStock(0, 0x1234, "2330", "台積電");
    r.dTickSize = 1.0;
    w.vAddStocks({r});
    w.vAddCategories({W::tCategory(7, "上市", "K0", "0")});
    EXPECT_EQ(w.aImage(), expected);

    // The same hand-made bytes are loaded too; a shared mistake in writer and loader would pass a
    // plain round trip but not this.
    vPutFile("XNAME8.STK", expected);
    ASSERT_TRUE(m_table.bLoad("XNAME8.STK"));
    EXPECT_EQ(m_table.iHeader(3), -1);
    EXPECT_EQ(+m_table.pFindByCode("2330")->dTickSize, 1.0);
    EXPECT_EQ(m_table.iFindRowByKindCode(0, 0x1234), 0);
}

}  // namespace
