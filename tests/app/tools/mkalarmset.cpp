// Adds a group with one alarm condition to the alarm settings of a data root
// for the scripted runs and the soak:
//   mkalarmset DATA_ROOT GROUP CONDITION VALUE ENTRY...
// a built-in condition with its one value;
//   mkalarmset DATA_ROOT GROUP --formula FMA_GROUP FORMULA ENTRY...
// the condition formula FORMULA of FORMULA\<FMA_GROUP>.FMA on day bars, made
// a decision file as the condition dialog makes it, its state computed over
// each commodity's history files as the alarm manager's save does.
// Texts in UTF-8, entries as the condition dialog makes them: "0"+code,
// "1"+category, "3自選股n". The settings already there are kept; the file
// is written through the program's own alarm-manager session.
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettings.h"
#include "alarm/ConditionStateFile.h"
#include "formula/DecisionBuilder.h"
#include "formula/RawData.h"
#include "formula/TemplateEngine.h"
#include "formula/data/HistoryOnlySources.h"
#include "formula/data/RawDataInterface.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kszAlarmFolder = ".\\UserAlam\\";
constexpr int32_t kiDayPeriod = 3;

// No kernel runs beside the tool: the strategy states go straight to their
// files, nothing is restarted or tested.
class C_FileOnlyKernel final : public N_Alarm::I_AlarmManagerKernel {
public:
    void vEnterSession() override {}
    void vLeaveSession() override {}
    std::string sGetRootFolder(const std::string& sDefault) override { return sDefault; }
    bool bRestart() override { return true; }
    bool bGetMessageTimer(int32_t&) override { return false; }
    void vSetMessageTimer(int32_t) override {}
    bool bSaveState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                    const std::string& sRuntime, const N_Alarm::T_ConditionStates& mStates) override {
        return N_Alarm::bSaveConditionState(sAlarmFolder, sIndex, sID, sRuntime, mStates);
    }
    bool bLoadState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                    std::string& sRuntime, N_Alarm::T_ConditionStates& mStates) override {
        return N_Alarm::bLoadConditionState(sAlarmFolder, sIndex, sID, sRuntime, mStates);
    }
    void vTestCondition(const std::string&, const N_Alarm::T_AlarmCondition&, C_DataSetTableBody&) override {}
    void vQueryMessages(const C_DataSetTableBody&, C_DataSetTableBody&) override {}
};

N_FormulaData::C_HistoryOnlySources* g_pSources = nullptr;

}  // namespace

int main(int argc, char** argv) {
    const bool bFormula = argc >= 4 && std::strcmp(argv[3], "--formula") == 0;
    const int iFirstEntry = bFormula ? 6 : 5;
    if (argc < iFirstEntry + 1) {
        std::fprintf(stderr,
                     "usage: mkalarmset DATA_ROOT GROUP CONDITION VALUE ENTRY...\n"
                     "       mkalarmset DATA_ROOT GROUP --formula FMA_GROUP FORMULA ENTRY...\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    // The formulas read the history files only; the trade day is none, so
    // every stored bar is history.
    N_FormulaData::C_HistoryOnlySources sources(0);
    g_pSources = &sources;
    N_User_RW_Interface::vSetRawDataFactory([] {
        return std::make_unique<N_FormulaData::I_RawDataInterface>(N_FormulaData::pNewHistoryRawDataSource(g_pSources));
    });
    vInstallTemplateEngine(true);
    C_FileOnlyKernel kernel;
    int iRc = 0;
    {
        N_Alarm::T_AlarmManagerSession s(&kernel);
        N_Alarm::C_AlarmManager& m = s.rManager();
        m.vAlarmManSetFolder(kszAlarmFolder);
        if (bPathExists(std::string(kszAlarmFolder) + "ALARM.SET") && !m.bAlarmManLoadSettings()) {
            std::fprintf(stderr, "mkalarmset: the ALARM.SET there does not read\n");
            return 1;
        }
        const int g = m.iAlarmManAddGroup(N_Platform::sUtf8ToBig5(argv[2]).c_str(), 0);
        int c = -1;
        if (g >= 0 && bFormula) {
            C_DecisionBuilder b(kszAlarmFolder);
            b.vSetFmaFolder(".\\FORMULA\\");
            std::string sPath, sID;
            if (b.bMakeCondition(N_Platform::sUtf8ToBig5(argv[4]), N_Platform::sUtf8ToBig5(argv[5]), sPath, sID) &&
                !sID.empty())
                c = m.iAlarmManAddCondition(static_cast<uint32_t>(g), sPath.c_str(), sID.c_str());
            if (c < 0) {
                std::fprintf(stderr, "mkalarmset: %s is not a condition of FORMULA\\%s.FMA\n", argv[5], argv[4]);
                iRc = 2;
            }
        } else if (g >= 0) {
            c = m.iAlarmManAddCondition(static_cast<uint32_t>(g), N_Alarm::kszDefaultConditionFile,
                                        N_Platform::sUtf8ToBig5(argv[3]).c_str());
            if (c < 0) {
                std::fprintf(stderr, "mkalarmset: %s is not a built-in condition\n", argv[3]);
                iRc = 2;
            }
        }
        if (c >= 0) {
            std::vector<std::string> vEntries;
            for (int i = iFirstEntry; i < argc; ++i) vEntries.push_back(N_Platform::sUtf8ToBig5(argv[i]));
            const auto uG = static_cast<uint32_t>(g), uC = static_cast<uint32_t>(c);
            if (bFormula)
                m.vAlarmManSetPeriod(uG, uC, kiDayPeriod, 1);
            else
                m.vAlarmManSetConditionArgs(uG, uC, {std::atof(argv[4])});
            m.vAlarmManSetConditionStocks(uG, uC, vEntries);
            if (!m.bAlarmManSave()) {
                std::fprintf(stderr, "mkalarmset: ALARM.SET not written\n");
                iRc = 1;
            }
        } else if (iRc == 0) {
            std::fprintf(stderr, "mkalarmset: no group added\n");
            iRc = 1;
        }
    }
    N_User_RW_Interface::vSetRawDataFactory({});
    return iRc;
}
