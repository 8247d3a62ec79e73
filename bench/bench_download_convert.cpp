// One downloaded day of the full simulated universe (its listed and OTC
// stocks) converted into a data root holding 750 days of history as
// mkhistory writes it: the day lines with the day volumes and the
// advance/decline step, and the five-minute lines. Limits: under 5 s each
// on one core. Beside them the futures kinds' multi-day collection: 20 days
// of every futures contract collected and each history file written once,
// under 2 s on one core.
#include "BenchDataRoot.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/DayLineConvert.h"
#include "download/FutureCollect.h"
#include "download/MinLineConvert.h"
#include "download/TeleHistory.h"
#include "history/HisFileSys.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/FuturesTeleFiles.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDayFiles.h"
#include "quoteserver/Universe.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct T_ConvertRoot {
    C_BenchDataRoot tRoot{"/tmp/tq-bench-download-XXXXXX"};
    N_QuoteServer::C_Universe tUniverse{N_QuoteServer::E_Universe::kFull, 1};
    int iDay = 0;
    bool bOk = false;
    double dDayRows = 0, dMinuteBlocks = 0;

    T_ConvertRoot() {
        KIV::vSetHisSleep([](uint32_t) {});
        const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
        const N_QuoteServer::C_HistoryMaker maker(tUniverse, 1, iTradeDay, 750, 2);
        N_QuoteServer::C_HistoryMaker::T_Counts t;
        if (!tRoot.bOk() || !maker.bWriteAll(t, nullptr)) return;
        const std::vector<uint8_t> v = tUniverse.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        if (!p->bLoadImage(v.data(), int64_t(v.size()), 8)) return;
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        iDay = maker.vTradingDays().back();
        const std::string sDay = sTeleDayText(iDay);
        const std::string sStatus = N_QuoteServer::sStockDayStatusFile(tUniverse, maker, iDay);
        const std::string sMinutes = N_QuoteServer::sStockMinuteFile(tUniverse, maker, iDay);
        std::ofstream(N_Platform::sNativePath(sDay + ".d_5"), std::ios::binary) << sStatus;
        std::ofstream(N_Platform::sNativePath(sDay + ".5_4"), std::ios::binary) << sMinutes;
        dDayRows = static_cast<double>(sStatus.size() / 389 - 1);
        dMinuteBlocks = static_cast<uint8_t>(sMinutes[10]) | static_cast<uint8_t>(sMinutes[11]) << 8;
        bOk = true;
    }
};

T_ConvertRoot& rConvertRoot() {
    static T_ConvertRoot t;
    return t;
}

void BM_DayLinesAndAdvanceDecline(benchmark::State& state) {
    T_ConvertRoot& r = rConvertRoot();
    if (!r.bOk) {
        state.SkipWithError("the data root could not be written");
        return;
    }
    for (auto _ : state) {
        T_TeleDayStore tStore;
        if (!bTransDayToMemory(r.iDay, tStore) || !bWriteDayMinFromMemory(tStore, {}, {}, {}))
            state.SkipWithError("the day did not convert");
    }
    state.counters["rows"] = r.dDayRows;
}
BENCHMARK(BM_DayLinesAndAdvanceDecline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveMinuteLines(benchmark::State& state) {
    T_ConvertRoot& r = rConvertRoot();
    if (!r.bOk) {
        state.SkipWithError("the data root could not be written");
        return;
    }
    for (auto _ : state)
        if (!bTransMin(r.iDay, "")) state.SkipWithError("the minutes did not convert");
    state.counters["blocks"] = r.dMinuteBlocks;
}
BENCHMARK(BM_FiveMinuteLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The futures files of the last 20 trading days in a data root of their own.
struct T_FuturesDays {
    std::string sRoot = "/tmp/tq-bench-futures-XXXXXX";
    std::vector<std::pair<int, char>> vFiles;  // day, family
    bool bOk = false;
    double dContracts = 0;

    T_FuturesDays() {
        if (!::mkdtemp(sRoot.data())) return;
        N_Platform::vSetDataRoot(sRoot);
        const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1);
        const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 750, 20);
        const std::vector<int>& vAll = maker.vTradingDays();
        const std::vector<int> vDays(vAll.end() - std::min<size_t>(20, vAll.size()), vAll.end());
        for (int iCode : {N_QuoteServer::kTeleCodeTfeIndex, N_QuoteServer::kTeleCodeTfeStock, N_QuoteServer::kTeleCodeSimex})
            for (const auto& [iDay, v] : N_QuoteServer::mapFuturesTeleDays(iCode, vDays, u, maker)) {
                for (const auto& [sName, sBytes] : v)
                    std::ofstream(N_Platform::sNativePath(sName), std::ios::binary) << sBytes;
                if (!v.empty()) vFiles.emplace_back(iDay, v[0].first.back());
            }
        dContracts = static_cast<double>(u.vFutures().size());
        bOk = !vFiles.empty();
    }
    ~T_FuturesDays() {
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(sRoot, ec);
    }
};

void BM_FuturesMultiDayCollection(benchmark::State& state) {
    KIV::vSetHisSleep([](uint32_t) {});
    static T_FuturesDays s_tDays;
    if (!s_tDays.bOk) {
        state.SkipWithError("the futures files could not be written");
        return;
    }
    N_Platform::vSetDataRoot(s_tDays.sRoot);
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(s_tDays.sRoot + "/HIS", ec);
        state.ResumeTiming();
        T_FutureDayMap mapDay;
        T_FutureMinMap map1, map5;
        for (const auto& [iDay, cFamily] : s_tDays.vFiles) {
            const std::string sDay = sTeleDayText(iDay);
            if (!bCollectFutureDayFile(sDay + ".df" + cFamily, iDay, mapDay) ||
                !bCollectFutureMinFile(sDay + ".mf" + cFamily, iDay, map1, map5))
                state.SkipWithError("a day did not collect");
        }
        if (!bWriteCollectedFutureFiles(mapDay, map1, map5)) state.SkipWithError("the write failed");
    }
    state.counters["contracts"] = s_tDays.dContracts;
    state.counters["day_files"] = static_cast<double>(s_tDays.vFiles.size());
}
BENCHMARK(BM_FuturesMultiDayCollection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
