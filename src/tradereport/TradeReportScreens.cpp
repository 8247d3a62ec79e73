#include "tradereport/TradeReportScreens.h"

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
}

}  // namespace N_TradeReport
