// Any bytes as ALARM.SET: the read either fails and adds nothing (and the
// salvage of the groups before the damage ends cleanly), or gives groups
// (and the conditions outside any group) that, written and read again,
// come back as many and write the same bytes a second time.
#include "alarm/AlarmSettingFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    N_Alarm::T_AlarmGroupList v(1), vUnread;
    int32_t iTimer = 0;
    if (!N_Alarm::bReadAlarmSettingBytes(sBytes, iTimer, v, &vUnread)) {
        if (v.size() != 1 || !vUnread.empty()) std::abort();
        N_Alarm::C_AlarmSettingXml x;
        x.bSalvageFromBytes(sBytes);
        return 0;
    }
    v.erase(v.begin());
    std::string sFirst, sSecond;
    if (!N_Alarm::bWriteAlarmSettingBytes(iTimer, v, sFirst, &vUnread)) std::abort();
    N_Alarm::T_AlarmGroupList vBack, vBackUnread;
    int32_t iBack = 0;
    if (!N_Alarm::bReadAlarmSettingBytes(sFirst, iBack, vBack, &vBackUnread) || iBack != iTimer ||
        vBack.size() != v.size() || vBackUnread.size() != vUnread.size())
        std::abort();
    if (!N_Alarm::bWriteAlarmSettingBytes(iBack, vBack, sSecond, &vBackUnread)) std::abort();
    N_Alarm::T_AlarmGroupList vThird, vThirdUnread;
    if (!N_Alarm::bReadAlarmSettingBytes(sSecond, iBack, vThird, &vThirdUnread)) std::abort();
    std::string sThird;
    if (!N_Alarm::bWriteAlarmSettingBytes(iBack, vThird, sThird, &vThirdUnread) || sThird != sSecond) std::abort();
    return 0;
}
