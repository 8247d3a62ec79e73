/*
 * Turns raw market packets into updates of status rows, stored ticks, price books and
 * emerging-stock records. iProcessLegacyPacket looks the first byte up in kRoutes, which can lead
 * on to kKindHandlers and, for 'D' packets, to kDHandlers. A typical handler checks the length,
 * finds the commodity's row, stores the fields and adds bits to the row's change masks. Handlers
 * run under the rows' lock, apart from the date, time and control packets, and the commodity
 * notice goes out after it. Pollers learn of changes from one-slot atomics and flags, which the
 * bTake functions read and clear.
 */
#include "decode/LegacyPackets.h"

#include "decode/Best5Packer.h"
#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyClearing.h"
#include "decode/LegacyPacketBytes.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableRecords.h"
#include "decode/OldNameList.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "decode/TradeDate.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/PriceTick.h"
#include "tickfile/OldTickManager.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>

using N_LegacyBytes::i32;
using N_LegacyBytes::u16;
using N_LegacyBytes::u24;
using NTick::NKernel::T_ONETICK;

namespace {

// A posted commodity: code word | kind << 16, 0 for none (no commodity has
// the code word 0).
class C_PostedCommodity {
public:
    // Only the low 16 bits of the kind are kept, so kind 5 with code 0x1234 is stored as
    // 0x00051234. A post overwrites one not yet taken.
    void vPost(int32_t iKind, uint16_t wCode) {
        m_u.store(wCode | static_cast<uint32_t>(iKind & 0xFFFF) << 16, std::memory_order_release);
    }
    // Reading and clearing are one exchange, so a post is handed out once and a post that arrives
    // meanwhile is not wiped. On false the two outputs are left untouched.
    bool bTake(uint16_t& wKind, uint16_t& wCode) {
        const uint32_t u = m_u.exchange(0, std::memory_order_acq_rel);
        if (!u) return false;
        wKind = static_cast<uint16_t>(u >> 16);
        wCode = static_cast<uint16_t>(u);
        return true;
    }
    void vReset() { m_u = 0; }

private:
    std::atomic<uint32_t> m_u{0};
};

// One slot each, not queues: when two commodities are posted between two polls, the poller sees
// only the later one.
C_PostedCommodity g_changed, g_backFilled, g_heldBack;
std::atomic<bool> g_bBidAskZero{false};
std::atomic<bool> g_bTrade{false};
// Published last, after the latest trade's record, time and key; a reader must take this flag
// before it reads them.
std::atomic<bool> g_bLatestNew{false};
std::atomic<int32_t> g_lLatestTime{0};
std::atomic<uint32_t> g_uLatestKey{0};
// The limit rates are in ten-thousandths: 1000 moves a limit by 10% of the reference price. They
// are used when an 'r' packet derives the day's limits.
std::atomic<uint16_t> g_wUpRate{0};
std::atomic<uint16_t> g_wDownRate{0};
std::atomic<bool> g_bHeldBack{false};

// A marker in a price field, not an amount: lOrder leaves it unscaled and iSetPrice does not hold
// it against the limits.
constexpr int32_t kMarketOrder = 999999;

// A commodity without a name record counts as having two decimals, the same default as in
// tCommodity.
int32_t iCommodityDecimals(int32_t iKind, uint16_t wCode) {
    const T_StockNameRecord* pName = pFindStockByKindCode(iKind, wCode);
    return pName ? pName->byDecimals : 2;
}

// Packet prices with the format byte's decimals brought to the commodity's:
// divided by ten to the difference, truncated toward zero.
class C_Scale {
public:
    C_Scale(int32_t iKind, uint16_t wCode, uint8_t byFormat) : C_Scale(iCommodityDecimals(iKind, wCode), byFormat) {}
    // With 4 packet decimals against the commodity's 2 the divisor becomes 100, and 12345 turns
    // into 123. The loop stops at 1000000000, the largest power of ten an int32_t holds, so an odd
    // format byte cannot overflow the divisor.
    C_Scale(int32_t iDecimals, uint8_t byFormat) {
        int32_t d = L_Best5_Packer::iPacketDecimals(byFormat) - iDecimals;
        if (d < 0) d = -d;
        for (int32_t i = 0; i < d && m_iDivisor < 1000000000; ++i) m_iDivisor *= 10;
    }
    int32_t operator()(int32_t v) const { return m_iDivisor == 1 ? v : v / m_iDivisor; }
    // A market order (999999) stays as it is.
    int32_t lOrder(int32_t v) const { return v == kMarketOrder ? v : (*this)(v); }

private:
    int32_t m_iDivisor = 1;
};

C_CUR_STATUS* pRowOf(int32_t iKind, uint16_t wCode) { return pGetKindRow(iKind, iFindKindRow(wCode, iKind)); }

// A commodity's row and its decimals, for the packets that need both: one
// look in the name table answers both.
struct T_Commodity {
    C_CUR_STATUS* pRow;
    int32_t iDecimals;
};
T_Commodity tCommodity(int32_t iKind, uint16_t wCode) {
    const C_StockNameTable* t = pGetStockNameTable();
    // Without a name table, and for kind 112, the row and the decimals are looked up separately
    // rather than through one global row.
    if (!t || iKind == 112) return {pRowOf(iKind, wCode), iCommodityDecimals(iKind, wCode)};
    const int32_t global = t->iFindRowByKindCode(iKind, wCode);
    const T_StockNameRecord* pName = t->pGetRecord(global);
    // An unknown name still asks for row -1 of the kind, so callers have to test pRow before use;
    // the decimals fall back to 2.
    if (!pName) return {pGetKindRow(iKind, -1), 2};
    return {pGetKindRow(iKind, iKindRowOfGlobal(*t, iKind, global)), pName->byDecimals};
}

// Atomic because it may be set while packets are handled; iProcessLegacyPacket loads it once and
// tests and calls that same copy.
std::atomic<PFN_LegacyCommodityNotice> g_pfnNotice{nullptr};
// The commodity the packet being handled changed (the packet thread's own).
thread_local int32_t t_iNoticeKind = -1;
thread_local uint16_t t_wNoticeCode = 0;

// Posts for the pollers and remembers the commodity for the notice at the end of the packet. When
// a handler calls this several times, as the packed book does, the notice still goes out once, for
// the last call.
void vChanged(int32_t iKind, uint16_t wCode) {
    g_changed.vPost(iKind, wCode);
    t_iNoticeKind = iKind;
    t_wNoticeCode = wCode;
}

// The end of a row's update: its mask bits, then the notice; taken.
int32_t iMarked(C_CUR_STATUS& r, int32_t iKind, uint16_t wCode, uint16_t wMask) {
    r.vAddChange(wMask);
    vChanged(iKind, wCode);
    return 1;
}

// A packet of one length whose code word lies at byte iAt: -2 for another
// length, taken without change when the commodity has no row, else fn's
// answer on the row.
template <class F>
int32_t iOnRow(int32_t iKind, const uint8_t* p, int32_t n, int32_t iLength, int iAt, F fn) {
    // The length is tested before the code word is read, so iAt + 2 must not exceed iLength. fn
    // may rely on all iLength bytes being there.
    if (n != iLength) return -2;
    const uint16_t wCode = u16(p, iAt);
    C_CUR_STATUS* pRow = pRowOf(iKind, wCode);
    return pRow ? fn(*pRow, wCode) : 1;
}

// Stores v into a field; the mask bit only when the value changed.
bool bPut(int32_t& lField, int32_t v, uint16_t wBit, uint16_t& wMask) {
    if (lField == v) return false;
    lField = v;
    wMask |= wBit;
    return true;
}

// The kinds have extensions of different sizes. A value that would not fit whole within iExtBytes
// is dropped silently, and so is one for a row without an extension.
void vPutExt(C_CUR_STATUS& r, size_t uOffset, int32_t v) {
    uint8_t* p = r.pExt();
    if (p && uOffset + 4 <= static_cast<size_t>(r.iExtBytes())) std::memcpy(p + uOffset, &v, 4);
}

// ----- the real-time tick -----

int32_t iRealTimeTick(int32_t iKind, uint16_t wCode, C_CUR_STATUS* pRow, int32_t lTime, uint32_t dwTick) {
    if (!bTickSaveOn()) return 0;
    uint8_t bySelected = 0;
    // With holding back switched on, a commodity whose selection byte is 0 is posted to g_heldBack
    // instead of being stored. If no selection byte can be read, the tick goes on to the store.
    if (g_bHeldBack.load(std::memory_order_relaxed) && bTickSelectionByte(iGlobalRow(wCode, iKind), bySelected) &&
        bySelected == 0) {
        g_heldBack.vPost(iKind, wCode);
        return 1;
    }
    if (!pRow || pRow->lPrice == 0) return 1;
    T_ONETICK t{};
    // Undoes the shift that iTrade adds to early times: 3600 arrives here as 68400 and is stored
    // as 3600 again.
    t.wTime = static_cast<uint16_t>(lTime >= 64800 ? lTime - 64800 : lTime);
    t.lBid = pRow->lBid;
    t.lAsk = pRow->lAsk;
    t.lDeal = pRow->lPrice;
    t.lVolume = pRow->lCurVolume;
    t.wTickLow = static_cast<uint16_t>(dwTick);
    t.dwTick = dwTick;
    if (!iAddTickA(wCode, t, static_cast<uint16_t>(iKind))) return 0;
    pRow->vAddChange(kTickStoredBit);
    return 2;
}

// ----- price packets -----

// The rule of the last price: the first trade sets open, high and low; a
// later one may raise the high or lower the low.
uint16_t wLastPriceBits(T_CUR_STATUS& r, int32_t v) {
    if (r.lOpen == 0) {
        r.lOpen = r.lHigh = r.lLow = v;
        return 0x1C0;
    }
    uint16_t w = 0;
    if (v > r.lHigh) {
        r.lHigh = v;
        w |= 0x80;
    }
    if (v < r.lLow) {
        r.lLow = v;
        w |= 0x100;
    }
    return w;
}

// Cuts a price down to a whole tick: with a tick size of 50, 11055 becomes 11050. The tick size is
// looked up for the uncut price and must not be 0, since it is a divisor.
int32_t iLimitPrice(int64_t llPrice) {
    const int32_t p = static_cast<int32_t>(llPrice);
    return p - p % iTickSizeForPrice(p);
}

// One price field, v already scaled. 1 changed, 0 not, -1 refused.
int32_t iSetPrice(int32_t iKind, uint16_t wCode, C_CUR_STATUS& row, uint8_t byLetter, int32_t v) {
    T_CUR_STATUS& r = row.rRecord();
    // Trades and quotes outside the day's limits are refused; the limits
    // and the reference themselves, no price (0) and a market order are
    // not prices to check.
    const bool bPrice = byLetter != 'u' && byLetter != 'd' && byLetter != 'r';
    // The check applies to kinds 0 and 1 only, and only once both limits are known. An up limit of
    // 999500 or a down limit of 1 switches it off. A refused price leaves the row, its masks and
    // the notice as they were.
    if (bPrice && (iKind == 0 || iKind == 1) && v != 0 && v != kMarketOrder && r.lUpLimit && r.lDownLimit &&
        r.lUpLimit != 999500 && r.lDownLimit != 1 && (v > r.lUpLimit || v < r.lDownLimit)) {
        iBugOut(0, "[ERROR] [走勢] 即時成交錯價 封包:[D%c] 商品:[%x][%x] 成交:[%ld]漲停:[%ld]跌停:[%ld]", byLetter,
                static_cast<unsigned>(iKind), static_cast<unsigned>(wCode), static_cast<long>(v),
                static_cast<long>(r.lUpLimit), static_cast<long>(r.lDownLimit));
        return -1;
    }
    uint16_t w = 0;
    switch (byLetter) {
    case 'F':
        bPut(r.lOpen, v, 0x40, w);
        bPut(r.lHigh, v, 0x80, w);
        bPut(r.lLow, v, 0x100, w);
        bPut(r.lPrice, v, 0x4, w);
        break;
    case 'H':
        bPut(r.lHigh, v, 0x80, w);
        bPut(r.lPrice, v, 0x4, w);
        break;
    case 'L':
        bPut(r.lLow, v, 0x100, w);
        bPut(r.lPrice, v, 0x4, w);
        break;
    case 'b':
    case 's': {
        int32_t& lSide = byLetter == 'b' ? r.lBid : r.lAsk;
        const int32_t lOld = lSide;
        // The flag is raised when a side appears or disappears, that is, when it moves from or to
        // 0; a move between two prices does not raise it.
        if (bPut(lSide, v, byLetter == 'b' ? 0x1 : 0x2, w) && (lOld == 0 || v == 0)) g_bBidAskZero = true;
        break;
    }
    case 'd': bPut(r.lDownLimit, v, 0x800, w); break;
    case 'u': bPut(r.lUpLimit, v, 0x400, w); break;
    case 'h': bPut(r.lHigh, v, 0x80, w); break;
    case 'l': bPut(r.lLow, v, 0x100, w); break;
    case 'o': bPut(r.lOpen, v, 0x40, w); break;
    case 'r': {
        const bool bChanged = bPut(r.lRefPrice, v, 0x200, w);
        const uint16_t wUp = g_wUpRate.load(std::memory_order_relaxed);
        const uint16_t wDown = g_wDownRate.load(std::memory_order_relaxed);
        // The limits are derived again only when the reference changed or a limit is still 0, so
        // new rates do not reach existing limits by themselves. The product is made in 64 bits
        // because price times rate can pass 32. With v 10055 and an up rate of 1000 it is
        // 110605000, which gives 11060 before the cut to a tick.
        if (bChanged || r.lUpLimit == 0) r.lUpLimit = iLimitPrice(static_cast<int64_t>(v) * (10000 + wUp) / 10000);
        if (bChanged || r.lDownLimit == 0)
            r.lDownLimit = iLimitPrice((static_cast<int64_t>(v) * (10000 - wDown) + 9999) / 10000);
        break;
    }
    case 't':
        // A repeated trade price skips the high and low rule, so it yields no price bits here.
        if (r.lPrice != v) {
            r.lPrice = v;
            w |= 0x4 | wLastPriceBits(r, v);
        }
        break;
    default: return -1;
    }
    // Taken before the repaint bits below are added, so a repeated trade price repaints the row
    // but posts no change and answers 0.
    const bool bChanged = w != 0;
    if (byLetter == 't' && (iKind == 0 || iKind == 5)) {
        // Every trade price repaints both sides and ends the status shown.
        if (uint8_t* pExt = row.pExt()) pExt[offsetof(T_NewCurExt, byStatus)] = 0;
        w |= 0x3;
        row.vAddExtChange(0x4);
    }
    if (w) row.vAddChange(w);
    if (bChanged) vChanged(iKind, wCode);
    return bChanged ? 1 : 0;
}

// Layout: 'D', the field letter, a byte where 0xFF means ignore the packet, the code word at 3,
// the price format at 5 and the price at 6. The letter reaches iSetPrice unchanged and picks the
// field.
int32_t iPriceField(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 10) return -2;
    if (p[2] == 0xFF) return 0;
    const uint16_t wCode = u16(p, 3);
    const T_Commodity c = tCommodity(iKind, wCode);
    if (!c.pRow) return 1;
    return iSetPrice(iKind, wCode, *c.pRow, p[1], C_Scale(c.iDecimals, p[5])(i32(p, 6)));
}

int32_t iReferenceAndLimits(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 21) return -2;
    const uint16_t wCode = u16(p, 2);
    const T_Commodity c = tCommodity(iKind, wCode);
    if (!c.pRow) return 1;
    C_CUR_STATUS& r = *c.pRow;
    const C_Scale s(c.iDecimals, p[4]);
    r.lYestVolume = i32(p, 5);
    r.lRefPrice = s(i32(p, 9));
    r.lUpLimit = s(i32(p, 13));
    r.lDownLimit = s(i32(p, 17));
    // 0x2E00 joins the bits of yesterday's volume (0x2000), the reference (0x200) and both limits
    // (0x400 and 0x800). They are set even when the values are the same as before.
    return iMarked(r, iKind, wCode, 0x2E00);
}

// Overwrites the day's prices and volumes at once, without the limit check or the high and low
// rule that single price packets pass through. Bid and ask go through lOrder because either may
// hold the market order marker, which a plain division would destroy.
int32_t iSnapshot(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 43) return -2;
    const uint16_t wCode = u16(p, 2);
    const T_Commodity c = tCommodity(iKind, wCode);
    if (!c.pRow) return 1;
    C_CUR_STATUS& r = *c.pRow;
    const C_Scale s(c.iDecimals, p[4]);
    r.lOpen = s(i32(p, 5));
    r.lHigh = s(i32(p, 9));
    r.lLow = s(i32(p, 13));
    r.lBid = s.lOrder(i32(p, 17));
    r.lAsk = s.lOrder(i32(p, 21));
    r.lPrice = s(i32(p, 25));
    r.lCurVolume = s(u16(p, 29));
    r.lTotalVolume = i32(p, 31);
    r.lInnerVolume = i32(p, 35);
    r.lOuterVolume = i32(p, 39);
    r.wTickKind = 15;
    vSelectTickCommodity(iGlobalRow(wCode, iKind));
    // 0x11FF covers bid, ask, price, total, inner and outer volume, open, high and low in its low
    // nine bits, and the current volume in 0x1000.
    return iMarked(r, iKind, wCode, 0x11FF);
}

// These 24-bit limits are stored as they come, since the packet carries no format byte to scale
// by.
int32_t iLimitPrices(int32_t iKind, const uint8_t* p, int32_t n) {
    return iOnRow(iKind, p, n, 9, 1, [&](C_CUR_STATUS& r, uint16_t wCode) {
        r.lUpLimit = u24(p, 3);
        r.lDownLimit = u24(p, 6);
        return iMarked(r, iKind, wCode, 0xC00);
    });
}

int32_t iYesterdayVolume(int32_t iKind, const uint8_t* p, int32_t n) {
    return iOnRow(iKind, p, n, 7, 1, [&](C_CUR_STATUS& r, uint16_t wCode) {
        r.lYestVolume = i32(p, 3);
        return iMarked(r, iKind, wCode, 0x2000);
    });
}

// ----- trades -----

int32_t lLegacyVolume(int64_t ll, int32_t iKind, uint16_t wCode, const char* pszWhat) {
    if (ll >= INT32_MIN && ll <= INT32_MAX) return static_cast<int32_t>(ll);
    const int32_t l = ll > 0 ? INT32_MAX : INT32_MIN;
    iBugOut(0, "[Legacy] kind %d code %u: %s %lld is outside 32 bits, %d kept", iKind, wCode, pszWhat,
            static_cast<long long>(ll), l);
    return l;
}

// Packets carry the day's running total, not the size of the trade, so the size is the difference
// from the stored total. With 500 stored, a packet of 530 at the ask gives a current volume of 30
// and adds 30 to the outer volume. An equal total passes as a trade of 0.
int32_t iTrade(int32_t iKind, uint16_t wCode, bool bAtAsk, uint32_t dwTick, uint16_t wTime, int32_t lTotal) {
    C_CUR_STATUS* pRow = pRowOf(iKind, wCode);
    // Times below 21600 are moved up by 64800, so 3600 becomes 68400; iRealTimeTick takes the
    // shift off again for the stored tick, while the latest trade keeps the shifted time.
    const int32_t lTime = wTime < 21600 ? wTime + 64800 : wTime;
    if (pRow) {
        T_CUR_STATUS& r = pRow->rRecord();
        if (lTotal < r.lTotalVolume) {
            // A corrected total of kind 3 is taken down; elsewhere a late
            // packet is ignored.
            if (iKind == 3) {
                r.lTotalVolume = lTotal;
                pRow->vAddChange(0x8);
                vChanged(iKind, wCode);
            }
            return 0;
        }
        // Volumes from the server: the difference and the side's sum are
        // 32-bit fields, kept at their end with a trace line.
        const int32_t d = lLegacyVolume(int64_t{lTotal} - r.lTotalVolume, iKind, wCode, "trade volume");
        if (bAtAsk) {
            r.lOuterVolume = lLegacyVolume(int64_t{r.lOuterVolume} + d, iKind, wCode, "outer volume");
            r.wTickKind = 12;
        } else {
            r.lInnerVolume = lLegacyVolume(int64_t{r.lInnerVolume} + d, iKind, wCode, "inner volume");
            r.wTickKind = 11;
        }
        r.lCurVolume = d;
        r.lTotalVolume = lTotal;
        pRow->vAddChange(static_cast<uint16_t>(0x1008 | (bAtAsk ? 0x20 : 0x10)));
        vChanged(iKind, wCode);
        g_bTrade = true;
    }
    // Runs after the row update because the tick copies the row's price and volume. It is also
    // called without a row, in which case nothing is stored.
    const int32_t iTick = iRealTimeTick(iKind, wCode, pRow, lTime, dwTick);
    // A trade also counts as the latest when tick saving is off or the store refused it; only a
    // held-back tick or one without a price is left out.
    if (iTick != 1 && pRow && iKind >= 0 && iKind <= 6) {
        C_STK_CUR_STATUS& latest = rLatestTrade();
        latest.rRecord() = pRow->rRecord();
        g_lLatestTime.store(lTime, std::memory_order_relaxed);
        g_uLatestKey.store(wCode | static_cast<uint32_t>(iKind) << 16, std::memory_order_relaxed);
        // The release store comes last and pairs with the exchange in bTakeLatestTrade, so a
        // reader that sees the flag also sees this time and key.
        g_bLatestNew.store(true, std::memory_order_release);
    }
    return 1;
}

int32_t iTradeV(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 10) return -2;
    // 'V' is a trade at the ask, 'v' one on the inner side. The tick number has 16 bits and the
    // total 24 here; iTrade96 carries both in 32.
    return iTrade(iKind, u16(p, 1), p[0] == 'V', u16(p, 3), u16(p, 5), u24(p, 7));
}

int32_t iTrade96(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 14) return -2;
    // Byte 3 is the side: 0 is at the ask, 1 the inner side, and anything else is refused before
    // the row is touched.
    if (p[3] > 1) return -1;
    return iTrade(iKind, u16(p, 1), p[3] == 0, static_cast<uint32_t>(i32(p, 4)), u16(p, 8), i32(p, 10));
}

// The back-fill end marker of bytes i and i + 1: 1 when both are 0.
int32_t iBackFillEnd(const uint8_t* p, int i) {
    if (p[i] == 0 && p[i + 1] == 0) {
        N_Feed::g_wTickAnswerDone = 1;
        N_Feed::g_bTickAnswerPending = false;
        return 1;
    }
    N_Feed::g_wTickAnswerDone = 0;
    return 0;
}

// Takes longer packets too and reads only the first 27 bytes. The end marker is tested first,
// since its zero code word must not be looked up as a commodity. Price, volume and totals of the
// row stay untouched: the tick goes to the store and is posted to g_backFilled, not through
// vChanged, so it causes no notice.
int32_t iBackFillTick(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n < 27) return 0;
    if (iBackFillEnd(p, 2)) return 1;
    const uint16_t wCode = u16(p, 2);
    const C_Scale s(iKind, wCode, p[8]);
    T_ONETICK t{};
    t.wTime = u16(p, 9);
    t.lBid = s.lOrder(i32(p, 11));
    t.lAsk = s.lOrder(i32(p, 15));
    t.lDeal = s(i32(p, 19));
    t.lVolume = i32(p, 23);
    t.dwTick = static_cast<uint32_t>(i32(p, 4));
    t.wTickLow = static_cast<uint16_t>(t.dwTick);
    if (!iAddTickB(wCode, t, static_cast<uint16_t>(iKind))) return 0;
    if (C_CUR_STATUS* pRow = pRowOf(iKind, wCode)) pRow->vAddChange(kTickStoredBit);
    g_backFilled.vPost(iKind, wCode);
    g_bTrade = true;
    return 1;
}

// ----- books and volumes -----

bool bVolumeKind(int32_t k) { return k == 0 || k == 1 || k == 2 || k == 5 || k == 6; }

// On the commodity's row, found by the caller.
void vBestVolumeOnRow(int32_t iKind, uint16_t wCode, C_CUR_STATUS* pRow, uint8_t bySide, int32_t v) {
    T_CUR_STATUS& r = pRow->rRecord();
    // Kinds 0, 1, 2, 5 and 6 keep the best volumes at the start of their extensions.
    if (bySide == 'b') {
        vPutExt(*pRow, 0, v);
        r.lUpBidVolume = r.lBid == r.lUpLimit ? v : 0;
        pRow->vAddExtChange(0x1);
        pRow->vAddChange(0x400);
    } else {
        vPutExt(*pRow, 4, v);
        r.lDownAskVolume = r.lAsk == r.lDownLimit ? v : 0;
        pRow->vAddExtChange(0x2);
        pRow->vAddChange(0x800);
    }
    vChanged(iKind, wCode);
}

int32_t iBestVolume(int32_t iKind, uint16_t wCode, uint8_t bySide, int32_t v) {
    // A wrong side letter is refused before the kind is looked at; a kind without best volumes is
    // then taken without change.
    if (bySide != 'b' && bySide != 's') return -1;
    if (!bVolumeKind(iKind)) return 1;
    if (C_CUR_STATUS* pRow = pRowOf(iKind, wCode)) vBestVolumeOnRow(iKind, wCode, pRow, bySide, v);
    return 1;
}

int32_t iBestVolumePacket(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n != 7) return -2;
    return iBestVolume(iKind, u16(p, 1), p[3], u24(p, 4));
}

// 'D' 'x': bytes 2-3 code word, 4 price format, 5 on the packed book.
int32_t iPackedBest5(int32_t iKind, const uint8_t* p, int32_t n) {
    // At least one byte of packed book has to follow the five header bytes.
    if (n > 84 || n < 6) return -2;
    L_MemoryCurrent_Best5& rStore = L_MemoryCurrent_Best5::rInstance();
    if (!rStore.bBuilt()) return 1;
    const uint16_t wCode = u16(p, 2);
    const T_Commodity c = tCommodity(iKind, wCode);
    // Filled by bDecode as bid price, bid volume, ask price, ask volume. Both decimal counts are
    // handed to the decoder, so the prices are not scaled again below.
    int32_t aiBest[4] = {};
    if (!rStore.bDecode(iKind, wCode, c.iDecimals, L_Best5_Packer::iPacketDecimals(p[4]), p + 5, n - 5, &aiBest))
        return 0;
    // The first levels also reach the row, as their own packets would.
    if (C_CUR_STATUS* pRow = c.pRow) {
        // The volumes go to the row the prices went to, found once.
        const bool bVolumes = iKind <= 6 && bVolumeKind(iKind);
        // Price before volume on each side, because vBestVolumeOnRow compares the stored price
        // with the limit. The volumes are cut to 24 bits, the width a single volume packet
        // carries.
        iSetPrice(iKind, wCode, *pRow, 'b', aiBest[0]);
        if (bVolumes) vBestVolumeOnRow(iKind, wCode, pRow, 'b', aiBest[1] & 0xFFFFFF);
        iSetPrice(iKind, wCode, *pRow, 's', aiBest[2]);
        if (bVolumes) vBestVolumeOnRow(iKind, wCode, pRow, 's', aiBest[3] & 0xFFFFFF);
    }
    return 1;
}

// 0xA2: fields whose widths the descriptor gives, two bits each from the top.
int32_t iPackedVolumes(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n < 8) return -2;
    if (p[1] != 0) return 0;
    const uint32_t dwDescriptor = static_cast<uint32_t>(i32(p, 4));
    int32_t alField[16] = {};
    int iFields = 0;
    int32_t iAt = 8;
    // The first field says how many follow, so the loop runs at least once and then to that count.
    // Descriptor 0x10000000 gives widths 1 and 2: byte 8 holding 1 announces one field, and bytes
    // 9 and 10 holding 0x2C 0x01 make it 300, which goes to lUpBidVolume.
    for (int s = 30, i = 0; s >= 0 && i <= iFields; s -= 2, ++i) {
        const int iWidth = static_cast<int>((dwDescriptor >> s) & 3) + 1;
        // A field running past the end refuses the packet. All fields are read before the row is
        // looked up, so a short packet cannot leave it half updated.
        if (iAt + iWidth > n) return -2;
        uint32_t v = 0;
        for (int b = 0; b < iWidth; ++b) v |= static_cast<uint32_t>(p[iAt + b]) << (8 * b);
        iAt += iWidth;
        alField[i] = static_cast<int32_t>(v);
        // The count is capped at 15 so that it and its fields fit the 16 entries; the descriptor
        // has no more than 16 widths either.
        if (i == 0) iFields = static_cast<int>(v > 15 ? 15 : v);
    }
    const uint16_t wCode = u16(p, 2);
    C_CUR_STATUS* pRow = pRowOf(iKind, wCode);
    if (!pRow) return 1;
    T_CUR_STATUS& r = pRow->rRecord();
    uint16_t w = 0;
    int32_t* apTarget[4] = {&r.lUpBidVolume, &r.lDownAskVolume, &r.lFixedVolume, &r.lYestFixedVolume};
    const uint16_t awBit[4] = {0x400, 0x800, 0x8000, 0x8000};
    // Field 0 is the count, so target i takes entry i + 1. Targets beyond the announced count keep
    // their values, and fields past the fourth are ignored. The two fixed volumes share the bit
    // 0x8000.
    for (int i = 0; i < 4 && i < iFields; ++i) bPut(*apTarget[i], alField[i + 1], awBit[i], w);
    if (w) {
        pRow->vAddChange(w);
        vChanged(iKind, wCode);
    }
    return 1;
}

// ----- states and values -----

void vTradeState(C_NEWTRADE_STATUS* pTrade, uint8_t byState) {
    if (!pTrade) return;
    T_NewTradeExt& e = pTrade->m_tExt;
    e.byTradeState = byState;
    // State 3 also raises byStateFlag, and other states do not lower it here, so it remembers that
    // state 3 occurred.
    if (byState == 3) e.byStateFlag = 1;
    pTrade->vAddExtChange(0x20);
}

int32_t iStatus(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n < 4) return -2;
    const uint16_t wCode = u16(p, 1);
    C_CUR_STATUS* pRow = pRowOf(iKind, wCode);
    if (!pRow) return 1;
    const uint8_t byStatus = p[3];
    // For kind 0 byte 3 is both the status shown and the trade state. When a fifth byte follows,
    // the block below writes the trade state again, and that value stands.
    if (iKind == 0) {
        if (uint8_t* pExt = pRow->pExt()) pExt[offsetof(T_NewCurExt, byStatus)] = byStatus;
        vTradeState(pFindTradeRow(wCode, 0), byStatus);
        pRow->vAddExtChange(0x4);
        // 0x7 is the bits of bid, ask and last price: their values are unchanged, but they are
        // marked along with the status.
        pRow->vAddChange(0x7);
    }
    if (n > 4 && (iKind == 0 || iKind == 1 || iKind == 2 || iKind == 5)) {
        const uint8_t b = p[4];
        // The packet's numbering differs from the stored one: 1 is kept as 2, 2 as 1, 3 as 3 and
        // anything else as 0.
        vTradeState(pFindTradeRow(wCode, iKind), b == 1 ? 2 : b == 2 ? 1 : b == 3 ? 3 : 0);
        pRow->vAddExtChange(0x24);
        pRow->vAddChange(0x7);
    }
    vChanged(iKind, wCode);
    return 1;
}

// 0x19 of 15 bytes (the listed kernel's form) or 17 (two more, unused).
int32_t iTradeStateValues(const uint8_t* p, int32_t n) {
    if (n != 15 && n != 17) return -2;
    // The kind comes from the packet itself, as this type has no market prefix; kinds other than
    // these four are taken without change.
    const int32_t iKind = u16(p, 1);
    if (iKind != 0 && iKind != 1 && iKind != 2 && iKind != 5) return 1;
    const uint16_t wCode = u16(p, 3);
    C_CUR_STATUS* pRow = pRowOf(iKind, wCode);
    if (!pRow) return 1;
    if (C_NEWTRADE_STATUS* pTrade = pFindTradeRow(wCode, iKind)) {
        T_NewTradeExt& e = pTrade->m_tExt;
        const int32_t a = i32(p, 5), b = i32(p, 9);
        const int16_t c = static_cast<int16_t>(u16(p, 13));
        // The first two values replace the stored ones only when above 0, so an empty field keeps
        // the last known value. The third is always stored, with negatives as 0.
        if (a > 0) e.lTradeValueA = a;
        if (b > 0) e.lTradeValueB = b;
        e.nTradeValueC = c < 0 ? 0 : c;
        pTrade->vAddExtChange(0x20);
    }
    pRow->vAddExtChange(0x24);
    pRow->vAddChange(0x7);
    vChanged(iKind, wCode);
    return 1;
}

int32_t iWarrantValues(const uint8_t* p, int32_t n) {
    // The kind is fixed at 2, whatever prefix the packet came with; iKind3Value and iKind4 fix
    // theirs in the same way.
    return iOnRow(2, p, n, 18, 1, [&](C_CUR_STATUS& r, uint16_t wCode) {
        vPutExt(r, offsetof(T_SubsCurExt, lWarrantValue1), u24(p, 3));
        vPutExt(r, offsetof(T_SubsCurExt, lWarrantValue2), i32(p, 6));
        vPutExt(r, offsetof(T_SubsCurExt, lWarrantValue3), i32(p, 10));
        vPutExt(r, offsetof(T_SubsCurExt, lWarrantValue4), i32(p, 14));
        r.vAddExtChange(0x3C);
        return iMarked(r, 2, wCode, 0);
    });
}

int32_t iKind3Value(const uint8_t* p, int32_t n) {
    return iOnRow(3, p, n, 7, 1, [&](C_CUR_STATUS& r, uint16_t wCode) {
        // 'j' carries the total volume, a field of the record itself; 'J' carries a value of the
        // extension, which needs the extension mask instead.
        if (p[0] == 'j') {
            r.lTotalVolume = i32(p, 3);
            return iMarked(r, 3, wCode, 0x8);
        }
        vPutExt(r, offsetof(T_TwiCurExt, lTwiValue), i32(p, 3));
        r.vAddExtChange(0x1);
        return iMarked(r, 3, wCode, 0);
    });
}

// ----- kind 4 -----

constexpr size_t kTfeValue = offsetof(T_TfeCurExt, alTfeValue);
// iValue counts from 1. Value k has the extension bit 1 << (k + 3), so values 3 and 4 together are
// 0xC0 and values 5 to 9 are 0x1F00.
void vTfeValue(C_CUR_STATUS& r, int iValue, int32_t v) { vPutExt(r, kTfeValue + 4 * static_cast<size_t>(iValue - 1), v); }

int32_t iKind4(const uint8_t* p, int32_t n) {
    const uint8_t by = p[0];
    // The lengths first: a known type of another length changes nothing.
    switch (by) {
    case 0xB0: case 0xB1: case 0xC0: case 0xC1: if (n != 7) return -2; break;
    case '1': if (n != 24) return -2; break;
    case '2': if (n != 31) return -2; break;
    case '3': if (n != 21 && n != 23) return -2; break;
    case '4': if (n != 27 && n != 29) return -2; break;
    case '5': if (n != 20 && n != 23) return -2; break;
    default: return -1;
    }
    const uint16_t wCode = u16(p, 1);
    C_CUR_STATUS* pRow = pRowOf(4, wCode);
    if (!pRow) return 1;
    T_CUR_STATUS& r = pRow->rRecord();
    uint16_t wMask = 0, wExt = 0;
    int32_t iResult = 1;
    switch (by) {
    case 0xB0: case 0xB1: case 0xC0: case 0xC1: {
        const int k = p[3];
        // Each series has five levels, 0 to 4; a higher one would write into the next series.
        if (k > 4) return 1;
        const int iSeries = (by == 0xB0 ? 0 : by == 0xB1 ? 1 : by == 0xC0 ? 2 : 3);
        const int32_t v = u24(p, 4);
        // The four series lie one after another from alBidPrice, five 4-byte values each. For 0xC0
        // with level 2 the offset is 20 * 2 + 4 * 2 = 48 bytes and the extension bit is 0x4. A
        // change to that order in T_TfeCurExt must be made here too.
        vPutExt(*pRow, offsetof(T_TfeCurExt, alBidPrice) + 20 * static_cast<size_t>(iSeries) + 4 * static_cast<size_t>(k), v);
        wExt = static_cast<uint16_t>(1 << iSeries);
        // Level 0 of series 0 and 2 is also the row's own bid and ask, so the record is kept in
        // step with the extension.
        if (k == 0 && by == 0xB0) {
            r.lBid = v;
            wMask = 0x1;
        } else if (k == 0 && by == 0xC0) {
            r.lAsk = v;
            wMask = 0x2;
        }
        break;
    }
    case '1': {
        const uint8_t bySide = p[3];
        int iSeries;
        switch (bySide) {
        case 'b': iSeries = 0; wExt = 0x1; break;
        case 'B': iSeries = 1; wExt = 0x2; break;
        case 's': iSeries = 2; wExt = 0x4; break;
        case 'S': iSeries = 3; wExt = 0x8; break;
        default: return 1;
        }
        // Sends the same four series as the single-level packets, but all five levels at once and
        // in 32 bits.
        for (int i = 0; i < 5; ++i)
            vPutExt(*pRow, offsetof(T_TfeCurExt, alBidPrice) + 20 * static_cast<size_t>(iSeries) + 4 * static_cast<size_t>(i), i32(p, 4 + 4 * i));
        if (bySide == 'b') {
            r.lBid = i32(p, 4);
            wMask = 0x1;
        } else if (bySide == 's') {
            r.lAsk = i32(p, 4);
            wMask = 0x2;
        }
        break;
    }
    case '2':
        r.lOpen = i32(p, 3);
        r.lHigh = i32(p, 7);
        r.lLow = i32(p, 11);
        r.lPrice = i32(p, 15);
        r.lCurVolume = i32(p, 19);
        vTfeValue(*pRow, 3, i32(p, 23));
        vTfeValue(*pRow, 4, i32(p, 27));
        wMask = 0x11C4;
        wExt = 0xC0;
        break;
    case '3':
        // The two lengths are different layouts, not one with extra bytes: the short one brings
        // values 1 to 4 and the total, the long one values 1 and 2 with the inner, outer and total
        // volumes.
        if (n == 21) {
            vTfeValue(*pRow, 1, u24(p, 3));
            vTfeValue(*pRow, 2, u24(p, 6));
            vTfeValue(*pRow, 3, i32(p, 9));
            vTfeValue(*pRow, 4, i32(p, 13));
            r.lTotalVolume = i32(p, 17);
            wMask = 0x8;
            wExt = 0xF0;
        } else {
            vTfeValue(*pRow, 1, i32(p, 3));
            r.lInnerVolume = i32(p, 7);
            vTfeValue(*pRow, 2, i32(p, 11));
            r.lOuterVolume = i32(p, 15);
            r.lTotalVolume = i32(p, 19);
            wMask = 0x38;
            wExt = 0x30;
        }
        break;
    case '4': {
        const uint16_t wTick = u16(p, 3);
        const int32_t lTime = i32(p, 5);
        if (n == 27) {
            r.lPrice = u24(p, 9);
            r.lCurVolume = u24(p, 12);
            r.lTotalVolume = i32(p, 15);
            r.lInnerVolume = i32(p, 19);
            r.lOuterVolume = i32(p, 23);
            wMask = 0x103C;
        } else {
            r.lPrice = i32(p, 9);
            r.lCurVolume = i32(p, 13);
            r.lTotalVolume = i32(p, 17);
            vTfeValue(*pRow, 3, i32(p, 21));
            vTfeValue(*pRow, 4, i32(p, 25));
            wMask = 0x100C;
            wExt = 0xC0;
        }
        r.wTickKind = 15;
        wMask |= wLastPriceBits(r, r.lPrice);
        // This type marks the row and returns on its own instead of leaving the switch, because
        // the tick must be built after the row holds the new price and volume.
        if (wExt) pRow->vAddExtChange(wExt);
        pRow->vAddChange(wMask);
        vChanged(4, wCode);
        g_bTrade = true;
        iRealTimeTick(4, wCode, pRow, lTime, wTick);
        return iResult;
    }
    case '5':
        if (n == 20) {
            vTfeValue(*pRow, 5, u24(p, 3));
            vTfeValue(*pRow, 6, u24(p, 6));
            // The short form carries value 8 before value 7; the long form has values 5 to 9 in
            // order.
            vTfeValue(*pRow, 8, u24(p, 9));
            vTfeValue(*pRow, 7, i32(p, 12));
            vTfeValue(*pRow, 9, i32(p, 16));
        } else {
            for (int i = 0; i < 5; ++i) vTfeValue(*pRow, 5 + i, i32(p, 3 + 4 * i));
        }
        wExt = 0x1F00;
        break;
    default: return -1;
    }
    if (wExt) pRow->vAddExtChange(wExt);
    if (wMask) pRow->vAddChange(wMask);
    vChanged(4, wCode);
    return iResult;
}

// ----- emerging stocks ('p') -----

int32_t iEmergingStock(const uint8_t* p, int32_t n) {
    if (n < 1) return -1;
    // One copy step: byWidth bytes from packet offset byFrom to record offset byTo. A width of 0
    // marks an unused entry.
    struct T_Field {
        uint8_t byFrom, byWidth, byTo;
    };
    struct T_Layout {
        uint8_t byLetter;
        int32_t iLength;
        uint32_t dwMask;
        T_Field at[4];
    };
    // Each letter has one exact length and one set of mask bits. For 'B', bytes 3 to 6 go to
    // record offset 20 and bytes 7 to 10 to offset 36, with mask 0x420. The targets are raw byte
    // offsets, so moving a field of T_OcsStatus means changing this table as well.
    static const T_Layout kLayouts[] = {
        {'C', 14, 0x54001, {{3, 4, 56}, {7, 4, 0}, {11, 1, 68}, {12, 2, 62}}},
        {'c', 9, 0x20004, {{3, 4, 8}, {7, 2, 64}}},
        {'B', 11, 0x420, {{3, 4, 20}, {7, 4, 36}}},
        {'S', 11, 0x840, {{3, 4, 24}, {7, 4, 40}}},
        {'T', 13, 0x8180, {{3, 2, 60}, {5, 4, 28}, {9, 4, 32}}},
        {'U', 15, 0x1A, {{3, 4, 12}, {7, 4, 16}, {11, 4, 4}}},
        {'u', 15, 0x3200, {{3, 4, 44}, {7, 4, 48}, {11, 4, 52}}},
    };
    const T_Layout* pLayout = nullptr;
    for (const T_Layout& l : kLayouts)
        if (l.byLetter == p[0]) pLayout = &l;
    if (!pLayout) return -1;
    if (n != pLayout->iLength) return -2;
    const int32_t iRow = iFindOldNameRowByCodeWord(u16(p, 1));
    // A code word missing from the old name list answers 0; a known name without a record is taken
    // with 1 and changes nothing.
    if (iRow < 0) return 0;
    T_OcsStatus* pRecord = pGetOcsRow(iRow);
    if (!pRecord) return 1;
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(pRecord);
    for (const T_Field& f : pLayout->at)
        if (f.byWidth) std::memcpy(pBytes + f.byTo, p + f.byFrom, f.byWidth);
    vOrMask32(&pRecord->dwChangeMask, pLayout->dwMask);
    // Emerging stocks are announced as kind 112, which keeps their code words apart from those of
    // the other kinds.
    vChanged(112, u16(p, 1));
    return 1;
}

// ----- dispatch -----

int32_t iTraceLines(const uint8_t* p, int32_t n) {
    if (n == 35 && p[0] == 'c') iBugOut(0, "[舊cur]收到舊c包");
    else if ((n == 7 || n == 8) && p[0] == 'r') iBugOut(0, "[舊cur]收到舊r包");
    return 1;
}

// The dispatch is one table look a level, by the type byte: a packet type
// is found without a chain of compares, and a byte of no legacy type (a good
// share of the stream, which the handler sees whole) answers at once.
using PFN_KindHandler = int32_t (*)(int32_t iKind, const uint8_t* p, int32_t n);
using T_KindHandlers = std::array<PFN_KindHandler, 256>;

int32_t iNoType(int32_t, const uint8_t*, int32_t) { return -1; }

// 'D' packets by their second byte.
constexpr T_KindHandlers kDHandlers = [] {
    T_KindHandlers a{};
    a.fill(iNoType);
    for (uint8_t by : {'F', 'H', 'L', 'b', 'd', 'h', 'l', 'o', 'r', 's', 't', 'u'}) a[by] = iPriceField;
    a['C'] = iReferenceAndLimits;
    a['c'] = iSnapshot;
    a['T'] = iBackFillTick;
    a['x'] = iPackedBest5;
    a['}'] = [](int32_t, const uint8_t*, int32_t) -> int32_t { return 0; };
    return a;
}();

// The types of an old kind's packet after its prefix (kind 0 has none), by
// their first byte; the other bytes are the statistics packets' or none.
constexpr T_KindHandlers kKindHandlers = [] {
    T_KindHandlers a{};
    // Fills the statistics handlers first; the assignments after it override them, so a type named
    // below wins over a statistics byte of the same value.
    for (size_t by = 0; by < a.size(); ++by)
        a[by] = bLegacyStatByte(static_cast<uint8_t>(by)) ? iLegacyStatPacket : iNoType;
    a['%'] = [](int32_t, const uint8_t* p, int32_t n) -> int32_t {
        if (n != 6) return -2;
        // The rates have to arrive before the reference prices they apply to, as an unchanged
        // reference with limits already set is not worked out again.
        vSetLimitRates(u16(p, 2), u16(p, 4));
        return 1;
    };
    a['&'] = [](int32_t, const uint8_t* p, int32_t n) { return iOnControlPacket(p, n); };
    for (uint8_t by : std::initializer_list<uint8_t>{'1', '2', '3', '4', '5', 0xB0, 0xB1, 0xC0, 0xC1})
        a[by] = [](int32_t, const uint8_t* p, int32_t n) { return iKind4(p, n); };
    a['6'] = iStatus;
    // The second byte is read only after the length test. The handler still gets the packet from
    // its 'D' on, so its offsets count that byte.
    a['D'] = [](int32_t iKind, const uint8_t* p, int32_t n) { return n < 2 ? -2 : kDHandlers[p[1]](iKind, p, n); };
    a['J'] = a['j'] = [](int32_t, const uint8_t* p, int32_t n) { return iKind3Value(p, n); };
    a['Q'] = iBestVolumePacket;
    a['R'] = iLimitPrices;
    a['T'] = [](int32_t, const uint8_t* p, int32_t n) { return n != 23 ? -2 : iBackFillEnd(p, 1); };
    // The short-sale balance shares these 19 bytes: only while a tick
    // request waits for its answer does it count as the answer's end.
    a[0x97] = [](int32_t, const uint8_t* p, int32_t n) {
        if (n != 19) return -2;
        return N_Feed::g_bTickAnswerPending.load() ? iBackFillEnd(p, 1) : 0;
    };
    a['V'] = a['v'] = iTradeV;
    a[0x96] = iTrade96;
    a['X'] = [](int32_t, const uint8_t* p, int32_t n) { return iWarrantValues(p, n); };
    a['Z'] = [](int32_t, const uint8_t* p, int32_t n) { return iOnDatePacket(p, n); };
    a['z'] = [](int32_t, const uint8_t* p, int32_t n) { return iOnTimePacket(p, n); };
    a['e'] = iYesterdayVolume;
    a['k'] = [](int32_t, const uint8_t*, int32_t n) -> int32_t { return n == 8 ? 0 : -2; };
    a[0xA2] = iPackedVolumes;
    return a;
}();

// Where a packet goes by its first byte: the handler, the old kind it
// gets and the bytes it skips (a prefix).
struct T_Route {
    PFN_KindHandler pfn;
    int32_t iKind;
    int32_t iSkip;
};

constexpr std::array<T_Route, 256> kRoutes = [] {
    std::array<T_Route, 256> a{};
    // By default a byte is a packet of kind 0 with nothing skipped; the entries set below replace
    // that.
    for (size_t by = 0; by < a.size(); ++by) a[by] = {kKindHandlers[by], 0, 0};
    // The market prefixes of the old kinds 1 to 6.
    const PFN_KindHandler prefixed = [](int32_t iKind, const uint8_t* p, int32_t n) {
        return n < 1 ? -1 : kKindHandlers[p[0]](iKind, p, n);
    };
    int32_t iKind = 1;
    // The place in the list gives the kind: 'O' is 1, 'S' 2, 'E' 3, 'Y' 4, 'f' 5 and 'g' 6. With
    // one byte skipped, the prefixed handler sees the type byte at p[0], as kind 0 does.
    for (uint8_t by : {'O', 'S', 'E', 'Y', 'f', 'g'}) a[by] = {prefixed, iKind++, 1};
    // The types of the whole packet.
    a[0x19] = {[](int32_t, const uint8_t* p, int32_t n) { return iTradeStateValues(p, n); }, 0, 0};
    for (uint8_t by : std::initializer_list<uint8_t>{'^', '|', 0xFC, 0xFD, 0xFE, 0xFF})
        a[by] = {[](int32_t, const uint8_t*, int32_t) -> int32_t { return 1; }, 0, 0};
    a['*'] = {[](int32_t, const uint8_t* p, int32_t n) { return iLegacyOptionPacket(p, n); }, 0, 1};
    // A 'P' packet with 'Q' at byte 5 answers -1, as one not handled here; others are taken
    // without effect.
    a['P'] = {[](int32_t, const uint8_t* p, int32_t n) -> int32_t { return n > 5 && p[5] == 'Q' ? -1 : 1; }, 0, 0};
    a['_'] = {[](int32_t, const uint8_t* p, int32_t n) { return iTraceLines(p, n); }, 0, 1};
    a['p'] = {[](int32_t, const uint8_t* p, int32_t n) { return iEmergingStock(p, n); }, 0, 1};
    a[0x9A] = {[](int32_t, const uint8_t* p, int32_t n) { return iLegacyFixedPricePacket(p, n); }, 0, 1};
    return a;
}();

// The date, time and control packets of an old kind run outside the rows'
// lock: they clear the day (stopping and starting the kernels, waiting for
// them), save and load the tables, and each of those takes the lock itself
// for the rows only.
bool bOutsideRowsLock(const T_Route& route, uint8_t byFirst, const uint8_t* p, int32_t n) {
    // Tells packets of an old kind from routes such as '*' or '_', where the byte after the
    // skipped one may happen to be 'Z' without being a date packet. 'O' followed by 'Z' has kind 1
    // and passes; a plain 'Z' passes because its route is the kind table's own entry.
    const bool bKindType = route.iKind > 0 || route.pfn == kKindHandlers[byFirst];
    if (!bKindType || n < 1) return false;
    return p[0] == 'Z' || p[0] == 'z' || p[0] == '&';
}

}  // namespace

void vSetLegacyCommodityNotice(PFN_LegacyCommodityNotice pfn) { g_pfnNotice = pfn; }

// Answers 1 for a packet taken, 0 for a known one that had no effect, -1 for one not handled or
// refused, and -2 for a known type of the wrong length. A packet taken may still have changed
// nothing, for instance when its commodity has no row.
int32_t iProcessLegacyPacket(const uint8_t* pPacket, int32_t iLength) {
    // Cleared first, so that a packet which changes nothing does not repeat the notice of the one
    // before.
    t_iNoticeKind = -1;
    // A clearing asked for on a screen thread runs here, between packets.
    bRunPostedClearing();
    if (!pPacket || iLength <= 0) return -1;
    const T_Route& route = kRoutes[pPacket[0]];
    // A byte of no legacy type answers without the lock.
    if (route.pfn == iNoType) return -1;
    const uint8_t* p = pPacket + route.iSkip;
    const int32_t n = iLength - route.iSkip;
    int32_t r = -1;
    // These handlers wait for other work during a clearing, so holding the rows' lock around them
    // could block what they wait for.
    if (bOutsideRowsLock(route, pPacket[0], p, n)) {
        r = route.pfn(route.iKind, p, n);
    } else {
        // One hold of the rows' lock a packet: screens copy rows under it.
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        r = route.pfn(route.iKind, p, n);
    }
    // The notice's listener reads rows itself: called after the lock.
    const PFN_LegacyCommodityNotice pfn = g_pfnNotice.load();
    // Called on the packet's own thread, so a slow listener delays the next packet.
    if (pfn && t_iNoticeKind >= 0) pfn(static_cast<uint16_t>(t_iNoticeKind), t_wNoticeCode);
    return r;
}

bool bTakeLegacyChanged(uint16_t& wKind, uint16_t& wCode) { return g_changed.bTake(wKind, wCode); }
bool bTakeLegacyBackFilled(uint16_t& wKind, uint16_t& wCode) { return g_backFilled.bTake(wKind, wCode); }
bool bTakeHeldBackTick(uint16_t& wKind, uint16_t& wCode) { return g_heldBack.bTake(wKind, wCode); }
bool bTakeBidAskZeroFlag() { return g_bBidAskZero.exchange(false); }
bool bTakeLegacyTradeFlag() { return g_bTrade.exchange(false); }

// Gives the time and key of the newest trade once. Trades that came between two calls are not
// counted, and on false t is unchanged. The time may carry the 64800 shift from iTrade.
bool bTakeLatestTrade(T_LatestTradeInfo& t) {
    if (!g_bLatestNew.exchange(false, std::memory_order_acq_rel)) return false;
    const uint32_t u = g_uLatestKey.load(std::memory_order_relaxed);
    t.lTime = g_lLatestTime.load(std::memory_order_relaxed);
    t.wKind = static_cast<uint16_t>(u >> 16);
    t.wCode = static_cast<uint16_t>(u);
    return true;
}

uint16_t wLimitUpRate() { return g_wUpRate.load(); }
uint16_t wLimitDownRate() { return g_wDownRate.load(); }
void vSetLimitRates(uint16_t wUp, uint16_t wDown) {
    g_wUpRate = wUp;
    g_wDownRate = wDown;
}
void vSetHeldBackTicks(bool bOn) { g_bHeldBack = bOn; }

// Drops what was posted but not yet taken and sets the rates to 0; until new ones arrive, an 'r'
// packet derives both limits from the bare reference price. The hold-back switch is a setting and
// stays. The latest trade's time and key stay too, but cannot be taken without the flag.
void vResetLegacyNotices() {
    g_changed.vReset();
    g_backFilled.vReset();
    g_heldBack.vReset();
    g_bBidAskZero = false;
    g_bTrade = false;
    g_bLatestNew = false;
    g_wUpRate = 0;
    g_wDownRate = 0;
}
