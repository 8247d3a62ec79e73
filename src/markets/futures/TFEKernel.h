#pragma once
// "台指" (market 0, region "1,TW"): the TAIEX-futures market of the screens,
// a view over the futures store. It holds no quotes: its contracts are the
// store's that the store's TAIEX-futures filter takes, read through its
// own 67-item layout. The store is not listed, so the view's routine runs
// the store's routine, its dump the store's dump, and its market clear
// reaches the store. Without a store it is still built and listed and
// answers nothing.
#include "kernel/Kernel.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;
class C_TFEKernelEntity;
class C_TFECurStatusStructInfo;

class C_TFEKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_TFEKernel(C_RouteIndexKernel* pStore);
    ~C_TFEKernel() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    // A key of the view's market (the filter's kind, bytes 4-7 clear).
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    // Any valid store row, the view's filter not applied; pseudo keys stay
    // pseudo keys. Null without a store or a row.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // No kind: the contract's T_TFETickData ("當日TICK" until the range
    // is set). Any other kind: null.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    // Packets of the default channel are not this kernel's.
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override;
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    // "輸入碼" or "代碼" and a text: the first listed key whose item text
    // (cut to 15 bytes; an input code without its leading ".") is the
    // text. The zero key otherwise.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override;
    void vShowAll() override;

    C_RouteIndexKernel* pStore() const { return m_pStore; }
    C_TFEKernelEntity* pEntity() const { return m_pEntity.get(); }

private:
    C_RouteIndexKernel* m_pStore;
    std::unique_ptr<C_TFEKernelEntity> m_pEntity;
};

void vRegisterTFEKernel();

}  // namespace N_ApKernel::N_Kernel
