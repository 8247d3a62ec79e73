#pragma once
// The history download's emerging-stock day file of a day, from the one
// simulated market: "<yyyymmdd>.DD2" holding ".d_2", a run of frames (a u16
// little-endian length, then the bytes): each emerging stock's identity
// ('K' and the 60 bytes its current-status row begins with) followed by the
// packets of the live stream that give its day: the reference ('p' 'c'),
// the day's summary ('p' 't') and totals ('p' 'u'). A past day takes the
// stock's bar of the history mkhistory writes; the trade date the bars the
// server played.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeOcs = 154;

// One emerging stock's day as the file gives it.
struct T_EmergingDayBar {
    uint16_t wCode = 0;
    std::string sCode, sName;
    int32_t lReference = 0, lOpen = 0, lHigh = 0, lLow = 0, lClose = 0, lVolume = 0;
};

// The ".d_2" image of the bars.
std::string sEmergingDayFile(const std::vector<T_EmergingDayBar>& vBars);
// The emerging stocks' bars of a past day of the history (empty when the
// day is not a trading day of it).
std::vector<T_EmergingDayBar> vEmergingHistoryBars(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

// SERVED with the day's ".DD2"; NO_TRADING for a day without trading.
C_TeleDownload::E_Day eEmergingDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iTradeDay,
                                        int iDay, const T_TeleToday& tToday, std::vector<T_TeleFile>& vOut);

}  // namespace N_QuoteServer
