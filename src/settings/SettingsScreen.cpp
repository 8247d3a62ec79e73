/*
 * Runs the settings screen as an event loop: a page list at the left, parallel caption and value
 * columns at the right, and a help box under them unless the page list has the focus. Edits change
 * only the text in the value column; vSyncPage hands the columns to the catalogue through
 * vCommitPage, and iRun has the catalogue saved once the user agrees. m_cFocusArea ('L', 'R' or
 * 'B') decides layout, frames and what ESC does, so it has to follow m_pFocus. m_iPage names the
 * page the columns hold, which must be committed before another is loaded.
 */
#include "settings/SettingsScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/TextBase.h"
#include "gui/YesNoDialog.h"
#include "settings/SettingsRules.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include <cmath>

namespace N_SetUpSys {

namespace {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_ListBox;

// The modifier is ORed into the key code, so a combination is a single constant that can serve as
// a case label.
constexpr int kKeyCtrlTab = KEY_CTRL | KEY_TAB;
constexpr int kKeyCtrlUp = KEY_CTRL | KEY_UP;
constexpr int kKeyCtrlDown = KEY_CTRL | KEY_DOWN;
constexpr int kKeyShiftUp = KEY_SHIFT | KEY_UP;
constexpr int kKeyShiftDown = KEY_SHIFT | KEY_DOWN;

int iScreenFont() {
    const int f = iGetFontSize();
    // The fallback also keeps the division by the font size in vLayoutPageList away from zero.
    return f > 0 ? f : 16;
}

// Lets the key methods be called with any event: mouse events, null and keys already marked as
// handled drop out here.
bool bIsKey(const T_GuiEvent* p) { return p && p->iKind == N_GUI::GUI_EVENT_KEY && !p->bHandled; }

// The same key given to a list as a fresh event.
void vSendListKey(C_ListBox& rList, int iCode) {
    // Each list gets its own event object, so whatever one list does to its event cannot reach the
    // other list or the caller's event.
    T_GuiEvent ev;
    ev.iCode = iCode;
    rList.vOnKey(&ev);
}

int32_t iRounded(double d) { return static_cast<int32_t>(std::lround(d)); }

void vSetupLabel(N_GUI::N_Controls::C_Lable& l, const char* psz, int32_t iColor) {
    l.vSetText(psz);
    l.vSetFontSize(iScreenFont());
    l.vSetTextColor(iColor, 0);
    l.vSetBkColor(0, 0);
}

// The void pointer is the dialog passed to vSetEventHandler, not the label that was clicked. The
// first two handlers change the choice only; the last two set m_iClickedButton, the variable
// bDoModal gives to its loop.
void vYesNoPickFirst(void* p, T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->vSelect(1); }
void vYesNoPickSecond(void* p, T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->vSelect(2); }
void vYesNoClickOk(void* p, T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->m_iClickedButton = 1; }
void vYesNoClickCancel(void* p, T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->m_iClickedButton = 2; }

}  // namespace

// ---------------------------------------------------------------------------
// The two-choice dialog

C_YesNoDialog::C_YesNoDialog() {
    vSetupLabel(m_oPrompt, "設定參數:", 10);
    vSetupLabel(m_oFirst, "開啟", 14);
    vSetupLabel(m_oSecond, "不開啟", 14);
    vSetupLabel(m_oOk, "確認(ENTER)", 11);
    vSetupLabel(m_oCancel, "取消(ESC)", 11);
    N_GUI::N_Controls::vEnableLabelHover(m_oOk);
    N_GUI::N_Controls::vEnableLabelHover(m_oCancel);
    for (auto* p : {&m_oPrompt, &m_oFirst, &m_oSecond, &m_oOk, &m_oCancel}) vAddChild(p);
    m_oFirst.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vYesNoPickFirst);
    m_oSecond.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vYesNoPickSecond);
    m_oOk.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vYesNoClickOk);
    m_oCancel.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vYesNoClickCancel);
    // The dialog starts on the second choice; vSelectByValue overrides this before the dialog is
    // shown.
    vSelect(2);
}

C_YesNoDialog::~C_YesNoDialog() = default;

// Only the texts change here. The label widths follow in vSetRect, so this has to be called before
// bDoModal, which does the layout.
void C_YesNoDialog::vSetChoices(const std::string& sFirst, const std::string& sSecond) {
    m_oFirst.vSetText(sFirst);
    m_oSecond.vSetText(sSecond);
}

// Anything but an exact "Y" picks the second choice, including an empty value or a lower-case "y".
void C_YesNoDialog::vSelectByValue(const std::string& sValue) { vSelect(sValue == "Y" ? 1 : 2); }

void C_YesNoDialog::vSelect(int iChoice) {
    // Any number other than 1 counts as 2, so m_iChoice stays a valid choice.
    m_iChoice = iChoice == 1 ? 1 : 2;
    N_GUI::N_Controls::C_Lable& rOn = m_iChoice == 1 ? m_oFirst : m_oSecond;
    N_GUI::N_Controls::C_Lable& rOff = m_iChoice == 1 ? m_oSecond : m_oFirst;
    rOn.vSetBkColor(8, 0);
    rOff.vSetBkColor(0, 0);
    // Before the dialog belongs to an application only the colours are set; there is no focus to
    // take and nothing to draw on yet.
    if (m_pApplication) {
        rOn.vSetFocus(true);
        rOn.vDraw();
        rOff.vDraw();
    }
}

void C_YesNoDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int32_t F = iScreenFont(), h = F / 2;
    // The width is half a font size for each byte of the text, not for each character.
    auto iWidth = [h](const N_GUI::N_Controls::C_Lable& l) { return h * static_cast<int32_t>(l.m_sText.size()); };
    // The height left by two text rows is split into three equal gaps. With F = 16 and H = 56 a
    // gap is 8, so the rows start at y + 8 and y + 32.
    const int32_t c3 = (H - 2 * F) / 3;
    int32_t xr = x + h;
    m_oPrompt.vSetRect(xr, y + c3, iWidth(m_oPrompt), F);
    xr += iWidth(m_oPrompt) + h;
    m_oFirst.vSetRect(xr, y + c3, iWidth(m_oFirst), F);
    xr += iWidth(m_oFirst) + 2 * F;
    m_oSecond.vSetRect(xr, y + c3, iWidth(m_oSecond), F);
    const int32_t yr = y + F + 2 * c3;
    const int32_t ow = iWidth(m_oOk), cw = iWidth(m_oCancel);
    // Centres the two buttons, with the gap h between them, as one block.
    const int32_t xo = x + (W - h - ow - cw) / 2;
    m_oOk.vSetRect(xo, yr, ow, F);
    m_oCancel.vSetRect(xo + ow + h, yr, cw, F);
}

void C_YesNoDialog::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, iRight(), iBottom());
    vDrawRectangleColor(m_iX, m_iY, iRight(), iBottom(), 14);
    for (auto* p : {&m_oPrompt, &m_oFirst, &m_oSecond, &m_oOk, &m_oCancel}) p->vDraw();
}

bool C_YesNoDialog::bDoModal() {
    N_GUI::C_Application app;
    // The dialog runs in an application of its own, which lives only as long as this call; it is
    // taken out again below before that object is destroyed.
    app.vAddControl(this);
    const int32_t F = iScreenFont();
    const int32_t W = 15 * F, H = static_cast<int32_t>(3.5 * F);
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    // Repeated although the choice is unchanged: now that the dialog has been added to an
    // application, the chosen label also gets the focus.
    vSelect(m_iChoice);
    vDraw();
    // Cleared before the loop starts, so that a click left from an earlier run does not answer
    // this one.
    m_iClickedButton = 0;
    const bool bResult = N_DialogBoxes::bRunOkCancelLoop(app, m_iClickedButton, [this](int32_t k) {
        if (k == KEY_LEFT) vSelect(1);
        if (k == KEY_RIGHT) vSelect(2);
    });
    app.vRemoveControl(this);
    return bResult;
}

int32_t C_KeyInDialog::iDialogUnit() {
    // Falls back to 24 when the edit has no text box yet or its font size is not positive.
    const N_GUI::N_Controls::C_TextBase* p = m_oEdit.pText();
    const int f = p ? p->iFontSize() : 0;
    return f > 0 ? f : 24;
}

// ---------------------------------------------------------------------------
// The node file

bool bValidNodeId(const std::string& s) {
    // Exactly eight hexadecimal digits in either case: "0A1b2C3d" passes, "0A1B2C3" is one too
    // short. Since only digits and A to F get through, the id cannot contain a path separator or a
    // dot.
    if (s.size() != 8) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string sNodeConfigPath() {
    if (!bValidNodeId(g_tLan.sNodeId)) {
        // At most 16 characters of the rejected id go into the trace. The empty path returned
        // below makes the screen skip the node's values and makes bSave fail.
        iBugOut(0, "[系統設定] 節點代號[%s]不是8位16進位數字，不讀寫節點設定", g_tLan.sNodeId.substr(0, 16).c_str());
        return std::string();
    }
    return sNodeFile("CONFIG.DAT");
}

// ---------------------------------------------------------------------------
// The screen

C_SetUpSysApplication::C_SetUpSysApplication()
    : m_bLanClient(rBoxServices().bIsLanClient()), m_sConfigPath(sConfigPathText()) {
    // Only a LAN client asks for the node path; elsewhere it stays empty and is not used.
    if (m_bLanClient) m_sNodePath = sNodeConfigPath();
    vConstruct();
}

// Takes the mode and both paths as given, without the node id check of sNodeConfigPath. An empty
// node path on a LAN client means no overlay on opening and a failed save.
C_SetUpSysApplication::C_SetUpSysApplication(const std::string& sConfigPath, bool bLanClient,
                                             const std::string& sNodePath)
    : m_bLanClient(bLanClient), m_sConfigPath(sConfigPath), m_sNodePath(sNodePath) {
    vConstruct();
}

C_SetUpSysApplication::~C_SetUpSysApplication() = default;

// Shared by both constructors, which must have set the mode and the paths before. The order
// matters: the catalogue is built before the node's values are laid over it, and both precede
// vLoadPage, which copies the rows into the columns.
void C_SetUpSysApplication::vConstruct() {
    m_oTitle.vSetText("系 統 設 定");
    m_oTitle.vSetBkColor(8, 0);
    m_oTitle.vSetTextColor(15, 0);
    m_oTitle.m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
    m_oTitle.m_iVAlign = N_GUI::N_Controls::ALIGN_MIDDLE;
    vAddControl(&m_oTitle);
    // The title takes focus events only to pass the focus back to the area that had it.
    m_oTitle.vSetFocusHandler(this, &C_SetUpSysApplication::vOnTitleFocus);
    vBuildPageList();
    vInitSettingLists();
    m_tCatalogue.vBuildCatalogue(m_sConfigPath);
    if (m_bLanClient && !m_sNodePath.empty()) m_tCatalogue.vLoadNodeValues(m_sNodePath);
    // Comes after the node's values, which may change running settings, and before anything is
    // drawn.
    vLayout();
    // The list cursor starts on entry 0, so for a LAN client page 2 has to be the first page that
    // bNodePage accepts.
    m_iPage = m_bLanClient ? 2 : 0;
    vLoadPage(m_iPage);
    m_oPageList.iSetCurSel(0);
    vColumnsToFirstRow();
    m_oPageList.m_iCurBkColor = 1;
    vColumnCursors(false, 1);
    m_oPageList.vSetFocus(true);
    m_cFocusArea = 'L';
}

// Rows of the page list and of both columns are built here, so they share the same pair of
// colours.
void C_SetUpSysApplication::vAddRow(C_ListBox& rList, const std::string& sText) {
    N_GUI::N_Controls::T_ListItem t;
    t.sText = sText;
    t.iColor = 14;
    t.iCurColor = 12;
    rList.m_vItems.push_back(t);
}

void C_SetUpSysApplication::vBuildPageList() {
    m_oPageList.m_vItems.clear();
    // On a LAN client the pages left out shift the entries, so a row number is no page index
    // there; iPageOfEntry finds the page by name instead. Stand-alone, row and page index are
    // equal.
    for (int i = 0; i < kSetUpPageCount; ++i)
        if (!m_bLanClient || bNodePage(i)) vAddRow(m_oPageList, pszSetUpPageName(i));
    // Added last in both modes. Stand-alone its row number is kSetUpPageCount, one past the last
    // page index.
    vAddRow(m_oPageList, kSetUpDoneEntry);
    m_oPageList.vSetBkColor(0, 0);
    vAddControl(&m_oPageList);
    m_oPageList.vSetFocusHandler(this, &C_SetUpSysApplication::vOnPageListFocus);
    m_oPageList.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SetUpSysApplication::vOnPageListPress);
    m_oPageList.vSetDoubleClickHandler(this, &C_SetUpSysApplication::vOnPageListDouble);
}

// The captions and values are separate list boxes that must act as one table, hence the shared
// focus and double-click handlers. The press handlers differ, because each has to copy its own
// cursor to the other list.
void C_SetUpSysApplication::vInitSettingLists() {
    N_DialogBoxes::vSetTextStyle(m_oHelp, 11, 0);
    vAddControl(&m_oCaptions);
    vAddControl(&m_oValues);
    vAddControl(&m_oHelp);
    m_oHelp.vSetFocusHandler(this, &C_SetUpSysApplication::vOnHelpFocus);
    for (C_ListBox* p : {&m_oCaptions, &m_oValues}) {
        p->vSetBkColor(0, 0);
        p->m_iCurBkColor = 1;
        p->vSetFocusHandler(this, &C_SetUpSysApplication::vOnColumnFocus);
        p->vSetDoubleClickHandler(this, &C_SetUpSysApplication::vOnColumnDouble);
    }
    m_oCaptions.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SetUpSysApplication::vOnCaptionPress);
    m_oValues.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SetUpSysApplication::vOnValuePress);
}

int C_SetUpSysApplication::iPageOfEntry(const std::string& sEntry) const {
    for (int i = 0; i < kSetUpPageCount; ++i)
        if (sEntry == pszSetUpPageName(i)) return i;
    // Also the answer for the way-out entry, which is not a page name.
    return -1;
}

std::string C_SetUpSysApplication::sEntryAtCursor() const {
    const int32_t s = m_oPageList.iGetCurSel();
    // An empty text stands for no selection; it matches neither a page name nor the way-out entry.
    return s < 0 ? std::string() : m_oPageList.m_vItems[static_cast<size_t>(s)].sText;
}

// Refills both columns and m_vbKeyIn in step, so that one row number is good for all three.
// Unsaved text in the columns is lost, so vCommitPage has to come first.
void C_SetUpSysApplication::vLoadPage(int iPage) {
    m_oCaptions.m_vItems.clear();
    m_oValues.m_vItems.clear();
    m_vbKeyIn.clear();
    // The columns are already cleared at this point, so an index out of range leaves an empty
    // page.
    if (iPage < 0 || iPage >= static_cast<int>(m_tCatalogue.vPages().size())) return;
    for (const T_SetUpItem& t : m_tCatalogue.vPages()[static_cast<size_t>(iPage)]) {
        vAddRow(m_oCaptions, t.sCaption);
        // The column holds the shown form, which for a row with labels is the label and not "Y" or
        // "N".
        vAddRow(m_oValues, t.sShown());
        m_vbKeyIn.push_back(t.bKeyIn);
    }
}

// Values go back as shown, labels included. When the row counts differ the catalogue refuses the
// page and traces it, and this method carries on without a result.
void C_SetUpSysApplication::vCommitPage(int iPage) {
    std::vector<std::string> vCaptions, vValues;
    for (const auto& t : m_oCaptions.m_vItems) vCaptions.push_back(t.sText);
    for (const auto& t : m_oValues.m_vItems) vValues.push_back(t.sText);
    m_tCatalogue.bCommitPage(iPage, vCaptions, vValues);
}

// Sets the cursor and bar of both columns together, so they look like one row. Callers use bar
// colour 1 for the column area in use and 8 when the focus is elsewhere.
void C_SetUpSysApplication::vColumnCursors(bool bShow, int32_t iBar) {
    for (C_ListBox* p : {&m_oCaptions, &m_oValues}) {
        p->m_bShowCursor = bShow ? 1 : 0;
        p->m_iCurBkColor = iBar;
    }
}

void C_SetUpSysApplication::vColumnsToFirstRow() {
    m_oCaptions.iSetCurSel(0);
    m_oValues.iSetCurSel(0);
}

// ---------------------------------------------------------------------------
// Layout and drawing

void C_SetUpSysApplication::vLayout() {
    const int32_t W = iGetScreenWidth(), H = iGetScreenHeight(), f = iScreenFont();
    m_tScreen = {0, 0, W, H};
    m_tTitle = {0, 0, W, f};
    m_oTitle.vSetFontSize(f);
    m_oTitle.vSetRect(0, 0, W, f);
    const int32_t iInset = 13;  // 10, then 3 more
    // On a 1024 by 768 screen with font 16 the body is at 13, 29 and measures 998 by 726.
    m_tBody = {iInset, f + iInset, W - 2 * iInset, H - f - 2 * iInset};
    // The page list gets 30 percent of the body: 299 of 998. Each area is then inset by 3 on all
    // sides, which leaves 293 for the pages and 693 for the settings.
    const int32_t wPage = iRounded(m_tBody.w * 0.3);
    m_tPageArea = {m_tBody.x + 3, m_tBody.y + 3, wPage - 6, m_tBody.h - 6};
    m_tSettingArea = {m_tBody.x + wPage + 3, m_tBody.y + 3, m_tBody.w - wPage - 6, m_tBody.h - 6};
    vLayoutPageList();
    vLayoutSettingLists();
}

void C_SetUpSysApplication::vLayoutPageList() {
    const int32_t f = iScreenFont();
    m_oPageList.vSetFontSize(f);
    m_oPageList.vSetRect(m_tPageArea.x + 2, m_tPageArea.y + 2, m_tPageArea.w - 4, m_tPageArea.h - 4);
    // Only whole rows count: an inner height of 716 with font 16 gives 44.
    m_oPageList.m_iPageRows = (m_tPageArea.h - 4) / f;
}

void C_SetUpSysApplication::vLayoutSettingLists() {
    const int32_t f = iScreenFont();
    const int32_t x = m_tSettingArea.x + 2, y = m_tSettingArea.y + 2;
    const int32_t w = m_tSettingArea.w - 4, h = m_tSettingArea.h - 4;
    const int32_t wCaption = iRounded(w * 0.55);
    // With the focus on the page list the columns use the full height; otherwise they get 60
    // percent and the help box the rest. An inner height of 716 gives 430 for the columns and 716
    // - 430 - 18 = 268 for the help.
    const bool bFull = m_cFocusArea == 'L';
    const int32_t hColumns = bFull ? h : iRounded(h * 0.6);
    for (C_ListBox* p : {&m_oCaptions, &m_oValues}) p->vSetFontSize(f);
    m_oCaptions.vSetRect(x, y, wCaption, hColumns);
    // The value column takes what the caption column leaves, so rounding opens no gap between
    // them.
    m_oValues.vSetRect(x + wCaption, y, w - wCaption, hColumns);
    // Out of reach of the pointer while the page list has the focus.
    if (bFull)
        m_oHelp.vSetRect(-1, -1, 0, 0);
    else
        m_oHelp.vSetRect(x, y + hColumns, w, std::max(0, h - hColumns - 18));
}

void C_SetUpSysApplication::vDrawScreen() {
    // The drawing call takes the last pixel and not the size, hence the - 1.
    auto vFrame = [](const T_Box& b, int32_t iColor) { N_GUI::vFrameScreenRect(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1, iColor); };
    N_GUI::vFillScreenRect(0, 0, m_tScreen.w - 1, m_tScreen.h - 1, 0);
    vFrame(m_tBody, 14);
    vFrame(m_tPageArea, 14);
    vFrame(m_tSettingArea, 14);
    m_oTitle.vDraw();
    m_oPageList.vDraw();
    // Laid out again on each draw, because the split depends on m_cFocusArea, which may have
    // changed since the last one.
    vLayoutSettingLists();
    m_oCaptions.vDraw();
    m_oValues.vDraw();
    // Taken from the outer area, while the columns use the inner one, so the two splits differ
    // slightly: 432 of 720 against 430 of 716. The highlighted frame comes last so that it lies
    // over the plain ones.
    const int32_t hUpper = iRounded(m_tSettingArea.h * 0.6);
    if (m_cFocusArea == 'L')
        vFrame(m_tPageArea, 12);
    else if (m_cFocusArea == 'R')
        vFrame({m_tSettingArea.x, m_tSettingArea.y, m_tSettingArea.w, hUpper}, 12);
    else
        vFrame({m_tSettingArea.x, m_tSettingArea.y + hUpper, m_tSettingArea.w, m_tSettingArea.h - hUpper}, 12);
}

void C_SetUpSysApplication::vDrawHelp() {
    // vDrawScreen does not draw the help box, so callers follow it with this. With the page list
    // in focus the box has no size and is skipped.
    if (m_cFocusArea != 'L') m_oHelp.vDraw();
}

void C_SetUpSysApplication::vShowHelp() {
    const int32_t r = m_oCaptions.iGetCurSel();
    // Without a selected row the catalogue is asked for an empty caption.
    const std::string sCaption = r < 0 ? std::string() : m_oCaptions.m_vItems[static_cast<size_t>(r)].sText;
    // The catalogue answers the shared text of the download rows and
    // "無選項說明" for a caption without its own.
    N_DialogBoxes::vSetBoxText(m_oHelp, m_tCatalogue.sHelpOf(sCaption));
}

// ---------------------------------------------------------------------------
// Focus

void C_SetUpSysApplication::vFocusPageList() {
    m_oPageList.m_iCurBkColor = 1;
    // The area is set before the focus moves, since a focus handler that runs during the move
    // draws the screen by m_cFocusArea. The test below avoids giving the focus to a control that
    // already has it.
    m_cFocusArea = 'L';
    if (m_pFocus != &m_oPageList) m_oPageList.vSetFocus(true);
}

void C_SetUpSysApplication::vFocusSettingList() {
    vColumnCursors(true, 1);
    m_oPageList.m_iCurBkColor = 8;
    m_cFocusArea = 'R';
    if (m_pFocus != &m_oCaptions) m_oCaptions.vSetFocus(true);
}

void C_SetUpSysApplication::vFocusHelp() {
    m_cFocusArea = 'B';
    if (m_pFocus != &m_oHelp) m_oHelp.vSetFocus(true);
}

bool C_SetUpSysApplication::bTakeSettingFocus() {
    // Both columns can get the focus by mouse, but keys are handled as if the captions had it. The
    // answer is true when either column had the focus, provided the captions accept it.
    if (m_pFocus == &m_oValues) m_oCaptions.vSetFocus(true);
    return m_pFocus == &m_oCaptions;
}

void C_SetUpSysApplication::vEnterSettings() {
    // The area must be 'R' before drawing, or the columns would take the full height and vDrawHelp
    // would draw nothing.
    vFocusSettingList();
    vDrawScreen();
    vShowHelp();
    vDrawHelp();
}

void C_SetUpSysApplication::vOnPageListFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    if (pEvent->cState) {
        p->m_oPageList.m_iCurBkColor = 1;
        // Hides the column cursor but keeps its bar colour. The return to the first row means that
        // a later entry into the settings starts at the top.
        p->vColumnCursors(false, p->m_oCaptions.m_iCurBkColor);
        p->vColumnsToFirstRow();
        p->m_cFocusArea = 'L';
        p->vDrawScreen();
    } else {
        p->m_oPageList.m_iCurBkColor = 8;
    }
    p->m_oPageList.vDraw();
}

void C_SetUpSysApplication::vOnPageListPress(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    const int32_t i = p->m_oPageList.iItemAt(pEvent->iX, pEvent->iY);
    // A press below the last entry finds no item and leaves the cursor where it was.
    if (i >= 0) p->m_oPageList.iSetCurSel(i);
    p->vSyncPage(false);
    p->vDrawScreen();
}

void C_SetUpSysApplication::vOnPageListDouble(void* pData, T_GuiEvent*) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    // A double click acts as ENTER. The event kind is left at its default, which has to be
    // GUI_EVENT_KEY for bIsKey to let it through.
    T_GuiEvent ev;
    ev.iCode = KEY_ENTER;
    p->vOnPageListKey(&ev);
}

void C_SetUpSysApplication::vOnColumnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    if (pEvent->cState) {
        p->vColumnCursors(true, 1);
        p->m_cFocusArea = 'R';
    } else {
        // On losing the focus the cursor stays as it was, shown or hidden, and only the bar
        // changes to 8.
        p->vColumnCursors(p->m_oCaptions.m_bShowCursor != 0, 8);
    }
    p->m_oCaptions.vDraw();
    p->m_oValues.vDraw();
}

void C_SetUpSysApplication::vOnCaptionPress(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    const int32_t i = p->m_oCaptions.iItemAt(pEvent->iX, pEvent->iY);
    if (i >= 0) p->m_oCaptions.iSetCurSel(i);
    // Copies the cursor even when the press hit no row, so that both columns stay on the same one.
    p->m_oValues.iSetCurSel(p->m_oCaptions.iGetCurSel());
    p->vDrawScreen();
    p->vShowHelp();
    p->vDrawHelp();
}

void C_SetUpSysApplication::vOnValuePress(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    const int32_t i = p->m_oValues.iItemAt(pEvent->iX, pEvent->iY);
    if (i >= 0) p->m_oValues.iSetCurSel(i);
    p->m_oCaptions.iSetCurSel(p->m_oValues.iGetCurSel());
    p->vDrawScreen();
    p->vShowHelp();
    p->vDrawHelp();
}

void C_SetUpSysApplication::vOnColumnDouble(void* pData, T_GuiEvent*) {
    static_cast<C_SetUpSysApplication*>(pData)->vEditSetting();
}

void C_SetUpSysApplication::vOnHelpFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    if (pEvent->cState) {
        p->vColumnCursors(true, 8);
        p->vShowHelp();
        p->m_cFocusArea = 'B';
    } else if (N_GUI::N_Controls::C_TextBase* t = p->m_oHelp.pText(); t && t->m_tDoc.bHasSelection()) {
        // A selection in the help text ends when the box loses the focus.
        t->m_tDoc.vEndSelection();
    }
    p->vDrawScreen();
    p->vDrawHelp();
}

void C_SetUpSysApplication::vOnTitleFocus(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_SetUpSysApplication*>(pData);
    // Only gaining the focus matters here. The area that was active gets the focus back, so a
    // click on the title does not change what the keys do.
    if (!pEvent->cState) return;
    const char c = p->m_cFocusArea;
    if (c == 'R')
        p->vFocusSettingList();
    else if (c == 'B')
        p->vFocusHelp();
    else
        p->vFocusPageList();
    p->vDrawScreen();
    if (c != 'L') {
        p->vShowHelp();
        p->vDrawHelp();
    }
}

// ---------------------------------------------------------------------------
// Keys

void C_SetUpSysApplication::vOnPageListKey(T_GuiEvent* pEvent) {
    if (!bIsKey(pEvent)) return;
    const bool bDone = sEntryAtCursor() == kSetUpDoneEntry;
    switch (pEvent->iCode) {
    case KEY_ENTER:
    case kKeyCtrlTab:
        if (!bDone) {
            vEnterSettings();
        } else if (pEvent->iCode == KEY_ENTER) {
            vFocusPageList();
            // Ahead of what was typed after ENTER: a Y typed at once
            // answers the save question ESC opens.
            bPostKeyAhead(KEY_ESC, 0);
        }
        // On the way-out entry this commits the current page, before the posted ESC reaches iRun.
        vSyncPage(false);
        break;
    case KEY_UP:
    case KEY_DOWN:
    case kKeyCtrlUp:
    case kKeyCtrlDown:
        m_oPageList.vOnKey(pEvent);
        // Must follow vOnKey, because it reads the cursor the list has just moved.
        vSyncPage(false);
        break;
    case kKeyShiftUp:
    case kKeyShiftDown: vSyncPage(false); break;
    default: return;  // HOME, END, PGUP and PGDN move the list's cursor only
    }
    pEvent->bHandled = 1;
}

void C_SetUpSysApplication::vOnSettingListKey(T_GuiEvent* pEvent) {
    if (!bIsKey(pEvent)) return;
    // Stays 0 for keys that do not move the row; otherwise it is the key sent to both columns
    // below.
    int iListKey = 0;
    switch (pEvent->iCode) {
    case KEY_ENTER: vEditSetting(); break;
    // One row, not one page.
    case KEY_UP:
    case KEY_PGUP: iListKey = KEY_UP; break;
    case KEY_DOWN:
    case KEY_PGDN: iListKey = KEY_DOWN; break;
    case KEY_HOME:
    case KEY_END:
    case kKeyCtrlUp:
    case kKeyCtrlDown: iListKey = pEvent->iCode; break;
    case KEY_ESC:
        vFocusPageList();
        // Hides the column cursor and returns to the first row before the redraw, which now gives
        // the columns the full height.
        vColumnCursors(false, m_oCaptions.m_iCurBkColor);
        vColumnsToFirstRow();
        vDrawScreen();
        break;
    case kKeyCtrlTab:
        vColumnCursors(true, 8);
        vFocusHelp();
        vDrawScreen();
        vShowHelp();
        vDrawHelp();
        break;
    case KEY_RIGHT:
    case kKeyShiftUp:
    case kKeyShiftDown: break;
    default: return;
    }
    if (iListKey) {
        // Both lists get the same key, which keeps caption and value on one row; vEditSetting
        // depends on that when it picks the row by the value cursor.
        vSendListKey(m_oCaptions, iListKey);
        vSendListKey(m_oValues, iListKey);
        vShowHelp();
        vDrawHelp();
    }
    pEvent->bHandled = 1;
}

void C_SetUpSysApplication::vOnHelpKey(T_GuiEvent* pEvent) {
    if (!bIsKey(pEvent)) return;
    switch (pEvent->iCode) {
    case KEY_ESC:
        // ESC goes back one step, to the settings, whereas CTRL+TAB goes on round to the page
        // list.
        vFocusSettingList();
        vDrawScreen();
        vShowHelp();
        vDrawHelp();
        break;
    case kKeyCtrlTab:
        vFocusPageList();
        vColumnCursors(false, m_oCaptions.m_iCurBkColor);
        vColumnsToFirstRow();
        vDrawScreen();
        break;
    case KEY_RIGHT: break;
    default: return;  // the help box scrolls its text
    }
    pEvent->bHandled = 1;
}

// ---------------------------------------------------------------------------
// Following the page list, editing, the run

void C_SetUpSysApplication::vSyncPage(bool bBeforeSave) {
    const int32_t s = m_oPageList.iGetCurSel();
    if (s < 0) return;
    const std::string e = sEntryAtCursor();
    // Row and page index can be compared only stand-alone. A LAN client commits and reloads each
    // time.
    if (!bBeforeSave && !m_bLanClient && s == m_iPage) return;
    if (e == kSetUpDoneEntry) {
        // The way out has no page, so m_iPage and the columns stay as they are.
        vCommitPage(m_iPage);
        return;
    }
    if (!m_bLanClient) {
        iBugOut(0, "換頁[%d]=>[%d]", m_iPage, s);
        // The old page has to be committed while m_iPage still names it; after the next line its
        // texts would go to the wrong page.
        vCommitPage(m_iPage);
        m_iPage = s;
        vLoadPage(m_iPage);
        vFocusPageList();
        vColumnCursors(false, m_oCaptions.m_iCurBkColor);
    } else {
        vCommitPage(m_iPage);
        const int i = iPageOfEntry(e);
        // The commit has already happened, so an unknown name only leaves the old page on display.
        if (i < 0) return;
        m_iPage = i;
        vLoadPage(m_iPage);
    }
    vColumnsToFirstRow();
    m_oCaptions.vDraw();
    m_oValues.vDraw();
}

// Edits the row under the value cursor in a dialog. The result goes into the column text only; the
// catalogue learns of it at the next vCommitPage, so leaving without saving needs no undo.
void C_SetUpSysApplication::vEditSetting() {
    if (m_oValues.m_vItems.empty() || m_iPage < 0 || m_iPage >= static_cast<int>(m_tCatalogue.vPages().size())) return;
    const int32_t d = m_oValues.iGetCurSel();
    const T_SetUpPage& page = m_tCatalogue.vPages()[static_cast<size_t>(m_iPage)];
    if (d < 0 || static_cast<size_t>(d) >= page.size() || static_cast<size_t>(d) >= m_vbKeyIn.size()) return;
    const T_SetUpItem& r = page[static_cast<size_t>(d)];
    // References into the column and the catalogue page are held across the dialogs, so nothing in
    // here may reload or commit the page.
    std::string& sShown = m_oValues.m_vItems[static_cast<size_t>(d)].sText;
    if (m_vbKeyIn[static_cast<size_t>(d)]) {
        const std::string sKey = m_tCatalogue.sKeyOf(r.sCaption);
        std::string sTyped = sShown;
        // Repeats until the text is accepted or the dialog is cancelled. A cancel leaves sShown
        // alone, even after refused attempts.
        for (;;) {
            C_KeyInDialog dlg;
            dlg.m_oEdit.vSetTextOfEdit(sTyped);
            if (N_GUI::N_Controls::C_TextBase* t = dlg.m_oEdit.pText()) {
                // The dialog limits the length and the kind of characters, but the text is checked
                // again after it closes.
                t->m_iMaxLen = static_cast<int32_t>(uEditMaxLength(sKey));
                // An address row takes host names too: letters are typed.
                const E_SettingEntry e = eSettingEntry(sKey);
                t->m_eNumberEntry = static_cast<uint8_t>(e == ENTRY_ADDRESS ? ENTRY_TEXT : e);
            }
            if (!dlg.bDoModal()) break;
            // A pasted line break never reaches the value: its first line only.
            sTyped = sOneLineValue(dlg.sGetInputText());
            const std::string sWhy = sRefuseSettingText(sKey, sTyped);
            if (sWhy.empty()) {
                // The shown text is the old value for the limits and may come back: "0" typed for
                // HIS_MINMAX over "60" shows "60" again.
                sShown = sApplyEditLimit(sKey, sShown, sTyped);
                iBugOut(0, "[SetUpSys] %s typed [%s] shows [%s]", sKey.c_str(), sTyped.c_str(), sShown.c_str());
                break;
            }
            // Refused: said, the row keeps its value, and the text comes back to be mended.
            iBugOut(0, "[SetUpSys] %s refused [%s]: %s", sKey.c_str(), sTyped.c_str(), sWhy.c_str());
            vMessageBoxF(55, "%s", sWhy.c_str());
            vDrawScreen();
        }
    } else {
        C_YesNoDialog dlg;
        std::string sCurrent;
        if (r.bHasLabels()) {
            dlg.vSetChoices(r.sYesLabel, r.sNoLabel);
            // The column shows a label, so it is turned back into "Y" or "N". A text that matches
            // neither gives "", which preselects the second choice.
            sCurrent = sShown == r.sYesLabel ? "Y" : sShown == r.sNoLabel ? "N" : "";
        } else {
            // Preselected from the value: confirming at once keeps it.
            sCurrent = sShown;
        }
        dlg.vSelectByValue(sCurrent);
        if (dlg.bDoModal()) {
            const bool bFirst = dlg.m_iChoice == 1;
            if (r.bHasLabels())
                sShown = bFirst ? r.sYesLabel : r.sNoLabel;
            else
                sShown = bFirst ? "Y" : "N";
        }
    }
    vDrawScreen();
}

bool C_SetUpSysApplication::bSave() {
    if (m_bLanClient) {
        // Without a usable node id there is no file to write to, and iRun reports the failure.
        if (m_sNodePath.empty()) return false;
        return m_tCatalogue.bSaveNodeConfig(m_sNodePath);
    }
    return m_tCatalogue.bSaveConfig(m_sConfigPath);
}

int C_SetUpSysApplication::iRun() {
    vDrawScreen();
    for (;;) {
        T_GuiEvent ev = vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            // A key event with code 0 carries no key; the loop uses it to run the timers.
            if (ev.iCode == 0) {
                vRunTimers();
                continue;
            }
            // Leaves at once, with no question and no save.
            if (ev.iCode == KEY_CLOSING) return 0;
            if (ev.iCode == KEY_REDRAW) {
                // The screen size is read again here, so the areas are computed anew before
                // drawing.
                vLayout();
                vDrawScreen();
                continue;
            }
            // ESC ends the loop only from the page list. In the other areas it falls through to
            // their key methods, which move the focus back one step.
            if (ev.iCode == KEY_ESC && m_cFocusArea == 'L') break;
        }
        // The event goes to the method of the focused area first, which marks keys it has used,
        // and then to the controls. Mouse events pass through these methods without effect on
        // them.
        if (m_pFocus == &m_oPageList)
            vOnPageListKey(&ev);
        else if (bTakeSettingFocus())
            vOnSettingListKey(&ev);
        else
            vOnHelpKey(&ev);
        // KEY_RIGHT is kept from the controls in every area.
        if (!(ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_RIGHT)) bDispatchEvent(&ev);
    }
    if (!bConfirmSave()) return 0;
    // Needed before bSave: it moves the last edits from the columns into the catalogue, which is
    // what gets written.
    vSyncPage(true);
    // The user asked for the save: a part that could not be written is
    // said on the screen; what was written is re-read all the same.
    if (!bSave()) vMessageBoxF(55, "%s", "系統設定儲存失敗");
    // 1 tells the caller that a save was asked for, even if part of it failed; the other ways out
    // return 0.
    return 1;
}

// The screen object lives for this one call, so each opening builds the catalogue from the files
// again.
int iRunSystemSettings() {
    C_SetUpSysApplication tScreen;
    return tScreen.iRun();
}

}  // namespace N_SetUpSys
