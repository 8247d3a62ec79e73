// The market clock's packets on a legacy data path with the writer flag:
// the date announced twice clears the legacy data, the time packet sets
// the clock offset and runs the minute's save group, the control packet
// saves, loads, clears and switches tick saving.
#include "support/LegacyFixture.h"
#include "LegacyPacketBuilder.h"
#include "support/TraceCapture.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyClearing.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "tickfile/OldTickManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using NTick::NKernel::T_ONETICK;


C_Packet oDate(uint8_t byStatus, int32_t lDate, uint16_t wMinutes = 270) {
    return P('Z', byStatus).w(wMinutes).l(lDate);
}

class MarketClockTest : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        m_clock.m_tLocal = {2026, 12, 17, 13, 35, 0, 0, 4};
        m_lKept = g_lTradeDate.load();
        vWriteNames();
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
        vFlushTicks();
        g_lTradeDate.store(lDay(2026, 12, 17));
        vResetMarketClock();
    }
    void TearDown() override {
        vResetMarketClock();
        LegacyTestRoot::TearDown();
        g_lTradeDate.store(m_lKept);
    }
    bool bExists(const char* pszName) const { return std::filesystem::exists(sNative(pszName)); }
    void vRemoveSaved() {
        for (const char* psz : {"CVS_REF.DAT", "CVS_CUR.DAT", "CVS_BS.DAT", "CVS_KVOL.DAT"})
            std::filesystem::remove(sNative(psz));
    }
    int32_t m_lKept = 0;
};

TEST_F(MarketClockTest, ANewDateClearsWhenAnnouncedTwice) {
    const int32_t d1 = lDay(2026, 12, 18);
    pGetKindRow(0, 0)->lPrice = 1000;
    T_ONETICK t{};
    t.lDeal = 1000;
    iAddTickA(1, t, 0);
    ASSERT_EQ(iTicks(1, 0), 1);
    const int32_t iCleared = iClearingCount();
    EXPECT_EQ(oDate(0x00, d1, 180).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared);
    EXPECT_EQ(g_lTradeDate.load(), lDay(2026, 12, 17));
    EXPECT_EQ(lPendingTradeDate(), d1);
    EXPECT_TRUE(bTakeDateReceived());
    EXPECT_FALSE(bTakeApClearRequest());
    // The second announcement clears with flags 2: rows and ticks.
    EXPECT_EQ(oDate(0x00, d1).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared + 1);
    EXPECT_EQ(g_lTradeDate.load(), d1);
    EXPECT_EQ(+pGetKindRow(0, 0)->lPrice, 0);
    EXPECT_EQ(iTicks(1, 0), 0);
    EXPECT_TRUE(bTakeApClearRequest());
    EXPECT_TRUE(bTakeReconnectRequest());
    // The current date again: nothing more.
    EXPECT_EQ(oDate(0x00, d1).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared + 1);
    EXPECT_TRUE(bTakeDateReceived());
    // An unknown status changes nothing.
    EXPECT_EQ(oDate(0x12, lDay(2026, 12, 21)).iRun(), 0);
    EXPECT_EQ(lPendingTradeDate(), d1);
    EXPECT_FALSE(bTakeDateReceived());
}

TEST_F(MarketClockTest, TheHostClockIsNeverSetFromThePacket) {
    C_TraceCapture trace;
    const N_Platform::T_LocalTime before = m_clock.m_tLocal;
    const int32_t dFar = lDay(2027, 3, 1);
    EXPECT_EQ(oDate(0xAA, dFar).iRun(), 1);
    // The market date moves at once; the clock the program reads stays.
    EXPECT_EQ(g_lTradeDate.load(), dFar);
    EXPECT_EQ(m_clock.m_tLocal.iYear, before.iYear);
    EXPECT_EQ(m_clock.m_tLocal.iMonth, before.iMonth);
    EXPECT_EQ(m_clock.m_tLocal.iDay, before.iDay);
    EXPECT_EQ(lTodayStartSeconds(), lDay(2026, 12, 17));
    EXPECT_TRUE(trace.bHasLineStarting("[LegacyClock] date packet far from the local date: 2027/03/01"));
    EXPECT_TRUE(trace.bHasLineStarting("[LegacyClock] the server asks to set the computer's date to 2027/03/01"));
    // 0xBB keeps its status as the market state.
    EXPECT_EQ(oDate(0xBB, lDay(2026, 12, 17)).iRun(), 1);
    EXPECT_EQ(byMarketState(), 0xBB);
}

TEST_F(MarketClockTest, TheTimePacketSetsTheOffsetAndRunsTheMinutesSave) {
    struct T_Case {
        const char* pszWhat;
        N_Platform::T_LocalTime tLocal;
        uint8_t abTime[3];
        int32_t iOffset;
        const char* pszSaved;  // the one file of the group that appears, or null
    } const cases[] = {
        {"minute digit 5: the reference files", {2026, 12, 17, 13, 35, 0}, {13, 35, 20}, 20, "CVS_REF.DAT"},
        {"minute digit 6: every table", {2026, 12, 17, 13, 35, 10}, {13, 36, 0}, 50, "CVS_CUR.DAT"},
        {"minute digit 7: the statistics", {2026, 12, 17, 13, 37, 0}, {13, 37, 0}, 0, "CVS_BS.DAT"},
        {"minute digit 8: the sector volumes", {2026, 12, 17, 13, 38, 30}, {13, 38, 0}, -30, "CVS_KVOL.DAT"},
        {"minute digit 9: nothing", {2026, 12, 17, 13, 39, 0}, {13, 39, 0}, 0, nullptr},
        {"server just past midnight", {2026, 12, 17, 23, 59, 50}, {0, 0, 10}, 20, nullptr},
        {"server just before midnight", {2026, 12, 18, 0, 0, 5}, {23, 59, 55}, -10, nullptr},
        {"half a day apart", {2026, 12, 17, 0, 0, 0}, {12, 0, 0}, 43200, nullptr},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vRemoveSaved();
        m_clock.m_tLocal = c.tLocal;
        EXPECT_EQ(P('z', c.abTime[0], c.abTime[1], c.abTime[2]).iRun(), 1);
        EXPECT_EQ(iServerClockOffset(), c.iOffset);
        for (const char* psz : {"CVS_REF.DAT", "CVS_CUR.DAT", "CVS_BS.DAT", "CVS_KVOL.DAT"})
            EXPECT_EQ(bExists(psz), c.pszSaved && std::string(psz) == c.pszSaved) << psz;
    }
}

// The market's time of day (the estimated volumes read it): the local time
// moved by the offset of the last time packet, within the day.
TEST_F(MarketClockTest, MarketSecondOfDayIsTheLocalTimeMovedByTheServersOffset) {
    struct T_Case {
        const char* pszWhat;
        N_Platform::T_LocalTime tLocal;
        uint8_t abTime[3];
        N_Platform::T_LocalTime tLater;  // the local time when asked
        int32_t iSecond;
    } const cases[] = {
        {"a computer at night, a server at the open", {2026, 12, 17, 22, 10, 0}, {9, 0, 5}, {2026, 12, 17, 22, 15, 0}, 9 * 3600 + 5 * 60 + 5},
        {"the two clocks agree", {2026, 12, 17, 10, 0, 0}, {10, 0, 0}, {2026, 12, 17, 10, 0, 30}, 10 * 3600 + 30},
        {"the market's clock past midnight", {2026, 12, 17, 23, 59, 0}, {0, 0, 30}, {2026, 12, 17, 23, 59, 40}, 70},
        {"the market's clock before midnight", {2026, 12, 18, 0, 0, 10}, {23, 59, 50}, {2026, 12, 18, 0, 0, 20}, 0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_clock.m_tLocal = c.tLocal;
        ASSERT_EQ(P('z', c.abTime[0], c.abTime[1], c.abTime[2]).iRun(), 1);
        m_clock.m_tLocal = c.tLater;
        EXPECT_EQ(iMarketSecondOfDay(), c.iSecond);
    }
}

TEST_F(MarketClockTest, ControlCommands) {
    // 12 with the pending date: the clearing with the packet's flags (1
    // keeps the reference).
    const int32_t d1 = lDay(2026, 12, 18);
    ASSERT_EQ(oDate(0x00, d1).iRun(), 1);
    C_CUR_STATUS* pRow = pGetKindRow(0, 0);
    pRow->lRefPrice = 1000;
    pRow->lPrice = 1010;
    const int32_t iCleared = iClearingCount();
    EXPECT_EQ(P('&', 12).w(1).l(d1).zeros(13).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared + 1);
    EXPECT_EQ(+pRow->lRefPrice, 1000);
    EXPECT_EQ(+pRow->lPrice, 0);
    // 12 with another date and no relayed form: nothing.
    EXPECT_EQ(P('&', 12).w(1).l(lDay(2026, 12, 25)).zeros(13).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared + 1);
    // The relayed form: byte 2 = 12, flags at 3-4.
    pRow->lRefPrice = 1000;
    EXPECT_EQ(P('&', 12, 12).w(0).zeros(16).iRun(), 1);
    EXPECT_EQ(iClearingCount(), iCleared + 2);
    EXPECT_EQ(+pRow->lRefPrice, 0);
    // 13 saves the reference files, 15 every table; 14 and 16 load them back.
    pRow->lRefPrice = 2000;
    EXPECT_EQ(P('&', 13).zeros(19).iRun(), 1);
    EXPECT_TRUE(bExists("CVS_REF.DAT"));
    pRow->lPrice = 2020;
    EXPECT_EQ(P('&', 15).zeros(19).iRun(), 1);
    EXPECT_TRUE(bExists("CVS_CUR.DAT"));
    pRow->lRefPrice = 1;
    EXPECT_EQ(P('&', 14).zeros(19).iRun(), 1);
    EXPECT_EQ(+pRow->lRefPrice, 2000);
    pRow->lPrice = 1;
    EXPECT_EQ(P('&', 16).zeros(19).iRun(), 1);
    EXPECT_EQ(+pRow->lPrice, 2020);
    // 18 is no command: nothing moves, nothing is written.
    vRemoveSaved();
    pRow->lPrice = 7;
    EXPECT_EQ(P('&', 18).zeros(19).iRun(), 1);
    EXPECT_EQ(+pRow->lPrice, 7);
    EXPECT_EQ(iClearingCount(), iCleared + 2);
    EXPECT_FALSE(bExists("CVS_CUR.DAT"));
    // 20: tick saving off and on by the text's beginning; other texts leave it.
    EXPECT_EQ(P('&', 20).s("STOP TICK SAVE", 19).iRun(), 1);
    EXPECT_FALSE(bTickSaveOn());
    EXPECT_EQ(P('&', 20).s("START TICK", 19).iRun(), 1);
    EXPECT_FALSE(bTickSaveOn());
    EXPECT_EQ(P('&', 20).s("START TICK SAVE!!", 19).iRun(), 1);
    EXPECT_TRUE(bTickSaveOn());
}

}  // namespace
