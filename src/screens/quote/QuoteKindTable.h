#pragma once
// The file side of the quote blocks' own tables in NQUOSCRN.SET: one table
// per quote kind, named with a version tag ("上市櫃(610R05)"), row i for
// block i, and the shared table "共用設定(385R02)". A block class accepts a
// list of names, oldest first: it reads the newest one present and always
// writes the newest, leaving older tables in the file.
#include <cstdint>
#include <string>
#include <vector>

class C_DataSet;

struct T_QuoteKindNames {
    std::vector<std::string> vAccepted;   // oldest first; may be empty
    std::string sName;                    // used when the list is empty
    std::string sOlderName;               // read when sName is absent
};

// One block's row of its quote-kind table.
struct T_QuoteKindRow {
    std::vector<uint8_t> vData;           // the grid's settings, a plain data-set stream
    std::string sAutoSortItem = "總量";
    std::string sSortItem = "名稱";
    int32_t iNameWidth = 6;
    int32_t iNamePos = 0;
    int32_t iLinked = 0;
    int32_t iSortMode = 0;
};

// One block's row of "共用設定(385R02)".
struct T_QuoteSharedRow {
    int32_t iAutoSortTime = 30000;
    int32_t iTabMode = 0;
    int32_t iQuoteTab = 0;
};

constexpr const char* kQuoteSharedTable = "共用設定(385R02)";
constexpr const char* kUserDefinedSuffix = "(用戶自訂)";

// The table to read (bWrite false) or write; *pbPresent tells whether the
// file holds it.
std::string sChooseQuoteTable(const C_DataSet& set, const T_QuoteKindNames& names, bool bUser, bool bWrite,
                              bool* pbPresent);

// Reads block iBlock's rows from the window's NQUOSCRN.SET. False when the
// quote-kind table is absent (the row keeps its defaults); the shared row
// is read unless bUser, with its defaults when absent.
bool bReadQuoteKindTable(const T_QuoteKindNames& names, bool bUser, int32_t iBlock, T_QuoteKindRow& row,
                         T_QuoteSharedRow& shared);
// Writes block iBlock's rows (every row with bAllRows) and keeps every
// other table of the file; false when the file could not be written.
bool bSaveQuoteKindTable(const T_QuoteKindNames& names, bool bUser, int32_t iBlock, bool bAllRows,
                         const T_QuoteKindRow& row, const T_QuoteSharedRow& shared);
