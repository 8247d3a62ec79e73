#include "shell/CycleServices.h"

#include "shell/MissingServices.h"

#include <mutex>
#include <vector>

namespace {

std::mutex g_lockHooks;
std::vector<std::function<void()>> g_aHooks[static_cast<int>(E_CycleHook::COUNT)];
T_ShellServices g_tServices;

}  // namespace

void vAddCycleHook(E_CycleHook eWhere, std::function<void()> fn) {
    std::lock_guard<std::mutex> hold(g_lockHooks);
    g_aHooks[static_cast<int>(eWhere)].push_back(std::move(fn));
}

void vRunCycleHooks(E_CycleHook eWhere) {
    std::vector<std::function<void()>> v;
    {
        std::lock_guard<std::mutex> hold(g_lockHooks);
        v = g_aHooks[static_cast<int>(eWhere)];
    }
    for (auto& fn : v) fn();
}

void vClearCycleHooks() {
    std::lock_guard<std::mutex> hold(g_lockHooks);
    for (auto& v : g_aHooks) v.clear();
}

void vSetShellServices(const T_ShellServices& t) { g_tServices = t; }

const T_ShellServices& rShell() {
    if (g_tServices.pSettings == nullptr) {
        // Nothing installed: the stand-ins, made (and traced) once.
        static T_MissingServices s_tMissing;
        static const T_ShellServices s_t = s_tMissing.tServices();
        return s_t;
    }
    return g_tServices;
}
