#include "broker/BrokerScreens.h"

#include "broker/BrkDealerScreen.h"
#include "broker/BrkDefScreen.h"
#include "broker/BrkFilter.h"
#include "broker/BrkHotScreen.h"
#include "broker/BrkOneStkScreen.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerDbConvert.h"
#include "broker/BrokerGroups.h"
#include "broker/BrokerNameMap.h"
#include "broker/BrokerStoreCheck.h"
#include "broker/FloatShares.h"
#include "chart/datasource/BrokerData.h"
#include "lists/Shuttle.h"
#include "shell/ScreenEntries.h"

namespace N_BRKBRK {

namespace {

class C_ProgramBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return ::iGetHisDefLength(); }
    bool bSetHisDefLength(int iDays) override { return ::bSetHisDefLength(iDays); }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int iGroup) override {
        v.clear();
        bLoadUserBrokerGroup(v, iGroup);
    }
    bool bLoadFloatShares() override { return ::bLoadFloatShares(); }
    bool bFloatSharesLoaded() override { return ::bFloatSharesLoaded(); }
    int iGetFloatShares(const std::string& sCode) override { return ::iGetFloatShares(sCode.c_str()); }
    void vLoadBrokerNames(std::map<std::string, std::string>& m) override {
        C_BrokerNameMap t;
        t.vLoad(false);
        m = t.mNames();
    }
    // The charts' condition chooser; the chosen condition becomes the
    // program-wide one at once, so an open chart reloads with it.
    bool bEditBrokerFilter(const std::string& sCfg, const std::string& sDat) override {
        if (!N_BRKFILTER::bChooseChartFilter(sCfg, sDat)) return false;
        T_BrokerFilter t;
        if (N_BRKFILTER::bReadBrkFilter(sDat, t)) vSetBrokerFilter(t);
        return true;
    }
};

}  // namespace

void vRegisterBrokerScreens() {
    static C_ProgramBrokerStatistics s_statistics;
    vSetBrokerStatistics(&s_statistics);
    // Screen 215; the market kind (0 listed, 1 OTC, 2 warrants) comes from the
    // launcher's market choice.
    vRegisterEntry("iBrokerStockRanking", [](T_EntryCall& c) {
        if (!c.pNav) return 102;
        return iBrkStkMain(*c.pNav, c.iArg1);
    });
    // Screen 214, the dealer ranking, of the launcher's market kind.
    vRegisterEntry("iDealerRanking", [](T_EntryCall& c) {
        if (!c.pNav) return 102;
        return N_BRKDEALER::iBrkDealerMain(*c.pNav, c.iArg1);
    });
    // The launcher's checks before any broker screen: the broker stores
    // open, and the float shares.
    vRegisterEntry("bLoadBrokerDateRange", [](T_EntryCall&) { return bCheckBrokerStores() ? 1 : 0; });
    // The broker menu's E: the user broker group editor.
    vRegisterEntry("iUserBrokerGroups", [](T_EntryCall&) { return N_BRKDEF::iBrkDefMain(); });
    vRegisterEntry("bLoadFloatingShares", [](T_EntryCall&) { return ::bLoadFloatShares() ? 1 : 0; });
    // Screen 212; C_PGUP/C_PGDN step through the market chosen before it:
    // the launcher's list type goes into the screen shuttle's list around
    // the screen (iArg1 0) and the list it had comes back after (iArg1 1).
    vRegisterEntry("iSingleStockBrokerRanking", [](T_EntryCall& c) {
        if (!c.pNav) return 102;
        // The launcher's market choice is in the list type: 2 OTC, 3 warrants.
        const int iKind = c.pNav->iListType == 2 ? 1 : c.pNav->iListType == 3 ? 2 : 0;
        return N_BRKONESTK::iBrkOneStkMain(*c.pNav, iKind);
    });
    // Screen 213 on the launcher's market choice.
    vRegisterEntry("iMainForceRanking", [](T_EntryCall& c) {
        if (!c.pNav) return 102;
        return N_BRKHOT::iBrkHotMain(*c.pNav, c.iArg1);
    });
    // The launcher's last step frees the broker screens' shared buffers:
    // here each screen owns its rows and frees them when it ends, so there
    // is nothing left to free (the launcher still calls it as its last step).
    vRegisterEntry("vFreeBrokerBuffers", [](T_EntryCall&) { return 0; });
    vRegisterEntry("vSetupBrokerNavigator", [](T_EntryCall& c) {
        thread_local C_StockList s_tKept;
        thread_local bool s_bKept = false;
        C_SHUTTLE& sh = rScreenShuttle();
        if (c.iArg1 == 0) {
            s_tKept = sh.rActive();
            s_bKept = true;
            if (c.pNav && c.pNav->iListType != 0) sh.iSetListType(c.pNav->iListType);
        } else if (s_bKept) {
            sh.rActive() = s_tKept;
            s_bKept = false;
        }
        return 0;
    });
}

}  // namespace N_BRKBRK
