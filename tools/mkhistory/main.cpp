// Writes the simulated market's history into a data root: day, week and
// month bars of every stock and index, minute bars of the last days and
// the dividend store, the margin and institutional files and the market
// breadth, from the same seed and universe
// as the test server.
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarginHistory.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void vUsage() {
    std::printf(
        "usage: mkhistory --data FOLDER [--seed N] [--universe small|full] [--warrants N]\n"
        "                 [--days N] [--minute-days N] [--date YYYY-MM-DD]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string sData;
    uint32_t dwSeed = 1;
    N_QuoteServer::E_Universe eUniverse = N_QuoteServer::E_Universe::kFull;
    int iWarrants = 5000, iDays = 750, iMinuteDays = 20;
    const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
    int iYear = tNow.iYear, iMonth = tNow.iMonth, iDay = tNow.iDay;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const bool bValue = i + 1 < argc;
        if (s == "--help") {
            vUsage();
            return 0;
        } else if (s == "--data" && bValue) {
            sData = argv[++i];
        } else if (s == "--seed" && bValue) {
            dwSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (s == "--universe" && bValue) {
            if (!N_QuoteServer::bParseUniverse(argv[++i], eUniverse)) {
                std::fprintf(stderr, "mkhistory: unknown universe %s (small or full)\n", argv[i]);
                return 2;
            }
        } else if (s == "--warrants" && bValue) {
            iWarrants = std::atoi(argv[++i]);
        } else if (s == "--days" && bValue) {
            iDays = std::atoi(argv[++i]);
        } else if (s == "--minute-days" && bValue) {
            iMinuteDays = std::atoi(argv[++i]);
        } else if (s == "--date" && bValue) {
            if (std::sscanf(argv[++i], "%d-%d-%d", &iYear, &iMonth, &iDay) != 3 || iMonth < 1 || iMonth > 12 ||
                iDay < 1 || iDay > 31) {
                std::fprintf(stderr, "mkhistory: --date takes YYYY-MM-DD\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "mkhistory: unknown argument %s\n", s.c_str());
            vUsage();
            return 2;
        }
    }
    // The day numbers of the files are 16-bit: three years and a bit fit
    // any date of this century.
    if (sData.empty() || iDays < 1 || iDays > 5000 || iMinuteDays < 0) {
        vUsage();
        return 2;
    }
    ::mkdir(sData.c_str(), 0755);
    N_Platform::vSetDataRoot(sData);
    const int64_t llStart = N_Platform::llPerformanceCounter();
    const N_QuoteServer::C_Universe universe(eUniverse, dwSeed, iWarrants, iMonth);
    const N_QuoteServer::C_HistoryMaker maker(universe, dwSeed, N_QuoteServer::C_HistoryMaker::iDayOf(iYear, iMonth, iDay),
                                              iDays, iMinuteDays);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    auto fnError = [](const std::string& s) { std::fprintf(stderr, "mkhistory: %s\n", s.c_str()); };
    bool bOk = maker.bWriteAll(t, fnError);
    // The margin files of the last sixty trading days.
    int iMarginFiles = 0;
    bOk = bOk && N_QuoteServer::C_MarginHistory(universe, dwSeed, maker.vTradingDays()).bWriteAll(iMarginFiles, fnError);
    // The institutional investors' files of the last 250 trading days.
    int iJpFiles = 0;
    bOk = bOk &&
          N_QuoteServer::C_InstitutionalHistory(universe, dwSeed, maker.vTradingDays()).bWriteAll(iJpFiles, fnError);
    const double dSeconds =
        static_cast<double>(N_Platform::llPerformanceCounter() - llStart) / N_Platform::llPerformanceFrequency();
    std::printf("mkhistory: %d stocks, %d indexes, %d futures series, %d day and %d minute records, %d dividend events,"
                " %d margin and %d institutional files in %.1f s\n",
                t.iStocks, t.iIndexes, t.iFutures, t.iDayRecords, t.iMinuteRecords, t.iEvents, iMarginFiles, iJpFiles, dSeconds);
    return bOk ? 0 : 1;
}
