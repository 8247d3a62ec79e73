#pragma once
// The broker-branch check (rows of delisted stocks and rows from before a
// code's current listing, in TOP.DB and StkVol.DB) and the international
// check (registers the day files of the international commodities that are
// still known).
#include "history/HisCheck.h"

struct T_IdText;
class C_SQLiteDb;

namespace KIV {

class C_CheckBrokerHistoryFile : public C_CheckHistory {
public:
    bool bCheck();
};

class C_CheckIMDHistoryFile : public C_CheckHistory {
public:
    bool bCheck();
    bool bKeepDayFile(const T_IdText& tId);
};

// "YYYY-MM-DD" of a day number, the form of the Date columns.
std::string sSqlDate(int32_t iDay);
// Deletes the rows of one stock from a table (its name is ours, never
// outside text): all of them, or with pszBefore only those whose Date sorts
// before it. Id and date are bound. False when the statement failed.
bool bDeleteStockRows(C_SQLiteDb& db, const char* pszTable, const char* pszIdColumn, const std::string& sId,
                      const char* pszBefore = nullptr);
// Opens an existing database read-write; a missing file is not created.
bool bOpenExistingDb(C_SQLiteDb& db, const char* pszPath);

}  // namespace KIV
