#pragma once
// A caption, one edit field and OK/cancel buttons for keying in one value.
// The screen under it is not saved: its caller redraws.
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace N_DialogBoxes {

// The loop of a dialog with OK and cancel buttons, added to app: ENTER or
// a click of OK (iClickedButton 1) accepts, ESC, closing or a click of
// cancel (2) refuses; every other key goes to fnKey first (when given),
// then each event to the application, idle reads run its timers.
bool bRunOkCancelLoop(N_GUI::C_Application& app, const int& iClickedButton,
                      const std::function<void(int32_t)>& fnKey = {});

class C_KeyInDialog : public N_GUI::C_Dialog {
public:
    C_KeyInDialog();
    ~C_KeyInDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    // True for OK (ENTER or a click), false for cancel, ESC and closing.
    bool bDoModal() override;
    std::string sGetInputText();

    N_GUI::N_Controls::C_EditBox m_oEdit;
    N_GUI::N_Controls::C_Lable m_oOk;
    N_GUI::N_Controls::C_Lable m_oCancel;
    N_GUI::N_Controls::C_Lable m_oCaption;  // drawn by the dialog, not a child
    std::string m_sInput;
    int m_iClickedButton = 0;

protected:
    // The unit of the dialog's size (15 by 3.5 units, centred): the font.
    virtual int32_t iDialogUnit();
};

}  // namespace N_DialogBoxes
