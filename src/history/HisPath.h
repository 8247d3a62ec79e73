#pragma once
// Checks and builders for the paths of history files. Ids and symbols come
// from name tables and packets, so each is checked before it becomes part of
// a path.
#include <string>
#include <string_view>

namespace KIV {

constexpr size_t kHisPathMax = 255;  // the paths fit a 256-byte buffer

// A name usable as one path component: not empty, not "." or "..", and no
// '\', '/', ':', NUL or control character (checked by Big5 character).
bool bHisSafeName(std::string_view sName);
// CON, PRN, AUX, CLOCK$, NUL, COM1-9, LPT1-9, ignoring case.
bool bReservedDeviceName(std::string_view sName);
// sPrefix + c1 + '\' + c2 + '\' of the id (only c1 for a one-character id).
std::string sCharFolder(const std::string& sPrefix, std::string_view sId);
// printf into a std::string.
std::string sHisFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KIV
