#pragma once
// The quote grid's row source: turns a list of commodity keys into quote
// rows, hands them to the grid through an optional sort index, sorts them by
// any quote column (three-state sorts and value groups for signal columns),
// filters them by per-column bounds and cell colours, marks rows that made a
// new high or low of the day, and collects the commodities in view for
// real-time push. Values all come from the columns, over the update hub.
#include "gui/GridView.h"
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_Quote {

namespace C_Quote_Field {
class C_Field_Base;
}

struct T_QuoteSortEntry {
    int32_t iPosition = 0;
    int32_t iKey = 0;
    int32_t iKey2 = 0;
    std::string sText;   // at most 30 bytes
    std::string sCode;
};

struct T_QuoteFilter {
    std::string sName;
    std::string sMax;    // empty: no upper bound
    std::string sMin;    // empty: no lower bound
    int32_t iColorMode = 0;
};

class C_Quote_Data : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    using I_Item = N_GUI::N_Controls::C_GridView::I_Item;
    C_Quote_Data();
    ~C_Quote_Data() override;

    // The grid's row-source operations.
    bool bIsRowDirty(int32_t iPosition) override { return bIsRowChanged(iPosition); }
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    void vOnTimer() override { vApplyFilter(); }
    bool bOnRowShown(void* pRow) override;
    void vOnRowsShown() override { vFlushPushKeys(); }

    bool bIsRowChanged(int32_t iPosition);
    // The colour of the row's bottom line, -1 for none.
    int32_t iRowLineColor(int32_t iPosition, bool bSelected);
    // Runs the filter when the grid's filter flag is on.
    void vApplyFilter();
    // The filter itself: all rows into the visible rows, then a new sort.
    void vRunFilter();
    bool bCollectPushKey(const T_QuoteRow& row);
    void vFlushPushKeys();

    void vInitial(const std::vector<T_StockInfoKeys>& vKeys);
    void vReset();
    void vAddItem(const std::string& sName, int32_t iArgument);
    bool bSortByName(std::string& sName);
    bool bToggleSort(C_Quote_Field::C_Field_Base* pColumn, const std::string& sName);
    bool bSort(C_Quote_Field::C_Field_Base* pColumn);
    // Gives each shown row its position (the "項次" text) after the rows or their order changed.
    void vNumberRows();

    // The mark switches the block wants ("HigherHint", "LowerHint"); kept
    // across every load of rows.
    void vSetMarkSwitches(bool bHigh, bool bLow);
    static void sRemarkText(const T_QuoteRow& row, std::string& sOut, int32_t n);
    static const T_StockInfoKeys* pFindKey7(const T_StockInfoKeys* pFirst, const T_StockInfoKeys* pLast,
                                            const T_StockInfoKeys& key);
    static C_Quote_Field::C_Field_Base* pNewQuoteItem(const std::string& sName, int32_t iArgument);

    // The source's own column of a title, else null.
    C_Quote_Field::C_Field_Base* pFindColumn(const std::string& sTitle) const;

    N_GUI::N_Controls::C_GridView* m_pGridView = nullptr;   // not owned
    std::vector<T_QuoteRow> m_vRows;      // visible
    std::vector<T_QuoteRow> m_vAllRows;
    std::vector<T_QuoteRow> m_vScratch;
    std::vector<int32_t> m_vSortIndex;
    std::string m_sSortName;
    int32_t m_iSortState = 0;
    bool m_bDirection = true;
    bool m_bHigherHint = false;
    bool m_bLowerHint = false;
    bool m_bFilterRunning = false;
    std::map<int32_t, uint8_t> m_mHighStates;
    std::map<int32_t, uint8_t> m_mLowStates;
    std::vector<T_QuoteFilter> m_vFilters;
    std::vector<T_StockInfoKeys> m_vPendingPush;
    std::vector<T_StockInfoKeys> m_vRegisteredPush;

private:
    // The row's trade value and hub fields 10 and 11.
    void vMarkValues(T_QuoteRow& row, int32_t& iTrade, int32_t& iHigh, int32_t& iLow);
    bool m_bWantHigh = false;
    bool m_bWantLow = false;
};

}  // namespace N_Quote
