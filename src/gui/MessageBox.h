// A framed, centred, read-only text for notices: the message is wrapped at
// 40 bytes, every later line starting with a space.
#pragma once

#include "gui/EditBox.h"

#include <string>

namespace N_GUI {
namespace N_Controls {

class C_MessageBox : public C_Control {
public:
    C_MessageBox();
    ~C_MessageBox() override;

    void vSetMessage(const std::string& sText) { m_sMessage = sText; }
    void vAppendText(const std::string& sText) { m_sMessage += sText; }
    void vWrapMessage();
    void vDraw() override;
    void vRefresh();
    // The wrapped text of a message, as vWrapMessage gives it to the engine.
    static std::string sWrapText(const std::string& sMessage);

    C_EditBox m_tEdit;
    std::string m_sMessage;

private:
    bool m_bShown = false;
};

}  // namespace N_Controls
}  // namespace N_GUI
