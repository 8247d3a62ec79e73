/*
 * Keeps one process-wide pointer to the installed queue and falls back to a built-in object, so
 * callers get a usable reference even before anything is installed.
 */
#include "kernel/TickBackFillQueue.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace N_ApKernel {

namespace {

class C_NoBackFill : public I_TickBackFillQueue {
public:
    void vQueue(N_System::N_Memory::C_SharePtr<T_TickData>, const char*) override {
        // The exchange lets one call trace, even when several threads arrive together.
        if (!m_bTraced.exchange(true)) iBugOut(0, "tick back-fill manager not attached: gaps stay unfilled");
    }

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoBackFill g_noBackFill;
std::atomic<I_TickBackFillQueue*> g_pQueue{nullptr};

}  // namespace

// Release here pairs with the acquire in rTickBackFillQueue, so a thread that sees the pointer
// also sees the finished object.
void vSetTickBackFillQueue(I_TickBackFillQueue* pQueue) { g_pQueue.store(pQueue, std::memory_order_release); }

I_TickBackFillQueue& rTickBackFillQueue() {
    I_TickBackFillQueue* p = g_pQueue.load(std::memory_order_acquire);
    return p ? *p : g_noBackFill;
}

}  // namespace N_ApKernel
