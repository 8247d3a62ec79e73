#pragma once
// Reads the trace lines written while it listens, on a private socket.
#include "platform/TraceSink.h"

#include <unistd.h>

#include <string>
#include <vector>

class C_TraceCapture {
public:
    C_TraceCapture() {
        m_sPath = "/tmp/twquote-kernel-trace-" + std::to_string(::getpid()) + "/BugOut";
        N_Platform::vSetTraceSocketPath(m_sPath);
        m_fd = N_Platform::iOpenTraceListener(m_sPath);
    }
    ~C_TraceCapture() {
        if (m_fd >= 0) N_Platform::vCloseTraceListener(m_fd, m_sPath);
        N_Platform::vSetTraceSocketPath("");
    }
    // The lines received so far, without their time prefix.
    std::vector<std::string> vLines() {
        std::vector<std::string> v;
        N_Platform::T_TraceMessage msg;
        while (m_fd >= 0 && N_Platform::bReadTraceMessage(m_fd, msg, 0)) {
            std::string s = msg.sData;
            if (!s.empty() && s.back() == '\0') s.pop_back();
            v.push_back(s.size() > 21 ? s.substr(21) : s);
        }
        return v;
    }
    bool bListening() const { return m_fd >= 0; }

private:
    std::string m_sPath;
    int m_fd = -1;
};
