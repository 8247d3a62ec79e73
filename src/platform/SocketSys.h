#pragma once
// Sockets stack services standing in for Winsock 1.1: start-up and
// clean-up (a counted no-op here), the error codes the callers test, host
// name resolution and the network adapter list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_Platform {

// The error codes the socket wrappers classify.
enum : int {
    WSAEWOULDBLOCK = 10035,
    WSAENOTSOCK = 10038,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSABASEERR = 10000,
};

// An errno value as the error code of that stack; unknown ones become
// WSABASEERR + errno.
int iWsaErrorFromErrno(int iErrno);
// errno of the last failed call, as such a code.
int iWsaGetLastError();

// Start-up and clean-up, reference-counted; the stack here offers 2.2.
constexpr uint16_t kStackVersion = 0x0202;  // minor in the high byte, as MAKEWORD
int iSocketsStartup(uint16_t wVersion, uint16_t* pwHighVersion);
void vSocketsCleanup();
int iSocketsStarted();

// Resolution of host names to IPv4 addresses (network order), in the order
// the resolver gives them. Tests install their own.
class I_Resolver {
public:
    virtual ~I_Resolver() = default;
    virtual bool bResolve(const std::string& sHost, std::vector<uint32_t>& vAddresses) = 0;
};
I_Resolver& rResolver();
void vSetResolver(I_Resolver* p);  // null: the system resolver

struct T_Adapter {
    std::string sName;
    uint8_t abyMac[6] = {};
    int iMacLength = 0;
    std::vector<uint32_t> vAddresses;  // IPv4, network order
    uint32_t dwBroadcast = 0;          // network order, 0 when none
    bool bUp = false;
    bool bLoopback = false;
};
// The adapters with their hardware and IPv4 addresses (getifaddrs).
std::vector<T_Adapter> vListAdapters();
// Tests replace the list; an empty function restores the system's.
void vSetAdapterLister(std::function<std::vector<T_Adapter>()> fn);

// Upper-case hex of the hardware address, two digits a byte.
std::string sMacText(const T_Adapter& a);

}  // namespace N_Platform
