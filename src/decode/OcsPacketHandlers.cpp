// The handlers of the emerging-stock packets ("p", class 112). The body
// starts at the sub-key; the code word is at 1. Class-112 rows use part of
// the data area in their own way (offsets below); a row is searched, never
// created, and a refused packet changes nothing.
#include "decode/PacketShell.h"
#include "decode/XnameRow.h"
#include "foundation/BugOut.h"

#include <cstring>

using namespace N_XnameRow;

namespace {

constexpr uint16_t kOcsClass = 112;

// Offsets of the class-112 row.
constexpr int32_t kCount = 60;        // u16, capped at 65500
constexpr int32_t kValue62 = 62;
constexpr int32_t kValue66 = 66;
constexpr int32_t kValue70 = 70;
constexpr int32_t kHighest = 74;
constexpr int32_t kLowest = 78;
constexpr int32_t kBid = 82;
constexpr int32_t kAsk = 86;
constexpr int32_t kLast = 90;
constexpr int32_t kLastVolume = 94;
constexpr int32_t kBidVolume = 98;
constexpr int32_t kAskVolume = 102;
constexpr int32_t kValue106 = 106;
constexpr int32_t kValue110 = 110;
constexpr int32_t kValue114 = 114;
constexpr int32_t kValue118 = 118;
constexpr int32_t kSeenSequence = 122;  // u16
constexpr int32_t kWord124 = 124;
constexpr int32_t kWord126 = 126;
constexpr int32_t kByte130 = 130;
constexpr int32_t kFirst = 135;
constexpr int32_t kBidLevels = 142;  // + 16k: price; + 8: volume (k = 0-3, levels 2-5)
constexpr int32_t kAskLevels = 146;
constexpr int32_t kSequence = 295;

int32_t i32(const uint8_t* p, int32_t o) { return iGet32(p, o); }
uint16_t u16(const uint8_t* p, int32_t o) { return wGet16(p, o); }
uint16_t wCapped(uint32_t dw) { return static_cast<uint16_t>(dw > kTickCountCap ? kTickCountCap : dw); }

uint8_t* pOcsRow(const T_ShellContext& c, const uint8_t* b) {
    if (!c.store.bReady()) return nullptr;
    return c.store.pFindRow(uKey(kOcsClass, u16(b, 1)), false);
}

void vFollowDayRange(uint8_t* row, int32_t iPrice) {
    if (i32(row, kFirst) == 0) {
        vSet32(row, kFirst, iPrice);
        vSet32(row, kHighest, iPrice);
        vSet32(row, kLowest, iPrice);
    } else if (iPrice > i32(row, kHighest)) {
        vSet32(row, kHighest, iPrice);
    } else if (iPrice < i32(row, kLowest)) {
        vSet32(row, kLowest, iPrice);
    }
}

bool bDone(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnState(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 14) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    vSet32(row, kValue118, i32(b, 3));
    vSet32(row, kValue62, i32(b, 7));
    row[kByte130] = b[11];
    vSet16(row, kWord124, u16(b, 12));
    return bDone(c, row, b, len);
}

bool bOnValue70(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 9) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    vSet32(row, kValue70, i32(b, 3));
    if (u16(b, 7) != 0) {
        vSet16(row, kWord126, u16(b, 7));
        return bDone(c, row, b, len);
    }
    // The raw queue gets the packet with the stored word in its place; the
    // copy keeps the type byte before the body, as the notify expects.
    uint8_t a[1 + 9];
    a[0] = 'p';
    std::memcpy(a + 1, b, 9);
    std::memcpy(a + 1 + 7, row + kWord126, 2);
    return bDone(c, row, a + 1, len);
}

bool bOnBestOne(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 11) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    const bool bBidSide = b[0] == 'B';
    vSet32(row, bBidSide ? kBid : kAsk, i32(b, 3));
    vSet32(row, bBidSide ? kBidVolume : kAskVolume, i32(b, 7));
    return bDone(c, row, b, len);
}

bool bOnBestFive(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 43) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    const bool bBidSide = b[0] == 'M';
    vSet32(row, bBidSide ? kBid : kAsk, i32(b, 3));
    vSet32(row, bBidSide ? kBidVolume : kAskVolume, i32(b, 7));
    const int32_t iLevels = bBidSide ? kBidLevels : kAskLevels;
    for (int32_t k = 0; k < 4; ++k) {
        vSet32(row, iLevels + 16 * k, i32(b, 11 + 8 * k));
        vSet32(row, iLevels + 8 + 16 * k, i32(b, 15 + 8 * k));
    }
    return bDone(c, row, b, len);
}

// The long trade forms: sequence, 16 bytes of data (bid, ask, price,
// volume), time. bZero is the form's test of an empty trade.
bool bLongTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len, uint32_t dwSequence,
                const uint8_t* pData, bool bZero, uint16_t wTime) {
    if (!bZero) {
        if (dwSequence >= u16(row, kCount)) {
            vSet16(row, kCount, wCapped(dwSequence + 1));
            vSet32(row, kSequence, static_cast<int32_t>(dwSequence + 1));
        }
    } else {
        vSet16(row, kCount, wCapped(dwSequence));
        vSet32(row, kSequence, static_cast<int32_t>(dwSequence));
    }
    vFollowDayRange(row, i32(row, kLast));
    vPushShellTickNotice(c, row, wTime, i32(pData, 0), i32(pData, 4), i32(pData, 8), i32(pData, 12),
                         dwSequence, 0);
    return bDone(c, row, b, len);
}

// The 15-byte form: sequence, price, volume, count.
bool bCountedTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    const uint16_t wSequence = u16(b, 3), wCount = u16(b, 13);
    const int32_t iPrice = i32(b, 5), iVolume = i32(b, 9);
    vFollowDayRange(row, iPrice);
    if (wSequence != 0 && (wCount >= u16(row, kCount) || wSequence != u16(row, kSeenSequence))) {
        vPushShellTickNotice(c, row, 0, i32(row, kBid), i32(row, kAsk), iPrice, iVolume, wCount, kTickNoticeLive);
        vSet16(row, kCount, wCapped(uint32_t{wCount} + 1));
        vSet32(row, kSequence, wCount + 1);
    }
    vSet32(row, kLast, iPrice);
    vSet32(row, kLastVolume, iVolume);
    if (wSequence != 0) vSet16(row, kSeenSequence, wSequence);
    return bDone(c, row, b, len);
}

// The 13-byte form: sequence, price, volume.
bool bShortTrade(const T_ShellContext& c, uint8_t* row, const uint8_t* b, uint16_t len) {
    const uint16_t wSequence = u16(b, 3);
    vSet32(row, kLast, i32(b, 5));
    vSet32(row, kLastVolume, i32(b, 9));
    vFollowDayRange(row, i32(b, 5));
    if (wSequence != 0 && wSequence != u16(row, kSeenSequence)) {
        const uint16_t wCount = u16(row, kCount);
        vPushShellTickNotice(c, row, 0, i32(row, kBid), i32(row, kAsk), i32(row, kLast), i32(row, kLastVolume),
                             wCount, kTickNoticeLive);
        vSet16(row, kSeenSequence, wSequence);
        vSet16(row, kCount, wCapped(uint32_t{wCount} + 1));
    }
    return bDone(c, row, b, len);
}

bool bOnTrade(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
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
    vSet32(row, kValue66, i32(b, 15));
    vSet32(row, kHighest, i32(b, 7));
    vSet32(row, kLowest, i32(b, 11));
    vSet32(row, kFirst, i32(b, 3));
    vSet32(row, kLast, i32(b, 19));
    vSet32(row, kLastVolume, i32(b, 23));
    return bDone(c, row, b, len);
}

bool bOnThreeValues(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 15) return false;
    uint8_t* row = pOcsRow(c, b);
    if (!row) return false;
    const bool bUpper = b[0] == 'U';
    vSet32(row, bUpper ? kValue66 : kValue114, i32(b, 11));
    vSet32(row, bUpper ? kHighest : kValue106, i32(b, 3));
    vSet32(row, bUpper ? kLowest : kValue110, i32(b, 7));
    return bDone(c, row, b, len);
}

}  // namespace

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
