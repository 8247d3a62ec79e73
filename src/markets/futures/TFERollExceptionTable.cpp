#include "markets/futures/TFERollExceptionTable.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"

namespace N_ApKernel::N_Kernel {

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
    iOpen += p->iOpenShift * 60;
    iClose += p->iCloseShift * 60;
}

}  // namespace N_ApKernel::N_Kernel
