#pragma once
// Collects the trace lines written while it listens, on a private socket.
// A reader thread drains the socket at once: its queue holds only a few
// datagrams, and lines sent to a full queue are dropped.
#include "platform/Clock.h"
#include "platform/TraceSink.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class C_TraceCapture {
public:
    C_TraceCapture() {
        m_sPath = "/tmp/twquote-kernel-trace-" + std::to_string(::getpid()) + "/BugOut";
        N_Platform::vSetTraceSocketPath(m_sPath);
        m_fd = N_Platform::iOpenTraceListener(m_sPath);
        if (m_fd >= 0) m_reader = std::thread([this] { vRead(); });
    }
    ~C_TraceCapture() {
        m_bStop = true;
        if (m_reader.joinable()) m_reader.join();
        if (m_fd >= 0) N_Platform::vCloseTraceListener(m_fd, m_sPath);
        N_Platform::vSetTraceSocketPath("");
    }
    bool bListening() const { return m_fd >= 0; }
    // The lines received so far, without their time prefix.
    std::vector<std::string> vLines() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_vLines;
    }
    bool bHasLineStarting(const std::string& sPrefix) {
        auto v = vLines();
        return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(sPrefix, 0) == 0; });
    }

    // Waits for the line (the reader runs on its own thread); the limit only
    // ends a failing test, and counts sleeps, not the injectable clock.
    bool bWaitForLine(const std::string& sPrefix) {
        for (int i = 0; i < 20000; ++i) {
            if (bHasLineStarting(sPrefix)) return true;
            N_Platform::vSleep(1);
        }
        return false;
    }

private:
    void vRead() {
        N_Platform::T_TraceMessage msg;
        while (!m_bStop) {
            if (!N_Platform::bReadTraceMessage(m_fd, msg, 5)) continue;
            std::string s = msg.sData;
            if (!s.empty() && s.back() == '\0') s.pop_back();
            std::lock_guard<std::mutex> hold(m_lock);
            m_vLines.push_back(s.size() > 21 ? s.substr(21) : s);
        }
    }

    std::string m_sPath;
    int m_fd = -1;
    std::atomic<bool> m_bStop{false};
    std::mutex m_lock;
    std::vector<std::string> m_vLines;
    std::thread m_reader;
};
