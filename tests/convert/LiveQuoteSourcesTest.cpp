// The live values of 目前行情狀態 from the legacy market statistics the
// packet thread fills: INDEX.TXT's two markets (index series, turnover,
// order statistics at their current slot, breadth) and M_INDEX.TXT's
// world rows at their current point, written through the export itself.
#include "convert/LiveQuoteSources.h"

#include "decode/LegacyPackets.h"
#include "decode/MarketStats.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace livequotes {

using namespace N_TextExport;

std::string sReadText(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LiveQuoteSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vRemove();
        std::filesystem::create_directories(N_Platform::sNativePath(".\\CurTXT"));
        ASSERT_TRUE(bAllocStatTables());
        vSetQuoteTableSources(&m_sources);
    }
    void TearDown() override {
        vSetQuoteTableSources(nullptr);
        vFreeStatTables();
        vRemove();
    }
    static void vRemove() {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\CurTXT"), ec);
    }
    // The world line of item i after a live export (06:00 is live time).
    static std::string sWorldLine(int i) {
        if (iExportWorldTable(".\\CurTXT", 6, 0) != 0) return "(not written)";
        const std::string s = sReadText(".\\CurTXT\\M_INDEX.TXT");
        size_t uAt = 0;
        for (int k = 0; k <= i; ++k) uAt = s.find("\r\n", uAt) + 2;
        return s.substr(uAt, s.find("\r\n", uAt) - uAt);
    }
    C_LiveQuoteSources m_sources;
};

TEST_F(LiveQuoteSourcesTest, IndexTableTakesEachMarketsSeriesAtItsCurrentPositionAndSlot) {
    const T_MarketStats& l = rMarketStats(0);
    l.pWghMinute->al[0][0] = 1750000;   // yesterday's close
    l.pWghMinute->al[0][11] = 1759999;
    l.pWghMinute->al[0][12] = 1762345;
    l.pWghMinute->al[0][13] = 1799999;  // beyond the current position: not yet
    l.pWghMinute->nHigh = 12;
    l.pTotals->lAmount = 2345678;
    // B, S, T, b, s, t at slot 3; slot 2 holds older figures.
    const int32_t alSlot3[6] = {1000, 900, 300, 400, 0, 120};
    for (int k = 0; k < 6; ++k) {
        l.pBsFive->al[k][2] = 1;
        l.pBsFive->al[k][3] = alSlot3[k];
    }
    l.pBsFive->cHigh = 3;
    // Rising, falling, unchanged, at limit up, at limit down.
    const uint16_t awCounts[6] = {400, 300, 100, 5, 1, 9};
    for (int k = 0; k < 6; ++k) l.pTrade->awCount[k] = awCounts[k];
    // The OTC market has neither a position nor a slot yet.
    const T_MarketStats& o = rMarketStats(1);
    o.pWghMinute->nHigh = -1;
    o.pBsFive->cHigh = -1;
    o.pTrade->awCount[3] = 2;

    ASSERT_EQ(0, iExportIndexTable(".\\CurTXT"));
    EXPECT_EQ("名稱,昨收,指數,漲跌,金額,委買張數,委買筆數,平均買張,委賣張數,委賣筆數,平均賣張,成交張數,成交筆數,平均成交,"
              "漲停家數,跌停家數,平盤家數,上漲家數,下跌家數\r\n"
              "集中,17500.00,17623.45,+123.45,2345.678,1000,400,2.50,900,0,0.00,300,120,2.50,5,1,100,400,300\r\n"
              "店頭,0,0,0,0,0,0,0,0,0,0,0,0,0,2,0,0,0,0\r\n",
              sReadText(".\\CurTXT\\INDEX.TXT"));
}

TEST_F(LiveQuoteSourcesTest, PositionsOutsideTheirSeriesCountAsNone) {
    const T_MarketStats& l = rMarketStats(0);
    l.pWghMinute->nHigh = kMinuteSlots;   // as a damaged CVS_WGH.DAT may hold
    l.pBsFive->cHigh = kFiveSlots;
    T_MarketSummary t;
    ASSERT_TRUE(m_sources.bMarketSummary(0, t));
    EXPECT_LT(t.iIndexPosition, 0);
    EXPECT_LT(t.iOrderSlot, 0);
    EXPECT_FALSE(m_sources.bMarketSummary(2, t)) << "only the listed and the OTC market";
}

TEST_F(LiveQuoteSourcesTest, WithoutTheStatisticsTablesTheSummaryFailsItsTable) {
    vFreeStatTables();
    T_MarketSummary t;
    EXPECT_FALSE(m_sources.bMarketSummary(0, t));
    int32_t a = 0, b = 0;
    EXPECT_FALSE(m_sources.bLiveSlot(0, a, b));
    EXPECT_EQ(1, iExportIndexTable(".\\CurTXT"));
    EXPECT_EQ(1, iExportWorldTable(".\\CurTXT", 6, 0));
}

// Row i of the world table is curve row i: yesterday's close at point 0,
// the current value the last positive one at or before the row's high point.
TEST_F(LiveQuoteSourcesTest, WorldRowsTakeTheLastValueAtOrBeforeTheirCurrentPoint) {
    struct T_Case {
        const char* pszName;
        int iItem;                        // row and table line
        std::vector<std::pair<int, int32_t>> vPoints;
        int iHigh;
        const char* pszLine;
    };
    const T_Case aCases[] = {
        {"the value at the high point", 0, {{0, 10000}, {5, 10012}, {6, 10020}}, 6, "日圓,100.00,100.20,+0.20"},
        {"points after the high one not yet", 6, {{0, 170000}, {3, 171234}, {4, 999999}}, 3, "道瓊,17000.0,17123.4,+123.4"},
        {"a gap of zeros at the high point", 8, {{0, 20000}, {2, 20100}, {3, 0}, {4, 0}}, 4, "日經,20000,20100,+100"},
        {"nothing since the close: the close", 9, {{0, 15000}}, 0, "恆生,15000,15000,+0"},
        {"no close and no value", 4, {}, 0, "台幣,0.000,0.000,+0.000"},
        {"a high point past the row", 1, {{0, 11000}, {288, 11050}}, 4000, "歐元,1.1000,1.1050,+0.0050"},
    };
    for (const T_Case& c : aCases) {
        vResetCurve(c.iItem, 289, 0);
        T_ForeignCurves* p = pForeignCurves();
        ASSERT_NE(p, nullptr);
        for (const auto& [i, v] : c.vPoints) p->al[c.iItem][i] = v;
        p->awHigh[c.iItem] = static_cast<uint16_t>(c.iHigh);
        EXPECT_EQ(c.pszLine, sWorldLine(c.iItem)) << c.pszName;
    }
    int32_t a = 0, b = 0;
    EXPECT_FALSE(m_sources.bLiveSlot(kCurveRows, a, b));
    EXPECT_FALSE(m_sources.bLiveSlot(-1, a, b));
}

// The test server's minute packets through the legacy handler: the listed
// row shows the weighted index at that minute, the market's amount and the
// order statistics of the minute's five-minute slot in their columns.
TEST_F(LiveQuoteSourcesTest, TheServersMinutePacketsFillTheListedRow) {
    N_QuoteServer::C_MarketData market(7);
    for (int i = 0; i < 4000 && market.rIndexes().vIndexes().front().iAmount <= 0; ++i) market.oNextStock();
    const N_QuoteServer::C_IndexMarket::T_Index& w = market.rIndexes().vIndexes().front();
    ASSERT_GT(w.iLast, 0);
    ASSERT_GT(w.iAmount, 0);
    std::deque<N_QuoteServer::T_Packet> d;
    ASSERT_TRUE(market.bIndexSeries(73, d));
    for (const N_QuoteServer::T_Packet& v : d)
        ASSERT_GE(iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size())), 0) << "packet " << int(v[0]);
    T_MarketSummary t;
    ASSERT_TRUE(m_sources.bMarketSummary(0, t));
    EXPECT_EQ(t.iIndexPosition, 73);
    EXPECT_EQ(t.lIndex, w.iLast);
    EXPECT_EQ(t.lTurnover, w.iAmount);
    EXPECT_EQ(t.iOrderSlot, 15);   // minutes 71-75
    EXPECT_EQ(t.lBidLots, w.aiOrders[0]);
    EXPECT_EQ(t.lBidCount, w.aiOrders[1]);
    EXPECT_EQ(t.lAskLots, w.aiOrders[2]);
    EXPECT_EQ(t.lAskCount, w.aiOrders[3]);
    EXPECT_EQ(t.lTradeLots, w.iVolume);
    EXPECT_EQ(t.lTradeCount, w.iTicks);
}

// The day summary's MINUTES is the last minute slot whose series went out
// (the slot of the last order statistics packet, 0x0C), counted over
// everything the market made, also what was still waiting to go.
TEST(TestServerMinutes, TheLastMinuteIsTheLastSeriesPlayed) {
    N_QuoteServer::C_MarketData market(7);
    int iLast = 0;
    auto vSeen = [&](const N_QuoteServer::T_Packet& v) {
        if (v.size() >= 3 && v[0] == 0x0C) iLast = v[1] | (v[2] << 8);
    };
    for (int i = 0; i < 60000; ++i) vSeen(market.oNextStock());
    for (const N_QuoteServer::T_Packet& v : market.vTakeMade()) vSeen(v);
    EXPECT_GT(iLast, 1);
    EXPECT_EQ(market.iIndexMinutes(), iLast);
}

// A clock that passed minutes between two trades (a slow server's turn
// stamps its trades with its time) sends the series of every minute passed
// since the last one sent: the slots go out one after another, each once.
TEST(TestServerMinutes, EveryMinuteTheClockPassedHasItsSeries) {
    N_QuoteServer::C_MarketData market(7);
    std::vector<int> vSlots;
    auto vSeen = [&](const N_QuoteServer::T_Packet& v) {
        if (v.size() >= 3 && v[0] == 0x0C) vSlots.push_back(v[1] | (v[2] << 8));
    };
    for (const int iClock : {9 * 3600 + 70, 9 * 3600 + 5 * 60 + 20, 9 * 3600 + 5 * 60 + 40, 9 * 3600 + 12 * 60}) {
        market.vSetTimeOfDay(iClock);
        for (int i = 0; i < 2000; ++i) vSeen(market.oNextStock());
    }
    for (const N_QuoteServer::T_Packet& v : market.vTakeMade()) vSeen(v);
    ASSERT_FALSE(vSlots.empty());
    EXPECT_EQ(vSlots.front(), 1);
    for (size_t i = 0; i < vSlots.size(); ++i) EXPECT_EQ(vSlots[i], vSlots.front() + int(i)) << i;
    EXPECT_EQ(vSlots.back(), 12);
    EXPECT_EQ(market.iIndexMinutes(), 12);
}

}  // namespace livequotes
