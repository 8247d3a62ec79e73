// A quote block's refresh over the TAIEX-futures view "台指": the 67 items
// of 50 contracts read through the view's layout, each under its record
// lock, with the market state of each contract's commodity looked up.
#include "support/MisPacketBuilder.h"
#include "BenchDataRoot.h"

#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/TFEKernel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_ApKernel::N_Kernel::C_TFEKernel;
using N_MisTest::P;

constexpr int kContracts = 50;

void BM_TFELayoutRefresh(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-tfe-XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block makes the kernel, the view and the records go before root, which was
        // declared outside it.
        C_RouteIndexKernel k(1, 2);
        k.bInitial("CUR_FU.DAT", ".\\TICK");
        auto vPacket = [&k](const std::vector<uint8_t>& v) {
            k.pGetEntity()->bPacketHandler(v.data(), static_cast<int32_t>(v.size()));
        };
        // Ten products of five months each (kind 148, code words 0-9).
        std::vector<T_StockInfoKeys> vKeys;
        for (int i = 0; i < kContracts; ++i) {
            // Byte 0 holds the month (0x63 plus i % 5), byte 1 the product (i / 5) and byte 3 the
            // kind, 0x94. Contract 7 is month 2 of product 1, so its key is 0x94000165. The
            // unsigned 0x94u matters, since shifting a signed 0x94 by 24 would not fit an int.
            const uint32_t dwKey = static_cast<uint32_t>(0x63 + i % 5) | static_cast<uint32_t>(i / 5) << 8 | 0x94u << 24;
            vPacket(P(2319, dwKey).d(17000 + i).d(3).d(60000).d(10 + i).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
            vPacket(P(322, dwKey).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
            vPacket(P(422, dwKey).z("TXFC6").v);
            vPacket(P(2311, dwKey).d(16990).d(16980).d(16970).d(16960).d(16950).d(1).d(2).d(3).d(4).d(5).v);
            T_StockInfoKeys t;
            // Splits the key low byte first, so 0x94000165 becomes 65 01 00 94 in hexadecimal. The
            // shifts give this order whatever the byte order of the machine.
            for (int b = 0; b < 4; ++b) t.abyKey[b] = static_cast<uint8_t>(dwKey >> (8 * b));
            vKeys.push_back(t);
        }
        C_TFEKernel view(&k);
        std::vector<std::unique_ptr<N_ApKernel::T_Data>> vData;
        // Each unique_ptr owns the record that the view returns. They are declared after the view
        // and the kernel, so they are destroyed before either.
        for (const T_StockInfoKeys& t : vKeys) vData.emplace_back(view.pNewCurStatusData(t));
        N_ApKernel::C_CurStatusStructInfo* pInfo = view.pGetCurStatusStructInfo();
        const int n = pInfo->iGetItemCount();
        // Gathers something from each value read, so the compiler cannot drop the reads as unused.
        int64_t llSum = 0;
        for (auto _ : state) {
            for (const auto& p : vData) {
                if (!p) continue;
                // Taken once per record and kept over all of its items, then released before the
                // next record: 50 holds in one refresh when no record is null.
                N_ApKernel::C_RecordHold hold(p.get());
                for (int i = 0; i < n; ++i) {
                    N_ApKernel::T_CurStatusStructItem* q = pInfo->pGetItem(i);
                    // Text items add their length and the others their integer value, so both
                    // kinds of getter are exercised.
                    if (q->sGetType() == "String") llSum += static_cast<int64_t>(q->sGetString(p.get(), "").size());
                    else llSum += q->iGetInt32(p.get());
                }
            }
            benchmark::DoNotOptimize(llSum);
        }
        state.SetItemsProcessed(state.iterations() * kContracts * n);
    }
}
BENCHMARK(BM_TFELayoutRefresh);

}  // namespace
