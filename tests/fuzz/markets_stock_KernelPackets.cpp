// Any bytes as the packets the server sends the stock kernels: the first
// byte picks the kernel (listed, OTC, emerging, or the class-112 kernel),
// its mode and whether the three stocks of the name table have status rows
// before the packets; then packets, each a two-byte length and that many
// bytes, through the kernel's own dispatch (vProcessPacket, the routine
// every eighth). After the packets every commodity the kernel lists and the
// three stocks are read field by field with their ticks, and the kernel
// saves its status file. No crash, no read past a packet or a record.
#include "feed/ServerEventLinks.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelBEntity.h"
#include "markets/stock/StockKernelCEntity.h"

#include "FuzzBytes.h"
#include "KernelFuzzRead.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class C_NoThreads : public N_ApKernel::N_Kernel::I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {}
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
};

class C_NoLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int n) override { return p && n > 0 ? 0 : -1; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

std::vector<std::string> vSplitPackets(C_FuzzBytes& in) {
    std::vector<std::string> v;
    while (!in.bEmpty() && v.size() < 64) {
        size_t n = in.u16() % 1100;
        if (n > in.uLeft()) n = in.uLeft();
        std::string s;
        for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(in.u8()));
        v.push_back(std::move(s));
    }
    return v;
}

std::vector<T_StockInfoKeys> vMarketKeys() {
    std::vector<T_StockInfoKeys> v;
    for (uint16_t w = 1; w <= 3; ++w) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, w);
        v.push_back(k);
    }
    return v;
}

template <class Entity>
void vAddRows(Entity& e) {
    for (int i = 0; i < 3; ++i) {
        uint8_t ab[60] = {};
        const uint16_t wCode = static_cast<uint16_t>(i + 1);
        std::memcpy(ab, kCodes[i], std::strlen(kCodes[i]));
        std::memcpy(ab + 10, kCodes[i], std::strlen(kCodes[i]));
        std::memcpy(ab + 20, &wCode, 2);
        if (e.pStore()) e.pStore()->bAddItemRow(ab, true);
    }
}

void vPackets(N_ApKernel::C_Kernel& k, const std::vector<std::string>& v) {
    int i = 0;
    for (const std::string& s : v) {
        k.vProcessPacket(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
        if (++i % 8 == 0) k.vRoutine();
    }
    k.vRoutine();
    vFuzzReadKernel(k, {"", "當日TICK", "委買賣", "成交統計"}, vMarketKeys());
}

template <class Kernel>
void vStockKernel(const std::vector<std::string>& v, const char* pszMode, bool bRows) {
    static C_NoThreads s_threads;
    Kernel k;
    auto* e = k.pGetEntity();
    if (!e) return;
    e->vSetDerived(nullptr, &s_threads);
    e->vSetTradingMinutes([] { return 270; });
    if (!e->bInitial(pszMode)) return;
    if (bRows) vAddRows(*e);
    vPackets(k, v);
    e->vSaveStatusFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static C_NoLegacy s_legacy;
    static const bool s_bSetUp = [] {
        vFuzzKernelSetUp();
        bSetUp();
        N_Feed::rServerEventLinks().pLegacy = &s_legacy;
        return true;
    }();
    (void)s_bSetUp;
    if (uSize < 1 || uSize > 1 << 16) return 0;
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const char* pszMode = byMode & 4 ? "唯讀" : "讀寫";
    const bool bRows = (byMode & 8) == 0;
    const std::vector<std::string> v = vSplitPackets(in);
    vFuzzReached();
    switch (byMode & 3) {
    case 0: vStockKernel<N_ApKernel::N_Kernel::C_KernelStockA>(v, pszMode, bRows); break;
    case 1: vStockKernel<N_ApKernel::N_Kernel::C_KernelStockB>(v, pszMode, bRows); break;
    case 2: vStockKernel<N_ApKernel::N_Kernel::C_KernelStockC>(v, pszMode, bRows); break;
    default: {
        N_ApKernel::N_Kernel::C_OCSKernel k;
        if (k.pGetEntity() && k.pGetEntity()->bInitial(pszMode)) vPackets(k, v);
        break;
    }
    }
    return 0;
}
