// Any bytes as every file of the first-generation store (name files,
// published sets, formula and condition lines): the store loads, answers
// each number, copies and saves, and the name files it writes on release
// read back as the same entries.
#include "formula/firstgen/FsStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<int, std::string>> vFuzzNames(const C_FS_NameMap& r) {
    std::vector<std::pair<int, std::string>> v;
    for (const T_FSNameEntry& e : r.vEntries()) v.emplace_back(e.iNumber, e.sName);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    for (const char* psz : {"SYSTEM/formula.map", "SYSTEM/condit.map", "SYSTEM/formmap.txt", "SYSTEM/conmap.txt",
                            "SYSTEM/FORMULA.TXT", "SYSTEM/CONDITIO.TXT"})
        vPutFuzzFile(psz, data, size);
    vFuzzReached();
    vFuzzRequire(bLoadFormulaStoreOf(0), "store load");
    std::string s;
    for (int i = 0; i <= 201; ++i) {
        pFormulaNames()->szLabel(i);
        pConditionNames()->szPaddedName(i);
        pPublishedFormulas()->szLabel(i);
        pPublishedFormulas()->bGetText(i, s);
        if (i < 101) bReadFormulaLine(i, s, i & 1);
    }
    sFormulaLabel(5);
    auto vNames = vFuzzNames(*pFormulaNames());
    vCopyToPublished(*pPublishedConditions(), *pConditionNames(), 0);
    pPublishedConditions()->bSave();
    pPublishedConditions()->bLoad();
    bWriteFormulaLine("D 1 C > 5MA", 7, 1);
    vReleaseFormulaStore();
    vFuzzRequire(bLoadFormulaStoreOf(0), "store reload");
    if (vFuzzNames(*pFormulaNames()) != vNames) std::abort();
    vReleaseFormulaStore();
    return 0;
}
