#include "screening/FS2Searcher.h"

#include "alarm/AlarmFlags.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "formula/FmaFolders.h"
#include "foundation/BugOut.h"
#include "screening/FS2Engine.h"

#include <cstring>

namespace {

I_FS2ResultTarget* s_pFS2ResultTarget = nullptr;

// The program is closing: the key poll's code.
constexpr int kFS2CloseCode = 0xFC19;

// The screen timer runs from the start of a search to every way out.
struct T_FS2TimerHold {
    T_FS2TimerHold() { vStartScreenTimer(); }
    ~T_FS2TimerHold() { vStopScreenTimer(); }
    T_FS2TimerHold(const T_FS2TimerHold&) = delete;
    T_FS2TimerHold& operator=(const T_FS2TimerHold&) = delete;
};

// The callbacks are process-wide for the one search that runs.
struct T_FS2CallbackHold {
    explicit T_FS2CallbackHold(bool bRobot) {
        if (bRobot) {
            vSetFS2Callbacks(nullptr, nullptr);
            return;
        }
        vSetFS2Callbacks([](const std::string& s) { vShowStatusBox(s); },
                         [] {
                             const int i = iPollKeyPaced();
                             // Closing the program stops the run as ESC does.
                             return i == kFS2CloseCode ? KEY_ESC : i;
                         });
    }
    ~T_FS2CallbackHold() { vSetFS2Callbacks(nullptr, nullptr); }
    T_FS2CallbackHold(const T_FS2CallbackHold&) = delete;
    T_FS2CallbackHold& operator=(const T_FS2CallbackHold&) = delete;
};

bool bFS2SameKeys(const std::vector<T_StockInfoKeys>& a, const std::vector<T_StockInfoKeys>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), 11 * a.size()) == 0);
}


}  // namespace

bool I_FS2ResultTarget::bShowResult(int iWindow) {
    iBugOut(0, "[智慧選股二代] no result screen installed: the result of window %d stays in fs2resit.dat", iWindow);
    return true;
}

void I_FS2ResultTarget::vShowError(const std::string& sText) { vShowErrorMessage(0, sText, 2.0f); }

int I_FS2ResultTarget::iSaveResultsAsPotential(int iGroup, int iWindow) {
    iBugOut(0, "[智慧選股二代] no potential-stock saving installed: group %d of window %d unchanged", iGroup,
            iWindow);
    return 0;
}

void vSetFS2ResultTarget(I_FS2ResultTarget* p) { s_pFS2ResultTarget = p; }

I_FS2ResultTarget& rFS2ResultTarget() {
    static I_FS2ResultTarget s_tProgram;
    return s_pFS2ResultTarget ? *s_pFS2ResultTarget : s_tProgram;
}

C_FS2Searcher::E_Outcome C_FS2Searcher::eRun(const T_FS2SearchSetting& t, int iWindow, bool bRobot) {
    T_FS2TimerHold tTimer;
    T_FS2CallbackHold tCallbacks(bRobot);
    m_bReused = false;
    C_FS2Engine e;
    std::memcpy(&m_tSetting, &t, sizeof t);
    for (int i = 0; i < 6; ++i) m_tSetting.aiCompiled[i] = -1;
    e.vSetSearchPath(sUserFmaFolder(iWindow));
    e.vAddSearchPath("FORMULA");
    char szError[260] = {};
    if (m_tSetting.tSearch.bIsSet()) {
        vConvertFS2Period(m_tSetting.tSearch);
        if (!e.bAddSearchFormula(m_tSetting.tSearch, szError)) {
            rFS2ResultTarget().vShowError(szError);
            return kFailed;
        }
    }
    for (int i = 0; i < 6; ++i) {
        if (!m_tSetting.atDisplay[i].bIsSet()) continue;
        vConvertFS2Period(m_tSetting.atDisplay[i]);
        if (!e.bAddDisplayFormula(i, m_tSetting.atDisplay[i], szError)) {
            rFS2ResultTarget().vShowError(szError);
            return kFailed;
        }
        m_tSetting.aiCompiled[i] = 1;
    }
    // The robot's run reads the lists of the window it runs for.
    std::vector<T_StockInfoKeys> vKeys, vStoredKeys;
    if (!bBuildFS2Candidates(m_tSetting, vKeys, iWindow)) return kFailed;
    const bool bSelf = m_tSetting.iScope == kFS2ScopeSelf;
    if (bSelf) bReadSelfIDFile(vStoredKeys, iWindow);
    std::vector<T_FS2Result> vRows;
    T_FS2SearchSetting tStored;
    const bool bRead = bReadFS2Result(vRows, tStored, iWindow);
    const bool bKeysChanged = bSelf && !bFS2SameKeys(vKeys, vStoredKeys);
    if (bKeysChanged) bDeleteFS2Result(iWindow);
    m_bReused = !bKeysChanged && bSameFS2Setting(tStored, m_tSetting, iWindow) && bRead;
    if (!m_bReused) {
        vRows.clear();
        int iStop = 0;
        if (!e.bRun(vKeys, vRows, iStop)) {
            if (iStop) return kStopped;
            iBugOut(0, "Calculator false");
            return kFailed;
        }
        bWriteFS2Result(vRows, m_tSetting, iWindow);
    }
    if (bKeysChanged) bWriteSelfIDFile(vKeys, iWindow);
    return kDone;
}

bool C_FS2Searcher::bSearch(const T_FS2SearchSetting& t) {
    switch (eRun(t, -1, false)) {
    case kFailed: return false;
    case kStopped: return true;
    case kDone: break;
    }
    rFS2ResultTarget().bShowResult(-1);
    return true;
}

int C_FS2Searcher::iSearchForRobot(const T_FS2SearchSetting& t, int iGroup, int iWindow) {
    switch (eRun(t, iWindow, true)) {
    case kFailed: return 0;
    case kStopped: return 1;
    case kDone: break;
    }
    return rFS2ResultTarget().iSaveResultsAsPotential(iGroup, iWindow);
}

int C_FS2Searcher::iRunForRobot(const T_FS2SearchSetting& t, int iWindow) {
    switch (eRun(t, iWindow, true)) {
    case kFailed: return -1;
    case kStopped: return 0;
    case kDone: break;
    }
    return 1;
}
