#include "gui/TextSearch.h"

#include "platform/Big5.h"

namespace N_GUI {

int iFindBig5(std::string_view sText, std::string_view sPattern) {
    size_t uFrom = 0;
    while (true) {
        const size_t p = sText.find(sPattern, uFrom);
        if (p == std::string_view::npos) return -1;
        // An odd run of high bytes before p ends with a lead byte, so p is a
        // trail byte; that holds for trail bytes below 0x80 ('\\', '|', letters) too.
        size_t n = 0;
        for (size_t i = p; i > 0 && static_cast<unsigned char>(sText[i - 1]) >= 0x80; --i) ++n;
        if (n % 2 == 0) return static_cast<int>(p);
        uFrom = p + 1;
    }
}

void vSplitString(std::string_view sText, std::string_view sDelimiters, std::vector<std::string>& vOut) {
    vOut.clear();
    std::string sToken;
    for (size_t i = 0; i < sText.size();) {
        const size_t n = N_Platform::uBig5CharLen(sText, i);
        if (n == 1 && sDelimiters.find(sText[i]) != std::string_view::npos) {
            if (!sToken.empty()) vOut.push_back(sToken);
            sToken.clear();
        } else {
            sToken.append(sText.substr(i, n));
        }
        i += n;
    }
    if (!sToken.empty()) vOut.push_back(sToken);
}

}  // namespace N_GUI
