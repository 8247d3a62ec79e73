// The trade-report receiver started directly for the scripted runs, until
// the program's start of the trade reports runs it: it listens on a UDP
// port of this machine with the given account watched and writes the day
// log into the data root, until the log holds the asked number of records
// (or 120 s have passed). Prints "listening PORT" once its socket is open;
// ends with 3 when the port cannot be bound, 1 when the records did not come.
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tradereport/TD_Packet_Manager.h"
#include "tradereport/TdDatagram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tdreceiver DATA_ROOT PORT ACCOUNT RECORDS\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    const std::string sAccount = argv[3];
    const long lRecords = std::atol(argv[4]);
    N_TradeReport::C_TD_Packet_Manager r;
    r.vSetUdpPort(static_cast<uint16_t>(std::atoi(argv[2])));
    r.vSetSenders("");
    r.vSetWatchedAccounts({{N_TradeReport::sPadTdAccount(sAccount), 0}});
    if (!r.bStart()) return 1;
    for (int i = 0; i < 2000 && !r.bSocketOpen(); ++i) N_Platform::vSleep(1);
    if (!r.bSocketOpen()) {
        std::printf("port %s taken\n", argv[2]);
        return 3;
    }
    std::printf("listening %s\n", argv[2]);
    std::fflush(stdout);
    const std::filesystem::path log = std::filesystem::path(argv[1]) / "TDLOG" / N_TradeReport::sTdLogNameToday();
    for (int i = 0; i < 1200; ++i) {
        r.vFlushDayLog();
        std::error_code ec;
        const auto n = std::filesystem::file_size(log, ec);
        if (!ec && long(n / N_TradeReport::kTdRecordSize) >= lRecords) {
            r.vStop();
            std::printf("records %ld\n", long(n / N_TradeReport::kTdRecordSize));
            return 0;
        }
        N_Platform::vSleep(100);
    }
    r.vStop();
    return 1;
}
