#pragma once
// The 9-item tick layout of the TAIEX-futures view "台指": 時間 .. 成交量
// of the plain ticks (the futures store's tick lists), 累計委買筆數 ..
// 累計委賣口數 of the order buy/sell ticks. A tick data named "期貨委買賣量"
// is read as order buy/sell ticks through I_TFEOrderTicks.
#include "kernel/TickStructInfo.h"
#include "tickfile/TickFileFormat.h"

namespace N_ApKernel::N_Kernel {

constexpr const char* kszOrderBuySellTicks = "期貨委買賣量";

// What an order buy/sell tick data gives the layout: its tick at an index
// (a zero tick out of range).
class I_TFEOrderTicks {
public:
    virtual ~I_TFEOrderTicks() = default;
    virtual const NTick::NKernel::T_FutOrdBuySellTick& rOrderTickAt(int i) = 0;
};

class C_TFETickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    static constexpr int kItemCount = 9;
    C_TFETickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
