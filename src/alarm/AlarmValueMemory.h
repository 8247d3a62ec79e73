#pragma once
// The alarm kernel's firing memory: the last value of every condition for
// every commodity, and from it and the condition's ActionMode whether this
// evaluation raises an alarm (mode 0 once per change, mode 1 at every
// positive value). A condition is known by its group's Index and its
// AlarmConditionID, so a condition moved within the settings keeps its
// memory and a new one in its old place starts afresh.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace N_Alarm {

class C_AlarmValueMemory {
public:
    bool bAlarmValueChanged(const std::string& sGroupIndex, const std::string& sConditionID, int32_t iActionMode,
                            const T_StockInfoKeys& tKey, double dValue);
    size_t uCommodityCount() const { return m_mEntries.size(); }

private:
    using T_Label = std::pair<std::string, std::string>;
    std::map<T_StockInfoKeys, std::map<T_Label, double>> m_mEntries;
};

}  // namespace N_Alarm
