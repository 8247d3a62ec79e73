/*
 * Builds one list out of two list boxes side by side, marks on the left and texts on the right,
 * plus a vector of values. Index i means the same row in all three and both boxes must hold the
 * same cursor, so adding, swapping and cursor moves are done in pairs. Changes made by keys or
 * mouse reach the owner as notices through vNotify. A drag begins on button down, swaps rows from
 * the move handler and ends in vStopDrag.
 */
#include "alarm/CheckMarkList.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"

#include <algorithm>
#include <utility>

namespace N_TarnAlarm {

namespace {

// A row counts as marked when its mark cell holds text, so this string must not be empty.
constexpr const char* kszMark = "ｏ";
// The two text colours must stay different from kiTitleColor (15), because bIsTitle knows a title
// by its text colour alone.
constexpr int32_t kiMarkColor = 12, kiMarkedText = 14, kiPlainText = 7, kiCursorFill = 1;
constexpr int32_t kSelectShiftUp = KEY_SHIFT | KEY_UP, kSelectShiftDown = KEY_SHIFT | KEY_DOWN;
constexpr int32_t kSelectCtrlUp = KEY_CTRL | KEY_UP, kSelectCtrlDown = KEY_CTRL | KEY_DOWN;

N_GUI::N_Controls::T_ListItem tSelectCell(const std::string& sText, int32_t iColor) {
    N_GUI::N_Controls::T_ListItem t;
    t.sText = sText;
    t.iColor = iColor;
    t.iCurColor = iColor;
    return t;
}

T_InputQueue* pSelectQueue() { return pInputQueue(rInputHost().iCurrentScreenIndex()); }

N_GUI::T_GuiEvent tSelectKey(int32_t iCode) {
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = iCode;
    return ev;
}

}  // namespace

C_SelectListBox::C_SelectListBox() {
    for (auto* p : {&m_oMarks, &m_oTexts}) {
        p->m_iCurBkColor = kiCursorFill;
        p->m_iCurBkColorKind = 0;
    }
    vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SelectListBox::vOnButtonDown);
    vSetEventHandler(MOUSE_LBUTTON_UP, this, &C_SelectListBox::vOnButtonUp);
}

C_SelectListBox::~C_SelectListBox() {
    vStopDrag();
}

// Undoes what vOnButtonDown set up for a drag: move handler, move tracking of the queue and mouse
// capture. Tracking and capture are given back only when held, so the destructor can call this
// with no drag running.
void C_SelectListBox::vStopDrag() {
    vSetMouseMoveHandler(nullptr, nullptr);
    if (m_bTrackingMoves) {
        // Puts back the setting found when the drag began; moves may have been tracked before it.
        if (T_InputQueue* q = pSelectQueue()) q->bSetTrackMoves(m_bMovesTrackedBefore != 0);
        m_bTrackingMoves = 0;
    }
    if (bHoldsCapture()) m_pApplication->vReleaseCapture();
}

void C_SelectListBox::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    // The mark column is one font size wide: with font 24 and width 300 the texts get 276. A
    // control narrower than the font leaves the texts width 0, never a negative one.
    const int32_t m = std::max(0, m_oMarks.iFontSize());
    m_oMarks.vSetRect(x, y, m, iHeight);
    m_oTexts.vSetRect(x + m, y, std::max(0, iWidth - m), iHeight);
}

void C_SelectListBox::vSetFontSize(int iSize) {
    m_oMarks.vSetFontSize(iSize);
    m_oTexts.vSetFontSize(iSize);
    // The mark column's width comes from the font size, so both boxes must be placed again.
    vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

// A row goes into all three containers together; its index there is the row number the other
// methods take.
void C_SelectListBox::vAddItem(bool bMarked, const std::string& sText, int32_t iValue) {
    m_oMarks.m_vItems.push_back(tSelectCell(bMarked ? kszMark : "", kiMarkColor));
    m_oTexts.m_vItems.push_back(tSelectCell(sText, bMarked ? kiMarkedText : kiPlainText));
    m_vValues.push_back(iValue);
}

void C_SelectListBox::vAddTitle(const std::string& sText) {
    m_oMarks.m_vItems.push_back(tSelectCell("", kiTitleColor));
    m_oTexts.m_vItems.push_back(tSelectCell(sText, kiTitleColor));
    m_vValues.push_back(-1);
}

int C_SelectListBox::iGetCount() const { return m_oTexts.iCount(); }

int C_SelectListBox::iGetCurSel() const { return m_oTexts.iGetCurSel(); }

int C_SelectListBox::iGetCurValue() const {
    const int i = iGetCurSel();
    return i >= 0 && static_cast<size_t>(i) < m_vValues.size() ? m_vValues[static_cast<size_t>(i)] : -1;
}

bool C_SelectListBox::bIsTitle(int iRow) const {
    return bInRange(iRow) && m_oTexts.m_vItems[static_cast<size_t>(iRow)].iColor == kiTitleColor;
}

bool C_SelectListBox::bIsMarked(int iRow) const {
    return iRow >= 0 && iRow < m_oMarks.iCount() && !m_oMarks.m_vItems[static_cast<size_t>(iRow)].sText.empty();
}

// Sets the mark cell and the text colour, then notifies, even when the row already had that state.
// Titles and rows out of range are skipped without a notice. Nothing is drawn here; the key and
// button handlers call vDraw afterwards.
void C_SelectListBox::vSetMark(int iRow, bool bMarked) {
    if (!bInRange(iRow) || iRow >= m_oMarks.iCount() || bIsTitle(iRow)) return;
    const auto i = static_cast<size_t>(iRow);
    m_oMarks.m_vItems[i] = tSelectCell(bMarked ? kszMark : "", kiMarkColor);
    const int32_t c = bMarked ? kiMarkedText : kiPlainText;
    m_oTexts.m_vItems[i].iColor = m_oTexts.m_vItems[i].iCurColor = c;
    T_SelectListNotice t;
    t.aiData[0] = iRow;
    t.aiData[1] = i < m_vValues.size() ? m_vValues[i] : -1;
    t.aiData[2] = bMarked ? 1 : 0;
    vNotify(SELECT_LIST_MARK, &t);
}

std::string C_SelectListBox::sGetText(int iRow) const {
    return bInRange(iRow) ? m_oTexts.m_vItems[static_cast<size_t>(iRow)].sText : std::string();
}

// Exchanges mark, text and value of two rows; titles move like other rows and the cursor stays
// where it is. Swapping row 2 (value 7) with row 3 (value 9) sends 2, 9, 3, 7. Equal rows or rows
// out of range send nothing.
void C_SelectListBox::vSwapRows(int a, int b) {
    // The containers are public, so the limit is the shortest of the three.
    const int n = std::min({iGetCount(), m_oMarks.iCount(), static_cast<int>(m_vValues.size())});
    if (a == b || a < 0 || b < 0 || a >= n || b >= n) return;
    const auto ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    std::swap(m_oMarks.m_vItems[ia], m_oMarks.m_vItems[ib]);
    std::swap(m_oTexts.m_vItems[ia], m_oTexts.m_vItems[ib]);
    std::swap(m_vValues[ia], m_vValues[ib]);
    T_SelectListNotice t;
    t.aiData[0] = a;
    t.aiData[1] = m_vValues[ia];
    t.aiData[2] = b;
    t.aiData[3] = m_vValues[ib];
    vNotify(SELECT_LIST_SWAP, &t);
}

void C_SelectListBox::vSetCursor(int iRow) {
    m_oMarks.iSetCurSel(iRow);
    m_oTexts.iSetCurSel(iRow);
}

void C_SelectListBox::vNotifyCursor() {
    T_SelectListNotice t;
    vNotify(SELECT_LIST_CURSOR, &t);
}

void C_SelectListBox::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int iOld = iGetCurSel();
    switch (pEvent->iCode) {
    case KEY_SPACE:
        if (iOld >= 0 && !bIsTitle(iOld)) {
            vSetMark(iOld, !bIsMarked(iOld));
            vDraw();
        }
        break;
    case KEY_UP:
    case KEY_DOWN: {
        // Each box gets its own copy of the key, so what the first does to its event cannot reach
        // the second.
        N_GUI::T_GuiEvent a = tSelectKey(pEvent->iCode), b = a;
        m_oMarks.vOnKey(&a);
        m_oTexts.vOnKey(&b);
        if (iGetCurSel() != iOld) vNotifyCursor();
        break;
    }
    case kSelectShiftUp:
    case kSelectShiftDown: {
        if (!m_bReorder || iGetCount() == 0) break;
        const bool bUp = pEvent->iCode == kSelectShiftUp;
        // The mark box decides whether the cursor can move; if it refuses, nothing is swapped, yet
        // the key still counts as handled. The text box then follows, which makes iOld and the new
        // cursor the two rows to exchange.
        if (!(bUp ? m_oMarks.bCursorUp() : m_oMarks.bCursorDown())) break;
        if (bUp)
            m_oTexts.bCursorUp();
        else
            m_oTexts.bCursorDown();
        vSwapRows(iOld, iGetCurSel());
        vDraw();
        break;
    }
    case kSelectCtrlUp:
    case kSelectCtrlDown: {
        N_GUI::T_GuiEvent a = tSelectKey(pEvent->iCode), b = a;
        m_oMarks.vOnKey(&a);
        m_oTexts.vOnKey(&b);
        const int iNew = iGetCurSel();
        // While a row is dragged the scroll carries it along: the cursor
        // stays on it, so the row takes the place scrolled to.
        if (bHoldsCapture() && iNew != iOld) {
            vSwapRows(iOld, iNew);
            vDraw();
        }
        if (iNew != iOld) vNotifyCursor();
        break;
    }
    // Other keys leave bHandled unset, so they stay open to whoever gets the event next.
    default: return;
    }
    pEvent->bHandled = 1;
}

void C_SelectListBox::vDraw() {
    m_oMarks.vDraw();
    m_oTexts.vDraw();
}

int C_SelectListBox::iRowAt(int32_t x, int32_t y) const {
    const int32_t i = m_oMarks.iItemAt(x, y);
    return i >= 0 ? i : m_oTexts.iItemAt(x, y);
}

bool C_SelectListBox::bHoldsCapture() const { return m_pApplication && m_pApplication->m_pCapture == this; }

// Moves the row under the cursor to iRow one step at a time, so the rows it passes keep their
// order: in A B C D, dragging row 1 to row 3 swaps 1-2 and 2-3 and gives A C D B. Each step sends
// the cursor notice before the swap notice. The loop ends early if the cursor cannot move on.
void C_SelectListBox::vDragTo(int iRow) {
    while (iGetCurSel() != iRow) {
        const int iOld = iGetCurSel();
        const bool bUp = iRow < iOld;
        if (!(bUp ? m_oMarks.bCursorUp() : m_oMarks.bCursorDown())) break;
        if (bUp)
            m_oTexts.bCursorUp();
        else
            m_oTexts.bCursorDown();
        vNotifyCursor();
        vSwapRows(iOld, iGetCurSel());
    }
    vDraw();
}

void C_SelectListBox::vOnButtonDown(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SelectListBox*>(pData);
    const int iOld = p->iGetCurSel();
    const int iMarkRow = p->m_oMarks.iItemAt(pEvent->iX, pEvent->iY);
    const int iRow = p->iRowAt(pEvent->iX, pEvent->iY);
    // iRowAt tries the mark column first, so a hit there makes iMarkRow and iRow the same row. A
    // click on a text only moves the cursor, while one on a mark also toggles it.
    if (iRow >= 0) {
        p->vSetCursor(iRow);
        if (iMarkRow >= 0) p->vSetMark(iRow, !p->bIsMarked(iRow));
    }
    if (p->m_bReorder) {
        if (p->m_pApplication) p->m_pApplication->vSetCapture(p);
        p->vSetMouseMoveHandler(p, &C_SelectListBox::vOnDrag);
        // The screen queue hands on moves only while someone listens.
        if (T_InputQueue* q = pSelectQueue(); q && !p->m_bTrackingMoves) {
            // Saved only when tracking is not already ours; a second press would otherwise store
            // our own setting as the one to put back.
            p->m_bMovesTrackedBefore = q->bSetTrackMoves(true) ? 1 : 0;
            p->m_bTrackingMoves = 1;
        }
    }
    p->vDraw();
    if (p->iGetCurSel() != iOld) p->vNotifyCursor();
}

void C_SelectListBox::vOnDrag(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SelectListBox*>(pData);
    const int n = p->iGetCount();
    const int f = p->m_oTexts.iFontSize();
    // Points outside the control are ignored, and a font size of 0 would divide by zero below.
    // With m_iTop 5 and font 24, a point 50 pixels below the top edge gives row 5 + 50 / 24 = 7.
    if (n == 0 || f <= 0 || !p->bHitTest(pEvent->iX, pEvent->iY)) return;
    // A point below the last row stands for the last row.
    const int iRow = std::min(n - 1, p->m_oTexts.m_iTop + (pEvent->iY - p->m_iY) / f);
    p->vDragTo(iRow);
}

void C_SelectListBox::vOnButtonUp(void* pData, N_GUI::T_GuiEvent*) {
    auto* p = static_cast<C_SelectListBox*>(pData);
    if (!p->m_bReorder) return;
    p->vStopDrag();
}

}  // namespace N_TarnAlarm
