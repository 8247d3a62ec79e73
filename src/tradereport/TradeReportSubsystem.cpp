/*
 * Installs the notice step with its query screens, then registers the screen entries.
 */
#include "tradereport/TradeReportSubsystem.h"

#include "tradereport/TradeReportScreens.h"
#include "tradereport/TradeReportSystem.h"

void vRegisterTradeReportSubsystem() {
    N_TradeReport::vInstallTradeReportNotices();
    N_TradeReport::vRegisterTradeReportScreens();
}
