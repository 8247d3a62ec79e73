// Any bytes as a window's subtotal.cfg: only an empty file is unreadable;
// each slot holds at most 12 characters and no line end, and slots that
// fit their key's line are read back the same from the written form.
#include "broker/BrkSubtotal.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 12) return 0;
    vFuzzReached();
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    char a[2][14];
    std::memset(a, 'x', sizeof a);
    const bool bOk = N_BRKONESTK::bParseSubtotalCfg(sBytes, a);
    if (bOk != (uSize > 0)) std::abort();
    for (int k = 0; k < 2; ++k) {
        const void* pEnd = std::memchr(a[k], 0, sizeof a[k]);
        if (!pEnd) std::abort();
        if (std::strlen(a[k]) > 12 || std::strchr(a[k], '\n')) std::abort();
    }
    if (std::strlen(a[0]) <= 9 && std::strlen(a[1]) <= 6 && !std::strchr(a[0], '\r') &&
        !std::strchr(a[1], '\r')) {
        char b[2][14];
        if (!N_BRKONESTK::bParseSubtotalCfg(N_BRKONESTK::sSubtotalCfgBytes(a), b)) std::abort();
        if (std::strcmp(a[0], b[0]) != 0 || std::strcmp(a[1], b[1]) != 0) std::abort();
    }
    return 0;
}
