#pragma once
// An option's current status as screens and readers see it: the data
// object (the option key, the option's row in the kernel's table and the
// kernel's trade date as the fallback of a record without one) and the
// 59-item layout "名稱" .. "前總量" that reads it, with the trading
// sessions "開收盤時間" of the option's product.
#include "foundation/StockInfoKeys.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"

#include <cstdint>
#include <mutex>
#include <string>

class C_DataSetTable;
class C_DataSetRow;

namespace N_ApKernel::N_Kernel {

class C_OptionKernel;

struct T_OptionCurStatusData : N_ApKernel::T_Data {
    T_OptionCurStatusData(const T_StockInfoKeys& tKey, const uint8_t* pRow, const uint8_t* pTradeDate,
                          std::recursive_mutex* pLock = nullptr)
        : m_tKey(tKey), m_pRow(pRow), m_pTradeDate(pTradeDate), m_pLock(pLock) {}
    N_ApKernel::T_Data* pClone() const override {
        return new T_OptionCurStatusData(m_tKey, m_pRow, m_pTradeDate, m_pLock);
    }
    bool bIsValid() override { return true; }
    void vLockRecord() override {
        if (m_pLock) m_pLock->lock();
    }
    void vUnlockRecord() override {
        if (m_pLock) m_pLock->unlock();
    }

    T_StockInfoKeys m_tKey;
    const uint8_t* m_pRow;        // the option's 439-byte row
    const uint8_t* m_pTradeDate;  // the kernel's trade month and day
    std::recursive_mutex* m_pLock;
};

class C_OptionCurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 59;
    static constexpr int kTradingHours = 50;

    // pKernel: the dynamic store (names), the session rows and the
    // open/close table; null gives names and sessions of nothing.
    explicit C_OptionCurStatusStructInfo(C_OptionKernel* pKernel);
    ~C_OptionCurStatusStructInfo() override;

    C_OptionKernel* pKernel() const { return m_pKernel; }
    // "開收盤時間": the product's session row when its session number is
    // not 0, else the open/close table (one row 08:45-13:45 without a
    // record of the key).
    void vFillTradingHours(N_ApKernel::T_Data* pData, C_DataSetTable& tTable);
    // The session row's stamp into the item's cell; true when it changed.
    bool bUpdateSessionStamp(N_ApKernel::T_Data* pData, C_DataSetTable* pTable, int32_t iColumn);

private:
    C_OptionKernel* m_pKernel;
};

// "%s%02d" of a product name text and the key's month (1-12, else "00").
std::string sOptionName(const std::string& sProduct, uint8_t byMonthCode);

}  // namespace N_ApKernel::N_Kernel
