#pragma once
// The history download screen (code 115): the action list on the left and
// the kinds with their marks and day ranges on the right. From here the
// trader starts the daily download and edits the choices and ranges; the
// screen relays the conversion's progress, redraws when it ends and performs
// the automatic download when it falls due.
#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class I_TeleRunEnv;

// The screen's pending-start mark: 1 after the screen was left without an
// exit; cleared at the automatic start and at the end of every conversion.
extern std::atomic<int> g_iTeleStartMark;

namespace N_TeleHistory {

class C_AllHisData;
class C_TeleData;

// The action list, index 0 to 5.
enum : int32_t {
    TELE_ACTION_DAILY = 0,
    TELE_ACTION_SETTINGS = 1,
    TELE_ACTION_NEW_VERSION = 2,
    TELE_ACTION_DELETE_FILES = 3,
    TELE_ACTION_RESET_DATES = 4,
    TELE_ACTION_LEAVE = 5,
};

class C_TeleDialog : public N_GUI::C_Control {
public:
    C_TeleDialog(C_AllHisData& rTable, I_TeleRunEnv& rEnv);
    ~C_TeleDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetSettingsMode(bool bOn);
    void vToggleChoice();
    void vEditRowDates();
    void vResetAllDates();
    void vFillKindLists();
    void vShowDamagedKinds();
    // No cursor in the action list (while a conversion runs).
    void vHideActionCursor(bool bHide);
    // The status box of this screen under the action box.
    void vPlaceMessageAreas();

    N_GUI::N_Controls::C_Lable m_tHeader;
    N_GUI::N_Controls::C_Lable m_tActionTitle;
    N_GUI::N_Controls::C_ListBox m_tActions;
    N_GUI::N_Controls::C_Lable m_tSettingsTitle;
    N_GUI::N_Controls::C_ListBox m_tMarks;
    N_GUI::N_Controls::C_ListBox m_tKinds;
    N_GUI::N_Controls::C_Lable m_tKeyHelp;
    bool m_bSettingsMode = false;
    // 0 stay, 1 leave, 2 leave because the program exits.
    int m_iResult = 0;
    int m_iLastDownload = 0;
    // Set when an action started the daily download or the conversion (by
    // key or by mouse); the screen's loop takes it to watch the conversion.
    bool m_bRunStarted = false;

    // The date-range pick (true confirmed) and the message box; the screen's
    // own dialogs unless a test replaces them.
    std::function<bool(int32_t& lFirst, int32_t& lLast)> m_fnPickRange;
    std::function<void(const std::string& sText)> m_fnMessageBox;

    // Geometry of the last layout (for drawing the frames).
    int m_q = 16;
    int m_iPanelX = 0, m_iPanelY = 0, m_iPanelBottom = 0;
    int m_iActionBoxHeight = 0;

private:
    void vOnOperationKey(int32_t iCode);
    void vOnSettingsKey(int32_t iCode);
    void vRunDaily();
    void vMoveKinds(int32_t iCode);
    void vRefreshRow(int i);
    // The mouse on the header, the action list and the kinds' two lists,
    // mapped onto the keys.
    void vFeedKey(int32_t iCode);
    void vOnKindsClick(N_GUI::N_Controls::C_ListBox& rList, N_GUI::T_GuiEvent* pEvent);
    static void vOnHeaderMouse(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnActionDoubleClick(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnMarksMouse(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnKindsMouse(void* pData, N_GUI::T_GuiEvent* pEvent);
    C_AllHisData& m_rTable;
    I_TeleRunEnv& m_rEnv;
};

// The box text of the damaged kinds: "資料毀損,請洽客服!\n錯誤:\n" and each
// name with a blank, a break after every second name, at most 300 bytes.
std::string sDamagedKindsText(const std::vector<std::string>& vNames);

// The screen's reconnect after an event outside conversions: with "AUTO"
// on and the session neither up nor being made, or with the channel full,
// on a node that is no LAN client and outside the login, illegal-login and
// escape states: "連線中...", the login state, the connect mode of the
// account and the login. True when it sent the login.
bool bTeleReconnectStep(I_TeleRunEnv& rEnv);

// The screen: bResume when it is entered again as the pending download
// screen. True when the program must exit.
bool bHistoryDownloadScreen(bool bResume);
// The same over a given table, conversion thread and run (tests).
bool bHistoryDownloadScreen(bool bResume, C_TeleData& rData, I_TeleRunEnv& rEnv,
                            const std::function<void(C_TeleDialog&)>& fnSetUp = {});

}  // namespace N_TeleHistory
