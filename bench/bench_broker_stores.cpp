// The broker-branch stores: the broker picks computation of one branch
// over 365 stored days of a 1,800-stock market (six branches a stock and
// day, the branch itself among them every day: 657,000 of its rows out of
// 3.9 million), with the store's indexes in place.
#include "broker/BrkStkData.h"
#include "broker/BrokerSchema.h"
#include "foundation/SQLiteDb.h"
#include "history/BrokerDateText.h"
#include "platform/WinPath.h"

#include "BenchDataRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 1800;
constexpr int kDays = 365;
constexpr int kBranchesPerDay = 6;
constexpr int kFirstDay = 19000;

std::string sDay(int iDay) {
    char sz[16] = {};
    vDayToDateText(iDay, sz, sizeof sz);
    return sz;
}

struct T_PicksStore {
    C_BenchDataRoot tRoot{"/tmp/bench_broker_stores_XXXXXX"};
    T_BrkMarketStocks tStocks;
    bool bOk = false;

    T_PicksStore() {
        if (!tRoot.bOk()) return;
        for (int s = 0; s < kStocks; ++s) {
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
        db.iExec("BEGIN");
        sqlite3_stmt* p = db.pPrepare("INSERT INTO Top VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (!p) return;
        static const char* const kBranches[kBranchesPerDay] = {"1020", "1160", "1230", "5920", "9200", "9A00"};
        for (int d = 0; d < kDays; ++d) {
            const std::string sDate = sDay(kFirstDay + d);
            for (int s = 0; s < kStocks; ++s)
                for (int b = 0; b < kBranchesPerDay; ++b) {
                    const double dShares = 1000.0 * (1 + (s * 7 + d * 3 + b) % 50);
                    sqlite3_bind_text(p, 1, sDate.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(p, 2, tStocks.vCodes[static_cast<size_t>(s)].c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(p, 3, kBranches[b], -1, SQLITE_STATIC);
                    sqlite3_bind_double(p, 4, dShares);
                    sqlite3_bind_double(p, 5, dShares / 2);
                    sqlite3_bind_double(p, 6, dShares * 50);
                    sqlite3_bind_double(p, 7, dShares * 26);
                    sqlite3_step(p);
                    sqlite3_reset(p);
                }
        }
        sqlite3_finalize(p);
        db.iExec("COMMIT");
        for (const char* psz : N_BrokerSchema::kCreateTopIndexes) db.iExec(psz);
        bOk = db.iLastErrorCode() == 0;
    }
};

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
    for (auto _ : state) {
        N_BRKBRK::C_BrkSTKData data;
        data.m_pStocks = &s.tStocks;
        data.m_tProgress.fnShow = [](const std::string&) {};
        data.m_tProgress.fnPoll = [] { return 0; };
        data.bCompute("1020", sStart, sEnd, 0);
        benchmark::DoNotOptimize(data.m_mStocks.size());
        if (data.m_vRows.size() != kStocks || data.pRecord("1100")->dBuyLots == 0) state.SkipWithError("wrong rows");
    }
}
BENCHMARK(BM_BrokerPicksOneBranchOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
