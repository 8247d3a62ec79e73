#include "decode/MisCompressedReader.h"

#include "kernel/MisPacketHandlers.h"
#include "quoteserver/CompressedTradeRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;

T_MisCompressedRecord tFull() {
    T_MisCompressedRecord t;
    t.wStatus = kMisFirstOfDay | 12 << 5 | 17;
    t.iTime = 1765965600;  // above what a compact value holds
    t.dwSequence = 70000;
    t.iPrice = 23456;
    t.iVolume = 2;
    t.iBid = 23450;       // below the price: a negative difference
    t.iAsk = 23460;
    t.iBidVolume = 40;
    t.iAskVolume = 0x3FFFFFFF;
    t.aiTotals = {11, 22, 33, 44, 123456, 66, 77};
    t.wHave = MCR_VOLUME | MCR_BID | MCR_ASK | MCR_BID_VOLUME | MCR_ASK_VOLUME;
    for (int i = 0; i < MT_COUNT; ++i) t.wHave |= static_cast<uint16_t>(MCR_TOTAL0 << i);
    return t;
}

// Payloads as the test server sends them.
T_Bytes aWrite(const T_MisCompressedRecord& t) { return N_QuoteServer::vCompressedTradeRecord(t); }

// The wire itself: the volume, best bid and best ask go as differences from
// the price, the total volume and the buy and sell trades as differences
// from the first total, each folded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...).
TEST(MisCompressedReader, RelativeValuesTravelAsDifferences) {
    T_MisCompressedRecord t;
    t.iTime = 0x01020304;
    t.wStatus = 3 << 5 | 9;
    t.dwSequence = 7;
    t.iPrice = 100;
    t.iVolume = 3;       // 3 - 100 = -97: 193
    t.iBid = 99;         // -1: 1
    t.iAsk = 101;        // +1: 2
    t.iBidVolume = 5;    // plain
    t.aiTotals[MT_BID_COUNT] = 20;
    t.aiTotals[MT_ASK_COUNT] = 30;    // plain
    t.aiTotals[MT_VOLUME] = 50;       // 50 - 20 = 30: 60
    t.aiTotals[MT_SELL_TRADES] = 10;  // -10: 19
    t.wHave = MCR_VOLUME | MCR_BID | MCR_ASK | MCR_BID_VOLUME | MCR_TOTAL0 << MT_BID_COUNT |
              MCR_TOTAL0 << MT_ASK_COUNT | MCR_TOTAL0 << MT_VOLUME | MCR_TOTAL0 << MT_SELL_TRADES;
    const uint16_t wStatus = 0x8000 | 0x0F << 9 | 3 << 5 | 9;
    const T_Bytes expected{0x04, 0x03, 0x02, 0x01, uint8_t(wStatus), uint8_t(wStatus >> 8),
                           0x07, 0x40, 0x64,                  // tick number, price
                           0x40, 0xC1, 0x01, 0x02, 0x05,      // volume, bid, ask, bid volume
                           4, 0, 20, 2, 30, 4, 60, 6, 19};    // four totals
    EXPECT_EQ(aWrite(t), expected);
    const C_MisCompressedReader reader;
    T_MisCompressedRecord o;
    ASSERT_TRUE(reader.bRead(expected.data(), int32_t(expected.size()), o));
    EXPECT_EQ(o.iVolume, 3);
    EXPECT_EQ(o.iBid, 99);
    EXPECT_EQ(o.iAsk, 101);
    EXPECT_EQ(o.iBidVolume, 5);
    EXPECT_EQ(o.aiTotals[MT_ASK_COUNT], 30);
    EXPECT_EQ(o.aiTotals[MT_VOLUME], 50);
    EXPECT_EQ(o.aiTotals[MT_SELL_TRADES], 10);
    // The pairs may come in any order: the first total still counts for all.
    T_Bytes swapped = expected;
    const T_Bytes pairs{4, 6, 19, 4, 60, 2, 30, 0, 20};
    std::copy(pairs.begin(), pairs.end(), swapped.end() - 9);
    ASSERT_TRUE(reader.bRead(swapped.data(), int32_t(swapped.size()), o));
    EXPECT_EQ(o.aiTotals[MT_VOLUME], 50);
    EXPECT_EQ(o.aiTotals[MT_SELL_TRADES], 10);
    // Without the first total the others stand alone.
    T_MisCompressedRecord alone;
    alone.aiTotals[MT_VOLUME] = 8;
    alone.wHave = MCR_TOTAL0 << MT_VOLUME;
    const T_Bytes a = aWrite(alone);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back(), 16);
    ASSERT_TRUE(reader.bRead(a.data(), int32_t(a.size()), o));
    EXPECT_EQ(o.aiTotals[MT_VOLUME], 8);
}

TEST(MisCompressedReader, RecordsComeBackAsWritten) {
    T_MisCompressedRecord least;
    least.iTime = 36000;
    least.wStatus = 3 << 5 | 4;
    T_MisCompressedRecord quotes;  // no trade, best quotes around a price of 0
    quotes.iBid = 100;
    quotes.iAsk = 102;
    quotes.wHave = MCR_BID | MCR_ASK;
    T_MisCompressedRecord some = tFull();
    some.wHave = MCR_VOLUME | MCR_TOTAL0 << MT_VOLUME;
    const C_MisCompressedReader reader;
    for (const T_MisCompressedRecord& t : {least, quotes, some, tFull()}) {
        const T_Bytes a = aWrite(t);
        ASSERT_FALSE(a.empty());
        T_MisCompressedRecord o;
        ASSERT_TRUE(reader.bRead(a.data(), int32_t(a.size()), o));
        EXPECT_EQ(o.wHave, t.wHave);
        EXPECT_EQ(o.wStatus & 0x41FF, t.wStatus & 0x41FF);
        EXPECT_EQ(o.iTime, t.iTime);
        EXPECT_EQ(o.dwSequence, t.dwSequence);
        EXPECT_EQ(o.iPrice, t.iPrice);
        // Values the record did not carry read as 0.
        EXPECT_EQ(o.iVolume, t.bHas(MCR_VOLUME) ? t.iVolume : 0);
        EXPECT_EQ(o.iBid, t.bHas(MCR_BID) ? t.iBid : 0);
        EXPECT_EQ(o.iAsk, t.bHas(MCR_ASK) ? t.iAsk : 0);
        EXPECT_EQ(o.iBidVolume, t.bHas(MCR_BID_VOLUME) ? t.iBidVolume : 0);
        EXPECT_EQ(o.iAskVolume, t.bHas(MCR_ASK_VOLUME) ? t.iAskVolume : 0);
        for (int i = 0; i < MT_COUNT; ++i) {
            const bool bHas = t.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i));
            EXPECT_EQ(o.aiTotals[size_t(i)], bHas ? t.aiTotals[size_t(i)] : 0) << i;
        }
    }
    EXPECT_EQ(aWrite(least).size(), 8u) << "time, status and two one-byte values";
    // What the format cannot carry is not written.
    T_MisCompressedRecord negative;
    negative.iPrice = -5;
    EXPECT_TRUE(aWrite(negative).empty());
}

TEST(MisCompressedReader, MalformedPayloadsAreRefused) {
    const T_Bytes full = aWrite(tFull());
    auto with = [](T_Bytes a, size_t i, uint8_t b) {
        a[i] = b;
        return a;
    };
    struct T_Case {
        const char* pszWhat;
        T_Bytes a;
    };
    T_Bytes trailing = full;
    trailing.push_back(0);
    T_Bytes noPairs = aWrite(tFull());
    noPairs[5] = uint8_t(noPairs[5] & 0x7F);  // pairs announced no more: they are left over
    const T_Bytes shortValue{0x10, 0, 0, 0, 0, 0, 0x01, 0x40};  // a 2-byte price with its second byte missing
    T_MisCompressedRecord oneTotal;
    oneTotal.wHave = MCR_TOTAL0 << MT_VOLUME;
    oneTotal.aiTotals[MT_VOLUME] = 5;
    const T_Bytes one = aWrite(oneTotal);  // ... count 1, index 4, value 5 (folded: 10)
    ASSERT_EQ(one.size(), 11u);
    const T_Case cases[] = {
        {"shorter than time, status and two values", T_Bytes(full.begin(), full.begin() + 7)},
        {"cut inside the values", T_Bytes(full.begin(), full.end() - 1)},
        {"a byte after the last value", trailing},
        {"values left over", noPairs},
        {"a value past the end", shortValue},
        {"no totals counted", with(one, 8, 0)},
        {"more than seven totals", with(one, 8, 8)},
        {"a total's index above 6", with(one, 9, 7)},
        {"a count without its pairs", T_Bytes(one.begin(), one.begin() + 9)},
    };
    const C_MisCompressedReader reader;
    for (const T_Case& c : cases) {
        T_MisCompressedRecord o;
        EXPECT_FALSE(reader.bRead(c.a.data(), int32_t(c.a.size()), o)) << c.pszWhat;
    }
    T_MisCompressedRecord o;
    EXPECT_TRUE(reader.bRead(one.data(), int32_t(one.size()), o));
    EXPECT_FALSE(reader.bRead(nullptr, 8, o));
}

// The handlers with the shell's reader: the bytes of a 321 packet reach the
// quote record and the tick notice.
TEST(MisCompressedReader, ACompressedTradeReachesTheQuoteRecord) {
    const C_MisCompressedReader reader;
    C_MisQuoteStore store;
    std::vector<T_MisChangeNotice> changes;
    std::vector<T_MisTickNotice> ticks;
    T_MisContext c{store, true, true, &changes, &ticks, nullptr};
    c.pCompressedReader = &reader;
    const uint32_t dwKey = 0x94000021;
    auto packet = [&](uint16_t wCode, const T_MisCompressedRecord& t) {
        T_Bytes a{'|', uint8_t(wCode), uint8_t(wCode >> 8)};
        for (int i = 0; i < 4; ++i) a.push_back(uint8_t(dwKey >> (8 * i)));
        if (wCode == 2321) a.insert(a.end(), {0x98, 0x3A, 0, 0, 'C'});  // strike 15000
        const T_Bytes p = aWrite(t);
        a.insert(a.end(), p.begin(), p.end());
        return a;
    };
    const T_Bytes a = packet(321, tFull());
    ASSERT_TRUE(bDispatchMisPacket(c, a.data(), uint16_t(a.size())));
    const T_MisQuoteRecord* r = store.pFind(dwKey);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ai[MF_PRICE], 23456);
    EXPECT_EQ(r->ai[MF_BID1], 23450);
    EXPECT_EQ(r->ai[MF_ASK1], 23460);
    EXPECT_EQ(r->ai[MF_ASK_VOL1], 0x3FFFFFFF);
    EXPECT_EQ(r->ai[MF_TOTAL_BID_COUNT], 11);
    EXPECT_EQ(r->ai[MF_TOTAL_VOLUME], 123456);
    EXPECT_EQ(r->ai[MF_SELL_TRADES], 77);
    EXPECT_EQ(r->ai[MF_LAST_TIME], 1765965600);
    EXPECT_EQ(r->byTradeMonth, 12);
    EXPECT_EQ(r->byTradeDay, 17);
    EXPECT_EQ(r->dwTradeSequence, 70001u);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(+ticks[0].dwSequence, 70000u);
    EXPECT_EQ(+ticks[0].iTime, 1765965600);
    EXPECT_EQ(+ticks[0].wTime, wFoldTickTime(1765965600));
    EXPECT_EQ(+ticks[0].iBid, 23450);
    EXPECT_EQ(+ticks[0].byFlags, 0x80);

    // The option form lands on its series; a damaged payload is refused
    // and changes nothing.
    T_Bytes o = packet(2321, tFull());
    ASSERT_TRUE(bDispatchMisPacket(c, o.data(), uint16_t(o.size())));
    EXPECT_EQ(+changes.back().iStrike, 15000);
    o.push_back(0);
    const size_t uChanges = changes.size();
    EXPECT_FALSE(bDispatchMisPacket(c, o.data(), uint16_t(o.size())));
    EXPECT_EQ(changes.size(), uChanges);
}

}  // namespace
