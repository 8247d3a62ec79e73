// News packets from arbitrary bytes through the kernel's packet entry, with
// the routine's requests and flushes between them: no crash, no read past
// a packet. The input is a run of packets, each a length byte and its bytes.
#include "news/NewsKernel.h"

#include "platform/Clock.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

N_Platform::C_ManualClock g_newsFuzzClock;

bool bStartNewsKernel() {
    sFuzzRoot();
    N_Platform::vSetClock(&g_newsFuzzClock);
    T_NewsHost t;
    t.fnSendRequest = [](const uint8_t*, int) {};
    t.fnPostEmergency = [](const std::string&) {};
    C_NewsKernel::vStart(t);
    return C_NewsKernel::bIsReady();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8000) return 0;
    static const bool s_bReady = (vFuzzRequire(bStartNewsKernel(), "the news kernel did not start"), true);
    (void)s_bReady;
    vFuzzReached();
    size_t i = 0;
    while (i < size) {
        const size_t n = std::min<size_t>(data[i], size - i - 1);
        // An exact-size copy, so that a read past the packet is caught.
        std::unique_ptr<uint8_t[]> p(new uint8_t[n ? n : 1]);
        if (n) std::memcpy(p.get(), data + i + 1, n);
        C_NewsKernel::vTakePacket(p.get(), int(n));
        g_newsFuzzClock.m_dwTick += 700;
        C_NewsKernel::vRoutine();
        i += n + 1;
    }
    return 0;
}
