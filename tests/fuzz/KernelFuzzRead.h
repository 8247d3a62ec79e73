#pragma once
// What the kernel targets do after the packets: every commodity the kernel
// lists is read as the screens read it, every field of its current status
// and every field of every tick of each tick kind, so that what a packet
// stored is used, not only decoded.
#include "foundation/DataSetTable.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "platform/Clock.h"
#include "platform/SharedMemory.h"

#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The kernels' surroundings, once a process: the data root, the shared
// objects scoped by this process, and a clock at 10:00 of a Monday.
inline void vFuzzKernelSetUp() {
    static N_Platform::C_ManualClock s_clock;
    static const bool s_bSetUp = [] {
        sFuzzRoot();
        N_Platform::vSetSharedObjectScope("tq-fuzz." + std::to_string(::getpid()) + ".");
        s_clock.m_dwTick = 5000;
        s_clock.m_tLocal = N_Platform::T_LocalTime{2026, 3, 16, 10, 0, 0, 0, 1};
        N_Platform::vSetClock(&s_clock);
        return true;
    }();
    (void)s_bSetUp;
}

inline void vFuzzReadKernel(N_ApKernel::C_Kernel& k, const std::vector<const char*>& vTickKinds,
                            std::vector<T_StockInfoKeys> vKeys = {}) {
    std::vector<T_StockInfoKeys> vListed;
    k.vGetAllKeys(vListed, nullptr, nullptr);
    vKeys.insert(vKeys.end(), vListed.begin(), vListed.end());
    if (vKeys.size() > 64) vKeys.resize(64);
    N_ApKernel::C_CurStatusStructInfo* pInfo = k.pGetCurStatusStructInfo();
    N_ApKernel::C_TickStructInfo* pTicks = k.pGetTickStructInfo();
    for (const T_StockInfoKeys& key : vKeys) {
        (void)k.bHasCommodity(key);
        std::unique_ptr<N_ApKernel::T_Data> pData(k.pNewCurStatusData(key));
        if (pData && pInfo && pData->bIsValid()) {
            N_ApKernel::C_RecordHold hold(pData.get());
            for (int i = 0; i < pInfo->iGetItemCount(); ++i) {
                N_ApKernel::T_CurStatusStructItem* p = pInfo->pGetItem(i);
                if (!p) std::abort();
                (void)p->iGetInt32(pData.get());
                (void)p->llGetInt64(pData.get());
                (void)p->dGetDouble(pData.get());
                (void)p->sGetString(pData.get(), "");
                (void)p->iGetMark(pData.get());
                if (p->sGetType() == N_ApKernel::kszTypeTable) {
                    C_DataSetTable t;
                    p->vGetTable(pData.get(), t);
                }
            }
        }
        for (const char* pszKind : vTickKinds) {
            std::unique_ptr<N_ApKernel::T_TickData> pTick(k.pNewTickData(key, pszKind));
            if (!pTick) continue;
            pTick->vLock();
            const int n = pTick->iGetCount();
            if (n < 0) std::abort();
            for (int r = 0; r < n && r < 256; ++r) {
                (void)pTick->bHasTickAt(r);
                for (int i = 0; pTicks && i < pTicks->iGetItemCount(); ++i) {
                    N_ApKernel::T_TickStructItem* p = pTicks->pGetItem(i);
                    (void)p->iGetInt32(pTick.get(), r);
                    (void)p->llGetInt64(pTick.get(), r);
                    (void)p->dGetDouble(pTick.get(), r);
                    (void)p->sGetString(pTick.get(), r, "");
                }
            }
            pTick->vUnlock();
        }
    }
}
