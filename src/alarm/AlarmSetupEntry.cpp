/*
 * Runs the alarm manager dialog and the alarm-stock screen in turn until one is left without
 * asking for the other. The screen open last is kept as a one-cell settings table, which picks the
 * first screen of the next run. After the loop the kernel's keys are renewed, the mode is written,
 * and generated decision files that no condition names are deleted. The loop reaches the screens,
 * the kernel and the settings only through I_AlarmSetupEditors; the class near the end binds it to
 * the real ones.
 */
#include "alarm/AlarmSetupEntry.h"

#include "alarm/AlarmKernel.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/AlarmStockScreen.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace N_TarnAlarm {

namespace {

constexpr const char* kszModeColumn = "MODE";

// Settings paths and found file names both pass through here, so they compare without folder or
// case: "X\DEC\fma00001a.dat" gives "FMA00001A.DAT". The search must know Big5, because the second
// byte of a Big5 character can equal a backslash.
std::string sSetupEntryName(const std::string& sPath) {
    const size_t u = N_Platform::uBig5FindLast(sPath, '\\');
    return N_Platform::sBig5Upper(u == std::string::npos ? sPath : sPath.substr(u + 1));
}

// "FMA" and six more characters, the extension aside: the generated names.
bool bGeneratedDecisionName(const std::string& sName) {
    const std::string s = N_Platform::sBig5Upper(sName);
    const size_t uDot = s.find('.');
    const std::string sStem = uDot == std::string::npos ? s : s.substr(0, uDot);
    return sStem.size() == 9 && sStem.compare(0, 3, "FMA") == 0;
}

}  // namespace

// A missing body, column or row, a column of another type and a value other than 1 all give 0, so
// the caller cannot tell them apart.
int32_t iAlarmUiModeOfBytes(const std::string& sBytes) {
    std::istringstream in(sBytes);
    C_DataSetTable t;
    t.vRead(in);
    if (in.bad() || !t.pBody()) return 0;
    const int iColumn = t.pBody()->iFindColumn(kszModeColumn);
    if (iColumn < 0 || t.pBody()->iColumnTypeAt(iColumn) != DSTYPE_INT32) return 0;
    const int iRow = t.pBody()->iFirstRow();
    if (iRow < 0 || !t.pBody()->bIsRowValid(iRow)) return 0;
    return C_DataSetCell(&t, iColumn, iRow).lGetInt32() == 1 ? 1 : 0;
}

int32_t iReadAlarmUiMode(const std::string& sPath) {
    std::string s;
    // No file yet (a first start): the alarm-stock grid; the manager dialog
    // is a TAB away and remembered from then on.
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) return 0;
    // Up to and including 1048576 bytes the file is parsed; one byte more and it is refused.
    if (s.size() > (1u << 20)) {
        iBugOut(0, "[Alarm] %s: not a settings table (%zu bytes), the alarm-stock grid opens", sPath.c_str(), s.size());
        return 0;
    }
    return iAlarmUiModeOfBytes(s);
}

bool bWriteAlarmUiMode(const std::string& sPath, int32_t iMode) {
    C_DataSetTable t;
    t.pBody()->bAddColumn(kszModeColumn, DSTYPE_INT32);
    const int iRow = t.pBody()->iAppendRow();
    C_DataSetCell(&t, t.pBody()->iFindColumn(kszModeColumn), iRow).vSetInt32(iMode == 1 ? 1 : 0);
    std::ostringstream out;
    t.vWrite(out);
    if (!bWriteFileAtomic(sPath, out.str())) {
        iBugOut(0, "[Alarm] %s could not be written", sPath.c_str());
        return false;
    }
    return true;
}

// Returns the number of files deleted. The folder must end in a backslash, since names are
// appended directly. An empty list marks every generated name as unused.
int32_t iRemoveUnusedDecisionFiles(const std::string& sDecFolder, const std::vector<std::string>& vInUse) {
    std::set<std::string> sNames;
    for (const std::string& s : vInUse)
        if (!s.empty()) sNames.insert(sSetupEntryName(s));
    std::vector<std::string> vDelete;
    C_FindFile ff;
    for (bool b = ff.bFindFirst(sDecFolder + "FMA*.*"); b; b = ff.bFindNext()) {
        const std::string& sName = ff.sFileName();
        if (ff.bIsFolder() || !bGeneratedDecisionName(sName) || sNames.count(sSetupEntryName(sName))) continue;
        const std::string sFile = N_Platform::sNativePath(sDecFolder + sName);
        std::error_code ec;
        // An error while asking for the file type also skips the entry, so a doubtful file is
        // kept.
        if (std::filesystem::is_symlink(sFile, ec) || !std::filesystem::is_regular_file(sFile, ec)) continue;
        // Deleting waits until the search is closed, so the folder does not change while it is
        // being listed.
        vDelete.push_back(sFile);
    }
    ff.vFindClose();
    int32_t n = 0;
    for (const std::string& s : vDelete) {
        std::error_code ec;
        if (std::filesystem::remove(s, ec)) ++n;
        else iBugOut(0, "[Alarm] %s could not be deleted", s.c_str());
    }
    return n;
}

// Only a start of 0 uses the remembered mode; other values open the manager dialog first.
void vAlarmSetupMain(int32_t iStart, I_AlarmSetupEditors& rEditors) {
    const std::string sFolder = rEditors.sAlarmFolder();
    const std::string sFile = sFolder.empty() ? std::string() : sFolder + kszAlarmUiFile;
    int32_t iMode = 1;
    if (iStart == 0) iMode = sFile.empty() ? 0 : iReadAlarmUiMode(sFile);
    for (;;) {
        if (iMode == 1) {
            // False ends the loop before iMode changes, so iMode still names the screen just left.
            // Stored 0, stock screen true, manager false: 1 is saved.
            if (!rEditors.bRunManagerDialog()) break;
            iMode = 0;
        } else {
            if (!rEditors.bRunAlarmStockScreen()) break;
            iMode = 1;
        }
    }
    rEditors.vClearAlarmKeyMap();
    if (!sFile.empty() && bWriteAlarmUiMode(sFile, iMode)) iBugOut(0, "[Alarm] ALARMUI.SET MODE %d", iMode);
    std::vector<std::string> vInUse;
    // A failed collection must skip the cleanup, or files still in use would count as unused.
    if (!sFolder.empty() && rEditors.bCollectDecisionFiles(vInUse)) iRemoveUnusedDecisionFiles(sFolder + "DEC\\", vInUse);
}

namespace {

class C_ProgramAlarmSetupEditors : public I_AlarmSetupEditors {
public:
    std::string sAlarmFolder() override {
        N_Alarm::T_AlarmManagerSession s;
        return s.bValid() ? s.sAlarmManSessionFolder() : std::string();
    }
    bool bRunManagerDialog() override {
        C_AlarmSetupDialog d;
        // The result tells about the save, not about where to go next; the flag carries that.
        d.bDoModal();
        return d.m_bLeaveToAlarmStocks;
    }
    bool bRunAlarmStockScreen() override {
        N_OldAlarmUserInterface::C_AlarmStockScreen s;
        s.vRun();
        return s.m_bAdvanced;
    }
    // The kernel forgets the keys it registered and registers those of the
    // settings now saved: its work routine hands them back when it stops
    // and registers anew when it starts.
    void vClearAlarmKeyMap() override {
        // The callback is empty because only the result of bWithCore matters here.
        if (N_Alarm::rAlarmKernel().bWithCore([](N_Alarm::C_AlarmKernelCore&) {})) N_Alarm::rAlarmKernel().bRestart();
    }
    bool bCollectDecisionFiles(std::vector<std::string>& rOut) override {
        N_Alarm::T_AlarmManagerSession s;
        if (!s.bValid() || !s->bAlarmManLoadSettings()) return false;
        for (int g = 0; g < s->iAlarmManGroupCount(); ++g)
            for (int c = 0; c < s->iAlarmManConditionCount(static_cast<uint32_t>(g)); ++c)
                rOut.push_back(s->sAlarmManDecFile(static_cast<uint32_t>(g), static_cast<uint32_t>(c)));
        return true;
    }
};

}  // namespace

I_AlarmSetupEditors& rProgramAlarmSetupEditors() {
    static C_ProgramAlarmSetupEditors s;
    return s;
}

}  // namespace N_TarnAlarm
