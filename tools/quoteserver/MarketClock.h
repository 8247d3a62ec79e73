#pragma once
// The simulated trading day's clock and pace. The clock maps real time
// since the server started to a time of the simulated day: from a start
// time at a speed (1 = real time), or following local time ("now"). The
// sessions: the stock market's pre-open (08:30-09:00, trial matching),
// continuous trading (09:00-13:25), the closing call (to 13:30) and the
// after-hours fixed-price trading (14:00-14:30); the futures day session
// (08:45-13:45) and night session (15:00-05:00). The pace: packets per
// second over the day, heavy at the open and the close (a U shape), a
// real day's order of packets in all, scaled by a rate.
#include <cstdint>
#include <string>

namespace N_QuoteServer {

enum E_Session : int { kClosed = 0, kPreOpen, kContinuous, kClosingCall, kAfterHours };

class C_MarketClock {
public:
    // iStart: seconds of the day at real time 0; dSpeed simulated seconds
    // per real second (0: as fast as the client reads).
    C_MarketClock(int iStart, double dSpeed) : m_iStart(iStart), m_dSpeed(dSpeed) {}
    // "now": local time when it lies in the day's sessions (08:30-14:30);
    // else the day is played again from 09:00.
    static C_MarketClock oNow(int iLocalSeconds, double dSpeed);
    // "HH:MM" into seconds of the day; -1 when malformed.
    static int iParseTime(const std::string& s);

    // The simulated time of day (seconds, may pass 86400) after so many
    // real milliseconds.
    double dAt(int64_t llRealMs) const { return m_iStart + m_dSpeed * static_cast<double>(llRealMs) / 1000.0; }
    double dSpeed() const { return m_dSpeed; }
    int iStart() const { return m_iStart; }

    static E_Session eStockSession(double dSeconds);
    static bool bFuturesOpen(double dSeconds);
    // The futures pre-opens (trial matching): 08:30-08:45 before the day
    // session, 14:50-15:00 before the night session.
    static bool bFuturesPreOpen(double dSeconds);
    // Stock-market packets per simulated second at a time of day, before
    // the rate: about 750 on average over continuous trading, three times
    // that right after the open and before the close.
    static double dStockPace(double dSeconds);
    // Futures packets per simulated second (day and night session).
    static double dFuturesPace(double dSeconds);
    // The packets of a whole simulated day, at rate 1.
    static double dPacketsOfDay();

private:
    int m_iStart;
    double m_dSpeed;
};

}  // namespace N_QuoteServer
