#include "shell/ProgramLauncher.h"

#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/ProcessStart.h"
#include "platform/WinPath.h"

#include <sodium.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// The program started, or -1 and traced why not.
int iStartTraced(const std::string& sPath, const std::vector<std::string>& vArgs) {
    int iErr = 0;
    const int iPid = N_Platform::iStartProgram(sPath, vArgs, &iErr);
    if (iPid <= 0 && !sPath.empty() && sPath[0] == '/')
        iBugOut(0, "[程式初始化] %s did not start: %s", sPath.c_str(), std::strerror(iErr));
    return iPid;
}

std::string sUpper(const std::string& s) { return N_Platform::sBig5Upper(s); }

bool bHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::vector<T_ManifestEntry> vReadProgramManifest() {
    std::vector<T_ManifestEntry> v;
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(kProgramManifest), f);
    std::string sLine;
    while (std::getline(f, sLine)) {
        if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
        if (sLine.empty() || sLine[0] == '#') continue;
        std::istringstream in(sLine);
        T_ManifestEntry e;
        in >> e.sSha256 >> e.sName;
        if (!e.sName.empty() && e.sName[0] == '*') e.sName.erase(0, 1);  // sha256sum's binary mark
        std::transform(e.sSha256.begin(), e.sSha256.end(), e.sSha256.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        // Names are plain file names of the program folder.
        if (!bHex64(e.sSha256) || e.sName.empty() || e.sName.find('/') != std::string::npos ||
            N_Platform::uBig5Find(e.sName, '\\') != std::string::npos || e.sName == "." || e.sName == "..") {
            iBugOut(0, "[程式初始化] %s: line skipped", kProgramManifest);
            continue;
        }
        v.push_back(e);
    }
    return v;
}

std::string sChoosePrintHelper(const std::vector<std::string>& vNames) {
    std::string sBest;
    std::string sBestUpper;
    for (const std::string& s : vNames) {
        const std::string u = sUpper(s);
        if (u.size() < 12 || u.compare(0, 7, "KIVPRNT") != 0 || u.compare(u.size() - 4, 4, ".EXE") != 0) continue;
        if (!std::isdigit(static_cast<unsigned char>(u[7]))) continue;
        if (sBest.empty() || u > sBestUpper) {
            sBest = s;
            sBestUpper = u;
        }
    }
    return sBest.empty() ? std::string("KIVPRNT.EXE") : sBest;
}

std::string sFileSha256(const std::string& sNativePath) {
    if (sodium_init() < 0) return std::string();
    FILE* f = std::fopen(sNativePath.c_str(), "rb");
    if (f == nullptr) return std::string();
    crypto_hash_sha256_state st;
    crypto_hash_sha256_init(&st);
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) crypto_hash_sha256_update(&st, buf, n);
    const bool bError = std::ferror(f) != 0;
    std::fclose(f);
    if (bError) return std::string();
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&st, out);
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof(hex), out, sizeof(out));
    return hex;
}

std::string sVerifiedProgram(const std::string& sName) {
    for (const T_ManifestEntry& e : vReadProgramManifest()) {
        if (!N_Platform::bBig5EqualNoCase(e.sName, sName)) continue;
        std::string sPath = N_Platform::sNativePath(e.sName);
        if (!sPath.empty() && sPath[0] != '/') {
            char sz[4096];
            if (::getcwd(sz, sizeof(sz)) != nullptr) sPath = std::string(sz) + "/" + sPath;
        }
        if (::access(sPath.c_str(), X_OK) != 0) {
            iBugOut(0, "[程式初始化] %s is not there to start", sName.c_str());
            return std::string();
        }
        if (sFileSha256(sPath) != e.sSha256) {
            iBugOut(0, "[程式初始化] %s does not match its checksum; not started", sName.c_str());
            return std::string();
        }
        return sPath;
    }
    iBugOut(0, "[程式初始化] %s is not in %s; not started", sName.c_str(), kProgramManifest);
    return std::string();
}

bool bValidEndpoint(const std::string& s) {
    const size_t uColon = s.rfind(':');
    if (uColon == std::string::npos || uColon == 0 || uColon + 1 >= s.size() || s.size() > 255) return false;
    const std::string sHost = s.substr(0, uColon);
    const std::string sPort = s.substr(uColon + 1);
    if (sPort.size() > 5 || !std::all_of(sPort.begin(), sPort.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int iPort = std::atoi(sPort.c_str());
    if (iPort < 1 || iPort > 65535) return false;
    if (sHost.front() == '[') {
        return sHost.size() > 2 && sHost.back() == ']' &&
               std::all_of(sHost.begin() + 1, sHost.end() - 1, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    }
    if (sHost.front() == '-' || sHost.front() == '.') return false;
    return std::all_of(sHost.begin(), sHost.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

namespace {
std::mutex g_remoteAssistLock;
std::string g_sRemoteAssistEndpoint;
}  // namespace

bool bSetRemoteAssistEndpoint(const std::string& sEndpoint) {
    if (!sEndpoint.empty() && !bValidEndpoint(sEndpoint)) return false;
    std::lock_guard<std::mutex> hold(g_remoteAssistLock);
    g_sRemoteAssistEndpoint = sEndpoint;
    return true;
}

std::string sRemoteAssistEndpoint() {
    std::lock_guard<std::mutex> hold(g_remoteAssistLock);
    return g_sRemoteAssistEndpoint;
}

bool bSpawnProgram(const std::string& sPath, const std::vector<std::string>& vArgs) {
    const int iPid = iStartTraced(sPath, vArgs);
    // Not waited for: reaped as it ends.
    N_Platform::vReapWhenEnded(iPid);
    return iPid > 0;
}

bool bRunProgramToEnd(const std::string& sPath, const std::vector<std::string>& vArgs) {
    const pid_t pid = iStartTraced(sPath, vArgs);
    if (pid <= 0) return false;
    int iStatus = 0;
    pid_t r;
    while ((r = ::waitpid(pid, &iStatus, 0)) < 0 && errno == EINTR) {
    }
    if (r != pid) {
        iBugOut(0, "[程式初始化] %s: its end could not be awaited: %s", sPath.c_str(), std::strerror(errno));
        return false;
    }
    if (!WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0) {
        iBugOut(0, "[程式初始化] %s ended with status %d", sPath.c_str(),
                WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus));
        return false;
    }
    return true;
}
