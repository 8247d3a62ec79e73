#include "alarm/AlarmValueMemory.h"

namespace N_Alarm {

bool C_AlarmValueMemory::bAlarmValueChanged(const std::string& sGroupIndex, const std::string& sConditionID,
                                            int32_t iActionMode, const T_StockInfoKeys& tKey, double dValue) {
    double& rSlot = m_mEntries[tKey][T_Label(sGroupIndex, sConditionID)];  // a new slot holds 0
    if (dValue > 0) {
        if (iActionMode == 0) {
            if (rSlot == dValue) return false;
            rSlot = dValue;
            return true;
        }
        if (iActionMode == 1) {
            rSlot = dValue;
            return true;
        }
        return false;
    }
    // 0, negative or no number: remembered, never an alarm.
    rSlot = dValue;
    return false;
}

}  // namespace N_Alarm
