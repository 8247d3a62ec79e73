/*
 * Checks an id character by character, joins it between folder and suffix, and opens the result
 * only after bOutsidePath has accepted and translated it.
 */
#include "formula/data/SeriesFilePath.h"

#include "platform/WinPath.h"

#include <string>

namespace N_FormulaData {

bool bIsSeriesCodeText(std::string_view sText) {
    if (sText.empty()) return false;
    for (char c : sText) {
        const bool bCode = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                           c == '_';
        if (!bCode) return false;
    }
    // Dots pass the loop, so the two directory names made only of dots must be refused here.
    return sText != "." && sText != "..";
}

FILE* pOpenSeriesFile(std::string_view sFolder, std::string_view sId, std::string_view sSuffix) {
    if (!bIsSeriesCodeText(sId)) return nullptr;
    std::string sName(sFolder);
    sName.append(sId).append(sSuffix);
    std::string sNative;
    if (!N_Platform::bOutsidePath(sName, sNative)) return nullptr;
    return std::fopen(sNative.c_str(), "rb");
}

}  // namespace N_FormulaData
