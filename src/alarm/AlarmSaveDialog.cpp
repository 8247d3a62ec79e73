/*
 * Saves the alarm settings on a worker thread while a small modal dialog polls that worker about
 * every 10 ms and shows its progress. The worker recomputes and saves through the borrowed session
 * and leaves its result in an atomic flag. The dialog shares that session, but reads just the two
 * progress counters from it. bDoModal starts the worker, loops until the run ends or the program
 * closes, waits for the run in both cases, and only then reads the result.
 */
#include "alarm/AlarmSaveDialog.h"

#include "alarm/AlarmSettingsSession.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/Application.h"
#include "platform/Clock.h"

#include <algorithm>
#include <mutex>

namespace N_TarnAlarm {

namespace {
constexpr const char* kszSaveWorkerName = "C_ThreadTodoAlarmManagerSave";
constexpr int kiSaveWorkerPriority = -1;  // below normal, best effort
constexpr uint32_t kdwSaveRefreshMs = 200;
constexpr int32_t kiSaveFrameColor = 14;
}  // namespace

// ---- the worker ----------------------------------------------------------------------

C_ThreadTodoAlarmManagerSave::~C_ThreadTodoAlarmManagerSave() { vStop(); }

// Without a session or a model nothing is stored, so the result keeps its initial false and the
// dialog reports a failed save. Otherwise the counters are set to zero before the rally, so that
// its progress starts from nothing, and the save comes last because it has to write what the rally
// brought up to date.
void C_ThreadTodoAlarmManagerSave::vRun() {
    vTraceRunning(kszSaveWorkerName);
    try {
        if (m_pSession && m_pSession->bHasModel()) {
            const bool bAll = m_pSession->cAlarmManRecomputeAll() != 0;
            m_pSession->vAlarmManSetProgress(0, 0);
            m_pSession->bAlarmManRally(true, bAll);
            m_bResult.store(m_pSession->bAlarmManSave(), std::memory_order_release);
        }
        vTraceOutRun(kszSaveWorkerName);
    } catch (...) {
        // Whatever the rally or the save throws ends here as a failed save, which the dialog then
        // tells the user.
        m_bResult.store(false, std::memory_order_release);
        vTraceException(kszSaveWorkerName, __FILE__, __LINE__);
    }
}

// The unsigned difference stays right when the tick count wraps: with dwLast 0xFFFFFFF0 and dwNow
// 0x000000B8 it is 16 + 184 = 200, so the refresh is due. Comparing dwNow with dwLast + 200 would
// fail around the wrap.
bool bSaveProgressDue(uint32_t dwNow, uint32_t dwLast) { return dwNow - dwLast >= kdwSaveRefreshMs; }

namespace {

// The dialog takes no input: a save starts by itself (at a screen's start,
// after a list was saved), and what is typed meanwhile, scripted keys too,
// waits in the queue for the screen under it. Only the program's closing
// is taken, and ends the wait.
bool bTakeSaveDialogClosing() {
    if (rKeyFilterHooks().bCheckExitRequest()) return true;
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    if (!q) return false;
    std::lock_guard<std::mutex> l(q->lock);
    for (auto it = q->events.begin(); it != q->events.end(); ++it)
        if (it->wCode == KEY_CLOSING) {
            // One event goes and the others keep their order. The erase invalidates the iterator,
            // so the loop must not go on after it.
            q->events.erase(it);
            return true;
        }
    return false;
}

}  // namespace

// ---- the dialog ----------------------------------------------------------------------

C_AlarmManagerSaveDialog::C_AlarmManagerSaveDialog(I_AlarmSettingsSession* pSession) : m_pSession(pSession) {
    m_oMessage.vSetText(kszSaveDefaultMessage);
    m_oMessage.vSetTextColor(15);
    m_oMessage.vSetBkColor(0);
    vAddChild(&m_oMessage);
    vAddChild(&m_oProgress);
}

C_AlarmManagerSaveDialog::~C_AlarmManagerSaveDialog() = default;

// The message takes the top line and the progress bar the bottom one, 3 pixels inside the frame.
// With the height 2 * h + 6 of bDoModal and h = 20 the dialog is 46 high: the message covers y + 3
// to y + 23 and the bar starts at y + 46 - 20 - 3 = y + 23, directly below.
void C_AlarmManagerSaveDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t h = iGetFontSize();
    m_oMessage.vSetRect(x + 3, y + 3, iWidth - 6, h);
    m_oProgress.vSetRect(x + 3, y + iHeight - h - 3, iWidth - 6, h);
}

void C_AlarmManagerSaveDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiSaveFrameColor);
    m_oMessage.vDraw();
    m_oProgress.vDraw();
}

// The two counters are read one after the other while the worker may change them, so the pair need
// not match. Holding both at 0 or above and the done count at the total keeps the bar within its
// range; a total of 0 gives 0 of 0.
void C_AlarmManagerSaveDialog::vRefreshProgress() {
    // Only the two counters may be read while the worker runs.
    const int32_t iTotal = std::max(0, m_pSession->iAlarmManProgressTotal());
    const int32_t iDone = std::max(0, m_pSession->iAlarmManProgressDone());
    m_oProgress.m_iTotal = iTotal;
    m_oProgress.m_iDone = std::min(iDone, iTotal);
    m_oProgress.m_bDirty = 1;
}

bool C_AlarmManagerSaveDialog::bDoModal() {
    if (!m_pSession) return false;
    C_ThreadTodoAlarmManagerSave tWorker(m_pSession);
    tWorker.bStart(kiSaveWorkerPriority);
    {
        N_GUI::C_Application app;
        app.vAddControl(this);
        const int32_t h = iGetFontSize();
        m_oMessage.vSetFontSize(h);
        m_oProgress.vSetFontSize(h);
        const int32_t W = 20 * h + 6, H = 2 * h + 6;
        vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
        // The background is taken once the rectangle is known and before the first drawing; taken
        // later, it would hold the dialog itself.
        vSaveBackground();
        vDraw();
        uint32_t dwLast = N_Platform::dwGetTickCount();
        I_InputHost& host = rInputHost();
        for (;;) {
            host.vFlushScreen();
            host.vSleep(10);
            if (bTakeSaveDialogClosing()) {
                // The run has no loop: the stop flag only makes this wait for it.
                tWorker.vStop();
                break;
            }
            if (!tWorker.bRunning()) break;
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            if (bSaveProgressDue(dwNow, dwLast)) {
                dwLast = dwNow;
                vRefreshProgress();
            }
            app.vRunTimers();
        }
        vRestoreBackground();
        app.vRemoveControl(this);
    }
    // The run must be over before the result is read: during a save the flag is still false and
    // would pass for a failure.
    tWorker.vStop();
    const bool bSaved = tWorker.bResult();
    // A save shorter than 200 ms never reaches the refresh in the loop, so the final counters are
    // fetched here for the log line.
    vRefreshProgress();
    iBugOut(0, "[Alarm] settings saved [%s]: %s, progress %d/%d", m_oMessage.m_sText.c_str(), bSaved ? "ok" : "failed",
            static_cast<int>(m_oProgress.m_iDone), static_cast<int>(m_oProgress.m_iTotal));
    // A failed save is told, not passed off as done.
    if (!bSaved) vShowErrorMessage(0, kszSaveFailedMessage, 2.0f);
    return bSaved;
}

}  // namespace N_TarnAlarm
