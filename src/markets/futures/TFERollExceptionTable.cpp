#include "markets/futures/TFERollExceptionTable.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"

#include <algorithm>
#include <limits>

namespace N_ApKernel::N_Kernel {

namespace {

// Whether a shift in minutes, counted in seconds, fits a 32-bit time.
bool bRollShiftFits(int32_t iMinutes) {
    return iMinutes >= std::numeric_limits<int32_t>::min() / 60 && iMinutes <= std::numeric_limits<int32_t>::max() / 60;
}

// A time (seconds) moved by a shift (minutes): a shift from the name table
// that leaves the 32-bit range holds the time at the range's end instead of
// wrapping it (its entry was traced at load).
int32_t iRollShifted(int32_t iTime, int32_t iMinutes) {
    const int64_t ll = int64_t{iTime} + int64_t{iMinutes} * 60;
    return static_cast<int32_t>(std::clamp<int64_t>(ll, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void C_TFERollExceptionTable::vLoad() {
    std::vector<T_TFERollException> v;
    if (const C_StockNameTable* t = pGetStockNameTable()) t->vCollectRollExceptions(v);
    vLoad(v);
}

void C_TFERollExceptionTable::vLoad(const std::vector<T_TFERollException>& vEntries) {
    m_vEntries.clear();
    iBugOut(0, "=========TFEKernel近月換倉例外開收盤時間=========");
    for (const T_TFERollException& e : vEntries) {
        iBugOut(0, "Key[%02X,%04X] [%s]盤 開盤時間移位[%d] 收盤時間移位[%d]", unsigned(e.byKind), unsigned(e.wCode),
                e.iSession != ROLL_TODAY ? "前日" : "當日", int(e.iOpenShift), int(e.iCloseShift));
        if (!bRollShiftFits(e.iOpenShift) || !bRollShiftFits(e.iCloseShift))
            iBugOut(0, "Key[%02X,%04X] 開收盤時間移位超出範圍, 以上下限計", unsigned(e.byKind), unsigned(e.wCode));
        if (e.wCode != kDefaultCode) m_vEntries.push_back(e);
        else if (e.iSession == ROLL_PREVIOUS_DAY) m_tPrevious = e;
        else if (e.iSession == ROLL_TODAY) m_tToday = e;
    }
    iBugOut(0, "=================================================");
}

void C_TFERollExceptionTable::vShiftOpenClose(const T_StockInfoKeys& tKey, int32_t& iOpen, int32_t& iClose) const {
    const uint16_t wCode = static_cast<uint16_t>(tKey.abyKey[1] | tKey.abyKey[2] << 8);
    const T_TFERollException* p = &m_tToday;
    for (const T_TFERollException& e : m_vEntries) {
        if (e.byKind == tKey.abyKey[3] && e.wCode == wCode && e.iSession == ROLL_TODAY) {
            p = &e;
            break;
        }
    }
    iOpen = iRollShifted(iOpen, p->iOpenShift);
    iClose = iRollShifted(iClose, p->iCloseShift);
}

}  // namespace N_ApKernel::N_Kernel
