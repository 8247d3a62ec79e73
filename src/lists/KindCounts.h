#pragma once
// The process-wide stock table: one locator per commodity of the old kinds
// 0 to 6 and 112, in kind order (kind 0 with its 30 index rows, kind 1 with
// its 21: the stepping and the typed lookups address them), a spare slot
// behind the last, the held-stock marks (one byte per slot) and one list-mark
// map per window (the members of one named list, typically "USERSTK.DAT").
// Built in the system reset before the screen threads start; afterwards each
// window's map is rebuilt and read by that window's screen thread only.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct T_KindCounts {
    static constexpr int32_t kKinds[8] = {0, 1, 2, 3, 4, 5, 6, 112};

    int32_t m_iTotal = 0;
    int32_t m_aiCounts[8] = {};                    // kinds in the order above, index rows included
    std::unique_ptr<T_CommodityLocator[]> m_pLocators;   // total + 1
    std::unique_ptr<uint8_t[]> m_pHeld;                  // total + 1
    std::vector<std::map<T_StockInfoKeys, bool>> m_vWindowMarks;

    // The index rows a kind keeps after its stocks: 30 for kind 0, 21 for kind 1.
    static int32_t iIndexRowsOf(int32_t iKind);
    // The first slot of a kind (112: after kinds 0-6); -1 for another kind word.
    int32_t iSumUpTo(int32_t iKind) const;
    void vInit();
    // 1 when the locators and marks were built.
    int32_t bBuild();
    void vFreeArrays();
    void vDelete();
    void vLoadListMarks(const char* pszList, int32_t iWindow);
    void vLoadHeldMarks();
    // The slot of a located commodity, the spare slot when outside.
    int32_t iSlotOf(const T_CommodityLocator& t) const;
};

// The table, null before the first rebuild.
T_KindCounts* pGetKindCounts();
int32_t bRebuildStockTable();
bool bIsInListMarks(const T_CommodityLocator* pLocator, int32_t iWindow);
void vPushListMarks(int32_t iWindow, bool bRegister);
bool bIsHeldStock(const T_CommodityLocator& t);

// The share-capital table is empty (its computation still runs); the
// fundamentals side installs the test.
void vSetShareCapitalEmptyTest(bool (*pfnEmpty)());
// The status box of the calling screen; the screen layer installs it.
void vSetStockTableStatusBox(void (*pfnShow)(const char* pszText));
