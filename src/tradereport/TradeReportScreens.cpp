/*
 * Puts five named entries into the screen registry, each a small function run when its name is
 * called. The three screen entries run under iRunGuardedScreen and hand the resulting code back
 * twice, as the return value and, if the call has navigation data, as its next code. The two
 * notice entries forward to the installed notice step and return 0.
 */
#include "tradereport/TradeReportScreens.h"

#include "frame/ScreenLoopServices.h"
#include "shell/ScreenEntries.h"
#include "tradereport/TD_RealTimeLogList.h"
#include "tradereport/TdMainScreen.h"
#include "tradereport/TdQuoMixingScreen.h"
#include "lists/Shuttle.h"

#include "decode/TradeDate.h"
#include "platform/Clock.h"

namespace N_TradeReport {

void vRegisterTradeReportScreens() {
    // Code 376 and the quote main screen's key D.
    vRegisterEntry("iShowTradeReportLogList", [](T_EntryCall& call) {
        const int32_t iCode = iRunGuardedScreen("iShowTradeReportLogList", [] { return iShowTradeReportLogList(); });
        if (call.pNav) call.pNav->iNextCode = iCode;
        return iCode;
    });
    // Codes 371-375: the trade-report main screen.
    vRegisterEntry("iTradeReportAccounts", [](T_EntryCall& call) {
        // Copied so that the inner function holds a plain number and does not depend on call.
        const int iScreen = call.iCode;
        const int32_t iCode = iRunGuardedScreen("iTradeReportScreen", [iScreen] {
            C_TdMainScreen::T_Hooks t;
            t.fnNow = [] { return N_Platform::dwGetTickCount(); };
            t.fnMarketStateKnown = [] { return byMarketState() != 0; };
            return iTradeReportScreen(iScreen, std::move(t));
        });
        if (call.pNav) call.pNav->iNextCode = iCode;
        return iCode;
    });
    // Code 377 (X on the quote main screen, quote type 25) and 376 after the list.
    vRegisterEntry("iTradeReportQuote", [](T_EntryCall& call) {
        const int32_t iCode = iRunGuardedScreen("iTradeReportQuote", [] {
            // The shuttle is fetched only when it is ready; until then the screen gets a null
            // pointer.
            return N_TdQuoMixing::iTdQuoMixingScreen(bScreenShuttleReady() ? &rScreenShuttle() : nullptr);
        });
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
