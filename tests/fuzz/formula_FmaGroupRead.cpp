// Any bytes as a formula group file: the reader must refuse what does not
// fit, and every formula block it then loads must stay inside the bytes.
#include "FuzzEntry.h"

#include <cstdint>
#include <string>
#include <vector>

#include "formula/FmaGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) uSize = 1 << 16;
    const std::string bytes(reinterpret_cast<const char*>(pData), uSize);
    CFmaGroup g;
    vFuzzReached();
    if (!g.bLoadMemory(bytes)) return 0;
    std::vector<CFmaGroup::TListed> list;
    g.bListPublicFormulas(list);
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    for (const auto& h : g.vHeaders()) g.bGetFormulaCode(h.szName, nodes, refs);
    return 0;
}
