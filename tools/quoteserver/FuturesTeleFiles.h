#pragma once
// The futures kinds' files of a past day in a history download, made from
// the futures history HistoryMaker gives (the bars mkhistory writes): the
// day status file (".df4" index futures, ".df5" stock futures, ".df0" the
// MSCI Taiwan futures) and its minute file (".mf4", ".mf5", ".mf0"), each
// packed in its zip (".fd4"/".fm4" ...). Prices go as the history holds
// them (points or tenths) with no decimals flag, so that converting them
// gives the bars the history holds.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

// Request codes of the futures kinds.
constexpr int kTeleCodeTfeIndex = 139;
constexpr int kTeleCodeSimex = 140;
constexpr int kTeleCodeTfeStock = 155;

bool bIsFuturesTeleCode(int iCode);
// The unpacked files (name, bytes) of the code's family on iDay; empty
// when no contract of the family traded that day.
std::vector<std::pair<std::string, std::string>> vFuturesTeleFiles(int iCode, int iDay, const C_Universe& rUniverse,
                                                                   const C_HistoryMaker& rMaker);

}  // namespace N_QuoteServer
