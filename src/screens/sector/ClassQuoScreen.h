#pragma once
// Screen 157 ("類股報價"): the market's sectors, or the user's own, in the
// category grid with their live averages, recomputed on the refresh timer.
#include "foundation/Channel.h"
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

    static constexpr int32_t kSystemKind = 2;
    static constexpr int32_t kUserKind = 1;
    // iKind 2: the market's sectors (pMembers null: the stock name table);
    // 1: the user's sectors (pMembers null: USERKIND.DAT).
    explicit C_ClassQuoMain(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers = nullptr, int32_t iKind = kSystemKind);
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
    // A sort request on the category grid (SPACE on a column): the same
    // title again inverts the direction. Nothing while stock grid 1 has no rows.
    void vSortClassByTitle(const std::string& sTitle);
    // The grids' leader columns "名稱": their headers name the sort or the sector.
    void vSetClassTitleColumn();
    void vSetKindTitleColumn();
    // ENTER on the category grid: the quote main screen shows the sector (144).
    int32_t iOpenClassInQuote();

    // One pass of the reload notices: 1 or 2 rebuilds the screen (system,
    // user), 157 re-enters it, 0 stays.
    int32_t iCheckChannels();
    // Sector linkage: the category under the cursor is announced while
    // "IS_KindQuoControl" is on, the stock under stock grid 1's cursor while
    // "IS_QuoControl" is on; stock grid 1 alone, focused, follows another
    // window's sector.
    void vBroadcastClass();
    void vBroadcastStock();
    void vLinkClass(int32_t iSector);

    C_SystemClassQuoData& rClassData() { return *m_pClassData; }
    C_SystemKindQuoData& rKindData() { return *m_pKindData; }
    N_GUI::N_Controls::C_GridView& rClassGrid() { return m_oClassGrid; }
    N_GUI::N_Controls::C_GridView& rKindGrid() { return m_oKindGrid; }

    const int32_t m_iKind;
    uint8_t m_bKindView = 0;
    uint8_t m_bLinked = 0;
    uint8_t m_byKindLinkIn = 1;
    int32_t m_iRightMode = 0;
    // Stock grid 1's sort: title, on, ascending.
    std::string m_sKindSortTitle = "名稱";
    uint8_t m_byKindSortOn = 0;
    uint8_t m_byKindAscending = 1;
    uint8_t m_byKindAutoOn = 0;
    std::string m_sKindAutoTitle = "總量";
    // The category grid's sort.
    std::string m_sClassSortTitle = "名稱";
    uint8_t m_byClassSortOn = 0;
    uint8_t m_byClassAutoOn = 0;
    std::string m_sClassAutoTitle = "總量";
    uint8_t m_byClassAscending = 1;
    int32_t m_iClassColumnWidth = 18, m_iClassColumnStyle = 0;
    int32_t m_iNameColumnWidth = 6, m_iNameColumnStyle = 0;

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
    N_System::N_Channel::C_Channel m_oKernelReload;
    N_System::N_Channel::C_Channel m_oUserReload;
    N_System::N_Channel::C_Channel m_oKindLink;
};

// The run results 1 and 2 rebuild the screen: the market's sectors, the user's.
int32_t iClassQuoLoop(C_SHUTTLE* pShuttle, I_ClassMembers* pSystem, I_ClassMembers* pUser);

int32_t iClassQuoMain(C_SHUTTLE* pShuttle);
// Registers the screen under the dispatcher's entry name "iSectorQuotes".
void vRegisterClassQuoScreen();

}  // namespace N_ClassQuo
