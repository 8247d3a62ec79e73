#pragma once
// The handlers of the dynamic records of futures ("Channel#941") and
// options ("Channel#942"): each record names a commodity by a key, which
// becomes the key text of the kernel's dynamic commodity table, and its
// values replace that commodity's fields.
#include "foundation/Channel.h"

#include <cstdint>
#include <optional>
#include <string>

class C_DyCommodityTable;
class T_DyPacketRecord;

class C_PacketShellService_Dy {
public:
    static constexpr int32_t kDrainLimit = 5001;

    virtual ~C_PacketShellService_Dy() = default;
    C_PacketShellService_Dy(const C_PacketShellService_Dy&) = delete;
    C_PacketShellService_Dy& operator=(const C_PacketShellService_Dy&) = delete;

    // 1 when the record was applied, 0 when it was dropped.
    int32_t iApplyPacket(const uint8_t* pBytes, int32_t iLength);
    // "CurStatusNotify=<name>" or "TickNotify=<name>": opens that notify
    // channel as a broadcaster; false for any other text.
    bool bOpenNotifyChannel(const std::string& sSetting);
    // Applies what waits on the listener, at most iMax messages; the count.
    int32_t iDrain(int32_t iMax = kDrainLimit);
    bool bCurStatusNotifyOpen() const { return static_cast<bool>(m_pCurStatusNotify); }
    bool bTickNotifyOpen() const { return static_cast<bool>(m_pTickNotify); }

protected:
    C_PacketShellService_Dy(C_DyCommodityTable& rTable, const char* pszChannel, int32_t iPacketId);
    // The key text and kind of a parsed record; none drops it.
    virtual std::optional<std::string> oKeyText(const T_DyPacketRecord& r, int32_t& iKind) const = 0;
    virtual bool bAccepts(int32_t iKind, int32_t iId) const = 0;

private:
    C_DyCommodityTable& m_rTable;
    int32_t m_iPacketId;
    N_System::N_Channel::C_ChannelPtr m_pTickNotify;
    N_System::N_Channel::C_ChannelPtr m_pCurStatusNotify;
    N_System::N_Channel::C_ChannelPtr m_pListener;
};

// Futures: 4-byte keys "%02X/%04X/%02X", or text keys as they come.
class C_PacketShellService_0x941 : public C_PacketShellService_Dy {
public:
    explicit C_PacketShellService_0x941(C_DyCommodityTable& rTable);
    static std::string sKey4Text(uint32_t dwKey);

protected:
    std::optional<std::string> oKeyText(const T_DyPacketRecord& r, int32_t& iKind) const override;
    bool bAccepts(int32_t iKind, int32_t iId) const override;
};

// Options: 8-byte keys with a call/put byte, or option text keys W/B/N/C.
class C_PacketShellService_0x942 : public C_PacketShellService_Dy {
public:
    explicit C_PacketShellService_0x942(C_DyCommodityTable& rTable);
    static std::optional<std::string> cpOptKeyToSymbol(int32_t iId, const std::string& sText);
    static std::string sKey8Text(int32_t iId, const uint8_t* pKey8, uint8_t byExtra);

protected:
    std::optional<std::string> oKeyText(const T_DyPacketRecord& r, int32_t& iKind) const override;
    bool bAccepts(int32_t iKind, int32_t iId) const override;
};
