// The first-generation search over the simulated market's full universe
// (every listed and OTC stock, 750 day bars each, written by the test
// server's history maker into a data root of its own): one condition
// ("C > 5MA") with six display formulas (MA, RSI, K, MACD, BIAS, V) with
// the caches empty, and the second run that finds every value cached.
// Targets: the whole market under 1 s on one core with the file cache
// warm, the cached run under 50 ms.
#include "BenchDataRoot.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsHistoryBars.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "history/HisKinds.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "screening/FsSearch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class C_BenchBars : public I_FSBarServices {
public:
    bool bAddLiveBar() override { return false; }
    bool bDivUse() override { return false; }
};

class C_BenchSearch : public I_FSSearchServices {
public:
    bool bTradingRefuses(bool) override { return false; }
    int iPollKey() override { return 0; }
    void vShowStockName(const T_CommodityLocator&) override {}
    I_FSBarServices& rBarServices() override { return m_tBars; }
    C_BenchBars m_tBars;
};

struct T_BenchMarket {
    C_BenchDataRoot tRoot{"/tmp/tq_bench_screening_XXXXXX"};
    C_BenchSearch tServices;
    int iStocks = 0;
    bool bOk = false;

    T_BenchMarket() {
        if (!tRoot.bOk()) return;
        const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1);
        const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17), 750, 0);
        KIV::DayHisFile day(false);
        for (size_t i = 0; i < u.vStocks().size(); ++i) {
            const auto& s = u.vStocks()[i];
            if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
            const N_QuoteServer::T_StockHistory h = maker.tStock(static_cast<int>(i));
            if (!day.bOpen(s.sCode.c_str())) return;
            if (!h.vDays.empty() && day.iWrite(h.vDays.data(), static_cast<uint32_t>(h.vDays.size())) !=
                                        static_cast<int>(h.vDays.size()))
                return;
            day.vClose();
            ++iStocks;
        }
        const std::vector<uint8_t> v = u.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        if (!p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8)) return;
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        const std::string sSystem = N_Platform::sNativePath("SYSTEM\\");
        std::filesystem::create_directories(sSystem);
        std::ofstream(sSystem + "/FORMULA.TXT", std::ios::binary)
            << "D 1 5MA\r\nD 1 6RSI\r\nD 1 9,3,3K\r\nD 1 12,26,9MACD\r\nD 1 10BIAS\r\nD 1 V\r\n";
        std::ofstream(sSystem + "/CONDITIO.TXT", std::ios::binary) << "D 1 C > 5MA\r\n";
        if (!bLoadFormulaStoreOf(0)) return;
        vSetFSSearchServices(&tServices);
        bOk = true;
    }
    ~T_BenchMarket() {
        vSetFSSearchServices(nullptr);
        vReleaseFormulaStore();
        vInstallStockNameTable(nullptr);
    }
    static void vGroup() {
        T_FSDispGroup& g = rFSCurrentGroup();
        g.iSearchCode = 0;
        for (int16_t i = 0; i < 6; ++i) g.aiDisplay[i] = i;
    }
    static void vForget() {
        vCloseResultCaches();
        vDeleteResultFiles(0);
        rFSRegTable(0) = T_FSRegFile{};
        rFSRegTable(1) = T_FSRegFile{};
    }
};

T_BenchMarket& rMarket() {
    static T_BenchMarket s;
    return s;
}

void BM_SearchWholeMarket(benchmark::State& s) {
    T_BenchMarket& m = rMarket();
    if (!m.bOk) {
        s.SkipWithError("the market could not be written");
        return;
    }
    m.tRoot.vUse();
    T_BenchMarket::vGroup();
    for (auto _ : s) {
        s.PauseTiming();
        T_BenchMarket::vForget();
        s.ResumeTiming();
        if (!bRunSmartSearch()) {
            s.SkipWithError("the search failed");
            return;
        }
    }
    s.counters["stocks"] = m.iStocks;
}
BENCHMARK(BM_SearchWholeMarket)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchAllCached(benchmark::State& s) {
    T_BenchMarket& m = rMarket();
    if (!m.bOk) {
        s.SkipWithError("the market could not be written");
        return;
    }
    m.tRoot.vUse();
    T_BenchMarket::vGroup();
    T_BenchMarket::vForget();
    if (!bRunSmartSearch()) {
        s.SkipWithError("the first search failed");
        return;
    }
    for (auto _ : s) {
        if (!bRunSmartSearch()) {
            s.SkipWithError("the cached search failed");
            return;
        }
    }
}
BENCHMARK(BM_SearchAllCached)->Unit(benchmark::kMillisecond);

} // namespace
