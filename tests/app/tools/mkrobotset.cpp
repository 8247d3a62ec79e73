// Writes the first window's screening-robot items for a data root through
// the robot's own writer: mkrobotset DATA_ROOT CONDITION GROUP EVERY FROM TO
// makes item 1 an enabled smart-selection item of the first-generation
// condition CONDITION (0-99) saved as potential-stock group GROUP (0-9),
// repeated every EVERY seconds from FROM to TO (hh:mm); the other nine
// items are empty. An existing ROBOT.DAT is replaced.
#include "platform/WinPath.h"
#include "screening/RobotItems.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// hh:mm -> seconds of the day; -1 when it is no time of day.
int iDayTime(const char* psz) {
    int h = -1, m = -1;
    char c = 0;
    if (std::sscanf(psz, "%d:%d%c", &h, &m, &c) != 2 || h < 0 || h > 23 || m < 0 || m > 59) return -1;
    return h * 3600 + m * 60;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: mkrobotset DATA_ROOT CONDITION GROUP EVERY FROM TO\n");
        return 2;
    }
    const int iCondition = std::atoi(argv[2]), iGroup = std::atoi(argv[3]), iEvery = std::atoi(argv[4]);
    const int iFrom = iDayTime(argv[5]), iTo = iDayTime(argv[6]);
    if (iCondition < 0 || iCondition > 99 || iGroup < 0 || iGroup > 9 || iEvery < 60 || iFrom < 0 || iTo <= iFrom) {
        std::fprintf(stderr, "mkrobotset: condition 0-99, group 0-9, every 60 s or more, FROM before TO\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("SYSTEM"), ec);
    T_RobotItems aItems;
    for (T_RobotItem& t : aItems) t.vInit();
    T_RobotItem& r = aItems[0];
    r.vMakeNew();
    r.iEnabled = 1;
    r.iEngine = kRobotEngineSmart;
    r.iCondition = iCondition;
    r.iGroup = iGroup;
    r.tSchedule.iMode = kRobotModeRepeated;
    r.tSchedule.iStart = iFrom;
    r.tSchedule.iEnd = iTo;
    r.tSchedule.iPeriod = iEvery;
    std::string sWhy;
    if (!bRobotItemValid(r, &sWhy)) {
        std::fprintf(stderr, "mkrobotset: the item is not valid (%s)\n", sWhy.c_str());
        return 1;
    }
    if (!bWriteRobotItems(aItems, 0)) {
        std::fprintf(stderr, "mkrobotset: %s was not written\n", sRobotItemFile(0).c_str());
        return 1;
    }
    return 0;
}
