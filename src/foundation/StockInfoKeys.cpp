#include "foundation/StockInfoKeys.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool T_StockInfoKeys::operator==(const T_StockInfoKeys& o) const {
    return std::memcmp(abyKey, o.abyKey, sizeof abyKey) == 0;
}

std::string T_StockInfoKeys::sKeyText(const T_StockInfoKeys& k) {
    char buf[100];
    const uint8_t* b = k.abyKey;
    if (b[3] == 0) {
        if (k.wWord(0) == 0) return std::string();
        std::snprintf(buf, sizeof buf, "T%04X%04X000000000M%04X", k.wWord(2), k.wWord(0), k.wWord(9));
    } else if (k.dwValue4() == 0) {
        std::snprintf(buf, sizeof buf, "R%02X%04X%02X000000000M%04X", b[3], k.wWord(1), b[0], k.wWord(9));
    } else {
        std::snprintf(buf, sizeof buf, "O%02X%04X%02X%c%08XM%04X", b[3], k.wWord(1), b[0], static_cast<char>(b[8]),
                      k.dwValue4(), k.wWord(9));
    }
    return buf;
}

bool T_CommodityLocator::bIsIndexKind() const {
    const uint16_t w = tKey.wCode();
    return w == 0xFFB0 || (w >= 0xFFC0 && w <= 0xFFD2) || (w >= 0xFFE0 && w <= 0xFFEA) || (w >= 0xFFEB && w <= 0xFFFE);
}

bool T_CommodityLocator::bHasRow() const { return iRow >= 0 && iRow < iGetOldKindCount(iGetKind()); }

bool T_CommodityLocator::bIsValid() const {
    if (!bHasRow()) return false;
    const uint16_t wKind = tKey.wKind();
    const bool bOldKind = !tKey.bIsDynamic() && (wKind == 0 || wKind == 1 || wKind == 2 || wKind == 5);
    return bOldKind || iGetKind() == 6;
}

namespace {

class C_NoNameTables : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t) override {
        if (!m_bTraced.exchange(true)) iBugOut(0, "name tables not attached: no commodity has a row");
        return 0;
    }

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoNameTables g_noNameTables;
std::atomic<I_OldKindCounter*> g_pCounter{nullptr};

}  // namespace

void vSetOldKindCounter(I_OldKindCounter* pCounter) { g_pCounter.store(pCounter, std::memory_order_release); }

int32_t iGetOldKindCount(int32_t iKind) {
    I_OldKindCounter* p = g_pCounter.load(std::memory_order_acquire);
    return (p ? *p : static_cast<I_OldKindCounter&>(g_noNameTables)).iGetOldKindCount(iKind);
}

// Key helpers.

void T_StockInfoKeys::vSet(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike, uint8_t byLetter) {
    abyKey[0] = byMonth;
    vSetWord(1, wIndex);
    abyKey[3] = byRoute;
    abyKey[4] = uint8_t(dwStrike);
    abyKey[5] = uint8_t(dwStrike >> 8);
    abyKey[6] = uint8_t(dwStrike >> 16);
    abyKey[7] = uint8_t(dwStrike >> 24);
    abyKey[8] = byLetter;
    vSetWord(9, 0);
}

bool operator<(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey) < 0;
}

void vSetCommodityKey(T_StockInfoKeys& rKey, uint16_t wKind, uint16_t wCode) {
    rKey.vClear();
    rKey.vSetWord(0, wCode);
    rKey.vSetWord(2, wKind);
}

char cKindLetter(uint16_t wKind) {
    switch (wKind) {
    case 1: return 'O';
    case 2: return 'S';
    case 3: return 'E';
    case 4: return 'Y';
    case 5: return 'f';
    case 6: return 'g';
    default: return 0;
    }
}

void vSetRouteKey(T_StockInfoKeys& rKey, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    rKey.vClear();
    rKey.abyKey[0] = byMonth;
    rKey.vSetWord(1, wIndex);
    rKey.abyKey[3] = byRoute;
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
