#pragma once
// What the screen loops call each pass of the alarms and trade-report
// subsystems: the add-on popup window of the tracking systems (its queued
// popup alarms and the jump it asks for) and the trade-report notices.
// Until those subsystems install theirs, stand-ins answer "nothing queued";
// start-up traces their absence once (vTraceMissingFrameServices).
class C_SHUTTLE;

namespace N_Frame {

class I_PopupAlarmWindow {
public:
    virtual ~I_PopupAlarmWindow() = default;
    // On the first screen, while the popup window exists: the oldest queued
    // popup alarm of each tracking system (bShowNextPopup, bShowNextPopup2).
    virtual void vShowNextPopups() = 0;
    // The screen code the popup window asked for, its commodity made current
    // in the navigator; negative when none.
    virtual int iTakePopupJump(C_SHUTTLE* pShuttle) = 0;
};

class I_TradeReportNotices {
public:
    virtual ~I_TradeReportNotices() = default;
    // A screen that opens postpones the next check by 9900 ms.
    virtual void vPostponeNoticeCheck() = 0;
    // One notice step of the screen loop (vTradeReportNoticeRoutine).
    virtual void vTradeReportNoticeRoutine() = 0;
};

I_PopupAlarmWindow& rPopupAlarmWindow();
void vSetPopupAlarmWindow(I_PopupAlarmWindow* p);  // null: the stand-in
bool bPopupAlarmWindowAttached();
I_TradeReportNotices& rTradeReportNotices();
void vSetTradeReportNotices(I_TradeReportNotices* p);  // null: the stand-in
bool bTradeReportNoticesAttached();

// The loop steps as the overview screens run them: the notice step only
// while trade reports are on (CONFIG.DAT "USED_DEAL").
void vScreenOpensNotices();
void vNoticeStep();

}  // namespace N_Frame
