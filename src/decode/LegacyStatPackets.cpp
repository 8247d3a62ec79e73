// The legacy packets that describe no single listed commodity: the market
// statistics (into the tables of MarketStats.h), the option data (into the
// option quote store) and the fixed-price trading values.
#include "decode/LegacyPacketBytes.h"
#include "decode/MarketStats.h"
#include "decode/NameTableRecords.h"
#include "decode/OptionQuoteStore.h"
#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"

#include <cstdint>
#include <cstring>

using N_LegacyBytes::i32;
using N_LegacyBytes::u16;
using N_LegacyBytes::u24;

namespace {

// The five-minute slot of minute slot m: the one it ends (minute 0: slot 0).
int iFiveOf(int m) { return (m + 4) / 5; }
// The weighted index and the index series count minute 0 into the first
// five-minute bar (truncating division: minutes 0 to 5 give slot 1).
int iFiveOfIndexMinute(int m) { return (m - 1) / 5 + 1; }

// The tables are packed: their fields are reached by name, never by reference.
// A field gets a value: true when it changed.
#define STAT_STORE(field, value) ((field) != (value) ? ((field) = (value), true) : false)
// A highest-slot mark rises to the slot.
#define STAT_RAISE(high, slot) \
    do {                        \
        if ((high) < (slot)) (high) = static_cast<decltype(+(high))>(slot); \
    } while (0)

// Null for a kind other than 0 or 1 and while no tables are allocated. pTotals stands for the
// whole set, since vDescribe fills or empties a market's pointers together. The five-minute index,
// limit and group pointers stay null for kind 1 even then, so their users test them on their own.
const T_MarketStats* pMarket(int32_t iKind) {
    if (iKind != 0 && iKind != 1) return nullptr;
    const T_MarketStats& s = rMarketStats(iKind);
    return s.pTotals ? &s : nullptr;
}

// The order-and-trade series bits: B, S, T, b, s, t.
constexpr uint8_t kSeriesBits[6] = {0x80, 0x20, 0x08, 0x40, 0x10, 0x04};
// The index serves the rows of pBsMinute and pBsFive, the entries of pTotals->al and kSeriesBits
// alike: 's' gives 4 and so change bit 0x10. The -1 sends iStatValue on to its limit and group
// keys.
int iSeriesOfKey(uint8_t by) {
    switch (by) {
    case 'B': return 0;
    case 'S': return 1;
    case 'T': return 2;
    case 'b': return 3;
    case 's': return 4;
    case 't': return 5;
    default: return -1;
    }
}

// 0x01: an index value per minute.
int32_t iIndexValue(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    const int iIndex = p[1];
    const int m = u16(p, 2);
    // These bounds guard the array indexes below. The return value 0 means not taken, while 1
    // means taken, even where the value was already there.
    if (!s || iIndex < 1 || iIndex > 30 || m >= kMinuteSlots) return 0;
    const int32_t v = u24(p, 4);
    const int f = iFiveOf(m);
    if (iIndex == 1) {
        // A repeated value ends here, so neither the change bits nor the five-minute table are
        // touched by it.
        if (!STAT_STORE(s->pWghMinute->al[0][m], v)) return 1;
        s->pWghMinute->wChange |= 0x1;
        STAT_RAISE(s->pWghMinute->nHigh, m);
        // The five-minute slot takes the minute's value as it comes, so the last one to arrive
        // stands: minutes 6 to 10 all write slot 2.
        s->pWghFive->al[0][f] = v;
        s->pWghFive->byChange |= 0x1;
        STAT_RAISE(s->pWghFive->cHigh, f);
        return 1;
    }
    const bool bNine = iIndex <= 10 || iIndex == 30;
    // Indexes 2 to 10 become rows 0 to 8 of the first group and 30 becomes its row 9; 11 to 29
    // become rows 0 to 18 of the second group.
    const int iSeries = iIndex == 30 ? 9 : bNine ? iIndex - 2 : iIndex - 11;
    if (bNine) {
        if (!STAT_STORE(s->pNineMinute->al[iSeries][m], v)) return 1;
        s->pNineMinute->wChange |= 0x1;
        STAT_RAISE(s->pNineMinute->nHigh, m);
        // The five-minute table exists for the listed market only; for kind 1 the pointer is null
        // and the minute table alone is kept.
        if (T_NineFive* five = s->pNineFive) {
            five->al[iSeries][f] = v;
            five->byChange |= 0x1;
            STAT_RAISE(five->cHigh, f);
        }
    } else {
        if (!STAT_STORE(s->pNitnMinute->al[iSeries][m], v)) return 1;
        s->pNitnMinute->wChange |= 0x1;
        STAT_RAISE(s->pNitnMinute->nHigh, m);
        if (T_NitnFive* five = s->pNitnFive) {
            five->al[iSeries][f] = v;
            five->byChange |= 0x1;
            STAT_RAISE(five->cHigh, f);
        }
    }
    return 1;
}

// 0x02: one statistics value by key.
int32_t iStatValue(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    if (!s) return 0;
    const uint8_t byKey = p[1];
    const int m = u16(p, 2);
    const int32_t v = i32(p, 4);
    const int f = iFiveOf(m);
    const int iSeries = iSeriesOfKey(byKey);
    if (iSeries >= 0) {
        // A minute number beyond the table says that the value is the day's total. It goes into
        // the totals without a change bit.
        if (m >= kMinuteSlots) {
            s->pTotals->al[iSeries] = v;
            return 1;
        }
        if (!STAT_STORE(s->pBsMinute->al[iSeries][m], v)) return 1;
        s->pBsMinute->wChange |= kSeriesBits[iSeries];
        STAT_RAISE(s->pBsMinute->nHigh, m);
        if (f >= kFiveSlots) {
            s->pTotals->al[iSeries] = v;
            return 1;
        }
        // These are running values, not amounts per minute: the five-minute slot is overwritten
        // with the latest one, not added to.
        s->pBsFive->al[iSeries][f] = v;
        s->pBsFive->byChange |= kSeriesBits[iSeries];
        STAT_RAISE(s->pBsFive->cHigh, f);
        return 1;
    }
    // Limit and group series exist per five minutes and for the listed market only.
    if (f >= kFiveSlots) return 1;
    // Keys 0x84 to 0x8B are series 0 to 7. Key 0x86 gives k = 2 and change bit 0x10 << 2 = 0x40;
    // the shift binds tighter than the OR. iLimitGroup fills the same rows and uses the same bits.
    if (byKey >= 0x84 && byKey <= 0x8B) {
        T_LimitFive* t = s->pLimit;
        if (!t) return 0;
        const int k = byKey - 0x84;
        if (STAT_STORE(t->al[k][f], v)) {
            t->wChange = static_cast<uint16_t>(t->wChange | 0x10 << k);
            STAT_RAISE(t->cHigh, f);
        }
        return 1;
    }
    // Keys 0x90 to 0x9B are series 0 to 11, whose bits start at 1: key 0x93 gives k = 3 and bit
    // 0x08.
    if (byKey >= 0x90 && byKey <= 0x9B) {
        T_GroupFive* t = s->pGroup;
        if (!t) return 0;
        const int k = byKey - 0x90;
        if (STAT_STORE(t->al[k][f], v)) {
            t->wChange = static_cast<uint16_t>(t->wChange | 1 << k);
            STAT_RAISE(t->cHigh, f);
        }
        return 1;
    }
    return 0;
}

// A sum of server values for a 32-bit field: beyond its range it keeps the
// nearest end, with a trace line.
int32_t lStatSum(int64_t ll, const char* pszWhat) {
    if (ll >= INT32_MIN && ll <= INT32_MAX) return static_cast<int32_t>(ll);
    const int32_t l = ll > 0 ? INT32_MAX : INT32_MIN;
    iBugOut(0, "[LegacyStat] %s %lld is outside 32 bits: %d kept", pszWhat, static_cast<long long>(ll), l);
    return l;
}

// The sum of the minute B values of five-minute slot d (slot 0: minute 0).
int32_t lFiveSumB(const T_WeightedMinute& t, int d) {
    // Minute 0 has a slot of its own. The loop below would start at 5 * 0 - 4 = -4, in front of
    // the row.
    if (d == 0) return t.al[1][0];
    // Slot 2 adds minutes 6 to 10. The sum is built in 64 bits because five 32-bit values can pass
    // the 32-bit range; lStatSum brings it back.
    int64_t ll = 0;
    for (int i = 5 * d - 4; i <= 5 * d && i < kMinuteSlots; ++i) ll += t.al[1][i];
    return lStatSum(ll, "five-minute B sum");
}

// 0x03: weighted-index B per minute ('V') or its current total ('v').
int32_t iWeightedB(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    const int m = u16(p, 2);
    const int d = iFiveOf(m);
    if (!s || m >= kMinuteSlots || d >= kFiveSlots) return 0;
    const int32_t v = i32(p, 4);
    if (p[1] == 'V') {
        // The minute has to be stored before lFiveSumB runs, as that adds up the minute table.
        if (!STAT_STORE(s->pWghMinute->al[1][m], v)) return 1;
        s->pWghMinute->wChange |= 0x2;
        s->pWghMinute->wChange2 |= 0x2;
        STAT_RAISE(s->pWghMinute->nHigh, m);
        // The slot is summed afresh rather than added to, so a corrected minute replaces its old
        // value instead of counting twice.
        s->pWghFive->al[1][d] = lFiveSumB(*s->pWghMinute, d);
        s->pWghFive->byChange |= 0x2;
        s->pWghFive->byChange2 |= 0x2;
        STAT_RAISE(s->pWghFive->cHigh, d);
        return 1;
    }
    if (p[1] == 'v') {
        if (v != s->pTotals->lSecond) {
            s->pTotals->lSecond = lFiveSumB(*s->pWghMinute, d);
            s->pTotals->byChange |= 0x1;
        }
        return 1;
    }
    return 0;
}

// 0x04 / 'U': trade counts of the listed market.
int32_t iTradeCountPair(const uint8_t* p) {
    // The pair packets carry no market of their own: whatever kind came with them, they go to the
    // listed market's table.
    T_TradeCounts* t = rMarketStats(0).pTrade;
    if (!t) return 0;
    int iX, iY;
    uint8_t byBits;
    // Each letter names two count slots and the two change bits that go with them. The bits do not
    // follow the slot numbers, but the three masks do not overlap and together make 0x3F, the mask
    // iTradeCounts sets for all six.
    switch (p[1]) {
    case '+': iX = 3; iY = 0; byBits = 0x05; break;
    case '-': iX = 4; iY = 5; byBits = 0x28; break;
    case '=': iX = 2; iY = 1; byBits = 0x12; break;
    default: return 0;
    }
    // The counts lie in bytes 3 to 6, so both lengths that bStatLength allows, 7 and 8, hold them.
    const uint16_t wX = u16(p, 3), wY = u16(p, 5);
    // The packet counts as a repeat only when both counts are the same; if one differs, both bits
    // are set.
    if (t->awCount[iX] == wX && t->awCount[iY] == wY) return 1;
    t->awCount[iX] = wX;
    t->awCount[iY] = wY;
    t->byChange |= byBits;
    t->byChange2 |= byBits;
    return 1;
}

// 'a' / 'm': all six trade counts.
int32_t iTradeCounts(int32_t iKind, const uint8_t* p) {
    if (iKind != 0 && iKind != 1) return 0;
    // Only an 'a' of kind 0 reaches the listed market. An 'm' of either kind and an 'a' of kind 1
    // go to the OTC table.
    const int iMarket = iKind == 0 && p[0] == 'a' ? 0 : 1;
    T_TradeCounts* t = rMarketStats(iMarket).pTrade;
    if (!t) return 0;
    for (int i = 0; i < 6; ++i) t->awCount[i] = u16(p, 1 + 2 * i);
    // All six bits are set without a comparison, so a repeated packet marks the table as changed
    // too.
    t->byChange |= 0x3F;
    t->byChange2 |= 0x3F;
    return 1;
}

// 0x0A: weighted index A and B per minute.
int32_t iWeightedMinute(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    const int m = u16(p, 1);
    if (!s || m >= kMinuteSlots) return 0;
    const int32_t a = i32(p, 3), b = i32(p, 7);
    T_WeightedMinute& tm = *s->pWghMinute;
    if (STAT_STORE(tm.al[0][m], a)) tm.wChange |= 0x1;
    if (STAT_STORE(tm.al[1][m], b)) tm.wChange |= 0x2;
    // The high mark rises even when both values were already there, because a zero sent for a new
    // minute equals the cleared slot but still extends the curve.
    STAT_RAISE(tm.nHigh, m);
    // This differs from iFiveOf at minute 0 alone, which falls into slot 1 here and into slot 0
    // there. From minute 1 on both agree: minute 5 gives 1, minute 6 gives 2.
    const int f = iFiveOfIndexMinute(m);
    if (f < kFiveSlots) {
        T_WeightedFive& tf = *s->pWghFive;
        if (STAT_STORE(tf.al[0][f], a)) tf.byChange |= 0x1;
        if (b != tf.al[1][f]) {
            tf.al[1][f] = lStatSum(static_cast<int64_t>(tf.al[1][f]) + b, "five-minute B");
            tf.byChange |= 0x2;
        }
        STAT_RAISE(tf.cHigh, f);
    }
    return 1;
}

// 0x0B: index series 2-10 per minute.
int32_t iNineSeries(int32_t iKind, const uint8_t* p) {
    const int m = u16(p, 1);
    if (m >= kMinuteSlots) return 0;
    // Any kind but 1 is taken as the listed market, so pMarket, which refuses other kinds, is not
    // used. The null test that follows covers tables not yet allocated.
    const T_MarketStats& s = rMarketStats(iKind == 1 ? 1 : 0);
    if (!s.pNineMinute) return 0;
    // The minute table gets only the low three bytes of each four-byte field, the same width as
    // the index values of packet 0x01.
    for (int i = 0; i < 9; ++i) s.pNineMinute->al[i][m] = i32(p, 3 + 4 * i) & 0xFFFFFF;
    s.pNineMinute->wChange |= 0x1;
    STAT_RAISE(s.pNineMinute->nHigh, m);
    const int f = iFiveOfIndexMinute(m);
    if (iKind != 1 && f < kFiveSlots && s.pNineFive) {
        for (int i = 0; i < 9; ++i) s.pNineFive->al[i][f] = i32(p, 3 + 4 * i);
        s.pNineFive->byChange |= 0x1;
        STAT_RAISE(s.pNineFive->cHigh, f);
    }
    return 1;
}

// 0x0C: the six order-and-trade series per minute.
int32_t iOrderTradeMinute(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    const int m = u16(p, 1);
    if (!s || m >= kMinuteSlots) return 0;
    const int f = iFiveOf(m);
    for (int i = 0; i < 6; ++i) {
        const int32_t v = i32(p, 3 + 4 * i);
        // The minute values are stored without a comparison and all six bits (0xFC) are set
        // afterwards. The five-minute bits are set per series and only where the value differs.
        s->pBsMinute->al[i][m] = v;
        if (f < kFiveSlots && STAT_STORE(s->pBsFive->al[i][f], v)) s->pBsFive->byChange |= kSeriesBits[i];
    }
    s->pBsMinute->wChange |= 0xFC;
    STAT_RAISE(s->pBsMinute->nHigh, m);
    if (f < kFiveSlots) STAT_RAISE(s->pBsFive->cHigh, f);
    return 1;
}

// 'G': limit and group statistics of a five-minute slot.
int32_t iLimitGroup(int32_t iKind, const uint8_t* p) {
    if (iKind != 0) return 0;
    const T_MarketStats& s = rMarketStats(0);
    const int f = p[2];
    if (!s.pLimit || !s.pGroup || f >= kFiveSlots) return 0;
    // F3, F4, F1, F2 in series order.
    const int32_t al[4] = {i32(p, 11), i32(p, 15), i32(p, 3), i32(p, 7)};
    // The letter picks the table and the first of four rows: 'D' starts at limit row 4, so i = 1
    // takes the field at byte 15 into row 5 and sets bit 0x10 << 5 = 0x200. The 'u' and 'd'
    // letters continue the group rows at 4 and 8.
    int iFirst;
    bool bLimit;
    switch (p[1]) {
    case 'U': iFirst = 0; bLimit = true; break;
    case 'D': iFirst = 4; bLimit = true; break;
    case 'g': iFirst = 0; bLimit = false; break;
    case 'u': iFirst = 4; bLimit = false; break;
    case 'd': iFirst = 8; bLimit = false; break;
    default: return 0;
    }
    for (int i = 0; i < 4; ++i) {
        const int k = iFirst + i;
        if (bLimit && STAT_STORE(s.pLimit->al[k][f], al[i])) s.pLimit->wChange = static_cast<uint16_t>(s.pLimit->wChange | 0x10 << k);
        if (!bLimit && STAT_STORE(s.pGroup->al[k][f], al[i])) s.pGroup->wChange = static_cast<uint16_t>(s.pGroup->wChange | 1 << k);
    }
    if (bLimit) STAT_RAISE(s.pLimit->cHigh, f);
    else STAT_RAISE(s.pGroup->cHigh, f);
    return 1;
}

// 'w': the market's current trade amount and second value.
int32_t iCurrentTotals(int32_t iKind, const uint8_t* p) {
    const T_MarketStats* s = pMarket(iKind);
    if (!s) return 0;
    // The two values have separate bits, so a reader can tell which one moved. Bit 0x1 is also the
    // one iWeightedB sets for lSecond.
    if (STAT_STORE(s->pTotals->lAmount, i32(p, 1))) s->pTotals->byChange |= 0x2;
    if (STAT_STORE(s->pTotals->lSecond, i32(p, 5))) s->pTotals->byChange |= 0x1;
    return 1;
}

// 0xA0: a foreign-curve row: fields f0 (the start point) to f5 whose byte
// widths the descriptor gives, two bits each from the top.
int32_t iForeignCurve(const uint8_t* p, int32_t n) {
    // Six bytes are the fixed head: the type, the row and the four-byte descriptor.
    if (n < 6) return -2;
    const int iRow = p[1];
    // Unsigned, so that the shifts below bring in zeros and not copies of the top bit.
    const uint32_t dwDescriptor = static_cast<uint32_t>(i32(p, 2));
    int32_t al[6] = {};
    int iFields = 0;
    // At most 16 fields can follow, one for each bit pair; the loop ends earlier when the packet's
    // bytes run out.
    for (int32_t iAt = 6, s = 30; iAt < n && s >= 0; s -= 2) {
        // A pair of 0 to 3 means one to four bytes. A descriptor of 0x50000000 starts with 01 01
        // 00, so the first two fields have two bytes each and the third has one; the bytes E8 03
        // then read as 1000.
        const int iWidth = static_cast<int>((dwDescriptor >> s) & 3) + 1;
        // A field cut off by the packet's end refuses the whole packet. Nothing has been stored by
        // then, since the curve is written only after the loop.
        if (iAt + iWidth > n) return -2;
        uint32_t v = 0;
        for (int b = 0; b < iWidth; ++b) v |= static_cast<uint32_t>(p[iAt + b]) << (8 * b);
        iAt += iWidth;
        // Fields after the sixth are stepped over and counted but not kept, as al has six places.
        if (iFields < 6) al[iFields] = static_cast<int32_t>(v);
        ++iFields;
    }
    if (iRow >= kCurveRows || iFields == 0) return 1;
    // Start point 0 begins a new curve: f1 is its length and f2 its close, so fewer than three
    // fields change nothing.
    if (al[0] == 0) {
        if (iFields >= 3) vResetCurve(iRow, al[1], al[2]);
    } else if (iFields > 1) {
        // The values go to consecutive points: fields 10, 500 and 505 put 500 at point 10 and 505
        // at point 11. The cap at six keeps the count inside al.
        vSetCurvePoint(iRow, al[0], al + 1, (iFields > 6 ? 6 : iFields) - 1);
    }
    return 1;
}

// The lengths of the statistics packets; false for a byte that is not one
// (bLegacyStatByte says which are).
bool bStatLength(uint8_t by, int32_t n, bool& bKnown) {
    // The caller needs two answers: an unknown byte becomes -1 and a known one of the wrong length
    // -2, so bKnown is set on every path.
    bKnown = bLegacyStatByte(by);
    if (!bKnown) return false;
    switch (by) {
    case 0x01: return n == 7;
    case 0x02: case 0x03: return n == 8;
    case 0x04: case 'U': return n == 7 || n == 8;
    case 0x05: return n == 10;
    // 'W', '9' and 'A' are ignored in either length; the handlers of 0x0A,
    // 0x0B and 0x0C read to the last byte of the longer one (B at 7-10, the
    // ninth series at 35-38, t at 23-26), so the shorter one is refused.
    case 'W': return n == 10 || n == 11;
    case '9': return n == 38 || n == 39;
    case 'A': return n == 26 || n == 27;
    case 0x0A: return n == 11;
    case 0x0B: return n == 39;
    case 0x0C: return n == 27;
    case 'G': return n == 19;
    case 'i': return n == 9;
    case 'w': return n == 9;
    case 'a': case 'm': return n == 13;
    // Only the head can be tested here; iForeignCurve checks the rest as it walks the fields.
    case 0xA0: return n >= 6;
    case 0xA1: return n == 36;
    // A byte that bLegacyStatByte accepts but this switch has no length for is reported as
    // unknown, not as a wrong length.
    default: bKnown = false; return false;
    }
}

// ----- option data -----

constexpr char kMonthLetters[] = "YFGHJKMNQUVXZ";

// Where the strike and the put/call letter lie depends on the packet type, so iLegacyOptionPacket
// looks them up here together with the one length it accepts.
struct T_OptionLayout {
    uint8_t byLetter;
    int32_t iLength;
    bool bShortStrike;  // a uint16 strike at 4 (put/call at 6), else int32 (put/call at 8)
};

// The series key of the underlying and month byte: the code text right-
// aligned in four blanks, the month letter, the year digit and a 0 byte.
bool bSeriesKey(const uint8_t* p, uint8_t (&abKey)[kSeriesKeySize]) {
    const uint8_t byMonth = p[3];
    // The high half is the year digit and the low half an index into kMonthLetters. Below 160 the
    // digit stays within 0 to 9, and 12 is the last letter. Byte 0x53 gives 'H' and '5'.
    if (byMonth >= 160 || (byMonth & 0xF) > 12) return false;
    const T_StockNameRecord* pUnder = pFindStockByKindCode(7, u16(p, 1));
    // When the underlying is not found the four blanks stay and the key is still built, so the
    // function fails on a bad month byte only.
    std::memset(abKey, ' ', 4);
    if (pUnder) {
        // A code shorter than four is moved to the right, "12" becoming two blanks and 12; a
        // longer one is cut to its first four characters.
        const size_t uLen = strnlen(pUnder->szCode, 4);
        std::memcpy(abKey + 4 - uLen, pUnder->szCode, uLen);
    }
    abKey[4] = static_cast<uint8_t>(kMonthLetters[byMonth & 0xF]);
    abKey[5] = static_cast<uint8_t>('0' + (byMonth >> 4));
    abKey[6] = 0;
    return true;
}

// A null c is normal: it stands for a series without counters, and the callers pass it on
// untested.
void vMark(T_OptionCounters* c, std::initializer_list<int> il) {
    if (!c) return;
    for (int i : il) c->vMark(i);
}
// Both ends are included: 10 and 14 mark five counters.
void vMarkRange(T_OptionCounters* c, int iFrom, int iTo) {
    if (!c) return;
    for (int i = iFrom; i <= iTo; ++i) c->vMark(i);
}


// The book levels: 1 when the value changed.
int32_t iOptionLevel(uint8_t* q, T_OptionCounters* c, uint8_t byType, int k, int32_t v) {
    // The four packet types are four series that lie one after the other in the row, with four
    // bytes per level. The caller has limited k to 0 to 4.
    const int iSeries = byType == 0xB0 ? 0 : byType == 0xB1 ? 1 : byType == 0xC0 ? 2 : 3;
    const int iOffset = N_OptionQuoteRow::kBook + N_OptionQuoteRow::kBookSeries * iSeries + 4 * k;
    // An unchanged level returns 0, unlike the other option packets, which return 1 even when they
    // bring nothing new.
    if (i32(q, iOffset) == v) return 0;
    N_LittleEndian::vPutI32(q, iOffset, v);
    switch (iSeries) {
    case 0:
        vMarkRange(c, 10, 14);
        if (k == 0) vMark(c, {10});
        // A zero in the 0xB0 series also empties the same level of the 0xB1 series, so no value
        // stays beside a level that is gone. The 0xC0 series does the same to 0xC1 below.
        if (v == 0) {
            N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kBook + N_OptionQuoteRow::kBookSeries + 4 * k, 0);
            if (k == 0) vMarkRange(c, 15, 19);
            else vMark(c, {15});
        }
        break;
    case 1:
        if (k == 0) vMarkRange(c, 15, 19);
        else vMark(c, {15});
        break;
    case 2:
        vMarkRange(c, 20, 24);
        if (k == 0) vMark(c, {20});
        if (v == 0) {
            N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kBook + 3 * N_OptionQuoteRow::kBookSeries + 4 * k, 0);
            vMarkRange(c, 20, 24);
        }
        break;
    default:
        vMarkRange(c, 25, 29);
        if (k == 0) vMarkRange(c, 25, 29);
        break;
    }
    return 1;
}

int32_t iOptionRecordCopy(const uint8_t* p, int32_t n) {
    if (n != 191) return -2;
    const int iType = p[1];
    if (iType != kPutQuotes && iType != kCallQuotes) return 0;
    const uint8_t* pKey = p + 2;
    // The strike is read from inside the record that starts at byte 9 and is copied whole below.
    const int32_t lStrike = i32(p, 16);
    // A series nobody wants counts as taken but gets no record, so the store is not filled with
    // unused rows.
    if (!bIsOptionSeriesWanted(pKey)) return 1;
    T_OptionQuote* pQuote = pGetOptionRecord(pKey, iType, lStrike);
    if (!pQuote) return 1;
    std::memcpy(pQuote, p + 9, sizeof *pQuote);
    // The store's key stays the one it was found by, whatever the record said.
    std::memcpy(pQuote->abKey, pKey, kSeriesKeySize);
    std::memcpy(pQuote->abKey + kSeriesKeySize, &lStrike, 4);
    if (bHasOptionCounters(pKey))
        if (T_OptionCounters* c = pGetOptionCounters(pKey, iType, lStrike)) c->vMarkAll();
    return 1;
}

}  // namespace

// The packet needs at least one byte, as p[0] is read first. An unknown type and a wrong length
// are told apart before the tables are looked at, so they are reported even without tables. The
// handlers rely on the length test here: they read fixed offsets without checking n, except
// iForeignCurve, which gets n.
int32_t iLegacyStatPacket(int32_t iKind, const uint8_t* p, int32_t n) {
    bool bKnown = false;
    const bool bLength = bStatLength(p[0], n, bKnown);
    if (!bKnown) return -1;
    if (!bLength) return -2;
    if (!bStatTablesAllocated()) return 0;
    switch (p[0]) {
    case 0x01: return iIndexValue(iKind, p);
    case 0x02: return iStatValue(iKind, p);
    case 0x03: return iWeightedB(iKind, p);
    case 0x04: case 'U': return iTradeCountPair(p);
    case 0x05:
        if (iKind != 0 && iKind != 1) return 0;
        vAddSectorVolume(iKind, p[1], u16(p, 2), u24(p, 4), u24(p, 7));
        return 1;
    case 0x0A: return iWeightedMinute(iKind, p);
    case 0x0B: return iNineSeries(iKind, p);
    case 0x0C: return iOrderTradeMinute(iKind, p);
    case 'W': case '9': case 'A': return 1;
    case 'G': return iLimitGroup(iKind, p);
    case 'i':
        if (iKind != 0) return 0;
        if (p[1] != 1 || u16(p, 2) == 1) return 0;
        // The time follows the value in the packet, at bytes 7 and 8, but is the first argument.
        vAddSec5Value(u16(p, 7), u24(p, 4));
        return 1;
    case 'w': return iCurrentTotals(iKind, p);
    case 'a': case 'm': return iTradeCounts(iKind, p);
    case 0xA0: return iForeignCurve(p, n);
    case 0xA1:
        if (iKind != 0) return 0;
        // The part starts at byte 5 and is 31 bytes long, which fills the required length of 36.
        // Byte 4 is its offset within the record.
        vPutBoardRecord(u16(p, 2), p[4], p + 5);
        return 1;
    default: return -1;
    }
}

int32_t iLegacyOptionPacket(const uint8_t* p, int32_t n) {
    if (n < 1) return -1;
    // Without a store a '%' packet still has its length judged, like the other types below: 0 for
    // the right one, -2 for a wrong one.
    if (p[0] == '%') return pGetOptionStore() ? iOptionRecordCopy(p, n) : (n == 191 ? 0 : -2);
    static const T_OptionLayout kLayouts[] = {
        {'C', 21, false}, {'2', 35, true}, {'4', 35, false}, {'5', 26, false}, {'6', 8, true}, {'7', 29, false},
        {0xB0, 13, false}, {0xB1, 13, false}, {0xC0, 13, false}, {0xC1, 13, false},
    };
    const T_OptionLayout* pLayout = nullptr;
    for (const T_OptionLayout& l : kLayouts)
        if (l.byLetter == p[0]) pLayout = &l;
    if (!pLayout) return -1;
    if (n != pLayout->iLength) return -2;
    if (!pGetOptionStore()) return 0;
    uint8_t abKey[kSeriesKeySize];
    if (!bSeriesKey(p, abKey)) return 0;
    const int32_t lStrike = pLayout->bShortStrike ? u16(p, 4) : i32(p, 4);
    // A strike of 0 names no contract and is refused before a record could be made for it.
    if (lStrike == 0) return 0;
    // Only 'P' means a put; any other byte is taken as a call.
    const int iType = p[pLayout->bShortStrike ? 6 : 8] == 'P' ? kPutQuotes : kCallQuotes;
    if (!bIsOptionSeriesWanted(abKey)) return 1;
    T_OptionQuote* pQuote = pGetOptionRecord(abKey, iType, lStrike);
    if (!pQuote) return 1;
    // The row is written by byte offsets from here on, the same offsets that iOptionLevel uses.
    uint8_t* q = reinterpret_cast<uint8_t*>(pQuote);
    T_OptionCounters* c = bHasOptionCounters(abKey) ? pGetOptionCounters(abKey, iType, lStrike) : nullptr;
    switch (p[0]) {
    case 'C':
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kUpLimit, i32(p, 9));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kRefPrice, i32(p, 13));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDownLimit, i32(p, 17));
        vMark(c, {4, 5, 6});
        return 1;
    case '2': {
        namespace Q = N_OptionQuoteRow;
        // The two arrays are read in step: the field at aFrom[i] goes to aTo[i]. The fields start
        // at 7 because this type has the short strike, with the put/call letter at 6.
        const int aFrom[] = {7, 11, 15, 19, 23, 27, 31};
        const int aTo[] = {Q::kValues12, Q::kHigh, Q::kLow, Q::kDayValues, Q::kDayValues + 4, Q::kDay128 + 20, Q::kDay128 + 24};
        for (int i = 0; i < 7; ++i) N_LittleEndian::vPutI32(q, aTo[i], i32(p, aFrom[i]));
        vMark(c, {8, 1, 2, 3, 9, 35, 36});
        return 1;
    }
    case '4': {
        const int32_t v = i32(p, 9);
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDayValues, v);
        // High and low are kept from the trades themselves, and 0 in either means none yet. A
        // first value of 50 sets both to 50; a following 45 moves only the low. The comparison is
        // unsigned.
        const uint32_t uHigh = static_cast<uint32_t>(i32(q, N_OptionQuoteRow::kHigh)), uLow = static_cast<uint32_t>(i32(q, N_OptionQuoteRow::kLow));
        if (uHigh == 0 || uHigh < static_cast<uint32_t>(v)) {
            N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kHigh, v);
            vMark(c, {2});
        }
        if (uLow == 0 || uLow > static_cast<uint32_t>(v)) {
            N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kLow, v);
            vMark(c, {3});
        }
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDayValues + 4, i32(p, 13));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kValue36, i32(p, 17));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDay128 + 16, i32(p, 21));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDay128 + 20, i32(p, 25));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDay128 + 24, i32(p, 29));
        std::memcpy(q + N_OptionQuoteRow::kValue176, p + 33, 2);
        vMark(c, {8, 7, 9, 34, 35, 36});
        return 1;
    }
    case '5':
        // Values of three bytes are copied as two bytes and a third, in the order they were sent;
        // the byte after each is not touched by these copies.
        std::memcpy(q + N_OptionQuoteRow::kValues156, p + 9, 2);
        q[N_OptionQuoteRow::kValues156 + 2] = p[11];
        std::memcpy(q + N_OptionQuoteRow::kValues156 + 4, p + 12, 2);
        q[N_OptionQuoteRow::kValues156 + 6] = p[14];
        std::memcpy(q + N_OptionQuoteRow::kLastClose, p + 15, 2);
        q[N_OptionQuoteRow::kLastClose + 2] = p[17];
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kValue164, i32(p, 18));
        N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kValue172, i32(p, 22));
        vMark(c, {40, 41, 37, 39, 38});
        return 1;
    case '6':
        q[N_OptionQuoteRow::kSettleDay] = p[7];
        vMark(c, {0});
        return 1;
    case '7':
        for (int i = 0; i < 5; ++i) N_LittleEndian::vPutI32(q, N_OptionQuoteRow::kDay128 + 4 * i, i32(p, 9 + 4 * i));
        vMark(c, {31, 30, 34, 33, 32});
        return 1;
    default: {
        const int k = p[9];
        // A level beyond 4 would write into the next series of the book, so it is refused.
        if (k > 4) return 0;
        return iOptionLevel(q, c, p[0], k, u24(p, 10));
    }
    }
}

int32_t iLegacyFixedPricePacket(const uint8_t* p, int32_t n) {
    int iMarket = 0;
    // The prefix 'O' selects the OTC market. Stepping over it here lets the lengths and offsets
    // below hold for both markets.
    if (n >= 1 && p[0] == 'O') {
        iMarket = 1;
        ++p;
        --n;
    }
    if (n < 1) return 0;
    const uint8_t by = p[0];
    const bool bPairs = by == 'b' || by == 's' || by == 'B' || by == 'S';
    if (!bPairs && by != 'w') return 0;
    // One type byte and six four-byte values make 25, or three values make 13. An unknown type has
    // already returned 0, so -2 means a wrong length alone.
    if (n != (bPairs ? 25 : 13)) return -2;
    T_FixedTrade* t = rMarketStats(iMarket).pFixed;
    if (!t) return 0;
    if (by == 'w') {
        // The change bits are not in the order of the values: the second value has 0x8 and the
        // third 0x4.
        const uint8_t abBits[3] = {0x2, 0x8, 0x4};
        for (int i = 0; i < 3; ++i)
            if (STAT_STORE(t->al[i], i32(p, 1 + 4 * i))) t->byChange |= abBits[i];
        return 1;
    }
    const int iSide = by == 'b' || by == 'B' ? 0 : 1;
    uint16_t wBits = 0;
    for (int k = 0; k < 6; ++k) {
        const int32_t v = i32(p, 1 + 4 * k);
        const bool bChanged = by == 'B' || by == 'S' ? STAT_STORE(t->alLarge[k][iSide], v) : STAT_STORE(t->alSmall[k][iSide], v);
        // Each of the six values owns two bits, the lower for side 0 and the upper for side 1:
        // side 1 at k = 2 sets 2 << 4 = 0x20. Capital letters fill the large table and its mark,
        // small ones the small table.
        if (bChanged) wBits = static_cast<uint16_t>(wBits | (iSide + 1) << (2 * k));
    }
    if (by == 'B' || by == 'S') t->wLargeChange = static_cast<uint16_t>(t->wLargeChange | wBits);
    else t->wSmallChange = static_cast<uint16_t>(t->wSmallChange | wBits);
    return 1;
}
