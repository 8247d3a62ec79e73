#pragma once
// The packet shell of a stock-market kernel: it maps a server packet's type
// byte to a class, its key byte to a handler, and hands the packet to that
// handler with the kernel's current-status store. Tables are filled once by
// Init() and only read afterwards; a dispatch allocates nothing.
#include "decode/XnameCurStatus.h"

#include <array>
#include <cstdint>

#pragma pack(push, 1)
// The packet's type byte and its class word (the kind word of the row keys).
struct T_ClassRecord {
    uint8_t byType;
    uint16_t wClass;
};
static_assert(sizeof(T_ClassRecord) == 3);
#pragma pack(pop)

// The price decimals of a commodity (from the stock name table).
class I_CommodityDecimals {
public:
    virtual ~I_CommodityDecimals() = default;
    virtual int32_t iGetDecimals(uint16_t wClass, uint16_t wCode) const = 0;
};

// Reads the global stock name table; 2 when no table or no record.
class C_NameTableDecimals : public I_CommodityDecimals {
public:
    int32_t iGetDecimals(uint16_t wClass, uint16_t wCode) const override;
};

// What a handler gets besides its packet.
struct T_ShellContext {
    L_XnameCurStatus& store;
    T_ClassRecord tClass;
    const I_CommodityDecimals& decimals;
};

// True when the handler applied the packet.
using T_PacketHandler = bool (*)(const T_ShellContext& ctx, const uint8_t* pBody, uint16_t wLength);

// A byte-keyed callback table. A known key with a null handler is ignored.
// The 256 slots stand for the sorted key index: a lookup is one step.
class C_ByteHandlerTable {
public:
    void vSet(uint8_t byKey, T_PacketHandler pHandler) {
        m_apHandler[byKey] = pHandler;
        m_abKnown[byKey] = true;
    }
    bool bKnown(uint8_t byKey) const { return m_abKnown[byKey]; }
    T_PacketHandler pHandler(uint8_t byKey) const { return m_apHandler[byKey]; }
    bool bEmpty() const;

private:
    std::array<T_PacketHandler, 256> m_apHandler{};
    std::array<bool, 256> m_abKnown{};
};

class L_PacketShell_PubPktBasic {
public:
    virtual ~L_PacketShell_PubPktBasic() = default;
    bool m_bReady = false;
    C_ByteHandlerTable m_table;
};

// The packets of type "P": key byte at offset 5, the whole packet to the handler.
class L_PacketShell_PubPacket : public L_PacketShell_PubPktBasic {
public:
    bool bInit();
    bool bDispatch(const T_ShellContext& ctx, const uint8_t* pPacket, uint16_t wLength) const;
};

// The emerging-stock packets of type "p": key byte at offset 1, the packet
// from offset 1 to the handler. Its handlers are registered by their owner.
class L_PacketShell_OCS {
public:
    bool bInit();
    bool bDispatch(const T_ShellContext& ctx, const uint8_t* pPacket, uint16_t wLength) const;
    void vSetHandler(uint8_t byKey, T_PacketHandler pHandler) { m_table.vSet(byKey, pHandler); }

    uint16_t m_wMode = 3;
    bool m_bReady = false;
    C_ByteHandlerTable m_table;
};

class L_PacketShell_Stock {
public:
    // pDecimals null: the global stock name table.
    explicit L_PacketShell_Stock(const I_CommodityDecimals* pDecimals = nullptr);
    virtual ~L_PacketShell_Stock() = default;

    bool Init();
    bool bReady() const { return m_bReady; }
    bool bProcess(L_XnameCurStatus* pStore, const uint8_t* pPacket, uint16_t wLength) const;

    // The class of a type byte; false for a packet of class 0.
    bool bFindType(uint8_t byType, T_ClassRecord& tOut) const;
    L_PacketShell_OCS& OCS() { return m_ocs; }

private:
    bool m_bReady = false;
    C_ByteHandlerTable m_table;
    L_PacketShell_PubPacket m_pub;
    std::array<int32_t, 256> m_aiTypeClass;  // -1: not a type byte
    L_PacketShell_OCS m_ocs;
    C_NameTableDecimals m_nameTableDecimals;
    const I_CommodityDecimals* m_pDecimals;
};

// Handler tables (the stock packets and the "P" packets).
void vFillStockHandlers(C_ByteHandlerTable& table);
void vFillPublicHandlers(C_ByteHandlerTable& table);

// The "P" handlers, each with the whole packet.
bool bOnPubSymbol(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);
bool bOnPubIsoData(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);
bool bOnPubHint(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);
bool bOnPubPatch(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);
bool bOnPubTrade(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);
bool bOnPubFlag(const T_ShellContext& ctx, const uint8_t* p, uint16_t wLength);

// The emerging-stock handlers ("p" packets, class 112) into the shell.
void vFillOcsHandlers(L_PacketShell_OCS& ocs);

// A 44-byte tick notice of a row to the store's tick queue (the number is
// capped at 65500 in its count word and kept whole after the key).
void vPushShellTickNotice(const T_ShellContext& ctx, const uint8_t* pRow, uint16_t wTime, int32_t iBid, int32_t iAsk,
                          int32_t iLast, int32_t iVolume, uint32_t dwNumber, uint8_t byFlags);

// The notices the handlers push.
constexpr int32_t kTickNoticeSize = 44;
constexpr int32_t kShortSaleNoticeSize = 38;
constexpr int32_t kBreadthNoticeSize = 41;
constexpr uint8_t kTickNoticeLive = 0x80;
constexpr uint16_t kTickCountCap = 65500;
