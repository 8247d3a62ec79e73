// Any bytes as a formula group source: the compiler must end with success or
// one error report, whatever the text, and never nest past its stack limit.
#include "FuzzEntry.h"

#include <cstdint>
#include <string>

#include "formula/FmaCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) uSize = 1 << 16;
    NPlatform::MyCompiler c;
    c.vOpenText(std::string(reinterpret_cast<const char*>(pData), uSize));
    vFuzzReached();
    if (!c.bRun() && c.rError().iFilled() != 1) __builtin_trap();
    return 0;
}
