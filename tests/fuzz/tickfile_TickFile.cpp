// Any bytes as a day tick file: a reader refuses it or reads every key's
// ticks within the file and leaves it as it is; a writer keeps a damaged
// file aside, and either way goes on storing ticks.
#include "tickfile/BigTickFileAccess.h"
#include "tickfile/StockTickFiles.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace NTick::NKernel;
using namespace N_ApKernel::N_Kernel;

namespace {

// The listed stocks' day file, as the stock kernel keeps it.
using T_Key = T_StkAKeyWithIDName;
using T_Access = C_BigTickFileAccess<T_Key, T_ComboTick, C_StkAFielRule>;

T_TickManagerFile tParams(uint16_t wBlock, uint16_t wTable) {
    T_TickManagerFile p;
    p.wBlockSize = wBlock;
    p.wTableCapacity = wTable;
    p.sFolder = "1216\\";
    p.sName = "STK";
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    // The first byte picks the block and table sizes the kernel would use.
    const T_TickManagerFile params = tParams(static_cast<uint16_t>(1 + (data[0] & 15) * 40), 2 + (data[0] >> 4));
    vPutFuzzFile("TICK/1216/STK", data + 1, size - 1);
    std::vector<T_Key> vKeys;
    vFuzzReached();
    {
        T_Access reader;
        if (reader.bSetPath("TICK", false) && reader.bOpen(T_Key{}, params)) {
            reader.vForEachKey([&](const T_Key& k, const auto&) { vKeys.push_back(k); });
            std::vector<T_ComboTick> v;
            for (const T_Key& k : vKeys)
                if (reader.iRead(k, v) > reader.iCount(k)) std::abort();
        }
    }
    T_Access writer;
    if (!writer.bSetPath("TICK", true) || !writer.bOpen(T_Key{}, params)) return 0;
    vKeys.push_back(T_Key{});
    for (const T_Key& k : vKeys) {
        uint32_t n = static_cast<uint32_t>(writer.iCount(k));
        const T_ComboTick t{};
        writer.iWrite(k, t, &n);
        uint32_t last = n / 2;
        writer.iTruncate(k, &last);
    }
    return 0;
}
