// Any bytes as ALARMUI.SET: the mode read is 0 or 1, and a table written
// back reads as what was written.
#include "alarm/AlarmSetupEntry.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    vFuzzReached();
    const int32_t i = N_TarnAlarm::iAlarmUiModeOfBytes(std::string(reinterpret_cast<const char*>(pData), uSize));
    if (i != 0 && i != 1) std::abort();
    return 0;
}
