// A dynamic current-status file from the server (the international and
// exchange-rate kernels' CUR_*.DAT) from arbitrary bytes, loaded into a
// fresh dynamic table by bLoadDyCurStatusFile: no crash, no read past the
// file, the table keeps what it could read.
#include "kernel/DyCommodityTable.h"
#include "tickfile/InternationalTickFiles.h"

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("CUR_INTL.DAT", data, size);
    C_DyCommodityTable t;
    vFuzzReached();
    N_ApKernel::N_Kernel::bLoadDyCurStatusFile(&t, "CUR_INTL.DAT");
    t.vShowAll();
    return 0;
}
