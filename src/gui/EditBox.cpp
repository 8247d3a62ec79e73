/*
 * Connects a control to a text engine it owns: keys, mouse, focus and timer events become calls on
 * the engine, which holds text, cursor and selection. The edit box moves a cursor, selects by
 * dragging and notifies its owner when a key event changes the text; the text box turns the same
 * keys into scrolling. The handlers are static functions that get the box back through their data
 * or control pointer. If the engine cannot be allocated, no handlers are installed and the methods
 * do nothing.
 */
#include "gui/EditBox.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"

#include <algorithm>
#include <new>

namespace N_GUI {
namespace N_Controls {

namespace {
constexpr int32_t kEditBoxButtonDown = 0xFFDC, kEditBoxButtonUp = 0xFFDD, kEditBoxMouseMove = 0xFFE5;
constexpr int32_t kEditBoxWheelAway = 0xFFDA, kWheelToward = 0xFFDB;
}  // namespace

C_EditBox::C_EditBox() : C_EditBox(false) {}

C_EditBox::C_EditBox(bool bReading) {
    m_pText.reset(new (std::nothrow) C_TextBase());
    // m_bReady stays 0 and m_pText null, which is why the other methods test the pointer.
    if (!m_pText) return;
    m_bReady = 1;
    m_pText->vSetMode(bReading ? "閱讀模式" : "編輯模式");
    vRegisterMouseHandlers();
    // In reading mode the derived constructor installs its own focus handler, so no caret timer is
    // started there.
    if (!bReading) vSetFocusHandler(this, &C_EditBox::vOnFocus);
}

C_EditBox::~C_EditBox() = default;

void C_EditBox::vRegisterMouseHandlers() {
    vSetEventHandler(kEditBoxButtonDown, this, &C_EditBox::vOnButtonDown);
    vSetEventHandler(kEditBoxMouseMove, this, &C_EditBox::vOnMouseMove);
    vSetEventHandler(kEditBoxButtonUp, this, &C_EditBox::vOnButtonUp);
}

// Box and engine each keep a rectangle: vDraw fills the control's own, while the text is placed by
// the engine's. They must be changed together.
void C_EditBox::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    if (m_pText) m_pText->vSetRect(x, y, iWidth, iHeight);
}

void C_EditBox::vSetFontSize(int iSize) {
    if (m_pText) m_pText->vSetFontSize(iSize);
}

// Hands the engine its current typing style again, so new text does not change it. No notice is
// sent from here; vOnKey is the one place that does so.
void C_EditBox::vSetTextOfEdit(std::string_view sText) {
    if (m_pText) m_pText->vSetText(sText, m_pText->m_iTypeStyle);
}

void C_EditBox::vDraw() {
    if (!m_pText) return;
    const T_TextStyle t = m_pText->tGetStyle("document.default");
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    ::vSetFillStyle(1, static_cast<uint32_t>(t.iBkColor), 0, t.iBkColorKind);
    ::vDrawBar(m_iX, m_iY, iRight(), iBottom());
    // The caller's viewport is back before the engine draws.
    vRestoreViewSettings(v);
    m_pText->vDraw();
}

void C_EditBox::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || !m_pText) return;
    C_TextBase& t = *m_pText;
    // Taken as handled from the start; the paths that pass the event to the engine clear the mark
    // first, so that the engine decides.
    pEvent->bHandled = 1;
    if (pEvent->iKind != GUI_EVENT_KEY) {
        pEvent->bHandled = 0;
        t.vOnKey(pEvent);
        // A number field beeps at a character it does not take.
        if (pEvent->iKind == GUI_EVENT_CHAR && !pEvent->bHandled && t.m_eNumberEntry != C_TextBase::NUMBER_ANY)
            rBoxServices().vBeepAndWait(0);
    } else {
        // The codes come in groups: 129 to 136 move, the same plus 256 select (133 left, 389
        // select left), and 133 to 136 plus 512 scroll the view without a cursor call (645 to
        // 648). 131 and 132 have no case and reach the engine through the default.
        switch (pEvent->iCode) {
        case 129: t.vPageUp(); break;
        case 130: t.vPageDown(); break;
        case 133: t.vCursorLeft(); break;
        case 135: t.vCursorRight(); break;
        case 134: t.vCursorUp(); break;
        case 136: t.vCursorDown(); break;
        case 385: t.vSelectPageUp(); break;
        case 386: t.vSelectPageDown(); break;
        case 387: t.vSelectEnd(); break;
        case 388: t.vSelectHome(); break;
        case 389: t.vSelectLeft(); break;
        case 391: t.vSelectRight(); break;
        case 390: t.vSelectUp(); break;
        case 392: t.vSelectDown(); break;
        case 645: t.vScrollViewLeft(1); break;
        case 647: t.vScrollViewRight(1); break;
        case 646: t.vScrollViewUp(1); break;
        case 648: t.vScrollViewDown(1); break;
        default:
            pEvent->bHandled = 0;
            t.vOnKey(pEvent);
            break;
        }
    }
    // Comparing counters catches an edit whichever path made it. Several changes in one event give
    // one notice, and mere cursor moves give none.
    if (t.m_iChanges != m_iSeenChanges) {
        m_iSeenChanges = t.m_iChanges;
        vNotify(0, pEvent);
    }
}

// Moves the cursor to the point, drops the old selection and anchors a new one. The anchor is the
// engine's cursor after the move, not the raw point.
void C_EditBox::vOnButtonDown(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_EditBox*>(pData);
    if (!p->m_pText) return;
    C_TextBase& t = *p->m_pText;
    int32_t iLine = 0;
    const int32_t iCol = t.iPosAt(pEvent->iX, pEvent->iY, iLine);
    t.vMoveCursorTo(iCol, iLine);
    p->m_bDragging = 1;
    if (t.m_tDoc.bHasSelection()) {
        t.m_tDoc.vEndSelection();
        t.vDraw();
    }
    t.m_tDoc.vStartSelection(t.m_iCurCol, t.m_iCurLine);
    p->m_iDragCol = t.m_iCurCol;
    p->m_iDragLine = t.m_iCurLine;
}

// Extends the selection that vOnButtonDown anchored; moves without a held drag are ignored.
void C_EditBox::vOnMouseMove(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_EditBox*>(pData);
    if (!p->m_pText || !p->m_bDragging) return;
    C_TextBase& t = *p->m_pText;
    int32_t iLine = 0;
    const int32_t iCol = t.iPosAt(pEvent->iX, pEvent->iY, iLine);
    // Moves within the same character cell would only repaint the same picture.
    if (iCol == p->m_iDragCol && iLine == p->m_iDragLine) return;
    t.m_iCurCol = iCol;
    t.m_iCurLine = t.m_tDoc.m_bMultiLine ? iLine : 0;
    t.m_iWantCol = iCol;
    t.m_tDoc.vExtendSelection(t.m_iCurCol, t.m_iCurLine);
    if (t.m_iCurLine == p->m_iDragLine)
        t.vRedrawRow(t.m_iCurLine - t.m_iFirstLine);
    else
        t.vDraw();
    t.vToggleCaret();
    p->m_iDragCol = t.m_iCurCol;
    p->m_iDragLine = t.m_iCurLine;
}

// Ends the drag only; the selection remains.
void C_EditBox::vOnButtonUp(void* pData, T_GuiEvent*) { static_cast<C_EditBox*>(pData)->m_bDragging = 0; }

void C_EditBox::vOnCaretTimer(C_Control* pControl, T_GuiEvent*) {
    auto* p = static_cast<C_EditBox*>(pControl);
    if (p->m_pText) p->m_pText->vToggleCaret();
}

// Gaining focus starts the caret timer at 500; losing it sets the period to 0 and ends the
// selection.
void C_EditBox::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_EditBox*>(pData);
    if (!p->m_pText) return;
    C_TextBase& t = *p->m_pText;
    if (pEvent->cState) {
        p->vSetTimer(&C_EditBox::vOnCaretTimer, 500);
        return;
    }
    p->vSetTimer(&C_EditBox::vOnCaretTimer, 0);
    if (t.m_tDoc.bHasSelection()) {
        t.m_tDoc.vEndSelection();
        t.vDraw();
    } else {
        // With no selection to remove, repainting the cursor's row is enough to wipe a caret the
        // timer left showing.
        t.vRedrawRow(t.m_iCurLine - t.m_iFirstLine);
    }
}

// ---- text box ------------------------------------------------------------

C_TextBox::C_TextBox() : C_EditBox(true) {
    if (!m_pText) return;
    // This is the class's own vOnFocus, which hides the base one. The button and drag handlers
    // were already registered by the base constructor.
    vSetFocusHandler(this, &C_TextBox::vOnFocus);
    vSetMouseHandler(this, &C_TextBox::vOnWheel);
}

// Arrow keys scroll by 9 columns or 3 rows instead of moving the cursor. The base method is not
// called, so no change notice is sent from here.
void C_TextBox::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || !m_pText) return;
    C_TextBase& t = *m_pText;
    if (pEvent->iKind == GUI_EVENT_KEY) {
        pEvent->bHandled = 1;
        switch (pEvent->iCode) {
        case 129: t.vPageUp(); return;
        case 130: t.vPageDown(); return;
        case 133: t.vScrollViewLeft(9); return;
        case 135: t.vScrollViewRight(9); return;
        case 134: t.vScrollViewUp(3); return;
        case 136: t.vScrollViewDown(3); return;
        // Unmarked again, so that the engine sees the event as still open.
        default: pEvent->bHandled = 0; break;
        }
    }
    t.vOnKey(pEvent);
}

// Only the loss of focus matters: the selection is dropped and the box repainted.
void C_TextBox::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_TextBox*>(pData);
    if (pEvent->cState || !p->m_pText) return;
    if (p->m_pText->m_tDoc.bHasSelection()) {
        p->m_pText->m_tDoc.vEndSelection();
        p->vDraw();
    }
}

// Turns wheel codes into scrolling and ignores other codes. Scrolling up is limited to the height
// of the view: with 2 rows it moves min(3, 2) = 2.
void C_TextBox::vOnWheel(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_TextBox*>(pData);
    if (!p->m_pText) return;
    C_TextBase& t = *p->m_pText;
    if (pEvent->iCode == kEditBoxWheelAway)
        t.vScrollViewUp(std::min(3, t.m_iRows));
    else if (pEvent->iCode == kWheelToward)
        t.vScrollViewDown(3);
}

}  // namespace N_Controls
}  // namespace N_GUI
