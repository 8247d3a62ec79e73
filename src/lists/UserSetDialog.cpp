/*
 * Runs the modal editor in which a user picks stocks into a numbered list, with a pane each for
 * categories, stocks and chosen entries, and a key-in box. The model holds the lists and cursors;
 * the grids read its rows by reference, while the list box holds copies that must be refilled
 * after each edit. vOpen has to come before iDoModal, whose loop offers each event to bOnKey first
 * and then to the controls. Mouse buttons post the matching key, so clicks and keys take one path.
 * Two derived dialogs supply file name, limit, title and board order, and the run functions at the
 * end tie them to a navigator.
 */
#include "lists/UserSetDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "gui/UserPortfolioMeun.h"
#include "gui/YesNoDialog.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using N_GUI::T_GuiEvent;
using namespace N_GUI::N_Controls;

namespace N_GridViewSetSelf {

namespace {

// Mouse codes arrive in the same iCode field as key codes, which lets one switch in bOnKey handle
// both.
enum : int32_t {
    kKeyF2 = 145,
    kKeySUp = 390,
    kKeySDown = 392,
    kDoubleClick = 0xFFDE,
    kLeftDown = 0xFFDC,
    kWheelUp = 0xFFDA,
    kWheelDown = 0xFFDB,
};

// Rounds halves upward: 169.575 gives 170, and 2.5 gives 3.
int iNearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

const T_CodeNameRow* pRowOf(void* p) { return static_cast<const T_CodeNameRow*>(p); }

// Only a selected, existing row gets a background of its own, taken from the colour stored in the
// row. Otherwise the kind is GRID_NO_COLOR and the 0 in iBackColor is no colour choice.
void vCell(const T_CodeNameRow* r, T_CellInfo* p, bool bSelected, const std::string& s, int32_t iColour) {
    p->strData = s;
    p->iTextColor = iColour;
    p->iTextColorKind = 0;
    p->iBackColor = r && bSelected ? r->iCursorBack : 0;
    p->iBackColorKind = r && bSelected ? 0 : GRID_NO_COLOR;
}

// size() counts bytes, and each is given half the font size: 8 bytes at size 24 make 96 pixels.
int iLabelWidth(const C_Lable& l, int F) { return static_cast<int>(l.m_sText.size()) * F / 2; }

}  // namespace

// ---- the panes' row source

C_QuoViewData::C_QuoViewData(std::vector<T_CodeNameRow>& rRows) : m_rRows(rRows) {
    // The order here is the column order, so it must match the code and name columns that
    // vSetupControls adds.
    m_vItems = {new C_Item0, new C_Item1};
}

// Either pointer may be null: the colours are reported and the strip is painted independently of
// each other.
void C_QuoViewData::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool bSelected) {
    if (pColours) *pColours = T_RowColours{0, bSelected ? m_iCursorColour : 0};
    if (!pStrip) return;
    const T_GridRect& r = pStrip->tRect;
    vSetFillStyle(1, bSelected ? m_iCursorColour : 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
}

void* C_QuoViewData::pGetRow(int32_t i) {
    // The pointer goes straight into the model's vector, so it is valid only until the rows are
    // next changed. A row out of range gives null, which both cell items accept.
    return i >= 0 && i < iGetRowCount() ? &m_rRows[static_cast<size_t>(i)] : nullptr;
}

int32_t C_QuoViewData::iGetRowCount() { return static_cast<int32_t>(m_rRows.size()); }

void C_QuoViewData::vSetCursorColour(int32_t iColour) {
    m_iCursorColour = iColour;
    // Cells take their selected background from the row, not from this object, so the colour is
    // copied into the rows. Rows the model fills in later lack it until this is called again, as
    // vRefreshPanes does.
    for (T_CodeNameRow& r : m_rRows) r.iCursorBack = iColour;
}

void C_QuoViewData::C_Item0::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_CodeNameRow* r = pRowOf(pRow);
    vCell(r, p, bSelected, r ? r->sCode : std::string(), 15);
}

void C_QuoViewData::C_Item1::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_CodeNameRow* r = pRowOf(pRow);
    vCell(r, p, bSelected, r ? r->sName : std::string(), r ? r->iNameColour : 15);
}

// ---- the dialog

C_UserSetDialog::C_UserSetDialog(I_UserListSources& rSources)
    : m_tModel(rSources), m_tCategoryData(m_tModel.m_CategoryRows), m_tStockData(m_tModel.m_StockRows) {
    const int s = iGetFontSize();
    // Rounds the system size down to one of four sizes, with 16 as the floor and 32 as the
    // ceiling: 22 gives 20, 28 gives 24, 40 gives 32.
    m_iFontSize = s >= 33 ? 32 : s >= 25 ? 24 : s >= 21 ? 20 : 16;
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    m_tModel.m_fnMessage = [](const std::string& sText) { vMessageBoxF(91, "%s", sText.c_str()); };
    m_tModel.m_fnAskYesNo = [](const std::string& sText) { return N_DialogBoxes::bAskYesNo(sText); };
}

C_UserSetDialog::~C_UserSetDialog() {
    // Focus is dropped while the controls still exist, because the focus handlers call back into
    // this dialog.
    if (N_GUI::C_Control* p = m_App.m_pFocus) p->vSetFocus(false);
    vRestoreBackground();
}

bool C_UserSetDialog::bKeyInActive() const { return m_App.m_pFocus == &m_edKeyIn; }
bool C_UserSetDialog::bChosenFocused() const { return m_App.m_pFocus == &m_lbChosen; }
// For the grids it is the inner entity that takes the focus, not the C_GridView, so the comparison
// has to use the entity.
bool C_UserSetDialog::bStocksFocused() const { return m_App.m_pFocus == m_gridStocks.m_pEntity.get(); }
bool C_UserSetDialog::bCategoriesFocused() const { return m_App.m_pFocus == m_gridCategory.m_pEntity.get(); }

void C_UserSetDialog::vOpen(I_UserListStore* pStore, int32_t n) {
    m_pStore = pStore;
    // Runs before anything else because it sets the list's file name and the title, which
    // vSetupControls copies into its label. A null store still opens the dialog, but ESC then ends
    // it with 0.
    vSetListNumber(n);
    if (pStore) m_tModel.vLoadList(*pStore);
    m_tModel.vDetectBoard();
    m_tModel.vShowBoard();
    m_tModel.vFillCategoryRows();
    m_tModel.vFillChosenList();
    m_tModel.vSetCursor(0);
    iBugOut(0, "[C_UserSetDialog] %s opened, %d items, board %d", m_tModel.m_sListFileN.c_str(),
            static_cast<int>(m_tModel.m_vItems.size()), m_tModel.m_iBoard);
    vSetupControls();
    const int F = m_iFontSize, H = iGetScreenHeight(), W = iGetScreenWidth();
    // The width follows the font and the height follows the screen. Font 24 on a 1024 by 768
    // screen gives a width of 756 at x 134, and a height of 576 at y 96.
    const int w = static_cast<int>(F * 31.5);
    vSetRect((W - w) / 2, H / 8, w, H - 2 * (H / 8));
    // Taken once the place is known and before the first drawing, since the destructor puts this
    // picture back.
    vSaveBackground();
    vFillListBox();
    vFocusPane(0);
}

void C_UserSetDialog::vSetupControls() {
    const int F = m_iFontSize;
    struct T_Grid {
        C_GridView* g;
        C_QuoViewData* d;
        int iCode, iName;
    };
    // Both grids are set up alike and differ only in data source and column widths.
    for (const T_Grid& t : {T_Grid{&m_gridStocks, &m_tStockData, 7, 16}, T_Grid{&m_gridCategory, &m_tCategoryData, 3, 14}}) {
        C_GridViewEntity& g = *t.g->m_pEntity;
        std::vector<T_GridColumn>& cols = *t.g->pGetColumns();
        cols.clear();
        T_GridColumn c;
        c.vSet("代碼", "代碼", t.iCode, 2);
        cols.push_back(c);
        c.vSet("名稱", "名稱", t.iName, 2);
        cols.push_back(c);
        for (const char* o : {"關閉標題", "顯示游標", "游標資料移動"}) g.vSetOption(o);
        g.vSetAttribute("字型大小", F);
        g.vSetAttribute("欄位間隔比例(%)", 50);
        g.vSetAttribute("至少出現的欄位數", 2);
        g.vSetDataSource(t.d);
        g.vSetFocusHandler(this, &C_UserSetDialog::vOnPaneFocus);
        // Columns and font have just changed, so the grid must work out its layout again.
        g.bNeedLayout = 1;
    }
    m_lbChosen.vSetFontSize(F);
    m_lbChosen.vSetFocusHandler(this, &C_UserSetDialog::vOnPaneFocus);
    m_lbChosen.vSetEventHandler(kDoubleClick, this, &C_UserSetDialog::vOnListDoubleClick);
    m_edKeyIn.vSetFontSize(F);
    if (m_edKeyIn.pText()) {
        N_DialogBoxes::vSetTextStyle(m_edKeyIn, 15, 2);
        m_edKeyIn.pText()->vSetMode("不允許用TAB");
        m_edKeyIn.pText()->vSetMode("使用於KEYINID");
    }
    m_edKeyIn.vSetTextOfEdit("");
    m_edKeyIn.vSetFocusHandler(this, &C_UserSetDialog::vOnEditFocus);
    m_lblKeyIn.vSetText("輸入股票名稱/代碼:");
    m_lblTitle.vSetText(m_sTitle);
    m_lblTitle.vSetBkColor(12);
    m_lblCategory.vSetText("類股");
    m_lblStocks.vSetText("個股");
    m_lblChosen.vSetText("選擇清單");
    m_btnAdd.vSetText("新增(ENTER)>>");
    m_btnDelete.vSetText("<< 刪除(DEL)");
    m_btnUp.vSetText("上移 (S+↑)");
    m_btnDown.vSetText("下移 (S+↓)");
    m_btnCancel.vSetText("取消(Q)");
    m_btnSave.vSetText("儲存離開(ESC)");
    for (C_Lable* l : {&m_lblTitle, &m_lblCategory, &m_lblStocks, &m_lblChosen, &m_lblKeyIn, &m_btnAdd, &m_btnDelete,
                       &m_btnUp, &m_btnDown, &m_btnCancel, &m_btnSave}) {
        l->vSetFontSize(F);
        l->vSetTextColor(11);
    }
    // These labels act as buttons and share one handler. m_lblCategory is both the caption of its
    // pane and the button that switches the board.
    for (C_Lable* l : {&m_lblCategory, &m_btnAdd, &m_btnDelete, &m_btnUp, &m_btnDown, &m_btnCancel, &m_btnSave}) {
        vEnableLabelHover(*l);
        l->vSetEventHandler(kLeftDown, this, &C_UserSetDialog::vOnButton);
    }
    // Replaces the default caption set above when the model has a name for the current board.
    m_lblCategory.vSetText(m_tModel.sBoardCaption().empty() ? "類股" : m_tModel.sBoardCaption());
    // The add, delete and move buttons and the category caption are left out, because vSetButton
    // adds or removes them as the focused pane changes.
    for (N_GUI::C_Control* c : std::initializer_list<N_GUI::C_Control*>{&m_gridCategory, &m_gridStocks, &m_lbChosen,
                                                                         &m_btnSave, &m_btnCancel, &m_edKeyIn})
        m_App.vAddControl(c);
}

// Places the controls as shares of the inner width. With iw at 700, measured from x0, the
// categories span 0 to 168, the stocks 170 to 399 and the chosen list 546 to 700, with the middle
// buttons centred between 399 and 549.
void C_UserSetDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_iFontSize, hRow = iNearest(1.5 * F);
    const int x0 = x + m_iFrame, y0 = y + m_iFrame, iw = iWidth - 2 * m_iFrame, ih = iHeight - 2 * m_iFrame;
    m_lblTitle.vSetRect(x0, y0, iw, hRow);
    // One row is kept at the top for the title and one at the bottom for the key-in box and the
    // closing buttons, with gaps of 4 pixels; the panes share what is left.
    const int yPane = y0 + hRow + 4, yBottom = y0 + ih - hRow, hPane = yBottom - 4 - yPane;
    const int wCat = iNearest(0.24 * iw);
    const int xStk = x0 + iNearest(0.425 * 0.57 * iw), wStk = iNearest(0.575 * 0.57 * iw);
    const int xBtn = x0 + iNearest(0.57 * iw), wBtn = iNearest(0.43 * iw) / 2;
    const int xCho = x0 + iNearest(0.56 * iw) + iNearest(0.44 * iw) / 2, wCho = iNearest(0.44 * iw) / 2;
    const std::pair<C_Lable*, N_GUI::C_Control*> kPanes[] = {
        {&m_lblCategory, &m_gridCategory}, {&m_lblStocks, &m_gridStocks}, {&m_lblChosen, &m_lbChosen}};
    const int kX[] = {x0, xStk, xCho}, kW[] = {wCat, wStk, wCho};
    // Each pane is its caption row, a gap of 2 pixels and then the control, all inside hPane.
    for (size_t i = 0; i < 3; ++i) {
        kPanes[i].first->vSetRect(kX[i], yPane, kW[i], hRow);
        kPanes[i].second->vSetRect(kX[i], yPane + hRow + 2, kW[i], hPane - hRow - 2);
    }
    int k = 1;
    for (C_Lable* l : {&m_btnAdd, &m_btnDelete, &m_btnUp, &m_btnDown}) {
        // The buttons are centred at one to four fifths of the pane height: with hPane at 500 that
        // is 100, 200, 300 and 400 below yPane.
        const int w = iLabelWidth(*l, F);
        l->vSetRect(xBtn + (wBtn - w) / 2, yPane + hPane * k / 5 - hRow / 2, w, hRow);
        ++k;
    }
    // Eight font sizes wide, 192 pixels at size 24. The box ends at the middle of the dialog, and
    // its prompt is set to end where the box begins.
    const int wBox = 8 * (m_iFontSize > 0 ? m_iFontSize : 24) / 2 * 2;
    const int xBox = x0 + iw / 2 - wBox;
    m_edKeyIn.vSetRect(xBox, yBottom, wBox, hRow);
    const int wPrompt = iLabelWidth(m_lblKeyIn, F);
    m_lblKeyIn.vSetRect(xBox - wPrompt, yBottom, wPrompt, hRow);
    m_btnSave.vSetRect(x0 + static_cast<int>(2.75 * iw / 5), yBottom, iLabelWidth(m_btnSave, F), hRow);
    m_btnCancel.vSetRect(x0 + 4 * iw / 5, yBottom, iLabelWidth(m_btnCancel, F), hRow);
}

void C_UserSetDialog::vDrawTitles() {
    const std::pair<C_Lable*, int32_t> kTitles[] = {{&m_lblChosen, 0}, {&m_lblCategory, 1}, {&m_lblStocks, 2}};
    for (auto [l, iPane] : kTitles) {
        // Uses the remembered pane rather than the real focus, so the caption stays marked while
        // the key-in box has the focus.
        l->vSetBkColor(m_iFocusPane == iPane ? 8 : 0);
        l->vDraw();
    }
    for (C_Lable* l : {&m_btnAdd, &m_btnDelete, &m_btnUp, &m_btnDown}) l->vDraw();
}

void C_UserSetDialog::vDraw() {
    // The fill covers the whole dialog, so it must come before the frames and controls.
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    for (int i = 0; i < m_iFrame; ++i)
        N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, i == 1 ? 15 : 10);
    // These frames lie one pixel outside their controls, so drawing the controls afterwards leaves
    // them visible.
    for (const N_GUI::C_Control* c : std::initializer_list<const N_GUI::C_Control*>{
             &m_lblCategory, &m_lblStocks, &m_lblChosen, &m_gridCategory, &m_gridStocks, &m_lbChosen})
        N_GUI::vFrameScreenRect(c->m_iX - 1, c->m_iY - 1, c->iRight() + 1, c->iBottom() + 1, 3);
    m_gridStocks.vDraw();
    m_gridCategory.vDraw();
    m_lbChosen.vDraw();
    m_edKeyIn.vDraw();
    m_lblTitle.vDraw();
    vDrawTitles();
    m_btnSave.vDraw();
    m_btnCancel.vDraw();
    m_lblKeyIn.vDraw();
}

// ---- panes and looks

void C_UserSetDialog::vFillListBox() {
    // The list box is rebuilt from copies, so this has to follow each change to the chosen
    // entries. The selection is then taken from the model's cursor, which an edit may have moved.
    m_lbChosen.m_vItems.clear();
    for (const T_ChosenLine& l : m_tModel.m_vChosen) {
        T_ListItem t;
        t.sText = l.sText;
        t.iColor = l.iColour;
        // The same colour is used under the cursor, so a line keeps its own colour when it is
        // selected.
        t.iCurColor = l.iColour;
        m_lbChosen.m_vItems.push_back(t);
    }
    m_lbChosen.iSetCurSel(m_tModel.iCursor());
}

// Writes the model's cursor positions over those of the grids. A position the user has just moved
// to must therefore be copied into the model before this call, or the grid jumps back. It also
// recolours the rows, which may be new since the last call.
void C_UserSetDialog::vRefreshPanes() {
    m_gridCategory.m_pEntity->vSetAttribute("游標位置", m_tModel.m_iCategoryCursor);
    m_gridStocks.m_pEntity->vSetAttribute("游標位置", m_tModel.m_iStockCursor);
    m_tCategoryData.vSetCursorColour(bCategoriesFocused() ? 1 : 8);
    m_tStockData.vSetCursorColour(bStocksFocused() ? 1 : 8);
    m_gridCategory.m_pEntity->bNeedLayout = 1;
    m_gridStocks.m_pEntity->bNeedLayout = 1;
    m_lblCategory.vSetText(m_tModel.sBoardCaption().empty() ? "類股" : m_tModel.sBoardCaption());
}

void C_UserSetDialog::vSetButton(C_Lable& l, bool bActive) {
    l.vSetTextColor(bActive ? 11 : 8);
    // An inactive button is taken out of m_App as well as greyed, so clicks are not passed to it.
    if (bActive) m_App.vAddControl(&l);
    else m_App.vRemoveControl(&l);
}

// Only the pressed look is drawn; the normal colour is merely set for the next drawing. Call it
// after vDraw, which would otherwise paint over it at once.
void C_UserSetDialog::vShowPressed(C_Lable& l) {
    l.vSetBkColor(8);
    l.vDraw();
    l.vSetBkColor(0);
}

void C_UserSetDialog::vLookStocks() {
    vSetButton(m_btnAdd, true);
    for (C_Lable* l : {&m_btnDelete, &m_btnUp, &m_btnDown}) vSetButton(*l, false);
    vSetButton(m_lblCategory, true);
    // Tells bOnKey that the button look has been set for a pane, so that it is checked again when
    // typing begins.
    m_bLookDirty = true;
}

void C_UserSetDialog::vLookCategories() {
    for (C_Lable* l : {&m_btnAdd, &m_btnDelete, &m_btnUp, &m_btnDown}) vSetButton(*l, false);
    vSetButton(m_lblCategory, true);
    m_bLookDirty = true;
}

void C_UserSetDialog::vLookChosen() {
    vSetButton(m_btnAdd, false);
    for (C_Lable* l : {&m_btnDelete, &m_btnUp, &m_btnDown}) vSetButton(*l, true);
    vSetButton(m_lblCategory, true);
    m_bLookDirty = true;
}

void C_UserSetDialog::vFocusPane(int32_t iPane) {
    // An empty category pane cannot take the focus, so the request goes to the stocks. The board
    // switch relies on this when the new board has no categories.
    if (iPane == 1 && m_tModel.m_vCategories.empty()) iPane = 2;
    N_GUI::C_Control* p = iPane == 0   ? static_cast<N_GUI::C_Control*>(&m_lbChosen)
                          : iPane == 1 ? m_gridCategory.m_pEntity.get()
                                       : m_gridStocks.m_pEntity.get();
    m_iFocusPane = iPane;
    // A control that already has the focus is not given it again, but the buttons below are set in
    // either case.
    if (m_App.m_pFocus != p) p->vSetFocus(true);
    if (iPane == 0) vLookChosen();
    else if (iPane == 1) vLookCategories();
    else vLookStocks();
}

void C_UserSetDialog::vRestoreFocus() { vFocusPane(m_iFocusPane); }

void C_UserSetDialog::vOnPaneFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_UserSetDialog*>(pData);
    const bool bOn = pEvent->cState != 0;
    N_GUI::C_Control* f = d->m_App.m_pFocus;
    if (f == &d->m_lbChosen || (!bOn && f == nullptr)) d->m_lbChosen.m_iCurBkColor = bOn ? 1 : 8;
    d->m_lbChosen.m_iCurBkColor = d->bChosenFocused() ? 1 : 8;
    d->m_tCategoryData.vSetCursorColour(d->bCategoriesFocused() ? 1 : 8);
    d->m_tStockData.vSetCursorColour(d->bStocksFocused() ? 1 : 8);
    // The pane is recorded only when one gains the focus. Moving to the key-in box thus leaves
    // m_iFocusPane at the pane vRestoreFocus should go back to.
    if (bOn) {
        if (d->bChosenFocused()) d->m_iFocusPane = 0;
        else if (d->bCategoriesFocused() && !d->m_tModel.m_vCategories.empty()) d->m_iFocusPane = 1;
        else if (d->bStocksFocused()) d->m_iFocusPane = 2;
    }
}

void C_UserSetDialog::vOnEditFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_UserSetDialog*>(pData);
    // Setting this handler takes the place of the box's own focus handling, so the event is passed
    // on with the box itself as the data.
    C_EditBox::vOnFocus(&d->m_edKeyIn, pEvent);
}

// Finds the label under the mouse and posts its key, so the work is done when the loop reads that
// key as its next event.
void C_UserSetDialog::vOnButton(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_UserSetDialog*>(pData);
    const std::pair<C_Lable*, int32_t> kKeys[] = {
        {&d->m_lblCategory, kKeyF2}, {&d->m_btnAdd, KEY_ENTER}, {&d->m_btnDelete, KEY_DEL}, {&d->m_btnUp, kKeySUp},
        {&d->m_btnDown, kKeySDown},  {&d->m_btnSave, KEY_ESC},  {&d->m_btnCancel, 'Q'}};
    for (auto [l, k] : kKeys)
        if (l->bHitTest(pEvent->iX, pEvent->iY)) {
            bPostKey(k, 0);
            return;
        }
}

// Removing a chosen line by double click goes through the same DEL handling as the keyboard.
void C_UserSetDialog::vOnListDoubleClick(void*, T_GuiEvent*) { bPostKey(KEY_DEL, 0); }

int32_t C_UserSetDialog::iGridCursor(C_GridView& g) const { return g.m_pEntity->iGetAttribute("游標位置"); }

// The list box moves its selection by itself, so the model's cursor is brought up to it before an
// edit uses it.
void C_UserSetDialog::vSyncCursor() { m_tModel.vSetCursor(m_lbChosen.iGetCurSel()); }

void C_UserSetDialog::vClearKeyIn() {
    m_edKeyIn.vSetTextOfEdit("");
    m_edKeyIn.vDraw();
}

// ---- keys

bool C_UserSetDialog::bOnKey(T_GuiEvent& ev) {
    // True means the event is used up; on false iDoModal passes it on to the controls. Events
    // other than keys and double clicks are left to them at once.
    if (ev.iKind != N_GUI::GUI_EVENT_KEY && ev.iCode != kDoubleClick) return false;
    const bool bKeyIn = bKeyInActive();
    switch (ev.iCode) {
    case KEY_TAB:
    case KEY_RIGHT:
        // Steps from categories to stocks to chosen list and round again. While the user types,
        // the pane stays as it is and the key does not reach the box.
        if (!bKeyIn) {
            const int32_t iNext = m_iFocusPane == 1 ? 2 : m_iFocusPane == 2 ? 0 : 1;
            vFocusPane(iNext);
        }
        vRefreshPanes();
        vDraw();
        return true;
    case KEY_LEFT:
        if (!bKeyIn) {
            const int32_t iNext = m_iFocusPane == 0 ? 2 : m_iFocusPane == 2 ? 1 : 0;
            // Going back from the stocks stops there when there are no categories; without this
            // test vFocusPane would be asked for pane 1 and turn it into 2 anyway, but setting the
            // focus look afresh.
            if (!(iNext == 1 && m_tModel.m_vCategories.empty())) vFocusPane(iNext);
            vRefreshPanes();
            vDraw();
        }
        return true;
    case KEY_ENTER: {
        vSyncCursor();
        const int32_t r = bKeyIn ? 0 : iGridCursor(m_gridStocks);
        // ENTER looks the typed text up once, as the key-in box does; a text it leaves adds the first listed stock.
        if (bKeyIn && iLocateKeyIn() >= 0) {
            vFillListBox();
        } else if ((bKeyIn || bStocksFocused()) && !m_tModel.m_vStockIds.empty()) {
            m_tModel.vAddStockRow(r);
            vFillListBox();
        }
        // ENTER ends in the stock pane wherever it was pressed, even from the categories or the
        // chosen list, where it adds nothing. The pane must be set before vRestoreFocus reads it.
        m_iFocusPane = 2;
        vRestoreFocus();
        m_edKeyIn.vSetTextOfEdit("");
        // Reset together with the text. If a length of 1 were left over, the next single typed
        // character would look unchanged to iDoModal and the rows would not follow it.
        m_iKeyInLen = 0;
        vRefreshPanes();
        vDraw();
        vShowPressed(m_btnAdd);
        return true;
    }
    case KEY_DEL:
        // While the user types, DEL belongs to the key-in box, so it is passed on.
        if (bKeyIn) return false;
        vRestoreFocus();
        if (bChosenFocused()) {
            vSyncCursor();
            m_tModel.vDeleteItem();
            vFillListBox();
        }
        vDraw();
        vShowPressed(m_btnDelete);
        return true;
    case kKeyF2:
        vNextBoard();
        m_iKeyInLen = 0;
        m_edKeyIn.vSetTextOfEdit("");
        vFocusPane(1);
        vRefreshPanes();
        vDraw();
        return true;
    case kKeySUp:
    case kKeySDown:
        vRestoreFocus();
        if (bChosenFocused()) {
            vSyncCursor();
            m_tModel.bMoveItem(ev.iCode == kKeySUp ? KEY_UP : KEY_DOWN);
            // Refilling also selects the line at the model's cursor again, so repeated presses
            // work from the model's position.
            vFillListBox();
        }
        vDraw();
        vShowPressed(ev.iCode == kKeySUp ? m_btnUp : m_btnDown);
        return true;
    case kDoubleClick:
        if (bKeyIn) return false;
        if (m_gridStocks.bHitTest(ev.iX, ev.iY) && !m_tModel.m_vStockIds.empty()) {
            vSyncCursor();
            m_tModel.vAddStockRow(iGridCursor(m_gridStocks));
            vFillListBox();
            vDraw();
        }
        // False even after adding, so the controls still get the event. The chosen list's own
        // double click handler depends on being reached this way.
        return false;
    default: break;
    }
    if (bKeyIn) {
        // The first key typed after a pane look switches the buttons to those of the stocks, since
        // ENTER will add. The flag is cleared after vLookStocks because that call sets it.
        if (m_bLookDirty) {
            vLookStocks();
            m_bLookDirty = false;
            vDraw();
        }
        return false;
    }
    // One of these typed on a pane opens the key-in box with that character as its first text.
    if ((ev.iCode >= '0' && ev.iCode <= '9') || ev.iCode == '.' || ev.iCode == '*') {
        m_edKeyIn.vSetFocus(true);
        const char ac[2] = {static_cast<char>(ev.iCode), 0};
        m_edKeyIn.vSetTextOfEdit(ac);
        // A made-up RIGHT key puts the caret behind the character, so 2 followed by 3 reads 23. It
        // goes straight to the box because bOnKey would use it up.
        T_GuiEvent right;
        right.iCode = KEY_RIGHT;
        m_edKeyIn.vOnKey(&right);
        m_bLookDirty = true;
        m_edKeyIn.vDraw();
        return true;
    }
    return false;
}

// Returns 1 only after a successful save; leaving with Q, a redraw request, a failed save or a
// refusal at the limit gives 0.
int32_t C_UserSetDialog::iDoModal() {
    vRefreshPanes();
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) {
            m_App.vRunTimers();
            continue;
        }
        const bool bKey = ev.iKind == N_GUI::GUI_EVENT_KEY;
        if (bKey && (ev.iCode == KEY_ESC || ev.iCode == N_GUI::GUI_CODE_CLOSING)) {
            // While the user types, ESC only closes the key-in box and empties it; a second ESC
            // leaves the dialog.
            if (bKeyInActive()) {
                vRestoreFocus();
                m_edKeyIn.vSetTextOfEdit("");
                m_iKeyInLen = 0;
                vDraw();
                continue;
            }
            vRestoreFocus();
            // The limit itself is allowed: with a limit of 500, 500 entries are saved and 501
            // bring up the question.
            if (static_cast<int32_t>(m_tModel.m_vItems.size()) <= m_tModel.m_iLimit) {
                if (!m_pStore || !m_tModel.bSave(*m_pStore)) return 0;
                iBugOut(0, "[C_UserSetDialog] saved %s %d", m_tModel.m_sListFileN.c_str(),
                        static_cast<int>(m_tModel.m_vItems.size()));
                return 1;
            }
            N_DialogBoxes::C_YesNoDialog q;
            q.vSetMessage(m_tModel.m_sLimitMsg);
            q.vSetButtons("繼續編輯(Y)", "離開[不儲存](N)");
            if (q.iDoModal() != 1) return 0;
            vDraw();
            continue;
        }
        if (bKey && (ev.iCode == 'Q' || ev.iCode == 'q')) {
            // Q is dropped during typing, so it neither ends the dialog nor reaches the box.
            if (bKeyInActive()) continue;
            return 0;
        }
        if (bKey && ev.iCode == N_GUI::GUI_CODE_REDRAW) {
            // Posted again before leaving, so that whoever reads events next still sees the redraw
            // request. Edits are not saved on this path.
            bPostKey(N_GUI::GUI_CODE_REDRAW, 0);
            return 0;
        }
        if (!bOnKey(ev)) m_App.bDispatchEvent(&ev);
        // Comes after the event has been handled, so the text already contains the new key. Rows
        // are looked up again only when the length has changed.
        if (bKeyInActive() && bKey) {
            const std::string s = m_edKeyIn.sGetText();
            if (static_cast<int32_t>(s.size()) != m_iKeyInLen) {
                m_iKeyInLen = static_cast<int32_t>(s.size());
                m_tModel.vOnKeyInText(s);
                vRefreshPanes();
                vDraw();
            }
        }
        // A move in the category pane shows that category's stocks.
        const bool bMove = (bKey && (ev.iCode == 129 || ev.iCode == 130 || ev.iCode == 131 || ev.iCode == 132 ||
                                     ev.iCode == KEY_UP || ev.iCode == KEY_DOWN)) ||
                           ((ev.iCode == kWheelUp || ev.iCode == kWheelDown || ev.iCode == kLeftDown) &&
                            m_gridCategory.bHitTest(ev.iX, ev.iY));
        if (bMove && bCategoriesFocused() && !m_tModel.m_vCategories.empty()) {
            // The grid has handled the move by now, so its cursor is the new one. It goes into the
            // model before vRefreshPanes writes the model's position back.
            m_tModel.m_iCategoryCursor = iGridCursor(m_gridCategory);
            m_tModel.vChooseCategory(m_tModel.m_iCategoryCursor);
            vRefreshPanes();
            m_gridStocks.vDraw();
            m_gridCategory.vDraw();
        }
    }
}

// ---- the two editors

namespace {

// pszLimit must hold exactly one %d, which takes the limit; a message longer than the buffer is
// cut to fit.
void vSetTexts(C_UserListModel& m, const char* pszLimit, int32_t iLimit, const char* pszStatus, const char* pszFile) {
    m.m_iLimit = iLimit;
    char ac[260];
    std::snprintf(ac, sizeof ac, pszLimit, iLimit);
    m.m_sLimitMsg = ac;
    m.m_sStatusText = pszStatus;
    m.m_sListFile = pszFile;
}

}  // namespace

C_UserSelfSetDialog::C_UserSelfSetDialog(I_UserListSources& rSources) : C_UserSetDialog(rSources) {
    m_tModel.m_bWithWarrants = true;
    // A configured limit below 1 counts as not set and gives 500; a setting of 200 is used as it
    // is.
    vSetTexts(m_tModel, "自選股已達上限%d支，請重新設定。", g_tConfig.iSelfStockNo < 1 ? 500 : g_tConfig.iSelfStockNo,
              "自選股重整中...", "USERSTK.DAT");
    m_sTitle = "自選股設定 - ";
}

void C_UserSelfSetDialog::vNextBoard() { m_tModel.vNextSelfBoard(); }
int32_t C_UserSelfSetDialog::iLocateKeyIn() { return m_tModel.iLocateKeyIn(m_edKeyIn.sGetText(), true); }
void C_UserSelfSetDialog::vShowCategory(int32_t iCategory) { m_tModel.vShowCategory(iCategory, true); }
void C_UserSelfSetDialog::vShowCodePrefixGroup(const T_CommodityLocator& t) { m_tModel.vShowCodePrefixGroup(t, true); }

void C_UserSelfSetDialog::vSetListNumber(int32_t n) {
    // Lists 0-9 only: another number would make a name that is no digit.
    const int32_t k = n >= 0 && n <= 9 ? n : 0;
    m_tModel.m_sListFileN = m_tModel.m_sListFile;
    // Index 6 is the K of USERSTK.DAT, so list 3 becomes USERST3.DAT. m_sListFile keeps the name
    // without a number.
    m_tModel.m_sListFileN[6] = static_cast<char>('0' + k);
    N_DialogBoxes::C_UserPortfolioMeun m(1, "自選股設定", "多重自選股名稱", "多重自選股");
    m_sTitle = "自選股設定 - " + m.sGetName(k);
}

C_UserKindSetDialog::C_UserKindSetDialog(I_UserListSources& rSources) : C_UserSetDialog(rSources) {
    m_tModel.m_bWithWarrants = false;
    vSetTexts(m_tModel, "自設類股已達上限%d支，請重新設定。", g_tConfig.iSelfKindNo < 1 ? 100 : g_tConfig.iSelfKindNo,
              "自設類股重整中...", "KINDSTK.DAT");
    m_sTitle = "自設分類股設定 - ";
}

void C_UserKindSetDialog::vNextBoard() { m_tModel.vNextKindBoard(); }
int32_t C_UserKindSetDialog::iLocateKeyIn() { return m_tModel.iLocateKeyIn(m_edKeyIn.sGetText(), false); }
void C_UserKindSetDialog::vShowCategory(int32_t iCategory) { m_tModel.vShowCategory(iCategory, false); }
void C_UserKindSetDialog::vShowCodePrefixGroup(const T_CommodityLocator& t) { m_tModel.vShowCodePrefixGroup(t, false); }

void C_UserKindSetDialog::vSetListNumber(int32_t n) {
    char ac[32];
    // The number is written out in full, so 12 gives KINDST12.DAT.
    std::snprintf(ac, sizeof ac, "KINDST%d.DAT", n);
    m_tModel.m_sListFileN = ac;
    N_DialogBoxes::C_UserClassName c;
    std::string sName;
    // A name is taken only if the names loaded and n lies within them. Otherwise, or if the name
    // is empty, the title falls back to the number, such as "3 自設分類股".
    if (c.bLoadNames() && n >= 0 && static_cast<size_t>(n) < c.m_vNames.size()) sName = c.m_vNames[static_cast<size_t>(n)];
    if (sName.empty()) sName = std::to_string(n) + " 自設分類股";
    m_sTitle = "自設分類股設定 - " + sName;
}

namespace {

// After a run the navigator shows the self-select list, its type told by
// the list's first entry.
void vAfterRun(C_SHUTTLE& s) {
    s.iSetListType(5);
    C_StockList& l = s.rActive();
    const T_CommodityLocator* p = l.pEntry(0);
    // The kind is read only after both key form tests have passed. An empty list gives a null
    // entry and ends in the last branch, type 5.
    if (p && !p->tKey.bIsDynamic() && !p->tKey.bIsNewForm() && p->tKey.wKind() == 112) {
        l.m_iListType = 31;
    } else if (p && p->bIsFuture()) {
        l.m_iListType = 11;
    } else {
        s.iSetListType(5);
        l.m_iListType = 5;
    }
}

}  // namespace

// A null navigator or a number outside 0 to 9 returns 0 without opening anything; otherwise the
// result is that of iDoModal.
int32_t iRunSelfSelectDialog(C_SHUTTLE* pShuttle, int32_t n) {
    if (!pShuttle || n < 0 || n > 9) return 0;
    C_UserSelfSetDialog d(rProgramUserListSources());
    std::vector<std::pair<std::string, std::string>> v;
    for (const T_SectorKind& k : pShuttle->m_vSectorKinds)
        v.emplace_back(std::string(k.szText, ::strnlen(k.szText, sizeof k.szText)),
                       std::string(k.szText2, ::strnlen(k.szText2, sizeof k.szText2)));
    // Sector texts and emerging ids go into the model before vOpen, which already picks the board
    // and fills the category rows.
    d.m_tModel.vSetSectorIndexes(v);
    d.m_tModel.vLoadEmergingIds();
    // The store works on the navigator's active list itself, so opening the dialog replaces that
    // list's entries. This is why vAfterRun follows whether or not the user saved.
    C_StockListStore tStore(pShuttle->rActive());
    d.vOpen(&tStore, n);
    const int32_t r = d.iDoModal();
    vAfterRun(*pShuttle);
    return r;
}

// Follows the same steps as iRunSelfSelectDialog, but gives the model no sector texts or emerging
// ids.
int32_t iRunUserKindDialog(C_SHUTTLE* pShuttle, int32_t n) {
    if (!pShuttle) return 0;
    C_UserKindSetDialog d(rProgramUserListSources());
    C_StockListStore tStore(pShuttle->rActive());
    d.vOpen(&tStore, n);
    const int32_t r = d.iDoModal();
    vAfterRun(*pShuttle);
    return r;
}

}  // namespace N_GridViewSetSelf
