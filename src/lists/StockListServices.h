#pragma once
// What the list files need of the kernels and of the quote-screen settings:
// the present key of a futures contract, the collected commodities, the
// keys of a kernel, whether a dynamic key is an index future, push
// registration, and the potential-stock page of a window's first quote
// block. The built-in ones work over the kernel manager's kernels and the
// push registry; tests install their own.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

struct T_ListCommodity {
    std::string sCode;
    T_StockInfoKeys tKey;
};

class I_StockListServices {
public:
    virtual ~I_StockListServices() = default;
    // The present key of the commodity a futures key text names; false when absent.
    virtual bool bFindPresentKey(const std::string& sKeyText, T_StockInfoKeys& tOut) = 0;
    // The commodities of today's commodity set: -1 when collecting fails,
    // else their number (0: the set holds no keys).
    virtual int32_t iCollectCommodities(std::vector<T_ListCommodity>& vOut) = 0;
    // Every key of a kernel by name; none when the kernel is absent.
    virtual void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vOut) = 0;
    // A dynamic key whose current status belongs to "摩根" or "台指".
    virtual bool bIsIndexFutures(const T_StockInfoKeys& key) = 0;
    virtual void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) = 0;
    virtual void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) = 0;
    // The keys of a market kind in one of the collection modes; false when
    // no source list was filled.
    virtual bool bCollectCommodities(uint8_t byMarket, int32_t iMode, std::vector<T_StockInfoKeys>& vOut) = 0;
    // FS_stock_item of the first quote block in a window's NQUOSCRN.SET; -1 unread.
    virtual int32_t iFsStockItemOf(int32_t iWindow) = 0;
};

I_StockListServices& rStockListServices();
void vSetStockListServices(I_StockListServices* p);  // null: the kernels' own again
