#pragma once
// The server's two dividend archives in the data root: "DIV_HIS.DIZ" with
// a yearly ".DIV" text file of every year but the newest (the newest when
// there is only one) and "DIV_NOW.DIZ" with the newest year's, each line an
// event of fixed columns (code 6, month and day 2 each, stock and cash
// figures 10 each, year 4).
#include "quoteserver/HistoryMaker.h"

#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

// The ".DIV" line of an event.
std::string sDivFileLine(const std::string& sCode, const T_DividendEvent& e);

// False with sError set when an archive cannot be written.
bool bWriteDivArchives(const std::vector<std::pair<std::string, T_DividendEvent>>& vEvents, std::string& sError);

}  // namespace N_QuoteServer
