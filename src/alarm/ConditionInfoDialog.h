#pragma once
// The editor of one alarm condition: the commodities it watches on the
// left; the item, its period, its parameters and the alert mode on the
// right. It edits a record only; the caller stores what comes back.
#include "alarm/ConditionInfo.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_TarnAlarm {

inline constexpr const char* kszAddStockItem = " <<新增商品>>";
inline constexpr const char* kszNewConditionItem = "<<新增警示項目>>";

class C_ConditionInfoDialog : public N_GUI::C_Dialog {
public:
    enum : int32_t { FOCUS_LIST, FOCUS_ITEM, FOCUS_PERIOD, FOCUS_ARGUMENT, FOCUS_MODE, FOCUS_OK, FOCUS_CANCEL };
    struct T_PeriodEntry {
        const char* pszName;
        int32_t iKind;
        int32_t iCount;
    };

    C_ConditionInfoDialog();
    ~C_ConditionInfoDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // True for OK ("Y" or ENTER on 確認), false for ESC, 取消 or the closing.
    bool bDoModal() override;

    void vSetCondition(const T_ConditionInfo& t);
    // The parameter boxes read as numbers (0 for any other text).
    void vGetCondition(T_ConditionInfo& r) const;
    void vMakeDefaultCondition(T_ConditionInfo& r);

    void vLayoutConditionDialog();
    void vShowConditionItem();
    void vShowConditionPeriod();
    void vShowConditionMode();
    void vFillConditionStockList();
    void vShowConditionArguments();

    bool bPeriodShown() const { return !m_tCondition.m_sDecFile.empty(); }
    // Moves the focus (iArgument for FOCUS_ARGUMENT) and redraws the highlight.
    void vFocusTo(int32_t iFocus, int32_t iArgument = 0);
    // A click gives a control the focus, a double click on the list, the
    // item, OK or Cancel acts as ENTER, the wheel pages the list. True when
    // the event is used up.
    bool bOnMouse(N_GUI::T_GuiEvent& ev);
    // The event loop until OK or Cancel; bDoModal checks what OK took.
    void vRunConditionDialog(N_GUI::C_Application& app);
    // The first parameter whose text is not a number, -1 when all are.
    int32_t iFirstBadArgument() const;

    N_GUI::N_Controls::C_ListBox m_oStocks;
    N_GUI::N_Controls::C_Lable m_oItem, m_oPeriod, m_oMode, m_oOk, m_oCancel;
    std::vector<std::unique_ptr<N_GUI::N_Controls::C_Lable>> m_vArgLables;
    std::vector<std::unique_ptr<N_GUI::N_Controls::C_EditBox>> m_vArgEdits;
    std::vector<T_PeriodEntry> m_vPeriods;
    T_ConditionInfo m_tCondition;
    int32_t m_iFocus = FOCUS_ITEM;
    int32_t m_iArgFocus = 0;
    int32_t m_iResult = 0;  // 0 running, 1 OK, 2 cancelled
    uint8_t m_bLaidOut = 0;
    int32_t m_iContentX = 0, m_iContentY = 0, m_iContentW = 0, m_iContentH = 0;

private:
    void vOnListKey(N_GUI::T_GuiEvent* pEvent);
    void vOnItemKey(int32_t k);
    void vOnPeriodKey(int32_t k);
    void vOnArgumentKey(int32_t k, bool& bHandled);
    void vOnModeKey(int32_t k);
    void vAddStock(const std::string& sSelector);
    void vAfterChange();
    void vFocusAfterPeriod();
    void vFocusAboveMode();
    void vHighlight();
};

// The label of a period (kind, count); "" when the table has none.
std::string sConditionPeriodName(int32_t iKind, int32_t iCount);
// The commodity list's row of a selector text.
std::string sConditionStockRow(const std::string& sSelector, int32_t* piColor = nullptr);
// Runs the dialog over the record; true, with the record changed, when it
// ended with ENTER. The alarm manager's editor unless another is installed.
bool bEditConditionInDialog(T_ConditionInfo& t);
// Installs the dialog as the alarm manager's condition editor.
void vInstallConditionInfoDialog();

}  // namespace N_TarnAlarm
