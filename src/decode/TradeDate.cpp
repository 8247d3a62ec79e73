#include "decode/TradeDate.h"

#include "decode/SecondsCount.h"

namespace {
// The date the last announcing packet carried; written by the packet thread only.
int32_t g_lPendingTradeDate = 0;
}  // namespace

int32_t lTodayStartSeconds() {
    const int64_t llNow = lGetNowSeconds();
    const int64_t llDay = (llNow - kSecondsCountBase) / kSecondsPerDay;
    return static_cast<int32_t>(llDay * kSecondsPerDay + kSecondsCountBase);
}

std::atomic<int32_t> g_lTradeDate{lTodayStartSeconds()};

int32_t iOnDatePacket(const uint8_t* p, int32_t n) {
    if (!p || n != 8) return -2;
    const uint8_t byStatus = p[1];
    if (byStatus != 0x00 && byStatus != 0xAA && byStatus != 0xBB && byStatus != 0xCC && byStatus != 0xFF) return 0;
    const int32_t lDate = static_cast<int32_t>(static_cast<uint32_t>(p[4]) | static_cast<uint32_t>(p[5]) << 8 |
                                               static_cast<uint32_t>(p[6]) << 16 | static_cast<uint32_t>(p[7]) << 24);
    if (byStatus == 0x00 || byStatus == 0xAA || byStatus == 0xBB) {
        if (lDate != g_lTradeDate.load(std::memory_order_relaxed)) {
            // The old day's legacy tables are not kept in this build, so
            // there is nothing to clear before the date moves.
            if (lDate == g_lPendingTradeDate) g_lTradeDate.store(lDate, std::memory_order_relaxed);
            g_lPendingTradeDate = lDate;
        }
    }
    // The computer's own clock is left alone: the date only names the day.
    if (byStatus != 0x00) g_lTradeDate.store(lDate, std::memory_order_relaxed);
    return 1;
}
