// The market and sector index kernel from arbitrary bytes: the first byte
// picks the reader. Odd: the rest is SKINDIDX.XML, read by bReadKindIndex
// and asked for its kind lists and price codes. Even: the rest is a packet
// through bProcess of one kernel that keeps its rows (status read-only,
// ticks in memory). No crash, no read past the packet or the file.
#include "decode/TypeUnoKernel.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    using N_ApKernel::N_Kernel::C_TypeUnoKernelEntity;
    static C_TypeUnoKernelEntity* s_pKernel = [] {
        auto* p = new C_TypeUnoKernelEntity(0, NTick::NKernel::TICKMODE_MEMORY);
        vFuzzRequire(p->bInitial("CUR_XN.DAT", ".\\TICK"), "the index kernel did not start");
        return p;
    }();
    const uint8_t byMode = data[0];
    ++data;
    --size;
    if (byMode & 1) {
        vPutFuzzFile("SKINDIDX.XML", data, size);
        vFuzzReached();
        if (s_pKernel->bReadKindIndex()) {
            std::vector<N_ApKernel::N_Kernel::T_KindListRecord> v;
            for (int iGroup = 0; iGroup < 5; ++iGroup) s_pKernel->bGetKindList(v, iGroup);
            for (const auto& r : v) s_pKernel->sGetPriceCode(std::string(r.szCode, strnlen(r.szCode, sizeof r.szCode)));
        }
        return 0;
    }
    if (size > 0xFFFF) return 0;
    // An exact-size copy, so that a read past the packet is caught.
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    vFuzzReached();
    s_pKernel->bProcess(p.get(), static_cast<int>(size));
    return 0;
}
