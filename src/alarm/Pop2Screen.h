#pragma once
// The pop-up monitor: the full-screen history of the tracking systems'
// alerts (鐵衛 kind 0, 雪鴞 kind 1), one day or all kept days, newest line
// first, sortable by column, with the day chooser, the jumps to the
// commodity's screens, the alarm status line with its toggles and, for
// 雪鴞, the editor and viewer of its own stocks.
#include "alarm/MarkupTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace N_Alarm {

class I_PopupAlarmManager;

// What the monitor asks of the rest of the program; tests give fakes.
class I_Pop2ScreenServices {
public:
    virtual ~I_Pop2ScreenServices() = default;
    virtual int32_t iReadKey() = 0;
    // The menu's chosen key code, 0 for none; bMouse places it at (x, y).
    virtual int32_t iRunMenu(const std::string& sMenu, bool bMouse, int32_t x, int32_t y) = 0;
    // The text-line chooser over a file's lines.
    virtual bool bPickLine(const std::string& sPath, std::string& sOut) = 0;
    // Makes the code the calling screen's current stock (its kind from the
    // name tables); false when the code is not known.
    virtual bool bSetCurrentStock(const std::string& sCode) = 0;
    // Runs the own-stock list editor (SYSTEM\USERPOP2.DAT).
    virtual void vEditOwnStocks() = 0;
    virtual bool bOwnStockText(uint16_t wKind, uint16_t wCode, std::string& sName, std::string& sCode) = 0;
    virtual void vShowError(const std::string& sText) = 0;
    virtual std::string sHistoryFolder(int32_t iKind) = 0;
    virtual std::string sSystemFile(const std::string& sName) = 0;
};
I_Pop2ScreenServices& rProgramPop2ScreenServices();

class C_Pop2Screen {
public:
    static constexpr int32_t kBorder = 2;

    // The history view of a kind.
    C_Pop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices, int32_t iKind);
    // An explicit table file (the own-stock viewer, of kind 1).
    C_Pop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices, const std::string& sFile);

    // The history view's loop: 1 back to the calling screen, else the code
    // of the screen to open.
    int32_t iRun();
    // The own-stock viewer's loop: ENTER or ESC leave it.
    void vRunViewer();
    // F12 of kind 1: writes USERPOP2.TXT and runs the viewer on it.
    void vShowUserPop2List();

    // The steps, for the tests.
    void vSetupPop2Screen();
    void vLoadView();
    void vDraw();
    void vDrawStatus();
    // The status line's texts and colours, in drawing order.
    std::vector<std::pair<std::string, int32_t>> vStatusTexts() const;
    // One key of the history view: -1 to go on, else the code to return.
    int32_t iOnKey(int32_t iKey);
    // The keys both loops share (moves and scrolls); true when taken.
    bool bMoveKey(int32_t iKey);
    void vQueryHistory();
    bool bWriteUserPop2Text();
    void vSortByColumn();
    // The table row shown at a display row (history: newest first).
    int32_t iTableRow(int32_t iDisplayRow) const;
    std::string sMenuText() const;
    std::string sIndexFile() const { return m_sFolder + "HISFILE.IDX"; }

    C_MarkupTable m_tTable;
    int32_t m_iKind = 0;
    std::string m_sExplicitFile;
    std::string m_sFolder;
    std::string m_sViewFile;
    bool m_bAllDays = false;
    std::string m_sTitle;
    int32_t m_iColumns = 0;       // shown: the cell count of the first row
    int32_t m_iFirstColumn = 0;
    int32_t m_iLastColumn = 0;    // last visible
    bool m_bAllColumnsShown = true;
    int32_t m_iRows = 0;
    int32_t m_iFirstRow = 0;
    int32_t m_iVisibleRows = 1;
    int32_t m_iCursor = 0;
    int32_t m_iColumn = 0;        // the current (sort) column
    std::vector<int32_t> m_vDays;
    // The edge colours drawn last: left, right, top, bottom.
    int32_t m_aEdge[4] = {7, 7, 7, 7};

private:
    void vEnsureVisible();
    void vDrawBody();
    void vDrawEdges();
    int32_t iColumnWidth(int32_t iColumn) const;

    I_PopupAlarmManager& m_rManager;
    I_Pop2ScreenServices& m_rServices;
    int32_t m_iFont = 16;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};

// The history screen of a tracking system (kind 0 鐵衛, 1 雪鴞) built over
// the pop-up manager, and freed again.
std::unique_ptr<C_Pop2Screen> pInitPop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices,
                                              int32_t iKind);
// The viewer of a table file (the 雪鴞 own-stock list), of kind 1.
std::unique_ptr<C_Pop2Screen> pInitPop2ScreenFile(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices,
                                                  const std::string& sFile);
void vFreePop2Screen(std::unique_ptr<C_Pop2Screen>& pScreen);

// The monitor's entry: 1 at once without a pop-up manager.
int32_t iPop2Main(int32_t iKind, I_Pop2ScreenServices& rServices = rProgramPop2ScreenServices());

}  // namespace N_Alarm
