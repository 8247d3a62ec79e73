#pragma once
// The global stock name table and the queries the rest of the system makes
// of it. Every query answers none (null, -1, 0, an empty list or text) while
// no global table is loaded. Kind 112 is answered from the kind-112 list.
#include "decode/NameTableRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class C_StockNameTable;

// Folder in program form, ending in '\' (default ".\").
void vSetNameTableFolder(const std::string& sFolder);
const std::string& sNameTableFolder();

// Loads folder + file name as the new global table; on failure no global
// table is left. Sets the row counts of kinds 0-7 from the kind directory.
bool bLoadStockNameTable(const char* pszFileName);
// XNAME8.STK, then XNAME7.STK; traces "iReadX_StockName[%d]".
bool bLoadStockNameTables();
void vFreeNameTables();
const C_StockNameTable* pGetStockNameTable();
// For tests and tools that build a table themselves.
void vInstallStockNameTable(C_StockNameTable* pTable);

const T_StockNameRecord* pFindStockByKindCode(int32_t iKind, uint16_t wCode);
const T_StockNameRecord* pFindStockByKind7Code(uint8_t byLow, uint8_t byHigh);
int32_t iFindStockRowByCode(const char* pszCode);
int32_t iFindStockRowByKindCode(int32_t iKind, uint16_t wCode);
int32_t iGetStockKindByCode(const char* pszCode);

// Code text (7 bytes, maybe unterminated) and name of row iRow of a kind.
const char* pGetStockCodeByKindRow(int32_t iKind, int32_t iRow);
std::string sGetStockNameByKindRow(int32_t iKind, int32_t iRow);

const T_NameCategory* pGetCategory(int32_t iRow);
int32_t iFindCategoryByCode(const char* pszCode);
int32_t iFindCategoryByName(const char* pszName);
int32_t iCollectCategories(int32_t iMarket, std::vector<int32_t>& aList, int32_t iGroup);
int32_t iCollectStockCategories(int32_t iRow, std::vector<int32_t>& aList);
int32_t iCollectStocksByCodePrefix(const char* pszPrefix, std::vector<int32_t>& aList);
// Category tests of a stock code: its record (by the code's first 7
// characters, case ignored) belongs to one of the listed categories (their
// codes compared without regard to case). False without a table.
// "0121", "0122", "0223", "0224"; a code under 4 characters is none.
bool bIsCategoryStock(const std::string& sCode);
// "06"; with iFlag 0 also "0100", "0237", "0123", "0225", "0135", "0235".
bool bIsCategory06Stock(const std::string& sCode, int iFlag);

int32_t iCollectGroupB(int32_t iWarrantRow, std::vector<int32_t>& aList);
int32_t iCollectGroupA(int32_t iUnderlyingRow, std::vector<int32_t>& aList);
int32_t iCollectStockDerivatives(int32_t iRow, std::vector<T_DerivativeRecord>& aList);
// pszText holds 20 bytes; the date as local "%y/%m/%d".
int32_t iGetStockDateText(int32_t iRow, char* pszText);
// The same date-map entry as a UTC "%y/%m/%d" text (a warrant's expiry).
int32_t iGetStockTags(int32_t iRow, char* pszText);
int32_t iGetStockDays(const char* pszCode);
int32_t iGetRedirectedRow(int32_t iRow);
