/*
 * Builds packets byte by byte, hands them to bDispatchMisPacket and checks the record left in the
 * store, the notices appended to the change and tick lists and, for order counts, the message sent
 * on a channel. The fixture holds one store, both lists and a context tying them together, so
 * packets fed within a test act on the same records and their order matters. Compressed codes take
 * their content from a fixed reader set up beforehand, not from the payload. The last group fills
 * packets with their own offsets and uses a fresh store per case, so expected values can be read
 * off the layout.
 */
#include "kernel/MisPacketHandlers.h"
#include "support/TraceCapture.h"

#include "foundation/Channel.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;

// Little-endian packet builder.
struct B {
    T_Bytes v;
    B& w(uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
        return *this;
    }
    // The value goes through uint32_t before the shift, so a negative number gives its two's
    // complement bytes: -1 becomes FF FF FF FF. Callers rely on this when they pass a key such as
    // 0x94000121, which is negative as an int32_t.
    B& d(int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(uint32_t(x) >> (8 * i)));
        return *this;
    }
    B& b(uint8_t x) {
        v.push_back(x);
        return *this;
    }
    B& fill(size_t n, uint8_t x) {
        v.insert(v.end(), n, x);
        return *this;
    }
};

constexpr uint32_t kKey = 0x94000121;  // sub-code 0x21, product 1, market 0x94

// Written with d(), the key goes out as sub-code, two product bytes, then market: dwKey(0x21, 1,
// 0x94) is 0x94000121 and gives 21 01 00 94. The market is widened before the shift by 24, because
// as a plain int a market with bit 7 set would reach the sign bit.
uint32_t dwKey(uint8_t bySub, uint16_t wProduct, uint8_t byMarket) {
    return bySub | uint32_t(wProduct) << 8 | uint32_t(byMarket) << 24;
}

// Stands in for the shell's reader: every payload gives the same record.
struct T_FixedReader : I_MisCompressedReader {
    T_MisCompressedRecord t;
    // Mutable because bRead is const. It starts at -1 so that a reader that was not called cannot
    // be mistaken for one that got an empty payload.
    mutable int32_t iLastLength = -1;
    bool bRead(const uint8_t*, int32_t iLength, T_MisCompressedRecord& o) const override {
        iLastLength = iLength;
        o = t;
        return true;
    }
};

class MisHandlers : public ::testing::Test {
protected:
    MisHandlers() { m_tContext.pCompressedReader = &m_oReader; }
    // The length is narrowed to 16 bits, so a packet built here must stay below 65536 bytes or the
    // dispatcher would be told a shorter one.
    bool bFeed(const T_Bytes& a) { return bDispatchMisPacket(m_tContext, a.data(), uint16_t(a.size())); }
    T_MisQuoteRecord& rRecord(uint32_t k = kKey) {
        T_MisQuoteRecord* p = m_oStore.pFind(k);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE does not end the test, so a missing record still needs something for the
        // reference to name. This fallback is shared by the whole run, and whatever a test writes
        // to it stays there.
        static T_MisQuoteRecord s_none;
        return p ? *p : s_none;
    }
    // A futures trade (code 2310) in the long form.
    T_Bytes aTrade(int32_t iPrice, int32_t iTime = 36000, uint16_t wTick = 0, uint32_t k = kKey) {
        // Offsets in the 37 bytes: key 2, strike 6, call/put 10, price 11, volume 15, time 19,
        // total volume 23, two trade counts 27 and 31, tick counter 35. Strike 0 makes it a trade
        // of the futures record instead of an option series.
        return B().w(2310).d(int32_t(k)).d(0).b(0).d(iPrice).d(2).d(iTime).d(10).d(3).d(4).w(wTick).v;
    }
    C_MisQuoteStore m_oStore;
    std::vector<T_MisChangeNotice> m_vChanges;
    std::vector<T_MisTickNotice> m_vTicks;
    T_FixedReader m_oReader;
    // The context refers to the store and the two lists above it, so they must live as long as it
    // does. The last null leaves the order count channel closed, and the reader is connected in
    // the constructor body.
    T_MisContext m_tContext{m_oStore, true, false, &m_vChanges, &m_vTicks, nullptr};
};

// Runs each code at its accepted lengths and just outside them. The long form must add exactly one
// change notice; the short form, where there is one, is a byte less because its key has three
// bytes instead of four or because the values follow such a key.
TEST_F(MisHandlers, EveryCodeChecksItsLengthsAndAnnouncesTheChange) {
    struct T_Case {
        uint16_t wCode;
        int32_t iLong, iShort;  // 0: no short form
    };
    // A star code is the byte 0x2A followed by a second byte, read as one little-endian number:
    // star(0x34) is 0x342A, on the wire 2A 34.
    auto star = [](uint8_t b) { return uint16_t(0x2A | b << 8); };
    const T_Case cases[] = {
        {2310, 37, 36}, {310, 37, 36},    {star(0x34), 37, 36}, {2319, 41, 40}, {2320, 37, 36}, {2318, 31, 30},
        {318, 31, 30},  {2311, 51, 50},   {312, 51, 50},        {2313, 31, 30}, {star(0x37), 31, 30},
        {2315, 43, 42}, {3315, 83, 82},   {1315, 83, 82},       {2316, 32, 31}, {316, 32, 31}, {319, 13, 12},
        {2309, 23, 22}, {star(0x43), 23, 22}, {2317, 50, 49},   {317, 45, 44},  {11, 45, 44},  {301, 56, 55},
        {12, 14, 13},   {302, 18, 17},    {13, 10, 9},          {303, 12, 11},  {40, 8, 7},    {306, 9, 8},
        {41, 8, 7},     {307, 9, 8},      {56, 8, 7},           {14, 14, 13},   {304, 18, 17}, {15, 10, 9},
        {305, 12, 11},  {44, 10, 9},      {308, 12, 11},        {49, 9, 8},     {48, 12, 11},  {52, 10, 9},
        {star(0x35), 27, 0}, {star(0x32), 36, 0}, {star(0x36), 9, 0}, {star(0xB0), 14, 0}, {star(0xC1), 14, 0},
        {324, 17, 0},   {325, 27, 0},     {326, 7, 0},          {327, 7, 0},    {4142, 8, 0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.wCode);
        // Every byte after the code 1: times, strikes and levels are set.
        auto packet = [&](int32_t n) { return B().w(c.wCode).fill(size_t(n - 2), 0x01).v; };
        // Counted per packet, since the list keeps growing over all cases.
        const size_t uBefore = m_vChanges.size();
        EXPECT_TRUE(bFeed(packet(c.iLong))) << "long form";
        EXPECT_EQ(m_vChanges.size(), uBefore + 1);
        if (c.iShort) {
            EXPECT_TRUE(bFeed(packet(c.iShort))) << "short form";
        }
        const int32_t iWrong = c.iLong + 1;
        EXPECT_FALSE(bFeed(packet(iWrong)));
        // One byte less is the short form for most rows and was accepted above, so it is tested as
        // a wrong length just for the rows without one: star(0x35) takes 27 bytes and refuses both
        // 26 and 28.
        if (c.iLong - 1 != c.iShort) {
            EXPECT_FALSE(bFeed(packet(c.iLong - 1)));
        }
    }
    // Codes with a range of lengths.
    struct T_Range {
        uint16_t wCode;
        std::vector<int32_t> vAccepted, vRefused;
    };
    // The refused lengths are not always outside the ends: code 322 takes 10 and 15 but not 11,
    // and 18 but not 16, so its accepted lengths are not one unbroken range. For 320, 321 and 2321
    // the upper end also bounds the compressed payload.
    for (const T_Range& c : {T_Range{422, {12, 32}, {11, 33}}, T_Range{322, {10, 15, 18, 43}, {11, 16, 44}},
                             T_Range{1141, {19, 40}, {18}}, T_Range{9697, {23}, {22}}, T_Range{320, {13, 142}, {12, 143}},
                             T_Range{321, {13, 142}, {12, 143}}, T_Range{2321, {19, 147}, {18, 148}}}) {
        for (int32_t n : c.vAccepted) {
            const size_t uBefore = m_vChanges.size();
            EXPECT_TRUE(bFeed(B().w(c.wCode).fill(size_t(n - 2), 1).v)) << c.wCode << " " << n;
            EXPECT_EQ(m_vChanges.size(), uBefore + 1) << c.wCode << " " << n;
        }
        for (int32_t n : c.vRefused) EXPECT_FALSE(bFeed(B().w(c.wCode).fill(size_t(n - 2), 1).v)) << c.wCode << " " << n;
    }
    // Ignored and unknown codes.
    for (uint16_t w : {16, 34952, 42, 777})
        EXPECT_FALSE(bFeed(B().w(w).fill(40, 1).v)) << w;
}

// Follows one record through several trades: which side a trade falls on, how open, high and low
// move, and what the tick notice carries. The reference r is kept over later feeds, so the record
// must stay at its address while packets are applied.
TEST_F(MisHandlers, TradeSideOpenHighLowAndTickNotice) {
    ASSERT_TRUE(bFeed(aTrade(1000)));  // no best quotes: at the reference 0, outside
    T_MisQuoteRecord& r = rRecord();
    EXPECT_EQ(r.byInOut, kOutside);
    EXPECT_EQ(r.ai[MF_OPEN], 1000);
    EXPECT_EQ(r.ai[MF_HIGH], 1000);
    EXPECT_EQ(r.ai[MF_LOW], 1000);
    // With a bid of 990 and an ask of 1010 the cases split at the middle, 1000: a price on it
    // counts as outside, 999 as inside. The quotes are written straight into the record because a
    // trade packet brings none.
    r.ai[MF_BID1] = 990;
    r.ai[MF_ASK1] = 1010;
    struct T_Case {
        int32_t iPrice;
        uint8_t byInOut;
        int32_t iHigh, iLow;
    };
    for (const T_Case& c : {T_Case{1000, kOutside, 1000, 1000}, T_Case{999, kInside, 1000, 999},
                            T_Case{1005, kOutside, 1005, 999}}) {
        ASSERT_TRUE(bFeed(aTrade(c.iPrice)));
        EXPECT_EQ(r.byInOut, c.byInOut) << c.iPrice;
        EXPECT_EQ(r.ai[MF_HIGH], c.iHigh);
        EXPECT_EQ(r.ai[MF_LOW], c.iLow);
    }
    // The packet's own total of 10 is stored, not summed: four trades have been fed and the total
    // is still 10.
    EXPECT_EQ(r.ai[MF_TOTAL_VOLUME], 10);
    EXPECT_EQ(r.ai[MF_LAST_TIME], 36000);
    ASSERT_EQ(m_vTicks.size(), 4u);
    // This refers into the vector, so it must not be used after another packet is fed: appending a
    // notice may move the elements.
    const T_MisTickNotice& t = m_vTicks.back();
    // The unary plus passes a promoted copy instead of the field itself, so the macro takes no
    // reference to the member and a one-byte value is printed as a number.
    EXPECT_EQ(+t.byFlags, 0x80);
    EXPECT_EQ(+t.wTime, wFoldTickTime(36000));
    EXPECT_EQ(+t.iPrice, 1005);
    EXPECT_EQ(+t.iBid, 990);
    EXPECT_EQ(+t.dwKey, kKey);
    // The notice carries the counter from before the trade and the record the one after it. The
    // packets bring tick 0, so the record counts on by itself: notices 0, 1, 2, 3 and then 4 in
    // the record.
    EXPECT_EQ(+t.wTickCounter, 3);
    EXPECT_EQ(r.wTickCounter, 4);
    EXPECT_EQ(r.dwTradeSequence, 4u);
    EXPECT_FALSE(bFeed(aTrade(1000, 0))) << "a trade without time";
    // As the shell hands them on: a '|' and then the 37 bytes.
    for (auto [iPrice, byInOut] : {std::pair<int32_t, uint8_t>{1000, kOutside}, {999, kInside}}) {
        // The prefixed packet has 38 bytes and must be treated like the plain one. The two prices
        // lie on either side of the middle, so the second result cannot be left over from the
        // first.
        T_Bytes a = aTrade(iPrice);
        a.insert(a.begin(), '|');
        ASSERT_TRUE(bFeed(a)) << iPrice;
        EXPECT_EQ(r.byInOut, byInOut) << iPrice;
    }

    // The short form (3-byte key, one byte shorter) is the same packet.
    const T_Bytes aShort = B().w(2310).b(0x14).b(0x01).b(0x21).d(0).b(0).d(1000).d(2).d(36000).d(10).d(3).d(4).w(0).v;
    ASSERT_EQ(aShort.size(), 36u);
    C_MisQuoteStore other;
    // Both notice lists are null here: the dispatcher must accept a caller that wants just the
    // store updated. The key bytes 14 01 21 must come out as market 0x94, bit 7 being put back.
    T_MisContext c2{other, true, false, nullptr, nullptr, nullptr};
    ASSERT_TRUE(bDispatchMisPacket(c2, aShort.data(), 36));
    T_MisQuoteRecord* p = other.pFind(dwKey(0x21, 1, 0x94));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ai[MF_PRICE], 1000);
    EXPECT_EQ(p->ai[MF_TOTAL_VOLUME], 10);
}

// A sequence tick takes its day from the record's last time, which comes
// from the server: a last time near the end of 32 bits sends no tick, with
// a trace line, and the record still takes the packet.
TEST_F(MisHandlers, ASequenceTickOfALastTimeAtTheEndOf32BitsIsNotSent) {
    struct T_Case {
        int32_t iLast;
        uint16_t wFolded;
        bool bTick;
    };
    // INT32_MAX lies 11647 seconds into its day and INT32_MIN 74752 seconds into its own, so other
    // times of those days do not fit in 32 bits. At the low end, 30000 unfolds to 48000, which is
    // too early, while 600 can stand for 83400, which fits.
    for (const T_Case& c : {T_Case{INT32_MIN + 1792, 30000, false}, T_Case{INT32_MAX - 100, 65000, false},
                            T_Case{INT32_MIN + 1792, 600, true}, T_Case{1700000000, 30000, true}}) {
        SCOPED_TRACE(c.iLast);
        m_vTicks.clear();
        // Code 52 sets the last time and nothing else these checks look at, so each row starts
        // from its own last time although the record is shared.
        ASSERT_TRUE(bFeed(B().w(52).d(int32_t(kKey)).d(c.iLast).v));
        ASSERT_EQ(rRecord().ai[MF_LAST_TIME], c.iLast);
        // Created after the first packet, so a line found here comes from the sequence packet.
        C_TraceCapture trace;
        // Code 2318: key, strike, call/put, folded time, price at 21, sequence at 29.
        ASSERT_TRUE(bFeed(B().w(2318).d(int32_t(kKey)).d(0).b(0).w(c.wFolded).fill(8, 0).d(1000).fill(4, 0).w(5).v));
        EXPECT_EQ(m_vTicks.size(), c.bTick ? 1u : 0u);
        EXPECT_EQ(trace.bHasLineStarting("[MisPacket]"), !c.bTick);
        // The packet's sequence 5 leaves the counter at 6 in every row, also where no tick went
        // out.
        EXPECT_EQ(rRecord().wTickCounter, 6);
    }
}

// The price factor of the store multiplies the price in the tick notice, and the product is held
// at the ends of 32 bits. 33752064 * 100 is 3375206400; cut to 32 bits it would turn into
// -919760896.
TEST_F(MisHandlers, ScaledTickPricesStayInRange) {
    m_oStore.m_iPriceFactor = 100;
    struct T_Case {
        int32_t iPrice, iWant;
    };
    for (const T_Case& c : {T_Case{1234, 123400}, T_Case{33752064, INT32_MAX}, T_Case{-33752064, INT32_MIN}}) {
        m_vTicks.clear();
        ASSERT_TRUE(bFeed(aTrade(c.iPrice)));
        ASSERT_EQ(m_vTicks.size(), 1u) << c.iPrice;
        EXPECT_EQ(+m_vTicks[0].iPrice, c.iWant) << c.iPrice;
    }
}

// A code 2319 trade carries month and day at offsets 39 and 40. A date other than the record's
// moves the old date and reference into the previous-day fields before the new trade is applied.
TEST_F(MisHandlers, TradeWithADateRollsTheTradingDay) {
    auto trade = [&](uint8_t m, uint8_t d, int32_t iPrice, int32_t iVolume, int32_t iSeq) {
        return B().w(2319).d(int32_t(kKey)).d(0).b(0).d(iPrice).d(iVolume).d(36000).d(50).d(1).d(2).d(iSeq).b(m).b(d).v;
    };
    ASSERT_TRUE(bFeed(trade(12, 16, 1000, 5, 7)));
    T_MisQuoteRecord& r = rRecord();
    // Set by hand between the two days, so the checks can tell fields that survive the roll from
    // fields that are cleared.
    r.ai[MF_REFERENCE] = 990;
    r.ai[MF_OPEN_INTEREST] = 55;
    r.ai[MF_SETTLEMENT] = 995;
    r.byStatus = 3;
    EXPECT_EQ(r.wTickCounter, 8);
    ASSERT_TRUE(bFeed(trade(12, 17, 1010, 1, 0)));
    EXPECT_EQ(r.byPrevMonth, 12);
    EXPECT_EQ(r.byPrevDay, 16);
    EXPECT_EQ(r.ai[MF_PREV_REFERENCE], 990);
    // The compressed codes differ here: their day roll sets the reference back to 0.
    EXPECT_EQ(r.ai[MF_REFERENCE], 990) << "kept";
    EXPECT_EQ(r.ai[MF_OPEN_INTEREST], 55) << "kept";
    EXPECT_EQ(r.ai[MF_SETTLEMENT], 0) << "the day's statistics start again";
    EXPECT_EQ(r.byStatus, 3);
    EXPECT_EQ(r.ai[MF_OPEN], 1010) << "the first trade of the new day opens it";
    EXPECT_EQ(r.byTradeDay, 17);
    EXPECT_EQ(r.wTickCounter, 1) << "counters start again";
    // A packet without price and volume only carries the previous day.
    const T_Bytes prev = B().w(2319).d(int32_t(kKey)).d(0).b(0).d(0).d(0).d(36500).d(0).d(0).d(980).b(12).b(15).w(0).b(12).b(17).v;
    // Same length and code as a trade, but the later bytes mean something else: the previous
    // reference is at 31, the previous date at 35 and the trading date at 39. It takes the
    // previous day from 16 to 15 and the previous reference from 990 to 980.
    ASSERT_TRUE(bFeed(prev));
    EXPECT_EQ(r.byPrevDay, 15);
    EXPECT_EQ(r.ai[MF_PREV_REFERENCE], 980);
    EXPECT_EQ(r.ai[MF_LAST_TIME], 36500);
}

// Limits that arrive as 0 on market 0x94 are worked out as the reference plus and minus a tenth of
// it: 1000 gives 1100 and 900. A limit that does arrive is stored as it came, as the star packet
// with 1200 shows.
TEST_F(MisHandlers, LimitsOfMarket94AreFilledFromTheReference) {
    ASSERT_TRUE(bFeed(B().w(2309).d(int32_t(kKey)).d(0).b(0).d(0).d(1000).d(0).v));
    EXPECT_EQ(rRecord().ai[MF_LIMIT_UP], 1100);
    EXPECT_EQ(rRecord().ai[MF_LIMIT_DOWN], 900);
    EXPECT_EQ(rRecord().ai[MF_REFERENCE], 1000);
    const uint32_t k2 = dwKey(0x21, 1, 0x95);
    ASSERT_TRUE(bFeed(B().w(2309).d(int32_t(k2)).d(0).b(0).d(0).d(1000).d(0).v));
    EXPECT_EQ(rRecord(k2).ai[MF_LIMIT_UP], 0) << "other markets keep what came";
    // The star form on market 20 runs the limits handler.
    ASSERT_TRUE(bFeed(B().b(0x2A).b(0x09).b(20).b(3).b(0x21).d(0).b(0).d(1200).d(1100).d(1000).v));
    EXPECT_EQ(rRecord(dwKey(0x21, 3, 0x94)).ai[MF_LIMIT_UP], 1200);
    // The same bytes with market 21 are refused: this star code is taken for market byte 20, which
    // is 0x14 and stands for 0x94 with bit 7 cleared.
    EXPECT_FALSE(bFeed(B().b(0x2A).b(0x09).b(21).b(3).b(0x21).d(0).b(0).d(1200).d(1100).d(1000).v));
}

TEST_F(MisHandlers, LimitsFromAnExtremeReferenceStayInRange) {
    // A reference near the ends of the range: the 10% step is taken in 64
    // bits and the limit held at the end instead of wrapping.
    struct {
        int32_t iReference, iUp, iDown;
    } cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX - 214748364},
        {INT32_MIN, INT32_MIN, INT32_MIN + 214748364},
        {-1000, -1100, -900},
    };
    // The step has the sign of the reference, so for -1000 the upper limit is the lower number,
    // -1100. For INT32_MAX the step is 214748364: the sum is held at INT32_MAX and the difference
    // still fits.
    for (const auto& c : cases) {
        ASSERT_TRUE(bFeed(B().w(2309).d(int32_t(kKey)).d(0).b(0).d(0).d(c.iReference).d(0).v));
        EXPECT_EQ(rRecord().ai[MF_LIMIT_UP], c.iUp) << c.iReference;
        EXPECT_EQ(rRecord().ai[MF_LIMIT_DOWN], c.iDown) << c.iReference;
    }
}

TEST(MisRoutines, FoldedTimesAndUnderlyings) {
    struct T_Case {
        int64_t llSeconds;
        uint16_t wFolded;
    };
    // The expected values follow from the time of day less five hours, wrapped to a day and then
    // taken modulo 64800. 86399 gives 68399 and so 3599; 01:00 on the next day gives 72000 and so
    // 7200. Two times of day 64800 seconds apart therefore share one folded value.
    for (const T_Case& c : {T_Case{5 * 3600, 0}, T_Case{23 * 3600, 64800}, T_Case{86399, 3599},
                            T_Case{86400 + 3600, 7200}, T_Case{86400 * 3 + 12 * 3600, 7 * 3600}})
        EXPECT_EQ(wFoldTickTime(c.llSeconds), c.wFolded) << c.llSeconds;
    struct T_Under {
        uint32_t dwOption, dwUnder;
    };
    // An underlying may differ from the option in sub-code and product, while the market stays the
    // same in these rows. The last row is a key that leads to itself.
    for (const T_Under& c : {T_Under{dwKey(0x1C, 15, 0x94), dwKey(0x21, 0, 0x94)},
                             T_Under{dwKey(0x95, 16, 0x94), dwKey(0x96, 0, 0x94)},
                             T_Under{dwKey(0x9C, 15, 0x94), dwKey(0x01, 0, 0x94)},
                             T_Under{dwKey(0x21, 1, 0x94), dwKey(0x21, 2, 0x94)},
                             T_Under{dwKey(0x21, 12, 0x94), dwKey(0x21, 0, 0x94)},
                             T_Under{dwKey(0x21, 7, 0x94), dwKey(0x21, 7, 0x94)}})
        EXPECT_EQ(dwUnderlyingKey(c.dwOption), c.dwUnder) << std::hex << c.dwOption;
    // The arguments are price, bid, ask and reference. The reference decides just when both quotes
    // are 0; with a single quote the price is compared with that one, so 100 under an ask of 101
    // is inside although it is above the reference of 90.
    EXPECT_TRUE(bIsOuterTrade(100, 0, 0, 100));
    EXPECT_FALSE(bIsOuterTrade(100, 0, 101, 90));
    EXPECT_TRUE(bIsOuterTrade(100, 99, 0, 120));
}

// A code 2310 trade carries no date, so a new series has to get one from elsewhere. Sub-code 0x1C
// with product 15 leads to sub-code 0x21 with product 0, whose record must therefore exist with
// its date before the option trade is fed.
TEST_F(MisHandlers, OptionsTakeTheTradingDateOfTheirUnderlying) {
    const uint32_t kUnder = dwKey(0x21, 0, 0x94), kOption = dwKey(0x1C, 15, 0x94);
    m_oStore.bAdd(kUnder);
    m_oStore.pFind(kUnder)->byTradeMonth = 12;
    m_oStore.pFind(kUnder)->byTradeDay = 16;
    ASSERT_TRUE(bFeed(B().w(2310).d(int32_t(kOption)).d(15000).b('C').d(150).d(1).d(36000).d(1).d(1).d(0).w(0).v));
    bool bCreated = false;
    // False asks for a lookup without creating, so a result that is not null shows that the packet
    // itself made the series.
    T_MisQuoteRecord* p = m_oStore.pFindOption(rRecord(kOption), 15000, 'C', false, bCreated);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->byTradeMonth, 12);
    EXPECT_EQ(p->byTradeDay, 16);
    EXPECT_EQ(p->ai[MF_PRICE], 150);
    EXPECT_EQ(+m_vChanges.back().iStrike, 15000);
    EXPECT_EQ(m_vChanges.back().byCallPut, 'C');
}

// Order count records update the store and go out on a channel. The trade-time record is sent with
// the running totals added, and only after a totals packet has arrived since the last such send.
TEST_F(MisHandlers, OrderCountsGoOutOnTheirChannel) {
    N_System::N_Channel::C_Channel out, in;
    // The broadcaster and the listener meet by name, so both strings must be the same.
    out.iOpenBroadcaster("TFE委買賣量");
    in.iOpenListener("TFE委買賣量");
    const uint8_t aKey[4] = {0x21, 0x01, 0x00, 0x94};
    auto record = [&](uint8_t byKind, int32_t iField, int32_t iValue) {
        // The four key bytes are kKey in little-endian order, and the kind goes into the low bits
        // of the first byte.
        T_Bytes a{uint8_t(0x80 | byKind), 0x41, 0x09, aKey[0], aKey[1], aKey[2], aKey[3], 0x01};
        uint8_t id[4], v[5];
        // Field id and value are encoded in a varying number of bytes; the returned lengths tell
        // how much of each buffer belongs in the packet.
        const int32_t n = iEncodeFieldId(iField, id), m = iEncodeDyInt32(iValue, v);
        a.insert(a.end(), id, id + n);
        a.insert(a.end(), v, v + m);
        T_Bytes packet = B().w(50001).v;
        packet.insert(packet.end(), a.begin(), a.end());
        return packet;
    };
    EXPECT_FALSE(bFeed(record(6, iDyFieldId("現委託筆數"), 9))) << "the channel is closed";
    m_tContext.pOrderCounts = &out;
    m_oStore.bAdd(kKey);
    ASSERT_TRUE(bFeed(record(6, iDyFieldId("現委託筆數"), 9)));
    EXPECT_EQ(rRecord().iOrderCount, 9);
    ASSERT_TRUE(in.bHasMessage());
    // The first message is taken off so that the next bHasMessage can only be answered by the
    // second.
    in.vPopFront();
    EXPECT_FALSE(bFeed(record(5, iDyFieldId("成交時間"), 36000))) << "totals not updated yet";
    // Code 2313 sets byOrderUpdated along with the totals, which is what lets the same trade-time
    // record through this time. Its five values are the four order totals and the total volume,
    // hence 11 and 44 in the message below.
    ASSERT_TRUE(bFeed(B().w(2313).d(int32_t(kKey)).d(0).b(0).d(11).d(22).d(33).d(44).d(55).v));
    ASSERT_TRUE(bFeed(record(5, iDyFieldId("成交時間"), 36000)));
    ASSERT_TRUE(in.bHasMessage());
    T_DyPacketRecord sent;
    ASSERT_TRUE(sent.bParse(in.pFrontData(), in.iFrontSize()));
    C_DyValueHolder v;
    ASSERT_TRUE(sent.bGetValue(iDyFieldId("買進累計委託筆數"), v));
    EXPECT_EQ(v.iGetInt32(), 11);
    ASSERT_TRUE(sent.bGetValue(iDyFieldId("賣出累計委託合約數"), v));
    EXPECT_EQ(v.iGetInt32(), 44);
    // Sending clears the mark, so another send needs new totals.
    EXPECT_EQ(rRecord().byOrderUpdated, 0);
}

}  // namespace

namespace {

// Compressed trade records: the key form of each code, the day roll and
// what a record of the day writes. The reader's bytes are tested with the
// shell; here a fixed record stands for them.
class MisCompressed : public MisHandlers {
protected:
    static constexpr uint16_t kDate = 12 << 5 | 17;  // December 17
    // The payload is eight zero bytes that the fixed reader ignores: what the packet says is set
    // by vRecord, which must be called before feeding.
    T_Bytes a321(uint32_t k = kKey) { return B().w(321).d(int32_t(k)).fill(8, 0).v; }
    void vRecord(uint16_t wStatus, uint32_t dwSeq, int32_t iPrice, int32_t iBid = 0, int32_t iAsk = 0) {
        // Reset as a whole, so no flag or price of an earlier call remains.
        T_MisCompressedRecord& t = m_oReader.t;
        t = T_MisCompressedRecord{};
        t.wStatus = wStatus;
        t.iTime = 36000;
        t.dwSequence = dwSeq;
        t.iPrice = iPrice;
        t.iVolume = 3;
        // wHave tells the handler which optional fields are present. A bid or ask of 0 is left
        // unmarked and so means that the record brings none.
        t.wHave = MCR_VOLUME;
        if (iBid) t.wHave |= MCR_BID;
        if (iAsk) t.wHave |= MCR_ASK;
        t.iBid = iBid;
        t.iAsk = iAsk;
    }
};

// The three codes share one kind of payload and differ in how they name the record. The reader
// must see 8 bytes each time: 13 - 5 for code 320, 14 - 6 for 321 and 19 - 11 for 2321.
TEST_F(MisCompressed, KeyFormsOfTheThreeCodes) {
    vRecord(kMisFirstOfDay | kDate, 0, 1000);
    m_tContext.bDayChange = true;
    // 320: a 3-byte key (market without bit 7, product, sub-code), payload at 5.
    ASSERT_TRUE(bFeed(B().w(320).b(0x14).b(0x01).b(0x21).fill(8, 0).v));
    EXPECT_EQ(m_oReader.iLastLength, 8);
    EXPECT_EQ(+m_vChanges.back().dwKey, kKey);
    EXPECT_EQ(rRecord().ai[MF_PRICE], 1000);
    // 321: the 4-byte key, payload at 6.
    const uint32_t k2 = dwKey(0x22, 1, 0x94);
    ASSERT_TRUE(bFeed(a321(k2)));
    EXPECT_EQ(m_oReader.iLastLength, 8);
    EXPECT_EQ(rRecord(k2).ai[MF_PRICE], 1000);
    // 2321: key and option series, payload at 11.
    ASSERT_TRUE(bFeed(B().w(2321).d(int32_t(k2)).d(15000).b('P').fill(8, 0).v));
    EXPECT_EQ(m_oReader.iLastLength, 8);
    EXPECT_EQ(+m_vChanges.back().iStrike, 15000);
    EXPECT_EQ(m_vChanges.back().byCallPut, 'P');
    bool bCreated = false;
    T_MisQuoteRecord* o = m_oStore.pFindOption(rRecord(k2), 15000, 'P', false, bCreated);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ai[MF_PRICE], 1000);
    ASSERT_EQ(m_vTicks.size(), 3u);
    EXPECT_EQ(+m_vTicks.back().iStrike, 15000);

    // Without the shell's reader the codes are refused.
    m_tContext.pCompressedReader = nullptr;
    EXPECT_FALSE(bFeed(a321()));
}

// The roll needs three things together: the first-of-day flag in the status, a date other than the
// record's, and bDayChange in the context. The test takes the record through all three, then
// repeats the packet, then drops bDayChange.
TEST_F(MisCompressed, AFirstRecordOfANewDayRollsTheRecord) {
    m_tContext.bDayChange = true;
    // The comma operator adds the record before rRecord looks it up.
    T_MisQuoteRecord& r = rRecord((m_oStore.bAdd(kKey), kKey));
    r.byTradeMonth = 12;
    r.byTradeDay = 16;
    r.byStatus = 5;
    r.ai[MF_REFERENCE] = 990;
    r.ai[MF_HIGH] = 1200;
    r.ai[MF_TOTAL_VOLUME] = 777;
    r.ai[MF_DERIVED_BID] = 44;
    r.ai[MF_TRIAL_PRICE] = 33;
    r.wTickCounter = 90;
    r.dwTradeSequence = 90;
    bool bCreated = false;
    // True creates the series if it is missing. Both get a price of 50, so after the roll one can
    // be seen cleared and the other spared.
    T_MisQuoteRecord* o = m_oStore.pFindOption(r, 15000, 'C', true, bCreated);
    T_MisQuoteRecord* kept = m_oStore.pFindOption(r, 1, 'C', true, bCreated);
    o->ai[MF_PRICE] = kept->ai[MF_PRICE] = 50;

    vRecord(kMisFirstOfDay | kDate, 0, 1010, 1005, 1017);
    ASSERT_TRUE(bFeed(a321()));
    EXPECT_EQ(r.byPrevMonth, 12);
    EXPECT_EQ(r.byPrevDay, 16);
    EXPECT_EQ(r.ai[MF_PREV_REFERENCE], 990);
    EXPECT_EQ(r.byTradeMonth, 12);
    EXPECT_EQ(r.byTradeDay, 17);
    EXPECT_EQ(r.byStatus, 5) << "the status byte stays";
    EXPECT_EQ(r.ai[MF_REFERENCE], 0) << "the day's fields start again";
    // The record brought a volume of 3, yet the total stays 0: this path does not add volumes up.
    EXPECT_EQ(r.ai[MF_TOTAL_VOLUME], 0);
    EXPECT_EQ(r.ai[MF_TRIAL_PRICE], 0);
    EXPECT_EQ(r.ai[MF_DERIVED_BID], 44) << "the derived book is not a day field";
    EXPECT_EQ(r.ai[MF_HIGH], 1010) << "the first trade of the day opens it";
    EXPECT_EQ(r.ai[MF_OPEN], 1010);
    EXPECT_EQ(r.ai[MF_BID1], 1005);
    EXPECT_EQ(r.ai[MF_ASK1], 1017);
    // Bid 1005 and ask 1017 have their middle at 1011, and 1010 is below it.
    EXPECT_EQ(r.byInOut, kInside);
    EXPECT_EQ(r.wTickCounter, 1);
    EXPECT_EQ(r.dwTradeSequence, 1u);
    EXPECT_EQ(o->ai[MF_PRICE], 0) << "options of market 0x94 are reset too";
    EXPECT_EQ(kept->ai[MF_PRICE], 50) << "but for the series of strike 1, call";
    ASSERT_EQ(m_vTicks.size(), 1u);
    EXPECT_EQ(+m_vTicks[0].byFlags, 0x80);
    EXPECT_EQ(+m_vTicks[0].wTickCounter, 0);
    EXPECT_EQ(+m_vTicks[0].byTradeDay, 17);

    // The same first record again does not reset the day a second time.
    r.ai[MF_SETTLEMENT] = 7;
    // The stored date now equals the packet's, so nothing is cleared. The trade itself is still
    // announced, which makes the second tick notice.
    ASSERT_TRUE(bFeed(a321()));
    EXPECT_EQ(r.ai[MF_SETTLEMENT], 7);
    EXPECT_EQ(r.byPrevDay, 16);

    // Without the day-change flag a first record takes the trading date away
    // and writes nothing.
    m_tContext.bDayChange = false;
    vRecord(kMisFirstOfDay | kDate, 5, 2000);
    ASSERT_TRUE(bFeed(a321()));
    EXPECT_EQ(r.byTradeMonth, 0);
    EXPECT_EQ(r.byTradeDay, 0);
    EXPECT_EQ(r.ai[MF_PRICE], 1010);
    // The two are from the roll and from the repeated packet.
    EXPECT_EQ(m_vTicks.size(), 2u) << "no notice without the day-change flag";
}

// The decision to roll an option uses the date in its series. If the date of the underlying,
// already the 17th, were used, the 16th's high of 999 would stay and the new price of 100 would
// never replace it.
TEST_F(MisCompressed, AnOptionSeriesRollsOnItsOwnDate) {
    m_tContext.bDayChange = true;
    const uint32_t kUnder = dwKey(0x21, 0, 0x94), kOption = dwKey(0x1C, 15, 0x94);
    m_oStore.bAdd(kUnder);
    m_oStore.pFind(kUnder)->byTradeMonth = 12;
    m_oStore.pFind(kUnder)->byTradeDay = 17;  // the underlying has rolled already
    m_oStore.bAdd(kOption);
    bool bCreated = false;
    T_MisQuoteRecord* o = m_oStore.pFindOption(*m_oStore.pFind(kOption), 15000, 'C', true, bCreated);
    o->byTradeMonth = 12;
    o->byTradeDay = 16;
    o->ai[MF_OPEN] = o->ai[MF_HIGH] = o->ai[MF_LOW] = 999;
    vRecord(kMisFirstOfDay | kDate, 0, 100);
    ASSERT_TRUE(bFeed(B().w(2321).d(int32_t(kOption)).d(15000).b('C').fill(8, 0).v));
    EXPECT_EQ(o->byPrevDay, 16);
    EXPECT_EQ(o->byTradeDay, 17);
    EXPECT_EQ(o->ai[MF_HIGH], 100) << "yesterday's high is gone";
    EXPECT_EQ(o->ai[MF_LOW], 100);
}

// The record keeps the next sequence number it expects. A packet at or above it is written and
// sets it to its own number plus one; one below it is a resend and cannot take the last price
// back. The rows build on each other and must stay in this order.
TEST_F(MisCompressed, LaterRecordsOfTheDayAdvanceOnlyForward) {
    m_tContext.bDayChange = true;
    vRecord(kMisFirstOfDay | kDate, 0, 1000);
    ASSERT_TRUE(bFeed(a321()));
    T_MisQuoteRecord& r = rRecord();
    struct T_Case {
        uint16_t wStatus;
        uint32_t dwSeq;
        int32_t iPrice;
        int32_t iPriceAfter, iHighAfter, iLowAfter;
        uint32_t dwSeqAfter;
        bool bNotice;
        uint8_t byFlags;
    };
    const T_Case cases[] = {
        {kDate, 1, 1005, 1005, 1005, 1000, 2, true, 0x00},   // next record: written
        {kDate, 3, 998, 998, 1005, 998, 4, true, 0x00},      // a gap is fine
        {kDate, 2, 1020, 998, 1020, 998, 4, true, 0x00},     // sent again: high and low and the ticks only
        {kDate, 4, 0, 998, 1020, 998, 5, true, 0x40},        // no trade: the sequence moves, the price stays
        {12 << 5 | 16, 9, 900, 998, 1020, 998, 5, false, 0}, // another day: nothing
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.dwSeq);
        vRecord(c.wStatus, c.dwSeq, c.iPrice);
        const size_t uTicks = m_vTicks.size(), uChanges = m_vChanges.size();
        ASSERT_TRUE(bFeed(a321()));
        EXPECT_EQ(r.ai[MF_PRICE], c.iPriceAfter);
        EXPECT_EQ(r.ai[MF_HIGH], c.iHighAfter);
        EXPECT_EQ(r.ai[MF_LOW], c.iLowAfter);
        EXPECT_EQ(r.dwTradeSequence, c.dwSeqAfter);
        EXPECT_EQ(r.wTickCounter, c.dwSeqAfter);
        // The change notice comes even for a record of another day that writes nothing; the tick
        // notice does not.
        EXPECT_EQ(m_vChanges.size(), uChanges + 1);
        ASSERT_EQ(m_vTicks.size(), uTicks + (c.bNotice ? 1 : 0));
        if (c.bNotice) {
            EXPECT_EQ(+m_vTicks.back().byFlags, c.byFlags);
            EXPECT_EQ(+m_vTicks.back().dwSequence, c.dwSeq);
            // The notice shows the packet's price and sequence, not the record's: the resend goes
            // out as 1020 with sequence 2 while the record stays at 998 and 4.
            EXPECT_EQ(+m_vTicks.back().iPrice, +c.iPrice);
        }
    }
}

}  // namespace

namespace {

// Every byte of these packets holds its own offset, so a field read from
// the wrong place, or at the wrong width, shows a different value.
constexpr int64_t I32(int32_t o) { return o | (o + 1) << 8 | (o + 2) << 16 | int64_t(o + 3) << 24; }
// I24(11) is 0x0D0C0B. The packets here are at most 83 bytes long, so offset bytes stay below 0x80
// and a signed and an unsigned read give the same number.
constexpr int64_t I24(int32_t o) { return o | (o + 1) << 8 | (o + 2) << 16; }
constexpr int64_t W16(int32_t o) { return o | (o + 1) << 8; }

using T_Get = std::function<int64_t(const T_MisQuoteRecord&)>;
T_Get F(int32_t iField) {
    // The index is captured by value because the function outlives this call.
    return [iField](const T_MisQuoteRecord& r) -> int64_t { return r.ai[size_t(iField)]; };
}

// Bytes set by vSet are written last and may replace an offset. Without them the key is 0x05040302
// and the strike I32(6), so a code that carries a strike writes to an option series.
T_Bytes aPositional(uint16_t wCode, int32_t iLength, const std::vector<std::pair<int32_t, uint8_t>>& vSet) {
    T_Bytes a(static_cast<size_t>(iLength), uint8_t{0});
    for (int32_t i = 2; i < iLength; ++i) a[size_t(i)] = uint8_t(i);
    a[0] = uint8_t(wCode);
    a[1] = uint8_t(wCode >> 8);
    for (auto [at, v] : vSet) a[size_t(at)] = v;
    return a;
}

// Each row names a code, a length, the bytes that must differ from their offsets and the fields
// expected afterwards. Where a packet holds a selector, a decimal count or a particular market,
// that byte has to be set, as its offset would be no useful value.
TEST(MisHandlerFields, EveryCodeWritesItsFieldsFromTheirOffsets) {
    auto star = [](uint8_t b) { return uint16_t(0x2A | b << 8); };
    const T_Get status = [](const T_MisQuoteRecord& r) -> int64_t { return r.byStatus; };
    const T_Get ticks = [](const T_MisQuoteRecord& r) -> int64_t { return r.wTickCounter; };
    const T_Get sequence = [](const T_MisQuoteRecord& r) -> int64_t { return r.dwTradeSequence; };
    const T_Get contract = [](const T_MisQuoteRecord& r) -> int64_t { return r.iContract; };
    struct T_Case {
        uint16_t wCode;
        int32_t iLength;
        std::vector<std::pair<int32_t, uint8_t>> vSet;  // bytes set apart from their offset
        std::vector<std::pair<T_Get, int64_t>> vFields;
    };
    const std::vector<std::pair<int32_t, uint8_t>> none;
    const std::pair<int32_t, uint8_t> starMarket{2, 20};
    std::vector<T_Case> cases;
    for (uint16_t w : {uint16_t(2310), uint16_t(310), star(0x34)})
        cases.push_back({w, 37, none,
                         {{F(MF_PRICE), I32(11)}, {F(MF_VOLUME), I32(15)}, {F(MF_LAST_TIME), I32(19)},
                          {F(MF_TOTAL_VOLUME), I32(23)}, {F(MF_SELL_TRADES), I32(31)}, {ticks, W16(35) + 1}}});
    // 3940 is the month byte at 39 and the day byte at 40; the handler stores them as they come.
    cases.push_back({2319, 41, none,
                     {{F(MF_PRICE), I32(11)},
                      {[](const T_MisQuoteRecord& r) -> int64_t { return r.byTradeMonth * 100 + r.byTradeDay; }, 3940},
                      {sequence, I32(35) + 1}}});
    // On an empty record the first trade also sets the open, so MF_OPEN shows where the price was
    // read, here at 19.
    cases.push_back({2320, 37, none, {{F(MF_OPEN), I32(19)}, {sequence, I32(31) + 1}}});
    for (uint16_t w : {2318, 318}) cases.push_back({w, 31, none, {{F(MF_OPEN), I32(21)}, {ticks, W16(29) + 1}}});
    for (uint16_t w : {2311, 311})
        cases.push_back({w, 51, none,
                         {{F(MF_BID1), I32(11)}, {F(MF_BID1 + 3), I32(23)}, {F(MF_BID1 + 4), I32(27)},
                          {F(MF_BID_VOL1), I32(31)}, {F(MF_BID_VOL1 + 4), I32(47)}}});
    for (uint16_t w : {2312, 312})
        cases.push_back({w, 51, none, {{F(MF_ASK1 + 4), I32(27)}, {F(MF_ASK_VOL1 + 4), I32(47)}}});
    const std::pair<uint8_t, int32_t> levels[] = {{0xB0, MF_BID1}, {0xB1, MF_BID_VOL1}, {0xC0, MF_ASK1}, {0xC1, MF_ASK_VOL1}};
    // Byte 10 selects the level, counted from 0: 2 is the third, hence iField + 2. The value is
    // the three bytes from 11.
    for (auto [b, iField] : levels) cases.push_back({star(b), 14, {{10, 2}}, {{F(iField + 2), I24(11)}}});
    for (uint16_t w : {uint16_t(2313), uint16_t(313), star(0x37)})
        cases.push_back({w, 31, none,
                         {{F(MF_TOTAL_BID_COUNT), I32(11)}, {F(MF_TOTAL_ASK_VOLUME), I32(23)},
                          {F(MF_TOTAL_VOLUME), I32(27)},
                          {[](const T_MisQuoteRecord& r) -> int64_t { return r.byOrderUpdated; }, 1}}});
    for (uint16_t w : {2315, 315})
        cases.push_back({w, 43, none, {{F(MF_OPEN), I32(11)}, {F(MF_LAST_TIME), I32(27)}, {F(MF_SELL_TRADES), I32(39)}}});
    for (uint16_t w : {3315, 1315})
        cases.push_back({w, 83, none,
                         {{F(MF_SELL_TRADES), I32(39)}, {F(kPrevOpen), I32(55)}, {F(kPrevVolume), I32(75)},
                          {F(MF_PREV_DAY0 + 9), I32(79)}}});
    for (uint16_t w : {2316, 316})
        cases.push_back({w, 32, none, {{F(MF_PERIOD_HIGH), I32(12)}, {F(MF_SETTLEMENT), I32(24)}, {F(MF_OPEN_INTEREST), I32(28)}}});
    cases.push_back({319, 13, none, {{[](const T_MisQuoteRecord& r) -> int64_t { return r.wDayCounter; }, W16(11)}}});
    // A three-byte key puts the first value at 10 instead of 11. Three prices of 24 bits follow,
    // then two counts of 32.
    cases.push_back({star(0x35), 27, none,
                     {{F(MF_PERIOD_HIGH), I24(10)}, {F(MF_PERIOD_LOW), I24(13)}, {F(MF_SETTLEMENT), I24(16)},
                      {F(MF_TOTAL_TRADES), I32(19)}, {F(MF_OPEN_INTEREST), I32(23)}}});
    cases.push_back({star(0x32), 36, none, {{F(MF_OPEN), I32(8)}, {F(MF_SELL_TRADES), I32(32)}}});
    cases.push_back({star(0x36), 9, none, {{status, 8}}});
    for (uint16_t w : {uint16_t(2309), uint16_t(309), star(0x43)})
        cases.push_back({w, 23, none, {{F(MF_LIMIT_UP), I32(11)}, {F(MF_REFERENCE), I32(15)}, {F(MF_LIMIT_DOWN), I32(19)}}});
    cases.push_back({2317, 50, none,
                     {{contract, I32(6)}, {[](const T_MisQuoteRecord& r) -> int64_t { return r.wContract; }, W16(10)},
                      {status, 41}}});
    // The bytes at 41 and 42 count the zeros to append to volume and open interest: W16(34) is
    // 8994 and with 2 becomes 899400, while W16(36) with 1 is multiplied by 10.
    for (uint16_t w : {317, 11})
        cases.push_back({w, 45, {{41, 2}, {42, 1}},
                         {{contract, I32(6)}, {status, 38}, {F(MF_REFERENCE), W16(12)}, {F(MF_OPEN), W16(14)},
                          {F(MF_PRICE), W16(26)}, {F(MF_SETTLEMENT), W16(32)}, {F(MF_TOTAL_VOLUME), W16(34) * 100},
                          {F(MF_OPEN_INTEREST), W16(36) * 10},
                          {[](const T_MisQuoteRecord& r) -> int64_t { return r.byBaseExtra; }, 44}}});
    // With market 0x94 the same packet still writes contract and status but leaves the reference
    // at 0.
    cases.push_back({317, 45, {{5, 0x94}}, {{contract, I32(6)}, {status, 38}, {F(MF_REFERENCE), 0}}});
    cases.push_back({301, 56, {{52, 1}, {53, 0}},
                     {{F(MF_REFERENCE), I24(12)}, {F(MF_HIGH), I24(21)}, {F(MF_PRICE), I24(33)},
                      {F(MF_SETTLEMENT), I24(42)}, {F(MF_TOTAL_VOLUME), W16(45) * 10}, {F(MF_OPEN_INTEREST), W16(47)},
                      {contract, I32(6)}, {status, 49}}});
    cases.push_back({12, 14, none, {{F(MF_HIGH), W16(6)}, {F(MF_ASK1), W16(12)}}});
    cases.push_back({302, 18, none, {{F(MF_HIGH), I24(6)}, {F(MF_ASK1), I24(15)}}});
    cases.push_back({13, 10, none, {{F(MF_HIGH), W16(6)}, {F(MF_LOW), W16(8)}}});
    cases.push_back({303, 12, none, {{F(MF_HIGH), I24(6)}, {F(MF_LOW), I24(9)}}});
    cases.push_back({40, 8, none, {{F(MF_HIGH), W16(6)}}});
    cases.push_back({306, 9, none, {{F(MF_HIGH), I24(6)}}});
    cases.push_back({41, 8, none, {{F(MF_LOW), W16(6)}}});
    cases.push_back({307, 9, none, {{F(MF_LOW), I24(6)}}});
    cases.push_back({56, 8, none, {{F(MF_REFERENCE), W16(6)}}});
    cases.push_back({14, 14, none, {{F(MF_BID1), W16(6)}, {F(MF_OPEN), W16(10)}}});
    cases.push_back({304, 18, none, {{F(MF_BID1), I24(6)}, {F(MF_OPEN), I24(12)}}});
    cases.push_back({15, 10, none, {{F(MF_BID1), W16(6)}, {F(MF_ASK1), W16(8)}}});
    cases.push_back({305, 12, none, {{F(MF_BID1), I24(6)}, {F(MF_ASK1), I24(9)}}});
    cases.push_back({44, 10, none, {{F(MF_OPEN), W16(6)}}});
    cases.push_back({308, 12, none, {{F(MF_OPEN), I24(6)}}});
    cases.push_back({49, 9, {{8, 1}}, {{F(MF_OPEN_INTEREST), W16(6) * 10}}});
    cases.push_back({48, 12, {{8, 1}, {11, 2}}, {{F(MF_TOTAL_VOLUME), W16(6) * 10}, {F(MF_OPEN_INTEREST), W16(9) * 100}}});
    cases.push_back({52, 10, none, {{F(MF_LAST_TIME), I32(6)}}});
    cases.push_back({322, 10, none, {{[](const T_MisQuoteRecord& r) -> int64_t { return r.iContractValue; }, I32(6)}}});
    cases.push_back({322, 15, none, {{[](const T_MisQuoteRecord& r) -> int64_t { return r.iContractValue; }, I32(11)}}});
    // The name check packs the first character and the length into one number: the text starts at
    // 16 and has 11 characters. The length of a 322 packet decides which fields it carries.
    cases.push_back({322, 43, none,
                     {{[](const T_MisQuoteRecord& r) -> int64_t { return r.byDecimals; }, 11},
                      {[](const T_MisQuoteRecord& r) -> int64_t { return r.byContractByte; }, 12},
                      {[](const T_MisQuoteRecord& r) -> int64_t { return r.szName[0] | int64_t(std::strlen(r.szName)) << 8; },
                       16 | 11 << 8}}});
    // Twenty characters from 11 on are kept, so the byte at 31 is not part of the text.
    cases.push_back({422, 32, none,
                     {{[](const T_MisQuoteRecord& r) -> int64_t {
                           return r.szExchangeId[0] | int64_t(std::strlen(r.szExchangeId)) << 8;
                       },
                       11 | 20 << 8}}});
    cases.push_back({324, 17, none,
                     {{[](const T_MisQuoteRecord& r) -> int64_t { return r.byPrevMonth * 100 + r.byPrevDay; }, 1112},
                      {F(MF_PREV_REFERENCE), I32(13)}}});
    cases.push_back({325, 27, none, {{F(MF_DERIVED_BID), I32(11)}, {F(MF_DERIVED_ASK_VOLUME), I32(23)}}});
    // This form has no strike and no call/put, which are five bytes, so each field is five lower
    // than in the 27-byte form and the futures record is written.
    cases.push_back({325, 22, none, {{F(MF_DERIVED_BID), I32(6)}, {F(MF_DERIVED_ASK_VOLUME), I32(18)}}});
    // The 19 stored bytes are the 25 less the six before the list. The first is kept with its top
    // bit set, 0x11 becoming 0x91.
    cases.push_back({326, 25, {{6, 0x11}},  // list 1, two entries
                     {{[](const T_MisQuoteRecord& r) -> int64_t { return int64_t(r.avEntryLists[1].size()); }, 19},
                      {[](const T_MisQuoteRecord& r) -> int64_t { return r.avEntryLists[1].empty() ? -1 : r.avEntryLists[1][0]; },
                       0x91}}});
    cases.push_back({327, 7, none, {{status, 6}}});
    cases.push_back({1141, 19, none,
                     {{[](const T_MisQuoteRecord& r) -> int64_t { return r.aiPair[0]; }, I32(11)},
                      {[](const T_MisQuoteRecord& r) -> int64_t { return r.aiPair[1]; }, I32(15)}}});
    cases.push_back({4142, 8, none, {{[](const T_MisQuoteRecord& r) -> int64_t { return r.abyTwo[0] | r.abyTwo[1] << 8; }, W16(6)}}});
    cases.push_back({9293, 51, none, {{F(MF_TRIAL_BID1), I32(11)}, {F(MF_TRIAL_BID_VOL1 + 4), I32(47)}}});
    cases.push_back({9495, 51, none, {{F(MF_TRIAL_ASK1), I32(11)}, {F(MF_TRIAL_ASK_VOL1 + 4), I32(47)}}});
    cases.push_back({9697, 23, none, {{F(MF_TRIAL_VALUE), I32(11)}, {F(MF_TRIAL_PRICE), I32(15)}, {F(MF_TRIAL_VOLUME), I32(19)}}});
    // Star packets of market 20 run the 23xx handler on their short form,
    // so each offset is one less than in the long form.
    cases.push_back({star(0x09), 22, {starMarket}, {{F(MF_LIMIT_UP), I32(10)}, {F(MF_LIMIT_DOWN), I32(18)}}});
    cases.push_back({star(0x0A), 36, {starMarket}, {{F(MF_PRICE), I32(10)}, {F(MF_TOTAL_VOLUME), I32(22)}}});
    cases.push_back({star(0x0B), 50, {starMarket}, {{F(MF_BID1), I32(10)}, {F(MF_BID_VOL1 + 4), I32(46)}}});
    cases.push_back({star(0x0C), 50, {starMarket}, {{F(MF_ASK1), I32(10)}, {F(MF_ASK_VOL1 + 4), I32(46)}}});
    cases.push_back({star(0x0D), 30, {starMarket}, {{F(MF_TOTAL_VOLUME), I32(26)}}});
    cases.push_back({star(0x0F), 42, {starMarket}, {{F(MF_OPEN), I32(10)}, {F(MF_SELL_TRADES), I32(38)}}});
    cases.push_back({star(0x10), 31, {starMarket}, {{F(MF_PERIOD_HIGH), I32(11)}, {F(MF_OPEN_INTEREST), I32(27)}}});
    cases.push_back({star(0x11), 49, {starMarket}, {{contract, I32(5)}, {status, 40}}});
    for (uint8_t b : {0x12, 0x54}) cases.push_back({star(b), 30, {starMarket}, {{F(MF_OPEN), I32(20)}, {ticks, W16(28) + 1}}});

    for (const T_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wCode << " (" << std::hex << c.wCode << std::dec << "), " << c.iLength
                                        << " bytes");
        // A new store per case: a field left by an earlier packet could hide a missing write, and
        // the open would no longer show the price.
        C_MisQuoteStore store;
        std::vector<T_MisChangeNotice> vChanges;
        T_MisContext context{store, true, false, &vChanges, nullptr, nullptr};
        const T_Bytes a = aPositional(c.wCode, c.iLength, c.vSet);
        ASSERT_TRUE(bDispatchMisPacket(context, a.data(), uint16_t(a.size())));
        ASSERT_EQ(vChanges.size(), 1u);
        // The notice names the record written: the futures record, or the
        // series under it.
        const T_MisChangeNotice n = vChanges.back();
        T_MisQuoteRecord* r = store.pFind(n.dwKey);
        ASSERT_NE(r, nullptr) << std::hex << n.dwKey;
        if (n.iStrike) {
            bool bCreated = false;
            r = store.pFindOption(*r, n.iStrike, n.byCallPut, false, bCreated);
            ASSERT_NE(r, nullptr) << "series " << n.iStrike;
        }
        for (size_t i = 0; i < c.vFields.size(); ++i)
            EXPECT_EQ(c.vFields[i].first(*r), c.vFields[i].second) << "field check " << i;
    }
}

// Code 350 reports a status without touching any record: key, strike, call/put, month, day and
// sequence go straight from the packet into a tick notice.
TEST(MisHandlerFields, AStatusNoticeOnlyAppendsATickNotice) {
    C_MisQuoteStore store;
    std::vector<T_MisChangeNotice> vChanges;
    std::vector<T_MisTickNotice> vTicks;
    T_MisContext context{store, true, false, &vChanges, &vTicks, nullptr};
    for (bool bSeries : {true, false}) {
        // The second round zeroes the strike but leaves the call/put byte at 10. The notice must
        // then show a space, so the byte counts only together with a strike.
        const T_Bytes a = aPositional(350, 17, bSeries ? std::vector<std::pair<int32_t, uint8_t>>{}
                                                       : std::vector<std::pair<int32_t, uint8_t>>{{6, 0}, {7, 0}, {8, 0}, {9, 0}});
        ASSERT_TRUE(bDispatchMisPacket(context, a.data(), 17));
        ASSERT_FALSE(vTicks.empty());
        const T_MisTickNotice& t = vTicks.back();
        EXPECT_EQ(+t.dwKey, uint32_t(I32(2)));
        EXPECT_EQ(+t.iStrike, bSeries ? I32(6) : 0);
        EXPECT_EQ(t.byCallPut, bSeries ? 10 : ' ');
        EXPECT_EQ(t.byTradeMonth, 11);
        EXPECT_EQ(t.byTradeDay, 12);
        EXPECT_EQ(+t.dwSequence, uint32_t(I32(13)));
        EXPECT_EQ(+t.byFlags, 0);
        EXPECT_EQ(+t.iPrice, 0);
    }
    EXPECT_TRUE(vChanges.empty()) << "no record changed";
    EXPECT_EQ(store.pFind(uint32_t(I32(2))), nullptr) << "and none was added";
    EXPECT_FALSE(bDispatchMisPacket(context, aPositional(350, 18, {}).data(), 18));
}

}  // namespace
