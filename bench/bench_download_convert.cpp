// One downloaded day of the full simulated universe (1,008 listed and 800
// OTC stocks, 5,000 warrants, the played index classes) as the test server
// serves it for the technical-analysis kind and its warrants, converted
// into a data root holding 750 days of history as mkhistory writes it:
// the day lines of stocks, index classes and warrants with their week and
// month folds, the day volumes and the advance/decline step; and the
// five-minute lines of stocks, index classes and warrants. Limits: under
// 5 s each on one core (the conversion runs on one thread). Beside them
// the futures kinds' multi-day collection: 20 days of every futures
// contract collected and each history file written once, under 2 s on one
// core.
#include "BenchDataRoot.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/DayLineConvert.h"
#include "download/FutureCollect.h"
#include "download/MinLineConvert.h"
#include "download/TeleHistory.h"
#include "foundation/Packages.h"
#include "history/HisFileSys.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/FuturesTeleFiles.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct T_ConvertRoot {
    C_BenchDataRoot tRoot{"/tmp/tq-bench-download-XXXXXX"};
    N_QuoteServer::C_Universe tUniverse{N_QuoteServer::E_Universe::kFull, 1};
    int iDay = 0;
    bool bOk = false;
    double dDayRows = 0, dWarrantRows = 0, dMinuteBlocks = 0, dWarrantBlocks = 0;

    // The rows of a plain day file and the blocks of a plain minute file.
    static double dRowsOf(const std::string& sPlain) {
        std::ifstream in(N_Platform::sNativePath(sPlain), std::ios::binary | std::ios::ate);
        return in ? static_cast<double>(static_cast<int64_t>(in.tellg()) / 389 - 1) : 0;
    }
    static double dBlocksOf(const std::string& sPlain) {
        std::ifstream in(N_Platform::sNativePath(sPlain), std::ios::binary);
        unsigned char ab[12] = {};
        in.read(reinterpret_cast<char*>(ab), sizeof ab);
        return ab[10] | ab[11] << 8;
    }

    T_ConvertRoot() {
        KIV::vSetHisSleep([](uint32_t) {});
        g_bTeleSubs = true;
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
        // The served archives, unpacked once: each run reads the plain files.
        N_QuoteServer::C_TeleDownload tele(tUniverse, 1, iTradeDay);
        for (const int iCode : {N_QuoteServer::kTeleCodeStockDm, N_QuoteServer::kTeleCodeWarrantDm}) {
            std::vector<N_QuoteServer::T_TeleFile> vFiles;
            if (tele.eDayFiles(iCode, iDay, {}, vFiles) != N_QuoteServer::C_TeleDownload::SERVED) return;
            for (const auto& [sName, vBytes] : vFiles) {
                std::ofstream(N_Platform::sNativePath(sName), std::ios::binary)
                    .write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
                if ((sName.ends_with(".DD5") || sName.ends_with(".5M4") || sName.ends_with(".DD6") ||
                                         sName.ends_with(".5M5"))) {
                    if (!bUnzipHere(sName)) return;
                    std::remove(N_Platform::sNativePath(sName).c_str());
                }
            }
        }
        const std::string sDay = sTeleDayText(iDay);
        dDayRows = dRowsOf(sDay + ".d_5");
        dWarrantRows = dRowsOf(sDay + ".D_6");
        dMinuteBlocks = dBlocksOf(sDay + ".5_4");
        dWarrantBlocks = dBlocksOf(sDay + ".5_5");
        bOk = dDayRows > 0 && dWarrantRows > 0 && dMinuteBlocks > 0 && dWarrantBlocks > 0;
    }
};

T_ConvertRoot& rConvertRoot() {
    static T_ConvertRoot t;
    return t;
}

void BM_DayLinesAndAdvanceDecline(benchmark::State& state) {
    T_ConvertRoot& r = rConvertRoot();
    if (!r.bOk) {
        state.SkipWithError("the data root or the served day could not be written");
        return;
    }
    for (auto _ : state) {
        T_TeleDayStore tStore, tWarrantStore;
        if (!bTransDayToMemory(r.iDay, tStore) || !bTransWarrantDayToMemory(r.iDay, tWarrantStore) ||
            !bWriteDayMinFromMemory(tStore, {}, tWarrantStore, {}))
            state.SkipWithError("the day did not convert");
    }
    state.counters["rows"] = r.dDayRows;
    state.counters["warrant_rows"] = r.dWarrantRows;
    state.counters["limit_ms"] = 5000;
}
BENCHMARK(BM_DayLinesAndAdvanceDecline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveMinuteLines(benchmark::State& state) {
    T_ConvertRoot& r = rConvertRoot();
    if (!r.bOk) {
        state.SkipWithError("the data root or the served day could not be written");
        return;
    }
    for (auto _ : state)
        if (!bTransMin(r.iDay, "") || !bTransWarrantMin(r.iDay, "")) state.SkipWithError("the minutes did not convert");
    state.counters["blocks"] = r.dMinuteBlocks;
    state.counters["warrant_blocks"] = r.dWarrantBlocks;
    state.counters["limit_ms"] = 5000;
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
