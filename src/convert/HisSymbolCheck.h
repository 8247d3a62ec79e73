#pragma once
// Symbols of downloaded data sets that name history files: accepted only
// when they cannot lead a path out of its folder.
#include <string>

// 1-32 bytes of printable ASCII, without '\', '/', ':' and not "." or "..";
// with bNameAndFolder exactly one ';' joining two such parts.
bool bHisSymbolAccepted(const std::string& sSymbol, bool bNameAndFolder);
