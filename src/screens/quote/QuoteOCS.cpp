/*
 * Implements the quote block for the 興櫃 list: it loads the rows, sets up the columns and offers a
 * menu for automatic sorting. Rows come from the kernel's key list, while columns and sort items
 * come from a stored format, with a built-in column table as the fallback. The grid, the row set
 * and the automatic-sort item are shared by these steps, so the stored format and the menu both
 * act on the same sort state. Tab handling is passed on to shared helpers that take the block
 * itself.
 */
#include "screens/quote/QuoteOCS.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteColumnSet.h"

#include <cstdio>
#include <sstream>

namespace N_Quote {

namespace {

// "興櫃漲跌" and "興櫃漲幅" carry the titles "漲跌" and "漲幅", to which the
// defaults bind.
const T_ColumnSpec kQuoteOCSOffered[] = {{"名稱", 6}, {"代碼", 4}, {"買進", 5}, {"賣出", 5}, {"成交", 6},   {"現量", 8},
                                 {"今日均", 6}, {"總量", 9}, {"筆數", 4}, {"昨日均", 6}, {"最高", 6}, {"最低", 6},
                                 {"金額", 6}, {"買量", 6}, {"賣量", 6}, {"狀態", 10}, {"興櫃漲幅", 5},
                                 {"興櫃漲跌", 5}};

// 名稱 is offered above but absent here, so these defaults give 17 columns without the name.
const T_ColumnSpec kQuoteOCSDefaults[] = {{"代碼", 4}, {"買進", 5}, {"賣出", 5}, {"成交", 6},   {"漲跌", 4},  {"漲幅", 5},
                                  {"現量", 8}, {"今日均", 6}, {"總量", 9}, {"筆數", 4}, {"昨日均", 6}, {"最高", 6},
                                  {"最低", 6}, {"金額", 6}, {"買量", 6}, {"賣量", 6}, {"狀態", 10}};

const char* const kFormatTable = "興櫃報價格式";

}  // namespace

C_Quote_OCS::C_Quote_OCS() {
    m_sTitle = "興 櫃";
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bQuoteTabsEnabled = 1;
    m_tTabRect = {};
    m_iQuoteTab = 3;
}

void C_Quote_OCS::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    vQuoteTabBounds(*this, m_tTabRect, x, y, iWidth, iHeight);
}

// The list type is set before the rows load, and only when a shuttle is present. The result of the
// key request is not tested: whatever v holds, even nothing, is loaded.
void C_Quote_OCS::vInitialQuoteData() {
    if (m_pShuttle) m_pShuttle->iSetListType(12);
    std::vector<T_StockInfoKeys> v;
    bKernelKeysOrTrace("C_Quote_OCS", "興櫃", v);
    vLoadRows(*this, v);
}

void C_Quote_OCS::vBuildFieldItems() { vRebuildOfferedColumns(m_oRows, kQuoteOCSOffered); }

void C_Quote_OCS::vSetDefaultColumns() {
    vApplyEmergingFormat();
    vSetNameColumn();
}

// Without the stored table, only the columns are replaced and both sort items stay as they were.
void C_Quote_OCS::vApplyEmergingFormat() {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* p = set.pFindTable(kFormatTable);
    if (!p) {
        vReplaceGridColumns(*this, kQuoteOCSDefaults);
        return;
    }
    const C_DataSetTableBody* pBody = p->pBody();
    // The loop does not stop at the first 報價 row, so when several exist the last one decides the
    // sort items.
    for (int i = pBody ? pBody->iFirstRow() : -1; i >= 0; i = pBody->iNextRow(i)) {
        if (!pBody->bIsRowValid(i)) continue;
        C_DataSetRow r(p);
        r.vSeek(i);
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        const std::string sAuto = r.tGetCell("自動排序項目").sGetString();
        // An empty automatic item falls back to 總量, whereas an empty 排序項目 clears the current sort
        // name.
        m_sAutoSortItem = sAuto.empty() ? std::string("總量") : sAuto;
        std::string sSort = r.tGetCell("排序項目").sGetString();
        if (sSort.empty()) m_oRows.m_sSortName.clear();
        else m_oRows.bSortByName(sSort);
        int iLength = 0;
        const uint8_t* pData = r.tGetCell("Data").pGetBinary(iLength);
        // The sort items are already applied here, so a row with no Data still changes the sorting
        // but not the columns.
        if (!pData || iLength <= 0 || !m_oGrid.m_pEntity) continue;
        std::istringstream in(std::string(reinterpret_cast<const char*>(pData), static_cast<size_t>(iLength)));
        C_DataSet grid;
        grid.vRead(in);
        // A damaged cell leaves the columns as they were.
        N_GUI::N_Controls::C_GridViewEntity probe;
        if (in && probe.bLoadSettings(grid) && !probe.pGetColumns()->empty()) m_oGrid.m_pEntity->bLoadSettings(grid);
        else iBugOut(0, "[C_Quote_OCS]%s的欄位設定有誤，欄位不變", kFormatTable);
    }
    // A format that gave a fresh grid no columns would leave it blank.
    if (m_oGrid.pGetColumns()->empty()) vReplaceGridColumns(*this, kQuoteOCSDefaults);
}

// Unlike vSetDefaultColumns, this ignores the stored format and does not call vSetNameColumn.
void C_Quote_OCS::vSetBuiltInColumns() { vReplaceGridColumns(*this, kQuoteOCSDefaults); }

// Note 1 is swallowed here; every other number goes to the base class.
void C_Quote_OCS::vEditNote(int32_t n) {
    if (n != 1) C_Quote_Base::vEditNote(n);
}

std::string C_Quote_OCS::sColumnSortMenuText() {
    std::string s = "<Menu>";
    s += "    <Item Set='標題' BColor='暗灰'>     自 動 排 序 設 定    </Item>";
    for (const N_GUI::N_Controls::T_GridColumn& c : *m_oGrid.pGetColumns()) {
        // Header texts come from the stored settings: nothing in them may
        // end the markup's attribute or element.
        // Cut so that the whole item keeps within its 100 bytes.
        const std::string h = sMenuSafeText(c.HeaderText, 20);
        // The header goes in twice, as the value returned and as the text shown, so its length
        // counts double towards the limit.
        char sz[101];
        std::snprintf(sz, sizeof sz, "<Item Return='%s'\tHotKey=''>     %6s    排  序    </Item>", h.c_str(), h.c_str());
        s += sz;
    }
    s += "</Menu>";
    return s;
}

// An empty answer changes nothing. Otherwise the chosen header becomes the automatic item and is
// sorted on at once, before the cursor returns to the top, the block is redrawn and the countdown
// starts afresh.
void C_Quote_OCS::vAutoSortMenu() {
    const std::string s = rQuoteBlockServices().sPopMenu(sColumnSortMenuText(), "游標頁循環", 2);
    if (s.empty()) return;
    m_sAutoSortItem = s;
    std::string sSort = s;
    m_oRows.bSortByName(sSort);
    vSetNameColumn();
    vSetCursorPosition(0);
    vDraw();
    vRestartSortCountdown();
    iBugOut(0, "[C_Quote_Base] 啟動自動[%s]排序 [%d]", m_oRows.m_sSortName.c_str(), 195);
}

int32_t C_Quote_OCS::iToggleQuoteTabs() { return iToggleQuoteTabsOf(*this); }
void C_Quote_OCS::vNextQuoteTab() { vNextQuoteTabOf(*this); }

}  // namespace N_Quote
