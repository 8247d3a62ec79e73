#pragma once
// The back-fill manager's view of the held ticks, read from the kernels
// that own them:
// - stocks: a tick watch on a registered stock tick manager of 24-byte
//   ticks, else the stock kernel's own tick handle;
// - Hong Kong stocks and spreads: the commodity's tick handle;
// - securities lending: the "借券可賣" ticks of the "上市" or "上櫃" kernel;
// - contracts and indexes: the tick selection of a contract resolver over
//   the kernel record link, looked up at every step: the program installs
//   the link with its kernels, after this source is made, and takes it away
//   with them. A step without one holds no ticks (traced once), so the
//   step asks for the whole day.
#include "feed/TickReqManger.h"

namespace NTick::NKernel {
class I_TickWatchSource;
}
class I_KernelRecordLink;

class C_TickBackFillSource : public I_TickBackFillSource {
public:
    // Nulls: the program's stock tick manager (when one is registered) and
    // the program's kernel record link (whichever is installed at the time).
    explicit C_TickBackFillSource(NTick::NKernel::I_TickWatchSource* pStocks = nullptr,
                                  I_KernelRecordLink* pLink = nullptr);
    bool bStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bHKStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bLendingTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bContractTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bSpreadTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) override;
    bool bIndexTicks(const T_TickReqInfo& tEntry, std::vector<bool>& vMissing) override;

private:
    bool bWatchedStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing, bool& bTried);
    I_KernelRecordLink* pLink();

    NTick::NKernel::I_TickWatchSource* m_pStocks;
    I_KernelRecordLink* m_pLink;
};
