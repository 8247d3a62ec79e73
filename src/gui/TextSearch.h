// Big5-safe search and token splitting for the text controls and the
// search dialogs: a match never begins on the trail byte of a double-byte
// character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace N_GUI {

// Position of the first occurrence of the pattern that does not begin
// inside a double-byte character; -1 when none. Bytes compare exactly.
int iFindBig5(std::string_view sText, std::string_view sPattern);
// The same search under the name the text controls know.
inline int iFindTextBig5(std::string_view sText, std::string_view sWord) { return iFindBig5(sText, sWord); }

// Clears the output and appends the non-empty tokens between any of the
// delimiter bytes, in order. Delimiters are single-byte characters; a
// double-byte character is never cut, even when its trail byte equals one.
void vSplitString(std::string_view sText, std::string_view sDelimiters, std::vector<std::string>& vOut);

}  // namespace N_GUI
