#include "foundation/StockInfoKeys.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstdio>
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
