/*
 * Numbers each group and condition pair, then lets that number pick the commodity's remembered
 * value on which the alarm decision rests.
 */
#include "alarm/AlarmValueMemory.h"

namespace N_Alarm {

bool C_AlarmValueMemory::bAlarmValueChanged(const std::string& sGroupIndex, const std::string& sConditionID,
                                            int32_t iActionMode, const T_StockInfoKeys& tKey, double dValue) {
    const uint32_t u = uLabel(sGroupIndex, sConditionID);
    return bDecide(rSlot(rSlots(tKey), u), iActionMode, dValue);
}

uint32_t C_AlarmValueMemory::uLabel(const std::string& sGroupIndex, const std::string& sConditionID) {
    // A known pair keeps its number; the size is taken before insertion, so numbering starts at 0.
    auto [it, bNew] = m_mLabels.emplace(T_Label(sGroupIndex, sConditionID), static_cast<uint32_t>(m_mLabels.size()));
    return it->second;
}

}  // namespace N_Alarm
