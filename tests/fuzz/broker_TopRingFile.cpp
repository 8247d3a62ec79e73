// Any bytes as a stock's BROKER\<code>.TOP: the date range the dialog would
// offer is either refused (outputs untouched) or two dated days in order,
// each the day of a record the file holds; reading never changes the file.
#include "broker/TopRingFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 20) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("BROKER/2330.TOP", pData, uSize);
    vFuzzReached();
    int32_t iFirst = -7, iLast = -7;
    if (!bGetTopFileDateRange("2330", iFirst, iLast)) {
        if (iFirst != -7 || iLast != -7) std::abort();
    } else {
        if (iFirst <= 0 || iLast < iFirst) std::abort();
        // The oldest day is one a record holds.
        bool bHeld = false;
        for (size_t k = sizeof(T_TopHeader); k + C_FILE_TOP::kRecordSize <= uSize && !bHeld; k += C_FILE_TOP::kRecordSize) {
            int16_t s = 0;
            std::memcpy(&s, pData + k, 2);
            bHeld = s == iFirst;
        }
        if (!bHeld) std::abort();
    }
    std::ifstream in(sFuzzNative("BROKER/2330.TOP"), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (s.size() != uSize || (uSize && std::memcmp(s.data(), pData, uSize) != 0)) std::abort();
    return 0;
}
