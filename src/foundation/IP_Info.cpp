#include "foundation/IP_Info.h"

#include "platform/SocketSys.h"

#include <unistd.h>

#include <cstdio>

W_IP_Info::~W_IP_Info() {
    if (m_bStarted && m_bCleanup) N_Platform::vSocketsCleanup();
}

bool W_IP_Info::bStartup(int iMinor, int iMajor) {
    if (m_bStarted) return true;
    uint16_t wAsk = static_cast<uint16_t>((iMinor << 8) | (iMajor & 0xFF));
    uint16_t wHigh = 0;
    if (N_Platform::iSocketsStartup(wAsk, &wHigh) != 0) return false;
    auto level = [](uint16_t w) { return ((w & 0xFF) << 8) | (w >> 8); };  // major first
    if (level(wHigh) > level(wAsk)) {
        N_Platform::vSocketsCleanup();
        if (N_Platform::iSocketsStartup(wHigh, &wHigh) != 0) return false;
        wAsk = wHigh;
    }
    m_wVersion = wAsk;
    m_bStarted = true;
    m_bCleanup = false;  // the stack stays started after this object
    return m_bStarted;
}

int W_IP_Info::iReadLocalAddresses() {
    m_vAddresses.clear();
    m_bHaveHost = false;
    if (::gethostname(m_szHostName, sizeof m_szHostName - 1) != 0) return 0;
    m_szHostName[sizeof m_szHostName - 1] = '\0';
    std::vector<uint32_t> v;
    if (N_Platform::rResolver().bResolve(m_szHostName, v)) {
        m_bHaveHost = true;
        m_vAddresses = v;
    } else {
        // A host name the resolver does not know: the adapters' addresses.
        for (const auto& a : N_Platform::vListAdapters())
            if (!a.bLoopback)
                for (uint32_t x : a.vAddresses) m_vAddresses.push_back(x);
        m_bHaveHost = !m_vAddresses.empty();
    }
    return iAddressCount();
}

const char* W_IP_Info::pszAddressText(int iIndex) {
    if (!m_bHaveHost || iIndex < 0 || iIndex >= iAddressCount()) {
        std::snprintf(m_szAddress, sizeof m_szAddress, "(IP Unknow)");
        return m_szAddress;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(&m_vAddresses[iIndex]);
    std::snprintf(m_szAddress, sizeof m_szAddress, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return m_szAddress;
}
