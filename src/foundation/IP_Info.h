#pragma once
// Start-up of the sockets stack and the list of local addresses.
#include <cstdint>
#include <vector>

class W_IP_Info {
public:
    W_IP_Info() = default;
    virtual ~W_IP_Info();

    // Starts the stack with the asked version (taking the higher one the
    // stack offers); a second call returns the first result.
    bool bStartup(int iMinor, int iMajor);
    bool bStarted() const { return m_bStarted; }
    uint16_t wVersion() const { return m_wVersion; }
    void vSetCleanupAtDestruction(bool b) { m_bCleanup = b; }

    // The host name and its addresses; the count.
    int iReadLocalAddresses();
    int iAddressCount() const { return static_cast<int>(m_vAddresses.size()); }
    // "%d.%d.%d.%d" of the index-th address, or "(IP Unknow)".
    const char* pszAddressText(int iIndex);
    const char* pszHostName() const { return m_szHostName; }

private:
    bool m_bCleanup = false;
    uint16_t m_wVersion = 0;
    bool m_bStarted = false;
    bool m_bHaveHost = false;
    std::vector<uint32_t> m_vAddresses;  // network order
    uint32_t m_dwUnknown = 0;
    char m_szHostName[64] = {};
    char m_szAddress[64] = {};
};
