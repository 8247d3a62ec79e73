#pragma once
// The 182-byte option quote record of one strike of an option series, as
// the option quote store keeps it and "tfe_cur2.dat" holds it. The legacy
// option packets write its values (decode/LegacyStatPackets.cpp names the
// packet that writes each one). Little-endian, no gaps.
#include <cstddef>
#include <cstdint>

constexpr int kSeriesKeySize = 7;    // product (4), month letter, year digit, one more byte
constexpr int kQuoteKeySize = 11;    // series key, then the i32 strike

#pragma pack(push, 1)
struct T_OptionQuote {
    uint8_t abKey[kQuoteKeySize];  // 0   quote key
    uint8_t bySettleDay;           // 11  settlement day of the month; kept at the daily reset (recomputed on load)
    int32_t alValue12[3];          // 12  reset to 0 (16 and 20 the day's high and low)
    int32_t lUpLimit;              // 24  upper price limit, recomputed
    int32_t lDownLimit;            // 28  lower price limit, recomputed
    int32_t lRefPrice;             // 32  reference price, recomputed
    int32_t lValue36;              // 36  kept
    int32_t alDay40[22];           // 40  reset; the first is the reference when no last close is known
    int32_t alDay128[7];           // 128 reset
    uint8_t abValue156[8];         // 156 kept: u16, byte, reserved, u16, byte, reserved
    int32_t lValue164;             // 164 reset
    int32_t lLastClose;            // 168 taken as the reference, then reset
    int32_t lValue172;             // 172 kept
    int32_t lValue176;             // 176 reset
    uint16_t wValue180;            // 180 reset
};
#pragma pack(pop)
static_assert(sizeof(T_OptionQuote) == 182);
static_assert(offsetof(T_OptionQuote, bySettleDay) == 11);
static_assert(offsetof(T_OptionQuote, alValue12) == 12);
static_assert(offsetof(T_OptionQuote, lUpLimit) == 24);
static_assert(offsetof(T_OptionQuote, lRefPrice) == 32);
static_assert(offsetof(T_OptionQuote, alDay40) == 40);
static_assert(offsetof(T_OptionQuote, alDay128) == 128);
static_assert(offsetof(T_OptionQuote, abValue156) == 156);
static_assert(offsetof(T_OptionQuote, lLastClose) == 168);
static_assert(offsetof(T_OptionQuote, wValue180) == 180);

// Byte offsets of the record's fields, for the writers of its raw bytes.
namespace N_OptionQuoteRow {
constexpr int32_t kSettleDay = offsetof(T_OptionQuote, bySettleDay);
constexpr int32_t kValues12 = offsetof(T_OptionQuote, alValue12);
constexpr int32_t kHigh = kValues12 + 4;  // the '4' packet raises it to a higher price
constexpr int32_t kLow = kValues12 + 8;   // and lowers this one to a lower one
constexpr int32_t kUpLimit = offsetof(T_OptionQuote, lUpLimit);
constexpr int32_t kDownLimit = offsetof(T_OptionQuote, lDownLimit);
constexpr int32_t kRefPrice = offsetof(T_OptionQuote, lRefPrice);
constexpr int32_t kValue36 = offsetof(T_OptionQuote, lValue36);
constexpr int32_t kDayValues = offsetof(T_OptionQuote, alDay40);
// The book in the day's values: bid prices, bid volumes, ask prices, ask
// volumes, five each.
constexpr int32_t kBook = kDayValues + 8;
constexpr int32_t kBookSeries = 20;
constexpr int32_t kDay128 = offsetof(T_OptionQuote, alDay128);
constexpr int32_t kValues156 = offsetof(T_OptionQuote, abValue156);
constexpr int32_t kValue164 = offsetof(T_OptionQuote, lValue164);
constexpr int32_t kLastClose = offsetof(T_OptionQuote, lLastClose);
constexpr int32_t kValue172 = offsetof(T_OptionQuote, lValue172);
constexpr int32_t kValue176 = offsetof(T_OptionQuote, lValue176);
static_assert(kBook + 4 * kBookSeries == kDay128);
}  // namespace N_OptionQuoteRow
