// Subscribes to quote items of the running terminal's DDE server and prints
// every value it pushes: the item's value at once, then each change.
#include "platform/Big5.h"
#include "shell/DdeServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds one conversation on one topic, asks for updates on each item named, then prints values as
// they are read. Text is Big5 towards the server and UTF-8 on the terminal, so arguments are
// converted on the way in and values on the way out.
void vUsage() {
    std::fprintf(stderr,
                 "usage: ddeclient [--socket PATH] [--count N] TOPIC ITEM [ITEM...]\n"
                 "  TOPIC  a commodity code such as 2330, or an option series CODE-STRIKE-C|P\n"
                 "  ITEM   TRADE, VOLUME, BUY, SELL, HIGH, LOW, ... or their Chinese names\n"
                 "  --count N  end after N values (default: run until the server ends)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string sPath = sDdeSocketPath();
    // A negative count means no limit, as the loop only counts down positive values.
    long lCount = -1;
    std::vector<std::string> vArgs;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, fails the test and becomes a plain argument.
        if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc) sPath = argv[++i];
        else if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) lCount = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--help") == 0) return vUsage(), 0;
        else vArgs.push_back(N_Platform::sUtf8ToBig5(argv[i]));
    }
    if (vArgs.size() < 2) {
        vUsage();
        return 2;
    }
    C_DdeClient c;
    if (!c.bConnect(sPath, kDdeServiceName, vArgs[0])) {
        std::fprintf(stderr, "ddeclient: no conversation on %s (is the terminal running?)\n", sPath.c_str());
        return 1;
    }
    int iLinked = 0;
    // Index 0 is the topic. A refused item is reported and the rest still run; only when none is
    // accepted does the tool give up.
    for (size_t i = 1; i < vArgs.size(); ++i) {
        if (c.bAdvise(vArgs[i])) ++iLinked;
        else std::fprintf(stderr, "ddeclient: %s %s refused\n", N_Platform::sBig5ToUtf8(vArgs[0]).c_str(),
                          N_Platform::sBig5ToUtf8(vArgs[i]).c_str());
    }
    if (iLinked == 0) return 1;
    std::string sTopic, sItem, sText;
    // Testing the count first means that --count 2 ends after the second value without starting a
    // third read.
    while (lCount != 0 && c.bReadValue(sTopic, sItem, sText, -1)) {
        std::printf("%s %s %s\n", N_Platform::sBig5ToUtf8(sTopic).c_str(), N_Platform::sBig5ToUtf8(sItem).c_str(),
                    N_Platform::sBig5ToUtf8(sText).c_str());
        std::fflush(stdout);
        if (lCount > 0) --lCount;
    }
    return 0;
}
