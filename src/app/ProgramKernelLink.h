#pragma once
// The program's kernel record link: the quote-value readers, tick readers,
// contract names and the back-fill source reach the kernel manager's three
// link kernels through it: the sector-kind kernel's rows, kinds and ticks,
// the futures store's records, the options kernel's series, ticks and keys.
#include "kernel/CurValueReader.h"
#include "kernel/KernelFactory.h"

#include <functional>
#include <memory>
#include <vector>

class C_TARNKernel;
namespace N_ApKernel::N_Kernel {
class C_OptionKernel;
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
    bool bCopyFuturesCurStatus(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) override;
    // The option's row (the product's for a zero strike); false without.
    bool bCopyOptionRecord(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) override;
    bool bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) override;
    // The tick side: the sector kinds (type 0), the futures store (type 1)
    // and the options kernel (type 2).
    bool bMapNearFarKeyOrSelf(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) override;
    I_KernelTickTable* pGetTickTable(int32_t iType) override;
    int32_t iGetTickEntry(const T_ContractKey& tKey) override;
    // The store's manual-clear count: holders of its rows fetch them again.
    int32_t iGetFuturesValue() override;
    int32_t iGetTickCounter(int32_t iType, int32_t iTickEntry) override;
    // The options kernel's clear count (type 2); false without that kernel.
    bool bGetKernelChangeCounter(int32_t iType, uint16_t& wOut) override;
    // The options kernel's trade month and day.
    bool bGetOptionPair(uint8_t& by1, uint8_t& by2) override;
    // The series of one route, product index and month; false without the
    // options kernel or without such a series.
    bool bGetOptionKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byMonth, uint16_t wIndex, uint8_t byRoute) override;

    // The sector-kind kernel's kinds and the reload of SKINDIDX.XML; false
    // without that kernel.
    bool bGetKindList(std::vector<N_ApKernel::N_Kernel::T_KindListRecord>& v, int iGroup);
    bool bReloadKindFile();
    N_ApKernel::N_Kernel::C_TypeUnoKernel* pSectorKinds() const;

private:
    N_ApKernel::N_Kernel::C_RouteIndexKernel* pStore() const;
    N_ApKernel::N_Kernel::C_OptionKernel* pOptions() const;
    std::unique_ptr<I_KernelTickTable> m_pKindTicks;
    F_Kernel m_fKernel;
};

// Installs the link of the manager's kernels (null: removes it).
void vInstallProgramKernelLink(C_TARNKernel* pManager);
// The installed link; null before the kernels exist.
C_ProgramKernelLink* pProgramKernelLink();
