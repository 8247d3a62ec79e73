#include "app/SystemUtilitiesWiring.h"

#include "decode/LegacyClearing.h"
#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/StartScreen.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "frame/FunctionMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/UserDataBackup.h"
#include "history/DeleteUselessHistory.h"
#include "feed/LanLink.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/KernelFactory.h"
#include "kernel/TARNKernel.h"
#include "kernel/UpdateCounters.h"
#include "markets/stock/OCSKernel.h"
#include "settings/ManualDial.h"
#include "settings/RemoteAssistance.h"
#include "settings/SettingsScreen.h"
#include "settings/SystemUtilities.h"
#include "settings/WeekMonthRebuild.h"
#include "shell/AppAccessors.h"
#include "shell/ConfigSettings.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <cstring>

namespace {

// The commodities of the rebuild, from the name tables and the kernels.
class C_ProgramRebuildSources : public N_Settings::I_RebuildSources {
public:
    std::vector<N_Settings::T_RebuildStock> vStocks() override {
        std::vector<N_Settings::T_RebuildStock> v;
        for (int iKind = 0; iKind <= 2; ++iKind)
            for (int iRow = 0;; ++iRow) {
                T_CommodityLocator t;
                t.vSetKindRow(iKind, iRow);
                if (!t.bHasRow()) break;
                v.push_back({t.sGetCode(), t.sGetName(), iKind});
            }
        return v;
    }
    std::optional<std::vector<N_Settings::T_RebuildStock>> oEmergingStocks() override {
        auto* p = g_pTARNKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_OCSKernel*>(
                                      g_pTARNKernel->pKernelOf(N_ApKernel::KR_OCS))
                                : nullptr;
        if (!p) return std::nullopt;
        std::vector<std::pair<uint8_t*, T_StockInfoKeys>> vList;
        p->vGetCommodityList(vList);
        std::vector<N_Settings::T_RebuildStock> v;
        for (const auto& tRow : vList) {
            const T_StockInfoKeys& tKey = tRow.second;
            C_Commodity c(tKey);
            if (c.bIsValid()) v.push_back({c.sGetCode(), c.sGetName(), 0});
        }
        return v;
    }
    bool bFutureKey(const char* pszCode, T_StockInfoKeys& tKey) override {
        C_Commodity c(pszCode);
        const T_StockInfoKeys* p = c.bIsValid() ? c.pGetKey() : nullptr;
        if (!p) return false;
        tKey = *p;
        return true;
    }
    bool bIndexExists(const char* pszId) override { return C_Commodity(pszId).bIsValid(); }
    void vShowName(const std::string& s) override { vShowCommodityText(s.c_str()); }
    void vStartTimer() override { ::vStartScreenTimer(); }
    void vStopTimer() override { ::vStopScreenTimer(); }
};

void vBackupRestore() {
    for (int i; (i = N_Frame::iMenuBackupRestore()) != 27 && i != N_Settings::kUtilitiesClosing;) {
        auto bAsk = [](const char* psz) { return iYesNoBox(psz, 0, 0) == 1; };
        switch (i) {
            case 0:
                vMessageBoxF(91, "%s", N_Frame::bBackupUserLists() ? "自選股備份完成" : "自選股備份失敗");
                break;
            case 1:
                if (bAsk("是否還原自選股") && N_Frame::bRestoreUserLists()) vMessageBoxF(91, "%s", "自選股還原完成");
                break;
            case 2:
                vMessageBoxF(91, "%s", N_Frame::bBackupUserSectors() ? "自設類股備份完成" : "自設類股備份失敗");
                break;
            case 3:
                if (bAsk("是否還原自設類股") && N_Frame::bRestoreUserSectors()) vMessageBoxF(91, "%s", "自設類股還原完成");
                break;
            case 4:
                vMessageBoxF(91, "%s", N_Frame::bBackupNotes() ? "備份完成" : "備份失敗");
                break;
            case 5:
                if (bAsk("是否還原備註備份") && N_Frame::bRestoreNotes()) vMessageBoxF(91, "%s", "備註備份還原完成");
                break;
            default:
                break;
        }
    }
}

// D: the markets cleared by hand.
void vManualClear() {
    if (!bAskManualClear()) {
        ::vStopScreenTimer();
        return;
    }
    ::vStartScreenTimer();
    // The push set is forgotten (the screens register again as they show
    // their commodities), and the screening robot's picked lists with it.
    vClearCommodityPush();
    if (bHasEntry("vClearRobotList"))
        iCallService("vClearRobotList", 0);
    else
        iBugOut(0, "[手動清盤] no screening robot in the program: no robot list to clear");
    // The markets through the kernel manager, and in the same clearing, while
    // its routines are stopped, the old current-status tables and ticks.
    iClearLegacyData(kClearTicks, "手動清盤");
    vBumpUpdateCounters();
    if (bIsNetServer()) {
        // The LAN clients clear theirs on this notice.
        uint8_t abNotice[21] = {0x26, 0x0C, 0x0C, 0x02};
        vLAN_SendPacket(static_cast<int>(sizeof abNotice), abNotice);
    }
    // The two market indexes' members asked for again.
    vRequestMarketBackfill();
    iBugOut(0, "[手動清盤] the push set, the markets and the old tables are cleared; the indexes are asked for again");
    vShowStatusBox("手動清盤完成");
    ::vStopScreenTimer();
}

// A tool of another part that is not in the program yet says so.
int iToolEntry(const char* pszEntry) {
    if (bHasEntry(pszEntry)) return iCallService(pszEntry, 27);
    vMessageBoxF(91, "%s", "此功能尚未開放");
    return 0;
}

class C_ProgramUtilitiesHost : public N_Settings::I_UtilitiesHost {
public:
    int iScreenIndex() override { return iGetCurrentScreenIndex(); }
    bool bNameTablesDamaged() override { return g_tCycle.byNameTablesMissing != 0; }
    bool bLanClient() override { return bIsNetClient(); }
    int iMenu(const std::vector<N_Settings::T_UtilityEntry>& v) override {
        std::vector<std::pair<const char*, int>> vRows;
        for (const auto& e : v) vRows.push_back({e.pszText, e.iKey});
        const int k = N_Frame::iMenuKeyedTexts(vRows);
        iBugOut(0, "[menu] 系統服務 -> %d", k);
        return k;
    }
    void vErrorBox(const std::string& s, int iSeconds) override { vMessageBoxF(iSeconds * 1000 / 55, "%s", s.c_str()); }
    bool bYesNo(const std::string& s) override { return iYesNoBox(s, 0, 0) == 1; }
    int iRunTool(int iKey) override {
        // A tool of its own screen leaves its page behind: the menu comes
        // back over the start screen, as it first came.
        const auto fnBack = [](int i) {
            vShowStartScreen();
            return i;
        };
        switch (iKey) {
            case 'C': return fnBack(iToolEntry("iRunHistoryEditor"));
            case 'T': return fnBack(iToolEntry("iRunTextExport"));
            case 'E': return fnBack(N_SetUpSys::iRunSystemSettings());
            case 'D': vManualClear(); return 0;
            case 'R': return bStartRemoteAssistance() ? 1 : 0;
            case 'S': bCheckRemoteNetwork(); return 0;
            case 'K': KIV::vDeleteDelistedHistory(); return 0;
            case 'V': KIV::vCompactDatabases(); return 0;
            case 'B': vBackupRestore(); return 0;
            default: return 0;
        }
    }
    int iChooseLayoutScenario() override {
        const int k = N_Frame::iMenuLayoutScenario();
        return k == 27 || k == 'Q' ? -1 : k;
    }
    bool bSwitchLayoutScenario(int iScenario) override { return N_Frame::bSwitchLayoutScenario(iScenario); }
    void vRebuildWeekMonth() override {
        C_ProgramRebuildSources src;
        N_Settings::vRebuildWeekMonth(src);
    }
    std::string sTaskFile(const std::string& s) override { return ::sTaskFile(s); }
};

}  // namespace

void vRegisterSystemUtilities() {
    // Code 121 (S on the main function list): the system utilities.
    vRegisterEntry("iSettingsCatalogue", [](T_EntryCall& c) {
        C_ProgramUtilitiesHost h;
        const N_Settings::T_UtilitiesOutcome o = N_Settings::tSystemUtilities(h);
        c.iArg2 = o.iResult;
        return o.iNextScreen == 116 ? int(SCREEN_LAYOUT_RELOAD) : int(SCREEN_START);
    });
    // Code 113 (2 on the system commands): the manual dial; the dispatcher
    // reconnects and logs in again on true.
    vRegisterEntry("bLoginDialog", [](T_EntryCall&) {
        if (!N_Settings::bManualDial(rManualDialAddress(), g_tConfig.sServerAddress())) return 0;
        // Traced before it is set: a session retrying a lost server reads the
        // address on its own thread and may dial it at once.
        iBugOut(0, "[手動撥號] 連線位置[%s]", rManualDialAddress().c_str());
        C_ConfigSettings().vSetServerAddress(rManualDialAddress());
        g_tLoopFlags.bTypedAddress = true;
        return 1;
    });
}
