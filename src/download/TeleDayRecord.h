#pragma once
// The day record of one row of a day's status table ("tektrans"): the
// mapping of stock, warrant and index-class rows onto the 46-byte day
// record, with the price scaling between the row's decimals and the name
// table's, and the writers of a record or a list into the commodity's day,
// week and month files. Used by the downloaded day conversion and by the
// drop folder's conversion of current-status rows.
#include "history/HisRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_TeleDayTable;

// Multi-day store: id text to its records of the batch, in day order.
using T_TeleDayStore = std::map<std::string, std::vector<KIV::DayRecord46>>;

// The record of a row for the day; false when the row has no data (a stock
// row's reference price 0, an index row's value at 86 0). iScaleExp: the
// power of ten stock prices are divided by, multiplied by when negative
// (ignored for index rows).
bool bMakeDayRecord(const uint8_t* pRow, int32_t lDay, bool bIndex, int iScaleExp, KIV::DayRecord46& r);
// The row's decimals less the name table's decimals of its (type, uno).
int iRowScaleExp(const uint8_t* pRow);
// A served price in the stock's decimals: over 10^exp as a float quotient,
// truncated toward zero; a negative exp multiplies (a row or record with
// fewer decimals than the stock keeps), wrapping as the 32-bit field does.
// The day lines and the five-minute lines both scale this way.
int32_t lScaledRowValue(int32_t lValue, int iExp);

// The record of an emerging stock's row (its own layout: reference 62, high
// 74, low 78, close 90, turnover 106, volume 110, trades 114, open 135);
// false when its reference price is 0.
bool bMakeEmergingDayRecord(const uint8_t* pRow, int32_t lDay, KIV::DayRecord46& r);

// An id that may name a history file: ASCII letters, digits, '_', '.', '-',
// 1 to 20 bytes, not starting with '.'.
bool bIsHistoryFileId(const std::string& sId);

// Finds the id's row in the table and builds its record: with pStore null
// writes it into the day file (insert or replace, trim) and the week and
// month files and returns 1; with a store appends it to the id's list (0
// when the id has no list). A row without data writes nothing and returns
// 1; -1 when the id has no row; 0 when a file could not be written.
int iTransStockRow(const char* pszId, int32_t lDay, const C_TeleDayTable& table, bool bIndex, T_TeleDayStore* pStore);

// The same for an emerging stock's row: written at once, or (ToMap) appended
// to the id's list of the store (0 when the id has no list).
int iTransEmergingRow(const char* pszId, int32_t lDay, const C_TeleDayTable& table);
int iTransEmergingRowToMap(const char* pszId, int32_t lDay, const C_TeleDayTable& table, T_TeleDayStore& tStore);

// Writes the records (in day order) into the id's day file, one by one
// (insert or replace, trim after each), then folds them into its week and
// month files. False for an empty list or a failure (traced).
bool bWriteDaysAndWeeks(const std::string& sId, const std::vector<KIV::DayRecord46>& vRecords);
// One record into the day, week and month files.
inline bool bWriteDayAndWeeks(const std::string& sId, const KIV::DayRecord46& r) { return bWriteDaysAndWeeks(sId, {r}); }
