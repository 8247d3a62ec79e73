/*
 * Runs the full-screen editor of the stock list kept in USERPOP2.DAT. bRun calls vStart, which
 * builds three tables (0 the selection, 1 the categories, 2 the stocks to pick from) and loads the
 * file, then feeds keys and clicks to bOnKey until that returns true. The tables read the screen's
 * vectors by address, so after a vector changes its table needs vReset and then a redraw. An item
 * is a row of the name table, or a bare stock code for the emerging market. bSave turns the
 * selection back into locators and writes the file.
 */
#include "lists/SelfGroupSetScreen.h"

#include <cstdlib>

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/YesNoDialog.h"
#include "lists/FullSelfEditor.h"
#include "lists/KeyInBox.h"
#include "lists/StockList.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "shell/ShellServices.h"

#include <algorithm>
#include <cstdio>

namespace N_StockBlocks {

using N_GridViewSetSelf::I_UserListSources;

namespace {


constexpr const char* kFile = "USERPOP2.DAT";

std::string sOverLimit(int n) {
    char sz[96];
    std::snprintf(sz, sizeof sz, "自選股已超過%d支上限,無法再加入", n);
    return sz;
}

// Indexed by E_Class, so the order of the names has to follow the enum.
const char* const kClassNames[3] = {"股票", "期貨", "興櫃"};

class C_ProgramPrompts : public I_SelfGroupPrompts {
public:
    // An empty sYes leaves the dialog's own buttons in place. Any answer other than 1 comes back
    // as 0, so callers can treat it as a refusal.
    int iAsk(const std::string& sText, const std::string& sYes, const std::string& sNo) override {
        N_DialogBoxes::C_YesNoDialog d;
        d.vSetMessage(sText);
        if (!sYes.empty()) d.vSetButtons(sYes, sNo);
        return d.iDoModal() == 1 ? 1 : 0;
    }
    void vBeep() override { N_Frame::vBeepAndWait(200); }
    void vMessage(const std::string& s) override { vMessageBoxF(91, "%s", s.c_str()); }
    void vRefreshAlarms(const std::string& sStatus) override {
        rBackgroundKernels().vRefreshAlarmSettings(sStatus.c_str());
    }
};

}  // namespace

I_SelfGroupPrompts& rProgramSelfGroupPrompts() {
    static C_ProgramPrompts s;
    return s;
}

// A limit of zero or less, such as an unset configuration value, becomes 500.
C_SelfGroupSetScreen::C_SelfGroupSetScreen(C_StockList& rList, I_UserListSources& rSources,
                                           I_SelfGroupPrompts& rPrompts, int32_t iMaximum)
    : m_rList(rList), m_rSources(rSources), m_rPrompts(rPrompts), m_iMaximum(iMaximum > 0 ? iMaximum : 500) {}

C_SelfGroupSetScreen::~C_SelfGroupSetScreen() = default;

const char* C_SelfGroupSetScreen::pszMarketLabel() const {
    if (m_byMode == kEmergingMode) return "  興  櫃  ";
    switch (m_iMarket) {
    case 0: return " 上市股票 ";
    case 1: return " 上櫃股票 ";
    case 2: return "  權  證  ";
    case 3: return " 摩根期貨 ";
    case 4: return " 台指期貨 ";
    case 5: return "  存  託  ";
    default: return "  興  櫃  ";
    }
}

// The emerging case has to return before the lookup: such an item is a stock code, and bGetRecord
// would take it for a row number. An item without a record counts as a stock.
C_SelfGroupSetScreen::E_Class C_SelfGroupSetScreen::eClassOfItem(int iItem, bool bEmergingItem) const {
    if (bEmergingItem) return kEmerging;
    I_UserListSources::T_Record r;
    if (!m_rSources.bGetRecord(iItem, r)) return kStocks;
    if (r.byKind == 112) return kEmerging;
    return m_rSources.bIsFuture(m_rSources.tLocatorOf(r.byKind, r.wCode)) ? kFutures : kStocks;
}

// The first item stands for the whole list. This holds because vAddItem refuses to mix classes: it
// clears the list before it takes an item of another class.
C_SelfGroupSetScreen::E_Class C_SelfGroupSetScreen::eListClass() const {
    if (m_bEmerging) return kEmerging;
    return m_vSelected.empty() ? kStocks : eClassOfItem(m_vSelected.front(), false);
}

// m_bLimit is true while the selection is within the maximum, so it has to be set again whenever
// the number of items may have changed.
void C_SelfGroupSetScreen::vPutLimit() {
    if (C_TableView* v = m_aViews[0].pView.get()) {
        v->m_iLimit = m_iMaximum;
        v->m_bLimit = static_cast<int>(m_vSelected.size()) <= m_iMaximum;
    }
}

// The emerging market has no categories. An empty m_vKinds is also the sign by which TAB and
// vSwitchMarket pass over table 1.
void C_SelfGroupSetScreen::vCollectKinds() {
    m_vKinds.clear();
    if (m_byMode == kEmergingMode) return;
    std::vector<int32_t> v;
    m_rSources.vCategories(m_iMarket, v);
    for (int32_t c : v) m_vKinds.push_back(c);
}

// Fills m_vStocks with codes in the emerging mode and with table rows otherwise, so m_byMode must
// be set before the call. A negative category asks for the rows of the current market instead of
// one category.
void C_SelfGroupSetScreen::vFillStocks(int iCategory) {
    m_vStocks.clear();
    if (m_byMode == kEmergingMode) {
        std::vector<T_StockInfoKeys> v;
        m_rSources.vKernelKeys("興櫃", v);
        for (const T_StockInfoKeys& k : v) m_vStocks.push_back(k.wCode());
        return;
    }
    std::vector<int32_t> v;
    if (iCategory < 0) {
        if (m_iMarket == 3 || m_iMarket == 4) return;
        m_rSources.vKindRows(m_iMarket, v);
    } else {
        m_rSources.vCategoryRows(iCategory, v);
    }
    for (int32_t r : v) m_vStocks.push_back(r);
}

void C_SelfGroupSetScreen::vStart() {
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    // The blocks receive the addresses of the vectors and flags, which is why the vectors are
    // refilled in place later on and the blocks are built just once per run.
    m_pSelected = std::make_unique<C_SelectedBlock>(m_rSources, &m_vSelected, &m_byMode, &m_bEmerging, F);
    m_pKinds = std::make_unique<C_KindBlock>(m_rSources, &m_vKinds, &m_byMode, &m_bEmerging);
    m_pStocks = std::make_unique<C_StockBlock>(m_rSources, &m_vStocks, &m_byMode, &m_bEmerging);
    m_aViews[0].pBlock = m_pSelected.get();
    m_aViews[1].pBlock = m_pKinds.get();
    m_aViews[2].pBlock = m_pStocks.get();
    m_aViews[0].pCreateView(10, 2 * F, W - 10, 6 * F + 40);
    m_aViews[1].pCreateView(10, 6 * F + 40, 8 * F + 18, H - 10);
    m_aViews[2].pCreateView(8 * F + 18, 6 * F + 40, W - 10, H - 10);
    vPutLimit();

    m_rList.bAlloc(std::max<int32_t>(m_rSources.iRowCount(), m_iMaximum + 1), 1);
    m_rList.vClear();
    m_rList.bLoadFile(kFile, false);
    m_vSelected.clear();
    for (int32_t i = 0; i < m_rList.m_iCount; ++i) {
        const T_StockInfoKeys& k = m_rList.pEntry(i)->tKey;
        if (k.bIsNewForm()) continue;   // a futures contract of a new-style key has no row
        // One entry of kind 112 turns the screen to the emerging mode, and its code is stored as
        // the item itself, since there is no row to look up.
        if (k.wKind() == 112) {
            m_vSelected.push_back(k.wCode());
            m_byMode = kEmergingMode;
            m_bEmerging = true;
            continue;
        }
        // An entry whose stock has no row in the name table is left out of m_vSelected, and so it
        // is also missing from what bSave writes.
        const int32_t r = m_rSources.iFindRow(k.wKind(), k.wCode());
        if (r >= 0) m_vSelected.push_back(r);
    }
    // The screen opens on the market of the first selected item, so that the categories and stocks
    // below match the list; an empty list opens on market 0.
    if (m_byMode == kEmergingMode) {
        m_iMarket = 112;
    } else if (m_vSelected.empty()) {
        m_iMarket = 0;
    } else {
        I_UserListSources::T_Record r;
        m_iMarket = m_rSources.bGetRecord(m_vSelected.front(), r) ? r.byKind : 0;
    }
    vCollectKinds();
    vFillStocks(m_vKinds.empty() ? -1 : m_vKinds.front());
    m_aViews[2].vReset();
    m_aViews[1].vReset();
    m_aViews[0].vReset();
    vPutLimit();
    vRedrawAll();
    for (T_ViewBlock& b : m_aViews) b.pView->vSetActive(false);
    // Set directly, because the member vSetActive returns at once when the index is unchanged and
    // would leave table 0 inactive.
    m_iActive = 0;
    m_aViews[0].pView->vSetActive(true);
    // The index one past the last item is the free place where the next item is appended.
    m_aViews[0].pView->vGotoItem(static_cast<int>(m_vSelected.size()));
}

// The market label (left) and the mode label (right) at the top right.
int C_SelfGroupSetScreen::iLabelAt(int x, int y) const {
    // The positions must match those in vDrawLabels, or clicks miss what is drawn. With W = 800
    // and F = 16 the market label starts at 679 and the mode label at 759; a byte of text is F / 2
    // = 8 wide, so a label of 10 bytes ends at 758, right before the other one.
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int W = iGetScreenWidth();
    const int xm = W - 1 - static_cast<int>(7.5 * F), xo = W - 1 - static_cast<int>(2.5 * F);
    if (y < F / 2 || y > F / 2 + F - 1) return -1;
    const int wm = static_cast<int>(std::string(pszMarketLabel()).size()) * F / 2, wo = 5 * F / 2;
    if (x >= xm && x < xm + wm) return 0;
    if (x >= xo && x < xo + wo) return 1;
    return -1;
}

void C_SelfGroupSetScreen::vDrawLabels() {
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int W = iGetScreenWidth();
    const std::string sMarket = pszMarketLabel();
    const std::string sMode = m_bInsert ? " INS " : " OVR ";
    const int xm = W - 1 - static_cast<int>(7.5 * F), xo = W - 1 - static_cast<int>(2.5 * F);
    vSetFillStyle(1, 4);
    vDrawBar(xm, F / 2, xm + static_cast<int>(sMarket.size()) * F / 2 - 1, F / 2 + F - 1);
    vTextOut(xm, F / 2, sMarket, 15);
    vSetFillStyle(1, 4);
    vDrawBar(xo, F / 2, xo + static_cast<int>(sMode.size()) * F / 2 - 1, F / 2 + F - 1);
    vTextOut(xo, F / 2, sMode, 15);
}

void C_SelfGroupSetScreen::vRedrawAll() {
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    const std::string sTitle = "雪  鴞  設  定";
    vSetFillStyle(1, 1);
    vDrawBar(10, 2, iGetScreenWidth() - 11, 2 * F - 4);
    vDrawRectangleColor(10, 2, iGetScreenWidth() - 11, 2 * F - 4, 15);
    vTextOut((iGetScreenWidth() - static_cast<int>(sTitle.size()) * F / 2) / 2, (2 * F - 6 - F) / 2 + 2, sTitle, 14);
    vDrawLabels();
    if (C_TableView* v = m_aViews[0].pView.get()) v->m_wFlags |= C_TableView::TV_DIRTY | C_TableView::TV_NO_SPREAD | C_TableView::TV_GRID_LINES;
    for (T_ViewBlock& b : m_aViews) b.vRedraw();
    vFlushScreen();
}

// To be called after m_vSelected has changed. The flags and the limit are set between the reset
// and the redraw so that the redraw uses them. The cursor is held to the size of the list, which
// is the free place after the last item.
void C_SelfGroupSetScreen::vRedrawSelected(int iCursor) {
    T_ViewBlock& b = m_aViews[0];
    b.vReset();
    b.pView->m_wFlags |= C_TableView::TV_NO_SPREAD | C_TableView::TV_GRID_LINES;
    vPutLimit();
    b.vRedraw();
    b.pView->vGotoItem(std::min<int>(iCursor, static_cast<int>(m_vSelected.size())));
}

// The table's cursor counts from the first visible row, so the index into the vector is the sum of
// both.
int C_SelfGroupSetScreen::iSelectedCursor() const {
    const C_TableView* v = m_aViews[0].pView.get();
    return v ? v->m_iBeginIdx + v->m_iCursor : 0;
}

void C_SelfGroupSetScreen::vSetActive(int i) {
    if (i == m_iActive) return;
    m_aViews[m_iActive].pView->vSetActive(false);
    m_iActive = i;
    m_aViews[m_iActive].pView->vSetActive(true);
}

// Goes on to the next kind that has rows, wrapping at the end of the directory. The emerging
// market is kind 6 in the directory but 112 in stock keys, hence the change at the start. Kinds 5
// and 7 are passed over: from 4 the next one tried is 6. The loop makes at most n steps, so it
// ends even when no kind has rows.
void C_SelfGroupSetScreen::vSwitchMarket() {
    int m = m_iMarket == 112 ? 6 : m_iMarket;
    const int n = m_rSources.iKindDirectoryCount();
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        m = (m + 1) % n;
        if (m != 5 && m != 7 && m_rSources.bKindHasRows(m)) break;
    }
    m_iMarket = m;
    m_byMode = m == 6 ? kEmergingMode : 0;
    vCollectKinds();
    vFillStocks(m_vKinds.empty() ? -1 : m_vKinds.front());
    m_aViews[2].vReset();
    m_aViews[1].vReset();
    m_aViews[1].vRedraw();
    m_aViews[2].vRedraw();
    // Table 1 cannot stay active without categories, so the stocks table takes over.
    if (m_vKinds.empty() && m_iActive == 1) {
        m_iActive = 2;
        m_aViews[2].pView->vSetActive(true);
    } else {
        m_aViews[m_iActive].pView->vSetActive(true);
    }
    vDrawLabels();
}

void C_SelfGroupSetScreen::vSelectKind() {
    // A single negative entry is the code prefix group made by vTypedCode. It is no category, so
    // its stocks must not be replaced here.
    if (m_vKinds.empty() || (m_vKinds.size() == 1 && m_vKinds.front() < 0)) return;
    C_TableView* v = m_aViews[1].pView.get();
    const int i = v->m_iBeginIdx + v->m_iCursor;
    if (i < 0 || i >= static_cast<int>(m_vKinds.size())) return;
    vFillStocks(m_vKinds[static_cast<size_t>(i)]);
    m_aViews[2].vReset();
    m_aViews[2].vRedraw();
    m_aViews[2].pView->vDrawCursor(0);
}

// Puts an item into the selection in three stages: settle the class of the list, take out an
// earlier copy of the same item, then insert, append or replace at the cursor. A refused question
// or a full list returns before anything is redrawn.
void C_SelfGroupSetScreen::vAddItem(int iItem) {
    const bool bEmergingItem = m_byMode == kEmergingMode;
    const E_Class eItem = eClassOfItem(iItem, bEmergingItem);
    if (m_vSelected.empty()) {
        m_bEmerging = bEmergingItem;
    } else {
        const E_Class eList = eListClass();
        if (eList != eItem) {
            m_rPrompts.vBeep();
            char szTrace[64], szAsk[96];
            std::snprintf(szTrace, sizeof szTrace, "原本為%s，加入%s", kClassNames[eList], kClassNames[eItem]);
            std::snprintf(szAsk, sizeof szAsk, "清除所有%s項目變為使用%s項目?", kClassNames[eList], kClassNames[eItem]);
            iBugOut(0, "%s", szTrace);
            if (m_rPrompts.iAsk(szAsk, "", "") != 1) return;
            // The old items have to go, because rows and emerging codes share one vector of plain
            // integers and m_bEmerging tells for the whole list which of the two they are.
            m_vSelected.clear();
            m_bEmerging = eItem == kEmerging;
        }
    }
    C_TableView* v = m_aViews[0].pView.get();
    int p = v->m_iBeginIdx + v->m_iCursor;
    const int n0 = static_cast<int>(m_vSelected.size());
    bool bRemoved = false;
    auto it = std::find(m_vSelected.begin(), m_vSelected.end(), iItem);
    if (it != m_vSelected.end()) {
        if (n0 > m_iMaximum) {
            m_rPrompts.vMessage(sOverLimit(m_iMaximum));
            return;
        }
        if (m_rPrompts.iAsk("取代現有股名?", "", "") != 1) return;
        const int iOld = static_cast<int>(it - m_vSelected.begin());
        m_vSelected.erase(it);
        // Erasing in front of the cursor moves the later items down by one, and p follows them.
        // With A B C D, the cursor on C (2) and A added again, p becomes 1; the insert then gives
        // B A C D, with A still in front of C.
        if (iOld < p) --p;
        bRemoved = true;
    }
    const int n = static_cast<int>(m_vSelected.size());
    if (p > n) p = n;
    if (m_bInsert) {
        // This cannot strike after an erase: the copy was removed from a list of at most
        // m_iMaximum items, so n is below the maximum by then and the moved item is not lost.
        if (n >= m_iMaximum) {
            m_rPrompts.vMessage(sOverLimit(m_iMaximum));
            return;
        }
        m_vSelected.insert(m_vSelected.begin() + p, iItem);
    } else if (p >= n) {
        if (n >= m_iMaximum) {
            m_rPrompts.vMessage(sOverLimit(m_iMaximum));
            return;
        }
        m_vSelected.push_back(iItem);
        // The cursor goes to the new free place, so that further items can be appended one after
        // another.
        p = n + 1;
    } else if (bRemoved) {
        // Moving an item in overwrite mode inserts it and spares the item under the cursor. The
        // user has already agreed above, so there is no second question.
        m_vSelected.insert(m_vSelected.begin() + p, iItem);
    } else {
        if (m_rPrompts.iAsk("取代現有股名?", "", "") != 1) return;
        m_vSelected[static_cast<size_t>(p)] = iItem;
    }
    vRedrawSelected(p);
    m_aViews[0].pView->vDrawCursor(m_aViews[0].pView->m_iCursor);
    m_aViews[2].pView->vSetActive(true);
    // Tells the user that the list has just become full. With a limit of 500, appending to 499
    // items sets p to 500, and the message follows although the item was taken.
    if (p > m_iMaximum - 1) m_rPrompts.vMessage(sOverLimit(m_iMaximum));
}

void C_SelfGroupSetScreen::vDeleteAtCursor() {
    C_TableView* v = m_aViews[0].pView.get();
    const int p = v->m_iBeginIdx + v->m_iCursor;
    // The cursor may stand on the free place after the last item, where there is nothing to
    // delete.
    if (p < 0 || p >= static_cast<int>(m_vSelected.size())) return;
    m_vSelected.erase(m_vSelected.begin() + p);
    if (m_vSelected.empty()) m_bEmerging = false;
    vRedrawSelected(p);
}

void C_SelfGroupSetScreen::vDeleteBeforeCursor() {
    C_TableView* v = m_aViews[0].pView.get();
    const int p = v->m_iBeginIdx + v->m_iCursor;
    // Here p may equal the size of the list: from the free place, BACKSPACE removes the last item.
    if (p <= 0 || p > static_cast<int>(m_vSelected.size())) return;
    m_vSelected.erase(m_vSelected.begin() + p - 1);
    if (m_vSelected.empty()) m_bEmerging = false;
    vRedrawSelected(p);
}

int C_SelfGroupSetScreen::iTableAt(int x, int y) const {
    for (int i = 0; i < 3; ++i) {
        const T_ViewBlock& b = m_aViews[i];
        if (x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2) return i;
    }
    return -1;
}

void C_SelfGroupSetScreen::vShowPopMenu(int iPlacement) {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "    ", " "},
        {"F2", "F2", "上市/櫃檯股票切換", "    ", " "},
        {"TAB", "TAB", "作用視窗切換", "    ", " "},
    };
    const std::string s = N_Frame::sHelpMenuText(kRows, false);
    N_PopMenu::T_PopMenuCall call(s);
    // The chosen key goes through the input queue, so it is handled by bOnKey just like a typed
    // one.
    if (call.bRun(iPlacement, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// Turns the items back into locators, by code with kind 112 for an emerging list and through the
// table record otherwise; a row without a record is left out. m_bSaved, which bRun returns, is set
// only after the file was written. The alarm refresh follows the save and is skipped for an
// emerging list.
bool C_SelfGroupSetScreen::bSave() {
    std::vector<T_CommodityLocator> v;
    for (int i : m_vSelected) {
        if (m_bEmerging) {
            T_CommodityLocator t;
            vSetCommodityKey(t.tKey, 112, static_cast<uint16_t>(i));
            v.push_back(t);
            continue;
        }
        I_UserListSources::T_Record r;
        if (m_rSources.bGetRecord(i, r)) v.push_back(m_rSources.tLocatorOf(r.byKind, r.wCode));
    }
    m_rList.vSetLocators(v);
    if (!m_rList.bSaveFile(kFile)) {
        m_rPrompts.vMessage("雪鴞自選股 USERPOP2.DAT 儲存失敗");
        return false;
    }
    m_bSaved = true;
    iBugOut(0, "[雪鴞設定] USERPOP2.DAT %d 筆", static_cast<int>(v.size()));
    if (!m_bEmerging) m_rPrompts.vRefreshAlarms("自選股重整中...");
    return true;
}

// Answers whether the screen may close. A list over the limit is not saved in either case: the
// answer 1 keeps the editor open, any other answer closes it.
bool C_SelfGroupSetScreen::bLeave() {
    if (static_cast<int>(m_vSelected.size()) > m_iMaximum) {
        char sz[96];
        std::snprintf(sz, sizeof sz, "自選股已達上限%d支，請重新設定。", m_iMaximum);
        // Yes edits on; No leaves and keeps the file as it was.
        return m_rPrompts.iAsk(sz, "繼續編輯(Y)", "離開[不儲存](N)") != 1;
    }
    bSave();
    return true;
}

// Reads a code or sector that starts with iKey and shows what was found. The branches go from the
// most exact match to the least: an emerging stock, a stock with a table row, a category, and last
// a short code taken as a prefix. The first two also add the stock to the selection; the others
// just change the tables.
void C_SelfGroupSetScreen::vTypedCode(int iKey) {
    // Market 112 lies outside 1 to 6 and is passed on as 0.
    const int iClass = m_iMarket >= 1 && m_iMarket <= 6 ? m_iMarket : 0;
    T_CommodityLocator t;
    int32_t iLength = 0, iCategory = -1;
    const int32_t r = iKeyInStockOrSector(iClass, iKey, t, &iLength, &iCategory);
    if (r < 0 && iCategory < 0) return;   // 0 is a row: the first stock of its kind
    if (iLength >= 4 && t.tKey.wKind() == 112 && !t.tKey.bIsNewForm()) {
        m_iMarket = 112;
        m_byMode = kEmergingMode;
        vCollectKinds();
        vFillStocks(-1);
        m_aViews[1].vReset();
        m_aViews[2].vReset();
        m_aViews[1].vRedraw();
        m_aViews[2].vRedraw();
        vAddItem(t.tKey.wCode());
    } else if (iLength >= 4 && !t.tKey.bIsNewForm() && t.tKey.wCode() != 0) {
        const int32_t iRow = m_rSources.iFindRow(t.tKey.wKind(), t.tKey.wCode());
        if (iRow >= 0) {
            if (m_iMarket != t.tKey.wKind() || m_byMode == kEmergingMode) {
                m_iMarket = t.tKey.wKind();
                m_byMode = 0;
                vCollectKinds();
                m_aViews[1].vReset();
            }
            // The first kind that holds the stock.
            int iKind = -1;
            for (size_t k = 0; k < m_vKinds.size() && iKind < 0; ++k) {
                std::vector<int32_t> rows;
                m_rSources.vCategoryRows(m_vKinds[k], rows);
                if (std::find(rows.begin(), rows.end(), iRow) != rows.end()) iKind = static_cast<int>(k);
            }
            vFillStocks(iKind >= 0 ? m_vKinds[static_cast<size_t>(iKind)] : -1);
            m_aViews[2].vReset();
            m_aViews[1].vRedraw();
            if (iKind >= 0) m_aViews[1].pView->vGotoItem(iKind);
            m_aViews[2].vRedraw();
            const auto it = std::find(m_vStocks.begin(), m_vStocks.end(), iRow);
            if (it != m_vStocks.end()) m_aViews[2].pView->vGotoItem(static_cast<int>(it - m_vStocks.begin()));
            if (iLength > 3) vAddItem(iRow);
        }
    } else if (iCategory >= 0 && m_byMode != kEmergingMode) {
        // The category's market is that of its first stock.
        const int iKind = t.tKey.bIsNewForm() ? -1 : t.tKey.wKind();
        if (iKind >= 0 && iKind != m_iMarket) {
            m_iMarket = iKind;
            m_byMode = 0;
            vCollectKinds();
            m_aViews[1].vReset();
            m_aViews[1].vRedraw();
        }
        if (iKind == 3 || iKind == 4) {
            // A futures market shows its own contracts, not the category.
            vFillStocks(-1);
            m_aViews[2].vReset();
            m_aViews[2].vRedraw();
            vDrawLabels();
            return;
        }
        vFillStocks(iCategory);
        m_aViews[2].vReset();
        m_aViews[2].vRedraw();
        const auto it = std::find(m_vKinds.begin(), m_vKinds.end(), iCategory);
        if (it != m_vKinds.end()) m_aViews[1].pView->vGotoItem(static_cast<int>(it - m_vKinds.begin()));
    } else if (iLength < 4 && m_byMode != kEmergingMode) {
        // A code prefix: the stocks whose codes begin with the chosen
        // commodity's first two characters, under the one group "NN類股".
        const std::string sCode = t.sGetCode();
        if (sCode.size() >= 2) {
            const std::string sPrefix = sCode.substr(0, 2);
            std::vector<int32_t> v;
            m_rSources.vCodePrefixRows(sPrefix, v);
            m_vStocks.assign(v.begin(), v.end());
            const int n = std::atoi(sPrefix.c_str());
            // The group is stored as a negative number to keep it apart from categories: prefix 23
            // gives -23. A prefix that reads as 0, such as 00, needs its own constant, since -0
            // would look like category 0.
            m_vKinds.assign(1, n > 0 ? -n : kPrefixGroupZero);
            m_aViews[1].vReset();
            m_aViews[2].vReset();
            m_aViews[1].vRedraw();
            m_aViews[2].vRedraw();
            m_aViews[m_iActive].pView->vSetActive(true);   // the table that was active stays so
        }
    }
    vDrawLabels();
}

// Handles one key or click and returns true when the screen is to close. Keys act on the active
// table, so a click first makes the table under it active.
bool C_SelfGroupSetScreen::bOnKey(int k) {
    if (k == KEY_ESC) return bLeave();
    if (k == KEY_CLOSING) {
        // When the program closes there is no question to the user: a list within the limit is
        // saved, a longer one is dropped and the file stays as it was.
        if (static_cast<int>(m_vSelected.size()) <= m_iMaximum) bSave();
        return true;
    }
    // On the first key that does not close the screen, the cursor goes to the end of a filled list
    // before the key takes effect.
    if (m_bFirstPass) {
        m_bFirstPass = false;
        m_aViews[0].pView->vSetActive(true);
        if (!m_vSelected.empty()) m_aViews[0].pView->iKeyEnd();
    }
    C_TableView* pActive = m_aViews[m_iActive].pView.get();
    switch (k) {
    case KEY_BACKSPACE:
        if (m_iActive == 0) vDeleteBeforeCursor();
        return false;
    case KEY_TAB:
    case KEY_SHIFT | KEY_TAB: {
        // Two steps forward among three tables are one step back. With no categories, table 1 is
        // stepped over in the same direction: TAB goes from 0 to 2, SHIFT+TAB from 2 to 0.
        const int step = k == KEY_TAB ? 1 : 2;
        int n = (m_iActive + step) % 3;
        if (n == 1 && m_vKinds.empty()) n = (n + step) % 3;
        vSetActive(n);
        return false;
    }
    case KEY_ENTER:
        if (m_iActive == 2) {
            const int i = pActive->m_iBeginIdx + pActive->m_iCursor;
            if (i >= 0 && i < static_cast<int>(m_vStocks.size())) vAddItem(m_vStocks[static_cast<size_t>(i)]);
        }
        return false;
    case 129: case 130: case 131: case 132: case 133: case 134: case 135: case 136: case 65498: case 65499: {
        if (m_iActive == 0) vPutLimit();
        const int before = pActive->m_iBeginIdx + pActive->m_iCursor;
        pActive->iOnKey(k);
        // The stocks are fetched again only if the key really moved the cursor to another
        // category.
        if (m_iActive == 1 && before != pActive->m_iBeginIdx + pActive->m_iCursor) vSelectKind();
        return false;
    }
    case KEY_INS:
        m_bInsert = !m_bInsert;
        vDrawLabels();
        return false;
    case KEY_DEL:
        if (m_iActive == 0) vDeleteAtCursor();
        return false;
    case KEY_F1: vShowPopMenu(2); return false;
    case KEY_F2: vSwitchMarket(); return false;
    case MOUSE_LBUTTON_DOWN:
    case MOUSE_LBUTTON_DBLCLK: {
        int x = 0, y = 0;
        if (!bGetMousePos(x, y)) return false;
        // A click on the market label is F2, on the mode label Insert.
        if (k == MOUSE_LBUTTON_DOWN) {
            const int iLabel = iLabelAt(x, y);
            if (iLabel == 0) return bOnKey(KEY_F2);
            if (iLabel == 1) return bOnKey(KEY_INS);
        }
        const int t = iTableAt(x, y);
        if (t < 0) return false;
        vSetActive(t);
        C_TableView* v = m_aViews[t].pView.get();
        const int before = v->m_iBeginIdx + v->m_iCursor;
        v->vClickAt(x, y);
        if (t == 1 && before != v->m_iBeginIdx + v->m_iCursor) vSelectKind();
        if (k == MOUSE_LBUTTON_DBLCLK && v->m_bHit) {
            const int i = v->m_iBeginIdx + v->m_iCursor;
            if (t == 2 && i < static_cast<int>(m_vStocks.size())) vAddItem(m_vStocks[static_cast<size_t>(i)]);
            if (t == 0) vDeleteAtCursor();
        }
        return false;
    }
    case MOUSE_RBUTTON_DOWN: vShowPopMenu(1); return false;
    default: break;
    }
    // Digits, a dot or a star open the code entry, and the key is handed on so that the first
    // character is not lost.
    if ((k >= '0' && k <= '9') || k == '.' || k == '*') vTypedCode(k);
    return false;
}

bool C_SelfGroupSetScreen::bRun() {
    vStart();
    for (;;) {
        int k = iPollKey();
        if (k == 0) {
            // Reached only with an empty queue, so a scripted key does not overtake input that is
            // already waiting.
            bOfferScriptedKey();
            k = iWaitKey();
        }
        // Skipped before bOnKey, so this value does not use up the first pass.
        if (k == 0xFFE5) continue;
        if (bOnKey(k)) break;
        vFlushScreen();   // each key's redraw shows at once
    }
    // Tells whether the file was written, not how the screen was left.
    return m_bSaved;
}

// Returns 1 when the editor reports a save, else 0. The graphic screen needs rows in the name
// table, because its items are row numbers.
int32_t iEditPop2StockList() {
    I_UserListSources& rSources = N_GridViewSetSelf::rProgramUserListSources();
    if (rSources.iRowCount() <= 0) {
        // No stock name table: the text-mode editor of the old kinds.
        iBugOut(0, "[iEditPop2StockList] 股名表未載入, 自選股設定");
        C_StockList list;
        C_FullSelfEditor e(list, rProgramSelfGroupPrompts());
        return e.bRun() ? 1 : 0;
    }
    // A list of its own: the caller's navigator list is left as it was (the
    // caller reloads from the file afterwards anyway).
    C_StockList list;
    C_SelfGroupSetScreen s(list, rSources, rProgramSelfGroupPrompts(), g_tConfig.iSelfStockNo);
    return s.bRun() ? 1 : 0;
}

void vRegisterPop2ListEditors() {
    vRegisterEntry("iEditPop2StockList", [](T_EntryCall&) { return iEditPop2StockList(); });
    // Until the popup-alarm history screen is there, its S_F7 entry opens the
    // tracking list's editor directly and comes back to the caller.
    if (!bHasEntry("iPop2Main")) {
        iBugOut(0, "[shell] no popup-alarm history screen installed; a stand-in opens the tracking list's editor");
        vRegisterEntry("iPop2Main", [](T_EntryCall& c) {
            if (c.iArg1 != 1) {
                iBugOut(0, "[iPop2Main] 追擊畫面尚未提供");
                return 1;
            }
            iBugOut(0, "[iPop2Main] 追擊畫面尚未提供, 直接設定自選股");
            iEditPop2StockList();
            return 1;
        });
    }
}

}  // namespace N_StockBlocks
