/*
 * Answers from a time of day alone which session is running and how many packets a second it
 * should bring; the functions are static and keep no state. Times are first folded into one day,
 * so a clock that has run past midnight can be passed in as it is. Every session includes its
 * first second and excludes its end, so adjoining ones never overlap.
 */
#include "quoteserver/MarketClock.h"

#include <cmath>
#include <cstdio>

namespace N_QuoteServer {

namespace {
constexpr int kHour = 3600;
constexpr double kPreOpenAt = 8.5 * kHour, kOpen = 9 * kHour, kCall = 13 * kHour + 25 * 60, kClose = 13.5 * kHour;
constexpr double kAfterOpen = 14 * kHour, kAfterClose = 14.5 * kHour;
constexpr double kFuturesOpen = 8.75 * kHour, kFuturesClose = 13.75 * kHour, kNightOpen = 15 * kHour,
                 kNightClose = 5 * kHour;
constexpr double kBase = 600.0;  // packets per second in the quiet middle of the day

// The second fmod is for negative times, where the first leaves a negative remainder: -3600
// becomes 82800, and 90000 becomes 3600.
double dDayTime(double d) { return std::fmod(std::fmod(d, 86400.0) + 86400.0, 86400.0); }
}  // namespace

C_MarketClock C_MarketClock::oNow(int iLocalSeconds, double dSpeed) {
    if (iLocalSeconds >= kPreOpenAt && iLocalSeconds < kAfterClose) return C_MarketClock(iLocalSeconds, dSpeed);
    return C_MarketClock(static_cast<int>(kOpen), dSpeed);
}

int C_MarketClock::iParseTime(const std::string& s) {
    int h = -1, m = -1;
    char c = 0;
    // The trailing %c catches leftovers: "09:30" fills two fields, "09:30x" three and is refused.
    // "9:05" passes and gives 32700.
    if (std::sscanf(s.c_str(), "%d:%d%c", &h, &m, &c) != 2 || h < 0 || h > 23 || m < 0 || m > 59) return -1;
    return h * kHour + m * 60;
}

E_Session C_MarketClock::eStockSession(double dSeconds) {
    const double d = dDayTime(dSeconds);
    if (d >= kPreOpenAt && d < kOpen) return kPreOpen;
    if (d >= kOpen && d < kCall) return kContinuous;
    if (d >= kCall && d < kClose) return kClosingCall;
    // From 13:30 to 14:00 no case matches, so the stock market counts as closed.
    if (d >= kAfterOpen && d < kAfterClose) return kAfterHours;
    return kClosed;
}

bool C_MarketClock::bFuturesOpen(double dSeconds) {
    const double d = dDayTime(dSeconds);
    // The night session crosses midnight, hence two open-ended tests instead of one range.
    return (d >= kFuturesOpen && d < kFuturesClose) || d >= kNightOpen || d < kNightClose;
}

bool C_MarketClock::bFuturesPreOpen(double dSeconds) {
    const double d = dDayTime(dSeconds);
    return (d >= kPreOpenAt && d < kFuturesOpen) || (d >= kNightOpen - 600 && d < kNightOpen);
}

double C_MarketClock::dStockPace(double dSeconds) {
    const double d = dDayTime(dSeconds);
    switch (eStockSession(d)) {
    // At 09:00 this gives about 1800, three times the base, as the closing term is still almost
    // nothing.
    case kContinuous:
        // The U: the open's rush fades in about twenty minutes, the close's
        // builds over the last quarter of an hour.
        return kBase * (1.0 + 2.0 * std::exp(-(d - kOpen) / 1200.0) + 2.0 * std::exp(-(kCall - d) / 900.0));
    case kPreOpen: case kClosingCall: return kBase * 0.2;  // trial matching, the call
    case kAfterHours: return kBase * 0.02;
    default: return 0.0;
    }
}

double C_MarketClock::dFuturesPace(double dSeconds) {
    if (!bFuturesOpen(dSeconds)) return 0.0;
    const double d = dDayTime(dSeconds);
    return d >= kFuturesOpen && d < kFuturesClose ? 120.0 : 15.0;
}

double C_MarketClock::dPacketsOfDay() {
    double d = 0;
    // Samples the middle of each second and adds up 86400 of them, anew on every call.
    for (int s = 0; s < 86400; ++s) d += dStockPace(s + 0.5) + dFuturesPace(s + 0.5);
    return d;
}

}  // namespace N_QuoteServer
