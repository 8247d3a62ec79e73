/*
 * Shows the related warrants as a live grid and turns keys and mouse clicks into the code of the
 * next screen. bInit restores the saved columns, sort column, lower line and warrant keys,
 * registers the keys for pushes, loads the rows and hands the keys to the navigator. iRun then
 * loops: events go to the grid first, then to the key and mouse handlers, then to the timers,
 * until one gives a result above 0. The destructor writes the settings back, so a screen that
 * returns its own code comes up again with what was just changed.
 */
#include "screens/derivatives/SUBSQuoScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/ServiceKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "display/InputQueue.h"
#include "foundation/AppFolders.h"
#include "foundation/SharedSettingRows.h"
#include "platform/WinPath.h"
#include "frame/StockPageHelpers.h"
#include "gui/GridViewEntity.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteMain.h"
#include "frame/WebPages.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_SUBSQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// A commodity resolved from a market identifier: the market indexes (kind
// 0, code words 0xFFE1-0xFFEA) and the international indexes and rates.
bool bIsMarketIdCommodity(const C_Commodity& c) {
    int iDigit = 0;
    return c.bIsInternational() || c.bGetIndexDigit(iDigit);
}

// These codes arrive as posted keys when a menu row is chosen. The rows at the end of the full
// menu carry the names given beside the codes, so a code and its name have to change together.
constexpr int32_t kKeyLinkOff = 50543;   // HIDE_KEY_LF
constexpr int32_t kKeyLink0 = 50544;     // HIDE_KEY_L0 .. HIDE_KEY_L8
constexpr int32_t kKeyLink8 = 50552;
constexpr int32_t kKeyTeaching = 54017;  // HIDE_KEY_TEACHINGWEBSITE
constexpr int32_t kKeyProductPage = 54018;  // HIDE_KEY_TARNFBWEBSITE
constexpr int32_t kKeyInvestNote = 54019;   // HIDE_KEY_INVEST_NOTE

// The format table is searched for the row of this name by both vReadSettings and vSaveSettings.
// Another text here would leave saved layouts unfound and bring back the default columns.
constexpr const char* kRow = "報價";
constexpr int32_t kListType = 22;

// Null at either level counts as a missing column, so callers can ask about a table that was not
// found.
bool bHas(C_DataSetTable* t, const char* pszColumn) {
    return t && t->pBody() && t->pBody()->iFindColumn(pszColumn) >= 0;
}

// Linear search by the 名稱 cell; the first match wins. With no match the result is an invalid row,
// so callers test bIsValid before they read a cell.
C_DataSetRow tFindRow(C_DataSetTable* t, const char* pszName) {
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == pszName) return r;
    return C_DataSetRow(nullptr);
}

// Copies the front message out as text. The payload need not end in a zero byte, so the search for
// one stops at the payload's size. A missing or empty payload gives an empty string.
std::string sFront(N_System::N_Channel::C_Channel& ch) {
    const unsigned char* p = ch.pFrontData();
    const int n = ch.iFrontSize();
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)))
                      : std::string();
}

// At most 9 bytes go into a zeroed buffer of 24, so the text is always terminated before
// bMakeDisplayCode rewrites it in place, with room left for a longer form.
std::string sShown(const std::string& s) {
    char sz[24] = {};
    std::memcpy(sz, s.data(), std::min<size_t>(s.size(), 9));
    bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz));
    return sz;
}

struct T_DefaultColumn {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
};
// Display order from left to right. The name is not here because it is the leader column. 成交
// stands before 漲跌 and 漲幅, which makes vNoteColumnOrder set m_bTradeColumnFirst for this layout.
constexpr T_DefaultColumn kDefaults[] = {
    {"買進", "委買價一", 5}, {"賣出", "委賣價一", 5}, {"成交", "成交價", 5},     {"漲跌", "漲跌", 5},
    {"漲幅", "漲幅", 5},     {"總量", "總成交量", 6}, {"現量", "現成交量", 6},   {"內盤", "內盤量", 6},
    {"外盤", "外盤量", 6},   {"開盤", "開盤價", 5},   {"最高", "最高價", 5},     {"最低", "最低價", 5},
    {"到期日", "到期日", 8}, {"行使比例", "行使比例", 8}, {"履約價", "履約價", 8}, {"代碼", "輸入碼", 7},
    {"昨收", "參考價", 5},   {"昨收量", "昨收量", 6}, {"買量", "委買量一", 5},   {"賣量", "委賣量一", 5}};

}  // namespace

// Compares two 32-bit tick counts of which the later one may have wrapped past zero.
bool bTickDue(uint32_t dwNow, uint32_t dwDue) {
    if (dwNow >= dwDue) return true;
    // After a wrap the count is small while the due time is still large. With a due time of
    // 0xFFFFFF00 and a count of 0x00000010 the first test fails although the time has passed, and
    // this one catches it.
    return dwNow < 0x10000000u && dwDue > 0xEFFFFFFFu;
}

// Unknown or empty text gives 5, the same mode that pszLowerName writes as LOWER_ALL. The two
// functions must stay inverse, or the lower line changes from one visit to the next.
int32_t iLowerMode(const std::string& s) {
    if (s == "LOWER_LOWER") return 1;
    if (s == "LOWER_NEWS_TIME") return 3;
    if (s == "LOWER_TIME") return 4;
    return 5;
}

const char* pszLowerName(int32_t iMode) {
    switch (iMode) {
    case 4: return "LOWER_TIME";
    case 1: return "LOWER_LOWER";
    case 3: return "LOWER_NEWS_TIME";
    default: return "LOWER_ALL";
    }
}

// A key word of 相關權證資料: INT16 as the stock information panel writes
// it (bits kept above 32767), INT32 as older tables may hold it.
static uint16_t wKeyWord(const C_DataSetCell& c) {
    // A word such as 0xFFE1 is stored as -31 in an INT16, and the cast brings back 0xFFE1. A zero
    // is read once more as INT32, so a word that really is 0 still ends up as 0.
    const int16_t i16 = c.iGetInt16();
    return static_cast<uint16_t>(i16 != 0 ? i16 : c.lGetInt32());
}

T_StockInfoKeys tKeyOfRow(uint16_t wType, uint16_t wUno) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wType, wUno);
    return k;
}

// ------------------------------------------------------------------ settings

void C_SUBSQuoScreen::vSetDefaultColumns() {
    // Replaces whatever columns the grid has with the built-in layout. Used when no saved layout
    // of the current version could be read.
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    std::vector<T_GridColumn>& cols = *m_oGrid.pGetColumns();
    cols.clear();
    T_GridColumn lead;
    lead.vSet("相關權", "名稱", 16, 2);
    lead.ColorFront1 = 15, lead.ColorFront2 = 0, lead.ColorBack1 = 6, lead.ColorBack2 = 0;
    m_oGrid.vSetLeaderColumn(lead);
    e->m_tState.bUseLeaderColumn = 1;
    for (const T_DefaultColumn& d : kDefaults) {
        T_GridColumn c;
        c.vSet(d.pszHeader, d.pszBinding, d.iWidth, 1);
        c.ColorFront1 = 10, c.ColorFront2 = 0, c.ColorBack1 = 0, c.ColorBack2 = 0;
        cols.push_back(c);
    }
    // The same spacing that vReadSettings forces on a loaded layout, so both kinds of layout look
    // alike.
    e->vSetAttribute("欄位間隔比例(%)", 50);
    e->bNeedLayout = 1;
}

// Order matters here: the columns are settled first, from the saved blob or the defaults, and
// their order is noted at the end. The keys come from the same setting, so the list of warrants is
// whatever was stored there before the screen opened.
void C_SUBSQuoScreen::vReadSettings() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    C_DataSetTable* t = ds.pFindTable(kFormatTable);
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    bool bColumns = false;
    if (t && e) {
        C_DataSetRow r = tFindRow(t, kRow);
        if (r.bIsValid()) {
            // A layout saved under another version is passed over without a message and the
            // defaults are used. The sort column below is read whatever the version.
            if (r.tGetCell("紀錄檔版本").sGetString() == kSettingsVersion) {
                int n = 0;
                const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
                C_DataSet grid;
                C_GridViewEntity probe;
                // Tried on a spare grid first: a damaged blob is no layout.
                if (p && n > 0 && bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid) && probe.bLoadSettings(grid) &&
                    !probe.pGetColumns()->empty()) {
                    // Loaded a second time, now into the real grid, because the spare one has
                    // shown that the blob is readable and has at least one column.
                    e->bLoadSettings(grid);
                    if (e->iGetAttribute("欄位間隔比例(%)") != 50) e->vSetAttribute("欄位間隔比例(%)", 50);
                    e->bNeedLayout = 1;
                    bColumns = true;
                } else {
                    iBugOut(0, "[相關權證]欄位設定有誤，使用預設欄位");
                }
            }
            if (bHas(t, "SortKey")) {
                m_sSortColumn = r.tGetCell("SortKey").sGetString();
                // 名稱 stands for list order throughout this class: vSortRows returns at once for
                // it. An empty cell must therefore become 名稱 and not stay an unknown column name.
                if (m_sSortColumn.empty()) m_sSortColumn = "名稱";
            }
        }
    }
    if (!bColumns) vSetDefaultColumns();
    m_vKeys.clear();
    if (C_DataSetTable* k = ds.pFindTable(kKeyTable)) {
        const bool bType = bHas(k, "Type"), bUno = bHas(k, "Uno");
        // Each row adds one key, in table order, and duplicates are kept. A missing column gives 0
        // for that word instead of dropping the row, so the number of keys matches the number of
        // table rows.
        for (C_DataSetRow r = k->tBegin(); r.bIsValid(); ++r)
            m_vKeys.push_back(tKeyOfRow(bType ? wKeyWord(r.tGetCell("Type")) : 0, bUno ? wKeyWord(r.tGetCell("Uno")) : 0));
    }
    C_DataSetTable* s = ds.pFindTable(kSharedTable);
    // The older table is looked at only when the current one is absent. With neither, or without
    // the Lower_Status row, the mode stays at 5.
    if (!s) s = ds.pFindTable(kOldSharedTable);
    m_iLowerMode = 5;
    if (s) {
        C_DataSetRow r = tFindRow(s, "Lower_Status");
        if (r.bIsValid()) m_iLowerMode = iLowerMode(r.tGetCell("Data").sGetString());
    }
    vNoteColumnOrder();
}

// Runs from the destructor and carries layout, sort column and lower line over to the next visit.
void C_SUBSQuoScreen::vSaveSettings() {
    // Not while a layout scenario is being switched or the program leaves.
    if (N_Frame::bLayoutReloadPending()) return;
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    // Stays empty when the grid has no entity. vReadSettings takes a blob of length 0 as no layout
    // and falls back to the default columns.
    std::vector<uint8_t> vGrid;
    if (e) {
        C_DataSet grid;
        e->bSaveSettings(grid);
        vSaveDataSetToBuffer(vGrid, grid);
    }
    const char* pszMode = pszLowerName(m_iLowerMode);
    C_DataSet ds;
    // The stored setting is loaded first and only this screen's parts are replaced. Saving a fresh
    // data set would lose the other tables, among them the one that holds the warrant keys.
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable(kFormatTable)) {
        C_DataSetRow r = tFindRow(t, kRow);
        if (r.bIsValid()) {
            C_DataSetTableRef ref(t);
            // A table written without these columns gets them now, since the cells below are
            // addressed by name.
            if (!bHas(t, "SortKey")) ref.bAddStringColumn("SortKey", "");
            if (!bHas(t, "紀錄檔版本")) ref.bAddStringColumn("紀錄檔版本", "");
            // Adding columns changes the table behind the row handle, so the row is looked up
            // again before it is written.
            r = tFindRow(t, kRow);
            r.tGetCell("Data").vSetBinary(vGrid.data(), static_cast<int>(vGrid.size()));
            r.tGetCell("SortKey").vSetString(m_sSortColumn);
            r.tGetCell("紀錄檔版本").vSetString(kSettingsVersion);
        }
    } else {
        // First save: the table is built with its four columns before its one row is appended.
        C_DataSetTable* n = ds.pTable(kFormatTable);
        C_DataSetTableRef ref(n);
        ref.bAddStringColumn("名稱", "");
        ref.bAddBinaryColumn("Data");
        ref.bAddStringColumn("SortKey", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        C_DataSetRow r = n->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kRow);
        r.tGetCell("Data").vSetBinary(vGrid.data(), static_cast<int>(vGrid.size()));
        r.tGetCell("SortKey").vSetString(m_sSortColumn);
        r.tGetCell("紀錄檔版本").vSetString(kSettingsVersion);
    }
    vSetSharedLowerStatus(ds, pszMode, kSharedTable, false, kSettingsVersion);
    C_ScreenSetting::bSaveSetting(ds);
}

// Finds the first place of each of the three columns; -1 means not shown. The default layout has
// them at 2, 3 and 4, which gives true. With 漲跌 at 0 and 成交 at 2 the result is false, and it is
// false as well when 成交 is not shown at all.
void C_SUBSQuoScreen::vNoteColumnOrder() {
    int32_t iTrade = -1, iChange = -1, iPercent = -1, i = 0;
    if (std::vector<T_GridColumn>* p = m_oGrid.pGetColumns())
        for (const T_GridColumn& c : *p) {
            if (c.DataBinding == "成交價" && iTrade < 0) iTrade = i;
            if (c.DataBinding == "漲跌" && iChange < 0) iChange = i;
            if (c.DataBinding == "漲幅" && iPercent < 0) iPercent = i;
            ++i;
        }
    m_oData.m_bTradeColumnFirst =
        iTrade >= 0 && (iChange < 0 || iTrade < iChange) && (iPercent < 0 || iTrade < iPercent);
}

// ------------------------------------------------------------------ screen

C_SUBSQuoScreen::C_SUBSQuoScreen() {
    // Handler 0 receives clicks on the headers and handler 1 clicks on the cells. Both get this
    // object as their data pointer, so the grid must not send notices after the screen is gone.
    m_iFontSize = iGetFontSize();
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        e->vSetOption("欄位游標循環");
        e->vSetOption("游標頁循環");
        e->vSetNotifyHandler(0, this, vOnHeader);
        e->vSetNotifyHandler(1, this, vOnDataCell);
    }
}

C_SUBSQuoScreen::~C_SUBSQuoScreen() {
    // Saved first, while the grid still has its columns and the sort column is known.
    vSaveSettings();
    // Gives back exactly what bInit registered. This holds only as long as m_vKeys is not changed
    // between the two; a key added or removed in between would leave the registrations out of
    // step.
    if (m_bRegistered)
        for (const T_StockInfoKeys& k : m_vKeys) vUnregisterCommodityPush(k);
    vRemoveControl(&m_oGrid);
    // The grid holds a plain pointer to m_oData, so the link is cut before the members are
    // destroyed.
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    m_oReload.vClose();
}

void C_SUBSQuoScreen::vOnHeader(void* pData, N_GUI::T_GuiEvent*) {
    C_SUBSQuoScreen& s = *static_cast<C_SUBSQuoScreen*>(pData);
    C_GridViewEntity* e = s.m_oGrid.m_pEntity.get();
    // The column's binding name is passed on, not its header text, because sorting and the saved
    // setting work with binding names.
    if (e && e->m_pNotifiedColumn) s.vSetSortColumn(e->m_pNotifiedColumn->DataBinding);
}

void C_SUBSQuoScreen::vOnDataCell(void* pData, N_GUI::T_GuiEvent* pEvent) {
    // The event's iX holds a row here, not a pixel. iOnMouse reads it on a double click, where -1
    // means that no row was hit.
    if (pEvent) static_cast<C_SUBSQuoScreen*>(pData)->m_iLastClickRow = pEvent->iX;
}

// The settings must be read before the frame is laid out, since they decide its mode, and the
// layout must be done before m_iLowerLine is taken from the frame's top. A saved sort column is
// not applied here: the rows open in list order and are sorted when the first resort falls due in
// iOnTimers.
bool C_SUBSQuoScreen::bInit(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    m_oReload.iOpenListener("需要重新Reload的Kernel");
    vReadSettings();
    m_oFrame.m_iMode = m_iLowerMode;
    m_oFrame.vLayout();
    m_iWidth = iGetScreenWidth();
    m_iLowerLine = m_oFrame.m_iFrameTop - 1;
    // Registered once per entry of m_vKeys, duplicates included, and the destructor unregisters
    // over the same vector.
    for (const T_StockInfoKeys& k : m_vKeys) bRegisterCommodityPush(k);
    m_bRegistered = true;
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (e) e->vSetAttribute("字型大小", m_iFontSize);
    if (m_pNavigator) m_pNavigator->iSetListType(kListType);
    // The rows are built before the grid gets its data source. The first shown row decides which
    // of them are built at once and which are left to the thread.
    m_oData.vLoadRows(m_vKeys, e ? e->iGetAttribute("資料顯示起始位置") : 0);
    // With no keys the navigator keeps the list and the current stock it already had.
    if (m_pNavigator && !m_vKeys.empty()) {
        m_pNavigator->iSetListKeys(m_vKeys);
        T_CommodityLocator loc;
        loc.vSetKey(m_vKeys.front());
        m_pNavigator->iSetCurStockKey(loc);
    }
    if (e) e->vSetDataSource(&m_oData);
    const int32_t F = m_iFontSize;
    m_oCodeLabel.vSetFontSize(F);
    m_oCodeLabel.vSetTextColor(15);
    m_oCodeLabel.vSetBkColor(0);
    // Room for six half-width characters in the bottom right corner. With a font of 24 on a screen
    // of 1024 by 768 the label is 72 wide and 24 high and starts at 951, 743.
    m_oCodeLabel.vSetRect(iGetScreenWidth() - (F / 2) * 6 - 1, iGetScreenHeight() - F - 1, (F / 2) * 6, F);
    vSetQuoType(kListType);
    iBugOut(0, "[相關權證]權證[%zu]筆", m_vKeys.size());
    return true;
}

void C_SUBSQuoScreen::vSetQuoType(int32_t iType) {
    C_ReadWrite_SCREEN t;
    // Narrowed to one byte. The types passed in this file go up to 46, and a value above 255 would
    // be cut.
    t.bSetQuoType(static_cast<uint8_t>(iType));
}

// The cursor counts displayed rows, so the lookup uses pGetRow and not pListRow. The result can be
// null, for example for an empty list, and callers have to test it.
T_SUBSQuoRow* C_SUBSQuoScreen::pCursorRow() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return nullptr;
    return static_cast<T_SUBSQuoRow*>(m_oData.pGetRow(e->iGetAttribute("游標位置")));
}

// Draws from back to front: the cleared background, the double border, the frame, the grid and
// last the code label. Anything that covered the screen, such as a menu or a dialog, is removed by
// calling this.
void C_SUBSQuoScreen::vRedraw() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetMaxX(), iGetMaxY());
    const int32_t W = m_iWidth, L = m_iLowerLine;
    vDrawRectangleColor(0, 0, W - 1, L - 3, 3);
    vDrawRectangleColor(1, 1, W - 2, L - 4, 3);
    m_oGrid.vSetRect(2, 2, W - 4, L - 8);
    m_oFrame.bUpdate(1);
    m_oGrid.vDraw();
    vShowCode();
}

void C_SUBSQuoScreen::vShowCode() {
    T_SUBSQuoRow* r = pCursorRow();
    if (!r || m_iLowerMode == 0 || m_iLowerMode == 2) return;
    m_oCodeLabel.vSetText(sShown(r->sGetTextByName("輸入碼", "")));
    m_oCodeLabel.vDraw();
}

// Builds m_vSortIndex from the current values, largest first, and passes the new order to the
// navigator. It does nothing for list order or an empty list, so the timer can call it without
// asking whether sorting is on.
void C_SUBSQuoScreen::vSortRows() {
    const std::string& s = m_sSortColumn;
    const int32_t n = m_oData.iGetRowCount();
    if (s == "名稱" || n == 0) return;
    struct T_Entry {
        int32_t i;
        double d;
        std::string sText;
    };
    const bool bText = s == "輸入碼" || s == "代碼" || s == "名稱" || s == "到期日";
    std::vector<T_Entry> v;
    for (int32_t i = 0; i < n; ++i) {
        // List order is wanted here, because the index being built refers to list rows. Going
        // through the old index would shuffle it a second time.
        T_SUBSQuoRow* r = m_oData.pListRow(i);
        T_Entry t{i, 0.0, {}};
        // A row that is still null takes part with 0 and an empty text. That keeps the index as
        // long as the list, so each row has its place, and a later resort puts the filled row
        // where it belongs.
        if (r) {
            const int32_t iRef = r->iGetInt32ByName("參考價"), iTrade = r->iGetInt32ByName("成交價");
            if (s == "漲跌") {
                // Without a reference price or a trade there is no change, and the row counts as 0
                // instead of as a large fall.
                t.d = iRef && iTrade ? iTrade - iRef : 0;
            } else if (s == "漲幅") {
                // Computed as a double, since integer division would turn nearly all of these into
                // 0. A trade of 210 on a reference of 200 gives 0.05 and ranks above 1030 on 1000
                // with 0.03, although the plain change of 30 is the larger. The test for zero also
                // guards the division.
                t.d = iRef && iTrade ? static_cast<double>(iTrade - iRef) / iRef : 0;
            } else if (s == "輸入碼" || s == "代碼") {
                // Compared in the form the user sees, not as the raw code.
                t.sText = sShown(r->sGetTextByName(s, ""));
            } else if (s == "到期日") {
                T_CellInfo c;
                // Sorted by the text the column itself produces, so the order agrees with what is
                // on the screen.
                if (C_GridView::I_Item* p = m_oData.pFindItem("到期日")) p->vGetCellInfo(r, &c, false);
                t.sText = c.strData;
            } else {
                t.d = r->iGetInt32ByName(s);
            }
        }
        // Only the first 30 bytes decide the order of texts.
        if (t.sText.size() > 30) t.sText.resize(30);
        v.push_back(std::move(t));
    }
    // Stable, so rows with equal values keep their list order and do not jump about at each
    // resort.
    std::stable_sort(v.begin(), v.end(), [bText](const T_Entry& a, const T_Entry& b) {
        return bText ? a.sText > b.sText : a.d > b.d;
    });
    m_oData.m_vSortIndex.clear();
    // Position is the display row, value is the list row. For values 3, 9 and 5 in list rows 0, 1
    // and 2 the index becomes 1, 2, 0.
    for (const T_Entry& t : v) m_oData.m_vSortIndex.push_back(t.i);
    vShowCode();
    // This also makes the first displayed row the navigator's current stock. vMakeCurrent
    // therefore has to run after a sort, right before a screen for the cursor row is opened.
    vListToNavigator();
}

// Hands over the keys in display order, so stepping through stocks on another screen follows the
// grid.
void C_SUBSQuoScreen::vListToNavigator() {
    if (!m_pNavigator) return;
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_oData.iGetRowCount(); ++i) {
        T_SUBSQuoRow* r = static_cast<T_SUBSQuoRow*>(m_oData.pGetRow(i));
        if (!r) continue;
        const T_StockInfoKeys k = r->oGetKey();
        // Rows without a usable key are left out, so the navigator's list can be shorter than the
        // grid.
        if (k.wCode() == 0 && k.wKind() < 0x0100) continue;
        v.push_back(k);
    }
    // If nothing is left, the navigator's earlier list stays in place.
    if (v.empty()) return;
    m_pNavigator->iSetListKeys(v);
    T_CommodityLocator loc;
    loc.vSetKey(v.front());
    m_pNavigator->iSetCurStockKey(loc);
}

void C_SUBSQuoScreen::vSetSortColumn(const std::string& sName) {
    if (sName == "名稱") return;
    if (m_oData.iGetRowCount() > 0) {
        // A second click on the sorted column turns sorting off. The index is tested too: right
        // after opening, the saved column is already set but not yet applied, and a click then
        // sorts by it instead of switching it off.
        if (sName == m_sSortColumn && !m_oData.m_vSortIndex.empty()) {
            m_oData.m_vSortIndex.clear();
            m_sSortColumn = "名稱";
        } else {
            m_oData.m_vSortIndex.clear();
            m_sSortColumn = sName;
            vSortRows();
        }
    }
    m_oGrid.vDraw();
}

void C_SUBSQuoScreen::vSendLinkage() {
    // Sends the cursor row's key only when the setting allows it. A key that resolves to no
    // commodity goes out as an empty key.
    if (!g_tConfig.bQuoControl) return;
    T_SUBSQuoRow* r = pCursorRow();
    if (!r) return;
    C_Commodity c(r->oGetKey());
    C_Quote_Main::vSendLinkage(c.bIsValid() ? r->oGetKey() : T_StockInfoKeys());
}

void C_SUBSQuoScreen::vMakeCurrent() {
    T_SUBSQuoRow* r = pCursorRow();
    if (!r || !m_pNavigator) return;
    // The locator of the key with its name-table row: the tick screen opens
    // only a stock whose row it knows.
    T_CommodityLocator loc;
    loc.vSetKey(r->oGetKey());
    m_pNavigator->iSetCurStockKey(loc);
}

void C_SUBSQuoScreen::vDumpCells(const std::string& sPath) {
    // Written under a temporary name and renamed at the end, so the target name is not used for a
    // half-written file.
    const std::string sTemp = sPath + ".tmp";
    std::FILE* f = std::fopen(sTemp.c_str(), "wb");
    if (!f) return;
    std::vector<std::string> vNames;
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) vNames.push_back(e->m_tLeaderColumn.DataBinding);
    if (std::vector<T_GridColumn>* p = m_oGrid.pGetColumns())
        for (const T_GridColumn& c : *p) vNames.push_back(c.DataBinding);
    for (const std::string& s : vNames) std::fprintf(f, "%s\t", s.c_str());
    std::fputc('\n', f);
    for (int32_t i = 0; i < std::min<int32_t>(m_oData.iGetRowCount(), 40); ++i) {
        // At most 40 rows in display order. A null row writes no line at all, so line numbers need
        // not match row numbers.
        void* pRow = m_oData.pGetRow(i);
        if (!pRow) continue;
        for (const std::string& s : vNames) {
            T_CellInfo cell;
            if (C_GridView::I_Item* p = m_oData.pFindItem(s)) p->vGetCellInfo(pRow, &cell, false);
            bool bCompact = false;
            for (char ch : cell.strData) {
                // Bytes 0x10 to 0x19 are the small digits for decimals. Each becomes a normal
                // digit by adding 0x20, and a point goes before the first of a run: the characters
                // 1 and 2 followed by 0x15 and 0x10 are written as 12.50.
                const bool b = ch >= 0x10 && ch <= 0x19;
                if (b && !bCompact) std::fputc('.', f);
                bCompact = b;
                std::fputc(b ? ch + 0x20 : ch, f);
            }
            std::fputc('\t', f);
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
    std::rename(sTemp.c_str(), sPath.c_str());
}

// Empties the channel until a message names one of the two kernels this list depends on. Other
// names are dropped. The rows refer to data being reloaded, so the screen is left for the quote
// main screen instead of being refreshed.
int32_t C_SUBSQuoScreen::iLeaveOnReload() {
    while (m_oReload.bHasMessage()) {
        const std::string s = sFront(m_oReload);
        if (N_Platform::bBig5EqualNoCase(s, "台灣上市") || N_Platform::bBig5EqualNoCase(s, "台灣權證")) {
            N_Platform::vSleep(1);
            // Popped before returning, so the same message does not close the screen again. The
            // log line below uses the copy in s and not the channel's data.
            m_oReload.vPopFront();
            iBugOut(0, "[%s]異動 相關權證畫面離開", s.c_str());
            return SCREEN_QUOTE_MAIN;
        }
        m_oReload.vPopFront();
    }
    return 0;
}

int32_t C_SUBSQuoScreen::iOnTimers() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Read from the environment once per process; later changes to the variable have no effect.
    // The unsigned difference below stays right when the tick count wraps.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    if (pszDump && *pszDump && dwNow - m_dwCellDump >= 1000) {
        m_dwCellDump = dwNow;
        vDumpCells(std::string(pszDump) + ".subs");
    }
    // The values keep moving, so the order is renewed every kResortMs. When sorting is off
    // vSortRows returns early and only the drawing takes place.
    if (bTickDue(dwNow, m_dwResortDue)) {
        vSortRows();
        m_oGrid.vDraw();
        m_dwResortLast = dwNow;
        m_dwResortDue = dwNow + kResortMs;
    }
    if (bTickDue(dwNow, m_dwListCheckDue)) {
        // This screen never hands over more keys than it has rows. A longer active list must have
        // come from elsewhere, and the rows shown no longer stand for it.
        if (m_pNavigator && m_pNavigator->rActive().m_iCount > m_oData.iGetRowCount()) return SCREEN_QUOTE_MAIN;
        m_dwListCheckDue = dwNow + kListCheckMs;
    }
    return iLeaveOnReload();
}

// Returns only with a code above 0, which names the next screen. Results of 0 or less keep the
// loop going.
int32_t C_SUBSQuoScreen::iRun() {
    vRedraw();
    vAddControl(&m_oGrid);
    m_oGrid.vSetFocus(true);
    vSendLinkage();
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    m_dwListCheckDue = dwStart + kFirstListCheckMs;
    m_dwResortDue = dwStart + kResortMs;
    int32_t iResult = 0;
    while (iResult <= 0) {
        m_oFrame.bUpdate(0);
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // Scripted keys are offered only when no key code is waiting, so they do not overtake real
        // input.
        if (ev.iCode == 0) bOfferScriptedKey();
        // The grid sees the event before the handlers below. It has then already moved the cursor
        // and noted the clicked row, which is why the cursor keys in iOnListKey only need to
        // refresh the label and the linkage.
        bDispatchEvent(&ev);
        iResult = 0;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iOnKey(ev.iCode);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(ev.iCode, ev.iX, ev.iY);
        // An exit request replaces whatever the key or the click had asked for.
        if (rKeyFilterHooks().bCheckExitRequest()) iResult = 101;
        if (iResult == 144 || iResult == 421 || iResult == 431 || iResult == 491)
            if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetAttribute("游標位置", 0);
        // Skipped once a result is set, so a timer cannot replace the screen the user chose.
        if (iResult <= 0) iResult = iOnTimers();
    }
    return iResult;
}

int32_t C_SUBSQuoScreen::iOnMouse(int32_t iCode, int32_t x, int32_t y) {
    switch (iCode) {
    case MOUSE_LBUTTON_DOWN:
        vShowCode();
        vSendLinkage();
        return 0;
    case MOUSE_LBUTTON_DBLCLK: {
        // Above 0 is the code of a screen to open, 0 is the clock and news line, and a negative
        // value means the click was outside the frame's parts and may belong to the grid.
        const int r = m_oFrame.iHitTest(x, y);
        if (r > 0) return r;
        // The frame's clock and news line opens the news overview, as C_N.
        if (r == 0) return iOnKey(KEY_CTRL | 'N');
        // In the grid only a click on a row (not below the last) opens it.
        if (m_oGrid.bHitTest(x, y) && m_iLastClickRow == -1) return 0;
        if (!pCursorRow()) return 0;
        vMakeCurrent();
        return SCREEN_STOCK_TICK;
    }
    case MOUSE_RBUTTON_DOWN: {
        // The menu acts on the row under the pointer.
        if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vMoveToPoint(x, y);
        vSendLinkage();
        N_PopMenu::T_PopMenuCall call(sBuildMenuText(false));
        // The chosen row's key is posted and not handled here. It comes back through iRun like a
        // typed key, so a menu row and its hot key cannot behave differently.
        if (call.bRun(1, 0, nullptr) && call.m_iKeyCode) bPostKey(call.m_iKeyCode, 0);
        vRedraw();
        return 0;
    }
    default:
        return 0;
    }
}

// The keys of the list: its blocks, sort, font, lower line, menu and cursor.
int32_t C_SUBSQuoScreen::iOnListKey(int32_t iCode) {
    switch (iCode) {
    // Answered here so that idle events and mouse moves do not run through the remaining handlers.
    case 0: case KEY_CHAR_EVENT: case MOUSE_MOVE:
        return 0;
    case 'C':
        // The kernels' test hook: the kernel of the navigator's list.
        if (m_pNavigator) m_pNavigator->m_KeyList.vProbe();
        return 0;
    case KEY_TAB:
        if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
            e->vSetAttribute("區塊數量", e->iGetAttribute("區塊數量") == 1 ? 2 : 1);
            m_oGrid.vDraw();
        }
        return 0;
    case KEY_SPACE:
        // With sorting on, the navigator already has the displayed order from vSortRows, so there
        // is nothing to hand over.
        if (m_oData.m_vSortIndex.empty()) {
            vListToNavigator();
            vShowCode();
        }
        return 0;
    case 'L':
        // Cycles 5, 1, 3, 4 and back to 5. Returning this screen's own code closes it and opens it
        // again: the destructor saves the mode and bInit lays out the frame with it.
        m_iLowerMode = m_iLowerMode == 5 ? 1 : m_iLowerMode == 1 ? 3 : m_iLowerMode == 3 ? 4 : 5;
        return SCREEN_RELATED_WARRANTS;
    case 'S':
        // Switches between list order and sorting by total volume. A non-empty index is the sign
        // that sorting is on; an earlier column is not remembered when it is switched off.
        if (m_oData.m_vSortIndex.empty()) {
            m_sSortColumn = "總成交量";
            vSortRows();
        } else {
            m_oData.m_vSortIndex.clear();
            m_sSortColumn = "名稱";
        }
        m_oGrid.vDraw();
        return 0;
    case 'U':
        if (iRunFontSizeDialog(5, 2, 0)) {
            m_iFontSize = iGetFontSize();
            if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetAttribute("字型大小", m_iFontSize);
            vRedraw();
        }
        return 0;
    case KEY_PGUP: case KEY_PGDN: case KEY_UP: case KEY_DOWN: case KEY_HOME: case KEY_END:
    case KEY_LEFT: case KEY_RIGHT: case KEY_SHIFT | KEY_UP: case KEY_SHIFT | KEY_DOWN: case KEY_CTRL | KEY_HOME: case KEY_CTRL | KEY_END:  // S_UP, S_DOWN, C_HOME, C_END
        vShowCode();
        vSendLinkage();
        return 0;
    case KEY_F10:  // F10
        return 0;
    case KEY_F1: {
        N_PopMenu::T_PopMenuCall call(sBuildMenuText(true));
        if (call.bRun(2, 0, nullptr) && call.m_iKeyCode) bPostKey(call.m_iKeyCode, 0);
        vRedraw();
        return 0;
    }
    default: break;
    }
    // Tells iOnKey to try the next handler. Returning 0 would mean that the key was taken and
    // nothing more is to be done.
    return kKeyNotTaken;
}

// The keys that leave for another screen, most of them with the cursor row.
int32_t C_SUBSQuoScreen::iOnScreenKey(int32_t iCode) {
    T_SUBSQuoRow* pRow = pCursorRow();
    switch (iCode) {
    case KEY_ESC:
    case KEY_CLOSING:
        vSetQuoType(kListType);
        return SCREEN_START;
    case KEY_ENTER: {
        if (!pRow) return 0;
        vSetQuoType(kListType);
        vMakeCurrent();
        const C_Commodity c(pRow->oGetKey());
        // An index has no tick screen of its own here and goes to the market trend. A key that
        // resolves to no commodity still goes to the tick screen.
        return c.bIsValid() && bIsMarketIdCommodity(c) ? SCREEN_MARKET_TREND : SCREEN_STOCK_TICK;
    }
    case 'Z': {
        if (!m_pNavigator) return 0;
        vMakeCurrent();
        T_CommodityLocator tChosen;
        int32_t iCategory = 0;
        // The result decides what follows: 145 is a chosen stock, 144 a chosen category, and 142
        // and 155 are passed on as they are. Any other result closes the box and draws this screen
        // again.
        const int32_t r = N_Quote::rQuoteBlockServices().iShowStockGroups(*m_pNavigator, iCategory, tChosen);
        if (r == 145) {
            m_pNavigator->iSetCurStockKey(tChosen);
            return SCREEN_STOCK_TICK;
        }
        if (r == 142 || r == 155) return r;
        if (r == 144) {
            // The category's list for the quote main screen, in its record too.
            m_pNavigator->rActive().m_iCategory = iCategory;
            m_pNavigator->iSetListType(6);
            C_ReadWrite_SCREEN rw;
            rw.bSetQuoType(6);
            rw.vSetHandle(iCategory);
            rw.bSaveSetting();
            return SCREEN_QUOTE_MAIN;
        }
        vRedraw();
        return 0;
    }
    case 'Q': case KEY_CTRL | 'Q':  // Q, C_Q
        vSetQuoType(kListType);
        return SCREEN_SECTOR_QUOTES;
    case KEY_F2:  // F2
        vSetQuoType(kListType);
        vMakeCurrent();
        return SCREEN_MARKET_TREND;
    case KEY_F4:  // F4
        vSetQuoType(1);
        return SCREEN_QUOTE_MAIN;
    case KEY_F5: case KEY_F6: case KEY_F7: {  // F5 147, F6 148, F7 150
        vSetQuoType(kListType);
        vMakeCurrent();
        return iCode == 148 ? SCREEN_SECTOR_TREND : iCode == 149 ? SCREEN_MARKET_DETAIL : SCREEN_WAVE_ANALYSIS;
    }
    case KEY_F8: case KEY_F9: {  // F8, F9
        if (!pRow) return 0;
        const C_Commodity c(pRow->oGetKey());
        if (!c.bIsValid()) return 0;
        // A market index is charted as the weighted index.
        if (!bIsMarketIdCommodity(c)) vMakeCurrent();
        else if (m_pNavigator) m_pNavigator->iSetCurStockKey(T_CommodityLocator(0, "1000"));
        return iCode == 151 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    }
    case KEY_F3: {  // F3: the user list of the active block
        C_ReadWrite_SCREEN t;
        t.bReadSetting();
        const int32_t q = N_Frame::iSelectUserStockList(t.iGetUserStockItem());
        // The type changes only for a result above 0; the quote main screen is opened in either
        // case.
        if (q > 0) t.bSetQuoType(static_cast<uint8_t>(q));
        t.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_F11: {  // F11: the stock's information pages
        vMakeCurrent();
        N_Frame::bRunStockDocViewer(0);
        const int32_t r = N_Frame::iRequestedScreenCode();
        // Only these codes may be carried out of the viewer. Anything else opens this screen
        // again, which also draws it afresh.
        for (int32_t c : {101, 116, 142, 144, 147, 148, 150, 172, 173})
            if (r == c) return r;
        return SCREEN_RELATED_WARRANTS;
    }
    case KEY_REDRAW:  // the screen entered again
        return SCREEN_RELATED_WARRANTS;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that leave for the quote main screen's other lists, and the other markets.
int32_t C_SUBSQuoScreen::iOnQuoteTypeKey(int32_t iCode) {
    switch (iCode) {
    case KEY_CTRL | KEY_F3:  // C_F3: the warrant quotes
        vSetQuoType(3);
        return SCREEN_QUOTE_MAIN;
    case KEY_CTRL | KEY_F2:  // C_F2
        return SCREEN_EMERGING_QUOTE;
    case KEY_CTRL | KEY_F5:  // C_F5
        vSetQuoType(kListType);
        vMakeCurrent();
        return SCREEN_PRICE_VOLUME_TABLE;
    case KEY_CTRL | KEY_F10:  // C_F10
        return SCREEN_INTERNATIONAL_QUOTE_LIST;
    case KEY_ALT | KEY_F2:  // A_F2
        if (m_pNavigator) m_pNavigator->m_cFutMarket = 0;
        vSetQuoType(4);
        return SCREEN_QUOTE_MAIN;
    case KEY_ALT | KEY_F3:  // A_F3
        vSetQuoType(2);
        return SCREEN_QUOTE_MAIN;
    case KEY_ALT | KEY_F6:  // A_F6
        if (m_pNavigator) m_pNavigator->m_cFutMarket = 1;
        vSetQuoType(46);
        return SCREEN_QUOTE_MAIN;
    case KEY_ALT | KEY_F7:  // A_F7
        vSetQuoType(kListType);
        return SCREEN_INTERNATIONAL_INDICES;
    case KEY_ALT | KEY_F8:  // A_F8
        vSetQuoType(14);
        return SCREEN_OPTION_QUOTATION;
    case KEY_ALT | 'H':  // A_H: the Taiwan or Hong Kong market
        // Any other answer of the menu leaves the screen and the navigator untouched.
        if (N_Frame::iMenuTaiwanHongKong() != 278) return 0;
        if (m_pNavigator) m_pNavigator->m_iScreenCode = 278;
        return SCREEN_QUOTE_MAIN;
    case KEY_ALT | KEY_F4: {  // A_F4: a potential list by the menu
        const int32_t p = N_Frame::iChoosePotentialList();
        // A negative choice means that the menu was left without one, so the return comes before
        // anything is stored.
        if (p < 0) return 0;
        C_ReadWrite_SCREEN t;
        t.bReadSetting();
        t.vSetFsStockItem(p);
        t.bSaveSetting();
        if (m_pNavigator) m_pNavigator->m_iFsGroup = p;
        vSetQuoType(8);
        return SCREEN_QUOTE_MAIN;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The user groups, the layouts, the news, the web pages and the link channel.
int32_t C_SUBSQuoScreen::iOnServiceKey(int32_t iCode) {
    T_SUBSQuoRow* pRow = pCursorRow();
    switch (iCode) {
    case KEY_ALT | KEY_F10:  // A_F10: the cursor row into a user group
        if (pRow && !N_Quote::rQuoteBlockServices().bAddToUserStockGroup(pRow->oGetKey(), -1))
            iBugOut(0, "[相關權證] 加入自選股群組失敗");
        return 0;
    case KEY_CTRL | KEY_ALT | KEY_F10:  // CA_F10
        N_Frame::bRunServiceKey(iCode);
        return 0;
    case KEY_CTRL | 'N':  // C_N
        N_Frame::bRunServiceKey(iCode);
        vRedraw();
        return 0;
    case kKeyTeaching:
        N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr);
        return 0;
    case kKeyProductPage:
        N_Frame::vOpenWebPage("產品交流FB", nullptr);
        return 0;
    case kKeyInvestNote:
        N_Frame::vOpenWebPage("投資筆記", nullptr);
        return 0;
    case kKeyLinkOff:
        N_Frame::vSaveLinkChannel(-1);
        return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// Asks the four handlers in turn; the first one that does not answer kKeyNotTaken decides. What is
// left are the key ranges and the typed characters. The order counts for letters: C, L, S, U, Z
// and Q are commands and do not reach the code box.
int32_t C_SUBSQuoScreen::iOnKey(int32_t iCode) {
    for (const auto pfn : {&C_SUBSQuoScreen::iOnListKey, &C_SUBSQuoScreen::iOnScreenKey, &C_SUBSQuoScreen::iOnQuoteTypeKey, &C_SUBSQuoScreen::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(iCode); r != kKeyNotTaken) return r;
    T_SUBSQuoRow* pRow = pCursorRow();
    // C_0 .. C_9: the potential lists 1-10; A_0 .. A_9: the user lists.
    if (iCode >= (KEY_CTRL | '0') && iCode <= (KEY_CTRL | '9')) {
        // The lists are stored from 0 while the keys start at 1, with the 0 key last: C_1 gives 0,
        // C_5 gives 4 and C_0 gives 9.
        const int32_t p = iCode == (KEY_CTRL | '0') ? 9 : iCode - (KEY_CTRL | '1');
        if (m_pNavigator) m_pNavigator->m_iFsGroup = p;
        C_ReadWrite_SCREEN t;
        t.bReadSetting();
        t.vSetFsStockItem(p);
        t.bSaveSetting();
        vSetQuoType(8);
        return SCREEN_QUOTE_MAIN;
    }
    if (iCode >= (KEY_ALT | '0') && iCode <= (KEY_ALT | '9')) {
        // The same mapping for the user lists: A_1 gives 0 and A_0 gives 9, in the order of the
        // menu rows that sBuildMenuText builds.
        const int32_t k = iCode == (KEY_ALT | '0') ? 9 : iCode - (KEY_ALT | '1');
        N_Frame::iSelectUserStockList(k);
        C_ReadWrite_SCREEN t;
        t.bReadSetting();
        t.vSetUserStockItem(k);
        t.bSaveSetting();
        vSetQuoType(5);
        return SCREEN_QUOTE_MAIN;
    }
    if (iCode >= kKeyLink0 && iCode <= kKeyLink8) {
        // Channels 0 to 8; switching the link off is stored as -1 by iOnServiceKey.
        N_Frame::vSaveLinkChannel(iCode - kKeyLink0);
        return 0;
    }
    if (iCode >= N_Frame::kLoadLayoutKeyFirst && iCode <= N_Frame::kLoadLayoutKeyLast)
        return N_Frame::bSwitchLayoutScenario(iCode) ? SCREEN_LAYOUT_RELOAD : 0;
    // Must stay last, since it accepts almost any character code. A result above 0 from the box is
    // the next screen; otherwise the box has to be painted over.
    if (iCode > 0 && iCode < 256 && iCode != KEY_SPACE && m_pNavigator) {
        // The typed-code box with the first character.
        C_ShuttleKeyinNavigator nav(*m_pNavigator);
        N_Frame::C_KeyinID box;
        const int r = box.iKeyInText(iCode, nav, pRow ? pRow->oGetKey() : T_StockInfoKeys(), "Tick走勢");
        if (r > 0) {
            vSendLinkage();
            return r;
        }
        vRedraw();
    }
    return 0;
}

// Gives either exactly ten names or none. sBuildMenuText relies on this when it indexes the vector
// after testing only for empty.
std::vector<std::string> vReadMultiUserNames() {
    std::vector<std::string> v;
    const std::string sFile = sTaskFile("MutiUser.txt");
    // A missing file is made empty, as the user edits it from then on.
    if (!N_Platform::bPathExists(sFile)) {
        if (FILE* f = N_Platform::pOpenFile(sFile, "w+")) std::fclose(f);
        return v;
    }
    FILE* f = N_Platform::pOpenFile(sFile, "rb");
    if (!f) return v;
    char sz[512];
    bool bAny = false;
    for (int i = 0; i < 10; ++i) {
        std::string sLine;
        // Past the end of the file the line stays empty, so a file of three lines gives three
        // names and seven blanks.
        if (std::fgets(sz, sizeof sz, f)) {
            bAny = true;
            sLine = sz;
        }
        while (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r')) sLine.pop_back();
        const size_t b = sLine.find_first_not_of(" \t");
        // Leading blanks go before the cut below, so they do not use up any of the 40 bytes. A
        // line of blanks only becomes empty.
        sLine = b == std::string::npos ? std::string() : sLine.substr(b);
        // At most 40 bytes, never half a Big5 character.
        sLine.resize(N_Platform::uBig5CutPos(sLine, 40));
        v.push_back(sLine);
    }
    std::fclose(f);
    // A file with nothing in it counts as no names, and the menu then shows its numbered default
    // labels.
    if (!bAny) v.clear();
    return v;
}

namespace {

using N_Frame::T_HelpMenuRow;

// Gives the rows of both menus the same separators. The first text names the key that the row
// sends, the second is the hot key shown beside it, and the two may differ or one may be empty.
constexpr T_HelpMenuRow oRow(const char* pszReturn, const char* pszHotKey, const char* pszText) {
    return {pszReturn, pszHotKey, pszText, "\t", "\t\t"};
}

const T_HelpMenuRow kShortMenu[] = {
    oRow("ESC", "ESC", "返回"),
    oRow("ENTER", "ENTER", "個股走勢圖"),
    oRow("SPACE", "SPACE", "依選擇項目排序"),
    oRow("TAB", "TAB", "全半報價畫面"),
    N_Frame::kHelpMenuSeparator,
    oRow("F2", "F2", "大盤走勢"),
    oRow("F3", "F3", "自選股報價"),
    oRow("F4", "F4", "上市票股報價"),
    oRow("F5", "F5", "九/十九大類股走勢"),
    oRow("F6", "F6", "大盤分時明細"),
    oRow("F7", "F7", "潮汐分析圖"),
    oRow("F8", "F8", "技術分析"),
    oRow("F11", "F11", "基本面分析"),
    N_Frame::kHelpMenuSeparator,
    oRow("C_F2", "C_F2", "興櫃股票報價"),
    oRow("C_F3", "C_F3", "認購權證報價"),
    oRow("C_F5", "C_F5", "分價分量表"),
    oRow("C_N", "C_N", "即時新聞總覽"),
    oRow("C_Q", "C_Q", "分類股漲跌報價"),
    oRow("", "C_0~9", "潛力股組別"),
    N_Frame::kHelpMenuSeparator,
    oRow("A_F2", "A_F2", "台指期貨"),
    oRow("A_F3", "A_F3", "上櫃股票報價"),
    oRow("A_F7", "A_F7", "國際指數"),
    oRow("A_F8", "A_F8", "選擇權報價"),
    oRow("A_F10", "A_F10", "加入自選股"),
    oRow("", "A_0~9", "自選股組別"),
    N_Frame::kHelpMenuSeparator,
    oRow("L", "L", "指數及新聞列切換"),
    oRow("S", "S", "排序功能開關"),
    oRow("U", "U", "字型切換"),
    oRow("Z", "Z", "股票類股資訊"),
    N_Frame::kHelpMenuSeparator,
    oRow("PGUP", "PGUP", "上一頁"),
    oRow("PGDN", "PGDN", "下一頁"),
    oRow("HOME", "HOME", "第一筆價位"),
    oRow("END", "END", "最後一筆價位"),
};

// The full menu up to the user lists' rows, then after them.
const T_HelpMenuRow kFullHead[] = {
    N_Frame::oHelpNamedMenu("主畫面"),
    oRow("ESC", "ESC", "返回"),
    oRow("ENTER", "ENTER", "個股走勢圖"),
    oRow("F2", "F2", "大盤走勢"),
    oRow("F5", "F5", "九/十九大類股走勢"),
    oRow("F6", "F6", "大盤分時明細"),
    oRow("F7", "F7", "潮汐分析"),
    oRow("F8", "F8", "日線技術分析"),
    oRow("F9", "F9", "分線技術分析"),
    oRow("C_F5", "C_F5", "分價量表"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("商品報價"),
    N_Frame::oHelpNamedMenu("自選股報價(A_1~0)", "F3"),
};
// Starts by closing the user list menu that the last row of kFullHead opened. The three parts form
// one nesting only in the order head, lists, tail.
const T_HelpMenuRow kFullTail[] = {
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("潛力股報價(C_1~0)", "A_F4"),
    oRow("C_1", "C_1", "[1]  潛力股報價"),
    oRow("C_2", "C_2", "[2]  潛力股報價"),
    oRow("C_3", "C_3", "[3]  潛力股報價"),
    oRow("C_4", "C_4", "[4]  潛力股報價"),
    oRow("C_5", "C_5", "[5]  潛力股報價"),
    oRow("C_6", "C_6", "[6]  潛力股報價"),
    oRow("C_7", "C_7", "[7]  潛力股報價"),
    oRow("C_8", "C_8", "[8]  潛力股報價"),
    oRow("C_9", "C_9", "[9]  潛力股報價"),
    oRow("C_0", "C_0", "[10] 潛力股報價"),
    N_Frame::oHelpEndNamedMenu(),
    oRow("F4", "F4", "上市股票報價"),
    oRow("A_F3", "A_F3", "上櫃股票報價"),
    oRow("C_F2", "C_F2", "興櫃股票報價"),
    oRow("C_F3", "C_F3", "權證綜合報價"),
    oRow("A_F2", "A_F2", "指數期貨報價"),
    oRow("A_F6", "A_F6", "個股期貨報價"),
    oRow("A_F8", "A_F8", "股票選檡權報價"),
    oRow("A_F7", "A_F7", "國際重要指數"),
    oRow("C_F10", "C_F10", "國際指數報價"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("特別報價"),
    oRow("C_Q", "C_Q", "分類股漲跌幅報價"),
    oRow("TAB", "TAB", "全半報價畫面切換"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("設定"),
    oRow("A_F10", "A_F10", "快速儲存自選股"),
    N_Frame::oHelpNamedMenu("排序功能"),
    oRow("S", "S", "排序功能開關"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::kHelpLayoutMenu,
    oRow("U", "U", "報價字型設定"),
    oRow("L", "L", "指數及新聞列切換"),
    oRow("C_LEFT", "C_←", "報價項目向左移動"),
    oRow("C_RIGHT", "C_→", "報價項目向右移動"),
    oRow("SPACE", "SPACE", "依選擇項目排序"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("重要資訊"),
    oRow("C_N", "C_N", "即時新聞總覽"),
    oRow("Z", "Z", "類股/相關權證"),
    oRow("F11", "F11", "個股基本分析"),
    N_Frame::oHelpEndNamedMenu(),
    N_Frame::oHelpNamedMenu("產品交流"),
    oRow("HIDE_KEY_TEACHINGWEBSITE", "", "線上教學"),
    oRow("HIDE_KEY_TARNFBWEBSITE", "", "粉絲專頁"),
    oRow("HIDE_KEY_INVEST_NOTE", "", "投資筆記"),
    N_Frame::oHelpEndNamedMenu(),
};

}  // namespace

std::string sBuildMenuText(bool bFull) {
    if (!bFull) return N_Frame::sHelpMenuText(kShortMenu, true);
    // The user lists' names from MutiUser.txt, escaped: the file is the user's.
    static const char* const kListKeys[] = {"A_1", "A_2", "A_3", "A_4", "A_5", "A_6", "A_7", "A_8", "A_9", "A_0"};
    const std::vector<std::string> vNames = vReadMultiUserNames();
    // The rows in aLists keep plain pointers into these strings. The array has a fixed size, so
    // the strings do not move while the rows are filled, and it lives until the rows have been
    // appended.
    std::string aLabels[std::size(kListKeys)];
    T_HelpMenuRow aLists[std::size(kListKeys)];
    for (size_t i = 0; i < std::size(kListKeys); ++i) {
        // The default number is taken modulo 10, so the labels run from [1] to [9] and end with
        // [0] for the key A_0.
        aLabels[i] = vNames.empty() ? "[" + std::to_string((i + 1) % 10) + "]  自選股報價" : N_PopMenu::sMenuEscape(vNames[i]);
        aLists[i] = oRow(kListKeys[i], kListKeys[i], aLabels[i].c_str());
    }
    std::string s = "<Menu>";
    N_Frame::vAppendHelpMenuRows(s, kFullHead);
    N_Frame::vAppendHelpMenuRows(s, aLists);
    N_Frame::vAppendHelpMenuRows(s, kFullTail);
    return s + "</Menu>";
}

int32_t iRelatedWarrantsScreen(C_SHUTTLE* pNavigator) {
    // The screen is a local object, so its destructor has saved the settings by the time the
    // returned code is acted on. That is what lets it open again with a new lower line or font.
    C_SUBSQuoScreen s;
    if (!s.bInit(pNavigator)) return SCREEN_QUOTE_MAIN;
    return s.iRun();
}

void vRegisterRelatedWarrantsScreen() {
    // The entry takes no arguments from the call. The navigator is the shared one, which carries
    // the list and the current stock from screen to screen.
    vRegisterEntry("iRelatedWarrants", [](T_EntryCall&) {
        return iRunGuardedScreen("iRelatedWarrants", [] { return iRelatedWarrantsScreen(&rReadyScreenShuttle()); });
    });
}

}  // namespace N_SUBSQuo
