// Program entry: the data root, the user-habit record, then start-up and the
// application cycles of the shell over the services the program has.
#include "app/ProgramParts.h"
#include "app/AlarmMaintenanceWiring.h"
#include "app/AlarmWiring.h"
#include "app/ProgramSystem.h"
#include "download/TeleServices.h"
#include "foundation/IniFile.h"
#include "foundation/BugOut.h"
#include "foundation/ChannelManager.h"
#include "foundation/HabitRecorder.h"
#include "foundation/ProgramFolders.h"
#include "frame/MissingFrameServices.h"
#include "lists/StockLedger.h"
#include "platform/FreeHeap.h"
#include "platform/WinPath.h"
#include "shell/CycleServices.h"
#include "shell/ExitCheck.h"
#include "shell/MissingServices.h"
#include "screening/RobotKernel.h"
#include "shell/ProcessObjects.h"
#include "shell/ShellServices.h"
#include "shell/StartUp.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The first screen's background kernels: the ledger's price reminders, the
// alarm kernel's message routine and the screening robot's command poll.
class C_ProgramBackgroundKernels : public I_BackgroundKernels {
public:
    explicit C_ProgramBackgroundKernels(I_BackgroundKernels& rStandIn) : m_rStandIn(rStandIn) {}
    bool bAccountsLoaded() override { return pGetStockLedger() != nullptr; }
    void vAccountsStep() override {
        if (C_StockLedger* p = pGetStockLedger()) p->bLedgerReminderStep();
    }
    // The settings are saved anew and the save restarts the kernel, which
    // reads them; settings kept as they were need no restart.
    void vRefreshAlarmSettings(const char* pszText) override { vProgramRefreshAlarmSettings(pszText); }
    void vAlarmRoutine() override { vProgramAlarmRoutine(); }
    void vRobotRoutine() override {
        N_FastSrchRobot::pGetRobotKernel()->vRoutine();
        // The robot's saves of potential stocks, refreshed here: its thread has no screen.
        if (!g_bTeleConverting && N_FastSrchRobot::bTakeRobotAlarmRefresh())
            vProgramRefreshAlarmSettings("潛力股重整中...");
    }

private:
    I_BackgroundKernels& m_rStandIn;
};

// A data root without SCREEN\ has no fonts, and no cycle starts without
// them: the first run puts in the font files this build generated.
void vInstallBuildFonts() {
#ifdef TQ_FONT_DIR
    if (N_Platform::bIsFolder("SCREEN\\")) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(TQ_FONT_DIR, ec)) return;
    const std::filesystem::path target(N_Platform::sNativePath("SCREEN"));
    std::filesystem::create_directories(target, ec);
    int iCopied = 0;
    for (const auto& e : std::filesystem::directory_iterator(TQ_FONT_DIR, ec)) {
        if (!e.is_regular_file(ec)) continue;
        if (std::filesystem::copy_file(e.path(), target / e.path().filename(), std::filesystem::copy_options::skip_existing, ec)) ++iCopied;
    }
    iBugOut(0, "[程式初始化] SCREEN: %d font files from %s", iCopied, TQ_FONT_DIR);
#endif
}

// The program's own data files (progdata/, such as HELP\SET.HLP), each
// copied into the data root where it is missing; a file there is kept.
void vInstallProgramData() {
#ifdef TQ_PROGDATA_DIR
    std::error_code ec;
    const std::filesystem::path source(TQ_PROGDATA_DIR);
    if (!std::filesystem::is_directory(source, ec)) return;
    int iCopied = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(source, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::filesystem::path rel = std::filesystem::relative(e.path(), source, ec);
        if (ec) continue;
        std::string sWin = rel.generic_string();
        for (char& c : sWin)
            if (c == '/') c = '\\';
        const std::filesystem::path target(N_Platform::sNativePath(sWin));
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (std::filesystem::copy_file(e.path(), target, std::filesystem::copy_options::skip_existing, ec)) ++iCopied;
    }
    if (iCopied) iBugOut(0, "[程式初始化] %d program data files from %s", iCopied, TQ_PROGDATA_DIR);
#endif
}

// SIGTERM and SIGINT end the screens the cooperative way, so that the cycle
// tears down and saves as on any other end.
// The end request outlives the cycle: a cycle that restarts (a pushed name
// table, a layout reload) clears the exit flag and would forget the signal.
// A settings file being read as the signal comes stops being read (and is
// not saved), however long it is.
void vOnSignal(int) {
    g_bEndRequested = true;
    g_bExitAll = true;
    vEndIniReads();
}
// SIGUSR1 traces how many blocks each channel's listener holds unread (a
// listener nobody reads grows without bound).
void vOnLoadsSignal(int) { N_System::N_Channel::vAskListenerLoads(); }

void vUsage() {
    std::printf("usage: twquote [--data FOLDER] [--display window|headless] [--headless]\n"
                "               [--monitors WxH[,WxH...]] [--bpp 8|15|16|24|32] [--frame-dump FOLDER]\n"
                "               [--keys NAME,NAME,...] [--screen-check] [switches...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Before the first large block, so that no arena keeps a raised bound.
    N_Platform::vFixHeapBounds();
    // First of all: an end asked for during the start-up ends the first
    // cycle as it starts (no library's handler, nor the default, takes it).
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    std::signal(SIGUSR1, vOnLoadsSignal);
    T_EntryArgs tArgs;
    tArgs.sProgramPath = argc > 0 ? argv[0] : "twquote";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            N_Platform::vSetDataRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            vUsage();
            return 0;
        } else {
            tArgs.vSwitches.emplace_back(argv[i]);
        }
    }
    iBugOut(0, "[程式初始化] data root %s", N_Platform::sDataRoot().c_str());
    vBuildProgramProcessObjects();
    vInstallBuildFonts();
    vInstallProgramData();
    C_ProgramParts tParts(tArgs.vSwitches);
    static C_ProgramBackgroundKernels tBackground(rBackgroundKernels());
    vSetBackgroundKernels(&tBackground);
    // What is still a stand-in once every subsystem is in.
    N_Frame::vTraceMissingFrameServices();
    vTraceTeleStandIns();

    auto pHabit = pCreateHabitRecorder();
    const int iCode = WinMain(tArgs);
    pHabit.reset();
    vSetStationFileReadHook(nullptr);
    rProcessObjects().vReleaseAll();
    if (iCode != kExitNormal)
        std::fprintf(stderr, "twquote: ended with code %d (see the trace)\n", iCode);
    return iCode;
}
