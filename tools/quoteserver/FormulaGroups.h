#pragma once
// The formula groups a fresh data root holds, compiled from their sources.
#include <string>

// Writes "FORMULA\三陽線.FMA"; false with the reason.
bool bWriteFormulaGroups(std::string& sError);

// Writes a first-generation formula file of the one window ("SYSTEM\FORMULA.TXT"
// and its names, "SYSTEM\formula.map", display values) and its conditions
// ("SYSTEM\CONDITIO.TXT", "SYSTEM\condit.map") when the data root has none
// yet, for the searches and the conversion into formula sets at start;
// false with the reason.
bool bWriteFirstGenFormulas(std::string& sError);
