/*
 * Combines a text label, a button label and a drop-down list into one control. The three are plain
 * members rather than child controls, so the combo receives the events itself and passes on what
 * concerns the list. Keys, wheel and clicks change the list's selection, copy its text into the
 * label and redraw the combo. vDraw alone puts the list on the screen or takes it off, following
 * m_bOpen and the background image saved in the list.
 */
#include "gui/ComboBox.h"

#include "display/DrawApi.h"

#include <algorithm>

namespace N_GUI {
namespace N_Controls {

namespace {
constexpr int32_t kButtonDown = 0xFFDC, kDoubleClick = 0xFFDE, kWheelAway = 0xFFDA;
constexpr uint32_t kButtonGrey = 0x00C8C8C8;  // RGB (200, 200, 200)
}  // namespace

C_ComboBox::C_ComboBox() {
    m_tText.m_iHAlign = ALIGN_CENTER;
    m_tText.m_iVAlign = ALIGN_MIDDLE;
    m_tButton.vSetText("▼");
    m_tButton.vSetTextColor(12);
    m_tButton.vSetBkColor(static_cast<int32_t>(kButtonGrey), 1);
}

C_ComboBox::~C_ComboBox() = default;

void C_ComboBox::vAddItem(const char* pszText) {
    if (!pszText) return;
    // The first item becomes the visible text, although nothing is selected in the list yet.
    if (m_tList.m_vItems.empty()) m_tText.vSetText(pszText);
    T_ListItem it;
    it.sText = pszText;
    // Colours are copied at this moment, so a later change of m_iItemColor reaches only items
    // added after it.
    it.iColor = m_iItemColor;
    it.iCurColor = m_iItemCurColor;
    m_tList.m_vItems.push_back(it);
}

void C_ComboBox::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    const int F = m_tList.iFontSize();
    // Counts bytes, each half a font size wide: two bytes at size 24 make a button of 24 pixels,
    // the width taken off the text field.
    const int L = static_cast<int>(std::max(m_tButton.m_sText.size(), m_tButton.m_sText2.size()));
    m_tText.vSetRect(x, y, iWidth - F, iHeight);
    m_tButton.vSetRect(x + iWidth - (F / 2) * L, y, (F / 2) * L, iHeight);
    m_tList.vSetRect(x, y + iHeight + 1, iWidth, 5 * iHeight);
    // The combo covers the open list too, so clicks on it arrive here.
    C_Control::vSetRect(x, y, iWidth, 5 * iHeight);
    // The handlers are registered here and not in the constructor, so a combo without a rectangle
    // reacts to neither mouse nor focus. Calling again just replaces them.
    vSetFocusHandler(this, &C_ComboBox::vOnFocus);
    vSetMouseHandler(this, &C_ComboBox::vOnWheel);
    vSetEventHandler(kButtonDown, this, &C_ComboBox::vOnButtonDown);
    vSetDoubleClickHandler(this, &C_ComboBox::vOnDoubleClick);
}

void C_ComboBox::vDraw() {
    m_tText.vDraw();
    m_tButton.vDraw();
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vDrawRectangleColor(m_tText.m_iX, m_tText.m_iY, m_tButton.iRight(), m_tButton.iBottom(), 14);
    vRestoreViewSettings(v);
    // The owner reads and clears the closing mark.
    if (m_tList.m_pSavedImage) m_tList.vRestoreBackground();
    // The old image has to be restored before a new one is saved; otherwise the list's own pixels
    // would be kept as the background and stay behind after closing.
    if (m_bOpen) {
        m_tList.vSaveBackground();
        m_tList.vDraw();
        ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
        vDrawRectangleColor(m_tList.m_iX, m_tList.m_iY, m_tList.iRight(), m_tList.iBottom(), 14);
        vRestoreViewSettings(v);
    }
}

void C_ComboBox::vClose() {
    // Marked only when an open list really closes. The caller has to redraw, since the list stays
    // on the screen until vDraw.
    if (m_bOpen) m_bClosing = 1;
    m_bOpen = 0;
}

void C_ComboBox::vTakeCurrentText() {
    const int32_t i = m_tList.iGetCurSel();
    // Without a selection the old text stays.
    if (i >= 0) m_tText.vSetText(m_tList.m_vItems[static_cast<size_t>(i)].sText);
}

bool C_ComboBox::bInList(int32_t x, int32_t y) const { return m_bOpen && m_tList.bHitTest(x, y); }

void C_ComboBox::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != GUI_EVENT_KEY) return;
    switch (pEvent->iCode) {
    case 13:
    // ENTER and ESC do the same: the text already followed the selection, so ESC does not bring
    // back the earlier one.
    case 27:
        vClose();
        break;
    case 134:
    case 136:
        if (m_bOpen) {
            m_tList.vOnKey(pEvent);
            vTakeCurrentText();
        } else {
            // The first press only opens the list; the selection moves from the second one on.
            m_bOpen = 1;
        }
        break;
    default:
        // Other keys leave the event unhandled for someone else.
        return;
    }
    vDraw();
    pEvent->bHandled = 1;
}

void C_ComboBox::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ComboBox*>(pData);
    if (pEvent->cState) {
        p->m_tText.vSetBkColor(1);
        if (p->m_pApplication) p->m_pApplication->vSetCapture(p);
        p->m_tText.vDraw();
        return;
    }
    p->m_tText.vSetBkColor(0);
    p->vClose();
    p->vDraw();
    // The capture may belong to another control by now, and then it must not be released.
    if (p->m_pApplication && p->m_pApplication->m_pCapture == p) p->m_pApplication->vReleaseCapture();
}

void C_ComboBox::vOnWheel(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ComboBox*>(pData);
    const int32_t n = p->m_tList.iCount();
    // Needed before the clamp, whose upper bound would be -1 for an empty list. The wheel also
    // works while the list is closed.
    if (n == 0) return;
    const int32_t i = std::clamp(p->m_tList.iGetCurSel() + (pEvent->iCode == kWheelAway ? -1 : 1), 0, n - 1);
    p->m_tList.iSetCurSel(i);
    p->vTakeCurrentText();
    p->vDraw();
}

void C_ComboBox::vOnButtonDown(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ComboBox*>(pData);
    // A press on an item selects it but leaves the list open; a press outside the list opens or
    // closes it.
    if (p->bInList(pEvent->iX, pEvent->iY)) {
        const int32_t i = p->m_tList.iItemAt(pEvent->iX, pEvent->iY);
        if (i >= 0) {
            p->m_tList.iSetCurSel(i);
            p->vTakeCurrentText();
        }
    } else if (p->m_bOpen) {
        p->vClose();
    } else {
        p->m_bOpen = 1;
    }
    p->vDraw();
}

void C_ComboBox::vOnDoubleClick(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ComboBox*>(pData);
    if (!p->bInList(pEvent->iX, pEvent->iY)) return;
    const int32_t i = p->m_tList.iItemAt(pEvent->iX, pEvent->iY);
    // Below the last item there is nothing to select, yet the list closes and the earlier
    // selection stands.
    if (i >= 0) p->m_tList.iSetCurSel(i);
    p->vClose();
    p->vTakeCurrentText();
    p->vDraw();
}

}  // namespace N_Controls
}  // namespace N_GUI
