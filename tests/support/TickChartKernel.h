#pragma once
// The stock layout of the fake kernel (FakeTickKernel.h) for the tick
// chart's tests and benchmarks: current-status records of named integer
// fields with a session table, and tick rows of a fixed layout.
#include "support/FakeTickKernel.h"

#include "kernel/KernelLookup.h"
#include "screens/tick/TickChartData.h"

namespace chartfix {

// Tick fields, in layout order.
enum E_Field { F_TIME, F_PRICE, F_VOLUME, F_TRADE_TIME, F_AMOUNT, F_BID, F_ASK, F_COUNT };
inline const char* const kaszFields[F_COUNT] = {"時間", "成交價", "成交量", "成交時間", "總成交金額", "委買價", "委賣價"};

using tickfake::C_Manager;
using tickfake::T_Record;
using tickfake::T_Row;

struct T_Ticks : tickfake::T_Ticks {
    // Appends a row with time and price (and the other fields 0).
    void vAdd(int iTime, int iPrice, int iVolume = 1) {
        T_Row r;
        r.a[F_TIME] = iTime;
        r.a[F_PRICE] = iPrice;
        r.a[F_VOLUME] = iVolume;
        vPush(r);
    }
};

class C_Kernel : public tickfake::C_Kernel<T_Record, T_Ticks> {
public:
    C_Kernel()
        : tickfake::C_Kernel<T_Record, T_Ticks>("上市",
                                                {"名稱", "參考價", "開盤價", "最高價", "最低價", "成交價", "總成交量",
                                                 "小數位數", "漲停價", "跌停價", "交易日", "總成交金額"},
                                                false, kaszFields, F_COUNT) {}
};

inline T_StockInfoKeys tKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

}  // namespace chartfix
