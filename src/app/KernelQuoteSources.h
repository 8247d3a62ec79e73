#pragma once
// The market-data kernels as the outside-program services read them: the
// request service's commodities and the DDE server's topics, both resolved
// from a code text through the commodity objects and read through their
// current-status and tick handles.
#include "shell/DdeTopicMap.h"
#include "shell/DllCommodityCache.h"

class C_KernelDllSource : public I_DllCommoditySource {
public:
    std::unique_ptr<I_DllCommodity> pResolve(const std::string& sCode) override;
};

class C_KernelDdeSource : public I_DdeQuoteSource {
public:
    std::unique_ptr<I_DdeCommodity> pResolve(const std::string& sCode) override;
    std::unique_ptr<I_DdeCommodity> pResolveOption(const std::string& sUnderlying, int32_t iStrike, char cLetter) override;
};

// Both, installed for the life of the object.
class C_KernelQuoteSources {
public:
    C_KernelQuoteSources();
    ~C_KernelQuoteSources();
    C_KernelQuoteSources(const C_KernelQuoteSources&) = delete;
    C_KernelQuoteSources& operator=(const C_KernelQuoteSources&) = delete;

private:
    C_KernelDllSource m_tDll;
    C_KernelDdeSource m_tDde;
};
