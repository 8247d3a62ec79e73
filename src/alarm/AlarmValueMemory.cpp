#include "alarm/AlarmValueMemory.h"

namespace N_Alarm {

bool C_AlarmValueMemory::bAlarmValueChanged(const std::string& sGroupIndex, const std::string& sConditionID,
                                            int32_t iActionMode, const T_StockInfoKeys& tKey, double dValue) {
    const uint32_t u = uLabel(sGroupIndex, sConditionID);
    return bDecide(rSlot(rSlots(tKey), u), iActionMode, dValue);
}

uint32_t C_AlarmValueMemory::uLabel(const std::string& sGroupIndex, const std::string& sConditionID) {
    auto [it, bNew] = m_mLabels.emplace(T_Label(sGroupIndex, sConditionID), static_cast<uint32_t>(m_mLabels.size()));
    return it->second;
}

bool C_AlarmValueMemory::bDecide(double& rSlot, int32_t iActionMode, double dValue) {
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
