// Bulk writes of 10,000 rows in one transaction: through the prepared
// statement of the database object against a bare sqlite3 loop doing the
// same work. Both report rows per second.
#include "foundation/SQLiteDb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Inserts the same rows twice over, once through the wrapper classes and once through the bare
// sqlite3 calls, so the difference in time is the wrapper's cost. Both sides reuse one prepared
// statement and commit once per iteration. Rows are never deleted between iterations, so the table
// grows by 10,000 each time.
constexpr int kRows = 10000;

// The process id keeps parallel runs apart. The journal goes too, since SQLite could roll a
// leftover one back into the new database. A missing file only makes remove fail, which is
// ignored.
std::string sFreshPath(const char* pszName) {
    std::string s = "/tmp/tq_bench_" + std::to_string(::getpid()) + "_" + pszName;
    std::remove(s.c_str());
    std::remove((s + "-journal").c_str());
    return s;
}

void BM_SQLiteStmtBulkInsert(benchmark::State& state) {
    const std::string sPath = sFreshPath("stmt.db");
    C_SQLiteDb db;
    db.bOpen(sPath.c_str());
    db.iExec("create table tick(id INTEGER, price FLOAT, name TEXT)");
    C_SQLiteStmt stmt = db.tGenStatement("insert into tick values(?, ?, ?)");
    for (auto _ : state) {
        // Without an open transaction SQLite would commit after each insert, and the commits would
        // swamp the cost of binding and stepping.
        db.iExec("BEGIN");
        for (int i = 0; i < kRows; ++i) {
            stmt.bBindInt(1, i);
            stmt.bBindDouble(2, i * 0.5);
            stmt.bBindText(3, "2330");
            stmt.iExecute();
        }
        db.iExec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    stmt.pFinalize();
    db.vClose();
    std::remove(sPath.c_str());
}

void BM_RawSQLiteBulkInsert(benchmark::State& state) {
    const std::string sPath = sFreshPath("raw.db");
    sqlite3* pDb = nullptr;
    sqlite3_open(sPath.c_str(), &pDb);
    // The same journal and sync settings the wrappers use by default.
    sqlite3_exec(pDb, "PRAGMA journal_mode = DELETE; PRAGMA synchronous=NORMAL;"
                      "create table tick(id INTEGER, price FLOAT, name TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb, "insert into tick values(?, ?, ?)", -1, &pStmt, nullptr);
    for (auto _ : state) {
        sqlite3_exec(pDb, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int(pStmt, 1, i);
            sqlite3_bind_double(pStmt, 2, i * 0.5);
            // SQLITE_TRANSIENT makes SQLite copy the text during the call.
            sqlite3_bind_text(pStmt, 3, "2330", -1, SQLITE_TRANSIENT);
            sqlite3_step(pStmt);
            // A stepped statement must be reset before it is bound again; otherwise the next binds
            // fail with SQLITE_MISUSE.
            sqlite3_reset(pStmt);
        }
        sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // Finalized first, because sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    std::remove(sPath.c_str());
}

}  // namespace

BENCHMARK(BM_SQLiteStmtBulkInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteBulkInsert)->Unit(benchmark::kMillisecond);
