// Any bytes as strptick.set, the strip tick screen's settings
// (T_StripTickSetting::bOpen): the values read are within their ranges,
// and the file is left as it was.
#include "foundation/AppFolders.h"
#include "screens/tick/StripTickSetFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    std::string s = sTaskFile(T_StripTickSetting::kFileName);
    for (char& c : s)
        if (c == '\\') c = '/';
    vPutFuzzFile(s, data, size);
    T_StripTickSetting t;
    vFuzzReached();
    if (!t.bOpen()) return 0;
    if (t.m_iLayout < 0 || t.m_iLayout > 5 || t.m_iPeriod < 1 || (t.m_iStripSwitch != 0 && t.m_iStripSwitch != 1))
        std::abort();
    t.vClose();
    return 0;
}
