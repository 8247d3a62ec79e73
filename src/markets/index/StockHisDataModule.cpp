#include "markets/index/StockHisDataModule.h"

#include "foundation/BugOut.h"
#include "kernel/Kernel.h"
#include "shell/SystemConfig.h"

namespace N_ApKernel {

C_StockHisDataModule::C_StockHisDataModule(C_Kernel& rOwner) : m_rOwner(rOwner), m_oFields(this, nullptr) {
    m_oManager.vSetOwnerKernel(&rOwner);
}

C_StockHisDataModule::~C_StockHisDataModule() { m_oManager.vStop(); }

bool C_StockHisDataModule::bGetSums(const std::string& sCode, int iPeriod, bool bLongShort, N_Kernel::T_MaSums& t) {
    t = N_Kernel::T_MaSums{};
    if (bLongShort) {
        T_CommonMaSums c;
        if (!m_oManager.bGetCommonMa(sCode, c)) return false;
        const bool bLong = iPeriod == 60;
        t.iDay = c.iLastDay;
        t.uCount = static_cast<uint32_t>(c.iCount);
        t.llCurrent = bLong ? c.iLongSum : c.iShortSum;
        t.llPrevious = bLong ? c.iLongSumBack1 : c.iShortSumBack1;
        t.llPreviousNoTrade = bLong ? c.iLongSumBefore1 : c.iShortSumBefore1;
        return true;
    }
    // The line whose period the field asks for.
    const T_CountSwitch* a[5] = {&g_tConfig.tDayM1, &g_tConfig.tDayM2, &g_tConfig.tDayM3, &g_tConfig.tDayM4,
                                 &g_tConfig.tDayM5};
    int k = 0;
    while (k < 5 && !(a[k]->bOn && a[k]->iCount == iPeriod)) ++k;
    T_MaSums s;
    if (k == 5 || !m_oManager.bGetMaSums(sCode, s)) return false;
    t.iDay = s.iLastDay;
    t.uCount = static_cast<uint32_t>(s.iCount);
    t.llCurrent = s.atLine[k].iSum;
    t.llPrevious = s.atLine[k].iBack1;
    t.llPreviousNoTrade = s.aiBefore1[k];
    t.llSecond = s.aiBack2[k];
    t.llSecondNoTrade = s.aiBefore2[k];
    return true;
}

bool C_StockHisDataModule::bGetBars(const std::string& sCode, N_Kernel::E_BarList eList,
                                    std::vector<N_Kernel::T_HisBar>& v) {
    v.clear();
    std::vector<T_PriceBar> vBars;
    const auto eKind = static_cast<C_HisDataManger::E_BarKind>(eList - N_Kernel::BARS_DAY);
    if (!m_oManager.bGetBars(eKind, sCode, vBars)) return false;
    // Day bars carry seconds; the longer periods a day number already.
    for (const T_PriceBar& b : vBars)
        v.push_back({eList == N_Kernel::BARS_DAY ? b.iTime / 86400 : b.iTime, b.fClose});
    return true;
}

void C_StockHisDataModule::vSetCodes(const std::vector<std::string>& vCodes) {
    // A pass still running reads the list: it stops first.
    m_oManager.vStop();
    m_oManager.vSetStockCodes(vCodes);
}

void C_StockHisDataModule::vRestartHisData() { m_oManager.bStart(0); }

void C_StockHisDataModule::vRestartChipAnalysis() {
    if (!m_bChipTraced.exchange(true))
        iBugOut(0, "[%s] chip analysis thread not built: chip fields read 0", m_rOwner.rName().c_str());
}

void C_StockHisDataModule::vSetReloadFlag(const std::string&) {}

namespace {

std::unique_ptr<N_Kernel::I_StockDerivedModule> pMakeModule(C_Kernel& rOwner) {
    return std::make_unique<C_StockHisDataModule>(rOwner);
}

}  // namespace

void vInstallStockHisData() { N_Kernel::vSetStockDerivedMaker(&pMakeModule); }

}  // namespace N_ApKernel
