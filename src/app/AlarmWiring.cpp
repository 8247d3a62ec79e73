#include "app/AlarmWiring.h"

#include "alarm/AlarmKernel.h"
#include "alarm/AlarmKernelSettings.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmPopup.h"
#include "alarm/BiasLineData.h"
#include "formula/RawData.h"
#include "formula/TemplateEngine.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "shell/ExitCheck.h"
#include "shell/ShellState.h"

#include <memory>
#include <utility>

namespace {

// The trend-line conditions' bars through the formula platform's raw-data
// interface: the same slots under the interface's own names.
class C_BiasLineRawDataAdapter : public N_Alarm::I_BiasLineRawData {
public:
    explicit C_BiasLineRawDataAdapter(std::unique_ptr<N_User_RW_Interface::IRawData> p) : m_p(std::move(p)) {}
    bool bAddSeries(const std::string& sStockID, const std::string& sField, int32_t iPeriodKind, int32_t iMultiplier,
                    const std::vector<double>* pParameters) override {
        return m_p->bAddSeries(sStockID.c_str(), sField.c_str(), iPeriodKind, iMultiplier, pParameters);
    }
    bool bLoad() override { return m_p->bLoad(); }
    bool bRefreshAll() override { return m_p->bRefreshAll(); }
    int32_t iLastBar() override { return m_p->iLastBar(); }
    const double* pValueAligned(int32_t iSeries, int32_t iBar, int32_t iBack) override {
        return m_p->pValueAligned(iSeries, iBar, iBack);
    }
    int32_t iFindBar(int32_t iSeries, int64_t llMinuteKey) override { return m_p->iFindBar(iSeries, llMinuteKey); }

private:
    std::unique_ptr<N_User_RW_Interface::IRawData> m_p;
};

// The first screen's alarm popup, each text also traced on one line.
class C_TracedAlarmPopup : public N_Alarm::I_AlarmPopup {
public:
    void vShowPopup(const std::string& sText, int32_t iDisplayMs) override {
        std::string sLine = sText;
        for (char& c : sLine)
            if (c == '\r' || c == '\n') c = ' ';
        iBugOut(0, "[Alarm] popup [%s]", sLine.c_str());
        m_popup.vShowPopup(sText, iDisplayMs);
    }

private:
    N_Alarm::C_AlarmPopup m_popup;
};

// The start's own steps on the process-wide kernel.
class C_ProgramAlarmKernelStart : public N_Alarm::I_AlarmKernelStart {
public:
    void vSetRootFolder(const std::string& sRoot) override { N_Alarm::rAlarmKernel().vSetRootFolder(sRoot.c_str()); }
    bool bRestart() override { return N_Alarm::rAlarmKernel().bRestart(); }
};

}  // namespace

void vInstallAlarmConditions() {
    // The trend-line conditions read their bars through the formula
    // platform's raw-data interface (its factory is installed with the
    // commodity service); a condition made before that gets none.
    N_Alarm::vSetBiasLineRawDataMaker([]() -> std::unique_ptr<N_Alarm::I_BiasLineRawData> {
        auto p = N_User_RW_Interface::pNewRawData();
        if (!p) return nullptr;
        return std::make_unique<C_BiasLineRawDataAdapter>(std::move(p));
    });
    N_Alarm::vTraceBiasLineRawDataAbsence();
    // Strategy conditions run on the formula templates and their per-stock states.
    vInstallTemplateEngine(true);
    N_Alarm::vTraceStrategyRuntimeAbsence();
}

bool bStartProgramAlarmKernel(const std::string& sRootFolder) {
    // The popup shows on the first screen, whose background step runs the
    // kernel's message routine.
    static C_TracedAlarmPopup s_popup;
    N_Alarm::vSetAlarmExecutableText(g_tStartup.sExecutableText);
    if (!N_System::N_Memory::C_Singleton<N_Alarm::C_AlarmKernel>::pInstanceIfAlive()) {
        N_Alarm::T_AlarmKernelParts tParts;
        tParts.pPopup = &s_popup;
        N_Alarm::vInstallAlarmKernelParts(tParts);
    }
    // A direct rebuild during a history conversion takes only switched-on
    // conditions.
    N_Alarm::vSetAlarmConversionFlag(&g_bTeleConverting);
    // The old thresholds of ALARM3.DAT become the first ALARM.SET once.
    C_ProgramAlarmKernelStart tStart;
    return N_Alarm::bStartAlarmKernel(sRootFolder, tStart, N_Alarm::rProgramAlarmManagerKernel(),
                                      N_Alarm::rProgramOldAlarmCommodities(), sTaskFile("ALARM3.DAT"));
}

void vClearProgramAlarmKernel() {
    if (N_Alarm::C_AlarmKernel* p = N_System::N_Memory::C_Singleton<N_Alarm::C_AlarmKernel>::pInstanceIfAlive())
        p->vClearAll();
}

void vProgramAlarmRoutine() {
    if (N_Alarm::C_AlarmKernel* p = N_System::N_Memory::C_Singleton<N_Alarm::C_AlarmKernel>::pInstanceIfAlive())
        p->vRoutine();
}
