// Any bytes as one of the combined information page's ring files (the first
// byte picks YLOAN\2330.TOI, GHR\2330.GHR or TWF\2330.TWF, the next four the
// day range, the rest is the file): the panels' values are read through the
// ring-file checks and never from past a record; the two panels whose
// files are missing show zeros.
#include "screens/statistics/StockInfoPage.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 5 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kFiles[] = {"YLOAN/2330.TOI", "GHR/2330.GHR", "TWF/2330.TWF"};
    vPutFuzzFile(kFiles[pData[0] % 3], pData + 5, uSize - 5);
    vFuzzReached();
    int16_t a = 0, b = 0;
    std::memcpy(&a, pData + 1, 2);
    std::memcpy(&b, pData + 3, 2);
    const N_StockInfo::T_InfoValues v = N_StockInfo::tReadInfoValues("2330", a, b);
    const int iFile = pData[0] % 3;
    if (iFile != 0)
        for (int i = 0; i < 13; ++i)
            if (v.alOi[i] != 0 || !v.asStatus[0].empty()) std::abort();
    if (iFile != 1 && (v.lHoldings != 0 || v.sGhrRatio != "0%")) std::abort();
    if (iFile != 2 && (v.lHeld != 0 || v.lRemain != 0 || v.sTwfRate != "0%" || v.iReason != 0)) std::abort();
    return 0;
}
