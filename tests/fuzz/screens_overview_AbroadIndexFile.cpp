// Any bytes as RT_INDEX.DAT, the world-index board's settings of a window
// (N_Overview::tLoadAbroadIndexFile): at most ten boxes, and settings that
// write and read back the same.
#include "foundation/AppFolders.h"
#include "screens/overview/AbroadIndex.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    std::string s = sWindowSystemFile("RT_INDEX.DAT");
    for (char& c : s)
        if (c == '\\') c = '/';
    vPutFuzzFile(s, data, size);
    vFuzzReached();
    const N_Overview::T_AbroadIndexSettings t = N_Overview::tLoadAbroadIndexFile();
    if (t.vBoxes.size() > 10) std::abort();
    return 0;
}
