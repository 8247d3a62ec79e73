#pragma once
// Child processes and background jobs of the remote-command executor, the
// restart and the exit path. No shell is ever run: programs start from an
// explicit path and an argument vector.
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Start-up settings of a child: shown normally. Kept for the callers that
// pass it; a Linux child has no window to show.
struct W_ChildProcess {
    uint32_t cb = 68;
    uint32_t dwFlags = 1;      // the show-window field is valid
    uint16_t wShowWindow = 5;  // normal show
};

class W_Process {
public:
    // Spawn kinds.
    enum : int { SPAWN_OVERLAY = 1, SPAWN_WAIT = 2, SPAWN_NOWAIT = 3 };
    static constexpr int kStillActive = 259;
    static constexpr int kJobWaitMs = 10000;

    W_Process() = default;
    virtual ~W_Process();
    W_Process(const W_Process&) = delete;
    W_Process& operator=(const W_Process&) = delete;

    // Ends a child of an earlier call that still runs, then starts the new
    // command line (null: only reports whether no child remains).
    bool bStartChild(const char* pszCommandLine);
    bool bChildRunning();
    pid_t iChildPid() const { return m_iChild; }

    // The remote-command form. The text is a program path and its arguments
    // (no shell); the program must be one of the allowed ones. It runs on a
    // new thread, which reaps it; true when that thread started.
    bool bRunCommand(const char* pszText);
    void vSetAllowedPrograms(std::vector<std::string> vPrograms);

    // Spawns the program of the command line (it must exist): kind 1
    // replaces this process after the exit jobs, 2 waits for it, 3 does not
    // wait, any other starts it detached (own session, not our child).
    // Kind 2 answers the child's exit code through piExitCode.
    bool bSpawn(const char* pszCommandLine, int iKind, int* piExitCode = nullptr);
    // Replaces this process with the program (this program's own file when
    // none is given) and this program's own arguments. Returns only on failure.
    bool bRestart(const char* pszProgram);

    // Waits for the exit jobs; then, unless told to exit directly, exits with
    // the code on a new thread (at once when none can be started).
    void vExit(int iCode, bool bDirect);

    void vAddExitJob(std::function<void()> fn);
    // Ends the child, runs the pending exit jobs on a worker thread and waits
    // for them, at most kJobWaitMs. True when they all ran in time.
    bool bWaitForJobs();

    // Runs fn(pData) on a new thread and returns once that thread has taken
    // the job; false when no thread could be made.
    static bool bStartThread(void (*fn)(void*), void* pData);

    // The program's own argument list, for the restart.
    static void vSetProgramArguments(int argc, const char* const* argv);

private:
    bool bEndChild();
    void vReapNoWait();

    pid_t m_iChild = -1;
    std::vector<pid_t> m_vNoWait;  // kind-3 children, reaped as they end
    std::mutex m_lock;
    std::vector<std::function<void()>> m_vJobs;
    std::vector<std::string> m_vAllowed;
};
