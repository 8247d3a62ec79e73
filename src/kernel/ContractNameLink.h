#pragma once
// The contract resolver of new-form keys (futures, spreads, options) with
// its value reader and tick selection, reached through this interface by
// the locators and the commodity objects. The quote-value readers' resolver
// (C_ContractName) is made unless another factory is installed; a factory
// that makes nothing gets the stand-in that resolves nothing (traced once).
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_ApKernel {

class I_ContractName {
public:
    enum E_Resolution { RESOLVED_NONE = 0, RESOLVED_FUTURES = 1, RESOLVED_OPTIONS = 2, RESOLVED_OTHER = 3 };

    virtual ~I_ContractName() = default;
    virtual std::unique_ptr<I_ContractName> pClone() const = 0;
    // Resolves the key with the kernel links; false when no contract matches.
    virtual bool bFind(const T_StockInfoKeys& tKey) = 0;
    // The contract code of the trade date and the contract's name.
    virtual std::string sGetCode() const = 0;
    virtual std::string sGetName() const = 0;
    virtual E_Resolution eGetResolution() const = 0;
    // The key the value reader reads (the dated contract of a generic key).
    virtual T_StockInfoKeys oGetCurrentKey() = 0;
    // Quote field by number through the value reader; 0 when unknown.
    virtual int32_t lGetValue(int iField) = 0;
    // The contract's own update counter moved, or its kernel's counter did.
    virtual bool bUpdated() = 0;
    virtual bool bKernelChanged() = 0;
    // The tick selection of the resolver: mode 0 first list, 1 second, 2 both.
    virtual void vLoadTicks(int32_t iSelector1, int32_t iSelector2, int iMode) = 0;
    virtual int iTickCount() = 0;
    // 20-byte tick entries; null when there is no tick object.
    virtual const uint8_t* pTickAt(int i) = 0;
    virtual void vClearTicks() = 0;
};

using T_ContractNameFactory = std::unique_ptr<I_ContractName> (*)();
// Null restores the quote-value readers' resolver.
void vSetContractNameFactory(T_ContractNameFactory pfn);
// Never null.
std::unique_ptr<I_ContractName> pNewContractName();

}  // namespace N_ApKernel
