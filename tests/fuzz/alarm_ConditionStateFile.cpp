// Any bytes as a condition state file: the read fails and changes nothing,
// or its runtime and states, written again, read back the same.
#include "alarm/ConditionStateFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    N_Alarm::vSetConditionStatePause([] {});
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    std::string sRuntime = "before";
    N_Alarm::T_ConditionStates m = {{"held", "before"}};
    if (!N_Alarm::bReadConditionStateBytes(sBytes, sRuntime, m)) {
        if (sRuntime != "before" || m.size() != 1 || m["held"] != "before") std::abort();
        return 0;
    }
    if (m["held"] != "before") std::abort();  // a state held is never replaced
    std::string sOut;
    if (!N_Alarm::bWriteConditionStateBytes(sRuntime, m, sOut)) std::abort();
    std::string sBack;
    N_Alarm::T_ConditionStates mBack;
    if (!N_Alarm::bReadConditionStateBytes(sOut, sBack, mBack) || sBack != sRuntime || mBack != m) std::abort();
    return 0;
}
