// Any bytes as a day's long/short power file (".IBS"): the block stream and
// data set read end cleanly, and every table of the power form gives at
// most one day record and a fifth of its snapshots per series.
#include "download/PowerConvert.h"

#include "foundation/DataSet.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 18) return 0;
    vFuzzReached();
    std::istringstream in(std::string(reinterpret_cast<const char*>(pData), uSize));
    C_DataSet ds;
    bReadPowerSet(in, ds);
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    for (const std::string& s : vNames) {
        int32_t lDay = 0;
        if (!bPowerTableDay(s, lDay)) continue;
        T_PowerDay t;
        if (!bPowerFromTable(*ds.pFindTable(s), lDay, t)) continue;
        for (int i = 0; i < 2; ++i)
            if (t.avDay[i].size() > 1 || (t.avDay[i].empty() && !t.avFive[i].empty())) std::abort();
    }
    return 0;
}
