#pragma once
// Screen 326, "選股機器人": the table of the window's ten robot items
// (ROBOT.DAT), a command bar and a status line that follows the robot kernel
// through "SearchRobot_Status". The screen edits the items, starts a
// scheduled or a single-item run, interrupts a run and opens the quote view
// of a potential-stock group; a run goes on after the screen is left. It
// talks to the kernel only through the two channels and the shared flags.
#include "screening/ScreeningFiles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_System::N_Channel {
class C_Channel;
}
namespace N_TarnAlarm {
struct T_ConditionInfo;
}
namespace N_Alarm {
class I_AlarmManagerKernel;
}

// The robot's alarm group as the screen edits it: the first alarm group
// whose name begins with "機器人黃金", its conditions and the settings' save.
// The program's works on an alarm-manager session; tests give their own.
class I_RobotAlarmGroup {
public:
    virtual ~I_RobotAlarmGroup() = default;
    // The settings loaded; false without a session or when they do not read.
    virtual bool bLoad() = 0;
    virtual int iGroupCount() = 0;
    virtual std::string sGroupName(int iGroup) = 0;
    virtual void vSwitchGroupOn(int iGroup) = 0;
    virtual int iConditionCount(int iGroup) = 0;
    // The condition as the condition dialog edits it, and the formula names it uses.
    virtual bool bReadCondition(int iGroup, int iCond, N_TarnAlarm::T_ConditionInfo& r,
                                std::vector<std::string>& vFormulaNames) = 0;
    virtual bool bIsFormulaRegistered(const std::string& sName) = 0;
    virtual void vRemoveCondition(int iGroup, int iCond) = 0;
    // A new condition from the record's decision file and id, its values set
    // and switched on: its index, -1 when refused.
    virtual int iAddCondition(int iGroup, const N_TarnAlarm::T_ConditionInfo& r) = 0;
    // The record's decision (when it changed), period, arguments, mode and
    // commodities into the condition, switched on.
    virtual void vUpdateCondition(int iGroup, int iCond, const N_TarnAlarm::T_ConditionInfo& r) = 0;
    // The condition dialog on a copy of the record; true for OK.
    virtual bool bEditCondition(N_TarnAlarm::T_ConditionInfo& r) = 0;
    // The settings saved through the alarm save dialog.
    virtual bool bSave() = 0;
};
// One group object per visit of the screen: the factory's when one is set
// (tests; a null object means no robot group), else the program's.
using PFN_MakeRobotAlarmGroup = std::function<std::unique_ptr<I_RobotAlarmGroup>()>;
void vSetRobotAlarmGroupFactory(PFN_MakeRobotAlarmGroup fn);
// The program's: a session over the alarm kernel (null: the program's kernel).
std::unique_ptr<I_RobotAlarmGroup> pNewRobotSessionAlarmGroup(N_Alarm::I_AlarmManagerKernel* pKernel = nullptr);

// The dialogs and menus the screen runs; null fields take the program's.
struct T_RobotScreenHooks {
    std::function<void(const std::string&)> fnError;   // the error box
    // The yes/no box: message, yes and no button texts ("" the defaults); true for yes.
    std::function<bool(const std::string&, const std::string&, const std::string&)> fnAsk;
    // A list menu: the chosen index, -1 for none.
    std::function<int(const std::vector<std::string>&, const std::vector<int>&, int)> fnMenu;
    std::function<int()> fnChooseGroup;                // the potential-stock group list, negative none
    std::function<std::vector<std::string>()> fnGroupNames;  // the ten full names of that list
    std::function<int()> fnChooseSmartCondition;       // the condition list, -1 none
    std::function<bool(T_FS2FormulaRef&)> fnChooseFormula;  // the formula selector
    std::function<int(int32_t&)> fnChooseSector;       // iChooseKind
    std::function<void(const std::string&)> fnHelp;    // the help dialog
    std::function<int(const std::string&)> fnPopup;    // the popup menu: the chosen key, 0 none
};
void vSetRobotScreenHooks(const T_RobotScreenHooks& t);
const T_RobotScreenHooks& rRobotScreenHooks();

// What the status line shows: the last status and its times.
struct T_RobotStatusRecord {
    int32_t iItem = 0;
    int32_t iStatus = 8;   // 8: none yet
    uint16_t wRunHour = 0, wRunMinute = 0, wRunSecond = 0;
    // The item's start, or after status 1 its elapsed time.
    uint16_t wItemHour = 0, wItemMinute = 0, wItemSecond = 0;
};

class FS_Robot_Main {
public:
    static constexpr int kColumns = 11;
    static constexpr int kRows = kRobotItemCount;

    explicit FS_Robot_Main(C_SHUTTLE* pNavigator);
    ~FS_Robot_Main();
    FS_Robot_Main(const FS_Robot_Main&) = delete;
    FS_Robot_Main& operator=(const FS_Robot_Main&) = delete;

    bool bInitial();
    // The loop: the next screen code; -1 when the start failed.
    int iRun();
    // One input event's handling: a screen code, or -1 to stay.
    int iOnKey(int iCode);
    // Reads every waiting status text.
    void vPollStatus();
    void vDrawAll();
    // The table's cell texts and the status line, one line each.
    void vDumpCells(const std::string& sPath);

    // ---- items (ROBOT.DAT of the calling window)
    bool bLoadItems();
    bool bSaveItems();
    void vClearCompletion(int iItem);

    // ---- the robot's alarm group
    void vFindRobotGroup();
    void vBuildConditionList();
    void vRemoveUnusedConditions();

    // ---- cell texts of an item in use
    std::string sCellText(int iRow, int iColumn);
    std::string sConditionText(int iRow);
    std::string sSmartConditionName(int iRow);
    std::string sScopeText(int iRow);
    std::string sGroupName(int iGroup);

    // ---- editors
    void vEditCell();
    bool bEnsureItem(int iRow);
    bool bNewItem(int iRow);
    void vEditItemCell(int iRow, int iColumn);
    bool bChooseCondition(int iRow);
    bool bChooseSmartCondition(int iRow);
    bool bChooseAdvancedFormula(int iRow);
    bool bChooseScope(int iRow);
    bool bChooseScheduleMode(int iRow);
    void vChooseGroup(int iRow);
    int iChoosePotentialGroup();
    int iChooseSelfList();
    bool bEditTime(int iRow, int iColumn);
    void vEditGoldCondition(int iRow);
    void vMoveItemDown(int iRow);
    void vMoveItemUp(int iRow);
    void vDeleteItem(int iRow);

    // ---- commands and the command bar
    void vSendCommand(int iCommand, int iArgument);
    void vScheduledRun();
    void vSingleRun();
    void vInterrupt();
    // ESC: 101 when left, -1 to stay.
    int iLeave();
    // Ctrl+1 ... Ctrl+0 (group 0 ... 9): 144 when left, -1 to stay.
    int iShowPotentialQuote(int iGroup);
    void vShowHelp();
    void vPopupMenu();
    // Whether a column of a row takes the cursor.
    bool bEditable(int iRow, int iColumn) const;
    void vMoveColumn(int iStep);
    void vMoveRow(int iStep);
    // The status line's text at the local time.
    std::string sStatusText() const;

    T_RobotItem& rItem(int i) { return m_atItems[static_cast<size_t>(i)]; }
    const T_RobotStatusRecord& rStatus() const { return m_tStatus; }
    int iCursorRow() const { return m_iRow; }
    int iCursorColumn() const { return m_iColumn; }
    void vSetCursor(int iRow, int iColumn) {
        m_iRow = iRow;
        m_iColumn = iColumn;
    }
    int iRobotGroup() const { return m_iRobotGroup; }
    const std::vector<N_TarnAlarm::T_ConditionInfo>& vConditions() const { return m_vConditions; }
    bool bRunningDisplay() const { return m_bRunningDisplay; }

    // The screen's rectangles (x0, y0, x1, y1).
    struct T_Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    void vLayout();
    const T_Rect& rTable() const { return m_tTable; }
    const T_Rect& rBar() const { return m_tBar; }
    // The x-range of a column and of a button.
    int iColumnLeft(int iColumn) const;
    int iColumnRight(int iColumn) const;
    int iButtonLeft(int iButton) const;
    int iButtonRight(int iButton) const;
    int iRowTop(int iRow) const;
    int iRowBottom(int iRow) const;
    void vOnMouse(int iCode, int x, int y);

private:
    void vDrawTitle();
    void vDrawCommandBar(int iMarked);
    void vDrawHint(int iButton);
    void vDrawRow(int iRow);
    void vDrawRows();
    void vDrawIndicators();
    void vClearRunIndicator();
    void vSetEditBox(int iKind);
    void vRedrawUnderEditBox();
    void vDrawEditBox(const std::string& sTitle);
    bool bRefuseWhileRunning();
    void vApplyStatus(const std::string& sText);
    void vError(const std::string& s);
    bool bAsk(const std::string& s, const std::string& sYes = "", const std::string& sNo = "");
    int iMenu(const std::vector<std::string>& v, const std::vector<int>& vHot, int iFirst);

    C_SHUTTLE* m_pNavigator;
    std::array<T_RobotItem, kRobotItemCount> m_atItems{};
    std::unique_ptr<I_RobotAlarmGroup> m_pAlarm;
    std::vector<N_TarnAlarm::T_ConditionInfo> m_vConditions;
    // The potential-stock group list's full names ("[1] ..."), read at the
    // start and after each choice of a group.
    std::vector<std::string> m_vGroupNames;
    void vLoadGroupNames();
    T_Rect m_tTitle, m_tTable, m_tBar, m_tEdit;
    int m_iEditTitleBottom = 0;
    int m_iRobotGroup = -1;
    // Records of ROBOT.DAT loaded empty on this visit: the robot group's
    // conditions are not removed as unused then (their items may come back).
    int m_iDamagedItems = 0;
    // The user was told on this visit that ROBOT.DAT did not read whole.
    bool m_bToldDamaged = false;
    int m_iColumn = 1, m_iRow = 0;
    int m_iColumnWeights = 54, m_iButtonWeights = 11;
    int m_iFontKind = 2;
    int m_iFont = 16, m_iWidth = 640, m_iHeight = 480;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pStatus;
    T_RobotStatusRecord m_tStatus;
    static constexpr uint32_t kStopWaitMs = 3000;
    bool m_bRunningDisplay = false;
    // The two indicators' next and last draw ticks, the pulse and the fill toggle.
    uint32_t m_adwNext[2] = {0, 0}, m_adwLast[2] = {0, 0};
    int m_iPulse = 0, m_iPulseStep = 1;
    bool m_bFill = false;
    std::string m_sShownStatus;
};

// The popup menu text of the screen (F1 or the right button), the group
// names escaped for the markup.
std::string sRobotPopupMenuText(const std::vector<std::string>& vGroupNames);
// The help text (Ctrl+F1), CR LF after each line.
std::string sRobotHelpText();
// The time editor's text after a digit typed at a position (0, 1, 3, 4);
// false when the position does not take the digit. A text that would read
// "00:00" becomes "00:01".
bool bRobotTimeDigit(std::string& sText, int iPosition, char c);

// The entry of screen 326 ("iRobotSettings"): the next screen code.
int iRobotScreen(C_SHUTTLE& rNavigator);
// Registers "iRobotSettings".
void vRegisterRobotScreen();
