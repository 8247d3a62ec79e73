// Any bytes as a day's futures institutional file (.FOQ): the conversion
// either refuses the file (and keeps it) or stores its rows and the index
// futures' day records; the store's rows never outnumber the input's bytes.
#include "convert/FuOpJPDB.h"
#include "convert/TransFutureJP.h"
#include "download/TeleHistory.h"
#include "platform/WinPath.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    constexpr int32_t kDay = 20000;
    sFuzzRoot();
    vClearFuzzRoot();
    // Every product of the table resolves, at a key of its own.
    vSetFutureJPKeyResolver([](const std::string& sCode, uint8_t (&ab)[11]) {
        std::memset(ab, 0, sizeof ab);
        ab[0] = 0xFF;
        ab[1] = static_cast<uint8_t>(sCode.size() > 3 ? sCode[3] : 0);
        ab[3] = 0x94;
        return true;
    });
    const std::string sFoq = sTeleDayText(kDay) + ".FOQ";
    vPutFuzzFile(sFoq, pData, uSize);
    vFuzzReached();
    const bool bOk = vConvertFutureJPDay(kDay, true, "");
    if (N_Platform::bPathExists(sFoq) == bOk) std::abort();  // deleted exactly when converted
    if (!bOk) return 0;
    C_FuOpJPDB db;
    if (!db.bOpen()) return 0;
    int32_t iFirst = 0, iLast = 0;
    db.bGetDateRange(iFirst, iLast);
    std::set<std::string> set;
    db.vGetProductNames(iLast, set);
    if (set.size() > uSize) std::abort();
    return 0;
}
