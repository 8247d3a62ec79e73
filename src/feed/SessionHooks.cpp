/*
 * Runs the optional functions that other modules place in one shared hook table, and supplies a
 * fallback for an empty one: a fixed value, a local substitute, a trace line or nothing. The mutex
 * guards only the set of names already traced; the table itself is read without a lock, so hooks
 * should be in place before other threads call in.
 */
#include "feed/SessionHooks.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <mutex>
#include <set>

namespace N_Feed {
namespace {

T_SessionHooks g_tHooks;
std::mutex g_tracedLock;
std::set<std::string> g_sTraced;

// The text itself is the key: insert reports true only for a name not yet in the set, so a hook
// traced from two places needs identical wording in both to give one line.
void vTraceOnce(const char* pszName) {
    std::lock_guard<std::mutex> hold(g_tracedLock);
    if (g_sTraced.insert(pszName).second) iBugOut(0, "[LTS] not attached: %s", pszName);
}

}  // namespace

T_SessionHooks& rSessionHooks() { return g_tHooks; }

void vTraceMissingSessionHooks() {
    const T_SessionHooks& h = g_tHooks;
    // Hooks left out of this table, such as fnSleep and fnLoginId, are not reported when empty.
    const std::pair<bool, const char*> a[] = {
        {bool(h.fnPresentScreen), "screen of the login wait"},
        {bool(h.fnReadKey), "key queue of the login wait"},
        {bool(h.fnShowStatusBox), "status box"},
        {bool(h.fnLoginEnded), "status box at the login's end"},
        {bool(h.fnConfiguredServer), "configured server address"},
        {bool(h.fnSetAutoReconnect), "automatic reconnection of the kernel manager"},
        {bool(h.fnReloadGuessTable), "estimated-volume table reload"},
        {bool(h.fnReloadOpenCloseTables), "futures open/close table reload"},
        {bool(h.fnReloadKindFile), "sector file reload"},
        {bool(h.fnReloadCurrencyTable), "ETF currency table reload"},
        {bool(h.fnLoadIntlDailyData), "international daily data reload"},
        {bool(h.fnWriteDataFeedInfo), "data-feed block"},
        {bool(h.fnBumpUpdateCounters), "update counters"},
        {bool(h.fnCurStatusCode), "moved rows of current-status requests"},
    };
    for (const auto& [bHave, pszName] : a)
        if (!bHave) vTraceOnce(pszName);
}

void vHookPresentScreen() {
    if (g_tHooks.fnPresentScreen) g_tHooks.fnPresentScreen();
}
int iHookReadKey() { return g_tHooks.fnReadKey ? g_tHooks.fnReadKey() : 0; }
void vHookSleep(uint32_t dwMs) {
    if (g_tHooks.fnSleep) g_tHooks.fnSleep(dwMs);
    else N_Platform::vSleep(dwMs);
}
void vHookShowStatusBox(const std::string& s) {
    // Unlike a missing hook's name, this text is traced at every call.
    if (g_tHooks.fnShowStatusBox) g_tHooks.fnShowStatusBox(s);
    else iBugOut(0, "[Status] %s", s.c_str());
}
void vHookLoginEnded() {
    if (g_tHooks.fnLoginEnded) g_tHooks.fnLoginEnded();
}
std::string sHookConfiguredServer() { return g_tHooks.fnConfiguredServer ? g_tHooks.fnConfiguredServer() : ""; }
std::string sHookRedirectAllowList() { return g_tHooks.fnRedirectAllowList ? g_tHooks.fnRedirectAllowList() : ""; }
// A station without an identity still logs in: id 0 would be the logout.
uint16_t wHookLoginId() {
    // A missing hook and a hook that answers 0 both end as 1; an answer of 7 stays 7.
    const uint16_t w = g_tHooks.fnLoginId ? g_tHooks.fnLoginId() : 1;
    return w != 0 ? w : 1;
}
uint16_t wHookLoginWord() { return g_tHooks.fnLoginWord ? g_tHooks.fnLoginWord() : 0; }
// The test comes before the call, so an empty hook answers false and is not invoked.
bool bHookLanClient() { return g_tHooks.fnLanClient && g_tHooks.fnLanClient(); }
bool bHookLanDataServer() { return g_tHooks.fnLanDataServer && g_tHooks.fnLanDataServer(); }
bool bHookRecordPackets() { return g_tHooks.fnRecordPackets && g_tHooks.fnRecordPackets(); }
void vHookSetAutoReconnect(bool b) {
    if (g_tHooks.fnSetAutoReconnect) g_tHooks.fnSetAutoReconnect(b);
    else vTraceOnce("automatic reconnection of the kernel manager");
}

// True means that the hook was attached and ran. Its own answer is dropped: a hook returning false
// still gives true here.
bool bHookRun(const std::function<bool()>& fn, const char* pszName) {
    if (!fn) {
        vTraceOnce(pszName);
        return false;
    }
    fn();
    return true;
}

bool bHookRun(const std::function<void()>& fn, const char* pszName) {
    if (!fn) {
        vTraceOnce(pszName);
        return false;
    }
    fn();
    return true;
}

}  // namespace N_Feed
