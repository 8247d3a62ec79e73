// Any bytes as a stored value of simulated day bars (LINE.INI "模擬K線"):
// the reader ends on its own, keeps no more rows than the count says, and a
// damaged value still gives the rows before the damage.
#include "chart/view/SimulatedBars.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 16384) return 0;
    vFuzzReached();
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    bool bDamaged = false;
    const std::vector<N_Tek::T_SimStoredRow> v = N_Tek::vReadSimulatedRows(s, "2330", &bDamaged);
    const long long llCount = std::atoll(s.c_str());
    if (llCount <= 0 && !v.empty()) std::abort();
    if (llCount > 0 && static_cast<long long>(v.size()) > llCount) std::abort();
    for (const N_Tek::T_SimStoredRow& r : v)
        if (r.sMarker.empty()) std::abort();
    return 0;
}
