#pragma once
// The two derived-data threads of a stock kernel entity, as the entity
// drives them: the history-derived data thread and the chip-analysis
// thread. They are built with the index and derived-data module; until it
// installs them, the stand-in records nothing and traces once at start.
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel {
class C_Kernel;
class I_HisDataLookup;
}  // namespace N_ApKernel

namespace N_ApKernel::N_Kernel {

class I_StockDerivedThreads {
public:
    virtual ~I_StockDerivedThreads() = default;
    // The codes of the market's stocks, copied in at start.
    virtual void vSetCodes(const std::vector<std::string>& vCodes) = 0;
    // Stop if running, start again and wait until it runs.
    virtual void vRestartHisData() = 0;
    virtual void vRestartChipAnalysis() = 0;
    // The chip-analysis thread's reload flag of a history kind ("updateDB",
    // "updateJP", "updateOI" (two flags), "UpDateGHR").
    virtual void vSetReloadFlag(const std::string& sKind) = 0;
};

// Traces once that the threads are missing.
I_StockDerivedThreads& rNoStockDerivedThreads();

class I_StockDerivedData;

// The derived-data module's part of one stock kernel: what its fields, its
// entity and the update hub use. The kernel owns it.
class I_StockDerivedModule {
public:
    virtual ~I_StockDerivedModule() = default;
    virtual I_StockDerivedData* pData() = 0;
    virtual I_StockDerivedThreads* pThreads() = 0;
    virtual N_ApKernel::I_HisDataLookup* pHisData() = 0;
};

// The program installs the maker before it builds its kernels; each stock
// kernel asks it for its module. Without one the stand-ins stay.
using T_StockDerivedMaker = std::unique_ptr<I_StockDerivedModule> (*)(N_ApKernel::C_Kernel& rOwner);
void vSetStockDerivedMaker(T_StockDerivedMaker fn);
T_StockDerivedMaker pGetStockDerivedMaker();

}  // namespace N_ApKernel::N_Kernel
