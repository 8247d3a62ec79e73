/*
 * Checks a symbol byte by byte before it names a history file, either whole or as two parts joined
 * by ';'.
 */
#include "convert/HisSymbolCheck.h"

namespace {

bool bSymbolPartAccepted(const std::string& s) {
    if (s.empty() || s.size() > 32 || s == "." || s == "..") return false;
    for (const char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '\\' || c == '/' || c == ':' || c == ';') return false;
    }
    return true;
}

}  // namespace

bool bHisSymbolAccepted(const std::string& sSymbol, bool bNameAndFolder) {
    if (!bNameAndFolder) return bSymbolPartAccepted(sSymbol);
    // Splits at the first ';'. A second one lands in the right part and is refused there: "A;B;C"
    // leaves "B;C".
    const size_t i = sSymbol.find(';');
    if (i == std::string::npos) return false;
    return bSymbolPartAccepted(sSymbol.substr(0, i)) && bSymbolPartAccepted(sSymbol.substr(i + 1));
}
