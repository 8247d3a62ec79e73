#pragma once
// The price-volume kind's files of a day in a history download: the
// unpacked ".P_4" (listed and OTC stocks, types 0 and 1) and ".P_5"
// (warrants, type 2), zipped as ".PQ4" and ".PQ5" on the wire: an 8-byte
// header {u16 day, i32 offset of the first commodity, u16 types}, 5-byte
// type records {u8 type, u32 commodities} and per commodity {u16 number,
// i16 pairs, u8 flags (bit 3 with the decimals in bits 0-2), pairs}.
#include "history/PQHisFileFormat.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

class C_HistoryMaker;
class C_MarketData;
class C_TickHistory;
class C_Universe;

struct T_PQCommodityDay {
    uint8_t byType = 0;
    uint16_t wNumber = 0;
    uint8_t byFlags = 0;
    std::vector<T_PQ_ITEM> vPairs;
};

// The file's bytes; commodities go under their type in the order the types
// first appear.
std::string sPQDayFileBytes(uint16_t wDay, const std::vector<T_PQCommodityDay>& v);

// Request code of the price-volume kind.
constexpr int kTeleCodePriceVolume = 135;

// The day's listed and OTC stocks ("<yyyymmdd>.P_4"): each stock's pairs of
// its day bar, as mkhistory writes them into HIS\PQL; none when no stock
// has a bar that day.
std::vector<std::pair<std::string, std::string>> vPQTeleDay(int iDay, const C_Universe& rUniverse,
                                                            const C_HistoryMaker& rMaker);
// The trade date's ".P_4" past its close: each listed and OTC stock's lots
// at each price it traded at, from the trades played (in price order); the
// lots of the day the server did not play (it started later) spread over
// the day's bar as a history day's.
std::vector<std::pair<std::string, std::string>> vPQTeleToday(int iDay, const C_MarketData& rMarket,
                                                              const C_TickHistory& rTicks);

}  // namespace N_QuoteServer
