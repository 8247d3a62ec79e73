// Any bytes as the alarm history stamp: the check never fails on them, a
// stamp it writes is then found, and a repeat answers false.
#include "alarm/AlarmManager.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vFuzzReached();
    uint32_t uCount = 0;
    int32_t iDate = 0;
    if (uSize >= 8) {
        std::memcpy(&uCount, pData, 4);
        std::memcpy(&iDate, pData + 4, 4);
    }
    N_Alarm::T_AlarmManagerSession s(nullptr);
    s->vAlarmManSetFolder(".\\UserAlam\\");
    {
        std::ofstream f(sFuzzNative("UserAlam/AlamHis.Dat"), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    }
    s.bAlarmManCheckHistoryStamp(uCount, iDate);
    if (s.bAlarmManCheckHistoryStamp(uCount, iDate)) std::abort();
    return 0;
}
