#include "gui/CommodityKeys.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstdio>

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

int32_t T_CommodityLocator::iGetKind() const { return tKey.bIsDynamic() ? 4 : tKey.wWord(2); }

bool T_CommodityLocator::bHasRow() const { return iRow >= 0 && iRow < iGetOldKindCount(iGetKind()); }

bool T_CommodityLocator::bIsValid() const {
    if (!bHasRow()) return false;
    const uint16_t wKind = tKey.wWord(2);
    const bool bOldKind = !tKey.bIsDynamic() && (wKind == 0 || wKind == 1 || wKind == 2 || wKind == 5);
    return bOldKind || iGetKind() == 6;
}

namespace {

class C_NoNameTables : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t) override {
        if (!m_bTraced.exchange(true)) iBugOut(0, "grid: name tables not attached, no commodity has a row");
        return 0;
    }

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoNameTables g_noNameTables;
std::atomic<I_OldKindCounter*> g_pCounter{nullptr};
std::atomic<const T_CommodityList*> g_pList{nullptr};
const T_CommodityLocator g_tNoLocator{};

int iKindSlot(int32_t iKind) {
    if (iKind >= 1 && iKind <= 6) return iKind - 1;
    return iKind == 112 ? 6 : -1;
}

}  // namespace

void vSetOldKindCounter(I_OldKindCounter* pCounter) { g_pCounter.store(pCounter, std::memory_order_release); }

int32_t iGetOldKindCount(int32_t iKind) {
    I_OldKindCounter* p = g_pCounter.load(std::memory_order_acquire);
    return (p ? *p : static_cast<I_OldKindCounter&>(g_noNameTables)).iGetOldKindCount(iKind);
}

void vSetCommodityList(const T_CommodityList* pList) { g_pList.store(pList, std::memory_order_release); }

const T_CommodityLocator* pLocatorAt(int32_t iIndex) {
    const T_CommodityList* p = g_pList.load(std::memory_order_acquire);
    if (!p || iIndex < 0 || iIndex >= p->iCount || static_cast<size_t>(iIndex) >= p->vLocators.size())
        return &g_tNoLocator;
    return &p->vLocators[static_cast<size_t>(iIndex)];
}

int32_t iKindCount(int32_t iKind) {
    const T_CommodityList* p = g_pList.load(std::memory_order_acquire);
    const int i = iKindSlot(iKind);
    return p && i >= 0 ? p->aiKindCounts[i] : 0;
}
