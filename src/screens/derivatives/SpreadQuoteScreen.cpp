/*
 * Runs the spread quote grid from loading its settings to leaving the screen. bInit loads the
 * settings, lays out the frame, builds the row data and applies the stored sort; iRun then binds
 * that data to the grid engine and handles events until a screen code above zero comes back. A
 * header click sorts by filling m_vOrder in the row data, and the new order is copied into the
 * navigator's active list. iSpreadQuoteScreen fixes the order of calls: bInit, iRun, then
 * bSaveSetting.
 */
#include "screens/derivatives/SpreadQuoteScreen.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/GridViewEntity.h"
#include "history/HisFileSys.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "platform/WinPath.h"
#include "screens/derivatives/SpreadQuoteData.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace N_SpreadQuote {

using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

constexpr const char* kTable = "價差";
constexpr const char* kCommonTable = "共用設定";

// Pairs the mode text kept in the shared settings with the flag byte that vSaveQuoteRecord puts in
// the record.
struct T_LowerMode {
    const char* pszText;
    uint8_t byLowerFlag;
};
// The row index is the value of m_iLowerMode, so rows must not be reordered. Row 5, LOWER_ALL, is
// the fallback for an unknown text or an index out of range.
const T_LowerMode kLowerModes[] = {{"LOWER_NONE", 0x0F},      {"LOWER_LOWER", 0x02}, {"LOWER_NEWS", 0x0F},
                                   {"LOWER_NEWS_TIME", 0x04}, {"LOWER_TIME", 0x00},  {"LOWER_ALL", 0x0F}};

struct T_ColumnSpec {
    const char* pszName;
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
};
// vAddColumn matches pszName, while pszBinding is the field name that later arrives in
// vOnColumnEvent as the sort key. 代碼 has a row here but is not in kDefaultColumns, so
// vSetupColumns does not add it.
const T_ColumnSpec kColumns[] = {{"買進", "買進", "委買價一", 7}, {"賣出", "賣出", "委賣價一", 7},
                                 {"成交", "成交", "成交價", 7},   {"現量", "現量", "現成交量", 4},
                                 {"總量", "總量", "總成交量", 6}, {"最高", "最高", "最高價", 7},
                                 {"最低", "最低", "最低價", 7},   {"開盤", "開盤", "開盤價", 7},
                                 {"代碼", "代 碼", "代碼", 6}};

// The handler gets no column as an argument: it is read back from the engine, and a null engine is
// passed on as a null column, which vOnColumnEvent ignores.
void vOnColumnEventThunk(void* pData, N_GUI::T_GuiEvent*) {
    auto* self = static_cast<C_SpreadQuoteScreen*>(pData);
    C_GridViewEntity* e = self->m_pEntity.get();
    self->vOnColumnEvent(e ? e->m_pNotifiedColumn : nullptr);
}

// Packs the engine's settings through a scratch data set into the byte form that bLoadSetting
// unpacks. Without an engine the result is the packed form of an empty data set.
std::vector<uint8_t> vGridBytes(const C_GridViewEntity* e) {
    C_DataSet scratch;
    if (e) e->bSaveSettings(scratch);
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, scratch);
    return v;
}

}  // namespace

const char* C_SpreadQuoteScreen::pszLowerText(int32_t iMode) {
    return iMode >= 0 && iMode <= 4 ? kLowerModes[iMode].pszText : "LOWER_ALL";
}

// Inverse of pszLowerText: an empty or unknown text gives 5, which is written back as LOWER_ALL.
int32_t C_SpreadQuoteScreen::iLowerMode(const std::string& s) {
    for (int32_t i = 0; i <= 4; ++i)
        if (s == kLowerModes[i].pszText) return i;
    return 5;
}

C_SpreadQuoteScreen::C_SpreadQuoteScreen() = default;

C_SpreadQuoteScreen::~C_SpreadQuoteScreen() {
    // The engine holds a plain pointer to m_pData. That member dies before the base class part
    // that holds the engine, so the link must be cut here first.
    if (m_pEntity) m_pEntity->vSetDataSource(nullptr);
}

// The steps depend on each other: the lower mode comes from the settings, the frame layout needs
// the mode, and the grid's height needs the frame. False means the settings record could not be
// read, and nothing after it is set up.
bool C_SpreadQuoteScreen::bInit(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    m_oRecord = C_ReadWrite_SCREEN();
    if (!bLoadSetting()) return false;
    m_oFrame.m_iMode = m_iLowerMode;
    m_oFrame.vLayout();
    m_iGridBottom = m_oFrame.m_iFrameTop - 1;
    m_iFontSize = iGetFontSize();
    m_pData = std::make_unique<C_SpreadData>();
    iBugOut(0, "[價差報價]價差商品[%d]筆", static_cast<int>(m_pData->iGetRowCount()));
    vPlaceGrid();
    // A stored sort key is applied before the first draw, so the grid opens in the order the user
    // left.
    if (!m_sSortKey.empty()) vSortRows(*m_pData, m_sSortKey);
    // The navigator steps through the spreads in the kernel's order.
    if (m_pNavigator) m_pNavigator->iSetListType(18);
    return true;
}

void C_SpreadQuoteScreen::vPlaceGrid() { vSetRect(3, 3, iGetScreenWidth() - 8, m_iGridBottom - 8); }

// Only an unreadable record makes this fail. Missing tables, rows or columns leave the defaults in
// place, so a first start without stored settings still succeeds.
bool C_SpreadQuoteScreen::bLoadSetting() {
    if (!m_oRecord.bReadSetting()) return false;
    // The screen's old settings file is removed, never read.
    const std::string sOld = N_Platform::sNativePath(sTaskFile("SetFile.DAT"));
    std::error_code ec;
    if (std::filesystem::exists(sOld, ec)) bDeleteFileRetry(sTaskFile("SetFile.DAT"), 0);
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* t = set.pFindTable(kTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            int n = 0;
            const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
            m_oGridSettings.vClear();
            if (p && n > 0) {
                vLoadDataSetFromBuffer(std::vector<uint8_t>(p, p + n), m_oGridSettings);
                if (m_pEntity) m_pEntity->bLoadSettings(m_oGridSettings);
            }
            // The column is looked up first because stored tables can lack SortKey; m_sSortKey
            // then keeps its present value.
            if (t->pBody() && t->pBody()->iFindColumn("SortKey") >= 0) m_sSortKey = r.tGetCell("SortKey").sGetString();
            break;
        }
    }
    // 5 stands when the shared table is absent. When the table exists without a Lower_Status row,
    // sMode stays empty and iLowerMode gives 5 as well.
    m_iLowerMode = 5;
    if (C_DataSetTable* t = set.pFindTable(kCommonTable)) {
        std::string sMode;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status") sMode = r.tGetCell("Data").sGetString();
        m_iLowerMode = iLowerMode(sMode);
    }
    return true;
}

// Returns false without writing while a layout reload is pending. Otherwise it reads the stored
// set again and changes just this screen's entries, so that other tables in the same set are
// carried over.
bool C_SpreadQuoteScreen::bSaveSetting() {
    if (N_Frame::bLayoutReloadPending()) return false;
    const std::string sMode = pszLowerText(m_iLowerMode);
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    const std::vector<uint8_t> vBytes = vGridBytes(m_pEntity.get());
    const int iBytes = static_cast<int>(vBytes.size());
    if (C_DataSetTable* t = set.pFindTable(kTable)) {
        C_DataSetTableRef ref(t);
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            r.tGetCell("Data").vSetBinary(vBytes.data(), iBytes);
            // Tables of older files lack the sort column.
            if (ref.sColumnName(2) != "SortKey") ref.bAddStringColumn("SortKey", "");
            r.tGetCell("SortKey").vSetString(m_sSortKey);
        }
    } else {
        C_DataSetTable* pNew = set.pTable(kTable);
        C_DataSetTableRef ref(pNew);
        ref.bAddStringColumn("名稱", "");
        ref.bAddBinaryColumn("Data");
        ref.bAddStringColumn("SortKey", "");
        C_DataSetRow r(pNew);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        r.tGetCell("Data").vSetBinary(vBytes.data(), iBytes);
        r.tGetCell("SortKey").vSetString(m_sSortKey);
    }
    vSetSharedLowerStatus(set, sMode, kCommonTable);
    return C_ScreenSetting::bSaveSetting(set);
}

void C_SpreadQuoteScreen::vDrawBackground() {
    N_Frame::vClearToTVModeArea();
    m_oFrame.bUpdate(m_iLowerMode);
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vDrawRectangleColor(1, 1, iGetScreenWidth() - 1, m_iGridBottom - 1, 15);
}

void C_SpreadQuoteScreen::vRelayout() {
    vDrawBackground();
    m_oFrame.m_iMode = m_iLowerMode;
    m_oFrame.vLayout();
    m_iGridBottom = m_oFrame.m_iFrameTop - 1;
    vPlaceGrid();
}

// Rebuilds the columns from nothing, so it can be called again without doubling them. The 名稱
// column is set apart as the leader and is not part of the vector.
void C_SpreadQuoteScreen::vSetupColumns() {
    std::vector<T_GridColumn>* pColumns = pGetColumns();
    if (!pColumns) return;
    pColumns->clear();
    T_GridColumn lead;
    lead.vSet("價差", "名稱", 23, 0);
    lead.ColorFront1 = 15;
    lead.ColorFront2 = 0;
    lead.ColorBack1 = 6;
    lead.ColorBack2 = 0;
    vSetLeaderColumn(lead);
    m_vColumnNames.clear();
    // The list is split at white space, so a column name must not contain a blank.
    std::istringstream in(kDefaultColumns);
    for (std::string s; in >> s;) m_vColumnNames.push_back(s);
    for (const std::string& s : m_vColumnNames) vAddColumn(s);
}

// A name that kColumns does not know adds nothing and reports nothing.
void C_SpreadQuoteScreen::vAddColumn(const std::string& sName) {
    std::vector<T_GridColumn>* pColumns = pGetColumns();
    if (!pColumns) return;
    for (const T_ColumnSpec& c : kColumns) {
        if (sName != c.pszName) continue;
        T_GridColumn col;
        col.vSet(c.pszHeader, c.pszBinding, c.iWidth, 1);
        pColumns->push_back(col);
        return;
    }
}

// A click on the leader column only sets m_iHeaderEvent to 1. Other columns set it to -1 and go on
// to sorting, which needs row data with at least one row.
void C_SpreadQuoteScreen::vOnColumnEvent(const T_GridColumn* pColumn) {
    if (!pColumn) return;
    const std::string f = pColumn->DataBinding;
    if (f == "名稱") {
        m_iHeaderEvent = 1;
        return;
    }
    m_iHeaderEvent = -1;
    if (!m_pData) return;
    const int32_t n = m_pData->iGetRowCount();
    if (n == 0) return;
    // An active sort is first undone by restoring m_vOrder to 0, 1, 2 and so on, so a new sort
    // starts from the kernel's order and not from the last result.
    if (!m_sSortKey.empty()) {
        m_pData->m_bUseOrder = false;
        m_pData->m_vOrder.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) m_pData->m_vOrder[static_cast<size_t>(i)] = i;
        // A second click on the sorted column turns sorting off: with 成交價 as the key, another
        // click on 成交價 clears the key and stops here.
        if (m_sSortKey == f) {
            m_sSortKey.clear();
            vDraw();
            return;
        }
        vDraw();
    }
    if (f == "漲跌" || f == "代碼") return;
    m_sSortKey = f;
    vSortRows(*m_pData, f);
    vDraw();
}

// Sorts descending by field f. The values are read once into v, then v and vOrder are swapped in
// step so that a value stays with its row index.
void C_SpreadQuoteScreen::vSortRows(C_SpreadData& rData, const std::string& f) {
    const int32_t n = rData.iGetRowCount();
    std::vector<float> v(static_cast<size_t>(n), 0.0f);
    // The two volume fields are whole counts and are compared as they are; other fields are scaled
    // by the row's decimals.
    const bool bRaw = f == "現成交量" || f == "總成交量";
    for (int32_t i = 0; i < n; ++i) {
        auto* r = static_cast<T_SpreadQuoteRow*>(rData.pGetRow(i));
        // A row that cannot be fetched keeps 0.0 and is sorted as a zero.
        if (!r) continue;
        float x = static_cast<float>(r->oHandle.iGetInt32ByName(f));
        if (!bRaw) {
            int32_t d = r->oHandle.iGetInt32ByName("小數位數");
            if (d < 0) d = 0;
            // Scaling makes spreads with different decimals comparable: 1250 with 2 decimals
            // becomes 12.5 and ranks below 130 with 1 decimal, which is 13.0.
            x = x / std::pow(10.0f, static_cast<float>(d));
        }
        v[static_cast<size_t>(i)] = x;
    }
    // The displayed order is the one sorted: take it as it stands, then bubble descending.
    std::vector<int32_t> vOrder(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        vOrder[static_cast<size_t>(i)] =
            rData.m_bUseOrder && i < static_cast<int32_t>(rData.m_vOrder.size()) ? rData.m_vOrder[static_cast<size_t>(i)] : i;
    for (int32_t k = 1; k < n; ++k) {
        bool bSwapped = false;
        // The second bound is needed on the first pass: with n = 4 and k = 1 the first one alone
        // would let j reach 3 and read v[4].
        for (int32_t j = 0; j <= n - k && j + 1 < n; ++j) {
            // The strict comparison leaves equal values where they are, so ties keep their former
            // order.
            if (v[static_cast<size_t>(j)] < v[static_cast<size_t>(j + 1)]) {
                std::swap(v[static_cast<size_t>(j)], v[static_cast<size_t>(j + 1)]);
                std::swap(vOrder[static_cast<size_t>(j)], vOrder[static_cast<size_t>(j + 1)]);
                bSwapped = true;
            }
        }
        if (!bSwapped) break;
    }
    // The order must be in the row data before vCopyOrderToShuttle runs, because that method reads
    // the row keys back from m_pData.
    rData.m_vOrder = vOrder;
    rData.m_bUseOrder = true;
    vCopyOrderToShuttle();
}

// Overwrites the active list's entries in place, so that stepping to the next commodity follows
// the grid. The list's count is not changed, and the first row without a key ends the copy,
// leaving later entries as they were.
void C_SpreadQuoteScreen::vCopyOrderToShuttle() {
    if (!m_pNavigator || !m_pData) return;
    C_StockList& l = m_pNavigator->rActive();
    for (int32_t i = 0; i < l.m_iCount; ++i) {
        T_StockInfoKeys k;
        if (!m_pData->bGetRowKey(i, k)) return;
        T_CommodityLocator loc;
        loc.vSetKey(k);
        T_CommodityLocator& e = l.m_pEntries[static_cast<size_t>(i)];
        const bool bNoStrike = k.abyKey[3] != 0 && k.abyKey[4] == 0 && k.abyKey[5] == 0 && k.abyKey[6] == 0 &&
                               k.abyKey[7] == 0;
        e.iRow = bNoStrike ? 0 : loc.iRow;
        e.iCurrentRow = loc.iCurrentRow;
        // The code is cut to ten bytes, and the buffer size bounds it again.
        std::snprintf(e.szCode, sizeof e.szCode, "%.10s", loc.szCode);
        e.tKey = k;
    }
}

void C_SpreadQuoteScreen::vSaveQuoteRecord(int32_t iQuoteType) {
    if (N_Frame::bLayoutReloadPending()) return;
    m_oRecord.bSetQuoType(static_cast<uint8_t>(iQuoteType));
    // The index is checked before use, with 5 for anything outside 0 to 5. Mode 3, for example,
    // stores 0x04.
    m_oRecord.lower_flag = kLowerModes[m_iLowerMode >= 0 && m_iLowerMode <= 5 ? m_iLowerMode : 5].byLowerFlag;
    m_oRecord.bSaveSetting();
}

// Compares counts only: a spread added or removed while the screen runs ends iRun with
// SCREEN_SPREAD_QUOTE_LIST, whereas a replaced spread with an equal count goes unnoticed here.
int32_t C_SpreadQuoteScreen::iCheckSpreadList() {
    const size_t n = vSpreadKeys().size();
    const int32_t iRows = m_pData ? m_pData->iGetRowCount() : 0;
    return static_cast<int32_t>(n) != iRows ? SCREEN_SPREAD_QUOTE_LIST : 0;
}

int32_t C_SpreadQuoteScreen::iCursorRow() const {
    return m_pEntity ? m_pEntity->iGetAttribute("游標位置") : 0;
}

bool C_SpreadQuoteScreen::bCursorKey(T_StockInfoKeys& tKey) const {
    return m_pData && m_pData->bGetRowKey(iCursorRow(), tKey);
}

// Data source, columns and options are set before the first draw, and the notify handler after it.
// The loop goes on while the result is zero or negative.
int32_t C_SpreadQuoteScreen::iRun() {
    vDrawBackground();
    N_GUI::C_Application app;
    C_GridViewEntity* e = m_pEntity.get();
    if (e) {
        e->vSetDataSource(m_pData.get());
        e->bNeedLayout = 1;
    }
    vSetupColumns();
    if (e) {
        e->vSetAttribute("字型大小", m_iFontSize);
        for (const char* o : {"顯示標題游標", "顯示標題", "游標資料移動", "游標頁循環", "顯示更新反白"}) e->vSetOption(o);
        e->vSetOption(m_pData && m_pData->iGetRowCount() > 0 ? "顯示游標" : "關閉游標");
    }
    app.vAddControl(this);
    // The grid takes the focus (its keys go on to the engine).
    if (app.m_pFocus && app.m_pFocus != this) app.m_pFocus->vSetFocus(false);
    vSetFocus(true);
    vDraw();
    if (e) e->vSetNotifyHandler(0, this, vOnColumnEventThunk);
    vBroadcastLink();
    int32_t iResult = 0;
    while (iResult <= 0) {
        m_oFrame.bUpdate(0);
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // A key script (headless runs) types its next key into an idle pass.
        if (ev.iCode == 0) bOfferScriptedKey();
        iResult = iOnKey(ev);
        // The event reaches the controls even when iOnKey has already chosen a screen.
        app.bDispatchEvent(&ev);
        if (iResult <= 0) iResult = iOnMouse(ev);
        if (iResult <= 0) iResult = iCheckSpreadList();
        // This comes after the dispatch, so a cursor moved by the key or wheel is already in place
        // when its row is sent to linked windows.
        switch (ev.iCode) {
        case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN: case KEY_SHIFT | KEY_UP: case KEY_SHIFT | KEY_DOWN: case MOUSE_WHEEL_UP: case MOUSE_WHEEL_DOWN:
            if (ev.iKind == N_GUI::GUI_EVENT_KEY || ev.iKind == N_GUI::GUI_EVENT_MOUSE) vBroadcastLink();
            break;
        default: break;
        }
    }
    // The handler carries a plain pointer to this screen, so it is taken out before the loop's
    // owner goes away.
    if (e) e->vSetNotifyHandler(0, nullptr, nullptr);
    app.vRemoveControl(this);
    return iResult;
}

// Settings are saved on each normal way out, and a failed save does not alter the screen code
// returned. A failed bInit goes to the main menu without saving.
int32_t iSpreadQuoteScreen(C_SHUTTLE* pNavigator) {
    C_SpreadQuoteScreen screen;
    if (!screen.bInit(pNavigator)) return SCREEN_MAIN_MENU;
    const int32_t r = screen.iRun();
    screen.bSaveSetting();
    return r;
}

void vRegisterSpreadQuoteScreen() {
    vRegisterEntry("iSpreadQuoteList", [](T_EntryCall&) {
        return iRunGuardedScreen("iSpreadQuoteList", [] {
            return iSpreadQuoteScreen(&rReadyScreenShuttle());
        });
    });
}

}  // namespace N_SpreadQuote
