#include "gui/ListBox.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "gui/TextControl.h"

#include <algorithm>
#include <utility>

namespace N_GUI {
namespace N_Controls {

namespace {
constexpr int32_t kListBoxButtonDown = 0xFFDC, kListBoxButtonUp = 0xFFDD, kListBoxMouseMove = 0xFFE5, kListBoxWheelAway = 0xFFDA;
}

C_ListBox::C_ListBox() : m_pRows(std::make_unique<C_TextControl>()) {
    vSetEventHandler(kListBoxButtonDown, this, &C_ListBox::vOnButtonDown);
    vSetEventHandler(kListBoxButtonUp, this, &C_ListBox::vOnButtonUp);
    vSetMouseHandler(this, &C_ListBox::vOnWheel);
}

C_ListBox::~C_ListBox() = default;

int C_ListBox::iFontSize() const { return m_pRows->iFontSize(); }

void C_ListBox::vSetFontSize(int iSize) {
    m_pRows->m_tPen.pSelectFontSize(iSize);
    vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

void C_ListBox::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    m_pRows->vSetRect(x, y, iWidth, iHeight);
    m_iPageRows = m_pRows->m_iRows;
}

void C_ListBox::vSetBkColor(int32_t iColor, int32_t iKind) {
    m_iBkColor = iColor;
    m_iBkColorKind = iKind;
    m_pRows->m_iBkColor = iColor;
    m_pRows->m_iBkColorKind = iKind;
}

int32_t C_ListBox::iSetCurSel(int32_t iIndex) {
    const int32_t n = iCount();
    if (n == 0 || m_iPageRows <= 0) {
        m_iTop = m_iCurRow = 0;
        return iGetCurSel();
    }
    iIndex = std::clamp(iIndex, 0, n - 1);
    if (iIndex >= m_iTop && iIndex < m_iTop + m_iPageRows) {
        m_iCurRow = iIndex - m_iTop;
    } else {
        m_iCurRow = iIndex % m_iPageRows;
        m_iTop = m_iPageRows * (iIndex / m_iPageRows);
    }
    return iGetCurSel();
}

int32_t C_ListBox::iGetCurSel() const { return m_vItems.empty() ? -1 : m_iTop + m_iCurRow; }

int32_t C_ListBox::iItemAt(int32_t x, int32_t y) const {
    const int r = m_pRows->iRowAt(x, y);
    if (r < 0 || r >= m_iPageRows) return -1;
    const int32_t i = r + m_iTop;
    return i < iCount() ? i : -1;
}

void C_ListBox::vDrawRows() {
    for (int32_t r = 0; r < m_iPageRows; ++r) {
        const int32_t i = m_iTop + r;
        if (i < iCount()) {
            const T_ListItem& it = m_vItems[static_cast<size_t>(i)];
            m_iMaxLen = std::max(m_iMaxLen, static_cast<int32_t>(it.sText.size()));
            const bool bCursor = r == m_iCurRow && m_bShowCursor;
            m_pRows->m_tPen.m_dwColor = static_cast<uint32_t>(bCursor ? it.iCurColor : it.iColor);
            m_pRows->m_tPen.m_iColorKind = bCursor ? it.iCurColorKind : it.iColorKind;
            m_pRows->m_iBkColor = bCursor ? m_iCurBkColor : m_iBkColor;
            m_pRows->m_iBkColorKind = bCursor ? m_iCurBkColorKind : m_iBkColorKind;
            m_pRows->vDrawRow(r, m_iHOffset, it.sText);
        } else {
            m_pRows->m_iBkColor = m_iBkColor;
            m_pRows->m_iBkColorKind = m_iBkColorKind;
            m_pRows->vDrawRow(r, 0, std::string());
        }
    }
    m_pRows->m_iBkColor = m_iBkColor;
    m_pRows->m_iBkColorKind = m_iBkColorKind;
}

void C_ListBox::vDraw() {
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    ::vSetFillStyle(1, static_cast<uint32_t>(m_iBkColor), 0, m_iBkColorKind);
    ::vDrawBar(0, 0, m_iWidth - 1, m_iHeight - 1);
    m_iMaxLen = 0;
    m_iPageRows = m_pRows->m_iRows;
    vDrawRows();
    vEndPaint();
}

void C_ListBox::vRedrawItems() {
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    m_iPageRows = m_pRows->m_iRows;
    vDrawRows();
    vEndPaint();
}

bool C_ListBox::bCursorUp() {
    const int32_t iOld = iGetCurSel();
    if (--m_iCurRow < 0) {
        m_iCurRow = 0;
        m_iTop = std::max(0, m_iTop - 1);
    }
    return iGetCurSel() != iOld;
}

bool C_ListBox::bCursorDown() {
    if (iGetCurSel() + 1 >= iCount()) return false;
    if (++m_iCurRow >= m_iPageRows) {
        m_iCurRow = std::max(0, m_iPageRows - 1);
        ++m_iTop;
    }
    return true;
}

void C_ListBox::vSwap(int32_t a, int32_t b) {
    std::swap(m_vItems[static_cast<size_t>(a)], m_vItems[static_cast<size_t>(b)]);
    T_GuiEvent ev;
    ev.iX = a;
    ev.iY = b;
    vNotify(0, &ev);
}

void C_ListBox::vPageDownLimits() {
    m_iTop = std::max(0, std::min(m_iTop, iCount() - 1));
    while (m_iCurRow > 0 && m_iTop + m_iCurRow >= iCount()) --m_iCurRow;
}

void C_ListBox::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != GUI_EVENT_KEY) return;
    const int32_t n = iCount();
    switch (pEvent->iCode) {
    case 129: m_iTop = std::max(0, m_iTop - m_iPageRows); break;
    case 130:
        m_iTop += m_iPageRows;
        vPageDownLimits();
        break;
    case 131:
        m_iTop = std::max(0, n - m_iPageRows);
        m_iCurRow = std::max(0, n - 1 - m_iTop);
        break;
    case 132: m_iTop = m_iCurRow = 0; break;
    case 133: m_iHOffset = std::max(0, m_iHOffset - 10); break;
    case 134: bCursorUp(); break;
    case 135:
        if (m_iHOffset + 10 <= m_iMaxLen) m_iHOffset += 10;
        break;
    case 136: bCursorDown(); break;
    case 390:
    case 392: {
        if (!m_bReorder) return;  // passed on
        const int32_t iOld = iGetCurSel();
        const bool bMoved = pEvent->iCode == 390 ? bCursorUp() : bCursorDown();
        if (bMoved) vSwap(iGetCurSel(), iOld);
        break;
    }
    case 646: m_iTop = std::max(0, m_iTop - 1); break;
    case 648:
        ++m_iTop;
        vPageDownLimits();
        break;
    default: return;
    }
    pEvent->bHandled = 1;
    vRedrawItems();
}

void C_ListBox::vOnButtonDown(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ListBox*>(pData);
    const int32_t i = p->iItemAt(pEvent->iX, pEvent->iY);
    if (i >= 0) p->iSetCurSel(i);
    if (p->m_bReorder) {
        if (p->m_pApplication) p->m_pApplication->vSetCapture(p);
        p->vSetMouseMoveHandler(p, &C_ListBox::vOnDrag);
    }
    p->vRedrawItems();
}

void C_ListBox::vOnDrag(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_ListBox*>(pData);
    const int r = p->m_pRows->iRowAt(pEvent->iX, pEvent->iY);
    if (r < 0 || r >= p->m_iPageRows || p->m_vItems.empty()) return;
    const int32_t t = std::min(p->m_iTop + r, p->iCount() - 1);
    // One step at a time, each a swap of the two neighbours.
    while (p->iGetCurSel() != t) {
        const int32_t iOld = p->iGetCurSel();
        const bool bMoved = t < iOld ? p->bCursorUp() : p->bCursorDown();
        if (!bMoved) break;
        p->vSwap(p->iGetCurSel(), iOld);
        if (p->iGetCurSel() == t) p->vRedrawItems();
    }
}

void C_ListBox::vOnButtonUp(void* pData, T_GuiEvent*) {
    auto* p = static_cast<C_ListBox*>(pData);
    if (!p->m_bReorder) return;
    p->vSetMouseMoveHandler(nullptr, nullptr);
    if (p->m_pApplication && p->m_pApplication->m_pCapture == p) p->m_pApplication->vReleaseCapture();
}

void C_ListBox::vOnWheel(void*, T_GuiEvent* pEvent) { bPostKey(pEvent->iCode == kListBoxWheelAway ? 129 : 130, 0); }

}  // namespace N_Controls
}  // namespace N_GUI
