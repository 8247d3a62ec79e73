#pragma once
// What the views of the futures store as markets of their own ("台指",
// "摩根", "國際金融") share: the view's entity over the store's filter, the filter
// test, the records and ticks of the store under the view's data types
// (T_Data, T_Tick), no packets of their own and the pump as the routine;
// and the code lookup of a typed text all the store's views answer alike.
#include "kernel/Kernel.h"

#include <cstdint>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

// "輸入碼" or "代碼" and a text: the first listed key of the kernel whose
// item text (cut to 15 bytes; an input code without its leading ".") is the
// text; the zero key otherwise.
T_StockInfoKeys tFindKeyByCodeText(N_ApKernel::C_Kernel& rKernel, const char* pszField, const char* pszText);

template <class E, class T_Data, class T_Tick>
class C_StoreViewKernel : public N_ApKernel::C_Kernel {
public:
    // Only the store's lock: no view lock is needed for a filter test.
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    // The view's row of the key (null without one), read under the store's lock.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // Built without the view's lock; null without the store.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override { vPump(); }
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;

    E& rEntity() { return m_oEntity; }

protected:
    C_StoreViewKernel(const char* pszName, C_RouteIndexKernel* pStore);
    // The store's row the view shows for the key; null without one.
    virtual const uint8_t* pViewRow(const T_StockInfoKeys& tKey) = 0;

    E m_oEntity;
};

}  // namespace N_ApKernel::N_Kernel
