#include "platform/TraceSink.h"

#include <poll.h>
#include <time.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <mutex>

namespace N_Platform {
namespace {

std::mutex g_pathLock;
std::string g_sPath;

// Held while the tap runs, so that clearing it waits for a call in flight.
std::mutex g_tapLock;
std::atomic<bool> g_bTap{false};
T_TraceTap g_pfnTap = nullptr;
void* g_pTapContext = nullptr;

std::string sDefaultPath() {
    if (const char* env = std::getenv("TWQUOTE_BUGOUT"); env && *env) return env;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::string(run) + "/BugOut";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    return base + "/twquote-" + std::to_string(::getuid()) + "/BugOut";
}

int iSenderSocket() {
    static int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return fd;
}

bool bFillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void vPut32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
uint32_t dwGet32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::string sTraceSocketPath() {
    std::lock_guard<std::mutex> lock(g_pathLock);
    return g_sPath.empty() ? sDefaultPath() : g_sPath;
}

namespace {

// Whether the viewer's socket is there is looked at once in a while, not at
// every check: the checks run on every tick of a watched commodity. A viewer
// started by hand is heard from within the period; a listener this process
// opens or closes, or a new path, counts at once.
constexpr int64_t kViewerRecheckNs = 250'000'000;
std::atomic<int64_t> g_llViewerCheckDue{0};
std::atomic<bool> g_bViewerSocket{false};

int64_t llCoarseNow() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);  // read from the vDSO, no system call
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void vRecheckViewerSoon() { g_llViewerCheckDue.store(0, std::memory_order_release); }

}  // namespace

void vSetTraceSocketPath(const std::string& sPath) {
    {
        std::lock_guard<std::mutex> lock(g_pathLock);
        g_sPath = sPath;
    }
    vRecheckViewerSoon();
}

// TWQUOTE_TRACE_FILE: every line is appended there as well, none dropped
// (end-to-end runs read what the program said from it).
const char* pszTraceFile() {
    const char* env = std::getenv("TWQUOTE_TRACE_FILE");
    return env && *env ? env : nullptr;
}

bool bTraceViewerPresent() {
    if (g_bTap.load(std::memory_order_acquire) || pszTraceFile()) return true;
    const int64_t llNow = llCoarseNow();
    if (llNow < g_llViewerCheckDue.load(std::memory_order_acquire))
        return g_bViewerSocket.load(std::memory_order_relaxed);
    struct stat st;
    const bool bSocket = ::stat(sTraceSocketPath().c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    g_bViewerSocket.store(bSocket, std::memory_order_relaxed);
    g_llViewerCheckDue.store(llNow + kViewerRecheckNs, std::memory_order_release);
    return bSocket;
}

int iSendTrace(uint32_t wParam, uint32_t dwData, const void* pData, uint32_t cbData) {
    if (const char* pszFile = pszTraceFile(); pszFile && cbData) {
        static std::mutex s_fileLock;
        std::lock_guard<std::mutex> lock(s_fileLock);
        const char* p = static_cast<const char*>(pData);
        const size_t n = ::strnlen(p, cbData);
        if (FILE* f = std::fopen(pszFile, "ab")) {
            std::fwrite(p, 1, n, f);
            std::fputc('\n', f);
            std::fclose(f);
        }
    }
    if (g_bTap.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_tapLock);
        if (g_pfnTap) {
            T_TraceMessage msg;
            msg.wParam = wParam;
            msg.dwData = dwData;
            msg.cbData = cbData;
            if (cbData) msg.sData.assign(static_cast<const char*>(pData), cbData);
            g_pfnTap(g_pTapContext, msg);
        }
    }
    sockaddr_un addr;
    if (!bFillAddress(sTraceSocketPath(), addr)) return 0;
    int fd = iSenderSocket();
    if (fd < 0) return 0;
    std::string packet(12 + cbData, '\0');
    auto* p = reinterpret_cast<unsigned char*>(packet.data());
    vPut32(p, wParam);
    vPut32(p + 4, dwData);
    vPut32(p + 8, cbData);
    if (cbData) std::memcpy(p + 12, pData, cbData);
    ssize_t n = ::sendto(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                         reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return n == static_cast<ssize_t>(packet.size()) ? 1 : 0;
}

int iOpenTraceListener(const std::string& sPath) {
    sockaddr_un addr;
    if (!bFillAddress(sPath, addr)) return -1;
    auto slash = sPath.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string folder = sPath.substr(0, slash);
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0) {
            if (::mkdir(folder.c_str(), 0700) != 0) return -1;
        } else if (st.st_uid != ::getuid()) {
            return -1;  // somebody else's folder: lines would be readable by them
        }
    }
    ::unlink(sPath.c_str());
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    mode_t old = ::umask(0077);
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    vRecheckViewerSoon();
    return fd;
}

bool bReadTraceMessage(int fd, T_TraceMessage& msg, int iTimeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, iTimeoutMs) <= 0) return false;
    unsigned char buf[70000];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 12) return false;
    msg.wParam = dwGet32(buf);
    msg.dwData = dwGet32(buf + 4);
    msg.cbData = dwGet32(buf + 8);
    size_t avail = static_cast<size_t>(n) - 12;
    msg.sData.assign(reinterpret_cast<char*>(buf + 12), std::min<size_t>(avail, msg.cbData));
    return true;
}

void vSetTraceTap(T_TraceTap pfnTap, void* pContext) {
    std::lock_guard<std::mutex> lock(g_tapLock);
    g_pfnTap = pfnTap;
    g_pTapContext = pContext;
    g_bTap.store(pfnTap != nullptr, std::memory_order_release);
}

void vCloseTraceListener(int fd, const std::string& sPath) {
    if (fd >= 0) ::close(fd);
    ::unlink(sPath.c_str());
    vRecheckViewerSoon();
}

}  // namespace N_Platform
