// The test quote server's stream through the legacy packet handler, as the
// program hands it every packet: the old kind-0 and kind-1 rows end with
// the server's last prices and volumes, the old tick manager holds every
// trade, the listed weighted-index series follows the index packets and
// the market clock takes the server's time.
#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyData.h"
#include "decode/LegacyPackets.h"
#include "decode/MarketStats.h"
#include "decode/TradeDate.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "tickfile/OldTickManager.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

class TestServerLegacy : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_oClock.m_dwTick = 5000;
        m_oClock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 9, 30, 0, 0, 4};
        N_Platform::vSetClock(&m_oClock);
        vResetMarketClock();
        vResetLegacyNotices();
        const std::vector<uint8_t> v = m_market.vNameTable();
        std::ofstream(m_sRoot + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_GT(iInitLegacyData(".\\", true), 0);
        vFlush();
    }
    void TearDown() override {
        if (rOldTickManager().bIsOpen()) {
            vClearAllTick();
            vFlush();
        }
        vExitLegacyData(0);
        vResetMarketClock();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    void vFlush() {
        m_oClock.m_dwTick += 1000;  // past the tick files' write window
        vFlushOldTicks();
    }
    // Every packet as the program hands it over: no known type may come
    // with a length the handler refuses, but the emerging-stock trade,
    // whose newer 23-byte form is not the legacy 13-byte 'p' 'T'.
    void vPlay(const T_Packet& p) {
        std::vector<uint8_t> v = p;
        const int32_t iResult = iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size()));
        if (!(p[0] == 'p' && p.size() > 1 && p[1] == 'T')) {
            EXPECT_NE(iResult, -2) << std::hex << int(p[0]);
        }
        if (p[0] == 'z') m_iLastTime = p[1] * 3600 + p[2] * 60 + p[3];
    }

    N_Platform::C_ManualClock m_oClock;
    C_MarketData m_market{7};
    int m_iLastTime = -1;
};

TEST_F(TestServerLegacy, TheStreamMovesTheOldRowsTicksSeriesAndClock) {
    for (const T_Packet& p : m_market.vSnapshot()) vPlay(p);
    EXPECT_TRUE(bTickSaveOn());
    EXPECT_EQ(wLimitUpRate(), 1000);
    // Whole rounds: a trade's volume packet ends its round.
    for (int i = 0;; ++i) {
        const T_Packet p = m_market.oNext();
        vPlay(p);
        const uint8_t by = p[0] == 'O' ? p[1] : p[0];
        if (i >= 4000 && (by == 'V' || by == 'v')) break;
    }
    // The store hands its ticks to the file set, whose passes write them
    // a window apart.
    for (int i = 0; i < 3; ++i) vFlush();
    int iTraded = 0;
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        const int32_t iKind = t.bOtc ? 1 : 0;
        const C_CUR_STATUS* pRow = pGetKindRow(iKind, iFindKindRow(t.wCode, iKind));
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(+pRow->lRefPrice, t.iReference);
        EXPECT_EQ(+pRow->lUpLimit, t.iUp);
        if (t.wSequence == 0) continue;
        ++iTraded;
        EXPECT_EQ(+pRow->lPrice, t.iLast);
        EXPECT_EQ(+pRow->lTotalVolume, t.iTotal);
        EXPECT_EQ(+pRow->lHigh, t.iHigh);
        EXPECT_EQ(+pRow->lLow, t.iLow);
        // Every trade is a tick at its number.
        EXPECT_EQ(iTickCount(t.wCode, static_cast<uint16_t>(iKind)), t.wSequence);
    }
    EXPECT_GT(iTraded, 4);
    // The day files of the old tick manager.
    bool bStock2 = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot + "/TICK"))
        bStock2 = bStock2 || e.path().filename() == "Stock2";
    EXPECT_TRUE(bStock2);
    // The listed weighted index of the last minute written, and the clock.
    ASSERT_GE(m_iLastTime, 32400);
    const T_WeightedMinute& w = *rMarketStats(0).pWghMinute;
    const int m = (m_iLastTime - 32400) / 60;
    EXPECT_EQ(+w.nHigh, m);
    EXPECT_GT(+w.al[0][m], 0);
    EXPECT_EQ(iServerClockOffset(), m_iLastTime - (9 * 3600 + 30 * 60));
}

}  // namespace
