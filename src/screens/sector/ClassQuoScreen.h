#pragma once
// Screen 157 ("類股報價"): the market's sectors, or the user's own, in the
// category grid with their live averages, recomputed on the refresh timer.
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "screens/sector/ClassQuoData.h"
#include "screens/sector/SystemKindQuoData.h"

#include <cstdint>
#include <memory>
#include <string>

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
    // The screen's keys after the focused grid moved its cursor; the next
    // screen code, 0 to stay.
    int32_t iOnKey(int32_t iCode);

    // The grids' rectangles and outlines for the view: the category grid
    // alone, split with stock grid 1 on the right, or stock grid 1 alone.
    void vLayoutClassQuo();
    // Stock grid 1 shows the members of the sector under the category cursor.
    void vReloadKindGrids();
    // The split view's outline round the focused half, the other erased,
    // and the divider between them.
    void vFrameLeftPane();
    void vFrameRightPane();
    // INS: category alone -> split -> stock grid alone -> category alone.
    void vCycleKindView();
    // The category number of the row under the category cursor, -1 when none.
    int32_t iCursorSector();

    C_SystemClassQuoData& rClassData() { return *m_pClassData; }
    C_SystemKindQuoData& rKindData() { return *m_pKindData; }
    N_GUI::N_Controls::C_GridView& rClassGrid() { return m_oClassGrid; }
    N_GUI::N_Controls::C_GridView& rKindGrid() { return m_oKindGrid; }

    uint8_t m_bKindView = 0;
    int32_t m_iRightMode = 0;
    // Stock grid 1's sort: title, on, ascending.
    std::string m_sKindSortTitle = "名稱";
    uint8_t m_byKindSortOn = 0;
    uint8_t m_byKindAscending = 1;

private:
    int32_t iContentBottom() const;
    bool bKindFocused() const;
    void vFocus(N_GUI::N_Controls::C_GridView& grid);
    int32_t iCursor(N_GUI::N_Controls::C_GridView& grid) const;
    void vSetCursor(N_GUI::N_Controls::C_GridView& grid, int32_t i);
    void vSortKindByTitle(const std::string& sTitle);
    // ENTER on a stock: it becomes the navigator's current stock for the tick screen.
    int32_t iHandStockOn(int32_t iScreen);

    C_SHUTTLE* m_pShuttle;
    std::unique_ptr<C_SystemClassQuoData> m_pClassData;
    std::unique_ptr<C_SystemKindQuoData> m_pKindData;
    N_GUI::N_Controls::C_GridView m_oClassGrid;
    N_GUI::N_Controls::C_GridView m_oKindGrid;
    N_Frame::C_ScreenFrame m_oFrame;
    T_ScreenTimer m_tRefresh;
};

int32_t iClassQuoMain(C_SHUTTLE* pShuttle);
// Registers the screen under the dispatcher's entry name "iSectorQuotes".
void vRegisterClassQuoScreen();

}  // namespace N_ClassQuo
