/*
 * Runs a modal picker with two grids side by side: moving the cursor on the left refills the
 * right, and typing narrows both. The full lists stay in m_vKinds and m_vItems; filtering builds
 * reduced copies, which vSetLists puts into the shown lists and the grid rows. bDoModal passes an
 * event to the controls first, whose static handlers refill and repaint, and then lets bHandleKey
 * decide whether to leave. m_iResult is prepared when the right list is filled, so accepting
 * leaves it alone and cancelling sets it to 2. The menu class at the end owns one dialog at a
 * time.
 */
#include "gui/TextSearchDialog2.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "gui/TextSearch.h"

#include <algorithm>
#include <cmath>

using N_GUI::T_GuiEvent;
using namespace N_GUI::N_Controls;

namespace N_TEXT_SEARCH {

namespace {

constexpr int32_t kTextSearchDialog2LeftDown = 0xFFDC;

// Halves round upwards, below zero too: 2.5 gives 3 and -2.5 gives -2.
int iNearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

C_TextSearchDialog2::C_TextSearchDialog2(const std::vector<T_SearchItem>& vKinds,
                                         const std::vector<std::vector<T_SearchItem>>& vItems)
    : I_TextSearchDialog(vKinds, vItems) {
    m_oTitle.vSetText("選擇權商品選單");
    // The lists go in before vInitControls, so none of this dialog's handlers is attached while
    // the grids are first filled.
    vSetLists(m_vKinds, m_vItems);
    vInitControls();
    // A font size of 16 gives 22 * 16 + 10 = 362 wide and 16 * 16 + 10 = 266 high.
    const int W = m_iFontSize * 22 + 10, H = m_iFontSize * 16 + 10;
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    // The title and the search label are left out: they get no events and are only painted by
    // vDraw.
    for (N_GUI::C_Control* c : std::initializer_list<N_GUI::C_Control*>{&m_oCategoryGrid, &m_oItemGrid, &m_oEdit,
                                                                         &m_oEnterLabel, &m_oEscLabel})
        m_oApplication.vAddControl(c);
}

C_TextSearchDialog2::~C_TextSearchDialog2() = default;

// Replaces what the grids show and puts the category cursor back on the top row. The arguments
// must not be m_vShownKinds or m_vShownItems themselves, which are emptied before the copy.
void C_TextSearchDialog2::vSetLists(const std::vector<T_SearchItem>& vKinds,
                                    const std::vector<std::vector<T_SearchItem>>& vItems) {
    m_oCategoryGrid.m_pEntity->vSetAttribute("游標位置", 0);
    m_oCategoryData.m_vRows.clear();
    m_oItemData.m_vRows.clear();
    m_vShownKinds.clear();
    m_vShownItems.clear();
    // Categories and commodity lists are paired by index, so with differing counts nothing is
    // shown and both counts are logged.
    if (vKinds.size() == vItems.size()) {
        m_vShownKinds = vKinds;
        m_vShownItems = vItems;
    } else {
        iBugOut(0, "[C_TextSearchDialog2]初始有誤，Kind[%d]Item[%d]", static_cast<int>(vKinds.size()),
                static_cast<int>(vItems.size()));
    }
    m_oCategoryData.m_vRows = m_vShownKinds;
    m_oCategoryGrid.m_pEntity->vSetDataSource(&m_oCategoryData);
    m_oCategoryGrid.m_pEntity->bNeedLayout = 1;
    vShowCategoryItems();
}

// Looks the category up by its sReturn text and not by its row. Where two categories share that
// text, the commodities of the first are shown.
void C_TextSearchDialog2::vShowCategoryItems() {
    const std::string sCategory = sGetResultText(0);
    if (sCategory.empty()) return;
    m_oItemData.m_vRows.clear();
    for (size_t k = 0; k < m_vShownKinds.size(); ++k)
        if (m_vShownKinds[k].sReturn == sCategory) {
            m_oItemData.m_vRows = m_vShownItems[k];
            break;
        }
    m_oItemGrid.m_pEntity->vSetDataSource(&m_oItemData);
    m_oItemGrid.m_pEntity->bNeedLayout = 1;
    // Sets the answer ahead of time: ENTER ends the run without touching m_iResult, so it must
    // already say whether there is a commodity to pick.
    m_iResult = m_oItemData.m_vRows.empty() ? 0 : 1;
}

// Starts from the full lists, so deleting a letter brings entries back. One matching word is
// enough: with "AB CD" typed, an item containing only CD stays.
void C_TextSearchDialog2::vFilterByText() {
    const std::vector<std::string> vWords = vTypedWords(m_oEdit);
    if (vWords.empty()) {
        vSetLists(m_vKinds, m_vItems);
        return;
    }
    std::vector<T_SearchItem> vKinds;
    std::vector<std::vector<T_SearchItem>> vItems;
    for (size_t k = 0; k < m_vKinds.size(); ++k) {
        std::vector<T_SearchItem> vKept;
        for (const T_SearchItem& t : m_vItems[k])
            if (t.bContainsAnyUpper(vWords)) vKept.push_back(t);
        // The category's name counts only when no item matches. With 2 of 5 items matching, those
        // 2 are shown; with none matching but the name matching, all 5 are.
        if (!vKept.empty()) {
            vKinds.push_back(m_vKinds[k]);
            vItems.push_back(vKept);
        } else if (m_vKinds[k].bContainsAnyUpper(vWords)) {
            // The category's own name matches: kept with all its commodities.
            vKinds.push_back(m_vKinds[k]);
            vItems.push_back(m_vItems[k]);
        }
    }
    vSetLists(vKinds, vItems);
}

void C_TextSearchDialog2::vInitControls() {
    const int F = m_iFontSize;
    m_oTitle.vSetFontSize(F);
    m_oTitle.vSetBkColor(12);
    for (C_GridView* g : {&m_oCategoryGrid, &m_oItemGrid}) {
        g->m_pEntity->vSetAttribute("字型大小", F);
        g->m_pEntity->vSetAttribute("區塊數量", 1);
        for (const char* o : {"啟動滑鼠滾輪資料列卷動", "欄位游標不循環", "游標資料移動"}) g->m_pEntity->vSetOption(o);
    }
    m_oCategoryGrid.m_pEntity->vSetFocusHandler(this, &C_TextSearchDialog2::vOnCategoryFocus);
    m_oCategoryGrid.m_pEntity->vSetNotifyHandler(2, this, &C_TextSearchDialog2::vOnCategoryMoved);
    m_oItemGrid.m_pEntity->vSetFocusHandler(this, &C_TextSearchDialog2::vOnItemFocus);
    // The handler only queues an ENTER key, so the run ends through bHandleKey in a later turn of
    // the loop and not inside the callback.
    m_oItemGrid.m_pEntity->vSetNotifyHandler(1, this, &vPostEnterKey);
    m_oSearchLabel.vSetText("搜尋：");
    m_oSearchLabel.vSetFontSize(F);
    m_oSearchLabel.m_iHAlign = ALIGN_RIGHT;
    if (C_TextBase* p = m_oEdit.pText()) {
        m_oEdit.vSetFontSize(F);
        // The editor must not take TAB, which bHandleKey uses to move the focus on.
        p->vSetMode("不允許用TAB");
    }
    m_oEdit.vSetFocusHandler(this, &C_TextSearchDialog2::vOnEditFocus);
    m_oEdit.vSetNotifyHandler(0, this, &C_TextSearchDialog2::vOnEditChanged);
    m_oEnterLabel.vSetText("確認(ENTER)");
    m_oEscLabel.vSetText("取消(ESC)");
    for (C_Lable* l : {&m_oEnterLabel, &m_oEscLabel}) {
        l->vSetFontSize(F);
        l->vSetTextColor(11);
        vEnableLabelHover(*l);
    }
    m_oEnterLabel.vSetEventHandler(kTextSearchDialog2LeftDown, this, &vPostEnterKey);
    m_oEscLabel.vSetEventHandler(kTextSearchDialog2LeftDown, this, &vPostEscKey);
}

// Needs the grids' widths, so vSetRect calls it last. The division comes first and drops the
// remainder: 162 pixels at font size 16 give 162 / 16 * 2 = 20. A font size of 0 gives 1 instead
// of a division by zero.
void C_TextSearchDialog2::vDefineColumns() {
    for (auto [g, h] : {std::pair<C_GridView*, const std::string*>{&m_oCategoryGrid, &m_sCategoryHeader},
                        {&m_oItemGrid, &m_sItemHeader}}) {
        std::vector<T_GridColumn>& v = *g->pGetColumns();
        v.clear();
        T_GridColumn c;
        c.vSet(*h, "選項名稱", m_iFontSize > 0 ? g->m_iWidth / m_iFontSize * 2 : 1, 0);
        v.push_back(c);
        g->m_pEntity->bNeedLayout = 1;
    }
}

// At font size 16 and 362 x 266, W is 342 and G is iNearest(164.16) - 2 = 162: the category grid
// spans x + 11 to x + 173 and the item grid starts at x + 189. Both end at y + 185 and the search
// line starts at y + 198, which leaves room for the 4-pixel frames around them.
void C_TextSearchDialog2::vSetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    C_Control::vSetRect(x, y, width, height);
    const int F = m_iFontSize;
    const double W = width - 20;
    m_oTitle.vSetRect(x + 11, y + 14, width - 22, F + 6);
    const int y1 = y + F + 33, H1 = height - 3 * F - 82, G = iNearest(0.48 * W) - 2;
    m_oCategoryGrid.vSetRect(x + 11, y1, G, H1);
    m_oItemGrid.vSetRect(x + iNearest(0.52 * W) + 11, y1, G, H1);
    const int y2 = y + height - 2 * F - 36;
    m_oSearchLabel.vSetRect(x + 14, y2, iNearest(0.2 * W) - 8, F + 6);
    m_oEdit.vSetRect(x + iNearest((1 - 0.8) * W) + 14, y2, iNearest(0.8 * W) - 8, F + 6);
    const int y3 = y + height - F - 20, M = iNearest(0.5 * W);
    // Centres a label in its half of the dialog, counting half a font size per byte of text. With
    // M = 171 and w = 88, S is 83, the margins are 41 each and the label gets 89, taking up the
    // odd pixel.
    auto vPlace = [&](C_Lable& l, int x0) {
        const int w = static_cast<int>(std::max(l.m_sText.size(), l.m_sText2.size())) * (F / 2);
        const int S = M - w;
        l.vSetRect(x0 + S / 2, y3, M - 2 * (S / 2), F + 6);
    };
    vPlace(m_oEnterLabel, x + 10);
    vPlace(m_oEscLabel, x + 10 + M);
    vDefineColumns();
}

// Draws four nested outlines, from 4 pixels outside the control to 1 pixel outside, the second in
// colour 15. A framed control needs that much free space around it.
void C_TextSearchDialog2::vDrawFrame(const N_GUI::C_Control& c, int iColor) {
    const int x1 = c.m_iX - 4, y1 = c.m_iY - 4, x2 = c.iRight() + 4, y2 = c.iBottom() + 4;
    const int kColors[4] = {iColor, 15, iColor, iColor};
    for (int i = 0; i < 4; ++i) N_GUI::vFrameScreenRect(x1 + i, y1 + i, x2 - i, y2 - i, kColors[i]);
}

// The focus is held by the grid's entity and not by the C_GridView, so the entity's address has to
// be compared.
int C_TextSearchDialog2::iGridColor(const C_GridView& g) const {
    return m_oApplication.m_pFocus == g.m_pEntity.get() ? 12 : 6;
}

// The fill erases the whole dialog, so the frames and controls must be painted after it.
void C_TextSearchDialog2::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    const int kColours[5] = {10, 15, 10, 10, 10};
    for (int i = 0; i < 5; ++i) N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, kColours[i]);
    vDrawFrame(m_oTitle, 14);
    vDrawFrame(m_oCategoryGrid, iGridColor(m_oCategoryGrid));
    vDrawFrame(m_oItemGrid, iGridColor(m_oItemGrid));
    vDrawFrame(m_oEdit, m_oApplication.m_pFocus == &m_oEdit ? 12 : 3);
    m_oTitle.vDraw();
    m_oCategoryGrid.vDraw();
    m_oItemGrid.vDraw();
    m_oSearchLabel.vDraw();
    m_oEdit.vDraw();
    m_oEnterLabel.vDraw();
    m_oEscLabel.vDraw();
}

// Reads the row under the cursor at the moment of the call. An iWhich other than 0 or 1 gives an
// empty text, so the result 2 of a cancelled run yields no choice in sGetChoice.
std::string C_TextSearchDialog2::sGetResultText(int32_t iWhich) {
    const C_SearchData* d = iWhich == 0 ? &m_oCategoryData : iWhich == 1 ? &m_oItemData : nullptr;
    const C_GridView* g = iWhich == 0 ? &m_oCategoryGrid : &m_oItemGrid;
    if (!d) return std::string();
    const int32_t i = g->m_pEntity->iGetAttribute("游標位置");
    // The list can be empty, or have become shorter than the cursor's position.
    if (i < 0 || i >= static_cast<int32_t>(d->m_vRows.size())) return std::string();
    return d->m_vRows[static_cast<size_t>(i)].sReturn;
}

// Repaints the frame alone and takes the colour from the event's cState, whereas iGridColor looks
// at m_pFocus.
void C_TextSearchDialog2::vOnCategoryFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TextSearchDialog2*>(pData);
    d->vDrawFrame(d->m_oCategoryGrid, pEvent->cState ? 12 : 6);
}

void C_TextSearchDialog2::vOnItemFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TextSearchDialog2*>(pData);
    d->vDrawFrame(d->m_oItemGrid, pEvent->cState ? 12 : 6);
}

void C_TextSearchDialog2::vOnEditFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TextSearchDialog2*>(pData);
    d->vDrawFrame(d->m_oEdit, pEvent->cState ? 12 : 3);
    // The edit box's own focus handling is run from here, after the frame is repainted.
    C_EditBox::vOnFocus(&d->m_oEdit, pEvent);
}

void C_TextSearchDialog2::vOnCategoryMoved(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_TextSearchDialog2*>(pData);
    d->vShowCategoryItems();
    d->vDraw();
}

void C_TextSearchDialog2::vOnEditChanged(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_TextSearchDialog2*>(pData);
    d->vFilterByText();
    d->vDraw();
}

// Closing and redraw are tested before the event kind, so they end the run as cancelled whatever
// kind the event carries.
bool C_TextSearchDialog2::bHandleKey(const T_GuiEvent& ev) {
    if (ev.iCode == N_GUI::GUI_CODE_CLOSING || ev.iCode == N_GUI::GUI_CODE_REDRAW) {
        m_iResult = 2;
        return true;
    }
    if (ev.iKind != N_GUI::GUI_EVENT_KEY) return false;
    switch (ev.iCode) {
    case 9: {
        // TAB goes from categories to commodities to the search line and round again; a focus
        // anywhere else also moves to the categories.
        N_GUI::C_Control* f = m_oApplication.m_pFocus;
        if (f == m_oCategoryGrid.m_pEntity.get())
            m_oItemGrid.m_pEntity->vSetFocus(true);
        else if (f == m_oItemGrid.m_pEntity.get())
            m_oEdit.vSetFocus(true);
        else
            m_oCategoryGrid.m_pEntity->vSetFocus(true);
        return false;
    }
    case 13:
        return true;
    case 27:
        m_iResult = 2;
        return true;
    default:
        return false;
    }
}

// Returns true for accepting and cancelling alike; the difference is in m_iResult. A preset search
// text is filtered before the first paint and the focus then starts on the commodities.
bool C_TextSearchDialog2::bDoModal() {
    vSaveBackground();
    if (!m_sSearchText.empty()) {
        m_oEdit.vSetTextOfEdit(m_sSearchText);
        vFilterByText();
        m_oItemGrid.m_pEntity->vSetFocus(true);
    } else {
        m_oCategoryGrid.m_pEntity->vSetFocus(true);
    }
    // The focus is set before this call, because the frame colours follow it.
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) {
            m_oApplication.vRunTimers();
            continue;
        }
        m_oApplication.bDispatchEvent(&ev);
        if (bHandleKey(ev)) break;
    }
    vRestoreBackground();
    return true;
}

// ---- the menu ----------------------------------------------------------------------

C_TextSearchMenu::~C_TextSearchMenu() = default;

void C_TextSearchMenu::vCreateSearchDialog(const std::vector<T_SearchItem>& vKinds,
                                           const std::vector<std::vector<T_SearchItem>>& vItems,
                                           const char* pszSwitchText, int32_t iCallerCode) {
    // The old dialog is destroyed before the new one is built, so its texts must be read before
    // another is created.
    m_pDialog.reset();
    m_pDialog = std::make_unique<C_TextSearchDialog>(vKinds, vItems, pszSwitchText, iCallerCode);
}

void C_TextSearchMenu::vCreateOptionDialog(const std::vector<T_SearchItem>& vKinds,
                                           const std::vector<std::vector<T_SearchItem>>& vItems) {
    m_pDialog.reset();
    m_pDialog = std::make_unique<C_TextSearchDialog2>(vKinds, vItems);
}

int32_t C_TextSearchMenu::iRun() { return m_pDialog && m_pDialog->bDoModal() ? m_pDialog->m_iResult : 2; }

// The result code doubles as the index: in the two-grid dialog 1 reads the commodity, 0 the
// category and 2 nothing.
std::string C_TextSearchMenu::sGetChoice() { return m_pDialog ? m_pDialog->sGetResultText(m_pDialog->m_iResult) : ""; }

std::string C_TextSearchMenu::sGetKindName() { return m_pDialog ? m_pDialog->sGetResultText(0) : ""; }

}  // namespace N_TEXT_SEARCH
