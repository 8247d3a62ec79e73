#pragma once
// The rows of the margin trading tables (融資融券): the row source over one
// market's T_OIRow array with its sort index, its two presenters (the first
// in the same order, the second from the last row backwards) and the 38
// columns every view picks from by binding name.
#include "gui/GridView.h"
#include "screens/statistics/StatTableFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TableOI {

using N_GUI::N_Controls::C_GridView;

class C_DataOI : public C_GridView::I_Data {
public:
    class C_Name;
    class C_MoneyBuy;
    class C_MoneySell;
    class C_MoneyIncrease;
    class C_MoneyLimit;
    class C_MoneyRemain;
    class C_MoneyCash;
    class C_MoneyRemainRate;
    class C_MoneyIncreaseRate;
    class C_MoneyBuyRate;
    class C_MoneySellRate;
    class C_StockBuy;
    class C_StockSell;
    class C_StockIncrease;
    class C_StockLimit;
    class C_StockRemain;
    class C_StockCash;
    class C_StockRemainRate;
    class C_StockIncreaseRate;
    class C_StockBuyRate;
    class C_StockSellRate;
    class C_Buy;
    class C_Sell;
    class C_BuyRate;
    class C_SellRate;
    class C_StockOverMoney;
    class C_Volume;
    class C_Mark;
    class C_Offset;
    class C_OffsetRate;
    class C_DayTradeVol;
    class C_DayTradeVolRate;
    class C_BalSharePrev;
    class C_BarrowStockSell;
    class C_ReturnStockSell;
    class C_BorrowStockRemain;
    class C_BorrowStockIncrease;
    class C_BorrowStockShareLimit;

    C_DataOI();

    // New rows (the array stays the screen's); the sort index is emptied.
    void vSetData(T_OIRow* pRows, int16_t nCount, int iKind);
    // Records the position as the current one; null past the rows or past
    // a non-empty sort index.
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;

    int32_t m_iCurrent = 0;
    int16_t m_nCount = 0;
    T_OIRow* m_pRows = nullptr;
    int m_iKind = 0;
    std::vector<int32_t> m_vSortIndex;  // row numbers in display order; empty: natural order
};

// Gives a row list the 38 columns, bound to the row source (replacing any it had).
void vBuildOIColumns(C_GridView::I_Data& tList, C_DataOI& tData);

class C_DataOIOne : public C_GridView::I_Data {
public:
    void vAttachData(C_DataOI* pData);
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;
    C_DataOI* m_pData = nullptr;
};

class C_DataOITwo : public C_DataOIOne {
public:
    void* pGetRow(int32_t iPosition) override;
};

// The sort key of a column for a row: false for 名稱, 狀態 (sorted by its
// text) and names without a key.
bool bOISortKey(const std::string& sBindingName, const T_OIRow& r, double& dKey);
// "0%" for a ratio of 0, else the ratio in per cent with two decimals.
std::string sOIRateText(double dRatio);

}  // namespace N_TableOI
