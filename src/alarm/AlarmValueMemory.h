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
#include <vector>

namespace N_Alarm {

class C_AlarmValueMemory {
public:
    // A commodity's values by label number.
    using T_Slots = std::vector<double>;

    bool bAlarmValueChanged(const std::string& sGroupIndex, const std::string& sConditionID, int32_t iActionMode,
                            const T_StockInfoKeys& tKey, double dValue);
    // The same in steps, for a pass over many conditions: a condition's
    // label number (the same for the life of the memory), a commodity's
    // slots, and the decision on one slot (a new slot holds 0).
    uint32_t uLabel(const std::string& sGroupIndex, const std::string& sConditionID);
    T_Slots& rSlots(const T_StockInfoKeys& tKey) { return m_mEntries[tKey]; }
    static double& rSlot(T_Slots& v, uint32_t uLabel) {
        if (uLabel >= v.size()) v.resize(uLabel + 1, 0.0);
        return v[uLabel];
    }
    static bool bDecide(double& rSlot, int32_t iActionMode, double dValue) {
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

    size_t uCommodityCount() const { return m_mEntries.size(); }

private:
    using T_Label = std::pair<std::string, std::string>;
    std::map<T_Label, uint32_t> m_mLabels;
    std::map<T_StockInfoKeys, T_Slots> m_mEntries;
};

}  // namespace N_Alarm
