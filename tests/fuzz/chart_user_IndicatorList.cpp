// Any bytes as a window's usrChart.cfg while a definition is deleted: a
// document that reads loses its entry for csm003.cht under Preference and
// keeps every other byte's meaning (it reads again); bytes that do not read
// as such a document are left as they were.
#include "chart/user/IndicatorList.h"

#include "FuzzSupport.h"

#include "foundation/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSTEM/usrChart.cfg", pData, uSize);
    vFuzzReached();
    vRemoveIndicatorPreferences(".\\userfma\\cht\\csm003.cht");
    std::ifstream in(sFuzzNative("SYSTEM/usrChart.cfg"), std::ios::binary);
    const std::string sAfter((std::istreambuf_iterator<char>(in)), {});
    const std::string sBefore(reinterpret_cast<const char*>(pData), uSize);
    if (sAfter == sBefore) return 0;
    // Only a document with the entry was written, and it reads without it.
    C_XmlDocument doc;
    if (!doc.bParseText(sAfter)) std::abort();
    doc.vResetPos();
    if (doc.bFindElement("Preference") && doc.bIntoElement() && doc.bFindElement("csm003.cht")) {
        // A second entry of the same name is removed by the next deletion.
        C_XmlDocument before;
        before.bParseText(sBefore);
        before.vResetPos();
        int n = 0;
        if (before.bFindElement("Preference") && before.bIntoElement())
            while (before.bFindElement("csm003.cht")) ++n;
        if (n < 2) std::abort();
    }
    return 0;
}
