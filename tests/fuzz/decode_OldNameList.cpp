// Any bytes as an old name list (ONAME.STK, records of 19 or 40 bytes in a
// section file): the load refuses or holds only whole records, and every
// lookup answers a row of the list.
#include "decode/OldNameList.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 262144) return 0;
    sFuzzRoot();
    vPutFuzzFile("ONAME.STK", data + 1, size - 1);
    C_OldNameList list(data[0] & 2);
    vFuzzReached();
    if (!list.bLoad("ONAME.STK", data[0] & 1 ? C_OldNameList::kSection40 : C_OldNameList::kSection19)) return 0;
    list.vNormalizeNames();
    list.vSort();
    for (int32_t i = 0; i < list.iCount() && i < 16; ++i) {
        const T_OldNameItem* p = list.pItem(i);
        if (!p) std::abort();
        const int32_t r = list.iFindByCodeWord(p->wCode);
        if (r < -1 || r >= list.iCount()) std::abort();
    }
    list.iFindByCode("2330");
    return 0;
}
