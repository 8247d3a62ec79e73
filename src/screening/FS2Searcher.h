#pragma once
// The second-generation search driver: one search group compiled through
// the engine, its candidates built, the stored result reused when nothing
// that decides it changed, otherwise every candidate run and fs2resit.dat
// written; then the result screen (the screen's entry) or the saving into a
// potential-stock group (the robot's entry).
#include "screening/ScreeningFiles.h"

#include <string>
#include <vector>

// What the driver hands the result over to: the smart selection's result
// screen over fs2resit.dat and its potential-stock saving, and the
// error box of a formula that did not compile.
class I_FS2ResultTarget {
public:
    virtual ~I_FS2ResultTarget() = default;
    // The result screen of the window's fs2resit.dat; true when it was shown.
    virtual bool bShowResult(int iWindow);
    // A formula that did not compile: the platform's text in an error box
    // that stays up to 2 seconds.
    virtual void vShowError(const std::string& sText);
    // The rows of the window's fs2resit.dat saved into potential group
    // iGroup of the window: the number of stocks stored.
    virtual int iSaveResultsAsPotential(int iGroup, int iWindow);
};
// Null restores the program's.
void vSetFS2ResultTarget(I_FS2ResultTarget* p);
I_FS2ResultTarget& rFS2ResultTarget();

class C_FS2Searcher {
public:
    // True when the result screen was shown or the user stopped the run;
    // false on a compile error, a candidate-list failure or a failed run.
    bool bSearch(const T_FS2SearchSetting& t);
    // 0 on failure, 1 when stopped, else the number of stocks saved into
    // potential group iGroup of window iWindow.
    int iSearchForRobot(const T_FS2SearchSetting& t, int iGroup, int iWindow);
    // The robot's search, its outcome apart from any count: 1 searched
    // (fs2resit.dat of the window written), 0 stopped, -1 failed.
    int iRunForRobot(const T_FS2SearchSetting& t, int iWindow);

    // The last search's group as run (periods converted, flags set) and
    // whether it reused the stored result.
    const T_FS2SearchSetting& tSetting() const { return m_tSetting; }
    bool bReusedLast() const { return m_bReused; }

private:
    enum E_Outcome { kFailed, kStopped, kDone };
    E_Outcome eRun(const T_FS2SearchSetting& t, int iWindow, bool bRobot);

    T_FS2SearchSetting m_tSetting;
    bool m_bReused = false;
};
