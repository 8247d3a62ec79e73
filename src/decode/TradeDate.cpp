/*
 * Three packet handlers check the length first, then turn date, time and control packets into
 * process-wide atomics that the small accessors further down hand out. A date packet can move the
 * trade date and trigger a clearing. A time packet yields the clock offset from which the market's
 * second of the day is computed. A control packet starts clearings, table saves and loads, or
 * switches tick saving. Events travel as flags that the bTake functions read and reset.
 */
#include "decode/TradeDate.h"

#include "decode/CurTables.h"
#include "decode/LegacyClearing.h"
#include "decode/LegacyData.h"
#include "decode/LegacyPacketBytes.h"
#include "decode/MarketStats.h"
#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <cstring>

using N_LegacyBytes::i32;
using N_LegacyBytes::u16;

namespace {
// The date the last announcing packet carried; written by the packet thread only.
std::atomic<int32_t> g_lPendingTradeDate{0};
std::atomic<bool> g_bDateReceived{false};
std::atomic<uint8_t> g_byMarketState{0};
std::atomic<int32_t> g_iClockOffset{0};
std::atomic<bool> g_bTickSave{true};
std::atomic<bool> g_bApClear{false};
std::atomic<bool> g_bReconnect{false};

// A date further than this from the local one is traced as implausible.
constexpr int64_t kPlausibleDays = 3;

void vTraceDate(const char* pszWhat, int32_t lDate) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(lDate, d, t);
    iBugOut(0, "[LegacyClock] %s %04d/%02d/%02d", pszWhat, d.iYear, d.byMonth, d.byDay);
}

// lNewDate (0 for none) is in force before the kernels' routines run again.
void vClearForNewDay(uint16_t wFlags, int32_t lNewDate = 0) {
    // The reconnect request is raised only after the clearing has returned, so whoever takes it
    // does not ask for a new snapshot while the old data are still being wiped.
    iClearLegacyData(wFlags, "清盤", lNewDate);
    g_bReconnect = true;
}
}  // namespace

int32_t lTodayStartSeconds() {
    const int64_t llNow = lGetNowSeconds();
    // Integer division drops the part of the day already gone: two and a half days past the base
    // gives 2, so the result is the base plus two whole days.
    const int64_t llDay = (llNow - kSecondsCountBase) / kSecondsPerDay;
    return static_cast<int32_t>(llDay * kSecondsPerDay + kSecondsCountBase);
}

// Set by a run-time initialiser, so static initialisers in other source files cannot rely on its
// value.
std::atomic<int32_t> g_lTradeDate{lTodayStartSeconds()};

int32_t iOnDatePacket(const uint8_t* p, int32_t n) {
    if (!p || n != 8) return -2;
    const uint8_t byStatus = p[1];
    if (byStatus != 0x00 && byStatus != 0xAA && byStatus != 0xBB && byStatus != 0xCC && byStatus != 0xFF) return 0;
    const int32_t lDate = i32(p, 4);
    const int32_t lToday = lTodayStartSeconds();
    // Widened to 64 bits because the date is a raw 32-bit field and the difference could overflow.
    if (std::llabs(static_cast<int64_t>(lDate) - lToday) > kPlausibleDays * kSecondsPerDay)
        vTraceDate("date packet far from the local date:", lDate);
    if (byStatus == 0xBB || byStatus == 0xCC || byStatus == 0xFF) g_byMarketState = byStatus;
    if (byStatus == 0x00 || byStatus == 0xAA || byStatus == 0xBB) {
        // This test must come before the block below, which may overwrite the trade date in the
        // same call. With status 0x00 the first packet with a new date only stores it as pending;
        // the second finds it there and clears.
        if (lDate != g_lTradeDate.load(std::memory_order_relaxed)) {
            if (lDate == g_lPendingTradeDate.load(std::memory_order_relaxed)) {
                vClearForNewDay(kClearTicks, lDate);
                g_bApClear = true;
            }
            g_lPendingTradeDate.store(lDate, std::memory_order_relaxed);
        }
    }
    if (byStatus != 0x00 && (lDate != lToday || g_lTradeDate.load(std::memory_order_relaxed) != lDate)) {
        // The computer's own clock is left alone: the date only names the
        // market day inside the program.
        if (g_lTradeDate.exchange(lDate, std::memory_order_relaxed) != lDate) g_bApClear = true;
        if (lDate != lToday) vTraceDate("the server asks to set the computer's date to", lDate);
    }
    vSetTradingMinutes(u16(p, 2));
    g_bDateReceived = true;
    return 1;
}

int32_t iOnTimePacket(const uint8_t* p, int32_t n) {
    if (!p || n != 4) return -2;
    const int iHour = p[1], iMinute = p[2], iSecond = p[3];
    if (bLegacyDataReady()) {
        const N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
        iBugOut(0, "收到時間校正包[%02d:%02d:%02d]", iHour, iMinute, iSecond);
        iBugOut(0, "系統時間[%02d:%02d:%02d]", now.iHour, now.iMinute, now.iSecond);
        // Server 00:00:05 against local 23:59:50 gives -86385, which the second loop turns into
        // 15.
        int32_t iOffset = ((iHour - now.iHour) * 60 + iMinute - now.iMinute) * 60 + iSecond - now.iSecond;
        // Across midnight the two clocks name different days: the offset
        // is the short way round.
        while (iOffset > 43200) iOffset -= 86400;
        while (iOffset <= -43200) iOffset += 86400;
        g_iClockOffset = iOffset;
    }
    // Minute 37 saves group 7, so the last digit of the server's minute picks one of ten groups.
    if (bLegacyDataWriter()) vSaveGroup(iMinute % 10);
    return 1;
}

int32_t iOnControlPacket(const uint8_t* p, int32_t n) {
    if (!p || n != 21) return -2;
    switch (p[1]) {
    case 12: {
        const int32_t lPending = g_lPendingTradeDate.load(std::memory_order_relaxed);
        // The zero test keeps a packet with an empty date field from matching before any date was
        // announced. This form has its flags at byte 2; the other has 12 there and its flags at
        // byte 3.
        if (lPending != 0 && lPending == i32(p, 4))
            vClearForNewDay(u16(p, 2));
        else if (p[2] == 12)
            vClearForNewDay(u16(p, 3));
        break;
    }
    case 13: vSaveRefFiles(); break;
    case 14: bLoadRefFiles(); break;
    case 15: vSaveAllTables(); break;
    case 16: bLoadAllTables(); break;
    case 20: {
        static constexpr char kStop[] = "STOP TICK SAVE", kStart[] = "START TICK SAVE";
        const int32_t iText = n - 2;
        // The terminator is left out of the comparison, so the text matches as a prefix and the
        // bytes after it are ignored.
        if (iText >= static_cast<int32_t>(sizeof kStop - 1) && std::memcmp(p + 2, kStop, sizeof kStop - 1) == 0) {
            g_bTickSave = false;
            iBugOut(0, "[LegacyClock] STOP TICK SAVE");
        } else if (iText >= static_cast<int32_t>(sizeof kStart - 1) &&
                   std::memcmp(p + 2, kStart, sizeof kStart - 1) == 0) {
            g_bTickSave = true;
            iBugOut(0, "[LegacyClock] START TICK SAVE");
        }
        break;
    }
    default: break;
    }
    return 1;
}

int32_t lPendingTradeDate() { return g_lPendingTradeDate.load(std::memory_order_relaxed); }
// Reading and resetting in one atomic step loses no packet that arrives in between; several before
// one take count as one.
bool bTakeDateReceived() { return g_bDateReceived.exchange(false); }
uint8_t byMarketState() { return g_byMarketState.load(); }
int32_t iServerClockOffset() { return g_iClockOffset.load(); }
int32_t iMarketSecondOfDay() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const int64_t s = t.iHour * 3600LL + t.iMinute * 60LL + t.iSecond + iServerClockOffset();
    // The remainder keeps the sign in C++, hence the added day: 00:00:05 with offset -15 gives
    // -10, then 86390.
    return static_cast<int32_t>((s % 86400 + 86400) % 86400);
}
bool bTickSaveOn() { return g_bTickSave.load(); }
void vSetTickSave(bool bOn) { g_bTickSave = bOn; }
bool bTakeApClearRequest() { return g_bApClear.exchange(false); }
bool bTakeReconnectRequest() { return g_bReconnect.exchange(false); }
void vRequestReconnect() { g_bReconnect = true; }

// The trade date itself is not reset here.
void vResetMarketClock() {
    g_lPendingTradeDate = 0;
    g_bDateReceived = false;
    g_byMarketState = 0;
    g_iClockOffset = 0;
    g_bTickSave = true;
    g_bApClear = false;
    g_bReconnect = false;
}
