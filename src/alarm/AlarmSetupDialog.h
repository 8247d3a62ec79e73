#pragma once
// The alarm manager ("即 時 警 示"): the alarm groups with their switches on
// the left, the conditions of the current group on the right, the display
// time, the test of a group or condition against the market of the moment,
// the alarm history and the recompute. Leaving saves the settings.
#include "alarm/CheckMarkList.h"
#include "alarm/ConditionInfo.h"
#include "gui/Clock.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_DataSetTableBody;

namespace N_Alarm {
class T_AlarmManagerSession;
}

namespace N_TarnAlarm {

inline constexpr const char* kszAddGroupItem = "<< 新增群組 >>";
inline constexpr const char* kszAddConditionItem = "<< 新增警示條件 >>";

// The message display time: a caption and an edit box in a box 10 by 2
// font heights (and 6 pixels), centred; ENTER confirms, ESC cancels, and the
// screen under it is put back. Accepted from 1 to 999 seconds.
class C_SetDisplayTimeDialog : public N_GUI::C_Dialog {
public:
    C_SetDisplayTimeDialog();
    ~C_SetDisplayTimeDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // True when a value of 1-999 was entered and confirmed.
    bool bDoModal() override;

    // A value not above 0 presets 3.
    void vSetValue(int32_t iSeconds);
    int32_t iGetValue() const { return m_iValue; }
    std::string sGetInputText() const;

    N_GUI::N_Controls::C_Lable m_oCaption;
    N_GUI::N_Controls::C_EditBox m_oEdit;
    int32_t m_iValue = 3;
};
// The edit text as a decimal integer: leading blanks skipped, an optional
// sign, digits up to the first other character; 0 without digits.
int32_t iDisplayTimeText(const std::string& s);

// How leaving and the test and recompute save: the save-and-recompute
// dialog over the session once installed; the session's save sequence
// until then.
using PFN_AlarmManagerSave = std::function<bool(N_Alarm::T_AlarmManagerSession&)>;
void vSetAlarmManagerSaver(PFN_AlarmManagerSave fn);
// The installed save, else the session's save sequence.
bool bRunAlarmManagerSave(N_Alarm::T_AlarmManagerSession& r);
// The condition editor (item, period, parameters, mode, commodities);
// null: the condition info dialog itself.
using PFN_EditAlarmCondition = std::function<bool(T_ConditionInfo&)>;
void vSetAlarmConditionEditor(PFN_EditAlarmCondition fn);

class C_AlarmSetupDialog : public N_GUI::C_Dialog {
public:
    // pSession null: a session over the program's kernel is opened.
    explicit C_AlarmSetupDialog(std::unique_ptr<N_Alarm::T_AlarmManagerSession> pSession = nullptr);
    ~C_AlarmSetupDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // The save's result; false at once when the program closes.
    bool bDoModal() override;

    // 1 when the key was taken, 0 when it goes on to the list of the focus.
    int32_t iOnDialogKey(int32_t iKey);
    void vFillGroupList();
    void vFillConditionList();
    void vFocusGroups();
    void vFocusConditions();
    void vShowButtons();
    // The answer of the right-click menu, as the Return text chosen; true
    // when the dialog is to leave and save.
    bool bOnMenuAnswer(const std::string& sReturn);

    // The current group's index and type (-1 and 6 on the add item).
    int32_t iCurrentGroup() const;
    int32_t iCurrentGroupType() const;
    bool bHasModel() const;
    // The message that names a settings file that did not read whole; "" for one read whole.
    std::string sDamagedMessage() const;

    // The seams of what the keys open; the defaults run the real dialogs.
    std::function<bool(std::string&)> m_fnAskGroupName;
    std::function<bool(int32_t&)> m_fnAskDisplayTime;
    std::function<void(C_DataSetTableBody&)> m_fnShowTest;
    std::function<void(C_DataSetTableBody&)> m_fnShowHistory;
    std::function<std::string(int32_t x, int32_t y, const std::string& sMenu)> m_fnShowMenu;
    // The first-generation file the switch of the basic group and the time go to.
    std::string m_sAlarmStockFile;

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_GUI::N_Controls::C_KivMark m_oMark;
    N_GUI::N_Controls::C_Lable m_aButtons[7];  // 顯示, 全選, 全取消, 移除, 驗證, 歷史, 重整
    C_SelectListBox m_oGroups;
    C_SelectListBox m_oConditions;
    int32_t m_iFocusList = 0;
    bool m_bAddGroupCurrent = false;
    bool m_bLeaveToAlarmStocks = false;
    bool m_bShowHidden = false;
    std::vector<T_ConditionInfo> m_vCache;
    int32_t m_iDisplaySeconds = 0;
    int32_t m_aFrame[4] = {0, 0, 0, 0};
    int32_t m_aGroupPanel[4] = {0, 0, 0, 0};
    int32_t m_aConditionPanel[4] = {0, 0, 0, 0};

private:
    int32_t iOnGroupKey(int32_t iKey);
    int32_t iOnConditionKey(int32_t iKey);
    void vMarkAll(C_SelectListBox& l, bool bOn);
    void vEditCondition();
    void vSetDisplayTime();
    bool bRunSave();
    void vTestConditions();
    void vRecomputeCurrent();
    void vShowHistory();
    static void vOnGroupNotice(void* p, N_GUI::T_GuiEvent* e);
    static void vOnConditionNotice(void* p, N_GUI::T_GuiEvent* e);

    std::unique_ptr<N_Alarm::T_AlarmManagerSession> m_pSession;
};

}  // namespace N_TarnAlarm
