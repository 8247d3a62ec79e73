// Any bytes as 雪鴞's own-stock list USERPOP2.DAT and as a line of the day
// index: the own-stock text is written with its title line, and a line
// names a day file only in the form of one.
#include "alarm/PopHistory.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    {
        std::ofstream out(N_Platform::sNativePath("USERPOP2.DAT"), std::ios::binary | std::ios::trunc);
        out << s;
    }
    const bool bOk = N_Alarm::bWriteUserPop2Text(
        "USERPOP2.DAT", "USERPOP2.TXT",
        [](uint16_t, uint16_t wCode, std::string& sName, std::string& sCode) {
            sName.assign(1, 'n');
            sCode = std::to_string(wCode);
            return wCode % 3 != 0;
        },
        {});
    if (bOk != (uSize % 4 == 0)) std::abort();
    std::ifstream in(N_Platform::sNativePath("USERPOP2.TXT"), std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (sText.compare(0, 7, "<TITLE>") != 0) std::abort();

    bool bAll = false;
    const std::string sFile = N_Alarm::sDayFileOfIndexLine("POPUPHIS\\", s, bAll);
    if (!sFile.empty()) {
        if (bAll || sFile.size() != 9 + 8 + 4 || sFile.compare(sFile.size() - 4, 4, ".POP") != 0) std::abort();
        for (size_t i = 9; i < 17; ++i)
            if (sFile[i] < '0' || sFile[i] > '9') std::abort();
    }
    return 0;
}
