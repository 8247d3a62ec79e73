#pragma once
// The share capital of a stock (in the table's unit) for the charts: the
// view's title column and the turnover chart. None exists until the
// fundamentals tables are built: without a source the capital reads 0.
#include <string>

class I_StockCapitalSource {
public:
    virtual ~I_StockCapitalSource() = default;
    virtual double dCapital(const std::string& sCode) = 0;
};
void vSetStockCapitalSource(I_StockCapitalSource* p);
I_StockCapitalSource* pStockCapitalSource();
// The capital of the code, 0 without a source.
double dStockCapital(const std::string& sCode);
