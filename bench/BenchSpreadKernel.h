#pragma once
// The spread benches' market: the spread kernel started in the bench's data
// root, packets sent to it through its broadcast channel and taken at once,
// and a lookup manager that holds it alone.
#include "support/MisPacketBuilder.h"
#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "markets/futures/PriceDifferenceKernel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

class C_BenchSpreadKernel {
public:
    // Price offset of the spread packets: a spread's price p travels as p + kOffset.
    static constexpr int32_t kOffset = 100000000;

    class C_OneKernelManager : public N_ApKernel::C_ApKernel {
    public:
        void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
    };

    ~C_BenchSpreadKernel() { m_send.vClose(); }

    // False (and the bench skipped) when the kernel does not start.
    bool bStart(benchmark::State& state) {
        if (!m_kernel.bInitial("CUR_PD.DAT", ".\\TICK")) {
            state.SkipWithError("the spread kernel did not start");
            return false;
        }
        m_send.iOpenBroadcaster("RIKernelPacket");
        return true;
    }
    void vSend(const std::vector<uint8_t>& v) {
        m_send.iSend(v.data(), static_cast<int>(v.size()));
        m_kernel.vRoutine();
    }
    // Spread key k's opening status and its name packet.
    void vOpenSpread(uint32_t k, const char* pszCode, const char* pszName) {
        using N_MisTest::P;
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(3).b(16).v);
        vSend(P(322, k).b(0x09).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v);
    }
    N_ApKernel::N_Kernel::C_PriceDifferenceKernel& rKernel() { return m_kernel; }

private:
    N_ApKernel::N_Kernel::C_PriceDifferenceKernel m_kernel{"讀寫", "讀寫"};
    N_System::N_Channel::C_Channel m_send;
};
