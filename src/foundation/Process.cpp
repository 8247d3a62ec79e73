#include "foundation/Process.h"

#include "foundation/BugOut.h"
#include "foundation/CommandLine.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

std::mutex g_argsLock;
std::vector<std::string> g_vProgramArgs;

// Program names are program paths: '\' folders, any letter case.
std::string sProgramPath(const std::string& sName) {
    if (sName.empty()) return sName;
    return N_Platform::sNativePath(sName);
}

bool bIsProgramFile(const std::string& sPath) {
    struct stat st;
    return ::stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct T_Argv {
    std::vector<std::string> vArgs;
    std::vector<char*> vPtrs;
    explicit T_Argv(std::vector<std::string> v) : vArgs(std::move(v)) {
        for (auto& s : vArgs) vPtrs.push_back(s.data());
        vPtrs.push_back(nullptr);
    }
    char** ppArgv() { return vPtrs.data(); }
};

bool bSpawnProcess(const std::string& sPath, T_Argv& argv, pid_t& pid) {
    return ::posix_spawn(&pid, sPath.c_str(), nullptr, nullptr, argv.ppArgv(), environ) == 0;
}

int iWaitExitCode(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

W_Process::~W_Process() {
    bWaitForJobs();
    vReapNoWait();
}

void W_Process::vSetProgramArguments(int argc, const char* const* argv) {
    std::lock_guard<std::mutex> hold(g_argsLock);
    g_vProgramArgs.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i) g_vProgramArgs.emplace_back(argv[i]);
}

bool W_Process::bChildRunning() {
    if (m_iChild <= 0) return false;
    int status;
    pid_t r = ::waitpid(m_iChild, &status, WNOHANG);
    if (r == 0) return true;  // exit code would still read 259
    m_iChild = -1;            // ended (and reaped) or not ours any more
    return false;
}

bool W_Process::bEndChild() {
    if (!bChildRunning()) return true;
    // Terminated outright, as with exit code 5 there; the child is reaped here.
    if (::kill(m_iChild, SIGKILL) != 0) return false;
    iWaitExitCode(m_iChild);
    m_iChild = -1;
    return true;
}

void W_Process::vReapNoWait() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_vNoWait.begin(); it != m_vNoWait.end();) {
        int status;
        if (::waitpid(*it, &status, WNOHANG) != 0) it = m_vNoWait.erase(it);
        else ++it;
    }
}

bool W_Process::bStartChild(const char* pszCommandLine) {
    if (!bEndChild()) return false;
    if (!pszCommandLine) return m_iChild <= 0;
    W_CommandLine cl;
    if (!cl.bSplit(pszCommandLine)) return false;
    std::string sPath = sProgramPath(cl.sProgram());
    T_Argv argv(cl.vArgv());
    pid_t pid;
    if (!bSpawnProcess(sPath, argv, pid)) return false;
    m_iChild = pid;
    return true;
}

void W_Process::vSetAllowedPrograms(std::vector<std::string> vPrograms) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_vAllowed.clear();
    for (auto& s : vPrograms) m_vAllowed.push_back(sProgramPath(s));
}

bool W_Process::bRunCommand(const char* pszText) {
    if (!pszText) return false;
    W_CommandLine cl;
    if (!cl.bSplit(pszText) || cl.sProgram().empty()) return false;
    std::string sPath = sProgramPath(cl.sProgram());
    {
        std::lock_guard<std::mutex> hold(m_lock);
        bool bAllowed = false;
        for (auto& s : m_vAllowed) bAllowed = bAllowed || s == sPath;
        if (!bAllowed) {
            iBugOut(0, "[W_Process] command refused, program not allowed [%s]", cl.sProgram().c_str());
            return false;
        }
    }
    std::fflush(nullptr);
    auto pArgv = std::make_shared<T_Argv>(cl.vArgv());
    try {
        std::thread([sPath, pArgv] {
            pid_t pid;
            if (bSpawnProcess(sPath, *pArgv, pid)) iWaitExitCode(pid);
            else iBugOut(0, "[W_Process] command start failed [%s]", sPath.c_str());
        }).detach();
    } catch (...) {
        return false;
    }
    return true;
}

bool W_Process::bSpawn(const char* pszCommandLine, int iKind, int* piExitCode) {
    if (!pszCommandLine) return false;
    W_CommandLine cl;
    if (!cl.bSplit(pszCommandLine)) return false;
    std::string sPath = sProgramPath(cl.sProgram());
    if (!bIsProgramFile(sPath)) return false;
    vReapNoWait();
    T_Argv argv(cl.vArgv());
    if (iKind == SPAWN_OVERLAY) {
        bWaitForJobs();
        std::fflush(nullptr);
        ::execv(sPath.c_str(), argv.ppArgv());
        return false;
    }
    std::fflush(nullptr);
    if (iKind == SPAWN_WAIT || iKind == SPAWN_NOWAIT) {
        pid_t pid;
        if (!bSpawnProcess(sPath, argv, pid)) return false;
        if (iKind == SPAWN_WAIT) {
            int code = iWaitExitCode(pid);
            if (piExitCode) *piExitCode = code;
            return code >= 0;
        }
        std::lock_guard<std::mutex> hold(m_lock);
        m_vNoWait.push_back(pid);
        return true;
    }
    // Detached: the middle child starts a new session and leaves at once, so
    // the program is nobody's child here. Only async-signal-safe calls
    // between fork and exec.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t mid = ::fork();
    if (mid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (mid == 0) {
        ::close(fds[0]);
        ::setsid();
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execv(sPath.c_str(), argv.ppArgv());
            char c = 1;  // exec failed; the pipe closes silently on success
            (void)!::write(fds[1], &c, 1);
            ::_exit(127);
        }
        ::_exit(pid < 0 ? 1 : 0);
    }
    ::close(fds[1]);
    int midCode = iWaitExitCode(mid);
    char c;
    ssize_t n;
    do n = ::read(fds[0], &c, 1);
    while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    return midCode == 0 && n == 0;
}

bool W_Process::bRestart(const char* pszProgram) {
    std::vector<const char*> v;
    std::vector<std::string> args;
    {
        std::lock_guard<std::mutex> hold(g_argsLock);
        args = g_vProgramArgs;
    }
    std::string sSelf;
    if (args.empty()) {
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) sSelf.assign(buf, static_cast<size_t>(n));
        args.push_back(sSelf);
    }
    for (auto& s : args) v.push_back(s.c_str());
    W_CommandLine cl(static_cast<int>(v.size()), v.data(), pszProgram);
    return bSpawn(cl.sLine().c_str(), SPAWN_OVERLAY);
}

void W_Process::vAddExitJob(std::function<void()> fn) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_vJobs.push_back(std::move(fn));
}

bool W_Process::bWaitForJobs() {
    bEndChild();
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        jobs.swap(m_vJobs);
    }
    if (jobs.empty()) return true;
    auto pDone = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread([jobs = std::move(jobs), pDone] {
            for (auto& fn : jobs) {
                std::fflush(nullptr);
                try {
                    fn();
                } catch (...) {
                    iBugOut(0, "[W_Process] exit job failed");
                }
            }
            pDone->store(true, std::memory_order_release);
        }).detach();
    } catch (...) {
        return false;
    }
    for (int waited = 0; waited < kJobWaitMs; waited += 50) {
        if (pDone->load(std::memory_order_acquire)) return true;
        N_Platform::vSleep(50);
    }
    iBugOut(0, "[W_Process] exit jobs still running after %d ms", kJobWaitMs);
    return pDone->load(std::memory_order_acquire);
}

void W_Process::vExit(int iCode, bool bDirect) {
    bWaitForJobs();
    if (bDirect) std::exit(iCode);
    try {
        std::thread([iCode] { std::exit(iCode); }).detach();
    } catch (...) {
        std::_Exit(iCode);
    }
}

bool W_Process::bStartThread(void (*fn)(void*), void* pData) {
    if (!fn) return false;
    auto pTaken = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread([fn, pData, pTaken] {
            pTaken->store(true, std::memory_order_release);
            fn(pData);
        }).detach();
    } catch (...) {
        return false;
    }
    while (!pTaken->load(std::memory_order_acquire)) N_Platform::vSleep(0);
    return true;
}
