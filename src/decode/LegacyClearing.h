#pragma once
// The clearing of the legacy data before a new trading day: statistics, the
// day series and every current-status row emptied, keeping what stays valid
// from one day to the next as the flags say.
#include <atomic>
#include <cstdint>

// Flag bits of a clearing.
constexpr uint16_t kKeepReference = 0x1;    // bytes 0-15 and yesterday's fixed-price volume
constexpr uint16_t kClearTicks = 0x2;       // the old tick manager's ticks too
constexpr uint16_t kKeepYestVolume = 0x40;  // without 0x1: bytes 0-3 and yesterday's fixed-price volume

// Hooks of the application cycle, run first and last; null for none.
using T_ClearingHook = void (*)();
void vSetClearingHooks(T_ClearingHook pFirst, T_ClearingHook pLast);

// The day's clearing (on the packet thread) or the manual one (on a
// screen's, pszReason "手動清盤"): the tables are emptied inside the kernel
// manager's clearing of that reason, while its routines are stopped; a
// nonzero lNewTradeDate becomes the trade date right after them, before the
// kernels are cleared and their routines run again. Always 1.
int32_t iClearLegacyData(uint16_t wFlags, const char* pszReason = "清盤", int32_t lNewTradeDate = 0);

// A clearing asked for on another thread: it runs on the packet thread
// before its next legacy packet, never beside the handlers that update the
// same tables.
void vPostLegacyClearing(uint16_t wFlags);
namespace N_LegacyClearing {
// Posted flags + 1 (0: none posted).
extern std::atomic<uint32_t> g_uPosted;
bool bRunPosted();
}  // namespace N_LegacyClearing
// The packet thread's turn: runs a posted clearing; false when none was.
// Asked before every legacy packet: the look in line, the run out of it.
inline bool bRunPostedClearing() {
    if (N_LegacyClearing::g_uPosted.load(std::memory_order_relaxed) == 0) return false;
    return N_LegacyClearing::bRunPosted();
}

// Raised by every clearing; the application routine turns it into a notice.
bool bTakeClearingDone();
int32_t iClearingCount();
