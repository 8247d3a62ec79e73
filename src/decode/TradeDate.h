#pragma once
// The process-wide trade date: a seconds count (SecondsCount.h) of the day's
// start, set at start from the local date and replaced when the server's
// date packet brings another date. Readers take it without a lock.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_lTradeDate;

// The start of today's local date as a seconds count.
int32_t lTodayStartSeconds();

// The server's date packet ('Z', 8 bytes: status, 16-bit trading minutes,
// 32-bit date), on the packet thread. Statuses 0x00, 0xAA and 0xBB announce
// a date: a new one becomes the trade date when it is announced twice in a
// row; every status but 0x00 makes the packet's date the trade date at once.
// 1 taken, 0 for another status (nothing changes), -2 for another length.
int32_t iOnDatePacket(const uint8_t* pPacket, int32_t iLength);
