/*
 * Serves topic values to local programs over a Unix stream socket, and holds the client side of
 * the same protocol. One server thread runs everything: it polls the listener and the clients,
 * turns request frames into calls on the topic map, and between polls pushes changed values to the
 * clients that hold the link. A client's setItems mirrors the links it started in the map, so
 * dropping the client can end exactly those. The process-wide start and stop functions share one
 * server object under a mutex, and a stopped server can be started again.
 */
#include "shell/DdeServer.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// A path that does not fit with its ending zero is refused, not cut, since a cut path would name a
// different socket.
bool bAddress(const std::string& sPath, sockaddr_un& a) {
    std::memset(&a, 0, sizeof(a));
    a.sun_family = AF_UNIX;
    if (sPath.empty() || sPath.size() >= sizeof(a.sun_path)) return false;
    std::memcpy(a.sun_path, sPath.c_str(), sPath.size() + 1);
    return true;
}

// The length counts the payload only, low byte first: the answer 'A', 1 goes out as 02 00 41 01.
std::vector<uint8_t> vFrame(const std::vector<uint8_t>& vPayload) {
    std::vector<uint8_t> v(2 + vPayload.size());
    v[0] = uint8_t(vPayload.size());
    v[1] = uint8_t(vPayload.size() >> 8);
    std::memcpy(v.data() + 2, vPayload.data(), vPayload.size());
    return v;
}

// Never waits: a full send buffer ends in false just like a closed connection. Part of the frame
// may be out by then, so the stream cannot be continued and the caller has to drop the client.
// MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would end the
// process.
bool bWriteAll(int fd, const std::vector<uint8_t>& v) {
    size_t u = 0;
    while (u < v.size()) {
        const ssize_t n = ::send(fd, v.data() + u, v.size() - u, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) return false;  // a client that does not read is let go
        u += size_t(n);
    }
    return true;
}

// Takes one whole frame off the front of a buffer.
bool bTakeFrame(std::vector<uint8_t>& vIn, std::vector<uint8_t>& vFrameOut) {
    // A stream has no message borders, so the buffer may hold part of a frame or several. On false
    // it is left as it was, to be completed by the next read.
    if (vIn.size() < 2) return false;
    const size_t n = vIn[0] | (vIn[1] << 8);
    if (vIn.size() < 2 + n) return false;
    vFrameOut.assign(vIn.begin() + 2, vIn.begin() + long(2 + n));
    vIn.erase(vIn.begin(), vIn.begin() + long(2 + n));
    return true;
}

}  // namespace

std::string sDdeSocketPath() {
    if (const char* p = std::getenv("TWQUOTE_DDE"); p && *p) return p;
    if (const char* p = std::getenv("XDG_RUNTIME_DIR"); p && *p) return std::string(p) + "/tarn.dde";
    const char* t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp") + "/twquote-" + std::to_string(::getuid()) + "/tarn.dde";
}

C_DdeServer::C_DdeServer(C_DdeTopicMap& rMap, std::string sSocketPath) : m_rMap(rMap), m_sPath(std::move(sSocketPath)) {}

// The thread is stopped first because vRun works on the same client list and listening socket
// without a lock.
C_DdeServer::~C_DdeServer() {
    vStop();
    vClose();
}

bool C_DdeServer::bOpen() {
    vClose();
    sockaddr_un a;
    if (!bAddress(m_sPath, a)) return false;
    const size_t uSlash = m_sPath.rfind('/');
    if (uSlash != std::string::npos && uSlash > 0) {
        const std::string sFolder = m_sPath.substr(0, uSlash);
        struct stat st {};
        // Only the last folder of the path is created; a missing parent makes mkdir, and so the
        // opening, fail.
        if (::stat(sFolder.c_str(), &st) != 0) {
            if (::mkdir(sFolder.c_str(), 0700) != 0) return false;
        } else if (st.st_uid != ::getuid()) {
            iBugOut(0, "[DDE] %s belongs to another user: no DDE server", sFolder.c_str());
            return false;
        }
    }
    // A socket another running copy of the program serves is left to it;
    // only a stale one is replaced.
    if (const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); probe >= 0) {
        const bool bLive = ::connect(probe, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        ::close(probe);
        if (bLive) {
            iBugOut(0, "[DDE] %s is served by another copy of the program", m_sPath.c_str());
            return false;
        }
    }
    ::unlink(m_sPath.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The mask keeps the socket file closed to other users from the moment bind creates it, before
    // chmod runs. It belongs to the whole process, so the old one is put back right after the
    // bind.
    const mode_t uOld = ::umask(0077);
    const bool bBound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    ::umask(uOld);
    if (!bBound || ::chmod(m_sPath.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_iListen = fd;
    return true;
}

bool C_DdeServer::bInitDde() { return bIsOpen() || bOpen(); }

// The path is unlinked only when this object listens. After a bOpen that found another copy
// serving, m_iListen is still -1 and that copy's socket file stays.
void C_DdeServer::vClose() {
    while (!m_vClients.empty()) vDrop(m_vClients.size() - 1);
    if (m_iListen >= 0) {
        ::close(m_iListen);
        ::unlink(m_sPath.c_str());
        m_iListen = -1;
    }
}

// The erase ends the reference c and moves later clients down by one, so loops that may drop
// clients walk the list from the back.
void C_DdeServer::vDrop(size_t i) {
    T_Client& c = m_vClients[i];
    // A conversation that ends ends its links.
    for (const std::string& s : c.setItems) m_rMap.bStopAdvise(c.sTopic, s);
    ::close(c.fd);
    m_vClients.erase(m_vClients.begin() + long(i));
}

// The listener is non-blocking, so the loop takes every waiting connection and ends when accept4
// fails. A connection beyond kMaxClients is closed without an answer frame.
void C_DdeServer::vAccept() {
    for (;;) {
        const int fd = ::accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // Only this user's programs may talk to the server.
        ucred cr{};
        socklen_t uLen = sizeof(cr);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cr, &uLen) != 0 || cr.uid != ::getuid() ||
            int(m_vClients.size()) >= kMaxClients) {
            ::close(fd);
            continue;
        }
        T_Client c;
        c.fd = fd;
        m_vClients.push_back(std::move(c));
    }
}

// False tells the caller to drop the client: it closed, the socket failed, a length was too big or
// a frame could not be handled or answered. An empty socket or an interrupted call is no error;
// the next poll reports any data still waiting.
bool C_DdeServer::bRead(T_Client& c) {
    uint8_t ac[512];
    for (;;) {
        const ssize_t n = ::recv(c.fd, ac, sizeof(ac), MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.vIn.insert(c.vIn.end(), ac, ac + n);
        // The length is judged as soon as its two bytes are in, so a client announcing 300 bytes
        // is let go without its payload being awaited.
        if (c.vIn.size() >= 2 && size_t(c.vIn[0] | (c.vIn[1] << 8)) > kDdeFrameMax) return false;
        std::vector<uint8_t> v;
        while (bTakeFrame(c.vIn, v))
            if (!bHandle(c, v.data(), v.size())) return false;
        // Taking the whole frames has brought a new length to the front, which needs the same
        // test.
        if (c.vIn.size() >= 2 && size_t(c.vIn[0] | (c.vIn[1] << 8)) > kDdeFrameMax) return false;
    }
}

// A refused request is answered with 'A', 0 and the conversation goes on; only an unknown frame or
// a failed send ends it.
bool C_DdeServer::bHandle(T_Client& c, const uint8_t* p, size_t n) {
    const int iResult = iDdeCallback(c, p, n);
    if (iResult < 0) return false;  // not our protocol: the client goes
    return bSend(c, {uint8_t('A'), uint8_t(iResult ? 1 : 0)});
}

int C_DdeServer::iDdeCallback(T_Client& c, const uint8_t* p, size_t n) {
    if (n == 0) return -1;
    const std::string sBody(reinterpret_cast<const char*>(p + 1), n - 1);
    switch (p[0]) {
    case 'C': return bOnDdeConnect(c, sBody) ? 1 : 0;
    case 'S': return bOnDdeAdvStart(c, sBody) ? 1 : 0;
    case 'X': return bOnDdeAdvStop(c, sBody) ? 1 : 0;
    default: return -1;
    }
}

// The body is the service, a zero and the topic. A second connect on the same socket is refused
// and leaves the first conversation in place.
bool C_DdeServer::bOnDdeConnect(T_Client& c, const std::string& sBody) {
    const size_t uZero = sBody.find('\0');
    if (uZero == std::string::npos || c.bConnected) return false;
    const std::string sService = sBody.substr(0, std::min(uZero, kDdeTopicMax));
    const std::string sTopic = sBody.substr(uZero + 1, kDdeTopicMax);
    if (sService != kDdeServiceName) return false;
    // The conversation is accepted also when the topic does not resolve:
    // its advise starts are refused then.
    m_rMap.bConnectTopic(sTopic);
    c.sTopic = sTopic;
    c.bConnected = true;
    return true;
}

// The item is noted at the client only after the map accepted the link. The map refuses an item
// already linked on that topic, so a link belongs to a single client and vDrop cannot end someone
// else's.
bool C_DdeServer::bOnDdeAdvStart(T_Client& c, const std::string& sBody) {
    const std::string sItem = sBody.substr(0, kDdeItemMax);
    if (!c.bConnected || !m_rMap.bStartAdvise(c.sTopic, sItem)) return false;
    c.setItems.insert(sItem);
    return true;
}

// The look into setItems comes before the call on the map, so a client cannot stop a link that
// another one started.
bool C_DdeServer::bOnDdeAdvStop(T_Client& c, const std::string& sBody) {
    const std::string sItem = sBody.substr(0, kDdeTopicMax);
    if (!c.bConnected || !c.setItems.count(sItem.substr(0, kDdeItemMax)) || !m_rMap.bStopAdvise(c.sTopic, sItem))
        return false;
    c.setItems.erase(sItem.substr(0, kDdeItemMax));
    return true;
}

bool C_DdeServer::bSend(T_Client& c, const std::vector<uint8_t>& vPayload) { return bWriteAll(c.fd, vFrame(vPayload)); }

// Entry 0 of the poll list is the listener and entry i is client i - 1. New clients are accepted
// last, because growing the list earlier would break that match. Hang-ups and errors go through
// bRead too, where recv reports the end and leads to the drop.
void C_DdeServer::vServeOnce(int iTimeoutMs) {
    if (m_iListen < 0) return;
    std::vector<pollfd> v;
    v.push_back(pollfd{m_iListen, POLLIN, 0});
    for (const T_Client& c : m_vClients) v.push_back(pollfd{c.fd, POLLIN, 0});
    if (::poll(v.data(), v.size(), iTimeoutMs) <= 0) return;
    // Clients first, from the back, so that a drop keeps the indexes.
    for (size_t i = v.size() - 1; i >= 1; --i) {
        if (!(v[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (!bRead(m_vClients[i - 1])) vDrop(i - 1);
    }
    if (v[0].revents & POLLIN) vAccept();
}

// Each pair is formatted once, and the finished payload goes to the connected clients that hold
// the link. A client that cannot take it at once is dropped, so a slow reader does not hold up the
// others.
void C_DdeServer::vAdvisePass() {
    std::vector<std::pair<std::string, std::string>> vPairs;
    m_rMap.bCollectChanged(vPairs);
    for (const auto& [sTopic, sItem] : vPairs) {
        std::string sText;
        if (!m_rMap.bFormatValue(sTopic, sItem, sText)) continue;
        uint8_t ac[kXlTableMax];
        const size_t n = iBuildXlTableText(ac, sText);
        std::vector<uint8_t> vPayload{uint8_t('V')};
        vPayload.insert(vPayload.end(), sTopic.begin(), sTopic.end());
        vPayload.push_back(0);
        vPayload.insert(vPayload.end(), sItem.begin(), sItem.end());
        vPayload.push_back(0);
        vPayload.insert(vPayload.end(), ac, ac + n);
        for (size_t i = m_vClients.size(); i-- > 0;) {
            T_Client& c = m_vClients[i];
            if (c.bConnected && c.sTopic == sTopic && c.setItems.count(sItem) && !bSend(c, vPayload)) vDrop(i);
        }
    }
}

// When the socket cannot be made, the thread stays alive and sleeps in 200 ms steps until it is
// told to stop.
void C_DdeServer::vRun() {
    iBugOut(0, "C_DdeServer Thread Running");
    if (!bInitDde()) iBugOut(0, "[DDE] %s cannot be served: no DDE server", m_sPath.c_str());
    uint32_t dwLast = N_Platform::dwGetTickCount();
    while (!bStopFlag()) {
        if (!bIsOpen()) {
            N_Platform::vSleep(kAdvisePeriod);
            continue;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        const uint32_t dwSpent = dwNow - dwLast;
        // Waits only for the rest of the period: after 150 ms the poll gets 50 ms, after 230 ms it
        // gets 0. A steady flow of requests therefore does not put off the pushes. The unsigned
        // difference stays right when the tick counter wraps.
        vServeOnce(dwSpent >= kAdvisePeriod ? 0 : int(kAdvisePeriod - dwSpent));
        if (N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwLast, kAdvisePeriod)) {
            dwLast = N_Platform::dwGetTickCount();
            vAdvisePass();
        }
    }
    // Stopping ends the service: clients go, the socket goes.
    vClose();
    iBugOut(0, "C_DdeServer Out Run");
}

namespace {

// The topic map lives for the whole process and outlives the server that
// reads it: both in one holder, the server destroyed first.
struct T_DdeHolder {
    C_DdeTopicMap tMap;
    std::mutex mx;
    std::unique_ptr<C_DdeServer> pServer;
    ~T_DdeHolder() {
        pServer.reset();
        tMap.vClear();
    }
};

T_DdeHolder& rHolder() {
    static T_DdeHolder s_tHolder;
    return s_tHolder;
}

}  // namespace

C_DdeTopicMap& rDdeTopicMap() { return rHolder().tMap; }

// Every start listens anew (a stop took the socket away), so a later cycle
// serves again.
bool bStartDdeServer() {
    // The server object is made once and reused, so the socket path is read from the environment
    // at the first start only. True means the thread runs; the socket is opened later, on that
    // thread, and a failure there is only traced.
    T_DdeHolder& h = rHolder();
    std::lock_guard<std::mutex> lock(h.mx);
    if (!h.pServer) h.pServer = std::make_unique<C_DdeServer>(h.tMap, sDdeSocketPath());
    if (h.pServer->bRunning()) return true;
    return h.pServer->bStart(N_Platform::THREAD_PRIORITY_BELOW_NORMAL);
}

void vStopDdeServer() {
    T_DdeHolder& h = rHolder();
    std::lock_guard<std::mutex> lock(h.mx);
    if (h.pServer) h.pServer->vStop();
}

C_DdeClient::~C_DdeClient() { vClose(); }

void C_DdeClient::vClose() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_vIn.clear();
    m_vPending.clear();
}

// Unlike the server's send this one may block. The kind byte counts towards kDdeFrameMax, so a
// body of 255 bytes is the longest that goes out.
bool C_DdeClient::bSend(char cKind, const std::string& sBody) {
    std::vector<uint8_t> v{uint8_t(cKind)};
    v.insert(v.end(), sBody.begin(), sBody.end());
    if (v.size() > kDdeFrameMax) return false;
    const std::vector<uint8_t> f = vFrame(v);
    size_t u = 0;
    while (u < f.size()) {
        const ssize_t n = ::send(m_fd, f.data() + u, f.size() - u, MSG_NOSIGNAL);
        if (n <= 0) return false;
        u += size_t(n);
    }
    return true;
}

// The time limit covers the whole frame, however many reads it takes, and a negative one waits
// without end. The buffer is tried before the clock, so a frame already received is returned even
// with a limit of 0.
bool C_DdeClient::bReadFrame(std::vector<uint8_t>& v, int iTimeoutMs) {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    for (;;) {
        if (bTakeFrame(m_vIn, v)) return true;
        const uint32_t dwSpent = N_Platform::dwGetTickCount() - dwStart;
        if (iTimeoutMs >= 0 && dwSpent >= uint32_t(iTimeoutMs)) return false;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, iTimeoutMs < 0 ? -1 : int(uint32_t(iTimeoutMs) - dwSpent)) <= 0) continue;
        uint8_t ac[512];
        const ssize_t n = ::recv(m_fd, ac, sizeof(ac), 0);
        if (n <= 0) return false;
        m_vIn.insert(m_vIn.end(), ac, ac + n);
    }
}

// The server may push values between a request and its answer. They are kept in order for
// bReadValue, and each frame read starts the time limit anew.
bool C_DdeClient::bAnswer(int iTimeoutMs) {
    std::vector<uint8_t> v;
    while (bReadFrame(v, iTimeoutMs)) {
        if (!v.empty() && v[0] == 'A') return v.size() > 1 && v[1] == 1;
        m_vPending.push_back(v);
    }
    return false;
}

// An earlier conversation is closed first, together with its buffered bytes and pending values, so
// none of them can be taken for the new one's.
bool C_DdeClient::bConnect(const std::string& sPath, const std::string& sService, const std::string& sTopic) {
    vClose();
    sockaddr_un a;
    if (!bAddress(sPath, a)) return false;
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        vClose();
        return false;
    }
    return bSend('C', sService + std::string(1, '\0') + sTopic) && bAnswer(5000);
}

bool C_DdeClient::bAdvise(const std::string& sItem) { return m_fd >= 0 && bSend('S', sItem) && bAnswer(5000); }
bool C_DdeClient::bStopAdvise(const std::string& sItem) { return m_fd >= 0 && bSend('X', sItem) && bAnswer(5000); }

// Values set aside by bAnswer come first, as they arrived earlier. Frames that are no well-formed
// value are skipped.
bool C_DdeClient::bReadValue(std::string& sTopic, std::string& sItem, std::string& sText, int iTimeoutMs) {
    std::vector<uint8_t> v;
    for (;;) {
        if (!m_vPending.empty()) {
            v = m_vPending.front();
            m_vPending.erase(m_vPending.begin());
        } else if (m_fd < 0 || !bReadFrame(v, iTimeoutMs)) {
            return false;
        }
        if (v.empty() || v[0] != 'V') continue;
        const std::string s(reinterpret_cast<const char*>(v.data() + 1), v.size() - 1);
        const size_t z1 = s.find('\0');
        const size_t z2 = z1 == std::string::npos ? z1 : s.find('\0', z1 + 1);
        if (z2 == std::string::npos) continue;
        sTopic = s.substr(0, z1);
        sItem = s.substr(z1 + 1, z2 - z1 - 1);
        // For topic "A" and item "REF" the zeros are at 1 and 5 of the body, so the table bytes
        // start at byte 7 of the frame.
        const uint8_t* p = v.data() + 1 + z2 + 1;
        if (bParseXlTableText(p, v.size() - (1 + z2 + 1), sText)) return true;
    }
}
