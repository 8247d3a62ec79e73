#pragma once
// A quote column created by name and asked on one row as the grid asks it:
// refreshed (the cell), then sorted by int and by double.
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteRow.h"
#include "support/CompactDigits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct T_ColumnProbe {
    N_GUI::N_Controls::T_CellInfo cell;
    int32_t iValue = 0;
    double dValue = 0;
    // The column, its data still fetched for the row.
    std::unique_ptr<N_Quote::C_Quote_Field::C_Field_Base> pColumn;
};

inline T_ColumnProbe tProbeColumn(const char* pszName, const T_StockInfoKeys& key, int32_t iBoard,
                                  const std::vector<N_Quote::T_QuoteTick>& vTicks = {}) {
    T_ColumnProbe t;
    t.pColumn.reset(N_Quote::C_Quote_Field::pNewItem(pszName, 0));
    EXPECT_NE(t.pColumn, nullptr) << pszName;
    if (!t.pColumn) return t;
    N_Quote::T_QuoteRow row;
    row.bSetCommodity(key);
    row.m_iMarket = iBoard;
    row.m_vTicks = vTicks;   // no screen tick list: the row's own ticks
    t.pColumn->bRefresh(row, 0);
    t.cell = row.m_mCells[pszName];
    t.iValue = t.pColumn->iGetSortInt(row);
    t.dValue = t.pColumn->dGetSortDouble(row);
    return t;
}

// How many of the registry's indexes 0-189 a family's factory makes a column for.
template <class F>
int iColumnsMadeBy(F fnNew) {
    int iMade = 0;
    for (int32_t i = 0; i <= 189; ++i) {
        std::unique_ptr<N_Quote::C_Quote_Field::C_Field_Base> p(fnNew(i));
        iMade += p != nullptr;
    }
    return iMade;
}

// Compact digits as "{d}", every other byte as it is.
inline std::string sEsc(const std::string& s) { return N_TestSupport::sCompactShown(s, '{', '}'); }
