// Any bytes as the second-generation smart selection's files: FS2DISP.CFG
// (the screen's five groups), fs2resit.dat (the stored result) and
// fs2slfid.dat (the last self-select candidates). The groups come out in
// range with every text NUL-terminated; a result or key file is taken only
// at its exact length, and what it gives fits the bytes.
#include "screening/FS2Screen.h"
#include "screening/ScreeningFiles.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    const std::string s(reinterpret_cast<const char*>(data), size);
    vFuzzReached();
    {
        C_FS2Screen tScreen;
        tScreen.vSetUserFolder("USERFMA");
        tScreen.bParseConfig(s);
        if (tScreen.iCurrentGroup() < 0 || tScreen.iCurrentGroup() > 4) std::abort();
        for (int g = 0; g < 5; ++g) {
            T_FS2SearchSetting& t = tScreen.rGroup(g);
            if (t.iScope < 0 || t.iScope > 7 || t.iList < 0 || t.iList > 9) std::abort();
            if (std::strlen(t.tSearch.szTitle) > 32 || std::strlen(t.tSearch.szGroup) > 32) std::abort();
            for (const T_FS2FormulaRef& r : t.atDisplay)
                if (std::strlen(r.szFormula) > 32 || r.iParamCount < 0 || r.iParamCount > 8) std::abort();
            // A stored group name is a plain name or nothing.
            if (bIsPlainFS2GroupName(t.tSearch) && std::strpbrk(t.tSearch.szGroup, "\\/:")) std::abort();
        }
        (void)tScreen.sScopeText();
        // The destructor writes the groups into the fuzz root.
    }
    std::vector<T_FS2Result> vRows;
    T_FS2SearchSetting t;
    if (bParseFS2ResultBytes(s, vRows, t) && kFS2ResultHead + vRows.size() * sizeof(T_FS2Result) != size) std::abort();
    std::vector<T_StockInfoKeys> vKeys;
    if (bParseSelfIDBytes(s, vKeys) && 2 + vKeys.size() * 11 != size) std::abort();
    return 0;
}
