// Any bytes as a chart definition: the first two bytes give the length of a
// preference document text, the rest is the ".cht" text. A definition that
// reads is written as a new file, with its preference entry, and must read
// back with as many lines and conditions as its view had.
#include "chart/user/CustomChartDef.h"

#include "FuzzSupport.h"

#include "foundation/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    size_t uPref = uSize >= 2 ? (pData[0] | pData[1] << 8) : 0;
    const std::string sRest = uSize >= 2 ? sBytes.substr(2) : std::string();
    if (uPref > sRest.size()) uPref = sRest.size();
    C_XmlDocument pref;
    pref.bParseText(sRest.substr(0, uPref));
    const std::string sCht = sRest.substr(uPref);
    vPutFuzzFile("csm001.cht", reinterpret_cast<const uint8_t*>(sCht.data()), sCht.size());
    vFuzzReached();
    C_CustomChartDef def;
    if (!def.bLoad("csm001.cht", "D_1", &pref)) return 0;
    if (!def.pView()) std::abort();
    const T_CustomChartView view = *def.pView();
    def.vWritePreference(view);
    C_CustomChartDef out;
    out.vSetChartName("002", "x");
    out.vSave(view);
    if (view.vLines.empty() && view.vConditions.empty()) return 0;
    if (!out.bSaved()) std::abort();
    C_CustomChartDef back;
    if (!back.bLoad(out.sPath())) std::abort();
    if (back.vLines().size() != view.vLines.size() || back.vConditions().size() != view.vConditions.size())
        std::abort();
    return 0;
}
