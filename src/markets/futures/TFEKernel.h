#pragma once
// "台指" (market 0, region "1,TW"): the TAIEX-futures market of the screens,
// a view over the futures store. It holds no quotes: its contracts are the
// store's that the store's TAIEX-futures filter takes, read through its
// own 67-item layout. The store is not listed, so the view's routine runs
// the store's routine, its dump the store's dump, and its market clear
// reaches the store. Without a store it is still built and listed and
// answers nothing.
#include "markets/futures/FutureViewKernel.h"
#include "markets/futures/TFEKernelEntity.h"

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;
struct T_TFECurStatusData;
class T_TFETickData;
extern template class C_StoreViewKernel<C_TFEKernelEntity, T_TFECurStatusData, T_TFETickData>;

// A key of the view's market is the filter's kind with bytes 4-7 clear;
// its record any valid store row, the view's filter not applied (pseudo
// keys stay pseudo keys).
class C_TFEKernel : public C_StoreViewKernel<C_TFEKernelEntity, T_TFECurStatusData, T_TFETickData> {
public:
    explicit C_TFEKernel(C_RouteIndexKernel* pStore);
    // The layout goes before the entity it reads.
    ~C_TFEKernel() override;

    // No kind: the contract's T_TFETickData ("當日TICK" until the range
    // is set). The order kind: the store's order ticks. Any other kind: null.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    // The pump, then the store's routine.
    void vRoutine() override;
    // "輸入碼" or "代碼" and a text: the first listed key whose item text
    // (cut to 15 bytes; an input code without its leading ".") is the
    // text. The zero key otherwise.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override {
        return tFindKeyByCodeText(*this, pszField, pszText);
    }
    // The store's dump.
    void vShowAll() override;

    C_RouteIndexKernel* pStore() const { return m_oEntity.pStore(); }
    C_TFEKernelEntity* pEntity() { return &m_oEntity; }

private:
    // The store's valid row of the key, pseudo keys mapped.
    const uint8_t* pViewRow(const T_StockInfoKeys& tKey) override;
};

void vRegisterTFEKernel();

}  // namespace N_ApKernel::N_Kernel
