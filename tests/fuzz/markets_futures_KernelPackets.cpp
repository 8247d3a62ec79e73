// Any bytes as the packets the server sends the options kernel or the
// route-index (futures) kernel: the first byte picks the kernel, its modes
// and whether it saves and a fresh kernel loads what it saved; then packets,
// each a two-byte length and that many bytes. After the packets every
// commodity the kernel lists is read field by field, with its ticks (the
// kernel's own keys, and the keys the packets named). No crash, no read
// past a packet or a record.
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"
#include "KernelFuzzRead.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct T_Packets {
    std::vector<std::string> vPackets;
    std::vector<T_StockInfoKeys> vKeys;   // what the packets' key fields name
};

T_Packets tSplit(C_FuzzBytes& in) {
    T_Packets t;
    while (!in.bEmpty() && t.vPackets.size() < 64) {
        size_t n = in.u16() % 1100;
        if (n > in.uLeft()) n = in.uLeft();
        std::string s;
        for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(in.u8()));
        // '|', the code word, then the key bytes.
        if (s.size() >= 12 && s[0] == '|') {
            T_StockInfoKeys k;
            std::memcpy(k.abyKey, s.data() + 3, 9);
            t.vKeys.push_back(k);
        }
        t.vPackets.push_back(std::move(s));
    }
    return t;
}

template <class Kernel>
void vRun(Kernel& k, const T_Packets& t) {
    for (const std::string& s : t.vPackets) {
        k.vProcessPacket(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
    }
    k.vRoutine();
    vFuzzReadKernel(k, {"", "當日TICK", "委買賣", "成交統計"}, t.vKeys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 16) return 0;
    vFuzzKernelSetUp();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const int32_t iCurStatusMode = byMode & 2 ? 0 : 1;
    const int32_t iTickMode = byMode & 4 ? 1 : 2;
    const bool bReload = (byMode & 8) != 0;
    const T_Packets t = tSplit(in);
    vFuzzReached();
    if (byMode & 1) {
        {
            N_ApKernel::N_Kernel::C_RouteIndexKernel k(iCurStatusMode, iTickMode);
            if (!k.bInitial("CUR_FU.DAT", ".\\TICK")) return 0;
            vRun(k, t);
            if (bReload) k.vSaveCurStatus();
        }
        if (bReload) {
            N_ApKernel::N_Kernel::C_RouteIndexKernel k(iCurStatusMode, iTickMode);
            if (k.bInitial("CUR_FU.DAT", ".\\TICK")) vRun(k, T_Packets{{}, t.vKeys});
        }
    } else {
        {
            N_ApKernel::N_Kernel::C_OptionKernel k(iCurStatusMode, iTickMode);
            if (!k.bInitial("CUR_OPT.DAT", ".\\TICK")) return 0;
            vRun(k, t);
            if (bReload) k.vSave();
        }
        if (bReload) {
            N_ApKernel::N_Kernel::C_OptionKernel k(iCurStatusMode, iTickMode);
            if (k.bInitial("CUR_OPT.DAT", ".\\TICK")) vRun(k, T_Packets{{}, t.vKeys});
        }
    }
    return 0;
}
