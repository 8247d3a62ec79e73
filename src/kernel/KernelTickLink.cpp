/*
 * Writes the notice about missing tick managers once per process; the atomic exchange lets just
 * one of several concurrent callers through.
 */
#include "kernel/KernelTickLink.h"

#include "foundation/BugOut.h"

#include <atomic>

void vTraceNoTickTable() {
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true)) iBugOut(0, "kernel tick managers not linked: tick readers stay unbound");
}
