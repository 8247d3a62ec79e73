#include "screens/quote/QuoteStockSource.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"
#include "kernel/TARNKernel.h"

#include <cstring>

namespace {

std::string sField(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

bool bInCategories(const std::string& sCode, std::initializer_list<const char*> names) {
    const int32_t iRow = iFindStockRowByCode(sCode.c_str());
    if (iRow < 0) return false;
    std::vector<int32_t> vCats;
    iCollectStockCategories(iRow, vCats);
    for (int32_t c : vCats) {
        const T_NameCategory* p = pGetCategory(c);
        if (!p) continue;
        const std::string s = sField(p->szCode, sizeof p->szCode);
        for (const char* n : names)
            if (s == n) return true;
    }
    return false;
}

class C_KernelStockSource : public I_QuoteStockSource {
public:
    bool bKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vKeys) override {
        vKeys.clear();
        if (!g_pTARNKernel || !g_pTARNKernel->pFindKernel(pszKernel)) return false;
        g_pTARNKernel->pGetAllKeysOf(pszKernel, vKeys, nullptr, nullptr);
        return true;
    }
    bool bStockCode(const T_StockInfoKeys& key, std::string& sCode) override {
        const T_StockNameRecord* p = pFindStockByKindCode(key.wKind(), key.wCode());
        if (!p) return false;
        sCode = sField(p->szCode, sizeof p->szCode);
        return true;
    }
    bool bIsCategoryStock(const std::string& sCode) override {
        return bInCategories(sCode, {"0121", "0122", "0223", "0224"});
    }
    bool bIsCategory06Stock(const std::string& sCode, bool bNarrow) override {
        if (bNarrow) return bInCategories(sCode, {"06"});
        return bInCategories(sCode, {"06", "0100", "0237", "0123", "0225", "0135", "0235"});
    }
};

C_KernelStockSource g_tBuiltIn;
I_QuoteStockSource* g_pSource = nullptr;

}  // namespace

I_QuoteStockSource& rQuoteStockSource() { return g_pSource ? *g_pSource : g_tBuiltIn; }
void vSetQuoteStockSource(I_QuoteStockSource* p) { g_pSource = p; }
