#include "markets/index/StockHisDataModule.h"

#include "kernel/Kernel.h"
#include "shell/SystemConfig.h"

#include <atomic>

namespace N_ApKernel {

C_StockHisDataModule::C_StockHisDataModule(C_Kernel& rOwner) : m_rOwner(rOwner), m_oFields(this, this) {
    m_oManager.vSetOwnerKernel(&rOwner);
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true)) vTraceMissingChipSources();
}

C_StockHisDataModule::~C_StockHisDataModule() {
    m_oChip.vStop();
    m_oManager.vStop();
}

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
    m_oChip.vStop();
    m_oChip.vSetStockCodes(vCodes);
}

void C_StockHisDataModule::vRestartHisData() { m_oManager.bStart(0); }

void C_StockHisDataModule::vRestartChipAnalysis() { m_oChip.bStart(0); }

void C_StockHisDataModule::vSetReloadFlag(const std::string& sKind) { m_oChip.vSetReloadFlag(sKind); }

bool C_StockHisDataModule::bGetCapital(const std::string& sCode, int32_t& iCapital) {
    // The share capital is the fundamentals data's table, not a chip store.
    return bGetChipCapital(sCode, iCapital);
}

// The stored value behind each chip item of the stock layouts, by the
// item's layout index, unconverted: the fields round and scale it.
bool C_StockHisDataModule::bGetValue(const std::string& s, int iItem, double& d) {
    C_ChipAnalysisThread& c = m_oChip;
    d = 0.0;
    auto pick = [&](auto t, auto fn) {
        const bool b = c.bGetRecord(s, t);
        d = static_cast<double>(fn(t));
        return b;
    };
    using N_Kernel::I_StockChipSource;
    switch (iItem) {
        case 63: return pick(T_ChipMonthSalesStat{}, [](const auto& t) { return t.dMom; });
        case 64: return pick(T_ChipMonthSalesStat{}, [](const auto& t) { return t.dYoy; });
        case 80: return pick(T_ChipMonthSalesStat{}, [](const auto& t) { return t.dPrevMom; });
        case 81: return pick(T_ChipMonthSalesStat{}, [](const auto& t) { return t.dPrevYoy; });
        case 65: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dEps[0]; });
        case 73: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dEps[1]; });
        case 137: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dEps[4]; });
        case 74: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dGrossMargin; });
        case 75: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dPrevGrossMargin; });
        case 76: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dOperatingMargin; });
        case 77: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dPrevOperatingMargin; });
        case 94: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dNetMargin; });
        case 95: return pick(T_ChipIncomeStat{}, [](const auto& t) { return t.dPrevNetMargin; });
        case 66: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dShortMarginRatio; });
        case 67: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dPrevShortMarginRatio; });
        case 68: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dShortChange; });
        case 69: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dPrevShortChange; });
        case 107: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dMarginUseRate; });
        case 108: return pick(T_ChipMarginStat{}, [](const auto& t) { return t.dPrevMarginUseRate; });
        case 78: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPe; });
        case 79: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPrevPe; });
        case 90: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPb; });
        case 91: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPrevPb; });
        case 92: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.dYield; });
        case 93: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.dPrevYield; });
        case 134: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPbHigh; });
        case 135: return pick(T_ChipValuationStat{}, [](const auto& t) { return t.iPbLow; });
        case 82: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iForeignNet; });
        case 83: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iPrevForeignNet; });
        case 84: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iTrustNet; });
        case 85: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iPrevTrustNet; });
        case 86: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iDealerNet; });
        case 87: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iPrevDealerNet; });
        case 88: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iVolume; });
        case 89: return pick(T_ChipInstitutionalStat{}, [](const auto& t) { return t.iPrevVolume; });
        case 109: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dNetWorthPerShare; });
        case 110: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dPrevNetWorthPerShare; });
        case 111: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dDebtRatio; });
        case 112: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dPrevDebtRatio; });
        case 113: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dNonOperatingRatio; });
        case 114: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dPrevNonOperatingRatio; });
        case 115: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dRoe; });
        case 116: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dPrevRoe; });
        case 117: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dRoa; });
        case 118: return pick(T_ChipFinAnalysisStat{}, [](const auto& t) { return t.dPrevRoa; });
        case 119: return pick(T_ChipCashDividendStat{}, [](const auto& t) { return t.dCashDividend; });
        case 120: return pick(T_ChipCashDividendStat{}, [](const auto& t) { return t.dPrevCashDividend; });
        case 121: return pick(T_ChipCashFlowStat{}, [](const auto& t) { return t.dFreeCashFlow; });
        case 122: return pick(T_ChipCashFlowStat{}, [](const auto& t) { return t.dPrevFreeCashFlow; });
        case 123: d = c.dGetLargeHolderRate(s); return c.bHasHolding(s);
        case 124: d = c.dGetLargeHolderChange(s); return c.bHasHolding(s);
        case 125: d = c.dGetSmallHolderRate(s); return c.bHasHolding(s);
        case 126: d = c.dGetSmallHolderChange(s); return c.bHasHolding(s);
        case 136: {
            T_OIDayTradeStat t;
            const bool b = c.bGetRecord(s, t);
            d = c.dGetDayTradeRate(s);
            return b;
        }
        case I_StockChipSource::kDayTradeValue: return pick(T_OIDayTradeStat{}, [](const auto& t) { return t.DayTrade; });
        case I_StockChipSource::kDayTradeCount: return pick(T_OIDayTradeStat{}, [](const auto& t) { return t.Volumn; });
        case 138: return pick(T_OIBorrowStat{}, [](const auto& t) { return t.today_stock_remain; });
        case I_StockChipSource::kLendingEarlier:
            return pick(T_OIBorrowStat{}, [](const auto& t) { return t.last_stock_remain; });
        default: return false;
    }
}

namespace {

std::unique_ptr<N_Kernel::I_StockDerivedModule> pMakeModule(C_Kernel& rOwner) {
    return std::make_unique<C_StockHisDataModule>(rOwner);
}

}  // namespace

void vInstallStockHisData() { N_Kernel::vSetStockDerivedMaker(&pMakeModule); }

}  // namespace N_ApKernel
