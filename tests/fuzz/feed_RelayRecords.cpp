// Any bytes as what the LAN relay receives: a relay record (length, payload,
// check), the compound packet inside it, and a client's request to the data
// server; and as a quote-server datagram (plain, itemised or compressed).
// Nothing may be read outside the datagram, and every item handed on lies
// inside it.
#include "feed/CompoundPacket.h"
#include "feed/LanRequest.h"
#include "feed/RelayRecord.h"
#include "feed/UdpLink.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const int n = static_cast<int>(size);
    std::unique_ptr<uint8_t[]> p(new uint8_t[size]);
    std::memcpy(p.get(), data, size);

    const uint8_t* pPayload = nullptr;
    int iLength = 0;
    vFuzzReached();
    if (eParseRelayRecord(p.get(), n, pPayload, iLength) == RELAY_OK &&
        (pPayload < p.get() || iLength < 0 || pPayload + iLength > p.get() + n))
        std::abort();
    // The compound packet, checked or not.
    T_CompoundPacket c;
    if (c.bLoad(p.get(), n)) {
        uint8_t item[256];
        uint8_t byLength = 0;
        for (int i = 0; i < c.wItemCount() && i < 2000; ++i)
            if (!c.bGetItem(i, item, byLength)) break;
    }
    // One ring for all inputs (it is 4 MB): each input leaves it empty.
    static C_RelayRing s_ring;
    static std::unique_ptr<uint8_t[]> s_slot(new uint8_t[4096]);
    s_ring.bPush(p.get(), n);
    while (s_ring.iPopRecord(s_slot.get()) > 0) {
    }

    T_LanRequestServices t;
    t.fnOptionRowCount = [](const uint8_t*, int) { return 3; };
    t.fnOptionRow = [](const uint8_t*, int, int, uint8_t* pbyRow) {
        std::memset(pbyRow, 0, 16);
        return true;
    };
    t.fnTickDataBackFill = [](const std::string&, const std::string&, const std::string&, const std::string&) {
        return true;
    };
    bServeLanRequest(p.get(), n, t);

    static C_UdpLink s_link([](const uint8_t* q, int k) {
        if (!q || k <= 0 || k > 65536) std::abort();
    });
    s_link.vHandleDatagram(p.get(), n);
    return 0;
}
