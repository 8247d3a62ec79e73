// Program entry: the data root, the user-habit record, then start-up and the
// application cycles of the shell over the services the program has.
#include "foundation/BugOut.h"
#include "foundation/HabitRecorder.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/CycleServices.h"
#include "shell/MissingServices.h"
#include "shell/StartUp.h"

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
    T_EntryArgs tArgs;
    tArgs.sProgramPath = argc > 0 ? argv[0] : "twquote";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            N_Platform::vSetDataRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            vUsage();
            return 0;
        } else {
            tArgs.vSwitches.emplace_back(argv[i]);
        }
    }
    iBugOut(0, "[程式初始化] data root %s", N_Platform::sDataRoot().c_str());

    // Services whose subsystems are not in the program yet are stand-ins
    // that trace their absence here; each real one replaces its stand-in.
    T_MissingServices tMissing;
    vSetShellServices(tMissing.tServices());

    auto pHabit = pCreateHabitRecorder();
    const int iCode = WinMain(tArgs);
    pHabit.reset();
    if (iCode != kExitNormal)
        std::fprintf(stderr, "twquote: ended with code %d (see the trace)\n", iCode);
    return iCode;
}
