/*
 * Runs one full-screen session over a quote grid, a news pane and a report pane. vInit must come
 * before iRun: it loads the settings, fills the row data from the saved list and lays out the
 * panes. iRun then takes events one at a time, lets the controls have each first, passes keys and
 * mouse codes to iOnKey or iOnMouse, and finishes with vOnPass for sorting and pane updates. A
 * handler result of 1 or more ends the loop and is the next screen code. The grid draws from
 * m_oData, whose sort index is empty while no sort is on, and the destructor writes the settings
 * back.
 */
#include "tradereport/TdQuoMixingScreen.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/IdText.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/WebPages.h"
#include "gui/GridSavedColumns.h"
#include "gui/GridViewEntity.h"
#include "kernel/IntlQuoteCurId.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "news/NewsKernel.h"
#include "platform/Clock.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>

namespace N_TdQuoMixing {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

constexpr int32_t kTdqQuoteType = 25;
// The menu answer that asks for the same menu again; iOnMouse compares against it and reopens the
// menu.
constexpr const char* kTdqMenuAgain = "重新顯示選單";

// Every action refused, traced once.
class C_TdqStandIn : public I_TdQuoMixingServices {
public:
    void vSetQuoteType(int) override { vTrace(); }
    void vSelectUserStockList() override { vTrace(); }
    // The comma operator traces first and then yields the refusal value. Those values are ones the
    // callers read as "nothing chosen"; iChooseUserList answers -1 because 0 would be a real list
    // number.
    bool bRunFontDialog() override { return vTrace(), false; }
    std::string sRunMenu(const std::string&, bool, int, int) override { return vTrace(), std::string(); }
    int iChooseUserList() override { return vTrace(), -1; }
    void vRunSelfSelectDialog(C_SHUTTLE*, int) override { vTrace(); }
    int iRunStockDocViewer() override { return vTrace(), 0; }
    void vOpenWebPage(const std::string&, const std::string&) override { vTrace(); }
    void vAddToUserStockGroup(const T_StockInfoKeys&) override { vTrace(); }
    int iKeyInCommodity(int, C_SHUTTLE&, const T_StockInfoKeys&) override { return vTrace(), 0; }

private:
    void vTrace() {
        if (m_bTraced) return;
        m_bTraced = true;
        iBugOut(0, "[成交回報綜合畫面] not attached: the screen services: its keys open nothing");
    }
    bool m_bTraced = false;
};

C_TdqStandIn g_tdqStandIn;
I_TdQuoMixingServices* g_pTdqServices = nullptr;

// Lets a settings table that lacks a column be read without touching the missing cell. A null
// table or a table without a body counts as having no columns.
bool bTdqHasColumn(C_DataSetTable* t, const char* pszColumn) {
    return t && t->pBody() && t->pBody()->iFindColumn(pszColumn) >= 0;
}

// The first row named "報價" of a table, at its end when none.
C_DataSetRow tTdqQuoteRow(C_DataSetTable* t) {
    C_DataSetRow r = t ? t->tBegin() : C_DataSetRow(nullptr);
    // Without the name column no row can be compared, so a row over no table is returned. Both
    // callers test bIsValid before they use the result.
    if (!bTdqHasColumn(t, "名稱")) return C_DataSetRow(nullptr);
    for (; r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == kTdqRowName) return r;
    return r;
}

// The fields go to T_GridColumn::vSet in this order; the colours are shared and set in
// vSetDefaultColumns. The binding names the data item and is also what a header click sorts by:
// the column headed 買進 reads and sorts by 委買價一.
struct T_TdqDefaultColumn {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth, iStyle;
};
constexpr T_TdqDefaultColumn kTdqDefaults[] = {
    {"買進", "委買價一", 5, 1}, {"賣出", "委賣價一", 5, 1}, {"成交", "成交價", 5, 1},  {"漲跌", "漲跌", 5, 1},
    {"總量", "總成交量", 8, 1}, {"現量", "現成交量", 5, 1}, {"內盤", "內盤量", 8, 1},  {"外盤", "外盤量", 8, 1},
    {"開盤", "開盤價", 5, 1},   {"最高", "最高價", 5, 1},   {"最低", "最低價", 5, 1},  {"停板量", "停板量", 8, 1},
    {"參考", "參考價", 5, 1},   {"代碼", "輸入碼", 6, 2},   {"漲停", "漲停價", 5, 1},  {"跌停", "跌停價", 5, 1}};

// A cell text with its compact digits shown as ".dd".
std::string sTdqPlainCell(const std::string& s) {
    // Bytes 0x10 to 0x19 stand for the digits 0 to 9, and adding 0x20 gives the ordinary digit.
    // The point is written just once, at the start of a run: "12" followed by 0x15 0x10 becomes
    // "12.50".
    std::string o;
    bool bCompact = false;
    for (char ch : s) {
        const bool b = ch >= 0x10 && ch <= 0x19;
        if (b && !bCompact) o += '.';
        bCompact = b;
        o += b ? char(ch + 0x20) : ch;
    }
    return o;
}

}  // namespace

// Keeps the bare pointer and takes no ownership, so the object must live as long as it is
// installed.
void vSetTdQuoMixingServices(I_TdQuoMixingServices* p) { g_pTdqServices = p; }
I_TdQuoMixingServices& rTdQuoMixingServices() { return g_pTdqServices ? *g_pTdqServices : g_tdqStandIn; }

std::string sTdqUserListFile(int n) {
    std::string s = "USERSTK.DAT";
    // Index 6 is the K: list 3 gives USERST3.DAT. A number outside 0 to 9 falls back to
    // USERST0.DAT.
    s[6] = char('0' + (n < 0 || n > 9 ? 0 : n));
    return s;
}

// ---- the settings file -----------------------------------------------------------------

T_TdqSettings tReadTdqSettings(C_DataSet& rSet, C_GridViewEntity* pGrid) {
    T_TdqSettings t;
    // The current table name wins; the older one is looked for just when the current one is
    // absent, and bOldName records that so the caller can supply the leader column.
    C_DataSetTable* pTable = rSet.pFindTable(kTdqTable);
    if (!pTable) {
        pTable = rSet.pFindTable(kTdqOldTable);
        t.bOldName = pTable != nullptr;
    }
    t.bTable = pTable != nullptr;
    C_DataSetRow r = tTdqQuoteRow(pTable);
    // A table without the row returns here with bTable true and the default values. The grid has
    // received nothing then, which bLoadSetting notices by its empty column list.
    if (!pTable || !r.bIsValid()) return t;
    if (bTdqHasColumn(pTable, "Data") && pGrid) {
        int n = 0;
        const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
        C_DataSet grid;
        // Looked at before the grid loads it: a damaged block, or one that
        // would leave the grid no column, is no layout.
        if (p && n > 0 && bLoadDataSetFromBuffer(p, size_t(n), grid) && N_GUI::N_Controls::bSavedSettingsHaveColumns(grid))
            pGrid->bLoadSettings(grid);
        else
            iBugOut(0, "[成交回報綜合畫面] 欄位設定有誤，使用預設欄位");
    }
    // Columns are tested one by one, so a table that lacks some of them still gives the others,
    // and the missing ones keep the defaults of T_TdqSettings.
    if (bTdqHasColumn(pTable, "SortKey")) t.sSortKey = r.tGetCell("SortKey").sGetString();
    // An empty stored key becomes 名稱, the same key the screen sets when a sort is switched off.
    if (t.sSortKey.empty()) t.sSortKey = "名稱";
    if (bTdqHasColumn(pTable, "自選股號碼")) t.iList = r.tGetCell("自選股號碼").lGetInt32();
    // A list number outside the ten lists is no list: the first one.
    if (t.iList < 0 || t.iList > 9) t.iList = 0;
    if (bTdqHasColumn(pTable, "報價畫面狀態")) t.sQuoteState = r.tGetCell("報價畫面狀態").sGetString();
    return t;
}

void vWriteTdqSettings(C_DataSet& rSet, const C_GridViewEntity* pGrid, const T_TdqSettings& t) {
    std::vector<uint8_t> vGrid;
    {
        C_DataSet grid;
        if (pGrid) pGrid->bSaveSettings(grid);
        vSaveDataSetToBuffer(vGrid, grid);
    }
    // Must be asked before pTable, which makes the table when it is missing; afterwards a new
    // table could not be told from an old one.
    const bool bNew = rSet.pFindTable(kTdqTable) == nullptr;
    C_DataSetTable* pTable = rSet.pTable(kTdqTable);
    if (!pTable) return;
    C_DataSetTableRef ref(pTable);
    // A new table gets its five columns in this order.
    ref.bAddStringColumn("名稱", "");
    ref.bAddBinaryColumn("Data");
    ref.bAddStringColumn("SortKey", "");
    ref.bAddInt32Column("自選股號碼");
    ref.bAddStringColumn("報價畫面狀態", "");
    C_DataSetRow r = tTdqQuoteRow(pTable);
    // An existing row is overwritten in place, so repeated saves do not pile up rows and other
    // rows of the table stay. A row is appended just for a new table or when no row has the name.
    if (bNew || !r.bIsValid()) {
        r = C_DataSetRow(pTable);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kTdqRowName);
    }
    r.tGetCell("Data").vSetBinary(vGrid.data(), int(vGrid.size()));
    r.tGetCell("SortKey").vSetString(t.sSortKey);
    r.tGetCell("自選股號碼").vSetInt32(t.iList);
    r.tGetCell("報價畫面狀態").vSetString(t.sQuoteState);
}

// ---- the screen ------------------------------------------------------------------------

C_TdQuoMixingManager::C_TdQuoMixingManager() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The due time is now, so the first vOnPass sorts at once instead of waiting a full period.
    m_dwNextSort = m_dwLastSort = dwNow;
    m_iFont = iGetFontSize();
    m_oData.m_vSortIndex.clear();
    if (C_GridViewEntity* e = pEntity()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
    }
}

// Saves first, while the grid still holds its columns. The controls are members and are destroyed
// before the base class, so they are taken out here while they still exist.
C_TdQuoMixingManager::~C_TdQuoMixingManager() {
    bSaveSetting();
    vRemoveControl(&m_oGrid);
    vRemoveControl(&m_oReports);
    vRemoveControl(&m_oNews);
    // Members are destroyed in reverse order of declaration, so m_oData goes before m_oGrid.
    // Without this the grid would hold a pointer to destroyed data for a moment.
    if (C_GridViewEntity* e = pEntity()) e->vSetDataSource(nullptr);
}

// Can be null, and the callers check for it before using the grid's entity.
C_GridViewEntity* C_TdQuoMixingManager::pEntity() { return m_oGrid.m_pEntity.get(); }

T_TdQuoRow* C_TdQuoMixingManager::pCursorRow() {
    C_GridViewEntity* e = pEntity();
    if (!e) return nullptr;
    // pGetRow answers an untyped pointer; the cast holds because m_oData's rows are T_TdQuoRow. A
    // change of the row type has to be made here too.
    return static_cast<T_TdQuoRow*>(m_oData.pGetRow(e->iGetAttribute("游標位置")));
}

void C_TdQuoMixingManager::vInit(C_SHUTTLE* pNavigator) {
    // Set before bLoadUserList, which copies the list into the navigator just when there is one.
    // bLoadSetting likewise has to precede it, because it supplies m_iList.
    m_pNavigator = pNavigator;
    bLoadSetting();
    std::vector<T_StockInfoKeys> vKeys;
    // The result is not needed: a failed load leaves vKeys empty and the grid starts without rows.
    bLoadUserList(m_iList, vKeys);
    m_oData.vSetCommodities(vKeys);
    C_GridViewEntity* e = pEntity();
    if (e) {
        // The handlers are static, so this object goes along as their data pointer and comes back
        // as pData. The class cannot be copied, which keeps that address right.
        e->vSetNotifyHandler(0, this, vOnHeader);
        e->vSetNotifyHandler(1, this, vOnRowClick);
        e->vSetOption("游標頁循環");
        e->vSetOption("顯示標題游標");
    }
    m_iW = iGetScreenWidth();
    m_iH = iGetScreenHeight();
    if (e) {
        e->vSetAttribute("字型大小", m_iFont);
        e->vSetAttribute("欄位間隔比例(%)", 10);
        e->vSetDataSource(&m_oData);
        e->bNeedLayout = 1;
    }
    // G/3 is the grid's height and G/6 that of the lower panes. With W 806 and H 607, G is 1200:
    // the grid covers 2 to 402, the lower panes 404 to 604. The news pane runs from 2 to 398
    // across and the report pane from 404 to 802, level with the grid's right edge.
    const int32_t W = m_iW, H = m_iH, G = 2 * (H - 7);
    m_oGrid.vSetRect(2, 2, W - 6, G / 3);
    m_oReports.vSetFont(m_iFont);
    m_oNews.m_iFont = m_iFont;
    m_oNews.vSetRect(2, 4 + G / 3, (W - 6) / 2 - 4, G / 6);
    m_oReports.vSetRect((W - 6) / 2 + 4, 4 + G / 3, (W - 6) / 2 - 2, G / 6);
    rTdQuoMixingServices().vSetQuoteType(kTdqQuoteType);
}

// ---- settings and lists ----------------------------------------------------------------

bool C_TdQuoMixingManager::bLoadSetting() {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadDataSet(ds, sTdqScreenFile()))
        iBugOut(0, "[成交回報綜合畫面] %s 無法讀取，使用預設值", sTdqScreenFile().c_str());
    const T_TdqSettings t = tReadTdqSettings(ds, pEntity());
    m_sSortKey = t.sSortKey;
    m_iList = t.iList;
    m_sQuoteState = t.sQuoteState;
    C_GridViewEntity* e = pEntity();
    // Defaults are also set when the table exists but gave the grid no columns. A table of the
    // older name keeps its loaded columns and has just the leader column replaced.
    if (!t.bTable || !e || e->pGetColumns()->empty()) vSetDefaultColumns();
    else if (t.bOldName) vSetLeaderColumn();
    return t.bTable;
}

bool C_TdQuoMixingManager::bSaveSetting() {
    C_DataSet ds;
    // What could be read stays; a damaged file is written anew.
    C_ScreenSetting::bLoadDataSet(ds, sTdqScreenFile());
    T_TdqSettings t;
    t.sSortKey = m_sSortKey;
    t.iList = m_iList;
    t.sQuoteState = m_sQuoteState;
    vWriteTdqSettings(ds, pEntity(), t);
    const bool b = C_ScreenSetting::bSaveDataSet(ds, sTdqScreenFile());
    if (!b) iBugOut(0, "[成交回報綜合畫面] %s 寫入失敗", sTdqScreenFile().c_str());
    return b;
}

void C_TdQuoMixingManager::vSetLeaderColumn() {
    T_GridColumn c;
    // The leader column is held apart from the column vector, so clearing or refilling that vector
    // does not touch it. Its header is the screen's title and its cells are bound to 名稱.
    c.vSet("成交回報綜合畫面", "名稱", 16, 2);
    c.ColorFront1 = 15, c.ColorFront2 = 0, c.ColorBack1 = 6, c.ColorBack2 = 0;
    m_oGrid.vSetLeaderColumn(c);
    if (C_GridViewEntity* e = pEntity()) {
        e->m_tState.bUseLeaderColumn = 1;
        e->bNeedLayout = 1;
    }
}

void C_TdQuoMixingManager::vSetDefaultColumns() {
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    vSetLeaderColumn();
    for (const T_TdqDefaultColumn& d : kTdqDefaults) {
        T_GridColumn c;
        c.vSet(d.pszHeader, d.pszBinding, d.iWidth, d.iStyle);
        c.ColorFront1 = 10, c.ColorFront2 = 0, c.ColorBack1 = 0, c.ColorBack2 = 0;
        p->push_back(c);
    }
    if (C_GridViewEntity* e = pEntity()) e->bNeedLayout = 1;
}

bool C_TdQuoMixingManager::bLoadUserList(int n, std::vector<T_StockInfoKeys>& vKeys) {
    const std::string sName = sTdqUserListFile(n);
    C_StockListFile f;
    // Keys are gathered in a local vector and handed over after both the load and the expansion
    // succeed. On failure the caller's vector and the navigator's list stay as they were.
    std::vector<T_StockInfoKeys> v;
    if (!f.bLoad(-1, sName) || !f.bExpandKeys(v)) {
        iBugOut(0, "[成交回報綜合畫面] 自選股 %s 無法讀取", sName.c_str());
        return false;
    }
    vKeys = std::move(v);
    if (m_pNavigator) {
        C_StockList& l = m_pNavigator->rActive();
        l.vClear();
        l.bLoadFile(sName.c_str(), false);
        l.m_iCurIndex = 0;
    }
    return true;
}

void C_TdQuoMixingManager::vSelectUserList(int n) {
    // The number is kept even when the file does not load: the grid is then emptied, and the
    // destructor saves this number as the chosen list.
    m_iList = n;
    std::vector<T_StockInfoKeys> vKeys;
    const bool bLoaded = bLoadUserList(n, vKeys);
    m_oData.vSetCommodities(vKeys);
    if (C_GridViewEntity* e = pEntity()) {
        e->vSetDataSource(&m_oData);
        e->bNeedLayout = 1;
    }
    m_oGrid.vDraw();
    // A list that did not load leaves the navigator's list as it was.
    if (bLoaded && m_pNavigator) {
        C_StockList& l = m_pNavigator->rActive();
        const std::string sName = sTdqUserListFile(n);
        l.vClear();
        l.bLoadFile(sName.c_str(), false);
        l.m_iCurIndex = 0;
    }
}

void C_TdQuoMixingManager::vRebuildFromNavigator() {
    // The opposite direction to bLoadUserList: the navigator's active list becomes the grid's
    // rows. Null entries are skipped, and without a navigator the grid ends up empty. m_iList is
    // not changed.
    std::vector<T_StockInfoKeys> v;
    if (m_pNavigator) {
        const C_StockList& l = m_pNavigator->rActive();
        for (int32_t i = 0; i < l.m_iCount; ++i)
            if (const T_CommodityLocator* p = l.pEntry(i)) v.push_back(p->tKey);
    }
    m_oData.vSetCommodities(v);
    if (C_GridViewEntity* e = pEntity()) {
        e->vSetDataSource(&m_oData);
        e->bNeedLayout = 1;
    }
    m_oGrid.vDraw();
}

// ---- sorting ---------------------------------------------------------------------------

bool C_TdQuoMixingManager::bSortRows() { return m_oData.bSortRows(m_sSortKey); }

void C_TdQuoMixingManager::iOnHeaderClick(const std::string& sBinding) {
    if (sBinding == "名稱") return;
    if (m_oData.iGetRowCount() == 0) return;
    // The key alone is not enough, since it may come from the settings before any sort has run.
    // With 成交價 loaded but the index still empty, a click on that header sorts; a further click
    // switches the sort off.
    if (sBinding == m_sSortKey && bSorted()) {
        m_oData.m_vSortIndex.clear();
        m_sSortKey = "名稱";
    } else {
        m_oData.m_vSortIndex.clear();
        m_sSortKey = sBinding;
        // When the sort reports false nothing is redrawn, but the new key stays and vOnPass tries
        // it again when next due.
        if (!bSortRows()) return;
    }
    m_oGrid.vDraw();
}

void C_TdQuoMixingManager::vOnHeader(void* pData, N_GUI::T_GuiEvent*) {
    C_TdQuoMixingManager& s = *static_cast<C_TdQuoMixingManager*>(pData);
    C_GridViewEntity* e = s.pEntity();
    // The clicked column is taken from the entity, not from the event, and its binding rather than
    // its header text becomes the sort key.
    if (e && e->m_pNotifiedColumn) s.iOnHeaderClick(e->m_pNotifiedColumn->DataBinding);
}

void C_TdQuoMixingManager::vOnRowClick(void* pData, N_GUI::T_GuiEvent* pEvent) {
    // iOnMouse compares this with -1, its starting value, so a double click opens nothing until a
    // row has been clicked.
    if (pEvent) static_cast<C_TdQuoMixingManager*>(pData)->m_iLastClicked = pEvent->iX;
}

// ---- keys ------------------------------------------------------------------------------

std::string C_TdQuoMixingManager::sMenuText() {
    // The menu's answer is turned into a key code by iKeyNameToCodeSafe and run through iOnKey, so
    // a new entry needs a key name known there and a handler that takes the code.
    static const char* const kItems[][2] = {
        {"ESC", "返回"},       {"F1", "功能查詢鍵"},     {"F2", "大盤走勢圖"},   {"F3", "自選股"},
        {"F4", "上市股"},      {"F5", "類股走勢圖"},     {"F6", "大盤分時明細"}, {"F7", "技術分析"},
        {"F8", "日週月技術分析"}, {"F9", "分線技術分析"}, {"F10", "自選股"},      {"F11", "個股基本面"},
        {"S_F11", "進階基本分析"}, {"C_I", "產業總覽"},    {"F12", "成交回報"},    {"ENTER", "個股走勢圖"},
        {"U", "報價字型切換"},  {"A_F10", "加入自選股"}};
    std::vector<N_Frame::T_HelpMenuRow> vRows;
    for (const auto& it : kItems) {
        // The trade report's key only where the trade reports are installed.
        if (std::string(it[0]) == "F12" && !g_tConfig.bUsedDeal) continue;
        vRows.push_back({it[0], nullptr, it[1], "", " "});
    }
    return N_Frame::sHelpMenuText(vRows, false);
}

bool C_TdQuoMixingManager::bOpenCursorRow() {
    T_TdQuoRow* r = pCursorRow();
    if (!r) return false;
    // Without a navigator the row still counts as opened: the quote type is set and true is
    // returned, so the caller goes on to its screen.
    if (m_pNavigator) {
        T_CommodityLocator loc;
        loc.vSetKey(r->oCur.oGetKey());
        m_pNavigator->iSetCurStockKey(loc);
    }
    rTdQuoMixingServices().vSetQuoteType(kTdqQuoteType);
    return true;
}

// The list: its navigator, sort, font, cursor, menu and self-select lists.
int32_t C_TdQuoMixingManager::iOnListKey(int32_t k) {
    I_TdQuoMixingServices& svc = rTdQuoMixingServices();
    // Zero means the key was taken and the screen stays, a screen code leaves it, and kKeyNotTaken
    // lets iOnKey try the next group.
    switch (k) {
        case KEY_SPACE: {
            // Nothing is handed over while a sort is on; the ids below are collected in the order
            // of m_vRows, not through the sort index. Rows without an id text are left out.
            if (bSorted() || !m_pNavigator) return 0;
            std::vector<T_IdText> v;
            for (const T_TdQuoRow& r : m_oData.m_vRows) {
                const T_IdText t = N_ApKernel::GetIntlQuoteCurId(r.oCur);
                if (!t.sText.empty()) v.push_back(t);
            }
            if (!v.empty()) m_pNavigator->vSetIdListItems(v);
            return 0;
        }
        case 'S':
            // Switches off whatever sort is on, including one started by a header click; with none
            // on it sorts by 成交价's column, 成交價.
            if (bSorted()) {
                m_sSortKey = "名稱";
                m_oData.m_vSortIndex.clear();
                m_oGrid.vDraw();
            } else {
                m_sSortKey = "成交價";
                if (bSortRows()) m_oGrid.vDraw();
            }
            return 0;
        case 'U':
            if (svc.bRunFontDialog()) {
                m_iFont = iGetFontSize();
                if (C_GridViewEntity* e = pEntity()) e->vSetAttribute("字型大小", m_iFont);
                m_oGrid.vDraw();
            }
            svc.vSetQuoteType(kTdqQuoteType);
            return SCREEN_QUOTE_MAIN;
        // iRun has already dispatched the event to the controls. Claiming these keys here keeps
        // them from reaching the typed-code entry at the end of iOnKey.
        case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN:
        case KEY_SHIFT | KEY_UP: case KEY_SHIFT | KEY_DOWN: case KEY_CTRL | 'B': case KEY_CTRL | KEY_END:
        case KEY_CTRL | KEY_HOME:
            return 0;
        case KEY_F1: {
            const std::string s = svc.sRunMenu(sMenuText(), false, 0, 0);
            // An empty answer means no choice and becomes 0. A usable name is run as if its key
            // had been pressed, so its screen code is passed back.
            const int32_t iKey = s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str());
            return iKey > 0 ? iOnKey(iKey) : 0;
        }
        case KEY_ALT | '0': vSelectUserList(9); return 0;
        case KEY_ALT | KEY_F10:
            if (T_TdQuoRow* r = pCursorRow()) svc.vAddToUserStockGroup(r->oCur.oGetKey());
            return 0;
        case 0xFF69: svc.vSetQuoteType(kTdqQuoteType); return SCREEN_QUOTE_MAIN;
        default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor row.
int32_t C_TdQuoMixingManager::iOnScreenKey(int32_t k) {
    I_TdQuoMixingServices& svc = rTdQuoMixingServices();
    switch (k) {
        case KEY_ENTER: return bOpenCursorRow() ? SCREEN_STOCK_TICK : 0;
        case KEY_ESC:
        case N_GUI::GUI_CODE_CLOSING: return SCREEN_START;
        case KEY_F2: return SCREEN_MARKET_TREND;
        case KEY_F3: svc.vSelectUserStockList(); return SCREEN_QUOTE_MAIN;
        case KEY_F4: svc.vSetQuoteType(1); return SCREEN_QUOTE_MAIN;
        case KEY_F5: return SCREEN_SECTOR_TREND;
        case KEY_F6: return SCREEN_MARKET_DETAIL;
        case KEY_F7: return SCREEN_WAVE_ANALYSIS;
        case KEY_F8: return bOpenCursorRow() ? SCREEN_DAY_CHART : 0;
        case KEY_F9: return bOpenCursorRow() ? SCREEN_MINUTE_CHART : 0;
        case KEY_F10: {
            const int n = svc.iChooseUserList();
            // Catches both the negative answer of a cancelled choice and a number beyond the ten
            // lists; the screen then stays as it is.
            if (n < 0 || n > 9) return 0;
            svc.vRunSelfSelectDialog(m_pNavigator, n);
            svc.vSetQuoteType(kTdqQuoteType);
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_F11: {
            // Comes first because the viewer shows the navigator's current stock, which
            // bOpenCursorRow sets from the cursor row.
            if (!bOpenCursorRow()) return 0;
            const int r = svc.iRunStockDocViewer();
            svc.vSetQuoteType(kTdqQuoteType);
            // These codes are passed on as they are; any other answer, including 0, leads to the
            // quote main screen. So 116 returns 116, while 0 returns SCREEN_QUOTE_MAIN.
            for (int c : {101, 116, 142, 144, 147, 148, 150, 172, 173})
                if (r == c) return r;
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_F12:
            if (!g_tConfig.bInquireDeal) return -1;
            svc.vSetQuoteType(kTdqQuoteType);
            return SCREEN_TRADE_REPORT;
        case KEY_SHIFT | KEY_F11: {
            // The code goes into the page's address: percent-encoded.
            const std::string sCode = m_pNavigator ? m_pNavigator->m_CurStock.sGetCode() : std::string();
            svc.vOpenWebPage("基本分析", N_Frame::sUrlEncode(sCode));
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_CTRL | 'I': svc.vOpenWebPage("產業總覽(加值功能)", ""); return SCREEN_QUOTE_MAIN;
        default: break;
    }
    return kKeyNotTaken;
}

// Tries the list keys, then the screen keys, then Alt with a digit; what is left goes to the
// typed-code entry. The first group that takes a key decides the result, so a code handled earlier
// cannot reach a later step.
int32_t C_TdQuoMixingManager::iOnKey(int32_t k) {
    for (const auto pfn : {&C_TdQuoMixingManager::iOnListKey, &C_TdQuoMixingManager::iOnScreenKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    I_TdQuoMixingServices& svc = rTdQuoMixingServices();
    // Alt+1 picks list 0 and Alt+9 picks list 8; Alt+0, which stands for list 9, was already taken
    // in iOnListKey.
    if (k >= (KEY_ALT | '1') && k <= (KEY_ALT | '9')) {
        vSelectUserList(k - (KEY_ALT | '1'));
        return 0;
    }
    if (!m_pNavigator) return 0;
    T_TdQuoRow* pRow = pCursorRow();
    // The entry needs a navigator to work on, hence the check above. With no row under the cursor
    // it gets an empty key.
    const int r = svc.iKeyInCommodity(k, *m_pNavigator, pRow ? pRow->oCur.oGetKey() : T_StockInfoKeys());
    if (r <= 0) return 0;
    if (r <= 3) {
        vRebuildFromNavigator();
        return 0;
    }
    // The typed commodity is the navigator's current stock now: it is the
    // one shown, not the row under the cursor.
    svc.vSetQuoteType(kTdqQuoteType);
    return SCREEN_STOCK_TICK;
}

int32_t C_TdQuoMixingManager::iOnMouse(int32_t iCode, int32_t x, int32_t y) {
    if (iCode == MOUSE_LBUTTON_DBLCLK) {
        if (m_iLastClicked == -1) return 0;
        return bOpenCursorRow() ? SCREEN_STOCK_TICK : 0;
    }
    if (iCode != MOUSE_RBUTTON_DOWN) return 0;
    // The cursor moves to the clicked point before the menu opens, so a chosen key acts on the row
    // that was right-clicked.
    if (C_GridViewEntity* e = pEntity()) e->vMoveToPoint(x, y);
    std::string s;
    // Bounded: a menu that only ever answers "again" does not hold the screen.
    for (int i = 0; i < 100; ++i) {
        s = rTdQuoMixingServices().sRunMenu(sMenuText(), true, x, y);
        if (s != kTdqMenuAgain) break;
    }
    if (s.empty() || s == kTdqMenuAgain) return 0;
    const int32_t iKey = iKeyNameToCodeSafe(s.c_str());
    return iKey > 0 ? iOnKey(iKey) : 0;
}

// ---- the loop --------------------------------------------------------------------------

void C_TdQuoMixingManager::vOnPass(uint32_t dwNow) {
    // Covers the tick counter starting over. With the next sort due at 0xFFFFFFF0 and the clock
    // now at 0x10, the plain comparison is false, but this one is true; the sort runs and is next
    // due at 9916.
    const bool bWrapped = dwNow < 0x10000000u && m_dwNextSort > 0xEFFFFFFFu;
    if (dwNow >= m_dwNextSort || bWrapped) {
        if (bSortRows()) m_oGrid.vDraw();
        m_dwLastSort = dwNow;
        m_dwNextSort = dwNow + kTdqSortPeriod;
    }
    m_oReports.vReceiveReports();
    // The count is 0 until the news kernel is ready, so its first headlines show up as a change
    // below.
    const int32_t iCount = C_NewsKernel::bIsReady() ? C_NewsKernel::iGetHeadlineCount() : 0;
    if (m_oNews.m_nLastSerial == -1) {
        m_oNews.vFillLines();
        m_oNews.vDraw();
    }
    // Tested for inequality, so a count that falls refills the pane as well as one that grows.
    if (iCount != m_oNews.m_iRememberedCount) {
        m_oNews.m_iRememberedCount = iCount;
        m_oNews.vFillLines();
        m_oNews.vDraw();
    }
}

void C_TdQuoMixingManager::vDumpCells(const std::string& sPath) {
    // Written under a temporary name first, so the final name is not given to a file that is still
    // being filled.
    const std::string sTemp = sPath + ".tmp";
    std::FILE* f = std::fopen(sTemp.c_str(), "wb");
    if (!f) return;
    std::vector<std::string> vNames;
    std::string sHeader;
    // Reading the columns marks the grid for a new layout, which would stop
    // its refresh: the dump only reads them.
    C_GridViewEntity* pGrid = pEntity();
    const uint8_t byLayout = pGrid ? pGrid->bNeedLayout : 0;
    if (C_GridViewEntity* e = pEntity()) {
        // The leader comes first, so the header line and the cells of each row line share one
        // column order.
        vNames.push_back(e->m_tLeaderColumn.DataBinding);
        sHeader = e->m_tLeaderColumn.HeaderText;
    }
    if (std::vector<T_GridColumn>* p = m_oGrid.pGetColumns())
        for (const T_GridColumn& c : *p) {
            vNames.push_back(c.DataBinding);
            sHeader += "\t" + c.HeaderText;
        }
    if (pGrid) pGrid->bNeedLayout = byLayout;
    std::fprintf(f, "[grid] %s sort %s\n%s\n", sTdqUserListFile(m_iList).c_str(), m_sSortKey.c_str(), sHeader.c_str());
    for (int32_t i = 0; i < m_oData.iGetRowCount(); ++i) {
        void* pRow = m_oData.pGetRow(i);
        if (!pRow) continue;
        std::string sLine;
        for (size_t c = 0; c < vNames.size(); ++c) {
            N_GUI::N_Controls::T_CellInfo cell;
            // A binding the data does not know leaves the cell empty, yet its tab is still written
            // below, so later columns stay aligned.
            if (C_GridView::I_Item* p = m_oData.pFindItem(vNames[c])) p->vGetCellInfo(pRow, &cell, false);
            sLine += (c ? "\t" : "") + sTdqPlainCell(cell.strData);
        }
        std::fprintf(f, "%s\n", sLine.c_str());
    }
    std::fprintf(f, "[reports]\n");
    for (const auto& t : m_oReports.rList().m_vItems) std::fprintf(f, "%s\n", t.sText.c_str());
    std::fprintf(f, "[news]\n");
    for (const auto& t : m_oNews.vLines()) std::fprintf(f, "%d\t%s\n", t.iColor, t.sText.c_str());
    std::fclose(f);
    std::rename(sTemp.c_str(), sPath.c_str());
}

int32_t C_TdQuoMixingManager::iRun() {
    const int32_t W = m_iW, H = m_iH;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W, H);
    // Each round draws the three frames one step further in. With m at 2 they fill the two-unit
    // margin that vInit leaves around the grid.
    for (int32_t i = 0; i < m; ++i) {
        N_GUI::vFrameScreenRect(i, i, W - 1 - i, 2 * (H - 1) / 3 - i, 3);
        N_GUI::vFrameScreenRect(i, i, W - 1 - i, H - 2 - i, 3);
        N_GUI::vFrameScreenRect(i, 2 * (H - 7) / 3 + m + i, (W - 6) / 2 - i, H - 2 - i, 3);
    }
    m_oGrid.vDraw();
    vAddControl(&m_oGrid);
    vAddControl(&m_oReports);
    vAddControl(&m_oNews);
    m_oGrid.vSetFocus(true);
    iBugOut(0, "[成交回報綜合畫面] %s 商品[%d]筆 回報[%zu]筆", sTdqUserListFile(m_iList).c_str(), m_oData.iGetRowCount(),
            m_oReports.vRecords().size());
    // Read once for the whole process; a change to the variable afterwards has no effect.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    int32_t iResult = 0;
    while (iResult < 1) {
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // The controls come first so that the header and row handlers have run, and m_iLastClicked
        // is up to date, when iOnMouse looks at the same event.
        bDispatchEvent(&ev);
        iResult = 0;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iOnKey(ev.iCode);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(ev.iCode, ev.iX, ev.iY);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        vOnPass(dwNow);
        // The unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to 0x300 it
        // is 1024, so a dump is due.
        if (pszDump && *pszDump && dwNow - m_dwCellDump >= 1000) {
            m_dwCellDump = dwNow;
            vDumpCells(std::string(pszDump) + ".tdquo");
        }
    }
    iBugOut(0, "[成交回報綜合畫面] 離開[%d] 排序[%s]", iResult, m_sSortKey.c_str());
    return iResult;
}

int32_t iTdQuoMixingScreen(C_SHUTTLE* pNavigator) {
    // The manager lives for this one visit; its destructor saves the settings after iRun has
    // produced the result.
    C_TdQuoMixingManager m;
    m.vInit(pNavigator);
    return m.iRun();
}

}  // namespace N_TdQuoMixing
