#pragma once
// The two derived-data threads of a stock kernel entity, as the entity
// drives them: the history-derived data thread and the chip-analysis
// thread. They are built with the index and derived-data module; until it
// installs them, the stand-in records nothing and traces once at start.
#include <string>
#include <vector>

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

}  // namespace N_ApKernel::N_Kernel
