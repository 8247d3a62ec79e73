// The frame's three market strips (index, leading index, advance/decline)
// redrawn with changing values, as the frame does on every 55 ms tick: the
// values come from the sector-kind kernel through the program's frame and
// commodity services and kernel link, the test server's rows played into it.
#include "BenchSupport.h"
#include "app/ProgramKernelLink.h"
#include "app/SectorKindServices.h"
#include "decode/TypeUnoKernel.h"
#include "frame/FrameStrip.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLookup.h"
#include "kernel/TARNKernel.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using N_QuoteServer::C_SectorKindRows;
using N_QuoteServer::T_Packet;

// Each row takes 18 pixels, so iTop 556 with two rows ends at 592. The tops 520, 538 and 556 used
// below stack the three strips without overlap.
void vPlace(N_Frame::C_FrameStrip& s, int32_t iTop, int32_t iRows) {
    s.vSetRect(N_Frame::T_StripRect{0, iTop, 800, iTop + 18 * iRows});
    s.m_iFontHeight = s.m_iFontHeight2 = 16;
    s.m_iRowPitch = 18;
    s.m_iKind = N_Frame::STRIP_STATIC;
}

void BM_FrameStripsRedraw(benchmark::State& state) {
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    char sz[] = "/tmp/tq_bench_strips_XXXXXX";
    // mkdtemp replaces the X's in place, so the template must be a writable array and not a string
    // literal.
    if (!::mkdtemp(sz)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string sRoot = sz;
    N_Platform::vSetDataRoot(sRoot);
    {
        N_QuoteServer::C_MarketData market(3);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the kernel is created.
        std::ofstream(sRoot + "/SKINDIDX.XML", std::ios::binary) << market.sKindXml();
        N_ApKernel::N_Kernel::vRegisterTypeUnoKernel();
        auto pManager = std::make_unique<C_TARNKernel>("讀寫");
        // The link and the lookup manager get the raw pointer while pManager keeps ownership, so
        // both must be cleared before this scope ends.
        vInstallProgramKernelLink(pManager.get());
        N_ApKernel::vSetLookupManager(pManager.get());
        vInstallSectorKindServices(true);
        auto* pKinds = N_ApKernel::N_Kernel::pTypeUnoKernelOf(pManager->pKernelOf(N_ApKernel::KR_SECTOR_KIND));
        // The empty test comes first because v[0] is read next. Packets starting with '!' or '~'
        // are not played in.
        for (const T_Packet& v : market.vSnapshot())
            if (!v.empty() && v[0] != '!' && v[0] != '~') pKinds->vProcessPacket(v.data(), int(v.size()));
        C_SectorKindRows rows;
        rows.vSetReference(false, 2300000);
        rows.vSetReference(true, 25000);
        {
            // This inner scope destroys the strips before the services and the manager they draw
            // from are taken out.
            N_Frame::C_IndexStrip tIndex;
            N_Frame::C_LeadingIndexStrip tLeading;
            N_Frame::C_AdvanceDeclineStrip tBreadth;
            vPlace(tIndex, 520, 1);
            vPlace(tLeading, 538, 1);
            vPlace(tBreadth, 556, 2);
            int32_t i = 0;
            for (auto _ : state) {
                // One market tick each of the two markets, then the redraw.
                std::vector<T_Packet> v;
                C_SectorKindRows::T_Breadth b;
                // Both counts stay below 500 and so fit 16 bits: i = 750 gives 250 and 450.
                b.awCounts[0] = static_cast<uint16_t>(i % 500);
                b.awCounts[1] = static_cast<uint16_t>(300 + i % 200);
                // Figures derive from i so that successive redraws differ. Building and decoding
                // these packets is inside the timed loop and counts towards the result.
                rows.vStep(false, 2300000 + i % 5000, 1000 + i, 500 + i, 33000 + i % 10000, b, v);
                rows.vStep(true, 25000 + i % 300, 800 + i, 300 + i, 33000 + i % 10000, b, v);
                for (const T_Packet& p : v) pKinds->vProcessPacket(p.data(), int(p.size()));
                // The clock is moved by hand, so a 55 ms tick passes without waiting.
                screen.m_oClock.m_dwTick += 55;
                tIndex.vUpdate();
                tLeading.vUpdate();
                tBreadth.vUpdate();
                ++i;
            }
        }
        // Taken down in the reverse order of installation, while pManager is still alive.
        vInstallSectorKindServices(false);
        N_ApKernel::vSetLookupManager(nullptr);
        vInstallProgramKernelLink(nullptr);
    }
    // The data root leaves the scratch folder before that folder is deleted.
    N_Platform::vSetDataRoot(".");
    std::error_code ec;
    std::filesystem::remove_all(sRoot, ec);
}
BENCHMARK(BM_FrameStripsRedraw);

}  // namespace
