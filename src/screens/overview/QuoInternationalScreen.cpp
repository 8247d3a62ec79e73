/*
 * Shows international index quotes in a multi-block grid and keeps a modal loop running until a
 * key, a click or a kernel change yields the code of the next screen. The entry function builds
 * the screen, calls vInit, which reads the settings and fills the rows, then iRun, which draws and
 * dispatches events; vInit has to come first because the layout and the rows are made there. Each
 * event goes to the controls first and then to iOnKey or iOnMouse, where 0 means stay and a
 * positive code ends the loop. The sort order, the navigator's list and the cursor row are shared
 * state: sorting rewrites the first two, and leaving stores the last as the current identifier.
 * Changes that alter the layout return the screen's own code, so settings saved by the destructor
 * can take effect in a newly built screen.
 */
#include "screens/overview/QuoInternationalScreen.h"
#include "screens/overview/OverviewMenuRows.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "feed/NameID.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/IntlQuoteCurId.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/overview/IndexesBoard.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace N_QuoInternational {

using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Same text as kTable, but a different role: this one looks up the kernel, the other names the
// table in the window's settings.
constexpr const char* kKernel = "國際指數";
constexpr const char* kTable = "國際指數";
constexpr const char* kCommonTable = "共用設定";
constexpr const char* kQuoteFile = "NQUOSCRN.SET";
constexpr const char* kTabSwitch = "報價頁籤開關";

// The position in this array is the state number. The settings hold the name, so reordering the
// entries would change the number a saved name maps to.
const char* const kLowerTexts[6] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME",
                                    "LOWER_ALL"};

// A tab's label and the key code that choosing the tab posts.
struct T_TabKey {
    const char* pszName;
    int iKey;
};
// The order is the tab index: vInit adds the pages in this order and vOnTabChange looks up the key
// by the same index. Index 7 is the tab selected at the start.
const T_TabKey kTabKeys[C_QuoInternationalScreen::kTabs] = {
    {"上市股", 147}, {"上櫃股", 1170}, {"上市櫃", 403}, {"興櫃", 657},  {"指數期", 1169},
    {"個股期", 1173}, {"權證綜", 658},  {"國際指", 665}, {"ETF股", 592}, {"類股", 1172}};

// Codes compared with the iCode of key and mouse events. The names after kF1 count on from 144, so
// kF4 is 147, the code the first tab posts. A tab and its key therefore run the same case.
enum : int {
    kEnter = 13, kEsc = 27, kSpace = 32, kF1 = 144, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9,
    kShiftF3 = 402, kShiftF4 = 403, kShiftF5 = 404, kShiftF6 = 405, kShiftF10 = 409, kShiftF11 = 410,
    kCtrlTab = 521, kCtrlB = 578, kCtrlE = 581, kCtrlI = 585, kCtrlN = 590, kCtrlP = 592,
    kCtrlF2 = 657, kCtrlF3 = 658, kCtrlF8 = 663, kCtrlF9 = 664,
    kAltH = 1096, kAltF2 = 1169, kAltF3 = 1170, kAltF5 = 1172, kAltF6 = 1173, kAltF7 = 1174,
    kAltShiftF1 = 1424, kAltShiftF2 = 1425, kCtrlAltF10 = 1689,
    kLinkNone = 50543, kLink0 = 50544, kLink9 = 50553, kTeaching = 54017, kForum = 54018, kNotes = 54019,
    kClosing = 64537, kRedraw = 65385, kLeftButton = 65500, kDoubleClick = 65502, kRightButton = 65503,
};

// The column's data binding, not its header text, becomes the sort key. It has to match a name
// that llSortValue understands.
void vOnColumnThunk(void* p, N_GUI::T_GuiEvent*) {
    auto* self = static_cast<C_QuoInternationalScreen*>(p);
    C_GridViewEntity* e = self->rGrid().m_pEntity.get();
    if (e && e->m_pNotifiedColumn) self->vSortByColumn(e->m_pNotifiedColumn->DataBinding);
}

// Shared by all instances in the process. iRun sets it to -1 before each dispatch and reads it
// right after, so a value of 0 or more can come only from the event just dispatched.
int32_t g_iSelectedRow = -1;  // the row event's row, taken by the screen at once
void vOnRowThunk(void*, N_GUI::T_GuiEvent* ev) { g_iSelectedRow = ev ? ev->iX : -1; }

// The tab event carries the page index in iY, while the grid's row event above carries its row in
// iX.
void vOnTabThunk(void* p, N_GUI::T_GuiEvent* ev) {
    if (ev) static_cast<C_QuoInternationalScreen*>(p)->vOnTabChange(ev->iY);
}

// The sort value of a row under a key (64-bit; p and r as the cells read them).
int64_t llSortValue(T_IntlQuoteRow& r, const std::string& sKey) {
    // A change needs both the price and the reference; if either is 0 the value is 0, which puts
    // the row among the unchanged ones, above the falling ones.
    const int64_t p = llIntlField(r.oCur, "成交價"), ref = llIntlReference(r);
    if (sKey == "漲跌") return p && ref ? p - ref : 0;
    // The rate is kept in hundredths of a percent to stay in integers: price 10250 against
    // reference 10000 gives 250 * 10000 / 10000 = 250, that is 2.50%. Multiplying first keeps the
    // fraction that dividing first would drop.
    if (sKey == "漲跌幅") return p && ref ? (p - ref) * 10000 / ref : 0;
    // Any other key is read straight from the record as a field name.
    return llIntlField(r.oCur, sKey);
}

}  // namespace

int32_t iIntlLowerState(const std::string& s) {
    // The loop stops before the sixth name on purpose: LOWER_ALL and unknown text both fall
    // through to 5.
    for (int32_t i = 0; i < 5; ++i)
        if (s == kLowerTexts[i]) return i;
    return 5;
}

// A number outside 0 to 5 gives LOWER_ALL, so the array is not read out of bounds.
const char* pszIntlLowerState(int32_t i) { return kLowerTexts[i >= 0 && i <= 5 ? i : 5]; }

// ---- construction, settings ---------------------------------------------------------

C_QuoInternationalScreen::C_QuoInternationalScreen(int iWidth, int iHeight)
    : m_iWidth(iWidth), m_iHeight(iHeight), m_iFontSize(iGetFontSize()) {
    // Starting both at the present tick gives the timers a valid base before iRun sets the due
    // time again.
    m_dwSortDue = m_dwSortLast = N_Platform::dwGetTickCount();
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        if (!g_tConfig.bBlink) e->vSetOption("關閉更新反白");
    }
    // The tabs join the control list here, the grid only on the first vDrawAll, once its rectangle
    // is set.
    vAddControl(&m_oTabs);
}

C_QuoInternationalScreen::~C_QuoInternationalScreen() {
    // Saving comes first because it asks the grid entity for its settings, and the rows and
    // handlers are still attached.
    bSaveSettings();
    vRemoveControl(&m_oTabs);
    vRemoveControl(&m_oGrid);
    // The handlers hold this object's address and the data source is a member. m_oData is declared
    // after m_oGrid and so is destroyed before it; without the detach the grid would still point
    // at destroyed rows.
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
        e->vSetNotifyHandler(0, nullptr, nullptr);
        e->vSetNotifyHandler(1, nullptr, nullptr);
        e->vSetDataSource(nullptr);
    }
}

// Sets the default columns. vReadSettings calls this before it loads the saved grid, so the saved
// state is laid over a complete set.
void C_QuoInternationalScreen::vInstallColumns() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    std::vector<T_GridColumn>* p = e ? e->pGetColumns() : nullptr;
    if (!p) return;
    T_GridColumn lead;
    // The name column is the leader, set apart from the list of columns below. Its binding "名稱" is
    // also the sort key that means unsorted.
    lead.vSet("國際指數", "名稱", 15, 0);
    lead.ColorFront1 = 15;
    lead.ColorBack1 = 6;
    e->vSetLeaderColumn(lead);
    e->vSetOption("IsUseLeaderColumn");
    // Columns already in the entity are replaced, so a second call doesn't double them.
    p->clear();
    for (const auto& [pszHeader, pszBinding] : {std::pair{"指數價位", "成交價"}, {"漲跌", "漲跌"}, {"漲跌幅", "漲跌幅"}}) {
        T_GridColumn c;
        c.vSet(pszHeader, pszBinding, 8, 1);
        c.ColorFront1 = 10;
        c.ColorBack1 = 0;
        p->push_back(c);
    }
}

void C_QuoInternationalScreen::vReadSettings() {
    vInstallColumns();
    C_DataSet set;
    // State 5 holds when the settings can't be loaded or have no Lower_Status row.
    m_iLowerState = 5;
    if (C_ScreenSetting::bLoadSetting(set)) {
        if (C_DataSetTable* t = set.pFindTable(kCommonTable))
            for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
                if (r.tGetCell("名稱").sGetString() == "Lower_Status") m_iLowerState = iIntlLowerState(r.tGetCell("Data").sGetString());
        // A visit comes back with the grid and the sort it left (the list
        // decides so); damaged grid bytes leave the grid as installed.
        if (C_DataSetTable* t = set.pFindTable(kTable)) {
            // A column type of 0 means that the table has no such column. The test is made once,
            // before the rows, and without the column the default key stays.
            const bool bSortKey = C_DataSetTableRef(t).iColumnType("SortKey") != 0;
            for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
                if (r.tGetCell("名稱").sGetString() != "報價") continue;
                int n = 0;
                // The grid's settings are a whole data set serialised into one binary cell, so
                // they are unpacked into a data set of their own before the grid gets them.
                const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
                C_DataSet grid;
                if (p && n > 0 && bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid))
                    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->bLoadSettings(grid);
                // Only the key is restored here. The order itself is made by the first pass of
                // iRun, whose sort is due at once.
                if (bSortKey && !r.tGetCell("SortKey").sGetString().empty()) m_sSortKey = r.tGetCell("SortKey").sGetString();
                break;
            }
        }
    }
    C_DataSet quote;
    // If the file can't be loaded, m_bTabs keeps its initial 0 and the tabs stay hidden.
    if (!C_ScreenSetting::bLoadSetting(quote, kQuoteFile)) return;
    C_DataSetTable* t = quote.pFindTable(kQuoteSharedTable);
    if (!t) {
        m_bTabs = 0;
        return;
    }
    C_DataSetTableRef ref(t);
    // The column is added to the loaded copy so that the cell read below has a column behind it;
    // nothing is written to disk here.
    if (ref.iColumnType(kTabSwitch) == 0) ref.bAddInt32Column(kTabSwitch);
    C_DataSetRow r = t->tBegin();
    // The switch is read from the table's first row; a table without rows means no tabs.
    m_bTabs = r.bIsValid() && r.tGetCell(kTabSwitch).lGetInt32() != 0;
}

bool C_QuoInternationalScreen::bSaveSettings() {
    // While a layout reload is pending nothing is written, and the settings on disk stay as they
    // are.
    if (N_Frame::bLayoutReloadPending()) return false;
    C_DataSet set;
    // The set is loaded before it is changed, so tables belonging to others are written back along
    // with this one.
    C_ScreenSetting::bLoadSetting(set);
    C_DataSet grid;
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->bSaveSettings(grid);
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, grid);
    const int n = static_cast<int>(v.size());
    const std::string sLower = pszIntlLowerState(m_iLowerState);
    if (C_DataSetTable* t = set.pFindTable(kTable)) {
        C_DataSetTableRef ref(t);
        // The column is expected third, after the name and the data, as the branch below creates
        // it. An existing table without it there gets it before the cells are written.
        if (ref.sColumnName(2) != "SortKey") ref.bAddStringColumn("SortKey", "");
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            r.tGetCell("Data").vSetBinary(v.data(), n);
            r.tGetCell("SortKey").vSetString(m_sSortKey);
        }
    } else {
        C_DataSetTable* p = set.pTable(kTable);
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("名稱", "");
        ref.bAddBinaryColumn("Data");
        ref.bAddStringColumn("SortKey", "");
        C_DataSetRow r(p);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        r.tGetCell("Data").vSetBinary(v.data(), n);
        r.tGetCell("SortKey").vSetString(m_sSortKey);
    }
    vSetSharedLowerStatus(set, sLower, kCommonTable);
    bool bOk = C_ScreenSetting::bSaveSetting(set);
    C_DataSet quote;
    C_ScreenSetting::bLoadSetting(quote, kQuoteFile);
    // The tabs switch is stored only if the shared table and its first row exist; this screen does
    // not create them.
    if (C_DataSetTable* t = quote.pFindTable(kQuoteSharedTable)) {
        C_DataSetTableRef ref(t);
        if (ref.iColumnType(kTabSwitch) == 0) ref.bAddInt32Column(kTabSwitch);
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) r.tGetCell(kTabSwitch).vSetInt32(m_bTabs);
    }
    // The save stands to the left of && so that it runs even when the first one failed. The result
    // is true only if both succeeded.
    bOk = C_ScreenSetting::bSaveSetting(quote, kQuoteFile) && bOk;
    return bOk;
}

// ---- initialisation, drawing ---------------------------------------------------------

void C_QuoInternationalScreen::vInit(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    m_oRecord.vReset();
    // Must come before the layout: the lower state sets the frame's mode, and the tabs switch
    // decides how much height the grid gives up.
    vReadSettings();
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (e) {
        e->vSetNotifyHandler(0, this, vOnColumnThunk);
        e->vSetNotifyHandler(1, this, vOnRowThunk);
    }
    m_oFrame.m_iMode = m_iLowerState;
    m_oFrame.vLayout();
    m_iFrameTop = 0;
    m_iFrameBottom = m_oFrame.m_iFrameTop - 1;
    m_iGridX = 0;
    m_iGridY = 0;
    m_iGridWidth = m_iWidth;
    // The tabs take 32 pixels from the grid. With the frame's top at 700 the height is 667 and the
    // grid's border ends at y 665; vDrawAll then puts the tabs at 699 - 33 = 666, directly below
    // it.
    m_iGridHeight = m_oFrame.m_iFrameTop - 1 - (m_bTabs ? 32 : 0);
    if (e) e->vSetAttribute("字型大小", m_iFontSize);
    T_IdText tCurrent;
    std::vector<T_IdText> vIds;
    if (m_pNavigator) {
        // The current identifier is taken before the list type changes, then looked for in the new
        // list further down.
        tCurrent = m_pNavigator->GetCurId();
        m_pNavigator->iSetListType(23);
        m_pNavigator->m_IdList.vGetItems(vIds);
    }
    m_oData.vFillRows(vIds, e ? e->iGetAttribute("資料顯示起始位置") : 0);
    if (e) e->vSetDataSource(&m_oData);
    m_oTabs.vSetStyle("橫式頁籤");
    m_oTabs.vSetStyle("部分頁籤");
    m_oTabs.vSetStyle("固定長度");
    m_oTabs.m_iFixedLen = 16;
    m_oTabs.vClearPages();
    for (const T_TabKey& t : kTabKeys) m_oTabs.vAddPage(t.pszName);
    // The selection is set on the pages directly and before the handler is attached, so setting up
    // the tabs posts no key.
    for (size_t i = 0; i < m_oTabs.m_vTabs.size(); ++i) m_oTabs.m_vTabs[i]->bSelected = static_cast<int>(i) == m_iCurrentTab;
    m_oTabs.vSetNotifyHandler(0, this, vOnTabThunk);
    const auto it = std::find(vIds.begin(), vIds.end(), tCurrent);
    // An identifier that isn't in the list puts the cursor on the first row. iRun applies the
    // index after the first draw.
    m_iCursorIndex = it == vIds.end() ? 0 : static_cast<int32_t>(it - vIds.begin());
    m_oLabel.vSetFontSize(m_iFontSize);
    m_oLabel.vSetTextColor(15);
    m_oLabel.vSetBkColor(0);
    m_oLabel.vSetRect(m_iWidth - 6 * (m_iFontSize / 2) - 1, m_iHeight - m_iFontSize - 1, 6 * (m_iFontSize / 2),
                      m_iFontSize);
    iBugOut(0, "[國際指數報價列表] 指數[%d] 游標[%d] Lower[%d] 頁籤[%d]", m_oData.iGetRowCount(), m_iCursorIndex,
            m_iLowerState, static_cast<int>(m_bTabs));
}

// Adds blocks while the rows don't fit and one more block is still narrower than the grid.
int C_QuoInternationalScreen::iBlocks(int iRows, int iGridWidth, int iGridHeight, int iFont) {
    // The block width in pixels, counted in half font sizes: font 16 gives 34 * 8 + 5 = 277.
    const int bw = (15 + 8 + 8 + 3) * (iFont / 2) + 2 * 2 + 1;
    // At least one row per block, even if the grid is lower than a line; otherwise n * R would
    // stay 0 and only the width would end the loop.
    const int R = std::max(1, iGridHeight / (iFont + 1));
    // One line more than the rows. With 60 rows, font 16 and a grid of 1020 by 680, R is 40: 61 >
    // 40 and 2 * 277 = 554 < 1020 give a second block, and 61 > 80 fails, so the result is 2.
    const int N = iRows + 1;
    int n = 1;
    while (N > n * R && (n + 1) * bw < iGridWidth) ++n;
    return n;
}

void C_QuoInternationalScreen::vRecalcBlocks() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    // The width and height are those of the rectangle vDrawAll gives the grid, inside its border.
    // Change both places together.
    e->vSetAttribute("區塊數量", iBlocks(m_oData.iGetRowCount(), m_iGridWidth - 4, m_iGridHeight - 5, m_iFontSize));
    e->vSetAttribute("欄位間隔比例(%)", 10);
}

void C_QuoInternationalScreen::vDrawAll() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, m_iWidth, m_iHeight);
    vSetColor(3);
    vSetLineStyle(0, 0xFFFF, 1);
    for (int i = 0; i < 2; ++i)
        vDrawRectangle(m_iGridX + i, m_iGridY + i, m_iGridX + m_iGridWidth - 1 - i, m_iGridY + m_iGridHeight - 2 - i);
    m_oGrid.vSetRect(m_iGridX + 2, m_iGridY + 2, m_iGridWidth - 4, m_iGridHeight - 5);
    vRecalcBlocks();
    if (m_bTabs) m_oTabs.vSetRect(m_iGridX + 2, m_iFrameBottom - 33, m_iGridWidth - 4, 32);
    m_oFrame.bUpdate(1);
    // vDrawAll runs again after the news, so the flag keeps the grid from being added to the
    // control list twice.
    if (!m_bGridAdded) {
        vAddControl(&m_oGrid);
        m_bGridAdded = true;
    }
}

// ---- sorting, identifiers, linkage --------------------------------------------------------

bool C_QuoInternationalScreen::bSortRows() {
    const int32_t n = m_oData.iGetRowCount();
    // "名稱" stands for the list's own order. False tells the callers that nothing was sorted and no
    // redraw is needed.
    if (m_sSortKey == "名稱" || n == 0) return false;
    // An empty m_vSort means unsorted. Clearing it first leaves the list order in place if a
    // missing row ends the loop below.
    m_oData.m_vSort.clear();
    std::vector<std::pair<int32_t, int64_t>> v;
    v.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        T_IntlQuoteRow* r = m_oData.pListRow(i);
        if (!r) return false;
        v.emplace_back(i, llSortValue(*r, m_sSortKey));
    }
    // Equal values keep the list's order.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // m_vSort maps a display position to a list index, largest value first: values 5, 9, 5 give 1,
    // 0, 2.
    for (const auto& [i, x] : v) m_oData.m_vSort.push_back(i);
    vSyncNavigatorList();
    return true;
}

// Gives the navigator the identifiers in the order shown, so that a screen stepping through its
// list follows the grid.
void C_QuoInternationalScreen::vSyncNavigatorList() {
    if (!m_pNavigator) return;
    std::vector<T_IdText> v;
    for (int32_t d = 0; d < m_oData.iGetRowCount(); ++d) {
        const int32_t i = m_oData.iListIndex(d);
        if (i < 0) continue;
        const T_IdText& t = m_oData.vIds()[static_cast<size_t>(i)];
        // Entries with a zero id or an empty text are left out of the navigator's list.
        if (t.iId != 0 && !t.sText.empty()) v.push_back(t);
    }
    // An empty result is not handed over; the navigator then keeps the list it had.
    if (!v.empty()) m_pNavigator->vSetIdListItems(v);
}

void C_QuoInternationalScreen::vSortByColumn(const std::string& sColumn) {
    if (sColumn == "名稱" || m_oData.iGetRowCount() == 0) return;
    // A second choice of the same column turns sorting off. The test on m_vSort matters when the
    // key was restored from the settings but no order exists yet: then the click sorts.
    if (sColumn == m_sSortKey && !m_oData.m_vSort.empty()) {
        m_oData.m_vSort.clear();
        m_sSortKey = "名稱";
        m_oGrid.vDraw();
        return;
    }
    m_oData.m_vSort.clear();
    m_sSortKey = sColumn;
    if (bSortRows()) m_oGrid.vDraw();
}

T_IntlQuoteRow* C_QuoInternationalScreen::pCursorRow() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return nullptr;
    // The cursor counts display positions, so it has to pass through iListIndex; used directly, it
    // would pick the wrong row in a sorted grid.
    const int32_t i = m_oData.iListIndex(e->iGetAttribute("游標位置"));
    return i < 0 ? nullptr : m_oData.pListRow(i);
}

// Sets both the current and the link identifier. A row whose record has no kernel leaves the
// navigator untouched.
void C_QuoInternationalScreen::vStoreCurId() {
    T_IntlQuoteRow* r = pCursorRow();
    if (!r || !m_pNavigator || !r->oCur.pGetKernel()) return;
    const T_IdText t = N_ApKernel::GetIntlQuoteCurId(r->oCur);
    m_pNavigator->vSetCurId(t);
    m_pNavigator->vSetLinkId(t);
}

// True means that the cursor row has a kernel record. It is also true without a navigator, in
// which case nothing is stored.
bool C_QuoInternationalScreen::bMakeCurrent() {
    T_IntlQuoteRow* r = pCursorRow();
    if (!r || !r->oCur.pGetKernel()) return false;
    vStoreCurId();
    return true;
}

void C_QuoInternationalScreen::vSendLinkage() {
    // The linkage is sent only while the configuration switches it on.
    if (!g_tConfig.bQuoControl) return;
    T_IntlQuoteRow* r = pCursorRow();
    if (!r || !r->oCur.pGetKernel()) return;
    // "%d,%s", at most 49 characters.
    const std::string sId = N_ApKernel::GetIntlQuoteCurId(r->oCur).sToText();
    N_Frame::vSendQuoteLinkage(kLinkScreen, sId);
    iBugOut(0, "[國際指數報價列表] 連動[%s][%s]", N_Shell::sLastLinkText(N_Shell::kLinkTick, 0).c_str(),
            N_Shell::sLastLinkText(N_Shell::kLinkChart, 0).c_str());
}

// The type is narrowed to 8 bits, so callers have to pass 0 to 255.
void C_QuoInternationalScreen::vQuoteType(int iType) { m_oRecord.bSetQuoType(static_cast<uint8_t>(iType)); }

void C_QuoInternationalScreen::vOnTabChange(int iTab) {
    if (iTab < 0 || iTab >= kTabs || iTab == m_iCurrentTab) return;
    // The key is posted instead of handled here, so the change of screen comes from a later event
    // through iOnKey. Tab 0 posts 147, which is kF4 and sets quote type 1.
    bPostKey(kTabKeys[iTab].iKey, 0);
    m_iCurrentTab = iTab;
}

// Compares the number of identifiers in the kernel with the rows shown, so 61 against 60 asks for
// a rebuild. An absent kernel counts as unchanged, which keeps the loop from rebuilding over and
// over while there is none.
bool C_QuoInternationalScreen::bKernelChanged() {
    N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager();
    N_ApKernel::C_Kernel* k = m ? m->pFindKernel(kKernel) : nullptr;
    if (!k) return false;
    std::vector<T_NameID> v;
    k->vGetAllNameIDs(v, nullptr, nullptr);
    return static_cast<int32_t>(v.size()) != m_oData.iGetRowCount();
}

// ---- keys, mouse, loop ----------------------------------------------------------------

// The list: its navigator, lower line, sort, font, cursor, menu and tabs.
int C_QuoInternationalScreen::iOnListKey(int k) {
    I_QuoInternationalServices& s = rQuoInternationalServices();
    switch (k) {
    case 0: return 0;
    case kSpace:
        // When sorted, bSortRows has already given the navigator the order. Unsorted, the list
        // order is handed over here, which also replaces a sorted list left from before.
        if (m_oData.m_vSort.empty()) vSyncNavigatorList();
        bSaveSettings();
        return 0;
    // Goes from 5 back to 0. The frame and the grid height are worked out in vInit, so the own
    // code is returned to have the screen built again; the destructor saves the new state for it.
    case 'L': m_iLowerState = (m_iLowerState + 1) % 6; return kOwnCode;
    case 'S':
        // The key switches sorting on by the last price, whatever column was used before, or off
        // if an order exists.
        if (m_oData.m_vSort.empty()) {
            m_sSortKey = "成交價";
            if (bSortRows()) m_oGrid.vDraw();
        } else {
            m_oData.m_vSort.clear();
            m_sSortKey = "名稱";
            m_oGrid.vDraw();
        }
        bSaveSettings();
        return 0;
    case 'U':
        if (s.bRunFontDialog()) {
            // The dialog reports only that something was chosen; the size is read back from the
            // setting. The number of blocks depends on it and is worked out again before the draw.
            m_iFontSize = iGetFontSize();
            if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetAttribute("字型大小", m_iFontSize);
            vRecalcBlocks();
            m_oGrid.vDraw();
        }
        vStoreCurId();
        bSaveSettings();
        return 0;
    case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_LEFT: case KEY_UP: case KEY_RIGHT: case KEY_DOWN: case KEY_SHIFT | KEY_UP: case KEY_SHIFT | KEY_DOWN: case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME:
        // The controls get the event before iOnKey, so the row sent is the one at the cursor after
        // the grid has handled the key.
        vSendLinkage();
        return 0;
    case kF1: {
        const int c = s.iRunMenu(sMenuText(true), false, -1, -1);
        // The chosen key is posted and comes back through the loop, as if it had been pressed. A
        // code of 0 means that nothing was chosen.
        if (c) bPostKey(c, 0);
        return 0;
    }
    case kShiftF10: m_bTabs = m_bTabs ? 0 : 1; return kOwnCode;
    case kCtrlTab:
        // Wraps from tab 9 to tab 0; from the starting tab 7 it goes to 8.
        if (m_bTabs) m_oTabs.vSelectPage((m_iCurrentTab + 1) % kTabs);
        return 0;
    case kRedraw: return kOwnCode;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor row.
int C_QuoInternationalScreen::iOnScreenKey(int k) {
    I_QuoInternationalServices& s = rQuoInternationalServices();
    switch (k) {
    case kEnter:
        // The row has to be made current before leaving, because the next screen gets its
        // identifier through the navigator. Without a usable row the screen stays.
        if (!bMakeCurrent()) return 0;
        vQuoteType(23);
        return kLinkScreen;
    case kEsc:
    case kClosing:
        // While a layout reload is pending the recorded quote type is left as it is.
        if (!N_Frame::bLayoutReloadPending()) vQuoteType(23);
        return SCREEN_START;
    case kF2: vQuoteType(23); return SCREEN_MARKET_TREND;
    case kF3: {
        C_ReadWrite_SCREEN rw;
        rw.bReadSetting();
        // The list chosen by the user is itself the quote type that the main screen reads.
        vQuoteType(s.iSelectUserStockList(rw.iGetUserStockItem()));
        return SCREEN_QUOTE_MAIN;
    }
    case kF4: vQuoteType(1); return SCREEN_QUOTE_MAIN;
    case kF5: vQuoteType(23); return SCREEN_SECTOR_TREND;
    case kF6: vQuoteType(23); return SCREEN_MARKET_DETAIL;
    case kF7: vQuoteType(23); return SCREEN_WAVE_ANALYSIS;
    case kF8:
        // Checked before anything changes, so a row without a record leaves both the quote type
        // and the navigator's words untouched.
        if (!pCursorRow() || !pCursorRow()->oCur.pGetKernel()) return 0;
        vQuoteType(23);
        bMakeCurrent();
        if (m_pNavigator) m_pNavigator->m_aiScreenWords[0] = m_pNavigator->m_aiScreenWords[1] = 0;
        return SCREEN_DAY_CHART;
    case kF9:
        if (!bMakeCurrent()) return 0;
        vQuoteType(23);
        return SCREEN_MINUTE_CHART;
    case kShiftF3: return SCREEN_SCREENED_QUOTE_BOARD;
    case kShiftF5: return SCREEN_TRADING_STATE;
    case kShiftF6: return SCREEN_PRICE_VOLUME_ALERT_BOARD;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that leave for the quote main screen's other lists and markets.
int C_QuoInternationalScreen::iOnQuoteTypeKey(int k) {
    I_QuoInternationalServices& s = rQuoInternationalServices();
    switch (k) {
    case kShiftF4: vQuoteType(35); return SCREEN_QUOTE_MAIN;
    case kCtrlP: vQuoteType(47); return SCREEN_QUOTE_MAIN;
    case kCtrlF2: vQuoteType(12); return SCREEN_QUOTE_MAIN;
    case kCtrlF3: vQuoteType(3); return SCREEN_QUOTE_MAIN;
    case kCtrlF8: vQuoteType(16); return SCREEN_QUOTE_MAIN;
    case kCtrlF9: vQuoteType(18); return SCREEN_SPREAD_QUOTE_LIST;
    case kAltH:
        // A menu left without a choice keeps the screen, and the navigator isn't changed.
        if (s.iMarketMenu() <= 0) return 0;
        if (m_pNavigator) m_pNavigator->m_iScreenCode = 278;
        return SCREEN_QUOTE_MAIN;
    case kAltF2:
        // This key and kAltF6 lead to the same screen; m_iFutMode and the quote type tell the two
        // lists apart.
        if (m_pNavigator) m_pNavigator->m_iFutMode = 0;
        vQuoteType(4);
        return SCREEN_QUOTE_MAIN;
    case kAltF3: vQuoteType(2); return SCREEN_QUOTE_MAIN;
    case kAltF5: vQuoteType(48); return SCREEN_QUOTE_MAIN;
    case kAltF6:
        if (m_pNavigator) m_pNavigator->m_iFutMode = 1;
        vQuoteType(46);
        return SCREEN_QUOTE_MAIN;
    case kAltF7: vQuoteType(23); return SCREEN_INTERNATIONAL_INDICES;
    case kAltShiftF1: vQuoteType(41); return SCREEN_QUOTE_MAIN;
    case kAltShiftF2: vQuoteType(42); return SCREEN_QUOTE_MAIN;
    default: break;
    }
    return kKeyNotTaken;
}

// The web pages, the refill, the kernel's trace, the news and the layouts.
int C_QuoInternationalScreen::iOnServiceKey(int k) {
    I_QuoInternationalServices& s = rQuoInternationalServices();
    switch (k) {
    case kShiftF11: s.vOpenWebPage("基本分析"); return 0;
    case kCtrlB:
        if (T_IntlQuoteRow* r = pCursorRow())
            if (r->oCur.pGetKernel()) s.vReqCurStatusRefill(N_ApKernel::GetIntlQuoteCurId(r->oCur));
        return 0;
    case kCtrlE:
        // The kernel's records into the trace, as the other overview screens do.
        if (T_IntlQuoteRow* r = pCursorRow())
            if (N_ApKernel::C_Kernel* p = r->oCur.pGetKernel()) p->vShowAll();
        return 0;
    case kCtrlI: s.vOpenWebPage("產業總覽(加值功能)"); return 0;
    case kCtrlN:
        s.vShowNews();
        // The whole screen is painted again after the news. vDrawAll clears the area and sets the
        // grid's rectangle, so the grid is drawn after it.
        vDrawAll();
        m_oGrid.vDraw();
        return 0;
    case kCtrlAltF10: N_Frame::bSaveLayoutScenario(); return 0;
    case kTeaching: s.vOpenWebPage("雲梭星線上教學網頁"); return 0;
    case kForum: s.vOpenWebPage("產品交流FB"); return 0;
    case kNotes: s.vOpenWebPage("投資筆記"); return 0;
    default: break;
    }
    return kKeyNotTaken;
}

int C_QuoInternationalScreen::iOnKey(const N_GUI::T_GuiEvent& ev) {
    const int k = ev.iCode;
    // The groups are asked in turn and the first that takes the key decides. The capitals L, S and
    // U are taken by the list and so don't reach the typed-code entry below.
    for (const auto pfn : {&C_QuoInternationalScreen::iOnListKey, &C_QuoInternationalScreen::iOnScreenKey, &C_QuoInternationalScreen::iOnQuoteTypeKey, &C_QuoInternationalScreen::iOnServiceKey})
        if (const int r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    I_QuoInternationalServices& s = rQuoInternationalServices();
    if (k >= kLinkNone && k <= kLink9) {
        // kLinkNone lies one below kLink0, so the groups run from -1 for none to 9.
        N_Overview::vSetLinkGroup(k - kLink0);
        return 0;
    }
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    // Only a character starts the typed-code entry: other key codes carry
    // no code the box could take.
    if (k < 0x21 || k > 0x7E || !m_pNavigator) return 0;
    T_StockInfoKeys tKey;
    // Without a cursor row the entry gets a default key.
    if (T_IntlQuoteRow* r = pCursorRow()) tKey = r->oCur.oGetKey();
    const int r = s.iKeyInText(k & 0xFF, *m_pNavigator, tKey);
    if (r < 1) return 0;
    vQuoteType(23);
    return r;
}

int C_QuoInternationalScreen::iOnMouse(const N_GUI::T_GuiEvent& ev) {
    switch (ev.iCode) {
    case kLeftButton:
        // The right and bottom edges are exclusive: a grid at x 2 and 1020 wide takes x from 2 to
        // 1021.
        if (ev.iX >= m_oGrid.m_iX && ev.iX < m_oGrid.m_iX + m_oGrid.m_iWidth && ev.iY >= m_oGrid.m_iY &&
            ev.iY < m_oGrid.m_iY + m_oGrid.m_iHeight)
            vSendLinkage();
        return 0;
    case kDoubleClick: {
        // The frame is asked first: a positive result is a screen code, 0 opens the news, and a
        // negative one leaves the click to the grid.
        const int h = m_oFrame.iHitTest(ev.iX, ev.iY);
        if (h > 0) {
            vQuoteType(23);
            return h;
        }
        if (h == 0) {
            N_GUI::T_GuiEvent news;
            news.iKind = N_GUI::GUI_EVENT_KEY;
            news.iCode = kCtrlN;
            // Takes the path of the news key, so the redraw after the news is shared.
            return iOnKey(news);
        }
        // The row has to have been reported by the grid and still map to a list entry, as the rows
        // shown can be fewer than when it was stored.
        if (m_iSelectedRow < 0 || m_oData.iListIndex(m_iSelectedRow) < 0) return 0;
        if (!bMakeCurrent()) return 0;
        vQuoteType(23);
        return kLinkScreen;
    }
    case kRightButton: {
        const int c = rQuoInternationalServices().iRunMenu(sMenuText(false), true, ev.iX, ev.iY);
        if (c) bPostKey(c, 0);
        return 0;
    }
    default: return 0;
    }
}

int C_QuoInternationalScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    vDrawAll();
    m_oGrid.vDraw();
    if (m_bTabs) m_oTabs.vDraw();
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetAttribute("游標位置", m_iCursorIndex);
    m_oGrid.vDraw();
    if (m_pFocus && m_pFocus != &m_oGrid) m_pFocus->vSetFocus(false);
    m_oGrid.vSetFocus(true);
    m_pFocus = &m_oGrid;
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    m_dwKernelDue = dwStart + kFirstKernelCheckMs;
    // Due at once, so the first pass applies the sort key restored from the settings.
    m_dwSortDue = dwStart;
    static const std::vector<T_ReloadAction> kReloads = {{"InternationalKernel", kOwnCode}};
    for (;;) {
        m_oFrame.bUpdate(0);
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // A closing window is turned into a key event, so it leaves through the same case as Esc.
        if (ev.iCode == N_GUI::GUI_CODE_CLOSING) {
            ev.iKind = N_GUI::GUI_EVENT_KEY;
            ev.iCode = kClosing;
        }
        g_iSelectedRow = -1;
        bDispatchEvent(&ev);
        // A pass that reports no row keeps the earlier one, so a double click can use the row
        // reported by a click before it.
        if (g_iSelectedRow >= 0) m_iSelectedRow = g_iSelectedRow;
        int r = 0;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) r = iOnKey(ev);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) r = iOnMouse(ev);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // The tick counter is 32 bits wide and wraps, so due times are tested by their difference
        // and not by comparing them directly.
        if (N_Platform::iTickDiff(dwNow, m_dwSortDue) >= 0) {
            // Prices move, so the order is renewed every 9900 ms; unsorted, the call does nothing.
            if (bSortRows()) m_oGrid.vDraw();
            m_dwSortLast = dwNow;
            m_dwSortDue = dwNow + kSortMs;
        }
        // Skipped when the event already leads to another screen; the check then stays due.
        if (r <= 0 && N_Platform::iTickDiff(dwNow, m_dwKernelDue) >= 0) {
            if (bKernelChanged()) {
                iBugOut(0, "[國際指數報價列表] 指數筆數變動, 重建");
                r = kOwnCode;
            }
            m_dwKernelDue = dwNow + kKernelCheckMs;
        }
        std::string sText;
        // A reload notice replaces the code an event may have chosen: the kernel's records are
        // changing, so the screen asks to be built again.
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwnCode) {
            iBugOut(0, "[國際指數報價列表] [%s] 重建", sText.c_str());
            N_Platform::vSleep(1);
            r = kOwnCode;
        }
        if (r > 0) {
            // Stored before leaving so that vInit, on a rebuild, finds the same identifier and
            // puts the cursor back on it.
            vStoreCurId();
            reload.vClose();
            return r;
        }
    }
}

// Gives the text for iRunMenu. The key named in a row comes back as a key code, so a new row also
// needs a case in one of the key groups.
std::string C_QuoInternationalScreen::sMenuText(bool bFull) {
    using R = N_Frame::T_HelpMenuRow;
    using N_OverviewMenus::oRow;
    // Static, so the rows are built on the first call and used again afterwards.
    static const R kFull[] = {
        N_Frame::oHelpRows(N_OverviewMenus::kMainScreens),
        N_Frame::oHelpSubMenu("商品報價"),
        oRow("F3", "自選股票報價"),
        oRow("F4", "上市股票報價"),
        oRow("A_F3", "上櫃股票報價"),
        oRow("S_F4", "上市櫃股票報價"),
        oRow("C_F2", "興櫃股票報價"),
        oRow("C_F3", "權證綜合報價"),
        oRow("A_F2", "指數期貨報價"),
        oRow("A_F6", "個股期貨報價"),
        oRow("C_F8", "國際商品報價"),
        oRow("C_F9", "期貨價差商品報價"),
        oRow("A_F7", "國際重要指數"),
        oRow("C_P", "ETF股報價"),
        oRow("A_F5", "類股報價"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("特別報價"),
        oRow("S_F3", "黃金操盤畫面"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("設定"),
        N_Frame::oHelpSubMenu("排序功能"),
        oRow("S", "排序功能開關"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpRows(N_OverviewMenus::kSettingRows),
        oRow("SPACE", "依選擇項目排序"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("重要資訊"),
        oRow("C_N", "即時新聞總覽"),
        oRow("S_F11", "進階基本分析Web"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpRows(N_OverviewMenus::kAddedValueAndProducts),
    };
    static const R kShort[] = {
        N_Frame::oHelpRows(N_OverviewMenus::kShortHead),
        oRow("F8", "技術分析日線"),
        oRow("F9", "技術分析分線"),
        oRow("A_F2", "台指期貨報價"),
        oRow("A_F3", "上櫃股票報價"),
        oRow("C_F2", "興櫃報價報價"),
        oRow("C_F3", "權證綜合報價"),
        oRow("C_F8", "國際金融報價"),
        oRow("C_F9", "價差報價"),
        oRow("A_F7", "國際重要指數"),
        oRow("S_F3", "黃金操盤畫面"),
        oRow("C_N", "即時新聞總覽"),
        oRow("L", "指數及新聞列切換"),
        oRow("U", "報價字型切換"),
        N_Frame::kHelpLayoutMenu,
    };
    return bFull ? N_Frame::sHelpMenuText(kFull, false) : N_Frame::sHelpMenuText(kShort, false);
}

// ---- entry ------------------------------------------------------------------------------

int32_t iQuoInternationalScreen(C_SHUTTLE* pNavigator) {
    try {
        // Failed memory gives null here and is answered with the main quote screen; an exception
        // from the constructor goes to the handler below.
        std::unique_ptr<C_QuoInternationalScreen> p(
            new (std::nothrow) C_QuoInternationalScreen(iGetScreenWidth(), iGetScreenHeight()));
        if (!p) return SCREEN_QUOTE_MAIN;
        p->vInit(pNavigator);
        const int r = p->iRun();
        // Logged while the screen still exists. Its destructor runs when the block is left and
        // saves the settings after this line.
        iBugOut(0, "[國際指數報價列表] OUT [%d] 排序[%s] 閃爍[%d]", r, p->sSortKey().c_str(), p->rData().m_iFlashes);
        return r;
    } catch (const std::exception& e) {
        // The screen is already destroyed at this point, so its settings were saved on the way out
        // unless a layout reload was pending.
        iBugOut(0, "[國際指數報價列表] 例外 %s", e.what());
        return SCREEN_QUOTE_MAIN;
    }
}

void vRegisterQuoInternationalScreen() {
    vRegisterEntry("iInternationalQuoteList", [](T_EntryCall&) {
        // The shuttle is fetched at each call and not when registering, so registration needs no
        // shuttle yet.
        return iQuoInternationalScreen(&rReadyScreenShuttle());
    });
}

}  // namespace N_QuoInternational
