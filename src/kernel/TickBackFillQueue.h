#pragma once
// Where a tick handle hands the parts of a series that need back-filling.
// The back-fill request manager installs itself; until then the built-in
// stand-in traces once that no back-fill runs and drops the parts.
#include "foundation/SharePtr.h"

namespace N_ApKernel {

struct T_TickData;

class I_TickBackFillQueue {
public:
    virtual ~I_TickBackFillQueue() = default;
    // The queue gets a reference of its own to keep.
    virtual void vQueue(N_System::N_Memory::C_SharePtr<T_TickData> pRange, const char* pszMode) = 0;
};

// Null restores the stand-in.
void vSetTickBackFillQueue(I_TickBackFillQueue* pQueue);
I_TickBackFillQueue& rTickBackFillQueue();

}  // namespace N_ApKernel
