#pragma once
// The start and about screen: patterned background, frame, title column,
// version, network id, support and sales lines, data sources, disclaimer.
// It only draws; presenting and waiting for a key are the caller's.
#include <string>

// "TARN V6.37" gives "T6.37": the first character, then the text from its
// first digit on.
std::string sStartScreenVersion(const std::string& sVersion);
// Draws on the calling thread's screen.
void vShowStartScreen();
