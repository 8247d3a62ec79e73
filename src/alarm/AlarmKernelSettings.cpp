#include "alarm/AlarmKernelSettings.h"

#include "alarm/AlarmMessage.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/ConditionStateFile.h"
#include "alarm/RealTimeData.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "formula/DecisionRuntime.h"

#include <atomic>
#include <set>
#include <sstream>

namespace N_Alarm {

bool C_ConditionStateFiles::bLoadStrategyState(const std::string& sAlarmFolder, const std::string& sIndex,
                                               const std::string& sConditionID, C_DecisionRuntime& rRuntime,
                                               T_ConditionDataMap& mOut) {
    std::string sRuntime;
    T_ConditionStates mStates;
    if (!bLoadConditionState(sAlarmFolder, sIndex, sConditionID, sRuntime, mStates)) return false;
    std::istringstream in(sRuntime);
    rRuntime.vReadArchive(in);
    for (const auto& [sStockID, sState] : mStates) {
        auto p = std::make_unique<C_DecisionStockData>();
        std::istringstream s(sState);
        p->vReadArchive(s);
        mOut.emplace(sStockID, std::move(p));
    }
    return true;
}

C_AlarmGroupRegistry::C_AlarmGroupRegistry() = default;
C_AlarmGroupRegistry::~C_AlarmGroupRegistry() = default;

T_AlarmGroupEntry& C_AlarmGroupRegistry::rAddGroup(const T_AlarmGroup& g) {
    m_vLoadList.push_back(g.Index);
    std::unique_ptr<T_AlarmGroupEntry>& p = m_mGroups[g.Index];
    if (!p) p = std::make_unique<T_AlarmGroupEntry>();
    p->Switch = g.Switch;
    p->Name = g.Name;
    return *p;
}

void C_AlarmGroupRegistry::vBeginLoad() {
    m_vLoadList.clear();
    for (auto& [k, p] : m_mGroups) p->vLoadList.clear();
}

void C_AlarmGroupRegistry::vPrune() {
    const std::set<std::string> sKept(m_vLoadList.begin(), m_vLoadList.end());
    for (auto it = m_mGroups.begin(); it != m_mGroups.end();)
        it = sKept.count(it->first) ? std::next(it) : m_mGroups.erase(it);
    m_vOrderList = std::move(m_vLoadList);
    m_vLoadList.clear();
    for (auto& [k, p] : m_mGroups) p->vPruneConditions();
}

void C_AlarmGroupRegistry::vClear() {
    for (auto& [k, p] : m_mGroups) p->vClearConditions();
    m_vOrderList.clear();
    m_mGroups.clear();
}

void C_AlarmGroupRegistry::vCollectWatchedKeys(T_WatchedKeys& sOut, N_FormulaData::I_StockKeySources* pSources) const {
    sOut.clear();
    for (const auto& [k, p] : m_mGroups)
        if (p->Switch == 1) p->vCollectWatchedKeys(sOut, pSources);
}

T_AlarmGroupEntry* C_AlarmGroupRegistry::pGroupAt(size_t uPosition) const {
    if (uPosition >= m_vOrderList.size()) return nullptr;
    auto it = m_mGroups.find(m_vOrderList[uPosition]);
    return it == m_mGroups.end() ? nullptr : it->second.get();
}

C_AlarmKernelSettings::C_AlarmKernelSettings(std::string sAlarmFolder, C_RealTimeDataMap* pCommodities,
                                             C_AlarmMessage* pLog, I_AlarmWatchRegistrar* pRegistrar,
                                             I_AlarmStrategyStates* pStates, N_FormulaData::I_StockKeySources* pSources)
    : m_sAlarmFolder(std::move(sAlarmFolder)),
      m_pCommodities(pCommodities),
      m_pLog(pLog),
      m_pRegistrar(pRegistrar),
      m_pStates(pStates ? pStates : &m_files),
      m_pSources(pSources) {
    if (!m_sAlarmFolder.empty() && m_sAlarmFolder.back() != '\\') m_sAlarmFolder += '\\';
}

C_AlarmKernelSettings::~C_AlarmKernelSettings() = default;

void C_AlarmKernelSettings::vRegisterAgain() {
    // The stopped work routine handed its subscriptions back: a load that
    // stops early asks again for what the kernel still evaluates.
    if (m_pRegistrar && !m_sWatched.empty()) m_pRegistrar->vRegisterWatchedCommodities(m_sWatched);
}

void C_AlarmKernelSettings::SetData() {
    if (m_iGeneration > 32000) m_iGeneration = -1;
    ++m_iGeneration;
    try {
        if (!bLoadFile()) {
            vRegisterAgain();
            return;
        }
    } catch (...) {
        iBugOut(0, "AlarmKernel SetData exception");
        m_bLoaded = false;
        vRegisterAgain();
    }
}

bool C_AlarmKernelSettings::bLoadFile() {
    if (!bPathExists(m_sAlarmFolder)) bMakeDirectoryTree(m_sAlarmFolder);
    int32_t iTimer = 1500;
    T_AlarmGroupList vGroups;
    // A damaged file runs with the groups of it that still read; it is kept
    // aside as it was for the user.
    std::string sCopy;
    const E_AlarmSetRead e = eLoadUserAlarmSettings(m_sAlarmFolder + "ALARM.SET", iTimer, vGroups, nullptr, sCopy);
    if (e == E_AlarmSetRead::kMissing || e == E_AlarmSetRead::kUnreadable ||
        (e == E_AlarmSetRead::kDamaged && vGroups.empty()))
        return false;
    m_registry.vBeginLoad();
    for (T_AlarmGroup& g : vGroups) vAddGroup(g, g.Conditions);
    m_iMessageTimer = iTimer;
    if (m_pLog) m_pLog->vSetMessageTimer(iTimer);
    m_bLoaded = true;
    m_registry.vPrune();
    m_registry.vCollectWatchedKeys(m_sWatched, m_pSources);
    if (m_pRegistrar) m_pRegistrar->vRegisterWatchedCommodities(m_sWatched);
    return true;
}

void C_AlarmKernelSettings::vAddGroup(const T_AlarmGroup& g, std::vector<T_AlarmCondition>& vConditions) {
    T_AlarmGroupEntry& rGroup = m_registry.rAddGroup(g);
    for (T_AlarmCondition& c : vConditions) {
        if (!c.Argument.empty()) {
            std::string s = c.Text + "(";
            for (size_t i = 0; i < c.Argument.size(); ++i) s += (i ? "," : "") + sFormatArgument(c.Argument[i]);
            c.Text = s + ")";
            c.AlarmMsg = c.Text;
        }
        if (!rGroup.bNeedsRebind(c)) {
            T_AlarmCondition& rStored = rGroup.rFindOrAddConditionEntry(c).tCondition;
            rStored.Switch = c.Switch;
            rStored.ActionMode = c.ActionMode;
            rStored.AlarmMsg = c.AlarmMsg;
            rStored.Sound = c.Sound;
            continue;
        }
        T_AlarmConditionEntry& rEntry = rGroup.rFindOrAddConditionEntry(c);
        rEntry.vResetConditionEntry();
        if (c.DecFile == kszDefaultConditionFile || c.DecFile == kszTrendLineFile) {
            rEntry.tCondition = c;
            continue;
        }
        vBindStrategy(rGroup, g.Index, rEntry, c);
    }
}

void C_AlarmKernelSettings::vBindStrategy(const T_AlarmGroupEntry&, const std::string& sIndex,
                                          T_AlarmConditionEntry& rEntry, const T_AlarmCondition& c) {
    T_ConditionDataMap mRead;
    // An unreadable state file keeps the earlier record and an empty
    // runtime: the condition never fires, and the next load tries again.
    if (!m_pStates->bLoadStrategyState(m_sAlarmFolder, sIndex, c.AlarmConditionID, rEntry.rRuntime(), mRead)) {
        rEntry.rRuntime().vReset();
        return;
    }
    for (auto& [sStockID, pData] : mRead) {
        T_StockInfoKeys tKey;
        if (!m_pCommodities || !bAlarmStockKey(sStockID, tKey, m_pSources)) continue;
        m_pCommodities->vAddCommodity(tKey);
        if (m_pCommodities->pFind(tKey)) rEntry.bBindConditionData(sStockID, pData, m_pSources);
        // An object left in the map got no binding and goes with it.
    }
    rEntry.tCondition = c;
}

void vTraceStrategyRuntimeAbsence() {
    static std::atomic<bool> s_bTraced{false};
    C_DecisionStockData probe;
    if (probe.pState() || s_bTraced.exchange(true)) return;
    iBugOut(0, "[Alarm] not attached: strategy runtime of the formula platform: strategy conditions do not fire");
}

}  // namespace N_Alarm
