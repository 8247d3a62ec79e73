// The institutional conversion of one day of the full simulated market:
// the listed ".qsd" and the OTC ".qs1" the test server serves, into
// HIS\MII\MII.DB and every stock's JP\<code>.JP (the limit is 2 s); the
// current-status rows of a whole market day, 1,800 stocks and 300 emerging
// stocks, into their day, week and month files (the limit is 5 s).
// The price-volume conversion of that day's ".P_4" into every stock's
// HIS\PQL file (the limit is 5 s on one core), and a multi-day run of the
// international indexes: 50 symbols, 20 days of day, 5- and 1-minute bars
// gathered and written once (the limit is 2 s).
#include "BenchDataRoot.h"

#include "convert/PQConvert.h"
#include "convert/TransJP.h"
#include "download/TeleDayRecord.h"
#include "download/TeleDayTable.h"
#include "download/TeleFileFormat.h"
#include "convert/TransNationalIndex.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/TeleHistory.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/GlobalTeleFiles.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/PriceVolumeTeleFiles.h"
#include "quoteserver/Universe.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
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

// A day's current-status file of n rows: stock rows (reference, open, high,
// low, close and volume at their offsets) or emerging rows (their own).
std::string sBenchStatusFile(int n, bool bEmerging, int iFirstCode) {
    using namespace N_TeleFormat;
    std::string s(static_cast<size_t>(kRowBytes) * static_cast<size_t>(n + 1), '\0');
    const uint32_t uK = kRowKeyPart, uN = static_cast<uint32_t>(n);
    const int32_t lR = kRowBytes;
    std::memcpy(&s[kDayHeadKeyLength], &uK, 4);
    std::memcpy(&s[kDayHeadRecordLength], &lR, 4);
    std::memcpy(&s[kDayHeadRowCount], &uN, 4);
    auto put32 = [](char* p, int iAt, int32_t v) { std::memcpy(p + iAt, &v, 4); };
    for (int i = 0; i < n; ++i) {
        char* p = &s[static_cast<size_t>(i + 1) * kRowBytes];
        const std::string sId = std::to_string(iFirstCode + i);
        std::memcpy(p + kRowId, sId.data(), sId.size());
        const int32_t l = 1000 + i;
        if (bEmerging) {
            for (int iAt : {62, 74, 78, 90, 135}) put32(p, iAt, l);
            put32(p, 106, l * 10);
            put32(p, 110, 10);
            put32(p, 114, 3);
        } else {
            const uint16_t w = 3;
            std::memcpy(p + kRowTrade, &w, 2);
            for (int iAt : {kRowReference, kRowStockOpen, kRowStockHigh, kRowStockLow, kRowStockClose}) put32(p, iAt, l);
            put32(p, kRowStockVolume, 10);
        }
    }
    return s;
}

void BM_TekTransMarketDay(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_tek_XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no data root");
        return;
    }
    C_TeleDayTable tStocks, tEmerging;
    const std::string s1 = sBenchStatusFile(1800, false, 1100), s2 = sBenchStatusFile(300, true, 6500);
    if (!tStocks.bLoadBytes(reinterpret_cast<const uint8_t*>(s1.data()), s1.size(), "stocks") ||
        !tEmerging.bLoadBytes(reinterpret_cast<const uint8_t*>(s2.data()), s2.size(), "emerging")) {
        state.SkipWithError("the rows do not load");
        return;
    }
    int32_t lDay = 19727;
    for (auto _ : state) {
        bool b = true;
        for (int i = 0; i < 1800; ++i) b = iTransStockRow(std::to_string(1100 + i).c_str(), lDay, tStocks, false, nullptr) == 1 && b;
        for (int i = 0; i < 300; ++i) b = iTransEmergingRow(std::to_string(6500 + i).c_str(), lDay, tEmerging) == 1 && b;
        if (!b) state.SkipWithError("a row was not written");
        ++lDay;
    }
}
BENCHMARK(BM_TekTransMarketDay)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ConvertPriceVolumeDay(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_pq_XXXXXX");
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 7, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 7, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 30, 0);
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
    for (const auto& [sName, sBytes] : N_QuoteServer::vPQTeleDay(iDay, u, maker))
        std::ofstream(N_Platform::sNativePath(sName), std::ios::binary) << sBytes;
    for (auto _ : state) {
        if (iConvertPQFilesOneDay(0, iDay, "") != 1) state.SkipWithError("the day did not convert");
    }
    vFreeNameTables();
}
BENCHMARK(BM_ConvertPriceVolumeDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertNationIndexDays(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_ni_XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no data root");
        return;
    }
    constexpr int kFirst = 19730, kDays = 20, kSymbols = 50;
    for (int d = kFirst; d < kFirst + kDays; ++d) {
        N_QuoteServer::T_NationIndexTables t;
        for (int k = 0; k < kSymbols; ++k) {
            N_QuoteServer::T_NationIndexRow r;
            r.sCode = "W" + std::to_string(k);
            r.dClose = r.dOpen = r.dHigh = r.dLow = 100 + k;
            r.iSeconds = d * 86400;
            t.vDay.push_back(r);
            for (int m = 0; m < 270; ++m) {
                r.iSeconds = d * 86400 + 9 * 3600 + m * 60;
                t.vMin1.push_back(r);
                if (m % 5 == 0) t.vMin5.push_back(r);
            }
        }
        std::ofstream(N_Platform::sNativePath(sTeleDayText(d) + ".FFI"), std::ios::binary)
            << N_QuoteServer::sNationIndexFileBytes(t);
    }
    // The symbols' files exist, as after the first download: opening a new
    // history file pauses in the history layer.
    auto fnRun = [&] {
        TELE_TRANS_NATIONAL_INDEX o;
        o.m_bSingleDay = false;
        T_NationIndexMaps maps;
        for (int d = kFirst; d < kFirst + kDays; ++d) o.bConvertDay(d, maps);
        return o.bWriteCollected(maps);
    };
    fnRun();
    for (auto _ : state) {
        if (!fnRun()) state.SkipWithError("nothing was written");
    }
}
BENCHMARK(BM_ConvertNationIndexDays)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
