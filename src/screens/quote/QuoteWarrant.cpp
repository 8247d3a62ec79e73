/*
 * Fills the warrant block with the keys of the warrant kernel and defines its columns. The two
 * static methods hold the column work and the overrides only pass *this to them, so another block
 * can take the same set. Tab layout and tab switching go to helpers shared through the base
 * header.
 */
#include "screens/quote/QuoteWarrant.h"

#include "screens/quote/QuoteColumnSet.h"

namespace N_Quote {

namespace {

const T_ColumnSpec kQuoteWarrantOffered[] = {
    {"名稱", 6},    {"代碼", 6},    {"買進", 4},    {"賣出", 4},    {"成交", 4},    {"漲跌", 4},
    {"漲幅", 4},    {"總量", 6},    {"現量", 5},    {"內盤", 5},    {"外盤", 5},    {"開盤", 4},
    {"最高", 4},    {"最低", 4},    {"參考", 4},    {"昨收量", 6},  {"量增率", 6},  {"振幅", 5},
    {"買賣氣", 7},  {"買量", 5},    {"賣量", 5},    {"停板量", 6},  {"今定盤", 6},  {"昨定盤", 6},
    {"狀態", 10},   {"註記", 6},    {"備註", 18},   {"備註2", 18},  {"備註3", 18},  {"備註4", 18},
    {"備註5", 18},  {"備註6", 18},  {"到期日", 8},  {"標的股", 6},  {"預估量", 6},  {"估昨比", 6}};

// The widths are separate from those offered above: 總量 has 5 here and 6 there. The name column is
// absent because vSetWarrantColumns sets it on its own.
const T_ColumnSpec kQuoteWarrantDefaults[] = {{"買進", 4}, {"賣出", 4}, {"成交", 4}, {"漲跌", 4}, {"漲幅", 4}, {"總量", 5},
                                  {"現量", 5}, {"內盤", 5}, {"外盤", 5}, {"開盤", 4}, {"最高", 4}, {"最低", 4}};

}  // namespace

C_Quote_Warrant::C_Quote_Warrant() {
    m_sTitle = "權 證";
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bQuoteTabsEnabled = 1;
    m_tTabRect = {};
    m_iQuoteTab = 6;
}

void C_Quote_Warrant::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    vQuoteTabBounds(*this, m_tTabRect, x, y, iWidth, iHeight);
}

void C_Quote_Warrant::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    // The result is not tested; whatever keys v holds afterwards are loaded.
    bKernelKeysOrTrace("C_Quote_Warrant", "權證", v);
    // The warrant rows take no new-high or new-low underline.
    m_oRows.vSetMarkSwitches(false, false);
    m_oRows.vInitial(v);
}

// Takes the base type, so it works for a block that is not a C_Quote_Warrant.
void C_Quote_Warrant::vBuildWarrantItems(C_Quote_Base& b) { vRebuildOfferedColumns(b.m_oRows, kQuoteWarrantOffered); }

void C_Quote_Warrant::vSetWarrantColumns(C_Quote_Base& b) {
    b.vSetNameColumn();
    vReplaceGridColumns(b, kQuoteWarrantDefaults);
}

void C_Quote_Warrant::vBuildFieldItems() { vBuildWarrantItems(*this); }
void C_Quote_Warrant::vSetDefaultColumns() { vSetWarrantColumns(*this); }
int32_t C_Quote_Warrant::iToggleQuoteTabs() { return iToggleQuoteTabsOf(*this); }
void C_Quote_Warrant::vNextQuoteTab() { vNextQuoteTabOf(*this); }

}  // namespace N_Quote
