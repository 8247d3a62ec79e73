#pragma once
// The history bar editor's model: the rows of day bars while they are
// edited, the numeric entry of a cell, the page and cursor of the row editor
// and the save, which writes each changed row into the record with its day.
#include "history/HisRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// One day, week or month bar while it is edited; rows lie oldest first.
struct T_HisEditRow {
    int16_t m_sDay = 0;
    int64_t m_llClose = 0, m_llOpen = 0, m_llHigh = 0, m_llLow = 0, m_llVolume = 0;
    int32_t m_bModified = 0;
    int32_t m_iSettle = 0;
};

namespace N_HisEdit {

enum class E_EntryKind { Price, SignedPrice, Volume };

// The value of a confirmed entry text: prices scaled by 10^iDecimals (the
// fraction cut or padded), volumes as integers. False for an empty text and
// for a value outside the 32-bit field the record holds (never its low bits).
bool bReadEntry(const std::string& sText, int iDecimals, E_EntryKind eKind, int64_t& llValue);

// A price cell's text: the last iDecimals digits as compact digits
// (0x10-0x19), right-aligned in 8 (a longer text shows its first 7).
std::string sFormatScaled64(int64_t llValue, int iDecimals);
// A volume cell's text, left-aligned.
std::string sFormatVolume(int64_t llValue);

// The numeric entry over a cell: fed keys one at a time.
class C_NumberEntry {
public:
    enum E_State { Typing, Confirmed, Cancelled };
    C_NumberEntry(E_EntryKind eKind, int iWidth, int iDecimals);
    E_State eKey(int iKey);
    const std::string& sText() const { return m_sText; }
    int64_t llValue() const { return m_llValue; }

private:
    E_EntryKind m_eKind;
    int m_iWidth, m_iDecimals;
    std::string m_sText;
    int64_t m_llValue = -1;
};

// Page and cursor of the row editor. Rows stand newest first on a page:
// line 0 shows row m_iTop - 1. Column 5 is the date column.
class C_RowPager {
public:
    C_RowPager(int iRows, int iLinesPerPage, int iValueColumns = 5);
    // Moves for a cursor or paging key; false when the key is not one.
    bool bKey(int iKey, bool bCellKeys);
    int iLines() const;
    int iRowAtCursor() const { return m_iTop - 1 - m_iLine; }
    int m_iTop, m_iLine = 0, m_iColumn;

private:
    int m_iRows, m_iPage, m_iColumns;
};

void vDayRecordsToRows(const KIV::DayRecord46* p, uint32_t n, std::vector<T_HisEditRow>& v);
// Stores a confirmed value into column c (0 close .. 4 volume, 5 settlement)
// and marks the row.
void vStoreCell(T_HisEditRow& r, int iColumn, int64_t llValue);

// Loads the day rows of a stock or index code; false (with a trace) when the
// file is missing, empty or damaged.
bool bLoadDayRows(const char* pszCode, std::vector<T_HisEditRow>& v);

struct T_SaveCount {
    int iWritten = 0;
    int iDropped = 0;  // changed rows whose day the file no longer holds
    bool bOpened = false;
};
// Re-reads the file and writes each modified row into the record with its
// day; the other records and fields stay as stored. A damaged file is not
// written.
T_SaveCount tSaveDayRows(const char* pszCode, const std::vector<T_HisEditRow>& v, bool bFuturesOrOptions);

}  // namespace N_HisEdit
