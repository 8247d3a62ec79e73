// Any bytes as a margin or foreign-investor ring file (the first byte picks
// YLOAN\2330.TOI, YLOAN\1000.TOI or TWF\2330.TWF, the rest is the file): the
// text exports read it through the ring-file checks, write their files and
// never read past a record; a file the checks refuse gives no figure lines.
#include "convert/BarTextExport.h"
#include "convert/MarginTextExport.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    constexpr int kDay = 19727;
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kFiles[] = {"YLOAN/2330.TOI", "YLOAN/1000.TOI", "TWF/2330.TWF"};
    vPutFuzzFile(kFiles[pData[0] % 3], pData + 1, uSize - 1);
    vFuzzReached();
    N_TextExport::T_ExportCommodity t;
    t.sCode = "2330";
    t.sName = "x";
    const std::vector<N_TextExport::T_ExportCommodity> v{t};
    for (int iMarket : {0, 1}) {
        N_TextExport::g_iExportKind = iMarket;
        N_TextExport::bExportMarginDay(kDay, v);
        N_TextExport::bExportMarginStock(t, 0, 32767);
        N_TextExport::bExportMarketMargin(0, 32767, "x");
        N_TextExport::bExportForeignStock(t, 0, 32767);
    }
    N_TextExport::bExportMarginRanking(".", v);
    // One stock: the day file holds the date, the heading and at most one line.
    std::ifstream in(sFuzzNative("TXT/LOAN/1130105OI.TXT"), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), {});
    size_t n = 0;
    for (char c : s) n += c == '\n';
    if (n > 3) std::abort();
    return 0;
}
