// The lending and day-trade store, checked through a second connection of
// its own: the schema as created, the replace of a (day, code) pair, the
// pruning before a stock's effective day, the range reads in date order
// whatever order SQLite walks, DBInfo at every close and the clean-up of
// delisted codes by the trade date of CVS_TI.DAT.
#include "download/OIBroDB.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"

#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "history/HisCheck.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using N_DayFixture::vInstallNameTable;

// Rows of a query of the store file as text cells joined by '|'.
std::vector<std::string> vSqlRows(const std::string& sNativeDb, const std::string& sSql) {
    std::vector<std::string> v;
    sqlite3* p = nullptr;
    // Opened read-only, so looking at a store that does not exist fails and does not create it.
    // The caller then gets an empty list, as for a query without rows.
    if (sqlite3_open_v2(sNativeDb.c_str(), &p, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(p);
        return v;
    }
    sqlite3_stmt* s = nullptr;
    // A statement that does not compile also ends in an empty list; finalizing the null statement
    // afterwards does nothing.
    if (sqlite3_prepare_v2(p, sSql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string sRow;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i) sRow += "|";
                const unsigned char* t = sqlite3_column_text(s, i);
                // A null cell becomes the word NULL and so differs from an empty text. Doubles
                // arrive with a decimal point, 10.0, and integers without.
                sRow += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            v.push_back(sRow);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(p);
    return v;
}

// The arguments follow the column order of OIBorrow_Table, apart from the code, which is passed to
// the write separately.
T_BorrowSum tBorrow(int32_t lDay, double dPrev, double dSold, double dReturned, double dAdjusted, double dBalance,
                    double dLimit, const char* pszNote = "") {
    T_BorrowSum r;
    r.lDate = lDay;
    r.dPrevBalance = dPrev;
    r.dSold = dSold;
    r.dReturned = dReturned;
    r.dAdjusted = dAdjusted;
    r.dBalance = dBalance;
    r.dLimit = dLimit;
    // At most five bytes are copied, without the terminator, so "BCDEFG" arrives as "BCDEF".
    std::memcpy(r.szNote, pszNote, std::min<size_t>(5, std::strlen(pszNote)));
    return r;
}

// Keeps the status texts for the tests; its other answers are null, false or nothing.
class C_StatusRecorder : public KIV::I_HisCheckMarket {
public:
    const N_ApKernel::C_ApKernel* pKernels() override { return nullptr; }
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bKeyOfCode(const std::string&, T_StockInfoKeys&) override { return false; }
    bool bIntlValid(int32_t, const std::string&) override { return false; }
    void vIntlMarketMap(std::map<std::string, std::string>&, bool) override {}
    void vStatus(const std::string& s) override { vTexts.push_back(s); }
    std::vector<std::string> vTexts;
};

// Gives each test a store path in its own folder, a small name table and a recorder for status
// texts.
class OIBroDBTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisCheckMarket(&m_tStatus);
        // 6999 becomes effective on day 19800; 9999 is not listed.
        vInstallNameTable({{0, 12, "2330"}, {0, 14, "6999", 19800}, {1, 21, "5347"}});
    }
    void TearDown() override {
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        KIV::vSetHisCheckMarket(nullptr);
        C_TeleTest::TearDown();
    }
    std::string sDb() const { return sAt("HIS/OOW/OIBro.DB"); }
    // Writes all rows in one transaction and closes, so that a second connection can see them. A
    // failed ASSERT in here leaves only this helper, and the test goes on after it.
    void vWrite(const std::vector<std::pair<std::string, T_BorrowSum>>& v) {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        ASSERT_TRUE(db.m_bOpen);
        db.bBeginTransaction();
        for (const auto& [sCode, r] : v) EXPECT_TRUE(db.bWriteBorrow(r, sCode));
        db.vCommitAndClose();
    }
    void vWriteCvsTi(const std::string& sBytes) {
        std::ofstream(sAt("CVS_TI.DAT"), std::ios::binary) << sBytes;
    }
    C_StatusRecorder m_tStatus;
};

TEST_F(OIBroDBTest, CreatesTheTablesAndIndexesAsListed) {
    {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        ASSERT_TRUE(db.m_bOpen);
        db.vCommitAndClose();
    }
    // The column order matters beyond this check: the raw inserts and the select * queries of
    // later tests rely on it.
    EXPECT_EQ(vSqlRows(sDb(), "select name, type from pragma_table_info('OIBorrow_Table')"),
              (std::vector<std::string>{"日期|INTEGER", "商品代碼|TEXT", "前日借券餘額(張)|DOUBLE", "當日借券賣出(張)|DOUBLE",
                                        "當日還券(張)|DOUBLE", "當日調整(張)|DOUBLE", "當日借券餘額(張)|DOUBLE",
                                        "當日可借券賣出限額(張)|DOUBLE", "備註|VARCHAR(5)"}));
    // pk is the column's place in the primary key, counted from 1, and 0 outside it: the day comes
    // first, then the code.
    EXPECT_EQ(vSqlRows(sDb(), "select name, type, pk from pragma_table_info('OIDayTrade_Table')"),
              (std::vector<std::string>{"日期|INTEGER|1", "商品代碼|TEXT|2", "當沖量(張)|DOUBLE|0", "總量(張)|INT|0"}));
    EXPECT_EQ(vSqlRows(sDb(), "select name, pk from pragma_table_info('DBInfo')"),
              (std::vector<std::string>{"Version|1", "MaxDate|0", "MinDate|0"}));
    EXPECT_EQ(vSqlRows(sDb(), "select name, pk from pragma_table_info('OIBorrow_Table') where pk > 0"),
              (std::vector<std::string>{"日期|1", "商品代碼|2"}));
    // Indexes that SQLite creates by itself for primary keys are left out, which leaves those
    // created by name.
    EXPECT_EQ(vSqlRows(sDb(), "select name, tbl_name from sqlite_master where type='index' and name not like "
                              "'sqlite_autoindex%' order by name"),
              (std::vector<std::string>{"ID_DATE|OIDayTrade_Table", "IndexStockId|OIBorrow_Table"}));
    // A second open finds everything in place.
    C_OIBroDB again;
    ASSERT_TRUE(again.bOpen());
    EXPECT_TRUE(again.m_bOpen);
}

TEST_F(OIBroDBTest, TheSameDayAndCodeTwiceKeepsTheSecondValues) {
    // The second note has six characters and shows the cut to the five the column is meant for.
    vWrite({{"2330", tBorrow(19727, 1, 2, 3, 4, 5, 6, "A")}, {"2330", tBorrow(19727, 10, 20, 30, 40, 50, 60, "BCDEFG")}});
    EXPECT_EQ(vSqlRows(sDb(), "select * from OIBorrow_Table"),
              (std::vector<std::string>{"19727|2330|10.0|20.0|30.0|40.0|50.0|60.0|BCDEF"}));
}

TEST_F(OIBroDBTest, AWritePrunesTheRowsBeforeTheStocksEffectiveDay) {
    // 6999 is effective from day 19800, so its row of 19790 must be gone once the one of 19801 is
    // written. 9999 is not in the name table, has no effective day and keeps its old row.
    vWrite({{"6999", tBorrow(19790, 0, 1, 0, 0, 1, 9)},
            {"9999", tBorrow(19790, 0, 1, 0, 0, 1, 9)},
            {"6999", tBorrow(19801, 1, 1, 0, 0, 2, 9)}});
    EXPECT_EQ(vSqlRows(sDb(), "select [商品代碼], [日期] from OIBorrow_Table order by 1, 2"),
              (std::vector<std::string>{"6999|19801", "9999|19790"}));
}

TEST_F(OIBroDBTest, ARangeGivesTheFirstPreviousBalanceTheSumsAndTheLastDay) {
    // Written out of day order (a day converted again later), so the table's
    // own order is not the date order.
    vWrite({{"2330", tBorrow(19729, 120, 7, 1, 0, 126, 900, "L3")},
            {"2330", tBorrow(19727, 100, 15, 5, 1, 111, 700, "L1")},
            {"2330", tBorrow(19728, 111, 12, 3, -2, 118, 800, "L2")},
            {"5347", tBorrow(19728, 40, 2, 0, 0, 42, 90, "")},
            {"5347", tBorrow(19729, 42, 3, 1, 0, 44, 95, "X")},
            {"2330", tBorrow(19730, 126, 99, 99, 99, 999, 999, "OUT")}});
    // Both scan directions must give the same result, which fails if the first or last day is
    // taken from whatever order the rows arrive in.
    for (bool bReversed : {false, true}) {
        SCOPED_TRACE(bReversed ? "scans reversed" : "scans in order");
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        // SQLite then walks any scan without an order the other way round.
        db.iExec(bReversed ? "PRAGMA reverse_unordered_selects=1" : "PRAGMA reverse_unordered_selects=0");
        std::map<std::string, T_BorrowSum> m;
        // Both ends of the range count. The row of 19730 carries figures large enough to spoil
        // every sum if it slipped in.
        EXPECT_TRUE(db.iReadBorrowRange(19727, 19729, m));
        db.vCommitAndClose();
        ASSERT_EQ(m.size(), 2u);
        const T_BorrowSum& a = m["2330"];
        EXPECT_EQ(a.lDate, 19729);
        // Three rules meet in one result. The previous balance comes from the first day, 100;
        // sold, returned and adjusted are summed, 15 + 12 + 7 = 34, 5 + 3 + 1 = 9 and 1 - 2 + 0 =
        // -1; balance, limit and note come from the last day.
        EXPECT_EQ(a.dPrevBalance, 100);
        EXPECT_EQ(a.dSold, 34);
        EXPECT_EQ(a.dReturned, 9);
        EXPECT_EQ(a.dAdjusted, -1);
        EXPECT_EQ(a.dBalance, 126);
        EXPECT_EQ(a.dLimit, 900);
        EXPECT_EQ(std::string(a.szNote, 2), "L3");
        const T_BorrowSum& b = m["5347"];
        // 5347 starts on 19728, a day after the range does. Its previous balance of 40 from that
        // day is not used in place of the missing one.
        EXPECT_EQ(b.dPrevBalance, 0) << "no row on the first day";
        EXPECT_EQ(b.dSold, 5);
        EXPECT_EQ(b.dBalance, 44);
        EXPECT_EQ(b.dLimit, 95);
        EXPECT_EQ(b.szNote[0], 'X');
    }
}

TEST_F(OIBroDBTest, DayTradeRangeSumsPerCodeAndReplacesAPair) {
    {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        db.bBeginTransaction();
        EXPECT_TRUE(db.bWriteDayTrade("2330", 19727, 100.5, 9000));
        EXPECT_TRUE(db.bWriteDayTrade("2330", 19727, 200.5, 9100));  // replaces
        EXPECT_TRUE(db.bWriteDayTrade("2330", 19728, 50, 8000));
        EXPECT_TRUE(db.bWriteDayTrade("5347", 19728, 7, 70));
        // This day lies beyond the range read below; its 1000 would show in the sums of 5347.
        EXPECT_TRUE(db.bWriteDayTrade("5347", 19740, 1000, 1000));
        db.vCommitAndClose();
    }
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_DayTradeSum> m;
    EXPECT_TRUE(db.iReadDayTradeRange(19727, 19730, m));
    // 200.5 + 50, and for the volume 9100 + 8000 = 17100. If the first write had survived beside
    // the second, its 100.5 and 9000 would be added as well.
    EXPECT_EQ(m["2330"].dDayTrade, 250.5);
    EXPECT_EQ(m["2330"].lVolume, 17100);
    EXPECT_EQ(m["5347"].dDayTrade, 7);
    EXPECT_EQ(m["5347"].lVolume, 70);
    C_DataSetTable t;
    // Takes no range: it lists the stored days of one code, oldest first.
    EXPECT_TRUE(db.bReadStockDayTrade("2330", &t));
    std::vector<std::string> v;
    for (C_DataSetRow row(&t); row.bIsValid(); ++row)
        v.push_back(std::to_string(row.tGetCell("DataDate").lGetInt32()) + ":" +
                    std::to_string(row.tGetCell("volume").lGetInt32()));
    EXPECT_EQ(v, (std::vector<std::string>{"19727:9100", "19728:8000"}));
}

// Volumes summed over a range stay volumes: past the 32-bit field they hold
// at its bound, where a 32-bit sum wrapped to a negative volume.
TEST_F(OIBroDBTest, DayTradeVolumesPastThirtyTwoBitsHoldAtTheBound) {
    {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        db.bBeginTransaction();
        // Two days of 2000000000 make 4000000000, past the 32-bit maximum of 2147483647; the
        // negative pair tests the lower bound in the same way.
        EXPECT_TRUE(db.bWriteDayTrade("2330", 19727, 1, 2000000000));
        EXPECT_TRUE(db.bWriteDayTrade("2330", 19728, 1, 2000000000));
        EXPECT_TRUE(db.bWriteDayTrade("5347", 19727, 1, -2000000000));
        EXPECT_TRUE(db.bWriteDayTrade("5347", 19728, 1, -2000000000));
        EXPECT_TRUE(db.bWriteDayTrade("6488", 19727, 1, 5));
        db.vCommitAndClose();
    }
    // A damaged store: a volume past 64-bit sums, after a first day.
    sqlite3* pDb = nullptr;
    // The row goes in through a separate connection after the store has committed and closed.
    // Together with the 5 of the first day it exceeds what a signed 64-bit sum can hold.
    ASSERT_EQ(SQLITE_OK, sqlite3_open(sDb().c_str(), &pDb));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(pDb, "insert into OIDayTrade_Table values(19728, '6488', 1, 9223372036854775807)",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(pDb);
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_DayTradeSum> m;
    // The read still succeeds; a sum that is too large shows in the bounded value and not in the
    // result.
    EXPECT_TRUE(db.iReadDayTradeRange(19727, 19730, m));
    EXPECT_EQ(m["2330"].lVolume, INT32_MAX);
    EXPECT_EQ(m["5347"].lVolume, INT32_MIN);
    EXPECT_EQ(m["6488"].lVolume, INT32_MAX);
}

TEST_F(OIBroDBTest, StockBorrowRowsComeInDateOrderUnderTheirNames) {
    // Written newest first, so the expected order cannot come from the order of insertion.
    vWrite({{"2330", tBorrow(19729, 3, 0, 0, 0, 33, 0)}, {"2330", tBorrow(19727, 1, 0, 0, 0, 11, 0, "N")}});
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    C_DataSetTable t;
    EXPECT_TRUE(db.bReadStockBorrow("2330", &t));
    std::vector<std::string> v;
    for (C_DataSetRow row(&t); row.bIsValid(); ++row)
        v.push_back(std::to_string(row.tGetCell("DataDate").lGetInt32()) + ":" +
                    std::to_string(int(row.tGetCell("today_stock_remain").dGetDouble())) + ":" +
                    std::to_string(int(row.tGetCell("last_stock_remain").dGetDouble())) + ":" +
                    row.tGetCell("note").sGetString());
    EXPECT_EQ(v, (std::vector<std::string>{"19727:11:1:N", "19729:33:3:"}));
}

TEST_F(OIBroDBTest, EveryCloseRewritesDBInfoAndAnEmptyTableGivesNoRange) {
    {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        db.vCommitAndClose();
    }
    // The columns are version, newest day and oldest day; with no rows both days are 0.
    EXPECT_EQ(vSqlRows(sDb(), "select * from DBInfo"), (std::vector<std::string>{"1|0|0"}));
    {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        // Starting from -1 shows that the call sets both days to 0 even though it answers false.
        int32_t lMin = -1, lMax = -1;
        EXPECT_FALSE(db.bReadDateRange(lMin, lMax));
        EXPECT_EQ(lMin, 0);
        EXPECT_EQ(lMax, 0);
        db.vCommitAndClose();
    }
    vWrite({{"2330", tBorrow(19728, 0, 0, 0, 0, 1, 0)}, {"5347", tBorrow(19725, 0, 0, 0, 0, 1, 0)}});
    EXPECT_EQ(vSqlRows(sDb(), "select * from DBInfo"), (std::vector<std::string>{"1|19728|19725"}));
    // A reader's close refreshes it too: a row removed behind the store's back.
    {
        sqlite3* p = nullptr;
        ASSERT_EQ(sqlite3_open(sDb().c_str(), &p), SQLITE_OK);
        // Deleted through a raw connection, so the store's own bookkeeping still names 19725 as
        // the oldest day until its next close.
        sqlite3_exec(p, "delete from OIBorrow_Table where [日期]=19725", nullptr, nullptr, nullptr);
        sqlite3_close(p);
    }
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    int32_t lMin = 0, lMax = 0;
    EXPECT_TRUE(db.bReadDateRange(lMin, lMax));
    EXPECT_EQ(lMin, 19725) << "still the old bookkeeping";
    // This connection has written nothing, yet its close computes the range again: 19728 is now
    // both newest and oldest.
    db.vCommitAndClose();
    EXPECT_EQ(vSqlRows(sDb(), "select * from DBInfo"), (std::vector<std::string>{"1|19728|19728"}));
}

TEST_F(OIBroDBTest, AClosedStoreAnswersFalseAndTouchesNothing) {
    // bOpen is never called on this object, and none of the calls below may open or create the
    // file on its own.
    C_OIBroDB db;
    std::map<std::string, T_BorrowSum> m;
    int32_t l = 0, l2 = 0;
    EXPECT_FALSE(db.bWriteBorrow(tBorrow(19727, 0, 0, 0, 0, 0, 0), "2330"));
    EXPECT_FALSE(db.bWriteDayTrade("2330", 19727, 1, 1));
    EXPECT_FALSE(db.bReadDateRange(l, l2));
    EXPECT_FALSE(db.iReadBorrowRange(0, 99999, m));
    EXPECT_FALSE(db.bWriteDBInfo());
    EXPECT_FALSE(db.bDeleteUselessData());
    EXPECT_FALSE(std::filesystem::exists(sDb()));
}

// One form of CVS_TI.DAT and the rows, as code:day, that must remain after the clean-up.
struct T_CleanUpCase {
    const char* pszName;
    std::string sCvsTi;  // empty: no file
    std::vector<std::string> vLeft;
};

// Takes the store fixture and adds the case as a parameter, so each case runs on a fresh store.
class OIBroCleanUpTest : public OIBroDBTest, public ::testing::WithParamInterface<T_CleanUpCase> {};

// Puts a time one hour into the given day, as seconds in 32 bits, into the first four bytes and
// pads with zeros to nBytes, which must be at least 4. The length is what the cases vary.
std::string sTradeTime(int32_t lDay, size_t nBytes) {
    const uint32_t u = static_cast<uint32_t>(lDay) * 86400u + 3600u;
    std::string s(nBytes, '\0');
    std::memcpy(s.data(), &u, 4);
    return s;
}

TEST_P(OIBroCleanUpTest, DelistedCodesGoOnlyWithAValidTradeDate) {
    // Day 19900's cut-off is 19810: 9999 (newest 19790) is delisted long
    // enough, 8888 (newest 19850) not yet; 6999 is listed and pruned.
    vWrite({{"9999", tBorrow(19790, 0, 0, 0, 0, 1, 0)},
            {"8888", tBorrow(19850, 0, 0, 0, 0, 1, 0)},
            {"2330", tBorrow(19790, 0, 0, 0, 0, 1, 0)}});
    {
        sqlite3* p = nullptr;
        ASSERT_EQ(sqlite3_open(sDb().c_str(), &p), SQLITE_OK);
        // Inserted directly because the store's own write of 19801 would already prune the row of
        // 19799. This way the pruning is left to the clean-up.
        sqlite3_exec(p, "insert into OIBorrow_Table values(19799,'6999',0,0,0,0,1,0,''),(19801,'6999',0,0,0,0,1,0,'')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(p);
    }
    // The case with an empty text leaves the file out altogether and does not create an empty one.
    if (!GetParam().sCvsTi.empty()) vWriteCvsTi(GetParam().sCvsTi);
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    db.bBeginTransaction();
    // Succeeds in every case, also when no trade date can be read; the listed codes are then still
    // pruned to their effective day.
    EXPECT_TRUE(db.bDeleteUselessData());
    db.vCommitAndClose();
    // The sort runs over the joined text, so the expected rows are in order of code.
    EXPECT_EQ(vSqlRows(sDb(), "select [商品代碼] || ':' || [日期] from OIBorrow_Table order by 1"), GetParam().vLeft);
    EXPECT_EQ(m_tStatus.vTexts.back(), "資料庫重整中");
}

// A file of five or seven bytes counts for as little as a missing one, although its first four
// bytes hold the same time. With exactly six bytes 9999 is removed, since 19790 lies before the
// cut-off of 19810.
INSTANTIATE_TEST_SUITE_P(
    TradeDates, OIBroCleanUpTest,
    ::testing::Values(T_CleanUpCase{"NoFile", "", {"2330:19790", "6999:19801", "8888:19850", "9999:19790"}},
                      T_CleanUpCase{"FiveBytes", sTradeTime(19900, 5), {"2330:19790", "6999:19801", "8888:19850", "9999:19790"}},
                      T_CleanUpCase{"SevenBytes", sTradeTime(19900, 7), {"2330:19790", "6999:19801", "8888:19850", "9999:19790"}},
                      T_CleanUpCase{"SixBytes", sTradeTime(19900, 6), {"2330:19790", "6999:19801", "8888:19850"}}),
    [](const ::testing::TestParamInfo<T_CleanUpCase>& i) { return std::string(i.param.pszName); });

// With no rows there is nothing to clean, and the answer is false even though the store is open.
TEST_F(OIBroDBTest, CleanUpOfAnEmptyTableAnswersFalse) {
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    EXPECT_FALSE(db.bDeleteUselessData());
}

}  // namespace
