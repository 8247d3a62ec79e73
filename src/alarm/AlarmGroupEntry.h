#pragma once
// The alarm kernel's own entries of the settings: a group entry keeps one
// group's conditions across reloads; a condition entry keeps the condition
// as last stored, its strategy runtime and one per-commodity data object
// bound to that runtime. A condition is keyed by DecFile "," AlarmConditionID.
#include "alarm/AlarmSettings.h"
#include "foundation/StockInfoKeys.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C_DecisionRuntime;
class C_DecisionStockData;

namespace N_FormulaData {
class I_StockKeySources;
}

namespace N_Alarm {

using T_WatchedKeys = std::set<T_StockInfoKeys>;

std::string sConditionKey(const T_AlarmCondition& c);

struct T_AlarmConditionEntry {
    T_AlarmConditionEntry();
    ~T_AlarmConditionEntry();
    T_AlarmConditionEntry(const T_AlarmConditionEntry&) = delete;
    T_AlarmConditionEntry& operator=(const T_AlarmConditionEntry&) = delete;

    // False when the text gives no key; a text cached earlier for the same
    // key stays.
    bool bCacheStockText(const std::string& sStockID, N_FormulaData::I_StockKeySources* pSources = nullptr);
    std::string sCachedStockText(const T_StockInfoKeys& tKey) const;
    // Attaches the object to the runtime and takes it (true) when the text
    // gives a key and no object is bound under it yet; else the caller
    // keeps it (false).
    bool bBindConditionData(const std::string& sStockID, std::unique_ptr<C_DecisionStockData>& pData,
                            N_FormulaData::I_StockKeySources* pSources = nullptr);
    C_DecisionStockData* pDataOfKey(const T_StockInfoKeys& tKey) const;
    // The runtime, made on first use (an empty runtime is none).
    C_DecisionRuntime& rRuntime();
    C_DecisionRuntime* pRuntime() const { return m_pRuntime.get(); }
    void vResetConditionEntry();
    void vDisposeConditionEntry();

    std::unique_ptr<std::map<T_StockInfoKeys, std::string>> pKeyCache;
    std::map<std::string, std::unique_ptr<C_DecisionStockData>> mData;
    std::unique_ptr<C_DecisionRuntime> m_pRuntime;
    T_AlarmCondition tCondition;
};

struct T_AlarmGroupEntry {
    T_AlarmGroupEntry();
    ~T_AlarmGroupEntry();
    T_AlarmGroupEntry(const T_AlarmGroupEntry&) = delete;
    T_AlarmGroupEntry& operator=(const T_AlarmGroupEntry&) = delete;

    // Records the key in the load list; true when it is new or its
    // ModifyTime.Condition or ModifyTime.StockID changed.
    bool bNeedsRebind(const T_AlarmCondition& c);
    void vPruneConditions();
    void vClearConditions();
    // Adds the keys of the switched-on conditions' KeyID texts.
    void vCollectWatchedKeys(T_WatchedKeys& sOut, N_FormulaData::I_StockKeySources* pSources = nullptr) const;
    T_AlarmConditionEntry& rFindOrAddConditionEntry(const T_AlarmCondition& c);
    const T_AlarmCondition* pStoredCondition(size_t uPosition) const;
    C_DecisionRuntime* pConditionRuntime(size_t uPosition) const;
    C_DecisionStockData* pConditionData(size_t uPosition, const T_StockInfoKeys& tKey) const;
    T_AlarmConditionEntry* pEntryAt(size_t uPosition) const;

    uint8_t Switch = 1;
    std::string Index;
    std::string Type;
    std::string Name;
    std::vector<std::string> vLoadList;
    std::vector<std::string> vOrderList;
    std::map<std::string, std::unique_ptr<T_AlarmConditionEntry>> mConditions;
};

// Parses a StockID text into its 11-byte key; false when it gives none.
bool bAlarmStockKey(const std::string& sStockID, T_StockInfoKeys& tKey,
                    N_FormulaData::I_StockKeySources* pSources = nullptr);

}  // namespace N_Alarm
