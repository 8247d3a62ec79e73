#pragma once
// The 389-byte public record of the packet shells (little-endian fields at
// fixed offsets; the shells give their meaning) and its daily reset.
#include <cstdint>

struct T_PubRecord {
    static constexpr int32_t kSize = 389;
    static constexpr int32_t kTickSerial = 60;
    static constexpr int32_t kTradeTime = 26;
    static constexpr int32_t kKind = 22;
    static constexpr int32_t kQuoteBlock = 62;
    static constexpr int32_t kQuoteBlockSize = 76;
    static constexpr int32_t kDayArea = 138;
    static constexpr int32_t kDayAreaSize = 127;
    static constexpr int32_t kExtended = 265;
    static constexpr int32_t kLastValue = 102;  // the next reference
    static constexpr int32_t kPrevReference = 335;

    // At market clear. bForced rolls the reference even after a day without
    // trading, keeping the old one at offset 335 first.
    static void vDailyReset(uint8_t* pRecord, bool bForced);
};
