#include "gui/Lable.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"

#include <algorithm>

namespace N_GUI {
namespace N_Controls {

namespace {

void vOnHover(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_Lable*>(pData);
    p->vSetBkColor(pEvent->cState ? 8 : 0);
    p->vDraw();
}

}  // namespace

void vEnableLabelHover(C_Lable& t) { t.vSetEventHandler(GUI_CODE_HOVER, &t, &vOnHover); }

C_Lable::C_Lable() : m_pPen(std::make_unique<C_TextPen>()) {}

C_Lable::C_Lable(const C_Lable& other) : C_Control(other) { *this = other; }

C_Lable& C_Lable::operator=(const C_Lable& other) {
    if (this == &other) return *this;
    C_Control::operator=(other);
    if (other.m_pPen)
        m_pPen = std::make_unique<C_TextPen>(*other.m_pPen);
    else
        m_pPen.reset();
    m_sText = other.m_sText;
    m_sText2 = other.m_sText2;
    m_iHAlign = other.m_iHAlign;
    m_iVAlign = other.m_iVAlign;
    m_bVertical = other.m_bVertical;
    m_bTwoLines = other.m_bTwoLines;
    m_iTextColor = other.m_iTextColor;
    m_iTextColorKind = other.m_iTextColorKind;
    m_iBkColor = other.m_iBkColor;
    m_iBkColorKind = other.m_iBkColorKind;
    return *this;
}

C_Lable::~C_Lable() = default;

int C_Lable::iFontSize() const { return m_pPen && m_pPen->m_pFont ? m_pPen->m_pFont->m_nSize : 0; }

void C_Lable::vSetFontSize(int iSize) {
    if (m_pPen) m_pPen->pSelectFontSize(iSize);
}

void C_Lable::vSetTextColor(int32_t iColor, int32_t iKind) {
    m_iTextColor = iColor;
    m_iTextColorKind = iKind;
    if (m_pPen) {
        m_pPen->m_dwColor = static_cast<uint32_t>(iColor);
        m_pPen->m_iColorKind = iKind;
    }
}

void C_Lable::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0 || !m_pPen) return;
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    ::vSetFillStyle(1, static_cast<uint32_t>(m_iBkColor), 0, m_iBkColorKind);
    ::vDrawBar(0, 0, m_iWidth, m_iHeight);
    const int f = iFontSize(), h = f / 2;
    auto iAlign = [](int32_t iMode, int iRoom) {
        // right/bottom, centre, else left/top; never before the edge
        const int v = iMode == 1 ? iRoom : iMode == 2 ? iRoom / 2 : 0;
        return std::max(0, v);
    };
    if (f > 0) {
        if (m_bVertical) {
            const int iLen = static_cast<int>(m_sText.size());
            const int x = iAlign(m_iHAlign, m_iWidth - f);
            const int y = iAlign(m_iVAlign, m_iHeight - h * iLen);
            if (m_pPen->m_pFont)
                m_pPen->m_pFont->vDrawText(x, y, m_sText, m_pPen->m_dwColor, true, m_pPen->m_pScreen,
                                           m_pPen->m_iColorKind);
        } else {
            const int x1 = iAlign(m_iHAlign, m_iWidth - h * static_cast<int>(m_sText.size()));
            if (!m_bTwoLines) {
                m_pPen->vTextOut(x1, iAlign(m_iVAlign, m_iHeight - f), m_sText);
            } else {
                const int y = iAlign(m_iVAlign, m_iHeight - 2 * f);
                const int x2 = iAlign(m_iHAlign, m_iWidth - h * static_cast<int>(m_sText2.size()));
                m_pPen->vTextOut(x1, y, m_sText);
                m_pPen->vTextOut(x2, y + f, m_sText2);
            }
        }
    }
    vEndPaint();
}

void T_LabelTriple::vLayout(int iSize) {
    iFontSize = iSize;
    const int f = iSize;
    const int iHeight = f * 13 / 10;
    auto iLongest = [](const C_Lable& l) {
        return static_cast<int>(std::max(l.m_sText.size(), l.m_sText2.size()));
    };
    tLeft.vSetTextColor(14);
    tLeft.vSetBkColor(12);
    tRight.vSetTextColor(14);
    tRight.vSetBkColor(12);
    tCenter.vSetTextColor(15);
    tCenter.vSetBkColor(1);
    const int W = iGetScreenWidth();
    int L = iLongest(tLeft);
    tLeft.vSetRect(1, 1, f * (L / 2) + 2, iHeight);
    L = iLongest(tCenter);
    tCenter.vSetRect(W / 2 - f * (L / 4) - 1, 1, f * (L / 2) + 1, iHeight);
    L = iLongest(tRight);
    tRight.vSetRect((W - 1) - f * (L / 2) - 1, 1, f * (L / 2), iHeight);
    for (C_Lable* p : {&tLeft, &tCenter, &tRight}) p->vSetFontSize(f);
}

void T_LabelTriple::vDraw() {
    tLeft.vDraw();
    tCenter.vDraw();
    tRight.vDraw();
}

}  // namespace N_Controls
}  // namespace N_GUI
