#pragma once
// One loaded stock name table file (XNAME8.STK, or XNAME7.STK in the older
// format): every commodity of the numbered kinds with its code, name, kind
// and decimals, the categories and their bit sets, and the per-row relations
// (redirects, warrant pairs, expiry and dates, derivatives, roll
// exceptions). The system keeps one global instance (StockNameLookup.h);
// other modules may load private ones from the same files.
#include "decode/NameTableRecords.h"
#include "decode/RecordBlocks.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct T_OldNameItem;

// A stock's categories: bit j set when the stock belongs to category row j.
struct T_CategoryBits {
    int32_t iBits = 0;  // whole 32-bit words
    std::vector<uint32_t> aWords;
    bool bHas(int32_t iCategory) const {
        return iCategory >= 0 && iCategory < iBits &&
               (aWords[static_cast<size_t>(iCategory / 32)] >> (iCategory % 32) & 1u);
    }
};

class C_StockNameTable {
public:
    enum E_FindMode : int32_t { kByCode = 0, kByKindCode = 1, kByName = 2 };

    C_StockNameTable();
    ~C_StockNameTable();
    C_StockNameTable(const C_StockNameTable&) = delete;
    C_StockNameTable& operator=(const C_StockNameTable&) = delete;

    void vReset();
    // With bAll, also empties the stock records and every relation section.
    void vClear(bool bAll);
    // Path in program form; "XNAME8.STK" or "XNAME7.STK" in the upper-cased
    // path decides the expected format number.
    bool bLoad(const std::string& sPath);
    // Whole-image form of bLoad (the file's bytes and the format number).
    bool bLoadImage(const uint8_t* pData, int64_t iLength, int32_t iFormat);

    // Binary search over the index of the mode; only the mode's key fields
    // of the key record need be set.
    int32_t iFind(const T_StockNameRecord& tKey, int32_t iCount, int32_t iMode) const;
    const T_StockNameRecord* pGetRecord(int32_t iRow) const;

    // Lookups on this instance.
    const T_StockNameRecord* pFindByCode(const char* pszCode) const;
    int32_t iFindRowByCode(const char* pszCode) const;
    int32_t iFindRowByKindCode(int32_t iKind, uint16_t wCode) const;
    // First directory entry of the kind: its row count (0 when absent).
    int32_t pGetKindRange(int32_t iKind, int32_t* pFirst, int32_t* pCount) const;
    // Rows past a kind-0/1 run are its index rows (reserved code words).
    const T_StockNameRecord* pGetRecordByKindRow(int32_t iKind, int32_t iRow) const;
    // Kind 112 comes from the global kind-112 list; other kinds have none.
    const T_OldNameItem* pGetOldRecord(int32_t iKind, int32_t iRow) const;
    int32_t iFindGroup00() const;
    int32_t iFindCategoryInGroup(int32_t iGroup, const char* pszMarket) const;
    int32_t iCollectByCategoryBit(int32_t iCategory, std::vector<int32_t>& aRows) const;
    int32_t iCollectStockCategories(int32_t iRow, std::vector<int32_t>& aCategories) const;
    void vCollectDerivatives(std::vector<T_DerivativeRecord>& aList) const;
    void vCollectRollExceptions(std::vector<T_RollException>& aList) const;

    bool bLoaded() const { return m_bLoaded; }
    bool bFormat7() const { return m_bFormat7; }
    int32_t iStockCount() const { return m_iStockCount; }
    int32_t iCategoryCount() const { return static_cast<int32_t>(m_aCategories.size()); }
    int32_t iGroupCount() const { return static_cast<int32_t>(m_aGroups.size()); }
    const T_NameCategory* pCategory(int32_t iRow) const;
    const T_NameCategoryGroup* pGroup(int32_t iRow) const;
    int32_t iHeader(int32_t i) const { return i >= 0 && i < 8 ? m_aiHeader[i] : 0; }
    const std::vector<T_KindRange>& aKinds() const { return m_aKinds; }
    int32_t iBitSetCount() const { return static_cast<int32_t>(m_aBits.size()); }
    const std::vector<T_StockRedirect>& aRedirects() const { return m_aRedirects; }
    const std::vector<T_StockRedirect>& aRedirectsByBefore() const { return m_aByBefore; }
    const std::vector<T_StockRedirect>& aRedirectsByAfter() const { return m_aByAfter; }
    const std::multimap<int32_t, int32_t>& mWarrantToUnderlying() const { return m_mWarrantToUnderlying; }
    const std::multimap<int32_t, int32_t>& mUnderlyingToWarrant() const { return m_mUnderlyingToWarrant; }
    const std::multimap<int32_t, int32_t>& mDates() const { return m_mDates; }
    const std::vector<std::pair<int32_t, int32_t>>& aExpiry() const { return m_aExpiry; }
    const std::vector<T_DerivativeRecord>& aDerivatives() const { return m_aDerivatives; }

private:
    class C_Section;
    void vReadSection(const T_NameTableSection& tSec, C_Section& data);
    void vBuildIndexes();
    void vBuildKindDirectory();
    int32_t iSearch(const T_StockNameRecord& tKey, int32_t iCount, int32_t iMode) const;

    bool m_bFormat7 = false;
    bool m_bLoaded = false;
    C_RecordBlocks m_records;
    int32_t m_iStockCount = 0;
    std::vector<T_CategoryBits> m_aBits;
    std::vector<T_NameCategoryGroup> m_aGroups;
    std::vector<T_NameCategory> m_aCategories;
    int32_t m_aiHeader[8] = {};
    std::vector<T_StockRedirect> m_aRedirects;
    std::vector<T_StockRedirect> m_aByBefore;
    std::vector<T_StockRedirect> m_aByAfter;
    std::multimap<int32_t, int32_t> m_mWarrantToUnderlying;
    std::multimap<int32_t, int32_t> m_mUnderlyingToWarrant;
    std::multimap<int32_t, int32_t> m_mDates;
    std::vector<std::pair<int32_t, int32_t>> m_aExpiry;
    std::vector<T_DerivativeRecord> m_aDerivatives;
    std::vector<T_RollException> m_aRolls;
    std::vector<T_KindRange> m_aKinds;
    std::vector<int32_t> m_aIndex[3];
    // The kind-and-code search's answer for every key of the table, in an
    // open-addressed table (the packet decoders look a commodity up per
    // packet): (key + 1) << 32 | row per slot, 0 for a free slot.
    std::vector<uint64_t> m_aKindCodeSlots;
};
