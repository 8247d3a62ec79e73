// The broker-branch stores: the broker picks computation of one branch
// over 365 stored days of a 1,800-stock market (six branches a stock and
// day, the branch itself among them every day: 657,000 of its rows out of
// 3.9 million), with the store's indexes in place; the main-force
// computation, kinds 0 and 2, over 20 stored days of the same market with
// 40 branch rows a stock and day (1.44 million rows) and the dealers' rows;
// the one-stock ranking's data of 2330 over the 365 days of the picks store
// with its dealers' line (MII.DB of every stock and day) and nine groups;
// the day conversion of one broker day file of 300,000 trades into fresh
// stores (target 3 s on one core), and a rest day's purge of the 30 oldest
// of 400 stored days (target 2 s).
#include "broker/BrkHotCalc.h"
#include "broker/BrkOneStkData.h"
#include "broker/BrkStkData.h"
#include "broker/BrokerDayFile.h"
#include "broker/BrokerDbConvert.h"
#include "broker/BrokerSchema.h"
#include "foundation/SQLiteDb.h"
#include "history/MiiSchema.h"
#include "history/BrokerDateText.h"
#include "platform/WinPath.h"

#include "BenchDataRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the broker computations against SQLite stores whose made-up rows follow from stock, day
// and branch numbers, so each run sees the same data. The picks, one-stock and main-force
// benchmarks read two stores that are built on first use, outside the timed loops, and kept until
// the process ends; each puts its store's data root in use before reading. The conversion and the
// purge change their stores, so they build a new root per iteration with the clock paused, and
// swap the shared conversion environment for the run. A wrong result is reported as an error.
constexpr int kStocks = 1800;
constexpr int kDays = 365;
constexpr int kBranchesPerDay = 6;
// Day numbers count from 1970-01-01, and the stored days follow each other without a gap, weekends
// included: the picks store ends at 19000 + 365 - 1 = 19364.
constexpr int kFirstDay = 19000;

// The stores' date column and the range ends given to the computations both come from here, so the
// same day has the same text on both sides.
std::string sDay(int iDay) {
    char sz[16] = {};
    vDayToDateText(iDay, sz, sizeof sz);
    return sz;
}

// The root is the first member, so it exists before the constructor opens a file in it. bOk is set
// only at the constructor's end; an early return leaves it false, and the benchmarks test it
// before they read.
struct T_PicksStore {
    C_BenchDataRoot tRoot{"/tmp/bench_broker_stores_XXXXXX"};
    T_BrkMarketStocks tStocks;
    bool bOk = false;

    T_PicksStore() {
        if (!tRoot.bOk()) return;
        for (int s = 0; s < kStocks; ++s) {
            // The codes run from 1100 to 2899. Two of them are relied on below: 1100 is looked up
            // in the picks' result, and 2330 (s = 1230) is the stock of the one-stock ranking.
            const std::string sCode = std::to_string(1100 + s);
            tStocks.vCodes.push_back(sCode);
            tStocks.mNames[sCode] = "S" + sCode;
        }
        std::error_code ec;
        std::filesystem::create_directories(
            std::filesystem::path(N_Platform::sNativePath("HIS\\Broker\\TOP.DB")).parent_path(), ec);
        C_SQLiteDb db;
        if (!db.bOpen("HIS\\Broker\\TOP.DB", false)) return;
        db.iExec(N_BrokerSchema::kCreateTop);
        // One transaction holds all 3,942,000 inserts; without it SQLite would commit each row by
        // itself and the build would take far longer.
        db.iExec("BEGIN");
        sqlite3_stmt* p = db.pPrepare("INSERT INTO Top VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (!p) return;
        static const char* const kBranches[kBranchesPerDay] = {"1020", "1160", "1230", "5920", "9200", "9A00"};
        for (int d = 0; d < kDays; ++d) {
            const std::string sDate = sDay(kFirstDay + d);
            for (int s = 0; s < kStocks; ++s)
                for (int b = 0; b < kBranchesPerDay; ++b) {
                    // Shares run from 1,000 to 50,000 and are never 0. With s = d = b = 1 the sum
                    // is 7 + 3 + 1 = 11, so 12,000 shares are bought for 600,000 (50 each) and
                    // 6,000 sold for 312,000 (52 each): each row has both sides and a net
                    // purchase.
                    const double dShares = 1000.0 * (1 + (s * 7 + d * 3 + b) % 50);
                    sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(p, 2, tStocks.vCodes[static_cast<size_t>(s)].c_str(), -1, SQLITE_TRANSIENT);
                    // The branch ids are literals and outlive the statement, so SQLite may keep
                    // the pointer; the texts bound as SQLITE_TRANSIENT are copied instead.
                    sqlite3_bind_text(p, 3, kBranches[b], -1, SQLITE_STATIC);
                    sqlite3_bind_double(p, 4, dShares);
                    sqlite3_bind_double(p, 5, dShares / 2);
                    sqlite3_bind_double(p, 6, dShares * 50);
                    sqlite3_bind_double(p, 7, dShares * 26);
                    sqlite3_step(p);
                    // A stepped statement must be reset before it can be bound again for the next
                    // row.
                    sqlite3_reset(p);
                }
        }
        sqlite3_finalize(p);
        db.iExec("COMMIT");
        // The indexes come after the rows, so SQLite builds each in one go instead of updating it
        // at every insert.
        for (const char* psz : N_BrokerSchema::kCreateTopIndexes) db.iExec(psz);
        bOk = db.iLastErrorCode() == 0;
    }
};

// Built at the first call and shared by the picks and the one-stock benchmark, so neither may
// change the Top rows. Both call this before their timed loop, which keeps the build out of the
// result.
T_PicksStore& rStore() {
    static T_PicksStore s;
    return s;
}

void BM_BrokerPicksOneBranchOneYear(benchmark::State& state) {
    T_PicksStore& s = rStore();
    if (!s.bOk) {
        state.SkipWithError("the store could not be built");
        return;
    }
    const std::string sStart = sDay(kFirstDay), sEnd = sDay(kFirstDay + kDays - 1);
    // Other benchmarks of the process make roots of their own, so the picks root is put in use
    // here and not assumed to be so still.
    s.tRoot.vUse();
    for (auto _ : state) {
        // A new object per iteration keeps one pass from profiting from the rows of the pass
        // before.
        N_BRKBRK::C_BrkSTKData data;
        data.m_pStocks = &s.tStocks;
        data.m_tProgress.fnShow = [](const std::string&) {};
        data.m_tProgress.fnPoll = [] { return 0; };
        data.bCompute("1020", sStart, sEnd, 0);
        benchmark::DoNotOptimize(data.m_mStocks.size());
        // Branch 1020 trades each stock every day, so all 1,800 must have a row. The count is
        // tested first, so the record of 1100 is looked up only when the result is complete.
        if (data.m_vRows.size() != kStocks || data.pRecord("1100")->dBuyLots == 0) state.SkipWithError("wrong rows");
    }
}
BENCHMARK(BM_BrokerPicksOneBranchOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

// MII.DB beside the picks store: the dealers' day of every stock.
bool bOneStkDealers(T_PicksStore& s) {
    // 0 is not tried yet, 1 built, -1 failed. It goes to -1 before any work, so each early return
    // counts as a failure, and a later call gives the same answer without inserting the rows a
    // second time.
    static int iDone = 0;
    if (iDone != 0) return iDone > 0;
    iDone = -1;
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(N_Platform::sNativePath("HIS\\MII\\MII.DB")).parent_path(), ec);
    C_SQLiteDb db;
    if (!db.bOpen("HIS\\MII\\MII.DB", false)) return false;
    db.iExec(N_MiiSchema::kCreateTable);
    db.iExec("BEGIN");
    sqlite3_stmt* p = db.pPrepare("INSERT INTO MII VALUES (?, ?, 0, 0, 0, 0, ?, ?)");
    if (!p) return false;
    for (int d = 0; d < kDays; ++d) {
        const std::string sDate = sDay(kFirstDay + d);
        for (const std::string& sCode : s.tStocks.vCodes) {
            sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, sCode.c_str(), -1, SQLITE_TRANSIENT);
            // The values depend on the day alone: d = 7 gives 2000 * (1 + 2) = 6,000 here and 1000
            // * (1 + 1) = 2,000 in the next column. Neither is ever 0.
            sqlite3_bind_double(p, 3, 2000.0 * (1 + d % 5));
            sqlite3_bind_double(p, 4, 1000.0 * (1 + d % 3));
            sqlite3_step(p);
            sqlite3_reset(p);
        }
    }
    sqlite3_finalize(p);
    db.iExec("COMMIT");
    db.iExec(N_MiiSchema::kCreateIndex);
    iDone = db.iLastErrorCode() == 0 ? 1 : -1;
    return iDone > 0;
}

void BM_OneStockBrokersOneYear(benchmark::State& state) {
    T_PicksStore& s = rStore();
    // This has to come before bOneStkDealers, which creates MII.DB by a relative path and must put
    // it beside the picks store's TOP.DB.
    s.tRoot.vUse();
    if (!s.bOk || !bOneStkDealers(s)) {
        state.SkipWithError("the stores could not be built");
        return;
    }
    const std::string sStart = sDay(kFirstDay), sEnd = sDay(kFirstDay + kDays - 1);
    for (auto _ : state) {
        N_BRKONESTK::C_BRKData data;
        data.m_tProgress.fnShow = [](const std::string&) {};
        data.m_tProgress.fnPoll = [] { return 0; };
        data.m_fnFacts = [](const std::string&) { return T_BrkStockFacts{}; };
        // Each group gets three of the six stored branches: an odd code takes 1160 in the middle,
        // an even one 5920. 1020 and 9A00 are in every group, so the groups overlap and a branch's
        // rows count in several of them.
        data.m_fnGroup = [](std::vector<std::string>& v, int iCode) {
            v = {"1020", iCode % 2 ? "1160" : "5920", "9A00"};
            return true;
        };
        data.bCompute("2330", sStart, sEnd);
        // The sort is part of the measured time, together with the computation.
        data.bSortBy("差額");
        benchmark::DoNotOptimize(data.m_vRows.size());
        // The six branches, the dealers' line and the nine groups make 16 entries. The size is
        // tested first, as at() throws when the key is absent.
        if (data.m_mBrokers.size() != 6 + 1 + 9 || data.m_mBrokers.at("999").dBuyLots == 0)
            state.SkipWithError("wrong rows");
    }
}
BENCHMARK(BM_OneStockBrokersOneYear)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kHotDays = 20;
constexpr int kHotBranches = 40;

// This store has a root of its own because its TOP.DB has the same relative path as the picks
// store's but holds other rows: 40 branches a stock over 20 days.
struct T_HotStore {
    C_BenchDataRoot tRoot{"/tmp/bench_broker_hot_XXXXXX"};
    T_BrkMarketStocks tStocks;
    bool bOk = false;

    // Takes the path of a file and creates the folders above it. A folder that already exists is
    // no error to create_directories, so the answer is still true.
    static bool bMake(const char* pszPath) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(N_Platform::sNativePath(pszPath)).parent_path(), ec);
        return !ec;
    }
    T_HotStore() {
        if (!tRoot.bOk()) return;
        for (int s = 0; s < kStocks; ++s) {
            const std::string sCode = std::to_string(1100 + s);
            tStocks.vCodes.push_back(sCode);
            tStocks.mNames[sCode] = "S" + sCode;
        }
        // Two calls are enough for three databases, as StkVol.DB lies in the same folder as
        // TOP.DB.
        if (!bMake("HIS\\Broker\\TOP.DB") || !bMake("HIS\\MII\\MII.DB")) return;
        C_SQLiteDb top, mii, vol;
        if (!top.bOpen("HIS\\Broker\\TOP.DB", false) || !mii.bOpen("HIS\\MII\\MII.DB", false) ||
            !vol.bOpen("HIS\\Broker\\StkVol.DB", false))
            return;
        top.iExec(N_BrokerSchema::kCreateTop);
        mii.iExec(N_MiiSchema::kCreateTable);
        vol.iExec(N_BrokerSchema::kCreateStkVol);
        // Each connection has its own transaction, so all three need their BEGIN here and their
        // COMMIT after the loops.
        for (C_SQLiteDb* p : {&top, &mii, &vol}) p->iExec("BEGIN");
        sqlite3_stmt* pTop = top.pPrepare("INSERT INTO Top VALUES (?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* pMii = mii.pPrepare("INSERT INTO MII VALUES (?, ?, 0, 0, 0, 0, ?, ?)");
        sqlite3_stmt* pVol = vol.pPrepare("INSERT INTO StkVol VALUES (?, ?, ?)");
        if (!pTop || !pMii || !pVol) return;
        for (int d = 0; d < kHotDays; ++d) {
            const std::string sDate = sDay(kFirstDay + d);
            for (int s = 0; s < kStocks; ++s) {
                const std::string& sCode = tStocks.vCodes[static_cast<size_t>(s)];
                for (int b = 0; b < kHotBranches; ++b) {
                    char szId[8];
                    // The ids count up in hexadecimal from 1020 to 1047 (0x1020 + 39), passing
                    // through ids such as 102A; four digits and the terminator fit the buffer.
                    std::snprintf(szId, sizeof szId, "%04X", 0x1020 + b);
                    // Both sides run from 0 to 59,000 and are independent of each other, so net
                    // buyers and net sellers mix. With s = 1, d = 2, b = 3 the purchase is 7 + 6 +
                    // 33 = 46, so 46,000, and the sale 1 + 10 + 39 = 50, so 50,000: a net sale of
                    // 4,000.
                    const double dBuy = 1000.0 * ((s * 7 + d * 3 + b * 11) % 60), dSell = 1000.0 * ((s + d * 5 + b * 13) % 60);
                    sqlite3_bind_text(pTop, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(pTop, 2, sCode.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(pTop, 3, szId, -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(pTop, 4, dBuy);
                    sqlite3_bind_double(pTop, 5, dSell);
                    sqlite3_bind_double(pTop, 6, dBuy * 50);
                    sqlite3_bind_double(pTop, 7, dSell * 50);
                    sqlite3_step(pTop);
                    sqlite3_reset(pTop);
                }
                sqlite3_bind_text(pMii, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(pMii, 2, sCode.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(pMii, 3, 1000.0 * (s % 30));
                sqlite3_bind_double(pMii, 4, 1000.0 * (d % 30));
                sqlite3_step(pMii);
                sqlite3_reset(pMii);
                sqlite3_bind_text(pVol, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(pVol, 2, sCode.c_str(), -1, SQLITE_TRANSIENT);
                // Volumes lie between 2,000 and 6,999, never 0: s = 100 and d = 5 give 2000 + 3105
                // = 5,105.
                sqlite3_bind_int(pVol, 3, 2000 + (s * 31 + d) % 5000);
                sqlite3_step(pVol);
                sqlite3_reset(pVol);
            }
        }
        for (sqlite3_stmt* p : {pTop, pMii, pVol}) sqlite3_finalize(p);
        for (C_SQLiteDb* p : {&top, &mii, &vol}) p->iExec("COMMIT");
        for (const char* psz : N_BrokerSchema::kCreateTopIndexes) top.iExec(psz);
        mii.iExec(N_MiiSchema::kCreateIndex);
        bOk = top.iLastErrorCode() == 0 && mii.iLastErrorCode() == 0;
    }
};

// The first call builds the store; the runs for both kinds then read the same one.
T_HotStore& rHotStore() {
    static T_HotStore s;
    return s;
}

void BM_MainForceTwentyDays(benchmark::State& state) {
    T_HotStore& s = rHotStore();
    if (!s.bOk) {
        state.SkipWithError("the store could not be built");
        return;
    }
    s.tRoot.vUse();
    T_BrkProgress tProgress;
    tProgress.fnShow = [](const std::string&) {};
    tProgress.fnPoll = [] { return 0; };
    // The benchmark's argument is the filter's kind, and the second value goes with it: 150 for
    // kind 0, 10 for kind 2. The casts are needed because braces refuse to narrow the 64-bit
    // argument.
    const T_BrokerFilter t{static_cast<int16_t>(state.range(0)), static_cast<int16_t>(state.range(0) == 0 ? 150 : 10)};
    for (auto _ : state) {
        N_BRKHOT::C_HOTCalc calc(t, s.tStocks, tProgress);
        calc.m_fnUnit = [](const std::string&) { return 1000; };
        calc.m_fnErrorBox = [](const std::string&, float) {};
        calc.vCompute(kFirstDay, kFirstDay + kHotDays - 1);
        benchmark::DoNotOptimize(calc.m_mapResult.size());
        // Besides a result for each stock, the path that the calculation reports must be 2, so a
        // run that went another way is not taken for this measurement.
        if (calc.m_mapResult.size() != kStocks || calc.m_iPath != 2) state.SkipWithError("wrong result");
    }
}
BENCHMARK(BM_MainForceTwentyDays)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// One day of 1,000 stocks traded by 300 branches each, converted into
// INFO.DB, TOP.DB and TURNOVER.DB of an empty data root (the commits every
// 50,000 rows included).
void BM_ConvertBrokerDayOf300000Trades(benchmark::State& state) {
    constexpr int kDayStocks = 1000, kDayBranches = 300;
    std::vector<T_BrokerDayBranch> vBranches;
    std::vector<T_BrokerDayTrade> vTrades;
    for (int b = 0; b < kDayBranches; ++b) {
        const std::string sId = std::to_string(1000 + b);
        vBranches.push_back({sId, "B" + sId, "1000", "900", "1900", "10", "9"});
    }
    // Each of the 1,000 stocks meets each of the 300 branches once. With s = 45 and b = 3 the
    // amounts are 1000 * (1 + 8) = 9,000 and 1000 * (1 + 18) = 19,000, passed as text.
    for (int s = 0; s < kDayStocks; ++s)
        for (int b = 0; b < kDayBranches; ++b)
            vTrades.push_back({std::to_string(1100 + s), vBranches[static_cast<size_t>(b)].sBroker,
                               std::to_string(1000 * (1 + (s + b) % 40)), std::to_string(1000 * (1 + (s * 3 + b) % 30)),
                               "50000", "45000"});
    const std::string sBytes = sBrokerDayFileBytes("20240305", vBranches, vTrades);
    const T_BrokerConvertEnv tSaved = rBrokerConvertEnv();
    rBrokerConvertEnv().fnPollScreen = [] {};
    rBrokerConvertEnv().fnSkipStock = [](const std::string&) { return false; };
    for (auto _ : state) {
        state.PauseTiming();
        {
            C_BenchDataRoot tRoot("/tmp/bench_broker_day_XXXXXX");
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before the conversion opens the file. Binary mode keeps the bytes unchanged.
            std::ofstream(N_Platform::sNativePath("20240305.BK0"), std::ios::binary) << sBytes;
            state.ResumeTiming();
            if (!bConvertBrokerFile("20240305.BK0")) state.SkipWithError("the day file did not convert");
            state.PauseTiming();
        }
        // The inner block has ended by now, so the root's destruction fell into the paused time as
        // well.
        state.ResumeTiming();
    }
    rBrokerConvertEnv() = tSaved;
    state.counters["trades"] = static_cast<double>(vTrades.size());
}
BENCHMARK(BM_ConvertBrokerDayOf300000Trades)->Unit(benchmark::kMillisecond)->Iterations(3);

// A rest day (a Sunday) over 400 stored days of 1,000 stocks and 300
// branches' turnover with the stores' own schema: the purge deletes the 30
// oldest days from Top, Turnover and StkVol.
void BM_RestDayPurgeThirtyOf400Days(benchmark::State& state) {
    constexpr int kStored = 400, kDayStocks = 1000, kDayBranches = 300;
    constexpr int kFirst = 19722;   // the last stored day, 19722 + 399 = 20121, is a Sunday
    // Day 0 was a Thursday, so adding 4 makes Sundays divisible by 7: 20121 + 4 = 20125 = 7 *
    // 2875. Changing kFirst or kStored so that the last day is no Sunday stops the build.
    static_assert((kFirst + kStored - 1 + 4) % 7 == 0);
    // Fills one database with iRows rows for each stored day. fnBind sets only the date and the
    // code or id; the other columns are constants in the insert text. False means that the open,
    // the prepare or the last database call failed.
    auto vFill = [](const char* pszDb, const char* pszCreate, const char* pszInsert, int iRows,
                    const std::function<void(sqlite3_stmt*, const std::string&, int)>& fnBind) {
        C_SQLiteDb db;
        if (!db.bOpen(pszDb, false)) return false;
        db.iExec(pszCreate);
        db.iExec("BEGIN");
        sqlite3_stmt* p = db.pPrepare(pszInsert);
        if (!p) return false;
        for (int d = 0; d < kStored; ++d) {
            const std::string sDate = sDay(kFirst + d);
            for (int r = 0; r < iRows; ++r) {
                fnBind(p, sDate, r);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
        }
        sqlite3_finalize(p);
        db.iExec("COMMIT");
        return db.iLastErrorCode() == 0;
    };
    const T_BrokerConvertEnv tSaved = rBrokerConvertEnv();
    rBrokerConvertEnv().fnNowSeconds = [] {
        // The clock stands still at 18,000 + 18,000 = 36,000 seconds, 10:00 UTC, on the last
        // stored day, so the purge does not depend on the day the benchmark is run.
        return static_cast<int64_t>(kFirst + kStored - 1) * 86400 + 18000 + 5 * 3600;
    };
    for (auto _ : state) {
        // The purge deletes what it measures, so the 400 days are stored anew for each iteration,
        // with the clock stopped.
        state.PauseTiming();
        {
            C_BenchDataRoot tRoot("/tmp/bench_broker_purge_XXXXXX");
            std::error_code ec;
            std::filesystem::create_directories(N_Platform::sNativePath("HIS\\BROKER"), ec);
            const bool bFilled =
                vFill(N_BrokerSchema::kTopDb, N_BrokerSchema::kCreateTop, "INSERT INTO Top VALUES (?, ?, '1020', 1, 2, 3, 4)",
                      kDayStocks,
                      [](sqlite3_stmt* p, const std::string& sDate, int r) {
                          sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                          // The text from to_string is gone at the end of this statement, while
                          // the step comes only after fnBind returns; SQLITE_TRANSIENT's copy is
                          // what keeps it valid.
                          sqlite3_bind_text(p, 2, std::to_string(1100 + r).c_str(), -1, SQLITE_TRANSIENT);
                      }) &&
                vFill(N_BrokerSchema::kTurnoverDb, N_BrokerSchema::kCreateTurnover,
                      "INSERT INTO Turnover VALUES (?, ?, 1, 2, 3, 4, 5)", kDayBranches,
                      [](sqlite3_stmt* p, const std::string& sDate, int r) {
                          sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                          sqlite3_bind_text(p, 2, std::to_string(1000 + r).c_str(), -1, SQLITE_TRANSIENT);
                      }) &&
                vFill(N_BrokerSchema::kStkVolDb, N_BrokerSchema::kCreateStkVol, "INSERT INTO StkVol VALUES (?, ?, 5)",
                      kDayStocks, [](sqlite3_stmt* p, const std::string& sDate, int r) {
                          sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                          sqlite3_bind_text(p, 2, std::to_string(1100 + r).c_str(), -1, SQLITE_TRANSIENT);
                      });
            {
                // The indexes the conversion gives Top, the purge's date index among them.
                C_SQLiteDb db;
                if (bFilled && db.bOpen(N_BrokerSchema::kTopDb, false))
                    for (const char* psz : N_BrokerSchema::kCreateTopIndexes) db.iExec(psz);
            }
            if (!bFilled) {
                state.SkipWithError("the stores could not be filled");
                // Leaving by break and not by return still reaches the line that puts the saved
                // environment back.
                break;
            }
            state.ResumeTiming();
            C_BrokerDbConvert().vPurgeBrokerHistory();
            state.PauseTiming();
            C_SQLiteDb db;
            // 400 - 30 = 370 different dates must be left in Top; a database that cannot be opened
            // counts as a failure too.
            if (!db.bOpen(N_BrokerSchema::kTopDb, true) ||
                db.iQueryInt("select count(distinct Date) from Top") != kStored - 30)
                state.SkipWithError("the purge did not delete 30 days");
        }
        state.ResumeTiming();
    }
    rBrokerConvertEnv() = tSaved;
}
BENCHMARK(BM_RestDayPurgeThirtyOf400Days)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
