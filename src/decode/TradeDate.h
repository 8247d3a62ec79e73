#pragma once
// The market clock of the legacy data path: the process-wide trade date (a
// seconds count, SecondsCount.h, of the day's start), set at start from the
// local date, replaced by CVS_TI.DAT and by the server's date packets; the
// server's clock offset from the time packets; the tick-save switch and the
// market-state byte. The packet thread writes them; readers take them
// without a lock.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_lTradeDate;

// The start of today's local date as a seconds count.
int32_t lTodayStartSeconds();

// The server's date packet ('Z', 8 bytes: status, 16-bit trading minutes,
// 32-bit date), on the packet thread. Statuses 0x00, 0xAA and 0xBB announce
// a date: a new one becomes the trade date when it is announced twice in a
// row, and then the legacy data are cleared (flags 2); every status but 0x00
// makes the packet's date the trade date at once. The computer's clock is
// never set from a peer: such a request is only traced.
// 1 taken, 0 for another status (nothing changes), -2 for another length.
int32_t iOnDatePacket(const uint8_t* pPacket, int32_t iLength);

// The date the last announcing date packet carried (0 before one came).
int32_t lPendingTradeDate();
// Raised by every valid date packet; the application routine takes it.
bool bTakeDateReceived();
// The last status 0xBB, 0xCC or 0xFF of a date packet (0 before one).
uint8_t byMarketState();

// Server clock minus local clock in seconds, from the last time packet,
// within (-43200, 43200].
int32_t iServerClockOffset();
// The second of the day on the market's clock: the local time moved by
// that offset, in [0, 86400).
int32_t iMarketSecondOfDay();
// Off after the control text "STOP TICK SAVE", on again after "START TICK
// SAVE"; on at start. A clearing leaves it alone.
bool bTickSaveOn();
void vSetTickSave(bool bOn);

// Requests of the market clock for the application routine; each take
// clears its request. AP_CLEAR: a new trade date became current; RE_CONNECT:
// the legacy data were cleared for a new day (so the snapshot comes again).
bool bTakeApClearRequest();
bool bTakeReconnectRequest();
void vRequestReconnect();

// Back to the state of a fresh start (tests, and the start of a cycle):
// no pending date, no offset, tick saving on, no requests.
void vResetMarketClock();
