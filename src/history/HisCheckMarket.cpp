// The program's market side of the clean-up: the kernel manager of the
// look-ups, commodities resolved as everywhere else, the international
// market map of the daily data, and the status box.
#include "decode/IntlDailyData.h"
#include "display/MessageBoxes.h"
#include "feed/NameID.h"
#include "history/HisCheck.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"

namespace KIV {

namespace {

class C_HisCheckMarket : public I_HisCheckMarket {
public:
    const N_ApKernel::C_ApKernel* pKernels() override { return N_ApKernel::pGetLookupManager(); }
    bool bCodeOfKey(const T_StockInfoKeys& tKey, std::string& sCode) override {
        C_Commodity c(tKey);
        if (!c.bIsValid()) return false;
        sCode = c.sGetCode();
        return !sCode.empty();
    }
    bool bKeyOfCode(const std::string& sCode, T_StockInfoKeys& tKey) override {
        C_Commodity c(sCode.c_str());
        if (!c.bIsValid() || !c.pGetKey()) return false;
        tKey = *c.pGetKey();
        return true;
    }
    bool bIntlValid(int32_t iMarket, const std::string& sId) override {
        T_NameID t;
        t.iID = iMarket;
        t.sName = sId;
        return C_Commodity(t).bIsValid();
    }
    void vIntlMarketMap(std::map<std::string, std::string>& mOut, bool bStocks) override {
        vBuildIntlMarketMap(mOut, bStocks);
    }
    void vStatus(const std::string& sText) override { vShowStatusBox(sText); }
};

}  // namespace

I_HisCheckMarket* pNewHisCheckMarket() {
    static C_HisCheckMarket s_market;
    return &s_market;
}

}  // namespace KIV
