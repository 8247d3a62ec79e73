// Any bytes as an INI-form settings file: the reader keeps what it can read,
// a save keeps the damaged file aside first, and the saved file reads back
// to the same values.
#include "foundation/IniFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 131072) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("T.INI", data, size);
    std::string sFirst;
    vFuzzReached();
    {
        C_IniFile f("T.INI");
        char buf[64];
        f.iGetString(buf, sizeof buf, "d", "IP_ADDR", "SYSTEM");
        f.bSetValue("AUTO", "Y", "SYSTEM");
        sFirst = f.sFormat();
        if (!f.bSave()) return 0;
    }
    C_IniFile back("T.INI");
    if (back.iUnreadLines() != 0 || back.sFormat() != sFirst) std::abort();
    return 0;
}
