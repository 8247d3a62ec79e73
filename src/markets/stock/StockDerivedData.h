#pragma once
// What the stock layouts read of the two derived-data threads of a stock
// kernel entity (the history manager and the chip-analysis store) and of
// the capital table: one lookup by field index and code text. The threads
// install their view; until then every such field reads 0, traced once.
#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

class I_StockDerivedData {
public:
    virtual ~I_StockDerivedData() = default;
    // iField is the layout index; iLast the row's last trade price and
    // iDecimals the stock's decimal places, for the averages that use them.
    // False when the stock or the value is absent.
    virtual bool bGetInt32(int iField, const std::string& sCode, int32_t iLast, int32_t& iValue) = 0;
    virtual bool bGetDouble(int iField, const std::string& sCode, int32_t iLast, int32_t iDecimals,
                            double& dValue) = 0;
};

// The stand-in answers false for every field.
I_StockDerivedData& rNoStockDerivedData();

}  // namespace N_ApKernel::N_Kernel
