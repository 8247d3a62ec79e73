// The handlers behind the key bytes of the stock packet shell. Each checks
// its length, finds the row of its commodity, writes fixed row fields, may
// push a notice, and ends with the store's notify. A refused packet changes
// nothing.
#include "decode/Best5Packer.h"
#include "decode/PacketShell.h"
#include "decode/SecondsCount.h"
#include "kernel/XnameRow.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/DynamicTable.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace N_XnameRow;
using N_LittleEndian::i32;
using N_LittleEndian::u16;
using N_LittleEndian::u24;

namespace {


// A row is identified by the packet's class together with the code, so the same code in two
// classes means two rows.
uint8_t* pRow(const T_ShellContext& c, uint16_t wCode, bool bCreate) {
    return c.store.pFindRow(uKey(c.tClass.wClass, wCode), bCreate);
}
// Without kModeCreateRows in the store's mode an unknown commodity gives a null row, and the
// handler refuses the packet.
uint8_t* pRowMayCreate(const T_ShellContext& c, uint16_t wCode) {
    return pRow(c, wCode, (c.store.byMode() & L_XnameCurStatus::kModeCreateRows) != 0);
}

int32_t iScaled(const T_ShellContext& c, uint16_t wCode, uint8_t byFormat, int32_t iValue) {
    int32_t shift = L_Best5_Packer::iPacketDecimals(byFormat) - c.decimals.iGetDecimals(c.tClass.wClass, wCode);
    if (shift < 0) shift = -shift;
    if (shift == 0) return iValue;
    // The fraction is dropped toward zero: packet decimals 4 against 2 for the commodity turn
    // 12345 into 123 and -12345 into -123.
    return static_cast<int32_t>(std::trunc(iValue / std::pow(10.0, shift)));
}

void vPushCount(uint8_t* row, uint32_t dwNext) {
    // The row keeps this count in 16 bits. Capping first stops a larger number from wrapping round
    // to a small one.
    vSet16(row, kTickCount, static_cast<uint16_t>(dwNext > kTickCountCap ? kTickCountCap : dwNext));
}

// Filled by brace lists in member order, so moving a member silently changes each notice built
// from it. The number is kept in full 32 bits.
struct T_Tick {
    uint16_t wTime;
    int32_t iBid, iAsk, iLast, iVolume;
    uint32_t dwNumber;
    uint8_t byFlags;
};

// Builds the fixed 40-byte layout that ends with the side at byte 39. The side is taken from the
// row, so a caller must set kTickSide before it pushes.
void vPushTickNotice(const T_ShellContext& c, const uint8_t* row, const T_Tick& t) {
    I_NotifyQueue* q = c.store.pTickQueue();
    if (!q) return;
    uint8_t n[kTickNoticeSize] = {};
    vSet16(n, 0, t.wTime);
    vSet32(n, 2, t.iBid);
    vSet32(n, 6, t.iAsk);
    vSet32(n, 10, t.iLast);
    vSet32(n, 14, t.iVolume);
    // The number goes in twice, capped to 16 bits here and in full at offset 34.
    vSet16(n, 18, static_cast<uint16_t>(t.dwNumber > kTickCountCap ? kTickCountCap : t.dwNumber));
    std::memcpy(n + 20, row + kCodeWord, 4);
    std::memcpy(n + 24, row + kCode, 10);
    vSet32(n, 34, static_cast<int32_t>(t.dwNumber));
    n[38] = t.byFlags;
    n[39] = row[kTickSide];
    q->bPush(n, kTickNoticeSize);
}

// Trial-match values stay until the first real trade or price.
void vClearTrialMatch(uint8_t* row, const char* pszWho, uint16_t wClass, uint16_t wCode, int iSubKey) {
    // Bit 0x08 comes from the flags byte that bOnDTrial stores. It is cleared below, so later
    // trades return here without another trace line.
    if (!(row[kTrialFlags] & 0x08)) return;
    if (iSubKey >= 0)
        iBugOut(0, "[%s] Type = %x，Uno : %x ，封包種類 :%c 試撮資料清空", pszWho, wClass, wCode, iSubKey);
    else if (std::strcmp(pszWho, "L_PS_Stk_MTpkt_New_V_process") == 0)
        iBugOut(0, "[%s] Type = %x ，Uno : %x  試撮資料清空", pszWho, wClass, wCode);
    else
        iBugOut(0, "[%s] Type = %x，Uno : %x  試撮資料清空", pszWho, wClass, wCode);
    // Drops bits 1 to 3 and keeps the others: 0x0F becomes 0x01.
    row[kTrialFlags] &= static_cast<uint8_t>(~0x0E);
    vSet32(row, kTrialPrice, 0);
    vSet32(row, kTrialVolume, 0);
}

// A side's volume grows by a trade's volume; past 32 bits it keeps the top,
// with a trace line.
int32_t iTradeSideSum(int32_t iSide, int32_t iAdd, const char* pszWho, uint16_t wCode) {
    // Added in 64 bits so that the overflow can be seen: 2147483000 plus 1000 is kept as
    // 2147483647.
    const int64_t ll = int64_t{iSide} + iAdd;
    if (ll <= INT32_MAX && ll >= INT32_MIN) return static_cast<int32_t>(ll);
    const int32_t i = ll > 0 ? INT32_MAX : INT32_MIN;
    iBugOut(0, "[%s] Uno : %x side volume %lld is outside 32 bits, %d kept", pszWho, wCode, static_cast<long long>(ll), i);
    return i;
}

// The common road of "V", "v" and 0x96.
bool bTradeVolume(const T_ShellContext& c, const uint8_t* body, uint16_t len, uint16_t wCode, bool bAtAsk,
                  uint32_t dwSequence, uint16_t wTime, int32_t iTotal, const char* pszWho) {
    // iTotal is a running total, and the trade's own volume is the difference to the stored one:
    // 500 in the row and 530 in the packet make a trade of 30, which is also added to the ask or
    // bid side.
    uint8_t* row = pRowMayCreate(c, wCode);
    if (!row) return false;
    const bool b95 = c.tClass.wClass == 95;
    // Class 95 keeps its running figure in kInnerVolume. A lower or equal figure leaves it as it
    // is and counts as a tick of volume 0, where the other classes refuse a lower one.
    if (b95) {
        const int32_t inner = i32(row, kInnerVolume);
        if (iTotal > inner) {
            vSet32(row, kInnerVolume, iTotal);
            vSet32(row, kTickVolume, iTotal - inner);
        } else {
            vSet32(row, kTickVolume, 0);
        }
    } else {
        const int32_t total = i32(row, kTotalVolume);
        // A total below the stored one belongs to an older packet, and accepting it would give a
        // negative trade volume.
        if (iTotal < total) return false;
        if (iTotal > total) {
            const int32_t diff = iTotal - total;
            vSet32(row, kTotalVolume, iTotal);
            vSet32(row, kTickVolume, diff);
            const int32_t side = bAtAsk ? kOuterVolume : kInnerVolume;
            vSet32(row, side, iTradeSideSum(i32(row, side), diff, pszWho, wCode));
            row[kTickSide] = bAtAsk ? kSideAsk : kSideBid;
        } else {
            vSet32(row, kTickVolume, 0);
            row[kTickSide] = kSideNone;
        }
    }
    // The row ends up holding the next number: a packet numbered 41 sends 41 in its notice and
    // leaves 42 in the row. A packet numbered 0 takes the row's count as its number instead.
    if (dwSequence != 0) {
        vPushCount(row, dwSequence);
        vSet32(row, kSequence, static_cast<int32_t>(dwSequence));
    } else {
        dwSequence = u16(row, kTickCount);
    }
    vPushCount(row, static_cast<uint32_t>(u16(row, kTickCount)) + 1);
    // The sequence holds the packet's u32: it grows by 1 and stays at the
    // top of that range.
    const uint32_t dwAt = static_cast<uint32_t>(i32(row, kSequence));
    if (dwAt == UINT32_MAX)
        iBugOut(0, "[%s] Type = %x, Uno : %x sequence %u at its end, kept", pszWho, c.tClass.wClass, wCode, dwAt);
    else
        vSet32(row, kSequence, static_cast<int32_t>(dwAt + 1));
    vSet16(row, kLastTime, wTime);
    // A class 95 row has its last value in kBid, where bOnDOnePrice puts it, so that goes out as
    // the last price. Bid and ask are sent as 0, and the volume is the running figure.
    if (b95)
        vPushTickNotice(c, row, {wTime, 0, 0, i32(row, kBid), i32(row, kInnerVolume), dwSequence, kTickNoticeLive});
    else
        vPushTickNotice(c, row, {wTime, i32(row, kBid), i32(row, kAsk), i32(row, kLast), i32(row, kTickVolume),
                                 dwSequence, kTickNoticeLive});
    if (!b95) {
        vClearTrialMatch(row, pszWho, c.tClass.wClass, wCode, -1);
        // The marks for a new high or low outlive the first trade after a price change, which just
        // records the price as seen. A further trade at the same price clears them.
        if (i32(row, kLast) == i32(row, kSeenLast)) {
            vSet32(row, kNewHigh, 0);
            vSet32(row, kNewLow, 0);
        } else {
            vSet32(row, kSeenLast, i32(row, kLast));
        }
    }
    c.store.vNotify(row, body, len);
    return true;
}

// The code is at byte 1, the time at 3, a 16-bit sequence at 5 and a 24-bit total at 7. The key
// itself gives the side: 'V' is the ask, 'v' the bid.
bool bOnVolumeTick(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 10) return false;
    return bTradeVolume(c, b, len, u16(b, 1), b[0] == 'V', u16(b, 3), u16(b, 5), u24(b, 7),
                        "L_PS_Stk_MTpkt_V_process");
}

// The wider form: byte 3 gives the side (0 is the ask), and the sequence and total have 32 bits.
// The total ends at byte 13, hence the minimum of 14. The name passed along also selects the trace
// text in vClearTrialMatch.
bool bOnVolumeTickNew(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len <= 13) return false;
    return bTradeVolume(c, b, len, u16(b, 1), b[3] == 0, static_cast<uint32_t>(i32(b, 4)), u16(b, 8), i32(b, 10),
                        "L_PS_Stk_MTpkt_New_V_process");
}

bool bOnPrevReference(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len <= 10) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    vSet32(row, kYesterdayVolume, i32(b, 3));
    vSet32(row, kPrevReferenceVolume, i32(b, 7));
    c.store.vNotify(row, b, len);
    return true;
}

// Both limits are 24-bit values and are stored as sent, without the scaling that bOnDLimits
// applies.
bool bOnLimits(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 9) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    vSet32(row, kLimitUp, u24(b, 3));
    vSet32(row, kLimitDown, u24(b, 6));
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnOneValue(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 7) return false;
    int32_t target = b[0] == 'e' ? kYesterdayVolume : b[0] == 'j' ? kTotalVolume : kBidVolume;
    // Checked before the row is looked up, so a refused 'J' can't create a row.
    if (b[0] == 'J' && c.tClass.wClass != 3) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    vSet32(row, target, i32(b, 3));
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnBestVolume(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 7) return false;
    switch (c.tClass.wClass) {
    case 0: case 1: case 2: case 5: case 6: break;
    default: return false;
    }
    if (b[3] != 'b' && b[3] != 's') return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    const int32_t v = u24(b, 4);
    if (b[3] == 'b') {
        vSet32(row, kBidVolume, v);
        const int32_t bid = i32(row, kBid);
        // The limit-up board volume is the bid volume while the best bid stands at the limit, and
        // 0 otherwise. The test for bid > 0 keeps a new row, where both prices are 0, from
        // counting as a match.
        vSet32(row, kLimitUpBoard, bid > 0 && bid == i32(row, kLimitUp) ? v : 0);
    } else {
        vSet32(row, kAskVolume, v);
        const int32_t ask = i32(row, kAsk);
        // The same rule on the ask side, against the lower limit.
        vSet32(row, kLimitDownBoard, ask > 0 && ask == i32(row, kLimitDown) ? v : 0);
    }
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnWarrantValues(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 18) return false;
    const uint16_t k = c.tClass.wClass;
    if (k != 2 && k != 251 && k != 252) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    // One 24-bit value and three 32-bit ones fill the 15 bytes after the code, each into a 4-byte
    // field of the row.
    vSet32(row, 146, u24(b, 3));
    vSet32(row, 150, i32(b, 6));
    vSet32(row, 154, i32(b, 10));
    vSet32(row, 158, i32(b, 14));
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnStatus(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len <= 3) return false;
    if (c.tClass.wClass != 0 && c.tClass.wClass != 5) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    row[kPacket6Byte] = b[3];
    // The status byte is optional; a 4-byte packet leaves the stored one alone.
    if (len > 4) {
        row[kPacket6Status] = b[4];
        // Both low bits must be set: 7 raises the flag, 2 does not. Nothing in this handler lowers
        // it again.
        if ((b[4] & 3) == 3) row[kStateFlag] = 1;
    }
    c.store.vNotify(row, b, len);
    return true;
}

// Class 1 gets the second row whatever the key; other classes get the first row for 'a' and '~'
// and the second for 'm' and 0x7F.
uint8_t* pStatisticsRow(const T_ShellContext& c, bool bFirstMarket) {
    return c.store.pFindRowByText(bFirstMarket && c.tClass.wClass != 1 ? "M_010300" : "M_020300", 1);
}

void vSixCounts(uint8_t* row, const uint8_t* b, int32_t iFrom) {
    // The packet's order is not the row's: the first count goes to offset 118, the second to 130,
    // the third to 122.
    static constexpr int32_t kTargets[6] = {118, 130, 122, 114, 134, 126};
    for (int32_t i = 0; i < 6; ++i) vSet32(row, kTargets[i], u16(b, iFrom + 2 * i));
}

bool bOnStatistics(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 13) return false;
    uint8_t* row = pStatisticsRow(c, b[0] == 'a');
    if (!row) return false;
    vSixCounts(row, b, 1);
    // Listeners of a class 0 row get the six counts without the key byte, the others the whole
    // packet.
    if (wRowClass(row) == 0)
        c.store.vNotify(row, b + 1, 12);
    else
        c.store.vNotify(row, b, len);
    return true;
}

bool bOnBreadth(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    // The last field covers bytes 18 to 21, so at least 22 bytes are needed.
    if (len <= 21) return false;
    uint8_t* row = pStatisticsRow(c, b[0] == '~');
    if (!row) return false;
    vSixCounts(row, b, 2);
    uint32_t at14 = static_cast<uint32_t>(i32(b, 14));
    uint32_t at18 = static_cast<uint32_t>(i32(b, 18));
    // The row keeps 16-bit words here: the low halves are stored and compared.
    if (b[1] & 0x80) {
        // With bit 0x80 the packet's words replace the stored ones even when they are lower. A
        // zero at 18 means no value, and the stored one is used in the notice.
        if (at18 != 0) vSet16(row, kBreadthWord18, static_cast<uint16_t>(at18));
        else at18 = u16(row, kBreadthWord18);
        vSet16(row, kBreadthWord14, static_cast<uint16_t>(at14));
    } else {
        if (at18 == 0) at18 = u16(row, kBreadthWord18);
        // Without that bit the words can only grow. The comparison sees the low 16 bits:
        // 0x00010005 counts as 5.
        if (static_cast<uint16_t>(at18) > u16(row, kBreadthWord18))
            vSet16(row, kBreadthWord18, static_cast<uint16_t>(at18));
        if (static_cast<uint16_t>(at14) > u16(row, kBreadthWord14))
            vSet16(row, kBreadthWord14, static_cast<uint16_t>(at14));
    }
    if (I_NotifyQueue* q = c.store.pBreadthQueue()) {
        uint8_t n[kBreadthNoticeSize] = {};
        // The notice carries the packet's value, even when the row kept a larger one.
        vSet32(n, 0, static_cast<int32_t>(at14));
        std::memcpy(n + 4, b + 2, 12);
        vSet16(n, 16, static_cast<uint16_t>(at18));
        vSet32(n, 18, static_cast<int32_t>(at18));
        std::memcpy(n + 22, row + kCodeWord, 4);
        n[26] = b[1];
        std::memcpy(n + 27, row + kCode, 10);
        q->bPush(n, kBreadthNoticeSize);
    }
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnMarketTime(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (c.tClass.wClass != 0) return false;
    const bool bDate = b[0] == 'Z';
    // 'Z' has a date in bytes 4 to 7 and so needs 8 bytes; 'z' needs 4.
    if (len < (bDate ? 8 : 4)) return false;
    uint8_t* row = c.store.pMarketRow();
    if (!row) return false;
    if (!bDate) {
        // The copy starts at the key, so the field holds the key byte followed by three bytes of
        // data.
        std::memcpy(row + kYesterdayVolume, b, 4);
        c.store.vNotify(row, b, len);
        return true;
    }
    const int32_t date = i32(b, 4);
    // The market row has no limit price; this field holds its date.
    const int32_t stored = i32(row, kLimitUp);
    // A stored date of 0 means that no date has arrived yet, so the first one doesn't empty the
    // store.
    if ((c.store.byMode() & L_XnameCurStatus::kModeClearOnNewDate) && stored != 0 && stored != date) {
        c.store.vClear();
        // Fetched again because the pointer taken before vClear may no longer point to a row.
        row = c.store.pMarketRow();
        if (!row) return false;
    }
    std::memcpy(row + kReference, b, 4);
    vSet32(row, kLimitUp, date);
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnNoteSlice(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 36) return false;
    const uint8_t slice = b[4];
    // Any other offset would write past the 69-byte record.
    if (slice != 0 && slice != 30) return false;
    W_DynamicTable* notes = c.store.Tables().pFindTable(L_XnameCurStatus::kNotes);
    if (!notes) return false;
    const uint16_t code = u16(b, 2);
    uint8_t key[6];
    vSet16(key, 0, code);
    // Codes above 8999 share the fixed value 1 here, so byte 1 of the packet doesn't tell their
    // notes apart.
    key[2] = code > 8999 ? 1 : b[1];
    key[3] = 0;
    vSet16(key, 4, c.tClass.wClass);
    W_DataEntry* e = notes->pFind(key, 0);
    if (!e) {
        // A new note starts as its key and empty text, with a carriage return and line feed at 66
        // and 67. The key must be in place before the insert, since the entry is found by it right
        // afterwards.
        uint8_t fresh[L_XnameCurStatus::kNoteSize] = {};
        std::memcpy(fresh, key, 6);
        fresh[66] = 13;
        fresh[67] = 10;
        if (!notes->bInsert(fresh, L_XnameCurStatus::kNoteSize)) return false;
        e = notes->pFind(key, 0);
        if (!e) return false;
    }
    uint8_t* note = e->pNode->pBlock;
    // Slice 0 fills bytes 6 to 36 and slice 30 fills 36 to 66, both within the record.
    std::memcpy(note + 6 + slice, b + 5, 31);
    // Ends the text after the first slice, so the second half of an earlier note doesn't show
    // behind it.
    if (slice == 0) note[37] = 0;
    // A note has no commodity row, hence the null row.
    c.store.vNotify(nullptr, b, len);
    return true;
}

// A count, then that many compact integers (at most four are used).
bool bReadCompactList(const uint8_t* p, int32_t n, int32_t& iCount, int32_t (&aiValues)[4]) {
    int32_t at = 0;
    // Checks that the leading byte is there before asking it for the integer's size, then that the
    // whole integer fits. A list cut short returns false instead of reading past n.
    auto next = [&](int32_t& v) {
        if (at >= n || at + iDynamicLongSize(p[at]) > n) return false;
        v = iDecodeDynamicLong(p + at);
        at += iDynamicLongSize(p[at]);
        return true;
    };
    // iCount keeps the number as sent, even above 4, so the caller can tell a longer list from a
    // full one.
    if (!next(iCount)) return false;
    for (int32_t i = 0; i < iCount && i < 4; ++i)
        if (!next(aiValues[i])) return false;
    return true;
}

bool bOnBoardVolumes(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len >= 72 || len < 5 || b[1] != 0) return false;
    int32_t count = 0, values[4] = {};
    // Decoded before the row is looked up, so a broken list creates no row.
    if (!bReadCompactList(b + 4, len - 4, count, values)) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 2));
    if (!row) return false;
    // A count outside 1 to 4 writes no volume, yet the packet is accepted and the notify still
    // goes out.
    if (count >= 1 && count <= 4) {
        static constexpr int32_t kTargets[4] = {118, 122, 126, 130};
        for (int32_t i = 0; i < count; ++i) vSet32(row, kTargets[i], values[i]);
    }
    c.store.vNotify(row, b, len);
    return true;
}

// This older form is refused at any length; a packet of 25 bytes or more also leaves a trace line.
bool bOnOldFormat(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len <= 24) return false;
    iBugOut(0, "[新cur]收到舊%c包 type=[%x] uno=[%x]", b[0], c.tClass.wClass, u16(b, 1));
    return false;
}

bool bOnShortSale(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 19) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    // The 16 bytes go into the row as sent. The notice repeats them and adds the last four once
    // more at offset 30.
    std::memcpy(row + kShortSale, b + 3, 16);
    if (I_NotifyQueue* q = c.store.pShortSaleQueue()) {
        uint8_t n[kShortSaleNoticeSize] = {};
        std::memcpy(n, b + 3, 16);
        std::memcpy(n + 16, row + kCodeWord, 4);
        std::memcpy(n + 20, row + kCode, 10);
        std::memcpy(n + 30, b + 15, 4);
        q->bPush(n, kShortSaleNoticeSize);
    }
    c.store.vNotify(row, b, len);
    return true;
}

// Stores the 8 bytes as sent and returns without a notify, as the two size-volume handlers below
// do.
bool bOnAmount(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 11) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    std::memcpy(row + kAmount, b + 3, 8);
    return true;
}

bool bOnSizeVolume(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 8 || b[3] < '1' || b[3] > '6') return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    // The digit picks one of six adjacent 4-byte fields: '3' writes at kLargeOut + 8.
    vSet32(row, kLargeOut + 4 * (b[3] - '1'), i32(b, 4));
    return true;
}

bool bOnSizeVolumes(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 27) return false;
    uint8_t* row = pRowMayCreate(c, u16(b, 1));
    if (!row) return false;
    // Fills the same six fields that bOnSizeVolume writes one at a time.
    std::memcpy(row + kLargeOut, b + 3, 24);
    return true;
}

// Gives a key an entry whose packets are turned down without touching a row.
bool bRefuse(const T_ShellContext&, const uint8_t*, uint16_t) { return false; }

// ---- class 4 -------------------------------------------------------------

uint8_t* pClass4Row(const T_ShellContext& c, const uint8_t* b) {
    // The class is tested first, so a packet of another class can't create a row through these
    // handlers.
    return c.tClass.wClass == 4 ? pRowMayCreate(c, u16(b, 1)) : nullptr;
}

bool bOnClass4Level(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 7 || b[3] >= 5) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    // Four blocks of five 4-byte levels lie 20 bytes apart. Level 2 under 0xB1 goes to 163 + 8 =
    // 171. A level of 5 or more would reach into the next block, so it is refused above.
    const int32_t base = b[0] == 0xB0 ? 143 : b[0] == 0xB1 ? 163 : b[0] == 0xC0 ? 183 : 203;
    const int32_t v = u24(b, 4);
    vSet32(row, base + 4 * b[3], v);
    // The first level of 0xB0 is also the row's best bid, and that of 0xC0 its best ask.
    if (b[3] == 0 && b[0] == 0xB0) vSet32(row, kBid, v);
    if (b[3] == 0 && b[0] == 0xC0) vSet32(row, kAsk, v);
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnClass4Five(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 24) return false;
    // The letters select the blocks that bOnClass4Level fills by level; here one packet brings all
    // five levels of a block.
    const int32_t base = b[3] == 'b' ? 143 : b[3] == 'B' ? 163 : b[3] == 's' ? 183 : b[3] == 'S' ? 203 : -1;
    if (base < 0) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    std::memcpy(row + base, b + 4, 20);
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnClass4Prices(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 31) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    static constexpr int32_t kTargets[7] = {78, 82, 86, 98, 106, 231, 235};
    for (int32_t i = 0; i < 7; ++i) vSet32(row, kTargets[i], i32(b, 3 + 4 * i));
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnClass4Volumes(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 21 && len != 23) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    // The length tells the forms apart. The short one has two 24-bit values and three 32-bit ones;
    // the long one has five 32-bit values in another order and also resets the tick side.
    if (len == 21) {
        vSet32(row, 223, u24(b, 3));
        vSet32(row, 227, u24(b, 6));
        vSet32(row, 231, i32(b, 9));
        vSet32(row, 235, i32(b, 13));
        vSet32(row, kTotalVolume, i32(b, 17));
    } else {
        static constexpr int32_t kTargets[5] = {223, 110, 227, 114, 102};
        for (int32_t i = 0; i < 5; ++i) vSet32(row, kTargets[i], i32(b, 3 + 4 * i));
        row[kTickSide] = kSideNone;
    }
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnClass4Counts(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 20 && len != 23) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    if (len == 20) {
        vSet32(row, 239, u24(b, 3));
        vSet32(row, 243, u24(b, 6));
        // In the short form the third value belongs at 251 and the fourth at 247; the long form
        // follows the row's order.
        vSet32(row, 251, u24(b, 9));
        vSet32(row, 247, i32(b, 12));
        vSet32(row, 255, i32(b, 16));
    } else {
        for (int32_t i = 0; i < 5; ++i) vSet32(row, 239 + 4 * i, i32(b, 3 + 4 * i));
    }
    c.store.vNotify(row, b, len);
    return true;
}

void vOpenHighLow(uint8_t* row, int32_t iPrice, bool bSetOpen) {
    // An open of 0 means no trade yet, so the first price becomes open, high and low together.
    // Callers that pass false leave the open to another packet.
    if (bSetOpen && i32(row, kOpen) == 0) {
        vSet32(row, kOpen, iPrice);
        vSet32(row, kHigh, iPrice);
        vSet32(row, kLow, iPrice);
        return;
    }
    if (iPrice > i32(row, kHigh)) vSet32(row, kHigh, iPrice);
    // A low of 0 counts as unset; without that test no positive price could replace it. From 0, a
    // price of 50 gives 50, and then 48 gives 48.
    if (i32(row, kLow) == 0 || iPrice < i32(row, kLow)) vSet32(row, kLow, iPrice);
}

// The class-4 trade time is a seconds count; the notice takes its time of
// day in the u16 tick-time form (the evening part below 21600).
uint16_t wTickTimeOfCount(uint32_t dwSeconds) {
    // Subtracted as signed 64-bit, so a count before the base goes negative instead of wrapping.
    // The remainder keeps that sign, and the next line brings it back into the day.
    int64_t s = (static_cast<int64_t>(dwSeconds) - kSecondsCountBase) % kSecondsPerDay;
    if (s < 0) s += kSecondsPerDay;
    // 18:00:05 is second 64805 and becomes 5, while 13:30 stays 48600. Both parts fit 16 bits.
    return static_cast<uint16_t>(s >= 64800 ? s - 64800 : s);
}

bool bOnClass4Trade(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 27 && len != 29) return false;
    uint8_t* row = pClass4Row(c, b);
    if (!row) return false;
    // The short form packs price and volume into 24 bits and may set the open. The long form has
    // them in 32 bits, leaves the open alone and writes two of its totals to 231 and 235.
    if (len == 27) {
        vSet32(row, kInnerVolume, i32(b, 19));
        vSet32(row, kOuterVolume, i32(b, 23));
        vSet32(row, kTotalVolume, i32(b, 15));
        row[kTickSide] = kSideNone;
        vSet32(row, kLast, u24(b, 9));
        vSet32(row, kTickVolume, u24(b, 12));
        vOpenHighLow(row, i32(row, kLast), true);
    } else {
        vSet32(row, 231, i32(b, 21));
        vSet32(row, 235, i32(b, 25));
        vSet32(row, kTotalVolume, i32(b, 17));
        vSet32(row, kLast, i32(b, 9));
        vSet32(row, kTickVolume, i32(b, 13));
        vOpenHighLow(row, i32(row, kLast), false);
    }
    // Numbered as in bTradeVolume: the notice takes the packet's number, or the row's count when
    // that is 0, and the row moves on to the next.
    uint32_t seq = u16(b, 3);
    if (seq != 0) vPushCount(row, seq);
    else seq = u16(row, kTickCount);
    vPushCount(row, static_cast<uint32_t>(u16(row, kTickCount)) + 1);
    vPushTickNotice(c, row, {wTickTimeOfCount(static_cast<uint32_t>(i32(b, 5))), i32(row, kBid), i32(row, kAsk),
                             i32(row, kLast), i32(row, kTickVolume), seq, kTickNoticeLive});
    c.store.vNotify(row, b, len);
    return true;
}

// ---- "D" ----------------------------------------------------------------

uint8_t* pDRow(const T_ShellContext& c, uint16_t wCode) { return pRow(c, wCode, false); }

bool bOnDLimits(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    // The "D" handlers never create a row, so a packet for an unknown commodity is refused.
    if (len != 21) return false;
    const uint16_t code = u16(b, 2);
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    row[kPriceFormat] = b[4];
    if (c.tClass.wClass == 95) {
        // Class 95 keeps its reference in kLow, as sub key 'r' does in bOnDOnePrice, and takes
        // nothing else but the price format from this packet.
        vSet32(row, kLow, i32(b, 9));
    } else {
        vSet32(row, kYesterdayVolume, i32(b, 5));
        vSet32(row, kReference, iScaled(c, code, b[4], i32(b, 9)));
        vSet32(row, kLimitUp, iScaled(c, code, b[4], i32(b, 13)));
        vSet32(row, kLimitDown, iScaled(c, code, b[4], i32(b, 17)));
    }
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnDOnePrice(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 10) return false;
    // Class 95 rows use the price fields differently: kBid holds the last value, kAsk the open,
    // kLast the high, kTotalVolume the low and kLow the reference. bOnDTrade and bOnDSummary
    // follow the same plan, so a change must be made in all of them.
    const bool b95 = c.tClass.wClass == 95;
    const uint8_t sub = b[1];
    int32_t target;
    switch (sub) {
    case 'F': case 'H': case 'L': case 't': target = b95 ? kBid : kLast; break;
    case 'b': target = kBid; break;
    case 'd': target = kLimitDown; break;
    case 'h': target = b95 ? kLast : kHigh; break;
    case 'l': target = b95 ? kTotalVolume : kLow; break;
    case 'o': target = b95 ? kAsk : kOpen; break;
    case 's': target = kAsk; break;
    case 'r': target = b95 ? kLow : kReference; break;
    case 'u': target = kLimitUp; break;
    default: return false;
    }
    // The code sits at byte 3 here, one byte later than in the other "D" packets.
    const uint16_t code = u16(b, 3);
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    row[kPriceFormat] = b[5];
    const int32_t v = iScaled(c, code, b[5], i32(b, 6));
    vClearTrialMatch(row, "L_PS_Stk_MTpkt_Cur_process", c.tClass.wClass, code, sub);
    const int32_t oldHigh = i32(row, kHigh), oldLow = i32(row, kLow);
    vSet32(row, target, v);
    // 'F' is a first price: besides the last price it sets open, high and low.
    if (sub == 'F') {
        if (b95) {
            vSet32(row, kTotalVolume, v);
            vSet32(row, kLast, v);
            vSet32(row, kAsk, v);
        } else {
            vSet32(row, kOpen, v);
            vSet32(row, kHigh, v);
            vSet32(row, kLow, v);
        }
    } else if (sub == 'H') {
        if (b95) {
            vSet32(row, kLast, v);
        } else {
            // A new high is marked only when an earlier high existed and was beaten: 100 then 101
            // marks 101, while the first high after 0 marks nothing. kHigh takes the value in
            // either case.
            vSet32(row, kNewHigh, oldHigh != 0 && oldHigh < v ? v : 0);
            vSet32(row, kNewLow, 0);
            vSet32(row, kHigh, v);
        }
    } else if (sub == 'L') {
        if (b95) {
            vSet32(row, kTotalVolume, v);
        } else {
            vSet32(row, kNewHigh, 0);
            // The opposite mark is cleared above, so at most one of the two is set after this
            // packet. A low of 0 can't be undercut by a positive price.
            vSet32(row, kNewLow, v < oldLow ? v : 0);
            vSet32(row, kLow, v);
        }
    }
    c.store.vNotify(row, b, 10);
    return true;
}

bool bOnDTrade(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len <= 26) return false;
    // A tick answer; the empty one (code word 0) ends the back-fill's wait.
    N_Feed::g_wTickAnswerDone = 0;
    if (b[2] == 0 && b[3] == 0) {
        N_Feed::g_wTickAnswerDone = 1;
        return true;
    }
    const uint16_t code = u16(b, 2);
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    const uint32_t seq = static_cast<uint32_t>(i32(b, 4));
    const uint8_t format = b[8];
    const uint16_t time = u16(b, 9);
    int32_t bid = i32(b, 11), ask = i32(b, 15), last = i32(b, 19);
    const int32_t volume = i32(b, 23);
    row[kPriceFormat] = format;
    // An answer may bring old ticks. With a count of 40, tick 40 moves it to 41, while tick 12
    // leaves the counters alone and just goes out as a notice.
    if ((time != 0 || last != 0) && seq >= u16(row, kTickCount)) {
        vPushCount(row, seq + 1);
        vSet32(row, kSequence, static_cast<int32_t>(seq + 1));
    } else if (time == 0 && last == 0) {
        // An entry without time and price sets the counters to its own number, not to the next,
        // and may move them back.
        vPushCount(row, seq);
        vSet32(row, kSequence, static_cast<int32_t>(seq));
    }
    if (time != 0) {
        bid = iScaled(c, code, format, bid);
        ask = iScaled(c, code, format, ask);
        last = iScaled(c, code, format, last);
        if (c.tClass.wClass == 95) {
            // For class 95 these fields are open, high and low: the first value sets all three,
            // later ones widen the range.
            if (i32(row, kAsk) == 0) {
                vSet32(row, kAsk, last);
                vSet32(row, kLast, last);
                vSet32(row, kTotalVolume, last);
            } else if (last > i32(row, kLast)) {
                vSet32(row, kLast, last);
            } else if (last < i32(row, kTotalVolume)) {
                vSet32(row, kTotalVolume, last);
            }
        } else {
            vOpenHighLow(row, last, true);
        }
        // The row's time moves forward only, so a back-filled tick doesn't set it back.
        if (time > u16(row, kLastTime)) vSet16(row, kLastTime, time);
    }
    // Flags 0 in place of kTickNoticeLive tells the reader of the queue that this tick comes from
    // an answer.
    vPushTickNotice(c, row, {time, bid, ask, last, volume, seq, 0});
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnDSummary(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len != 43) return false;
    const uint16_t code = u16(b, 2);
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    row[kPriceFormat] = b[4];
    if (c.tClass.wClass == 95) {
        // Class 95 values are stored unscaled. Bytes 17 to 24 and those from 35 on aren't used for
        // it.
        vSet32(row, kAsk, i32(b, 5));
        vSet32(row, kLast, i32(b, 9));
        vSet32(row, kTotalVolume, i32(b, 13));
        vSet32(row, kBid, i32(b, 25));
        vSet32(row, kTickVolume, u16(b, 29));
        vSet32(row, kInnerVolume, i32(b, 31));
    } else {
        static constexpr int32_t kTargets[6] = {78, 82, 86, 90, 94, 98};
        // Six consecutive prices from byte 5 go to six adjacent fields, each brought to the
        // commodity's decimals.
        for (int32_t i = 0; i < 6; ++i) vSet32(row, kTargets[i], iScaled(c, code, b[4], i32(b, 5 + 4 * i)));
        vSet32(row, kTickVolume, u16(b, 29));
        vSet32(row, kTotalVolume, i32(b, 31));
        vSet32(row, kInnerVolume, i32(b, 35));
        vSet32(row, kOuterVolume, i32(b, 39));
        row[kTickSide] = kSideNone;
    }
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnDBook(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len < 6 || len > 84) return false;
    // The packet is read in place, within its length.
    const uint16_t code = u16(b, 2);
    // The place of the book inside the row depends on the class; a negative offset refuses the
    // packet before any row is looked up.
    const int32_t at = iBest5Offset(c.tClass.wClass);
    if (at < 0) return false;
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    // A book that decodes writes the whole record (its code and every
    // byte of the book); one that does not leaves the row as it was.
    T_Best5Record rec{};
    int32_t best[4] = {};
    if (!c.store.Best5().bUnpackHalves(rec, c.tClass.wClass, code, c.decimals.iGetDecimals(c.tClass.wClass, code),
                                       L_Best5_Packer::iPacketDecimals(b[4]), b + 5, len - 5, &best))
        return false;
    rec.wCode = code;
    row[kPriceFormat] = b[4];
    std::memcpy(row + at, &rec, sizeof rec);
    // The unpacker fills best in the order bid, bid volume, ask, ask volume.
    vSet32(row, kBid, best[0]);
    vSet32(row, kAsk, best[2]);
    vSet32(row, kBidVolume, best[1]);
    vSet32(row, kAskVolume, best[3]);
    c.store.vNotify(row, b, len);
    return true;
}

bool bOnDTrial(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    // Each field is read only when the packet holds it.
    if (len <= 7) return false;
    const uint16_t code = u16(b, 2);
    uint8_t* row = pDRow(c, code);
    if (!row) return false;
    vSet32(row, kTrialValue, i32(b, 4));
    if (len > 8) {
        row[kTrialFlags] = b[8];
        // Both flags are only raised here; a later packet without the bit leaves them at 1.
        if (b[8] & 0x02) row[kStateFlag] = 1;
        if (b[8] & 0x04) row[kTrialFlag2] = 1;
    }
    if (len > 9) row[kPriceFormat] = b[9];
    if (len > 17) {
        // Uses the format byte of the same packet, which the length test guarantees to be there.
        vSet32(row, kTrialPrice, iScaled(c, code, b[9], i32(b, 10)));
        std::memcpy(row + kTrialVolume, b + 14, 4);
    }
    c.store.vNotify(row, b, len - 8);
    return true;
}

bool bOnD(const T_ShellContext& c, const uint8_t* b, uint16_t len) {
    if (len < 2) return false;
    // The second byte picks the layout, and case matters: 'C' has the limits, 'c' the summary.
    // Other letters go to the one-price handler, which refuses those it doesn't know.
    switch (b[1]) {
    case 'C': return bOnDLimits(c, b, len);
    case 'T': return bOnDTrade(c, b, len);
    case 'c': return bOnDSummary(c, b, len);
    case 'x': return bOnDBook(c, b, len);
    case '}': return bOnDTrial(c, b, len);
    default: return bOnDOnePrice(c, b, len);
    }
}

}  // namespace

// Gives other source files a way to the tick notice, whose builder and T_Tick are local to this
// file.
void vPushShellTickNotice(const T_ShellContext& c, const uint8_t* row, uint16_t wTime, int32_t iBid, int32_t iAsk,
                          int32_t iLast, int32_t iVolume, uint32_t dwNumber, uint8_t byFlags) {
    vPushTickNotice(c, row, {wTime, iBid, iAsk, iLast, iVolume, dwNumber, byFlags});
}

// Several keys share a handler that looks at b[0] again to tell them apart. A new key for such a
// handler needs a branch there as well; otherwise it takes the last alternative, which is
// kBidVolume in bOnOneValue and base 203 in bOnClass4Level.
void vFillStockHandlers(C_ByteHandlerTable& t) {
    t.vSet('y', bOnPrevReference);
    t.vSet('V', bOnVolumeTick);
    t.vSet('v', bOnVolumeTick);
    t.vSet(0x96, bOnVolumeTickNew);
    t.vSet(0xA1, bOnNoteSlice);
    t.vSet(0xA2, bOnBoardVolumes);
    t.vSet(0x95, bOnOldFormat);
    for (uint8_t k : {0xB0, 0xB1, 0xC0, 0xC1}) t.vSet(k, bOnClass4Level);
    t.vSet('1', bOnClass4Five);
    t.vSet('2', bOnClass4Prices);
    t.vSet('3', bOnClass4Volumes);
    t.vSet('4', bOnClass4Trade);
    t.vSet('5', bOnClass4Counts);
    t.vSet('R', bOnLimits);
    t.vSet('e', bOnOneValue);
    t.vSet('j', bOnOneValue);
    t.vSet('J', bOnOneValue);
    t.vSet('Q', bOnBestVolume);
    t.vSet('X', bOnWarrantValues);
    t.vSet('6', bOnStatus);
    t.vSet('a', bOnStatistics);
    t.vSet('m', bOnStatistics);
    t.vSet('~', bOnBreadth);
    t.vSet(0x7F, bOnBreadth);
    t.vSet('z', bOnMarketTime);
    t.vSet('Z', bOnMarketTime);
    t.vSet('D', bOnD);
    for (uint8_t k : {'&', '#', '$'}) t.vSet(k, bRefuse);
    // '!' gets a null entry, unlike the three keys above, which have a handler that refuses.
    t.vSet('!', nullptr);
    t.vSet(0x97, bOnShortSale);
    t.vSet(0x98, bOnAmount);
    t.vSet(0x99, bOnSizeVolume);
    t.vSet(0x9A, bOnSizeVolumes);
}
