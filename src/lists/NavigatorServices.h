#pragma once
// What the stock navigator's side lists ask of the market-data kernels, the
// international code maps and the sector-index kernel. The built-in ones
// work over the kernel manager's kernels; tests install their own.
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One kind of the sector-index kernel: two NUL-padded 16-byte texts.
struct T_SectorKind {
    char szText[16] = {};
    char szText2[16] = {};
};
static_assert(sizeof(T_SectorKind) == 32);

class I_NavigatorServices {
public:
    virtual ~I_NavigatorServices() = default;
    // A kernel's all-keys answer for two filter texts; false without the kernel.
    virtual bool bKernelKeys(const std::string& sKernel, const std::string& s1, const std::string& s2,
                             std::vector<T_StockInfoKeys>& vOut) = 0;
    // The same from the kernel that holds a key; empty texts mean no filter.
    virtual bool bKernelKeysForKey(const T_StockInfoKeys& key, const std::string& s1, const std::string& s2,
                                   std::vector<T_StockInfoKeys>& vOut) = 0;
    // The list-changed answer (1) of a kernel by name or by one of its keys.
    virtual int32_t iKernelListChanged(const std::string& sKernel) = 0;
    virtual int32_t iKernelListChangedForKey(const T_StockInfoKeys& key) = 0;
    // A kernel's item list.
    virtual bool bKernelItems(const std::string& sKernel, const std::string& s1, const std::string& s2,
                              std::vector<T_IdText>& vOut) = 0;
    virtual bool bKernelItemsForItem(const T_IdText& item, const std::string& s1, const std::string& s2,
                                     std::vector<T_IdText>& vOut) = 0;
    // International code map 1 (stock markets) or 0 (raw materials).
    virtual void vListIntlCodes(int32_t iMap, std::vector<T_IdText>& vOut) = 0;
    // The key of the commodity a text names (a commodity object built from it).
    virtual bool bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tOut) = 0;
    // The futures contract whose code, in its shown form, is the text: the
    // key made of its current record's bytes 0-3; false without contract data.
    virtual bool bFindContractKey(const std::string& sShownCode, T_StockInfoKeys& tOut) = 0;
    // The international market map: "id,text" -> market tag.
    virtual void vBuildIntlMarketMap(std::map<std::string, std::string>& mOut) = 0;
    // False when the sector-index kernel does not exist.
    virtual bool bSectorKernelExists() = 0;
    // The kinds of one group (2 "STKTYPE", 3 "OTCTYPE", 4 "TSEOTH"); false when it cannot give them.
    virtual bool bGetKindList(int32_t iGroup, std::vector<T_SectorKind>& vOut) = 0;
};

I_NavigatorServices& rNavigatorServices();
void vSetNavigatorServices(I_NavigatorServices* p);   // null: the kernels' own again
