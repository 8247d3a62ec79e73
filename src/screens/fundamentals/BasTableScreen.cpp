/*
 * Shows one fundamentals table as a grid under a title strip and runs its event loop. bStart must
 * succeed before iRun: it checks the rows, loads the columns and hands the data to the grid. In
 * the loop the grid gets most events first, then iOnKey or iOnMouse acts on them, and a result
 * above 0 ends the run. When the cursor row may have changed, the title is redrawn and the stock
 * is sent to linked windows. The shared navigator carries the table's stocks to the charts and
 * brings back the stock last viewed.
 */
#include "screens/fundamentals/BasTableScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "display/ScreenManager.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/HelpMenus.h"
#include "frame/ServiceKeys.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/MenuEngine.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BasTableLayouts.h"
#include "fundamentals/BasTableSettings.h"
#include "fundamentals/BasTitleStrip.h"
#include "gui/Clock.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/MainWindow.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace N_TableBAS {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Header texts and widths of the columns a user may insert; "備註" and
// "股東大會時間" take their default headers and widths.
struct T_BasInsertColumn {
    // Must equal the data item's name exactly, as tBasInsertColumn compares whole strings. It also
    // becomes the column's binding, which sorting and the list of columns not yet shown rely on.
    const char* pszName;
    const char* pszHeader;
    int32_t iWidth;
};
const T_BasInsertColumn kBasInsertColumns[] = {
    {"除權日期", " 除權日期", 9}, {"除息日期", " 除息日期", 9},
    {"盈餘增資股票股利", "盈餘增資,股票股利", 8}, {"資本公積股票股利", "資本公積,股票股利", 8},
    {"現金股利", "現金股利", 8}, {"年度月份", " 年度月份", 9}, {"月營收成長率", "月營收成長,率", 10},
    {"月營收去年比", " 月營收去年, 比", 11}, {"曆年制累計營收", "曆年制累計,營收", 10},
    {"累計月營收去年比", "累計月營,收去年比", 8}, {"單月營收", "  單月營收", 10},
    {"會計年度累計營收", "會計年度,累計營收", 8}, {"單月營業費用", "單月營業,費用", 8},
    {"曆年制累計營業費用", "曆年制累,計營業費,用", 8}, {"達成率", "達成率", 6}, {"預估EPS", "     預估EPS", 12},
    {"年度季別", "年度季別", 8}, {"營業收入", "   營業收入", 11}, {"營業成本", "   營業成本", 11},
    {"營業毛利", "   營業毛利", 11}, {"每股純益", "每股純益", 8}, {"營業利益", "   營業利益", 11},
    {"營業費用", "  營業費用", 10}, {"營益率", "    營益率", 10}, {"本益比", "　本益比", 8},
    {"每股淨值", "每股淨值", 8}, {"資產報酬率", "資產,報酬率", 6}, {"股東權益報酬率", "股東權益,報酬率", 8},
    {"長期負債對權益比", "長期負債,對權益比", 8}, {"固定資產長期適合率", "固定資產,長期適合,率", 8},
    {"流動比率", " 流動比率", 9}, {"速動比率", " 速動比率", 9}, {"應收款項周轉率", "應收款項,周轉率", 8},
    {"M1A", "      M1A", 9}, {"M1A年增率", "  M1A  , 年增率", 7}, {"M1B", "      M1B", 9},
    {"M1B年增率", "  M1B  , 年增率", 7}, {"M2", "        M2", 10}, {"M2年增率", "   M2  , 年增率", 7},
    {"M1A月底值", "M1A月底值", 9}, {"M1A年增率(月底值)", "   M1A  , 年增率 ,(月底值)", 8},
    {"M1B月底值", "M1B月底值", 9}, {"M1B年增率(月底值)", "   M1B  , 年增率 ,(月底值)", 8},
    {"M2月底值", "  M2月底值", 10}, {"M2年增率(月底值)", "   M2   , 年增率 ,(月底值)", 8},
    {"備註", "備註", 16}, {"股東大會時間", "股東大會時間", 16},
};

// The stock of a display row: its first column's code, known to the name
// tables.
bool bBasRowStock(C_GridViewData& d, int32_t i, T_CommodityLocator& t) {
    auto* p = static_cast<CppSQLite3Table*>(d.pGetRow(i));
    // A missing row or a null first field is answered before the text is read, so strlen never
    // sees that null.
    if (!p || p->bFieldIsNull(0)) return false;
    const char* psz = p->szFieldValue(0);
    return lFindCommodityByCode(psz, static_cast<int32_t>(std::strlen(psz)), t) >= 0 && t.bIsValid();
}

T_GridColumn tBasInsertColumn(const std::string& sName) {
    T_GridColumn c;
    // The fallback for a name the list lacks: the name itself as header, width 8. A listed name
    // overwrites it, as "達成率" does with width 6.
    c.vSet(sName, sName, 8, 1);
    for (const T_BasInsertColumn& t : kBasInsertColumns)
        if (sName == t.pszName) c.vSet(t.pszHeader, t.pszName, t.iWidth, 1);
    return c;
}

}  // namespace

// Due when the tick lies outside the span from dwLast to dwNext, ends included. With 1000 and
// 2000, 1500 is not due, while 2001 is, and so is 999, a tick count that started over. If dwNext
// itself wrapped, say 4294967000 and 704, the span runs through zero: 4294967200 is not due but
// 705 is.
bool bBasRefreshDue(uint32_t dwNow, uint32_t dwLast, uint32_t dwNext) {
    if (dwNext >= dwLast) return dwNow < dwLast || dwNow > dwNext;
    return dwNow > dwNext && dwNow < dwLast;
}

// The window procedure keeps the number of the window that last received
// the keyboard focus; it is the one whose refresh speaks to linked windows.
bool bBasFocusedWindow() { return rScreenWindowState().iFocusScreen == rInputHost().iCurrentScreenIndex(); }

// Builds the parts without judging them: the layout may be null here, hence the test before its
// header rows are read. bStart is what turns a null layout or null data into a refusal.
C_TableBAS::C_TableBAS(int32_t iScreenCode)
    : m_iScreenCode(iScreenCode), m_pLayout(pBasTableLayout(iScreenCode)),
      m_pTitle(std::make_unique<C_TitalBAS>()) {
    m_iFontSize = iGetFontSize();
    if (m_pLayout && m_pLayout->iHeaderRows > 0) m_oGrid.m_pEntity->vSetAttribute("抬頭行數", m_pLayout->iHeaderRows);
    m_pData = pNewBasTableData(iScreenCode);
    // The marquee lives in an application object of its own, so iRun can drive its timers apart
    // from the grid's events.
    m_oTitleApp.vAddControl(m_pTitle->m_pMarquee.get());
}

// The grid holds plain pointers to this object and to the data. Both are cleared first, so nothing
// in the grid's teardown can reach a table that is half destroyed.
C_TableBAS::~C_TableBAS() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->vSetNotifyHandler(0, nullptr, nullptr);
    e->vSetDataSource(nullptr);
    // iRun adds the grid to the application; a table that bStart refused was never added.
    if (m_bAttached) m_oApp.vRemoveControl(&m_oGrid);
    m_oTitleApp.vRemoveControl(m_pTitle->m_pMarquee.get());
}

void C_TableBAS::vNoRowsNotice() {
    // A text row at the left edge, centred vertically, over the area it keeps;
    // the box is filled in colour 1, the colour of the program's notice boxes.
    static const std::string kText = "資料庫中沒有資料可以顯示";
    // Falls back to 16 when no font size is set, since zero would give an empty box.
    const int f = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int x1 = 0, y1 = (iGetScreenHeight() - f) / 2;
    // The width is half a font size per byte of text, and the corners are inclusive, hence the two
    // "- 1". With a size of 24 on a height of 768 the box runs from y 372 to 395.
    const int x2 = x1 + f * static_cast<int>(kText.size()) / 2 - 1, y2 = y1 + f - 1;
    // A negative size is raised to 0 before the cast, which would otherwise ask for a huge buffer.
    // With an empty buffer the area is neither saved nor put back.
    std::vector<uint8_t> vSaved(static_cast<size_t>(std::max<int32_t>(0, lImageSize(x1, y1, x2, y2))));
    if (!vSaved.empty()) vGetImage(x1, y1, x2, y2, vSaved.data());
    N_Frame::vFillBox(x1, y1, x2, y2, 1);
    vTextOut(x1, y1, kText, 15);
    vFlushScreen();
    N_Frame::vBeep(1000, 200);
    N_Platform::vSleep(50);
    // The notice stays until a key arrives; only then is the saved picture put back.
    iWaitKey();
    if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    vFlushScreen();
}

// False means there is nothing to run, and the caller leaves without calling iRun. The order below
// matters: the settings give the grid font size that vSetGridAttributes applies, and the title and
// linkage read the cursor row of a grid that already has its data.
bool C_TableBAS::bStart() {
    if (!m_pData || !m_pLayout) return false;
    iBugOut(0, "[基本面分析表]%s 筆數%d", m_pLayout->pszCentre, static_cast<int>(m_pData->iGetRowCount()));
    if (m_pData->iGetRowCount() == 0) {
        vNoRowsNotice();
        return false;
    }
    N_Frame::vClearToTVModeArea();
    vLoadSettings();
    vLayout();
    vSetGridAttributes();
    vSetTitle();
    vBroadcastLinkage();
    return true;
}

// Leaves a strip of one font height above the frame for the title and another below it. With a
// font of 24 on a height of 768 the frame runs from y 27 to 743, and the grid starts one pixel
// inside it.
void C_TableBAS::vLayout() {
    const int32_t F = m_iFontSize, W = iGetScreenWidth(), H = iGetScreenHeight();
    vDrawRectangleColor(1, F + 3, W - 1, H - F - 1, 15);
    m_oGrid.vSetRect(2, F + 4, W - 3, H - 2 * F - 5);
    vSetLeaderColumn();
}

void C_TableBAS::vSetLeaderColumn() {
    // A screen up to 1024 wide takes class 4 and a wider one class 5, so the leader column is
    // chosen anew whenever the layout is redone.
    const int iClass = iGetScreenWidth() <= 1024 ? 4 : 5;
    m_oGrid.vSetLeaderColumn(tBasLeaderColumn(m_iScreenCode, iClass));
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->m_tState.bUseLeaderColumn = 1;
    e->bNeedLayout = 1;
}

// Registers this object as the receiver of the grid's sort notice. The grid gets a bare pointer to
// the data while m_pData remains the owner, and the destructor undoes both ties.
void C_TableBAS::vSetGridAttributes() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->vSetNotifyHandler(0, this, &C_TableBAS::vSortThunk);
    e->vSetAttribute("字型大小", m_iGridFontSize);
    e->vSetAttribute("欄位間隔比例(%)", 40);
    e->vSetOption("顯示標題游標");
    e->vSetOption("游標資料移動");
    e->vSetOption("欄位游標不循環");
    e->vSetDataSource(m_pData.get());
}

void C_TableBAS::vSetDefaultColumns() {
    vSetLeaderColumn();
    *m_oGrid.pGetColumns() = vBasDefaultColumns(m_iScreenCode);
    m_oGrid.m_pEntity->bNeedLayout = 1;
}

// A failed load gives the screen's default columns. The font size is checked after either path, so
// a stored size of 0 or less also becomes 24.
void C_TableBAS::vLoadSettings() {
    if (!bLoadBasTableSettings(m_pLayout->pszSettingsTable, *m_oGrid.m_pEntity, m_iGridFontSize)) vSetDefaultColumns();
    if (m_iGridFontSize <= 0) m_iGridFontSize = 24;
}

void C_TableBAS::vSaveSettings() { vSaveBasTableSettings(m_pLayout->pszSettingsTable, *m_oGrid.m_pEntity, m_iGridFontSize); }

// The stock code of the cursor row, or an empty text for the 289 table, a missing row or a null
// first field. Callers take empty as "no stock".
std::string C_TableBAS::sCursorCode() {
    if (m_iScreenCode == 289) return std::string();
    const int32_t r = m_oGrid.m_pEntity->iGetAttribute("游標位置");
    auto* p = static_cast<CppSQLite3Table*>(m_pData->pGetRow(r));
    if (!p || p->bFieldIsNull(0)) return std::string();
    return p->szFieldValue(0);
}

// Can be called at any cursor position: a row without a known stock leaves the left text and the
// marquee empty, while the table's name and unit are still drawn.
void C_TableBAS::vSetTitle() {
    m_pTitle->vSetFontSize(m_iFontSize);
    std::string sLeft, sMarquee;
    const std::string sCode = sCursorCode();
    T_CommodityLocator t;
    if (!sCode.empty() && lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) >= 0 &&
        t.bIsValid()) {
        const std::string sName = t.sGetName();
        // Counts bytes, not characters. From 7 bytes on the name moves to the marquee and six
        // blanks stand before the code; a name of 6 bytes is joined to the code directly.
        if (sName.size() >= 7) {
            sLeft = "      " + sCode;
            sMarquee = sName;
        } else {
            sLeft = sName + sCode;
        }
    }
    m_pTitle->vSetTexts(sLeft, sMarquee, m_pLayout->pszCentre, m_pLayout->pszUnit);
    m_pTitle->vDraw();
}

void C_TableBAS::vShowCursorStock() { vSetTitle(); }

// Also makes the cursor's stock the navigator's current one, but only while linkage is switched
// on; with it off the navigator is left untouched.
void C_TableBAS::vBroadcastLinkage() {
    if (!g_tConfig.bQuoControl || m_iScreenCode == 289) return;
    C_SHUTTLE& nav = rReadyScreenShuttle();
    const std::string sCode = sCursorCode();
    T_CommodityLocator t;
    if (!sCode.empty() && lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) >= 0 &&
        t.bIsValid())
        nav.iSetCurStockKey(t);
    // An unknown row names the navigator's stock as it was; none, nothing.
    const std::string sKey = T_StockInfoKeys::sKeyText(nav.m_CurStock.tKey);
    if (!sKey.empty()) N_Frame::vSendQuoteLinkage(145, sKey);
}

void C_TableBAS::vGetMenuText(std::string& s) const {
    // No lead; a space and a tab before each hot key but the first's.
    using R = N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszKey, const char* pszText, unsigned uWhen = 0, const char* pszHotKey = nullptr) {
        return R{pszKey, pszHotKey, pszText, "", " \t", uWhen};
    };
    constexpr unsigned kAddSelf = 1;  // not on the screen 289 table
    static const R kRows[] = {
        {"ESC", "ESC", "返回", "", " "},
        N_Frame::oHelpSubMenu("基本面分析操作", "", "", ""),
        row("A", "公司基本面總覽"),
        row("B", "除權除息增資"),
        row("C", "營收盈餘"),
        row("D", "營業能力"),
        row("E", "重要財務指標"),
        row("F", "總體經濟"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("欄位操作", "", "", ""),
        row("S_LEFT", "欄位左移"),
        row("S_RIGHT", "欄位右移"),
        row("INS", "插入新欄位"),
        row("DEL", "刪除欄位"),
        row("LEFT", "向左選取表格欄位"),
        row("RIGHT", "向右選取表格欄位"),
        N_Frame::oHelpEndSubMenu(),
        row("HOME", "第一筆資料"),
        row("END", "最後一筆資料"),
        row("U", "報價字型設定"),
        N_Frame::oHelpSeparator(""),
        row("SPACE", "資料排序"),
        row("F8", "日線技術分析", 0, "F8/ENTER"),
        row("F9", "分線技術分析"),
        row("A_F10", "加入自選股", kAddSelf),
    };
    // Passes the flag for every table but 289, which hides the add-to-list row exactly where
    // vAddToUserGroup would do nothing.
    s = N_Frame::sHelpMenuText(kRows, true, m_iScreenCode != 289 ? kAddSelf : 0);
}

void C_TableBAS::vShowMenu(bool bMouse, int32_t x, int32_t y) {
    std::string s;
    vGetMenuText(s);
    // The chosen key is posted rather than handled here, so it comes back through iRun and takes
    // the same path as a typed key. An answer of 0 or less posts nothing.
    if (const int k = N_PopMenu::iRunScreenMenu(s, bMouse, x, y); k > 0) bPostKey(k, 0);
}

// Makes the table's stocks the navigator's list in display order and returns their count. Rows
// without a known stock are skipped, so list positions can differ from row numbers. With no stock
// at all the old list stays and the answer is 0.
int32_t C_TableBAS::iSetNavigatorList() {
    const int32_t n = m_pData->iGetRowCount();
    std::vector<T_StockInfoKeys> vKeys;
    for (int32_t i = 0; i < n; ++i) {
        T_CommodityLocator r;
        if (!bBasRowStock(*m_pData, i, r)) continue;
        T_StockInfoKeys k;
        vSetCommodityKey(k, static_cast<uint16_t>(r.iGetKind()), r.tKey.wCode());
        vKeys.push_back(k);
    }
    if (vKeys.empty()) return 0;
    rReadyScreenShuttle().iSetListKeys(vKeys);
    return static_cast<int32_t>(vKeys.size());
}

// Code and kind must both match, and the first such row wins. When none does, the cursor stays
// where it was.
bool C_TableBAS::bMoveCursorToStock(uint16_t wCode, int32_t iKind) {
    const int32_t n = m_pData->iGetRowCount();
    for (int32_t i = 0; i < n; ++i) {
        T_CommodityLocator r;
        if (bBasRowStock(*m_pData, i, r) && r.tKey.wCode() == wCode && r.iGetKind() == iKind) {
            m_oGrid.m_pEntity->vSetAttribute("游標位置", i);
            return true;
        }
    }
    return false;
}

// The cursor row as the active list's current entry and the navigator's
// current stock. The list holds only the rows that have a stock, so the
// entry is the number of such rows above the cursor row (the same place
// whenever every row has one).
static void vBasCursorToNavigator(C_GridViewData& d, C_SHUTTLE& nav, int32_t iRow) {
    int32_t iAt = 0;
    // If row 1 of rows 0 to 3 has no stock, cursor row 3 becomes list entry 2, because rows 0 and
    // 2 are the ones counted.
    for (int32_t i = 0; i < iRow; ++i) {
        T_CommodityLocator r;
        if (bBasRowStock(d, i, r)) ++iAt;
    }
    // A negative row or an entry past the list's end keeps the old index, and the current stock is
    // then taken from that index.
    if (iRow >= 0 && iAt < nav.rActive().m_iCount) nav.rActive().m_iCurIndex = iAt;
    nav.iSetCurFromList();
}

void C_TableBAS::vAddToUserGroup() {
    if (m_iScreenCode == 289) return;
    // The list has to be set before the cursor is mapped, as the mapping yields an index into this
    // very list.
    if (iSetNavigatorList() == 0) return;
    C_SHUTTLE& nav = rScreenShuttle();
    vBasCursorToNavigator(*m_pData, nav, m_oGrid.m_pEntity->iGetAttribute("游標位置"));
    N_Quote::rQuoteBlockServices().bAddToUserStockGroup(nav.m_CurStock.tKey, -1);
}

void C_TableBAS::vGoToTypedStock(int32_t iKey) {
    if (m_iScreenCode == 289) return;
    iSetNavigatorList();
    C_SHUTTLE& nav = rReadyScreenShuttle();
    C_ShuttleKeyinNavigator box(nav);
    N_Frame::C_KeyinID keyin;
    // A copy, because the key box changes the navigator's stock in place and the comparison below
    // needs the earlier value.
    const T_StockInfoKeys tBefore = nav.m_CurStock.tKey;
    keyin.iKeyIn(iKey, box);
    // A code the box did not take leaves the navigator's stock as it was:
    // then the cursor stays and nothing is redrawn.
    if (nav.m_CurStock.tKey == tBefore) return;
    const T_CommodityLocator& t = nav.m_CurStock;
    // A typed stock that is not in this table leaves the cursor and the screen alone, though the
    // navigator keeps it as its current stock.
    if (!bMoveCursorToStock(t.tKey.wCode(), t.tKey.wKind())) return;
    vRelayout();
    vShowCursorStock();
    vBroadcastLinkage();
}

// Redraws everything from the current screen size and font. The font size is read again first
// because vLayout builds on it, the view port is opened to the whole screen before clearing, and
// the grid and title are painted after the clear that would wipe them.
void C_TableBAS::vRelayout() {
    m_iFontSize = iGetFontSize();
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    N_Frame::vClearToTVModeArea();
    vLayout();
    m_oGrid.m_pEntity->vSetAttribute("字型大小", m_iGridFontSize);
    m_oGrid.vDraw();
    vSetTitle();
}

// The pointer is the object given to the grid in vSetGridAttributes. A notice that carries no
// column is ignored.
void C_TableBAS::vSortThunk(void* p, T_GuiEvent*) {
    auto* s = static_cast<C_TableBAS*>(p);
    const T_GridColumn* c = s->m_oGrid.m_pEntity->m_pNotifiedColumn;
    if (!c) return;
    iBugOut(0, "[基本面分析表]排序 %s", c->DataBinding.c_str());
    // Rows have changed places after a successful sort, so the cursor row may hold another stock;
    // hence the new title and linkage. If the sort is refused, nothing is redrawn.
    if (s->m_pData->bSortByColumn(static_cast<C_GridView::I_Item*>(c->pItem), c->DataBinding)) {
        s->m_oGrid.vDraw();
        s->vShowCursorStock();
        s->vBroadcastLinkage();
    }
}

void C_TableBAS::vRefreshIfDue() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bBasRefreshDue(dwNow, m_dwLast, m_dwNext)) return;
    m_dwLast = dwNow;
    // The sum may pass the 32-bit limit and start again near 0; bBasRefreshDue allows for that.
    m_dwNext = dwNow + m_dwInterval;
    // Sorting again can bring another stock under the cursor, so the title is renewed after the
    // grid is drawn.
    if (m_pData->iGetRowCount() > 0) m_pData->vResort();
    m_oGrid.vDraw();
    vShowCursorStock();
    if (bBasFocusedWindow()) vBroadcastLinkage();
}

// Runs until a handler returns a value above 0, so a result code meant to end the visit must be
// positive. The columns and font size are saved on the way out whatever the result was.
int32_t C_TableBAS::iRun() {
    if (!m_bAttached) {
        m_oApp.vAddControl(&m_oGrid);
        m_bAttached = true;
    }
    m_oGrid.vSetFocus(true);
    m_oGrid.vDraw();
    m_pTitle->vDraw();
    // The interval starts here, not at construction, so the first refresh comes one full interval
    // after the table appears.
    m_dwLast = N_Platform::dwGetTickCount();
    m_dwNext = m_dwLast + m_dwInterval;
    int32_t iResult = kStay;
    while (iResult <= 0) {
        vRefreshIfDue();
        if (m_pTitle->m_bMarqueeShown) m_oTitleApp.vRunTimers();
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        // Code 0 means no event; going round again keeps the refresh and the marquee running while
        // the user is idle.
        if (ev.iCode == 0) continue;
        const int32_t c = ev.iCode;
        // These keys are kept from the grid because iOnKey sends it a different key in their place
        // or moves a column. If they were dispatched as well, one press would act twice.
        const bool bHeld = c == KEY_END || c == KEY_HOME || c == KEY_UP || c == KEY_DOWN ||
                           c == (KEY_SHIFT | KEY_LEFT) || c == (KEY_SHIFT | KEY_RIGHT);
        if (!bHeld) m_oApp.bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iOnKey(c);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(c, ev.iX, ev.iY);
    }
    vSaveSettings();
    return iResult;
}

// Returns kStay to go on, or a positive result that ends iRun. For most keys the grid has already
// acted by the time this runs, so the cases mainly let the title and linkage follow.
int32_t C_TableBAS::iOnKey(int32_t c) {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    auto follow = [this] {
        vShowCursorStock();
        vBroadcastLinkage();
    };
    switch (c) {
    case KEY_ENTER:
    case KEY_F8:
    case KEY_F9:
        // iOpenChart has set m_iNextCode when it answers kChartChose. Otherwise the user is back
        // in the table, perhaps on another row.
        if (iOpenChart(c) == kChartChose) return kChartChose;
        follow();
        return kStay;
    // The grid moved its cursor when iRun dispatched the key; what remains is to show the stock it
    // landed on.
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN:
    case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME:
        follow();
        return kStay;
    case KEY_HOME:
    case KEY_END:
        m_oGrid.vSendKey(KEY_CTRL | c);
        follow();
        return kStay;
    case KEY_UP: {
        // On the first visible row the SHIFT form is sent instead of the plain key.
        const bool bTop = e->iGetAttribute("游標位置") == e->iGetAttribute("資料顯示起始位置");
        m_oGrid.vSendKey(bTop ? (KEY_SHIFT | KEY_UP) : KEY_UP);
        follow();
        return kStay;
    }
    case KEY_DOWN: {
        // With the first visible row at 10 and 20 rows shown, the cursor is on the last one at 29,
        // since 29 - 10 = 20 - 1. There the SHIFT form is sent; at 28 the plain key is.
        const bool bBottom = e->iGetAttribute("游標位置") - e->iGetAttribute("資料顯示起始位置") ==
                             e->iGetAttribute("資料顯示數量") - 1;
        m_oGrid.vSendKey(bBottom ? (KEY_SHIFT | KEY_DOWN) : KEY_DOWN);
        follow();
        return kStay;
    }
    // The plain key has already reached the grid through iRun; this sends the CTRL form in
    // addition.
    case KEY_LEFT:
    case KEY_RIGHT: m_oGrid.vSendKey(KEY_CTRL | c); return kStay;
    case KEY_ESC:
    case KEY_CLOSING: return kLeave;
    case 'U': {
        // Changes the grid's font only, not the title's. A size of 0 or less changes nothing; a
        // new one is saved at once.
        const int iSize = iRunFontSizeDialogFor(m_iGridFontSize);
        if (iSize > 0) {
            m_iGridFontSize = iSize;
            e->vSetAttribute("字型大小", iSize);
            vRelayout();
            vSaveSettings();
        }
        return kStay;
    }
    case KEY_INS: vInsertColumn(); return kStay;
    case KEY_DEL: vRemoveColumn(); return kStay;
    case KEY_SHIFT | KEY_LEFT: vMoveColumn(false); return kStay;
    case KEY_SHIFT | KEY_RIGHT: vMoveColumn(true); return kStay;
    case KEY_F1: vShowMenu(false, 0, 0); return kStay;
    // The code must be stored before returning, because the caller reads m_iNextCode after iRun
    // ends.
    case KEY_F2: m_iNextCode = 142; return kScreenCode;
    case KEY_F3:
    case KEY_F4: m_iNextCode = 144; return kScreenCode;
    case KEY_F5: m_iNextCode = 147; return kScreenCode;
    case KEY_F6: m_iNextCode = 148; return kScreenCode;
    case KEY_F7: m_iNextCode = 150; return kScreenCode;
    case KEY_ALT | KEY_F10: vAddToUserGroup(); return kStay;
    case KEY_CTRL | KEY_ALT | KEY_F10:
        // Stores the columns and font size before the service key is run.
        vSaveSettings();
        N_Frame::bRunServiceKey(c);
        return kStay;
    case KEY_REDRAW: vRelayout(); return kStay;
    default: break;
    }
    // Setting bit 0x20 turns a capital into its small letter, so 'C' and 'c' both give 97 + 2 =
    // 99. iTableBASMain takes 97 off again to find the table.
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return 97 + ((c | 0x20) - 'a');
    if (N_Frame::bSwitchLayoutScenario(c)) {
        m_iNextCode = 116;
        return kLayoutSwitch;
    }
    // The digit is not lost: it goes to the key box as the first character of the code.
    if (c >= '0' && c <= '9') vGoToTypedStock(c);
    return kStay;
}

int32_t C_TableBAS::iOnMouse(int32_t c, int32_t x, int32_t y) {
    // The wheel event itself already went to the grid in iRun. The page-key case sends no further
    // key; it only updates the title and linkage.
    if (c == MOUSE_WHEEL_UP) return iOnKey(KEY_PGUP);
    if (c == MOUSE_WHEEL_DOWN) return iOnKey(KEY_PGDN);
    // iRun has dispatched the click before this point, so the title and linkage read the row the
    // grid has now selected.
    if (c == MOUSE_LBUTTON_DOWN && m_oGrid.iHitTest(x, y) == 0) {
        vShowCursorStock();
        vBroadcastLinkage();
    } else if (c == MOUSE_LBUTTON_DBLCLK) {
        // The point the double click carries is the mouse's at the click.
        if (N_Frame::iFindHotArea(m_pTitle->m_pLogo->mAreas, x, y) == 0) bPostKey(KEY_F1, 0);
        else if (m_oGrid.iHitTest(x, y) == 0) bPostKey(KEY_F8, 0);
    } else if (c == MOUSE_RBUTTON_DOWN) {
        vShowMenu(true, x, y);
    }
    return kStay;
}

// Counts the leader column as 0, while the column vector leaves it out: position q is element q -
// 1. A first visible column of 2 and a title cursor of 1 give 3, the vector's element 2.
int32_t C_TableBAS::iColumnUnderCursor() const {
    const C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    return e->iGetAttribute("標題起始欄位") + e->iGetAttribute("標題游標位置");
}

// Takes the complete new set of columns, so callers edit a copy first. The leader column is set
// again, and the result is drawn and saved at once.
void C_TableBAS::vSetColumns(const std::vector<T_GridColumn>& v) {
    m_oGrid.pGetColumns()->clear();
    vSetLeaderColumn();
    *m_oGrid.pGetColumns() = v;
    m_oGrid.m_pEntity->bNeedLayout = 1;
    m_oGrid.vDraw();
    vSaveSettings();
}

int32_t C_TableBAS::iChooseNewColumn(std::string& sName) {
    // The first data item is the table's main column. It is never offered here, and vRemoveColumn
    // names it when refusing to remove it.
    const std::string sMaster = m_pData->m_vItems.empty() ? std::string() : m_pData->m_vItems.front()->m_sName;
    std::vector<std::string> vNames;
    for (const C_GridView::I_Item* p : m_pData->m_vItems) {
        if (p->m_sName == sMaster) continue;
        bool bShown = false;
        for (const T_GridColumn& c : *m_oGrid.pGetColumns()) bShown = bShown || c.DataBinding == p->m_sName;
        if (!bShown) vNames.push_back(p->m_sName);
    }
    if (vNames.empty()) {
        vShowErrorMessage(0, "所有欄位均已顯示，無法再新增欄位！", 3);
        return -1;
    }
    std::vector<char*> vItems;
    std::vector<int32_t> vKeys(vNames.size(), 0);
    // The menu gets pointers into the strings of vNames, so that vector must not grow or change
    // until the menu has returned.
    for (std::string& s : vNames) vItems.push_back(s.data());
    const int32_t i = N_Frame::iShowListMenu(vItems.data(), vKeys.data(), static_cast<int32_t>(vItems.size()), nullptr);
    // A negative answer, 0xFFB0 and an index past the list all count as no choice, and sName is
    // then left unchanged.
    if (i < 0 || i == 0xFFB0 || i >= static_cast<int32_t>(vNames.size())) return -1;
    sName = vNames[static_cast<size_t>(i)];
    return i;
}

// Insert and remove take the column under the title cursor as the moves do
// (the first column shown plus the title cursor), so that a grid scrolled
// right acts on the column the user sees.
void C_TableBAS::vInsertColumn() {
    std::string sName;
    if (iChooseNewColumn(sName) < 0) return;
    std::vector<T_GridColumn> v = *m_oGrid.pGetColumns();
    // The position is limited to 0 up to the column count. Since it counts from 1, the new column
    // lands just right of the one under the cursor: at position 2 it becomes element 2, after
    // element 1. On the leader column it becomes the first.
    const size_t p = std::min(static_cast<size_t>(std::max(iColumnUnderCursor(), 0)), v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(p), tBasInsertColumn(sName));
    for (T_GridColumn& c : v) c.HorizontalStyle = 1;
    vSetColumns(v);
}

void C_TableBAS::vRemoveColumn() {
    const int32_t q = iColumnUnderCursor();
    std::vector<T_GridColumn> v = *m_oGrid.pGetColumns();
    if (q <= 0) {
        const std::string sMaster = m_pData->m_vItems.empty() ? std::string() : m_pData->m_vItems.front()->m_sName;
        vShowErrorMessage(0, sMaster + "為主要欄位，不能移除！", 3);
        return;
    }
    // A cursor past the last column removes nothing. This also covers an empty set, where the
    // erase below would have no element.
    if (q > static_cast<int32_t>(v.size())) return;
    iBugOut(0, "[基本面分析表]移除欄位 %s", v[static_cast<size_t>(q - 1)].DataBinding.c_str());
    v.erase(v.begin() + (q - 1));
    for (T_GridColumn& c : v) c.HorizontalStyle = 1;
    vSetColumns(v);
}

void C_TableBAS::vMoveColumn(bool bRight) {
    const int32_t q = iColumnUnderCursor();
    std::vector<T_GridColumn> v = *m_oGrid.pGetColumns();
    const int32_t n = static_cast<int32_t>(v.size());
    // Moving right needs a neighbour on the right, so q may be 1 to n - 1; moving left needs 2 to
    // n. The leader column, at 0, never moves.
    if (bRight ? !(q >= 1 && q < n) : !(q > 1 && q <= n)) return;
    vSetLeaderColumn();
    // At position 3 a move to the right swaps elements 2 and 3, and a move to the left swaps
    // elements 2 and 1.
    std::swap(v[static_cast<size_t>(q - 1)], v[static_cast<size_t>(bRight ? q : q - 2)]);
    *m_oGrid.pGetColumns() = v;
    m_oGrid.m_pEntity->bNeedLayout = 1;
    m_oGrid.vDraw();
    vSaveSettings();
    // Posted so that the title cursor follows the moved column and a repeated press moves the same
    // one again.
    bPostKey(bRight ? KEY_RIGHT : KEY_LEFT, 0);
}

// Opens the daily or the minute chart for the cursor row and sorts out the way back. The answer is
// kChartChose when the chart led to another screen, with m_iNextCode set, and kStay otherwise,
// also when the row has no known stock.
int32_t C_TableBAS::iOpenChart(int32_t iKey) {
    C_SHUTTLE& nav = rReadyScreenShuttle();
    const int32_t iScreenBefore = nav.m_iScreenCode;
    T_CommodityLocator t;
    int32_t iListType = 0;
    // This table's rows are not read as stocks, so its charts open on the fixed code "1000".
    if (m_iScreenCode == 289) {
        if (lFindCommodityByCode("1000", 4, t) < 0) return kStay;
        nav.iSetCurStockKey(t);
    } else {
        const int32_t iRow = m_oGrid.m_pEntity->iGetAttribute("游標位置");
        if (!bBasRowStock(*m_pData, iRow, t)) return kStay;
        // The table's stocks become the navigator's list, in display order.
        iListType = t.iGetKind() == 1 ? 2 : 1;
        // The list type is set first, then the stocks, then the cursor's place among them, since
        // each step builds on the one before.
        nav.iSetListType(iListType);
        iSetNavigatorList();
        vBasCursorToNavigator(*m_pData, nav, iRow);
    }
    // Kept for the return: if the navigator then has another list type, its current stock is no
    // longer taken from this table's list and the opened stock is used instead.
    const uint16_t wOpened = t.tKey.wCode();
    const int32_t iOpenedKind = t.iGetKind();
    auto run = [&nav](const char* pszEntry, int32_t iCode) {
        nav.m_iScreenCode = iCode;
        T_EntryCall call;
        call.pszName = pszEntry;
        call.iCode = iCode;
        call.iArg1 = 1;
        return iRunScreenEntry(call);
    };
    const bool bMinute = iKey == KEY_F9;
    // 172 and 173 are the daily and minute charts. An answer of 351 or 174 runs a further screen
    // at once, and this repeats until some other code comes back.
    int32_t iCode = run(bMinute ? "iTekMin5Main" : "iTekDayMain", bMinute ? 173 : 172);
    while (iCode == 351 || iCode == 174) iCode = run(iCode == 351 ? "iPQScreenMain" : "iMultiTekMain", iCode);
    nav.m_iScreenCode = iCode;
    // The same five codes that F2 to F7 lead to; they end the visit to the table.
    if (iCode == 142 || iCode == 144 || iCode == 147 || iCode == 148 || iCode == 150) {
        m_iNextCode = iCode;
        return kChartChose;
    }
    if (m_iScreenCode != 289) {
        // Back on the stock last shown in the chart.
        if (nav.rActive().m_iListType != iListType) nav.iSetCurStock(iOpenedKind, wOpened);
        bMoveCursorToStock(nav.m_CurStock.tKey.wCode(), nav.m_CurStock.iGetKind());
    }
    // A chart may answer with the code of a chart. The matching key is posted, so the next round
    // opens it for the row the cursor has just been moved to, without redrawing the table in
    // between.
    if (iCode == 172) {
        bPostKey(KEY_F8, 0);
    } else if (iCode == 173) {
        bPostKey(KEY_F9, 0);
    } else {
        // The user is back in the table: the navigator gets its former screen code again, and the
        // whole screen is redrawn because the chart has painted over it.
        nav.m_iScreenCode = iScreenBefore;
        vRelayout();
    }
    return kStay;
}

// Never returns null, which iTableBASMain relies on when it calls bStart directly. A code without
// a class of its own gets the general table built for that code.
std::unique_ptr<C_TableBAS> pNewTableBAS(int32_t iScreenCode) {
    switch (iScreenCode) {
    case 285: return std::make_unique<C_TableFicDivCash>();
    case 286: return std::make_unique<C_TableFinSoldEarn>();
    case 287: return std::make_unique<C_TableIncomeAbility>();
    case 288: return std::make_unique<C_TableFinanceStatus>();
    case 289: return std::make_unique<C_TableCurencyStat>();
    default: return std::make_unique<C_TableBuild>(iScreenCode);
    }
}

}  // namespace N_TableBAS
