// Two small modal dialogs: a list of named on/off settings with a mark
// column (SPACE or a double click toggles, ENTER keeps, ESC undoes), and
// the interval dialog that asks for seconds and hands back milliseconds.
#pragma once

#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace N_DialogBoxes {

struct BoolSetting {
    BoolSetting(const std::string& sText, bool bValue)
        : m_pszText(sText.empty() ? nullptr : std::make_unique<char[]>(sText.size() + 1)),
          m_bDefault(bValue),
          m_bValue(bValue) {
        if (m_pszText) std::memcpy(m_pszText.get(), sText.c_str(), sText.size() + 1);
    }
    std::unique_ptr<char[]> m_pszText;
    bool m_bDefault;
    bool m_bValue;
};

class C_OtherSwitchDialog : public N_GUI::C_Dialog {
public:
    C_OtherSwitchDialog();
    ~C_OtherSwitchDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // False for an empty list or a setting without a name.
    bool bSetSettings(std::vector<std::shared_ptr<BoolSetting>> vSettings);
    void vRun();

    N_GUI::N_Controls::C_ListBox m_tMarks;
    N_GUI::N_Controls::C_ListBox m_tNames;
    N_GUI::N_Controls::C_Lable m_tOk;
    N_GUI::N_Controls::C_Lable m_tCancel;
    double m_dMaxTextLength = 21;
    std::vector<std::shared_ptr<BoolSetting>> m_vSettings;
    int32_t m_iResult = 0;

private:
    void vFillMarks();
    static void vOnListHook(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnButton(void* pData, N_GUI::T_GuiEvent* pEvent);
};

class C_SetTimeDialog : public N_GUI::C_Dialog {
public:
    // Kind 0 "自動排序時間：", 1 "自動更新時間：", 2 "自動排序時間(秒)：",
    // other kinds no caption (a dialog of the family sets its own).
    enum : int32_t { kSortSeconds = 2 };
    explicit C_SetTimeDialog(int32_t iKind);
    ~C_SetTimeDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    bool bDoModal() override;
    // The value in the caller's unit, 1 when below 1, shown as "%d".
    void vSetValue(int32_t iValue);
    // False below the shortest interval.
    bool bGetMilliseconds(int32_t& iOut) const;

    N_GUI::N_Controls::C_Lable m_tCaption;
    N_GUI::N_Controls::C_EditBox m_tEdit;
    int32_t m_iValue = 1;
    int32_t m_iMinSeconds = 2;
};

}  // namespace N_DialogBoxes
