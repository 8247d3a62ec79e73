/*
 * Runs a modal choice of an alarm item from two lists, where the row under the left cursor decides
 * what the right list holds. Keys go through vOnKey and mouse events through the application's
 * dispatch; both refill the right list when the left cursor moves. The loop in bDoModal ends once
 * m_iResult leaves 0, and only then is the item under the two cursors copied into m_tResult. Left
 * rows are built in the order of m_tFolders, so a row number serves directly as a folder index.
 */
#include "alarm/SelectDecisionDialog.h"

#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/Application.h"

#include <cmath>

namespace N_TarnAlarm {

namespace {

constexpr int32_t kiDecisionFrame = 14, kiDecisionText = 15, kiDecisionCursor = 1, kiDecisionIdleCursor = 8;

N_GUI::N_Controls::T_ListItem tDecisionRow(const std::string& s) {
    N_GUI::N_Controls::T_ListItem t;
    t.sText = s;
    t.iColor = kiDecisionText;
    t.iCurColor = kiDecisionText;
    return t;
}

// The frame lies one pixel outside the control on each side, so it does not cover the list's own
// area.
void vFrameOutside(const N_GUI::C_Control& c) {
    N_GUI::vFrameScreenRect(c.m_iX - 1, c.m_iY - 1, c.iRight() + 1, c.iBottom() + 1, kiDecisionFrame);
}

bool bDecisionMoveKey(int32_t k) {
    return k == KEY_PGUP || k == KEY_PGDN || k == KEY_END || k == KEY_HOME || k == KEY_UP || k == KEY_DOWN;
}

}  // namespace

std::string sDecisionItemText(const T_ConditionInfo& t) {
    std::string s = t.m_sItemName;
    if (t.m_vArguments.empty()) return s;
    s += "(";
    for (size_t i = 0; i < t.m_vArguments.size(); ++i) {
        // The comma goes before every argument but the first: arguments 5 and 20 give
        // "name(5,20)".
        if (i) s += ",";
        s += t.sArgumentText(i);
    }
    return s + ")";
}

C_SelectDecisionDialog::C_SelectDecisionDialog() {
    for (auto* l : {&m_oLeft, &m_oRight}) {
        l->vSetBkColor(0, 0);
        l->vSetFontSize(iGetFontSize());
        vAddChild(l);
    }
    m_tFolders.vLoad();
    for (size_t i = 0; i < m_tFolders.vListed().size(); ++i)
        m_oLeft.m_vItems.push_back(tDecisionRow(m_tFolders.pFolder(i)->m_sTitle));
    m_oLeft.iSetCurSel(0);
    vFillRight();
    vSetListFocus(1);
}

C_SelectDecisionDialog::~C_SelectDecisionDialog() = default;

void C_SelectDecisionDialog::vFillRight() {
    m_oRight.m_vItems.clear();
    const int32_t i = m_oLeft.iGetCurSel();
    // With no left row selected, or no folder behind it, the right list simply stays empty.
    if (const T_DecisionFolder* f = i >= 0 ? m_tFolders.pFolder(static_cast<size_t>(i)) : nullptr)
        for (const T_ConditionInfo& t : f->m_vItems) m_oRight.m_vItems.push_back(tDecisionRow(sDecisionItemText(t)));
    m_oRight.iSetCurSel(0);
}

void C_SelectDecisionDialog::vSetListFocus(int32_t iFocus) {
    m_iFocus = iFocus;
    m_oLeft.vSetFocus(iFocus == 1);
    m_oRight.vSetFocus(iFocus == 2);
    // The left cursor stays visible in its idle colour while the right list has the focus, since
    // it still tells which source is shown. The right cursor is hidden instead.
    m_oLeft.m_iCurBkColor = iFocus == 1 ? kiDecisionCursor : kiDecisionIdleCursor;
    m_oRight.m_iCurBkColor = kiDecisionCursor;
    m_oRight.m_bShowCursor = iFocus == 2 ? 1 : 0;
}

void C_SelectDecisionDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    // Splits the width 40 to 60. For a width of 720, a is 286 and b is 428: the left list starts
    // at x + 4 and is 283 wide, the right one starts at x + 291 and is 425 wide, which leaves 4 at
    // the right edge.
    const int32_t a = static_cast<int32_t>(std::lround((iWidth - 6) * 0.4));
    const int32_t b = static_cast<int32_t>(std::lround((iWidth - 6) * 0.6));
    m_oLeft.vSetRect(x + 4, y + 4, a - 3, iHeight - 8);
    m_oRight.vSetRect(x + a + 5, y + 4, b - 3, iHeight - 8);
}

void C_SelectDecisionDialog::vPlace() {
    const int32_t h = iGetFontSize();
    m_oLeft.vSetFontSize(h);
    m_oRight.vSetFontSize(h);
    const int32_t W = 30 * h, H = 10 * h;
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
}

void C_SelectDecisionDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiDecisionFrame);
    vFrameOutside(m_oLeft);
    vFrameOutside(m_oRight);
    m_oLeft.vDraw();
    m_oRight.vDraw();
}

void C_SelectDecisionDialog::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int32_t k = pEvent->iCode;
    const bool bLeft = m_iFocus == 1;
    if (k == KEY_ENTER) {
        if (bLeft) {
            vSetListFocus(2);
            vDraw();
        } else {
            m_iResult = 1;
        }
    } else if (k == KEY_ESC) {
        if (bLeft) {
            m_iResult = 2;
        } else {
            vSetListFocus(1);
            vDraw();
        }
    } else if (bDecisionMoveKey(k)) {
        if (bLeft) {
            m_oLeft.vOnKey(pEvent);
            vFillRight();
            vDraw();
        } else {
            m_oRight.vOnKey(pEvent);
            m_oRight.vDraw();
        }
    } else if (k == KEY_LEFT || k == KEY_RIGHT) {
        const int32_t iWant = k == KEY_LEFT ? 1 : 2;
        if (m_iFocus != iWant) {
            vSetListFocus(iWant);
            vDraw();
        }
    } else {
        // Returning before bHandled is set lets bDoModal pass the key on to the application's
        // dispatch.
        return;
    }
    pEvent->bHandled = 1;
}

bool C_SelectDecisionDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    vPlace();
    // The background has to be saved after vPlace has set the rectangle and before vDraw paints
    // over it.
    vSaveBackground();
    vDraw();
    m_iResult = 0;
    while (m_iResult == 0) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_CLOSING) {
                m_iResult = 2;
                break;
            }
            // A key event with code 0 carries no key; the loop uses it to run the timers.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_REDRAW) {
                vDraw();
                continue;
            }
            vOnKey(&ev);
            if (ev.bHandled) continue;
        }
        // A double click on the right list acts like Enter there. The event is not dispatched, so
        // the row taken is the one the right cursor is already on.
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_LBUTTON_DBLCLK && m_oRight.bHitTest(ev.iX, ev.iY)) {
            vSetListFocus(2);
            m_iResult = 1;
            break;
        }
        // A dispatched event may move the left cursor without passing through vOnKey, so the
        // selection is compared before and after to know when the right list is out of date.
        const int32_t iBefore = m_oLeft.iGetCurSel();
        app.bDispatchEvent(&ev);
        if (m_oLeft.iGetCurSel() != iBefore) {
            vFillRight();
            vDraw();
        }
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    if (m_iResult != 1) return false;
    const int32_t iLeft = m_oLeft.iGetCurSel(), iRight = m_oRight.iGetCurSel();
    // Emptied first, so an earlier choice cannot remain when no valid row is selected. A cancelled
    // dialog returns above and keeps the former result.
    m_tResult = T_ConditionInfo();
    if (iLeft >= 0 && iRight >= 0)
        m_tFolders.bTakeItem(static_cast<size_t>(iLeft), static_cast<size_t>(iRight), m_tResult);
    return true;
}

}  // namespace N_TarnAlarm
