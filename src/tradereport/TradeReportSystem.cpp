/*
 * Starts and stops the trade-report system around one shared account watcher, and shows its timed
 * messages. A start builds the packet manager, then the watcher, and publishes the watcher last; a
 * stop tears down the packet manager, withdraws the watcher and then saves font size and accounts.
 * The screen loops reach the watcher through a static notice step, which does nothing while none
 * is published. g_tdSystemLock covers just the pointer, not the work done through it.
 */
#include "tradereport/TradeReportSystem.h"

#include "tradereport/TdQueryScreens.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "frame/ScreenLoopServices.h"
#include "platform/Clock.h"
#include "tradereport/TD_Packet_Manager.h"
#include "tradereport/TdAccountWatcher.h"
#include "tradereport/TdMainScreen.h"

#include "shell/SystemConfig.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace N_TradeReport {

namespace {

// The watcher's pointer: start and stop on the main thread, the notice
// step and the screens on screen threads.
std::mutex g_tdSystemLock;
std::shared_ptr<C_TdAccountWatcher> g_pTdWatcher;

// The copy is made under the lock and used after it, so a watcher in use on a screen thread lives
// until that call ends, even if a stop withdraws it meanwhile.
std::shared_ptr<C_TdAccountWatcher> pTdWatcherShared() {
    std::lock_guard<std::mutex> hold(g_tdSystemLock);
    return g_pTdWatcher;
}

class C_TdNoticeStep : public N_Frame::I_TradeReportNotices {
public:
    void vPostponeNoticeCheck() override {
        if (auto p = pTdWatcherShared()) p->vPostponeNoticeCheck();
    }
    void vTradeReportNoticeRoutine() override {
        if (auto p = pTdWatcherShared()) p->vNoticeRoutine(rFolderEnvironment().iCurrentScreenIndex());
    }
};
C_TdNoticeStep g_tTdNoticeStep;

}  // namespace

bool bStartTradeReports() {
    // A second start ends the running cycle first, which also saves its font size and accounts
    // before the new watcher is built.
    if (pTdWatcherShared()) vStopTradeReports();
    vConstructTDRealTimePacketManager();
    T_TdWatcherHooks t;
    t.fnHandToReceiver = [](const std::map<std::string, uint16_t>& m) {
        C_TD_Packet_Manager::rInstance().vSetWatchedAccounts(m);
    };
    t.fnNow = [] { return N_Platform::dwGetTickCount(); };
    t.fnShowNotice = &vShowTdTimedMessage;
    std::shared_ptr<C_TdAccountWatcher> p(new (std::nothrow) C_TdAccountWatcher(std::move(t)));
    if (!p) {
        iBugOut(0, "[TradeReports] the account watcher could not be built");
        return false;
    }
    // TDUSER.FNT once per cycle; a missing or short file keeps the size as it is.
    if (const int16_t nFont = iReadTdFontSize(); nFont != 0) rTdScreenSession().nFontSize = nFont;
    iBugOut(0, "[TradeReports] started: %d active-report accounts", p->iAccountCount());
    std::lock_guard<std::mutex> hold(g_tdSystemLock);
    // Published only when complete: until this line the notice step finds no watcher and passes
    // by.
    g_pTdWatcher = std::move(p);
    return true;
}

void vStopTradeReports() {
    // This and the wiping of the key run even when no watcher exists; only the saves below depend
    // on one.
    vDestructTDRealTimePacketManager();
    // The kept query key and the key bar's buffers never outlive the system.
    vWipeTdKeptKey();
    std::shared_ptr<C_TdAccountWatcher> p;
    {
        std::lock_guard<std::mutex> hold(g_tdSystemLock);
        // The swap lets one caller alone take the watcher, so a repeated stop gets null and saves
        // nothing. The file work then runs without the lock.
        p.swap(g_pTdWatcher);
    }
    if (!p) return;
    // Only a size the screens can take is written: a cycle that never had one
    // leaves TDUSER.FNT as it is.
    if (const int16_t nFont = rTdScreenSession().nFontSize; bIsTdFontSize(nFont) && !bSaveTdFontSize(nFont))
        iBugOut(0, "[TradeReports] TDUSER.FNT could not be written");
    // With bAutoReadDeal off the account list is not saved at all, and nothing is traced.
    if (g_tConfig.bAutoReadDeal && !p->bSaveWatchedAccounts())
        iBugOut(0, "[TradeReports] ACCOUNT.SAV could not be written");
    iBugOut(0, "[TradeReports] stopped");
}

// The plain pointer carries no share: it is good only while g_pTdWatcher or another holder keeps
// the watcher alive.
C_TdAccountWatcher* pTdAccountWatcher() { return pTdWatcherShared().get(); }

void vInstallTradeReportNotices() {
    N_Frame::vSetTradeReportNotices(&g_tTdNoticeStep);
    // Asked first so that a repeated install does not attach the screens again; asked once more
    // below to trace a failed attempt.
    if (!bTdQueryScreensAttached()) vAttachTdQueryScreens();
    if (!bTdQueryScreensAttached())
        iBugOut(0, "[TradeReports] not attached: the query screens 371-375: a query shows its title and no rows");
}

// Draws a centred box over the screen, waits, and puts the old picture back. The calling thread is
// held until the time is over or Esc is pressed.
void vShowTdTimedMessage(const std::string& sText, int iMilliseconds) {
    std::vector<std::string> vLines;
    size_t uWidest = 0;
    for (size_t at = 0; at < sText.size();) {
        size_t end = sText.find('\n', at);
        if (end == std::string::npos) end = sText.size();
        vLines.push_back(sText.substr(at, end - at));
        uWidest = std::max(uWidest, end - at);
        at = end + 1;
    }
    // Only an empty text gives no line. A final newline adds none, while an empty line in the
    // middle is kept.
    if (vLines.empty()) return;
    const int f = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Each byte counts as half a font size, plus half a size of margin on either side: 20 bytes at
    // size 16 give 20 * 16 / 2 + 16 = 176 pixels. Two lines give a height of 2 * 16 + 16 = 48.
    const int w = int(uWidest) * f / 2 + f;
    const int h = int(vLines.size()) * f + f;
    const int x0 = iGetScreenWidth() / 2 - w / 2, y0 = iGetScreenHeight() / 2 - h / 2;
    const int x1 = x0 + w, y1 = y0 + h;
    std::vector<uint8_t> vSaved(size_t(std::max<int32_t>(0, lImageSize(x0, y0, x1, y1))));
    // Without room for the background nothing is drawn, because the box could not be removed
    // again.
    if (vSaved.empty()) return;
    vGetImage(x0, y0, x1, y1, vSaved.data());
    vSetFillStyle(1, 1);
    vDrawBar(x0, y0, x1, y1);
    vDrawRectangleColor(x0, y0, x1, y1, 15);
    for (size_t i = 0; i < vLines.size(); ++i) vTextOut(x0 + f / 2, y0 + f / 2 + int(i) * f, vLines[i], 15);
    vFlushScreen();
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    // Polls about every 10 ms; keys other than Esc do not end the wait.
    while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, uint32_t(iMilliseconds))) {
        if (iPollKey() == KEY_ESC) break;
        N_Platform::vSleep(10);
    }
    vPutImage(x0, y0, vSaved.data());
    vFlushScreen();
}

}  // namespace N_TradeReport
