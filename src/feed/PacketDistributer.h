#pragma once
// Routing of one server packet by its first byte (and for some types a
// sub-code) to the channel of the kernel that decodes it. The routing
// keeps no state besides the two start-up settings.
#include "feed/PacketChannels.h"

#include <cstdint>

class C_IniFile;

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

    // In line, on the event road: most types go whole to one channel by
    // their first byte alone.
    void vDistributePacket(const uint8_t* pData, int iLength) {
        if (!pData || iLength <= 0) return;
        try {
            const uint8_t byRoute = kRoutes.ab[pData[0]];
            if (byRoute < PC_COUNT) [[likely]]
                m_rChannels.vSend(static_cast<E_PacketChannel>(byRoute), pData, iLength);
            else if (byRoute == kDynamicTable)
                vRouteDynamicTable(pData, iLength);
            else if (byRoute != kLegacyOnly)
                vRouteByContent(byRoute, pData, iLength);
        } catch (...) {
            vTraceFailure();
        }
    }
    const T_DistributeSettings& tSettings() const { return m_tSettings; }

private:
    // A first byte's route: a channel below PC_COUNT, kLegacyOnly for the
    // types only the legacy handler reads, else one that looks further.
    static constexpr uint8_t kLegacyOnly = PC_COUNT;
    // '!', a record of a dynamic table (about a fifth of the listed
    // stream): by its table word at 2, without the first byte.
    static constexpr uint8_t kDynamicTable = PC_COUNT + 1;
    void vRouteDynamicTable(const uint8_t* p, int iLength) {
        if (iLength < 5) return;
        const uint16_t wTable = static_cast<uint16_t>(p[2] | p[3] << 8);
        if (wTable == 0x5F3) {
            if (!m_tSettings.bNotSend5F3) m_rChannels.vSend(PC_5F3, p + 1, iLength - 1);
        } else if (wTable == 0x0003) {
            if (!m_tSettings.bNotSend003) m_rChannels.vSend(PC_003, p + 1, iLength - 1);
        }
    }
    struct T_Routes {
        uint8_t ab[256];
    };
    static const T_Routes kRoutes;
    // The types whose channel depends on more than their first byte.
    void vRouteByContent(uint8_t byRoute, const uint8_t* pData, int iLength);
    static void vTraceFailure();

    C_PacketChannels& m_rChannels;
    T_DistributeSettings m_tSettings;
};
