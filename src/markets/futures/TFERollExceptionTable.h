#pragma once
// The near-month roll exceptions of the TAIEX-futures view: by how many
// minutes the open and close of a near pseudo key's periods move on the
// first trading day after its near month rolled. Loaded once from the
// roll-exception section of the program's name table (XNAME8.STK, else
// XNAME7.STK); an entry with code word 0xFFFF is the default of its kind.
#include "decode/NameTableRecords.h"

#include <cstdint>
#include <vector>

struct T_StockInfoKeys;

namespace N_ApKernel::N_Kernel {

using T_TFERollException = T_RollException;

class C_TFERollExceptionTable {
public:
    static constexpr uint16_t kDefaultCode = 0xFFFF;
    enum : int32_t { ROLL_TODAY = 0, ROLL_PREVIOUS_DAY = 1 };

    // From the loaded name table, with its log lines; none without one.
    void vLoad();
    // The same from a list of entries, in file order.
    void vLoad(const std::vector<T_TFERollException>& vEntries);
    // Open and close (seconds) moved by the first today entry of the key's
    // kind and code word, else by the today default.
    void vShiftOpenClose(const T_StockInfoKeys& tKey, int32_t& iOpen, int32_t& iClose) const;

    const T_TFERollException& rTodayDefault() const { return m_tToday; }
    const T_TFERollException& rPreviousDayDefault() const { return m_tPrevious; }
    const std::vector<T_TFERollException>& rEntries() const { return m_vEntries; }

private:
    T_TFERollException m_tToday{};
    T_TFERollException m_tPrevious{};
    std::vector<T_TFERollException> m_vEntries;
};

}  // namespace N_ApKernel::N_Kernel
