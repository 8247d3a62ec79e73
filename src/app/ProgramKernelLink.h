#pragma once
// The program's kernel record link: the quote-value readers, tick readers,
// contract names and the back-fill source reach the kernel manager's three
// link kernels through it: the sector-kind kernel's rows, kinds and ticks,
// the futures store's records. The options kernel is not built; what it
// would answer is false, null or 0.
#include "kernel/CurValueReader.h"
#include "kernel/KernelFactory.h"

#include <functional>
#include <memory>
#include <vector>

class C_TARNKernel;
namespace N_ApKernel::N_Kernel {
class C_RouteIndexKernel;
class C_TypeUnoKernel;
struct T_KindListRecord;
}

class C_ProgramKernelLink : public I_KernelRecordLink {
public:
    // The kernel of a link role (the manager's pKernelOf); null when absent.
    using F_Kernel = std::function<N_ApKernel::C_Kernel*(N_ApKernel::E_KernelRole)>;
    explicit C_ProgramKernelLink(F_Kernel fKernel) : m_fKernel(std::move(fKernel)) {}

    bool bIsReady(int32_t iType, int32_t iEntry) override;
    bool bMapNearFarKey(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) override;
    int32_t iGetFuturesRecord(const T_StockInfoKeys& tKey) override;
    const uint8_t* pGetKindRecord(const T_StockInfoKeys& tKey) override;
    // Query numbers 2 to 17 name the kind's related series (its attributes
    // of the same number); others the code's own row.
    const uint8_t* pGetKindRecordByCode(const T_ReaderQuery& tQuery) override;
    const uint8_t* pGetSectorRecordByText(const char* pszId) override;
    const uint8_t* pGetFuturesCurStatus(const T_StockInfoKeys& tKey) override;
    const uint8_t* pGetOptionRecord(const T_StockInfoKeys&) override { return nullptr; }
    bool bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) override;
    // The tick side: the sector kinds (type 0) and the futures store (type
    // 1); options answer nothing.
    bool bMapNearFarKeyOrSelf(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) override;
    I_KernelTickTable* pGetTickTable(int32_t iType) override;
    int32_t iGetTickEntry(const T_ContractKey& tKey) override;
    // The store's manual-clear count: holders of its rows fetch them again.
    int32_t iGetFuturesValue() override;
    int32_t iGetTickCounter(int32_t iType, int32_t iTickEntry) override;

    // The sector-kind kernel's kinds and the reload of SKINDIDX.XML; false
    // without that kernel.
    bool bGetKindList(std::vector<N_ApKernel::N_Kernel::T_KindListRecord>& v, int iGroup);
    bool bReloadKindFile();
    N_ApKernel::N_Kernel::C_TypeUnoKernel* pSectorKinds() const;

private:
    N_ApKernel::N_Kernel::C_RouteIndexKernel* pStore() const;
    std::unique_ptr<I_KernelTickTable> m_pKindTicks;
    F_Kernel m_fKernel;
};

// Installs the link of the manager's kernels (null: removes it).
void vInstallProgramKernelLink(C_TARNKernel* pManager);
// The installed link; null before the kernels exist.
C_ProgramKernelLink* pProgramKernelLink();
