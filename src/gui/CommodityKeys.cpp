/*
 * Answers index and kind lookups from one shared, atomically published list that it does not own,
 * with harmless defaults when no list is set.
 */
#include "gui/CommodityKeys.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<const T_CommodityList*> g_pList{nullptr};
const T_CommodityLocator g_tNoLocator{};

int iKindSlot(int32_t iKind) {
    // Kinds 1 to 6 take slots 0 to 5 and 112 takes slot 6.
    if (iKind >= 1 && iKind <= 6) return iKind - 1;
    return iKind == 112 ? 6 : -1;
}

}  // namespace

void vSetCommodityList(const T_CommodityList* pList) { g_pList.store(pList, std::memory_order_release); }

const T_CommodityLocator* pLocatorAt(int32_t iIndex) {
    const T_CommodityList* p = g_pList.load(std::memory_order_acquire);
    // The count and the vector are separate fields and may differ, so both bound the index.
    if (!p || iIndex < 0 || iIndex >= p->iCount || static_cast<size_t>(iIndex) >= p->vLocators.size())
        return &g_tNoLocator;
    return &p->vLocators[static_cast<size_t>(iIndex)];
}

int32_t iKindCount(int32_t iKind) {
    const T_CommodityList* p = g_pList.load(std::memory_order_acquire);
    const int i = iKindSlot(iKind);
    return p && i >= 0 ? p->aiKindCounts[i] : 0;
}
