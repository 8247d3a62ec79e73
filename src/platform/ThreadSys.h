#pragma once
// Thread creation and priorities standing in for _beginthreadex and
// SetThreadPriority.
#include <functional>
#include <thread>

namespace N_Platform {

// Windows thread priorities as the program passes them.
enum : int {
    THREAD_PRIORITY_IDLE = -15,
    THREAD_PRIORITY_LOWEST = -2,
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
    THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// Starts fn on a new thread. False when no thread could be made.
bool bCreateThread(std::thread& thread, std::function<void()> fn);

// Makes the next n thread creations fail (tests of the failure paths).
void vFailThreadCreations(int n);

// The nice value that stands in for a Windows priority in a process whose
// own nice value is iProcessNice. As on Windows, a thread's priority is a
// step from its process's (a terminal started under nice keeps its lower
// threads below its others); idle and time-critical are fixed levels.
// Kept within -20..19.
int iNiceForPriority(int iWinPriority, int iProcessNice);
// The process's own nice value (its first thread's, which the others start from).
int iProcessNice();
// Applies a Windows priority to the calling thread. Raising above the
// process's nice value needs a privilege; false when the system refused.
bool bSetCurrentThreadPriority(int iWinPriority);
int iCurrentThreadNice();

// Kernel id of the calling thread.
int iCurrentThreadId();

// Names the calling thread as ps, top and /proc show it (cut to 15 bytes).
void vNameCurrentThread(const char* pszName);
// The short name a thread of the class with this (mangled) type name gets:
// the last part of its qualified name, without a leading "C_" or "W_".
// E.g. "N_Feed::C_UdpManager" gives "UdpManager".
void vThreadNameFromType(const char* pszMangled, char (&szOut)[16]);

}  // namespace N_Platform
