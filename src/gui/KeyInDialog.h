#pragma once
// A caption, one edit field and OK/cancel buttons for keying in one value.
// The screen under it is not saved: its caller redraws.
#include "gui/Control.h"
#include "gui/DialogControls.h"

#include <cstdint>
#include <string>

namespace N_DialogBoxes {

class C_KeyInDialog : public N_GUI::C_Dialog {
public:
    C_KeyInDialog();
    ~C_KeyInDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    // True for OK (ENTER or a click), false for cancel, ESC and closing.
    bool bDoModal() override;
    std::string sGetInputText();

    C_DialogEdit m_oEdit;
    C_DialogLabel m_oOk;
    C_DialogLabel m_oCancel;
    C_DialogLabel m_oCaption;  // drawn by the dialog, not a child
    std::string m_sInput;
    int m_iClickedButton = 0;
};

}  // namespace N_DialogBoxes
