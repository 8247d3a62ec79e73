// Any bytes as a statistics table's result file (the depository holdings
// table's GHR\<week><week>.TBX), read into an array of three records and
// then asked for through the cache as the screens ask: every read stays
// within the file and the array, a file that reads holds whole records of
// stocks the name table knows, and the cache leaves either nothing or the
// records it returns.
#include "screens/statistics/TableFile.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

void vCheckRows(const std::vector<T_GhrTableRecord>& v, int n) {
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
    // Days 108 and 130: weeks 16 and 19.
    const char* const pszRel = "GHR/00160019.TBX";
    vPutFuzzFile(pszRel, data, size);
    vFuzzReached();
    C_TABLE_FILE_GHR t(0);
    std::vector<T_GhrTableRecord> v(3);
    T_ResultArray a = T_ResultArray::tOf(v);
    const int n = t.iReadResultFile("00160019.TBX", a);
    vCheckRows(v, n);
    if (n > 0 && (size != static_cast<size_t>(n) * sizeof(T_GhrTableRecord) ||
                  std::memcmp(v.data(), data, size) != 0))
        std::abort();
    std::error_code ec;
    if (std::filesystem::file_size(sFuzzNative(pszRel), ec) != size) std::abort();
    std::fill(v.begin(), v.end(), T_GhrTableRecord{});
    const int m = t.iGetResults(108, 130, a);
    vCheckRows(v, m);
    // Read back, or computed: the three stocks without ring files.
    if (m != (n > 0 ? n : 3)) std::abort();
    const auto u = std::filesystem::file_size(sFuzzNative(pszRel), ec);
    if (ec || u != static_cast<uintmax_t>(m) * sizeof(T_GhrTableRecord)) std::abort();
    return 0;
}
