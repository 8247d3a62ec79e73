#pragma once
// Screen 153, "國外重要指數": ten international indexes and exchange rates
// in tick-chart boxes, five columns by two rows under a title line and
// above the screen frame. The cursor moves over the boxes; F10 picks the
// commodity of the box under it, TAB switches every box between change
// and change rate, ENTER/F8/F9 lead to the international tick, day and
// minute charts. The boxes, the frame's lower mode, the change/rate mode
// and the previous quote type live in the window's "RT_INDEX.DAT", which
// the frame's international strip reads too.
#include "feed/NameID.h"
#include "gui/Clock.h"
#include "gui/Lable.h"
#include "screens/overview/TickChartBox.h"
#include "shell/ScreenCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_DataSet;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_System::N_Channel {
class C_Channel;
}
namespace N_GUI {
class C_Application;
struct T_GuiEvent;
}  // namespace N_GUI

namespace N_Overview {

// The services of other subsystems the screen's keys reach (fakes in tests).
class I_AbroadIndexServices {
public:
    virtual ~I_AbroadIndexServices() = default;
    // F1's menu at its default position: the chosen item's key code, 0 none.
    virtual int iRunMenu(const std::string& sText) = 0;
    // The right button's menu at a position: the chosen Return text.
    virtual std::string sRunContextMenu(const std::string& sText, int x, int y) = 0;
    // The commodity chooser of F10 at its default position: the chosen
    // Return text, empty for none.
    virtual std::string sRunChooser(const std::string& sText) = 0;
    // F3, '/', '?', F11, A_F11, S_F1, S_F2, S_F7, C_F7, S_F11, C_I, C_N,
    // CA_F10, the layout keys and the typed codes: the result as the key
    // table gives it; -2 for any other key.
    virtual int iServiceKey(int iKey, C_SHUTTLE* pNavigator) = 0;
};

I_AbroadIndexServices& rAbroadIndexServices();
// Null restores the program's services.
void vSetAbroadIndexServices(I_AbroadIndexServices* p);

// The lower modes by name: "LOWER_NONE" 0 .. "LOWER_ALL" 5.
int32_t iAbroadLowerModeByName(const std::string& sName);
const char* pszAbroadLowerModeName(int32_t iMode);

// What RT_INDEX.DAT holds.
struct T_AbroadIndexSettings {
    std::vector<T_NameID> vBoxes;  // at most ten
    int32_t iLowerMode = 5;
    uint8_t bRate = 0;
    int32_t iPreviousQuote = 1;
    bool bFromFile = false;  // false: the file was missing (defaults)
};
// The default ten boxes.
std::vector<T_NameID> vDefaultAbroadBoxes();
// Reads the data set's tables into the settings (ten slots, missing rows
// "TWD", faulty rows no box).
T_AbroadIndexSettings tReadAbroadIndexSettings(C_DataSet& rSet);
// Writes the settings into the data set, keeping its other tables and rows.
void vWriteAbroadIndexSettings(const T_AbroadIndexSettings& t, C_DataSet& rSet);
// The window's file: read, defaults (and the file written) when missing.
T_AbroadIndexSettings tLoadAbroadIndexFile();
// False while the layout switch is pending or when the save fails.
bool bSaveAbroadIndexFile(const T_AbroadIndexSettings& t);

// The chooser's menu text over the listed records: one item per record
// whose commodity is there with a name, symbol and name escaped and the
// item kept within 100 bytes (the name cut on a whole character).
std::string sAbroadChooserMenu(const std::vector<T_NameID>& vListed);
// The records the chooser offers: the two kernels' records (world indexes
// first, the first of a symbol wins), in the order of Mapping.TBL's
// "技術分析Ctrl_R順序表" when it has rows, else in the kernels' order with
// the trace "[test]找不到Mapping.TBL".
std::vector<T_NameID> vAbroadChooserRecords(std::vector<T_NameID>* pCollected = nullptr);

class C_Abroad_Index {
public:
    static constexpr int kOwnCode = SCREEN_INTERNATIONAL_INDICES;

    C_Abroad_Index();
    // Writes RT_INDEX.DAT.
    ~C_Abroad_Index();
    C_Abroad_Index(const C_Abroad_Index&) = delete;
    C_Abroad_Index& operator=(const C_Abroad_Index&) = delete;

    void vInitial(C_SHUTTLE* pNavigator);
    int iRun();

    void vReadFile();
    void vWriteFile();
    void vLayout();
    void vFonts();
    void vControls();
    void vDrawAll();
    // One pass of the loop after the event: every box's refresh, the frame.
    void vRefreshPass();

    int iHandleKey(int iKey, bool bMouse = false, int x = 0, int y = 0);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnViewKey(int k, bool bMouse, int x, int y);
    int iOnScreenKey(int k);
    int iOnServiceKey(int k);
    int iHandleMouse(const N_GUI::T_GuiEvent& ev);

    int iCursorIndex() const { return (m_iLastColumn + 1) * m_iCursorRow + m_iCursorColumn; }
    // Null on a cell without a box.
    N_Chart::C_TickChartBox* pCursorBox();
    void vFocusCursorBox();
    // The cursor to the box that has the focus.
    void vCursorToFocus();
    void vChooseCommodity();
    std::string sBuildMenuText() const;

    std::vector<N_Chart::C_TickChartBox> m_vBoxes;
    N_GUI::N_Controls::C_Lable m_tTitle;
    N_GUI::N_Controls::C_KivMark m_tMark;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    int32_t m_iCursorColumn = 0, m_iCursorRow = 0;
    int32_t m_iLastColumn = 4, m_iLastRow = 1;
    C_SHUTTLE* m_pNavigator = nullptr;
    int32_t m_iLowerMode = 5;
    uint8_t m_bRate = 0;
    int32_t m_iPreviousQuote = 1;
    int32_t m_iMarkHeight = 16;
    int32_t m_iDrawnTraced = -1;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    // "需要重新Reload的Kernel", listened to from the initialisation on, so
    // that a notice sent before the loop starts still rebuilds the screen.
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReload;
};

// The entry: the screen built, run and destroyed (which writes the file);
// an exception gives 144.
int32_t iShow_Abroad_Index(C_SHUTTLE* pNavigator);
// Registers "iInternationalIndexChart" (code 153) with the screen dispatcher.
void vRegisterAbroadIndexScreen();

}  // namespace N_Overview
