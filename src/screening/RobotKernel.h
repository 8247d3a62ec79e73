#pragma once
// The screening robot's kernel: a thread at the lowest priority that, while
// a run is active, reads the run window's ROBOT.DAT, runs each due item with
// its engine, saves the found stocks as the item's potential-stock group,
// logs the completion in Robot\ROBOT.LOG and reports on "SearchRobot_Status"
// and "SearchRobot_Notice". Screen 0's background step polls the commands of
// "SearchRobot_Command" without taking the kernel lock; the robot thread
// does all the rest, one pass at a time under that lock.
#include "foundation/ChannelTraffic.h"
#include "foundation/Thread.h"
#include "platform/Clock.h"
#include "screening/RobotEngines.h"
#include "screening/RobotItems.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace N_System::N_Channel {
class C_Channel;
}

namespace N_FastSrchRobot {

// The window the robot screen hands to a run (-1 none).
extern std::atomic<int32_t> g_iRobotScreen;
// Set by the robot screen before it starts a run. The items are read anew
// before every pass of a run in any case, so the flag only records the ask.
extern std::atomic<bool> g_bRobotReloadItems;

// The (window, potential-stock group) pairs the robot has written, in
// insertion order without duplicates; under one lock, read by the quote views.
void vAddRobotUpdatedList(int32_t iScreen, int32_t iGroup);
bool bRobotUpdatedListHas(int32_t iScreen, int32_t iGroup);
std::vector<std::pair<int32_t, int32_t>> vRobotUpdatedLists();
// The manual market clearing's.
void vClearRobotUpdatedLists();

// A smart or advanced item saved stocks to a potential-stock group: the
// alarm settings watch those groups and are refreshed, with
// "潛力股重整中...", by the first window (the robot's thread has no
// screen). The take answers each request once.
void vRequestRobotAlarmRefresh();
bool bTakeRobotAlarmRefresh();

// A schedule test's answer: whether the item runs now and whether it still
// counts as waiting (a run ends once no item waits).
struct T_RobotDue {
    bool bDue = false;
    bool bPending = false;
};
// Timed: done for the day once completed on today's month and day; due from
// its start's hour and minute (seconds ignored).
T_RobotDue tRobotFixedDue(const T_RobotSchedule& s, const N_Platform::T_LocalTime& t);
// Repeated: due once in each period (S + kP, S + (k+1)P] that ends by E, at
// minute resolution; completed on another month or day counts as never.
T_RobotDue tRobotPeriodicDue(const T_RobotSchedule& s, const N_Platform::T_LocalTime& t);

// An engine result beyond 1 completed, 0 interrupted and -1 error: no robot
// alarm group, no condition at the index, or no alarm kernel.
constexpr int kRobotNoGold = 2;

class C_FS_RobotData {
public:
    // Null entries of the services are the program's.
    explicit C_FS_RobotData(const T_RobotServices& tServices = {});
    ~C_FS_RobotData();
    C_FS_RobotData(const C_FS_RobotData&) = delete;
    C_FS_RobotData& operator=(const C_FS_RobotData&) = delete;

    // The data folder (".\" or a LAN node's folder with its "\"), created
    // when missing; the robot folder is its "Robot\". Null: "\".
    void vSetPath(const char* pszFolder);
    const std::string& sDataFolder() const { return m_sDataFolder; }
    const std::string& sRobotFolder() const { return m_sRobotFolder; }

    // Screen 0's thread: applies the commands waiting on the channel. Takes
    // no kernel lock. bWorker false (no robot thread runs) starts no run and
    // stops one at once.
    void vPollCommands(bool bWorker = true);
    // The robot thread's one turn under the kernel lock: a requested stop,
    // then, while a run is active and the items read, one pass and its end.
    void vStep();
    // After a step: no run is active and none was asked to start or stop,
    // so the next step would do nothing.
    bool bIdle() const;
    // Signalled when a command starts or stops a run: the robot thread
    // waits on it while idle.
    N_System::N_Channel::C_TrafficSource& rRunTraffic() { return m_runTraffic; }

    bool bReadItems();
    bool bWriteItems();
    int iRunPass();
    int iRunSingle(int iItem);
    void vFinishPass(int iResult);
    void vStopRun();
    // The item's engine: 1 completed (result count set), 0 interrupted,
    // -1 error, kRobotNoGold.
    int iRunItem(int iItem);
    int iRunSmart(int iItem);
    int iRunAdvanced(int iItem);
    int iRunGold(int iItem);
    // The gold result (the key texts of its table's rows) saved into the
    // item's group, each key once, unresolved texts skipped, an empty list
    // included; the number saved, -1 when the list was not written.
    int iSaveTableAsPotential(int iItem, const std::vector<std::string>& vKeyTexts);
    // The smart result saved into the item's group when it holds a stock;
    // the number found, -1 when the list was not written.
    int iSaveSmartResult(int iItem, const std::vector<T_StockInfoKeys>& vFound);

    void vSendStatus(int iItem, int iStatus);

    const T_RobotItems& aItems() const { return m_aItems; }
    int32_t iRunScreen() const { return m_iRunScreen.load(); }
    int32_t iRunMode() const { return m_iRunMode.load(); }
    int32_t iSingleItem() const { return m_iSingleItem.load(); }
    int32_t iCurrentItem() const { return m_iCurrentItem.load(); }
    int32_t iResultCount() const { return m_iResultCount; }
    int32_t iPendingCount() const { return m_iPending; }

private:
    struct T_Hold {
        int iMonth = 0, iDay = 0, iHour = 0, iMinute = 0;
        bool bSet = false;
    };
    void vApplyCommand(int iCommand, int iArgument, bool bWorker);
    void vFinishStop();
    // The due test with the pending count, a failure counting as a completion.
    bool bDue(int iItem);
    bool bFixedDue(int iItem);
    bool bPeriodicDue(int iItem);
    // Starts, runs and completes one due item; false ends the pass with *piResult.
    bool bRunDueItem(int iItem, int& iResult);
    void vBeginItem(int iItem);
    void vCompleteItem(int iItem);
    void vEndItem();
    void vWriteLog(int iItem);
    void vRegisterUpdatedList(int iItem);
    void vHoldItem(int iItem);
    void vClearHolds();

    T_RobotServices m_tServices;
    std::string m_sDataFolder = "\\";
    std::string m_sRobotFolder = "\\Robot\\";
    std::atomic<int32_t> m_iRunScreen{-1};
    std::atomic<int32_t> m_iRunMode{0};
    std::atomic<int32_t> m_iSingleItem{-1};
    std::atomic<int32_t> m_iCurrentItem{-1};
    int32_t m_iResultCount = 0;
    int32_t m_iPending = 0;
    T_RobotItems m_aItems;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pCommands;
    // hh << 16 | mm << 8 | ss
    std::atomic<uint32_t> m_uRunStart{0};
    std::atomic<uint32_t> m_uItemStart{0};
    std::atomic<bool> m_bItemRunning{false};
    // Command 8 asks; the robot thread ends the run after its pass.
    std::atomic<bool> m_bStopAsked{false};
    // Each start of a run advances it; the robot thread then forgets its holds.
    std::atomic<uint32_t> m_uRunSerial{0};
    N_System::N_Channel::C_TrafficSource m_runTraffic;
    uint32_t m_uHoldSerial = 0;
    uint32_t m_uReadTraceSerial = 0;
    // Robot thread only: the items that failed (held until their next
    // period), the guard's refusals (tried again at the next minute) and
    // the day of each item's last refusal trace.
    std::array<T_Hold, kRobotItemCount> m_aFailed{};
    std::array<T_Hold, kRobotItemCount> m_aRefused{};
    std::array<int, kRobotItemCount> m_aRefusalTraceDay{};
};

class C_FS_Robot_Kernel : public N_System::N_Thread::C_Thread {
public:
    // Null entries of the services are the program's; each fresh data
    // object of the clearing gets the same.
    explicit C_FS_Robot_Kernel(const T_RobotServices& tServices = {});
    ~C_FS_Robot_Kernel() override;

    // Gives the data object the folder and starts the thread at the lowest
    // priority; false when inactive or the thread did not start.
    bool bStart(const std::string& sFolder);
    // Screen 0's background step: the command poll.
    void vRoutine();
    // Stops the thread and leaves a fresh data object; not restarted.
    void vClearAll();
    bool bActive() const { return m_bActive.load(); }

protected:
    void vRun() override;

private:
    void vWaitStopped();

    T_RobotServices m_tServices;
    std::recursive_mutex m_lock;
    // Held by the command poll and by the replacement of the data object.
    std::mutex m_swapLock;
    std::unique_ptr<C_FS_RobotData> m_pData;
    std::atomic<bool> m_bActive{false};
};

// The process-wide kernel, created on first use.
C_FS_Robot_Kernel* pGetRobotKernel();
// The kernel's end, run at exit: the kernel is deleted (its thread stopped)
// and any later pGetRobotKernel throws instead of making a new one.
void vDestroyRobotKernel();
// The kernel started on the data folder (the cycle's construction step).
bool bStartRobotKernel(const std::string& sFolder);
// The cycle's teardown.
void vClearRobotKernel();
// "bRobotRunning" and "vClearRobotList".
void vRegisterRobotEntries();

}  // namespace N_FastSrchRobot
