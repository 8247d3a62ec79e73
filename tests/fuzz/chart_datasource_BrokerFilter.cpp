// Any bytes as the broker filter of the broker charts: the window's
// FILTERF8.DAT, or with the first byte odd the shared FILTER.DAT
// (bReadFilterFile through vLoadBrokerFilter). A short file sets nothing.
#include "chart/datasource/BrokerData.h"
#include "foundation/AppFolders.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    std::string s = (data[0] & 1) ? sSystemFile("FILTER.DAT") : sTaskFile("FILTERF8.DAT");
    for (char& c : s)
        if (c == '\\') c = '/';
    vPutFuzzFile(s, data + 1, size - 1);
    vResetBrokerFilter();
    vFuzzReached();
    vLoadBrokerFilter();
    tBrokerFilter();
    return 0;
}
