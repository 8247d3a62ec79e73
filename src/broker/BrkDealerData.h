#pragma once
// The rows of the dealer ranking: for every stock of a market kind what the
// securities dealers bought and sold of it over a range of days (MII.DB),
// in lots as they are (not cut to whole lots), their difference and its lock
// rate; the column items show the lots cut toward zero.
#include "broker/BrkStkData.h"

#include <string>

struct T_Shuttle;

namespace N_BRKDEALER {

class C_BrkDEALERData : public N_BRKBRK::C_BrkSTKData {
public:
    C_BrkDEALERData();
    // Dates as "yyyy-mm-dd"; the stocks are the screen's own (m_pStocks).
    bool bCompute(const std::string& sStartDate, const std::string& sEndDate, int iMarketKind);
    void vAddStock(const T_BrkStkTotals& t, const std::string& sStockId);
};

// One column of the dealer ranking; the averages, cost and amount stay empty.
class C_BrkDealerItem : public N_BRKBRK::C_BrkStkItem {
public:
    C_BrkDealerItem(const char* pszName, C_BrkDEALERData* pData) : C_BrkStkItem(pszName, pData) {}
    void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
};
void vAddBrkDealerItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BrkDEALERData* pData);

// A whole number of lots as shown and printed: cut toward zero.
std::string sDealerLots(double dLots);

// Makes sure the shuttle holds a broker date range: the whole span of
// MII.DB offered, no history limit. False when none could be had.
bool bAskDealerDateRange(T_Shuttle& nav);
// The first and last day of MII.DB's DBInfo; false when it cannot be read.
bool bGetDealerDateRange(int32_t& iFirst, int32_t& iLast);

}  // namespace N_BRKDEALER
