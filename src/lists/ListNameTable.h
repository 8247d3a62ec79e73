#pragma once
// What the stock lists read of the XNAME stock name table: kind ranges and
// records, row cut-off times, categories, code-prefix search and the
// category-stock test. By default it is the process-wide table of the name
// decoder; tests install their own.
#include <cstdint>
#include <string>
#include <vector>

struct T_ListNameRecord {
    uint8_t byKind = 0;
    uint16_t wCode = 0;
    std::string sCode;
    uint8_t byLinkKind = 0;   // kind 7: what the row refers to
    uint16_t wLinkCode = 0;
};

class I_ListNameTable {
public:
    virtual ~I_ListNameTable() = default;
    virtual bool bLoaded() = 0;
    // Row count of a kind and its first record; 0 when absent.
    virtual int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) = 0;
    virtual bool bGetRecord(int32_t iRecord, T_ListNameRecord& tOut) = 0;
    // The time (seconds since 1970) after which a record is no longer listed.
    virtual bool bGetCutOffTime(int32_t iRecord, int64_t& llTime) = 0;
    virtual bool bIsCategoryStock(const std::string& sCode) = 0;
    virtual void vCollectByCodePrefix(const std::string& sPrefix, std::vector<int32_t>& vRecords) = 0;
    virtual void vCollectByCategory(int32_t iCategory, std::vector<int32_t>& vRecords) = 0;
    // The record of a code (case ignored over 7 characters); -1 when absent.
    virtual int32_t iFindRecordByCode(const std::string& sCode) = 0;
    virtual int32_t iStockRecordCount() = 0;
    // Row i of a kind; past the kind-0/1 stocks their index rows.
    virtual bool bGetRecordByKindRow(int32_t iKind, int32_t iRow, T_ListNameRecord& tOut) = 0;
    // The category whose 7-character code equals the text; -1 when none.
    virtual int32_t iFindCategoryByCode(const std::string& sCode) = 0;
    virtual int32_t iCategoryCount() = 0;
    virtual std::string sCategoryName(int32_t iCategory) = 0;
    // The category's code text; empty when it has none.
    virtual std::string sCategoryCode(int32_t) { return std::string(); }
    // The category rows of a market in a group (the name decoder's
    // iCollectCategories); their number.
    virtual int32_t iCollectCategories(int32_t, std::vector<int32_t>& vRows, int32_t) {
        vRows.clear();
        return 0;
    }
};

I_ListNameTable& rListNameTable();
void vSetListNameTable(I_ListNameTable* p);   // null: the process-wide table
