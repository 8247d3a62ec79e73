// The futures kernel's files from the server, from arbitrary bytes; the
// first byte picks the reader:
//   0 the route filters "Fut_Fil3.dat" and "Fut_Fil1.dat" and the trading
//     hours "FUT_OCT2.DAT", read by a fresh route-index kernel's start
//   1 a name table (XNAME8.STK): its roll exceptions (the TAIEX view's
//     table) and its futures rows (the route-index kernel's name table)
// No crash, no read past a file, the kernel starts or fails cleanly.
#include "decode/StockNameLookup.h"
#include "foundation/StockInfoKeys.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/TFERollExceptionTable.h"
#include "tickfile/KernelTickManager.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>

namespace {

void vStartKernel() {
    N_ApKernel::N_Kernel::C_RouteIndexKernelEntity e(0, NTick::NKernel::TICKMODE_NONE);
    e.bInitial("CUR_RI.DAT", ".\\TICK");
}

void vFilters(const uint8_t* p, size_t n) {
    for (const char* psz : {"Fut_Fil3.dat", "Fut_Fil1.dat", "FUT_OCT2.DAT"}) vPutFuzzFile(psz, p, n);
    vFuzzReached();
    vStartKernel();
}

void vNameTable(const uint8_t* p, size_t n) {
    vPutFuzzFile("XNAME8.STK", p, n);
    vFuzzReached();
    if (!bLoadStockNameTable("XNAME8.STK")) return;
    N_ApKernel::N_Kernel::C_TFERollExceptionTable t;
    t.vLoad();
    for (uint16_t wCode : {uint16_t{0}, uint16_t{1}, uint16_t{0xFFFF}}) {
        T_StockInfoKeys k;
        std::memcpy(k.abyKey, &wCode, 2);
        k.abyKey[2] = 0x94;
        int32_t iOpen = 31500, iClose = 49500;
        t.vShiftOpenClose(k, iOpen, iClose);
    }
    vStartKernel();
    vFreeNameTables();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    if (data[0] & 1)
        vNameTable(data + 1, size - 1);
    else
        vFilters(data + 1, size - 1);
    return 0;
}
