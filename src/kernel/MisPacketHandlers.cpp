/*
 * Decodes quote packets by their 16-bit code and writes their values into the quote records of the
 * context's store. bDispatchMisPacket finds the handler in the code table; the handler checks the
 * length, brings a short-key packet into the long form where it has one, finds or creates the
 * record and stores the fields. What changed is then appended to the context's change list, and
 * trades also to its tick list, when those lists are set. The trade handlers share a tick counter
 * and a trade sequence in the record, which hold the number expected next, so a notice has to be
 * built before they advance. A handler answers false when it refuses or ignores a packet.
 */
#include "kernel/MisPacketHandlers.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/LittleEndian.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace {

using N_LittleEndian::i32;
using N_LittleEndian::u16;
using N_LittleEndian::u24;

int32_t iClampToInt32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
// The head of a long-form packet: code, key, then the option series.
constexpr int32_t kMisLongKey = 2;       // u32
constexpr int32_t kMisLongStrike = 6;    // i32, 0 for a futures record
constexpr int32_t kMisLongCallPut = 10;  // call/put letter
// The 41-byte trade with the trading date.
constexpr int32_t kMisDatedTradePrevMonth = 35, kMisDatedTradePrevDay = 36;
constexpr int32_t kMisDatedTradeMonth = 39, kMisDatedTradeDay = 40;
// The 50-byte contract information: the series on a u16 strike at 12.
constexpr int32_t kMisContractCallPut = 14, kMisContractStatus = 41;
// The 45-byte base data and the 56-byte compact base data.
constexpr int32_t kMisBaseStatus = 38, kMisBaseExtra = 44;
constexpr int32_t kMisCompactBaseStatus = 49;

// The long-form key is little-endian from byte 2: sub-code, two product bytes, then the market in
// the top byte, which is what byMarket takes out.
uint32_t dwKeyAt(const uint8_t* p) { return N_LittleEndian::u32(p, kMisLongKey); }
uint8_t byMisCallPutAt(const uint8_t* p) { return p[kMisLongCallPut]; }
uint8_t byMarket(uint32_t dwKey) { return static_cast<uint8_t>(dwKey >> 24); }
// A scaled value: a uint16 mantissa times 10 to a count byte.
int32_t iScaled(const uint8_t* p, int32_t iMantissa, int32_t iCount) {
    // Mantissa 123 with count 2 gives 12300. The loop stops once the value reaches the 32-bit
    // limit, so even a count of 255 cannot overflow the 64-bit product; the result is then held at
    // 0x7FFFFFFF.
    int64_t v = u16(p, iMantissa);
    for (int n = p[iCount]; n > 0 && v < 0x7FFFFFFF; --n) v *= 10;
    return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(v);
}

// The packet in its long form: the bytes themselves, or the expansion of a
// short-form packet into the buffer. Null when the length is neither.
struct T_Long {
    // Used only for an expanded packet. The longest short form the handlers accept is 82 bytes,
    // which becomes 83 here. Since p may point into this array, a copied T_Long would still refer
    // to the original's buffer.
    uint8_t a[1100];
    const uint8_t* p = nullptr;
    int32_t iLength = 0;
};
// Tells the two forms apart by exact length alone. The short form has a 3-byte key and is one byte
// shorter, so a 36-byte trade expands to the 37-byte layout and the caller needs only one set of
// offsets. An iShort of 0 switches the short form off. The result stays valid only as long as both
// t and the packet do.
bool bLongForm(const uint8_t* p, uint16_t wLength, int32_t iLong, int32_t iShort, T_Long& t) {
    if (wLength == iLong) {
        t.p = p;
        t.iLength = iLong;
        return true;
    }
    if (iShort > 0 && wLength == iShort) {
        t.iLength = iExpandShortKey(t.a, p, wLength);
        t.p = t.a;
        return t.iLength == iLong;
    }
    return false;
}

// Without a change list the record is still updated by the caller; only the notice is dropped.
void vAnnounce(T_MisContext& c, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) {
    if (c.pChanges) c.pChanges->push_back(T_MisChangeNotice{dwKey, iStrike, byCallPut});
}

// The series record of a long-form packet (strike at 6, call/put at 10).
T_MisQuoteRecord* pSeries(T_MisContext& c, const uint8_t* q) {
    // The futures record is found or created first even for an option, because options hang below
    // it. Null means the key was refused or the option could not be had, and callers then leave
    // the packet unused.
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(q));
    if (!r) return nullptr;
    const int32_t iStrike = i32(q, kMisLongStrike);
    return iStrike ? pFindOrAddOption(c, *r, iStrike, byMisCallPutAt(q)) : r;
}

void vAnnounceSeries(T_MisContext& c, const uint8_t* q) {
    // A futures record is announced with letter 0, whatever byte 10 holds, so its notices compare
    // equal.
    vAnnounce(c, dwKeyAt(q), i32(q, kMisLongStrike), i32(q, kMisLongStrike) ? byMisCallPutAt(q) : 0);
}

bool bHasTradeDate(const T_MisQuoteRecord& r) { return r.byTradeMonth != 0 || r.byTradeDay != 0; }

void vTickNotice(T_MisContext& c, const T_MisQuoteRecord& r, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut,
                 int32_t iTime, int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iVolume, uint32_t dwSequence,
                 uint8_t byFlags, bool bScale) {
    // The notice mixes values handed in by the caller with the counter, exchange id and trading
    // date now in the record. Callers must therefore bring the record's date and counter up to
    // date first, and count on to the next tick only afterwards.
    if (!c.pTicks) return;
    T_MisTickNotice n{};
    n.wTime = wFoldTickTime(iTime);
    n.iBid = iBid;
    n.iAsk = iAsk;
    n.iPrice = iPrice;
    n.iVolume = iVolume;
    n.wTickCounter = r.wTickCounter;
    n.dwKey = dwKey;
    n.iStrike = iStrike;
    n.byCallPut = byCallPut;
    n.iTime = iTime;
    std::memcpy(n.szExchangeId, r.szExchangeId, sizeof n.szExchangeId);
    n.byTradeMonth = r.byTradeMonth;
    n.byTradeDay = r.byTradeDay;
    n.dwSequence = dwSequence;
    n.byFlags = byFlags;
    // Runs after the three prices are filled in, since it multiplies them in place.
    if (bScale) vScaleTickPrices(c, n, dwKey, r);
    c.pTicks->push_back(n);
}

void vSetInOut(T_MisQuoteRecord& r, int32_t iPrice) {
    // Judged against the best bid and ask now in the record, so a packet that carries its own
    // quotes must store them before this call. A price of zero or less counts as inside.
    r.byInOut = iPrice > 0 && bIsOuterTrade(iPrice, r.ai[MF_BID1], r.ai[MF_ASK1], r.ai[MF_REFERENCE]) ? kOutside : kInside;
}

// A new trading day: yesterday's date and reference move back, the day's
// quote fields, trial fields, order counts and counters start from zero.
void vNewTradingDay(T_MisQuoteRecord& r) {
    // Both values outlive the day. They are set aside here because the loop clears the fields from
    // index 0 up to MF_TRIAL_END, and are put back after it. The new trading date is not written
    // here: the caller does that after the call, when the old one has been moved to the previous
    // day.
    const int32_t iReference = r.ai[MF_REFERENCE];
    const int32_t iOpenInterest = r.ai[MF_OPEN_INTEREST];
    r.byPrevMonth = r.byTradeMonth;
    r.byPrevDay = r.byTradeDay;
    r.ai[MF_PREV_REFERENCE] = iReference;
    for (int32_t i = 0; i < MF_TRIAL_END; ++i) r.ai[static_cast<size_t>(i)] = 0;
    r.iOrderCount = 0;
    r.byOrderUpdated = 0;
    r.wTickCounter = 0;
    r.dwTradeSequence = 0;
    r.wDayCounter = 0;
    r.ai[MF_REFERENCE] = iReference;
    r.ai[MF_OPEN_INTEREST] = iOpenInterest;
    r.byInOut = kInOutReset;
}

// ---- trades -------------------------------------------------------------------

void vTradeFields(T_MisQuoteRecord& r, const uint8_t* q) {
    // Offsets of the long form, shared by the plain and the dated trade. In a dated packet that
    // carries only the previous day, bytes 31 to 34 mean something else, so that case must be
    // sorted out before this is called.
    r.ai[MF_BUY_TRADES] = i32(q, 27);
    r.ai[MF_SELL_TRADES] = i32(q, 31);
    r.ai[MF_VOLUME] = i32(q, 15);
    r.ai[MF_TOTAL_VOLUME] = i32(q, 23);
    r.ai[MF_PRICE] = i32(q, 11);
    r.ai[MF_LAST_TIME] = i32(q, 19);
    // The trade packet has no bid or ask, so its side follows from the quotes an earlier packet
    // left in the record.
    vSetInOut(r, i32(q, 11));
    vUpdateOpenHighLow(r, i32(q, 11));
}

bool bOnTrade(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 37, 36, t)) return false;
    const uint8_t* q = t.p;
    // A trade without a time is refused before the lookup, so it cannot create a record.
    if (i32(q, 19) == 0) return false;
    const uint32_t dwKey = dwKeyAt(q);
    const int32_t iStrike = i32(q, kMisLongStrike);
    // The last argument lets an option take over its underlying's trading date, because this
    // packet carries none of its own.
    T_MisQuoteRecord* r = pFindQuoteRecord(c, dwKey, iStrike, byMisCallPutAt(q), true);
    if (!r) return false;
    vTradeFields(*r, q);
    // A number in the packet overrides the local count; zero means none was sent, and the local
    // count goes on.
    if (const uint16_t w = u16(q, 35)) r->wTickCounter = w;
    // The notice takes this trade's number and the record moves on afterwards: packet number 57 is
    // sent as 57 and leaves 58 in the record. Prices are scaled only for a futures record that has
    // no trading date yet.
    vTickNotice(c, *r, dwKey, iStrike, byMisCallPutAt(q), i32(q, 19), r->ai[MF_BID1], r->ai[MF_ASK1], i32(q, 11), i32(q, 15),
                r->wTickCounter, 0x80, !bHasTradeDate(*r) && iStrike == 0);
    ++r->wTickCounter;
    // The 32-bit sequence follows the 16-bit counter here, so both go from 65535 to 0.
    r->dwTradeSequence = r->wTickCounter;
    vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
    return true;
}

bool bOnTradeWithDate(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 41, 40, t)) return false;
    const uint8_t* q = t.p;
    if (i32(q, 19) == 0) return false;
    const uint32_t dwKey = dwKeyAt(q);
    const int32_t iStrike = i32(q, kMisLongStrike);
    T_MisQuoteRecord* r = pFindQuoteRecord(c, dwKey, iStrike, byMisCallPutAt(q), true);
    if (!r) return false;
    const uint8_t byMonth = q[kMisDatedTradeMonth], byDay = q[kMisDatedTradeDay];
    // Must run before the date is stored, because it moves the old date to the previous day. A
    // packet with a zero month or day does not start a new day, nor does one that repeats the
    // stored date.
    if (byMonth && byDay && (byMonth != r->byTradeMonth || byDay != r->byTradeDay)) vNewTradingDay(*r);
    r->byTradeMonth = byMonth;
    r->byTradeDay = byDay;
    // With neither price nor volume the same bytes are read differently: 31 to 34 hold the
    // previous reference instead of the sell trades, and 35 and 36 the previous month and day
    // instead of half the sequence. No tick is sent and the counters stay.
    if (i32(q, 11) == 0 && i32(q, 15) == 0) {
        // Only the previous day.
        r->ai[MF_LAST_TIME] = i32(q, 19);
        r->byPrevMonth = q[kMisDatedTradePrevMonth];
        r->byPrevDay = q[kMisDatedTradePrevDay];
        r->ai[MF_PREV_REFERENCE] = i32(q, 31);
        vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
        return true;
    }
    vTradeFields(*r, q);
    // The dated form has a 32-bit sequence, and the tick counter keeps its low 16 bits: 70000
    // gives a counter of 4464. Zero keeps the record's own numbering.
    if (const uint32_t dwSequence = static_cast<uint32_t>(i32(q, 35))) {
        r->dwTradeSequence = dwSequence;
        r->wTickCounter = static_cast<uint16_t>(dwSequence);
    }
    vTickNotice(c, *r, dwKey, iStrike, byMisCallPutAt(q), i32(q, 19), r->ai[MF_BID1], r->ai[MF_ASK1], i32(q, 11), i32(q, 15),
                r->dwTradeSequence, 0x80, !bHasTradeDate(*r) && iStrike == 0);
    // The two are counted up separately, so the sequence goes on past 65535 while the counter
    // wraps.
    ++r->wTickCounter;
    ++r->dwTradeSequence;
    vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
    return true;
}

bool bOnOptionSequence(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 37, 36, t)) return false;
    const uint8_t* q = t.p;
    const uint32_t dwKey = dwKeyAt(q);
    const int32_t iStrike = i32(q, kMisLongStrike);
    // This form exists for option series only; without a strike the values would land in the
    // futures record.
    if (iStrike == 0) return false;
    T_MisQuoteRecord* r = pFindQuoteRecord(c, dwKey, iStrike, byMisCallPutAt(q), true);
    if (!r) return false;
    const int32_t iPrice = i32(q, 19), iTime = i32(q, 27);
    const uint32_t dwSequence = static_cast<uint32_t>(i32(q, 31));
    // With a price or a time the packet describes a tick, so the next number expected is one
    // higher, and a late packet does not move it back: expecting 10, sequence 12 gives 13, while
    // sequence 8 leaves 10. With neither, the packet only sets the numbering, and its sequence is
    // taken as it is, even if it is lower.
    if (iPrice || iTime) {
        if (dwSequence >= r->dwTradeSequence) {
            r->dwTradeSequence = dwSequence + 1;
            r->wTickCounter = static_cast<uint16_t>(dwSequence + 1);
        }
    } else {
        r->wTickCounter = static_cast<uint16_t>(dwSequence);
        r->dwTradeSequence = dwSequence;
    }
    vUpdateOpenHighLow(*r, iPrice);
    // Bid and ask come from the packet and are not stored in the record. The tick goes out even
    // when its sequence was below the one expected, and its prices stay unscaled.
    vTickNotice(c, *r, dwKey, iStrike, byMisCallPutAt(q), iTime, i32(q, 11), i32(q, 15), iPrice, i32(q, 23), dwSequence, 0, false);
    vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
    return true;
}

bool bOnSequence(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 31, 30, t)) return false;
    const uint8_t* q = t.p;
    const uint32_t dwKey = dwKeyAt(q);
    const int32_t iStrike = i32(q, kMisLongStrike);
    T_MisQuoteRecord* r = pFindQuoteRecord(c, dwKey, iStrike, byMisCallPutAt(q), true);
    if (!r) return false;
    // Byte 11 holds a time folded into 16 bits as wFoldTickTime makes it, not a full seconds
    // count. The sequence at byte 29 is also only 16 bits wide.
    const uint16_t wFolded = u16(q, 11), wSequence = u16(q, 29);
    const int32_t iPrice = i32(q, 21);
    // The same rule as for the option sequence: a tick moves the counter forward only, and a
    // packet without time and price sets it. Sequence 65535 leaves 0, the 16-bit wrap.
    if ((wFolded || iPrice) && wSequence >= r->wTickCounter) {
        r->wTickCounter = static_cast<uint16_t>(wSequence + 1);
    } else if (!(wFolded || iPrice)) {
        r->wTickCounter = wSequence;
    }
    r->dwTradeSequence = r->wTickCounter;
    vUpdateOpenHighLow(*r, iPrice);
    if (c.pTicks) {
        T_MisTickNotice n{};
        // Bytes 11 to 28 are laid over the start of the notice as they stand, folded time first.
        // The leading members of T_MisTickNotice must therefore keep the packet's order and
        // packing; moving one would garble the ticks without a compile error.
        std::memcpy(&n, q + 11, 18);
        // The record's last time comes from the server: the day it names is
        // found in 64 bits, and a tick time past 32 bits is not sent on.
        const int64_t llLast = r->ai[MF_LAST_TIME];
        int64_t llTime = wFolded;
        if (llLast) llTime += llLast - (((llLast - 18000) % 86400 + 86400) % 86400) + 18000;
        // Offsets above 64800 were folded into 1 to 21599, so a value in that range gets the 64800
        // back: 5200 becomes 70000.
        if (wFolded >= 1 && wFolded <= 21599) llTime += 64800;
        // The counters, open, high and low are already updated at this point, so the change is
        // still announced and the packet counts as handled.
        if (llTime < INT32_MIN || llTime > INT32_MAX) {
            iBugOut(0, "[MisPacket] %08X: tick time %lld of the last time %lld is outside 32 bits, no tick", dwKey,
                    static_cast<long long>(llTime), static_cast<long long>(llLast));
            vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
            return true;
        }
        n.dwKey = dwKey;
        n.iStrike = iStrike;
        n.byCallPut = byMisCallPutAt(q);
        n.iTime = static_cast<int32_t>(llTime);
        std::memcpy(n.szExchangeId, r->szExchangeId, sizeof n.szExchangeId);
        n.byTradeMonth = r->byTradeMonth;
        n.byTradeDay = r->byTradeDay;
        n.dwSequence = wSequence;
        // Unlike the trade handlers, this one scales a futures tick whether or not the record has
        // a trading date.
        if (iStrike == 0) vScaleTickPrices(c, n, dwKey, *r);
        c.pTicks->push_back(n);
    }
    vAnnounce(c, dwKey, iStrike, byMisCallPutAt(q));
    return true;
}

// ---- compressed trade records ----------------------------------------------------

// The packet's key, series and payload: 320 a 3-byte key, 321 a 4-byte key,
// 2321 a 4-byte key and the option series.
bool bCompressed(T_MisContext& c, const uint8_t* p, uint16_t wLength, bool bShortKey, bool bSeries) {
    // The lower limits leave the reader at least 7 bytes after a 4-byte key and 8 after the 3-byte
    // key or the series, so the payload length computed below stays positive.
    const int32_t iMin = bSeries ? 19 : 13, iMax = bSeries ? 147 : 142;
    if (wLength < iMin || wLength > iMax) return false;
    if (!c.pCompressedReader) {
        // The flag limits the trace to one line per run; otherwise each such packet would write
        // one.
        static bool s_bTraced = false;
        if (!s_bTraced) iBugOut(0, "[MIS] compressed trade records refused: no reader");
        s_bTraced = true;
        return false;
    }
    uint32_t dwKey;
    int32_t iStrike = 0, iAt;
    uint8_t byCallPut = 0;
    if (bShortKey) {
        // The 3-byte key is in the order market, product, sub-code, and the market byte gets its
        // top bit set. The payload begins right behind it.
        dwKey = static_cast<uint32_t>(p[4]) | static_cast<uint32_t>(p[3]) << 8 | static_cast<uint32_t>(p[2] | 0x80) << 24;
        iAt = 5;
    } else {
        dwKey = dwKeyAt(p);
        iAt = 6;
        if (bSeries) {
            // Code 2321 may also name the futures record with strike 0; the letter is then dropped
            // so that it matches the other notices.
            iStrike = i32(p, 6);
            byCallPut = iStrike ? p[10] : 0;
            iAt = 11;
        }
    }
    T_MisCompressedRecord d;
    // Read before the record is looked up, so a malformed payload neither creates a record nor
    // changes one.
    if (!c.pCompressedReader->bRead(p + iAt, wLength - iAt, d)) return false;
    // The record carries its own trading date: an option series is not
    // given its underlying's, which would hide the series' own new day.
    T_MisQuoteRecord* r = pFindQuoteRecord(c, dwKey, iStrike, byCallPut, false);
    if (!r) return false;

    const uint8_t byMonth = d.byMonth(), byDay = d.byDay();
    // Without day changes the date is cleared, which makes bCurrentDay false below: the first
    // record then stores no values and sends no tick.
    if (d.bFirstOfDay()) {
        if (!c.bDayChange) {
            r->byTradeMonth = r->byTradeDay = 0;
        } else if ((byMonth || byDay) && (byMonth != r->byTradeMonth || byDay != r->byTradeDay)) {
            // The old date and reference are saved before the reset. A first record that repeats
            // the stored date, or has no date, skips this block, so the day's values are not wiped
            // twice.
            r->byPrevMonth = r->byTradeMonth;
            r->byPrevDay = r->byTradeDay;
            r->ai[MF_PREV_REFERENCE] = r->ai[MF_REFERENCE];
            c.rStore.vResetDay(*r);
            // Only a packet for the futures record itself resets its option series, and only in
            // market 0x94. A first record for one option leaves the others alone.
            if (iStrike == 0 && byMarket(dwKey) == 0x94) c.rStore.vResetOptions(*r);
            r->byInOut = kInOutReset;
            r->byTradeMonth = byMonth;
            r->byTradeDay = byDay;
        }
    }
    // A first record counts once the record has a trading date; a later one
    // when it names that date. Records of another day change nothing.
    const bool bCurrentDay =
        bHasTradeDate(*r) && (d.bFirstOfDay() || (byMonth == r->byTradeMonth && byDay == r->byTradeDay));
    // With the record at 3/14, a later record dated 3/13 fails this test and reaches only the
    // announcement at the end.
    if (bCurrentDay) {
        // A record sent again (its sequence below the one expected) leaves
        // the quote as it is and only reaches the ticks.
        if (d.bFirstOfDay() || d.dwSequence >= r->dwTradeSequence) {
            // Each value replaces the stored one only if the record carried it; a missing value
            // means unchanged, not zero.
            if (d.iTime) r->ai[MF_LAST_TIME] = d.iTime;
            if (d.bHas(MCR_BID)) r->ai[MF_BID1] = d.iBid;
            if (d.bHas(MCR_ASK)) r->ai[MF_ASK1] = d.iAsk;
            if (d.bHas(MCR_BID_VOLUME)) r->ai[MF_BID_VOL1] = d.iBidVolume;
            if (d.bHas(MCR_ASK_VOLUME)) r->ai[MF_ASK_VOL1] = d.iAskVolume;
            // The order has to match E_MisTotal, because index i selects both the flag bit and the
            // target field: total 4 is flagged by 0x1000 and goes to MF_TOTAL_VOLUME.
            const int32_t aiTotal[MT_COUNT] = {MF_TOTAL_BID_COUNT, MF_TOTAL_BID_VOLUME, MF_TOTAL_ASK_COUNT,
                                               MF_TOTAL_ASK_VOLUME, MF_TOTAL_VOLUME,    MF_BUY_TRADES,
                                               MF_SELL_TRADES};
            for (int32_t i = 0; i < MT_COUNT; ++i)
                if (d.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i)))
                    r->ai[static_cast<size_t>(aiTotal[i])] = d.aiTotals[static_cast<size_t>(i)];
            if (d.bTrade()) {
                r->ai[MF_PRICE] = d.iPrice;
                if (d.bHas(MCR_VOLUME)) r->ai[MF_VOLUME] = d.iVolume;
                // Comes after bid and ask are stored, so the side is judged against the quotes of
                // the same record.
                vSetInOut(*r, d.iPrice);
            }
            // Sequence 41 leaves 42 expected, so when 41 arrives again it is recognised as a
            // repeat.
            r->dwTradeSequence = d.dwSequence + 1;
            r->wTickCounter = static_cast<uint16_t>(d.dwSequence + 1);
        }
        // Also runs for a record sent again: it can fill an empty open or widen the high and low,
        // but never narrows them.
        if (d.bTrade()) vUpdateOpenHighLow(*r, d.iPrice);
        if (c.bDayChange) {
            // Here 0x80 marks the first record of the day and 0x40 a record without a trade, for
            // instance one that only moves the quotes.
            const uint8_t byFlags = static_cast<uint8_t>((d.bFirstOfDay() ? 0x80 : 0) | (d.bTrade() ? 0 : 0x40));
            // Time, bid and ask fall back to the record's values when the packet left them out; a
            // missing volume is sent as 0, because the last trade's volume would be counted twice.
            vTickNotice(c, *r, dwKey, iStrike, byCallPut, d.iTime ? d.iTime : r->ai[MF_LAST_TIME],
                        d.bHas(MCR_BID) ? d.iBid : r->ai[MF_BID1], d.bHas(MCR_ASK) ? d.iAsk : r->ai[MF_ASK1],
                        d.iPrice, d.bHas(MCR_VOLUME) ? d.iVolume : 0, d.dwSequence, byFlags,
                        !bHasTradeDate(*r) && iStrike == 0);
            // The notice carries the tick number of the record, not the next one.
            if (c.pTicks) c.pTicks->back().wTickCounter = static_cast<uint16_t>(d.dwSequence);
        }
    }
    // Announced even when the record belonged to another day and changed nothing.
    vAnnounce(c, dwKey, iStrike, byCallPut);
    return true;
}

bool bOnCompressedTicks(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // The length is tested before the code is read. Code 320 has the 3-byte key; the other code of
    // this handler has four bytes.
    return wLength >= 2 && bCompressed(c, p, wLength, u16(p, 0) == 320, false);
}

bool bOnOptionCompressedTicks(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    return bCompressed(c, p, wLength, false, true);
}

// ---- books, totals, snapshots ---------------------------------------------------

void vBookLevels(T_MisQuoteRecord& r, const uint8_t* q, int32_t iPrice1, int32_t iVolume1) {
    // Five prices start at byte 11 and five volumes at 31; the fifth pair, at 27 and 47, continues
    // the same stride. The target fields of the five levels must have consecutive indexes, because
    // only the first is passed in.
    for (int32_t i = 0; i < 4; ++i) {
        r.ai[static_cast<size_t>(iPrice1 + i)] = i32(q, 11 + 4 * i);
        r.ai[static_cast<size_t>(iVolume1 + i)] = i32(q, 31 + 4 * i);
    }
    r.ai[static_cast<size_t>(iPrice1 + 4)] = i32(q, 27);
    r.ai[static_cast<size_t>(iVolume1 + 4)] = i32(q, 47);
}

bool bOnBook(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    // 51 bytes are the 11-byte head and ten 4-byte values, the last ending at byte 50.
    if (!bLongForm(p, wLength, 51, 50, t)) return false;
    T_MisQuoteRecord* r = pSeries(c, t.p);
    if (!r) return false;
    const uint16_t wCode = u16(p, 0);
    // The two bid codes are named and the other codes mapped to this handler are ask books. A new
    // bid code has to be added here too, or its levels would be stored as asks.
    const bool bBid = wCode == 2311 || wCode == 311;
    vBookLevels(*r, t.p, bBid ? MF_BID1 : MF_ASK1, bBid ? MF_BID_VOL1 : MF_ASK_VOL1);
    vAnnounceSeries(c, t.p);
    return true;
}

bool bOnTrialBook(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // The trial packets have no short form, and bytes beyond the 51 used are ignored. The bounds
    // of the reads below rest on this check.
    if (wLength < 51) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    // 9293 is the bid side, 9495 the ask side. They fill the trial fields, so the real book is not
    // touched.
    const bool bBid = u16(p, 0) == 9293;
    vBookLevels(*r, p, bBid ? MF_TRIAL_BID1 : MF_TRIAL_ASK1, bBid ? MF_TRIAL_BID_VOL1 : MF_TRIAL_ASK_VOL1);
    vAnnounceSeries(c, p);
    return true;
}

bool bOnTrialTrade(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength < 23) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    // Three values up to byte 22. The trial price does not enter the day's open, high or low.
    r->ai[MF_TRIAL_VALUE] = i32(p, 11);
    r->ai[MF_TRIAL_PRICE] = i32(p, 15);
    r->ai[MF_TRIAL_VOLUME] = i32(p, 19);
    vAnnounceSeries(c, p);
    return true;
}

bool bOnOrderTotals(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 31, 30, t)) return false;
    T_MisQuoteRecord* r = pSeries(c, t.p);
    if (!r) return false;
    const int32_t aiField[5] = {MF_TOTAL_BID_COUNT, MF_TOTAL_BID_VOLUME, MF_TOTAL_ASK_COUNT, MF_TOTAL_ASK_VOLUME,
                                MF_TOTAL_VOLUME};
    for (int32_t i = 0; i < 5; ++i) r->ai[static_cast<size_t>(aiField[i])] = i32(t.p, 11 + 4 * i);
    // Releases the next order count record of kind 5: bOnOrderCounts refuses that kind while this
    // is 0 and clears it after sending, so the same totals do not go out twice.
    r->byOrderUpdated = 1;
    vAnnounceSeries(c, t.p);
    return true;
}

bool bSnapshot(T_MisContext& c, const uint8_t* q, bool bWithPrevious) {
    // An open without a time is refused before the record is created. A snapshot with both at zero
    // passes and stores its zeros.
    if (i32(q, 27) == 0 && i32(q, 11) != 0) return false;
    T_MisQuoteRecord* r = pSeries(c, q);
    if (!r) return false;
    // A snapshot replaces the stored values outright, so it can also lower a high or raise a low
    // that single trades had built up.
    r->ai[MF_OPEN] = i32(q, 11);
    r->ai[MF_HIGH] = i32(q, 15);
    r->ai[MF_LOW] = i32(q, 19);
    r->ai[MF_PRICE] = i32(q, 23);
    r->ai[MF_LAST_TIME] = i32(q, 27);
    r->ai[MF_VOLUME] = i32(q, 31);
    r->ai[MF_BUY_TRADES] = i32(q, 35);
    r->ai[MF_SELL_TRADES] = i32(q, 39);
    // The longer form adds ten values from byte 43, which is why its length is 83 instead of 43.
    // They go to ten fields with consecutive indexes from MF_PREV_DAY0.
    if (bWithPrevious)
        for (int32_t i = 0; i < 10; ++i) r->ai[static_cast<size_t>(MF_PREV_DAY0 + i)] = i32(q, 43 + 4 * i);
    vAnnounceSeries(c, q);
    return true;
}

bool bOnSnapshot(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    return bLongForm(p, wLength, 43, 42, t) && bSnapshot(c, t.p, false);
}

bool bOnSnapshotWithPrevious(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    return bLongForm(p, wLength, 83, 82, t) && bSnapshot(c, t.p, true);
}

bool bOnStatistics(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    // The values start at byte 12, one further than in most series packets here; byte 11 is not
    // used.
    if (!bLongForm(p, wLength, 32, 31, t)) return false;
    T_MisQuoteRecord* r = pSeries(c, t.p);
    if (!r) return false;
    r->ai[MF_PERIOD_HIGH] = i32(t.p, 12);
    r->ai[MF_PERIOD_LOW] = i32(t.p, 16);
    r->ai[MF_TOTAL_TRADES] = i32(t.p, 20);
    r->ai[MF_SETTLEMENT] = i32(t.p, 24);
    // This value survives vNewTradingDay, so it stays visible until the next packet brings a new
    // one.
    r->ai[MF_OPEN_INTEREST] = i32(t.p, 28);
    vAnnounceSeries(c, t.p);
    return true;
}

bool bOnCounter(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 13, 12, t)) return false;
    T_MisQuoteRecord* r = pSeries(c, t.p);
    if (!r) return false;
    // Taken from the packet as it is, without a check that it grows; vNewTradingDay sets it back
    // to 0.
    r->wDayCounter = u16(t.p, 11);
    vAnnounceSeries(c, t.p);
    return true;
}

bool bOnLimits(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 23, 22, t)) return false;
    T_MisQuoteRecord* r = pSeries(c, t.p);
    if (!r) return false;
    int32_t iUp = i32(t.p, 11), iReference = i32(t.p, 15), iDown = i32(t.p, 19);
    // In market 0x94 a limit sent as zero is derived as ten percent from the reference, with the
    // step cut to a whole number: reference 17685 gives step 1768 and limits 19453 and 15917. A
    // limit that was sent is kept, and in other markets a zero stays zero.
    if (byMarket(dwKeyAt(t.p)) == 0x94) {
        // In 64 bits: the reference comes from the packet and may be any value.
        const int64_t llStep = static_cast<int64_t>(iReference) * 10 / 100;
        if (iUp == 0) iUp = iClampToInt32(iReference + llStep);
        if (iDown == 0) iDown = iClampToInt32(iReference - llStep);
    }
    r->ai[MF_REFERENCE] = iReference;
    r->ai[MF_LIMIT_UP] = iUp;
    r->ai[MF_LIMIT_DOWN] = iDown;
    vAnnounceSeries(c, t.p);
    return true;
}

// ---- fixed forms with a 3-byte key --------------------------------------------

// The short key's record and series; strike of iStrikeBytes (2 or 4) at 5.
T_MisQuoteRecord* pShortSeries(T_MisContext& c, const uint8_t* p, int32_t iStrikeBytes, int32_t& iStrike,
                               uint8_t& byCallPut, uint32_t& dwKey) {
    // Only the five head bytes are expanded, to get the 4-byte key for the caller's notice. The
    // strike is read from the original packet because its width varies, and the call/put letter
    // follows it: at byte 7 for a 2-byte strike, at 9 for a 4-byte one.
    uint8_t a[16];
    const uint8_t aKey[5] = {p[0], p[1], p[2], p[3], p[4]};
    iExpandShortKey(a, aKey, 5);
    dwKey = dwKeyAt(a);
    iStrike = iStrikeBytes == 4 ? i32(p, 5) : u16(p, 5);
    byCallPut = p[5 + iStrikeBytes];
    T_MisQuoteRecord* r = pFindOrAddShortKey(c, p + 2);
    if (!r) return nullptr;
    // The outputs are set before the lookup can fail, and byCallPut holds the raw byte even
    // without a strike. The callers therefore replace it with 0 in their notices.
    return iStrike ? pFindOrAddOption(c, *r, iStrike, byCallPut) : r;
}

bool bOnShortStatistics(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 27) return false;
    int32_t iStrike;
    uint8_t byCallPut;
    uint32_t dwKey;
    T_MisQuoteRecord* r = pShortSeries(c, p, 4, iStrike, byCallPut, dwKey);
    if (!r) return false;
    // The prices are 24-bit values, up to 16777215, while the two counts keep four bytes. That is
    // why the offsets differ from the long statistics packet.
    r->ai[MF_PERIOD_HIGH] = u24(p, 10);
    r->ai[MF_PERIOD_LOW] = u24(p, 13);
    r->ai[MF_SETTLEMENT] = u24(p, 16);
    r->ai[MF_TOTAL_TRADES] = i32(p, 19);
    r->ai[MF_OPEN_INTEREST] = i32(p, 23);
    vAnnounce(c, dwKey, iStrike, iStrike ? byCallPut : 0);
    return true;
}

bool bOnShortSnapshot(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 36) return false;
    int32_t iStrike;
    uint8_t byCallPut;
    uint32_t dwKey;
    T_MisQuoteRecord* r = pShortSeries(c, p, 2, iStrike, byCallPut, dwKey);
    if (!r) return false;
    // Seven values in packet order from byte 8. This form has no last time, so MF_LAST_TIME keeps
    // its old value.
    const int32_t aiField[7] = {MF_OPEN, MF_HIGH, MF_LOW, MF_PRICE, MF_VOLUME, MF_BUY_TRADES, MF_SELL_TRADES};
    for (int32_t i = 0; i < 7; ++i) r->ai[static_cast<size_t>(aiField[i])] = i32(p, 8 + 4 * i);
    vAnnounce(c, dwKey, iStrike, iStrike ? byCallPut : 0);
    return true;
}

bool bOnShortStatus(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 9) return false;
    int32_t iStrike;
    uint8_t byCallPut;
    uint32_t dwKey;
    T_MisQuoteRecord* r = pShortSeries(c, p, 2, iStrike, byCallPut, dwKey);
    if (!r) return false;
    // Replaces the whole status byte of this series only; options already created keep their own.
    r->byStatus = p[8];
    vAnnounce(c, dwKey, iStrike, iStrike ? byCallPut : 0);
    return true;
}

bool bOnBookLevel(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // A level above 4 is refused here because it is added to the first field's index below and
    // would write into another group of fields.
    if (wLength != 14 || p[10] > 4) return false;
    int32_t iStrike;
    uint8_t byCallPut;
    uint32_t dwKey;
    T_MisQuoteRecord* r = pShortSeries(c, p, 4, iStrike, byCallPut, dwKey);
    if (!r) return false;
    // The second code byte chooses the side and whether it is a price or a volume. The table maps
    // B0, B1, C0 and C1 to this handler, so the last branch stands for C1.
    const int32_t iBase = p[1] == 0xB0 ? MF_BID1 : p[1] == 0xB1 ? MF_BID_VOL1 : p[1] == 0xC0 ? MF_ASK1 : MF_ASK_VOL1;
    r->ai[static_cast<size_t>(iBase + p[10])] = u24(p, 11);
    vAnnounce(c, dwKey, iStrike, iStrike ? byCallPut : 0);
    return true;
}

// ---- contract and base data ----------------------------------------------------

bool bOnContractInfo(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 50, 49, t)) return false;
    const uint8_t* q = t.p;
    const uint32_t dwKey = dwKeyAt(q);
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKey);
    if (!r) return false;
    // The strike has 16 bits and sits at byte 12, because bytes 6 to 11 hold the contract values.
    // pSeries would take those for a strike, so the lookup is done by hand.
    const int32_t iStrike = u16(q, 12);
    if (iStrike) r = pFindOrAddOption(c, *r, iStrike, q[kMisContractCallPut]);
    if (!r) return false;
    r->iContract = i32(q, 6);
    r->wContract = u16(q, 10);
    // Stored after the option is found or created, so it replaces the status a new option has just
    // inherited from its future.
    r->byStatus = q[kMisContractStatus];
    vAnnounce(c, dwKey, iStrike, iStrike ? q[kMisContractCallPut] : 0);
    return true;
}

bool bOnBaseData(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 45, 44, t)) return false;
    const uint8_t* q = t.p;
    const uint32_t dwKey = dwKeyAt(q);
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKey);
    if (!r) return false;
    r->iContract = i32(q, 6);
    r->wContract = u16(q, 10);
    r->byStatus = q[kMisBaseStatus];
    // For code 317 in markets 0x94 and 0x96 only the contract values and the status are taken; the
    // quote fields keep what other packets stored. Code 11 writes them in all markets.
    const bool bOnlyContract = u16(p, 0) == 317 && (byMarket(dwKey) == 0x94 || byMarket(dwKey) == 0x96);
    if (!bOnlyContract) {
        r->ai[MF_REFERENCE] = u16(q, 12);
        r->ai[MF_SETTLEMENT] = u16(q, 32);
        r->ai[MF_OPEN] = u16(q, 14);
        r->ai[MF_HIGH] = u16(q, 18);
        r->ai[MF_LOW] = u16(q, 20);
        r->ai[MF_BID1] = u16(q, 22);
        r->ai[MF_ASK1] = u16(q, 24);
        r->ai[MF_PRICE] = u16(q, 26);
        // Keys with sub-code 0 get no total volume from this packet, so the stored one stays. The
        // mantissa is at 34 and its count of zeros at 41, apart from each other.
        if ((dwKey & 0xFF) != 0) r->ai[MF_TOTAL_VOLUME] = iScaled(q, 34, 41);
        r->ai[MF_OPEN_INTEREST] = iScaled(q, 36, 42);
        r->byBaseExtra = q[kMisBaseExtra];
    }
    vAnnounce(c, dwKey, 0, 0);
    return true;
}

bool bOnCompactBaseData(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 56, 55, t)) return false;
    const uint8_t* q = t.p;
    const uint32_t dwKey = dwKeyAt(q);
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKey);
    if (!r) return false;
    // Each pair is a field and the offset of its 24-bit value. Offsets 18 and 36 to 41 are passed
    // over, so the list must not be turned into a simple stride.
    const std::pair<int32_t, int32_t> aFields[] = {{MF_REFERENCE, 12}, {MF_OPEN, 15}, {MF_HIGH, 21}, {MF_LOW, 24},
                                                   {MF_BID1, 27},      {MF_ASK1, 30}, {MF_PRICE, 33}, {MF_SETTLEMENT, 42}};
    for (auto [iField, iAt] : aFields) r->ai[static_cast<size_t>(iField)] = u24(q, iAt);
    // As in the longer-known base data, a key with sub-code 0 keeps its stored total volume, here
    // with the two parts at 45 and 52.
    if ((dwKey & 0xFF) != 0) r->ai[MF_TOTAL_VOLUME] = iScaled(q, 45, 52);
    r->ai[MF_OPEN_INTEREST] = iScaled(q, 47, 53);
    r->iContract = i32(q, 6);
    r->wContract = u16(q, 10);
    r->byStatus = q[kMisCompactBaseStatus];
    vAnnounce(c, dwKey, 0, 0);
    return true;
}

// Compact values from byte 6, without a series: uint16 for codes below 256,
// 24 bits for the 3xx codes.
bool bCompact(T_MisContext& c, const uint8_t* p, uint16_t wLength, std::initializer_list<int32_t> lFields,
              int32_t iSlots) {
    // The code alone decides the width of a slot: code 12 has four 2-byte slots and is 14 bytes
    // long, code 302 has four of 3 bytes and is 18. One byte less means the short key.
    const bool bWide = u16(p, 0) >= 256;
    const int32_t iWidth = bWide ? 3 : 2;
    T_Long t;
    // iSlots is what the length is checked against, so it must not be smaller than the number of
    // fields listed; otherwise the loop would read past the checked bytes.
    if (!bLongForm(p, wLength, 6 + iSlots * iWidth, 5 + iSlots * iWidth, t)) return false;
    const uint32_t dwKey = dwKeyAt(t.p);
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKey);
    if (!r) return false;
    int32_t at = 6;
    for (int32_t iField : lFields) {
        r->ai[static_cast<size_t>(iField)] = bWide ? u24(t.p, at) : u16(t.p, at);
        at += iWidth;
    }
    vAnnounce(c, dwKey, 0, 0);
    return true;
}

// The packets of codes 14/304 and 44/308 carry one slot more than the
// fields they name; the extra slot is read past.
bool bOnCompactBidAsk(T_MisContext& c, const uint8_t* p, uint16_t w) {
    return bCompact(c, p, w, {MF_HIGH, MF_LOW, MF_BID1, MF_ASK1}, 4);
}
bool bOnCompactHighLow(T_MisContext& c, const uint8_t* p, uint16_t w) { return bCompact(c, p, w, {MF_HIGH, MF_LOW}, 2); }
bool bOnCompactHigh(T_MisContext& c, const uint8_t* p, uint16_t w) { return bCompact(c, p, w, {MF_HIGH}, 1); }
bool bOnCompactLow(T_MisContext& c, const uint8_t* p, uint16_t w) { return bCompact(c, p, w, {MF_LOW}, 1); }
bool bOnCompactReference(T_MisContext& c, const uint8_t* p, uint16_t w) { return bCompact(c, p, w, {MF_REFERENCE}, 1); }
// The fields are listed in packet order: bid and ask come before the open.
bool bOnCompactOpenBidAsk(T_MisContext& c, const uint8_t* p, uint16_t w) {
    return bCompact(c, p, w, {MF_BID1, MF_ASK1, MF_OPEN}, 4);
}
bool bOnCompactBestQuotes(T_MisContext& c, const uint8_t* p, uint16_t w) {
    return bCompact(c, p, w, {MF_BID1, MF_ASK1}, 2);
}
bool bOnCompactOpen(T_MisContext& c, const uint8_t* p, uint16_t w) { return bCompact(c, p, w, {MF_OPEN}, 2); }

bool bOnOpenInterest(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 9, 8, t)) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(t.p));
    if (!r) return false;
    // A 16-bit mantissa at 6 and its count of zeros at 8: 4500 with count 1 is stored as 45000.
    r->ai[MF_OPEN_INTEREST] = iScaled(t.p, 6, 8);
    vAnnounce(c, dwKeyAt(t.p), 0, 0);
    return true;
}

bool bOnOpenInterestVolume(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    if (!bLongForm(p, wLength, 12, 11, t)) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(t.p));
    if (!r) return false;
    // Two scaled values of three bytes each, volume first. Both are written, so a zero volume in
    // the packet clears the stored one.
    r->ai[MF_TOTAL_VOLUME] = iScaled(t.p, 6, 8);
    r->ai[MF_OPEN_INTEREST] = iScaled(t.p, 9, 11);
    vAnnounce(c, dwKeyAt(t.p), 0, 0);
    return true;
}

bool bOnTime(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    T_Long t;
    // A zero time is refused here, before the lookup, so it neither erases a known time nor
    // creates a record.
    if (!bLongForm(p, wLength, 10, 9, t) || i32(t.p, 6) == 0) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(t.p));
    if (!r) return false;
    r->ai[MF_LAST_TIME] = i32(t.p, 6);
    vAnnounce(c, dwKeyAt(t.p), 0, 0);
    return true;
}

void vMisPacketHandlersCopyText(char* pOut, size_t uRoom, const uint8_t* p, int32_t iMax, int32_t iLeft) {
    // Three limits apply: the width of the text in the packet, the bytes left in it, and the room
    // in the target less one for the ending zero. The copy also stops at a zero byte. The rest of
    // the target is cleared, so no part of a longer earlier text remains, and a negative iLeft
    // copies nothing.
    const int32_t n = iMax < iLeft ? iMax : iLeft;
    int32_t i = 0;
    for (; i < n && static_cast<size_t>(i) + 1 < uRoom && p[i]; ++i) pOut[i] = static_cast<char>(p[i]);
    std::memset(pOut + i, 0, uRoom - static_cast<size_t>(i));
}

bool bOnContract(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // The 10-byte form has no series and always means the futures record; the 15-byte form carries
    // the same value for a series at byte 11.
    if (wLength == 10) {
        T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(p));
        if (!r) return false;
        r->iContractValue = i32(p, 6);
        vAnnounce(c, dwKeyAt(p), 0, 0);
        return true;
    }
    // The text form needs at least 18 bytes; the fixed bytes 11 and 12 and the text from 16 lie
    // within that.
    if (wLength != 15 && (wLength < 18 || wLength > 43)) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    if (wLength == 15) {
        r->iContractValue = i32(p, 11);
    } else {
        r->byDecimals = p[11];
        r->byContractByte = p[12];
        vMisPacketHandlersCopyText(r->szName, sizeof r->szName, p + 16, 11, wLength - 16);
        // The same text serves as name and exchange id. An id that bOnExchangeId stored earlier is
        // overwritten here, so the later of the two packets counts.
        vMisPacketHandlersCopyText(r->szExchangeId, sizeof r->szExchangeId, p + 16, 11, wLength - 16);
        // The second text begins behind the first one's ending zero: a 5-letter name fills 16 to
        // 20, the zero is at 21 and the second text starts at 22. If the packet ends before that,
        // the old second text stays.
        const int32_t iFirst = static_cast<int32_t>(std::strlen(r->szName));
        const int32_t iSecond = 16 + iFirst + 1;
        if (iSecond < wLength) vMisPacketHandlersCopyText(r->szSecondText, sizeof r->szSecondText, p + iSecond, 16, wLength - iSecond);
    }
    vAnnounceSeries(c, p);
    return true;
}

bool bOnExchangeId(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // An empty id is refused so that it cannot erase the stored one. 32 bytes leave room for 20
    // letters and an ending zero.
    if (wLength < 12 || wLength > 32 || p[11] == 0) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    vMisPacketHandlersCopyText(r->szExchangeId, sizeof r->szExchangeId, p + 11, 20, wLength - 11);
    vAnnounceSeries(c, p);
    return true;
}

bool bOnPreviousDay(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 17) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    // The same three fields that a dated trade without price and volume sets, and that a day
    // change derives from the record itself. Whichever comes last stands.
    r->byPrevMonth = p[11];
    r->byPrevDay = p[12];
    r->ai[MF_PREV_REFERENCE] = i32(p, 13);
    vAnnounceSeries(c, p);
    return true;
}

bool bOnDerivedBook(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // The two lengths differ by the 5 bytes of strike and letter. The four values that follow are
    // the same, so only their start moves, from 6 to 11.
    if (wLength != 27 && wLength != 22) return false;
    const bool bSeries = wLength == 27;
    T_MisQuoteRecord* r = bSeries ? pSeries(c, p) : pFindOrAddRecord(c, dwKeyAt(p));
    if (!r) return false;
    const int32_t at = bSeries ? 11 : 6;
    r->ai[MF_DERIVED_BID] = i32(p, at);
    r->ai[MF_DERIVED_BID_VOLUME] = i32(p, at + 4);
    r->ai[MF_DERIVED_ASK] = i32(p, at + 8);
    r->ai[MF_DERIVED_ASK_VOLUME] = i32(p, at + 12);
    if (bSeries) {
        vAnnounceSeries(c, p);
    } else {
        vAnnounce(c, dwKeyAt(p), 0, 0);
    }
    return true;
}

bool bOnStatusNotice(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 17) return false;
    // Nothing is stored from this packet; it exists only as a notice, and without a tick list it
    // still counts as handled.
    if (c.pTicks) {
        T_MisTickNotice n{};
        n.dwKey = dwKeyAt(p);
        n.iStrike = i32(p, 6);
        n.byCallPut = n.iStrike ? p[10] : ' ';
        // Looks up without creating, for the option as well, so a status notice adds no record to
        // the store. If nothing is found, the notice goes out with an empty exchange id.
        if (T_MisQuoteRecord* r = c.rStore.pFind(n.dwKey)) {
            bool bCreated = false;
            T_MisQuoteRecord* s = n.iStrike ? c.rStore.pFindOption(*r, n.iStrike, p[10], false, bCreated) : r;
            if (s) std::memcpy(n.szExchangeId, s->szExchangeId, sizeof n.szExchangeId);
        }
        n.byTradeMonth = p[11];
        n.byTradeDay = p[12];
        n.dwSequence = static_cast<uint32_t>(i32(p, 13));
        c.pTicks->push_back(n);
    }
    return true;
}

bool bOnEntryLists(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength < 7) return false;
    // The low three bits name the list and the next three the number of 9-byte entries. 0x12 means
    // list 2 with two entries, so the packet must be exactly 25 bytes long.
    const int32_t iList = p[6] & 7, n = p[6] >> 3 & 7;
    if (iList > 2 || wLength != 7 + 9 * n) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(p));
    if (!r) return false;
    std::vector<uint8_t>& v = r->avEntryLists[static_cast<size_t>(iList)];
    // The header byte is stored with the entries because bCopyEntries reads the count from it.
    // Setting its top bit leaves that count alone and sets a received empty list apart from one
    // that never came.
    v.assign(p + 6, p + wLength);
    v[0] |= 0x80;
    vAnnounce(c, dwKeyAt(p), 0, 0);
    return true;
}

bool bOnStatusBits(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 7) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(p));
    if (!r) return false;
    // Only the low six bits are replaced: status 0xC5 with packet byte 0x0A becomes 0xCA.
    r->byStatus = static_cast<uint8_t>((r->byStatus & ~0x3F) | (p[6] & 0x3F));
    vAnnounce(c, dwKeyAt(p), 0, 0);
    return true;
}

bool bOnPair(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength < 19) return false;
    T_MisQuoteRecord* r = pSeries(c, p);
    if (!r) return false;
    // Both values are replaced together; bytes after the first 19 are ignored.
    r->aiPair = {i32(p, 11), i32(p, 15)};
    vAnnounceSeries(c, p);
    return true;
}

bool bOnTwoBytes(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    if (wLength != 8) return false;
    T_MisQuoteRecord* r = pFindOrAddRecord(c, dwKeyAt(p));
    if (!r) return false;
    r->abyTwo = {p[6], p[7]};
    vAnnounce(c, dwKeyAt(p), 0, 0);
    return true;
}

// ---- order counts ----------------------------------------------------------------

bool bOnOrderCounts(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // Without a channel these records are refused outright. The upper limit is the 2-byte code and
    // a record of 1024 bytes.
    if (!c.pOrderCounts || wLength < 3 || wLength > 1026) return false;
    T_DyPacketRecord r;
    if (!r.bParse(p + 2, wLength - 2) || r.iGetId() != 0x941 || !r.bFourByteKey()) return false;
    // Only looks up: an order count for an unknown key is refused and creates nothing.
    T_MisQuoteRecord* q = c.rStore.pFind(r.dwGetKey4());
    if (!q) return false;
    // The top bit of the flag is masked off; kinds other than 5 and 6 end in the refusal at the
    // bottom.
    const int32_t iKind = r.iGetFlag() & 0x7F;
    C_DyValueHolder v;
    if (iKind == 5) {
        // A record of kind 5 needs a positive trade time and order totals that arrived since the
        // last send, because those totals are added to it below.
        if (!r.bGetValue(iDyFieldId("成交時間"), v) || v.iGetInt32() <= 0 || v.iGetInt32() == kDyNoValue32 ||
            !q->byOrderUpdated)
            return false;
        C_DyValueHolder count;
        if (r.bGetValue(iDyFieldId("成交筆數"), count) && count.iGetInt32() != kDyNoValue32)
            q->iOrderCount = count.iGetInt32() + 1;
        // The received record with the day's order totals added.
        std::vector<std::pair<int32_t, std::string>> vValues;
        // Values already in the record are carried over as their encoded bytes, so their form does
        // not change. The added ones go behind them.
        for (const T_DyPacketValue& pv : r.vGetValues()) vValues.emplace_back(pv.iFieldId, pv.oValue.sGetBytes());
        const std::pair<const char*, int32_t> aAdded[] = {
            {"交易月日", q->byTradeMonth * 100 + q->byTradeDay},
            {"買進累計委託筆數", q->ai[MF_TOTAL_BID_COUNT]},
            {"賣出累計委託筆數", q->ai[MF_TOTAL_ASK_COUNT]},
            {"買進累計委託合約數", q->ai[MF_TOTAL_BID_VOLUME]},
            {"賣出累計委託合約數", q->ai[MF_TOTAL_ASK_VOLUME]},
        };
        for (auto [pszName, iValue] : aAdded) {
            uint8_t a[5];
            const int32_t n = iEncodeDyInt32(iValue, a);
            vValues.emplace_back(iDyFieldId(pszName), std::string(reinterpret_cast<char*>(a), size_t(n)));
        }
        // The header is copied unchanged and a new value count is written behind it, since the
        // added values make the received count too small.
        std::vector<uint8_t> out(p + 2, p + 2 + r.iGetHeaderLength());
        const size_t uCount = vValues.size();
        // Up to 127 the count takes one byte. Above that the first byte has its top bit set and
        // holds the high part: 300 is written as 0x81 0x2C.
        if (uCount <= 127) {
            out.push_back(static_cast<uint8_t>(uCount));
        } else {
            out.push_back(static_cast<uint8_t>(0x80 | uCount >> 8));
            out.push_back(static_cast<uint8_t>(uCount));
        }
        for (const auto& [id, sBytes] : vValues) {
            uint8_t aId[4];
            const int32_t n = iEncodeFieldId(id, aId);
            out.insert(out.end(), aId, aId + n);
            out.insert(out.end(), sBytes.begin(), sBytes.end());
        }
        // A record grown past the limit is not sent in part. byOrderUpdated stays set, so the
        // totals can still go out with the next record.
        if (out.size() > static_cast<size_t>(kDyRecordMax)) return false;
        c.pOrderCounts->iSend(out.data(), static_cast<int>(out.size()));
        q->byOrderUpdated = 0;
        vAnnounce(c, r.dwGetKey4(), 0, 0);
        return true;
    }
    // Kind 6 gives the current order count, so it is taken without the one that kind 5 adds. The
    // record is passed on as received and no change is announced.
    if (iKind == 6) {
        if (r.bGetValue(iDyFieldId("現委託筆數"), v) && v.iGetInt32() != kDyNoValue32 && v.iGetInt32() != q->iOrderCount)
            q->iOrderCount = v.iGetInt32();
        c.pOrderCounts->iSend(p + 2, wLength - 2);
        return true;
    }
    return false;
}

// ---- star packets ------------------------------------------------------------------

bool bOnStarSubcode(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // In the short form byte 2 is the market, and 20 becomes 0x94 when the key is expanded. Other
    // markets are refused.
    if (wLength < 3 || p[2] != 20) return false;
    // The second code byte is added to 2300, so 0x0A leads to 2310, a trade; 0x54 is the exception
    // and leads to 2318.
    const uint16_t wTarget = p[1] == 0x54 ? 2318 : static_cast<uint16_t>(2300 + p[1]);
    T_MisHandler h = pMisHandler(wTarget);
    if (!h) return false;
    // A copy carries the target code; the caller's bytes stay as they were.
    std::vector<uint8_t> a(p, p + wLength);
    // The code has to be rewritten and not just looked up, because a handler such as bOnBook reads
    // it again to choose the side.
    a[0] = static_cast<uint8_t>(wTarget);
    a[1] = static_cast<uint8_t>(wTarget >> 8);
    return h(c, a.data(), wLength);
}

// Gives codes that are known but not used an entry in the table. The answer is the same as for an
// unknown code, but pMisHandler finds a handler.
bool bIgnore(T_MisContext&, const uint8_t*, uint16_t) { return false; }

// Builds a code from its two bytes in packet order: 0x2A and 0x34 give 0x342A, as u16 reads it
// from the packet.
uint16_t wBytes(uint8_t a, uint8_t b) { return static_cast<uint16_t>(a | b << 8); }

const std::map<uint16_t, T_MisHandler>& rTable() {
    // Built once on first use and only read afterwards. Assigning the same code twice would
    // silently keep the later handler, so a new code must be checked against the list.
    static const std::map<uint16_t, T_MisHandler> s = [] {
        std::map<uint16_t, T_MisHandler> m;
        for (uint16_t w : {2310, 310}) m[w] = bOnTrade;
        m[wBytes(0x2A, 0x34)] = bOnTrade;
        m[2319] = bOnTradeWithDate;
        m[2320] = bOnOptionSequence;
        for (uint16_t w : {2318, 318}) m[w] = bOnSequence;
        for (uint16_t w : {320, 321}) m[w] = bOnCompressedTicks;
        m[2321] = bOnOptionCompressedTicks;
        for (uint16_t w : {2311, 311, 2312, 312}) m[w] = bOnBook;
        for (uint8_t b : {0xB0, 0xB1, 0xC0, 0xC1}) m[wBytes(0x2A, b)] = bOnBookLevel;
        for (uint16_t w : {2313, 313}) m[w] = bOnOrderTotals;
        m[wBytes(0x2A, 0x37)] = bOnOrderTotals;
        for (uint16_t w : {2315, 315}) m[w] = bOnSnapshot;
        for (uint16_t w : {3315, 1315}) m[w] = bOnSnapshotWithPrevious;
        for (uint16_t w : {2316, 316}) m[w] = bOnStatistics;
        m[319] = bOnCounter;
        m[wBytes(0x2A, 0x35)] = bOnShortStatistics;
        m[wBytes(0x2A, 0x32)] = bOnShortSnapshot;
        m[wBytes(0x2A, 0x36)] = bOnShortStatus;
        for (uint16_t w : {2309, 309}) m[w] = bOnLimits;
        m[wBytes(0x2A, 0x43)] = bOnLimits;
        m[2317] = bOnContractInfo;
        for (uint16_t w : {317, 11}) m[w] = bOnBaseData;
        m[301] = bOnCompactBaseData;
        for (uint16_t w : {12, 302}) m[w] = bOnCompactBidAsk;
        for (uint16_t w : {13, 303}) m[w] = bOnCompactHighLow;
        for (uint16_t w : {40, 306}) m[w] = bOnCompactHigh;
        for (uint16_t w : {41, 307}) m[w] = bOnCompactLow;
        m[56] = bOnCompactReference;
        for (uint16_t w : {14, 304}) m[w] = bOnCompactOpenBidAsk;
        for (uint16_t w : {15, 305}) m[w] = bOnCompactBestQuotes;
        for (uint16_t w : {44, 308}) m[w] = bOnCompactOpen;
        m[49] = bOnOpenInterest;
        m[48] = bOnOpenInterestVolume;
        m[52] = bOnTime;
        m[322] = bOnContract;
        m[422] = bOnExchangeId;
        m[324] = bOnPreviousDay;
        m[325] = bOnDerivedBook;
        m[350] = bOnStatusNotice;
        m[326] = bOnEntryLists;
        m[327] = bOnStatusBits;
        m[1141] = bOnPair;
        m[4142] = bOnTwoBytes;
        for (uint16_t w : {9293, 9495}) m[w] = bOnTrialBook;
        m[9697] = bOnTrialTrade;
        m[50001] = bOnOrderCounts;
        // These second bytes lead to codes 2309 to 2313 and 2315 to 2318, which are in this table
        // with handlers of their own, so the forwarding ends after one step.
        for (uint8_t b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11, 0x12, 0x54}) m[wBytes(0x2A, b)] = bOnStarSubcode;
        for (uint16_t w : {16, 17, 38, 39, 42, 43, 45, 50, 51, 53, 57, 34952}) m[w] = bIgnore;
        return m;
    }();
    return s;
}

}  // namespace

// ---- shared routines ------------------------------------------------------------------

int32_t iExpandShortKey(uint8_t* pOut, const uint8_t* p, int32_t iLength) {
    // The short key comes as market, product, sub-code; the long one as sub-code, product, zero,
    // market with its top bit set. Bytes 14 03 21 in hex become key 0x94000321. The output needs
    // iLength + 1 bytes and must not overlap the input. Anything shorter than the 5-byte head
    // gives 0, which no expected length matches.
    if (!pOut || !p || iLength < 5) return 0;
    pOut[0] = p[0];
    pOut[1] = p[1];
    pOut[2] = p[4];                         // sub-code
    pOut[3] = p[3];                         // product code
    pOut[4] = 0;
    pOut[5] = static_cast<uint8_t>(p[2] | 0x80);  // market byte
    std::memcpy(pOut + 6, p + 5, static_cast<size_t>(iLength - 5));
    return iLength + 1;
}

T_MisQuoteRecord* pFindOrAddRecord(T_MisContext& c, uint32_t dwKey) {
    // The store's filter is asked first, even for a record that already exists, unless the context
    // accepts all keys. Null therefore means refused or not added, and callers must test for it.
    if (!c.bAcceptAll && !c.rStore.bAccepts(dwKey)) return nullptr;
    if (T_MisQuoteRecord* r = c.rStore.pFind(dwKey)) return r;
    if (!c.rStore.bAdd(dwKey)) return nullptr;
    return c.rStore.pFind(dwKey);
}

T_MisQuoteRecord* pFindOrAddShortKey(T_MisContext& c, const uint8_t* pKey3) {
    // The same key that iExpandShortKey produces, built directly from the three bytes; the two
    // must stay in step, or a short and a long packet would reach different records.
    const uint32_t dwKey = static_cast<uint32_t>(pKey3[2]) | static_cast<uint32_t>(pKey3[1]) << 8 |
                           static_cast<uint32_t>(pKey3[0] | 0x80) << 24;
    return pFindOrAddRecord(c, dwKey);
}

T_MisQuoteRecord* pFindOrAddOption(T_MisContext& c, T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut) {
    bool bCreated = false;
    T_MisQuoteRecord* r = c.rStore.pFindOption(rFuture, iStrike, byCallPut, true, bCreated);
    // A new option starts with its future's status, since packets may never name its own. An
    // existing one is left as it is.
    if (r && bCreated) r->byStatus = rFuture.byStatus;
    return r;
}

// Maps a key to the one whose trading date its options follow; the market is kept and only product
// and sub-code change. A product without a rule is its own underlying.
uint32_t dwUnderlyingKey(uint32_t dwKey) {
    const uint32_t uSub = dwKey & 0xFF, uProduct = dwKey >> 8 & 0xFFFF, uMarket = dwKey >> 24;
    auto key = [&](uint32_t s, uint32_t product) { return s | product << 8 | uMarket << 24; };
    switch (uProduct) {
    case 1: return key(uSub, 2);
    case 12: case 13: return key(uSub, 0);
    case 15: case 16: {
        // The sub-code holds the last digit of the year in its high half and the month in its low
        // half. These products move on one month: 0x5C, month 12 of year 5, becomes 0x61, and 0x9C
        // becomes 0x01.
        uint32_t uMonth = (uSub & 0x0F) + 1, uYear = uSub >> 4;
        if (uMonth > 12) {
            uMonth = 1;
            uYear = (uYear + 1) % 10;
        }
        return key(uYear << 4 | uMonth, 0);
    }
    default: return dwKey;
    }
}

T_MisQuoteRecord* pFindQuoteRecord(T_MisContext& c, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut,
                                   bool bUseUnderlying) {
    T_MisQuoteRecord* f = pFindOrAddRecord(c, dwKey);
    if (!f || iStrike == 0) return f;
    T_MisQuoteRecord* o = pFindOrAddOption(c, *f, iStrike, byCallPut);
    // Only options of market 0x94 take a date from elsewhere, and only when the caller's packet
    // has none that it wants compared with the option's own.
    if (!o || !bUseUnderlying || byMarket(dwKey) != 0x94) return o;
    T_MisQuoteRecord* u = c.rStore.pFind(dwUnderlyingKey(dwKey));
    // The underlying is only looked up, not created; until it exists, the option's own future
    // stands in for it.
    if (!u) u = f;
    // An underlying without a date must not erase one the option already has.
    if (bHasTradeDate(*u)) {
        o->byTradeMonth = u->byTradeMonth;
        o->byTradeDay = u->byTradeDay;
        o->byPrevMonth = u->byPrevMonth;
        o->byPrevDay = u->byPrevDay;
    }
    return o;
}

void vUpdateOpenHighLow(T_MisQuoteRecord& r, int32_t iPrice) {
    // A packet without a price must not pull the day's low to 0.
    if (iPrice <= 0) return;
    // An open of 0 stands for no trade yet today, so the first price sets all three. Clearing the
    // open at a day change is what starts the range again.
    if (r.ai[MF_OPEN] == 0) {
        r.ai[MF_OPEN] = r.ai[MF_HIGH] = r.ai[MF_LOW] = iPrice;
    } else if (iPrice > r.ai[MF_HIGH]) {
        r.ai[MF_HIGH] = iPrice;
    } else if (iPrice < r.ai[MF_LOW]) {
        r.ai[MF_LOW] = iPrice;
    }
}

bool bIsOuterTrade(int32_t iPrice, int32_t iBid, int32_t iAsk, int32_t iReference) {
    // Without any quotes the reference decides. With only an ask the trade counts as inside, with
    // only a bid as outside.
    if (!iBid && !iAsk) return iPrice >= iReference;
    if (!iBid) return false;
    if (!iAsk) return true;
    // Compares with the middle of bid and ask without dividing: for 100 and 103, price 101 gives
    // 202 against 203 and is inside, 102 gives 204 and is outside. A price exactly in the middle
    // is outside. The sums are made in 64 bits because large prices would overflow.
    return 2LL * iPrice >= static_cast<int64_t>(iBid) + iAsk;
}

uint16_t wFoldTickTime(int64_t llSeconds) {
    // Seconds since 05:00, with the second modulo for times before the first 05:00. 09:00 gives
    // 14400. Values past 64800, which is 23:00, start again so that the result fits 16 bits: 23:30
    // would be 66600 and becomes 1800.
    const int64_t t = ((llSeconds - 18000) % 86400 + 86400) % 86400;
    return static_cast<uint16_t>(t <= 64800 ? t : t - 64800);
}

void vScaleTickPrices(T_MisContext& c, T_MisTickNotice& n, uint32_t dwKey, const T_MisQuoteRecord& r) {
    // The factor comes from the store for this record and key. Only the notice is changed, not the
    // record, and its volume is left as it is.
    const int32_t f = c.rStore.iPriceFactor(r, dwKey);
    if (f == 1) return;
    // A damaged tick's price times the factor can leave 32 bits: held at the end of the range.
    n.iBid = iClampToInt32(static_cast<int64_t>(n.iBid) * f);
    n.iAsk = iClampToInt32(static_cast<int64_t>(n.iAsk) * f);
    n.iPrice = iClampToInt32(static_cast<int64_t>(n.iPrice) * f);
}

void vClearTrialFields(T_MisQuoteRecord& r) {
    // Relies on the trial fields lying together in the field list, from MF_TRIAL_VALUE up to
    // MF_TRIAL_END.
    for (int32_t i = MF_TRIAL_VALUE; i < MF_TRIAL_END; ++i) r.ai[static_cast<size_t>(i)] = 0;
}

bool bCopyEntries(const uint8_t* pList, int32_t iLength, std::vector<uint8_t>& vOut) {
    vOut.clear();
    if (!pList || iLength < 1) return true;
    // The count is in bits 3 to 5 of the header byte, but no more entries are copied than the
    // bytes hold: a header that says 7 in a list of 37 bytes yields four. An empty or missing list
    // gives an empty result and still answers true.
    const int32_t n = pList[0] >> 3 & 7;
    const int32_t iHave = (iLength - 1) / 9;
    vOut.assign(pList + 1, pList + 1 + 9 * (n < iHave ? n : iHave));
    return true;
}

// A block is the header byte and room for four entries of 9 bytes; pBlock must have all 37 bytes
// readable.
void vReadStateBlock(const uint8_t* pBlock, std::vector<uint8_t>& vOut) { bCopyEntries(pBlock, 37, vOut); }

T_MisHandler pMisHandler(uint16_t wCode) {
    // Looked up with find, so an unknown code does not add an empty entry to the shared table.
    auto it = rTable().find(wCode);
    return it == rTable().end() ? nullptr : it->second;
}

bool bDispatchMisPacket(T_MisContext& c, const uint8_t* p, uint16_t wLength) {
    // One leading bar is a separator and not part of the packet, so the code begins behind it. The
    // length is tested after this step, since a bar and a single byte are too short for a code.
    if (p && wLength > 0 && p[0] == '|') {
        ++p;
        --wLength;
    }
    if (!p || wLength < 2) return false;
    T_MisHandler h = pMisHandler(u16(p, 0));
    return h && h(c, p, wLength);
}
