// Any bytes as a day file under ".\data\" (the first byte picks 9000, 7005,
// 2330 or USJPY, so both layouts and both scales are met): the co-reader
// never reads past a record, yields at most the header's count of days and
// always fills a day's time from its day number.
#include "convert/DayCoreader.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kNames[] = {"9000", "7005", "2330", "USJPY"};
    const char* pszName = kNames[pData[0] % 4];
    vPutFuzzFile(std::string("data/") + pszName, pData + 1, uSize - 1);
    vFuzzReached();
    C_FILE_DAY_COREADER f(std::string(".\\data\\") + pszName);
    T_CommonDayRecord r;
    int n = 0;
    for (;;) {
        std::memset(&r, 0, sizeof r);
        if (!f.bReadNextDay(r)) break;
        if (r.afValue[2] == 0 || (r.lTime - 43200) % 86400 != 0) std::abort();
        if (++n > 32767) std::abort();
    }
    double dPrev = 0, dLast = 0;
    bDayFileLastTwo(pszName, dPrev, dLast);
    return 0;
}
