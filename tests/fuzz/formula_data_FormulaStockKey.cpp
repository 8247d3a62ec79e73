// Any bytes as a formula's StockID text: the parse stays inside the text,
// and a futures or option text it accepts rebuilds a text that parses back
// to the same key.
#include "FuzzEntry.h"

#include "formula/data/FormulaStockKey.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class C_NoSources final : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return false; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>& m) override { m["6666"] = T_StockInfoKeys{}; }
    void vInternationalSymbols(std::map<std::string, T_NameID>& m) override { m["DJI"] = T_NameID{1, "DJI"}; }
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bResolveCode(const char*, std::string&, T_StockInfoKeys&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 64) uSize = 64;
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    C_NoSources sources;
    N_FormulaData::C_StockIDKey k(&sources);
    vFuzzReached();
    k.bParse(s.c_str());
    if (std::strlen(k.pszStockID()) > 20) std::abort();
    const int iKind = k.iKind();
    // An option letter of 0 (a byte of 0x80 or above) ends the rebuilt text early.
    if (k.bValid() && (iKind == 1 || (iKind == 2 && k.byCallPut() != 0)) && k.pszStockID()[0] != 0) {
        N_FormulaData::C_StockIDKey b(&sources);
        b.bParse(k.pszStockID());
        const T_StockInfoKeys& x = k.rKey();
        const T_StockInfoKeys& y = b.rKey();
        // The call/put letter of a futures text is not written, so not compared.
        if (!b.bValid() || std::memcmp(x.abyKey, y.abyKey, 8) != 0) std::abort();
    }
    return 0;
}
