#pragma once
// Screen 157 ("類股報價"): the market's sectors, or the user's own, in the
// category grid with their live averages, recomputed on the refresh timer.
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "screens/sector/ClassQuoData.h"

#include <cstdint>
#include <memory>

class C_SHUTTLE;

namespace N_ClassQuo {

// A screen timer: a closed window of tick counts; it has elapsed when the
// count lies outside [start, deadline], also after the counter wrapped.
struct T_ScreenTimer {
    uint32_t dwStart = 0;
    uint32_t dwDeadline = 0;
    void vRestart(uint32_t dwNow, uint32_t dwPeriod) {
        dwStart = dwNow;
        dwDeadline = dwNow + dwPeriod;
    }
    bool bElapsed(uint32_t dwNow) const {
        if (dwStart <= dwDeadline) return dwNow < dwStart || dwNow > dwDeadline;
        return dwNow > dwDeadline && dwNow < dwStart;
    }
};

class C_ClassQuoMain : public N_GUI::C_Application {
public:
    static constexpr uint32_t kRefreshPeriod = 30000;

    // pMembers null: the global stock name table.
    explicit C_ClassQuoMain(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers = nullptr);
    ~C_ClassQuoMain() override;

    int32_t iRun();
    // One pass of the timers (the refresh of the category rows).
    void vOnTimers();
    void vSetBounds();
    void vDrawScreen();
    // The trace line of the loaded rows: how many, how many traded, their volume.
    void vTraceRows();

    C_SystemClassQuoData& rClassData() { return *m_pClassData; }
    N_GUI::N_Controls::C_GridView& rClassGrid() { return m_oClassGrid; }

private:
    C_SHUTTLE* m_pShuttle;
    std::unique_ptr<C_SystemClassQuoData> m_pClassData;
    N_GUI::N_Controls::C_GridView m_oClassGrid;
    N_Frame::C_ScreenFrame m_oFrame;
    T_ScreenTimer m_tRefresh;
};

int32_t iClassQuoMain(C_SHUTTLE* pShuttle);
// Registers the screen under the dispatcher's entry name "iSectorQuotes".
void vRegisterClassQuoScreen();

}  // namespace N_ClassQuo
