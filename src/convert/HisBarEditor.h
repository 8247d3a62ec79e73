#pragma once
// The history bar editor's model: the rows of day bars while they are
// edited, the numeric entry of a cell, the page and cursor of the row editor
// and the save, which writes each changed row into the record with its day.
#include "convert/HisEditFiles.h"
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

// A confirmed price entry that a page may store: negative prices only for
// futures and options.
inline bool bPriceAllowed(int64_t llValue, bool bFuturesOrOptions) { return bFuturesOrOptions || llValue >= 0; }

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

// A file's records as the editor reads them whole: day (46 bytes), week or
// month (26) and minute (32) records.
using T_RecordArray46 = std::vector<KIV::DayRecord46>;
using T_RecordArray26 = std::vector<KIV::WMRecord>;
using T_RecordArray32 = std::vector<KIV::MinRecord32>;

using T_DayOpener = T_OpenFile<KIV::DayRecord46>;
using T_WMOpener = T_OpenFile<KIV::WMRecord>;
using T_MinuteOpener = T_OpenFile<KIV::MinRecord32>;
// The day file of a stock or index code.
T_DayOpener fnStockDayFile(const std::string& sCode);
T_WMOpener fnWeekMonthFile(const std::string& sCode, bool bWeek);
T_MinuteOpener fnStockMinuteFile(const std::string& sCode, bool bFiveMinute);

// n rows from n records; the number of rows.
int iDayRecordsToRows(const KIV::DayRecord46* p, uint32_t n, std::vector<T_HisEditRow>& v);
// The row day is the period's last day held (its end day minus one).
int iWeekMonthRecordsToRows(const KIV::WMRecord* p, uint32_t n, std::vector<T_HisEditRow>& v);
// Stores a confirmed value into column c (0 close .. 4 volume, 5 settlement)
// and marks the row.
void vStoreCell(T_HisEditRow& r, int iColumn, int64_t llValue);

// Loads the day rows; false (with a trace) when the file is missing, empty or
// damaged.
bool bLoadDayRows(const T_DayOpener& fnOpen, const std::string& sWhat, std::vector<T_HisEditRow>& v);
bool bLoadDayRows(const char* pszCode, std::vector<T_HisEditRow>& v);
bool bLoadWeekMonthRows(const std::string& sCode, bool bWeek, std::vector<T_HisEditRow>& v);

// Re-reads the file and writes each modified row into the record with its
// day (week and month rows: with the period of their day); the other records
// and fields stay as stored. A damaged file is not written.
T_SaveCount tSaveDayRows(const T_DayOpener& fnOpen, const std::string& sWhat, const std::vector<T_HisEditRow>& v,
                         bool bFuturesOrOptions);
T_SaveCount tSaveDayRows(const char* pszCode, const std::vector<T_HisEditRow>& v, bool bFuturesOrOptions);
T_SaveCount tSaveWeekMonthRows(const std::string& sCode, bool bWeek, const std::vector<T_HisEditRow>& v);

// One minute bar while it is edited: scaled prices, the volume and the time
// as seconds of the day (a bar at midnight is 86400 of the day before).
struct T_MinuteBar {
    int32_t m_iClose = 0, m_iOpen = 0, m_iHigh = 0, m_iLow = 0;
    uint32_t m_uVolume = 0;
    int32_t m_iTime = 0;
};
// The bars of one trading day, in file order.
struct T_MinuteDayBlock {
    int32_t m_iDay = 0;
    int32_t m_bModified = 0;
    std::vector<T_MinuteBar> m_vBars;
};
constexpr size_t kMinuteBarsPerDay = 1440;

// Groups the records in file order into day blocks (a new block whenever the
// day changes); a day holds at most kMinuteBarsPerDay bars, further records
// of it are left out with a trace. Returns the number of blocks.
int iBuildMinuteDays(uint32_t n, const KIV::MinRecord32* p, std::vector<T_MinuteDayBlock>& v);
// The file key of a bar: minutes since 1970-01-01.
inline int32_t iMinuteKeyOf(const T_MinuteDayBlock& b, const T_MinuteBar& m) {
    return static_cast<int32_t>(static_cast<int64_t>(b.m_iDay) * 1440 + m.m_iTime / 60);
}
// Stores a confirmed value into column c (0 close .. 4 volume); false when
// the page refuses it (a negative price outside futures and options).
bool bStoreMinuteCell(T_MinuteDayBlock& b, T_MinuteBar& m, int iColumn, int64_t llValue, bool bFuturesOrOptions);
bool bLoadMinuteDays(const T_MinuteOpener& fnOpen, const std::string& sWhat, std::vector<T_MinuteDayBlock>& v);
// Writes every bar of each changed day into the record with its minute key.
T_SaveCount tSaveMinutes(const T_MinuteOpener& fnOpen, const std::string& sWhat,
                         const std::vector<T_MinuteDayBlock>& v);

// Page and cursor of the minute page: one day block at a time, days newest
// first, a day's bars in time order. Column 5 is the time column.
class C_MinutePager {
public:
    // bFloat: the international page's keys (Up and Down stay on the page,
    // PgUp leaves the cursor on line 0).
    C_MinutePager(const std::vector<size_t>& vCounts, int iLinesPerPage, bool bFloat = false);
    bool bKey(int iKey, bool bCellKeys);
    int iLines() const;
    size_t uBarAtCursor() const { return static_cast<size_t>(m_iFirst + m_iLine); }
    int m_iBlock, m_iFirst = 0, m_iLine = 0, m_iColumn = 5;

private:
    bool bOlder();
    bool bNewer();
    std::vector<size_t> m_vCounts;
    int m_iPage;
    bool m_bFloat;
};

}  // namespace N_HisEdit
