// The row sources and columns of the five fundamentals tables over a
// temporary BASIC.DB with the test quote server's six stocks (1101, 2317,
// 2330, 2603 listed; 5347, 6488 OTC): the figure formatter, the cells of
// every column kind, missing values, the sorts and the row access.
#include "fundamentals/BasTableData.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BrieflyResultSql.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using namespace N_TableBAS;

// Printable ASCII stays and other bytes become hex in angle brackets, so a 12 followed by two 0x10
// bytes reads 12<10><10>. Both sides of a comparison go through it, which keeps control bytes and
// double-byte text legible in a failure message.
std::string sBasHex(const std::string& s) {
    std::string o;
    char sz[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            o += static_cast<char>(c);
        } else {
            std::snprintf(sz, sizeof sz, "<%02X>", c);
            o += sz;
        }
    }
    return o;
}

class BasTableDataTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        {
            // The block closes this object before a test opens BASIC.DB itself. vSql creates no
            // tables, so its statements rely on them being there by now.
            C_BRIEFLY_RESULT_SQL t;
            ASSERT_TRUE(t.bOpen());
        }
        // Both sources hold the fixture's this pointer and read its members at each call, so a
        // test can change a note or the price after the table is loaded, and TearDown has to
        // remove them. A code without a note gets an empty string, since operator[] adds one.
        vSetBasNoteTitleSource([this](const T_StockInfoKeys& k, std::string& s) {
            s = m_mNotes[k.wCode()];
            return true;
        });
        vSetBasPriceSource([this](int32_t, int32_t) { return m_iPrice; });
    }
    void TearDown() override {
        vSetBasNoteTitleSource(nullptr);
        vSetBasPriceSource(nullptr);
        vFreeNameTables();
        vRemoveRoot();
    }
    // One statement with its texts bound in order ("NULL" binds NULL).
    void vSql(const std::string& sSql, const std::vector<std::string>& vBind = {}) {
        sqlite3* db = nullptr;
        // Each statement has a connection of its own, closed at the end, so the rows are committed
        // before a table object reads the file.
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db));
        sqlite3_stmt* p = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(db);
        for (size_t i = 0; i < vBind.size(); ++i) {
            if (vBind[i] == "NULL") sqlite3_bind_null(p, static_cast<int>(i) + 1);
            else sqlite3_bind_text(p, static_cast<int>(i) + 1, vBind[i].c_str(), -1, SQLITE_TRANSIENT);
        }
        // One step has to finish the statement, so this helper suits INSERT and DELETE but not a
        // SELECT that returns rows.
        EXPECT_EQ(SQLITE_DONE, sqlite3_step(p)) << sqlite3_errmsg(db);
        sqlite3_finalize(p);
        sqlite3_close(db);
    }
    // The display index of a stock code, -1 when not shown.
    static int iIndexOf(C_GridViewData& d, const std::string& sCode) {
        for (int i = 0; i < d.iGetRowCount(); ++i) {
            // The row pointer is a result table set to the asked row, so its fields are read
            // before another row is asked for.
            auto* p = static_cast<CppSQLite3Table*>(d.pGetRow(i));
            if (p && p->szFieldValue(0) && sCode == p->szFieldValue(0)) return i;
        }
        return -1;
    }
    static T_CellInfo tCell(C_GridViewData& d, int iIndex, const std::string& sColumn) {
        T_CellInfo t;
        // A column that leaves the text alone fails with this marker instead of passing for an
        // empty cell.
        t.strData = "<untouched>";
        C_GridView::I_Item* pItem = d.pFindItem(sColumn);
        // ASSERT_NE cannot be used in a function that returns a value, so an unknown column is
        // reported here and skipped by the null test below.
        EXPECT_NE(nullptr, pItem) << sColumn;
        void* pRow = d.pGetRow(iIndex);
        if (pItem) pItem->vGetCellInfo(pRow, &t, false);
        return t;
    }
    static double dSort(C_GridViewData& d, int iIndex, const std::string& sColumn) {
        C_GridView::I_Item* pItem = d.pFindItem(sColumn);
        return pItem ? pItem->dGetValue(d.pGetRow(iIndex)) : -1;
    }
    // The codes in display order, joined by blanks.
    static std::string sOrder(C_GridViewData& d) {
        std::string s;
        for (int i = 0; i < d.iGetRowCount(); ++i) {
            auto* p = static_cast<CppSQLite3Table*>(d.pGetRow(i));
            s += (s.empty() ? "" : " ") + std::string(p->szFieldValue(0));
        }
        return s;
    }

    std::map<uint16_t, std::string> m_mNotes;
    int32_t m_iPrice = 0;
};

TEST(BasFormatValue, FiguresInBothModes) {
    struct T_Case {
        double d;
        int16_t iCompact;
        const char* pszText;
    };
    // Two decimals are shown unless the rounded figure is whole and at least 100: 99.999 becomes
    // 100, while 99.994 stays 99.99. A figure that rounds to zero loses its minus sign, and one
    // beyond the 32-bit range gives 過大, while 2147483647 still fits. In compact mode the point is
    // dropped and each decimal digit is the byte 0x10 plus the digit, so 3.25 is a 3 followed by
    // 0x12 and 0x15.
    const T_Case cases[] = {
        {0, 0, "0.00"},
        {12, 0, "12.00"},
        {1234, 0, "1,234"},
        {1234.5, 0, "1,234.50"},
        {-0.5, 0, "-0.50"},
        {-1234, 0, "-1,234"},
        {3000000000.0, 0, "過大"},
        {-3000000000.0, 0, "過大"},
        {2147483647.0, 0, "2,147,483,647"},
        {99.999, 0, "100"},
        {99.994, 0, "99.99"},
        {-2.001, 0, "-2.00"},
        {0.004, 0, "0.00"},
        {-0.004, 0, "0.00"},
        {1234567.25, 0, "1,234,567.25"},
        {12, 1, "12\x10\x10"},
        {3.25, 1, "3\x12\x15"},
        {1.5, 1, "1\x15\x10"},
        {-0.5, 1, "-0\x15\x10"},
        {250, 1, "250"},
    };
    for (const T_Case& c : cases) {
        std::string s = "junk";
        vFormatBasValue(s, c.d, c.iCompact);
        EXPECT_EQ(sBasHex(c.pszText), sBasHex(s)) << c.d << " compact " << c.iCompact;
    }
}

TEST(BasCompareValueDesc, GreatestFirstWithNanLowest) {
    const double nan = std::nan("");
    // A negative result puts the first value ahead. NaN comes after even the lowest double, and
    // two NaNs count as equal, which a sort needs for a consistent order.
    EXPECT_LT(iCompareValueDesc(2, 1), 0);
    EXPECT_GT(iCompareValueDesc(1, 2), 0);
    EXPECT_EQ(0, iCompareValueDesc(1, 1));
    EXPECT_LT(iCompareValueDesc(kBasLowestDouble, nan), 0);
    EXPECT_GT(iCompareValueDesc(nan, kBasLowestDouble), 0);
    EXPECT_EQ(0, iCompareValueDesc(nan, nan));
}

TEST_F(BasTableDataTest, RevenueColumns) {
    vSql("INSERT INTO SOLDEARN_CNSOD(basID, basYM, basSALES, basLastMSALES_R, basACC_SALES, basEARN_CT, "
         "basEARN_EPS, basEarn_ESP_YM, basACC_SALES_FIS) VALUES ('2330', 201613, 123456, 12.346, 455, 8512, 350, 2017, 455)");
    vSql("INSERT INTO SOLDEARN_CNSOD(basID, basYM, basSALES, basEARN_CT, basEarn_ESP_YM) VALUES ('2317', 191200, 455, 0, 2017)");
    vSql("INSERT INTO SOLDEARN_CNSOD(basID, basYM, basSALES) VALUES ('1101', 201600, NULL)");
    vSql("INSERT INTO SOLDEARN_CNSOD(basID) VALUES ('2603')");
    C_DataFinSoldEarn d;
    ASSERT_EQ(4, d.iGetRowCount());
    const int i2330 = iIndexOf(d, "2330"), i2317 = iIndexOf(d, "2317"), i1101 = iIndexOf(d, "1101"),
              i2603 = iIndexOf(d, "2603");
    struct T_Case {
        int iIndex;
        const char* pszColumn;
        const char* pszText;
        double dSort;
    };
    // Monthly revenue is divided by ten for display only: 123456 reads 12,346 but sorts as 123456.
    // The rate 8512 and the EPS 350 are hundredths, and there the key is scaled too, to 85.12 and
    // 3.5. Years lose 1911, so 201613 reads 105年13月; month 13 is let through, while month 0 gives
    // an empty cell. For 達成率 a zero and a NULL both read as dashes, yet their keys are 0 and the
    // lowest double.
    const T_Case cases[] = {
        {i2330, "年度月份", "105年13月", 201613},
        {i2317, "年度月份", "", 191200},
        {i1101, "年度月份", "", 201600},
        {i2603, "年度月份", "", kBasLowestDouble},
        {i2330, "單月營收", "12,346", 123456},
        {i2317, "單月營收", "46\x10\x10", 455},
        {i1101, "單月營收", "", kBasLowestDouble},
        {i2330, "曆年制累計營收", "46.00", 455},
        {i2330, "會計年度累計營收", "455", 455},
        {i2330, "月營收成長率", "12.35%", 12.346},
        {i2603, "月營收成長率", "", kBasLowestDouble},
        {i2330, "達成率", "85.12% (106年)", 85.12},
        {i2317, "達成率", "- - -", 0},
        {i1101, "達成率", "- - -", kBasLowestDouble},
        {i2330, "預估EPS", "3.50(106年)", 3.5},
        {i2603, "預估EPS", "- - -", kBasLowestDouble},
    };
    for (const T_Case& c : cases) {
        ASSERT_GE(c.iIndex, 0);
        const T_CellInfo t = tCell(d, c.iIndex, c.pszColumn);
        EXPECT_EQ(sBasHex(c.pszText), sBasHex(t.strData)) << c.pszColumn << " row " << c.iIndex;
        EXPECT_EQ(15, t.iTextColor) << c.pszColumn;
        EXPECT_DOUBLE_EQ(c.dSort, dSort(d, c.iIndex, c.pszColumn)) << c.pszColumn << " row " << c.iIndex;
    }
}

TEST_F(BasTableDataTest, DividendColumnsAndTheMeeting) {
    // These rows name no columns, so the values follow the table's own column order: code, the two
    // dates, then the three dividends.
    vSql("INSERT INTO DIVCASH VALUES ('2330', 20170101, 20170713, 1.5, 2, NULL)");
    vSql("INSERT INTO DIVCASH VALUES ('2317', NULL, 20171301, NULL, NULL, 0)");
    vSql("INSERT INTO DIVCASH VALUES ('1101', 20170620, 0, 0, 0, 0)");
    vSql("INSERT INTO DIVCASH VALUES ('5347', 0, 0, 0, 0, 0)");
    // 2317 gets no meeting row at all, 1101 has a time without a date, and 5347 has a time of 0,
    // which is shown as none.
    vSql("INSERT INTO FIC_MET(type, id, meet_date, meet_time) VALUES (0, '2330', 20170620, '14:00')");
    vSql("INSERT INTO FIC_MET(type, id, meet_date, meet_time) VALUES (0, '1101', NULL, '09:30')");
    vSql("INSERT INTO FIC_MET(type, id, meet_date, meet_time) VALUES (0, '5347', 20170615, '0')");
    C_DataFicDivCash d;
    const int i2330 = iIndexOf(d, "2330"), i2317 = iIndexOf(d, "2317"), i1101 = iIndexOf(d, "1101"),
              i5347 = iIndexOf(d, "5347");
    struct T_Case {
        int iIndex;
        const char* pszColumn;
        const char* pszText;
        double dSort;
    };
    // A date on 1 January shows the year alone, and month 13 shows nothing though its key keeps
    // 20171301. The meeting key is the date plus the time's digits as four decimals: 14:00 on
    // 20170620 gives 20170620.14, and 09:30 without a date gives 99999999.093. A stock without a
    // meeting shows just the blank between date and time and has the key 0.
    const T_Case cases[] = {
        {i2330, "除權日期", "106/--/--", 20170101},
        {i2330, "除息日期", "106/07/13", 20170713},
        {i2317, "除權日期", "", 0},
        {i2317, "除息日期", "", 20171301},
        {i2330, "盈餘增資股票股利", "1\x15\x10", 1.5},
        {i2330, "資本公積股票股利", "2\x10\x10", 2},
        {i2330, "現金股利", "", kBasLowestDouble},
        {i2330, "股東大會時間", "106/06/20 14:00", 20170620.14},
        {i1101, "股東大會時間", " 09:30", 99999999.093},
        {i5347, "股東大會時間", "106/06/15 ", 20170615},
        {i2317, "股東大會時間", " ", 0},
    };
    for (const T_Case& c : cases) {
        ASSERT_GE(c.iIndex, 0);
        const T_CellInfo t = tCell(d, c.iIndex, c.pszColumn);
        EXPECT_EQ(sBasHex(c.pszText), sBasHex(t.strData)) << c.pszColumn << " row " << c.iIndex;
        EXPECT_DOUBLE_EQ(c.dSort, dSort(d, c.iIndex, c.pszColumn)) << c.pszColumn << " row " << c.iIndex;
    }
}

TEST_F(BasTableDataTest, NameColumnNumbersTheRowAndColoursByMarket) {
    vSql("INSERT INTO DIVCASH(basID) VALUES ('2330'), ('5347')");
    C_DataFicDivCash d;
    ASSERT_EQ(2, d.iGetRowCount());
    // The name is led by the display position, counted from 1 and right-aligned in five places.
    // Colour 14 goes to the listed stock 2330 and 10 to the OTC stock 5347.
    const T_CellInfo a = tCell(d, 0, "名稱");
    EXPECT_EQ("    1 台積電", a.strData);
    EXPECT_EQ(14, a.iTextColor);
    const T_CellInfo b = tCell(d, 1, "名稱");
    EXPECT_EQ("    2 世界", b.strData);
    EXPECT_EQ(10, b.iTextColor);
    EXPECT_EQ(0, dSort(d, 0, "名稱"));
}

TEST_F(BasTableDataTest, OperatingAbilityAndThePriceEarningsRatio) {
    vSql("INSERT INTO INCOMEAB_CNSOD(basID, basYQTR, basNET_INC_P_SHARE, basPE, basR_NET_INCOME, basOPR_REVENUE) "
         "VALUES ('2330', 20163, 2.5, 5.0, 12.5, 123456789)");
    vSql("INSERT INTO INCOMEAB_CNSOD(basID, basYQTR, basPE, basR_NET_INCOME) VALUES ('2317', 20160, 0, 0)");
    vSql("INSERT INTO INCOMEAB_CNSOD(basID) VALUES ('1101')");
    C_DataIncomeAbility d;
    const int i2330 = iIndexOf(d, "2330"), i2317 = iIndexOf(d, "2317"), i1101 = iIndexOf(d, "1101");
    // The price is set after the table is loaded, because it is asked for when a cell is read.
    // Taken as hundredths, 55000 is 550.00, and divided by the stored 5.0 it gives the 110.00
    // expected below.
    m_iPrice = 55000;
    struct T_Case {
        int iIndex;
        const char* pszColumn;
        const char* pszText;
        double dSort;
    };
    // Quarter 0 stands for the whole year, 105年度. The revenue 123456789 is divided by 10000 and
    // rounded to 12,346, with the key left unscaled. The NULL figures of 1101 have the key 0 here,
    // not the lowest double as in the revenue table; only its period gets the lowest.
    const T_Case cases[] = {
        {i2330, "年度季別", "105年3季", 20163},
        {i2317, "年度季別", "105年度", 20160},
        {i1101, "年度季別", "", kBasLowestDouble},
        {i2330, "本益比", "110.00", 110},
        {i2317, "本益比", "- - -", 0},
        {i1101, "本益比", "- - -", 0},
        {i2330, "營益率", "12.50%", 12.5},
        {i2317, "營益率", "- - -", 0},
        {i1101, "營益率", "- - -", 0},
        {i2330, "營業收入", "12,346", 123456789},
        {i1101, "營業收入", "0.00", 0},
        {i2330, "每股純益", "2.50元", 2.5},
        {i1101, "每股純益", "0.00元", 0},
    };
    for (const T_Case& c : cases) {
        ASSERT_GE(c.iIndex, 0);
        const T_CellInfo t = tCell(d, c.iIndex, c.pszColumn);
        EXPECT_EQ(sBasHex(c.pszText), sBasHex(t.strData)) << c.pszColumn << " row " << c.iIndex;
        EXPECT_DOUBLE_EQ(c.dSort, dSort(d, c.iIndex, c.pszColumn)) << c.pszColumn << " row " << c.iIndex;
    }
    m_iPrice = 0;
    EXPECT_EQ("- - -", tCell(d, i2330, "本益比").strData) << "no price at all";
    EXPECT_EQ(0, dSort(d, i2330, "本益比"));
}

TEST_F(BasTableDataTest, RatiosAndMoneySupply) {
    vSql("INSERT INTO FINANCE_CNSOD(basID, basYQTR, basR_PRF_HOLD_EQU, basRCV_TURNOVER) VALUES ('2330', 20163, 25.126, NULL)");
    vSql("INSERT INTO CURRENCY_STAT(yearall, M1A_DAYAVE, RATE_M1A_DAYAVE) VALUES (201612, 1234567.5, -1.234), (201600, NULL, NULL)");
    C_DataFinanceStatus f;
    EXPECT_EQ("25.13", tCell(f, 0, "股東權益報酬率").strData);
    // A NULL ratio reads and sorts like a stored zero.
    EXPECT_EQ("0.00", tCell(f, 0, "應收款項周轉率").strData);
    EXPECT_EQ(0, dSort(f, 0, "應收款項周轉率"));
    C_DataCurencyStat m;
    ASSERT_EQ(2, m.iGetRowCount());
    const T_CellInfo a = tCell(m, 0, "年月季");
    EXPECT_EQ("   1 105年12月", a.strData);
    EXPECT_EQ(14, a.iTextColor);
    // Both period forms are nine bytes wide.
    EXPECT_EQ("   2   105年度", tCell(m, 1, "年月季").strData);
    EXPECT_EQ("1,234,567.50", tCell(m, 0, "M1A").strData);
    EXPECT_EQ("-1.23", tCell(m, 0, "M1A年增率").strData);
    EXPECT_EQ("0.00", tCell(m, 1, "M1A").strData);
}

TEST_F(BasTableDataTest, TheNoteColumnAnswersChangedOnceAfterEachChange) {
    vSql("INSERT INTO DIVCASH(basID) VALUES ('2330')");
    C_DataFicDivCash d;
    C_GridView::I_Item* p = d.pFindItem("備註");
    ASSERT_NE(nullptr, p);
    void* pRow = d.pGetRow(0);
    // bIsChanged compares the note with the one it saw last and then remembers the new one, so a
    // second call on the same note gives false.
    EXPECT_FALSE(p->bIsChanged(pRow, 0)) << "no note yet";
    m_mNotes[2330] = "法說會";
    EXPECT_TRUE(p->bIsChanged(pRow, 0));
    EXPECT_FALSE(p->bIsChanged(pRow, 0));
    T_CellInfo t;
    p->vGetCellInfo(pRow, &t, false);
    EXPECT_EQ("法說會", t.strData);
    EXPECT_EQ(GRID_NO_COLOR, t.iBackColorKind);
    m_mNotes[2330] = "法說會二";
    EXPECT_TRUE(p->bIsChanged(pRow, 0));
    EXPECT_FALSE(p->bIsChanged(pRow, 0));
}

TEST_F(BasTableDataTest, SortIndexesEveryRowAndTheNaturalColumnClearsIt) {
    vSql("INSERT INTO DIVCASH(basID, basCASH_DIV) VALUES ('1101', 1), ('2317', 3), ('2330', 2)");
    C_DataFicDivCash d;
    C_GridView::I_Item* pCash = d.pFindItem("現金股利");
    EXPECT_TRUE(d.bSortByColumn(pCash, "現金股利"));
    // The index has one entry per row, and the rows themselves stay as loaded; sorting by the name
    // column just empties it.
    EXPECT_EQ(3u, d.m_vSortIndex.size());
    EXPECT_EQ("2317 2330 1101", sOrder(d));
    EXPECT_FALSE(d.bSortByColumn(pCash, "現金股利")) << "already in that order";
    EXPECT_TRUE(d.bSortByColumn(d.pFindItem("名稱"), "名稱"));
    EXPECT_TRUE(d.m_vSortIndex.empty());
    EXPECT_EQ("1101 2317 2330", sOrder(d));
    EXPECT_EQ(pCash, d.m_pSortColumn) << "the natural order forgets no column";
}

TEST_F(BasTableDataTest, MissingValuesSortLastWhicheverWayTheDataRun) {
    // Ascending and descending values around the NULL rows.
    for (const char* pszOrder : {"ASC", "DESC"}) {
        vSql("DELETE FROM DIVCASH");
        // ASC and DESC name the order in which the values are inserted, not that of the sort,
        // which puts the greatest first both times.
        const bool bAsc = std::string(pszOrder) == "ASC";
        vSql("INSERT INTO DIVCASH(basID, basEARN_DIV) VALUES ('1101', ?), ('2317', NULL), ('2330', ?), ('2603', NULL), "
             "('5347', ?)",
             {bAsc ? "1" : "3", "2", bAsc ? "3" : "1"});
        C_DataFicDivCash d;
        ASSERT_TRUE(d.bSortByColumn(d.pFindItem("盈餘增資股票股利"), "盈餘增資股票股利"));
        const std::string s = sOrder(d);
        // 2317 and 2603 have NULL and keep their loaded order at the end, so neither run of the
        // data carries them to the front.
        EXPECT_EQ(bAsc ? "5347 2330 1101 2317 2603" : "1101 2330 5347 2317 2603", s) << pszOrder;
    }
}

TEST_F(BasTableDataTest, RevenueMonthSortsNewestFirstThenGreaterRevenue) {
    vSql("INSERT INTO SOLDEARN_CNSOD(basID, basYM, basSALES) VALUES ('1101', 202402, 10), ('2317', 202403, 5), "
         "('2330', 202402, 30), ('2603', 202402, NULL), ('5347', NULL, 99)");
    C_DataFinSoldEarn d;
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("年度月份"), "年度月份"));
    // 2317 leads with the newest month despite its revenue of 5. The three rows of 202402 follow
    // by revenue: 30, 10, NULL. 5347 has no month and comes last even with 99.
    EXPECT_EQ("2317 2330 1101 2603 5347", sOrder(d));
}

TEST_F(BasTableDataTest, NoteSortIsByBytesLongerFirstEmptyLast) {
    vSql("INSERT INTO DIVCASH(basID) VALUES ('1101'), ('2317'), ('2330'), ('2603'), ('5347'), ('6488')");
    m_mNotes[1101] = "ab";
    m_mNotes[2317] = "abc";
    m_mNotes[2603] = "b";
    // A note longer than 30 bytes is compared on its first 30 only, cut
    // before a double-byte character that would straddle the limit.
    m_mNotes[5347] = std::string(29, 'a') + "法說";
    m_mNotes[6488] = std::string(29, 'a') + "b";
    C_DataFicDivCash d;
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("備註"), "備註"));
    // 2603 leads because b is above a. The note abc goes before its own beginning ab, and ab
    // before the notes that start with aa. The limit cuts 5347 to its 29 letters a, since the next
    // character takes bytes 30 and 31; 6488 keeps 30 bytes and goes ahead of it. 2330 has no note.
    EXPECT_EQ("2603 2317 1101 6488 5347 2330", sOrder(d));
}

TEST_F(BasTableDataTest, RowAccessAndTheTableWithoutResults) {
    vSql("INSERT INTO DIVCASH(basID) VALUES ('1101'), ('2317')");
    C_DataFicDivCash d;
    EXPECT_EQ(nullptr, d.pGetRow(2));
    EXPECT_EQ(2, d.m_iCurrentRow) << "the index is stored even past the rows";
    EXPECT_NE(nullptr, d.pGetRow(1));

    class C_Unread : public C_GridViewData {
    public:
        C_Unread() : C_GridViewData("t", "名稱") {}
        void vLoad() override {}
    } tUnread;
    try {
        // Counting rows without a result table throws instead of returning 0; vLoad above is left
        // empty so that none is ever read.
        tUnread.iGetRowCount();
        FAIL() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(1000, e.iErrorCode());
        EXPECT_NE(std::string::npos, std::string(e.szErrorMessage()).find("Null Results pointer"));
    }
}

TEST_F(BasTableDataTest, AnEmptySummaryGivesNoRowsAndNoSort) {
    // The stock tables are rebuilt when empty; the money supply is not.
    C_DataCurencyStat d;
    EXPECT_EQ(0, d.iGetRowCount());
    EXPECT_EQ(nullptr, d.pGetRow(0));
    // With no rows both sort calls return false and leave the index empty.
    EXPECT_FALSE(d.bSortByColumn(d.pFindItem("M2"), "M2"));
    EXPECT_FALSE(d.bSortRows(d.pFindItem("M2")));
    EXPECT_TRUE(d.m_vSortIndex.empty());
}

}  // namespace
