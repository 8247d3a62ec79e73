/*
 * Feeds the stock blocks from the kernel manager and the stock name table through an interface
 * that can be replaced. Callers go through rQuoteStockSource(), which falls back to the built-in
 * source while none is set.
 */
#include "screens/quote/QuoteStockSource.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"
#include "kernel/TARNKernel.h"

#include <cstring>

namespace {

// Bounded by the field size, so a code that fills its field without a closing zero is still read
// correctly.
std::string sQuoteStockSourceField(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

class C_KernelStockSource : public I_QuoteStockSource {
public:
    bool bKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vKeys) override {
        // Cleared before the lookup, so a false return also leaves the vector empty.
        vKeys.clear();
        if (!g_pTARNKernel || !g_pTARNKernel->pFindKernel(pszKernel)) return false;
        g_pTARNKernel->pGetAllKeysOf(pszKernel, vKeys, nullptr, nullptr);
        return true;
    }
    bool bStockCode(const T_StockInfoKeys& key, std::string& sCode) override {
        const T_StockNameRecord* p = pFindStockByKindCode(key.wKind(), key.wCode());
        if (!p) return false;
        sCode = sQuoteStockSourceField(p->szCode, sizeof p->szCode);
        return true;
    }
    // The leading :: is needed: without it the member would call itself without end.
    bool bIsCategoryStock(const std::string& sCode) override { return ::bIsCategoryStock(sCode); }
    bool bIsCategory06Stock(const std::string& sCode, bool bNarrow) override {
        return ::bIsCategory06Stock(sCode, bNarrow ? 1 : 0);
    }
};

C_KernelStockSource g_tBuiltIn;
I_QuoteStockSource* g_pSource = nullptr;

}  // namespace

I_QuoteStockSource& rQuoteStockSource() { return g_pSource ? *g_pSource : g_tBuiltIn; }
// The source is not owned and must outlive its use here.
void vSetQuoteStockSource(I_QuoteStockSource* p) { g_pSource = p; }
