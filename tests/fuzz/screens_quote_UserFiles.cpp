// The quote screens' readers of their own files, from arbitrary bytes; the
// first byte picks the reader:
//   0 NEWTRADE.DAT, the new-trade rings kept over a restart
//     (C_NewTradeRegistry::bLoadTrades)
//   1 NEWTRADE.CFG, the new-trade settings (bReadConfig)
//   2 rt_sort.dat, the hot-stock page's settings (T_HotStockSettings::bRead)
// No crash, no read past a file, no setting outside its range.
#include "foundation/AppFolders.h"
#include "screens/quote/HotStockPage.h"
#include "screens/quote/NewTradeRegistry.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

C_NewTradeRegistry& rRegistry() {
    static C_NewTradeRegistry* s_p = [] {
        auto* p = new C_NewTradeRegistry();
        p->bInit(2);
        return p;
    }();
    return *s_p;
}

void vTrades(const uint8_t* p, size_t n) {
    vPutProgramFile(sSystemFile(C_NewTradeRegistry::kTradesFile), p, n);
    vFuzzReached();
    rRegistry().bLoadTrades();
    T_NewTradeRecord r;
    for (int32_t i = -1; i <= C_NewTradeRegistry::kRingSize; ++i) rRegistry().vGetRecord(i, 0, r);
}

void vConfig(const uint8_t* p, size_t n) {
    vPutProgramFile(sSystemFile(C_NewTradeRegistry::kConfigFile), p, n);
    vFuzzReached();
    rRegistry().bReadConfig();
}

void vHotStock(const uint8_t* p, size_t n) {
    vPutProgramFile(sTaskFile("rt_sort.dat"), p, n);
    T_HotStockSettings t;
    vFuzzReached();
    t.bRead();
    if (t.nTop1 < 0 || t.nTop1 > 99 || t.nTop2 < 0 || t.nTop2 > 99 || t.nKind1 < 0 || t.nKind1 > 6 || t.nKind2 < 0 ||
        t.nKind2 > 6)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    rRegistry();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 3) {
    case 0: vTrades(p, n); break;
    case 1: vConfig(p, n); break;
    default: vHotStock(p, n); break;
    }
    return 0;
}
