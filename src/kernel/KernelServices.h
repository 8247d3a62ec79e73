#pragma once
// What the kernel manager's threads need of modules above or beside the
// kernel framework: the update hub's routine, the status box, the memory
// status report, and the waits (injectable so tests need not wait).
#include <cstddef>
#include <cstdint>

namespace N_ApKernel {

class I_UpdateHub {
public:
    virtual ~I_UpdateHub() = default;
    // One pass of the hub's routine, creating the hub first if needed.
    virtual void vRoutine() = 0;
    // Change or tick notices are still waiting.
    virtual bool bNoticesPending() = 0;
};

class I_StatusBox {
public:
    virtual ~I_StatusBox() = default;
    virtual void vShow(const char* pszText) = 0;
};

class I_MemoryReport {
public:
    virtual ~I_MemoryReport() = default;
    virtual void vReport() = 0;
};

struct T_KernelServices {
    I_UpdateHub* pHub = nullptr;          // null: a stand-in without notices
    I_StatusBox* pStatusBox = nullptr;    // null: texts go to the trace
    I_MemoryReport* pMemory = nullptr;    // null: no report
    // The long waits of a market clear (500 ms, and 333 ms per progress
    // text); null: the platform sleep.
    void (*pfnClearWait)(uint32_t dwMilliseconds) = nullptr;
    // Gives the freed heap back to the system once a minute; null: the
    // platform's.
    void (*pfnReturnFreeHeap)() = nullptr;
    // The resident bytes, looked at once a second to give a drained backlog
    // back at once; null: the platform's.
    size_t (*pfnResidentBytes)() = nullptr;
    // The packets queued for the kernels, looked at with it; null: the
    // manager's own queues.
    int (*pfnPendingPackets)() = nullptr;
};

}  // namespace N_ApKernel
