#pragma once
// A modal box laid out by cutting its area: the caller sizes it in
// character cells and adds texts, one edit field and buttons, each with an
// id, a split mode and a fraction. A button stands for a key; pressing the
// key, or clicking the button (which posts it), ends the dialog.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_DialogBoxes {

struct T_SplitRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Split modes: 0 the top part, 1 the left part, 2 all that is left.
class C_SplitApplication : public N_GUI::C_Application {
public:
    C_SplitApplication() = default;
    ~C_SplitApplication() override;

    void vSetArea(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight, int32_t iBorder);
    void vClear();
    bool bHasComponent(int iId);
    N_GUI::C_Control* pGetComponent(int iId);
    bool bAddComponent(const T_SplitRect& r, N_GUI::C_Control* pControl, int iId);
    bool bSplit(int iMode, N_GUI::C_Control* pControl, int iId, double fFraction);
    bool bSplitComponent0(N_GUI::C_Control* pControl, int iId, double fFraction);
    bool bFocusEditComponent();
    void vDraw();

    // The four cuts of a rectangle, each clipped to the inner area.
    T_SplitRect tTopPart(const T_SplitRect& r, double p) const;
    T_SplitRect tBottomPart(const T_SplitRect& r, double p) const;
    T_SplitRect tLeftPart(const T_SplitRect& r, double p) const;
    T_SplitRect tRightPart(const T_SplitRect& r, double p) const;

    T_SplitRect m_rcArea;
    T_SplitRect m_rcFree;
    int32_t m_iBorder = 5;
    std::map<int, N_GUI::C_Control*> m_mapComponents;

private:
    T_SplitRect tClip(const T_SplitRect& r) const;
};

class C_TextItem : public N_GUI::C_Control {
public:
    C_TextItem();
    void vSetText(const std::string& sText);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;

    N_GUI::N_Controls::C_TextBox m_oText;
};

class C_ButtonItem : public N_GUI::C_Control {
public:
    C_ButtonItem();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;

    N_GUI::N_Controls::C_Lable m_oLabel;
    int m_iKey = 27;
};

class C_EditItem : public N_GUI::C_Control {
public:
    explicit C_EditItem(std::string* psOutput);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    std::string* m_psOutput = nullptr;
    N_GUI::N_Controls::C_EditBox m_oEdit;
};

class C_SplitDialog : public N_GUI::C_Dialog {
public:
    C_SplitDialog();
    ~C_SplitDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // True when a button key ended it; false for ESC, closing and the redraw key.
    bool bDoModal() override;

    void vSetSize(int iColumns, int iRows);
    void vAddText(int iId, const std::string& sText, double fFraction);
    void vAddEdit(std::string* psOutput, double fFraction);
    void vAddButton(int iMode, int iId, const std::string& sText, int iKey, double fFraction);

    std::unique_ptr<C_SplitApplication> m_pApplication;
    std::map<int, std::unique_ptr<N_GUI::C_Control>> m_mapItems;
    std::vector<int> m_vKeys;
    int32_t m_iBorder = 5;
    int m_iResultKey = 0;
    bool m_bRunning = true;

private:
    // Records an item; a second item under a taken id is refused.
    N_GUI::C_Control* pKeep(int iId, std::unique_ptr<N_GUI::C_Control> p);
};

}  // namespace N_DialogBoxes
