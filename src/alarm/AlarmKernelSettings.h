#pragma once
// The alarm kernel's copy of the settings, loaded from ALARM.SET at every
// start of its work routine: the groups in file order, each strategy
// condition bound to its runtime and one data object per commodity, and
// the commodities to watch. A reload keeps every condition whose stamps did
// not change, with its runtime and per-commodity state.
#include "alarm/AlarmGroupEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_DecisionRuntime;
class C_DecisionStockData;

namespace N_Alarm {

class C_AlarmMessage;
class C_RealTimeDataMap;

using T_ConditionDataMap = std::map<std::string, std::unique_ptr<C_DecisionStockData>>;

// The kernel's registration of the watched commodities with the update hub
// and the server.
class I_AlarmWatchRegistrar {
public:
    virtual ~I_AlarmWatchRegistrar() = default;
    virtual void vRegisterWatchedCommodities(const T_WatchedKeys& sKeys) = 0;
};

// Reads a strategy condition's state file into its runtime and one data
// object per StockID text; false when it cannot be read.
class I_AlarmStrategyStates {
public:
    virtual ~I_AlarmStrategyStates() = default;
    virtual bool bLoadStrategyState(const std::string& sAlarmFolder, const std::string& sIndex,
                                    const std::string& sConditionID, C_DecisionRuntime& rRuntime,
                                    T_ConditionDataMap& mOut) = 0;
};

// The program's: the condition state files beside ALARM.SET.
class C_ConditionStateFiles : public I_AlarmStrategyStates {
public:
    bool bLoadStrategyState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                            C_DecisionRuntime& rRuntime, T_ConditionDataMap& mOut) override;
};

class C_AlarmGroupRegistry {
public:
    C_AlarmGroupRegistry();
    ~C_AlarmGroupRegistry();
    C_AlarmGroupRegistry(const C_AlarmGroupRegistry&) = delete;
    C_AlarmGroupRegistry& operator=(const C_AlarmGroupRegistry&) = delete;

    // Records the Index in the load list; Switch and Name become the record's.
    T_AlarmGroupEntry& rAddGroup(const T_AlarmGroup& g);
    // Forgets the keys met by a load that did not complete.
    void vBeginLoad();
    void vPrune();
    void vClear();
    void vCollectWatchedKeys(T_WatchedKeys& sOut, N_FormulaData::I_StockKeySources* pSources = nullptr) const;
    T_AlarmGroupEntry* pGroupAt(size_t uPosition) const;
    size_t uGroupCount() const { return m_vOrderList.size(); }
    const std::vector<std::string>& vOrder() const { return m_vOrderList; }

private:
    std::vector<std::string> m_vLoadList;
    std::vector<std::string> m_vOrderList;
    std::map<std::string, std::unique_ptr<T_AlarmGroupEntry>> m_mGroups;
};

class C_AlarmKernelSettings {
public:
    // The alarm folder in program form ("UserAlam\"); the other parts may be
    // null (no commodity registry, no log, no registration); null states:
    // the condition state files; null sources: the program's.
    C_AlarmKernelSettings(std::string sAlarmFolder, C_RealTimeDataMap* pCommodities, C_AlarmMessage* pLog,
                          I_AlarmWatchRegistrar* pRegistrar, I_AlarmStrategyStates* pStates = nullptr,
                          N_FormulaData::I_StockKeySources* pSources = nullptr);
    ~C_AlarmKernelSettings();
    C_AlarmKernelSettings(const C_AlarmKernelSettings&) = delete;
    C_AlarmKernelSettings& operator=(const C_AlarmKernelSettings&) = delete;

    // Loads the settings; called with the kernel lock held.
    void SetData();
    // Merges one group of the file; the conditions get their decorated Text.
    void vAddGroup(const T_AlarmGroup& g, std::vector<T_AlarmCondition>& vConditions);

    C_AlarmGroupRegistry& rRegistry() { return m_registry; }
    bool bLoaded() const { return m_bLoaded; }
    int32_t iGeneration() const { return m_iGeneration; }
    void vSetGeneration(int32_t i) { m_iGeneration = i; }
    int32_t iMessageTimer() const { return m_iMessageTimer; }
    const T_WatchedKeys& rWatchedKeys() const { return m_sWatched; }

private:
    bool bLoadFile();
    void vBindStrategy(const T_AlarmGroupEntry& rGroup, const std::string& sIndex, T_AlarmConditionEntry& rEntry,
                       const T_AlarmCondition& c);
    void vRegisterAgain();

    std::string m_sAlarmFolder;
    C_RealTimeDataMap* m_pCommodities;
    C_AlarmMessage* m_pLog;
    I_AlarmWatchRegistrar* m_pRegistrar;
    I_AlarmStrategyStates* m_pStates;
    N_FormulaData::I_StockKeySources* m_pSources;
    C_ConditionStateFiles m_files;
    C_AlarmGroupRegistry m_registry;
    T_WatchedKeys m_sWatched;
    int32_t m_iGeneration = 0;
    int32_t m_iMessageTimer = 1500;
    bool m_bLoaded = false;
};

// One trace line at start while no strategy engine is installed.
void vTraceStrategyRuntimeAbsence();

}  // namespace N_Alarm
