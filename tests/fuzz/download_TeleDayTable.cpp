// Any bytes as a day's status file (".d_5"): the reader accepts only a file
// of exactly N + 1 records of R >= K bytes; an accepted table holds N rows in
// id order, each found again by its id, and the row mapping reads only
// inside the 389 bytes of a row.
#include "download/TeleDayRecord.h"
#include "download/TeleDayTable.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 20) return 0;
    vFuzzReached();
    C_TeleDayTable t;
    const bool bOk = t.bLoadBytes(pData, uSize, "fuzz.d_5");
    if (!bOk && t.iRowCount() != 0) std::abort();
    std::string sLast;
    for (int i = 0; i < t.iRowCount(); ++i) {
        const uint8_t* pRow = t.pRow(i);
        const std::string sId(reinterpret_cast<const char*>(pRow), ::strnlen(reinterpret_cast<const char*>(pRow), 9));
        if (i > 0 && sId < sLast) std::abort();
        sLast = sId;
        if (!t.pFindRow(sId.c_str())) std::abort();
        KIV::DayRecord46 r;
        for (bool bIndex : {false, true}) bMakeDayRecord(pRow, 19727, bIndex, i % 4, r);
        (void)bIsHistoryFileId(C_TeleDayTable::sRowId(pRow));
    }
    return 0;
}
