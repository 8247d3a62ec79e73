/*
 * Asks each attachment test in turn and collects a readable label for every one that answers no;
 * the trace function then writes one log line per label. Nothing is cached, so the list describes
 * the moment of the call and a hook attached later still shows as missing in an earlier trace.
 */
#include "frame/MissingFrameServices.h"

#include "display/TextFileViewer.h"
#include "foundation/BugOut.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/TaskState.h"
#include "frame/UserDataBackup.h"

namespace N_Frame {

std::vector<std::string> vMissingFrameServices() {
    std::vector<std::string> v;
    if (!bTaskLookupsAttached()) v.push_back("task-state name-table lookups");
    if (!bNotesStoreHookAttached()) v.push_back("notes store");
    if (!bStockPageServicesAttached()) v.push_back("stock navigator and pages");
    if (!bViewerStockEntryAttached()) v.push_back("text viewer stock-code entry");
    if (!bPopupAlarmWindowAttached()) v.push_back("popup-alarm window (queued popups, jumps)");
    if (!bTradeReportNoticesAttached()) v.push_back("trade-report notices");
    return v;
}

void vTraceMissingFrameServices() {
    for (const std::string& s : vMissingFrameServices()) iBugOut(0, "[Frame] not attached yet: %s", s.c_str());
}

}  // namespace N_Frame
