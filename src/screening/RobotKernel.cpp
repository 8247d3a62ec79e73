/*
 * Runs a window's scheduled stock searches on a background thread and reports progress over text
 * channels. Commands are polled on another thread, which hands a run over through atomic fields
 * and a serial number. The robot thread then reads the item file before a pass, picks the due
 * items, runs them, writes their completion times back and sends a status at each stage. A run
 * ends on a stop command or once a pass finds nothing pending. The kernel object owns the thread
 * and the data object: one lock is held for a whole step, the other only guards replacing the data
 * object.
 */
#include "screening/RobotKernel.h"

#include "alarm/AlarmFlags.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/Singleton.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"
#include "screening/ScreeningFlags.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace N_FastSrchRobot {

// The window handed over for the next run, -1 for none. A start command copies it into the run's
// own field, and the end of the run resets it, so each run needs it set again.
std::atomic<int32_t> g_iRobotScreen{-1};
std::atomic<bool> g_bRobotReloadItems{false};

namespace {

// How long the idle robot thread waits for a command before it looks again
// without one.
constexpr uint32_t kIdleLookMs = 1000;

// Guards the list below: the robot thread adds to it as items complete, while other callers test,
// copy or clear it.
std::mutex s_robotListLock;
std::vector<std::pair<int32_t, int32_t>> s_vRobotUpdatedLists;
std::atomic<bool> s_bRobotAlarmRefresh{false};

// Packs a time of day into one word, so that a single atomic holds it and a reader on the other
// thread cannot see a half-changed time. 09:30:05 becomes 9 << 16 | 30 << 8 | 5 = 597509;
// vSendStatus takes it apart again.
uint32_t uRobotClockWord(const N_Platform::T_LocalTime& t) {
    return static_cast<uint32_t>(t.iHour) << 16 | static_cast<uint32_t>(t.iMinute) << 8 |
           static_cast<uint32_t>(t.iSecond);
}

// A completion of 0/0, the mark for "not done yet", matches no real date.
bool bRobotSameDay(int iMonth, int iDay, const N_Platform::T_LocalTime& t) {
    return iMonth == t.iMonth && iDay == t.iDay;
}

// An empty text is the formatter's sign that there is nothing to send. The length sent includes
// the NUL, at which the parsing side cuts the text.
void vRobotSendText(const char* pszChannel, const std::string& s) {
    if (s.empty()) return;
    N_System::N_Channel::C_Channel c;
    if (c.iOpenBroadcaster(pszChannel) < 0) return;
    c.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
    c.vClose();
}

}  // namespace

// ---- the updated lists

void vAddRobotUpdatedList(int32_t iScreen, int32_t iGroup) {
    std::lock_guard<std::mutex> hold(s_robotListLock);
    const std::pair<int32_t, int32_t> p{iScreen, iGroup};
    // A repeating item saves the same group many times in a run; the pair is listed once until the
    // list is cleared.
    if (std::find(s_vRobotUpdatedLists.begin(), s_vRobotUpdatedLists.end(), p) == s_vRobotUpdatedLists.end())
        s_vRobotUpdatedLists.push_back(p);
}

bool bRobotUpdatedListHas(int32_t iScreen, int32_t iGroup) {
    std::lock_guard<std::mutex> hold(s_robotListLock);
    const std::pair<int32_t, int32_t> p{iScreen, iGroup};
    return std::find(s_vRobotUpdatedLists.begin(), s_vRobotUpdatedLists.end(), p) != s_vRobotUpdatedLists.end();
}

// Gives a copy made under the lock, so the caller can walk it while the robot thread goes on
// adding.
std::vector<std::pair<int32_t, int32_t>> vRobotUpdatedLists() {
    std::lock_guard<std::mutex> hold(s_robotListLock);
    return s_vRobotUpdatedLists;
}

void vClearRobotUpdatedLists() {
    std::lock_guard<std::mutex> hold(s_robotListLock);
    s_vRobotUpdatedLists.clear();
}

void vRequestRobotAlarmRefresh() { s_bRobotAlarmRefresh = true; }
// Reads and clears in one step: several requests before a take count as one, and two takers cannot
// both get the same request.
bool bTakeRobotAlarmRefresh() { return s_bRobotAlarmRefresh.exchange(false); }

// ---- schedules

T_RobotDue tRobotFixedDue(const T_RobotSchedule& s, const N_Platform::T_LocalTime& t) {
    // Month and day both: an item done on the 5th of March still runs on the 5th of April.
    if (bRobotSameDay(s.wDoneMonth, s.wDoneDay, t)) return {false, false};
    // Seconds are dropped: the comparison is by hour and minute. A start of 49500 is 13:45, so the
    // item is pending at 13:44 and due from 13:45 until the end of the day. Being due is not
    // counted as pending, which lets a run end after its last timed item.
    const int32_t iStart = s.iStart;
    const int iHour = iStart / 3600, iMinute = iStart % 3600 / 60;
    if (iHour < t.iHour || (iHour == t.iHour && iMinute <= t.iMinute)) return {true, false};
    return {false, true};
}

// Decides by the minute whether a repeating item runs now (first value) and whether it still keeps
// the run alive (second value). The day is cut into periods counted from the start time, and an
// item runs at most once in a period it has already completed in.
T_RobotDue tRobotPeriodicDue(const T_RobotSchedule& s, const N_Platform::T_LocalTime& t) {
    // 64-bit arithmetic, because the period comes from the file without a range check and the sums
    // below could overflow 32 bits.
    const int64_t iNow = int64_t(t.iHour) * 3600 + int64_t(t.iMinute) * 60;
    const int64_t S = s.iStart, E = s.iEnd, P = s.iPeriod;
    const int64_t iLast = int64_t(s.wDoneHour) * 3600 + int64_t(s.wDoneMinute) * 60;
    // Before the window the item waits and keeps the run going; after it, the item no longer holds
    // the run open.
    if (iNow < S) return {false, true};
    if (iNow > E) return {false, false};
    // The first run of the day is due anywhere inside the window, without regard to the period
    // boundaries.
    if (iLast == 0 || !bRobotSameDay(s.wDoneMonth, s.wDoneDay, t)) return {true, true};
    // Without a period the item runs once a day. This also keeps zero out of the division below.
    if (P <= 0) return {false, false};
    // The period (a, b] that holds now: a = S + kP with k the whole periods before now.
    const int64_t k = (iNow - S - 1) / P;
    // With start 09:00, period 30 minutes and now 10:10, k = (4200 - 1) / 1800 = 2, so a is 10:00
    // and b is 10:30. At exactly 10:00, k is 1 and the period is still the one ending then. At the
    // start time itself the numerator is -1, which a period of one second would turn into k = -1,
    // hence the test.
    const int64_t a = S + (iNow > S ? k : 0) * P, b = a + P;
    // A period that would end after the window is not run. With 09:00 to 13:30 and hourly periods,
    // the last one ends at 13:00, and from 13:01 the item is neither due nor pending.
    if (iNow <= a || b > E) return {false, false};
    // Due when the last completion lies outside the current period. In (10:00, 10:30], a
    // completion at 09:35 makes the item due, one at 10:05 does not.
    return {a >= iLast || b < iLast, true};
}

// ---- the data object

C_FS_RobotData::C_FS_RobotData(const T_RobotServices& tServices) : m_tServices(tServices) {
    // Every null entry is filled here, because the run calls the engines without testing their
    // pointers.
    const T_RobotServices tProgram = tProgramRobotServices();
    if (!m_tServices.pSmart) m_tServices.pSmart = tProgram.pSmart;
    if (!m_tServices.pAdvanced) m_tServices.pAdvanced = tProgram.pAdvanced;
    if (!m_tServices.pGold) m_tServices.pGold = tProgram.pGold;
    if (!m_tServices.pLists) m_tServices.pLists = tProgram.pLists;
    // Empty records carry group -1; a zeroed record would name group 0, which is a real list.
    for (T_RobotItem& t : m_aItems) t.vInit();
    m_pCommands = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pCommands->iOpenListener(kRobotCommandChannel);
}

C_FS_RobotData::~C_FS_RobotData() {
    if (m_pCommands) m_pCommands->vClose();
}

// The folder must end in a backslash, since the subfolder name is appended directly: "Data\" gives
// "Data\Robot\". Only the data folder is created here; the log writer creates the subfolder when
// it needs it. A failure to create is not reported.
void C_FS_RobotData::vSetPath(const char* pszFolder) {
    if (!pszFolder) {
        m_sDataFolder = "\\";
        m_sRobotFolder = "\\Robot\\";
        return;
    }
    m_sDataFolder = pszFolder;
    m_sRobotFolder = m_sDataFolder + "Robot\\";
    std::error_code ec;
    if (!m_sDataFolder.empty()) std::filesystem::create_directories(N_Platform::sNativePath(m_sDataFolder), ec);
}

// Called from the polling thread and the robot thread, so the clocks are read from atomics.
// Statuses 4 and 10 carry the run's start, 0 and 11 the item's, and the others ignore the time.
// The clock must therefore be set before the status that carries it is sent.
void C_FS_RobotData::vSendStatus(int iItem, int iStatus) {
    const bool bRunClock = iStatus == kRobotStatusRunStart || iStatus == kRobotStatusRunState;
    const uint32_t u = bRunClock ? m_uRunStart.load() : m_uItemStart.load();
    vRobotSendText(kRobotStatusChannel,
                   sRobotStatusText(iItem, iStatus, int(u >> 16 & 0xFF), int(u >> 8 & 0xFF), int(u & 0xFF)));
    // Status 1 is sent by the robot thread only, which owns the items.
    if (iStatus != kRobotStatusItemDone || iItem < 0 || iItem >= kRobotItemCount) return;
    // A finished item also tells the list views which group changed; an item without a group saved
    // no list to show.
    const int32_t iGroup = m_aItems[static_cast<size_t>(iItem)].iGroup;
    if (iGroup >= 0) vRobotSendText(kRobotNoticeChannel, sRobotNoticeText(m_iRunScreen.load(), iGroup));
}

// ---- commands (screen 0's thread)

void C_FS_RobotData::vPollCommands(bool bWorker) {
    if (!m_pCommands) return;
    const unsigned char* p = nullptr;
    int n = 0;
    while (m_pCommands->bFront(p, n)) {
        // The text is copied before the entry is popped, so it does not depend on the channel's
        // buffer afterwards. A null pointer or negative length gives an empty text, which the
        // parser drops.
        const std::string s(reinterpret_cast<const char*>(p), p ? static_cast<size_t>(std::max(n, 0)) : 0);
        m_pCommands->vPopFront();
        int iCommand = 0, iArgument = -1;
        if (bParseRobotCommand(s, iCommand, iArgument)) vApplyCommand(iCommand, iArgument, bWorker);
    }
}

// Start commands are refused without a status when they cannot be carried out. Nothing here runs a
// search: the command only changes the run's fields and wakes the robot thread, so polling stays
// quick even during a long item.
void C_FS_RobotData::vApplyCommand(int iCommand, int iArgument, bool bWorker) {
    switch (iCommand) {
    case kRobotCmdRunSchedule:
    case kRobotCmdRunSingle: {
        // An item index is one digit; a run already going is not restarted
        // (the robot screen refuses to start one then).
        if (iCommand == kRobotCmdRunSingle && iArgument < 0) return;
        if (g_bRobotRunning.load()) return;
        if (!bWorker) {
            iBugOut(0, "[ROBOT] no robot thread runs: command %d ignored", iCommand);
            return;
        }
        // A run reads and writes its window's files: without one it could do nothing.
        const int32_t iScreen = g_iRobotScreen.load();
        if (iScreen < 0) {
            iBugOut(0, "[ROBOT] no window handed to the run: command %d ignored", iCommand);
            return;
        }
        // The order matters: the robot thread acts on the running flag, so window, mode, item and
        // start time must be in place before it is set. A stop left over from earlier is withdrawn
        // too, or it would end the new run at its first step.
        m_iRunScreen = iScreen;
        m_iRunMode = iCommand == kRobotCmdRunSingle ? 1 : 0;
        m_iSingleItem = iCommand == kRobotCmdRunSingle ? iArgument : -1;
        m_uRunStart = uRobotClockWord(N_Platform::tGetLocalTime());
        m_bStopAsked = false;
        // The new serial makes the robot thread drop the holds of the previous run and trace the
        // file again on its first read.
        m_uRunSerial.fetch_add(1);
        g_bRobotRunning = true;
        m_runTraffic.vSignal();
        vSendStatus(0, kRobotStatusRunStart);
        return;
    }
    case kRobotCmdStop:
        // Only asked here: the robot thread ends the run after its pass.
        m_bStopAsked = true;
        m_runTraffic.vSignal();
        // With no robot thread there is no step to notice the request, so the run is closed here.
        if (!bWorker) vFinishStop();
        return;
    case kRobotCmdQuery:
        // A query gets no answer while no run is going. During a run it is answered with the run's
        // state, followed by the item's when one is being searched.
        if (!g_bRobotRunning.load()) return;
        vSendStatus(0, kRobotStatusRunState);
        if (m_bItemRunning.load()) vSendStatus(m_iCurrentItem.load(), kRobotStatusItemState);
        return;
    default: return;
    }
}

// The abort flag is cleared so that the next run's first pass does not return as interrupted at
// once. The screen receives "interrupted" first and then the "idle" of vStopRun.
void C_FS_RobotData::vFinishStop() {
    m_bStopAsked = false;
    m_uRunStart = 0;
    N_Alarm::g_bRobotAbort = false;
    vSendStatus(0, kRobotStatusInterrupted);
    vStopRun();
}

// ---- the robot thread

void C_FS_RobotData::vStep() {
    if (m_bStopAsked.load()) {
        vFinishStop();
        return;
    }
    // The hold tables belong to the robot thread, so the polling thread only raises the serial and
    // the clearing happens here.
    if (m_uHoldSerial != m_uRunSerial.load()) {
        m_uHoldSerial = m_uRunSerial.load();
        vClearHolds();
    }
    // A file that cannot be read does not end the run; the next step tries again.
    if (!g_bRobotRunning.load() || !bReadItems()) return;
    // Counted afresh in each pass by the due tests, and decides in vFinishPass whether the run
    // goes on.
    m_iPending = 0;
    const int iSingle = m_iSingleItem.load();
    const int iResult = m_iRunMode.load() == 1 && iSingle != -1 ? iRunSingle(iSingle) : iRunPass();
    // A stop that arrived during the pass replaces the normal ending, so the pass result is not
    // reported as well.
    if (m_bStopAsked.load()) {
        vFinishStop();
        return;
    }
    vFinishPass(iResult);
}

// The serial is raised before the running flag is set, so comparing it keeps the thread from going
// to sleep between those two steps of a start.
bool C_FS_RobotData::bIdle() const {
    return !g_bRobotRunning.load() && !m_bStopAsked.load() && m_uHoldSerial == m_uRunSerial.load();
}

// Read before every pass: what the file says is traced once a run.
bool C_FS_RobotData::bReadItems() {
    // The serial is noted before reading, so a failing file is also traced once and not at every
    // retry. The tracing read is the one that keeps a copy of a damaged file.
    const uint32_t uRun = m_uRunSerial.load();
    const bool bTrace = m_uReadTraceSerial != uRun;
    m_uReadTraceSerial = uRun;
    return bReadRobotItems(m_aItems, m_iRunScreen.load(), bTrace);
}

// Must come before vStopRun, which sets the window to -1; no file belongs to that and the write
// would fail.
bool C_FS_RobotData::bWriteItems() { return bWriteRobotItems(m_aItems, m_iRunScreen.load()); }

// A failure today is entered as a completion in a copy of the schedule, so the item counts as done
// for the day while the stored record keeps its true completion. Each call may raise the pending
// count, so an item is tested once a pass.
bool C_FS_RobotData::bFixedDue(int iItem) {
    T_RobotSchedule s = m_aItems[static_cast<size_t>(iItem)].tSchedule;
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const T_Hold& h = m_aFailed[static_cast<size_t>(iItem)];
    if (h.bSet && bRobotSameDay(h.iMonth, h.iDay, t)) s.vSetCompletion(h.iMonth, h.iDay, h.iHour, h.iMinute);
    const T_RobotDue d = tRobotFixedDue(s, t);
    if (d.bPending) ++m_iPending;
    return d.bDue;
}

// As for timed items, but the failure only uses up its own period: with start 09:00 and 30
// minutes, a failure at 10:05 makes the item due again from 10:31.
bool C_FS_RobotData::bPeriodicDue(int iItem) {
    T_RobotSchedule s = m_aItems[static_cast<size_t>(iItem)].tSchedule;
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const T_Hold& h = m_aFailed[static_cast<size_t>(iItem)];
    if (h.bSet && bRobotSameDay(h.iMonth, h.iDay, t)) s.vSetCompletion(h.iMonth, h.iDay, h.iHour, h.iMinute);
    const T_RobotDue d = tRobotPeriodicDue(s, t);
    if (d.bPending) ++m_iPending;
    return d.bDue;
}

bool C_FS_RobotData::bDue(int iItem) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    const int32_t iMode = r.tSchedule.iMode;
    // An unused or disabled item is not counted as pending either, so it does not keep the run
    // alive.
    if (!r.byInUse || !r.iEnabled || (iMode != kRobotModeTimed && iMode != kRobotModeRepeated)) return false;
    const bool bIsDue = iMode == kRobotModeTimed ? bFixedDue(iItem) : bPeriodicDue(iItem);
    if (!bIsDue) return false;
    // Refused by the trading-hours guard this minute: waits for the next.
    const T_Hold& h = m_aRefused[static_cast<size_t>(iItem)];
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    if (h.bSet && bRobotSameDay(h.iMonth, h.iDay, t) && h.iHour == t.iHour && h.iMinute == t.iMinute) {
        if (iMode == kRobotModeTimed) ++m_iPending;  // a due timed item was not counted
        return false;
    }
    return true;
}

// The hold lives in memory only: it ends with the next run, and it stops applying when the date
// changes.
void C_FS_RobotData::vHoldItem(int iItem) {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    m_aFailed[static_cast<size_t>(iItem)] = {t.iMonth, t.iDay, t.iHour, t.iMinute, true};
}

void C_FS_RobotData::vClearHolds() {
    m_aFailed.fill(T_Hold{});
    m_aRefused.fill(T_Hold{});
}

void C_FS_RobotData::vBeginItem(int iItem) {
    m_bItemRunning = true;
    m_iCurrentItem = iItem;
    m_uItemStart = uRobotClockWord(N_Platform::tGetLocalTime());
    vSendStatus(iItem, kRobotStatusItemStart);
}

void C_FS_RobotData::vEndItem() {
    m_bItemRunning = false;
    m_iCurrentItem = -1;
    m_uItemStart = 0;
}

// Returns true to let the pass go on to the next item, and false to end it with iResult. Refusals
// and failures give true, so one item cannot block those after it; only an interrupted search
// gives false.
bool C_FS_RobotData::bRunDueItem(int iItem, int& iResult) {
    const T_RobotItem& rItem = m_aItems[static_cast<size_t>(iItem)];
    if (rItem.iEngine == kRobotEngineSmart && m_tServices.pSmart->bTradingRefuses()) {
        // The trading-hours guard (a LAN client without its own calculation):
        // not due now. The item waits for the next minute; one trace line a day.
        const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
        m_aRefused[static_cast<size_t>(iItem)] = {t.iMonth, t.iDay, t.iHour, t.iMinute, true};
        if (rItem.tSchedule.iMode == kRobotModeTimed) ++m_iPending;
        // Month and day in one number, 305 for the 5th of March, so that the trace line returns
        // the next day.
        const int iStamp = t.iMonth * 100 + t.iDay;
        if (m_aRefusalTraceDay[static_cast<size_t>(iItem)] != iStamp) {
            m_aRefusalTraceDay[static_cast<size_t>(iItem)] = iStamp;
            iBugOut(0, "[ROBOT] 項目[%d] not run during trading hours: tried again later", iItem + 1);
        }
        return true;
    }
    iBugOut(0, "[ROBOT] 項目[%d]時間條件符合，可開始選股", iItem + 1);
    vBeginItem(iItem);
    const int r = iRunItem(iItem);
    // An interrupted item gets neither a completion nor a hold, so it can still be due in the next
    // pass.
    if (r == 0) {
        vEndItem();
        iResult = 0;
        return false;
    }
    if (r != 1) {
        // A failing item is reported once and waits for its next period;
        // the items after it still run.
        vEndItem();
        iBugOut(0, "[ROBOT] 項目[%d] failed (%d): held until its next period", iItem + 1, r);
        vHoldItem(iItem);
        vSendStatus(0, kRobotStatusError);
        return true;
    }
    // Sets the completion in memory first, since that is what the write below stores.
    vCompleteItem(iItem);
    if (!bWriteItems()) {
        iBugOut(0, "[ROBOT] 選股機器人存檔發生錯誤");
        // The next pass reads the file again and finds the old completion. Without the hold the
        // item would be due at once and searched over and over.
        vHoldItem(iItem);
        vSendStatus(0, kRobotStatusError);
        return true;
    }
    iBugOut(0, "[ROBOT] 選股機器人存檔成功");
    // Sent only after the file is saved, so a screen that rereads the file on this status finds
    // the new completion.
    vSendStatus(iItem, kRobotStatusItemDone);
    return true;
}

int C_FS_RobotData::iRunPass() {
    int iResult = 1;
    for (int i = 0; i < kRobotItemCount; ++i) {
        // Looked at before each item. An abort gives 0, which is reported as interrupted; a stop
        // gives 1, because vStep sees the stop flag itself and closes the run.
        if (N_Alarm::g_bRobotAbort.load()) return 0;
        if (m_bStopAsked.load()) return 1;
        if (!bDue(i)) continue;
        if (!bRunDueItem(i, iResult)) return iResult;
    }
    return iResult;
}

// Choosing a single item does not bypass its schedule: it must be switched on and due like the
// others. While it is merely pending the result is 1 and the run waits for it.
int C_FS_RobotData::iRunSingle(int iItem) {
    if (N_Alarm::g_bRobotAbort.load()) return 0;
    if (iItem < 0 || iItem >= kRobotItemCount || !bDue(iItem)) return 1;
    int iResult = 1;
    bRunDueItem(iItem, iResult);
    return iResult;
}

void C_FS_RobotData::vFinishPass(int iResult) {
    if (iResult == -1) {
        vSendStatus(0, kRobotStatusError);
    } else if (iResult == 0) {
        // An abort ends the pass and not the run: the flag is cleared and the next step starts a
        // new pass.
        vSendStatus(0, kRobotStatusInterrupted);
        N_Alarm::g_bRobotAbort = false;
    } else if (m_iPending == 0) {
        // Nothing waits for a later time today, so the run has no more work.
        vStopRun();
    }
}

void C_FS_RobotData::vStopRun() {
    // The running flag last: once it is clear the robot screen may hand over
    // the window of the next run.
    g_iRobotScreen = -1;
    m_iRunMode = 0;
    m_iSingleItem = -1;
    m_iRunScreen = -1;
    g_bRobotRunning = false;
    // Sent after the flag is cleared, so a start command sent in answer to "idle" is not refused
    // as already running.
    vSendStatus(0, kRobotStatusIdle);
}

// The completion comes first because the log line prints its text, and the item state is cleared
// last. The file is left to the caller to write.
void C_FS_RobotData::vCompleteItem(int iItem) {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    m_aItems[static_cast<size_t>(iItem)].tSchedule.vSetCompletion(t.iMonth, t.iDay, t.iHour, t.iMinute);
    vWriteLog(iItem);
    vRegisterUpdatedList(iItem);
    vEndItem();
}

void C_FS_RobotData::vWriteLog(int iItem) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath(m_sRobotFolder), ec);
    char sz[100];
    // Window, item and group are printed counting from 1, so an item without a group (-1) shows as
    // 0.
    std::snprintf(sz, sizeof sz, "螢幕編號[%d] 項目[%d]：儲存潛力股編號[%d]，選股結果[%d]支，完成時間[%s]",
                  m_iRunScreen.load() + 1, iItem + 1, r.iGroup + 1, m_iResultCount, r.tSchedule.szDone);
    // Binary mode, because the line end is written out as "\r\n" and text mode would add a second
    // carriage return.
    std::ofstream f(N_Platform::sNativePath(m_sRobotFolder + kRobotLogFile), std::ios::binary | std::ios::app);
    if (f) f << sz << "\r\n";  // a log that cannot be opened drops the line
}

void C_FS_RobotData::vRegisterUpdatedList(int iItem) {
    const int32_t iGroup = m_aItems[static_cast<size_t>(iItem)].iGroup;
    if (iGroup >= 0) vAddRobotUpdatedList(m_iRunScreen.load(), iGroup);
}

// ---- the kernel

C_FS_Robot_Kernel::C_FS_Robot_Kernel(const T_RobotServices& tServices) : m_tServices(tServices) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    try {
        m_pData = std::make_unique<C_FS_RobotData>(m_tServices);
    } catch (const std::exception&) {
        // A data object that cannot be built leaves the kernel inactive: bStart then gives false
        // and the routine does nothing.
        m_pData.reset();
    }
    m_bActive = m_pData != nullptr;
}

C_FS_Robot_Kernel::~C_FS_Robot_Kernel() {
    try {
        // Before the locks are taken, because the robot thread's loop takes both of them itself.
        vWaitStopped();
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        std::lock_guard<std::mutex> swap(m_swapLock);
        m_bActive = false;
        m_pData.reset();
    } catch (...) {
        iBugOut(0, "RobotKernel Destructor Error!!");
    }
    vStop();
}

void C_FS_Robot_Kernel::vWaitStopped() {
    // The routine takes the lock once a turn: stop it before the data goes.
    vStop();
}

bool C_FS_Robot_Kernel::bStart(const std::string& sFolder) {
    {
        // The lock covers only the path change and is released before the old thread is stopped,
        // since that thread needs it to finish its turn.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (!m_bActive.load() || !m_pData) return false;
        m_pData->vSetPath(sFolder.c_str());
    }
    vWaitStopped();
    return C_Thread::bStart(N_Platform::THREAD_PRIORITY_LOWEST);
}

void C_FS_Robot_Kernel::vRoutine() {
    try {
        // Not the kernel lock, which a pass holds for a whole item: only the
        // one that guards the replacement of the data object.
        std::lock_guard<std::mutex> hold(m_swapLock);
        // The thread's state goes along with the poll: without a running thread, starts are
        // refused and stops are completed on the spot.
        if (m_bActive.load() && m_pData) m_pData->vPollCommands(bRunning());
    } catch (...) {
        iBugOut(0, "[Exception] C_FS_Robot_Kernel::vRoutine()");
    }
}

void C_FS_Robot_Kernel::vClearAll() {
    try {
        vWaitStopped();
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        std::lock_guard<std::mutex> swap(m_swapLock);
        m_bActive = false;
        // The old object goes first, so its listener on the command channel is closed before the
        // new one opens. If building the new one throws, the kernel stays inactive with no data.
        // The thread is not restarted here; that takes another bStart, which also sets the folders
        // again.
        m_pData.reset();
        m_pData = std::make_unique<C_FS_RobotData>(m_tServices);
        m_bActive = true;
    } catch (...) {
        iBugOut(0, "C_FS_Robot_Kernel::vClearAll Error[%d]", 1070);
    }
}

void C_FS_Robot_Kernel::vRun() {
    iBugOut(0, "C_FS_Robot_Kernel Thread Running");
    try {
        if (!m_bActive.load() || !m_pData) return;
        while (!bStopFlag()) {
            // Armed and watching before the step looks at the flags: a
            // command after that look ends the wait below.
            const uint64_t uSeen = N_System::N_Channel::uChannelTraffic();
            {
                // Under the lock the command poll signals in: the poll then
                // sees this thread's waiter whole.
                std::lock_guard<std::mutex> swap(m_swapLock);
                m_pData->rRunTraffic().vWatch();
            }
            bool bIdle;
            {
                // Held for the whole step, searches included, so whoever takes this lock may wait
                // for an item to finish.
                std::lock_guard<std::recursive_mutex> hold(m_lock);
                m_pData->vStep();
                bIdle = m_pData->bIdle();
            }
            // No run: a step a millisecond would do nothing, and each costs
            // the sleep's wake. A command that starts or stops one, or the
            // thread's stop, ends the wait at once.
            if (bIdle) N_System::N_Channel::vWaitForChannelTraffic(uSeen, kIdleLookMs);
            // During a run this pause spaces the passes and leaves the lock free for a moment
            // between them.
            N_Platform::vSleep(1);
        }
    } catch (...) {
        iBugOut(0, "[Thread Exception] C_FS_Robot_Kernel[%s][%d]", __FILE__, __LINE__);
    }
    iBugOut(0, "C_FS_Robot_Kernel Out Run");
}

C_FS_Robot_Kernel* pGetRobotKernel() {
    C_FS_Robot_Kernel& r = N_System::N_Memory::C_Singleton<C_FS_Robot_Kernel>::rInstance();
    // Registered after the singleton's own exit step, so it runs first.
    static std::once_flag s_tAtExit;
    // Once only, however many threads ask for the kernel, so the exit step is not registered
    // twice.
    std::call_once(s_tAtExit, [] { std::atexit(&vDestroyRobotKernel); });
    return &r;
}

void vDestroyRobotKernel() { N_System::N_Memory::C_Singleton<C_FS_Robot_Kernel>::vDestroy(); }

bool bStartRobotKernel(const std::string& sFolder) { return pGetRobotKernel()->bStart(sFolder); }

void vClearRobotKernel() {
    // Does nothing when there is no kernel, whereas pGetRobotKernel would create one just to clear
    // it.
    if (C_FS_Robot_Kernel* p = N_System::N_Memory::C_Singleton<C_FS_Robot_Kernel>::pInstanceIfAlive()) p->vClearAll();
}

void vRegisterRobotEntries() {
    vRegisterEntry("bRobotRunning", [](T_EntryCall&) { return g_bRobotRunning.load() ? 1 : 0; });
    vRegisterEntry("vClearRobotList", [](T_EntryCall&) {
        vClearRobotUpdatedLists();
        return 1;
    });
}

}  // namespace N_FastSrchRobot
