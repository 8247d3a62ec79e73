#pragma once
// The standard confirmation box: a message centred on the screen with one
// or two answer buttons, run modally over a private application; the screen
// under it is put back when it closes.
#include "gui/AnswerBox.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"

#include <cstdint>
#include <string>

namespace N_DialogBoxes {

// Button modes: 0 yes/no, 1 yes/no also by 1/0, 2 a notice that any key
// closes with 0, 3 a single yes button (N is no answer).
class C_YesNoDialog : public C_AnswerBox {
public:
    explicit C_YesNoDialog(int iButtonMode = 0, bool bRedrawCloses = false);
    ~C_YesNoDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetMessage(const std::string& sText);
    void vSetButtons(const std::string& sYes, const std::string& sNo);
    // 1 yes, 0 no (also cancel and closing), 2 the redraw key when it closes.
    int iDoModal();

    N_GUI::N_Controls::C_TextBox m_oMessage;
    N_GUI::N_Controls::C_Lable m_oYes;
    N_GUI::N_Controls::C_Lable m_oNo;
    int m_iClickedButton = 0;
};

// A mode-0 question; true for yes.
bool bAskYesNo(const std::string& sText);

// The message cut to lines of n bytes without splitting a Big5 character; a
// short message is centred in the minimum width of 23.
std::string sWrapMessage(const std::string& sText, int n);
// Copies the character at i to sOut (a Big5 lead byte with its trail byte)
// and steps i past it; the bytes taken.
int iTakeCharacter(const std::string& sText, size_t& i, std::string& sOut);

// The frame of the yes/no and help boxes: black inside, white edge, three
// light-green rings.
void vDrawAnswerBoxFrame(int32_t x, int32_t y, int32_t iRight, int32_t iBottom);

// The pieces the standard dialogs share: a button label in colour 11 that
// gets background 8 under the mouse; a text box in the style
// "document.default" (text on background) with its lines and longest line.
void vMakeButtonLabel(N_GUI::N_Controls::C_Lable& rLabel, bool bHover);
void vSetTextStyle(N_GUI::N_Controls::C_EditBox& rBox, int32_t iText, int32_t iBk);
void vSetBoxText(N_GUI::N_Controls::C_EditBox& rBox, const std::string& sText);
int iBoxLineCount(const N_GUI::N_Controls::C_EditBox& rBox);
int iBoxLongestLine(const N_GUI::N_Controls::C_EditBox& rBox);

}  // namespace N_DialogBoxes
