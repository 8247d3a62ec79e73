#pragma once
// The start and stop of the trade reports in the application cycle
// ("USED_DEAL" on): the receiver thread and the one account watcher, and
// the notice step of the screen loops that reaches the watcher.
#include <cstdint>
#include <string>

namespace N_TradeReport {

class C_TdAccountWatcher;

// A running system is stopped first; then the receiver ("IPX_DEAL" on) and
// a new watcher. False when the watcher cannot be built.
bool bStartTradeReports();
// The receiver stopped; the list saved with "AUTO_READ_DEAL" on; the
// watcher freed. Nothing when not started.
void vStopTradeReports();
// The watcher while the system runs, else null.
C_TdAccountWatcher* pTdAccountWatcher();

// Installs the screen loops' notice step (N_Frame::vSetTradeReportNotices).
void vInstallTradeReportNotices();

// The timed box of the notices: the lines framed at the screen's centre
// until the time passed or ESC was read; the screen under it restored.
void vShowTdTimedMessage(const std::string& sText, int iMilliseconds);

}  // namespace N_TradeReport
