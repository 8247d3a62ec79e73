#pragma once
// The process-wide trade date: a seconds count (SecondsCount.h) of the day's
// start, set at start from the local date and replaced when the server's
// date packet brings another date. Readers take it without a lock.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_lTradeDate;

// The start of today's local date as a seconds count.
int32_t lTodayStartSeconds();
