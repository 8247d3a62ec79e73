/*
 * Lays out a modal box by cutting a free rectangle piece by piece, then runs its event loop until
 * a button key, ESC, closing or a redraw request ends it. The dialog owns the items, while its
 * application part holds plain pointers to them under the same ids and gives each item its
 * rectangle when it is added. The size therefore has to be set before the items: setting it again
 * empties the application's map and starts a new free area. Item layouts count in cells F high and
 * F / 2 wide. A click on a button only posts its key, and the loop then treats that key like a
 * typed one.
 */
#include "gui/SplitDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/YesNoDialog.h"

#include <algorithm>

namespace N_DialogBoxes {

namespace {

// The trace names the dialog source and line as the other builds did, so
// that trace filters keep working.
const char* const kSource = "..\\..\\..\\Util\\dialog";

// A font size of zero or less falls back to 16, so the cell sizes worked out from it never
// collapse to nothing.
int iSplitDialogFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 16;
}

// Rounds to the nearest whole pixel for values from zero up: 22.5 gives 23 and 22.4 gives 22.
int32_t R(double v) { return static_cast<int32_t>(v + 0.5); }

void vFill(const N_GUI::C_Control& c, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(c.m_iX, c.m_iY, c.iRight(), c.iBottom());
}

}  // namespace

// ---- application -----------------------------------------------------------

C_SplitApplication::~C_SplitApplication() { vClear(); }

// The free area starts as the whole area less the border on each side: 200 x 100 at (0, 0) with a
// border of 5 leaves 190 x 90 at (5, 5). Components placed in the old area are dropped, since
// their rectangles no longer fit the new cuts.
void C_SplitApplication::vSetArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t iBorder) {
    m_rcArea = T_SplitRect{x, y, w, h};
    m_iBorder = iBorder;
    m_rcFree = T_SplitRect{x + iBorder, y + iBorder, w - 2 * iBorder, h - 2 * iBorder};
    vClear();
}

// Takes the controls out of the application but deletes none of them; in this dialog they belong
// to m_mapItems.
void C_SplitApplication::vClear() {
    for (auto& [id, p] : m_mapComponents)
        if (p) vRemoveControl(p);
    m_mapComponents.clear();
}

// A missing id is written to the trace as well as answered with false, so asking is not silent.
bool C_SplitApplication::bHasComponent(int iId) {
    auto it = m_mapComponents.find(iId);
    if (it == m_mapComponents.end()) {
        iBugOut(0, "此元件不在Map中[%s][%d]", kSource, 2386);
        return false;
    }
    if (!it->second) {
        iBugOut(0, "此元件為NULL[%s][%d]", kSource, 2392);
        return false;
    }
    return true;
}

N_GUI::C_Control* C_SplitApplication::pGetComponent(int iId) {
    auto it = m_mapComponents.find(iId);
    if (it == m_mapComponents.end()) {
        iBugOut(0, "此元件不在Map中[%s][%d]", kSource, 2405);
        return nullptr;
    }
    if (!it->second) {
        iBugOut(0, "此元件為NULL[%s][%d]", kSource, 2411);
        return nullptr;
    }
    return it->second;
}

// The id and the pointer are checked before anything is changed. After false the control has no
// rectangle from here and is not known to the application, so its owner may delete it.
bool C_SplitApplication::bAddComponent(const T_SplitRect& r, N_GUI::C_Control* pControl, int iId) {
    if (m_mapComponents.count(iId)) {
        iBugOut(0, "元件判別碼重覆[%s][%d]", kSource, 2484);
        return false;
    }
    if (!pControl) {
        iBugOut(0, "元件建置失敗[%s][%d]", kSource, 2496);
        return false;
    }
    pControl->vSetRect(r.x, r.y, r.w, r.h);
    m_mapComponents[iId] = pControl;
    vAddControl(pControl);
    return true;
}

// Works with inclusive right and bottom edges, hence the - 1 on the way in and the + 1 on the way
// out. With an area of 200 x 100 at (0, 0) and a border of 5, x is held to 5..194 and y to 5..94.
// A rectangle outside that range shows up as a width or height below one.
T_SplitRect C_SplitApplication::tClip(const T_SplitRect& r) const {
    const int32_t ix = m_rcArea.x + m_iBorder, iy = m_rcArea.y + m_iBorder;
    const int32_t ir = m_rcArea.x + m_rcArea.w - m_iBorder - 1, ib = m_rcArea.y + m_rcArea.h - m_iBorder - 1;
    const int32_t l = std::max(r.x, ix), t = std::max(r.y, iy);
    const int32_t rr = std::min(r.x + r.w - 1, ir), b = std::min(r.y + r.h - 1, ib);
    return T_SplitRect{l, t, rr - l + 1, b - t + 1};
}

T_SplitRect C_SplitApplication::tTopPart(const T_SplitRect& r, double p) const {
    return tClip(T_SplitRect{r.x, r.y, r.w, R(r.h * p)});
}
T_SplitRect C_SplitApplication::tBottomPart(const T_SplitRect& r, double p) const {
    return tClip(T_SplitRect{r.x, r.y + R((1 - p) * r.h), r.w, R(r.h * p)});
}
T_SplitRect C_SplitApplication::tLeftPart(const T_SplitRect& r, double p) const {
    return tClip(T_SplitRect{r.x, r.y, R(r.w * p), r.h});
}
T_SplitRect C_SplitApplication::tRightPart(const T_SplitRect& r, double p) const {
    return tClip(T_SplitRect{r.x + R((1 - p) * r.w), r.y, R(r.w * p), r.h});
}

// Cuts the next piece off the free area and places the control in it. An unknown mode returns
// before the area is touched; a refused id is only found afterwards, when the free area has
// already shrunk.
bool C_SplitApplication::bSplit(int iMode, N_GUI::C_Control* pControl, int iId, double p) {
    T_SplitRect rc;
    switch (iMode) {
        case 0:
            // The piece must be taken before m_rcFree is overwritten. With 190 x 90 free at (5, 5)
            // and p = 0.25, the top part is 23 high (22.5 rounded) and the rest starts at 28. Its
            // height of 67.5 rounds to 68, one row too many, and the clip brings it back to 67.
            rc = tTopPart(m_rcFree, p);
            m_rcFree = tBottomPart(m_rcFree, 1 - p);
            break;
        case 1:
            rc = tLeftPart(m_rcFree, p);
            m_rcFree = tRightPart(m_rcFree, 1 - p);
            break;
        case 2:
            // The last piece takes everything left, whatever the fraction, and leaves an empty
            // free area.
            rc = m_rcFree;
            m_rcFree = T_SplitRect{};
            break;
        default: iBugOut(0, "分割模式不合法[%s][%d]", kSource, 2541); return false;
    }
    return bAddComponent(rc, pControl, iId);
}

// Shares the place of component 0 with a new control on its right, without using the free area.
// Component 0 must be there already. With a width of 190 and p = 0.6 it keeps 76 pixels and the
// new control gets 114.
bool C_SplitApplication::bSplitComponent0(N_GUI::C_Control* pControl, int iId, double p) {
    N_GUI::C_Control* p0 = pGetComponent(0);
    if (!p0) return false;
    // This copy is needed because both parts are cut from the old rectangle, and component 0 is
    // resized before the right part is worked out.
    const T_SplitRect r0{p0->m_iX, p0->m_iY, p0->m_iWidth, p0->m_iHeight};
    const T_SplitRect rLeft = tLeftPart(r0, 1 - p);
    p0->vSetRect(rLeft.x, rLeft.y, rLeft.w, rLeft.h);
    return bAddComponent(tRightPart(r0, p), pControl, iId);
}

// Id 2 is the one vAddEdit gives to the edit field.
bool C_SplitApplication::bFocusEditComponent() {
    N_GUI::C_Control* p = pGetComponent(2);
    if (!p) return false;
    p->vSetFocus(true);
    return true;
}

void C_SplitApplication::vDraw() {
    const int32_t r = m_rcArea.x + m_rcArea.w - 1, b = m_rcArea.y + m_rcArea.h - 1;
    vSetFillStyle(1, 10);
    vDrawBar(m_rcArea.x, m_rcArea.y, r, b);
    // The line lies one pixel inside the edge. With a border of 1 the components would start on
    // that same pixel.
    if (m_iBorder > 2) vDrawRectangleColor(m_rcArea.x + 1, m_rcArea.y + 1, r - 1, b - 1, 15);
    for (auto& [id, p] : m_mapComponents)
        if (p) p->vDraw();
}

// ---- items -------------------------------------------------------------------

C_TextItem::C_TextItem() {
    vSetTextStyle(m_oText, 14, 0);
    vAddChild(&m_oText);
}

void C_TextItem::vSetText(const std::string& sText) { vSetBoxText(m_oText, sText); }

// Centres the text as one block, so the text has to be set first. With F = 16, two lines and a
// longest line of 10 cells, the block is 80 x 32; in an item of 190 x 60 it starts 55 to the right
// and 14 down.
void C_TextItem::vSetRect(int32_t x, int32_t y, int32_t w, int32_t hgt) {
    C_Control::vSetRect(x, y, w, hgt);
    const int32_t F = iSplitDialogFont(), h = F / 2;
    const int32_t iLines = iBoxLineCount(m_oText), wmax = iBoxLongestLine(m_oText);
    m_oText.vSetRect(x + (w - wmax * h) / 2, y + (hgt - F * iLines) / 2, wmax * h, F * iLines);
}

void C_TextItem::vDraw() {
    vFill(*this, 0);
    m_oText.vDraw();
}

C_ButtonItem::C_ButtonItem() {
    vMakeButtonLabel(m_oLabel, true);
    // The key is read when the click comes, so it can be set after construction. The handler keeps
    // the item's address, so the item must stay where it is in memory.
    m_oLabel.vSetEventHandler(MOUSE_LBUTTON_DOWN, this,
                              [](void* p, N_GUI::T_GuiEvent*) { bPostKey(static_cast<C_ButtonItem*>(p)->m_iKey, 0); });
    vAddChild(&m_oLabel);
}

// The label gets one half cell for each byte of its text: 11 bytes at F = 16 make 88 pixels,
// centred in the item.
void C_ButtonItem::vSetRect(int32_t x, int32_t y, int32_t w, int32_t hgt) {
    C_Control::vSetRect(x, y, w, hgt);
    const int32_t F = iSplitDialogFont(), h = F / 2;
    const int32_t lw = h * static_cast<int32_t>(m_oLabel.m_sText.size());
    m_oLabel.vSetRect(x + (w - lw) / 2, y + (hgt - F) / 2, lw, F);
}

void C_ButtonItem::vDraw() {
    vFill(*this, 0);
    m_oLabel.vDraw();
}

C_EditItem::C_EditItem(std::string* psOutput) : m_psOutput(psOutput) {
    vSetTextStyle(m_oEdit, 15, 8);
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) {
        t->m_iMaxLen = 40;
        t->vSetMode("不允許用TAB");
        t->vSetMode("不允許用SPACE");
    }
    // The starting text is loaded before the notify handler is set, so loading it does not write
    // back to the caller's string.
    if (m_psOutput) m_oEdit.vSetTextOfEdit(*m_psOutput);
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) t->vCursorEnd();
    vAddChild(&m_oEdit);
    // The caller's string follows the field while the dialog runs, so it must outlive the item.
    // Leaving with ESC does not put the old text back.
    m_oEdit.vSetNotifyHandler(0, this, [](void* p, N_GUI::T_GuiEvent*) {
        auto* pItem = static_cast<C_EditItem*>(p);
        if (pItem->m_psOutput) *pItem->m_psOutput = pItem->m_oEdit.sGetText();
    });
    vSetFocusHandler(this, [](void* p, N_GUI::T_GuiEvent* e) {
        auto* pItem = static_cast<C_EditItem*>(p);
        if (e->cState) {
            // The inner edit is told of the loss only while it still holds the application's
            // focus; otherwise the focus has already moved to another control.
            pItem->m_oEdit.vSetFocus(true);
        } else if (pItem->m_pApplication && pItem->m_pApplication->m_pFocus == &pItem->m_oEdit) {
            pItem->m_oEdit.vSetFocus(false);
        }
    });
}

void C_EditItem::vSetRect(int32_t x, int32_t y, int32_t w, int32_t hgt) {
    C_Control::vSetRect(x, y, w, hgt);
    const int32_t F = iSplitDialogFont(), h = F / 2;
    m_oEdit.vSetRect(x + h, y + (hgt - F) / 2, w - F, F);
}

void C_EditItem::vOnKey(N_GUI::T_GuiEvent* pEvent) { m_oEdit.vOnKey(pEvent); }

void C_EditItem::vDraw() {
    vFill(*this, 0);
    m_oEdit.vDraw();
}

// ---- dialog ------------------------------------------------------------------

C_SplitDialog::C_SplitDialog() : m_pApplication(std::make_unique<C_SplitApplication>()) {}

C_SplitDialog::~C_SplitDialog() {
    // The application lets go of the components before they are deleted.
    m_pApplication.reset();
    m_mapItems.clear();
}

// Items added earlier lose their place here, though m_mapItems goes on owning them until they are
// replaced or the dialog ends.
void C_SplitDialog::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    if (m_pApplication) m_pApplication->vSetArea(x, y, w, h, m_iBorder);
}

// A column is a full cell F wide here, not a half cell: 20 columns by 6 rows with F = 16 and a
// border of 5 give 330 x 106.
void C_SplitDialog::vSetSize(int iColumns, int iRows) {
    const int32_t F = iSplitDialogFont();
    const int32_t w = iColumns * F + 2 * m_iBorder, h = iRows * F + 2 * m_iBorder;
    vSetRect((iGetScreenWidth() - w) / 2, (iGetScreenHeight() - h) / 2, w, h);
}

// Call this after the try to place the item, because it compares the item with the pointer the
// application holds. A refused item is deleted on return, and the result is then the item that
// already had the id.
N_GUI::C_Control* C_SplitDialog::pKeep(int iId, std::unique_ptr<N_GUI::C_Control> p) {
    N_GUI::C_Control* pRaw = p.get();
    auto it = m_mapItems.find(iId);
    if (it == m_mapItems.end()) {
        m_mapItems.emplace(iId, std::move(p));
        return pRaw;
    }
    // The id is taken: the new item is kept only when it was placed (after
    // a new placement emptied the application, the old one is unused).
    if (m_pApplication && m_pApplication->m_mapComponents.count(iId) &&
        m_pApplication->m_mapComponents[iId] == pRaw)
        it->second = std::move(p);
    return it->second.get();
}

void C_SplitDialog::vAddText(int iId, const std::string& sText, double p) {
    if (!m_pApplication) return;
    auto pItem = std::make_unique<C_TextItem>();
    // The text goes in before the split, as the split sets the rectangle and that centres the text
    // by its size.
    pItem->vSetText(sText);
    C_Control* pRaw = pItem.get();
    m_pApplication->bSplit(0, pRaw, iId, p);
    pKeep(iId, std::move(pItem));
}

// Needs component 0, usually a text, to be added first; the field takes the right-hand share p of
// its width.
void C_SplitDialog::vAddEdit(std::string* psOutput, double p) {
    if (!m_pApplication) return;
    auto pItem = std::make_unique<C_EditItem>(psOutput);
    C_Control* pRaw = pItem.get();
    m_pApplication->bSplitComponent0(pRaw, 2, p);
    pKeep(2, std::move(pItem));
}

void C_SplitDialog::vAddButton(int iMode, int iId, const std::string& sText, int iKey, double p) {
    if (!m_pApplication) return;
    auto pItem = std::make_unique<C_ButtonItem>();
    pItem->m_oLabel.vSetText(sText);
    pItem->m_iKey = iKey;
    m_vKeys.push_back(iKey);
    C_Control* pRaw = pItem.get();
    m_pApplication->bSplit(iMode, pRaw, iId, p);
    pKeep(iId, std::move(pItem));
}

void C_SplitDialog::vDraw() {
    if (m_pApplication) m_pApplication->vDraw();
}

// Other keys are ignored here, so typing into the edit field does not end the dialog.
void C_SplitDialog::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    if (std::find(m_vKeys.begin(), m_vKeys.end(), pEvent->iCode) == m_vKeys.end()) return;
    m_iResultKey = pEvent->iCode;
    m_bRunning = false;
}

bool C_SplitDialog::bDoModal() {
    if (!m_pApplication) return false;
    vSaveBackground();
    vDraw();
    while (m_bRunning) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) {
                m_pApplication->vRunTimers();
                continue;
            }
            // This test comes before the button keys, so a button that stands for ESC also ends
            // the dialog with false.
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) {
                m_iResultKey = ev.iCode;
                vRestoreBackground();
                return false;
            }
            if (ev.iCode == KEY_REDRAW) {
                // The screen behind sees the redraw request too.
                bPostKey(KEY_REDRAW, 0);
                vRestoreBackground();
                return false;
            }
        }
        // The controls get the event before the dialog tests it for a button key, so they have
        // handled the key when the loop ends.
        m_pApplication->bDispatchEvent(&ev);
        vOnKey(&ev);
    }
    vRestoreBackground();
    return true;
}

}  // namespace N_DialogBoxes
