// Any bytes as ROBOT.DAT, a robot command and a robot status text. The file
// is taken only at its exact length and every item then comes out valid; a
// command's argument is -1 or a digit; a status's fields lie in range.
#include "screening/RobotItems.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    const std::string s(reinterpret_cast<const char*>(data), size);
    vFuzzReached();
    T_RobotItems a;
    if (bParseRobotItems(s, a)) {
        if (s.size() != kRobotFileSize) std::abort();
        for (const T_RobotItem& t : a) {
            if (!bRobotItemValid(t)) std::abort();
            if (strnlen(t.szName, sizeof t.szName) >= sizeof t.szName) std::abort();
            (void)t.tSchedule.sText(10);
        }
    }
    // As the window's ROBOT.DAT: a file not taken whole is kept aside byte
    // for byte, and the write that follows replaces it with the copy intact.
    vClearFuzzRoot();
    std::string sFile = sRobotItemFile(0);
    for (char& c : sFile)
        if (c == '\\') c = '/';
    vPutFuzzFile(sFile, data, size);
    T_RobotItems b;
    std::string sCopy;
    bReadRobotItems(b, 0, true, nullptr, &sCopy);
    vRequireKeptCopy(sCopy, data, size);
    if (bWriteRobotItems(b, 0)) vRequireKeptCopy(sCopy, data, size);
    int iCommand = 0, iArgument = 0;
    if (bParseRobotCommand(s, iCommand, iArgument) && (iArgument < -1 || iArgument > 9)) std::abort();
    T_RobotStatusText t;
    if (bParseRobotStatus(s, t)) {
        if (t.iItem < 0 || t.iItem > 9 || t.iStatus < 0 || t.iStatus > 99) std::abort();
        if (t.iHour > 99 || t.iMinute > 99 || t.iSecond > 99) std::abort();
    }
    return 0;
}
