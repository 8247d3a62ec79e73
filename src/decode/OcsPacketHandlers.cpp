// The handlers of the emerging-stock packets ("p", class 112). The body
// starts at the sub-key; the code word is at 1. Class-112 rows use part of
// the data area in their own way (offsets below); a row is searched, never
// created, and a refused packet changes nothing.
#include "decode/EmergingRowFormat.h"
#include "decode/PacketShell.h"
#include "kernel/XnameRow.h"
#include "foundation/BugOut.h"

#include <cstring>

using namespace N_XnameRow;
using N_LittleEndian::i32;
using N_LittleEndian::u16;

namespace {

constexpr uint16_t kOcsClass = N_EmergingRow::kEmergingClass;

// The row's offsets are those of decode/EmergingRowFormat.h.
namespace OcsRow = N_EmergingRow;

// Larger counts stay at the cap instead of wrapping round in the 16-bit field.
uint16_t wCapped(uint32_t dw) { return static_cast<uint16_t>(dw > kTickCountCap ? kTickCountCap : dw); }

// Null when the store is not ready or has no such row. It reads the code word at bytes 1 and 2, so
// callers check the length first.
uint8_t* pOcsRow(const T_ShellContext& c, const uint8_t* b) {
    if (!c.store.bReady()) return nullptr;
    return c.store.pFindRow(uKey(kOcsClass, u16(b, 1)), false);
}

void vFollowDayRange(uint8_t* row, int32_t iPrice) {
    // An open of 0 stands for no price yet, and the first price then sets all three fields. Later
    // prices move one bound at most and leave the open alone: with high 105 and low 98, a price of
    // 107 only raises the high.
    if (i32(row, OcsRow::kOpen) == 0) {
        vSet32(row, OcsRow::kOpen, iPrice);
        vSet32(row, OcsRow::kHigh, iPrice);
        vSet32(row, OcsRow::kLow, iPrice);
    } else if (iPrice > i32(row, OcsRow::kHigh)) {
        vSet32(row, OcsRow::kHigh, iPrice);
    } else if (iPrice < i32(row, OcsRow::kLow)) {
        vSet32(row, OcsRow::kLow, iPrice);
    }
}

// The last step of each accepted packet: the row is written first, so the notification goes out
// with the new values in place.
bool bDone(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnState(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    // Two 32-bit values at 3 and 7, the state byte at 11 and the date word at 12 end exactly at
    // 14, so this test covers every read below.
    if (len != 14) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    vSet32(row, OcsRow::kShares, i32(b, 3));
    vSet32(row, OcsRow::kStateValue, i32(b, 7));
    row[OcsRow::kTradingState] = b[11];
    vSet16(row, OcsRow::kStatusDate, u16(b, 12));
    return bDone(c, row, b, len);
}

bool bOnValue70(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 9) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    vSet32(row, OcsRow::kYesterdayAverage, i32(b, 3));
    // A zero date word means the packet brings none, and the row keeps the date it has.
    if (u16(b, 7) != 0) {
        vSet16(row, OcsRow::kPreviousDate, u16(b, 7));
        return bDone(c, row, b, len);
    }
    // The raw queue gets the packet with the stored word in its place; the
    // copy keeps the type byte before the body, as the notify expects.
    uint8_t a[1 + 9];
    a[0] = 'p';
    std::memcpy(a + 1, b, 9);
    std::memcpy(a + 1 + 7, row + OcsRow::kPreviousDate, 2);
    // The pointer skips the type byte, so the length of 9 still counts from the sub-key and the
    // type can be found just before it.
    return bDone(c, row, a + 1, len);
}

bool bOnBestOne(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 11) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    // This handler serves both 'B' and 'S'; the sub-key only picks the side, the layout is the
    // same.
    const bool bBidSide = b[0] == 'B';
    vSet32(row, bBidSide ? OcsRow::kBid : OcsRow::kAsk, i32(b, 3));
    vSet32(row, bBidSide ? OcsRow::kBidVolume : OcsRow::kAskVolume, i32(b, 7));
    return bDone(c, row, b, len);
}

bool bOnBestFive(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 43) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    const bool bBidSide = b[0] == 'M';
    vSet32(row, bBidSide ? OcsRow::kBid : OcsRow::kAsk, i32(b, 3));
    vSet32(row, bBidSide ? OcsRow::kBidVolume : OcsRow::kAskVolume, i32(b, 7));
    // Level 1 was at 3 and 7; levels 2 to 5 follow as pairs of price and volume, 8 bytes each. For
    // k = 3, level 5 has its price at 35 and volume at 39, ending at 43.
    for (int32_t k = 0; k < 4; ++k) {
        const int iLevel = k + 2;
        vSet32(row, bBidSide ? OcsRow::iLevelBidAt(iLevel) : OcsRow::iLevelAskAt(iLevel), i32(b, 11 + 8 * k));
        vSet32(row, bBidSide ? OcsRow::iLevelBidVolumeAt(iLevel) : OcsRow::iLevelAskVolumeAt(iLevel), i32(b, 15 + 8 * k));
    }
    return bDone(c, row, b, len);
}

// The long trade forms: sequence, 16 bytes of data (bid, ask, price,
// volume), time. bZero is the form's test of an empty trade.
bool bLongTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len, uint32_t dwSequence,
                const uint8_t* pData, bool bZero, uint16_t wTime) {
    if (!bZero) {
        // Sequences count from 0, so trade 41 makes the count 42. An older sequence leaves both
        // counters as they are, but its notice still goes out below.
        if (dwSequence >= u16(row, OcsRow::kTickCount)) {
            vSet16(row, OcsRow::kTickCount, wCapped(dwSequence + 1));
            vSet32(row, OcsRow::kSequence, static_cast<int32_t>(dwSequence + 1));
        }
    } else {
        // An empty trade sets the counters to its own sequence without adding one, even when that
        // lowers them.
        vSet16(row, OcsRow::kTickCount, wCapped(dwSequence));
        vSet32(row, OcsRow::kSequence, static_cast<int32_t>(dwSequence));
    }
    vFollowDayRange(row, i32(row, OcsRow::kLast));
    // Bid and ask come from the packet here, while the two shorter forms take them from the row.
    vPushShellTickNotice(c, row, wTime, i32(pData, 0), i32(pData, 4), i32(pData, 8), i32(pData, 12),
                         dwSequence, 0);
    return bDone(c, row, b, len);
}

// The 15-byte form: sequence, price, volume, count.
bool bCountedTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    const uint16_t wSequence = u16(b, 3), wCount = u16(b, 13);
    const int32_t iPrice = i32(b, 5), iVolume = i32(b, 9);
    vFollowDayRange(row, iPrice);
    // A packet with the stored sequence and a lower count is a repeat and gives no notice. With a
    // stored count of 10 and the same sequence, count 9 is passed over, while count 10 is
    // announced and moves the row to 11. A sequence of 0 never gives a notice.
    if (wSequence != 0 && (wCount >= u16(row, OcsRow::kTickCount) || wSequence != u16(row, OcsRow::kTradeTime))) {
        vPushShellTickNotice(c, row, 0, i32(row, OcsRow::kBid), i32(row, OcsRow::kAsk), iPrice, iVolume, wCount, kTickNoticeLive);
        vSet16(row, OcsRow::kTickCount, wCapped(uint32_t{wCount} + 1));
        vSet32(row, OcsRow::kSequence, wCount + 1);
    }
    vSet32(row, OcsRow::kLast, iPrice);
    vSet32(row, OcsRow::kTickVolume, iVolume);
    // Stored only after the test above has compared it; written earlier, it would make every
    // sequence look like a repeat.
    if (wSequence != 0) vSet16(row, OcsRow::kTradeTime, wSequence);
    return bDone(c, row, b, len);
}

// The 13-byte form: sequence, price, volume.
bool bShortTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    const uint16_t wSequence = u16(b, 3);
    // Price and volume go into the row first because the notice below reads them back from there.
    vSet32(row, OcsRow::kLast, i32(b, 5));
    vSet32(row, OcsRow::kTickVolume, i32(b, 9));
    vFollowDayRange(row, i32(b, 5));
    // This form carries no count, so the sequence alone tells a repeat, and the row's own count
    // numbers the trade: at 7 the notice carries 7 and the row moves to 8.
    if (wSequence != 0 && wSequence != u16(row, OcsRow::kTradeTime)) {
        const uint16_t wCount = u16(row, OcsRow::kTickCount);
        vPushShellTickNotice(c, row, 0, i32(row, OcsRow::kBid), i32(row, OcsRow::kAsk), i32(row, OcsRow::kLast), i32(row, OcsRow::kTickVolume),
                             wCount, kTickNoticeLive);
        vSet16(row, OcsRow::kTradeTime, wSequence);
        vSet16(row, OcsRow::kTickCount, wCapped(uint32_t{wCount} + 1));
    }
    return bDone(c, row, b, len);
}

bool bOnTrade(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    // The length picks the form. The long one is 3 bytes of sub-key and code, 2 of sequence, 16 of
    // data and 2 of time, 23 in all.
    if (len != 23 && len != 15 && len != 13) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    if (len == 15) return bCountedTrade(c, row, b, len);
    if (len == 13) return bShortTrade(c, row, b, len);
    const bool bZero = u16(b, 5) == 0 && i32(b, 15) == 0;
    return bLongTrade(c, row, b, len, u16(b, 3), b + 5, bZero, u16(b, 21));
}

bool bOnTrade95(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    iBugOut(1, "[OCS 0x95] len[%u]", unsigned(len));
    // The 32-bit sequence makes the long form 25 bytes here. Longer packets are taken as well: the
    // extra bytes are not read, but the full length is passed on.
    if (len < 25 && len != 15 && len != 13) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    iBugOut(1, "[OCS 0x95] form[%u] code[%u]", unsigned(len >= 25 ? 25 : len), unsigned(u16(b, 1)));
    if (len == 15) return bCountedTrade(c, row, b, len);
    if (len == 13) return bShortTrade(c, row, b, len);
    // 295 keeps the whole sequence, 60 the one capped at 65500.
    const bool bZero = u16(b, 7) == 0 && i32(b, 17) == 0;
    return bLongTrade(c, row, b, len, static_cast<uint32_t>(i32(b, 3)), b + 7, bZero, u16(b, 23));
}

bool bOnDaySummary(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 27) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    // The summary overwrites the day's range outright instead of widening it, so it can also lower
    // a high or raise a low.
    vSet32(row, OcsRow::kAverage, i32(b, 15));
    vSet32(row, OcsRow::kHigh, i32(b, 7));
    vSet32(row, OcsRow::kLow, i32(b, 11));
    vSet32(row, OcsRow::kOpen, i32(b, 3));
    vSet32(row, OcsRow::kLast, i32(b, 19));
    vSet32(row, OcsRow::kTickVolume, i32(b, 23));
    return bDone(c, row, b, len);
}

bool bOnThreeValues(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 15) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    // One layout with two meanings: 'U' brings high, low and average, 'u' brings amount, total
    // volume and trades.
    const bool bUpper = b[0] == 'U';
    vSet32(row, bUpper ? OcsRow::kAverage : OcsRow::kTrades, i32(b, 11));
    vSet32(row, bUpper ? OcsRow::kHigh : OcsRow::kAmount, i32(b, 3));
    vSet32(row, bUpper ? OcsRow::kLow : OcsRow::kTotalVolume, i32(b, 7));
    return bDone(c, row, b, len);
}

}  // namespace

// Sub-keys are case-sensitive: 'C' and 'c', or 'T' and 't', are different packets with different
// lengths. Where two keys share a handler, it reads the sub-key again to tell them apart.
void vFillOcsHandlers(L_PacketShell_OCS& ocs) {
    ocs.vSetHandler('C', bOnState);
    ocs.vSetHandler('c', bOnValue70);
    ocs.vSetHandler('B', bOnBestOne);
    ocs.vSetHandler('S', bOnBestOne);
    ocs.vSetHandler('M', bOnBestFive);
    ocs.vSetHandler('N', bOnBestFive);
    ocs.vSetHandler('T', bOnTrade);
    ocs.vSetHandler(0x95, bOnTrade95);
    ocs.vSetHandler('t', bOnDaySummary);
    ocs.vSetHandler('U', bOnThreeValues);
    ocs.vSetHandler('u', bOnThreeValues);
    ocs.vSetHandler('!', nullptr);
}
