/*
 * Runs a modal dialog that lists the items of one kind and narrows them as the user types. The
 * chosen kind's items are copied into m_oData.m_vRows, from which the grid is laid out; a change
 * in the edit field filters them again and redraws. bDoModal handles events until Enter, Esc or a
 * closing event ends it. Afterwards m_iResult holds 0 for an empty list, 1 for a list with rows or
 * 2 for a cancel, and sGetResultText gives the kind or the row's return text. For one caller code
 * the kind is also kept in the screen settings.
 */
#include "gui/TextSearchDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "gui/TextSearch.h"

#include <algorithm>

using N_GUI::T_GuiEvent;
using namespace N_GUI::N_Controls;

void T_SearchItem::sUpperCode(const std::string& sNameIn, const std::string& sReturnIn, int32_t iColourIn) {
    sName = sNameIn;
    // The key is upper-cased once here, so a search only has to convert the typed text: "ab" finds
    // "xAby" through the key "XABY". Setting sName alone would leave the key behind.
    sKey = N_TEXT_SEARCH::sUpperBytes(sNameIn);
    sReturn = sReturnIn;
    iColour = iColourIn;
}

bool T_SearchItem::bContainsUpper(const std::string& sText) const {
    return sKey.find(N_TEXT_SEARCH::sUpperBytes(sText)) != std::string::npos;
}

bool T_SearchItem::bContainsAnyUpper(const std::vector<std::string>& vWords) const {
    // One matching word is enough. An empty list gives false, which is why vFilterByText handles
    // that case before it gets here.
    return std::any_of(vWords.begin(), vWords.end(), [&](const std::string& w) { return bContainsUpper(w); });
}

namespace N_TEXT_SEARCH {

namespace {

constexpr int32_t kLeftDown = 0xFFDC, kWheelAway = 0xFFDA, kWheelToward = 0xFFDB;
const char* const kTable = "技術分析畫面儲存設定";

int iTextWidth(const C_Lable& l, int F) {
    // A byte takes half the font size, so a double-byte character takes a full one: 11 bytes at
    // size 16 give 88. The longer of the label's two texts counts.
    return static_cast<int>(std::max(l.m_sText.size(), l.m_sText2.size())) * F / 2;
}

}  // namespace

std::string sUpperBytes(const std::string& s) {
    std::string o = s;
    // Works on bytes, so a Big5 trail byte in the range a to z changes as well. The result is for
    // comparing with text converted the same way, not for display.
    for (char& c : o)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return o;
}

std::vector<std::string> vTypedWords(const C_EditBox& rEdit) {
    const std::string sText = rEdit.pText() ? rEdit.sGetText() : std::string();
    std::vector<std::string> vWords;
    // Input made only of spaces gives no words, which vFilterByText takes as no filter.
    N_GUI::vSplitString(sText, " ", vWords);
    return vWords;
}

// Clicks on the labels and the grid's notification are turned into key presses, so bDoModal ends
// the dialog in one place for mouse and keyboard.
void vPostEnterKey(void*, T_GuiEvent*) { bPostKey(13, 0); }
void vPostEscKey(void*, T_GuiEvent*) { bPostKey(27, 0); }

// ---- rows -----------------------------------------------------------------------------

void C_SearchData::C_Item0::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    // The row must be what pGetRow returned, since it is cast without a check; null gives empty
    // text in colour 15.
    const auto* r = static_cast<const T_SearchItem*>(pRow);
    p->strData = r ? r->sName : std::string();
    p->iTextColor = r ? r->iColour : 15;
    p->iTextColorKind = 0;
    if (bSelected) {
        p->iBackColor = 1;
        p->iBackColorKind = 0;
    } else {
        p->iBackColorKind = GRID_NO_COLOR;
    }
}

C_SearchData::C_SearchData() { m_vItems.push_back(new C_Item0()); }
C_SearchData::~C_SearchData() { m_vRows.clear(); }

void* C_SearchData::pGetRow(int32_t i) {
    // The pointer goes into m_vRows and must not be kept once vShowKind or vFilterByText replaces
    // the rows.
    return i >= 0 && i < static_cast<int32_t>(m_vRows.size()) ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

void C_SearchData::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool bSelected) {
    if (pColours) *pColours = T_RowColours{0, 0};
    // Without a strip only the colours are filled in and nothing is painted.
    if (!pStrip) return;
    const auto& r = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    if (bSelected) {
        // Colour 1 is also the back colour vGetCellInfo gives a selected cell, so the cell and the
        // rest of the row match.
        vSetFillStyle(1, 1, 0, 0);
        vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    }
}

// ---- common state ----------------------------------------------------------------------

I_TextSearchDialog::I_TextSearchDialog(const std::vector<T_SearchItem>& vKinds,
                                       const std::vector<std::vector<T_SearchItem>>& vItems)
    : m_iFontSize(iGetFontSize()) {
    // The two lists run in parallel: m_vItems[i] belongs to m_vKinds[i]. When the sizes differ
    // both stay empty, so an index found in one can be used in the other.
    if (vKinds.size() == vItems.size()) {
        m_vKinds = vKinds;
        m_vItems = vItems;
    } else {
        iBugOut(0, "[I_TextSearchDialog]初始有誤，Kind[%d]Item[%d]", static_cast<int>(vKinds.size()),
                static_cast<int>(vItems.size()));
    }
}

I_TextSearchDialog::~I_TextSearchDialog() = default;

// ---- the one-list dialog ----------------------------------------------------------------

C_TextSearchDialog::C_TextSearchDialog(const std::vector<T_SearchItem>& vKinds,
                                       const std::vector<std::vector<T_SearchItem>>& vItems,
                                       const char* pszSwitchText, int32_t iCallerCode)
    : I_TextSearchDialog(vKinds, vItems), m_sSwitchText(pszSwitchText ? pszSwitchText : ""), m_iCallerCode(iCallerCode) {
    C_GridViewEntity& g = *m_oGrid.m_pEntity;
    // The handlers receive this pointer as their data, so the dialog must stay at the same address
    // while they are set.
    g.vSetFocusHandler(this, &C_TextSearchDialog::vOnGridFocus);
    g.vSetNotifyHandler(1, this, &vPostEnterKey);
    for (C_Lable* l : {&m_oEnterLabel, &m_oEscLabel}) vEnableLabelHover(*l);
    m_oEnterLabel.vSetEventHandler(kLeftDown, this, &vPostEnterKey);
    m_oEscLabel.vSetEventHandler(kLeftDown, this, &vPostEscKey);
    m_oEdit.vSetNotifyHandler(0, this, &C_TextSearchDialog::vOnEditChanged);
    m_oKindBox.m_tList.vSetFontSize(m_iFontSize);
    for (C_Lable* l : {&m_oKindBox.m_tText, &m_oKindBox.m_tButton}) l->vSetFontSize(m_iFontSize);
    for (const T_SearchItem& k : m_vKinds) m_oKindBox.vAddItem(k.sName.c_str());
    // The order matters: the kind box has to be filled before a saved kind is selected in it, and
    // the label texts must be set before vRefresh, because the layout measures them.
    vRestoreKind();
    vInitTexts();
    vRefresh(false);
}

C_TextSearchDialog::~C_TextSearchDialog() = default;

void C_TextSearchDialog::vInitTexts() {
    m_oKindBox.m_tButton.vSetText(m_sSwitchText);
    m_oKindBox.vSetRect(m_oKindBox.m_tText.m_iX, m_oKindBox.m_tText.m_iY, m_oKindBox.m_iWidth,
                        m_oKindBox.m_tText.m_iHeight);
    C_GridViewEntity& g = *m_oGrid.m_pEntity;
    g.vSetAttribute("字型大小", m_iFontSize);
    for (const char* o : {"關閉標題", "啟動滑鼠滾輪資料列卷動", "欄位游標不循環", "游標資料移動"}) g.vSetOption(o);
    // bDoModal uses TAB to change the kind or the focus, so the edit field must not take it as
    // text.
    if (C_TextBase* p = m_oEdit.pText()) p->vSetMode("不允許用TAB");
    m_oEnterLabel.vSetText("確認(ENTER)");
    m_oEscLabel.vSetText("取消(ESC)");
    for (C_Lable* l : {&m_oEnterLabel, &m_oEscLabel, &m_oHintLine1, &m_oHintLine2}) {
        l->vSetFontSize(m_iFontSize);
        l->vSetTextColor(11);
    }
    m_oEdit.vSetFontSize(m_iFontSize);
    // An empty switch text selects the other way of working, in which TAB moves the focus; the
    // hint about switching kinds is then left out.
    if (m_sSwitchText.empty()) return;
    std::string s = "請按 TAB 鍵切換";
    for (size_t i = 0; i < m_vKinds.size(); ++i) {
        s += m_vKinds[i].sName;
        if (i + 1 < m_vKinds.size()) s += "、";
        // With three or more kinds the first two go on line one and the rest on line two. With two
        // or fewer, everything goes on line two and line one stays empty.
        if (i == 1 && i + 1 < m_vKinds.size()) {
            m_oHintLine1.vSetText(s);
            s.clear();
        }
    }
    s += "等商品";
    m_oHintLine2.vSetText(s);
    m_oHintLine1.m_iHAlign = ALIGN_LEFT;
    m_oHintLine2.m_iHAlign = ALIGN_LEFT;
    m_oHintLine2.m_iVAlign = ALIGN_TOP;
}

bool C_TextSearchDialog::bGetKindItems(const std::string& sKind, std::vector<T_SearchItem>& vOut, bool bNext) {
    vOut.clear();
    const auto it = std::find_if(m_vKinds.begin(), m_vKinds.end(), [&](const T_SearchItem& k) { return k.sName == sKind; });
    // An unknown name leaves vOut empty. vShowKind ignores the return value and simply shows no
    // rows.
    if (it == m_vKinds.end()) return false;
    size_t j = static_cast<size_t>(it - m_vKinds.begin());
    if (bNext) {
        // Wraps around: with three kinds, index 2 is followed by 0. The box text, the list
        // selection and the grid cursor change together, since the old cursor belonged to the old
        // list.
        j = (j + 1) % m_vKinds.size();
        m_oKindBox.m_tText.vSetText(m_vKinds[j].sName);
        m_oKindBox.m_tList.iSetCurSel(static_cast<int32_t>(j));
        m_oGrid.m_pEntity->vSetAttribute("游標位置", 0);
    }
    vOut = m_vItems[j];
    return true;
}

void C_TextSearchDialog::vShowKind(bool bNext) {
    std::vector<T_SearchItem> v;
    bGetKindItems(m_oKindBox.sGetText(), v, bNext);
    m_oData.m_vRows = v;
    // Set with each new list, so Enter can leave it as it is; bDoModal overwrites it with 2 on a
    // cancel.
    m_iResult = m_oData.m_vRows.empty() ? 0 : 1;
}

void C_TextSearchDialog::vFilterByText() {
    const std::vector<std::string> vWords = vTypedWords(m_oEdit);
    if (vWords.empty()) {
        vShowKind(false);
        return;
    }
    std::vector<T_SearchItem> vAll, vKept;
    bGetKindItems(m_oKindBox.sGetText(), vAll, false);
    // Always filters the kind's full list and not the rows on show, so deleting a letter brings
    // items back. The original order is kept.
    for (const T_SearchItem& it : vAll)
        if (it.bContainsAnyUpper(vWords)) vKept.push_back(it);
    m_oData.m_vRows = vKept;
    m_iResult = vKept.empty() ? 0 : 1;
}

void C_TextSearchDialog::vCentre() {
    // The extra 10 is a margin of 5 on each side, which vSetRect takes off again: font size 16
    // gives 330 by 362.
    const int W = m_iFontSize * 20 + 10, H = m_iFontSize * 22 + 10;
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
}

void C_TextSearchDialog::vRefresh(bool bFilter) {
    if (bFilter)
        vFilterByText();
    else
        vShowKind(false);
    // The rows are chosen first and the rectangles set next, because vLayoutGrid reads both the
    // rows and the grid's size. Nothing is painted here; the caller follows with vDraw when the
    // dialog is on screen.
    vCentre();
    vLayoutGrid();
}

void C_TextSearchDialog::vLayoutGrid() {
    C_GridViewEntity& g = *m_oGrid.m_pEntity;
    g.vSetDataSource(&m_oData);
    g.bNeedLayout = 1;
    const int F = m_iFontSize;
    int L = 0;
    for (const T_SearchItem& r : m_oData.m_vRows) L = std::max(L, static_cast<int>(r.sName.size()));
    if (m_oData.m_vRows.empty()) {
        g.vSetAttribute("區塊數量", 1);
    } else {
        const int R = static_cast<int>(m_oData.m_vRows.size());
        const int P = m_oGrid.m_iHeight / (F + 1);
        // Takes as many blocks side by side as the longest name allows, then drops those the rows
        // don't need. With F 16, a grid of 316 by 236 and L 10, P is 13 and B starts at 3; 20 rows
        // fit into two blocks of 13 but not into one, so B ends at 2.
        int B = std::max(1, m_oGrid.m_iWidth / std::max(1, (F / 2) * std::max(1, L)));
        while (B > 1 && R < B * P && R <= (B - 1) * P) --B;
        g.vSetAttribute("區塊數量", B);
    }
    std::vector<T_GridColumn>& v = *m_oGrid.pGetColumns();
    v.clear();
    T_GridColumn c;
    // At font size 16 the grid's width of 316 holds 39 half cells, so a longer name cannot be
    // shown in full: L 39 stays 39, while 40 gives 38.
    c.vSet("選項名稱", "選項名稱", L > 39 ? 38 : L, 0);
    v.push_back(c);
}

void C_TextSearchDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int F = m_iFontSize, F15 = F * 3 / 2, F45 = F * 9 / 2;
    m_rcFrame = {x + 5, y + 5, W - 10, H - 10};
    const T_Rect& f = m_rcFrame;
    m_oKindBox.vSetRect(f.x, f.y, f.w, F);
    // The kind box takes F and the grid all but 7F. The remaining 6F hold four strips of one and a
    // half F each: edit field, buttons and the two hint lines.
    m_rcGridFrame = {f.x, f.y + F, f.w, f.h - 7 * F};
    m_oGrid.vSetRect(m_rcGridFrame.x + 2, m_rcGridFrame.y + 2, m_rcGridFrame.w - 4, m_rcGridFrame.h - 4);
    m_rcEditFrame = {f.x, m_rcGridFrame.y + m_rcGridFrame.h, f.w, F15};
    m_oEdit.vSetRect(m_rcEditFrame.x + 1, m_rcEditFrame.y + 1, m_rcEditFrame.w - 2, m_rcEditFrame.h - 2);
    m_rcButtons = {f.x, m_rcEditFrame.y + 6 * F - F45, f.w, F15};
    m_oEnterLabel.vSetRect(f.x + 1, m_rcButtons.y + 1, iTextWidth(m_oEnterLabel, F), F15);
    const int P = iTextWidth(m_oEscLabel, F);
    // The label is placed from the right edge by its own width, so its text must be set before
    // this runs.
    m_oEscLabel.vSetRect(f.x + f.w - P - 1, m_rcButtons.y + 1, P, F15);
    m_rcHint = {f.x, m_rcButtons.y + F45 - 3 * F, f.w, F15};
    m_oHintLine1.vSetRect(m_rcHint.x + 1, m_rcHint.y + 1, f.w, F15 - 2);
    m_oHintLine2.vSetRect(f.x + 1, m_rcEditFrame.y + 6 * F - F15 + 1, f.w, F15);
    for (N_GUI::C_Control* c : std::initializer_list<N_GUI::C_Control*>{
             &m_oKindBox, &m_oGrid, &m_oEdit, &m_oEnterLabel, &m_oEscLabel, &m_oHintLine1, &m_oHintLine2})
        m_oApplication.vAddControl(c);
}

void C_TextSearchDialog::vDrawGridFrame(bool bFocused) {
    const T_Rect& r = m_rcGridFrame;
    const int c = bFocused ? 12 : 3;
    // Two nested frames give a border two pixels wide. The grid is inset by the same 2, so a
    // change of focus can redraw the border without painting over the rows.
    N_GUI::vFrameScreenRect(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, c);
    N_GUI::vFrameScreenRect(r.x + 1, r.y + 1, r.x + r.w - 2, r.y + r.h - 2, c);
}

void C_TextSearchDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    const int kColours[5] = {10, 15, 10, 10, 10};
    // Five nested frames fill the margin of 5 around the contents. The fill above must come first,
    // as it covers the whole dialog.
    for (int i = 0; i < 5; ++i) N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, kColours[i]);
    // The focus is held by the grid's entity and not by m_oGrid, so the comparison uses the
    // entity's pointer.
    vDrawGridFrame(m_oApplication.m_pFocus == m_oGrid.m_pEntity.get());
    const T_Rect& e = m_rcEditFrame;
    N_GUI::vFrameScreenRect(e.x, e.y, e.x + e.w - 1, e.y + e.h - 1, 10);
    m_oKindBox.vDraw();
    m_oGrid.vDraw();
    m_oEdit.vDraw();
    for (C_Lable* l : {&m_oEnterLabel, &m_oEscLabel, &m_oHintLine1, &m_oHintLine2}) l->vDraw();
}

void C_TextSearchDialog::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    static_cast<C_TextSearchDialog*>(pData)->vDrawGridFrame(pEvent->cState != 0);
}

void C_TextSearchDialog::vOnEditChanged(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_TextSearchDialog*>(pData);
    // Filtering can change the number of rows and blocks, so the grid is laid out again and the
    // whole dialog repainted.
    d->vRefresh(true);
    d->vDraw();
}

std::string C_TextSearchDialog::sGetResultText(int32_t iWhich) {
    if (iWhich == 0) return m_oKindBox.sGetText();
    if (iWhich != 1) return std::string();
    const int32_t i = m_oGrid.m_pEntity->iGetAttribute("游標位置");
    // With an empty list no cursor position is valid, and the result is empty text. A cancel is
    // not checked here; the caller has to look at m_iResult.
    if (i < 0 || i >= static_cast<int32_t>(m_oData.m_vRows.size())) return std::string();
    return m_oData.m_vRows[static_cast<size_t>(i)].sReturn;
}

void C_TextSearchDialog::vRestoreKind() {
    // Only this caller has its kind remembered; bSaveKind makes the same test.
    if (m_iCallerCode != 171) return;
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    C_DataSetTable* t = ds.pFindTable(kTable);
    if (!t) return;
    bool bOther = false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("設定名稱").sGetString() != "畫面設定") continue;
        if (r.tGetCell("紀錄檔版本").sGetString() != "1.0") {
            bOther = true;
            continue;
        }
        const std::string sName = r.tGetCell("項目名稱").sGetString();
        int32_t i = -1;
        // The saved name counts before the saved number, so the right kind is found even when the
        // kinds come in another order. If neither fits, the first kind is taken.
        for (size_t k = 0; k < m_vKinds.size(); ++k)
            if (m_vKinds[k].sName == sName) i = static_cast<int32_t>(k);
        if (i < 0) {
            i = r.tGetCell("項目(int)").lGetInt32();
            if (i < 0 || i >= static_cast<int32_t>(m_vKinds.size())) i = 0;
        }
        if (!m_vKinds.empty()) {
            m_oKindBox.m_tText.vSetText(m_vKinds[static_cast<size_t>(i)].sName);
            m_oKindBox.m_tList.iSetCurSel(i);
        }
    }
    if (bOther) {
        // Written by another version: dropped, and written anew on the next save.
        ds.bRemoveTable(kTable);
        C_ScreenSetting::bSaveSetting(ds);
    }
}

bool C_TextSearchDialog::bSaveKind() {
    if (m_iCallerCode != 171) return false;
    C_DataSet ds;
    // The settings are loaded first and saved back as a whole, so the other tables in them are
    // kept.
    C_ScreenSetting::bLoadSetting(ds);
    const std::string sKind = m_oKindBox.sGetText();
    // Stays -1 when the box text names no kind; the version is then still written, but the number
    // and name are left alone.
    int32_t iKind = -1;
    for (size_t k = 0; k < m_vKinds.size(); ++k)
        if (m_vKinds[k].sName == sKind) {
            iKind = static_cast<int32_t>(k);
            break;
        }
    if (C_DataSetTable* t = ds.pFindTable(kTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("設定名稱").sGetString() != "畫面設定") continue;
            r.tGetCell("紀錄檔版本").vSetString("1.0");
            if (iKind >= 0) {
                // The number is capped at 4 while the name is stored as it is. A kind at index 6
                // is saved as 4 and still comes back correctly, because vRestoreKind tries the
                // name first.
                r.tGetCell("項目(int)").vSetInt32(std::min(iKind, 4));
                r.tGetCell("項目名稱").vSetString(sKind);
            }
        }
    } else {
        C_DataSetTable* n = ds.pTable(kTable);
        C_DataSetTableRef ref(n);
        ref.bAddStringColumn("設定名稱", "");
        ref.bAddInt32Column("項目(int)");
        ref.bAddStringColumn("項目名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        C_DataSetRow r = n->tBegin();
        // The columns are defined before the row is added, and the row must exist before its cells
        // can be written.
        r.vAppendRow();
        r.tGetCell("設定名稱").vSetString("畫面設定");
        r.tGetCell("紀錄檔版本").vSetString("1.0");
        if (iKind >= 0) {
            r.tGetCell("項目(int)").vSetInt32(std::min(iKind, 4));
            r.tGetCell("項目名稱").vSetString(sKind);
        }
    }
    return C_ScreenSetting::bSaveSetting(ds);
}

bool C_TextSearchDialog::bDoModal() {
    N_GUI::C_Application& app = m_oApplication;
    // Must come before the first vDraw, so that vRestoreBackground can put back what the dialog
    // covers.
    vSaveBackground();
    vDraw();
    m_oEdit.vSetFocus(true);
    C_GridViewEntity* pGrid = m_oGrid.m_pEntity.get();
    for (bool bDone = false; !bDone;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        const int32_t k = ev.iCode;
        const bool bKey = ev.iKind == N_GUI::GUI_EVENT_KEY;
        // Read before the event is dispatched, since dispatching can move the focus; the key
        // branches go by where it was when the key arrived.
        N_GUI::C_Control* pFocus = app.m_pFocus;
        if (k == 0) {
            app.vRunTimers();
        } else if (bKey && k == 9) {
            if (m_iCallerCode == 999) {
                vRefresh(false);
                vDraw();
            } else if (!m_sSwitchText.empty()) {
                // The first call moves the kind box to the next kind; vRefresh then reads that
                // kind from the box and lays out its rows.
                vShowKind(true);
                vRefresh(false);
                vDraw();
            } else if (pFocus == &m_oEdit) {
                // Without a switch text, TAB goes round from the edit field to the kind box, which
                // opens, then to the grid and back to the edit field.
                m_oKindBox.vSetFocus(true);
                m_oKindBox.m_bOpen = 1;
                m_oKindBox.vDraw();
            } else if (pFocus == pGrid) {
                m_oEdit.vSetFocus(true);
            } else if (pFocus == &m_oKindBox) {
                pGrid->vSetFocus(true);
            }
            bSaveKind();
        } else if (bKey && (k == 13 || k == 27)) {
            if (pFocus == &m_oKindBox) {
                // While the kind box has the focus, Enter and Esc belong to it and the dialog
                // stays open.
                m_oKindBox.vOnKey(&ev);
            } else {
                // Enter leaves the 0 or 1 set with the rows. The kind is saved below in both
                // cases, even after Esc.
                if (k == 27) m_iResult = 2;
                bDone = true;
            }
            bSaveKind();
        } else if (bKey && k >= 129 && k <= 136 && !m_sSwitchText.empty()) {
            // The focus is lent to the grid for this one event, so its cursor moves while typing
            // continues in the edit field.
            pGrid->vSetFocus(true);
            app.bDispatchEvent(&ev);
            m_oEdit.vSetFocus(true);
        } else if (k == N_GUI::GUI_CODE_CLOSING || k == N_GUI::GUI_CODE_REDRAW) {
            m_iResult = 2;
            bDone = true;
        } else if (k == kWheelAway || k == kWheelToward) {
            // The wheel is turned into key 129 or 130, which comes back through the queue and is
            // handled as a key on a later turn.
            bPostKey(k == kWheelAway ? 129 : 130, 0);
        } else if (k == kLeftDown && !m_sSwitchText.empty()) {
            app.bDispatchEvent(&ev);
            // After dispatch the focus tells whether the click hit the kind box. If it did, the
            // click moves to the next kind, and m_bOpen is cleared below so that no list opens.
            if (app.m_pFocus == &m_oKindBox) {
                vShowKind(true);
                vRefresh(false);
                vDraw();
            }
            m_oKindBox.m_bOpen = 0;
            m_oEdit.vSetFocus(true);
            bSaveKind();
        } else if (k == kLeftDown) {
            app.bDispatchEvent(&ev);
            bSaveKind();
        } else {
            app.bDispatchEvent(&ev);
        }
        if (!bDone && m_sSwitchText.empty() && m_oKindBox.m_bClosing) {
            // The kind box's list was closed: its text may name another kind.
            m_oKindBox.m_bClosing = 0;
            // Lists the whole kind again; typed words take effect at the next change in the edit
            // field.
            vShowKind(false);
            vCentre();
            vLayoutGrid();
            vDraw();
            pGrid->vSetFocus(true);
        }
    }
    vRestoreBackground();
    // The return value is the same for Enter and for a cancel; m_iResult tells them apart.
    return true;
}

}  // namespace N_TEXT_SEARCH
