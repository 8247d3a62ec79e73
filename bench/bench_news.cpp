// A day of 20,000 news items of 1 to 5 fragments through the kernel's packet
// entry and the 5-second flush into its day file, in a data root of its own.
// The whole day must take well under 2 s on one core: the flush writes one
// transaction for all that completed since the last, never one per item.
// Beside it, one downloaded day of per-stock history news, 2,000 items over
// 1,000 stocks, imported into their stores: under 3 s on one core (one
// transaction per stock).
#include "news/NewsKernel.h"
#include "news/StockNewsImport.h"

#include "BenchDataRoot.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kNewsDayItems = 20000;
constexpr int32_t kNewsDayTime = 1767393000;  // 2026-01-02 09:30:00

void vPutNewsLe(std::vector<uint8_t>& v, size_t uAt, uint64_t x, int iBytes) {
    for (int i = 0; i < iBytes; ++i) v[uAt + size_t(i)] = uint8_t(x >> (8 * i));
}

std::vector<std::vector<uint8_t>> vNewsDay() {
    std::vector<std::vector<uint8_t>> vOut;
    for (int i = 1; i <= kNewsDayItems; ++i) {
        const uint16_t wSource = uint16_t(1020 + i % 2), wSerial = uint16_t(i);
        const std::string sHeadline = "Headline of item " + std::to_string(i);
        const std::string sStory(size_t(37 * (i % 4) + 10), char('a' + i % 26));  // 1-4 story fragments
        std::vector<uint8_t> h(21, 0);
        h[0] = ',', h[1] = 0x7F;
        vPutNewsLe(h, 2, wSource, 2);
        vPutNewsLe(h, 9, uint32_t(kNewsDayTime + i), 4);
        vPutNewsLe(h, 13, wSerial, 2);
        vPutNewsLe(h, 15, sHeadline.size(), 2);
        vPutNewsLe(h, 17, sStory.size(), 4);
        vOut.push_back(h);
        for (uint8_t byPart = 0; byPart < 2; ++byPart) {
            const std::string& s = byPart ? sStory : sHeadline;
            for (size_t k = 0; k * 37 < s.size(); ++k) {
                const std::string sPiece = s.substr(k * 37, 37);
                std::vector<uint8_t> f(9 + sPiece.size(), 0);
                f[0] = '.', f[1] = 0x7F, f[2] = byPart;
                vPutNewsLe(f, 3, wSource, 2);
                vPutNewsLe(f, 5, wSerial, 2);
                vPutNewsLe(f, 7, k, 2);
                std::memcpy(f.data() + 9, sPiece.data(), sPiece.size());
                vOut.push_back(f);
            }
        }
    }
    return vOut;
}

void BM_NewsDayThroughTheKernel(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> vDay = vNewsDay();
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    for (auto _ : state) {
        C_BenchDataRoot root("/tmp/tq_bench_news_XXXXXX");
        clock.m_dwTick = 1000;
        T_NewsHost t;
        t.fnSendRequest = [](const uint8_t*, int) {};
        C_NewsKernel::vStart(t);
        // A routine pass every millisecond's worth of packets: ten packets a tick.
        for (size_t i = 0; i < vDay.size(); ++i) {
            C_NewsKernel::vTakePacket(vDay[i].data(), int(vDay[i].size()));
            if (i % 10 == 0) {
                ++clock.m_dwTick;
                C_NewsKernel::vRoutine();
            }
        }
        clock.m_dwTick += 5001;
        C_NewsKernel::vRoutine();
        C_NewsKernel::vStop();
    }
    N_Platform::vSetClock(nullptr);
    state.SetItemsProcessed(state.iterations() * kNewsDayItems);
}
BENCHMARK(BM_NewsDayThroughTheKernel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each item names one stock, every fourth a second one: 2,500 rows in 1,000 stores.
std::string sStockNewsDayXml() {
    std::string s = "<rss><channel><pubDate>115/1/2</pubDate>";
    for (int i = 0; i < 2000; ++i) {
        const int iStock = 1000 + i % 1000;
        std::string sIds = std::to_string(iStock);
        if (i % 4 == 0) sIds += " " + std::to_string(1000 + (i + 1) % 1000);
        char sz[64];
        std::snprintf(sz, sizeof sz, "115/1/2 下午 %02d:%02d:%02d", 1 + i / 3600 % 5, i / 60 % 60, i % 60);
        s += "<item STOCKID=\"" + sIds + "\" TYPE=\"1\"><title>Item " + std::to_string(i) + "</title><pubDate>" + sz +
             "</pubDate><description>" + std::string(300, char('a' + i % 26)) + "</description></item>";
    }
    return s + "</channel></rss>";
}

void BM_StockNewsDayImport(benchmark::State& state) {
    const std::string sXml = sStockNewsDayXml();
    for (auto _ : state) {
        state.PauseTiming();
        C_BenchDataRoot root("/tmp/tq_bench_stocknews_XXXXXX");
        if (FILE* f = N_Platform::pOpenFile("20260102.XML", "wb")) {
            std::fwrite(sXml.data(), 1, sXml.size(), f);
            std::fclose(f);
        }
        state.ResumeTiming();
        if (!bImportStockNewsXml("20260102.XML", 20455 - 1095)) state.SkipWithError("the day did not import");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StockNewsDayImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
