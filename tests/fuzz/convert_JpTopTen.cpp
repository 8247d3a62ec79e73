// Any bytes as the institutional day files the top ten reads (the first
// byte picks JP\CONVDATE, JP\2002.JP or JP\2330.JP, the rest is the file):
// JP.TXT is written with its six lists, each of at most one line here.
#include "convert/BarTextExport.h"
#include "convert/JpTopTen.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kFiles[] = {"JP/CONVDATE", "JP/2002.JP", "JP/2330.JP"};
    vPutFuzzFile(kFiles[pData[0] % 3], pData + 1, uSize - 1);
    vPutFuzzFile("OUT/.keep", pData, 0);
    vFuzzReached();
    N_TextExport::T_ExportCommodity t;
    t.sCode = "2330";
    t.sName = "x";
    const std::vector<N_TextExport::T_ExportCommodity> v{t};
    if (!N_TextExport::bExportJPTopTen(".\\OUT", v)) std::abort();
    std::ifstream in(sFuzzNative("OUT/JP.TXT"), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), {});
    size_t n = 0;
    for (char c : s) n += c == '\n';
    if (n > 6 * 3 + 5) std::abort();
    return 0;
}
