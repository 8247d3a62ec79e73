#pragma once
// The per-stock ex-rights files the formula series read ("DIV\" and the
// first seven characters of the code): the same events as the dividend
// store, in their 11-byte header and 18-byte event layout.
#include "quoteserver/HistoryMaker.h"

#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

// The bytes of one stock's file.
std::string sExRightsFile(const std::string& sCode, const std::vector<T_DividendEvent>& vEvents);

// False with sError set when a file cannot be written.
bool bWriteExRightsFiles(const std::vector<std::pair<std::string, T_DividendEvent>>& vEvents, std::string& sError);

}  // namespace N_QuoteServer
