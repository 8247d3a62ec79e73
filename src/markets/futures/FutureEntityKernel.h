#pragma once
// What the futures kernels with an entity of their own (the options kernel
// and the futures store) share: every operation takes the kernel lock and
// goes to the entity. Here are the operations both answer alike: the
// routine, the initial load, the listing, the clear count, a contract's row
// and its copy, the dynamic records, the tick counters and the tick
// readers' table over the tick manager, and the trading-period rows.
#include "kernel/KernelTickLink.h"
#include "markets/futures/LockedEntityKernel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class C_DyCommodityTable;

namespace NTick::NKernel {
template <typename Key, typename Tick, typename Rule>
class C_KernelTickManager;
struct T_OldStockInfoKeysWithNameID;
struct T_ComboTick;
class C_FutureTickRule;
}  // namespace NTick::NKernel

namespace N_ApKernel::N_Kernel {

class C_RouteIndexTickTable;
class C_OptionKernelEntity;
class C_RouteIndexKernelEntity;

template <class E>
class C_FutureEntityKernel : public C_LockedEntityKernel<E> {
public:
    using C_TickManager = NTick::NKernel::C_KernelTickManager<NTick::NKernel::T_OldStockInfoKeysWithNameID,
                                                              NTick::NKernel::T_ComboTick, NTick::NKernel::C_FutureTickRule>;
    // The tick readers' table goes first: it reads the tick manager.
    ~C_FutureEntityKernel() override;

    // The pump, then the entity's periodic work.
    void vRoutine() override;
    // The entity's keys (the filters are not used).
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    void vShowAll() override;
    bool bInitial(const char* pszCurStatusFile, const char* pszTickPath);
    // True after a clear since wSeen, which becomes the new count.
    bool bClearCountChanged(uint16_t& wSeen);
    // The row itself, for readers that hold the kernel lock or accept that
    // a packet may change it meanwhile; null when none.
    const uint8_t* pGetCurStatus(const T_StockInfoKeys& tKey);
    // A copy of the row (439 bytes); false when none.
    bool bCopyCurStatus(const T_StockInfoKeys& tKey, uint8_t* pOut);
    C_DyCommodityTable* pGetDyCommodityTable();
    int32_t iGetTickCounter(int32_t iSlot);
    int32_t iGetTradeTickCounter(int32_t iSlot);
    // Null in tick mode 3.
    C_TickManager* pGetTickManager();
    // The tick readers' table over the tick manager; null in tick mode 3.
    I_KernelTickTable* pGetTickTable();

protected:
    using C_LockedEntityKernel<E>::C_LockedEntityKernel;
    using C_LockedEntityKernel<E>::m_csKernel;
    using C_LockedEntityKernel<E>::m_pEntity;
    // The three trading-period lists of the key's session row (bOption: the
    // options' rows) and its period count; 0 without the row.
    int32_t iGetPeriodLists(const T_StockInfoKeys& tKey, bool bOption, std::array<std::vector<uint8_t>, 3>& avLists);
    // The same row's first period opening when its count bits are set, else 0.
    int32_t iGetPeriodStamp(const T_StockInfoKeys& tKey, bool bOption);

    std::unique_ptr<C_RouteIndexTickTable> m_pTickTable;
};

extern template class C_FutureEntityKernel<C_OptionKernelEntity>;
extern template class C_FutureEntityKernel<C_RouteIndexKernelEntity>;

}  // namespace N_ApKernel::N_Kernel
