#include "app/ProgramSystem.h"

#include "alarm/TrackingPopups.h"
#include "app/AlarmWiring.h"
#include "app/ScreenTickLists.h"
#include "decode/IntlDailyData.h"
#include "download/TeleFiles.h"
#include "feed/LtsSession.h"
#include "feed/LtsSessionHolder.h"
#include "feed/LtsTransport.h"
#include "foundation/BugOut.h"
#include "frame/LayoutScenario.h"
#include "frame/TaskState.h"
#include "frame/WebPages.h"
#include "fundamentals/FieldInfo.h"
#include "history/HisKinds.h"
#include "history/KindIndex.h"
#include "lists/KindCounts.h"
#include "lists/StockLedger.h"
#include "screening/RobotKernel.h"
#include "screens/quote/NewTradeRegistry.h"
#include "tradereport/TradeReportSystem.h"
#include "shell/ShellServices.h"
#include "shell/DataFeedBlock.h"
#include "shell/DdeServer.h"
#include "shell/TarnDllService.h"

namespace {

// "TsIP=" shows the address the session's transport uses now.
std::string sTransportServerIp() {
    C_LtsSessionHolder* p = g_pLtsSession;
    return p ? p->rSession().rTransport().szGetServerIP() : std::string();
}

}  // namespace

C_ProgramSystem::C_ProgramSystem()
    : C_MissingSystem(std::initializer_list<const char*>{}) {}

// The automatic download times of the day, anew at each construction.
bool C_ProgramSystem::bLoadTradeAccounts() { return N_TradeReport::bStartTradeReports(); }
void C_ProgramSystem::vReleaseTradeAccounts() { N_TradeReport::vStopTradeReports(); }

bool C_ProgramSystem::bLoadDownloadSchedule() { return rDownloadSchedule().bInitDownloadSchedule(); }

// The dividend store is rebuilt from its archives when it is missing.
bool C_ProgramSystem::bLoadExRightsData() {
    vEnsureDividendStore();
    return true;
}

void C_ProgramSystem::vNotifyMarketCleared() { vResetNewTradeRings(); }

// CUR_IMD.DAT (else CUR_OIMD.DAT) at the start of every cycle.
void C_ProgramSystem::vLoadIntlDailyData() { ::vLoadIntlDailyData(); }

void C_ProgramSystem::vReadCurrentLayoutScenario() { N_Frame::bLoadLayoutScenarioSettings(); }

// The sector index map; the history kinds read it, an empty one loads again.
bool C_ProgramSystem::bLoadKindIndex() {
    vLoadKindIndexXml();
    // Earlier versions wrote the 5-minute long/short Index files without ".IBS".
    KIV::iAddPowerMin5Extensions();
    return true;
}

// The process-wide stock table of the old kinds, from the name tables this
// cycle read; it fails only when it cannot be allocated.
bool C_ProgramSystem::bLoadStockLists() { return bRebuildStockTable() != 0; }

bool C_ProgramSystem::bWriteDataFeedInfo() {
    vSetServerIpSource(&sTransportServerIp);
    vWriteDataFeedInfo();
    return true;
}

// A service that cannot start leaves outside programs without answers; the
// program itself goes on.
bool C_ProgramSystem::bStartTarnDllService() {
    if (!::bStartTarnDllService()) iBugOut(0, "[TarnDllService] not started");
    return true;
}

void C_ProgramSystem::vStopTarnDllService() { ::bStopTarnDllService(); }

bool C_ProgramSystem::bStartDdeServer() {
    if (!::bStartDdeServer()) iBugOut(0, "[DDE] server not started");
    return true;
}

void C_ProgramSystem::vStopDdeServer() { ::vStopDdeServer(); }

bool C_ProgramSystem::bRebuildTaskRecords(bool bReload) { return N_Frame::bInitTaskStates(bReload); }

bool C_ProgramSystem::bSetupTickUtilities() {
    vSetupScreenTickLists();
    return true;
}

bool C_ProgramSystem::bLoadFundamentalFields() { return bInitFieldInfoTable(); }

// The investment ledger, anew at every construction (after the stock table,
// whose held-stock marks it fills); the one before it is saved first. A file
// that does not read leaves the ledger empty and the start goes on; a ledger
// without its tables is not kept (its screen would read them), and only one
// that cannot be made at all fails the construction.
bool C_ProgramSystem::bLoadInvestmentAccounts() {
    const int32_t iResult = bCreateStockLedger();
    if (iResult == 1) return true;
    vDestroyStockLedger();
    iBugOut(0, "[程式初始化] the investment ledger could not be made (%d): key B stays closed", iResult);
    return iResult != 0;
}

void C_ProgramSystem::vFreeConstructed() {
    vFreeFieldInfoTable();
    vFreeScreenTickLists();
    // Its destructor writes BALANCE.DAT and BASETUP.DAT.
    vDestroyStockLedger();
    N_Frame::vFreeTaskStates();
    if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
}

void C_ProgramSystem::vCloseBrowserWindows() { N_Frame::vCloseBrowserWindows(); }

// A kernel that does not start fails the construction.
bool C_ProgramSystem::bCreateAlarmKernel(const std::string& sFolder) {
    if (!bStartProgramAlarmKernel(sFolder)) {
        iBugOut(0, "[程式初始化] the alarm kernel's thread did not start");
        return false;
    }
    // The tracking systems start with the kernel, and fail the construction with it.
    if (N_Alarm::bStartTracking()) return true;
    iBugOut(0, "[程式初始化] the tracking systems did not start");
    return false;
}

void C_ProgramSystem::vClearAlarmKernel() {
    N_Alarm::vStopTracking();
    vClearProgramAlarmKernel();
}

bool C_ProgramSystem::bCreateRobotKernel(const std::string& sFolder) {
    if (N_FastSrchRobot::bStartRobotKernel(sFolder)) return true;
    iBugOut(0, "[程式初始化] the screening robot's thread did not start");
    return false;
}

void C_ProgramSystem::vClearRobotKernel() { N_FastSrchRobot::vClearRobotKernel(); }
