// The home page's buffer: the newest-first selection of every table kind,
// the load of one stock from a BASIC.DB of bound INSERTs (the shortened
// code, the CSIN rows of the last stock only, a missing company row, a
// dropped table) and the settings row it writes.
#include "screens/fundamentals/HomePageBuffer.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "fundamentals/BasicSql.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Copies at most one character less than the field holds. strncpy writes no terminator when it
// cuts the text, so the last byte has to be zero beforehand; the callers pass rows made zeroed.
template <typename T>
void vSetId(T& r, const char* psz) {
    std::strncpy(r.szId, psz, sizeof r.szId - 1);
}
// The same copy for the record types whose code field is called id; the zeroed row is needed here
// too.
template <typename T>
void vSetPlainId(T& r, const char* psz) {
    std::strncpy(r.id, psz, sizeof r.id - 1);
}

// Feeds more quarters than a table keeps, oldest first, so both the cut to 44 and the reversal
// have to come from the buffer.
TEST(HomePageBufferKeep, SixtyQuartersKeepTheNewest44Descending) {
    C_BAS_HOMEPAGE_BUFFER b;
    ASSERT_TRUE(b.bAllocate());
    b.vSetCode("2330");
    std::vector<T_BAS_INCOME_ROW> v(60);
    for (int i = 0; i < 60; ++i) {
        vSetId(v[i], "2330");
        // i = 0 gives 20101, i = 16 gives 20141 and i = 59 gives 20244. The year takes the upper
        // digits and the quarter 1 to 4 the last one, so a larger number is a later quarter, and
        // the values still fit an int16_t.
        v[i].sYqtr = static_cast<int16_t>(20100 + (i / 4) * 10 + i % 4 + 1);  // oldest first
    }
    // Three tables share this row type, so the overload with a table number is used; the row type
    // alone could not tell them apart.
    for (int iTable : {2, 12, 14}) {
        b.vKeepRecords(iTable, 60, v.data());
    }
    for (auto [e, p] : {std::pair{C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT, b.pIncomeStat()},
                        std::pair{C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_IFRS, b.pIncomeStatIfrs()},
                        std::pair{C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_CNSOD, b.pIncomeStatCnsod()}}) {
        // An ASSERT, because the reads of p[43] below need 44 filled slots.
        ASSERT_EQ(44, b.uCount(e));
        EXPECT_EQ(v[59].sYqtr, p[0].sYqtr);
        // With 60 rows and 44 slots the 16 oldest, v[0] to v[15], fall out, so the last slot holds
        // v[16], quarter 20141.
        EXPECT_EQ(v[16].sYqtr, p[43].sYqtr);
        for (int i = 1; i < 44; ++i) EXPECT_GT(p[i - 1].sYqtr, p[i].sYqtr);
    }
    b.vFree();
}

TEST(HomePageBufferKeep, CountIsTheSlotsFilled) {
    // Rows of another code or without a period key fill no slot: the pages
    // must not read zero records as data.
    C_BAS_HOMEPAGE_BUFFER b;
    ASSERT_TRUE(b.bAllocate());
    b.vSetCode("1101");
    // Only a[0] and a[3] qualify: a[1] has the newest quarter but another code, a[2] the right
    // code but period 0. The two that stay are given oldest first and come back as 20242, 20231.
    T_BAS_QUARTER_RECORD<5> a[4] = {};
    vSetId(a[0], "1101");
    a[0].sYqtr = 20231;
    vSetId(a[1], "2330");
    a[1].sYqtr = 20244;
    vSetId(a[2], "1101");
    a[2].sYqtr = 0;
    vSetId(a[3], "1101");
    a[3].sYqtr = 20242;
    b.vKeepRecords(4, a);
    ASSERT_EQ(2, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_CASH_FLOW_IFRS));
    EXPECT_EQ(20242, b.pCashFlowIfrs()[0].sYqtr);
    EXPECT_EQ(20231, b.pCashFlowIfrs()[1].sYqtr);
    // The slot after the last counted one is still zero, so a rejected row leaves nothing behind.
    EXPECT_EQ(0, b.pCashFlowIfrs()[2].sYqtr);
    b.vFree();
}

TEST(HomePageBufferKeep, PeriodRulesOfTheOtherTables) {
    C_BAS_HOMEPAGE_BUFFER b;
    ASSERT_TRUE(b.bAllocate());
    b.vSetCode("1101");
    // Two revenue rows of one month: the first read stays.
    T_BAS_FIN_SOLD s[3] = {};
    for (auto& r : s) vSetId(r, "1101");
    // The second row differs in kind and sales but has the month 202405 again, so it is dropped;
    // the sales left are 10 and 30.
    s[0].lYm = 202405, s[0].sKind = 1, s[0].lSales = 10;
    s[1].lYm = 202405, s[1].sKind = 2, s[1].lSales = 20;
    s[2].lYm = 202404, s[2].sKind = 1, s[2].lSales = 30;
    b.vKeepRecords(3, s);
    ASSERT_EQ(2, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_SOLD));
    EXPECT_EQ(10, b.pFinSold()[0].lSales);
    EXPECT_EQ(30, b.pFinSold()[1].lSales);

    // A day compares as its month; months of one year stay in order.
    T_BAS_FIN_EARN e[3] = {};
    for (auto& r : e) vSetPlainId(r, "1101");
    // The third key has eight digits and counts as 202401, one month after 202312. The stored key
    // keeps its day, as the check for 20240115 shows.
    e[0].ym = 202311;
    e[1].ym = 202312;
    e[2].ym = 20240115;
    b.vKeepRecords(3, e);
    ASSERT_EQ(3, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_EARN));
    EXPECT_EQ(20240115, b.pFinEarn()[0].ym);
    EXPECT_EQ(202312, b.pFinEarn()[1].ym);
    EXPECT_EQ(202311, b.pFinEarn()[2].ym);

    // A dividend without month and day is dropped.
    T_BAS_FIC_DIV d[3] = {};
    for (auto& r : d) vSetPlainId(r, "1101");
    // The middle row has the newest year, but its date 20230000 ends in 0000, so it goes and 2022
    // moves to the front.
    d[0].div_year = 2022, d[0].RISU_DATE = 20220715.0;
    d[1].div_year = 2023, d[1].RISU_DATE = 20230000.0;
    d[2].div_year = 2021, d[2].RISU_DATE = 20210801.0;
    b.vKeepRecords(3, d);
    ASSERT_EQ(2, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIC_DIV));
    EXPECT_EQ(2022, b.pFicDiv()[0].div_year);
    EXPECT_EQ(2021, b.pFicDiv()[1].div_year);

    T_BAS_FIC_CASH c[2] = {};
    for (auto& r : c) vSetPlainId(r, "1101");
    // Given oldest first again: the cash rows are ordered by their full date, newest in front.
    c[0].cash_date = 20220715;
    c[1].cash_date = 20230715;
    b.vKeepRecords(2, c);
    ASSERT_EQ(2, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIC_CASH));
    EXPECT_EQ(20230715, b.pFicCash()[0].cash_date);
    b.vFree();
}

// A second bAllocate on a filled buffer answers false and leaves the pointers as they were, so
// pages that hold one keep reading valid memory. vFree sets the table pointer back to null.
TEST(HomePageBufferKeep, SecondAllocationFailsAndKeepsTheTables) {
    C_BAS_HOMEPAGE_BUFFER b;
    ASSERT_TRUE(b.bAllocate());
    const T_BAS_FIN_SOLD* p = b.pFinSold();
    EXPECT_FALSE(b.bAllocate());
    EXPECT_EQ(p, b.pFinSold());
    b.vFree();
    EXPECT_EQ(nullptr, b.pFinSold());
}

// Gives each test its own data root and a raw SQLite connection beside the buffer's own access, so
// rows can be planted without the program's writing code.
class HomePageBufferLoadTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        { C_BAS_SQL db; }
        // The database object in the scope above has come and gone by now. sqlite3_open alone
        // would make neither the folders nor the tables the INSERTs need.
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &m_pRaw));
        C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice([this](const std::string& s) { m_vNotices.push_back(s); });
    }
    void TearDown() override {
        // The notice is static and its lambda holds this fixture's address, so it must be taken
        // out before the fixture goes.
        C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice(nullptr);
        // The connection is closed before the root is removed, since Windows does not delete a
        // file that is held open.
        sqlite3_close(m_pRaw);
        vRemoveRoot();
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
    // recorded.
    void vExec(const std::string& s) {
        char* pErr = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, s.c_str(), nullptr, nullptr, &pErr)) << (pErr ? pErr : "") << s;
    }
    // A load needs a row in both tables. The prefixes N and C tell which table a name came from:
    // rCompany().nm is N1101, so it is the CORBAS one.
    void vCompany(const std::string& sId) {
        vExec("INSERT INTO CORBAS (type, id, nm) VALUES (0, '" + sId + "', 'N" + sId + "')");
        vExec("INSERT INTO BBSCOR (type, id, nm_c) VALUES (0, '" + sId + "', 'C" + sId + "')");
    }
    sqlite3* m_pRaw = nullptr;
    std::vector<std::string> m_vNotices;
};

TEST_F(HomePageBufferLoadTest, LoadsTheShortenedCodeAndOnlyTheLastStocksCsinRows) {
    vCompany("1101");
    vCompany("2330");
    for (int q : {20231, 20232, 20233})
        vExec("INSERT INTO INCOME_STAT_CSIN (type, id, yqtr) VALUES (0, '1101', " + std::to_string(q) + ")");
    for (int q : {20241, 20242})
        vExec("INSERT INTO INCOME_STAT_CSIN (type, id, yqtr) VALUES (0, '2330', " + std::to_string(q) + ")");
    vExec("INSERT INTO FIN_SOLD (type, id, ym, kind, SALES) VALUES (0, '1101', 202405, 1, 7)");

    C_BAS_HOMEPAGE_BUFFER b;
    // The code comes with a trailing blank, which the buffer must cut before it can match the
    // stored '1101'.
    ASSERT_TRUE(b.bLoad("1101 ", true));
    EXPECT_EQ("1101", b.sCode());
    EXPECT_STREQ("N1101", b.rCompany().nm);
    EXPECT_EQ(3, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_CSIN));
    ASSERT_EQ(1, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_SOLD));
    EXPECT_EQ(7, b.pFinSold()[0].lSales);
    b.vFree();
    // The table holds five CSIN rows by now, three of 1101 and two of 2330. Only the two of 2330
    // may be there after this load, and the revenue row of 1101 must be gone.
    ASSERT_TRUE(b.bLoad("2330", true));
    ASSERT_EQ(2u, b.vIncomeStatCsin().size());
    EXPECT_EQ(20242, b.vIncomeStatCsin()[0].sYqtr);
    EXPECT_EQ(20241, b.vIncomeStatCsin()[1].sYqtr);
    EXPECT_EQ(0, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_SOLD));
    EXPECT_TRUE(m_vNotices.empty());
}

// Each code has just one of the two company rows, 1101 in CORBAS and 2330 in BBSCOR, so neither
// row is enough alone. A null code is refused as well.
TEST_F(HomePageBufferLoadTest, WithoutEitherCompanyRowTheLoadFails) {
    vExec("INSERT INTO CORBAS (type, id) VALUES (0, '1101')");
    vExec("INSERT INTO BBSCOR (type, id) VALUES (0, '2330')");
    C_BAS_HOMEPAGE_BUFFER b;
    EXPECT_FALSE(b.bLoad("1101", true));
    b.vFree();
    EXPECT_FALSE(b.bLoad("2330", true));
    b.vFree();
    EXPECT_FALSE(b.bLoad(nullptr, true));
}

TEST_F(HomePageBufferLoadTest, ADamagedTableIsReportedAndTheLoadStillAnswersTrue) {
    vCompany("1101");
    vExec("INSERT INTO FIC_CASH (type, id, cash_date, div_year, cash_div) VALUES (0, '1101', 20230715, 2023, 2.5)");
    // Counted, then unreadable: the table's columns no longer match.
    vExec("DROP TABLE FIN_SOLD");
    vExec("CREATE TABLE FIN_SOLD (type SMALLINT, id char(6), ym INT)");
    // The new table has the code and month but neither kind nor SALES, so the stock's row can be
    // counted while its full record cannot be read.
    vExec("INSERT INTO FIN_SOLD VALUES (0, '1101', 202405)");
    C_BAS_HOMEPAGE_BUFFER b;
    EXPECT_TRUE(b.bLoad("1101", true));
    // The damage stays within its table: the dividend row is loaded all the same, and a single
    // notice names the stock.
    EXPECT_EQ(1, b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIC_CASH));
    EXPECT_EQ(std::vector<std::string>{"商品1101基本面資料毀損,請洽客服!"}, m_vNotices);
}

TEST_F(HomePageBufferLoadTest, TheDestructorWritesTheRevenueRowAsOne) {
    { C_BAS_HOMEPAGE_BUFFER b; EXPECT_FALSE(b.bConsolidatedRevenue()); }
    // The buffer in the scope above has to be destroyed before this read, because its destructor
    // is what writes the settings.
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, "BasicTable.set"));
    C_DataSetTable* t = ds.pFindTable("公司基本面總覽");
    ASSERT_NE(nullptr, t);
    int iRows = 0;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        EXPECT_EQ("合併營收", r.tGetCell("名稱").sGetString());
        EXPECT_EQ(1, r.tGetCell("Data").lGetInt32());
        ++iRows;
    }
    EXPECT_EQ(1, iRows);
    // A buffer made after the write reads the 1 back and answers true, where the first one,
    // without the row, answered false.
    C_BAS_HOMEPAGE_BUFFER b;
    EXPECT_TRUE(b.bConsolidatedRevenue());
}

}  // namespace
