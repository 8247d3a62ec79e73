#pragma once
// What the yes/no and help-message boxes share: the line counts of their
// text and the sizing that centres the box on the screen around it.
#include "gui/Control.h"
#include "gui/EditBox.h"

#include <cstdint>
#include <string>

namespace N_DialogBoxes {

class C_AnswerBox : public N_GUI::C_Dialog {
public:
    // The font size of the screen, 16 while none is set.
    static int iFontSize();

    unsigned m_iLineCount = 0;
    unsigned m_iMaxLineBytes = 0;
    unsigned m_iVisibleLines = 0;
    unsigned m_iLineWidth = 0;
    bool m_bRewrap = true;
    int m_iButtonMode = 0;
    bool m_bRedrawCloses = false;

protected:
    // Puts sText in rBox and counts its lines and its longest line.
    void vTakeText(N_GUI::N_Controls::C_EditBox& rBox, const std::string& sText);
    // Cuts rBox's text with pfnWrap to two thirds of the screen width (when
    // m_bRewrap), sizes the box to at most two thirds of the screen height
    // and the minimum width of 23, centres it, keeps what is under it and
    // draws it.
    void vOpenCentred(N_GUI::N_Controls::C_EditBox& rBox, std::string (*pfnWrap)(const std::string&, int));
};

}  // namespace N_DialogBoxes
