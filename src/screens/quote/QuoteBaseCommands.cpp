// The commands of a quote block: sorting, automatic sorting and page
// turning, the column dialog, notes, the block count and the jumps from the
// commodity under the cursor. Dialogs and other screens are reached through
// the block services.
#include "screens/quote/QuoteBase.h"

#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "quotefields/FieldBase.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <cstdio>
#include <memory>

namespace N_Quote {

namespace {

// Turns key commands into changes of the block's sort, grid columns, screen record and navigator,
// and answers with a screen code, where 0 means nothing is opened. The row under the grid cursor
// is the usual starting point: pCursorRow finds it, and bMakeCurrent hands it to the navigator
// before another screen takes over. Sort commands share the state in m_oRows, where an empty sort
// name or the one below means unsorted, and they redraw after changing it. The block's entry in
// the record can be null, so it is tested before each write, and so is the navigator before it is
// used.
const char* const kNatural = "名稱";

// The automatic-sort menu, its lines joined with nothing between them.
const char* const kAutoSortMenu[] = {
    "<Menu>",
    "    <Item Set='標題' BColor='暗灰'>     自 動 排 序 設 定    </Item>",
    "    <Item Set='分隔線' />",
    "    <Item Return='總量' \t\t\tHotKey=''>    總      量    排  序    </Item>",
    "    <Item Return='漲幅'\t\t\tHotKey=''>    漲      幅    排  序    </Item>",
    "    <Item Return='跌幅'\t\t\tHotKey=''>    跌      幅    排  序    </Item>",
    "    <Item Return='振幅'\t\t\tHotKey=''>    振      幅    排  序    </Item>",
    "    <Item Return='量增率'\t\tHotKey=''>    量  增  率    排  序    </Item>",
    "    <Item Return='買賣氣'\t\tHotKey=''>    買  賣  氣    排  序    </Item>",
    "</Menu>",
};

// A default-constructed key stands for "no commodity"; anything that differs from it counts as
// valid.
bool bKeyValid(const T_StockInfoKeys& k) { return !(k == T_StockInfoKeys()); }

// Quote types from 49 up have no list type of their own here and use list 0: 48 stays 48, 49
// becomes 0.
int32_t iListTypeOf(int32_t t) { return t >= 49 ? 0 : t; }

}  // namespace

std::string sAutoSortMenuText() {
    std::string s;
    for (const char* p : kAutoSortMenu) s += p;
    return s;
}

// ---- cursor and countdown

int32_t C_Quote_Base::iCursorPosition() const {
    // Without a grid entity the answer is 0, the same as for the first position, so callers cannot
    // tell the two apart.
    return m_oGrid.m_pEntity ? m_oGrid.m_pEntity->iGetAttribute("游標位置") : 0;
}

void C_Quote_Base::vSetCursorPosition(int32_t i) {
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("游標位置", i);
}

T_QuoteRow* C_Quote_Base::pCursorRow() {
    // The result can be null, so every command tests it before use. The pointer belongs to
    // m_oRows.
    return static_cast<T_QuoteRow*>(m_oRows.pGetRow(iCursorPosition()));
}

void C_Quote_Base::vRestartSortCountdown() {
    m_dwSortStart = N_Platform::dwGetTickCount();
    // Both values are millisecond ticks: with the default of 30000, a start at 1000000 is due at
    // 1030000. The addition is unsigned and wraps, so a due time can be numerically smaller than
    // its start.
    m_dwSortDue = m_dwSortStart + static_cast<uint32_t>(m_iAutoSortTime);
}

bool C_Quote_Base::bMakeCurrent(const T_QuoteRow& row, bool bWithList) {
    if (!m_pShuttle) return false;
    if (bWithList) {
        // The list type is set before the list is refilled from the rows. Both happen before the
        // key is tested, so a row with an invalid key still leaves the navigator with this block's
        // list although the answer is false.
        m_pShuttle->iSetListType(iListTypeOf(m_pRecord ? m_pRecord->iGetQuoTypeOf(m_iBlock) : 0));
        vUpdateNavigatorList();
    }
    if (!bKeyValid(row.m_tKey)) return false;
    T_CommodityLocator loc;
    loc.vSetKey(row.m_tKey);
    m_pShuttle->iSetCurStockKey(loc);
    return true;
}

// ---- sorting

void C_Quote_Base::vToggleAutoSort() {
    // Any active sort counts as "on", including one started by vSortByColumn, so the toggle then
    // cancels it instead of switching to m_sAutoSortItem.
    if (m_oRows.m_sSortName.empty() || m_oRows.m_sSortName == kNatural) {
        // Sorting works on a copy, which keeps the remembered item unchanged for the next time the
        // toggle turns sorting on.
        std::string s = m_sAutoSortItem;
        m_oRows.bSortByName(s);
        iBugOut(0, "[C_Quote_Base] 啟動自動[%s]排序 [%d]", m_oRows.m_sSortName.c_str(), 1985);
    } else {
        m_oRows.m_sSortName = kNatural;
        // The index goes together with the name; leaving it would keep the old sorted order behind
        // a name that says unsorted.
        m_oRows.m_vSortIndex.clear();
        iBugOut(0, "[C_Quote_Base] 取消自動排序 [%d]", 1979);
    }
    vSetNameColumn();
    vSetCursorPosition(0);
    vDraw();
    vRestartSortCountdown();
}

void C_Quote_Base::vAutoSortMenu() {
    const std::string s = rQuoteBlockServices().sPopMenu(sAutoSortMenuText(), "游標頁循環", 2);
    // An empty answer means nothing was picked: the current sort, the cursor and the countdown
    // stay as they are.
    if (s.empty()) return;
    // The choice is remembered, so a later vToggleAutoSort starts with this item again.
    m_sAutoSortItem = s;
    std::string sSort = s;
    m_oRows.bSortByName(sSort);
    vSetNameColumn();
    vSetCursorPosition(0);
    vDraw();
    vRestartSortCountdown();
    iBugOut(0, "[C_Quote_Base] 啟動自動[%s]排序 [%d]", m_oRows.m_sSortName.c_str(), 2032);
}

void C_Quote_Base::vSetAutoSortTime() {
    // The dialog edits a copy; when it is cancelled, neither the interval nor the running
    // countdown changes.
    int32_t i = m_iAutoSortTime;
    if (!rQuoteBlockServices().bAskAutoSortTime(*this, i)) return;
    m_iAutoSortTime = i;
    vRestartSortCountdown();
}

void C_Quote_Base::vSortByColumn(const std::string& sName) {
    C_Quote_Field::C_Field_Base* p = m_oRows.pFindColumn(sName);
    // Owns a temporary field when the sort column is not among the block's columns. It is freed
    // when the method returns, whereas a field found by pFindColumn is not owned here.
    std::unique_ptr<C_Quote_Field::C_Field_Base> pOwn;
    if (!p && sName != kNatural) {
        // The falling sort has no field of its own: 跌幅 borrows the 漲幅 field, while sName still
        // goes to bToggleSort as 跌幅, which keeps the two directions distinct.
        pOwn.reset(C_Quote_Data::pNewQuoteItem(sName == "跌幅" ? "漲幅" : sName, 0));
        p = pOwn.get();
    }
    m_oRows.bToggleSort(p, sName);
    // bToggleSort may have switched the sort on or off, so the resulting name decides. Only a sort
    // that is now on sends the cursor to the top and restarts the countdown; a cancelled one
    // leaves the cursor in place.
    if (!m_oRows.m_sSortName.empty() && m_oRows.m_sSortName != kNatural) {
        iBugOut(0, "[C_Quote_Base] 啟動SPACE[%s]排序 [%d]", m_oRows.m_sSortName.c_str(), 2163);
        vSetCursorPosition(0);
        vSetNameColumn();
        vDraw();
        vRestartSortCountdown();
    } else {
        iBugOut(0, "[C_Quote_Base] 取消SPACE排序 [%d]", 2172);
        vSetNameColumn();
        vDraw();
    }
    vSaveQuoteSettingFile(false);
}

// ---- page turning

void C_Quote_Base::vToggleAutoPage() {
    m_tPageCycle.vToggle();
    rQuoteBlockServices().vShowMessage(m_tPageCycle.m_bOn ? "自動翻頁開啟" : "自動翻頁關閉", 1.0f);
    // The switch is mirrored into the record as 1 or 0; for a block without a record entry only
    // the running state changes.
    if (T_StkScreen* p = pBlockRecord()) p->cyclic_flag = m_tPageCycle.m_bOn ? 1 : 0;
}

void C_Quote_Base::vSetAutoPage() {
    // The stored settings are read once before the dialog, so that it opens with the saved period.
    if (!m_tPageCycle.m_bLoaded) {
        bLoadPageCycleSettings(m_tPageCycle);
        m_tPageCycle.m_bLoaded = 1;
    }
    int32_t iPeriod = m_tPageCycle.m_iPeriod;
    if (rQuoteBlockServices().bRunPageCycleDialog(iPeriod)) {
        m_tPageCycle.m_iPeriod = iPeriod;
        bSavePageCycleSettings(m_tPageCycle);
        // Dropping the loaded mark after a save makes the next call read the settings from storage
        // again.
        m_tPageCycle.m_bLoaded = 0;
        m_tPageCycle.vStart();
    }
    vSaveQuoteSettingFile(false);
}

// ---- column dialog and notes

void C_Quote_Base::vEditColumns() {
    I_QuoteBlockServices& s = rQuoteBlockServices();
    // The position is taken before the dialog and put back after vSetupGrid in each of the result
    // branches, so rebuilding the columns does not lose the user's row.
    const int32_t iCursor = iCursorPosition();
    vSaveQuoteSettingFile(true);
    vReadQuoteSettingFile(true);
    const int32_t r = s.iRunColumnDialog(*this, m_bGridFlag && tQuoteBlockConfig().bSelectSwitch);
    // Copies the name column's width and style from the grid back to the block's members, so that
    // they agree with the grid before vSetNameColumn runs. Without an entity the members keep
    // their values.
    auto vTakeNameColumn = [this] {
        if (N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
            m_iNameWidth = e->m_tLeaderColumn.WidthByAsciiNumber;
            m_iNameStyle = e->m_tLeaderColumn.HorizontalStyle;
        }
    };
    if (r == 0) {
        iBugOut(0, "GridView報價項目設定完成");
        vTakeNameColumn();
        iBugOut(0, "GricView報價項目取得首欄資料完成");
        vSetNameColumn();
        iBugOut(0, "GricView報價項目設定首欄完成");
        vSetupGrid();
        iBugOut(0, "GricView報價項目設定其它欄位完成");
        vSetCursorPosition(iCursor);
        iBugOut(0, "GridView重畫畫面");
        m_oGrid.pResetCursorState();
        vDraw();
        vSaveQuoteSettingFile(true);
    } else if (r == 1 || r == 3) {
        // 'U' means nothing of its own to a quote block: as cancelled.
        vReadQuoteSettingFile(false);
        vTakeNameColumn();
        vSetNameColumn();
        vSetupGrid();
        vSetCursorPosition(iCursor);
        vDraw();
    } else if (r == 2) {
        m_iNameWidth = m_iDefaultNameWidth;
        m_iNameStyle = 0;
        if (m_bSelfSelect) {
            vSetNameColumn();
            vSetBasicColumns();
        } else {
            vSetDefaultColumns();
        }
        vSetupGrid();
        vSetCursorPosition(iCursor);
        m_oGrid.pResetCursorState();
        vDraw();
        vSaveQuoteSettingFile(true);
    }
    iBugOut(0, "儲存用戶自設欄位");
    // Runs for every dialog result, after the branch above has settled the columns.
    vSaveQuoteSettingFile(false);
    m_oRows.vOnTimer();
}

void C_Quote_Base::vEditNote(int32_t n) {
    const T_QuoteRow* pRow = pCursorRow();
    // Notes are numbered 1 to 6; a number outside that range or a missing row ends the command
    // before the input box opens.
    if (!pRow || n < 1 || n > 6) return;
    std::string s;
    C_Quote_Data::sRemarkText(*pRow, s, n);
    if (!rQuoteBlockServices().bInputText(s)) return;
    // A note is stored under market, key and number, so a row whose market is -1 has nowhere to
    // store it.
    if (pRow->m_iMarket != -1) rQuoteBlockServices().vSetUserNote(pRow->m_iMarket, pRow->m_tKey, s, n);
}

// ---- quote-type keys

void C_Quote_Base::vOnQuoteTypeKey(int32_t iKey) {
    const int32_t t = m_pRecord ? m_pRecord->iGetQuoTypeOf(m_iBlock) : 0;
    // Key, the type that keeps the cursor (0: none), the type that ignores
    // the key (0: none), and whether the block counts as changed.
    struct T_TypeKey {
        int32_t iKey, iKeep, iIgnore;
        bool bChanged;
    };
    static const T_TypeKey kKeys[] = {
        {147, 1, 0, false},    // F4
        {146, 5, 31, false},   // F3 (also ignored for 11, below)
        {403, 0, 35, false},   // S_F4
        {1170, 2, 0, false},   // A_F3
        {657, 12, 0, false},   // C_F2
        {658, 3, 0, false},    // C_F3
        {592, 47, 0, false},   // C_P
        {1175, 14, 0, false},  // A_F8
        {1172, 0, 48, true},   // A_F5
        {1169, 0, 0, false},   // A_F2
        {1173, 0, 0, false},   // A_F6
    };
    for (const T_TypeKey& k : kKeys) {
        if (k.iKey != iKey) continue;
        // The ignore test comes first, so an ignored key neither marks the block as changed nor
        // moves the cursor. With type 31 or 11 showing, F3 stops here.
        if (t == k.iIgnore || (iKey == KEY_F3 && t == 11)) return;
        if (k.bChanged) m_bChanged = 1;
        // The cursor survives only when the key asks for the type already shown: F4 (147) with
        // type 1 keeps it, with type 5 it returns to the top.
        if (k.iKeep == 0 || t != k.iKeep) vSetCursorPosition(0);
        return;
    }
    // A_0 ... A_9: the self-select lists.
    if (iKey >= 1024 + '0' && iKey <= 1024 + '9') {
        m_bChanged = 1;
        vSetCursorPosition(0);
    }
}

// ---- jumps with the cursor commodity

int32_t C_Quote_Base::iIndexOfSectorCode() {
    if (!m_pShuttle) return 0;
    const int32_t iCode = rQuoteBlockServices().iSectorKindToCode(m_pShuttle->m_CurStock.tKey.wCode());
    std::string s = std::to_string(iCode);
    // Codes longer than four characters get the prefix used in the sector list: 12345 is looked up
    // as M_012345, while 1234 is looked up unchanged.
    if (s.size() > 4) s = "M_0" + s;
    for (size_t i = 0; i < m_pShuttle->m_vSectorKinds.size(); ++i)
        if (s == m_pShuttle->m_vSectorKinds[i].szText) return static_cast<int32_t>(i);
    return -1;
}

int32_t C_Quote_Base::iJumpWithCursor(int32_t iKey) {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow || !m_pShuttle) return 0;
    // This must precede the sector lookup below, which reads the navigator's current stock and not
    // the row.
    if (!bMakeCurrent(*pRow, true)) return 0;
    // Clears what an earlier jump left behind, so a commodity that is no sector index is not
    // opened through an old sector entry.
    m_pShuttle->m_iSectorMode = 0;
    m_pShuttle->m_iSectorIndex = 0;
    const uint16_t wKind = pRow->m_tKey.wKind();
    int32_t r = 0;
    switch (iKey) {
    case KEY_ENTER: return SCREEN_STOCK_TICK;
    case KEY_F8: r = 172; break;
    case KEY_F9:
        // These three kinds have no F9 screen. The commodity has already been made current by
        // then; only the jump is refused.
        if (wKind == 112 || wKind == 12 || wKind == 31) return 0;
        r = 173;
        break;
    case KEY_CTRL | KEY_F6: r = 174; break;
    case KEY_CTRL | KEY_F5: return rQuoteBlockServices().bOpenPriceVolumeTable(*m_pShuttle) ? SCREEN_PRICE_VOLUME_TABLE : 0;
    default: return 0;
    }
    // A sector index the navigator's sector list holds is opened by its
    // entry there, which the charts page through; one it does not hold by its
    // own key (the list's first entry is another index).
    if (const int32_t i = wKind == 95 ? iIndexOfSectorCode() : -1; i >= 0) {
        m_pShuttle->m_iSectorMode = 1;
        m_pShuttle->m_iSectorIndex = i;
    }
    return r;
}

// ---- typed code entry

int32_t C_Quote_Base::iTypedCode(int32_t iKey) {
    if (!m_pShuttle || !m_pRecord) return 0;
    int32_t iKind = 0;
    const int32_t r = rQuoteBlockServices().iKeyInCommodity(iKey, *m_pShuttle, iKind);
    // Only kinds 1 to 3 count as a completed entry; with any other, the result r is not looked at.
    if (iKind < 1 || iKind > 3) return 0;
    int32_t iType = 0;
    // This range and 492 must be tested before the general positive case, which would return them
    // as screen codes. A result of 305 gives d = 4 and the list KINDST4.DAT.
    if (r >= 301 && r <= 400) {
        const int32_t d = r - 301;
        m_pShuttle->iSetListType(33);
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", d);
        m_pShuttle->rActive().m_File.m_sListName = sz;
        m_pShuttle->rActive().m_iCategory = d;
        if (T_StkScreen* p = pBlockRecord()) p->user_kind_item = static_cast<uint16_t>(d);
        iType = 33;
    } else if (r == 492) {
        m_pShuttle->m_iScreenCode = 492;
        m_pShuttle->iSetListType(24);
        return SCREEN_INTERNATIONAL_INDEX_TICK;
    } else if (r > 0) {
        vUpdateNavigatorList();
        return r;
    } else if (r == -2) {
        C_StockList& l = m_pShuttle->rActive();
        if (T_StkScreen* p = pBlockRecord()) {
            p->handle = l.m_iCategory;
            // Exactly three characters are copied, with no terminator added.
            for (int i = 0; i < 3; ++i) p->user_kind[i] = l.m_szSectorCode[i];
        }
        iType = 6;
    } else if (r == -3) {
        iType = m_pShuttle->rActive().m_iListType;
    } else {
        return 0;
    }
    // Reached by the results that change the type of this block's list; the cursor goes to the top
    // because its old position belonged to the previous list.
    m_pRecord->vSetQuoType(static_cast<uint32_t>(iType));
    vSetCursorPosition(0);
    return SCREEN_QUOTE_MAIN;
}

// ---- block count

int32_t C_Quote_Base::iToggleBlockCount(int32_t iKey) {
    if (!m_pRecord) return 0;
    C_ReadWrite_SCREEN& r = *m_pRecord;
    // Kept because pos_flag is overwritten at once, yet is needed below to tell closing from
    // moving and to undo a refused move.
    const uint8_t byBefore = r.pos_flag;
    r.pos_flag = iKey == KEY_INS ? 0 : 1;
    auto vFinish = [&] {
        r.blocks[1].quo_type = 1;
        m_bAllRows = 1;
        r.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    };
    if (r.quo_no != 2) {
        if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("區塊數量", 1);
        r.quo_no = 2;
        r.active = 1;
        r.blocks[1].user_type = r.blocks[0].user_type;
        const int32_t t = r.blocks[0].user_type;
        // Types 31, 11 and 5 also depend on a user stock item, so the new block needs it along
        // with the type to show the same list.
        if (t == 31 || t == 11 || t == 5) r.blocks[1].vSetUserStockItem(r.blocks[0].iUserStockItem());
        return vFinish();
    }
    if (r.pos_flag == byBefore) {
        // The active block is the one that survives, so its type and item are moved into block 0
        // before active is reset.
        const int32_t a = r.active == 1 ? 1 : 0;
        r.quo_no = 1;
        r.blocks[0].user_type = r.blocks[a].user_type;
        const int32_t t = r.blocks[a].user_type;
        if (t == 31 || t == 11 || t == 5) {
            const int32_t n = r.blocks[a].iUserStockItem();
            r.blocks[0].vSetUserStockItem(n);
            r.blocks[1].vSetUserStockItem(n);
        }
        r.active = 0;
        return vFinish();
    }
    if (r.blocks[1].quo_type == 2) {
        // A second block of quo_type 2 cannot be moved: the old position is restored and nothing
        // is saved.
        r.pos_flag = byBefore;
        return 0;
    }
    r.active = 1;
    r.bSaveSetting();
    return SCREEN_QUOTE_MAIN;
}

// ---- screens for the cursor commodity

int32_t C_Quote_Base::iShowStockOptions() {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow) return 0;
    const T_StockInfoKeys& k = pRow->m_tKey;
    // A dynamic key passes without a lookup; any other commodity needs an option row, otherwise
    // the screen is not opened.
    if (!k.bIsDynamic() && !rQuoteBlockServices().bHasOptionRow(k)) return 0;
    return bMakeCurrent(*pRow, true) ? SCREEN_OPTION_QUOTATION : 0;
}

int32_t C_Quote_Base::iPickIndexOption() {
    if (!m_pShuttle) return 0;
    T_CommodityLocator loc;
    if (!rQuoteBlockServices().bPickIndexOption(*m_pShuttle, loc)) return 0;
    // The navigator's futures mode chooses between the two option lists.
    m_pShuttle->iSetListType(m_pShuttle->m_iFutMode == 1 ? 46 : 4);
    m_pShuttle->iSetCurStockKey(loc);
    return SCREEN_OPTION_QUOTATION;
}

int32_t C_Quote_Base::iShowStockGroups() {
    const T_QuoteRow* pRow = pCursorRow();
    // The navigator keeps its present list here, since the chosen group decides the list type
    // below. Success also guarantees that m_pShuttle is not null.
    if (!pRow || !bMakeCurrent(*pRow, false)) return 0;
    int32_t iHandle = 0;
    T_CommodityLocator loc;
    const int32_t r = rQuoteBlockServices().iShowStockGroups(*m_pShuttle, iHandle, loc);
    T_StkScreen* p = pBlockRecord();
    switch (r) {
    case 14:
        m_pShuttle->iSetListType(14);
        if (p) p->user_type = 14;
        return SCREEN_QUOTE_MAIN;
    case SCREEN_QUOTE_MAIN:
        if (p) p->handle = iHandle;
        m_pShuttle->rActive().m_iCategory = iHandle;
        m_pShuttle->iSetListType(6);
        if (p) p->user_type = 6;
        return SCREEN_QUOTE_MAIN;
    case SCREEN_STOCK_TICK: m_pShuttle->iSetCurStockKey(loc); return SCREEN_STOCK_TICK;
    case SCREEN_MARKET_TREND:
    case SCREEN_RELATED_WARRANTS: return r;
    default: return 0;
    }
}

int32_t C_Quote_Base::iShowFundamentals() {
    const T_QuoteRow* pRow = pCursorRow();
    return pRow && bMakeCurrent(*pRow, true) ? SCREEN_STOCK_DOC_PAGES : 0;
}

int32_t C_Quote_Base::iShowStockNews() {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow || !bMakeCurrent(*pRow, true)) return 0;
    const int32_t r = rQuoteBlockServices().iRunStockNewsScreen(*m_pShuttle);
    // The news screen has already finished inside the call above; its result only selects where to
    // go next, and anything but 116 and 101 returns to the quote screen.
    if (r == 116) {
        rQuoteBlockServices().vRaiseLayoutSwitch();
        return SCREEN_LAYOUT_RELOAD;
    }
    return r == 101 ? SCREEN_START : SCREEN_QUOTE_MAIN;
}

int32_t C_Quote_Base::iShowStockSummary() {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow || !m_pShuttle || !bKeyValid(pRow->m_tKey)) return 0;
    // Selects by kind and code without bMakeCurrent, so the navigator's list is not refilled from
    // the rows.
    m_pShuttle->iSetCurStock(pRow->m_tKey.wKind(), pRow->m_tKey.wCode());
    return SCREEN_STOCK_COMBINED_INFO_2;
}

void C_Quote_Base::vOpenBasicAnalysis() {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow) return;
    std::string s;
    pRow->sCodeText(s);
    if (!s.empty()) rQuoteBlockServices().vOpenBasicAnalysis(s);
}

void C_Quote_Base::vAddToUserGroup(int32_t iGroup) {
    const T_QuoteRow* pRow = pCursorRow();
    if (!pRow || !bKeyValid(pRow->m_tKey)) return;
    // A failure is only logged; the caller gets no result.
    if (!rQuoteBlockServices().bAddToUserStockGroup(pRow->m_tKey, iGroup))
        iBugOut(0, "[C_Quote_Base] 加入自選股群組[%d]失敗", iGroup);
}

}  // namespace N_Quote
