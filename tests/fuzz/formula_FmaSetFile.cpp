// Any bytes as a formula set: the first two bytes give the length of a names
// file text, the rest is the set file. A damaged set must be refused with an
// empty set; what is read must write out as group source.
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
    if (!bOk && s.iListNumbers(v) != 0) __builtin_trap();
    (void)s.sGroupSource();
    (void)s.sSetBytes();
    (void)s.sNamesText();
    return 0;
}
