/*
 * Gives screen loops a popup alarm window and trade-report notices that can be called without a
 * null test, because do-nothing objects answer until real ones are installed. The installed
 * objects are not owned here and must outlive their use.
 */
#include "frame/ScreenLoopServices.h"

#include "shell/SystemConfig.h"

#include <atomic>

namespace N_Frame {

namespace {

// Without the tracking systems no popup window exists: nothing is queued.
class C_NoPopupAlarmWindow : public I_PopupAlarmWindow {
public:
    void vShowNextPopups() override {}
    int iTakePopupJump(C_SHUTTLE*) override { return -1; }
};

// Without the trade-report subsystem no account is watched.
class C_NoTradeReportNotices : public I_TradeReportNotices {
public:
    void vPostponeNoticeCheck() override {}
    void vTradeReportNoticeRoutine() override {}
};

C_NoPopupAlarmWindow g_tNoPopups;
C_NoTradeReportNotices g_tNoNotices;
std::atomic<I_PopupAlarmWindow*> g_pPopups{nullptr};
std::atomic<I_TradeReportNotices*> g_pNotices{nullptr};

}  // namespace

I_PopupAlarmWindow& rPopupAlarmWindow() {
    // Loaded once, so the test and the returned reference use the same pointer even if another
    // thread replaces it.
    I_PopupAlarmWindow* p = g_pPopups.load();
    return p ? *p : g_tNoPopups;
}
void vSetPopupAlarmWindow(I_PopupAlarmWindow* p) { g_pPopups.store(p); }
bool bPopupAlarmWindowAttached() { return g_pPopups.load() != nullptr; }

I_TradeReportNotices& rTradeReportNotices() {
    I_TradeReportNotices* p = g_pNotices.load();
    return p ? *p : g_tNoNotices;
}
void vSetTradeReportNotices(I_TradeReportNotices* p) { g_pNotices.store(p); }
bool bTradeReportNoticesAttached() { return g_pNotices.load() != nullptr; }

// The setting is read at each call; while it is off, even installed notices are not called, here
// or in vNoticeStep.
void vScreenOpensNotices() {
    if (g_tConfig.bUsedDeal) rTradeReportNotices().vPostponeNoticeCheck();
}

void vNoticeStep() {
    if (g_tConfig.bUsedDeal) rTradeReportNotices().vTradeReportNoticeRoutine();
}

}  // namespace N_Frame
