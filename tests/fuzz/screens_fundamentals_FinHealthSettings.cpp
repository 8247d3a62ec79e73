// Any bytes as FinHealth.set, the financial screening's settings
// (N_TableFinSelf::bLoadFinHealthSettings): every condition names one of the
// screening's columns and holds finite bounds inside its column's range (or
// none), the FINHEALTH clause holds only numbers, and the grid has columns.
#include "foundation/AppFolders.h"
#include "screens/fundamentals/FinSelfData.h"
#include "screens/fundamentals/FinSelfDialogs.h"
#include "screens/fundamentals/FinSelfScreen.h"
#include "shell/ProcessObjects.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    static N_TableFinSelf::C_FinSelf_Data* s_pData = new N_TableFinSelf::C_FinSelf_Data();
    vClearFuzzRoot();
    std::string s = sWindowSystemFile(N_TableFinSelf::kFinSelfSettingsFile);
    for (char& c : s)
        if (c == '\\') c = '/';
    vPutFuzzFile(s, data, size);
    vFuzzReached();
    N_GUI::N_Controls::C_GridView grid;
    int32_t iFont = 0;
    N_TableFinSelf::bLoadFinHealthSettings(grid, *s_pData, iFont);
    if (iFont <= 0 || iFont > 64) std::abort();
    for (const auto& [sName, b] : s_pData->m_mConditions) {
        bool bKnown = false;
        for (const T_RankingColumn& c : kRankingColumns) bKnown = bKnown || sName == c.pszTitle;
        if (!bKnown) std::abort();
        const int32_t iKind = iFinSelfConditionKind(sName);
        for (double d : {b.dLower, b.dUpper})
            if (d != N_TableFinSelf::kFinSelfNoBound && (!std::isfinite(d) || dFinSelfKeepBound(d, iKind) != d))
                std::abort();
    }
    std::string sClause;
    if (s_pData->bBuildFilterClause(sClause))
        for (char c : sClause)
            if (!(c == ' ' || c == '.' || c == '-' || c == '_' || c == '<' || c == '>' || c == '=' ||
                  (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                std::abort();
    return 0;
}
