#include "shell/ShellServices.h"

#include "foundation/BugOut.h"
#include "shell/AppAccessors.h"
#include "shell/StockInfoPageState.h"
#include "shell/SystemConfig.h"

#include <atomic>

namespace {

// Each stand-in traces the first time it is asked, so a missing service is
// visible instead of a silent success.
void vTraceOnce(std::atomic<bool>& bTraced, const char* pszWhat) {
    if (!bTraced.exchange(true)) iBugOut(0, "[shell] no %s installed; a stand-in answers", pszWhat);
}

class C_NoDownloadSchedule : public I_DownloadSchedule {
public:
    bool bInitDownloadSchedule() override {
        vTraceOnce(m_bTraced, "download schedule");
        return false;
    }
    bool bScheduleLoaded() override { return false; }
    bool bIsDownloadDue() override { return false; }
    std::atomic<bool> m_bTraced{false};
};

// The node's role as the LAN settings give it (NETWARE, the data-server switch).
class C_SettingsLanRole : public I_LanRole {
public:
    bool bIsDataServer() override { return bIsNetServer(); }
};

class C_NoBackgroundKernels : public I_BackgroundKernels {
public:
    bool bAccountsLoaded() override { return false; }
    void vAccountsStep() override {}
    void vRefreshAlarmSettings(const char*) override { vTraceOnce(m_bTraced, "alarm kernel"); }
    void vAlarmRoutine() override { vTraceOnce(m_bTraced, "alarm kernel"); }
    void vRobotRoutine() override { vTraceOnce(m_bRobot, "screening robot"); }
    std::atomic<bool> m_bTraced{false};
    std::atomic<bool> m_bRobot{false};
};

class C_NoShellDialogs : public I_ShellDialogs {
public:
    void vBeepAndWait(uint32_t) override { vTraceOnce(m_bTraced, "dialogs"); }
    int iShowListMenu(const std::vector<std::string>&) override {
        vTraceOnce(m_bTraced, "dialogs");
        return kListMenuCancel;
    }
    void vShowTextFile(const std::string&, const std::string&) override { vTraceOnce(m_bTraced, "dialogs"); }
    std::atomic<bool> m_bTraced{false};
};

C_NoDownloadSchedule g_tNoSchedule;
C_SettingsLanRole g_tSettingsLanRole;
C_NoBackgroundKernels g_tNoKernels;
C_NoShellDialogs g_tNoDialogs;

std::atomic<I_ShellScreens*> g_pScreens{nullptr};
std::atomic<I_DownloadSchedule*> g_pAutoTeleSchedule{nullptr};
std::atomic<I_LanRole*> g_pLanRole{nullptr};
std::atomic<I_BackgroundKernels*> g_pKernels{nullptr};
std::atomic<I_ShellDialogs*> g_pDialogs{nullptr};

}  // namespace

void vSetShellScreens(I_ShellScreens* p) { g_pScreens = p; }
void vSetDownloadSchedule(I_DownloadSchedule* p) { g_pAutoTeleSchedule = p; }
void vSetLanRole(I_LanRole* p) { g_pLanRole = p; }
void vSetBackgroundKernels(I_BackgroundKernels* p) { g_pKernels = p; }
void vSetShellDialogs(I_ShellDialogs* p) { g_pDialogs = p; }

I_ShellScreens* pShellScreens() { return g_pScreens; }
namespace {

template <typename T>
T& rOr(const std::atomic<T*>& p, T& rStandIn) {
    T* q = p;
    return q ? *q : rStandIn;
}

}  // namespace

I_DownloadSchedule& rDownloadSchedule() { return rOr<I_DownloadSchedule>(g_pAutoTeleSchedule, g_tNoSchedule); }
I_LanRole& rLanRole() { return rOr<I_LanRole>(g_pLanRole, g_tSettingsLanRole); }
I_BackgroundKernels& rBackgroundKernels() { return rOr<I_BackgroundKernels>(g_pKernels, g_tNoKernels); }
I_ShellDialogs& rShellDialogs() { return rOr<I_ShellDialogs>(g_pDialogs, g_tNoDialogs); }

void vTraceMissingShellServices() {
    if (!g_pScreens) iBugOut(0, "[shell] no screen manager installed");
    if (!g_pAutoTeleSchedule) iBugOut(0, "[shell] no download schedule installed");
    if (!g_pKernels) iBugOut(0, "[shell] no alarm or robot kernel installed");
    if (!g_pDialogs) iBugOut(0, "[shell] no dialogs installed");
    if (!bStatusTablesInstalled()) iBugOut(0, "[shell] no status or name tables installed");
    if (!bStockInfoPageServicesInstalled()) iBugOut(0, "[shell] no stock information page services installed");
}
