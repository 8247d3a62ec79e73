#include "markets/stock/StockDerivedData.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace N_ApKernel::N_Kernel {

namespace {

class C_NoDerivedData : public I_StockDerivedData {
public:
    bool bGetInt32(int, const std::string&, int32_t, int32_t&) override {
        vTrace();
        return false;
    }
    bool bGetDouble(int, const std::string&, int32_t, int32_t, double&) override {
        vTrace();
        return false;
    }

private:
    void vTrace() {
        if (!m_bTraced.exchange(true))
            iBugOut(0, "[StkAKernel] derived-data threads not attached: history and chip fields read 0");
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoDerivedData g_none;

}  // namespace

I_StockDerivedData& rNoStockDerivedData() { return g_none; }

}  // namespace N_ApKernel::N_Kernel

#include "markets/stock/StockDerivedThreads.h"

namespace N_ApKernel::N_Kernel {

namespace {

class C_NoThreads : public I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {
        if (!m_bTraced.exchange(true))
            iBugOut(0, "[StkAKernel] derived-data threads not attached: no history-derived fields");
    }
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoThreads g_noThreads;

}  // namespace

I_StockDerivedThreads& rNoStockDerivedThreads() { return g_noThreads; }

namespace {
std::atomic<T_StockDerivedMaker> g_fnDerivedMaker{nullptr};
}  // namespace

void vSetStockDerivedMaker(T_StockDerivedMaker fn) { g_fnDerivedMaker.store(fn); }
T_StockDerivedMaker pGetStockDerivedMaker() { return g_fnDerivedMaker.load(); }

}  // namespace N_ApKernel::N_Kernel
