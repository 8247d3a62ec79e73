// The test quote server as a program: serves one scenario on one address
// until it is stopped (SIGINT, SIGTERM), logging to standard output.
#include "quoteserver/QuoteServer.h"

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

void vUsage() {
    std::printf(
        "usage: quoteserver [--address A.B.C.D] [--scenario NAME] [--seed N] [--interval MS]\n"
        "                   [--count N] [--record FILE] [--replay FILE] [--redirect A.B.C.D]\n"
        "                   [--push-file FILE [--push-name NAME]] [--data FOLDER]\n"
        "scenarios: udp-realtime tcp-realtime no-answer refused busy-redirect\n"
        "           drop-and-reconnect push-file re-login flood\n");
}

}  // namespace

int main(int argc, char** argv) {
    N_QuoteServer::T_ServerOptions t;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const bool bValue = i + 1 < argc;
        if (s == "--help") {
            vUsage();
            return 0;
        } else if (s == "--address" && bValue) {
            t.sAddress = argv[++i];
        } else if (s == "--scenario" && bValue) {
            t.sScenario = argv[++i];
        } else if (s == "--seed" && bValue) {
            t.dwSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (s == "--interval" && bValue) {
            t.iPushIntervalMs = std::atoi(argv[++i]);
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
        } else if (s == "--data" && bValue) {
            ++i;  // the terminal's data root: nothing of the server lives there
        } else {
            std::fprintf(stderr, "quoteserver: unknown argument %s\n", s.c_str());
            vUsage();
            return 2;
        }
    }
    t.fnLog = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    N_QuoteServer::C_QuoteServer server(t);
    if (!server.bStart()) {
        std::fprintf(stderr, "quoteserver: cannot bind %s (udp %u, tcp %u): %s\n", t.sAddress.c_str(), t.wUdpPort,
                     t.wTcpPort, std::strerror(server.iError()));
        return 1;
    }
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    while (!g_bStop) ::usleep(50000);
    server.vStop();
    return 0;
}
