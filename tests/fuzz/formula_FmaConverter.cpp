// Any bytes as the conversion's outside input. First byte even: a marker
// file (counts bounded by the bytes, records in window order when written
// back). Odd: a first-generation source, each line translated; a line that
// fails leaves nothing, one that converts keeps only named items, and the
// set's group source is made from what converted.
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formula/FmaConverter.h"
#include "formula/FmaFolders.h"
#include "formula/FmaSetFile.h"
#include "formula/firstgen/FsError.h"

namespace {
class C_FuzzConvertErrors : public I_FsErrorSink {
public:
    void vReport(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 16) return 0;
    static C_FuzzConvertErrors s_tErrors;
    pSetFsErrorSink(&s_tErrors);
    const std::string sBytes(reinterpret_cast<const char*>(pData) + 1, uSize - 1);
    vFuzzReached();
    if ((pData[0] & 1) == 0) {
        T_FmaRecordMap u, p;
        if (!bFmaParseMarker(sBytes, u, p)) return 0;
        if (u.size() * 16 + p.size() * 16 + 4 > sBytes.size()) std::abort();
        T_FmaRecordMap u2, p2;
        if (!bFmaParseMarker(sFmaMarkerBytes(u, p), u2, p2) || u2.size() != u.size() || p2.size() != p.size())
            std::abort();
        return 0;
    }
    C_FmaConverter conv;
    conv.vSetTrace([](const std::string&) {});
    conv.vSetWindow(1 + pData[0] % 12);
    size_t b = 0;
    for (int iLine = 1; iLine <= 100 && b < sBytes.size(); ++iLine) {
        size_t e = sBytes.find('\n', b);
        if (e == std::string::npos) e = sBytes.size();
        const std::string sLine = sBytes.substr(b, e - b);
        b = e + 1;
        const bool bOk = conv.bConvertFormula(iLine & 1, iLine, sLine);
        if (bOk != (conv.mConverted().count(iLine) == 1)) std::abort();
        if (!bOk) continue;
        for (const T_FmaItem& t : conv.mConverted().at(iLine).vItems) {
            T_FmaItem c;
            std::memcpy(&c, &t, sizeof c);
            if (c.szName[0] == 0 || c.szName[32] != 0 || c.szNamespace[32] != 0) std::abort();
        }
    }
    C_FmaSetFile set;
    set.vReplaceFormulas(conv.mConverted());
    (void)set.sGroupSource();
    return 0;
}
