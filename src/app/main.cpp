// Program entry: sets the data root, then runs the start-up that exists so far.
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void vUsage() {
    std::printf("usage: twquote [--data FOLDER] [switches...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> vSwitches;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            N_Platform::vSetDataRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            vUsage();
            return 0;
        } else {
            vSwitches.emplace_back(argv[i]);
        }
    }
    iBugOut(0, "[程式初始化] data root %s", N_Platform::sDataRoot().c_str());
    // The application cycle, the screens and the quote session are not built
    // yet: say so instead of pretending to run.
    const char* pszMissing = "[程式初始化] application cycle, screens and quote session are not built yet";
    iBugOut(0, "%s", pszMissing);
    std::printf("%s\n", N_Platform::sBig5ToUtf8(pszMissing).c_str());
    return 0;
}
