/*
 * Shows the indexes of the "新大盤類股" kernel in a block with its own column tables. Keys go from the
 * kernel straight into the rows, in the order the kernel gives them, and the two tables supply the
 * offered and the default columns.
 */
#include "screens/quote/QuoteIDXTW.h"

#include "screens/quote/QuoteColumnSet.h"

namespace N_Quote {

namespace {

const T_ColumnSpec kQuoteIDXTWOffered[] = {{"名稱", 6}, {"代碼", 6}, {"成交", 7}, {"漲跌", 5}, {"漲幅", 4}, {"總量", 6}, {"開盤", 7},
                                 {"最高", 7}, {"最低", 7}, {"參考", 7}, {"金額", 6}, {"振幅", 5}, {"週幅", 4}, {"月幅", 4},
                                 {"季幅", 4}, {"年幅", 4}, {"次高", 4}, {"次低", 4}, {"項次", 4}};

// Each name here also occurs in the offered table with the same width.
const T_ColumnSpec kQuoteIDXTWDefaults[] = {{"成交", 7}, {"漲跌", 5}, {"漲幅", 4}, {"金額", 6}, {"開盤", 7}, {"最高", 7},
                                  {"最低", 7}, {"週幅", 4}, {"月幅", 4}, {"季幅", 4}, {"年幅", 4}};

}  // namespace

C_Quote_IDX_TW::C_Quote_IDX_TW() {
    m_sTitle = "類股";
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bGridFlag = 1;
    m_bQuoteTabsEnabled = 1;
    m_tTabRect = {};
    m_iQuoteTab = 9;
    m_vTableNames.assign(1, "新大盤指數(637)");
}

void C_Quote_IDX_TW::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    // The result is not needed: a missing kernel leaves v empty, and loading it clears the rows.
    bKernelKeysOrTrace("C_Quote_IDX_TW", "新大盤類股", v);
    vLoadRows(*this, v);
}

void C_Quote_IDX_TW::vBuildFieldItems() { vRebuildOfferedColumns(m_oRows, kQuoteIDXTWOffered); }

void C_Quote_IDX_TW::vSetDefaultColumns() {
    vSetNameColumn();
    vReplaceGridColumns(*this, kQuoteIDXTWDefaults);
}

}  // namespace N_Quote
