/*
 * Routes a futures or options packet by its 16-bit code. Init() pairs each listed code with its
 * handler and sorts the table, which pHandlerOf then searches by halves. bProcess strips the '|',
 * sends two codes to the store's dynamic sets, and otherwise runs the handler with a context built
 * from the store, the shared reader and the order-count channel if bSetOption opened one.
 */
#include "decode/PacketShellMIS.h"

#include "decode/FutureCurStatus.h"
#include "foundation/BugOut.h"
#include "kernel/PacketShellService.h"

#include <algorithm>

namespace {

constexpr uint16_t kFixedCode = 0x5E00;
constexpr uint16_t kDynamicFirst = 50941, kDynamicSecond = 50942;

// Code 0x5E00 is known and answers a fixed "not taken": it carries nothing
// the store keeps.
bool bFixedResult(T_MisContext&, const uint8_t*, uint16_t) { return false; }

}  // namespace

// The order is free because Init() sorts a copy, but a code listed twice makes Init() fail.
const std::vector<uint16_t>& vMisShellCodes() {
    static const std::vector<uint16_t> s = {
        kFixedCode, 12842, 13866, 17194, 2309, 309, 13354, 2310, 310, 13610, 14122, 2313, 313, 45098, 45354,
        49194, 49450, 2346, 2602, 2858, 3114, 3370, 3882, 4138, 4394, 4650, 21546, 326, 327, 2319, 2320, 2321,
        2311, 2312, 311, 312, 4142, 1141, 9293, 9495, 9697, 2318, 318, 2317, 317, 11, 301, 2315, 315, 3315, 1315,
        2316, 316, 319, 320, 321, 322, 422, 324, 325, 350, 50001, 12, 302, 13, 303, 40, 306, 41, 307, 56, 14, 304,
        15, 305, 44, 308, 49, 48, 52, 16, 17, 38, 39, 42, 43, 45, 50, 51, 53, 57, 34952,
    };
    return s;
}

L_PacketShell_MIS::L_PacketShell_MIS() = default;
L_PacketShell_MIS::~L_PacketShell_MIS() { m_oOrderCounts.vClose(); }

bool L_PacketShell_MIS::Init() {
    if (m_bReady) return true;
    std::vector<uint16_t> v = vMisShellCodes();
    std::sort(v.begin(), v.end());
    // An earlier failed call may have left entries behind, so both tables start empty.
    m_vTable.clear();
    m_vHandlers.clear();
    for (uint16_t w : v) {
        T_MisHandler h = w == kFixedCode ? bFixedResult : pMisHandler(w);
        if (!h) {
            iBugOut(0, "[L_PacketShell_MIS] code %u has no handler", unsigned(w));
            return false;
        }
        // The slot is the handler vector's size before the push, so this line must come first: the
        // lowest code, 11, gets slot 0.
        m_vTable.push_back(T_MisCallback{w, static_cast<uint32_t>(m_vHandlers.size())});
        m_vHandlers.push_back(h);
    }
    // Equal codes are neighbours after the sort, so comparing adjacent entries finds any
    // duplicate.
    m_bReady = std::adjacent_find(m_vTable.begin(), m_vTable.end(), [](const T_MisCallback& a, const T_MisCallback& b) {
                   return a.wCode == b.wCode;
               }) == m_vTable.end();
    return m_bReady;
}

bool L_PacketShell_MIS::bSetOption(const std::string& sSetting) {
    static const std::string kKey = "OrdTickNotify=";
    if (sSetting.compare(0, kKey.size(), kKey) != 0 || sSetting.size() == kKey.size()) return false;
    // A negative result leaves the flag false, and handlers then get a null channel pointer.
    m_bOrderCountsOpen = m_oOrderCounts.iOpenBroadcaster(sSetting.substr(kKey.size())) >= 0;
    return m_bOrderCountsOpen;
}

T_MisHandler L_PacketShell_MIS::pHandlerOf(uint16_t wCode) const {
    auto it = std::lower_bound(m_vTable.begin(), m_vTable.end(), wCode,
                               [](const T_MisCallback& e, uint16_t w) { return e.wCode < w; });
    // lower_bound stops at the first code not below wCode, which may be a larger one.
    if (it == m_vTable.end() || it->wCode != wCode) return nullptr;
    return m_vHandlers[it->dwSlot];
}

bool L_PacketShell_MIS::bProcess(L_FutureCurStatus* pStore, const uint8_t* p, int32_t iLength) {
    if (!pStore || !p || iLength <= 2 || !m_bReady) return false;
    if (p[0] == '|') {
        ++p;
        --iLength;
        if (iLength <= 2) return false;
    }
    // Handlers take a 16-bit length, so a longer packet would be silently truncated by the cast.
    if (iLength > 0xFFFF) return false;
    // Low byte first: 0x35 0x01 gives 0x0135, code 309.
    const uint16_t wCode = static_cast<uint16_t>(p[0] | p[1] << 8);
    if (wCode == kDynamicFirst || wCode == kDynamicSecond) {
        if (C_PacketShellService_Dy* s = pStore->pDynamicSet(wCode == kDynamicFirst ? 0 : 1))
            s->iApplyPacket(p + 2, iLength - 2);
        // Counts as processed even when the store has no such set; rows are not synced and no copy
        // is queued.
        return true;
    }
    T_MisHandler h = pHandlerOf(wCode);
    if (!h) return false;
    T_MisContext c{*pStore};
    c.bAcceptAll = pStore->m_bAcceptAll;
    c.bDayChange = pStore->m_bSecondFlag;
    c.pChanges = pStore->pChangeQueue();
    c.pTicks = pStore->pTickQueue();
    c.pOrderCounts = m_bOrderCountsOpen ? &m_oOrderCounts : nullptr;
    c.pCompressedReader = &m_reader;
    const bool bTaken = h(c, p, static_cast<uint16_t>(iLength));
    // Runs whether or not the handler took the packet; only the copy below, which starts at the
    // code without the '|', depends on it.
    pStore->vSyncRows();
    if (bTaken)
        if (auto* q = pStore->pPacketCopies()) q->emplace_back(p, p + iLength);
    return bTaken;
}
