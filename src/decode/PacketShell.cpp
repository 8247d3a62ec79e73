/*
 * Routes one stock-market packet: bProcess turns the type byte into a class, then feeds a '!'
 * packet to a dynamic set of the store, passes 'P' and 'p' packets to their sub-shells, or looks
 * the key byte up in the stock table. Init() fills those tables and has to run first, since
 * dispatch only reads them. While a packet is being processed the store also holds a pointer to
 * it, which a scope object clears again.
 */
#include "decode/PacketShell.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "kernel/XnameRow.h"

#include <cstring>

int32_t C_NameTableDecimals::iGetDecimals(uint16_t wClass, uint16_t wCode) const {
    const T_StockNameRecord* r = pFindStockByKindCode(wClass, wCode);
    return r ? r->byDecimals : 2;
}

// A key registered with a null handler counts as known, so a table holding only such keys is not
// empty.
bool C_ByteHandlerTable::bEmpty() const {
    for (bool b : m_abKnown)
        if (b) return false;
    return true;
}

bool L_PacketShell_PubPacket::bInit() {
    if (!m_bReady) {
        vFillPublicHandlers(m_table);
        m_bReady = !m_table.bEmpty();
    }
    return m_bReady;
}

bool L_PacketShell_PubPacket::bDispatch(const T_ShellContext& ctx, const uint8_t* pPacket, uint16_t wLength) const {
    // Six bytes is the shortest packet that still holds the key byte at offset 5.
    if (!m_bReady || wLength < 6) return false;
    T_PacketHandler h = m_table.pHandler(pPacket[5]);
    return h && h(ctx, pPacket, wLength);
}

bool L_PacketShell_OCS::bInit() {
    // The emerging-stock handlers are registered by their owner; every key
    // is known from the start, "!" with no handler.
    static constexpr uint8_t kKeys[] = {'C', 'c', 'B', 'S', 'M', 'N', 'T', 0x95, 't', 'U', 'u', '!'};
    // Only unknown keys get the null entry, so handlers set through vSetHandler() before Init()
    // survive.
    for (uint8_t k : kKeys)
        if (!m_table.bKnown(k)) m_table.vSet(k, nullptr);
    m_bReady = true;
    return true;
}

bool L_PacketShell_OCS::bDispatch(const T_ShellContext& ctx, const uint8_t* pPacket, uint16_t wLength) const {
    if (!m_bReady || wLength < 2) return false;
    T_PacketHandler h = m_table.pHandler(pPacket[1]);
    return h && h(ctx, pPacket + 1, static_cast<uint16_t>(wLength - 1));
}

namespace {

struct T_TypeEntry {
    uint8_t byType;
    uint16_t wClass;
};
// The received packet on the store while its handlers run: the raw queue
// takes its type byte from there.
class C_ShellReceivedScope {
public:
    C_ShellReceivedScope(L_XnameCurStatus& store, const uint8_t* pPacket, uint16_t wLength) : m_store(store) {
        m_store.vSetReceived(pPacket, wLength);
    }
    // Runs on every return path of bProcess, so the store never keeps a pointer to a buffer the
    // caller may reuse.
    ~C_ShellReceivedScope() { m_store.vSetReceived(nullptr, 0); }
    C_ShellReceivedScope(const C_ShellReceivedScope&) = delete;
    C_ShellReceivedScope& operator=(const C_ShellReceivedScope&) = delete;

private:
    L_XnameCurStatus& m_store;
};

constexpr T_TypeEntry kTypeMap[] = {
    {'P', 80},  {'O', 1},    {'S', 2},    {'E', 3},    {'Y', 4},    {'f', 5},   {'g', 6},  {'*', 7},
    {'p', 112}, {'^', 94},   {0xFE, 254}, {0xFD, 253}, {0xFC, 252}, {0xFB, 251}, {'_', 95}, {'!', 33},
};

}  // namespace

// A decimals object passed in is not owned and must outlive the shell.
L_PacketShell_Stock::L_PacketShell_Stock(const I_CommodityDecimals* pDecimals)
    : m_pDecimals(pDecimals ? pDecimals : &m_nameTableDecimals) {
    m_aiTypeClass.fill(-1);
    for (const T_TypeEntry& e : kTypeMap) m_aiTypeClass[e.byType] = e.wClass;
}

bool L_PacketShell_Stock::Init() {
    if (!m_bReady) {
        m_pub.bInit();
        m_ocs.bInit();
        vFillStockHandlers(m_table);
        m_bReady = !m_table.bEmpty();
    }
    return m_bReady;
}

bool L_PacketShell_Stock::bFindType(uint8_t byType, T_ClassRecord& tOut) const {
    // tOut stays untouched here; bProcess relies on that to keep class 0 for an unknown type byte.
    if (m_aiTypeClass[byType] < 0) return false;
    tOut.byType = byType;
    tOut.wClass = static_cast<uint16_t>(m_aiTypeClass[byType]);
    return true;
}

bool L_PacketShell_Stock::bProcess(L_XnameCurStatus* pStore, const uint8_t* pPacket, uint16_t wLength) const {
    if (!pStore || !pPacket || wLength < 2) return false;
    C_ShellReceivedScope received(*pStore, pPacket, wLength);
    T_ClassRecord cls{0, 0};
    const uint8_t* body = pPacket;
    uint16_t length = wLength;
    if (bFindType(pPacket[0], cls)) {
        T_ShellContext ctx{*pStore, cls, *m_pDecimals};
        switch (pPacket[0]) {
        case '!': {
            // Too short for the word at bytes 2-3, yet reported as processed.
            if (wLength < 4) return true;
            const uint16_t word = N_XnameRow::wGet16(pPacket, 2);
            if (word == 1523 && pStore->pDyFirst()) {
                pStore->pDyFirst()->sApplyPacket(pPacket + 1, wLength - 1);
            } else if (word == 3 && pStore->pDySecond()) {
                std::string name = pStore->pDySecond()->sApplyPacket(pPacket + 1, wLength - 1);
                // The row is looked up by the name up to its first space, at most 32 characters.
                // If none is found, the notice goes out with a null row.
                size_t cut = name.find(' ');
                if (cut != std::string::npos) name.resize(cut);
                if (name.size() > 32) name.resize(32);
                const uint8_t* row = pStore->bReady() ? pStore->pFindRowByText(name.c_str(), 1) : nullptr;
                pStore->vNotify(row, pPacket + 1, wLength - 1);
            }
            return true;
        }
        case '*':
        case '^':
            return false;
        case 'P':
            return m_pub.bDispatch(ctx, pPacket, wLength);
        case 'p':
            return m_ocs.bDispatch(ctx, pPacket, wLength);
        default:
            // Drops a known type byte so body[0] is the key: 10 bytes starting with 'S' become 9
            // with class 2. A packet with an unknown first byte stays whole, and that byte is
            // itself the key.
            body = pPacket + 1;
            length = static_cast<uint16_t>(wLength - 1);
        }
    }
    if (!m_bReady) return false;
    T_PacketHandler h = m_table.pHandler(body[0]);
    T_ShellContext ctx{*pStore, cls, *m_pDecimals};
    return h && h(ctx, body, length);
}
