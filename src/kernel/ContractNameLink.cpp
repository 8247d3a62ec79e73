#include "kernel/ContractNameLink.h"

#include "foundation/BugOut.h"
#include "kernel/ContractName.h"

#include <atomic>

namespace N_ApKernel {

namespace {

std::atomic<bool> g_bTraced{false};

class C_NoContractName : public I_ContractName {
public:
    std::unique_ptr<I_ContractName> pClone() const override { return std::make_unique<C_NoContractName>(); }
    bool bFind(const T_StockInfoKeys&) override {
        if (!g_bTraced.exchange(true)) iBugOut(0, "contract resolver not attached: contracts stay unresolved");
        return false;
    }
    std::string sGetCode() const override { return {}; }
    std::string sGetName() const override { return {}; }
    E_Resolution eGetResolution() const override { return RESOLVED_NONE; }
    T_StockInfoKeys oGetCurrentKey() override { return {}; }
    int32_t lGetValue(int) override { return 0; }
    bool bUpdated() override { return false; }
    bool bKernelChanged() override { return false; }
    void vLoadTicks(int32_t, int32_t, int) override {}
    int iTickCount() override { return 0; }
    const uint8_t* pTickAt(int) override { return nullptr; }
    void vClearTicks() override {}
};

std::unique_ptr<I_ContractName> pNewRealContractName() { return std::make_unique<C_ContractName>(); }

std::atomic<T_ContractNameFactory> g_pfnFactory{nullptr};

}  // namespace

void vSetContractNameFactory(T_ContractNameFactory pfn) { g_pfnFactory.store(pfn); }

std::unique_ptr<I_ContractName> pNewContractName() {
    T_ContractNameFactory pfn = g_pfnFactory.load();
    // Without a factory of its own the program makes the quote-value readers' resolver.
    std::unique_ptr<I_ContractName> p = pfn ? pfn() : pNewRealContractName();
    return p ? std::move(p) : std::make_unique<C_NoContractName>();
}

}  // namespace N_ApKernel
