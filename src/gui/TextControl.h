// The row painter of the list box: rows of text one font size high, drawn
// from a byte offset so a list can scroll sideways.
#pragma once

#include "display/TextOut.h"
#include "gui/Control.h"

#include <cstdint>
#include <string_view>

namespace N_GUI {
namespace N_Controls {

class C_TextControl : public C_Control {
public:
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDrawRow(int iRow, int iOffset, std::string_view sText);
    // -1 outside the control (edges inclusive) or past the visible rows.
    int iRowAt(int32_t x, int32_t y) const;
    int iFontSize() const;

    C_TextPen m_tPen;
    int32_t m_iRows = 0;
    int32_t m_iBkColor = 0;
    int32_t m_iBkColorKind = 0;
};

}  // namespace N_Controls
}  // namespace N_GUI
