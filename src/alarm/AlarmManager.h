#pragma once
// The alarm-manager session: the only way the rest of the program reads,
// edits, tests and saves the alarm settings. A session holds its own copy of
// the groups; saving re-organises the condition state files, writes
// ALARM.SET and restarts the kernel, which then loads the new file. Several
// sessions may exist at once and the last one saved wins: each save reads
// the stored file again for its comparison, so it never rebuilds against a
// file another session replaced meanwhile.
#include "alarm/AlarmSettings.h"
#include "alarm/ConditionStateFile.h"
#include "foundation/WholeFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class C_DataSetTableBody;

namespace N_Alarm {

class C_AlarmCommodityResolver;
class C_AlarmKernel;

// What a session asks of the alarm kernel; the program's wraps the
// process-wide C_AlarmKernel. Every call takes the kernel lock itself.
class I_AlarmManagerKernel {
public:
    virtual ~I_AlarmManagerKernel() = default;
    virtual void vEnterSession() = 0;
    virtual void vLeaveSession() = 0;
    virtual std::string sGetRootFolder(const std::string& sDefault) = 0;
    virtual bool bRestart() = 0;
    // False (the value untouched) when the kernel has no core.
    virtual bool bGetMessageTimer(int32_t& iTimer) = 0;
    virtual void vSetMessageTimer(int32_t iTimer) = 0;
    virtual bool bSaveState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                            const std::string& sRuntime, const T_ConditionStates& mStates) = 0;
    virtual bool bLoadState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                            std::string& sRuntime, T_ConditionStates& mStates) = 0;
    virtual void vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c,
                                C_DataSetTableBody& rOut) = 0;
    virtual void vQueryMessages(const C_DataSetTableBody& rQuery, C_DataSetTableBody& rOut) = 0;
};

// The program's, over the process-wide kernel.
I_AlarmManagerKernel& rProgramAlarmManagerKernel();

// One strategy condition loaded for a rebuild: its runtime's archive and a
// history run per commodity.
class I_AlarmRallyRuntime {
public:
    virtual ~I_AlarmRallyRuntime() = default;
    virtual std::string sRuntimeArchive() const = 0;
    // Binds a per-commodity state to the runtime and runs it over the
    // commodity's history; false when either fails.
    virtual bool bComputeStock(const std::string& sKeyID, std::string& sState) = 0;
};

class I_AlarmRallyStrategies {
public:
    virtual ~I_AlarmRallyStrategies() = default;
    // Null when the strategy file, its condition or the period cannot be loaded.
    virtual std::unique_ptr<I_AlarmRallyRuntime> pLoad(const T_AlarmCondition& c) = 0;
    // The runtime of a state file read back; null when it cannot be restored.
    virtual std::unique_ptr<I_AlarmRallyRuntime> pFromArchive(const std::string& sRuntime) = 0;
};

// The program's: the formula platform's strategy runtime.
I_AlarmRallyStrategies& rProgramAlarmRallyStrategies();

// The history conversion's flag (set while a downloaded history is being
// converted); the program installs the download's own. Null: never set.
void vSetAlarmConversionFlag(const std::atomic<bool>* p);

// The file-name date of the rally log: UTC minus five hours, broken down as UTC.
std::string sRallyLogDate(int64_t llUnix);

class C_AlarmManager {
public:
    static constexpr int32_t kNoGroupType = 6;

    // pKernel null: a session without a kernel (no tests, queries, restart
    // or state files). pStrategies null: the program's.
    explicit C_AlarmManager(I_AlarmManagerKernel* pKernel, I_AlarmRallyStrategies* pStrategies = nullptr);
    ~C_AlarmManager();
    C_AlarmManager(const C_AlarmManager&) = delete;
    C_AlarmManager& operator=(const C_AlarmManager&) = delete;

    void vSetResolver(const C_AlarmCommodityResolver* p) { m_pResolver = p; }

    // The whole list. False for a missing file, and for one that does not
    // read whole: it is then kept as ALARM.SET.bad and what of it reads is
    // the list (bAlarmManDamaged until the next load).
    bool bAlarmManLoadSettings();
    bool bAlarmManRally(bool bCountMode, bool bDirect);
    // Never writes over a damaged file without its copy, nor an empty list
    // over one: false then, the file as it was.
    bool bAlarmManSave();
    bool bAlarmManDamaged() const { return m_bDamaged; }
    // How ALARM.SET read at the last load: kNotRegular or kNotReadable when
    // it is there but cannot be read (what is changed is not saved over it).
    E_FileRead eAlarmManFileRead() const { return m_eFileRead; }
    // The damaged file's copy, "" when none could be made.
    const std::string& sAlarmManDamagedCopy() const { return m_sDamagedCopy; }
    int32_t iAlarmManMessageTimer();
    void vAlarmManSetMessageTimer(int32_t i);
    void vAlarmManSetFolder(const char* pszFolder);
    const std::string& sAlarmManFolder() const { return m_sFolder; }
    void vAlarmManResolveAllStocks();
    void vAlarmManQueryMessages(const T_GroupKeySelection& tSelection, C_DataSetTableBody& rOut);
    bool bAlarmManCheckHistoryStamp(uint32_t uCount, int32_t iDate);

    // Groups.
    int iAlarmManGroupCount() const { return static_cast<int>(m_vGroups.size()); }
    int iAlarmManAddGroup(const char* pszName, int iType);
    // False for a position beyond the groups.
    bool bAlarmManRemoveGroup(uint32_t uGroup);
    void vAlarmManSwapGroups(uint32_t a, uint32_t b);
    int iAlarmManGroupType(uint32_t uGroup) const;
    std::string sAlarmManGroupName(uint32_t uGroup) const;
    std::string sAlarmManGroupIndex(uint32_t uGroup) const;
    void vAlarmManSetGroupName(uint32_t uGroup, const std::string& s);
    void vAlarmManSetGroupSwitch(uint32_t uGroup, bool bOn);
    void vAlarmManTestGroup(uint32_t uGroup, C_DataSetTableBody& rOut);

    // Conditions.
    int iAlarmManConditionCount(uint32_t uGroup) const;
    int iAlarmManAddCondition(uint32_t uGroup, const char* pszFile, const char* pszName);
    void vAlarmManRemoveCondition(uint32_t uGroup, uint32_t uCondition);
    void vAlarmManRemoveConditionsByName(uint32_t uGroup, const std::string& sName);
    // Exchanges two conditions of a group when both exist and differ.
    void vAlarmManSwapConditions(uint32_t uGroup, uint32_t a, uint32_t b);
    int iAlarmManFindCondition(uint32_t uGroup, const std::string& sName) const;
    std::string sAlarmManText(uint32_t uGroup, uint32_t uCondition) const;
    std::string sAlarmManDecFile(uint32_t uGroup, uint32_t uCondition) const;
    std::string sAlarmManDecCondID(uint32_t uGroup, uint32_t uCondition) const;
    std::string sAlarmManAlarmModeText(uint32_t uGroup, uint32_t uCondition) const;
    void vAlarmManSetDecision(uint32_t uGroup, uint32_t uCondition, const std::string& sFile, const std::string& sName);
    void vAlarmManSetAlarmMode(uint32_t uGroup, uint32_t uCondition, const std::string& sMode);
    void vAlarmManSetConditionArgs(uint32_t uGroup, uint32_t uCondition, const std::vector<double>& v);
    void vAlarmManSetConditionStocks(uint32_t uGroup, uint32_t uCondition, const std::vector<std::string>& v);
    void vAlarmManSetPeriod(uint32_t uGroup, uint32_t uCondition, int32_t iType, int32_t iCount);
    void vAlarmManSetAlarmMsg(uint32_t uGroup, uint32_t uCondition, const std::string& s);
    void vAlarmManSetSwitch(uint32_t uGroup, uint32_t uCondition, bool bOn);
    // No stamp; nothing for a null text.
    void vAlarmManSetText(uint32_t uGroup, uint32_t uCondition, const char* pszText);
    // The condition's Authority set: each text added (the set is not emptied
    // first); read back in set order into an emptied list. A position beyond
    // the conditions changes nothing and leaves the list alone.
    void vAlarmManAddAuthority(uint32_t uGroup, uint32_t uCondition, const std::vector<std::string>& v);
    void vAlarmManGetAuthority(uint32_t uGroup, uint32_t uCondition, std::vector<std::string>& v) const;
    // False for a position beyond the conditions.
    bool bAlarmManSwitch(uint32_t uGroup, uint32_t uCondition) const;
    // The outputs are left alone for a position beyond the conditions.
    void vAlarmManGetPeriod(uint32_t uGroup, uint32_t uCondition, int32_t& iType, int32_t& iCount) const;
    void vAlarmManTestCondition(uint32_t uGroup, uint32_t uCondition, C_DataSetTableBody& rOut);

    const T_AlarmGroupList& vGroups() const { return m_vGroups; }
    T_AlarmGroupList& vGroupsForEdit() { return m_vGroups; }

    // The re-organisation's parts (the rally).
    int iRallyCondition(const T_AlarmGroup& g, const T_AlarmCondition& c);
    bool bRallyConditionStocks(const std::string& sIndex, const std::string& sID, const T_TextSet& sNew,
                               T_TextSet sStored);
    void vRallyConditions(const T_AlarmGroup& g, T_AlarmGroup tStored);
    void vRallyGroups(const T_AlarmGroupList& vEdited, T_AlarmGroupList vStored);
    void vWriteRallyLog();
    const std::vector<std::string>& vLogLines() const { return m_vLogLines; }

    // Set directly by the callers; the counters under the session lock.
    void vSetCounters(int32_t iTotal, int32_t iDone);
    int32_t iTotal();
    int32_t iDone();
    uint8_t m_bDirect = 0;
    int32_t m_iGroupFilter = -1;
    int32_t m_iConditionFilter = -1;

private:
    T_AlarmCondition* pCondition(uint32_t uGroup, uint32_t uCondition);
    const T_AlarmCondition* pCondition(uint32_t uGroup, uint32_t uCondition) const;
    void vAddTotal(int32_t i);
    void vCountDone();
    void vAddRallyLogLine(const T_AlarmGroup& g, const T_AlarmCondition& c, const std::string& sKeyID);
    void vDeleteStateFile(const std::string& sIndex, const std::string& sID);
    void vDeleteGroupFolder(const std::string& sIndex);

    std::vector<std::string> m_vLogLines;
    T_AlarmGroupList m_vGroups;
    // The conditions ALARM.SET holds outside any group: kept for the save.
    T_AlarmGroupList m_vUnreadGroups;
    bool m_bDamaged = false;
    E_FileRead m_eFileRead = E_FileRead::kMissing;
    std::string m_sDamagedCopy;
    std::string m_sFolder = "..\\UserAlam\\";
    int32_t m_iTotal = 0;
    int32_t m_iDone = 0;
    uint8_t m_bCountMode = 0;
    std::mutex m_sessionLock;
    int32_t m_iMessageTimer = 2000;
    const C_AlarmCommodityResolver* m_pResolver = nullptr;
    I_AlarmManagerKernel* m_pKernel;
    I_AlarmRallyStrategies* m_pStrategies;
};

// The handle callers hold: opened on a kernel, closed when it goes out of
// scope. Never kept across a key loop.
class T_AlarmManagerSession {
public:
    // Bound to the program's kernel.
    T_AlarmManagerSession();
    // pKernel null: a session without a kernel.
    explicit T_AlarmManagerSession(I_AlarmManagerKernel* pKernel, I_AlarmRallyStrategies* pStrategies = nullptr);
    ~T_AlarmManagerSession();
    T_AlarmManagerSession(const T_AlarmManagerSession&) = delete;
    T_AlarmManagerSession& operator=(const T_AlarmManagerSession&) = delete;

    bool bValid() const { return m_pManager != nullptr; }
    C_AlarmManager* operator->() { return m_pManager.get(); }
    C_AlarmManager& rManager() { return *m_pManager; }
    std::string sAlarmManSessionFolder() const { return m_pManager ? m_pManager->sAlarmManFolder() : std::string(); }
    void vAlarmManSetRallyFilter(int32_t iGroup, int32_t iCondition);
    bool bAlarmManCheckHistoryStamp(uint32_t uCount, int32_t iDate);
    // The save sequence of every caller: counters 0, the counting run, the save.
    bool bSaveSequence();

private:
    std::unique_ptr<C_AlarmCommodityResolver> m_pResolver;
    std::unique_ptr<C_AlarmManager> m_pManager;
};

// The old alarm thresholds of SYSTEM ALARM3.DAT as built-in conditions.
class I_OldAlarmCommodities {
public:
    virtual ~I_OldAlarmCommodities() = default;
    // The code and decimal places of the commodity a StockID text names;
    // false when the text gives no key or the commodity is not found.
    virtual bool bFind(const std::string& sStockID, std::string& sCode, int32_t& iDecimals) = 0;
};
I_OldAlarmCommodities& rProgramOldAlarmCommodities();

class C_OldAlarmImporter {
public:
    static constexpr int kMaxRows = 200;

    C_OldAlarmImporter(T_AlarmManagerSession& rSession, I_OldAlarmCommodities& rCommodities);
    // True when the import ran; false when ALARM.SET exists, the file cannot
    // be read, or its data set has no "ALARM_TABLE" (nothing written then).
    bool bImportOldAlarmFile(const std::string& sPath);
    bool bImportOldAlarmBytes(const std::string& sBytes);
    void vAddImportedCondition(const char* pszName, float fValue, const std::string& sCode);

private:
    bool bAlarmSetExists();

    T_AlarmManagerSession& m_rSession;
    I_OldAlarmCommodities& m_rCommodities;
    int m_iGroup = -1;
};

// The start of the alarm kernel: the root folder, the import of the old
// settings through a session that stays open while the kernel restarts,
// then the restart, whose result is the start's.
class I_AlarmKernelStart {
public:
    virtual ~I_AlarmKernelStart() = default;
    virtual void vSetRootFolder(const std::string& sRoot) = 0;
    virtual bool bRestart() = 0;
};
bool bStartAlarmKernel(const std::string& sRoot, I_AlarmKernelStart& rStart, I_AlarmManagerKernel& rKernel,
                       I_OldAlarmCommodities& rCommodities, const std::string& sOldAlarmFile);

}  // namespace N_Alarm
