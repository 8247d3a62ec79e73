#pragma once
// The tick handles' back-fill queue on the back-fill request manager: each
// range view of a tick handle becomes a request of the manager's second
// list, and the manager reads the view's ticks and request packets back
// through it.
#include "kernel/TickBackFillQueue.h"

namespace N_ApKernel {

class C_TickBackFillLink : public I_TickBackFillQueue {
public:
    void vQueue(N_System::N_Memory::C_SharePtr<T_TickData> pRange, const char* pszMode) override;
};

// Installs the link as the tick handles' queue (null: the stand-in again).
void vAttachTickBackFill(bool bAttach);

}  // namespace N_ApKernel
