/*
 * Sorts a stock code into one of seven kinds by comparing its first two or four characters with
 * fixed lists. The kind is the index into kTables, and both the single-kind tests and the ordered
 * search go through bMatches, so a changed list alters both.
 */
#include "decode/KindPrefix.h"

#include "decode/NameText.h"

#include <cstring>
#include <initializer_list>

namespace {

// iLength holds for the whole list, so each prefix needs at least that many characters.
struct T_PrefixTable {
    int32_t iLength;
    std::initializer_list<const char*> prefixes;
};

const T_PrefixTable kTables[7] = {
    {2, {"00", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "25", "26", "27", "28",
         "29", "99", "98", "24", "30"}},
    {2, {"41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52", "53", "55", "56", "57", "58", "59",
         "60", "89", "87", "54", "61", "62", "63", "85", "86", "88"}},
    {2, {"05", "06", "07", "08", "09", "H-", "71", "72", "73"}},
    {4, {"8000", "9000", "9010", "9011", "9020"}},
    {4, {"7000", "7001", "7002", "7003", "7004", "7005", "7006", "7007", "7008", "7009"}},
    {2, {"91", "92"}},
    {2, {"64", "65", "66", "67", "68", "69", "80", "81", "82", "83", "84"}},
};

using N_NameText::iFold;

// iKind must be 0 to 6, as it is not checked. A code shorter than the prefix fails at its
// terminating zero, and nothing behind that is read.
bool bMatches(int32_t iKind, const char* pszCode) {
    if (!pszCode) return false;
    const T_PrefixTable& t = kTables[iKind];
    for (const char* prefix : t.prefixes) {
        bool same = true;
        for (int32_t i = 0; i < t.iLength && same; ++i)
            same = pszCode[i] && iFold(static_cast<unsigned char>(pszCode[i])) == iFold(static_cast<unsigned char>(prefix[i]));
        if (same) return true;
    }
    return false;
}

}  // namespace

bool bIsKind0Code(const char* pszCode) { return bMatches(0, pszCode); }
bool bIsKind1Code(const char* pszCode) { return bMatches(1, pszCode); }
bool bIsKind2Code(const char* pszCode) { return bMatches(2, pszCode); }
bool bIsKind3Code(const char* pszCode) { return bMatches(3, pszCode); }
bool bIsKind4Code(const char* pszCode) { return bMatches(4, pszCode); }
bool bIsKind5Code(const char* pszCode) { return bMatches(5, pszCode); }
bool bIsKind6Code(const char* pszCode) { return bMatches(6, pszCode); }

int32_t iGetOldKindByCodePrefix(const char* pszCode) {
    if (!pszCode) return -1;
    // The order matters for "8000", which fits "80" of kind 6 and "8000" of kind 3: it gets 6
    // here, although bIsKind3Code accepts it too.
    for (int32_t kind : {0, 1, 2, 5, 6, 3, 4})
        if (bMatches(kind, pszCode)) return kind;
    return -1;
}
