/*
 * Measures a text in an edit box and opens the dialog around it in the middle of the screen.
 * vOpenCentred works in half-font columns and whole-font lines, and relies on the counts that
 * vTakeText left.
 */
#include "gui/AnswerBox.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/YesNoDialog.h"

#include <algorithm>

namespace N_DialogBoxes {

int C_AnswerBox::iFontSize() {
    const int f = iGetFontSize();
    return f > 0 ? f : 16;
}

void C_AnswerBox::vTakeText(N_GUI::N_Controls::C_EditBox& rBox, const std::string& sText) {
    vSetBoxText(rBox, sText);
    m_iLineCount = static_cast<unsigned>(iBoxLineCount(rBox));
    m_iMaxLineBytes = static_cast<unsigned>(iBoxLongestLine(rBox));
}

void C_AnswerBox::vOpenCentred(N_GUI::N_Controls::C_EditBox& rBox, std::string (*pfnWrap)(const std::string&, int)) {
    const int32_t F = iFontSize(), h = F / 2;
    const int32_t SW = iGetScreenWidth(), SH = iGetScreenHeight();
    // Columns in two thirds of the width: font 16 on a 1024 wide screen gives 682 / 8 = 85.
    const int32_t n = (2 * SW / 3) / h;
    if (m_bRewrap) vTakeText(rBox, pfnWrap(rBox.sGetText(), n));
    m_iVisibleLines = std::min<unsigned>(m_iLineCount, static_cast<unsigned>((2 * SH / 3) / F));
    m_iLineWidth = std::min<unsigned>(static_cast<unsigned>(n), m_iMaxLineBytes);
    if (m_iLineWidth < 23) m_iLineWidth = 23;
    // Two spare columns and 8 pixels of border: the minimum of 23 gives 8 * 25 + 8 = 208 at font
    // 16.
    const int32_t W = h * (static_cast<int32_t>(m_iLineWidth) + 2) + 8;
    const int32_t H = 3 * h + (static_cast<int32_t>(m_iVisibleLines) + 1) * F + 8;
    vSetRect((SW - W) / 2, (SH - H) / 2, W, H);
    // Must come after the rectangle is set and before drawing, or the box itself would be saved.
    vSaveBackground();
    vDraw();
}

}  // namespace N_DialogBoxes
