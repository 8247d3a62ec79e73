#pragma once
// The screen's texts with their compact digits (the glyphs 0x10-0x19, a
// digit in half a cell) written out, for expectations a reader can check.
#include <string>

namespace N_TestSupport {

// Each compact digit d as cOpen d cClose ("<7>" by default), every other
// byte as it is.
inline std::string sCompactShown(const std::string& s, char cOpen = '<', char cClose = '>') {
    std::string r;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x10 && u <= 0x19) {
            r += cOpen;
            r += static_cast<char>('0' + u - 0x10);
            r += cClose;
        } else {
            r += c;
        }
    }
    return r;
}

}  // namespace N_TestSupport
