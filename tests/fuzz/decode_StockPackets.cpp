// Stock-market packets from arbitrary bytes through the kernel's packet
// shell into a store of a few rows (new rows allowed): no crash, no access
// outside the packet or a row, and every handler ends.
#include "decode/PacketShell.h"
#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct T_Queue : I_NotifyQueue {
    bool bPush(const void*, int32_t iLength) override { return iLength >= 0; }
};

struct T_Decimals : I_CommodityDecimals {
    int32_t iDecimals = 2;
    int32_t iGetDecimals(uint16_t, uint16_t) const override { return iDecimals; }
};

std::vector<uint8_t> aIdentity(uint16_t wClass, uint16_t wCode, const char* pszCode) {
    using namespace N_XnameRow;
    std::vector<uint8_t> id(kIdentitySize, 0);
    std::memcpy(id.data() + kCode, pszCode, std::strlen(pszCode));
    std::memcpy(id.data() + kSecondCode, pszCode, std::strlen(pszCode));
    vSet16(id.data(), kCodeWord, wCode);
    vSet16(id.data(), kClassWord, wClass);
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 1100) return 0;
    sFuzzRoot();
    static T_Queue s_queue;
    static T_Decimals s_decimals;
    static L_PacketShell_Stock s_shell(&s_decimals);
    static bool s_bShell = (vFuzzRequire(s_shell.Init(), "the stock shell did not start"), true);
    (void)s_bShell;
    // A fresh store per input: what one input leaves must not hide another's fault.
    L_XnameCurStatus store;
    vFuzzRequire(store.InitFirst(), "no current-status store");
    store.bAddItemRow(aIdentity(0, 0x0B, "2330").data(), false);
    store.bAddItemRow(aIdentity(1, 0x0C, "6488").data(), false);
    store.bAddItemRow(aIdentity(3, 0x05, "03055").data(), false);
    store.bAddItemRow(aIdentity(95, 0x07, "M_0103").data(), true);
    vFuzzRequire(store.InitTable(), "no current-status table");
    store.vSetMode(data[0] & 1 ? L_XnameCurStatus::kModeCreateRows : 0);
    store.vSetQueues(&s_queue, &s_queue, &s_queue, &s_queue, &s_queue);
    s_decimals.iDecimals = data[0] >> 1 & 3;
    // An exact-size copy, so that a read past the packet is caught; the
    // byte before it stays readable, as in the shell's receive buffer.
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> p(new uint8_t[n + 1]);
    p[0] = data[0];
    std::memcpy(p.get() + 1, data + 1, n);
    vFuzzReached();
    s_shell.bProcess(&store, p.get() + 1, static_cast<uint16_t>(n));
    s_shell.bProcess(&store, p.get() + 1, static_cast<uint16_t>(n));
    return 0;
}
