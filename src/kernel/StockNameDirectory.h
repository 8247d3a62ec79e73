#pragma once
// What the commodity locators need of the stock name tables, which are
// decoded above this framework: kind ranges, records by kind and code or by
// row, today's redirections and the kind-7 references. The name-table code
// installs its view when a table loads; until then the built-in view
// traces once and answers as with no table loaded.
#include <cstdint>
#include <string>

namespace N_ApKernel {

struct T_NameEntry {
    uint8_t byKind = 0;
    uint16_t wCode = 0;
    std::string sCode;
    std::string sName;
    uint8_t byDecimals = 0;
    uint8_t byLinkKind = 0;   // kind 7: the kind of the commodity it refers to
    uint16_t wLinkCode = 0;   // kind 7: that commodity's code word
};

class I_StockNameDirectory {
public:
    virtual ~I_StockNameDirectory() = default;
    virtual bool bLoaded() = 0;
    // Record count of the kind's run; its first record index in *pFirst.
    virtual int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) = 0;
    virtual int32_t iRecordCount() = 0;
    // Index of the record of (kind, code word) by the kind-and-code index; -1.
    virtual int32_t iFindRecord(int32_t iKind, uint16_t wCode) = 0;
    virtual bool bGetRecord(int32_t iIndex, T_NameEntry& tEntry) = 0;
    // The record of a row of the kind; past a kind-0/1 run its index rows.
    virtual bool bGetByKindRow(int32_t iKind, int32_t iRow, T_NameEntry& tEntry) = 0;
    // The old per-kind lists (kind 112, or any kind while no table is loaded).
    virtual bool bGetOldByKindRow(int32_t iKind, int32_t iRow, T_NameEntry& tEntry) = 0;
    // The record this one stands for at the present time; -1 when none.
    virtual int32_t iGetRedirectedRecord(int32_t iIndex) = 0;
    virtual std::string sCodeByKindRow(int32_t iKind, int32_t iRow) = 0;
    virtual std::string sNameByKindRow(int32_t iKind, int32_t iRow) = 0;
    virtual bool bFindByCode(const std::string& sCode, T_NameEntry& tEntry) = 0;
    // The old name table of 19-byte records: a kind-7 entry refers to (kind, code).
    virtual bool bOldKind7RefersTo(int32_t iKind, uint16_t wCode) = 0;
    // The code table of the history files: the code text of (kind, code word).
    virtual bool bCodeTableText(int32_t iKind, uint16_t wCode, std::string& sCode) = 0;
};

// Null restores the built-in view.
void vSetStockNameDirectory(I_StockNameDirectory* p);
I_StockNameDirectory& rStockNameDirectory();

}  // namespace N_ApKernel
