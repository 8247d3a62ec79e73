#include "decode/TradeDate.h"

#include "decode/SecondsCount.h"

int32_t lTodayStartSeconds() {
    const int64_t llNow = lGetNowSeconds();
    const int64_t llDay = (llNow - kSecondsCountBase) / kSecondsPerDay;
    return static_cast<int32_t>(llDay * kSecondsPerDay + kSecondsCountBase);
}

std::atomic<int32_t> g_lTradeDate{lTodayStartSeconds()};
