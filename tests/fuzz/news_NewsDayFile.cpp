// A news day file NEWS\yy-mm-dd.N from arbitrary bytes, loaded by a kernel
// that starts on it (the newest day file names the day), then read through
// a cursor: a damaged file loads nothing or what it holds, never a crash.
#include "news/NewsKernel.h"

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    vClearFuzzRoot();
    vPutFuzzFile("NEWS/26-01-02.N", data, size);
    vFuzzReached();
    T_NewsHost t;
    t.bLanClient = size % 2 == 1;  // read-only, closed after the load
    C_NewsKernel::vStart(t);
    for (uint16_t w : {uint16_t(1020), uint16_t(1021), uint16_t(9966)}) {
        C_NewsCursor c = C_NewsKernel::tGetSource(w);
        for (int k = 0; k < 50 && c.bIsValid(); ++k) {
            (void)c.sGetHeadline().size();
            c.tPrev();
        }
    }
    C_NewsKernel::tGetLatest();
    C_NewsKernel::vStop();
    return 0;
}
