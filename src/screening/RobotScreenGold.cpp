// The robot screen's alarm group in the program: an alarm-manager session
// over the alarm kernel, held for one visit of the screen. The condition
// dialog edits the records; the settings are saved through the alarm save
// dialog the program installs.
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/ConditionInfo.h"
#include "alarm/ConditionInfoDialog.h"
#include "foundation/BugOut.h"
#include "screening/RobotScreen.h"

namespace {

// Indexes arrive as plain ints from the screen, so each is tested before its cast to uint32_t,
// where -1 would become 4294967295. Without a manager in the session, counts are 0, names are
// empty and edits do nothing.
class C_RobotSessionAlarmGroup final : public I_RobotAlarmGroup {
public:
    explicit C_RobotSessionAlarmGroup(N_Alarm::I_AlarmManagerKernel* pKernel)
        : m_tSession(pKernel ? pKernel : &N_Alarm::rProgramAlarmManagerKernel()) {}
    bool bLoad() override {
        if (!m_tSession.bValid()) {
            iBugOut(0, "[ROBOT] 黃金 無警示管理元件");
            return false;
        }
        return m_tSession->bAlarmManLoadSettings();
    }
    int iGroupCount() override { return m_tSession.bValid() ? m_tSession->iAlarmManGroupCount() : 0; }
    std::string sGroupName(int g) override {
        return bGroup(g) ? m_tSession->sAlarmManGroupName(static_cast<uint32_t>(g)) : std::string();
    }
    void vSwitchGroupOn(int g) override {
        if (bGroup(g)) m_tSession->vAlarmManSetGroupSwitch(static_cast<uint32_t>(g), true);
    }
    int iConditionCount(int g) override {
        return bGroup(g) ? m_tSession->iAlarmManConditionCount(static_cast<uint32_t>(g)) : 0;
    }
    // vNames is emptied before the range test and stays empty on success too; t is left untouched
    // when the answer is false.
    bool bReadCondition(int g, int c, N_TarnAlarm::T_ConditionInfo& t, std::vector<std::string>& vNames) override {
        vNames.clear();
        if (!bGroup(g) || c < 0 || c >= iConditionCount(g)) return false;
        N_Alarm::C_AlarmManager& m = m_tSession.rManager();
        const uint32_t uG = static_cast<uint32_t>(g), uC = static_cast<uint32_t>(c);
        // Indexed directly, so the range test above must come first. r refers into the manager's
        // own record; t receives copies.
        const N_Alarm::T_AlarmCondition& r = m.vGroups()[uG].Conditions[uC];
        t = N_TarnAlarm::T_ConditionInfo{};
        t.m_sItemName = m.sAlarmManText(uG, uC);
        t.m_sDecFile = N_TarnAlarm::sDecFileForDialog(r.DecFile);
        t.m_sDecCondID = r.DecCondID;
        t.m_sMode = m.sAlarmManAlarmModeText(uG, uC);
        t.m_iPeriodType = r.PeriodType;
        t.m_iPeriodCount = r.PeriodCount;
        t.m_vArguments = r.Argument;
        t.m_vStockID.assign(r.StockID.begin(), r.StockID.end());
        // The alarm model keeps no formula-name list of a condition: none is
        // dropped for a formula that has gone.
        return true;
    }
    bool bIsFormulaRegistered(const std::string&) override { return true; }
    void vRemoveCondition(int g, int c) override {
        if (bGroup(g) && c >= 0) m_tSession->vAlarmManRemoveCondition(static_cast<uint32_t>(g), static_cast<uint32_t>(c));
    }
    // The manager creates the condition from its decision file and ID alone; vSetValues then fills
    // in the rest. A negative index from the manager skips that step and is returned as it is.
    int iAddCondition(int g, const N_TarnAlarm::T_ConditionInfo& t) override {
        if (!bGroup(g)) return -1;
        const int c = m_tSession->iAlarmManAddCondition(static_cast<uint32_t>(g),
                                                        N_TarnAlarm::sDecFileForModel(t.m_sDecFile).c_str(),
                                                        t.m_sDecCondID.c_str());
        if (c >= 0) vSetValues(g, c, t);
        return c;
    }
    void vUpdateCondition(int g, int c, const N_TarnAlarm::T_ConditionInfo& t) override {
        if (!bGroup(g) || c < 0 || c >= iConditionCount(g)) return;
        const N_Alarm::T_AlarmCondition& r = m_tSession->vGroups()[static_cast<size_t>(g)].Conditions[static_cast<size_t>(c)];
        const std::string sFile = N_TarnAlarm::sDecFileForModel(t.m_sDecFile);
        // Compared in the model's form of the file name, the form iAddCondition stores; the
        // dialog's form could differ without any real change.
        if (sFile != r.DecFile || t.m_sDecCondID != r.DecCondID)
            m_tSession->vAlarmManSetDecision(static_cast<uint32_t>(g), static_cast<uint32_t>(c), sFile, t.m_sDecCondID);
        vSetValues(g, c, t);
    }
    // Changes only the caller's t, and only when the dialog is accepted. The manager sees the edit
    // once t goes to iAddCondition or vUpdateCondition.
    bool bEditCondition(N_TarnAlarm::T_ConditionInfo& t) override {
        N_TarnAlarm::C_ConditionInfoDialog dlg;
        dlg.vSetCondition(t);
        if (!dlg.bDoModal()) return false;
        dlg.vGetCondition(t);
        return true;
    }
    // Validity comes first, so the save dialog is not run for a session without a manager.
    bool bSave() override { return m_tSession.bValid() && N_TarnAlarm::bRunAlarmManagerSave(m_tSession); }

private:
    // With four groups, g may be 0 to 3. Validity is tested first because the count is read
    // through the session.
    bool bGroup(int g) { return m_tSession.bValid() && g >= 0 && g < m_tSession->iAlarmManGroupCount(); }
    // Makes no range test: iAddCondition passes the index just returned to it, and
    // vUpdateCondition has checked its own. m_sItemName is not written back.
    void vSetValues(int g, int c, const N_TarnAlarm::T_ConditionInfo& t) {
        const uint32_t uG = static_cast<uint32_t>(g), uC = static_cast<uint32_t>(c);
        m_tSession->vAlarmManSetPeriod(uG, uC, t.m_iPeriodType, t.m_iPeriodCount);
        m_tSession->vAlarmManSetConditionArgs(uG, uC, t.m_vArguments);
        m_tSession->vAlarmManSetAlarmMode(uG, uC, t.m_sMode);
        m_tSession->vAlarmManSetConditionStocks(uG, uC, t.m_vStockID);
        // An update therefore also turns on a condition that was switched off before.
        m_tSession->vAlarmManSetSwitch(uG, uC, true);
    }

    N_Alarm::T_AlarmManagerSession m_tSession;
};

}  // namespace

std::unique_ptr<I_RobotAlarmGroup> pNewRobotSessionAlarmGroup(N_Alarm::I_AlarmManagerKernel* pKernel) {
    return std::make_unique<C_RobotSessionAlarmGroup>(pKernel);
}
