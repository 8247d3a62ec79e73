// The institutional conversion of one day of the full simulated market:
// the listed ".qsd" and the OTC ".qs1" the test server serves, into
// HIS\MII\MII.DB and every stock's JP\<code>.JP (the limit is 2 s).
#include "BenchDataRoot.h"

#include "convert/TransJP.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/TeleHistory.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/Universe.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

void BM_ConvertInstitutionalDay(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_jp_XXXXXX");
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 7, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 7, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 30, 0);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const int iDay = maker.vTradingDays().back();
    {
        const std::vector<uint8_t> a = u.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        if (!root.bOk() || !p->bLoadImage(a.data(), int64_t(a.size()), 8)) {
            state.SkipWithError("no data root or name table");
            return;
        }
        vInstallStockNameTable(p.release());
    }
    for (bool bOtc : {false, true}) {
        const std::vector<uint8_t> v = h.vQsdFile(iDay, bOtc);
        std::ofstream f(N_Platform::sNativePath(sTeleDayText(iDay) + (bOtc ? ".qs1" : ".qsd")), std::ios::binary);
        f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    for (auto _ : state) {
        bool b = bConvertJPDay(iDay, "");
        C_TransJP o;
        b = o.bConvertQS1(iDay, "") && b;
        if (!b) state.SkipWithError("the day did not convert");
    }
    vFreeNameTables();
}
BENCHMARK(BM_ConvertInstitutionalDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
