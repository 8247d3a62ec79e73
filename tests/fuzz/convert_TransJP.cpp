// Any bytes as the day's institutional intermediate file: the conversion
// either refuses the file or writes at most one row and one day record per
// usable record, and never reads past a record's end. Without a name table
// only the two index codes name a stock, so the input's records reach the
// store through those.
#include "convert/JpFormat.h"
#include "convert/TransJP.h"
#include "download/FileArrReader.h"
#include "download/TeleHistory.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    constexpr int32_t kDay = 20000;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile(sTeleDayText(kDay) + ".qsd", pData, uSize);
    vFuzzReached();
    C_TransJP o;
    const bool bOk = o.bConvertQSD(kDay, "");
    if (o.vRows().size() > uSize / sizeof(T_QSDRecord)) std::abort();
    for (const char* psz : {"JP\\1000.JP", "JP\\4000.JP"}) {
        C_FileArrReaderBase<short> r(psz, 14, 6);
        T_JP_DATA t;
        int n = 0;
        while (r.bReadNext(&t))
            if (++n > 1 || t.sDate != kDay) std::abort();
    }
    if (!bOk && o.vRows().empty()) return 0;
    o.vPruneMII();
    o.vUpdateDBInfo();
    return 0;
}
