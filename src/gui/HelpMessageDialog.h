#pragma once
// A help or notice text in the frame of the yes/no box, without buttons:
// page and arrow keys and the wheel scroll it; ENTER or Y closes it with 1,
// ESC or N with 0.
#include "gui/AnswerBox.h"
#include "gui/EditBox.h"

#include <cstdint>
#include <string>

namespace N_DialogBoxes {

class C_HelpMessageDialog : public C_AnswerBox {
public:
    C_HelpMessageDialog();
    ~C_HelpMessageDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetText(const std::string& sText);
    int iDoModal();

    N_GUI::N_Controls::C_TextBox m_oText;
};

// A long text cut to lines of at most n - 1 bytes (n with a closing
// double-byte character), its CR LF breaks kept as line ends.
std::string sWrapHelpText(const std::string& sText, int n);

}  // namespace N_DialogBoxes
