// The test quote server as a program: serves one scenario on one address
// until it is stopped (SIGINT, SIGTERM), logging to standard output.
#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/NewVersionFiles.h"
#include "quoteserver/QuoteServer.h"
#include "quoteserver/TradeReports.h"
#include "quoteserver/Universe.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_bStop = 0;
void vOnSignal(int) { g_bStop = 1; }
// SIGUSR1: the day goes on from its pause (--pause-at).
volatile std::sig_atomic_t g_bResume = 0;
void vOnResume(int) { g_bResume = 1; }

// --count-trades FILE: the stock trades of a recording (its 'V' and 'v'
// volume packets) per market, for a measurement to compare with the tick
// files; read as a stream, so a whole day's recording needs no memory.
// The universe's stocks, a line each: market, code, reference (hundredths),
// an ordinary day's lots and the name (Big5), for the scripts that set up
// alarms or lists over the simulated market or read its screens.
int iListStocks(const N_QuoteServer::T_ServerOptions& t) {
    const N_QuoteServer::C_Universe u(t.eUniverse, t.dwSeed, 0);
    static const char* const kMarkets[] = {"STK", "OTC", "EMG"};
    for (const auto& s : u.vStocks())
        std::printf("%s %s %d %d %s %d\n", kMarkets[s.byMarket < 3 ? s.byMarket : 2], s.sCode.c_str(), s.iReference,
                    s.iDailyVolume, s.sName.c_str(), N_QuoteServer::C_CompanyModel::iIssuedLots(s));
    return 0;
}

// --day-summary FILE: when the server stops, the day as it played it, a line
// for each listed and OTC stock: market, code, reference, open, high, low
// and last (hundredths, 0 before its first trade), its lots so far, then the
// price of each trade it played, in order; then each warrant the same way
// (market SUBS); then the time of each traded
// stock's last trade; then a line for each index; then the last minute slot
// of the index series played; then the after-hours lots of each stock.
bool bWriteDaySummary(const char* pszPath, const N_QuoteServer::C_QuoteServer& rServer) {
    FILE* f = std::fopen(pszPath, "w");
    if (!f) {
        std::perror(pszPath);
        return false;
    }
    for (const auto& s : rServer.rMarket().vStocks()) {
        std::fprintf(f, "%s %s %d %d %d %d %d %d", s.bOtc ? "OTC" : "STK", s.sCode.c_str(), s.iReference, s.iOpen,
                     s.iHigh, s.iLow, s.iPlayedLast(), s.iTotal);
        for (const N_QuoteServer::T_TradeTick& t : rServer.rTicks().vTrades(s.bOtc, s.wCode))
            std::fprintf(f, " %d", t.iLast);
        std::fputc('\n', f);
    }
    // Then each warrant the same way, its market SUBS.
    for (const auto& s : rServer.rMarket().vWarrants()) {
        std::fprintf(f, "SUBS %s %d %d %d %d %d %d", s.sCode.c_str(), s.iReference, s.iOpen, s.iHigh, s.iLow,
                     s.iPlayedLast(), s.iTotal);
        for (const N_QuoteServer::T_TradeTick& t : rServer.rTicks().vWarrantTrades(s.wCode)) std::fprintf(f, " %d", t.iLast);
        std::fputc('\n', f);
    }
    // Then the times (seconds of the day) of each traded stock's last and
    // first trade.
    for (const auto& s : rServer.rMarket().vStocks()) {
        const auto& v = rServer.rTicks().vTrades(s.bOtc, s.wCode);
        if (!v.empty())
            std::fprintf(f, "TIME %s %s %d %d\n", s.bOtc ? "OTC" : "STK", s.sCode.c_str(), int(v.back().wTime),
                         int(v.front().wTime));
    }
    // Then each index as its last record said it: its input code, reference,
    // open, high, low and last (hundredths of a point), lots and turnover
    // (thousandths of 億), and its ticks so far.
    for (const auto& x : rServer.rMarket().rIndexes().vIndexes())
        std::fprintf(f, "IDX %s %d %d %d %d %d %d %d %d\n", x.sCode.c_str(), x.iReference, x.iOpen, x.iHigh, x.iLow,
                     x.iSentLast, x.iSentVolume, x.iSentAmount, x.iTicks);
    // Then the last minute slot whose index series it played.
    std::fprintf(f, "MINUTES %d\n", rServer.rMarket().iIndexMinutes());
    // Then each stock's lots traded after hours at the close, where it has any.
    for (const auto& s : rServer.rMarket().vStocks())
        if (s.iFixedVolume > 0)
            std::fprintf(f, "FIXED %s %s %d\n", s.bOtc ? "OTC" : "STK", s.sCode.c_str(), s.iFixedVolume);
    return std::fclose(f) == 0;
}

int iCountTrades(const char* pszPath) {
    FILE* f = std::fopen(pszPath, "rb");
    if (!f) {
        std::perror(pszPath);
        return 1;
    }
    long alTrades[3] = {};  // listed, OTC, warrants
    std::string v;
    bool bWhole = true;
    for (;;) {
        unsigned char ab[2];
        const size_t n = std::fread(ab, 1, 2, f);
        if (n == 0) break;
        v.resize(size_t(ab[0] | (ab[1] << 8)));
        if (n != 2 || std::fread(v.data(), 1, v.size(), f) != v.size()) {
            bWhole = false;
            break;
        }
        const int iMarket = v.size() == 10 ? 0 : v.size() == 11 && v[0] == 'O' ? 1 : v.size() == 11 && v[0] == 'S' ? 2 : -1;
        if (iMarket < 0) continue;
        const char c = v[iMarket == 0 ? 0 : 1];
        if (c == 'V' || c == 'v') ++alTrades[iMarket];
    }
    std::fclose(f);
    std::printf("STK %ld\nOTC %ld\nSUBS %ld\n", alTrades[0], alTrades[1], alTrades[2]);
    if (!bWhole) std::fprintf(stderr, "quoteserver: %s ends inside a record\n", pszPath);
    return bWhole ? 0 : 1;
}

void vUsage() {
    std::printf(
        "usage: quoteserver [--address A.B.C.D] [--scenario NAME] [--seed N] [--interval MS]\n"
        "                   [--count N] [--record FILE] [--replay FILE] [--redirect A.B.C.D]\n"
        "                   [--push-file FILE [--push-name NAME]] [--push-again SECONDS] [--data FOLDER]\n"
        "                   [--universe small|full] [--warrants N] [--days N] [--minute-days N]\n"
        "                   [--effective-days CODE=YYYYMMDD[,CODE=YYYYMMDD...]]\n"
        "                   [--station N] [--tek-user] [--tele-no-ack] [--tele-fail CODE] [--tele-silent CODE]\n"
        "                   [--tele-emergency-doc] [--trade-reports ACCOUNTS [--trade-report-port N]]\n"
        "                   [--bad-signature] [--tele-commands] [--publisher-key] [--demo-deal-passkey] [--limit-runs]\n"
        "                   [--clock now | --start HH:MM] [--start-empty] [--speed N|max] [--rate X] [--hold-after-day] [--day-end HH:MM]\n"
        "                   [--day-summary FILE] [--pause-at HH:MM[,HH:MM...]]\n"
        "       quoteserver --count-trades RECORDING\n"
        "       quoteserver [--universe small|full] [--seed N] --list-stocks\n"
        "scenarios: udp-realtime tcp-realtime no-answer refused busy-redirect futures-roll\n"
        "           drop-and-reconnect push-file re-login flood full-day futures-hours-table\n"
        "           tele-trans news\n");
}

}  // namespace

int main(int argc, char** argv) {
    N_QuoteServer::T_ServerOptions t;
    // Without switches the small universe at a packet per interval, as
    // the tests play it; the run command asks for the full one, which runs
    // on the day's clock unless an interval is asked for.
    bool bInterval = false, bSpeed = false, bStart = false, bClock = false, bListStocks = false;
    std::string sDaySummary;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const bool bValue = i + 1 < argc;
        if (s == "--help") {
            vUsage();
            return 0;
        } else if (s == "--count-trades" && bValue) {
            return iCountTrades(argv[++i]);
        } else if (s == "--list-stocks") {
            bListStocks = true;
        } else if (s == "--address" && bValue) {
            t.sAddress = argv[++i];
        } else if (s == "--scenario" && bValue) {
            t.sScenario = argv[++i];
        } else if (s == "--seed" && bValue) {
            t.dwSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (s == "--interval" && bValue) {
            t.iPushIntervalMs = std::atoi(argv[++i]);
            bInterval = true;
        } else if (s == "--rate" && bValue) {
            t.dRate = std::atof(argv[++i]);
            bClock = true;
            if (!(t.dRate > 0)) {
                std::fprintf(stderr, "quoteserver: --rate takes a number above 0\n");
                return 2;
            }
        } else if (s == "--speed" && bValue) {
            const std::string v = argv[++i];
            t.dSpeed = v == "max" ? 0 : std::atof(v.c_str());
            bSpeed = bClock = true;
            if (v != "max" && !(t.dSpeed > 0)) {
                std::fprintf(stderr, "quoteserver: --speed takes a number above 0 or max\n");
                return 2;
            }
        } else if (s == "--start" && bValue) {
            t.iStart = N_QuoteServer::C_MarketClock::iParseTime(argv[++i]);
            bStart = bClock = true;
            if (t.iStart < 0) {
                std::fprintf(stderr, "quoteserver: --start takes HH:MM\n");
                return 2;
            }
        } else if (s == "--clock" && bValue) {
            if (std::string(argv[++i]) != "now") {
                std::fprintf(stderr, "quoteserver: --clock takes now (or use --start HH:MM)\n");
                return 2;
            }
            t.iStart = -1;
            bClock = true;
        } else if (s == "--count" && bValue) {
            t.iPushCount = std::atoi(argv[++i]);
        } else if (s == "--record" && bValue) {
            t.sRecordFile = argv[++i];
        } else if (s == "--replay" && bValue) {
            t.sReplayFile = argv[++i];
        } else if (s == "--redirect" && bValue) {
            t.sRedirect = argv[++i];
        } else if (s == "--push-file" && bValue) {
            std::ifstream f(argv[++i], std::ios::binary);
            t.vPushBytes.assign(std::istreambuf_iterator<char>(f), {});
        } else if (s == "--push-name" && bValue) {
            t.sPushName = argv[++i];
        } else if (s == "--push-again" && bValue) {
            t.iPushAgainSeconds = std::max(0, std::atoi(argv[++i]));
        } else if (s == "--universe" && bValue) {
            if (!N_QuoteServer::bParseUniverse(argv[++i], t.eUniverse)) {
                std::fprintf(stderr, "quoteserver: unknown universe %s (small or full)\n", argv[i]);
                return 2;
            }
        } else if (s == "--warrants" && bValue) {
            t.iWarrants = std::max(0, std::atoi(argv[++i]));
        } else if ((s == "--days" || s == "--minute-days") && bValue) {
            const int n = std::atoi(argv[++i]);
            if (n < (s == "--days" ? 1 : 0) || n > 5000) {
                std::fprintf(stderr, "quoteserver: %s takes what mkhistory was given (1 to 5000 days)\n", s.c_str());
                return 2;
            }
            (s == "--days" ? t.iHistoryDays : t.iMinuteDays) = n;
        } else if (s == "--effective-days" && bValue) {
            // CODE=YYYYMMDD[,CODE=YYYYMMDD...]
            const std::string v = argv[++i];
            for (size_t u = 0; u < v.size();) {
                const size_t e = std::min(v.find(',', u), v.size());
                const std::string sPair = v.substr(u, e - u);
                const size_t q = sPair.find('=');
                const int iDate = q == std::string::npos ? 0 : std::atoi(sPair.c_str() + q + 1);
                if (q == 0 || q == std::string::npos || iDate < 19700101 || iDate > 99991231) {
                    std::fprintf(stderr, "quoteserver: --effective-days takes CODE=YYYYMMDD pairs by commas\n");
                    return 2;
                }
                t.mapEffectiveDays[sPair.substr(0, q)] =
                    N_QuoteServer::C_HistoryMaker::iDayOf(iDate / 10000, iDate / 100 % 100, iDate % 100);
                u = e + 1;
            }
        } else if (s == "--limit-runs") {
            t.bLimitRuns = true;
        } else if (s == "--station" && bValue) {
            t.iStation = std::atoi(argv[++i]);
            if (t.iStation < 1 || t.iStation > 32767) {
                std::fprintf(stderr, "quoteserver: a station number is 1 to 32767\n");
                return 2;
            }
        } else if (s == "--day-summary" && bValue) {
            sDaySummary = argv[++i];
        } else if (s == "--pause-at" && bValue) {
            // The day stands still at each time until SIGUSR1.
            const std::string v = argv[++i];
            for (size_t u = 0; u <= v.size();) {
                const size_t e = std::min(v.find(',', u), v.size());
                const int iAt = N_QuoteServer::C_MarketClock::iParseTime(v.substr(u, e - u));
                if (iAt < 0 || (!t.viPauseAt.empty() && iAt <= t.viPauseAt.back())) {
                    std::fprintf(stderr, "quoteserver: --pause-at takes HH:MM times, ascending, by commas\n");
                    return 2;
                }
                t.viPauseAt.push_back(iAt);
                u = e + 1;
            }
        } else if (s == "--start-empty") {
            t.bStartEmpty = true;
        } else if (s == "--day-end" && bValue) {
            // full-day: where the day ends (13:45 by default, the futures' close).
            t.iDayEnd = N_QuoteServer::C_MarketClock::iParseTime(argv[++i]);
            if (t.iDayEnd < 0) {
                std::fprintf(stderr, "quoteserver: --day-end takes HH:MM\n");
                return 2;
            }
        } else if (s == "--hold-after-day") {
            t.bHoldAfterDay = true;
        } else if (s == "--tek-user") {
            t.bTekUser = true;
        } else if (s == "--tele-no-ack") {
            t.bTeleNoAck = true;
        } else if (s == "--tele-fail" && bValue) {
            t.iTeleFailCode = std::atoi(argv[++i]);
        } else if (s == "--tele-silent" && bValue) {
            t.iTeleSilentCode = std::atoi(argv[++i]);
        } else if (s == "--tele-emergency-doc") {
            t.bTeleEmergencyDoc = true;
        } else if (s == "--trade-reports" && bValue) {
            t.sTradeReportAccounts = argv[++i];
        } else if (s == "--trade-report-port" && bValue) {
            t.wTradeReportPort = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (s == "--bad-signature") {
            t.bBadSignature = true;
        } else if (s == "--tele-commands") {
            t.bTeleCommands = true;
        } else if (s == "--demo-deal-passkey") {
            std::printf("%s\n", N_QuoteServer::kDemoDealPassKey);
            return 0;
        } else if (s == "--publisher-key") {
            std::printf("%s\n", N_QuoteServer::sTestPublisherKey().c_str());
            return 0;
        } else if (s == "--data" && bValue) {
            ++i;  // the terminal's data root: nothing of the server lives there
        } else {
            std::fprintf(stderr, "quoteserver: unknown argument %s\n", s.c_str());
            vUsage();
            return 2;
        }
    }
    if (bListStocks) return iListStocks(t);
    if ((bClock || t.eUniverse == N_QuoteServer::E_Universe::kFull) && !bInterval && t.dRate <= 0) t.dRate = 1;
    if (t.sScenario == "full-day") {
        // One whole day from the pre-open, as fast as the client reads.
        if (t.dRate <= 0) t.dRate = 1;
        if (!bStart) t.iStart = 8 * 3600 + 30 * 60;
        if (!bSpeed) t.dSpeed = 0;
    }
    t.fnLog = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    N_QuoteServer::C_QuoteServer* pServer = nullptr;
    // At each pause the day so far, as --day-summary writes it at the end,
    // into FILE.HHMM.
    if (!sDaySummary.empty())
        t.fnOnPause = [&sDaySummary, &pServer](int iAt) {
            char sz[8];
            std::snprintf(sz, sizeof sz, ".%02d%02d", iAt / 3600 % 24, iAt / 60 % 60);
            if (pServer) bWriteDaySummary((sDaySummary + sz).c_str(), *pServer);
        };
    N_QuoteServer::C_QuoteServer server(t);
    pServer = &server;
    if (!server.bStart()) {
        std::fprintf(stderr, "quoteserver: cannot bind %s (udp %u, tcp %u): %s\n", t.sAddress.c_str(), t.wUdpPort,
                     t.wTcpPort, std::strerror(server.iError()));
        return 1;
    }
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    std::signal(SIGUSR1, vOnResume);
    while (!g_bStop && (t.bHoldAfterDay || !server.bFinished())) {
        ::usleep(50000);
        if (g_bResume) {
            g_bResume = 0;
            server.vResume();
        }
    }
    server.vStop();
    if (!sDaySummary.empty() && !bWriteDaySummary(sDaySummary.c_str(), server)) return 1;
    return 0;
}
