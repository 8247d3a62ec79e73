#pragma once
// Collects the trace lines written while it listens. It taps the trace sink
// in process rather than reading the trace socket: the socket's queue holds
// only a few datagrams and drops lines whenever a loaded machine leaves its
// reader unscheduled, so a test would miss lines at random.
#include "platform/Clock.h"
#include "platform/TraceSink.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class C_TraceCapture {
public:
    C_TraceCapture() {
        // A private path keeps these lines away from a viewer of the user's.
        N_Platform::vSetTraceSocketPath("/tmp/twquote-kernel-trace-" + std::to_string(::getpid()) + "/BugOut");
        N_Platform::vSetTraceTap(&C_TraceCapture::vTap, this);
    }
    ~C_TraceCapture() {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetTraceSocketPath("");
    }
    C_TraceCapture(const C_TraceCapture&) = delete;
    C_TraceCapture& operator=(const C_TraceCapture&) = delete;

    bool bListening() const { return true; }
    // The lines received so far, without their time prefix.
    std::vector<std::string> vLines() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_vLines;
    }
    bool bHasLineStarting(const std::string& sPrefix) {
        auto v = vLines();
        return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(sPrefix, 0) == 0; });
    }

    // Waits for a line another thread is to write; the limit only ends a
    // failing test, and counts sleeps, not the injectable clock.
    bool bWaitForLine(const std::string& sPrefix) {
        for (int i = 0; i < 20000; ++i) {
            if (bHasLineStarting(sPrefix)) return true;
            N_Platform::vSleep(1);
        }
        return false;
    }

private:
    static void vTap(void* pContext, const N_Platform::T_TraceMessage& msg) {
        auto* pThis = static_cast<C_TraceCapture*>(pContext);
        std::string s = msg.sData;
        if (!s.empty() && s.back() == '\0') s.pop_back();
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        pThis->m_vLines.push_back(s.size() > 21 ? s.substr(21) : s);
    }

    std::mutex m_lock;
    std::vector<std::string> m_vLines;
};
