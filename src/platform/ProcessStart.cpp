#include "platform/ProcessStart.h"

#include "platform/ThreadSys.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace N_Platform {

std::string sFindSystemProgram(const std::string& sName) {
    if (sName.empty() || sName.find('/') != std::string::npos) return "";
    for (const char* pszFolder : {"/usr/local/bin/", "/usr/bin/", "/bin/"}) {
        const std::string s = pszFolder + sName;
        if (::access(s.c_str(), X_OK) == 0) return s;
    }
    return "";
}

int iStartProgram(const std::string& sPath, const std::vector<std::string>& vArgs, int* piError) {
    if (piError) *piError = 0;
    if (sPath.empty() || sPath[0] != '/') {
        if (piError) *piError = ENOENT;
        return -1;
    }
    std::vector<std::string> vAll{sPath};
    vAll.insert(vAll.end(), vArgs.begin(), vArgs.end());
    std::vector<char*> argv;
    for (std::string& s : vAll) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    pid_t pid = 0;
    const int iErr = ::posix_spawn(&pid, sPath.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (iErr != 0) {
        if (piError) *piError = iErr;
        return -1;
    }
    return pid;
}

void vReapWhenEnded(int iPid) {
    if (iPid <= 0) return;
    try {
        std::thread([iPid] {
            vNameCurrentThread("ChildWait");
            int iStatus = 0;
            while (::waitpid(iPid, &iStatus, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to be had: the child is reaped as this program ends.
    }
}

bool bStartSystemProgram(const std::string& sName, const std::vector<std::string>& vArgs) {
    const std::string sPath = sFindSystemProgram(sName);
    if (sPath.empty()) return false;
    const int iPid = iStartProgram(sPath, vArgs);
    vReapWhenEnded(iPid);
    return iPid > 0;
}

}  // namespace N_Platform
