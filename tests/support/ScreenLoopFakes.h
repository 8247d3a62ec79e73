#pragma once
// The alarms' popup window and the trade-report notices as the screen loops
// see them: counts of what the loop asked, and a jump that the popup window
// asks for on a given take. Installed for the fixture's lifetime.
#include "frame/ScreenLoopServices.h"
#include "shell/SystemConfig.h"

class C_FakeScreenLoop : public N_Frame::I_PopupAlarmWindow, public N_Frame::I_TradeReportNotices {
public:
    explicit C_FakeScreenLoop(bool bTradeReports) : m_bSavedUsedDeal(g_tConfig.bUsedDeal) {
        g_tConfig.bUsedDeal = bTradeReports;
        N_Frame::vSetPopupAlarmWindow(this);
        N_Frame::vSetTradeReportNotices(this);
    }
    ~C_FakeScreenLoop() override {
        N_Frame::vSetPopupAlarmWindow(nullptr);
        N_Frame::vSetTradeReportNotices(nullptr);
        g_tConfig.bUsedDeal = m_bSavedUsedDeal;
    }
    void vShowNextPopups() override { ++m_iShown; }
    int iTakePopupJump(C_SHUTTLE*) override { return ++m_iTakes == m_iJumpOnTake ? m_iJumpCode : -1; }
    void vPostponeNoticeCheck() override { ++m_iPostponed; }
    void vTradeReportNoticeRoutine() override { ++m_iRoutines; }

    int m_iJumpOnTake = 3, m_iJumpCode = 145;
    int m_iShown = 0, m_iTakes = 0, m_iPostponed = 0, m_iRoutines = 0;

private:
    bool m_bSavedUsedDeal;
};
