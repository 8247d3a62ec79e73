#pragma once
// The derived-data part of a listed or OTC stock kernel: its history-derived
// quote fields thread, the fields of the stock layouts over it, and the
// thread controls the kernel entity drives; and its chip analysis thread,
// whose stores the chip fields read.
#include "markets/index/ChipAnalysisThread.h"
#include "markets/index/HisDataManger.h"
#include "markets/stock/StockDerivedFields.h"
#include "markets/stock/StockDerivedThreads.h"

#include <atomic>
#include <memory>

namespace N_ApKernel {

class C_StockHisDataModule : public N_Kernel::I_StockDerivedModule,
                             private N_Kernel::I_StockHistorySource,
                             private N_Kernel::I_StockChipSource,
                             private N_Kernel::I_StockDerivedThreads {
public:
    explicit C_StockHisDataModule(C_Kernel& rOwner);
    ~C_StockHisDataModule() override;

    N_Kernel::I_StockDerivedData* pData() override { return &m_oFields; }
    N_Kernel::I_StockDerivedThreads* pThreads() override { return this; }
    I_HisDataLookup* pHisData() override { return &m_oManager; }
    C_HisDataManger& rManager() { return m_oManager; }
    C_ChipAnalysisThread& rChip() { return m_oChip; }

private:
    bool bGetSums(const std::string& sCode, int iPeriod, bool bLongShort, N_Kernel::T_MaSums& t) override;
    bool bGetBars(const std::string& sCode, N_Kernel::E_BarList eList, std::vector<N_Kernel::T_HisBar>& v) override;
    bool bGetValue(const std::string& sCode, int iItem, double& dValue) override;
    bool bGetCapital(const std::string& sCode, int32_t& iCapital) override;

    void vSetCodes(const std::vector<std::string>& vCodes) override;
    void vRestartHisData() override;
    void vRestartChipAnalysis() override;
    void vSetReloadFlag(const std::string& sKind) override;

    C_Kernel& m_rOwner;
    C_HisDataManger m_oManager;
    C_ChipAnalysisThread m_oChip;
    N_Kernel::C_StockDerivedFields m_oFields;
};

// Every stock kernel built from now on gets its module.
void vInstallStockHisData();

}  // namespace N_ApKernel
