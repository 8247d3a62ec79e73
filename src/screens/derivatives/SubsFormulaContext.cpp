/*
 * Links one warrant to its underlying stock and keeps a pricing module supplied with both prices.
 * vInitial comes first: it stores both commodities with their status and field indexes, reads the
 * warrant's terms and has bCreateModule build the module. bRecalculate then scales the stored
 * fields into prices and hands them to bRecalculateFrom, which clears the old results and
 * calculates anew. m_bReady guards this path: it is set only after a module was built, and without
 * it the calculating methods do nothing.
 */
#include "screens/derivatives/SubsFormulaContext.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "gui/TextSearch.h"
#include "kernel/Commodity.h"
#include "lists/KindCode.h"
#include "screens/derivatives/SubsInfo.h"
#include "shell/AppAccessors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The leading number of a text, else 0, saturating instead of overflowing
// (the list's texts come from a server file).
int32_t iLeadingInt(const std::string& s) {
    const long l = std::strtol(s.c_str(), nullptr, 10);
    if (l > INT32_MAX) return INT32_MAX;
    if (l < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(l);
}

// Blank text counts as 0, so a warrant without a limit price gets barrier 0 and with it the plain
// model.
double dLeadingNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

}  // namespace

C_SubsFormulaContext::C_SubsFormulaContext() = default;
C_SubsFormulaContext::~C_SubsFormulaContext() = default;

std::string C_SubsFormulaContext::sLookupCode(const std::string& sCode) {
    // The warrant list keys a warrant by its shown code: a letter form
    // ("H-0003") is looked up by its digits, a code in digits as it is.
    if (sCode.compare(0, 2, "H-") != 0) return sCode;
    char sz[100] = {};
    std::strncpy(sz, sCode.c_str(), sizeof sz - 1);
    bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz));
    return sz;
}

bool C_SubsFormulaContext::bDaysToExpiry(const std::string& sExerEnd, int iTradeDay, int& iDays) {
    std::vector<std::string> v;
    N_GUI::vSplitString(sExerEnd, "/ ", v);
    if (v.size() != 3) return false;
    const int32_t iYear = iLeadingInt(v[0]), iMonth = iLeadingInt(v[1]), iDay = iLeadingInt(v[2]);
    // Checked before the values are narrowed to uint8_t, where a day of 257 would turn into 1.
    if (iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > 31) return false;
    // The expiry date at 13:30, the close of the stock market: with the
    // program's seconds count (day starts 18000 above a multiple of 86400)
    // s - 46800 then lies 19800 s into the expiry's day number, so the
    // division gives whole days (30 days after the trade day gives 30).
    T_PacketDate d{iYear, static_cast<uint8_t>(iDay), static_cast<uint8_t>(iMonth)};
    // The minute stands before the hour here, as the day stands before the month in the date
    // above.
    T_PacketTime t{30, 13, 0, 0};
    const int64_t s = lDateTimeToSeconds(d, t);
    const int64_t llDays = (s - kExpiryShift) / kSecondsPerDay - iTradeDay;
    if (llDays > INT32_MAX || llDays < INT32_MIN) return false;
    iDays = static_cast<int>(llDays);
    return true;
}

bool C_SubsFormulaContext::bCreateModule(const N_TRANS_SUBS::T_SubsInfo& tInfo, int iTradeDay) {
    // Dropped first, so a failed attempt leaves the context not ready even if m_pModule still
    // holds an older module.
    m_bReady = false;
    int iDays = 0;
    if (!bDaysToExpiry(tInfo.strExerEnd, iTradeDay, iDays)) return false;
    const double dBarrier = dLeadingNumber(tInfo.strLimitPrice);
    const double dRatio = dLeadingNumber(tInfo.strRatio);
    // The list gives percentages: 35.5 becomes 0.355.
    const double dVolatility = dLeadingNumber(tInfo.strHisVolatility) / 100.0;
    const double dRate = dLeadingNumber(tInfo.strTD1Y) / 100.0;
    const double dStrike = dLeadingNumber(tInfo.strStrike);
    if (!N_SUBS_Formula::bCreateSubsFormulaModule(m_pModule, tInfo.strKind, dStrike, iDays, dRate, dVolatility,
                                                  dRatio, dBarrier))
        return false;
    m_bReady = true;
    return true;
}

void C_SubsFormulaContext::vInitial(const C_Commodity& oWarrant) {
    m_bReady = false;
    if (!oWarrant.bIsValid() || oWarrant.iGetOldKind() != 2) return;
    m_pWarrant.vReset(new C_Commodity(oWarrant));
    m_oWarrantStatus = N_ApKernel::C_CurStatus();
    m_pWarrant->oGetCurStatus(m_oWarrantStatus);
    const std::string sStock = m_oWarrantStatus.sGetTextByName("標的股代碼", "");
    m_pStock.vReset(new C_Commodity(sStock.c_str()));
    if (!m_pStock->bIsValid()) return;
    m_oStockStatus = N_ApKernel::C_CurStatus();
    m_pStock->oGetCurStatus(m_oStockStatus);
    // The indexes are looked up once here, so a recalculation reads its fields by position instead
    // of searching by name.
    m_iStockPriceIdx = m_oStockStatus.iGetIndexByName("成交價");
    m_iStockRefIdx = m_oStockStatus.iGetIndexByName("參考價");
    m_iStockDecimalIdx = m_oStockStatus.iGetIndexByName("小數位數");
    m_iWarrantPriceIdx = m_oWarrantStatus.iGetIndexByName("成交價");
    m_iWarrantRefIdx = m_oWarrantStatus.iGetIndexByName("參考價");
    m_iWarrantDecimalIdx = m_oWarrantStatus.iGetIndexByName("小數位數");
    N_TRANS_SUBS::T_SubsInfo tInfo;
    if (!N_TRANS_SUBS::bGetSubsInfo(sLookupCode(m_pWarrant->sGetCode()), tInfo)) return;
    if (bCreateModule(tInfo, C_PLOV_STOCK_SERVICE::iGetTradeDay())) bRecalculate();
}

float C_SubsFormulaContext::fScaledPrice(int32_t iTrade, int32_t iReference, int32_t iDecimals) {
    // A trade price of 0 counts as none, and the reference price stands in for it.
    const int32_t p = iTrade != 0 ? iTrade : iReference;
    // 10^|d| by repeated squaring, in single precision as the rows keep it.
    float fBase = 10.0f, fScale = 1.0f;
    // Negating as unsigned is defined even for INT32_MIN. For 5, the bits 1 and 4 multiply in 10
    // and 10000, giving 100000.
    for (uint32_t e = iDecimals < 0 ? 0u - static_cast<uint32_t>(iDecimals) : static_cast<uint32_t>(iDecimals); e;
         e >>= 1) {
        if (e & 1u) fScale *= fBase;
        fBase *= fBase;
    }
    // 12345 with 2 decimals is 123.45; with -2 it is 1234500.
    return iDecimals < 0 ? static_cast<float>(p) * fScale : static_cast<float>(p) / fScale;
}

bool C_SubsFormulaContext::bRecalculate() {
    if (!m_bReady) return false;
    auto price = [](const N_ApKernel::C_CurStatus& h, int32_t iPrice, int32_t iRef, int32_t iDec) {
        return fScaledPrice(h.iGetInt32ByIndex(iPrice), h.iGetInt32ByIndex(iRef), h.iGetInt32ByIndex(iDec));
    };
    return bRecalculateFrom(price(m_oStockStatus, m_iStockPriceIdx, m_iStockRefIdx, m_iStockDecimalIdx),
                            price(m_oWarrantStatus, m_iWarrantPriceIdx, m_iWarrantRefIdx, m_iWarrantDecimalIdx));
}

bool C_SubsFormulaContext::bRecalculateFrom(float S, float W) {
    if (!m_bReady) return false;
    // Clearing comes first, so a missing price cannot leave the results of earlier prices on show.
    m_pModule->vResetResults();
    if (S != 0.0f && W != 0.0f) {
        vCalculate(static_cast<double>(S), static_cast<double>(W));
        return true;
    }
    // With both prices missing, the cleared results count as success; with just one missing the
    // answer is false.
    return S == 0.0f && W == 0.0f;
}

void C_SubsFormulaContext::vCalculate(double S, double W) {
    if (!m_bReady) return;
    try {
        m_pModule->vCalculate(S, W);
    } catch (...) {
        // A throw midway may leave some results already written, so they are all cleared;
        // bRecalculateFrom still returns true.
        m_pModule->vResetResults();
        iBugOut(0, "[權證公式] 運算 Exception [%s][%d]", __FILE__, __LINE__);
    }
}

// The empty text tells an unready context from a module whose cleared moneyness is "A".
std::string C_SubsFormulaContext::sGetMoneyness() const { return m_bReady ? m_pModule->m_strMoneyness : std::string(); }
