#pragma once
// The networks this machine is attached to, for the LAN relay's check that
// a datagram comes from inside the LAN.
#include <cstdint>
#include <functional>
#include <vector>

namespace N_Platform {

struct T_LocalNetwork {
    uint32_t dwAddress = 0;  // network order
    uint32_t dwMask = 0;     // network order
};

// The IPv4 addresses and netmasks of the interfaces (getifaddrs).
std::vector<T_LocalNetwork> vLocalNetworks();
// Tests replace the list; an empty function restores the system's.
void vSetLocalNetworkLister(std::function<std::vector<T_LocalNetwork>()> fn);

// A loopback address, or one inside one of the networks.
bool bInsideNetworks(uint32_t dwAddressNetOrder, const std::vector<T_LocalNetwork>& vNetworks);
bool bOnLocalNetwork(uint32_t dwAddressNetOrder);

}  // namespace N_Platform
