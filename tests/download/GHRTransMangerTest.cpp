// The shareholding-distribution store GHR\GHR.db: the schema as the sqlite3
// tool sees it, the table of a code by its length, the day of "SzYmwOn",
// replacement of a day imported twice, the warrant rule, the counts of the
// totals line, the reference days, the filtered reads of long codes, codes
// that try to be SQL, a damaged day file and a reopen after an import cut
// short.
#include "download/GHRTransManger.h"

#include "DayFileFixture.h"
#include "support/GhrFixture.h"
#include "support/TeleTestSupport.h"

#include "chart/datasource/ShareholdingData.h"
#include "download/TeleHistory.h"
#include "history/HisCheckStat.h"
#include "markets/index/ChipSources.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using N_GhrFixture::T_GhrRow;
// The store keeps dates as days since 1970-01-01. 20240105 becomes 19727, so kGhrDay - 7 is
// 20231229 and kGhrDay + 7 is 20240112.
constexpr int32_t kGhrDay = 19727;  // 2024-01-05

// Six rows of five codes, all on one day. 006208 and 00631L have six characters and go to the long
// table. 00878 has five, so it stays in the short one despite its leading zeros. Only 2330 has two
// brackets. Several tests compare against this size and row order, so a changed row changes their
// expected texts.
std::vector<T_GhrRow> vWeek() {
    return {{"2330", 20240105, "1-999", 300000, "45000000", 0.17},
            {"2330", 20240105, "1000-5000", 150000, "300000000", 1.2},
            {"1101", 20240105, "1-999", 50000, "9000000", 0.4},
            {"006208", 20240105, "1-999", 40000, "7000000", 2.5},
            {"00631L", 20240105, "1-999", 9000, "1000000", 3.5},
            {"00878", 20240105, "1-999", 70000, "5000000", 1.1}};
}

// Joins code and bracket in the order the rows were read, so comparing the text checks the reading
// order as well as the content.
std::string sIds(const std::vector<T_EquityData>& v) {
    std::string s;
    for (const T_EquityData& r : v) s += std::string(r.id) + "/" + r.UnitRating + ";";
    return s;
}

class GHRTransMangerTest : public C_TeleTest {
protected:
    void TearDown() override {
        // The name table and the subs flag outlive a test. Without this reset the warrant rule set
        // up by one test would decide which rows the next one stores.
        vInstallStockNameTable(nullptr);
        g_bTeleSubs = false;
        C_TeleTest::TearDown();
    }
    // Goes through a real day file and closes its store on return, so a test that reads afterwards
    // sees what reached the disk. The file is named for kGhrDay whatever dates the rows carry; the
    // stored day comes from each row. A failed ASSERT here leaves only this helper, and the
    // calling test runs on.
    void vImport(const std::vector<T_GhrRow>& v) {
        vWrite(sTeleDayText(kGhrDay) + ".GHR", N_GhrFixture::sGhrStream(v));
        GHRTransManger store;
        ASSERT_TRUE(store.bIsOpen());
        EXPECT_TRUE(store.bConvertGhrDay(kGhrDay, nullptr));
    }
    // The sqlite3 tool's answer for the store file ("" when it is absent).
    std::string sCli(const std::string& sSql) {
        if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) return "";
        // The shell sees the path in single quotes and the statement in double quotes. SQL passed
        // in may therefore use single quotes for its texts, but not double quotes, dollar signs or
        // backquotes.
        const std::string sCmd = "sqlite3 '" + sAt("GHR/GHR.db") + "' \"" + sSql + "\"";
        std::string s;
        if (FILE* p = ::popen(sCmd.c_str(), "r")) {
            // A longer output line arrives in pieces of up to 511 characters and is joined again
            // by the append, so the buffer size doesn't limit the answer.
            std::array<char, 512> a;
            while (std::fgets(a.data(), int(a.size()), p)) s += a.data();
            ::pclose(p);
        }
        return s;
    }
    // Tests ask this first, because an empty answer from sCli can mean either no tool or no rows.
    bool bCli() { return std::system("command -v sqlite3 >/dev/null 2>&1") == 0; }
};

TEST_F(GHRTransMangerTest, SchemaIsTheTwoTablesAndSixIndexesAsTheSqliteToolSeesThem) {
    { GHRTransManger store; ASSERT_TRUE(store.bIsOpen()); }
    if (!bCli()) GTEST_SKIP() << "no sqlite3 tool";
    // SQLite keeps the column list as the program wrote it, so this comparison also fails on a
    // changed space or type name. The key of id, ym and UnitRating is what lets a repeated import
    // replace rows.
    EXPECT_EQ(sCli("select sql from sqlite_master where type='table' order by name;"),
              "CREATE TABLE EQUITY_LongID_STRUCTURE(id char(20), ym INT, UnitRating char(20), HeadCount INT, Share "
              "char(20), HoldRate DOUBLE,PRIMARY KEY (id,ym,UnitRating))\n"
              "CREATE TABLE EQUITY_STRUCTURE(id char(6), ym INT, UnitRating char(20), HeadCount INT, Share "
              "char(20), HoldRate DOUBLE,PRIMARY KEY (id,ym,UnitRating))\n");
    // The indexes SQLite makes itself for the two primary keys have a null sql column. The
    // condition leaves them out, so only the six named ones are listed.
    EXPECT_EQ(sCli("select name||':'||tbl_name from sqlite_master where type='index' and sql is not null order by name;"),
              "DATE:EQUITY_STRUCTURE\nDATE_ETF:EQUITY_LongID_STRUCTURE\nID:EQUITY_STRUCTURE\n"
              "ID_DATE:EQUITY_STRUCTURE\nID_DATE_ETF:EQUITY_LongID_STRUCTURE\nID_ETF:EQUITY_LongID_STRUCTURE\n");
    // A second open keeps the schema as it is.
    { GHRTransManger store; EXPECT_TRUE(store.bIsOpen()); }
    // A second open that created anything again under another name would raise this count above
    // 10.
    EXPECT_EQ(sCli("select count(*) from sqlite_master;"), "10\n");  // 2 tables, 2 key indexes, 6 named
}

TEST_F(GHRTransMangerTest, CodesOfSixCharactersGoToTheLongTableAndReadBackWhole) {
    vImport(vWeek());
    GHRTransManger store;
    std::vector<T_EquityData> v;
    // The single-code read is given no table; it has to find the long one from the code itself. A
    // six-character code cut to the short table's width or stripped of its zeros would fail the id
    // check below.
    ASSERT_TRUE(store.bGetData("006208", v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_STREQ(v[0].id, "006208");
    EXPECT_EQ(v[0].ym, kGhrDay);
    EXPECT_EQ(v[0].HeadCount, 40000);
    EXPECT_STREQ(v[0].Share, "7000000");
    EXPECT_FLOAT_EQ(v[0].HoldRate, 2.5f);
    if (bCli()) {
        EXPECT_EQ(sCli("select id from EQUITY_LongID_STRUCTURE order by id;"), "006208\n00631L\n");
        EXPECT_EQ(sCli("select distinct id from EQUITY_STRUCTURE order by id;"), "00878\n1101\n2330\n");
    }
    // The filtered read of a long code returns its rows and nobody else's.
    std::vector<T_EquityData> vF;
    // The first and last day are both inclusive: the same day given twice returns that day's rows.
    ASSERT_TRUE(store.bGetAllData(vF, {"006208"}, kGhrDay, kGhrDay));
    EXPECT_EQ(sIds(vF), "006208/1-999;");
    std::vector<T_EquityData> vAll;
    ASSERT_TRUE(store.bGetAllData(vAll, kGhrDay, kGhrDay));
    // The short table is read before the long one, each in import order. That is why 00878,
    // imported last, comes ahead of 006208, and why the list isn't sorted by code.
    EXPECT_EQ(sIds(vAll), "2330/1-999;2330/1000-5000;1101/1-999;00878/1-999;006208/1-999;00631L/1-999;");
}

TEST_F(GHRTransMangerTest, DayOfSzYmwOnIsZeroUnlessItHasEightDigits) {
    struct T_Case {
        int32_t lYmd;
        int32_t lDay;
    };
    // Seven digits (2024010) and nine digits (202401050, which still fits an int32_t) both give
    // day 0. 19700101 has its eight digits, but its day number is 0 as well, so a stored 0 doesn't
    // prove that the date was malformed.
    const std::vector<T_Case> vCases = {{20240105, 19727}, {2024010, 0}, {202401050, 0}, {0, 0}, {19700101, 0}};
    std::vector<T_GhrRow> v;
    // Each case gets its own code, A0 to A4. Four of the rows end up on day 0 in the same bracket,
    // and with one shared code they would replace each other.
    for (size_t i = 0; i < vCases.size(); ++i)
        v.push_back({"A" + std::to_string(i), vCases[i].lYmd, "1-999", 1, "1", 1.0});
    vImport(v);
    GHRTransManger store;
    for (size_t i = 0; i < vCases.size(); ++i) {
        std::vector<T_EquityData> r;
        ASSERT_TRUE(store.bGetData("A" + std::to_string(i), r));
        ASSERT_EQ(r.size(), 1u) << i;
        EXPECT_EQ(r[0].ym, vCases[i].lDay) << vCases[i].lYmd;
    }
}

TEST_F(GHRTransMangerTest, TheSameDayTwiceLeavesOneRowPerCodeDayAndBracket) {
    vImport(vWeek());
    std::vector<T_GhrRow> v = vWeek();
    // Same code, day and bracket as before, with one head fewer, so the second import must replace
    // the first row and not be ignored.
    v[0].lHeads = 299999;
    vImport(v);
    GHRTransManger store;
    std::vector<T_EquityData> vAll;
    // The range 0 to 99999 covers every day number used in these tests, including 0.
    ASSERT_TRUE(store.bGetAllData(vAll, 0, 99999));
    EXPECT_EQ(vAll.size(), vWeek().size());
    std::vector<T_EquityData> r;
    ASSERT_TRUE(store.bGetData("2330", r));
    ASSERT_EQ(r.size(), 2u);
    // The sum is 449999 with the new row and would be 450000 with the old one. Adding the two
    // makes the check independent of their order, which a replacement may change.
    EXPECT_EQ(r[0].HeadCount + r[1].HeadCount, 299999 + 150000);
}

// A row is left out only when both conditions hold: g_bTeleSubs is false and the installed name
// table marks the code as a warrant. With no table nothing can be recognised as a warrant, so the
// row is stored.
TEST_F(GHRTransMangerTest, WarrantsAreSkippedOnlyWithSubsOffAndATableMarkingThem) {
    struct T_Case {
        const char* pszName;
        bool bSubs;
        bool bTable;
        bool bStored;
        const char* pszTotals;
    };
    const std::vector<T_Case> vCases = {
        {"subs off, table", false, true, false, "[集保庫存] [GHR]總轉檔數=[2] 權證數=[1] 總商品數=[2]"},
        {"subs on, table", true, true, true, "[集保庫存] [GHR]總轉檔數=[2] 權證數=[0] 總商品數=[2]"},
        {"subs off, no table", false, false, true, "[集保庫存] [GHR]總轉檔數=[2] 權證數=[0] 總商品數=[2]"},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszName);
        // Each case needs an empty store, or a 03001P row left by an earlier case would look like
        // one stored by this case.
        std::filesystem::remove_all(sAt("GHR"));
        vInstallStockNameTable(nullptr);
        if (c.bTable) N_DayFixture::vInstallNameTable({{0, 1, "2330"}, {2, 2, "03001P"}});
        // The flag and the table must be set before vImport, since the rule is applied while rows
        // are converted, not when they are read.
        g_bTeleSubs = c.bSubs;
        C_TraceCapture trace;
        vImport({{"2330", 20240105, "1-999", 1, "1", 1.0}, {"03001P", 20240105, "1-999", 1, "1", 1.0}});
        EXPECT_TRUE(trace.bHasLineStarting(c.pszTotals));
        GHRTransManger store;
        std::vector<T_EquityData> r;
        // A code without rows is still a successful read; only the size tells a skipped warrant
        // from a stored one.
        ASSERT_TRUE(store.bGetData("03001P", r));
        EXPECT_EQ(r.size(), c.bStored ? 1u : 0u);
    }
}

// The product total rises whenever the code differs from the row before. 2330, 2330, 1101 gives 2,
// while 2330, 1101, 2330 gives 3 although there are still two codes.
TEST_F(GHRTransMangerTest, DistinctCodesCountRunsOfOneCode) {
    C_TraceCapture trace;
    vImport({{"2330", 20240105, "1-999", 1, "1", 1.0},
             {"2330", 20240105, "1000-5000", 1, "1", 1.0},
             {"1101", 20240105, "1-999", 1, "1", 1.0}});
    EXPECT_TRUE(trace.bHasLineStarting("[集保庫存] [GHR]總轉檔數=[3] 權證數=[0] 總商品數=[2]"));
    vImport({{"2330", 20240105, "1-999", 1, "1", 1.0},
             {"1101", 20240105, "1-999", 1, "1", 1.0},
             {"2330", 20240105, "1000-5000", 1, "1", 1.0}});
    EXPECT_TRUE(trace.bHasLineStarting("[集保庫存] [GHR]總轉檔數=[3] 權證數=[0] 總商品數=[3]"));
}

TEST_F(GHRTransMangerTest, HasDataGivesTheNewestTwoReferenceDays) {
    GHRTransManger empty;
    // The value -7 can't be a stored day here, so finding it afterwards shows that a read of an
    // empty store leaves both outputs alone.
    int32_t lPrev = -7, lLast = -7;
    std::vector<int32_t> v;
    EXPECT_FALSE(empty.bHasData(lPrev, lLast, v));
    EXPECT_EQ(lPrev, -7);
    EXPECT_EQ(lLast, -7);

    vImport({{"2330", 20240105, "1-999", 1, "1", 1.0}, {"2330", 20240105, "5-9", 1, "1", 1.0}});
    GHRTransManger one;
    v.clear();
    ASSERT_TRUE(one.bHasData(lPrev, lLast, v));
    // With a single day in the store both outputs give that day. Two brackets of one day count as
    // one day.
    EXPECT_EQ(lPrev, kGhrDay);
    EXPECT_EQ(lLast, kGhrDay);

    // These rows carry 20231229 (19720) and 20231222 (19713) inside a file named for 20240105. The
    // earlier rows of 19727 stay, so the store now holds three days, listed in ascending order.
    vImport({{"2330", 20231229, "1-999", 1, "1", 1.0}, {"2330", 20231222, "1-999", 1, "1", 1.0}});
    GHRTransManger three;
    v.clear();
    ASSERT_TRUE(three.bHasData(lPrev, lLast, v));
    EXPECT_EQ(v, (std::vector<int32_t>{kGhrDay - 14, kGhrDay - 7, kGhrDay}));
    EXPECT_EQ(lPrev, kGhrDay - 7);
    EXPECT_EQ(lLast, kGhrDay);

    // A damaged store's day as a text sorts after every number in SQL; the
    // newest two are still the newest by number.
    sqlite3* pDb = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(sAt("GHR/GHR.db").c_str(), &pDb));
    // The text 19706x isn't a number, so the INT column keeps it as text. Read back as a number it
    // gives 19706, the oldest of the four days. Taking the last two in SQL order would wrongly
    // report it as the newest.
    const std::string sSql = "insert into EQUITY_STRUCTURE values('2330', '" + std::to_string(kGhrDay - 21) +
                             "x', '1-999', 1, '1', 1.0)";
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(pDb, sSql.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(pDb);
    GHRTransManger damaged;
    v.clear();
    ASSERT_TRUE(damaged.bHasData(lPrev, lLast, v));
    EXPECT_EQ(v, (std::vector<int32_t>{kGhrDay - 21, kGhrDay - 14, kGhrDay - 7, kGhrDay}));
    EXPECT_EQ(lPrev, kGhrDay - 7);
    EXPECT_EQ(lLast, kGhrDay);
}

TEST_F(GHRTransMangerTest, FilteredReadWithNoCodesIsTrueAndEmpty) {
    vImport(vWeek());
    GHRTransManger store;
    std::vector<T_EquityData> v;
    // An empty code list means no codes, not no filter: the range covers all six rows and still
    // none is returned.
    EXPECT_TRUE(store.bGetAllData(v, {}, 0, 99999));
    EXPECT_TRUE(v.empty());
}

TEST_F(GHRTransMangerTest, CodesThatLookLikeSqlAreOnlyText) {
    // Put into a statement as it stands, this code would close the quote and add a condition that
    // is true for every row. It is 15 characters long and so lives in the long table.
    const std::string sEvil = "2330' OR '1'='1";
    vImport({{sEvil, 20240105, "1-999", 1, "1", 1.0}, {"2330", 20240105, "1-999", 2, "2", 2.0},
             {"1101", 20240105, "1-999", 3, "3", 3.0}});
    GHRTransManger store;
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetData(sEvil, v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].HeadCount, 1);
    // Deleting a code that matches nothing still succeeds, and all three rows must remain.
    EXPECT_TRUE(store.bDeleteStock("x' OR 1=1; --"));
    std::vector<T_EquityData> vAll;
    ASSERT_TRUE(store.bGetAllData(vAll, 0, 99999));
    EXPECT_EQ(vAll.size(), 3u);
    // Only the exact code goes. The longer code that begins with 2330 stays, which leaves two
    // rows.
    EXPECT_TRUE(store.bDeleteStock("2330"));
    vAll.clear();
    ASSERT_TRUE(store.bGetAllData(vAll, 0, 99999));
    EXPECT_EQ(vAll.size(), 2u);
}

// The result says whether the day file was there, not whether it gave any rows. A missing file is
// false; a truncated or unreadable one is true, and the count of six at the end shows that it
// neither added nor removed rows.
TEST_F(GHRTransMangerTest, MissingDayIsFalseAndDamagedDayIsDoneWithNothingLost) {
    vImport(vWeek());
    GHRTransManger store;
    C_TraceCapture trace;
    EXPECT_FALSE(store.bConvertGhrDay(kGhrDay + 1, nullptr));
    EXPECT_TRUE(trace.bHasLineStarting("[集保庫存]中間檔 20240106.GHR 不存在"));
    std::string s = N_GhrFixture::sGhrStream({{"9999", 20240106, "1-999", 1, "1", 1.0}});
    vWrite("20240106.GHR", s.substr(0, s.size() / 2));
    EXPECT_TRUE(store.bConvertGhrDay(kGhrDay + 1, nullptr));
    vWrite("20240106.GHR", "not a stream at all");
    EXPECT_TRUE(store.bConvertGhrDay(kGhrDay + 1, nullptr));
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetAllData(v, 0, 99999));
    EXPECT_EQ(v.size(), vWeek().size());
}

TEST_F(GHRTransMangerTest, ReopenAfterAnImportCutShortReadsTheRowsWritten) {
    vImport(vWeek());
    std::vector<T_GhrRow> vNext;
    for (int i = 0; i < 200; ++i) vNext.push_back({std::to_string(3000 + i), 20240112, "1-999", i, "1", 1.0});
    const std::string sStream = N_GhrFixture::sGhrStream(vNext);
    // No store is open in the parent at this point, since vImport has closed its own. An SQLite
    // connection must not be carried across a fork.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The import dies after its first rows: no close, no destructor.
        C_DataSet ds;
        // Only the first 50 of the 200 rows, handed over as a data set without a day file.
        N_GhrFixture::vAddGhrTable(ds, "GHR", std::vector<T_GhrRow>(vNext.begin(), vNext.begin() + 50));
        // Allocated and never deleted on purpose, so that the destructor can't finish anything the
        // import left open. _exit then also skips the test framework's clean-up, which belongs to
        // the parent.
        auto* p = new GHRTransManger;
        p->bImportDataSet(ds);
        ::_exit(0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    // Shows that the child ended by _exit and not by a signal; it says nothing about the import's
    // own result, which the row count below checks.
    ASSERT_TRUE(WIFEXITED(iStatus));
    GHRTransManger store;
    ASSERT_TRUE(store.bIsOpen());
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetAllData(v, 0, 99999));
    EXPECT_EQ(v.size(), vWeek().size() + 50);
    // The whole day imported again completes it.
    vWrite("20240112.GHR", sStream);
    // The 50 rows already there are replaced by key and the other 150 added, so the day ends at
    // 200 and not 250.
    EXPECT_TRUE(store.bConvertGhrDay(kGhrDay + 7, nullptr));
    v.clear();
    ASSERT_TRUE(store.bGetAllData(v, kGhrDay + 7, kGhrDay + 7));
    EXPECT_EQ(v.size(), 200u);
}

TEST_F(GHRTransMangerTest, ChipAndChartReadersSeeTheStore) {
    vImport(vWeek());
    auto pChip = pNewGhrChipHoldingStore();
    ASSERT_TRUE(pChip->bOpen());
    int32_t lPrev = 0, lLast = 0;
    ASSERT_TRUE(pChip->bHasData(lPrev, lLast));
    std::vector<N_ApKernel::T_EquityStructureRow> v;
    // With one day in the store lPrev and lLast are equal. The two codes come from different
    // tables: two rows of 2330 first, then the one of 00631L.
    ASSERT_TRUE(pChip->bGetAllData({"2330", "00631L"}, lPrev, lLast, v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_STREQ(v[2].id, "00631L");
    pChip->vClose();
    auto pChart = pNewGhrEquityStore();
    std::vector<T_EquityData> vChart;
    ASSERT_TRUE(pChart->bGetData("2330", vChart));
    EXPECT_EQ(vChart.size(), 2u);
}

}  // namespace

namespace {

// The fixture written by data/make_fixtures.py with Python's zlib, not by
// the program's own stream writer.
TEST_F(GHRTransMangerTest, CommittedWeekFromAnotherWriterImportsIntoBothTables) {
    // The conversion looks for the day file in the test's own folder, so the committed file is
    // copied there first.
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/20240105.GHR", sAt("20240105.GHR"));
    GHRTransManger store;
    ASSERT_TRUE(store.bConvertGhrDay(kGhrDay, nullptr));
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetAllData(v, kGhrDay, kGhrDay));
    // 03001P is kept because no name table is installed to mark it as a warrant.
    EXPECT_EQ(sIds(v), "2330/1-999;2330/1000-5000;006208/1-999;03001P/1-999;");
    EXPECT_EQ(v[1].HeadCount, 150000);
    EXPECT_STREQ(v[1].Share, "300000000");
    EXPECT_FLOAT_EQ(v[1].HoldRate, 1.25f);
}

}  // namespace

namespace {

// The clean-up's other stores, recording what reaches them.
class C_BaseHisStores : public KIV::I_HisStores {
public:
    // The comma records the call and then returns true. The methods with empty bodies leave no
    // trace, so vCalls can't show whether they were reached.
    bool bOpenBorrowStore() override { return vCalls.push_back("open borrow"), true; }
    void vBorrowExec(const char* psz) override { vCalls.push_back(psz); }
    void vDeleteUnlistedBorrowRows() override { vCalls.push_back("unlisted"); }
    void vWriteBorrowDBInfo() override {}
    void vCloseBorrowStore() override {}
    bool bOpenShareholding() override { return vCalls.push_back("base shareholding"), true; }
    bool bDeleteShareholdingRows(const std::string&) override { return vCalls.push_back("base delete"), true; }
    void vCloseShareholding() override {}
    void vVacuumFundamentals() override { vCalls.push_back("vacuum basic"); }
    void vVacuumShareholding(bool& b, const std::function<void()>& fnOpened) override {
        // Were the vacuum passed on to this store, the flag would become true, which the test
        // below would notice.
        b = true, vCalls.push_back("base vacuum");
        fnOpened();
    }
    std::vector<std::string> vCalls;
};

TEST_F(GHRTransMangerTest, CleanUpDeletesOneCodesRowsAndNeverCreatesTheStore) {
    C_BaseHisStores base;
    auto p = pNewGhrHisStores(base);
    // Without a store file the open has to fail, because opening through SQLite in the usual way
    // would create an empty database.
    EXPECT_FALSE(p->bOpenShareholding());
    // Starts as true, so the false below must have been written by the call.
    bool bOpened = true;
    p->vVacuumShareholding(bOpened, [] {});
    EXPECT_FALSE(bOpened);
    EXPECT_FALSE(bExists("GHR/GHR.db"));
    vImport(vWeek());
    ASSERT_TRUE(p->bOpenShareholding());
    // One code from each table: 006208 takes one row from the long table, 2330 two from the short
    // one. Three rows remain.
    EXPECT_TRUE(p->bDeleteShareholdingRows("006208"));
    EXPECT_TRUE(p->bDeleteShareholdingRows("2330"));
    p->vCloseShareholding();
    p->vVacuumShareholding(bOpened, [] {});
    EXPECT_TRUE(bOpened);
    GHRTransManger store;
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetAllData(v, 0, 99999));
    EXPECT_EQ(sIds(v), "1101/1-999;00878/1-999;00631L/1-999;");
    // The other stores' calls go to the base.
    p->bOpenBorrowStore();
    p->vDeleteUnlistedBorrowRows();
    p->vVacuumFundamentals();
    // The exact list also shows what is absent: no shareholding open, delete or vacuum reached the
    // base.
    EXPECT_EQ(base.vCalls, (std::vector<std::string>{"open borrow", "unlisted", "vacuum basic"}));
}

}  // namespace
