#include "shell/ShellTrace.h"

#include "foundation/BugOut.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_lock;
std::function<void(const std::string&)> g_fnObserver;
}  // namespace

void vShellTrace(const char* pszFormat, ...) {
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    iBugOut(0, "%s", sz);
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_fnObserver) g_fnObserver(sz);
}

void vSetShellTraceObserver(std::function<void(const std::string&)> fn) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_fnObserver = std::move(fn);
}
