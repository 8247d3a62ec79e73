#pragma once
// The index kernel's four tick managers, in their one order: trade ticks,
// order buy/sell statistics, trade statistics, market breadth counts. The
// kernel entity owns one set, opens it once with its tick mode, runs it on
// every routine step and clears it with the market.
#include "tickfile/IndexTickFiles.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

class C_IDXTickManagers {
public:
    // Creates the managers in order. In tick mode 3 they exist and stay
    // closed. The first that fails to open is traced with the kernel's
    // message and ends it: the managers after it are not created.
    bool bInitial(int32_t iTickMode);
    // Store flush of every open manager, and in tick mode 1 its file flush.
    void vRoutine();
    // Drops every tick of the four kinds; in tick mode 1 the day files
    // follow at the next routine step.
    void vClear();

    int32_t iTickMode() const { return m_iTickMode; }
    C_IDXTradeTickManager* pTrade() const { return m_pTrade.get(); }
    C_IDXBSTickManager* pBuySell() const { return m_pBuySell.get(); }
    C_IDXTSTickManager* pTradeStat() const { return m_pTradeStat.get(); }
    C_IDXUDTickManager* pBreadth() const { return m_pBreadth.get(); }

private:
    template <typename F>
    void vEach(F f) const {
        if (m_pTrade) f(*m_pTrade);
        if (m_pBuySell) f(*m_pBuySell);
        if (m_pTradeStat) f(*m_pTradeStat);
        if (m_pBreadth) f(*m_pBreadth);
    }

    int32_t m_iTickMode = NTick::NKernel::TICKMODE_NONE;
    std::unique_ptr<C_IDXTradeTickManager> m_pTrade;
    std::unique_ptr<C_IDXBSTickManager> m_pBuySell;
    std::unique_ptr<C_IDXTSTickManager> m_pTradeStat;
    std::unique_ptr<C_IDXUDTickManager> m_pBreadth;
};

}  // namespace N_ApKernel::N_Kernel
