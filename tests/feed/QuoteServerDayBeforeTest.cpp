// The test quote server's day before its start, played in memory: what a
// server started at a time holds, as a server that had run since the
// morning holds it (the small universe on the clock).
#include "quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

constexpr int kHour = 3600;

std::unique_ptr<C_QuoteServer> pServerOnClock() {
    T_ServerOptions t;
    t.dRate = 1;
    return std::make_unique<C_QuoteServer>(t);
}

TEST(QuoteServerDayBefore, HoldsTheDaySoFarAtEachStart) {
    const struct {
        const char* pszWhat;
        int iTo;
        bool bPlays;       // anything at all before the start
        bool bTrades;      // stock trades
        int iLastBefore;   // every stock's last trade before this time (the start itself played)
        int iIndexSlots;   // the weighted index's five-second ticks, 09:00:00 to the start
        int iMinutes;      // the last minute slot of the index series
    } aCases[] = {
        {"before the pre-open", 8 * kHour, false, false, 0, 0, 0},
        {"in the pre-open", 8 * kHour + 45 * 60, true, false, 0, 0, 0},
        {"at 11:00", 11 * kHour, true, true, 11 * kHour + 1, 120 * 12 + 1, 120},
        {"after the close", 14 * kHour + 10 * 60, true, true, 13 * kHour + 30 * 60 + 1, 270 * 12 + 1, 270},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        auto pServer = pServerOnClock();
        const int64_t llMade = pServer->llPlayDayBefore(c.iTo);
        EXPECT_EQ(llMade > 0, c.bPlays);
        bool bAnyTrade = false;
        for (const auto& s : pServer->rMarket().vStocks()) {
            const auto v = pServer->rTicks().vTrades(s.bOtc, s.wCode);
            if (v.empty()) continue;
            bAnyTrade = true;
            // The day from the open: its first trade in the first minute,
            // the open the first trade's price, the volume every trade's.
            EXPECT_GE(v.front().wTime, 9 * kHour) << s.sCode;
            EXPECT_LT(v.front().wTime, 9 * kHour + 60) << s.sCode;
            EXPECT_LT(v.back().wTime, c.iLastBefore) << s.sCode;
            EXPECT_EQ(s.iOpen, v.front().iLast) << s.sCode;
            int64_t llLots = 0;
            for (const auto& t : v) llLots += t.iVolume;
            EXPECT_EQ(llLots, s.iTotal) << s.sCode;
        }
        EXPECT_EQ(bAnyTrade, c.bTrades);
        const auto& vIndexes = pServer->rMarket().rIndexes().vIndexes();
        ASSERT_FALSE(vIndexes.empty());
        EXPECT_EQ(vIndexes.front().iTicks, c.iIndexSlots);
        EXPECT_EQ(pServer->rMarket().iIndexMinutes(), c.iMinutes);
    }
}

TEST(QuoteServerDayBefore, PlaysEachSecondOnce) {
    // Played up to 10:00 and then to 11:00, the day is the one played to
    // 11:00 at once; asked again for a time it reached, nothing more.
    auto pSteps = pServerOnClock();
    const int64_t llFirst = pSteps->llPlayDayBefore(10 * kHour);
    const int64_t llSecond = pSteps->llPlayDayBefore(11 * kHour);
    EXPECT_EQ(pSteps->llPlayDayBefore(11 * kHour), 0);
    auto pWhole = pServerOnClock();
    const int64_t llWhole = pWhole->llPlayDayBefore(11 * kHour);
    EXPECT_NEAR(static_cast<double>(llFirst + llSecond), static_cast<double>(llWhole), 100.0);
    const auto& a = pSteps->rMarket().vStocks();
    const auto& b = pWhole->rMarket().vStocks();
    ASSERT_EQ(a.size(), b.size());
    for (size_t u = 0; u < a.size(); ++u) {
        EXPECT_EQ(a[u].iOpen, b[u].iOpen) << a[u].sCode;
        EXPECT_NEAR(a[u].iTotal, b[u].iTotal, std::max(20, b[u].iTotal / 100)) << a[u].sCode;
    }
}

}  // namespace
