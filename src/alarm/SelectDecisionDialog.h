#pragma once
// The pick of an alarm item: the sources on the left (built-in items,
// strategy files, formula groups), the items of the source under the left
// cursor on the right. The choice comes back as an alarm item record.
#include "alarm/ConditionInfo.h"
#include "alarm/DecisionFolders.h"
#include "gui/Control.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TarnAlarm {

class C_SelectDecisionDialog : public N_GUI::C_Dialog {
public:
    // Loads every source: a dialog built only for vFindDefaultItem reads
    // them too.
    C_SelectDecisionDialog();
    ~C_SelectDecisionDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // True when the dialog closed with a choice (the result is then filled;
    // it stays empty when a cursor was on no valid row).
    bool bDoModal() override;

    std::string sGetItemName() const { return m_tResult.m_sItemName; }
    std::string sGetDecFile() const { return m_tResult.m_sDecFile; }
    std::string sGetDecCondID() const { return m_tResult.m_sDecCondID; }
    void vFindDefaultItem(T_ConditionInfo& r) const { m_tFolders.vFindDefaultItem(r); }

    N_GUI::N_Controls::C_ListBox m_oLeft;
    N_GUI::N_Controls::C_ListBox m_oRight;
    C_DecisionFolders m_tFolders;
    T_ConditionInfo m_tResult;
    int32_t m_iFocus = 1;   // 1 left list, 2 right list
    int32_t m_iResult = 0;  // 0 running, 1 chosen, 2 cancelled

private:
    void vFillRight();
    void vSetListFocus(int32_t iFocus);
    void vPlace();
};

// The right list's text of an item: its name, then its arguments in
// parentheses when it has any.
std::string sDecisionItemText(const T_ConditionInfo& t);

}  // namespace N_TarnAlarm
