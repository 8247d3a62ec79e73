/*
 * Runs two small modal dialogs, each with an application object that lives only as long as the
 * run. The switch list shows its settings as two lists side by side, marks and names, and keeps
 * their cursor and scroll position in step. The settings are shared with the caller, so a toggle
 * reaches them at once and ESC has to write the old values back. Clicks on the buttons and double
 * clicks are turned into key codes for vOnKey, the one place where a switch changes or the run
 * ends. The interval dialog instead reads its edit field once, on ENTER, and converts the number
 * only on request.
 */
#include "gui/SwitchDialog.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace N_DialogBoxes {

using N_GUI::T_GuiEvent;

namespace {

constexpr int32_t kButtonDown = 0xFFDC, kSwitchDialogDoubleClick = 0xFFDE;

}  // namespace

// ---- the switch list -----------------------------------------------------------

C_OtherSwitchDialog::C_OtherSwitchDialog() {
    vAddChild(&m_tNames);
    vAddChild(&m_tMarks);
    vAddChild(&m_tOk);
    vAddChild(&m_tCancel);
    // Both lists share one hook, as either can be clicked; the hook finds out which one it was
    // from the mouse position.
    m_tNames.vSetPostHook(this, &C_OtherSwitchDialog::vOnListHook);
    m_tMarks.vSetPostHook(this, &C_OtherSwitchDialog::vOnListHook);
    m_tNames.m_iCurBkColor = m_tMarks.m_iCurBkColor = 1;
}

C_OtherSwitchDialog::~C_OtherSwitchDialog() = default;

void C_OtherSwitchDialog::vOnListHook(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_OtherSwitchDialog*>(pData);
    if (pEvent->iCode == kButtonDown) {
        // The list under the mouse moved its cursor; the other follows.
        const bool bInMarks = d->m_tMarks.bHitTest(pEvent->iX, pEvent->iY);
        N_GUI::N_Controls::C_ListBox& from = bInMarks ? d->m_tMarks : d->m_tNames;
        N_GUI::N_Controls::C_ListBox& to = bInMarks ? d->m_tNames : d->m_tMarks;
        to.iSetCurSel(from.iGetCurSel());
        to.vRedrawItems();
    } else if (pEvent->iCode == kSwitchDialogDoubleClick) {
        // A double click acts as SPACE. vOnKey looks at the code alone, so the other fields of the
        // event keep their defaults.
        T_GuiEvent ev;
        ev.iCode = 32;
        d->vOnKey(&ev);
    }
}

// Serves both buttons: a position outside the OK label counts as cancel.
void C_OtherSwitchDialog::vOnButton(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_OtherSwitchDialog*>(pData);
    T_GuiEvent ev;
    ev.iCode = d->m_tOk.bHitTest(pEvent->iX, pEvent->iY) ? 13 : 27;
    d->vOnKey(&ev);
}

// The whole list is checked before any member changes, so after false the dialog still has its
// former settings. On success the rectangle is set last, since the layout needs the number of
// settings.
bool C_OtherSwitchDialog::bSetSettings(std::vector<std::shared_ptr<BoolSetting>> vSettings) {
    if (vSettings.empty()) return false;
    for (const auto& p : vSettings)
        if (!p || !p->m_pszText || !p->m_pszText[0]) return false;
    m_vSettings = std::move(vSettings);
    // ESC goes back to the values the dialog opened with, also for settings
    // a caller keeps from one run to the next.
    for (auto& p : m_vSettings) p->m_bDefault = p->m_bValue;
    size_t uLongest = 0;
    for (const auto& p : m_vSettings) uLongest = std::max(uLongest, std::strlen(p->m_pszText.get()));
    // Counted in half cells. The 4 extra ones are the mark column, and the + 1 below adds half a
    // cell of margin on each side. A longest name of 20 bytes gives 24, so with F = 16 the width
    // is 13 * 16 + 6 = 214, of which the names get 160, just 20 half cells.
    m_dMaxTextLength = std::max(21.0, static_cast<double>(uLongest) + 4);
    const int F = iGetFontSize();
    const int n = static_cast<int>(m_vSettings.size());
    // The height is n rows plus 3: half a row above the lists, one empty row, the buttons, and
    // half a row below.
    const int W = static_cast<int>((m_dMaxTextLength * 0.5 + 1) * F + 6), H = F * (n + 3) + 6;
    for (N_GUI::N_Controls::C_ListBox* l : {&m_tMarks, &m_tNames}) l->vSetFontSize(F);
    m_tNames.m_vItems.clear();
    for (const auto& p : m_vSettings) {
        N_GUI::N_Controls::T_ListItem it;
        it.sText = p->m_pszText.get();
        it.iColor = 14;
        it.iCurColor = 12;
        m_tNames.m_vItems.push_back(it);
    }
    vFillMarks();
    m_tOk.vSetText("確認(ENTER)");
    m_tCancel.vSetText("取消(ESC)");
    for (N_GUI::N_Controls::C_Lable* l : {&m_tOk, &m_tCancel}) {
        l->vSetTextColor(11);
        l->vSetFontSize(F);
        vEnableLabelHover(*l);
        l->vSetEventHandler(kButtonDown, this, &C_OtherSwitchDialog::vOnButton);
    }
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    return true;
}

// Rebuilds the marks from the settings. Cursor row and scroll position are read before the items
// are cleared and put back afterwards, so a toggle does not move the list.
void C_OtherSwitchDialog::vFillMarks() {
    const int32_t iCur = m_tMarks.iGetCurSel();
    const int32_t iTop = m_tMarks.m_iTop, iRow = m_tMarks.m_iCurRow;
    m_tMarks.m_vItems.clear();
    for (const auto& p : m_vSettings) {
        N_GUI::N_Controls::T_ListItem it;
        it.sText = p->m_bValue ? " o " : " ";
        it.iColor = it.iCurColor = 12;
        m_tMarks.m_vItems.push_back(it);
    }
    if (iCur >= 0) {
        m_tMarks.m_iTop = iTop;
        m_tMarks.m_iCurRow = iRow;
    }
}

// With F = 16 and x = 0 the marks start at 11 and are 32 wide, and the names follow at 43. Both
// lists get the same top and height, which keeps each mark beside its name.
void C_OtherSwitchDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = iGetFontSize();
    const int n = static_cast<int>(m_vSettings.size());
    const int x0 = static_cast<int>(x + F * 0.5 + 3), y0 = static_cast<int>(y + F * 0.5 + 3);
    m_tMarks.vSetRect(x0, y0, 2 * F, F * n);
    m_tNames.vSetRect(x0 + 2 * F, y0, iWidth - 3 * F - 6, F * n);
    const int yb = static_cast<int>(y + iHeight - 1.5 * F - 3);
    m_tOk.vSetRect(x0, yb, static_cast<int>(5.5 * F), F);
    m_tCancel.vSetRect(x0 + 6 * F, yb, static_cast<int>(4.5 * F), F);
}

void C_OtherSwitchDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 10);
    N_GUI::vFrameScreenRect(m_iX + 3, m_iY + 3, iRight() - 3, iBottom() - 3, 10);
    m_tMarks.vDraw();
    m_tNames.vDraw();
    m_tOk.vDraw();
    m_tCancel.vDraw();
}

void C_OtherSwitchDialog::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent) return;
    switch (pEvent->iCode) {
    case 32: {
        // The names list decides which setting is meant; with no valid row nothing is toggled or
        // redrawn.
        const int32_t i = m_tNames.iGetCurSel();
        if (i < 0 || i >= static_cast<int32_t>(m_vSettings.size())) return;
        m_vSettings[static_cast<size_t>(i)]->m_bValue = !m_vSettings[static_cast<size_t>(i)]->m_bValue;
        vFillMarks();
        vDraw();
        break;
    }
    case 134:
    case 136: {
        T_GuiEvent ev;
        ev.iCode = pEvent->iCode;
        // Only the names list works out the move. The marks take over its selection and then its
        // scroll values, so both end with the same rows in view.
        m_tNames.vOnKey(&ev);
        m_tMarks.iSetCurSel(m_tNames.iGetCurSel());
        m_tMarks.m_iTop = m_tNames.m_iTop;
        m_tMarks.m_iCurRow = m_tNames.m_iCurRow;
        m_tMarks.vRedrawItems();
        break;
    }
    case 13:
        // The settings already hold the new values, so ENTER only has to end the run.
        m_iResult = 1;
        break;
    case 27:
    case N_GUI::GUI_CODE_CLOSING:
        // ESC and closing give the same result code as ENTER; the caller sees the difference only
        // in the values.
        for (auto& p : m_vSettings) p->m_bValue = p->m_bDefault;
        m_iResult = 1;
        break;
    default:
        break;
    }
}

void C_OtherSwitchDialog::vRun() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    // Clearing the result lets the same dialog be run again.
    m_iResult = 0;
    vSaveBackground();
    vDraw();
    T_GuiEvent ev = N_GUI::vGetEvent();
    vOnKey(&ev);
    while (m_iResult == 0) {
        // Keys reach the lists through vOnKey only; the mouse goes through
        // the application (a pressed list takes the focus, and a key given
        // to it as well would move it twice).
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE)
            app.bDispatchEvent(&ev);
        else
            app.vRunTimers();
        // A click on a button ends the run inside the dispatch. Without this test the loop would
        // first wait for one more event and take it from the screen behind.
        if (m_iResult != 0) break;
        ev = N_GUI::vGetEvent();
        vOnKey(&ev);
    }
    vRestoreBackground();
    // The application is local and ends here, while the dialog may live on.
    app.vRemoveControl(this);
}

// ---- the interval dialog ---------------------------------------------------------

C_SetTimeDialog::C_SetTimeDialog(int32_t iKind) {
    if (iKind == 0) m_tCaption.vSetText("自動排序時間：");
    if (iKind == 1) m_tCaption.vSetText("自動更新時間：");
    if (iKind == kSortSeconds) m_tCaption.vSetText("自動排序時間(秒)：");
    m_tCaption.vSetTextColor(15);
    if (N_GUI::N_Controls::C_TextBase* p = m_tEdit.pText()) p->m_iMaxLen = 3;
    vAddChild(&m_tEdit);
}

C_SetTimeDialog::~C_SetTimeDialog() = default;

void C_SetTimeDialog::vSetValue(int32_t iValue) {
    m_iValue = iValue < 1 ? 1 : iValue;
    m_tEdit.vSetTextOfEdit(std::to_string(m_iValue));
}

// On false iOut is left untouched. With the default minimum of 2, a value of 1 is refused and 5
// gives 5000.
bool C_SetTimeDialog::bGetMilliseconds(int32_t& iOut) const {
    if (m_iValue < m_iMinSeconds) return false;
    iOut = m_iValue * 1000;
    return true;
}

void C_SetTimeDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_tCaption.iFontSize();
    // The longer of the two caption lines sets the width, half a cell for each byte; the edit
    // field gets what remains of the row.
    const int lw = F / 2 * static_cast<int>(std::max(m_tCaption.m_sText.size(), m_tCaption.m_sText2.size()));
    const int yc = y + (iHeight - 2 * F) / 2;
    m_tCaption.vSetRect(x + 3, yc, lw, F);
    m_tEdit.vSetFontSize(F);
    m_tEdit.vSetRect(x + lw + 3, yc, iWidth - lw - 6, F);
}

void C_SetTimeDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 14);
    m_tCaption.vDraw();
    m_tEdit.vDraw();
}

bool C_SetTimeDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    const int F = m_tCaption.iFontSize();
    vSetRect((iGetScreenWidth() - 15 * F - 6) / 2, (iGetScreenHeight() - 2 * F - 6) / 2, 15 * F + 6, 2 * F + 6);
    m_tEdit.vSetFocus(true);
    vSaveBackground();
    if (N_GUI::N_Controls::C_TextBase* p = m_tEdit.pText()) {
        // Puts the cursor behind the last character. The max keeps the line number at 0 when the
        // document reports no lines.
        p->m_iCurLine = std::max(0, p->m_tDoc.iLineCount() - 1);
        p->m_iCurCol = p->m_tDoc.iLineLength(p->m_iCurLine);
        p->m_iWantCol = p->m_iCurCol;
    }
    vDraw();
    bool bResult = false;
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == N_GUI::GUI_CODE_CLOSING || (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 27)) break;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 13) {
            // Text without a leading number reads as 0. It is still accepted here, and
            // bGetMilliseconds then refuses it because it is below the minimum. Leaving by ESC or
            // closing keeps the former value.
            m_iValue = static_cast<int32_t>(std::strtol(m_tEdit.sGetText().c_str(), nullptr, 10));
            bResult = true;
            break;
        }
        if (ev.iCode == 0) {
            app.vRunTimers();
            continue;
        }
        // Empty in this class, but virtual: a derived dialog sees the event here before the edit
        // field does.
        vOnKey(&ev);
        app.bDispatchEvent(&ev);
    }
    // The focus is given up while the local application still exists.
    m_tEdit.vSetFocus(false);
    vRestoreBackground();
    app.vRemoveControl(this);
    return bResult;
}

}  // namespace N_DialogBoxes
