#pragma once
// Routing of one server packet by its first byte (and for some types a
// sub-code) to the channel of the kernel that decodes it. The routing
// keeps no state besides the two start-up settings.
#include <cstdint>

class C_IniFile;
class C_PacketChannels;

struct T_DistributeSettings {
    bool bNotSend5F3 = false;  // NOTSEND_0x5F3
    bool bNotSend003 = false;  // NOTSEND_0x003

    // Section SYSTEM of CONFIG.DAT: each is on when its value begins with Y
    // in either case.
    static T_DistributeSettings oRead(const C_IniFile& rConfig);
};

class C_PacketDistributer {
public:
    C_PacketDistributer(C_PacketChannels& rChannels, T_DistributeSettings tSettings = {})
        : m_rChannels(rChannels), m_tSettings(tSettings) {}

    void vDistributePacket(const uint8_t* pData, int iLength);
    const T_DistributeSettings& tSettings() const { return m_tSettings; }

private:
    // The types whose channel depends on more than their first byte.
    void vRouteByContent(uint8_t byRoute, const uint8_t* pData, int iLength);

    C_PacketChannels& m_rChannels;
    T_DistributeSettings m_tSettings;
};
