#pragma once
// The legacy packet handler: every server packet of the oldest protocol
// generation (after a market prefix of the old kinds, none for kind 0)
// updates the fixed-record current-status tables, the shared best-five
// store, the old tick manager, the market statistics, the option quotes and
// the market clock. It runs on the packet thread only and holds the rows'
// lock (rLegacyRowsLock, CurTables.h) through each packet, the posted
// clearing included; the commodity notice is called after it.
#include <cstdint>

// -1 not a legacy type, -2 a known type of the wrong length, else 0, 1 or 2
// (taken; 2 when a real-time tick was stored). The packet is the caller's
// private copy, as long as the packet.
int32_t iProcessLegacyPacket(const uint8_t* pPacket, int32_t iLength);

// Called on the packet thread after each packet that changed a commodity,
// with that commodity (the investment ledger's reminders listen). Null: none.
using PFN_LegacyCommodityNotice = void (*)(uint16_t wKind, uint16_t wCode);
void vSetLegacyCommodityNotice(PFN_LegacyCommodityNotice pfn);

// Process-wide notices of the handlers; each take clears what it answered.
// The commodity last changed, the last one whose back-filled tick was
// stored, and the last real-time tick held back (not stored because its
// commodity was not selected yet).
bool bTakeLegacyChanged(uint16_t& wKind, uint16_t& wCode);
bool bTakeLegacyBackFilled(uint16_t& wKind, uint16_t& wCode);
bool bTakeHeldBackTick(uint16_t& wKind, uint16_t& wCode);
// A best bid or ask price moved to or from 0.
bool bTakeBidAskZeroFlag();
// A trade (or back-filled tick) arrived.
bool bTakeLegacyTradeFlag();

// The latest-trade copy (its record is rLatestTrade(), CurTables.h).
struct T_LatestTradeInfo {
    int32_t lTime = 0;   // seconds of the day
    uint16_t wKind = 0;
    uint16_t wCode = 0;
};
// False when no new copy came since the last take.
bool bTakeLatestTrade(T_LatestTradeInfo& tOut);

// The limit rates of the '%' packet in 0.01 %.
uint16_t wLimitUpRate();
uint16_t wLimitDownRate();
void vSetLimitRates(uint16_t wUp, uint16_t wDown);

// On: real-time ticks of commodities whose selection byte is 0 are held
// back (the system reset turns it on).
void vSetHeldBackTicks(bool bOn);

// The notices and rates back to a fresh start (the start of a cycle, tests).
void vResetLegacyNotices();
