#include "platform/SocketSys.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

namespace N_Platform {
namespace {

class C_SystemResolver : public I_Resolver {
public:
    bool bResolve(const std::string& sHost, std::vector<uint32_t>& v) override {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* pList = nullptr;
        if (::getaddrinfo(sHost.c_str(), nullptr, &hints, &pList) != 0) return false;
        v.clear();
        for (addrinfo* p = pList; p; p = p->ai_next) {
            uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
            bool bSeen = false;
            for (uint32_t x : v) bSeen = bSeen || x == a;
            if (!bSeen) v.push_back(a);
        }
        ::freeaddrinfo(pList);
        return !v.empty();
    }
};

C_SystemResolver g_systemResolver;
std::atomic<I_Resolver*> g_pResolver{&g_systemResolver};
std::atomic<int> g_iStarted{0};
std::mutex g_listerLock;
std::function<std::vector<T_Adapter>()> g_fnSocketSysLister;

std::vector<T_Adapter> vSystemAdapters() {
    std::vector<T_Adapter> v;
    ifaddrs* pList = nullptr;
    if (::getifaddrs(&pList) != 0) return v;
    std::map<std::string, size_t> byName;
    auto rAdapter = [&](const char* pszName) -> T_Adapter& {
        auto it = byName.find(pszName);
        if (it != byName.end()) return v[it->second];
        byName[pszName] = v.size();
        v.emplace_back();
        v.back().sName = pszName;
        return v.back();
    };
    for (ifaddrs* p = pList; p; p = p->ifa_next) {
        if (!p->ifa_addr || !p->ifa_name) continue;
        T_Adapter& a = rAdapter(p->ifa_name);
        a.bUp = (p->ifa_flags & IFF_UP) && (p->ifa_flags & IFF_RUNNING);
        a.bLoopback = (p->ifa_flags & IFF_LOOPBACK) != 0;
        if (p->ifa_addr->sa_family == AF_PACKET) {
            auto* ll = reinterpret_cast<sockaddr_ll*>(p->ifa_addr);
            a.iMacLength = ll->sll_halen > 6 ? 6 : ll->sll_halen;
            for (int i = 0; i < a.iMacLength; ++i) a.abyMac[i] = ll->sll_addr[i];
        } else if (p->ifa_addr->sa_family == AF_INET) {
            a.vAddresses.push_back(reinterpret_cast<sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
            if ((p->ifa_flags & IFF_BROADCAST) && p->ifa_broadaddr)
                a.dwBroadcast = reinterpret_cast<sockaddr_in*>(p->ifa_broadaddr)->sin_addr.s_addr;
        }
    }
    ::freeifaddrs(pList);
    return v;
}

}  // namespace

int iWsaErrorFromErrno(int e) {
    switch (e) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EINPROGRESS:
            return WSAEWOULDBLOCK;
        case ENOTSOCK:
        case EBADF:
            return WSAENOTSOCK;
        case ECONNABORTED:
            return WSAECONNABORTED;
        case ECONNRESET:
        case EPIPE:  // a send after the peer reset
            return WSAECONNRESET;
        default:
            return WSABASEERR + e;
    }
}

int iWsaGetLastError() { return iWsaErrorFromErrno(errno); }

int iSocketsStartup(uint16_t wVersion, uint16_t* pwHighVersion) {
    if (pwHighVersion) *pwHighVersion = kStackVersion;
    if (wVersion == 0) return WSABASEERR + 92;  // WSAVERNOTSUPPORTED
    g_iStarted.fetch_add(1);
    return 0;
}

void vSocketsCleanup() {
    int n = g_iStarted.load();
    while (n > 0 && !g_iStarted.compare_exchange_weak(n, n - 1)) {
    }
}

int iSocketsStarted() { return g_iStarted.load(); }

I_Resolver& rResolver() { return *g_pResolver.load(); }
void vSetResolver(I_Resolver* p) { g_pResolver.store(p ? p : &g_systemResolver); }

std::vector<T_Adapter> vListAdapters() {
    std::function<std::vector<T_Adapter>()> fn;
    {
        std::lock_guard<std::mutex> hold(g_listerLock);
        fn = g_fnSocketSysLister;
    }
    return fn ? fn() : vSystemAdapters();
}

void vSetAdapterLister(std::function<std::vector<T_Adapter>()> fn) {
    std::lock_guard<std::mutex> hold(g_listerLock);
    g_fnSocketSysLister = std::move(fn);
}

std::string sMacText(const T_Adapter& a) {
    std::string s;
    char buf[4];
    for (int i = 0; i < a.iMacLength; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", a.abyMac[i]);
        s += buf;
    }
    return s;
}

}  // namespace N_Platform
