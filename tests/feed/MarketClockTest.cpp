// The simulated trading day's clock and pace: the sessions by time of day,
// the U-shaped pace and a real day's order of packets, the start times.
#include "quoteserver/MarketClock.h"

#include <gtest/gtest.h>

using namespace N_QuoteServer;

namespace {

constexpr double kH = 3600;

struct T_SessionCase {
    double dAt;
    E_Session eStock;
    bool bFutures;
};
class MarketClockSessions : public ::testing::TestWithParam<T_SessionCase> {};

TEST_P(MarketClockSessions, SessionOfTheTime) {
    const T_SessionCase& c = GetParam();
    EXPECT_EQ(C_MarketClock::eStockSession(c.dAt), c.eStock);
    EXPECT_EQ(C_MarketClock::bFuturesOpen(c.dAt), c.bFutures);
    // The same time a day later (a clock run past midnight).
    EXPECT_EQ(C_MarketClock::eStockSession(c.dAt + 24 * kH), c.eStock);
}
INSTANTIATE_TEST_SUITE_P(Day, MarketClockSessions,
                         ::testing::Values(T_SessionCase{8 * kH, kClosed, false},
                                           T_SessionCase{8.5 * kH, kPreOpen, false},
                                           T_SessionCase{8.75 * kH, kPreOpen, true},
                                           T_SessionCase{9 * kH, kContinuous, true},
                                           T_SessionCase{13 * kH + 24 * 60, kContinuous, true},
                                           T_SessionCase{13 * kH + 25 * 60, kClosingCall, true},
                                           T_SessionCase{13.5 * kH, kClosed, true},
                                           T_SessionCase{13.75 * kH, kClosed, false},
                                           T_SessionCase{14 * kH, kAfterHours, false},
                                           T_SessionCase{14.5 * kH, kClosed, false},
                                           T_SessionCase{15 * kH, kClosed, true},
                                           T_SessionCase{2 * kH, kClosed, true},
                                           T_SessionCase{5 * kH, kClosed, false}));

TEST(MarketClock, PaceIsHeavyAtTheOpenAndTheClose) {
    const double dOpen = C_MarketClock::dStockPace(9 * kH + 1);
    const double dNoon = C_MarketClock::dStockPace(11 * kH);
    const double dClose = C_MarketClock::dStockPace(13 * kH + 24 * 60);
    EXPECT_GT(dOpen, 2.5 * dNoon);
    EXPECT_GT(dClose, 2.5 * dNoon);
    EXPECT_EQ(C_MarketClock::dStockPace(16 * kH), 0.0);
    EXPECT_GT(C_MarketClock::dFuturesPace(20 * kH), 0.0);
    // A whole day: the order of a real day's 10 to 17 million packets.
    EXPECT_GT(C_MarketClock::dPacketsOfDay(), 10e6);
    EXPECT_LT(C_MarketClock::dPacketsOfDay(), 17e6);
}

TEST(MarketClock, StartTimesAndTheLocalClock) {
    EXPECT_EQ(C_MarketClock::iParseTime("09:30"), 9 * 3600 + 30 * 60);
    EXPECT_EQ(C_MarketClock::iParseTime("0:00"), 0);
    for (const char* psz : {"", "9", "24:00", "12:60", "ab:cd", "09:30x", "-1:10"})
        EXPECT_EQ(C_MarketClock::iParseTime(psz), -1) << psz;
    // In the day's sessions the clock follows local time; outside them the
    // day is played again from the open.
    EXPECT_EQ(C_MarketClock::oNow(10 * 3600, 1).iStart(), 10 * 3600);
    EXPECT_EQ(C_MarketClock::oNow(20 * 3600, 1).iStart(), 9 * 3600);
    EXPECT_EQ(C_MarketClock::oNow(3 * 3600, 1).iStart(), 9 * 3600);
    const C_MarketClock c(9 * 3600, 60);
    EXPECT_DOUBLE_EQ(c.dAt(1000), 9 * 3600 + 60);
}

}  // namespace
