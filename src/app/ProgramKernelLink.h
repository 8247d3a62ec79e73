#pragma once
// The program's kernel record link: the quote-value readers, tick readers,
// contract names and the back-fill source reach the kernel manager's three
// link kernels through it. Built over the futures store so far; the
// sector-kind and options kernels are not built, and what they would
// answer is false, null or 0.
#include "kernel/CurValueReader.h"
#include "kernel/KernelFactory.h"

#include <functional>

class C_TARNKernel;
namespace N_ApKernel::N_Kernel {
class C_RouteIndexKernel;
}

class C_ProgramKernelLink : public I_KernelRecordLink {
public:
    // The kernel of a link role (the manager's pKernelOf); null when absent.
    using F_Kernel = std::function<N_ApKernel::C_Kernel*(N_ApKernel::E_KernelRole)>;
    explicit C_ProgramKernelLink(F_Kernel fKernel) : m_fKernel(std::move(fKernel)) {}

    bool bIsReady(int32_t iType, int32_t iEntry) override;
    bool bMapNearFarKey(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) override;
    int32_t iGetFuturesRecord(const T_StockInfoKeys& tKey) override;
    const uint8_t* pGetKindRecord(const T_StockInfoKeys&) override { return nullptr; }
    const uint8_t* pGetKindRecordByCode(const T_ReaderQuery&) override { return nullptr; }
    const uint8_t* pGetSectorRecordByText(const char*) override { return nullptr; }
    const uint8_t* pGetFuturesCurStatus(const T_StockInfoKeys& tKey) override;
    const uint8_t* pGetOptionRecord(const T_StockInfoKeys&) override { return nullptr; }
    bool bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) override;

private:
    N_ApKernel::N_Kernel::C_RouteIndexKernel* pStore() const;
    F_Kernel m_fKernel;
};

// Installs the link of the manager's kernels (null: removes it).
void vInstallProgramKernelLink(C_TARNKernel* pManager);
