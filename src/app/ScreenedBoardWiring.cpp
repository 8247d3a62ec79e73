// The screened-stock board's gold stocks over the program's alarm kernel:
// the groups of an alarm-manager session, a condition's current hits, and
// the kernel's gold hit map under its lock.
#include "app/ScreenedBoardWiring.h"

#include "alarm/AlarmKernel.h"
#include "alarm/AlarmManager.h"
#include "foundation/DataSetTableBody.h"
#include "screening/board/FS2BoardJobs.h"
#include "screening/board/FS2MixQuoManager.h"

#include <string>
#include <vector>

namespace {

// Works in two steps over one kept copy of the settings: bLoadGroups fills m_vGroups, and
// vConditionHits later looks conditions up there. Until a load has succeeded the list is empty and
// every condition yields no rows.
class C_AlarmKernelGoldSource : public N_FS2MixQuo::I_FS2GoldSource {
public:
    bool bLoadGroups(std::vector<N_FS2MixQuo::T_FS2GoldGroup>& v) override {
        N_Alarm::C_AlarmManager oSession(&N_Alarm::rProgramAlarmManagerKernel());
        // A failed load returns before anything is touched, so both the caller's list and the
        // groups of the previous load stay as they were.
        if (!oSession.bAlarmManLoadSettings()) return false;
        // The full groups are kept because testing a condition needs its whole record and the
        // group's Index, which the board's own group type is not given here.
        m_vGroups = oSession.vGroups();
        v.clear();
        for (const N_Alarm::T_AlarmGroup& g : m_vGroups) {
            N_FS2MixQuo::T_FS2GoldGroup t{g.Name, g.Switch != 0, {}};
            // A condition is named by its identifier here: the hit rows carry the shown name.
            for (const N_Alarm::T_AlarmCondition& c : g.Conditions)
                t.vConditions.push_back({c.AlarmConditionID, c.Switch != 0});
            v.push_back(std::move(t));
        }
        return true;
    }
    // Rows are appended, vRows is not cleared. The first condition with this identifier ends the
    // search, and its on/off switch is not looked at.
    void vConditionHits(const std::string& sCondition, std::vector<N_FS2MixQuo::T_FS2GoldHitRow>& vRows) override {
        for (const N_Alarm::T_AlarmGroup& g : m_vGroups)
            for (const N_Alarm::T_AlarmCondition& c : g.Conditions) {
                if (c.AlarmConditionID != sCondition) continue;
                C_DataSetTableBody body;
                N_Alarm::rProgramAlarmManagerKernel().vTestCondition(g.Index, c, body);
                const int iKey = body.iFindColumn("商品Key"), iName = body.iFindColumn("條件名稱");
                // Both columns are required; a result table lacking either one adds no rows.
                if (iKey < 0 || iName < 0) return;
                for (int r = body.iFirstRow(); r >= 0; r = body.iNextRow(r)) {
                    if (!body.bIsRowValid(r)) continue;
                    const std::string* pKey = body.pText(iKey, r);
                    const std::string* pName = body.pText(iName, r);
                    if (pKey && pName) vRows.push_back({*pKey, *pName});
                }
                return;
            }
    }
    int iCountGoldHits() override { return N_Alarm::rAlarmKernel().iCountGoldAlarmsOn(); }
    N_FS2MixQuo::T_FS2GoldHitMap tCopyGoldHits() override {
        N_FS2MixQuo::T_FS2GoldHitMap t;
        N_Alarm::rAlarmKernel().vCopyGoldStates(t);
        return t;
    }
    void vReplaceGoldHits(const N_FS2MixQuo::T_FS2GoldHitMap& t) override {
        N_Alarm::rAlarmKernel().vReplaceGoldStates(t);
    }
    std::string sAlarmKeysText() override {
        // The kernel writes its keys to the trace itself.
        N_Alarm::rAlarmKernel().vShowMapAlarmKeys();
        return {};
    }

private:
    N_Alarm::T_AlarmGroupList m_vGroups;
};

}  // namespace

void vInstallScreenedBoard() {
    // Static, because the board keeps being served through this pointer after the function
    // returns.
    static C_AlarmKernelGoldSource s_tGold;
    N_FS2MixQuo::vSetFS2GoldSource(&s_tGold);
    N_FS2MixQuo::vRegisterScreenedQuoteBoard();
}
