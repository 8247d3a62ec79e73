// Any bytes as a formula set: the first two bytes give the length of a names
// file text, the rest is the set file. A damaged set must be refused with an
// empty set; what is read writes out as group source of one statement a
// formula, or is refused.
#include "FuzzEntry.h"

#include <cstdint>
#include <string>
#include <vector>

#include "formula/FmaSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) uSize = 1 << 16;
    const std::string bytes(reinterpret_cast<const char*>(pData), uSize);
    size_t uNames = uSize >= 2 ? (pData[0] | pData[1] << 8) : 0;
    const std::string rest = uSize >= 2 ? bytes.substr(2) : std::string();
    if (uNames > rest.size()) uNames = rest.size();
    C_FmaSetFile s;
    s.vReadNamesText(rest.substr(0, uNames));
    vFuzzReached();
    const bool bOk = s.bReadSetBytes(rest.substr(uNames));
    std::vector<int> v;
    if (s.iListNumbers(v) != 0 && !bOk) __builtin_trap();
    std::string sSource, sError;
    if (s.bGroupSource(sSource, sError)) {
        // Names are quoted or words: no ";" but the one ending each formula.
        size_t uStatements = 0, uFormulas = 0;
        for (char c : sSource) uStatements += c == ';';
        for (int n : v) uFormulas += !s.pFormula(n)->vTokens.empty();
        if (uStatements != uFormulas) __builtin_trap();
    } else if (sError.empty()) {
        __builtin_trap();
    }
    (void)s.sSetBytes();
    (void)s.sNamesText();
    return 0;
}
