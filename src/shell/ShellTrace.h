#pragma once
// The shell's trace lines: sent to the trace viewer, and to an observer when
// one is installed (tests read the start-up and cycle order through it).
#include <functional>
#include <string>

void vShellTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void vSetShellTraceObserver(std::function<void(const std::string&)> fn);
