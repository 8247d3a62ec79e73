#pragma once
// Saving the alarm settings: a worker recomputes what needs it, writes
// ALARM.SET and makes the running kernel reload it, while a small modal
// dialog shows a message and the progress of the recompute.
#include "foundation/Thread.h"
#include "gui/Clock.h"
#include "gui/Control.h"
#include "gui/Lable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace N_TarnAlarm {

class I_AlarmSettingsSession;

inline constexpr const char* kszSaveDefaultMessage = "資料重整中...";
inline constexpr const char* kszSaveFailedMessage = "警示設定存檔失敗";

class C_ThreadTodoAlarmManagerSave : public N_System::N_Thread::C_Thread {
public:
    explicit C_ThreadTodoAlarmManagerSave(I_AlarmSettingsSession* pSession) : m_pSession(pSession) {}
    ~C_ThreadTodoAlarmManagerSave() override;
    bool bResult() const { return m_bResult.load(std::memory_order_acquire); }

protected:
    // One run, no loop: the stop flag does not shorten a save.
    void vRun() override;

private:
    I_AlarmSettingsSession* m_pSession;
    std::atomic<bool> m_bResult{false};
};

// The refresh of the progress: due when at least 200 ms passed since the
// last one on the wrapping 32-bit tick count.
bool bSaveProgressDue(uint32_t dwNow, uint32_t dwLast);

class C_AlarmManagerSaveDialog : public N_GUI::C_Dialog {
public:
    // The session is borrowed; the dialog does nothing without one.
    explicit C_AlarmManagerSaveDialog(I_AlarmSettingsSession* pSession);
    ~C_AlarmManagerSaveDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // Runs the save: the worker's result. False at once without a session;
    // a failed save shows kszSaveFailedMessage for 2 s and answers false.
    bool bDoModal() override;
    // Replaces the message for this dialog's run.
    void vSetMessage(const std::string& s) { m_oMessage.vSetText(s); }

    I_AlarmSettingsSession* m_pSession;
    N_GUI::N_Controls::C_Lable m_oMessage;
    N_GUI::N_Controls::C_ProgressBar m_oProgress;

private:
    void vRefreshProgress();
};

}  // namespace N_TarnAlarm
