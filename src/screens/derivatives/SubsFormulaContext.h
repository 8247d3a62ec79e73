#pragma once
// The pricing of one warrant: binds a warrant commodity to its underlying
// stock and to a pricing module made from the warrant list's facts, and
// recalculates the module from the live prices of both. A row of the
// warrant quote holds one; its columns read the module's results while
// m_bReady is set.
#include "foundation/SharePtr.h"
#include "kernel/CurStatus.h"
#include "screens/derivatives/SubsFormula.h"

#include <cstdint>
#include <string>

class C_Commodity;

namespace N_TRANS_SUBS {
struct T_SubsInfo;
}

class C_SubsFormulaContext {
public:
    C_SubsFormulaContext();
    ~C_SubsFormulaContext();
    C_SubsFormulaContext(const C_SubsFormulaContext&) = delete;
    C_SubsFormulaContext& operator=(const C_SubsFormulaContext&) = delete;

    // Binds the context to a warrant; m_bReady tells whether it succeeded.
    void vInitial(const C_Commodity& oWarrant);
    // From the live prices: false when not ready or when exactly one of the
    // two prices is 0 (the results are reset then).
    bool bRecalculate();
    // The module's calculation when ready; an exception resets the results.
    void vCalculate(double S, double W);
    std::string sGetMoneyness() const;

    // The steps of vInitial after the commodities: the warrant list's facts
    // to a module (false: not ready). iTradeDay: the day number of the
    // trade date.
    bool bCreateModule(const N_TRANS_SUBS::T_SubsInfo& tInfo, int iTradeDay);
    // The second half of bRecalculate, on prices already scaled.
    bool bRecalculateFrom(float S, float W);
    // A price of a current-status record in its unit: the trade price, else
    // (0) the reference price, over 10^decimals in single precision.
    static float fScaledPrice(int32_t iTrade, int32_t iReference, int32_t iDecimals);
    // The code under which the warrant list knows a warrant: the shown form
    // of an "H-" code, any other code as it is.
    static std::string sLookupCode(const std::string& sCode);
    // Days from the trade day to the expiry text "year/month/day"; false
    // without three pieces or with a month or day out of range.
    static bool bDaysToExpiry(const std::string& sExerEnd, int iTradeDay, int& iDays);

    bool m_bReady = false;
    N_System::N_Memory::C_SharePtr<N_SUBS_Formula::C_SubsFormulaModule> m_pModule;
    N_System::N_Memory::C_SharePtr<C_Commodity> m_pStock;
    N_ApKernel::C_CurStatus m_oStockStatus;
    int32_t m_iStockPriceIdx = -1;
    int32_t m_iStockRefIdx = -1;
    int32_t m_iStockDecimalIdx = -1;
    N_System::N_Memory::C_SharePtr<C_Commodity> m_pWarrant;
    N_ApKernel::C_CurStatus m_oWarrantStatus;
    int32_t m_iWarrantPriceIdx = -1;
    int32_t m_iWarrantRefIdx = -1;
    int32_t m_iWarrantDecimalIdx = -1;
};
