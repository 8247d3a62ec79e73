#pragma once
// The back-fill manager's view of the held ticks, as far as the program has
// their owners: today's stock ticks through a tick watch on the stock tick
// manager. The other kinds answer "no tick handle" until their readers are
// wired here.
#include "feed/TickReqManger.h"

namespace NTick::NKernel {
class I_TickWatchSource;
}

class C_TickBackFillSource : public I_TickBackFillSource {
public:
    // Null: the program's stock tick manager (when one is registered).
    explicit C_TickBackFillSource(NTick::NKernel::I_TickWatchSource* pStocks = nullptr) : m_pStocks(pStocks) {}
    bool bStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bHKStockTicks(const T_TickReqKey&, std::vector<bool>&) override { return false; }
    bool bLendingTicks(const T_TickReqKey&, std::vector<bool>&) override { return false; }
    bool bContractTicks(const T_TickReqKey&, std::vector<bool>&) override { return false; }
    bool bSpreadTicks(const T_TickReqKey&, std::vector<bool>&) override { return false; }
    bool bIndexTicks(const T_TickReqInfo&, std::vector<bool>&) override { return false; }

private:
    NTick::NKernel::I_TickWatchSource* m_pStocks;
};
