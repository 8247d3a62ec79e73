#pragma once
// The commodity key and locator as the grids and their owners see them, the
// text form of a key, and the shared commodity list. The name tables that
// count the commodities of each old kind live in a higher subsystem and are
// reached through I_OldKindCounter.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// The 11-byte commodity key: code word at bytes 0-1, kind word at 2-3,
// market word at 9-10; a new-style (dynamic) key has byte 3 set and bytes
// 4-7 zero.
struct T_StockInfoKeys {
    uint8_t abyKey[11] = {};

    uint16_t wWord(int i) const { return static_cast<uint16_t>(abyKey[i] | (abyKey[i + 1] << 8)); }
    uint32_t dwValue4() const {
        return static_cast<uint32_t>(abyKey[4]) | (static_cast<uint32_t>(abyKey[5]) << 8) |
               (static_cast<uint32_t>(abyKey[6]) << 16) | (static_cast<uint32_t>(abyKey[7]) << 24);
    }
    bool bIsDynamic() const { return abyKey[3] != 0 && dwValue4() == 0; }

    // "T…M…" for an old key, "R…M…" for a dynamic one, "O…M…" for one with
    // bytes 4-7 set; empty for an old key with a zero code word.
    static std::string sKeyText(const T_StockInfoKeys& key);
};
#pragma pack(pop)
static_assert(sizeof(T_StockInfoKeys) == 11);

struct T_CommodityLocator {
    int32_t iRow = -1;              // row in the name table, -1 for none
    const void* pRowInfo = nullptr;
    uint8_t cFlag = 0;
    T_StockInfoKeys tKey;

    // The kind word of the key, or 4 for a dynamic key.
    int32_t iGetKind() const;
    // The row lies below the number of commodities of the locator's kind.
    bool bHasRow() const;
    bool bIsValid() const;
};

// What the name tables tell about the old kinds.
class I_OldKindCounter {
public:
    virtual ~I_OldKindCounter() = default;
    // Commodities of an old kind word (0-6 or 112) in the loaded name tables.
    virtual int32_t iGetOldKindCount(int32_t iKind) = 0;
};
// Null restores the built-in counter, which traces once that no name
// tables are attached and counts 0. The caller keeps the counter alive.
void vSetOldKindCounter(I_OldKindCounter* pCounter);
int32_t iGetOldKindCount(int32_t iKind);

// The program-wide commodity list: its count, the counts of kinds 1-6 and
// 112, and the locators.
struct T_CommodityList {
    int32_t iCount = 0;
    int32_t aiKindCounts[7] = {};   // kinds 1, 2, 3, 4, 5, 6, 112
    std::vector<T_CommodityLocator> vLocators;
};
// The owner keeps the list alive; null detaches it.
void vSetCommodityList(const T_CommodityList* pList);
// The locator at an index; outside the list a shared zeroed locator with
// row -1 (never memory past the list).
const T_CommodityLocator* pLocatorAt(int32_t iIndex);
// The count kept for kind 1-6 or 112; 0 for any other kind.
int32_t iKindCount(int32_t iKind);
