// Any bytes as the price-volume table's settings file PQ.SAV: only 24 bytes
// that begin with 256 and "PQCONFIG" are a record, and a record's values
// are taken within their limits.
#include "screens/statistics/PQScreen.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vFuzzReached();
    T_PQ_SAVE t;
    const bool b = bParsePQSave(data, size, t);
    if (b != (size >= 24 && data[0] == 0 && data[1] == 1 && std::memcmp(data + 2, "PQCONFIG", 8) == 0)) std::abort();
    if (!b) return 0;
    const T_PQ_SAVE r = tClampPQSave(t);
    if (r.sMode < 0 || r.sMode > 2 || r.sDecayRate < 0 || r.sDecayRate > 100 || r.sDecayDays < 0 || r.sDecayDays > 90 ||
        r.asPeriod[0] < 1 || r.asPeriod[0] > 90 || r.asPeriod[1] < 1 || r.asPeriod[1] > 90 || r.sLines < 0 || r.sLines > 2)
        std::abort();
    if (r.sBars != t.sBars) std::abort();
    return 0;
}
