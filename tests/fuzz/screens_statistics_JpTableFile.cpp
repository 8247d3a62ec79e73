// Any bytes as the three institutional investors table's result file
// (JP\<start><end>.TBX) and as a stock's institutional day file
// (JP\1101.JP): the result file read into an array of three records stays
// within the file and the array and gives only whole records of stocks the
// name table knows, marked 1; the cache returns those or computes the three
// stocks; and a range without a result file computes from the day file
// without reading past it.
#include "screens/statistics/TableJP.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

void vCheckJpRows(const std::vector<T_JpTableRecord>& v, int n) {
    if (n < 0 || n > static_cast<int>(v.size())) std::abort();
    for (int i = 0; i < n; ++i) {
        const T_JpTableRecord r = v[static_cast<size_t>(i)];
        if (r.wCode < 1 || r.wCode > 3 || r.wKind != 0 || r.byMark != 1) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bReady = bSetUp();
    (void)bReady;
    if (size > 65536) return 0;
    vClearFuzzRoot();
    // Days 16 to 32: 00100020.TBX.
    const char* const pszRel = "JP/00100020.TBX";
    vPutFuzzFile(pszRel, data, size);
    vPutFuzzFile("JP/1101.JP", data, size);
    vFuzzReached();
    C_TABLE_FILE_JP t(0);
    std::vector<T_JpTableRecord> v(3);
    T_ResultArray a = T_ResultArray::tOf(v);
    const int n = t.iReadResultFile("00100020.TBX", a);
    vCheckJpRows(v, n);
    std::fill(v.begin(), v.end(), T_JpTableRecord{});
    const int m = t.iGetResults(16, 32, a);
    vCheckJpRows(v, m);
    if (m != (n > 0 ? n : 3)) std::abort();
    // Another range: computed from the day file whatever it holds.
    std::fill(v.begin(), v.end(), T_JpTableRecord{});
    const int k = t.iGetResults(-32768, 32767, a);
    vCheckJpRows(v, k);
    if (k != 3) std::abort();
    return 0;
}
