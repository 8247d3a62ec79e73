/*
 * Puts the alarm dialogs' settings session and the charts' trend-line session over the alarm
 * kernel's manager session, and installs both over the program's kernel. Callers' signed indices
 * are checked here before they reach the manager, and a session without a manager answers with
 * neutral values such as 0, -1 or false. Both kinds load ALARM.SET through one helper, edit the
 * groups in memory and write them back in a separate save step. A settings adapter keeps its
 * session for its whole life, while the trend-line one opens and frees its session under a lock.
 */
#include "app/AlarmSessionWiring.h"

#include "alarm/AlarmCommodityList.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSaveDialog.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/ConditionInfo.h"
#include "chart/framework/TrendLineAlarm.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <mutex>
#include <optional>

namespace {

using N_Alarm::C_AlarmManager;
using N_Alarm::T_AlarmManagerSession;

// A folder without ALARM.SET (a first start) is read as no groups: there is
// nothing there to lose. A file that is there but cannot be read stays
// unread, and the callers then save nothing over it.
bool bLoadAlarmSettingsOrNone(C_AlarmManager& r) {
    // The file name is appended without a separator, so the folder has to end in one.
    if (!bPathExists(r.sAlarmManFolder() + "ALARM.SET")) {
        // Groups already in the manager are dropped too, so true here means an empty list and not
        // whatever was there before.
        r.vGroupsForEdit().clear();
        return true;
    }
    return r.bAlarmManLoadSettings();
}

// The manager takes unsigned indices: a -1 cast unchecked would arrive as 4294967295.
bool bIndex(int32_t i) { return i >= 0; }

// Works the same over a session it owns and one it borrows, because the methods reach it through
// m_tSession alone.
class C_AlarmSettingsSessionAdapter final : public N_TarnAlarm::I_AlarmSettingsSession {
public:
    // m_oOwned is declared before m_tSession and so is built first; with the two members swapped,
    // the reference would be taken from an optional not yet constructed.
    C_AlarmSettingsSessionAdapter(N_Alarm::I_AlarmManagerKernel* pKernel, N_Alarm::I_AlarmRallyStrategies* pStrategies,
                                  const N_Alarm::C_AlarmCommodityResolver* pResolver)
        : m_oOwned(std::in_place, pKernel, pStrategies), m_tSession(*m_oOwned) {
        if (pResolver && m_tSession.bValid()) m_tSession->vSetResolver(pResolver);
    }
    // Over a session another holds (the alarm manager dialog's), borrowed.
    explicit C_AlarmSettingsSessionAdapter(T_AlarmManagerSession& rBorrowed) : m_tSession(rBorrowed) {}

    bool bHasModel() override { return m_tSession.bValid(); }
    std::string sGetAlarmFolder() override { return m_tSession.sAlarmManSessionFolder(); }
    bool bAlarmManLoadSettings() override { return bHasModel() && bLoadAlarmSettingsOrNone(m()); }
    void vAlarmManResolveAllStocks() override {
        if (!bHasModel()) return;
        // A copy by value, since the resolve works on the manager's own list; a reference would
        // compare that list with itself and report no change.
        const N_Alarm::T_AlarmGroupList vBefore = m().vGroups();
        m().vAlarmManResolveAllStocks();
        m_bStocksChanged = vBefore != m().vGroups();
    }
    bool bAlarmManStocksChanged() override { return m_bStocksChanged; }
    bool bAlarmManCheckHistoryStamp(uint32_t dwFirst, uint32_t dwSecond) override {
        // The session takes the second stamp signed, so a value above 2147483647 is passed on as a
        // negative number.
        return m_tSession.bAlarmManCheckHistoryStamp(dwFirst, static_cast<int32_t>(dwSecond));
    }

    int32_t iAlarmManProgressTotal() override { return bHasModel() ? m().iTotal() : 0; }
    int32_t iAlarmManProgressDone() override { return bHasModel() ? m().iDone() : 0; }
    void vAlarmManSetProgress(int32_t iTotal, int32_t iDone) override {
        if (bHasModel()) m().vSetCounters(iTotal, iDone);
    }
    uint8_t cAlarmManRecomputeAll() override { return bHasModel() ? m().m_bDirect : 0; }
    void vAlarmManSetRecomputeAll(uint8_t c) override {
        // Stored as 0 or 1 whatever the caller passes: a 2 reads back as 1 from
        // cAlarmManRecomputeAll.
        if (bHasModel()) m().m_bDirect = c ? 1 : 0;
    }
    bool bAlarmManRally(bool bCounting, bool bRecomputeAll) override {
        return bHasModel() && m().bAlarmManRally(bCounting, bRecomputeAll);
    }
    bool bAlarmManSave() override { return bHasModel() && m().bAlarmManSave(); }

    int32_t iAlarmManGroupCount() override { return bHasModel() ? m().iAlarmManGroupCount() : 0; }
    std::string sAlarmManGroupName(int32_t g) override {
        return bHasModel() && bIndex(g) ? m().sAlarmManGroupName(static_cast<uint32_t>(g)) : std::string();
    }
    int32_t iAlarmManGroupType(int32_t g) override {
        return bHasModel() && bIndex(g) ? m().iAlarmManGroupType(static_cast<uint32_t>(g))
                                        : C_AlarmManager::kNoGroupType;
    }
    void vAlarmManSetGroupTypeText(int32_t g, const std::string& sType) override {
        // This method indexes the list itself instead of asking the manager, so it tests the upper
        // bound as well: with 3 groups, g = 3 is refused.
        if (!bHasModel() || !bIndex(g) || g >= m().iAlarmManGroupCount()) return;
        m().vGroupsForEdit()[static_cast<size_t>(g)].Type = sType;
    }
    void vAlarmManSetGroupSwitch(int32_t g, uint8_t cSwitch) override {
        if (bHasModel() && bIndex(g)) m().vAlarmManSetGroupSwitch(static_cast<uint32_t>(g), cSwitch != 0);
    }
    int32_t iAlarmManAddGroup(const std::string& sName, int32_t iType) override {
        if (!bHasModel() || sName.empty()) return -1;
        return m().iAlarmManAddGroup(sName.c_str(), iType);
    }
    int32_t iAlarmManAddCondition(int32_t g, const std::string& sDecFile, const std::string& sCondID) override {
        if (!bHasModel() || !bIndex(g)) return -1;
        // The file name is converted for the model here; the trend-line session's iAddCondition
        // hands its condition text over unconverted.
        const std::string sFile = N_TarnAlarm::sDecFileForModel(sDecFile);
        return m().iAlarmManAddCondition(static_cast<uint32_t>(g), sFile.c_str(), sCondID.c_str());
    }
    void vAlarmManSetPeriod(int32_t g, int32_t c, int32_t iKind, int32_t iCount) override {
        // A -1 from a failed iAlarmManAddGroup or iAlarmManAddCondition can be passed straight
        // into this and the following setters, which then do nothing.
        if (bHasModel() && bIndex(g) && bIndex(c))
            m().vAlarmManSetPeriod(static_cast<uint32_t>(g), static_cast<uint32_t>(c), iKind, iCount);
    }
    void vAlarmManSetConditionArgs(int32_t g, int32_t c, const std::vector<double>& v) override {
        if (bHasModel() && bIndex(g) && bIndex(c))
            m().vAlarmManSetConditionArgs(static_cast<uint32_t>(g), static_cast<uint32_t>(c), v);
    }
    void vAlarmManSetAlarmMode(int32_t g, int32_t c, const std::string& sMode) override {
        if (bHasModel() && bIndex(g) && bIndex(c))
            m().vAlarmManSetAlarmMode(static_cast<uint32_t>(g), static_cast<uint32_t>(c), sMode);
    }
    void vAlarmManSetConditionStocks(int32_t g, int32_t c, const std::vector<std::string>& v) override {
        if (bHasModel() && bIndex(g) && bIndex(c))
            m().vAlarmManSetConditionStocks(static_cast<uint32_t>(g), static_cast<uint32_t>(c), v);
    }

private:
    // Call only after bHasModel() has answered true.
    C_AlarmManager& m() { return m_tSession.rManager(); }

    // Empty when the session is borrowed; the holder then has to outlive this adapter.
    std::optional<T_AlarmManagerSession> m_oOwned;
    // In the owning case this refers into m_oOwned of the same object, so an adapter must be
    // neither copied nor moved.
    T_AlarmManagerSession& m_tSession;
    // Result of the last vAlarmManResolveAllStocks that had a manager; false before the first.
    bool m_bStocksChanged = false;
};

// The charts' view of a session: opened for one write of a trend-line
// condition and freed right after it.
class C_TrendLineAlarmSession final : public I_AlarmManagerSession {
public:
    // Only keeps the pointers; neither the lock nor a session is taken before bOpenSession.
    C_TrendLineAlarmSession(N_Alarm::I_AlarmManagerKernel* pKernel, N_Alarm::I_AlarmRallyStrategies* pStrategies)
        : m_pKernel(pKernel), m_pStrategies(pStrategies) {}

    bool bOpenSession() override {
        // Locked before emplace, which would otherwise destroy a session another chart is still
        // using. On success the lock stays held until vFreeSession. The mutex is not recursive, so
        // a thread that holds the session must not open it again.
        m_mHeld.lock();
        m_oSession.emplace(m_pKernel, m_pStrategies);
        if (m_oSession->bValid()) return true;
        // A failed open undoes both steps itself, which is why no vFreeSession may follow it.
        m_oSession.reset();
        m_mHeld.unlock();
        return false;
    }
    void vFreeSession() override {
        // The session ends while the lock is still held, so the next opener finds the optional
        // empty.
        m_oSession.reset();
        m_mHeld.unlock();
    }
    bool bLoadSettings() override { return m_oSession && bLoadAlarmSettingsOrNone(m()); }
    void vSaveSettings() override {
        // The interface returns nothing to the chart, so a failed save shows only in this trace.
        if (m_oSession && !m_oSession->bSaveSequence())
            iBugOut(0, "[Tek] the trend-line alarm was not saved: ALARM.SET not written or the alarms not restarted");
    }
    int iGroupCount() override { return m_oSession ? m().iAlarmManGroupCount() : 0; }
    int iGroupType(int g) override {
        return m_oSession && bIndex(g) ? m().iAlarmManGroupType(static_cast<uint32_t>(g)) : C_AlarmManager::kNoGroupType;
    }
    int iAddGroup(const std::string& sName, int iType) override {
        return m_oSession && !sName.empty() ? m().iAlarmManAddGroup(sName.c_str(), iType) : -1;
    }
    int iFindCondition(int g, const std::string& sName) override {
        return m_oSession && bIndex(g) ? m().iAlarmManFindCondition(static_cast<uint32_t>(g), sName) : -1;
    }
    int iConditionCount(int g) override {
        // The group bound is tested before the manager is asked for the count, so a group past the
        // end has 0 conditions.
        return m_oSession && bIndex(g) && g < m().iAlarmManGroupCount()
                   ? m().iAlarmManConditionCount(static_cast<uint32_t>(g))
                   : 0;
    }
    bool bReadCondition(int g, int i, T_STORED_ALARM_CONDITION& t) override {
        if (!bAt(g, i)) return false;
        // The reference points into the manager's list and is valid only while the session is
        // open; the fields are copied into t, which can be used after vFreeSession.
        const N_Alarm::T_AlarmCondition& c = m().vGroups()[static_cast<size_t>(g)].Conditions[static_cast<size_t>(i)];
        // The chart's name for a condition is its condition ID: iAddCondition passes sName where
        // the settings session passes sCondID.
        t.sName = c.DecCondID;
        t.vStocks.assign(c.StockID.begin(), c.StockID.end());
        t.iPeriodKind = c.PeriodType;
        t.iMultiplier = c.PeriodCount;
        t.vArgs = c.Argument;
        return true;
    }
    int iAddCondition(int g, const std::string& sCondition, const std::string& sName) override {
        if (!m_oSession || !bIndex(g)) return -1;
        return m().iAlarmManAddCondition(static_cast<uint32_t>(g), sCondition.c_str(), sName.c_str());
    }
    void vRemoveConditionsByName(int g, const std::string& sName) override {
        if (m_oSession && bIndex(g)) m().vAlarmManRemoveConditionsByName(static_cast<uint32_t>(g), sName);
    }
    void vSetConditionStocks(int g, int i, const std::vector<std::string>& v) override {
        if (bAt(g, i)) m().vAlarmManSetConditionStocks(static_cast<uint32_t>(g), static_cast<uint32_t>(i), v);
    }
    void vSetConditionPeriod(int g, int i, int iKind, int iMultiplier) override {
        if (bAt(g, i)) m().vAlarmManSetPeriod(static_cast<uint32_t>(g), static_cast<uint32_t>(i), iKind, iMultiplier);
    }
    void vSetConditionArgs(int g, int i, const std::vector<double>& v) override {
        if (bAt(g, i)) m().vAlarmManSetConditionArgs(static_cast<uint32_t>(g), static_cast<uint32_t>(i), v);
    }
    void vSetAlarmMode(int g, int i, const std::string& sMode) override {
        if (bAt(g, i)) m().vAlarmManSetAlarmMode(static_cast<uint32_t>(g), static_cast<uint32_t>(i), sMode);
    }
    // The note is the popup's message, the comment the condition's text.
    void vSetConditionNote(int g, int i, const std::string& s) override {
        if (bAt(g, i)) m().vAlarmManSetAlarmMsg(static_cast<uint32_t>(g), static_cast<uint32_t>(i), s);
    }
    void vSetConditionComment(int g, int i, const std::string& s) override {
        // Written straight into the list, which is in range because bAt has checked both indices.
        if (bAt(g, i)) m().vGroupsForEdit()[static_cast<size_t>(g)].Conditions[static_cast<size_t>(i)].Text = s;
    }

private:
    C_AlarmManager& m() { return m_oSession->rManager(); }
    // The order matters: m() needs an open session, and the condition count is asked only for an
    // existing group. With 2 groups and 3 conditions in group 1, (1, 2) passes while (1, 3) and
    // (2, 0) fail.
    bool bAt(int g, int i) {
        return m_oSession && bIndex(g) && bIndex(i) && g < m().iAlarmManGroupCount() &&
               i < m().iAlarmManConditionCount(static_cast<uint32_t>(g));
    }

    // Borrowed, and used again at each open, so both must outlive this object.
    N_Alarm::I_AlarmManagerKernel* m_pKernel;
    N_Alarm::I_AlarmRallyStrategies* m_pStrategies;
    // Held from a true bOpenSession to vFreeSession, across calls, so no scoped lock guards it.
    std::mutex m_mHeld;
    std::optional<T_AlarmManagerSession> m_oSession;
};

}  // namespace

std::shared_ptr<N_TarnAlarm::I_AlarmSettingsSession> pNewAlarmSettingsSession(
    N_Alarm::I_AlarmManagerKernel* pKernel, N_Alarm::I_AlarmRallyStrategies* pStrategies,
    const N_Alarm::C_AlarmCommodityResolver* pResolver) {
    return std::make_shared<C_AlarmSettingsSessionAdapter>(pKernel, pStrategies, pResolver);
}

std::unique_ptr<I_AlarmManagerSession> pNewTrendLineAlarmSession(N_Alarm::I_AlarmManagerKernel* pKernel,
                                                                 N_Alarm::I_AlarmRallyStrategies* pStrategies) {
    return std::make_unique<C_TrendLineAlarmSession>(pKernel, pStrategies);
}

void vInstallAlarmSettingsSessions() {
    // Each call of the opener makes a separate session, with the default strategies and resolver.
    N_TarnAlarm::vSetAlarmSettingsSessionOpener(
        [] { return pNewAlarmSettingsSession(&N_Alarm::rProgramAlarmManagerKernel()); });
    // The alarm manager's save: its own session, through the save dialog's
    // worker and progress bar.
    N_TarnAlarm::vSetAlarmManagerSaver([](T_AlarmManagerSession& r) {
        // Borrowing r saves the groups as the dialog has edited them; a new session would not hold
        // those edits. The adapter and the save dialog live on the stack until bDoModal returns.
        C_AlarmSettingsSessionAdapter a(r);
        N_TarnAlarm::C_AlarmManagerSaveDialog dlg(&a);
        return dlg.bDoModal();
    });
}

void vInstallTrendLineAlarmSession() {
    // Static because the charts are given only a raw pointer. A repeated install also hands out
    // the same object, and with it the same lock.
    static std::unique_ptr<I_AlarmManagerSession> s_pSession =
        pNewTrendLineAlarmSession(&N_Alarm::rProgramAlarmManagerKernel());
    vSetAlarmManagerSession(s_pSession.get());
}
