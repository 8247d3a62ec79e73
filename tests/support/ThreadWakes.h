#pragma once
// How often a thread of this process has been switched in: its voluntary and
// involuntary context switches as the system counts them (-1 when the thread
// is gone). A loop that sleeps between passes shows as about one a pass.
#include <fstream>
#include <string>

inline long lThreadSwitches(int iThreadId) {
    std::ifstream f("/proc/self/task/" + std::to_string(iThreadId) + "/status");
    if (!f) return -1;
    long lSum = 0;
    std::string s;
    while (std::getline(f, s))
        if (s.find("ctxt_switches:") != std::string::npos) lSum += std::stol(s.substr(s.find(':') + 1));
    return lSum;
}
