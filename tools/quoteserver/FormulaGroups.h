#pragma once
// The formula groups a fresh data root holds, compiled from their sources.
#include <string>

// Writes "FORMULA\三陽線.FMA"; false with the reason.
bool bWriteFormulaGroups(std::string& sError);
