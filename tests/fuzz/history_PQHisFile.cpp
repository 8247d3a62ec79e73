// Any bytes as a price-volume history file, loaded by a reader (which must
// change nothing) and by a writer that puts one day (which rewrites it
// whole): every read stays within the file, every loaded day is in order
// with at most 2000 pairs, and the rewrite reads back in the same bounds.
#include "history/PQHisFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

void vCheck(const PQHisFile& f) {
    if (!f.bIsValid() || f.iGetDayCount() < 0 || f.iGetDayCount() > kPQMaxDays) std::abort();
    std::vector<T_PQ_ITEM> v;
    for (int i = 0; i < f.iGetDayCount(); ++i) {
        if (i > 0 && f.iGetDay(i) <= f.iGetDay(i - 1)) std::abort();
        const int n = f.iGetDayPQ(f.iGetDay(i), v);
        if (n <= 0 || n > kPQMaxBlockPairs || static_cast<size_t>(n) != v.size()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    vFuzzRequire(!sFuzzRoot().empty(), "data root");
    vClearFuzzRoot();
    const char* const pszRel = "HIS/PQL/2/3/2330";
    vPutFuzzFile(pszRel, data, size);
    int iHeld = 0;
    vFuzzReached();
    {
        PQHisFile f("2330", PQHisFile::READER);
        vCheck(f);
        iHeld = f.iGetDayCount();
        T_PQ_ITEM a[MAX_ACCU_ITEM];
        int n = 0;
        for (int i = 0; i < f.iGetDayCount(); ++i) f.bAddDayPQ(f.iGetDay(i), a, n, 0.5f);
        if (n < 0 || n > MAX_ACCU_ITEM) std::abort();
    }
    std::error_code ec;
    if (std::filesystem::file_size(sFuzzNative(pszRel), ec) != size) std::abort();
    {
        PQHisFile f("2330");
        vCheck(f);
        const T_PQ_ITEM t{100, 1};
        f.putDayPQ(32000, &t, 1);
        f.bDeleteBefore(f.iGetDayCount() > 1 ? f.iGetDay(1) : 0);
    }
    PQHisFile g("2330", PQHisFile::READER);
    vCheck(g);
    if (g.iGetDayCount() > iHeld + 1) std::abort();
    return 0;
}
