// Trace viewer: listens on the trace socket and prints every line in UTF-8.
#include "platform/Big5.h"
#include "platform/TraceSink.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Prints trace messages from a listening socket until SIGINT or SIGTERM. The handler only sets
// this flag, and the loop in main tests it between reads, so the listener is closed by normal code
// and not inside the handler.
volatile std::sig_atomic_t g_bQuit = 0;
void vOnSignal(int) { g_bQuit = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string path = N_Platform::sTraceSocketPath();
    if (argc > 2 && std::strcmp(argv[1], "--socket") == 0) path = argv[2];
    int fd = N_Platform::iOpenTraceListener(path);
    if (fd < 0) {
        std::fprintf(stderr, "bugout: cannot listen on %s\n", path.c_str());
        return 1;
    }
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    std::fprintf(stderr, "bugout: listening on %s\n", path.c_str());
    while (!g_bQuit) {
        N_Platform::T_TraceMessage msg;
        if (!N_Platform::bReadTraceMessage(fd, msg, 200)) continue;
        std::string line(msg.sData.c_str());  // up to the NUL
        std::printf("%s\n", N_Platform::sBig5ToUtf8(line).c_str());
        // Piped output is block buffered, so without the flush lines would show up late.
        std::fflush(stdout);
    }
    N_Platform::vCloseTraceListener(fd, path);
    return 0;
}
