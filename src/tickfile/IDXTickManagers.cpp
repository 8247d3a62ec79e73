#include "tickfile/IDXTickManagers.h"

namespace N_ApKernel::N_Kernel {

using NTick::NKernel::bCreateKernelTickManager;
using NTick::NKernel::TICKMODE_NONE;

// The breadth manager's message is our own: the kernel names only the
// first three, and a failed fourth must not go unsaid.
bool C_IDXTickManagers::bInitial(int32_t iTickMode) {
    m_pBreadth.reset();
    m_pTradeStat.reset();
    m_pBuySell.reset();
    m_pTrade.reset();
    m_iTickMode = iTickMode;
    return bCreateKernelTickManager(m_pTrade, iTickMode, "[IDXKernel] Tick Initial 失敗") &&
           bCreateKernelTickManager(m_pBuySell, iTickMode, "[IDXKernel] BSTick Initial 失敗") &&
           bCreateKernelTickManager(m_pTradeStat, iTickMode, "[IDXKernel] TSTick Initial 失敗") &&
           bCreateKernelTickManager(m_pBreadth, iTickMode, "[IDXKernel] UDTick Initial 失敗");
}

void C_IDXTickManagers::vRoutine() {
    if (m_iTickMode == TICKMODE_NONE) return;
    vEach([](auto& m) { m.vFlush(); });
}

void C_IDXTickManagers::vClear() {
    if (m_iTickMode == TICKMODE_NONE) return;
    vEach([](auto& m) { m.vClear(); });
}

}  // namespace N_ApKernel::N_Kernel
