// Any bytes as a file name in the drop folder: its day parses or is refused,
// and its category is one of the table's or none.
#include "convert/DropFolder.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 512) return 0;
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    vFuzzReached();
    int32_t lDay = 0;
    if (!bParseTransFileDate(s, lDay) && s.find('-') == std::string::npos) std::abort();
    const int i = iFindDropCategory("cvstrans\\" + s);
    if (i < 0 || i > 23) std::abort();
    return 0;
}
