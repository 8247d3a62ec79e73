#include "tradereport/TradeReportScreens.h"

#include "frame/ScreenLoopServices.h"
#include "shell/ScreenEntries.h"
#include "tradereport/TD_RealTimeLogList.h"

namespace N_TradeReport {

void vRegisterTradeReportScreens() {
    // Code 376 and the quote main screen's key D.
    vRegisterEntry("iShowTradeReportLogList", [](T_EntryCall& call) {
        const int32_t iCode = iRunGuardedScreen("iShowTradeReportLogList", [] { return iShowTradeReportLogList(); });
        if (call.pNav) call.pNav->iNextCode = iCode;
        return iCode;
    });
    // The tick screen's loop steps of the notices.
    vRegisterEntry("vTradeReportNoticeRoutine", [](T_EntryCall&) {
        N_Frame::rTradeReportNotices().vTradeReportNoticeRoutine();
        return 0;
    });
    vRegisterEntry("vRestartTradeReportNotice", [](T_EntryCall&) {
        N_Frame::rTradeReportNotices().vPostponeNoticeCheck();
        return 0;
    });
}

}  // namespace N_TradeReport
