// The label: one or two lines of text in a filled rectangle, aligned; and
// the screen title bar made of three labels.
#pragma once

#include "gui/Control.h"

#include <cstdint>
#include <memory>
#include <string>

class C_TextPen;

namespace N_GUI {
namespace N_Controls {

enum : int32_t {
    ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2,  // horizontal
    ALIGN_TOP = 0, ALIGN_BOTTOM = 1, ALIGN_MIDDLE = 2,  // vertical
};

class C_Lable : public C_Control {
public:
    C_Lable();
    C_Lable(const C_Lable& other);
    C_Lable& operator=(const C_Lable& other);
    ~C_Lable() override;

    void vSetText(const std::string& sText) { m_sText = sText; }
    void vDraw() override;
    // The pen's font size (0 without a font).
    int iFontSize() const;
    void vSetFontSize(int iSize);
    void vSetTextColor(int32_t iColor, int32_t iKind = 0);
    void vSetBkColor(int32_t iColor, int32_t iKind = 0) {
        m_iBkColor = iColor;
        m_iBkColorKind = iKind;
    }

    std::unique_ptr<C_TextPen> m_pPen;
    std::string m_sText;
    std::string m_sText2;
    int32_t m_iHAlign = ALIGN_CENTER;
    int32_t m_iVAlign = ALIGN_MIDDLE;
    uint8_t m_bVertical = 0;
    uint8_t m_bTwoLines = 0;
    int32_t m_iTextColor = 15;
    int32_t m_iTextColorKind = 0;
    int32_t m_iBkColor = 0;
    int32_t m_iBkColorKind = 0;
};

// Background 8 while the mouse is over a button label, 0 when it leaves.
void vEnableLabelHover(C_Lable& tLabel);

// A screen title bar: left, centre and right labels.
struct T_LabelTriple {
    void vLayout(int iFontSize);
    void vDraw();

    C_Lable tLeft;
    C_Lable tCenter;
    C_Lable tRight;
    int iFontSize = 0;
};

}  // namespace N_Controls
}  // namespace N_GUI
