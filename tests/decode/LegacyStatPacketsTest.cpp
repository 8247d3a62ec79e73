// The legacy statistics, option and fixed-price packets: each packet's
// target bytes in the market statistics tables and the option quotes, with
// their change bits, highest slots and change counters.
#include "support/TraceCapture.h"
#include "support/LegacyFixture.h"
#include "LegacyPacketBuilder.h"

#include "decode/MarketStats.h"
#include "decode/OptionQuoteStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs hand-built legacy packets through the dispatch and compares the result code and the stored
// fields with expected values. SetUp first writes the commodity names and starts the legacy data,
// because the packets write into tables that must already exist. In these tests 1 means a packet
// was taken, 0 that it had no effect and -2 that its length was not accepted. An 'O' in the packet
// picks the OTC market; without it the packet belongs to the listed one. Cases inside one test
// share the tables, so a later case sees what an earlier one stored.
class LegacyStatPacketsTest : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        std::vector<T_LegacyCommodity> names = rLegacyUniverse();
        // The option packets below carry this number, 71, in bytes 2-3 and are looked up under the
        // name "TXO", so the name must be in the list before it is written and loaded.
        names.push_back({7, 71, "TXO"});
        vWriteNames(names);
        // A fatal failure in SetUp keeps the test body from running, so no test reads tables of a
        // start that did not succeed.
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    }
    // Static, so that the capture-free lambdas in the case tables can call them without an object.
    static const T_MarketStats& rListed() { return rMarketStats(0); }
    static const T_MarketStats& rOtc() { return rMarketStats(1); }
};

// Each case is one packet with its result and a check of the fields it should have touched. Checks
// that expect 0 rely on no earlier case having written that slot, so a new case must not reuse one
// of those slots ahead of them.
TEST_F(LegacyStatPacketsTest, StatisticsPacketsFillTheirTables) {
    struct T_Case {
        const char* pszWhat;
        C_Packet oPacket;
        int32_t iResult;
        // Run right after the packet. Refused packets mostly pass an empty check, since their
        // result code is all that is compared.
        std::function<void()> fnCheck;
    };
    // A minute m from 1 up belongs to five-minute slot (m + 4) / 5: minute 5 gives slot 1, 7 gives
    // 2, 12 gives 3 and 20 gives 4. The expected slots below follow from this.
    const std::vector<T_Case> cases = {
        {"0x01 index 1: weighted A of minute and five minutes", P(0x01, 1).w(12).t(1234567), 1,
         [] {
             // The unary plus makes a value of the field, so the comparison macro, which takes its
             // arguments by reference, binds to a temporary and not to the table's own field.
             EXPECT_EQ(+rListed().pWghMinute->al[0][12], 1234567);
             EXPECT_EQ(+rListed().pWghFive->al[0][3], 1234567);
             EXPECT_EQ(rListed().pWghMinute->wChange & 0x1, 0x1);
             EXPECT_EQ(+rListed().pWghMinute->nHigh, 12);
             EXPECT_EQ(+rListed().pWghFive->cHigh, 3);
         }},
        {"0x01 index 30: series 9 of both listed tables", P(0x01, 30).w(5).t(777), 1,
         [] {
             EXPECT_EQ(+rListed().pNineMinute->al[9][5], 777);
             EXPECT_EQ(+rListed().pNineFive->al[9][1], 777);
         }},
        {"0x01 index 11 of the OTC market: its minute table only", P('O', 0x01, 11).w(5).t(888), 1,
         [] {
             EXPECT_EQ(+rOtc().pNitnMinute->al[0][5], 888);
             EXPECT_EQ(+rListed().pNitnMinute->al[0][5], 0);
             EXPECT_EQ(+rListed().pNitnFive->al[0][1], 0);
         }},
        {"0x01 index 31 is outside", P(0x01, 31).w(5).t(1), 0, [] {}},
        {"0x02 'B' at minute 300: the current totals", P(0x02, 'B').w(300).l(4321), 1,
         [] {
             // Minute 300 lies past the last minute slot, 270, so the value goes to the totals.
             // Slot 270 is read to show that the minute is not pulled back into the table.
             EXPECT_EQ(+rListed().pTotals->al[0], 4321);
             EXPECT_EQ(+rListed().pBsMinute->al[0][270], 0);
         }},
        {"0x02 't' at minute 7", P(0x02, 't').w(7).l(55), 1,
         [] {
             EXPECT_EQ(+rListed().pBsMinute->al[5][7], 55);
             EXPECT_EQ(+rListed().pBsFive->al[5][2], 55);
             EXPECT_EQ(rListed().pBsFive->byChange & 0x04, 0x04);
         }},
        {"0x02 limit series 2 (0x86)", P(0x02, 0x86).w(10).l(9), 1,
         [] {
             EXPECT_EQ(+rListed().pLimit->al[2][2], 9);
             EXPECT_EQ(rListed().pLimit->wChange & 0x40, 0x40);
         }},
        {"0x02 group key of the OTC market has no table", P('O', 0x02, 0x90).w(10).l(9), 0, [] {}},
        {"0x03 'V': minute B and the five-minute sum", P(0x03, 'V').w(6).l(10), 1,
         [] {
             // Series 1 of the five-minute table holds a sum, where series 0 holds the latest
             // value. This case leaves 10 in slot 2 and the next one adds 5 from minute 7 to make
             // 15, so the two must stay in this order.
             EXPECT_EQ(+rListed().pWghMinute->al[1][6], 10);
             EXPECT_EQ(+rListed().pWghFive->al[1][2], 10);
             EXPECT_EQ(rListed().pWghFive->byChange2 & 0x2, 0x2);
         }},
        {"0x03 'V' of minute 7 adds to the slot's sum", P(0x03, 'V').w(7).l(5), 1,
         [] { EXPECT_EQ(+rListed().pWghFive->al[1][2], 15); }},
        {"0x03 beyond minute 270", P(0x03, 'V').w(271).l(5), 0, [] {}},
        {"0x04 '+': counts 3 and 0", P(0x04, '+', 0).w(12).w(34), 1,
         [] {
             // The first word goes to count 3 and the second to count 0, so the order in the
             // packet is not the order in the table.
             EXPECT_EQ(+rListed().pTrade->awCount[3], 12);
             EXPECT_EQ(+rListed().pTrade->awCount[0], 34);
             EXPECT_EQ(rListed().pTrade->byChange2 & 0x05, 0x05);
         }},
        {"0x05 sector volumes", P(0x05, 2).w(3).t(100).t(50), 1,
         [] { EXPECT_EQ(+pSectorVolume()->alMinute[6][3], 100); }},
        {"0x0A weighted A and B of minute 11, five-minute slot 3", P(0x0A).w(11).l(900).l(40), 1,
         [] {
             EXPECT_EQ(+rListed().pWghMinute->al[0][11], 900);
             EXPECT_EQ(+rListed().pWghMinute->al[1][11], 40);
             EXPECT_EQ(+rListed().pWghFive->al[0][3], 900);
             EXPECT_EQ(+rListed().pWghFive->al[1][3], 40);
         }},
        {"0x0B listed: minute series masked to 24 bits, five-minute whole",
         P(0x0B).w(4).l(0x1000002).l(3).l(4).l(5).l(6).l(7).l(8).l(9).l(10), 1,
         [] {
             // 0x1000002 has a bit above the low 24, so the minute series keeps 0x1000002 &
             // 0xFFFFFF = 2 while the five-minute series keeps the whole number.
             EXPECT_EQ(+rListed().pNineMinute->al[0][4], 2);
             EXPECT_EQ(+rListed().pNineFive->al[0][1], 0x1000002);
             EXPECT_EQ(+rListed().pNineMinute->al[8][4], 10);
         }},
        {"0x0B OTC: the OTC minute table, the listed five-minute series untouched",
         P('O', 0x0B).w(9).l(21).l(22).l(23).l(24).l(25).l(26).l(27).l(28).l(29), 1,
         [] {
             EXPECT_EQ(+rOtc().pNineMinute->al[0][9], 21);
             EXPECT_EQ(+rListed().pNineMinute->al[0][9], 0);
             // Minute 9 would fall in five-minute slot 2, which no listed case has filled so far,
             // so a value here could only come from this OTC packet.
             EXPECT_EQ(+rListed().pNineFive->al[0][2], 0);
         }},
        // Minute 0 belongs to the first five-minute bar, not a slot of its own.
        {"0x0A minute 0: five-minute slot 1", P(0x0A).w(0).l(700).l(30), 1,
         [] {
             EXPECT_EQ(+rListed().pWghMinute->al[0][0], 700);
             EXPECT_EQ(+rListed().pWghFive->al[0][1], 700);
             EXPECT_EQ(+rListed().pWghFive->al[0][0], 0);
             EXPECT_EQ(+rListed().pWghFive->al[1][0], 0);
         }},
        {"0x0B minute 0: five-minute slot 1",
         P(0x0B).w(0).l(31).l(32).l(33).l(34).l(35).l(36).l(37).l(38).l(39), 1,
         [] {
             EXPECT_EQ(+rListed().pNineMinute->al[0][0], 31);
             EXPECT_EQ(+rListed().pNineFive->al[0][1], 31);
             EXPECT_EQ(+rListed().pNineFive->al[8][0], 0);
         }},
        {"0x0C the six series of minute 20", P(0x0C).w(20).l(1).l(2).l(3).l(4).l(5).l(6), 1,
         [] {
             EXPECT_EQ(+rListed().pBsMinute->al[2][20], 3);
             EXPECT_EQ(+rListed().pBsFive->al[5][4], 6);
             EXPECT_EQ(rListed().pBsMinute->wChange & 0xFC, 0xFC);
         }},
        {"'G' 'u': group series 4-7 in the order F3, F4, F1, F2", P('G', 'u', 8).l(1).l(2).l(3).l(4), 1,
         [] {
             // The packet's values 1, 2, 3, 4 end up in series 6, 7, 4, 5: the first pair goes to
             // the upper two series and the second pair to the lower two.
             EXPECT_EQ(+rListed().pGroup->al[4][8], 3);
             EXPECT_EQ(+rListed().pGroup->al[6][8], 1);
             EXPECT_EQ(rListed().pGroup->wChange & 0xF0, 0xF0);
             EXPECT_EQ(+rListed().pGroup->cHigh, 8);
         }},
        {"'G' of the OTC market", P('O', 'G', 'U', 8).l(1).l(2).l(3).l(4), 0,
         [] { EXPECT_EQ(+rListed().pLimit->al[0][8], 0); }},
        {"'i' index 1: the five-second block", P('i', 1).w(0).t(1700000).w(32410), 1,
         [] {
             // 32410 is ten seconds after 32400, the start of the block, and the slot is 10 / 5 +
             // 1 = 3. Slot 0 is kept for the value from before the block.
             EXPECT_EQ(+pSec5Block()->al[3], 1700000);
             EXPECT_EQ(+rLatestIndex().lValue, 1700000);
         }},
        {"'i' with the refused word 1", P('i', 1).w(1).t(1).w(32420), 0, [] {}},
        {"'w' the current totals", P('O', 'w').l(123).l(456), 1,
         [] {
             EXPECT_EQ(+rOtc().pTotals->lAmount, 123);
             EXPECT_EQ(+rOtc().pTotals->lSecond, 456);
             EXPECT_EQ(rOtc().pTotals->byChange, 0x3);
         }},
        {"'m' of the listed market goes to the OTC counts", P('m').w(1).w(2).w(3).w(4).w(5).w(6), 1,
         [] {
             // The packet has no 'O', yet its six words land in the OTC table, so the market of
             // this type does not follow from the prefix.
             EXPECT_EQ(+rOtc().pTrade->awCount[5], 6);
             EXPECT_EQ(rOtc().pTrade->byChange & 0x3F, 0x3F);
         }},
        {"0xA0 a reset of row 2: length and close", P(0xA0, 2).l(0).b(0).b(100).b(50), 1,
         [] {
             EXPECT_EQ(+pForeignCurves()->awLength[2], 100);
             EXPECT_EQ(+pForeignCurves()->al[2][0], 50);
         }},
        {"0xA0 points from 3 (two-byte values)", P(0xA0, 2).l(static_cast<int32_t>(0x14000000)).b(3).w(700).w(701),
         1,
         [] {
             // The points start at index 3 and run on from there, one for each two-byte value. The
             // row was reset by the case before.
             EXPECT_EQ(+pForeignCurves()->al[2][3], 700);
             EXPECT_EQ(+pForeignCurves()->al[2][4], 701);
         }},
        {"0xA1 a board record part", P(0xA1, 0).w(4).b(0).s("MARKET NOTE", 31), 1,
         [] {
             // A record is 62 bytes, two parts of 31, and only the first part is sent here. The
             // string is built up to the first zero, so the record must hold one after the text.
             uint8_t ab[62];
             vGetBoardRecord(false, 4, ab);
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(ab)), "MARKET NOTE");
             // The count is the highest record number plus one: record 4 makes it 5, although
             // records 0 to 3 were not sent.
             EXPECT_EQ(+pExchangeBoard()->wCount, 5);
         }},
    };
    // Each check has to run before the next packet, because cases overwrite each other:
    // five-minute slot 1 of the nine series first holds 0x1000002 and later 31.
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(c.oPacket.iRun(), c.iResult);
        c.fnCheck();
    }
}

// Each length the dispatch takes against the last byte its handler reads:
// 0x0A, 0x0B and 0x0C read to the end of their longer form, the ignored
// 'W', '9' and 'A' take both. Exact-size packets, so that a sanitizer
// build catches a read past one.
TEST_F(LegacyStatPacketsTest, EveryLengthTakenHoldsTheHandlersLastRead) {
    struct T_Case {
        uint8_t byType;
        int32_t iLength;
        int32_t iResult;
    };
    // The accepted lengths follow from the fields: 0x0A is 1 type byte, 2 for the minute and 2 * 4
    // for the values, 11 in all; 0x0B is 3 + 9 * 4 = 39 and 0x0C is 3 + 6 * 4 = 27. One byte less
    // gives -2 for these three.
    const T_Case cases[] = {
        {0x01, 6, -2}, {0x01, 7, 1},   {0x02, 7, -2},  {0x02, 8, 1},   {0x03, 7, -2},  {0x03, 8, 0},
        {0x0A, 10, -2}, {0x0A, 11, 1}, {'W', 10, 1},   {'W', 11, 1},   {0x0B, 38, -2}, {0x0B, 39, 1},
        {'9', 38, 1},  {'9', 39, 1},   {0x0C, 26, -2}, {0x0C, 27, 1},  {'A', 26, 1},   {'A', 27, 1},
        {'G', 18, -2}, {'G', 19, 0},   {'w', 9, 1},    {'a', 13, 1},   {0xA1, 36, 1},  {0xA1, 35, -2},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.byType) << " length " << c.iLength);
        // Minute 1 where the packet has a minute; 'G' names no group.
        std::vector<uint8_t> v(static_cast<size_t>(c.iLength), 0);
        v[0] = c.byType;
        // 0x02 and 0x03 have a key byte before the minute, so the minute's low byte is at 2 there
        // and at 1 in 0x0A, 0x0B and 0x0C. In 0x01 the byte at 1 is the index instead.
        if (c.iLength > 2) v[c.byType == 0x02 || c.byType == 0x03 ? 2 : 1] = 1;
        // 0x02 needs a key it knows to give 1. 0x03 is left with key 0, which is why its full
        // length of 8 is expected to give 0 and not 1.
        if (c.byType == 0x02) v[1] = 'B';
        EXPECT_EQ(iProcessLegacyPacket(v.data(), c.iLength), c.iResult);
    }
}

// Sums of server values into a 32-bit field keep its end, with a trace line.
TEST_F(LegacyStatPacketsTest, SumsOfServerValuesKeepTheEndOf32Bits) {
    struct T_Case {
        const char* pszWhat;
        std::vector<C_Packet> aPackets;
        // Called after all packets of the case, so it sees the accumulated value.
        std::function<int32_t()> fnValue;
        int32_t lExpected;
    };
    // 0x70000000 + 0x60000000 is 3489660928, above INT32_MAX at 2147483647, and INT32_MIN + 5 - 10
    // is five below the lower end. Minutes 1 and 2 share five-minute slot 1, which is what makes
    // them add up.
    const std::vector<T_Case> cases = {
        {"0x0A: five-minute B grows by each minute's B", {P(0x0A).w(1).l(0).l(0x70000000), P(0x0A).w(2).l(0).l(0x60000000)},
         [] { return +rListed().pWghFive->al[1][1]; }, INT32_MAX},
        {"0x0A: and below", {P(0x0A).w(1).l(0).l(INT32_MIN + 5), P(0x0A).w(2).l(0).l(-10)},
         [] { return +rListed().pWghFive->al[1][1]; }, INT32_MIN},
        {"0x03 'V': the five-minute B is the sum of its minutes", {P(0x03, 'V').w(1).l(0x70000000), P(0x03, 'V').w(2).l(0x70000000)},
         [] { return +rListed().pWghFive->al[1][1]; }, INT32_MAX},
        {"0x03 'v': the current second value is the same sum", {P(0x03, 'V').w(1).l(0x70000000), P(0x03, 'V').w(2).l(0x70000000), P(0x03, 'v').w(2).l(1)},
         [] { return +rListed().pTotals->lSecond; }, INT32_MAX},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The cases all add into slot 1 of the same tables. Without clearing both, the sums of one
        // case would carry over into the next.
        std::memset(rListed().pWghMinute, 0, sizeof *rListed().pWghMinute);
        std::memset(rListed().pWghFive, 0, sizeof *rListed().pWghFive);
        // A fresh capture for each case, so the trace line has to come from this case's own
        // packets.
        C_TraceCapture trace;
        // Reaching the end of the range is no refusal: the packet still counts as taken.
        for (const C_Packet& p : c.aPackets) EXPECT_EQ(p.iRun(), 1);
        EXPECT_EQ(c.fnValue(), c.lExpected);
        EXPECT_TRUE(trace.bHasLineStarting("[LegacyStat]"));
    }
}

TEST_F(LegacyStatPacketsTest, FixedPricePackets) {
    EXPECT_EQ(P(0x9A, 'O', 'w').l(1).l(2).l(3).iRun(), 1);
    const T_FixedTrade& otc = *rOtc().pFixed;
    EXPECT_EQ(+otc.al[2], 3);
    // All three values differ from the stored zeros, so three bits are set.
    EXPECT_EQ(otc.byChange, 0x2 | 0x8 | 0x4);
    EXPECT_EQ(+rListed().pFixed->al[0], 0);
    EXPECT_EQ(P(0x9A, 'w').l(9).l(0).l(0).iRun(), 1);
    EXPECT_EQ(+rListed().pFixed->al[0], 9);
    // Only the 9 differs from what was stored; the two zeros match the table and set no bit. This
    // ties al[0] to bit 0x2.
    EXPECT_EQ(rListed().pFixed->byChange, 0x2);
    // 'S': the s value of each large pair; only the changed ones set bits.
    EXPECT_EQ(P(0x9A, 'S').l(0).l(5).l(0).l(0).l(0).l(6).iRun(), 1);
    EXPECT_EQ(+rListed().pFixed->alLarge[1][1], 5);
    EXPECT_EQ(+rListed().pFixed->alLarge[5][1], 6);
    // Each large pair has two bits, and the s value is the upper one: 2 << (2 * pair). Pairs 1 and
    // 5 changed, giving 2 << 2 and 2 << 10, together 0x808.
    EXPECT_EQ(+rListed().pFixed->wLargeChange, 2 << 2 | 2 << 10);
    EXPECT_EQ(+rListed().pFixed->wSmallChange, 0);
    // Two values where three are required, so the length is refused, also with the 'O' in front.
    EXPECT_EQ(P(0x9A, 'O', 'w').l(1).l(2).iRun(), -2);
}

// Adds access to option quotes on top of the started legacy data. Quotes are found by a seven-byte
// series key, call or put, and strike, and their fields are compared by byte offset in the record.
class LegacyOptionTest : public LegacyStatPacketsTest {
protected:
    // "TXO" in March of a year ending in 7: month index 3 ('H').
    static constexpr uint8_t kMonth = 0x73;
    static const uint8_t* pKey() {
        // The key ends in the month letter 'H' and the year digit '7', which is what the packets'
        // month byte 0x73 is turned into. The two must be changed together.
        static const uint8_t ab[kSeriesKeySize] = {' ', 'T', 'X', 'O', 'H', '7', 0};
        return ab;
    }
    static T_OptionQuote* pQuote(int iType, int32_t lStrike) { return pGetOptionRecord(pKey(), iType, lStrike); }
    // Copies the four bytes out, so the offset needs no alignment and the record is not read
    // through a pointer of another type.
    static int32_t lAt(const T_OptionQuote* q, int iOffset) {
        int32_t v;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(q) + iOffset, 4);
        return v;
    }
};

TEST_F(LegacyOptionTest, OptionPacketsFillTheQuoteAndItsCounters) {
    ASSERT_NE(pGetOptionStore(), nullptr);
    // Subscribed before the first packet, so that the counters checked below include its changes.
    vSubscribeOptionCounters(pKey());
    EXPECT_EQ(P('*', 'C', 71, 0, kMonth).l(9000).b('C').l(11).l(22).l(33).iRun(), 1);
    T_OptionQuote* q = pQuote(kCallQuotes, 9000);
    ASSERT_NE(q, nullptr);
    // The packet's second and third values are stored in swapped order: 22 at offset 32 and 33 at
    // offset 28.
    EXPECT_EQ(lAt(q, 24), 11);
    EXPECT_EQ(lAt(q, 32), 22);
    EXPECT_EQ(lAt(q, 28), 33);
    T_OptionCounters* c = pGetOptionCounters(pKey(), kCallQuotes, 9000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->abCounter[4], 1);
    EXPECT_EQ(c->abCounter[6], 1);
    EXPECT_EQ(c->abCounter[7], 0);
    // '2' with its short strike, a put.
    EXPECT_EQ(P('*', '2', 71, 0, kMonth).w(9100).b('P').l(1).l(2).l(3).l(4).l(5).l(6).l(7).iRun(), 1);
    const T_OptionQuote* put = pQuote(kPutQuotes, 9100);
    EXPECT_EQ(lAt(put, 12), 1);
    EXPECT_EQ(lAt(put, 152), 7);
    // '4': the last also raises the high and lowers the low.
    EXPECT_EQ(P('*', '4', 71, 0, kMonth).l(9000).b('C').l(150).l(0).l(0).l(0).l(0).l(0).w(3).iRun(), 1);
    EXPECT_EQ(lAt(q, 40), 150);
    EXPECT_EQ(lAt(q, 16), 150);
    // A low of 0 counts as not set yet: the first last price, 150, becomes both high and low. The
    // next one, 140, then moves only the low.
    EXPECT_EQ(lAt(q, 20), 150);
    EXPECT_EQ(P('*', '4', 71, 0, kMonth).l(9000).b('C').l(140).l(0).l(0).l(0).l(0).l(0).w(3).iRun(), 1);
    EXPECT_EQ(lAt(q, 16), 150);
    EXPECT_EQ(lAt(q, 20), 140);
    // Book levels: a bid price that becomes 0 zeroes that level's volume.
    EXPECT_EQ(P('*', 0xB0, 71, 0, kMonth).l(9000).b('C').b(0).t(120).iRun(), 1);
    EXPECT_EQ(P('*', 0xB1, 71, 0, kMonth).l(9000).b('C').b(0).t(30).iRun(), 1);
    EXPECT_EQ(lAt(q, 48), 120);
    // Volumes lie 20 bytes after the prices, which is room for five levels of four bytes. Level 5
    // is refused further down.
    EXPECT_EQ(lAt(q, 68), 30);
    const uint8_t by15 = c->abCounter[15];
    // The same price again changes nothing, so the result is 0 although the packet is well formed.
    EXPECT_EQ(P('*', 0xB0, 71, 0, kMonth).l(9000).b('C').b(0).t(120).iRun(), 0);
    EXPECT_EQ(P('*', 0xB0, 71, 0, kMonth).l(9000).b('C').b(0).t(0).iRun(), 1);
    EXPECT_EQ(lAt(q, 48), 0);
    EXPECT_EQ(lAt(q, 68), 0);
    EXPECT_NE(c->abCounter[15], by15);
    EXPECT_EQ(P('*', 0xC0, 71, 0, kMonth).l(9000).b('C').b(5).t(1).iRun(), 0);
    // Refused: month byte 0xA3, month index 13, strike 0; another length.
    EXPECT_EQ(P('*', 'C', 71, 0, 0xA3).l(9000).b('C').l(1).l(2).l(3).iRun(), 0);
    EXPECT_EQ(P('*', 'C', 71, 0, 0x7D).l(9000).b('C').l(1).l(2).l(3).iRun(), 0);
    EXPECT_EQ(P('*', 'C', 71, 0, kMonth).l(0).b('C').l(1).l(2).l(3).iRun(), 0);
    EXPECT_EQ(P('*', 'C', 71, 0, kMonth).l(9000).b('C').l(1).l(2).iRun(), -2);
}

TEST_F(LegacyOptionTest, AWholeRecordCannotChangeTheStoresKey) {
    ASSERT_NE(pQuote(kCallQuotes, 9000), nullptr);
    T_OptionQuote rec{};
    // A record whose key names another series and strike.
    std::memcpy(rec.abKey, "XXXXXXX", 7);
    const int32_t lOther = 1;
    std::memcpy(rec.abKey + 7, &lOther, 4);
    rec.lRefPrice = 321;
    // Three bytes of header, then the seven key bytes and the whole record. The 192 bytes checked
    // below fix the record's size at 192 - 3 - 7 = 182, so a changed layout fails there first.
    C_Packet p{'*', '%', kCallQuotes};
    for (int i = 0; i < kSeriesKeySize; ++i) p.b(pKey()[i]);
    const uint8_t* pRec = reinterpret_cast<const uint8_t*>(&rec);
    for (size_t i = 0; i < sizeof rec; ++i) p.b(pRec[i]);
    ASSERT_EQ(p.uSize(), 192u);
    // The strike at record bytes 7-10 selects the option; the key stays the
    // one of bytes 2-8.
    EXPECT_EQ(p.iRun(), 1);
    const T_OptionQuote* q = pQuote(kCallQuotes, lOther);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(+q->lRefPrice, 321);
    // The "XXXXXXX" in the sent record must not reach the store. If it did, the stored quote would
    // carry a key other than the one it is found under.
    EXPECT_EQ(std::memcmp(q->abKey, pKey(), kSeriesKeySize), 0);
    int32_t lStrike = 0;
    std::memcpy(&lStrike, q->abKey + kSeriesKeySize, 4);
    EXPECT_EQ(lStrike, lOther);
}

}  // namespace
