#pragma once
// One formula or condition of a formula set: its expression as tokens that
// point into a list of function-reference items, its name and its period.
// Token and item are stored byte for byte in the set file, so their layouts
// are file layouts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// 9 bytes: a kind and an 8-byte payload (kind 0 a double, 1 an operator text
// in the first three bytes, 2 the 16-bit index of an item).
struct T_FmaToken {
    enum { kNumber = 0, kOperator = 1, kReference = 2 };
    uint8_t cKind = 0;
    uint8_t abPayload[8] = {};

    static T_FmaToken tNumber(double d);
    static T_FmaToken tOperator(const std::string& s);
    static T_FmaToken tReference(uint16_t wItem);
    double dNumber() const;
    std::string sOperator() const;  // at most three bytes
    uint16_t wItem() const;
};
static_assert(sizeof(T_FmaToken) == 9);

#pragma pack(push, 1)
// 138 bytes; read its fields through copies.
struct T_FmaItem {
    char szName[33] = {};
    int16_t nArgs = 0;
    double adArgs[8] = {};
    int16_t nBarsAgo = 0;
    int16_t nPeriodKind = 0;  // 0 the formula's own period, 1 minutes, 2 day, 3 week, 4 month
    int16_t nPeriodCount = 0;
    char szNamespace[33] = {};
};
#pragma pack(pop)
static_assert(sizeof(T_FmaItem) == 138);
static_assert(offsetof(T_FmaItem, nArgs) == 33 && offsetof(T_FmaItem, adArgs) == 35 &&
              offsetof(T_FmaItem, nBarsAgo) == 99 && offsetof(T_FmaItem, nPeriodKind) == 101 &&
              offsetof(T_FmaItem, nPeriodCount) == 103 && offsetof(T_FmaItem, szNamespace) == 105);

struct T_ConvertedFormula {
    int32_t iNumber = -1;
    std::vector<T_FmaToken> vTokens;
    std::vector<T_FmaItem> vItems;
    int32_t iKey = -1;
    char szName[33] = {};
    int32_t iPeriodKind = 0;  // 0 none, 1 minutes, 2 day, 3 week, 4 month
    int32_t iPeriodCount = 0;

    void vAddNumber(double d) { vTokens.push_back(T_FmaToken::tNumber(d)); }
    void vAddOperator(const std::string& s) { vTokens.push_back(T_FmaToken::tOperator(s)); }
    // Appends the item and a reference token to it; false (nothing added)
    // when the 16-bit reference cannot point at one more.
    bool bAddItem(const T_FmaItem& t);
    // All zero when the index is out of range.
    T_FmaToken tToken(size_t i) const { return i < vTokens.size() ? vTokens[i] : T_FmaToken{}; }
    T_FmaItem tItem(size_t i) const { return i < vItems.size() ? vItems[i] : T_FmaItem{}; }
    // At most 32 bytes, cut on a character boundary.
    void vSetName(const std::string& s);
    std::string sName() const { return std::string(szName, strnlen(szName, sizeof szName)); }
};
