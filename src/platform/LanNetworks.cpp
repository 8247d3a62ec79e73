#include "platform/LanNetworks.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <mutex>

namespace N_Platform {
namespace {

std::mutex g_lock;
std::function<std::vector<T_LocalNetwork>()> g_fnLanNetworksLister;

std::vector<T_LocalNetwork> vSystemNetworks() {
    std::vector<T_LocalNetwork> v;
    ifaddrs* pList = nullptr;
    if (::getifaddrs(&pList) != 0) return v;
    for (ifaddrs* p = pList; p; p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || !p->ifa_netmask) continue;
        T_LocalNetwork t;
        t.dwAddress = reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr;
        t.dwMask = reinterpret_cast<const sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr;
        v.push_back(t);
    }
    ::freeifaddrs(pList);
    return v;
}

}  // namespace

std::vector<T_LocalNetwork> vLocalNetworks() {
    std::function<std::vector<T_LocalNetwork>()> fn;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        fn = g_fnLanNetworksLister;
    }
    return fn ? fn() : vSystemNetworks();
}

void vSetLocalNetworkLister(std::function<std::vector<T_LocalNetwork>()> fn) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_fnLanNetworksLister = std::move(fn);
}

bool bOnLocalNetwork(uint32_t dw) { return bInsideNetworks(dw, vLocalNetworks()); }

bool bInsideNetworks(uint32_t dw, const std::vector<T_LocalNetwork>& vNetworks) {
    if ((ntohl(dw) >> 24) == 127) return true;
    for (const T_LocalNetwork& t : vNetworks)
        if (t.dwMask != 0 && (dw & t.dwMask) == (t.dwAddress & t.dwMask)) return true;
    return false;
}

}  // namespace N_Platform
