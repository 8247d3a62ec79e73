#pragma once
// What the stock quote blocks read to build their rows: the commodity keys
// of a named stock kernel (ascending code text), the stock record of a key
// and the name table's category tests. By default the kernel manager and
// the process-wide stock name table; tests install their own.
#include "foundation/StockInfoKeys.h"

#include <string>
#include <vector>

class I_QuoteStockSource {
public:
    virtual ~I_QuoteStockSource() = default;
    // False when no kernel has the name (the vector is then empty).
    virtual bool bKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vKeys) = 0;
    // The code text of the key's stock record; false when there is none.
    virtual bool bStockCode(const T_StockInfoKeys& key, std::string& sCode) = 0;
    // Categories "0121", "0122", "0223", "0224".
    virtual bool bIsCategoryStock(const std::string& sCode) = 0;
    // Category "06"; unless narrow also "0100", "0237", "0123", "0225", "0135", "0235".
    virtual bool bIsCategory06Stock(const std::string& sCode, bool bNarrow) = 0;
};

I_QuoteStockSource& rQuoteStockSource();
void vSetQuoteStockSource(I_QuoteStockSource* p);   // null: the built-in one
