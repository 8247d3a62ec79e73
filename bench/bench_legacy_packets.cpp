// The legacy packet handler on the test server's stream: the full simulated
// market's snapshot and live packets (books, prices, trades, index records,
// futures records, the clock and index series) through iProcessLegacyPacket
// on the tables of the server's name table, packets per second.
#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyData.h"
#include "decode/LegacyPackets.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void BM_LegacyPacketStream(benchmark::State& state) {
    char sz[] = "/tmp/tq-bench-legacy-XXXXXX";
    if (!::mkdtemp(sz)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    N_Platform::vSetDataRoot(sz);
    {
        N_QuoteServer::C_MarketData market(7, N_QuoteServer::E_Universe::kFull, 0);
        const std::vector<uint8_t> vNames = market.vNameTable();
        std::ofstream(std::string(sz) + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(vNames.data()), static_cast<std::streamsize>(vNames.size()));
        // A reader of the market data: its files are not written each minute.
        if (iInitLegacyData(".\\", false) < 0) {
            state.SkipWithError("the server's name table did not load");
            return;
        }
        std::vector<N_QuoteServer::T_Packet> vPackets = market.vSnapshot();
        while (vPackets.size() < 200000) vPackets.push_back(market.oNext());
        std::vector<uint8_t> vCopy;
        // One pass first: the rows hold the day when the timing starts.
        for (const N_QuoteServer::T_Packet& p : vPackets) {
            vCopy.assign(p.begin(), p.end());
            iProcessLegacyPacket(vCopy.data(), static_cast<int32_t>(vCopy.size()));
        }
        if (rLatestTrade().lTotalVolume == 0) state.SkipWithError("no trade reached the tables");
        size_t i = 0;
        for (auto _ : state) {
            const N_QuoteServer::T_Packet& p = vPackets[i++ % vPackets.size()];
            vCopy.assign(p.begin(), p.end());
            benchmark::DoNotOptimize(iProcessLegacyPacket(vCopy.data(), static_cast<int32_t>(vCopy.size())));
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
        vExitLegacyData(0);
    }
    N_Platform::vSetDataRoot(".");
    std::error_code ec;
    std::filesystem::remove_all(sz, ec);
}
BENCHMARK(BM_LegacyPacketStream);

}  // namespace
