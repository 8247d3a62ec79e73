// The deletion of stocks no longer traded from BASIC.DB over a fixture root
// with today injected as day 20000: listed and emerging ids stay, an id
// with a day history of 15 days or older or without a day file goes from
// every table and twin, a day file that cannot be read keeps its id, the
// money supply stays, nothing goes without a stock name table, and a
// failure in the middle rolls every deletion back.
#include "fundamentals/BasicSql.h"

#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "history/HisKinds.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Noon of 2024-10-04, day 20000.
class C_PurgeClock : public N_Platform::I_Clock {
public:
    // Installs itself for the whole process, and the destructor takes it out again. The fixture
    // holds it as a member, so the injected time is in force before SetUp and until after
    // TearDown.
    C_PurgeClock() { N_Platform::vSetClock(this); }
    ~C_PurgeClock() override { N_Platform::vSetClock(nullptr); }
    // Stands still, so code that measures elapsed ticks sees no time pass.
    uint32_t dwTickCount() override { return 0; }
    // Must name the same day and hour as llUnixTime, or code using one source would disagree with
    // code using the other.
    N_Platform::T_LocalTime tLocalTime() override {
        N_Platform::T_LocalTime t;
        t.iYear = 2024;
        t.iMonth = 10;
        t.iDay = 4;
        t.iHour = 12;
        return t;
    }
    // 20000 whole days plus 43200 seconds, half a day. SetUp's check takes off 18000 seconds and
    // still has to land on day 20000.
    int64_t llUnixTime() override { return 20000LL * 86400 + 43200; }
};

// Built on first use and shared by the free function vPurgeTap and the fixture. Hold
// rPurgeTraceLock while touching it.
std::vector<std::string>& vPurgeTraces() {
    static std::vector<std::string> v;
    return v;
}
std::mutex& rPurgeTraceLock() {
    static std::mutex m;
    return m;
}
// Drops one trailing NUL and then the first kBugOutPrefix characters, so bTraced can compare whole
// lines with plain literals. A message no longer than the prefix is kept uncut.
void vPurgeTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    // Taken only after the text is cut, so the lock covers nothing but the push.
    std::lock_guard<std::mutex> h(rPurgeTraceLock());
    vPurgeTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}

class BasicPurgeTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The steps build on each other: the root folder comes before the database and day files in
    // it, and the trace tap comes last so that the traces of the preparation are not collected.
    void SetUp() override {
        vMakeRoot();
        ASSERT_EQ(20000, (lGetNowSeconds() - 18000) / 86400) << "the injected day";
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // release() gives up the fixture's ownership, and vFreeNameTables in TearDown is the
        // counterpart. The load is asserted first, so a table that failed to load is not
        // installed.
        vInstallStockNameTable(p.release());
        // Makes 7777 an emerging stock, the only reason it survives the purge with its old day
        // history.
        vSetBasEmergingCodeSource([] { return std::set<std::string>{"7777"}; });
        { C_BAS_SQL db; }
        // One id per outcome: 2330 listed, 7777 emerging, 9998 too old, 9997 just young enough,
        // 9996 without a day file, 9995 with one that cannot be read.
        for (const char* psz : {"2330", "7777", "9998", "9997", "9996", "9995"}) {
            vRow("FIN_SOLD", psz);
            vRow("FIN_SOLD_CNSOD", psz);
            vRow("FIC_CASH", psz);
        }
        // Two statements in one text work only without a bind value: sqlite3_exec runs them all,
        // while sqlite3_prepare_v2 compiles just the first.
        vSql("INSERT INTO CURRENCY_STAT(yearall) VALUES (202401); INSERT INTO CURRENCY_STAT_CNSOD(yearall) VALUES (202401)");
        // The two sides of the limit: 20000 - 19985 is 15 days and goes, 20000 - 19986 is 14 and
        // stays.
        vDayFile("9998", 19985);
        vDayFile("9997", 19986);
        // Day 10000 is far past the limit for both ids, so only their being listed or emerging can
        // keep them.
        vDayFile("7777", 10000);
        vDayFile("2330", 10000);
        // A day file that exists but cannot be opened: a folder in its place.
        std::filesystem::create_directories(m_sRoot + "/HIS/DAY/9/9/9995");
        N_Platform::vSetTraceTap(&vPurgeTap, nullptr);
        std::lock_guard<std::mutex> h(rPurgeTraceLock());
        vPurgeTraces().clear();
    }
    // Takes out the process-wide hooks and tables before the folder, so nothing of this test
    // reaches the next one.
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        vSetBasEmergingCodeSource(nullptr);
        vFreeNameTables();
        vRemoveRoot();
    }
    // Uses a connection of its own and closes it each time, so it holds no lock on the file while
    // the purge runs.
    void vSql(const std::string& sSql, const char* pszBind = nullptr) {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db));
        sqlite3_stmt* p = nullptr;
        if (pszBind) {
            ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(db);
            sqlite3_bind_text(p, 1, pszBind, -1, SQLITE_TRANSIENT);
            EXPECT_EQ(SQLITE_DONE, sqlite3_step(p)) << sqlite3_errmsg(db);
            sqlite3_finalize(p);
        } else {
            EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sSql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    // FIC_CASH has cash_date where the other two tables have ym; the key value 1 is the same for
    // every row.
    void vRow(const std::string& sTable, const char* pszId) {
        const char* pszKey = sTable == "FIC_CASH" ? "cash_date" : "ym";
        vSql("INSERT INTO " + sTable + "(type, id, " + pszKey + ") VALUES (0, ?, 1)", pszId);
    }
    // Writes two records in ascending order, for 9998 the days 19982 and 19985. The purge has to
    // judge by the last one: taking the first would make 9997 17 days old and delete it.
    void vDayFile(const char* pszId, int iLastDay) {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszId));
        KIV::CommonRecord<short, 11> r{};
        r.m_Key = static_cast<short>(iLastDay - 3);
        f.iWrite(r);
        r.m_Key = static_cast<short>(iLastDay);
        f.iWrite(r);
        f.vClose();
    }
    // A set folds repeated ids, so this tells which stocks are left and not how many rows; iRows
    // counts. If the statement does not compile, the result is empty.
    std::set<std::string> sIds(const char* pszTable) {
        std::set<std::string> s;
        sqlite3* db = nullptr;
        sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT id FROM ") + pszTable).c_str(), -1, &p, nullptr);
        while (p && sqlite3_step(p) == SQLITE_ROW) s.insert(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        sqlite3_finalize(p);
        sqlite3_close(db);
        return s;
    }
    int iRows(const char* pszTable) {
        sqlite3* db = nullptr;
        sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + pszTable).c_str(), -1, &p, nullptr);
        // Gives -1 when the count cannot be read, so a missing table is not taken for an empty
        // one.
        const int n = p && sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int(p, 0) : -1;
        sqlite3_finalize(p);
        sqlite3_close(db);
        return n;
    }
    bool bTraced(const std::string& s) {
        std::lock_guard<std::mutex> h(rPurgeTraceLock());
        for (const std::string& t : vPurgeTraces())
            if (t == s) return true;
        return false;
    }
    C_PurgeClock m_tClock;
};

TEST_F(BasicPurgeTest, OldUnlistedStocksGoFromEveryTableAndTwin) {
    EXPECT_TRUE(bDeleteUselessBasHistory());
    // Of the six ids only 9998 and 9996 go.
    const std::set<std::string> sKept = {"2330", "7777", "9997", "9995"};
    for (const char* psz : {"FIN_SOLD", "FIN_SOLD_CNSOD", "FIC_CASH"}) EXPECT_EQ(sKept, sIds(psz)) << psz;
    EXPECT_EQ(1, iRows("CURRENCY_STAT"));
    EXPECT_EQ(1, iRows("CURRENCY_STAT_CNSOD"));
    EXPECT_TRUE(bTraced("[基本分析] 刪除 FIN_SOLD [9998]"));
    EXPECT_TRUE(bTraced("[基本分析] 刪除 FIN_SOLD_CNSOD [9996]"));
    EXPECT_TRUE(bTraced("[基本分析] 成功刪除資料庫的無用歷史資料"));
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/HIS/DAY/9/9/9996")) << "no day file is created";
    // The folder standing in for the unreadable day file must be left where it is.
    EXPECT_TRUE(std::filesystem::is_directory(m_sRoot + "/HIS/DAY/9/9/9995"));
}

TEST_F(BasicPurgeTest, WithoutAStockNameTableNothingGoes) {
    // Undoes SetUp's installation. TearDown calls the same function again, with nothing installed
    // any more.
    vFreeNameTables();
    ASSERT_EQ(nullptr, pGetStockNameTable());
    // Success although nothing was deleted: without names no id can be told to be unlisted, and
    // that does not count as a failure. The 6 rows are one per id from SetUp.
    EXPECT_TRUE(bDeleteUselessBasHistory());
    EXPECT_EQ(6, iRows("FIN_SOLD"));
    EXPECT_EQ(6, iRows("FIN_SOLD_CNSOD"));
}

TEST_F(BasicPurgeTest, AFailureInTheMiddleRollsEveryDeletionBack) {
    // The twin's deletion fails after FIN_SOLD's rows are gone.
    vSql("CREATE TRIGGER stop_twin BEFORE DELETE ON FIN_SOLD_CNSOD BEGIN SELECT RAISE(ABORT, 'stop'); END");
    // ABORT undoes only the statement that met the trigger and leaves the transaction open, so the
    // rows already deleted from FIN_SOLD come back only through a rollback of the whole.
    EXPECT_FALSE(bDeleteUselessBasHistory());
    EXPECT_EQ(6, iRows("FIN_SOLD")) << "rolled back by the close";
    EXPECT_EQ(6, iRows("FIN_SOLD_CNSOD"));
    EXPECT_FALSE(bTraced("[基本分析] 成功刪除資料庫的無用歷史資料"));
    // The same failure leaves this function as an exception, where the call above gave false. The
    // trigger fires per deleted row, so this second run also needs the rolled-back rows to be
    // there.
    EXPECT_THROW(vDeleteUnusedBasHistory(), CppSQLite3Exception);
}

}  // namespace
