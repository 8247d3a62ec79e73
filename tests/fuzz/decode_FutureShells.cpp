// The futures and emerging-stock packet shells from arbitrary bytes: '|'
// packets through the word-keyed shell into the futures store (twice, so
// the second pass finds what the first added), the store's rows read back
// as records, and "p" packets through the stock shell's emerging-stock
// handlers onto a class-112 row. No crash, no access outside the input.
#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "decode/PacketShell.h"
#include "decode/PacketShellMIS.h"
#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"

#include "FuzzEntry.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct C_Decimals : I_CommodityDecimals {
    int32_t iGetDecimals(uint16_t, uint16_t) const override { return 2; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1100) return 0;
    const uint8_t byMode = data[0];
    ++data;
    --size;
    std::unique_ptr<uint8_t[]> p(new uint8_t[size + 1]);
    p[0] = (byMode & 1) ? '|' : 'p';
    if (size) std::memcpy(p.get() + 1, data, size);
    const int32_t n = static_cast<int32_t>(size + 1);
    if (byMode & 1) {
        L_FutureCurStatus store;
        store.InitFirst();
        store.InitTable();
        store.m_bAcceptAll = (byMode & 2) != 0;
        std::vector<T_MisChangeNotice> changes;
        std::vector<T_MisTickNotice> ticks;
        if (byMode & 4) store.vSetNoticeQueues(&changes, &ticks);
        static L_PacketShell_MIS s_shell;
        static bool s_bReady = (vFuzzRequire(s_shell.Init(), "the futures shell did not start"), true);
        (void)s_bReady;
        vFuzzReached();
        s_shell.bProcess(&store, p.get(), n);
        s_shell.bProcess(&store, p.get(), n);
        // Any bytes as a row: applied and decoded without reading past it.
        if (size >= static_cast<size_t>(kFutureRowSize)) store.pApplyRow(data, kFutureRowSize);
        std::vector<uint32_t> keys;
        store.vGetKeys(keys);
        std::array<std::vector<uint8_t>, 3> lists;
        for (uint32_t k : keys) store.iGetState(k, (byMode & 8) != 0, lists);
        return 0;
    }
    static C_Decimals s_decimals;
    L_XnameCurStatus xname;
    xname.InitFirst();
    std::vector<uint8_t> id(N_XnameRow::kIdentitySize, 0);
    std::memcpy(id.data(), "6547", 4);
    const uint16_t wCode = size >= 3 ? static_cast<uint16_t>(data[1] | data[2] << 8) : 0;
    N_XnameRow::vSet16(id.data(), N_XnameRow::kCodeWord, wCode);
    N_XnameRow::vSet16(id.data(), N_XnameRow::kClassWord, 112);
    xname.bAddItemRow(id.data(), true);
    xname.InitTable();
    L_PacketShell_Stock shell(&s_decimals);
    vFillOcsHandlers(shell.OCS());
    vFuzzRequire(shell.Init(), "the stock shell did not start");
    vFuzzReached();
    shell.bProcess(&xname, p.get(), static_cast<uint16_t>(n));
    return 0;
}
