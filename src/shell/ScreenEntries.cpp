#include "shell/ScreenEntries.h"

#include "foundation/BugOut.h"

#include <exception>
#include <map>
#include <mutex>
#include <set>

namespace {

std::mutex g_screenEntriesMx;
std::map<std::string, T_Entry>& rEntries() {
    static std::map<std::string, T_Entry> m;
    return m;
}
std::set<std::string>& rTraced() {
    static std::set<std::string> s;
    return s;
}

bool bFind(const std::string& sName, T_Entry& fn) {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    auto it = rEntries().find(sName);
    if (it == rEntries().end()) return false;
    fn = it->second;
    return true;
}

bool bFirstMiss(const std::string& sName) {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    return rTraced().insert(sName).second;
}

}  // namespace

void vRegisterEntry(const std::string& sName, T_Entry fn) {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    if (fn) rEntries()[sName] = std::move(fn);
    else rEntries().erase(sName);
}

void vClearEntries() {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    rEntries().clear();
    rTraced().clear();
}

bool bHasEntry(const std::string& sName) {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    return rEntries().count(sName) != 0;
}

std::vector<std::string> vEntryNames() {
    std::lock_guard<std::mutex> lock(g_screenEntriesMx);
    std::vector<std::string> v;
    for (const auto& e : rEntries()) v.push_back(e.first);
    return v;
}

int iRunScreenEntry(T_EntryCall& call) {
    T_Entry fn;
    // Entries run outside the lock: a screen may register or call others.
    if (bFind(call.pszName, fn)) return fn(call);
    iBugOut(0, "[畫面] not built yet: %s (%d)", call.pszName, call.iCode);
    T_EntryCall box;
    box.pszName = "vShowErrorMessage";
    box.iArg1 = 3000;  // milliseconds
    box.sText = kNotOpenYet;
    iCallService(box, 0);
    return 101;
}

int iCallService(T_EntryCall& call, int iDefault) {
    T_Entry fn;
    if (bFind(call.pszName, fn)) return fn(call);
    if (bFirstMiss(call.pszName)) iBugOut(0, "[畫面] not built yet: %s", call.pszName);
    return iDefault;
}

int iCallService(const char* pszName, int iDefault, int iArg1, const std::string& sText) {
    T_EntryCall call;
    call.pszName = pszName;
    call.iArg1 = iArg1;
    call.sText = sText;
    return iCallService(call, iDefault);
}

int32_t iRunGuardedScreen(const char* pszName, const std::function<int32_t()>& fnVisit) {
    iBugOut(0, "[%s] IN", pszName);
    int32_t iResult = 101;
    try {
        iResult = fnVisit();
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] %s() %s", pszName, e.what());
        iResult = 101;
    } catch (...) {
        iBugOut(0, "[Exception] %s()", pszName);
        iResult = 101;
    }
    iBugOut(0, "[%s] OUT", pszName);
    return iResult;
}
