// Any bytes as the margin table's files: as a result file
// YLOAN\<day><day>.OIC read into an array of three rows (a file that reads
// holds whole rows of stocks the name table knows), then as the margin ring
// YLOAN\1101.TOI that the computation reads (at most one row, of 1101, and
// its figures taken from days inside the range only).
#include "screens/statistics/TableFileOI.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

void vCheckOIRows(const std::vector<T_OIRow>& v, int n) {
    if (n < 0 || n > static_cast<int>(v.size())) std::abort();
    for (int i = 0; i < n; ++i)
        if (v[static_cast<size_t>(i)].wCode < 1 || v[static_cast<size_t>(i)].wCode > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bReady = bSetUp();
    (void)bReady;
    if (size > 65536) return 0;
    vClearFuzzRoot();
    vFuzzReached();
    // Days 19000 to 19005.
    const char* const pszRel = "YLOAN/4A384A3D.OIC";
    vPutFuzzFile(pszRel, data, size);
    C_TABLE_FILE_OI t(0);
    std::vector<T_OIRow> v(3);
    T_ResultArray a = T_ResultArray::tOf(v);
    const int n = t.iReadResultFile("4A384A3D.OIC", a);
    vCheckOIRows(v, n);
    if (n > 0 && (size != static_cast<size_t>(n) * sizeof(T_OIRow) || std::memcmp(v.data(), data, size) != 0))
        std::abort();

    vClearFuzzRoot();
    vPutFuzzFile("YLOAN/1101.TOI", data, size);
    v.assign(3, T_OIRow());
    const int m = t.iGetResults(19000, 19005, a);
    vCheckOIRows(v, m);
    if (m > 1) std::abort();
    if (m == 1 && (std::strcmp(v[0].szCode, "1101") != 0 || v[0].wCode != 1)) std::abort();
    return 0;
}
