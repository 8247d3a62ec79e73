/*
 * Lets the user choose, order and set up the columns of a target grid. The constructor copies the
 * target's columns into rows of its own, shown on the right, and lists the source's unused columns
 * on the left. iRun turns keys into edits of these rows, and buttons post the same keys, so mouse
 * and keyboard share one path. Most edits reach the target when vWriteColumns runs, on ENTER or R;
 * width and alignment of the leader column are set at once. The row list ends with a placeholder
 * row, on which several methods rely.
 */
#include "lists/GridViewSetDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "gui/GridViewEntity.h"
#include "lists/ColumnSettingDialog.h"

#include <algorithm>
#include <cmath>

using N_GUI::T_GuiEvent;
using namespace N_GUI::N_Controls;

namespace N_GridViewSet {

// Marks the last row, the place where a column can be appended. vClearFilters and the cell drawing
// recognise it by this name, bIsPlaceholder by its position.
const char* const kNewColumnRow = "<新增欄位>";

namespace {

enum : int32_t { kKeyF2 = 145, kKeySUp = 390, kKeySDown = 392 };

// Halves go up: 2.5 gives 3, and -2.5 gives -2.
int iGridViewSetDialogNearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The pointers handed to the cells are those from pGetRow, so the cast back is valid; null stays
// null.
const T_GridColumnSetRow* pGridViewSetDialogRowOf(void* p) { return static_cast<const T_GridColumnSetRow*>(p); }
bool bPlaceholderRow(const T_GridColumnSetRow& r) { return r.sName == kNewColumnRow; }

// Text colour 15 and, on the cursor row, the row's highlight colour behind it.
void vPlainCell(const T_GridColumnSetRow* r, T_CellInfo* p, bool bSelected, std::string s) {
    p->strData = std::move(s);
    p->iTextColor = 15;
    p->iTextColorKind = 0;
    p->iBackColor = r && bSelected ? r->iHighlightColor : 0;
    p->iBackColorKind = r && bSelected ? 0 : GRID_NO_COLOR;
}

// Width of the longer of the two lines, at half a character per byte: "(ENTER)" over "確認" has 7
// against 4 bytes, so 56 pixels at F = 16.
int iTextWidth(const C_Lable& l, int F) {
    return static_cast<int>(std::max(l.m_sText.size(), l.m_sText2.size())) * F / 2;
}

}  // namespace

// ---- the dialog's row source

C_QuoViewData::C_QuoViewData() {
    m_vItems = {new C_Item0, new C_Item1, new C_Item2, new C_Item3, new C_Item4};
}

void C_QuoViewData::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool bSelected) {
    if (pColours) *pColours = T_RowColours{0, 0};
    if (!pStrip) return;
    const T_GridRect& r = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    // The strip is 8 with or without focus. The cells of the cursor row change to 1 through
    // iHighlightColor when the grid gets the focus.
    if (bSelected) {
        vSetFillStyle(1, 8, 0, 0);
        vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    }
}

// The pointer goes into the row vector, so it is valid only until a row is inserted or erased.
// Indexes outside the rows give null.
void* C_QuoViewData::pGetRow(int32_t i) {
    return i >= 0 && i < iGetRowCount() ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

int32_t C_QuoViewData::iGetRowCount() { return static_cast<int32_t>(m_vRows.size()); }

void C_QuoViewData::C_Item0::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_GridColumnSetRow* r = pGridViewSetDialogRowOf(pRow);
    vPlainCell(r, p, bSelected, r ? r->sName : std::string());
    // Column titles use 14 like the candidates on the left, while the placeholder stands out in
    // 15.
    p->iTextColor = !r || bPlaceholderRow(*r) ? 15 : 14;
}

void C_QuoViewData::C_Item1::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_GridColumnSetRow* r = pGridViewSetDialogRowOf(pRow);
    // The placeholder's width of 0 is shown as blank instead of a number.
    vPlainCell(r, p, bSelected, r && !bPlaceholderRow(*r) ? std::to_string(r->iWidth) : std::string());
}

void C_QuoViewData::C_Item2::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_GridColumnSetRow* r = pGridViewSetDialogRowOf(pRow);
    std::string s;
    // A value other than 0 and 1 shows as centred.
    if (r && !bPlaceholderRow(*r)) s = r->iAlignment == 0 ? "置左" : r->iAlignment == 1 ? "置右" : "置中";
    vPlainCell(r, p, bSelected, s);
}

void C_QuoViewData::C_Item3::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_GridColumnSetRow* r = pGridViewSetDialogRowOf(pRow);
    vPlainCell(r, p, bSelected, r ? r->sMax : std::string());
}

void C_QuoViewData::C_Item4::vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) {
    const T_GridColumnSetRow* r = pGridViewSetDialogRowOf(pRow);
    vPlainCell(r, p, bSelected, r ? r->sMin : std::string());
}

// ---- the dialog

C_GridViewSetDialog::C_GridViewSetDialog(C_GridView& rGrid, C_GridView::I_Data& rSource, bool bFilterPermission,
                                         uint8_t cGridKind, const std::string& sSettingsName)
    : m_pTargetGrid(&rGrid),
      m_pTargetSource(&rSource),
      m_bFilterPermission(bFilterPermission),
      m_cGridKind(cGridKind),
      m_sSettingsName(sSettingsName) {
    // Font size comes first, as the grid, the labels and the dialog's own rectangle are all
    // derived from it.
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int F = m_iFontSize;

    C_GridViewEntity& g = *m_tGrid.m_pEntity;
    g.vSetDataSource(&m_tRowsData);
    T_GridColumn leader;
    leader.vSet("欄位名稱", "名稱", 10, 2);
    leader.ColorFront1 = 15;
    leader.ColorBack1 = 6;
    m_tGrid.vSetLeaderColumn(leader);
    std::vector<T_GridColumn>& cols = *m_tGrid.pGetColumns();
    cols.clear();
    for (auto [pszName, iWidth] : {std::pair<const char*, int>{"長度", 4}, {"位置", 4}, {"最大值", 7}, {"最小值", 7}}) {
        T_GridColumn c;
        c.vSet(pszName, pszName, iWidth, 2);
        c.ColorFront1 = 10;
        c.ColorBack1 = 0;
        cols.push_back(c);
    }
    for (const char* o : {"關閉標題游標", "顯示游標", "游標資料移動"}) g.vSetOption(o);
    g.vSetAttribute("字型大小", F);
    g.vSetAttribute("欄位間隔比例(%)", 50);
    g.vSetFocusHandler(this, &C_GridViewSetDialog::vOnGridFocus);
    g.vSetNotifyHandler(2, this, &C_GridViewSetDialog::vOnGridMoved);

    m_tList.vSetFontSize(F);
    m_tList.vSetFocusHandler(this, &C_GridViewSetDialog::vOnListFocus);

    m_tTitle.vSetText("自設欄位設定");
    m_tRightTitle.vSetText("自設欄位");
    m_tAdd.vSetText("新增Ins");
    m_tRemove.vSetText("移除Del");
    m_tUp.vSetText("上移S_UP");
    m_tDown.vSetText("下移S_DOWN");
    m_tParam.vSetText("參數設定S");
    const std::pair<C_Lable*, const char*> kTwoLine[] = {
        {&m_tOk, "確認"}, {&m_tCancel, "取消"}, {&m_tDefault, "預設欄位"}, {&m_tClear, "清除報價參數"}};
    const char* const kHotKeys[] = {"(ENTER)", "(ESC)", "(R)", "(C)"};
    for (size_t i = 0; i < std::size(kTwoLine); ++i) {
        kTwoLine[i].first->vSetText(kTwoLine[i].second);
        kTwoLine[i].first->m_sText2 = kHotKeys[i];
        kTwoLine[i].first->m_bTwoLines = 1;
    }
    m_tPage.vSetText("選擇欄位(期貨、興櫃)");
    m_tPage.m_sText2 = "(F2)";
    m_tPage.m_bTwoLines = 1;
    for (C_Lable* l : {&m_tTitle, &m_tLeftTitle, &m_tRightTitle}) {
        l->vSetFontSize(F);
        l->vSetTextColor(15);
    }
    for (C_Lable* l : {&m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam, &m_tOk, &m_tCancel, &m_tDefault, &m_tClear,
                       &m_tPage}) {
        l->vSetFontSize(F);
        l->vSetTextColor(11);
        vEnableLabelHover(*l);
        l->vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_GridViewSetDialog::vOnButton);
    }

    m_tApp.vAddControl(&m_tList);
    m_tApp.vAddControl(&m_tGrid);
    // The four bottom buttons stay registered throughout. The five in the middle are added and
    // removed by vSetButtonStates as the focus changes.
    for (C_Lable* l : {&m_tOk, &m_tCancel, &m_tDefault, &m_tClear}) m_tApp.vAddControl(l);
    if (m_cGridKind == 1) m_tApp.vAddControl(&m_tPage);

    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    // With F = 16 on 640 by 480 the dialog is 512 wide at x = 64, and 480 - 120 + 30 = 390 high
    // from y = 60.
    vSetRect((W - 32 * F) / 2, H / 8, 32 * F, H - 2 * (H / 8) + H / 16);
    // Taken before the dialog is first drawn; the destructor puts it back.
    vSaveBackground();

    // The order matters: vBuildRows needs the leader's name, vBuildCandidates leaves out what the
    // rows already hold, and the focus handler reads the grid cursor and the button states.
    bReadLeaderColumn();
    vBuildRows();
    vSetLeftTitle();
    vBuildCandidates();
    m_tList.vSetFocus(true);
    vSetButtonStates();
}

C_GridViewSetDialog::~C_GridViewSetDialog() {
    // The focus handlers use the dialog's members and draw its titles. The focus is therefore
    // dropped while the members still exist, and the background is restored last so that nothing
    // is painted over it.
    if (N_GUI::C_Control* p = m_tApp.m_pFocus) p->vSetFocus(false);
    vRestoreBackground();
}

// Has the target grid save its settings into a data set and reads the leader from there: the flag
// in the first "Master" row, the name in the first "ColumnInfo" row. Both fields are reset first,
// so a false result leaves the dialog without a leader.
bool C_GridViewSetDialog::bReadLeaderColumn() {
    m_bLeaderInUse = false;
    m_sLeaderName.clear();
    C_DataSet ds;
    if (!m_pTargetGrid->m_pEntity || !m_pTargetGrid->m_pEntity->bSaveSettings(ds)) return false;
    C_DataSetRow master = ds.pTable("Master")->tBegin();
    C_DataSetRow info = ds.pTable("ColumnInfo")->tBegin();
    if (!master.bIsValid() || master.tGetCell("IsUseLeaderColumn").iGetInt8() == 0 || !info.bIsValid()) return false;
    m_bLeaderInUse = true;
    m_sLeaderName = info.tGetCell("DataBinding").sGetString();
    return true;
}

// Builds the order that the other methods expect: the leader if in use, the remaining columns,
// then the placeholder. A leader with columns A and B gives four rows.
void C_GridViewSetDialog::vBuildRows() {
    std::vector<T_GridColumnSetRow>& v = rRows();
    v.clear();
    if (m_bLeaderInUse) {
        const T_GridColumn& c = m_pTargetGrid->m_pEntity->m_tLeaderColumn;
        T_GridColumnSetRow r;
        r.vSetup(m_sLeaderName, c.WidthByAsciiNumber, c.HorizontalStyle, m_sSettingsName);
        v.push_back(r);
    }
    for (const T_GridColumn& c : *m_pTargetGrid->pGetColumns()) {
        // The leader may stand among the columns too; it already has its row.
        if (c.DataBinding == m_sLeaderName) continue;
        T_GridColumnSetRow r;
        // Range and filter colour can be set before vSetup, because that leaves them alone.
        r.sMax = c.strMax;
        r.sMin = c.strMin;
        r.iFilterColor = c.SelectState;
        r.vSetup(c.DataBinding, c.WidthByAsciiNumber, c.HorizontalStyle, m_sSettingsName);
        v.push_back(r);
    }
    T_GridColumnSetRow tNew;
    tNew.vSetup(kNewColumnRow, 0, 1, m_sSettingsName);
    v.push_back(tNew);
    m_tGrid.m_pEntity->bNeedLayout = 1;
}

void C_GridViewSetDialog::vSetLeftTitle() {
    if (m_cGridKind != 1)
        m_tLeftTitle.vSetText("可選欄位");
    else
        m_tLeftTitle.vSetText(m_iPage == 1 ? "期貨欄位" : m_iPage == 2 ? "興櫃欄位" : "股票欄位");
}

// Refills the left list with the page's titles that are neither the leader nor in a row already.
// It has to run again after each added or removed row, or a column could be offered twice or be
// missing.
void C_GridViewSetDialog::vBuildCandidates() {
    auto bTaken = [this](const std::string& s) {
        if (m_bLeaderInUse && s == m_sLeaderName) return true;
        for (const T_GridColumnSetRow& r : rRows())
            if (r.sName == s) return true;
        return false;
    };
    std::vector<T_ListItem>& v = m_tList.m_vItems;
    v.clear();
    auto vAdd = [&](const std::string& s, int32_t iWidth) {
        if (bTaken(s)) return;
        T_ListItem it;
        it.sText = s;
        it.iColor = 14;
        it.iCurColor = 14;
        // Carries the column width to bAddColumn, which reads it back from the item.
        it.iValue = iWidth;
        v.push_back(it);
    };
    if (m_iPage == 0) {
        for (const C_GridView::I_Item* p : m_pTargetSource->m_vItems) {
            if (!p) continue;
            const std::string& s = p->m_sName;
            // In this grid kind these four titles are offered on pages 1 and 2 instead.
            if (m_cGridKind == 1 && (s == "未平倉" || s == "價差" || s == "今日均" || s == "昨日均")) continue;
            vAdd(s, p->m_iData);
        }
    } else if (m_iPage == 1) {
        vAdd("價差", 6);
        vAdd("未平倉", 6);
    } else {
        vAdd("今日均", 6);
        vAdd("昨日均", 6);
    }
}

int32_t C_GridViewSetDialog::iGridCursor() const { return m_tGrid.m_pEntity->iGetAttribute("游標位置"); }

void C_GridViewSetDialog::vSetGridCursor(int32_t i) { m_tGrid.m_pEntity->vSetAttribute("游標位置", i); }

bool C_GridViewSetDialog::bIsPlaceholder(int32_t i) const {
    return i == static_cast<int32_t>(m_tRowsData.m_vRows.size()) - 1;
}

bool C_GridViewSetDialog::bListHasFocus() const { return m_tApp.m_pFocus == &m_tList; }
bool C_GridViewSetDialog::bGridHasFocus() const { return m_tApp.m_pFocus == m_tGrid.m_pEntity.get(); }

// Inserts the selected candidate before the grid's cursor row, or right behind the leader when the
// cursor is on it. It works only while the list has the focus.
bool C_GridViewSetDialog::bAddColumn() {
    if (!bListHasFocus()) return false;
    const int32_t iCandidate = m_tList.iGetCurSel();
    if (iCandidate < 0 || iCandidate >= m_tList.iCount()) return false;
    const T_ListItem it = m_tList.m_vItems[static_cast<size_t>(iCandidate)];
    std::vector<T_GridColumnSetRow>& v = rRows();
    // A grid without a cursor reports a negative position, which counts as the first row.
    const int32_t iCursor = std::max(0, iGridCursor());
    int32_t iAt = iCursor;
    if (bIsLeaderRow(iAt)) ++iAt;
    if (iAt >= static_cast<int32_t>(v.size())) return false;
    // Has to be tested before the insert, because the placeholder's index grows by one with it.
    const bool bOnPlaceholder = bIsPlaceholder(iCursor);
    T_GridColumnSetRow r;
    // A candidate with width 0 gets its byte length plus one: a title of three Chinese characters
    // takes 7 cells.
    r.vSetup(it.sText, it.iValue != 0 ? it.iValue : static_cast<int32_t>(it.sText.size()) + 1, 1, m_sSettingsName);
    r.iHighlightColor = bGridHasFocus() ? 1 : 8;
    v.insert(v.begin() + iAt, r);
    m_tGrid.m_pEntity->bNeedLayout = 1;
    // A cursor on the placeholder moves along with it, so repeated adds append in order: A, B and
    // the placeholder with cursor 2 become A, B, C and the placeholder with cursor 3. Elsewhere
    // the index stays: with cursor 1 the rows become A, C, B and the cursor is on C.
    vSetGridCursor(bOnPlaceholder ? static_cast<int32_t>(v.size()) - 1 : iCursor);
    vBuildCandidates();
    // Keeps the same index after the rebuild, which now holds the next candidate, so pressing INS
    // repeatedly adds one after the other.
    m_tList.iSetCurSel(iCandidate);
    return true;
}

bool C_GridViewSetDialog::bRemoveColumn() {
    if (!bGridHasFocus()) return false;
    const int32_t c = iGridCursor();
    if (c < 0 || bIsPlaceholder(c) || bIsLeaderRow(c)) return false;
    rRows().erase(rRows().begin() + c);
    m_tGrid.m_pEntity->bNeedLayout = 1;
    // The same index now holds the row that followed. One exists, since the placeholder cannot be
    // removed.
    vSetGridCursor(c);
    // The removed column can become a candidate again, if it belongs to the page shown.
    vBuildCandidates();
    m_tList.iSetCurSel(m_tList.iGetCurSel());
    return true;
}

// Lets the grid move its own cursor with a made-up arrow key and then swaps the rows at the old
// and new position, so the cursor stays on the moved column. With the leader, A, B and cursor 2,
// S_UP gives the leader, B, A and cursor 1.
bool C_GridViewSetDialog::bMoveColumn(int32_t iKey) {
    if (!bGridHasFocus()) return false;
    const int32_t c = iGridCursor();
    if (c < 0 || bIsPlaceholder(c) || bIsLeaderRow(c)) return false;
    T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = iKey == kKeySUp ? KEY_UP : KEY_DOWN;
    m_tGrid.m_pEntity->vOnKey(&ev);
    const int32_t n = iGridCursor();
    // The arrow key has already been carried out here, so the cursor may have moved although the
    // result is false and no rows were swapped.
    if (n < 0 || n == c || bIsPlaceholder(n) || bIsLeaderRow(n)) return false;
    std::swap(rRows()[static_cast<size_t>(c)], rRows()[static_cast<size_t>(n)]);
    return true;
}

// Opens the settings dialog for the cursor row. The leader can be edited as well, but from its
// dialog only width and alignment are taken.
bool C_GridViewSetDialog::bEditColumn() {
    if (!bGridHasFocus()) return false;
    const int32_t c = iGridCursor();
    if (c < 0 || bIsPlaceholder(c)) return false;
    T_GridColumnSetRow& r = rRows()[static_cast<size_t>(c)];
    bool bOk = false;
    int32_t iWidth = 0, iAlignment = 0, iFilter = 0;
    std::string sMax, sMin;
    {
        // The block ends the inner dialog's life before the row is changed and the caller redraws,
        // so its results are copied out first.
        C_SettingDialog d(r, m_bFilterPermission);
        bOk = d.bDoModal();
        iWidth = d.iGetWidth();
        iAlignment = d.iGetAlignment();
        iFilter = d.iGetFilterColor();
        sMax = d.sGetMaximum();
        sMin = d.sGetMinimum();
    }
    // A width of 0 is treated like a cancel, and the row keeps its old values.
    if (!bOk || iWidth == 0) return false;
    r.iWidth = iWidth;
    r.iAlignment = iAlignment;
    if (bIsLeaderRow(c)) {
        // Set on the target grid at once; a later cancel keeps it.
        T_GridColumn leader = m_pTargetGrid->m_pEntity->m_tLeaderColumn;
        leader.WidthByAsciiNumber = iWidth;
        leader.HorizontalStyle = iAlignment;
        m_pTargetGrid->vSetLeaderColumn(leader);
        return true;
    }
    r.sMax = sMax;
    r.sMin = sMin;
    r.iFilterColor = iFilter;
    // Bounds entered the wrong way round are swapped: maximum "1" with minimum "5" becomes 5 and
    // 1.
    vOrderMaxMinText(r.sMax, r.sMin);
    return true;
}

// Works on the dialog's rows alone, so leaving with ESC keeps the target's ranges and colours.
// Widths, alignments and the choice of columns stay.
void C_GridViewSetDialog::vClearFilters() {
    for (T_GridColumnSetRow& r : rRows()) {
        if (bPlaceholderRow(r)) break;
        r.sMax.clear();
        r.sMin.clear();
        r.iFilterColor = 0;
    }
}

void C_GridViewSetDialog::vWriteColumns() {
    std::vector<T_GridColumn>& v = *m_pTargetGrid->pGetColumns();
    v.clear();
    const std::vector<T_GridColumnSetRow>& rows = rRows();
    // Leaves out the last row, the placeholder. Writing i + 1 on the left avoids size() - 1, which
    // would wrap on an empty vector.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const T_GridColumnSetRow& r = rows[i];
        // The leader is held apart from the column vector, in m_tLeaderColumn, and would otherwise
        // appear twice.
        if (r.sName == m_sLeaderName) continue;
        // A new definition: colours set earlier are not kept.
        T_GridColumn c;
        c.HeaderText = c.DataBinding = r.sName;
        c.WidthByAsciiNumber = r.iWidth;
        c.HorizontalStyle = r.iAlignment;
        c.strMax = r.sMax;
        c.strMin = r.sMin;
        c.SelectState = r.iFilterColor;
        v.push_back(c);
    }
    m_pTargetGrid->m_pEntity->bNeedLayout = 1;
}

// Turns through the candidate pages 0, 1, 2 and back to 0, only for grid kind 1 and with the focus
// on the list.
bool C_GridViewSetDialog::bNextPage() {
    if (!bListHasFocus() || m_cGridKind != 1) return false;
    m_iPage = (m_iPage + 1) % 3;
    vSetLeftTitle();
    vBuildCandidates();
    const int32_t n = m_tList.iCount();
    // Pages 1 and 2 hold two titles at most, so a selection from the longer page 0 is pulled back
    // to the last item: index 30 with 2 items becomes 1.
    if (n > 0 && m_tList.iGetCurSel() >= n) m_tList.iSetCurSel(n - 1);
    if (n == 0) m_tList.iSetCurSel(0);
    return true;
}

// ---- focus and buttons

void C_GridViewSetDialog::vSetButton(C_Lable& l, bool bActive) {
    l.vSetTextColor(bActive ? 11 : 8);
    // An inactive button is taken out of the event dispatch as well as greyed. This runs on each
    // focus or cursor change, so labels already registered are passed to vAddControl again.
    if (bActive)
        m_tApp.vAddControl(&l);
    else
        m_tApp.vRemoveControl(&l);
}

void C_GridViewSetDialog::vSetButtonStates() {
    const bool bList = bListHasFocus(), bGrid = bGridHasFocus();
    const int32_t c = iGridCursor();
    // The leader cannot be removed or moved, but its settings can be edited, so m_tParam depends
    // on the grid's focus alone.
    const bool bMovable = bGrid && !bIsLeaderRow(c);
    vSetButton(m_tAdd, bList);
    vSetButton(m_tRemove, bMovable);
    vSetButton(m_tUp, bMovable);
    vSetButton(m_tDown, bMovable);
    vSetButton(m_tParam, bGrid);
}

void C_GridViewSetDialog::vDrawTitles() {
    const std::pair<C_Lable*, bool> kTitles[] = {{&m_tLeftTitle, bListHasFocus()}, {&m_tRightTitle, bGridHasFocus()}};
    for (auto [l, bOn] : kTitles) {
        l->vSetTextColor(bOn ? 14 : 15);
        l->vSetBkColor(bOn ? 1 : 0);
        l->vDraw();
    }
    for (C_Lable* l : {&m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam}) l->vDraw();
}

// Static callback; pData is the dialog passed at registration. A non-zero cState means the focus
// was gained, which colours the selected item 1 instead of 8.
void C_GridViewSetDialog::vOnListFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    d->m_tList.m_iCurBkColor = pEvent->cState ? 1 : 8;
    d->vSetButtonStates();
    if (d->m_tList.m_iPageRows > 0) d->m_tList.vRedrawItems();
    d->vDrawTitles();
}

void C_GridViewSetDialog::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    // The highlight is stored per row, so all rows change with the focus; the cells read it when
    // they draw the cursor row.
    for (T_GridColumnSetRow& r : d->rRows()) r.iHighlightColor = pEvent->cState ? 1 : 8;
    d->vSetButtonStates();
    d->vDrawTitles();
}

// The cursor may have come onto or left the leader row, which switches three of the buttons.
void C_GridViewSetDialog::vOnGridMoved(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    d->vSetButtonStates();
    d->vDrawTitles();
}

// One handler serves all the buttons and finds the pressed one by its rectangle, the first hit
// winning.
void C_GridViewSetDialog::vOnButton(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    const int32_t x = pEvent->iX, y = pEvent->iY;
    struct T_Action {
        C_Lable* pLabel;
        N_GUI::C_Control* pFocus;
        int32_t iKey;
    };
    const T_Action kActions[] = {
        {&d->m_tAdd, &d->m_tList, KEY_INS},
        {&d->m_tRemove, d->m_tGrid.m_pEntity.get(), KEY_DEL},
        {&d->m_tUp, d->m_tGrid.m_pEntity.get(), kKeySUp},
        {&d->m_tDown, d->m_tGrid.m_pEntity.get(), kKeySDown},
        {&d->m_tParam, d->m_tGrid.m_pEntity.get(), 'S'},
        {&d->m_tOk, nullptr, KEY_ENTER},
        {&d->m_tCancel, nullptr, KEY_ESC},
        {&d->m_tDefault, nullptr, 'R'},
        {&d->m_tClear, nullptr, 'C'},
        {&d->m_tPage, &d->m_tList, kKeyF2},
    };
    for (const T_Action& a : kActions) {
        if (!a.pLabel->bHitTest(x, y)) continue;
        // The focus is set before the key is posted, because bAddColumn, bRemoveColumn and the
        // other row actions refuse to work when the wrong side has it. The key is carried out
        // later by iRun, not inside the mouse event.
        if (a.pFocus && d->m_tApp.m_pFocus != a.pFocus) a.pFocus->vSetFocus(true);
        bPostKey(a.iKey, 0);
        return;
    }
}

// ---- layout and drawing

void C_GridViewSetDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_iFontSize, H = iGetScreenHeight();
    // The border is taken off all four sides, and the parts are laid out in what remains.
    const int xi = x + m_iBorder, yi = y + m_iBorder, wi = iWidth - 2 * m_iBorder, hi = iHeight - 2 * m_iBorder;
    const int hTitle = iGridViewSetDialogNearest(1.5 * F);
    m_tTitle.vSetRect(xi, yi, wi, hTitle);
    const int hStrip = hTitle + H / 32;
    const int yArea = yi + hTitle, hArea = yi + hi - hStrip - yArea;
    // Left: the candidates; middle: the five action buttons; right: the rows.
    const int wLeft = iGridViewSetDialogNearest(0.47 * iGridViewSetDialogNearest(0.5 * wi));
    const int xMid = xi + wLeft, wMid = iGridViewSetDialogNearest(0.42 * wi) - wLeft;
    const int wRight = iGridViewSetDialogNearest(0.58 * wi), xRight = xi + wi - wRight;
    m_tLeftTitle.vSetRect(xi, yArea, wLeft, hTitle);
    m_tList.vSetRect(xi, yArea + hTitle, wLeft, hArea - hTitle);
    int k = 1;
    for (C_Lable* l : {&m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam}) {
        const int w = iTextWidth(*l, F);
        // Spaces the five buttons at sevenths of the height: an area of 280 puts them at 40, 80,
        // 120, 160 and 200.
        l->vSetRect(xMid + (wMid - w) / 2, yArea + hArea * k / 7, w, F);
        ++k;
    }
    m_tRightTitle.vSetRect(xRight, yArea, wRight, hTitle);
    m_tGrid.vSetRect(xRight, yArea + hTitle, wRight, hArea - hTitle);
    const int yStrip = yi + hi - hStrip;
    C_Lable* const apBottom[] = {&m_tOk, &m_tCancel, &m_tDefault, &m_tClear};
    int wSum = 0;
    for (C_Lable* l : apBottom) wSum += iTextWidth(*l, F);
    // Four buttons have five gaps, the outer edges included. At F = 16 they take 56 + 40 + 64 + 96
    // = 256 pixels, so a right side of 290 leaves gaps of 6. When the room is too small the gap is
    // 0.
    const int iGap = std::max(0, (wRight - wSum) / 5);
    int xb = xRight + iGap;
    for (C_Lable* l : apBottom) {
        const int w = iTextWidth(*l, F);
        l->vSetRect(xb, yStrip, w, hStrip);
        xb += w + iGap;
    }
    m_tPage.vSetRect(xi + 2, yStrip, iTextWidth(m_tPage, F), hStrip);
}

void C_GridViewSetDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    for (int i = 0; i < m_iBorder; ++i)
        N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, i == 1 ? 15 : 10);
    // These frames lie one pixel outside the controls and are drawn before them, so the controls
    // do not cover them.
    for (const N_GUI::C_Control* c : std::initializer_list<const N_GUI::C_Control*>{&m_tLeftTitle, &m_tRightTitle,
                                                                                     &m_tList, &m_tGrid})
        N_GUI::vFrameScreenRect(c->m_iX - 1, c->m_iY - 1, c->iRight() + 1, c->iBottom() + 1, 3);
    m_tGrid.vDraw();
    m_tList.vDraw();
    m_tTitle.vDraw();
    vDrawTitles();
    for (C_Lable* l : {&m_tOk, &m_tCancel, &m_tDefault, &m_tClear}) l->vDraw();
    if (m_cGridKind == 1) m_tPage.vDraw();
}

// Returns 0 for ENTER and 2 for R, both after writing the columns to the target, and 1 for a
// cancel or 3 for U with nothing written.
int32_t C_GridViewSetDialog::iRun() {
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        // A code of 0 means no input is waiting, and the timers of the controls get their turn.
        if (ev.iCode == 0) {
            m_tApp.vRunTimers();
            continue;
        }
        if (ev.iKind != N_GUI::GUI_EVENT_KEY) {
            m_tApp.bDispatchEvent(&ev);
            continue;
        }
        // Letters count as their capitals: 'r' works like 'R'.
        const int32_t k = ev.iCode >= 'a' && ev.iCode <= 'z' ? ev.iCode - 32 : ev.iCode;
        switch (k) {
        case KEY_ENTER:
            vWriteColumns();
            return 0;
        case KEY_ESC:
        case N_GUI::GUI_CODE_CLOSING: return 1;
        case 'R':
            vWriteColumns();
            return 2;
        case 'U': return 3;
        case N_GUI::GUI_CODE_REDRAW:
            // The redraw request is put back into the queue for the caller and the dialog ends as
            // cancelled, so unwritten edits are dropped.
            bPostKey(N_GUI::GUI_CODE_REDRAW, 0);
            return 1;
        case KEY_TAB:
            if (bListHasFocus())
                m_tGrid.m_pEntity->vSetFocus(true);
            else if (bGridHasFocus())
                m_tList.vSetFocus(true);
            vDraw();
            break;
        case 'C':
            vClearFilters();
            vDraw();
            break;
        case 'S':
            if (bEditColumn()) m_tGrid.vDraw();
            break;
        case KEY_INS:
            if (bAddColumn()) vDraw();
            break;
        case KEY_DEL:
            if (bRemoveColumn()) vDraw();
            break;
        case kKeySUp:
        case kKeySDown:
            if (bMoveColumn(k)) m_tGrid.vDraw();
            // Done even after a refused move, because bMoveColumn may have moved the cursor all
            // the same.
            vSetButtonStates();
            vDrawTitles();
            break;
        case kKeyF2:
            if (bNextPage()) {
                m_tLeftTitle.vDraw();
                m_tList.vDraw();
            }
            break;
        default: m_tApp.bDispatchEvent(&ev); break;
        }
    }
}

int32_t iRunGridViewSetDialog(C_GridView& rGrid, C_GridView::I_Data& rSource, bool bFilterPermission,
                              uint8_t cGridKind, const std::string& sSettingsName) {
    // The dialog lives for this call only; its destructor restores the screen behind it before the
    // caller gets the result.
    C_GridViewSetDialog d(rGrid, rSource, bFilterPermission, cGridKind, sSettingsName);
    return d.iRun();
}

}  // namespace N_GridViewSet
