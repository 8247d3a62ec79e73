#include "history/HisPath.h"

#include "platform/Big5.h"

#include <cstdarg>
#include <cstdio>

namespace KIV {

bool bHisSafeName(std::string_view sName) {
    if (sName.empty() || sName == "." || sName == "..") return false;
    for (size_t i = 0; i < sName.size();) {
        size_t n = N_Platform::uBig5CharLen(sName, i);
        if (n == 1) {
            unsigned char c = static_cast<unsigned char>(sName[i]);
            if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
        }
        i += n;
    }
    return true;
}

bool bReservedDeviceName(std::string_view sName) {
    std::string s = N_Platform::sBig5Upper(sName);
    if (s == "CON" || s == "PRN" || s == "AUX" || s == "CLOCK$" || s == "NUL") return true;
    if (s.size() == 4 && (s.compare(0, 3, "COM") == 0 || s.compare(0, 3, "LPT") == 0))
        return s[3] >= '1' && s[3] <= '9';
    return false;
}

std::string sCharFolder(const std::string& sPrefix, std::string_view sId) {
    std::string s = sPrefix;
    if (!sId.empty()) s += sId[0], s += '\\';
    if (sId.size() > 1) s += sId[1], s += '\\';
    return s;
}

std::string sHisFormat(const char* pszFormat, ...) {
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    int n = std::vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(sz);
}

}  // namespace KIV
