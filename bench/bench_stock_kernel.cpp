// Listed-stock kernel throughput: trade-volume packets through the packet
// dispatch, the status table's decoding and the change notices, packets per
// second, in a private data root without status files.
#include "foundation/Channel.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelAEntity.h"
#include "platform/WinPath.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Feeds volume packets for 200 stocks straight into a stock kernel's vProcessPacket and times them
// one by one. The rows are added by hand first, and a listener on the kernel's notice channel is
// emptied now and then during the loop. A total read back afterwards proves that packets reached
// the table.
void BM_ListedStockPackets(benchmark::State& state) {
    // mkdtemp fills in the X characters in place, so this must be a writable array; the result
    // also names the folder to delete.
    char sz[] = "/tmp/tq-bench-stock-XXXXXX";
    if (!::mkdtemp(sz)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    N_Platform::vSetDataRoot(sz);
    N_System::N_Channel::C_Channel oHub;
    oHub.iOpenListener("StkKrnlAToDIRode");
    {
        N_ApKernel::N_Kernel::C_KernelStockA oKernel;
        auto& e = *oKernel.pGetEntity();
        e.bInitial("其他");
        const int kStocks = 200;
        // Codes run from "1001" to "1200", with the number w itself stored at byte 20; only the
        // last row passes true.
        for (uint16_t w = 1; w <= kStocks; ++w) {
            uint8_t ab[60] = {};
            const std::string s = std::to_string(1000 + w);
            std::memcpy(ab, s.data(), s.size());
            std::memcpy(ab + 20, &w, 2);
            e.pStore()->bAddItemRow(ab, w == kStocks);
        }
        // 'V': code word, kind word, time, 24-bit volume.
        std::vector<std::vector<uint8_t>> vPackets;
        // The code goes low byte first, and the volume bytes 12, 0, 0 likewise make 12.
        for (uint16_t w = 1; w <= kStocks; ++w)
            vPackets.push_back({'V', uint8_t(w), uint8_t(w >> 8), 0, 0, 0xE8, 0x80, 12, 0, 0});
        size_t i = 0;
        for (auto _ : state) {
            const auto& p = vPackets[i++ % vPackets.size()];
            oKernel.vProcessPacket(p.data(), int(p.size()));
            // Empties the notices after every 256 packets, so the queue stays bounded; this time
            // is part of the measurement.
            if ((i & 255) == 0)
                while (oHub.bHasMessage()) oHub.vPopFront();
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 1);
        int32_t iTotal = 0;
        // Looks up stock 1, the target of the first packet, so even a run of one iteration can
        // pass. A missing row leaves iTotal at 0 and fails as well.
        if (const uint8_t* pRow = e.pFindRow(k)) std::memcpy(&iTotal, pRow + 102, 4);
        if (iTotal == 0) state.SkipWithError("the packets were not decoded");
    }
    N_Platform::vSetDataRoot(".");
    std::error_code ec;
    std::filesystem::remove_all(sz, ec);
}
BENCHMARK(BM_ListedStockPackets);

}  // namespace
