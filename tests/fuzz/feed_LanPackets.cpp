// The LAN edition's control and request packets from arbitrary bytes: the
// first byte picks the side (data server or client) and whether the test
// tool's packets are let in; the rest is a run of packets, each a 16-bit
// length and its bytes, through vProcessLanPacket of a fresh registry. No
// crash, no read past a packet, the client count within its limit.
#include "feed/NetwareManager.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16384) return 0;
    sFuzzRoot();
    const uint8_t byMode = data[0];
    ++data;
    --size;
    C_NetwareManager m;
    const bool bServer = byMode & 1;
    m.rHooks().fnDataServer = [bServer] { return bServer; };
    m.rHooks().fnServerSave = [] { return false; };
    m.rHooks().fnSend = [](const uint8_t* p, int n) {
        if (!p || n <= 0 || n > 65536) std::abort();
    };
    m.rHooks().fnToolPackets = [byMode] { return (byMode & 2) != 0; };
    m.rHooks().fnServeLanRequest = [](const uint8_t* p, int n) { return p && n > 0; };
    m.vSetNodeIDFromCommandLine("AAAA0001");
    m.vResetClientRegistry();
    m.vSetMaxClientNo(1 + (byMode >> 4));
    size_t u = 0;
    for (int i = 0; i < 256 && u + 2 <= size; ++i) {
        const size_t n = std::min<size_t>(data[u] | data[u + 1] << 8, size - u - 2);
        std::unique_ptr<uint8_t[]> p(new uint8_t[n ? n : 1]);
        if (n) std::memcpy(p.get(), data + u + 2, n);
        vFuzzReached();
        m.vProcessLanPacket(static_cast<int>(n), p.get(), false, byMode & 4 ? "127.0.0.1:18794" : "127.0.0.2:18794");
        if (m.nCurClientNo() < 0 || m.nCurClientNo() > m.nMaxClientNo()) std::abort();
        u += 2 + n;
    }
    return 0;
}
