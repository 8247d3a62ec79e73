#include "feed/StockInfoKeys.h"

#include <cstdlib>
#include <string>

void T_StockInfoKeys::vSet(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike, uint8_t byLetter) {
    aby[0] = byMonth;
    vSetWord(1, wIndex);
    aby[3] = byRoute;
    aby[4] = uint8_t(dwStrike);
    aby[5] = uint8_t(dwStrike >> 8);
    aby[6] = uint8_t(dwStrike >> 16);
    aby[7] = uint8_t(dwStrike >> 24);
    aby[8] = byLetter;
    vSetWord(9, 0);
}

void vSetCommodityKey(T_StockInfoKeys& rKey, uint16_t wKind, uint16_t wCode) {
    rKey.vClear();
    rKey.vSetWord(0, wCode);
    rKey.vSetWord(2, wKind);
}

void vSetRouteKey(T_StockInfoKeys& rKey, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    rKey.vClear();
    rKey.aby[0] = byMonth;
    rKey.vSetWord(1, wIndex);
    rKey.aby[3] = byRoute;
}

namespace {

// The characters [iFrom, iFrom + iWidth) that the text holds, as a field of
// its own; a field cut short by the end keeps what is there.
std::string sField(const std::string& s, size_t iFrom, size_t iWidth) {
    if (iFrom >= s.size()) return "";
    return s.substr(iFrom, iWidth);
}

// Read as strtol reads with base 16: blanks, a sign and "0x" accepted, no
// digit gives 0. A negative value passes the range tests and keeps its low
// bits, as the stored field does.
long lHex(const std::string& s) { return std::strtol(s.c_str(), nullptr, 16); }

}  // namespace

void vSetStockKeyFromText(T_StockInfoKeys& rKey, const char* pszText) {
    if (!pszText) return;
    rKey.vClear();
    const std::string s(pszText);
    if (s.empty()) return;
    const char cForm = s[0];
    if (cForm == 'T') {
        if (s.size() < 9) return;
        long lKind = lHex(sField(s, 1, 4));
        long lCode = lHex(sField(s, 5, 4));
        if (lKind > 0xFFFF || lCode > 0xFFFF) return;
        vSetCommodityKey(rKey, uint16_t(lKind), uint16_t(lCode));
    } else if (cForm == 'R' || cForm == 'O') {
        if (s.size() < 7) return;
        long lRoute = lHex(sField(s, 1, 2));
        long lIndex = lHex(sField(s, 3, 4));
        long lMonth = lHex(sField(s, 7, 2));
        if (lRoute > 0xFF || lIndex > 0xFFFF || lMonth > 0xFF) return;
        if (cForm == 'R') {
            vSetRouteKey(rKey, uint8_t(lRoute), uint16_t(lIndex), uint8_t(lMonth));
        } else {
            uint8_t byLetter = s.size() > 9 ? uint8_t(s[9]) : 0;
            uint32_t dwStrike;
            if (s.find('M') != std::string::npos)
                dwStrike = uint32_t(std::strtoul(sField(s, 10, 8).c_str(), nullptr, 16));
            else
                dwStrike = uint32_t(std::atol(sField(s, 10, 8).c_str()));
            if (dwStrike == 0xFFFFFFFFu || dwStrike == 0x80000000u) return;
            rKey.vSet(uint8_t(lRoute), uint16_t(lIndex), uint8_t(lMonth), dwStrike, byLetter);
        }
    }
    if (s.size() > 18 && s[18] == 'M' && s.size() >= 23) {
        long lMarket = lHex(sField(s, 19, 4));
        if (lMarket <= 0xFFFF) rKey.vSetMarket(uint16_t(lMarket));
    }
}
