// The legacy packet handler on the tables of every old kind: results,
// row fields and change masks, the real-time and back-filled ticks of the
// old tick manager, the latest-trade copy and the notices.
#include "support/LegacyFixture.h"
#include "LegacyPacketBuilder.h"
#include "support/TraceCapture.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyPackets.h"
#include "decode/TradeDate.h"
#include "feed/RequestPackets.h"
#include "tickfile/OldTickManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using NTick::NKernel::T_ONETICK;

class LegacyHandlerTest : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        vWriteNames();
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
        // A clear left pending by an earlier test runs now, not over our ticks.
        vFlushTicks();
        vResetLegacyNotices();
        vResetMarketClock();
        N_Feed::g_wTickAnswerDone = 0;
        N_Feed::g_bTickAnswerPending = false;
    }
    void TearDown() override {
        vSetHeldBackTicks(false);
        vFreeTickSelection();
        vResetLegacyNotices();
        vResetMarketClock();
        LegacyTestRoot::TearDown();
    }
    static C_CUR_STATUS& rRow(int32_t iKind, uint16_t wCode) {
        C_CUR_STATUS* p = pGetKindRow(iKind, iFindKindRow(wCode, iKind));
        EXPECT_NE(p, nullptr) << iKind << "/" << wCode;
        static C_CUR_STATUS s_none;
        return p ? *p : s_none;
    }
    // The mask as it stands, then cleared for the next step.
    static uint16_t wTakeMask(int32_t iKind, uint16_t wCode) {
        C_CUR_STATUS& r = rRow(iKind, wCode);
        const uint16_t w = r.wGetChangeMask();
        r.vSetChangeMask(0);
        return w;
    }
    static uint16_t wTakeExtMask(int32_t iKind, uint16_t wCode) {
        C_CUR_STATUS& r = rRow(iKind, wCode);
        const uint16_t w = r.wGetExtMask();
        r.vSetExtMask(0);
        return w;
    }
};

TEST_F(LegacyHandlerTest, EveryTypeAnswersItsResult) {
    struct T_Case {
        const char* pszWhat;
        C_Packet oPacket;
        int32_t iResult;
    } const cases[] = {
        {"'k' of 8 bytes is known and does nothing", P('k').zeros(7), 0},
        {"'k' of 9 bytes has the wrong length", P('k').zeros(8), -2},
        {"0x7F is no legacy type", P(0x7F).zeros(9), -1},
        {"'D' with an unknown second byte", P('D', '?').zeros(8), -1},
        {"'D' '}' of any length", P('D', '}', 1, 2), 0},
        {"'D' 'x' shorter than a book", P('D', 'x', 1, 0, 0), -2},
        {"'D' 'x' longer than 84 bytes", P('D', 'x', 1, 0, 0).zeros(80), -2},
        {"'D' 'T' shorter than a tick", P('D', 'T', 1, 0).zeros(20), 0},
        {"a price whose byte 2 is undefined", P('D', 't', 0xFF, 1, 0, 0, 1, 0, 0, 0), 0},
        {"a price of a code without a row is taken", oPrice(0, 't', 999, 100), 1},
        {"'V' of 9 bytes", P('V').zeros(8), -2},
        {"0x96 with a side other than 0 or 1", P(0x96, 1, 0, 2).zeros(10), -1},
        {"'Q' with a side other than 'b' or 's'", P('Q', 1, 0, 'x', 1, 0, 0), -1},
        {"'Q' of kind 3 is taken without a row change", P('E', 'Q', 31, 0, 'b', 1, 0, 0), 1},
        {"0xA2 whose second field runs past the end", P(0xA2, 0, 1, 0).l(0x40000000).b(1).b(7), -2},
        {"0xA2 with byte 1 set", P(0xA2, 1, 1, 0).l(0).b(0), 0},
        {"0xA2 shorter than its descriptor", P(0xA2, 0, 1, 0, 0), -2},
        {"0xA0 whose field runs past the end", P(0xA0, 0).l(static_cast<int32_t>(0xC0000000)).b(1).b(2), -2},
        {"'_' trace packets", P('_', 'c').zeros(34), 1},
        {"'^' is ignored", P('^', 1, 2), 1},
        {"'|' is ignored", P('|', 1, 2), 1},
        {"'P' 'S' is ignored", P('P', 1, 0, 0, 0, 'S', 0, 0), 1},
        {"'P' with 'Q' at byte 5 is no type of kind 0", P('P', 1, 0, 0, 0, 'Q', 0, 0), -1},
        {"0x19 of 16 bytes", P(0x19).zeros(15), -2},
        {"0x19 of 17 bytes (two spare bytes)", P(0x19, 0, 0, 1, 0).zeros(12), 1},
        {"'Z' of 7 bytes", P('Z').zeros(6), -2},
        {"'&' of 20 bytes", P('&').zeros(19), -2},
        {"'&' with command 18 is taken", P('&', 18).zeros(19), 1},
        {"'6' shorter than 4 bytes", P('6', 1, 0), -2},
        {"'W' is ignored", P('W').zeros(9), 1},
        {"0x9A with another letter", P(0x9A, 'q').zeros(24), 0},
        {"0x9A 'b' of 24 bytes", P(0x9A, 'b').zeros(23), -2},
        {"option data without the store's series: month 0xA3", P('*', 'C', 71, 0, 0xA3).l(1000).b('C').zeros(12), 0},
        {"kind-4 level 7 is ignored", P(0xB0, 41, 0, 7, 1, 0, 0), 1},
        {"a kind-4 packet of another length", P('2', 41, 0).zeros(10), -2},
        {"'p' letter of another length", P('p', 'C', 5, 0).zeros(3), -2},
        {"'p' code word not in the list", P('p', 'c', 9, 0).zeros(6), 0},
    };
    for (const T_Case& c : cases) EXPECT_EQ(c.oPacket.iRun(), c.iResult) << c.pszWhat;
}

TEST_F(LegacyHandlerTest, EveryFirstByteReachesItsTypeOrNone) {
    // The types by their first byte, each with the answer to that byte and
    // one zero: most are types of other lengths (-2).
    struct T_Type {
        uint8_t by;
        int32_t iAnswer;
        bool bAfterPrefix;  // a type of an old kind's packet, also after a market prefix
    };
    std::vector<T_Type> types;
    const std::vector<uint8_t> otherLengths = {0x01, 0x02, 0x03, 0x04, 0x05, 0x0A, 0x0B, 0x0C, '%',  '&',  '1',  '2',
                                               '3',  '4',  '5',  '6',  '9',  'A',  'G',  'J',  'Q',  'R',  'T',  'U',
                                               'V',  'W',  'X',  'Z',  'a',  'e',  'i',  'j',  'k',  'm',  'v',  'w',
                                               'z',  0x96, 0x97, 0xA0, 0xA1, 0xA2, 0xB0, 0xB1, 0xC0, 0xC1};
    for (uint8_t by : otherLengths) types.push_back({by, -2, true});
    types.push_back({'D', -1, true});  // 'D' and no letter of its types
    types.push_back({0x19, -2, false});
    const std::vector<uint8_t> takenAtAnyLength = {'P', '^', '_', '|', 0xFC, 0xFD, 0xFE, 0xFF};
    for (uint8_t by : takenAtAnyLength) types.push_back({by, 1, false});
    types.push_back({0x9A, 0, false});
    // The prefixes (of kinds 1 to 6, of option data and of emerging stocks)
    // answer for the byte after them.
    const uint8_t prefixes[] = {'O', 'S', 'E', 'Y', 'f', 'g'};
    bool abType[256] = {};
    for (uint8_t by : prefixes) abType[by] = true;
    abType['*'] = abType['p'] = true;
    for (const T_Type& t : types) {
        abType[t.by] = true;
        EXPECT_EQ(P(t.by, 0).iRun(), t.iAnswer) << int(t.by);
        for (uint8_t pre : prefixes)
            EXPECT_EQ(P(pre, t.by, 0).iRun(), t.bAfterPrefix ? t.iAnswer : -1) << int(pre) << "/" << int(t.by);
    }
    for (uint8_t pre : prefixes) EXPECT_EQ(P(pre, 'k').zeros(7).iRun(), 0) << int(pre);
    EXPECT_EQ(P('p', 'c', 9, 0).zeros(6).iRun(), 0);
    EXPECT_EQ(P('*', 'C', 71, 0, 0xA3).l(1000).b('C').zeros(12).iRun(), 0);
    // Every other byte is no type at any length, with or without a prefix.
    for (int by = 0; by < 256; ++by) {
        if (abType[by]) continue;
        for (size_t n = 0; n < 64; ++n) {
            EXPECT_EQ(P(by).zeros(n).iRun(), -1) << by << " of " << n + 1;
            for (uint8_t pre : prefixes) EXPECT_EQ(P(pre, by).zeros(n).iRun(), -1) << int(pre) << "/" << by;
        }
    }
}

TEST_F(LegacyHandlerTest, TheMarketPrefixPicksTheOldKind) {
    // 'O' + 'V' moves the OTC row of code 11; the bare 'V' of code 11 finds
    // no listed row and the listed rows keep their totals.
    ASSERT_EQ(oPrice('O', 't', 11, 5000).iRun(), 1);
    EXPECT_EQ(oTrade('O', 'V', 11, 0, 33000, 7).iRun(), 1);
    EXPECT_EQ(+rRow(1, 11).lTotalVolume, 7);
    EXPECT_EQ(oTrade(0, 'V', 11, 0, 33000, 9).iRun(), 1);
    EXPECT_EQ(+rRow(1, 11).lTotalVolume, 7);
    for (uint16_t w : {1, 2, 3}) EXPECT_EQ(+rRow(0, w).lTotalVolume, 0);
    // The same packet without a prefix on a listed code moves the listed row.
    EXPECT_EQ(oTrade(0, 'V', 2, 0, 33000, 4).iRun(), 1);
    EXPECT_EQ(+rRow(0, 2).lTotalVolume, 4);
    EXPECT_EQ(+rRow(1, 11).lTotalVolume, 7);
    // The prefixes of kinds 2-6.
    const struct {
        uint8_t byPrefix;
        int32_t iKind;
        uint16_t wCode;
    } prefixes[] = {{'S', 2, 21}, {'E', 3, 31}, {'Y', 4, 41}, {'f', 5, 51}, {'g', 6, 61}};
    for (const auto& p : prefixes) {
        EXPECT_EQ(oPrice(p.byPrefix, 'o', p.wCode, 1234).iRun(), 1) << p.iKind;
        EXPECT_EQ(+rRow(p.iKind, p.wCode).lOpen, 1234) << p.iKind;
    }
}

TEST_F(LegacyHandlerTest, TheReferenceDerivesTheLimitsFromTheRates) {
    struct T_Case {
        uint16_t wUp, wDown;
        int32_t lReference, lUp, lDown;
    } const cases[] = {
        {700, 700, 1000, 1070, 930},
        // (1000 x 9350 + 9999) / 10000 = 935, a multiple of the step 5.
        {700, 650, 1000, 1070, 935},
        // 1658 down to the step 10; 1442 down to the step 5.
        {700, 700, 1550, 1650, 1440},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.lReference);
        ASSERT_EQ(P('%', 0).w(c.wUp).w(c.wDown).iRun(), 1);
        rRow(0, 1).rRecord() = T_CUR_STATUS{};
        EXPECT_EQ(oPrice(0, 'r', 1, c.lReference).iRun(), 1);
        EXPECT_EQ(+rRow(0, 1).lRefPrice, c.lReference);
        EXPECT_EQ(+rRow(0, 1).lUpLimit, c.lUp);
        EXPECT_EQ(+rRow(0, 1).lDownLimit, c.lDown);
        EXPECT_EQ(wTakeMask(0, 1), 0x200);
        // The same reference again changes nothing: the limits stay.
        EXPECT_EQ(oPrice(0, 'r', 1, c.lReference).iRun(), 0);
        EXPECT_EQ(wTakeMask(0, 1), 0);
    }
}

TEST_F(LegacyHandlerTest, PriceFieldsSetTheirFieldsAndMasks) {
    struct T_Step {
        const char* pszWhat;
        uint8_t byPrefix;
        int32_t iKind;
        uint16_t wCode;
        char cLetter;
        int32_t lValue;
        int32_t iResult;
        uint16_t wMask;
        int32_t lOpen, lHigh, lLow, lLast;
    } const steps[] = {
        {"first trade price opens the day", 0, 0, 1, 't', 1000, 1, 0x1C4 | 0x3, 1000, 1000, 1000, 1000},
        {"a higher one raises the high", 0, 0, 1, 't', 1010, 1, 0x84 | 0x3, 1000, 1010, 1000, 1010},
        {"a lower one lowers the low", 0, 0, 1, 't', 990, 1, 0x104 | 0x3, 1000, 1010, 990, 990},
        {"the same price still repaints both sides (kind 0)", 0, 0, 1, 't', 990, 0, 0x3, 1000, 1010, 990, 990},
        {"between high and low", 0, 0, 1, 't', 1000, 1, 0x4 | 0x3, 1000, 1010, 990, 1000},
        {"the same price of kind 5 repaints too", 'f', 5, 51, 't', 0, 0, 0x3, 0, 0, 0, 0},
        {"the same price of kind 1 adds nothing", 'O', 1, 11, 't', 0, 0, 0, 0, 0, 0, 0},
        {"'F' sets all four", 'O', 1, 11, 'F', 500, 1, 0x1C4, 500, 500, 500, 500},
        {"'H' high and last", 'O', 1, 11, 'H', 520, 1, 0x84, 500, 520, 500, 520},
        {"'H' both already equal", 'O', 1, 11, 'H', 520, 0, 0, 500, 520, 500, 520},
        {"'L' low and last", 'O', 1, 11, 'L', 480, 1, 0x104, 500, 520, 480, 480},
        {"'o' open", 'O', 1, 11, 'o', 490, 1, 0x40, 490, 520, 480, 480},
        {"'h' high", 'O', 1, 11, 'h', 530, 1, 0x80, 490, 530, 480, 480},
        {"'l' low", 'O', 1, 11, 'l', 470, 1, 0x100, 490, 530, 470, 480},
    };
    for (const T_Step& s : steps) {
        SCOPED_TRACE(s.pszWhat);
        EXPECT_EQ(oPrice(s.byPrefix, s.cLetter, s.wCode, s.lValue).iRun(), s.iResult);
        const C_CUR_STATUS& r = rRow(s.iKind, s.wCode);
        EXPECT_EQ(+r.lOpen, s.lOpen);
        EXPECT_EQ(+r.lHigh, s.lHigh);
        EXPECT_EQ(+r.lLow, s.lLow);
        EXPECT_EQ(+r.lPrice, s.lLast);
        EXPECT_EQ(wTakeMask(s.iKind, s.wCode), s.wMask);
    }
    // Kind 0's trade price clears the status byte and marks the extension.
    C_CUR_STATUS& r = rRow(0, 2);
    r.pExt()[offsetof(T_NewCurExt, byStatus)] = 3;
    EXPECT_EQ(oPrice(0, 't', 2, 700).iRun(), 1);
    EXPECT_EQ(r.pExt()[offsetof(T_NewCurExt, byStatus)], 0);
    EXPECT_EQ(wTakeExtMask(0, 2), 0x4);
    // Three decimals in the packet, two of the stock: divided by 10.
    EXPECT_EQ(oPrice(0, 'b', 3, 12345, 0x0B).iRun(), 1);
    EXPECT_EQ(+rRow(0, 3).lBid, 1234);
    EXPECT_TRUE(bTakeBidAskZeroFlag());
    EXPECT_EQ(oPrice(0, 'b', 3, 12355, 0x0B).iRun(), 1);
    EXPECT_FALSE(bTakeBidAskZeroFlag());
    uint16_t wKind = 0, wCode = 0;
    ASSERT_TRUE(bTakeLegacyChanged(wKind, wCode));
    EXPECT_EQ(wKind, 0);
    EXPECT_EQ(wCode, 3);
}

TEST_F(LegacyHandlerTest, APriceOutsideTheLimitsIsRefusedAndTraced) {
    C_TraceCapture trace;
    ASSERT_EQ(oLimits(0, 1, 5000, 1000, 1100, 900).iRun(), 1);
    EXPECT_EQ(wTakeMask(0, 1), 0x2E00);
    EXPECT_EQ(+rRow(0, 1).lYestVolume, 5000);
    EXPECT_EQ(oPrice(0, 't', 1, 1110).iRun(), -1);
    EXPECT_EQ(oPrice(0, 'b', 1, 890).iRun(), -1);
    EXPECT_EQ(+rRow(0, 1).lPrice, 0);
    EXPECT_EQ(wTakeMask(0, 1), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[ERROR] [走勢] 即時成交錯價 封包:[Dt] 商品:[0][1] 成交:[1110]漲停:[1100]跌停:[900]"));
    // New limits themselves, no bid and a market order are no prices to check.
    EXPECT_EQ(oPrice(0, 'u', 1, 1200).iRun(), 1);
    EXPECT_EQ(oPrice(0, 'b', 1, 0).iRun(), 0);
    EXPECT_EQ(oPrice(0, 'b', 1, 999999).iRun(), 1);
    // The placeholders 999500 / 1 turn the check off.
    ASSERT_EQ(oLimits(0, 1, 0, 1000, 999500, 1).iRun(), 1);
    EXPECT_EQ(oPrice(0, 't', 1, 5000).iRun(), 1);
    // Kinds other than 0 and 1 are not checked.
    rRow(2, 21).lUpLimit = 100;
    rRow(2, 21).lDownLimit = 50;
    EXPECT_EQ(oPrice('S', 't', 21, 500).iRun(), 1);
}

TEST_F(LegacyHandlerTest, TradesFillTheRowTheTickAndTheLatestCopy) {
    ASSERT_EQ(oPrice(0, 't', 2, 6000).iRun(), 1);
    wTakeMask(0, 2);
    EXPECT_EQ(oTrade(0, 'V', 2, 0, 33000, 5).iRun(), 1);
    C_CUR_STATUS& r = rRow(0, 2);
    EXPECT_EQ(+r.lOuterVolume, 5);
    EXPECT_EQ(+r.lCurVolume, 5);
    EXPECT_EQ(+r.lTotalVolume, 5);
    EXPECT_EQ(+r.wTickKind, 12);
    EXPECT_EQ(wTakeMask(0, 2), 0x1028 | kTickStoredBit);
    EXPECT_TRUE(bTakeLegacyTradeFlag());
    T_LatestTradeInfo latest;
    ASSERT_TRUE(bTakeLatestTrade(latest));
    EXPECT_EQ(latest.lTime, 33000);
    EXPECT_EQ(latest.wKind, 0);
    EXPECT_EQ(latest.wCode, 2);
    EXPECT_EQ(+rLatestTrade().lTotalVolume, 5);
    EXPECT_FALSE(bTakeLatestTrade(latest));
    // 'v' at the bid, an evening time (below 21600 stands for +64800).
    EXPECT_EQ(oTrade(0, 'v', 2, 1, 100, 8).iRun(), 1);
    EXPECT_EQ(+r.lInnerVolume, 3);
    EXPECT_EQ(+r.wTickKind, 11);
    ASSERT_TRUE(bTakeLatestTrade(latest));
    EXPECT_EQ(latest.lTime, 64900);
    // 0x96 with its 32-bit tick number.
    EXPECT_EQ(P(0x96).w(2).b(0).l(2).w(33010).l(12).iRun(), 1);
    EXPECT_EQ(+r.lOuterVolume, 9);
    std::vector<T_ONETICK> v;
    ASSERT_EQ(iFlushedTicks(2, v, 0), 3);
    EXPECT_EQ(+v[0].lDeal, 6000);
    EXPECT_EQ(+v[0].lVolume, 5);
    EXPECT_EQ(+v[0].wTime, 33000);
    EXPECT_EQ(+v[1].wTime, 100);  // kept below 64800
    EXPECT_EQ(+v[2].dwTick, 2u);
    EXPECT_EQ(+v[2].lVolume, 4);
    // A lower total is a late packet: nothing changes.
    EXPECT_EQ(oTrade(0, 'V', 2, 3, 33020, 10).iRun(), 0);
    EXPECT_EQ(+r.lTotalVolume, 12);
    // Kind 3 follows a lower total down, and takes nothing else from it.
    ASSERT_EQ(oTrade('E', 'V', 31, 0, 33000, 50).iRun(), 1);
    EXPECT_EQ(oTrade('E', 'V', 31, 1, 33001, 40).iRun(), 0);
    EXPECT_EQ(+rRow(3, 31).lTotalVolume, 40);
    EXPECT_EQ(+rRow(3, 31).lOuterVolume, 50);
}

// The server's totals: the trade's volume (the difference of two totals)
// and the side's sum are 32-bit fields, kept at their end with a trace line.
TEST_F(LegacyHandlerTest, TradeVolumesKeepTheEndOf32Bits) {
    struct T_Case {
        const char* pszWhat;
        int32_t lTotalBefore, lSideBefore;
        bool bAtAsk;
        int32_t lTotal, lCur, lSide;
        bool bTraced;
    };
    const T_Case cases[] = {
        {"outer sum", 0, INT32_MAX - 256, true, 1000, 1000, INT32_MAX, true},
        {"inner sum", 0, INT32_MAX - 256, false, 1000, 1000, INT32_MAX, true},
        {"difference from a negative total", -2000000000, 0, true, 2000000000, INT32_MAX, INT32_MAX, true},
        {"within range", 100, 50, true, 300, 200, 250, false},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        T_CUR_STATUS& r = rRow(0, 2).rRecord();
        r.lTotalVolume = c.lTotalBefore;
        r.lOuterVolume = r.lInnerVolume = c.lSideBefore;
        C_TraceCapture trace;
        EXPECT_EQ(P(0x96).w(2).b(c.bAtAsk ? 0 : 1).l(2).w(33010).l(c.lTotal).iRun(), 1);
        EXPECT_EQ(+r.lTotalVolume, c.lTotal);
        EXPECT_EQ(+r.lCurVolume, c.lCur);
        EXPECT_EQ(c.bAtAsk ? +r.lOuterVolume : +r.lInnerVolume, c.lSide);
        EXPECT_EQ(trace.bHasLineStarting("[Legacy] kind 0 code 2"), c.bTraced);
    }
}

TEST_F(LegacyHandlerTest, TicksAreStoredOnlyUnderTheSaveSwitchAndTheSelection) {
    ASSERT_EQ(oPrice(0, 't', 1, 1000).iRun(), 1);
    ASSERT_EQ(oPrice(0, 't', 3, 3000).iRun(), 1);
    // No last price: no tick, and no latest copy.
    T_LatestTradeInfo latest;
    EXPECT_EQ(oTrade(0, 'V', 2, 0, 33000, 1).iRun(), 1);
    EXPECT_FALSE(bTakeLatestTrade(latest));
    EXPECT_EQ(iTicks(2, 0), 0);
    // Tick saving off: the row moves, the latest copy too, no tick.
    ASSERT_EQ(P('&', 20).s("STOP TICK SAVE", 19).iRun(), 1);
    EXPECT_FALSE(bTickSaveOn());
    EXPECT_EQ(oTrade(0, 'V', 1, 0, 33000, 1).iRun(), 1);
    EXPECT_TRUE(bTakeLatestTrade(latest));
    EXPECT_EQ(iTicks(1, 0), 0);
    // Only the beginning of the text counts.
    ASSERT_EQ(P('&', 20).s("START TICK SAVE now", 19).iRun(), 1);
    EXPECT_TRUE(bTickSaveOn());
    // The tick lands at its number: 0 was the one not saved.
    EXPECT_EQ(oTrade(0, 'V', 1, 1, 33001, 2).iRun(), 1);
    EXPECT_EQ(iTicks(1, 0), 2);
    T_ONETICK t{};
    EXPECT_EQ(iFlushedTick(1, &t, 1, 0), 1);
    EXPECT_EQ(+t.lVolume, 1);
    EXPECT_TRUE(bTakeLatestTrade(latest));
    // With the held-back switch on, a commodity whose selection byte is 0
    // is held back until its snapshot selects it.
    vSetTickSelection(std::vector<uint8_t>(16, 0));
    vSetHeldBackTicks(true);
    EXPECT_EQ(oTrade(0, 'V', 3, 0, 33002, 4).iRun(), 1);
    EXPECT_EQ(iTicks(3, 0), 0);
    EXPECT_FALSE(bTakeLatestTrade(latest));
    uint16_t wKind = 9, wCode = 0;
    ASSERT_TRUE(bTakeHeldBackTick(wKind, wCode));
    EXPECT_EQ(wKind, 0);
    EXPECT_EQ(wCode, 3);
    C_Packet snapshot{'D', 'c'};
    snapshot.w(3).b(0).l(2990).l(3010).l(2980).l(2995).l(3000).l(3000).w(1).l(4).l(1).l(3);
    ASSERT_EQ(snapshot.uSize(), 43u);
    EXPECT_EQ(snapshot.iRun(), 1);
    EXPECT_EQ(wTakeMask(0, 3), 0x11FF);
    EXPECT_EQ(+rRow(0, 3).wTickKind, 15);
    EXPECT_EQ(+rRow(0, 3).lBid, 2995);
    EXPECT_EQ(oTrade(0, 'V', 3, 1, 33003, 6).iRun(), 1);
    EXPECT_EQ(iTicks(3, 0), 2);
    EXPECT_EQ(iFlushedTick(3, &t, 1, 0), 1);
    EXPECT_EQ(+t.lVolume, 2);
    EXPECT_TRUE(bTakeLatestTrade(latest));
}

TEST_F(LegacyHandlerTest, BackFilledTicksAndTheirEndMarkers) {
    // The end of an answer: 'D' 'T' with code 0.
    EXPECT_EQ(P('D', 'T', 0, 0).zeros(23).iRun(), 1);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 1);
    EXPECT_EQ(iTicks(1, 0), 0);
    // A back-filled tick: stored by number, the row marked, the notices set.
    C_Packet tick{'D', 'T'};
    tick.w(1).l(4).b(0x0B).w(33100).l(10010).l(10020).l(10030).l(7);
    EXPECT_EQ(tick.iRun(), 1);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 0);
    T_ONETICK t{};
    ASSERT_EQ(iFlushedTick(1, &t, 4, 0), 1);
    EXPECT_EQ(+t.lDeal, 1003);
    EXPECT_EQ(+t.lVolume, 7);
    EXPECT_EQ(+t.wTime, 33100);
    EXPECT_EQ(wTakeMask(0, 1), kTickStoredBit);
    uint16_t wKind = 9, wCode = 0;
    ASSERT_TRUE(bTakeLegacyBackFilled(wKind, wCode));
    EXPECT_EQ(wCode, 1);
    EXPECT_TRUE(bTakeLegacyTradeFlag());
    // 'T' of 23 bytes ends an answer as well.
    EXPECT_EQ(P('T', 0, 0).zeros(20).iRun(), 1);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 1);
    // A short-sale balance (0x97, 19 bytes) while no request waits leaves the flag.
    N_Feed::g_wTickAnswerDone = 0;
    EXPECT_EQ(P(0x97, 0, 0).zeros(16).iRun(), 0);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 0);
    // While one waits, its code 0 ends the answer, once.
    N_Feed::g_bTickAnswerPending = true;
    EXPECT_EQ(P(0x97, 2, 0).zeros(16).iRun(), 0);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 0);
    EXPECT_EQ(P(0x97, 0, 0).zeros(16).iRun(), 1);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 1);
    EXPECT_FALSE(N_Feed::g_bTickAnswerPending.load());
    N_Feed::g_wTickAnswerDone = 0;
    EXPECT_EQ(P(0x97, 0, 0).zeros(16).iRun(), 0);
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 0);
}

TEST_F(LegacyHandlerTest, VolumesBooksAndStates) {
    ASSERT_EQ(oLimits(0, 1, 0, 1000, 1100, 900).iRun(), 1);
    ASSERT_EQ(oPrice(0, 'b', 1, 1100).iRun(), 1);
    wTakeMask(0, 1);
    // 'Q' 'b' at the limit up: the limit-up bid volume follows.
    EXPECT_EQ(P('Q', 1, 0, 'b').t(321).iRun(), 1);
    C_CUR_STATUS& r = rRow(0, 1);
    EXPECT_EQ(+r.lUpBidVolume, 321);
    EXPECT_EQ(+reinterpret_cast<const T_NewCurExt*>(r.pExt())->lBidVolume, 321);
    EXPECT_EQ(wTakeMask(0, 1), 0x400);
    EXPECT_EQ(wTakeExtMask(0, 1), 0x1);
    // 's' away from the limit down: 0.
    EXPECT_EQ(P('Q', 1, 0, 's').t(55).iRun(), 1);
    EXPECT_EQ(+r.lDownAskVolume, 0);
    EXPECT_EQ(+reinterpret_cast<const T_NewCurExt*>(r.pExt())->lAskVolume, 55);
    EXPECT_EQ(wTakeMask(0, 1), 0x800);
    EXPECT_EQ(wTakeExtMask(0, 1), 0x2);
    // 0xA2: three fields after the count (widths 1, 2, 1, 4 bytes).
    C_Packet a2{0xA2, 0, 1, 0};
    a2.l(static_cast<int32_t>(0u << 30 | 1u << 28 | 0u << 26 | 3u << 24)).b(3).w(700).b(8).l(90000);
    EXPECT_EQ(a2.iRun(), 1);
    EXPECT_EQ(+r.lUpBidVolume, 700);
    EXPECT_EQ(+r.lDownAskVolume, 8);
    EXPECT_EQ(+r.lFixedVolume, 90000);
    EXPECT_EQ(wTakeMask(0, 1), 0xC00 | 0x8000);
    // 'R' and 'e'.
    EXPECT_EQ(P('R', 1, 0).t(1200).t(800).iRun(), 1);
    EXPECT_EQ(+r.lUpLimit, 1200);
    EXPECT_EQ(+r.lDownLimit, 800);
    EXPECT_EQ(P('e', 1, 0).l(4444).iRun(), 1);
    EXPECT_EQ(+r.lYestVolume, 4444);
    EXPECT_EQ(wTakeMask(0, 1), 0xC00 | 0x2000);
    // '6' of kind 0 with a book state: status byte, trade state 1 for b = 2.
    EXPECT_EQ(P('6', 1, 0, 3, 2).iRun(), 1);
    EXPECT_EQ(r.pExt()[offsetof(T_NewCurExt, byStatus)], 3);
    C_NEWTRADE_STATUS* pTrade = pFindTradeRow(1, 0);
    ASSERT_NE(pTrade, nullptr);
    EXPECT_EQ(pTrade->m_tExt.byTradeState, 1);
    EXPECT_EQ(pTrade->m_tExt.byStateFlag, 1);  // state 3 came first
    EXPECT_EQ(wTakeMask(0, 1), 0x7);
    EXPECT_EQ(wTakeExtMask(0, 1), 0x24);
    // 0x19 trade-state values (15-byte form): a negative C reads as 0.
    EXPECT_EQ(P(0x19).w(1).w(11).l(77).l(-1).w(-5).iRun(), 1);
    C_NEWTRADE_STATUS* pOtc = pFindTradeRow(11, 1);
    ASSERT_NE(pOtc, nullptr);
    EXPECT_EQ(+pOtc->m_tExt.lTradeValueA, 77);
    EXPECT_EQ(+pOtc->m_tExt.lTradeValueB, 0);
    EXPECT_EQ(+pOtc->m_tExt.nTradeValueC, 0);
    EXPECT_EQ(wTakeMask(1, 11), 0x7);
}

TEST_F(LegacyHandlerTest, KindFourWarrantAndEmergingPackets) {
    // Kind-4 book level 0 bid price also sets the row's bid.
    EXPECT_EQ(P(0xB0, 41, 0, 0).t(15000).iRun(), 1);
    const auto* pTfe = reinterpret_cast<const T_TfeCurExt*>(rRow(4, 41).pExt());
    EXPECT_EQ(+pTfe->alBidPrice[0], 15000);
    EXPECT_EQ(+rRow(4, 41).lBid, 15000);
    EXPECT_EQ(wTakeExtMask(4, 41), 0x1);
    EXPECT_EQ(wTakeMask(4, 41), 0x1);
    EXPECT_EQ(P(0xC1, 41, 0, 4).t(9).iRun(), 1);
    EXPECT_EQ(+pTfe->alAskVolume[4], 9);
    EXPECT_EQ(wTakeMask(4, 41), 0);
    EXPECT_EQ(wTakeExtMask(4, 41), 0x8);
    // '4' of 27 bytes: a trade with its own time and tick number.
    C_Packet trade{'4', 41, 0};
    trade.w(0).l(33500).t(15010).t(3).l(30).l(10).l(20);
    ASSERT_EQ(trade.uSize(), 27u);
    EXPECT_EQ(trade.iRun(), 1);
    EXPECT_EQ(+rRow(4, 41).lOpen, 15010);
    EXPECT_EQ(+rRow(4, 41).lTotalVolume, 30);
    EXPECT_EQ(wTakeMask(4, 41), 0x103C | 0x1C0 | kTickStoredBit);
    EXPECT_EQ(iTicks(41, 4), 1);
    // '5' of 23 bytes: values 5-9.
    EXPECT_EQ(P('5', 41, 0).l(5).l(6).l(7).l(8).l(9).iRun(), 1);
    EXPECT_EQ(+pTfe->alTfeValue[4], 5);
    EXPECT_EQ(+pTfe->alTfeValue[8], 9);
    EXPECT_EQ(wTakeExtMask(4, 41), 0x1F00);
    // 'X' is always kind 2.
    EXPECT_EQ(P('X', 21, 0).t(100).l(200).l(300).l(400).iRun(), 1);
    const auto* pSubs = reinterpret_cast<const T_SubsCurExt*>(rRow(2, 21).pExt());
    EXPECT_EQ(+pSubs->lWarrantValue1, 100);
    EXPECT_EQ(+pSubs->lWarrantValue4, 400);
    EXPECT_EQ(wTakeExtMask(2, 21), 0x3C);
    // 'j' and 'J' of kind 3.
    EXPECT_EQ(P('j', 31, 0).l(66).iRun(), 1);
    EXPECT_EQ(+rRow(3, 31).lTotalVolume, 66);
    // 'p' 'B': two fields of the emerging-stock record and its 32-bit mask.
    EXPECT_EQ(P('p', 'B', 6, 0).l(1500).l(2500).iRun(), 1);
    const int32_t iRow = iFindKindRow(6, 112);
    ASSERT_GE(iRow, 0);
    const T_OcsStatus* pOcs = pGetOcsRow(iRow);
    ASSERT_NE(pOcs, nullptr);
    EXPECT_EQ(+pOcs->lB20, 1500);
    EXPECT_EQ(+pOcs->lB36, 2500);
    EXPECT_EQ(dwLoadMask32(&pOcs->dwChangeMask), 0x420u);
}

}  // namespace
